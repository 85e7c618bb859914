// The prepared heap: what was allocated before it stays intact, and memory taken after it comes in
// huge pages from its first byte on (a fresh small page costs a trap into the hypervisor here).
#include "platform/vb/ProcessHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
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

TEST(ProcessHeap, KeepsWhatWasAllocatedAndHandsOutHugePagesFromItsFirstByte)
{
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers keep their own heap";
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        PrepareAndUse(HugePagesOnAdvice());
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

} // namespace
