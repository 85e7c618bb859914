#include "model/TagLayout.h"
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
    struct Case { const char* format; int displayType; const char* text; };
    const Case cases[] = {
        {"Short Time", 1, "17:45"},
        {"Long Date", 3, "Long Date"},
        {"Long Date", 2, "[n/a]"},
        {"Long Date", 4, "[n/a]"},
        {"Long Date", 5, "[n/a]"},
        {"Long Date", 6, "[n/a]"},
        {"Long Date", 7, ""},
        {"Long Date", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetValueClock(c.format, c.displayType, time), QString(c.text)) << c.format << " " << c.displayType;
    EXPECT_EQ(GetValueClock("Short Date", 1, time), vb::FormatNamed(time, "Short Date"));
}

TEST(GetValueClock, CurrentTimeComesFromTheClock)
{
    vb::ScopedClock clock(QDateTime(QDate(2005, 6, 7), QTime(8, 9, 10)));
    EXPECT_EQ(GetValueClock("Short Time", 1), "08:09");
}

TEST(HasVersionTag, PresenceOfThePrefixOnly)
{
    struct Case { std::vector<std::pair<QString, QString>> tags; bool has; };
    const Case cases[] = {
        {{}, false},
        {{{"KELBRIN VERSION", "1"}}, true},
        {{{"KELBRIN VERSION", "2"}}, true},
        {{{"KELBRIN VERSION2", ""}}, true},
        {{{"KELBRIN DISPLAYTYPE", "1"}, {"KELBRIN VERSIO", "1"}}, false},
    };
    for (const Case& c : cases) {
        auto pres = std::make_shared<fake::Presentation>();
        pres->tags->items = c.tags;
        EXPECT_EQ(HasVersionTag(pres), c.has);
    }
    auto closed = std::make_shared<fake::Presentation>();
    closed->failTags = true;
    EXPECT_FALSE(HasVersionTag(closed));
    EXPECT_FALSE(HasVersionTag(nullptr));
}

TEST(SlideScrollEnabled, ReadsScrollStepTagsByNumber)
{
    auto slide = std::make_shared<fake::Slide>();
    slide->tags->items = {{"KELBRIN SLIDE PROPERTIES", "0\t0\t"}, {"KELBRIN SCROLLSTEP1", "True\t2\t3000"},
                          {"KELBRIN SCROLLSTEP2", "False\t1\t500"}};
    EXPECT_TRUE(SlideScrollEnabled(slide, "001"));
    EXPECT_TRUE(SlideScrollEnabled(slide, "1"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "002"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "003"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "abc"));

    // One bad tag makes every answer false.
    slide->tags->items.emplace_back("KELBRIN SCROLLSTEP1000", "True\t2\t3000");
    EXPECT_FALSE(SlideScrollEnabled(slide, "001"));
}

TEST(SamePresentation, ExactFullNames)
{
    auto a = std::make_shared<fake::Presentation>();
    auto b = std::make_shared<fake::Presentation>();
    EXPECT_TRUE(SamePresentation(a, a));
    EXPECT_TRUE(SamePresentation(a, b));
    b->fullName = "/talks/Deck.pptx";
    EXPECT_FALSE(SamePresentation(a, b));
    EXPECT_FALSE(SamePresentation(a, nullptr));
}

TEST(GetSelectionKind, MixedSelections)
{
    using fake::Shape;
    auto clock = [] { return fake::TextBox({{tagkey::ColumnType, "1"}}); };
    auto field = [] { return fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}}); };
    auto object = [] { auto s = fake::Linked(host::msoLinkedPicture); s->tags->Add(tagkey::ColumnType, "3"); return s; };
    auto graph = [] { auto s = fake::Ole("MSGraph.Chart.8"); s->tags->Add(tagkey::ColumnType, "4"); return s; };
    auto text = [] { return fake::TextBox(); };
    auto picture = [] { return fake::Linked(host::msoLinkedPicture); };
    auto media = [] { return fake::Linked(host::msoMedia); };
    auto chart = [] { return fake::Ole("MSGraph.Chart.8"); };
    auto sheet = [] { return fake::Ole("Excel.Sheet.8"); };
    auto line = [] { return std::make_shared<Shape>(host::msoLine); };
    auto odd = [] { return fake::TextBox({{tagkey::ColumnType, "9"}}); };

    struct Case { const char* what; std::vector<std::shared_ptr<Shape>> shapes; SelectionKind kind; };
    const Case cases[] = {
        {"two clocks", {clock(), clock()}, SelectionKind::Clocks},
        {"text field", {field()}, SelectionKind::TextFields},
        {"clock and text field", {clock(), field()}, SelectionKind::ClocksAndTextFields},
        {"text field and linked object", {field(), object()}, SelectionKind::NotUsable},
        {"linked objects", {object(), object()}, SelectionKind::DataObjects},
        {"graph", {graph()}, SelectionKind::Graphs},
        {"graph and clock", {graph(), clock()}, SelectionKind::NotUsable},
        {"plain text box", {text()}, SelectionKind::ClocksAndTextFields},
        {"plain linked picture", {picture()}, SelectionKind::DataObjects},
        {"plain media clip", {media()}, SelectionKind::DataObjects},
        {"plain chart", {chart()}, SelectionKind::Graphs},
        {"plain chart of another class", {sheet()}, SelectionKind::NotUsable},
        {"line", {line()}, SelectionKind::NotUsable},
        {"text field with a plain text box", {field(), text()}, SelectionKind::TextFields},
        {"clock with a line", {clock(), line()}, SelectionKind::NotUsable},
        {"plain text and plain picture", {text(), picture()}, SelectionKind::NotUsable},
        {"plain picture beside another OLE class", {picture(), sheet()}, SelectionKind::DataObjects},
        {"unknown link kind", {odd()}, SelectionKind::NotUsable},
        {"nothing", {}, SelectionKind::NotUsable},
    };
    for (const Case& c : cases) {
        auto selection = std::make_shared<fake::Selection>();
        selection->range->items = c.shapes;
        EXPECT_EQ(GetSelectionKind(selection), c.kind) << c.what;
    }

    auto slides = std::make_shared<fake::Selection>();
    slides->type = host::ppSelectionSlides;
    EXPECT_EQ(GetSelectionKind(slides), SelectionKind::NotUsable);
    auto none = std::make_shared<fake::Selection>();
    none->type = host::ppSelectionNone;
    none->range->items = {clock()};
    EXPECT_EQ(GetSelectionKind(none), SelectionKind::NotUsable);
    EXPECT_EQ(GetSelectionKind(nullptr), SelectionKind::NotUsable);
}

TEST(NextVisibleSlide, SkipsHiddenSlidesAndWraps)
{
    struct Case { std::vector<int> hidden; int current; int next; };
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
