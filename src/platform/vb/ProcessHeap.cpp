#include "platform/vb/ProcessHeap.h"
#include "platform/vb/Sanitized.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(KG_SANITIZED)
#define KG_HEAP_POPULATE 1
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace vb {

#if defined(KG_HEAP_POPULATE)
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::uintptr_t kSmallPage = 4096;
// How much of a huge page is looked at to tell whether the program has written into it: the heap
// writes a block's marks every few hundred bytes, a document page its header at its start.
constexpr std::size_t kLookedAt = 1024;

// A range taken ahead of use: `next` is the first huge page not yet taken by the thread. Plain
// values (constant-initialised, nothing to destroy): the thread may still run while the process
// ends.
struct Range {
    char* begin = nullptr;
    char* end = nullptr;
    char* next = nullptr;
};
constexpr int kRanges = 4;
Range ranges[kRanges];
int rangeCount = 0;
std::mutex rangesLock;
bool threadStarted = false;

bool Resident(const char* page)
{
    unsigned char in = 0;
    return mincore(const_cast<char*>(page), kSmallPage, &in) == 0 && (in & 1);
}

// Whether the program has written into the huge page, which is taken (read while the program may
// be writing there: each word is read whole, and one still seen as zero is read again next round).
bool Written(const char* page)
{
    const auto* word = reinterpret_cast<const std::uint64_t*>(page);
    for (std::size_t i = 0; i < kLookedAt / sizeof(std::uint64_t); ++i)
        if (__atomic_load_n(word + i, __ATOMIC_RELAXED) != 0)
            return true;
    return false;
}

[[noreturn]] void TakeAhead()
{
    // Every 2 ms while pages are being taken (a busy program fills a huge page in 10 to 20 ms);
    // without, twice as long after every four rounds (up to every 64 ms, a quarter of a second
    // after the last page taken), so that a program that waits (a slide show) is not woken for
    // nothing.
    for (int idle = 0;;) {
        if (heapdetail::PopulateStep()) {
            idle = 0;
            continue;
        }
        const long ms = 2L << std::min(5, idle++ / 4);
        timespec pause{0, ms * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

} // namespace
#endif

void PopulateAhead(void* begin, void* end)
{
#if defined(KG_HEAP_POPULATE)
    const auto from = (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(end) & ~(kHugePage - 1);
    if (to <= from + kHugePage)
        return;
    const std::lock_guard<std::mutex> hold(rangesLock);
    if (rangeCount == kRanges)
        return;
    // The first page is the program's own: it is taken when first written, by whatever writes it.
    ranges[rangeCount++] = {reinterpret_cast<char*>(from), reinterpret_cast<char*>(to),
                            reinterpret_cast<char*>(from + kHugePage)};
    if (!threadStarted) {
        threadStarted = true;
        std::thread(TakeAhead).detach();
    }
#else
    (void)begin;
    (void)end;
#endif
}

bool heapdetail::PopulateStep()
{
#if defined(KG_HEAP_POPULATE)
    const std::lock_guard<std::mutex> hold(rangesLock);
    bool took = false;
    for (int i = 0; i < rangeCount; ++i) {
        Range& r = ranges[i];
        if (r.next >= r.end)
            continue;
        // The page before `next` was taken here, but the first one only when the program writes
        // into it (reading an untouched page would only map the zero page).
        const char* const last = r.next - kHugePage;
        if ((last == r.begin && !Resident(last)) || !Written(last))
            continue;
        // Taken whether or not the program got there first (then it costs a walk of its tables).
        if (madvise(r.next, kHugePage, MADV_POPULATE_WRITE) != 0) {
            r.next = r.end; // not supported here, or the range is gone: leave it to the program
            continue;
        }
        r.next += kHugePage;
        took = true;
    }
    return took;
#else
    return false;
#endif
}

void PrepareProcessHeap()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(KG_SANITIZED)
    constexpr int Huge = 256 << 20;
    constexpr std::uintptr_t HugePage = 2 << 20;
    // Blocks up to 32 MiB from the heap rather than from mappings of their own, which are given back
    // when freed and fault in afresh when taken again; freed memory kept for the next blocks (up to
    // 256 MiB at the top of the heap beyond the huge pages below) rather than given back. The huge
    // pages themselves are never given back: with the threshold at their size, the first large block
    // freed while the prepared top was still whole gave it all back, and the heap grew again in
    // small pages.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1 || mallopt(M_TRIM_THRESHOLD, Huge + (256 << 20)) != 1)
        return;
    // One arena for every thread: the data layer's worker reads whole tables into memory that the
    // main thread then keeps. The threads that allocate at the same time are few (the worker runs
    // while its caller waits).
    mallopt(M_ARENA_MAX, 1);
    // The first 256 MiB of the heap on huge pages: one growth of the heap by that much, taken from the
    // system only as it is touched, then the ordinary steps. The growth is made by a block one larger
    // than the heap's free top, taken and given back; writing their marks touches the memory.
    //
    // The system starts the heap anywhere within a huge page, and what lay before the first boundary
    // went in small pages: up to 511 of them (on average half), faulted in by every process that uses
    // 2 MiB. So the heap's end is first moved to just before a boundary, leaving room for that block
    // and its marks: from the boundary on, nothing is touched before the advice below, so the first
    // touch there takes a huge page. The gap costs address space only (it is never touched); malloc
    // carries on after it as after any other program's sbrk.
    constexpr std::uintptr_t SmallPage = 4096;
    const std::size_t request = mallinfo2().keepcost + 1024;
    const std::uintptr_t room = (request + 64 + SmallPage - 1) & ~(SmallPage - 1);
    if (auto* const now = static_cast<char*>(sbrk(0)); now != reinterpret_cast<char*>(-1)) {
        const auto at = reinterpret_cast<std::uintptr_t>(now);
        const auto gap = ((at + room + HugePage - 1) & ~(HugePage - 1)) - room - at;
        if (gap > 0)
            sbrk(static_cast<intptr_t>(gap));
    }
    auto* const start = static_cast<char*>(sbrk(0));
    mallopt(M_TOP_PAD, Huge);
    void* volatile block = std::malloc(request); // volatile: the pair must not be optimised away
    std::free(block);
    if (sbrk(0) == start) { // a free block of that size was found: grow as before, at the cost of small pages
        block = std::malloc(1 << 20);
        std::free(block);
    }
    mallopt(M_TOP_PAD, 1 << 20);
    auto* const end = static_cast<char*>(sbrk(0));
    if (start == reinterpret_cast<char*>(-1) || end == reinterpret_cast<char*>(-1))
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(end) & ~(HugePage - 1);
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // advice only: failure is harmless
        PopulateAhead(reinterpret_cast<void*>(from), reinterpret_cast<void*>(to));
    }
#endif
}

} // namespace vb
