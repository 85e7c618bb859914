/*
 * Tests clsSlide, which holds a slide's hide-when-no-data and refresh-linked-objects values and
 * per-connection scroll settings: enabled, step and time. The two slide values travel through a
 * tab-joined tag string that SetTagString parses and TagString writes back. Scroll settings arrive
 * as connection number text plus an open tab-joined value and are stored by number, so differently
 * padded texts reach the same entry. Bad input raises vb::VbError: own error 1 for tag strings,
 * TypeMismatch or SubscriptOutOfRange for scroll data.
 */
#include "model/clsSlide.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using grenlow::clsSlide;

TEST(clsSlide, NewObjectReadsZeroEverywhere)
{
    const clsSlide s;
    EXPECT_EQ(s.HideWhenNoData(), 0);
    EXPECT_EQ(s.RefreshLinkedObjects(), 0);
    // A new object answers 0 or false for every valid connection number, padded or not.
    for (const char* n : {"0", "1", "001", "999"}) {
        EXPECT_FALSE(s.ScrollEnabled(n));
        EXPECT_EQ(s.ScrollStep(n), 0);
        EXPECT_EQ(s.ScrollTime(n), 0);
    }
    // The default tag string is the closed layout of two zeros.
    EXPECT_EQ(s.TagString(), "0\t0\t");
}

TEST(clsSlide, TagStringParsesCurrentAndOlderForms)
{
    struct Case { const char* value; int hide; int refresh; };
    const Case cases[] = {
        {"1\t0\t", 1, 0},
        {"0\t1\t", 0, 1},
        {"1\t", 1, 0},     // older one-field form
        {"1\t1", 1, 0},    // two fields without the closing TAB count as the older form
        {"1\t1\t\t", 1, 1},
    };
    for (const Case& c : cases) {
        clsSlide s;
        // Refresh is preset to 7 so the one-field rows show the older form resets it to 0.
        s.SetRefreshLinkedObjects(7);
        s.SetTagString(c.value);
        EXPECT_EQ(s.HideWhenNoData(), c.hide) << c.value;
        EXPECT_EQ(s.RefreshLinkedObjects(), c.refresh) << c.value;
    }
}

TEST(clsSlide, TagStringRefusesUnparsableValues)
{
    // Refused: the empty text, a text without a TAB, a non-numeric field, and an empty second
    // field.
    for (const char* value : {"", "1", "x\t0\t", "1\tx\t", "1\t\t"}) {
        clsSlide s;
        try {
            s.SetTagString(value);
            ADD_FAILURE() << "accepted " << value;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::OwnError(1)) << value;
            EXPECT_EQ(e.Description(), "Error setting connection tag.");
        }
    }
    // The first field is kept when the second is missing.
    clsSlide s;
    EXPECT_THROW(s.SetTagString("1"), vb::VbError);
    // The first field is stored before the second is read.
    EXPECT_EQ(s.HideWhenNoData(), 1);
}

TEST(clsSlide, TagStringRoundTrip)
{
    clsSlide s;
    s.SetHideWhenNoData(1);
    s.SetRefreshLinkedObjects(0);
    EXPECT_EQ(s.TagString(), "1\t0\t");
    clsSlide t;
    t.SetTagString(s.TagString());
    EXPECT_EQ(t.HideWhenNoData(), 1);
    EXPECT_EQ(t.RefreshLinkedObjects(), 0);
}

TEST(clsSlide, AddScrollInfoStoresByNumberNotText)
{
    clsSlide s;
    // Stored under 12, so the padded text 012 reaches the same entry and ScrollInfo rebuilds the
    // value.
    s.AddScrollInfo("12", "True\t2\t3000");
    EXPECT_TRUE(s.ScrollEnabled("012"));
    EXPECT_EQ(s.ScrollStep("12"), 2);
    EXPECT_EQ(s.ScrollTime("12"), 3000);
    EXPECT_EQ(s.ScrollInfo("012"), "True\t2\t3000");
    // Fields after the third are ignored.
    s.AddScrollInfo("3", "False\t1\t500\textra");
    EXPECT_FALSE(s.ScrollEnabled("003"));
    EXPECT_EQ(s.ScrollTime("003"), 500);
    // A numeric -1 in the first field counts as enabled.
    s.AddScrollInfo("4", "-1\t1\t1");
    EXPECT_TRUE(s.ScrollEnabled("4"));
    // By index, as the show reads every connection: the same settings.
    EXPECT_TRUE(s.ScrollEnabledAt(12));
    EXPECT_EQ(s.ScrollStepAt(12), 2);
    EXPECT_EQ(s.ScrollTimeAt(3), 500);
    // A connection with nothing stored reads false or 0, up to the highest number 999.
    EXPECT_FALSE(s.ScrollEnabledAt(5));
    EXPECT_EQ(s.ScrollStepAt(999), 0);
    // Connection numbers of more digits than plain ones still go the general way.
    s.AddScrollInfo("0000000007", "True\t5\t1");
    EXPECT_EQ(s.ScrollStepAt(7), 5);
}

TEST(clsSlide, AddScrollInfoFailures)
{
    struct Case { const char* part; const char* value; int number; };
    const Case cases[] = {
        {"1000", "True\t2\t3000", vb::err::SubscriptOutOfRange},
        {"-1", "True\t2\t3000", vb::err::SubscriptOutOfRange},
        {"x", "True\t2\t3000", vb::err::TypeMismatch},
        {"5", "True\t2", vb::err::SubscriptOutOfRange},
        {"5", "maybe\t2\t3000", vb::err::TypeMismatch},
        {"5", "True\ttwo\t3000", vb::err::TypeMismatch},
    };
    for (const Case& c : cases) {
        clsSlide s;
        try {
            s.AddScrollInfo(c.part, c.value);
            ADD_FAILURE() << "accepted " << c.part << " " << c.value;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.part << " " << c.value;
        }
    }
    // Fields stored before the failure stay; an index out of range changes nothing.
    clsSlide s;
    // Enabled and step are stored before the missing time field raises, so they remain set and
    // time stays 0.
    EXPECT_THROW(s.AddScrollInfo("5", "True\t2"), vb::VbError);
    EXPECT_TRUE(s.ScrollEnabled("5"));
    EXPECT_EQ(s.ScrollStep("5"), 2);
    EXPECT_EQ(s.ScrollTime("5"), 0);
}

TEST(clsSlide, PerConnectionAccessorsRefuseBadNumbers)
{
    clsSlide s;
    // Three paddings of 7 reach one entry, which ScrollInfo writes in the open layout with True
    // for enabled.
    s.SetScrollEnabled("007", true);
    s.SetScrollStep("7", 3);
    s.SetScrollTime("07", 1500);
    EXPECT_EQ(s.ScrollInfo("7"), "True\t3\t1500");
    // Getters and setters alike refuse a number above 999, a non-numeric text and an empty one.
    EXPECT_THROW(s.ScrollEnabled("1000"), vb::VbError);
    EXPECT_THROW(s.SetScrollTime("abc", 1), vb::VbError);
    EXPECT_THROW(s.ScrollStep(""), vb::VbError);
}
