#pragma once
// Where parsed documents live. pugixml builds a document in pages of one fixed size (32 KiB) and
// other blocks; the pages of every open slide are most of what a large deck holds in memory. Once
// prepared, those pages come from a region of their own backed by huge pages (one trap into the
// hypervisor for 2 MiB instead of 512), handed out one after the other and a freed page taken again
// first, so the region stays as dense as the documents it holds and grows as they do; other blocks
// come from the C heap as before. Call it first thing in main() (after vb::PrepareProcessHeap),
// before any thread starts; documents made before keep their blocks and give them back as usual.
// Does nothing in a sanitized build or where the region cannot be set aside.
namespace pptx {

void PrepareDocumentPages();

} // namespace pptx
