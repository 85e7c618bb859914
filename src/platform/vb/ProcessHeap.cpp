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
    // 256 MiB at the top of the heap) rather than given back.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1 || mallopt(M_TRIM_THRESHOLD, 256 << 20) != 1)
        return;
    // One arena for every thread: the data layer's worker reads whole tables into memory that the
    // main thread then keeps. The threads that allocate at the same time are few (the worker runs
    // while its caller waits).
    mallopt(M_ARENA_MAX, 1);
    // The first 256 MiB of the heap on huge pages: one growth of the heap by that much, taken from the
    // system only as it is touched, then the ordinary steps.
    auto* const start = static_cast<char*>(sbrk(0));
    mallopt(M_TOP_PAD, Huge);
    void* volatile block = std::malloc(1 << 20); // volatile: the pair must not be optimised away
    std::free(block);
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
