// Linked shapes inside groups, at any depth, are the presentation's linked shapes as any other: they
// are filled, blanked for a save, unlinked with their connection, counted for the slide, and a
// selected group stands for them in the selection kind.
#include "PresentationTestSupport.h"

#include "model/modShapeFunctions.h"
#include "support/GroupDeck.h"

using namespace grenlow;
using namespace prestest;

namespace {

class GroupedLinks : public PresentationTest {};

// Slide 1: "Outer" holds a plain box and "Inner", which holds a text field of connection 001, a clock
// and a text field of connection 002.
struct GroupedDeck : LinkedShapesDeck {
    GroupedDeck()
    {
        Tag("KELBRIN CONNECTION001", PricesConnectionTag());
        Tag("KELBRIN CONNECTION002", PricesConnectionTag());
        plain = AddText(1, "plain");
        deep = AddText(1, "old", TextField("001", "Price", "1"));
        clock = AddText(1, "", Clock("Long Time"));
        other = AddText(1, "old", TextField("002", "Item", "2"));
        inner = testsupport::GroupShapes({deep, clock, other}, QStringLiteral("Inner"));
        outer = testsupport::GroupShapes({plain, inner}, QStringLiteral("Outer"), 3.0);
    }
    std::shared_ptr<host::Shape> plain, deep, clock, other, inner, outer;
};

} // namespace

TEST_F(GroupedLinks, ShapesInsideGroupsAreFilledBlankedForASaveAndFilledAgain)
{
    GroupedDeck deck;
    auto p = deck.Bind();
    EXPECT_EQ(TextOf(deck.deep), "1,50");
    EXPECT_EQ(TextOf(deck.other), "B2");
    EXPECT_FALSE(TextOf(deck.clock).trimmed().isEmpty());
    EXPECT_EQ(TextOf(deck.plain), "plain");

    deck.Tag("KELBRIN VERSION", "1");
    p->PrepareSave();
    EXPECT_EQ(TextOf(deck.deep), " ");
    EXPECT_EQ(TextOf(deck.clock), " ");
    EXPECT_EQ(TextOf(deck.plain), "plain");
    p->FillValues();
    EXPECT_EQ(TextOf(deck.deep), "1,50");
    EXPECT_TRUE(p->SlideHasConnections(1));
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join(u'\n').toStdString();
}

TEST_F(GroupedLinks, ShapesInsideGroupsLoseTheLinkOfARemovedConnection)
{
    GroupedDeck deck;
    auto p = deck.Bind();
    ConnectionCollection list;
    auto kept = std::make_shared<clsConnection>();
    kept->SetActivePresentationName(deck.pres->FullName());
    kept->SetConnectionTagNumber("001");
    kept->SetTagString(PricesConnectionTag());
    list.Add("001", kept);
    p->SetConnectionTags(list);
    EXPECT_EQ(TagMap(*deck.other->Tags()).count("KELBRIN COLUMN TAG"), 0u);
    EXPECT_EQ(TextOf(deck.other), "");
    EXPECT_EQ(TagMap(*deck.deep->Tags())["KELBRIN COLUMN TAG"], "001");
}

TEST_F(GroupedLinks, ASelectedGroupStandsForTheShapesInsideIt)
{
    GroupedDeck deck;
    deck.Bind();
    auto window = deck.app->ActiveWindow();
    struct Case {
        std::vector<std::shared_ptr<host::Shape>> selected;
        SelectionKind kind;
    };
    // "Outer" holds text fields and a clock: the clock and text field commands; "Inner" alone the
    // same; one text field inside it, that kind; the plain box inside, a shape that holds text.
    const Case cases[] = {
        {{deck.outer}, SelectionKind::ClocksAndTextFields},
        {{deck.inner}, SelectionKind::ClocksAndTextFields},
        {{deck.deep}, SelectionKind::TextFields},
        {{deck.plain}, SelectionKind::ClocksAndTextFields},
    };
    for (const Case& c : cases) {
        window->SelectShapes(c.selected);
        EXPECT_EQ(GetSelectionKind(window->Selection()), c.kind) << c.selected.front()->Name().toStdString();
    }
    // Every shape inside, at any depth, without the groups themselves.
    auto range = (window->SelectShapes({deck.outer}), window->Selection()->ShapeRange());
    QStringList names;
    for (const auto& shape : SelectedShapes(*range))
        names << shape->Name();
    EXPECT_EQ(names, QStringList({deck.plain->Name(), deck.deep->Name(), deck.clock->Name(), deck.other->Name()}));
}

TEST_F(GroupedLinks, TheShapeAtAPositionIsFoundInsideGroupsToo)
{
    GroupedDeck deck;
    auto front = deck.AddText(1, "front");
    auto slide = deck.Slide(1);
    int position = 0;
    for (const auto& shape : {deck.outer, deck.plain, deck.inner, deck.deep, deck.clock, deck.other, front}) {
        ++position;
        EXPECT_EQ(shape->ZOrderPosition(), position);
        EXPECT_EQ(ShapeAtPosition(*slide, position).get(), shape.get()) << position;
    }
    EXPECT_THROW(ShapeAtPosition(*slide, position + 1), vb::VbError);
    EXPECT_THROW(ShapeAtPosition(*slide, 0), vb::VbError);
}
