// The prepared heap: what was allocated before it stays intact, and memory taken after it comes in
// huge pages from its first byte on (a fresh small page costs a trap into the hypervisor here). A
// range taken ahead of use is taken one huge page beyond the highest one written into, no further.
#include "platform/vb/ProcessHeap.h"
#include "platform/vb/Sanitized.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(KG_SANITIZED)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// Whether the system hands out transparent huge pages to memory advised to take them.
bool HugePagesOnAdvice()
{
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(f, line) && line.find("[never]") == std::string::npos;
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

unsigned char Pattern(size_t block, size_t at) { return static_cast<unsigned char>(block * 31 + at * 7 + 1); }

// Runs in a child of its own (the heap is prepared once, before anything else allocates much):
// blocks of many sizes filled before and after the preparation, 16 MiB touched after it. Writes
// what went wrong on stderr and ends with 1, or with 0.
[[noreturn]] void PrepareAndUse(bool countFaults)
{
    std::vector<std::pair<unsigned char*, size_t>> before;
    for (size_t i = 0; i < 48; ++i) {
        const size_t size = size_t(16) << (i % 13); // 16 bytes to 64 KiB
        auto* p = static_cast<unsigned char*>(std::malloc(size));
        for (size_t j = 0; j < size; ++j)
            p[j] = Pattern(i, j);
        before.emplace_back(p, size);
    }
    vb::PrepareProcessHeap();
    // A large block taken and given back before anything else (a regular expression compiled at
    // start does that) must not hand the prepared memory back to the system.
    void* volatile scratch = std::malloc(1 << 20);
    std::free(scratch);
    constexpr size_t Block = 256 << 10;
    constexpr size_t Blocks = 64; // 16 MiB
    std::vector<unsigned char*> after(Blocks);
    const long faultsBefore = MinorFaults();
    for (size_t i = 0; i < Blocks; ++i) {
        after[i] = static_cast<unsigned char*>(std::malloc(Block));
        std::memset(after[i], static_cast<int>(i + 1), Block);
    }
    const long faults = MinorFaults() - faultsBefore;
    bool ok = true;
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t j = 0; j < before[i].second; ++j)
            if (before[i].first[j] != Pattern(i, j)) {
                std::fprintf(stderr, "block %zu made before the preparation changed at byte %zu\n", i, j);
                ok = false;
                break;
            }
    for (size_t i = 0; i < Blocks; ++i)
        for (size_t j = 0; j < Block; j += 4093)
            if (after[i][j] != static_cast<unsigned char>(i + 1)) {
                std::fprintf(stderr, "block %zu made after the preparation changed at byte %zu\n", i, j);
                ok = false;
                break;
            }
    // 16 MiB in small pages are 4,096 faults; in huge pages 8, and a few for malloc's own marks.
    if (countFaults && faults > 256) {
        std::fprintf(stderr, "16 MiB of fresh heap took %ld page faults\n", faults);
        ok = false;
    }
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

constexpr size_t HugePage = size_t(2) << 20;

bool Resident(const char* at)
{
    unsigned char in = 0;
    return mincore(const_cast<char*>(at), 4096, &in) == 0 && (in & 1);
}

// Runs in a child of its own (the ranges and the thread taking them are the process's): a range of
// eight huge pages, with two more after it that are not part of it, written into page by page as
// a heap grows, each write followed by a round of the taking (the thread takes its rounds as well:
// what is checked holds whichever round took a page). Ends with 0, or 1 with what went wrong on
// stderr.
[[noreturn]] void WriteAndTakeAhead()
{
    constexpr size_t Pages = 10, InRange = 8;
    void* const mapped = mmap(nullptr, (Pages + 1) * HugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "no memory to map\n");
        std::_Exit(1);
    }
    auto* const base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(mapped) + HugePage - 1) & ~(HugePage - 1));
    madvise(base, Pages * HugePage, MADV_HUGEPAGE);
    auto page = [&](size_t i) { return base + i * HugePage; };
    // Which of the pages are taken, as a string of 0 and 1.
    auto taken = [&] {
        std::string out;
        for (size_t i = 0; i < Pages; ++i)
            out += Resident(page(i)) ? '1' : '0';
        return out;
    };
    bool ok = true;
    auto expect = [&](const char* after, const std::string& want) {
        vb::heapdetail::PopulateStep();
        vb::heapdetail::PopulateStep(); // a second round takes nothing more
        if (const std::string got = taken(); got != want) {
            std::fprintf(stderr, "after %s: pages taken %s, expected %s\n", after, got.c_str(), want.c_str());
            ok = false;
        }
    };
    vb::PopulateAhead(base, base + InRange * HugePage);
    expect("nothing written", "0000000000");
    page(0)[0] = 1;
    expect("the first page written", "1100000000");
    page(1)[700] = 1;
    expect("the second page written", "1110000000");
    page(2)[8] = 1;
    expect("the third page written", "1111000000");
    for (size_t i = 3; i < InRange; ++i)
        page(i)[0] = 1;
    for (int round = 0; round < 8; ++round)
        vb::heapdetail::PopulateStep();
    expect("every page of the range written", "1111111100");
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// Runs `body` in a child process and expects it to end with 0; its stderr is the failure message.
void InChild(void (*body)())
{
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        body();
    }
    close(err[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << message;
}

TEST(ProcessHeap, KeepsWhatWasAllocatedAndHandsOutHugePagesFromItsFirstByte)
{
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers keep their own heap";
    InChild([] { PrepareAndUse(HugePagesOnAdvice()); });
}

TEST(ProcessHeap, TakesARangeOneHugePageAheadOfTheHighestPageWrittenIntoAndNoFurther)
{
    if (Sanitized)
        GTEST_SKIP() << "nothing is taken ahead in a sanitized build";
    {
        // Taking pages on request needs Linux 5.14.
        void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(probe, MAP_FAILED);
        const bool supported = madvise(probe, 4096, 23 /* MADV_POPULATE_WRITE */) == 0;
        munmap(probe, 4096);
        if (!supported)
            GTEST_SKIP() << "the system cannot take pages on request";
    }
    InChild(WriteAndTakeAhead);
}

} // namespace
