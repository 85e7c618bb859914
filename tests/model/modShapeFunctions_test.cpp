/*
 * Tests three helpers on fake host objects: HasVersionTag, which looks for any presentation tag
 * beginning with the version key; SlideScrollEnabled, which reads a slide's scroll-step tags and
 * answers for one connection number; and GetSelectionKind, which sorts a selection into the kinds
 * of shape that can be edited together. Tagged shapes are classed by their kind tag, untagged ones
 * by host type or OLE class. For a null argument and each failure case here the helpers answer
 * false or NotUsable rather than raising.
 */
#include "model/modShapeFunctions.h"

#include "support/FakeHost.h"
#include "model/TagLayout.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

TEST(HasVersionTag, PresenceOfThePrefixOnly)
{
    struct Case { std::vector<std::pair<QString, QString>> tags; bool has; };
    // The tag value does not matter and a suffix after the key is allowed, but a name one letter
    // short of the key does not count.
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
    // Reading this presentation's tags fails, and the answer is false.
    closed->failTags = true;
    EXPECT_FALSE(HasVersionTag(closed));
    EXPECT_FALSE(HasVersionTag(nullptr));
}

TEST(SlideScrollEnabled, ReadsScrollStepTagsByNumber)
{
    auto slide = std::make_shared<fake::Slide>();
    slide->tags->items = {{"KELBRIN SLIDE PROPERTIES", "0\t0\t"}, {"KELBRIN SCROLLSTEP1", "True\t2\t3000"},
                          {"KELBRIN SCROLLSTEP2", "False\t1\t500"}};
    // Padded and unpadded texts name the same connection; a disabled, absent or non-numeric one
    // reads false.
    EXPECT_TRUE(SlideScrollEnabled(slide, "001"));
    EXPECT_TRUE(SlideScrollEnabled(slide, "1"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "002"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "003"));
    EXPECT_FALSE(SlideScrollEnabled(slide, "abc"));

    // One bad tag makes every answer false.
    slide->tags->items.emplace_back("KELBRIN SCROLLSTEP1000", "True\t2\t3000");
    EXPECT_FALSE(SlideScrollEnabled(slide, "001"));
}

TEST(GetSelectionKind, MixedSelections)
{
    using fake::Shape;
    auto clock = [] { return fake::TextBox({{tagkey::ColumnType, "1"}}); };
    auto field = [] { return fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}}); };
    // Linked pictures and media are data objects; an untagged one is classed by its host type
    // alone.
    auto object = [] { auto s = fake::Linked(host::msoLinkedPicture); s->tags->Add(tagkey::ColumnType, "3"); return s; };
    auto graph = [] { auto s = fake::Ole("MSGraph.Chart.8"); s->tags->Add(tagkey::ColumnType, "4"); return s; };
    auto text = [] { return fake::TextBox(); };
    auto picture = [] { return fake::Linked(host::msoLinkedPicture); };
    auto media = [] { return fake::Linked(host::msoMedia); };
    // Untagged OLE shapes are classed by OLE class; only this class counts as a graph.
    auto chart = [] { return fake::Ole("MSGraph.Chart.8"); };
    auto sheet = [] { return fake::Ole("Excel.Sheet.8"); };
    auto line = [] { return std::make_shared<Shape>(host::msoLine); };
    auto odd = [] { return fake::TextBox({{tagkey::ColumnType, "9"}}); };

    struct Case { const char* what; std::vector<std::shared_ptr<Shape>> shapes; SelectionKind kind; };
    // Clocks and text fields may mix, and a plain text box joins either; data objects and graphs
    // mix with neither. A line, an unknown kind tag, or an empty selection gives NotUsable, yet an
    // untagged OLE shape of another class beside a plain picture still gives DataObjects.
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
    // Only a shape selection is classed: a slide selection or none gives NotUsable, even with
    // shapes in its range.
    EXPECT_EQ(GetSelectionKind(slides), SelectionKind::NotUsable);
    auto none = std::make_shared<fake::Selection>();
    none->type = host::ppSelectionNone;
    none->range->items = {clock()};
    EXPECT_EQ(GetSelectionKind(none), SelectionKind::NotUsable);
    EXPECT_EQ(GetSelectionKind(nullptr), SelectionKind::NotUsable);
}
