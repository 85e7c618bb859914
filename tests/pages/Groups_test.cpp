// A selected group stands for the shapes inside it on the shape pages: the page links them.
#include "PagesTestSupport.h"

#include "support/GroupDeck.h"

#include <QTest>

using namespace grenlow;
using namespace pagetest;

namespace {
class GroupPages : public PageTest {};
} // namespace

TEST_F(GroupPages, TheTextFieldPageLinksTheShapeInsideASelectedGroup)
{
    PricesAndStockDeck deck;
    // A shape two groups deep, the only one inside them: the page treats it as one selected shape.
    auto beside = deck.AddText("beside");
    auto deep = deck.AddText("deep");
    auto inner = testsupport::GroupShapes({deep}, QStringLiteral("Inner"));
    auto group = testsupport::GroupShapes({inner}, QStringLiteral("Outer"));
    deck.Select({group});
    auto presentation = deck.Bind();
    auto page = Neighbours::NewTextFieldPropertyPage();
    page->SetActivePresentation(presentation);
    QWidget& w = Window(page);
    w.show();
    auto* ok = Control<QPushButton>(w, "cmdClose");
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());

    const auto tags = TagMap(*deep);
    ASSERT_EQ(tags.count("KELBRIN COLUMN COLUMNNAME"), 1u);
    EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "2");
    EXPECT_EQ(tags.at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(tags.at("KELBRIN COLUMN COLUMNNAME"), "Item");
    EXPECT_EQ(TextOf(deep), "A17");
    EXPECT_TRUE(TagMap(*beside).empty());
    EXPECT_TRUE(TagMap(*group).empty());
    EXPECT_TRUE(TagMap(*inner).empty());
}
