/*
 * Checks the skip observer that Steps calls for each failure it swallows, and the scope guards.
 * Record appends every report to the file-wide `seen` list; SkipObserverTest clears that list and
 * installs Record for one test, then restores the observer it replaced. A Steps call returns false
 * when its statement throws, If treats a throwing condition as not met, and Value returns the
 * fallback it is given. Boundary and BoundaryValue catch failures the same way but report nothing.
 */
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vb;

namespace {

// One report as the observer received it. The file and line come from the source_location passed
// in, so they name the statement's own call site.
struct Skip {
    std::int32_t number;
    QString description;
    std::string file;
    unsigned line;
};
// Shared by Record and the tests; SetUp clears it, so it holds only the current test's reports.
std::vector<Skip> seen;

void Record(const VbError& e, const std::source_location& where)
{
    seen.push_back({e.Number(), e.Description(), where.file_name(), where.line()});
}

// An observer that fails itself, used to show that its exception stays inside the skip.
void Throwing(const VbError&, const std::source_location&) { throw std::runtime_error("observer fails"); }

// Installs an observer for one test and puts the previous one back.
class SkipObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen.clear();
        // SetSkipObserver returns the observer it replaces; TearDown puts that one back, so later
        // tests start from the default.
        previous_ = SetSkipObserver(&Record);
    }
    void TearDown() override { SetSkipObserver(previous_); }

private:
    SkipObserver previous_ = nullptr;
};

} // namespace

TEST(SkipObserverDefault, NoneIsSet)
{
    // With no observer set, the failure is still swallowed and the call only returns false.
    EXPECT_EQ(CurrentSkipObserver(), nullptr);
    Steps s;
    EXPECT_FALSE(s([] { throw VbError(5, "x", "boom"); })); // skipped, nowhere to report
}

TEST_F(SkipObserverTest, EverySkipIsReportedWithTheStatementsCallSite)
{
    Steps s;
    // The three failing statements stand on consecutive lines from here, so each report's line is
    // this value plus its position.
    const unsigned line = __LINE__ + 1;
    EXPECT_FALSE(s([] { throw VbError(err::ObjectVariableNotSet, "x", "not set"); }));
    EXPECT_FALSE(s.If([]() -> bool { throw std::runtime_error("cond"); }));
    EXPECT_EQ(s.Value([]() -> int { throw VbError(err::TypeMismatch, "x", "Type mismatch"); }, 7), 7);
    EXPECT_TRUE(s([] {}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].number, 91);
    EXPECT_EQ(seen[0].description, "not set");
    EXPECT_EQ(seen[0].line, line);
    EXPECT_NE(seen[0].file.find("Steps_test.cpp"), std::string::npos) << seen[0].file;
    // An exception that is not a VbError is reported with err::Unspecified and its what() text as
    // the description.
    EXPECT_EQ(seen[1].number, err::Unspecified);
    EXPECT_EQ(seen[1].description, "cond");
    EXPECT_EQ(seen[1].line, line + 1);
    EXPECT_EQ(seen[2].number, 13);
    EXPECT_EQ(seen[2].line, line + 2);
}

// The handler reports in its own way (or drops the error); the observer still sees every skip, first
// and at the statement's own call site, so that the trace misses none.
TEST_F(SkipObserverTest, AStepsObjectWithItsOwnHandlerReportsThereAndToTheObserver)
{
    std::vector<std::size_t> seenByHandler;
    // The handler stores how many reports the observer already holds, so {1, 2} shows the observer
    // ran before the handler each time.
    Steps s([&](const VbError&) { seenByHandler.push_back(seen.size()); });
    const unsigned line = __LINE__ + 1;
    EXPECT_FALSE(s([] { throw VbError(5, "x", "boom"); }));
    EXPECT_FALSE(s.If([]() -> bool { throw VbError(91, "x", "cond"); }));
    EXPECT_EQ(seenByHandler, (std::vector<std::size_t>{1, 2}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].description, "boom");
    EXPECT_EQ(seen[0].line, line);
    EXPECT_EQ(seen[1].number, 91);
    EXPECT_EQ(seen[1].line, line + 1);
}

TEST_F(SkipObserverTest, BoundariesReportNothing)
{
    EXPECT_FALSE(Boundary([] { throw VbError(5, "x", "boom"); }));
    EXPECT_FALSE(Boundary([] { throw 42; }));
    EXPECT_TRUE(Boundary([] {}));
    // BoundaryValue returns the fallback on a throw and the lambda's own value otherwise.
    EXPECT_EQ(BoundaryValue([]() -> int { throw std::runtime_error("x"); }, -1), -1);
    EXPECT_EQ(BoundaryValue([] { return 3; }, -1), 3);
    EXPECT_TRUE(seen.empty());
}

TEST(SkipObserverFailing, AFailingObserverDoesNotEscapeTheSkip)
{
    const SkipObserver previous = SetSkipObserver(&Throwing);
    Steps s;
    bool next = false;
    EXPECT_FALSE(s([] { throw VbError(5, "x", "boom"); }));
    // The next statement still runs, so the observer's exception neither escapes the call nor
    // stops the object; Failures counts the one skip.
    EXPECT_TRUE(s([&] { next = true; }));
    SetSkipObserver(previous);
    EXPECT_TRUE(next);
    EXPECT_EQ(s.Failures(), 1);
}

TEST(ScopedFlag, ResetOnEveryWayOut)
{
    // Normal end, exception and early return each leave flag false again once the guard's scope
    // ends.
    bool flag = false;
    {
        ScopedFlag busy(flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
    try {
        ScopedFlag busy(flag);
        throw VbError(5, "x", "boom");
    } catch (const VbError&) {
        EXPECT_FALSE(flag);
    }
    auto early = [&] {
        ScopedFlag busy(flag);
        return flag;
    };
    EXPECT_TRUE(early());
    EXPECT_FALSE(flag);

    bool quiet = true;
    {
        // When a value is given, the guard sets that value, and quiet is true again on exit.
        ScopedFlag off(quiet, false);
        EXPECT_FALSE(quiet);
    }
    EXPECT_TRUE(quiet);

    int level = 1;
    {
        // ScopedAssign sets 5 at once and assigns 2, not the earlier 1, when the scope ends.
        ScopedAssign<int> deeper(level, 5, 2);
        EXPECT_EQ(level, 5);
    }
    EXPECT_EQ(level, 2);
}
