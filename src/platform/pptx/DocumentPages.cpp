#include "platform/pptx/DocumentPages.h"
#include "platform/vb/ProcessHeap.h"
#include "platform/vb/Sanitized.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pugixml.hpp>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(KG_SANITIZED)
#define KG_DOCUMENT_PAGES 1
#endif

namespace pptx {

#if defined(KG_DOCUMENT_PAGES)
namespace {

// The size of pugixml's pages (a page and its header), which is what it asks for most.
constexpr std::size_t kPage = 32768;
// Each region set aside (address space only: memory is taken from the system as pages are touched).
constexpr std::size_t kRegion = std::size_t(8) << 30;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

struct Region {
    char* begin = nullptr;
    char* end = nullptr;
    char* next = nullptr; // the first page never handed out
    void* freed = nullptr; // the last page given back; each holds the one given back before it
    std::mutex lock;

    bool Holds(const void* block) const
    {
        const char* const at = static_cast<const char*>(block);
        return at >= begin && at < end;
    }
    void* Take()
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (freed) {
            void* page = freed;
            freed = *static_cast<void**>(page);
            return page;
        }
        if (end - next >= std::ptrdiff_t(kPage)) {
            void* page = next;
            next += kPage;
            return page;
        }
        return nullptr;
    }
    void Give(void* page)
    {
        const std::lock_guard<std::mutex> hold(lock);
        *static_cast<void**>(page) = freed;
        freed = page;
    }
};

// The first pages of large documents, on huge pages: they are used whole.
Region& LargeRegion()
{
    static Region region;
    return region;
}

// The pages of small documents kept (a tags part uses a few hundred bytes of its page), on ordinary
// pages whatever the heap is backed by: an untouched end of a page costs nothing there, where a huge
// page is zeroed and kept whole (20,000 tags parts kept as documents took 240 MiB more on the heap's
// huge pages).
Region& SmallRegion()
{
    static Region region;
    return region;
}

// Large and small documents being built on this thread (LargeDocument, SmallDocument), and the
// pages taken since the outermost large one began.
thread_local int large = 0;
thread_local int small = 0;
thread_local int largePages = 0;

// A large document's first page is filled whole by its parse; the pages after it only as far as the
// document reaches, and a page is filled from its front: they come from the ordinary pages, where
// their untouched ends cost nothing (a slide of 39 KB takes 7 KB of its second page).
Region* RegionFor()
{
    if (large > 0)
        return largePages++ == 0 ? &LargeRegion() : &SmallRegion();
    return small > 0 ? &SmallRegion() : nullptr;
}

void* Allocate(std::size_t size)
{
    if (size == kPage)
        if (Region* r = RegionFor())
            if (void* page = r->Take())
                return page;
    return std::malloc(size);
}

void Deallocate(void* block)
{
    for (Region* r : {&LargeRegion(), &SmallRegion()})
        if (r->Holds(block)) {
            r->Give(block);
            return;
        }
    std::free(block);
}

// Sets a region aside, on a huge page's boundary, with the advice given; false when it cannot be.
bool SetAside(Region& r, int advice)
{
    void* const mapped =
        mmap(nullptr, kRegion + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    // Starting on a huge page's boundary, so that every 2 MiB of pages is one huge page.
    const auto from = (reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) & ~(kHugePage - 1);
    r.begin = r.next = reinterpret_cast<char*>(from);
    r.end = r.begin + kRegion;
    madvise(r.begin, kRegion, advice); // advice only: failure leaves the system's choice
    return true;
}

} // namespace
#endif

LargeDocument::LargeDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    if (large++ == 0)
        largePages = 0;
#endif
}

LargeDocument::~LargeDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    --large;
#endif
}

SmallDocument::SmallDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    ++small;
#endif
}

SmallDocument::~SmallDocument()
{
#if defined(KG_DOCUMENT_PAGES)
    --small;
#endif
}

void PrepareDocumentPages()
{
#if defined(KG_DOCUMENT_PAGES)
    if (LargeRegion().begin)
        return;
    if (!SetAside(LargeRegion(), MADV_HUGEPAGE) || !SetAside(SmallRegion(), MADV_NOHUGEPAGE))
        return;
    // Handed out from its start upward, like the heap: its huge pages are taken one ahead of use.
    vb::PopulateAhead(LargeRegion().begin, LargeRegion().end);
    pugi::set_memory_management_functions(Allocate, Deallocate);
#endif
}

} // namespace pptx
