#pragma once
// Where parsed documents live. pugixml builds a document in pages of one fixed size (32 KiB) and
// other blocks; the pages of every open slide are most of what a large deck holds in memory. Once
// prepared, the first page taken while a large document is parsed (LargeDocument), which the parse
// fills whole, comes from a region of its own backed by huge pages (one trap into the hypervisor for
// 2 MiB instead of 512), handed out one after the other and a freed page taken again first, so the
// region stays as dense as the documents it holds and grows as they do (its huge pages taken from
// the system one ahead of use, vb::PopulateAhead). Its later pages, filled only
// as far as the document reaches, and the pages of a small document kept (SmallDocument) come from a
// second region on ordinary pages, handed out alike: a tags part uses a few hundred bytes of its
// page, which on ordinary pages costs what it touches and on a huge page (the heap's first ones are
// huge) would cost the whole page. Every other block, and the pages of documents parsed for a
// moment, come from the C heap, which takes what they free for any other block.
// Call it first thing in main() (after vb::PrepareProcessHeap), before any thread starts; documents
// made before keep their blocks and give them back as usual. Does nothing in a sanitized build or
// where the region cannot be set aside.
namespace pptx {

void PrepareDocumentPages();

// While one lives, the pages pugixml takes on this thread come from the region (when prepared):
// made around the parse of a document that fills whole pages.
class LargeDocument {
public:
    LargeDocument();
    ~LargeDocument();
    LargeDocument(const LargeDocument&) = delete;
    LargeDocument& operator=(const LargeDocument&) = delete;
};

// While one lives (and no LargeDocument does), the pages pugixml takes on this thread come from the
// small documents' region (when prepared): made around the parse of a small document that is kept.
class SmallDocument {
public:
    SmallDocument();
    ~SmallDocument();
    SmallDocument(const SmallDocument&) = delete;
    SmallDocument& operator=(const SmallDocument&) = delete;
};

} // namespace pptx
