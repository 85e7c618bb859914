/*
 * Checks small helpers used across the add-in: the wording of a span of seconds, the text a clock
 * placeholder shows for each display type, matching presentations by full name, and finding the
 * next slide that is not hidden. Cases that depend on time pin the locale or the clock, so the
 * expected text is fixed.
 */
#include "services/modGlobalFunctions.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

TEST(TimeSpanText, PartsWithUnitsAndTrailingBlanks)
{
    struct Case { int seconds; const char* text; };
    // Zero gives empty text. Otherwise each nonzero part carries its unit, plural above one,
    // followed by a blank, and hours are not folded into days: 90061 is 25·3600 + 60 + 1.
    const Case cases[] = {
        {0, ""},
        {1, "1 second "},
        {59, "59 seconds "},
        {60, "1 minute "},
        {3000, "50 minutes "},
        {3661, "1 hour 1 minute 1 second "},
        {3725, "1 hour 2 minutes 5 seconds "},
        {7200, "2 hours "},
        {90061, "25 hours 1 minute 1 second "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeSpanText(c.seconds), QString(c.text)) << c.seconds;
}

TEST(GetValueClock, TextByDisplayType)
{
    vb::ScopedLocale english("en_US");
    const QDateTime time(QDate(2004, 1, 3), QTime(17, 45, 12));
    struct Case { const char* format; DisplayType displayType; const char* text; };
    // Only Value formats the time. Column shows the format name itself, the other known types give
    // [n/a], and None or an unknown number gives empty text.
    const Case cases[] = {
        {"Short Time", DisplayType::Value, "17:45"},
        {"Long Date", DisplayType::Column, "Long Date"},
        {"Long Date", DisplayType::Connection, "[n/a]"},
        {"Long Date", DisplayType::Index, "[n/a]"},
        {"Long Date", DisplayType::ColumnIndex, "[n/a]"},
        {"Long Date", DisplayType::ConnectionColumn, "[n/a]"},
        {"Long Date", DisplayTypeFromNumber(7), ""},
        {"Long Date", DisplayType::None, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetValueClock(c.format, c.displayType, time), QString(c.text)) << c.format << " " << DisplayTypeNumber(c.displayType);
    EXPECT_EQ(GetValueClock("Short Date", DisplayType::Value, time), vb::FormatNamed(time, "Short Date"));
}

TEST(GetValueClock, CurrentTimeComesFromTheClock)
{
    vb::ScopedClock clock(QDateTime(QDate(2005, 6, 7), QTime(8, 9, 10)));
    EXPECT_EQ(GetValueClock("Short Time", DisplayType::Value), "08:09");
}

TEST(SamePresentation, ExactFullNames)
{
    auto a = std::make_shared<fake::Presentation>();
    auto b = std::make_shared<fake::Presentation>();
    EXPECT_TRUE(SamePresentation(a, a));
    // Two distinct objects match while their full names agree, and changing one name breaks the
    // match.
    EXPECT_TRUE(SamePresentation(a, b));
    b->fullName = "/talks/Deck.pptx";
    EXPECT_FALSE(SamePresentation(a, b));
    EXPECT_FALSE(SamePresentation(a, nullptr));
}

TEST(NextVisibleSlide, SkipsHiddenSlidesAndWraps)
{
    struct Case { std::vector<int> hidden; int current; int next; };
    // The search runs forward from the current slide and wraps to slide 1. When no other slide is
    // visible the result is the last slide, 5, even if that slide is hidden itself.
    const Case cases[] = {
        {{}, 1, 2},
        {{}, 5, 1},
        {{1, 2}, 5, 3},
        {{1, 2, 4, 5}, 3, 5},   // only the current one visible: the last slide
        {{1, 2, 4}, 3, 5},
        {{4, 5}, 3, 1},
        {{1, 2, 3, 4, 5}, 2, 5},
    };
    for (const Case& c : cases) {
        auto pres = std::make_shared<fake::Presentation>();
        for (int i = 1; i <= 5; ++i)
            pres->AddSlide();
        for (int h : c.hidden)
            pres->slides->items[h - 1]->transition->hidden = true;
        EXPECT_EQ(NextVisibleSlide(pres, static_cast<std::int16_t>(c.current)), c.next) << "from " << c.current;
    }
}
