#pragma once
// Marks for the side-by-side bench (bench/live/run.py). The bench starts a program with
// GRENLOW_TIMINGS set to the monotonic clock's reading at the start, in nanoseconds; the program then
// writes on standard error when it reached a point ("window shown 0.231 s": seconds since the start)
// and what a save wrote. Without the variable nothing is written.
#include <QString>

namespace vb {

// Whether the bench asked for marks.
bool BenchMarksWanted();
// Writes "<what> <seconds since the start> s" when marks are wanted.
void BenchMark(const char* what);
// Writes a line of figures when marks are wanted.
void BenchNote(const QString& line);

} // namespace vb
