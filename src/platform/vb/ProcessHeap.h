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
// The huge pages are taken one ahead of use on a thread of their own (PopulateAhead).
// Call it first thing in main(), before any thread starts. Does nothing in a sanitized build.
void PrepareProcessHeap();

// Takes the huge pages of [begin, end), memory advised to take them and used from its start upward,
// from the system ahead of use: on a thread of its own, the huge page after the highest one the
// program has written into is taken as soon as the program writes into that one. Taking a fresh huge
// page means zeroing 2 MiB, and on a virtual machine whose host reclaims the guest's free memory
// also the host backing it again (1 to 6 ms a MiB measured here, about as long as the work that
// fills it takes): ahead of use that cost runs beside the program on another processor instead of
// stopping it. At most one huge page of each range is taken before it is needed. Up to four
// ranges; does nothing in a sanitized build.
void PopulateAhead(void* begin, void* end);

namespace heapdetail {
// One round of the thread's work, for tests: takes, in every range, the pages the program's writes
// call for; true when it took one.
bool PopulateStep();
} // namespace heapdetail

} // namespace vb
