#include "platform/vb/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KG_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KG_HEAP_SANITIZED 1
#endif
#endif

namespace vb {

void PrepareProcessHeap()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(KG_HEAP_SANITIZED)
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
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // advice only: failure is harmless
#endif
}

} // namespace vb
