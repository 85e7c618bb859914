#pragma once

namespace vb {

// Sets up the C heap of a program that builds large documents in memory. On a virtual machine each
// fresh page costs a trap into the hypervisor, so the first 256 MiB of the heap (taken from the system
// only as it is touched) are backed by huge pages where the system allows it: a 2 MiB page is one
// trap, 512 small ones are 512 (a deck of 2,000 slides holds about 120 MiB of heap: with 64 MiB on
// huge pages its open and save took 15,800 faults, with 256 MiB 2,000). Beyond them the heap has
// ordinary pages. A huge page is zeroed and kept whole however little of it is used, so only blocks
// used densely belong on the heap: the sparse ones (the pages of small parsed documents, each
// barely touched) once put an off-line copy of 500 slides at 480 MiB where small pages made 195 MiB.
// Blocks of up to 32 MiB come from the heap, freed memory is kept (up to 256 MiB) for the next
// blocks instead of being given back and faulted in again, and every thread allocates from it.
// Call it first thing in main(), before any thread starts. Does nothing in a sanitized build.
void PrepareProcessHeap();

} // namespace vb
