#pragma once

namespace vb {

// Sets up the C heap of a program that builds large documents in memory: the first part of the heap
// (512 MiB of address space, taken from the system only as it is touched) is backed by huge pages
// where the system allows it, blocks of up to 32 MiB come from that heap, and every thread
// allocates from it. Opening a large deck touches tens of thousands of fresh pages; with huge pages
// each fault brings in 2 MiB instead of 4 KiB. Freed memory at the top of the heap is kept (up to
// twice the prepared size) rather than given back, so that the huge-page part stays as it is.
// Call it first thing in main(), before any thread starts. Does nothing in a sanitized build.
void PrepareProcessHeap();

} // namespace vb
