#include "platform/pptx/DocumentPages.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pugixml.hpp>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KG_PAGES_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KG_PAGES_SANITIZED 1
#endif
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(KG_PAGES_SANITIZED)
#define KG_DOCUMENT_PAGES 1
#endif

namespace pptx {

#if defined(KG_DOCUMENT_PAGES)
namespace {

// The size of pugixml's pages (a page and its header), which is what it asks for most.
constexpr std::size_t kPage = 32768;
// The region set aside (address space only: memory is taken from the system as pages are touched).
constexpr std::size_t kRegion = std::size_t(8) << 30;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

struct Region {
    char* begin = nullptr;
    char* end = nullptr;
    char* next = nullptr; // the first page never handed out
    void* freed = nullptr; // the last page given back; each holds the one given back before it
    std::mutex lock;
};

Region& TheRegion()
{
    static Region region;
    return region;
}

// Large documents being built on this thread (LargeDocument).
thread_local int large = 0;

void* Allocate(std::size_t size)
{
    Region& r = TheRegion();
    if (size == kPage && large > 0) {
        const std::lock_guard<std::mutex> hold(r.lock);
        if (r.freed) {
            void* page = r.freed;
            r.freed = *static_cast<void**>(page);
            return page;
        }
        if (r.end - r.next >= std::ptrdiff_t(kPage)) {
            void* page = r.next;
            r.next += kPage;
            return page;
        }
    }
    return std::malloc(size);
}

void Deallocate(void* block)
{
    Region& r = TheRegion();
    char* const at = static_cast<char*>(block);
    if (at >= r.begin && at < r.end) {
        const std::lock_guard<std::mutex> hold(r.lock);
        *static_cast<void**>(block) = r.freed;
        r.freed = block;
        return;
    }
    std::free(block);
}

} // namespace
#endif

LargeDocument::LargeDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    ++large;
#endif
}

LargeDocument::~LargeDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    --large;
#endif
}

void PrepareDocumentPages()
{
#if defined(KG_DOCUMENT_PAGES)
    Region& r = TheRegion();
    if (r.begin)
        return;
    void* const mapped =
        mmap(nullptr, kRegion + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    // Starting on a huge page's boundary, so that every 2 MiB of pages is one huge page.
    const auto from = (reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) & ~(kHugePage - 1);
    r.begin = r.next = reinterpret_cast<char*>(from);
    r.end = r.begin + kRegion;
    madvise(r.begin, kRegion, MADV_HUGEPAGE); // advice only: failure leaves ordinary pages
    pugi::set_memory_management_functions(Allocate, Deallocate);
#endif
}

} // namespace pptx
