/*
 * Writes timing marks and notes to standard error, but only when an environment variable holds a
 * nonnegative whole count of nanoseconds. The variable is read once and cached.
 */
#include "platform/vb/BenchMarks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vb {

namespace {
// The clock's reading at the start, or -1 when no marks are wanted.
long long StartNanoseconds()
{
    static const long long start = [] {
        const char* value = std::getenv("GRENLOW_TIMINGS");
        if (!value || !*value)
            return -1LL;
        char* end = nullptr;
        const long long n = std::strtoll(value, &end, 10);
        // Any trailing character or a negative count turns the marks off: "12x" and "-5" both give
        // -1.
        return end && *end == '\0' && n >= 0 ? n : -1LL;
    }();
    return start;
}
} // namespace

bool BenchMarksWanted() { return StartNanoseconds() >= 0; }

void BenchMark(const char* what)
{
    const long long start = StartNanoseconds();
    if (start < 0)
        return;
    // The elapsed time is steady_clock's count less the given reading, so both readings must come
    // from the same clock.
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "%s %.6f s\n", what, double(now - start) / 1e9);
    std::fflush(stderr);
}

void BenchNote(const QString& line)
{
    if (!BenchMarksWanted())
        return;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace vb
