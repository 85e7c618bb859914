// Shapes inside groups as the host offers them: the group's shapes, where each one is on the slide,
// its place in the slide's z-order, its tags kept over a save, moving within its group, and a linked
// picture inside a group that keeps a copy of its file where it is.
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"
#include "support/GroupDeck.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// Slide 1: "Back", then "Outer" holding "Beside" and "Inner", which holds "Deep"; then "Front".
// Outer's child space is twice its frame, so the markup of what it holds is not where it is drawn.
struct NestedDeck {
    NestedDeck()
    {
        pres = app->Presentations()->Add(false);
        auto shapes = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
        auto box = [&](const char* name, double left, double top) {
            auto s = shapes->AddTextbox(host::msoTextOrientationHorizontal, left, top, 100, 40);
            s->SetName(QLatin1String(name));
            s->TextFrame()->TextRange()->SetText(QLatin1String(name));
            return s;
        };
        auto back = box("Back", 10, 10);
        auto beside = box("Beside", 100, 100);
        auto deep = box("Deep", 300, 200);
        auto front = box("Front", 500, 400);
        auto inner = testsupport::GroupShapes({deep}, QStringLiteral("Inner"));
        testsupport::GroupShapes({beside, inner}, QStringLiteral("Outer"), 2.0);
    }
    std::shared_ptr<host::Shapes> Shapes() { return pres->Slides()->Item(1)->Shapes(); }

    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
};

std::shared_ptr<host::Shape> Deep(const std::shared_ptr<host::Shapes>& shapes)
{
    return shapes->Item(2)->GroupItems()->Item(2)->GroupItems()->Item(1);
}

TEST(PptxGroups, TheShapesOfAGroupAtAnyDepthAreThereWithTheirPlaceOnTheSlide)
{
    NestedDeck deck;
    auto shapes = deck.Shapes();
    ASSERT_EQ(shapes->Count(), 3);
    auto outer = shapes->Item(2);
    EXPECT_EQ(outer->Name(), QStringLiteral("Outer"));
    EXPECT_EQ(outer->Type(), host::msoGroup);
    EXPECT_FALSE(outer->IsChild());
    ASSERT_EQ(outer->GroupItems()->Count(), 2);
    auto beside = outer->GroupItems()->Item(1);
    auto inner = outer->GroupItems()->Item(2);
    auto deep = inner->GroupItems()->Item(1);
    EXPECT_EQ(deep->Name(), QStringLiteral("Deep"));
    EXPECT_EQ(deep->TextFrame()->TextRange()->Text(), QStringLiteral("Deep"));
    EXPECT_TRUE(deep->IsChild());
    EXPECT_EQ(deep->ParentGroup().get(), inner.get());
    EXPECT_EQ(inner->ParentGroup().get(), outer.get());
    EXPECT_THROW(outer->ParentGroup(), vb::VbError);
    EXPECT_THROW(deep->GroupItems(), vb::VbError);
    EXPECT_EQ(deep->Parent()->SlideIndex(), 1);

    // Every shape counts in the z-order, a group's shapes right after it.
    const std::pair<std::shared_ptr<host::Shape>, int> order[] = {
        {shapes->Item(1), 1}, {outer, 2}, {beside, 3}, {inner, 4}, {deep, 5}, {shapes->Item(3), 6}};
    for (const auto& [shape, position] : order)
        EXPECT_EQ(shape->ZOrderPosition(), position) << shape->Name().toStdString();

    // Where they are on the slide, whatever the groups' child spaces; set there, they go there.
    EXPECT_DOUBLE_EQ(beside->Left(), 100);
    EXPECT_DOUBLE_EQ(deep->Top(), 200);
    EXPECT_DOUBLE_EQ(deep->Width(), 100);
    EXPECT_DOUBLE_EQ(inner->Left(), 300);
    deep->SetLeft(250);
    deep->SetHeight(60);
    EXPECT_DOUBLE_EQ(deep->Left(), 250);
    EXPECT_DOUBLE_EQ(deep->Height(), 60);
    EXPECT_DOUBLE_EQ(deep->Top(), 200);
}

TEST(PptxGroups, TagsTextAndVisibilityOfAShapeInAGroupAreSavedAndStayInTheGroup)
{
    NestedDeck deck;
    auto deep = Deep(deck.Shapes());
    deep->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
    deep->TextFrame()->TextRange()->SetText(QStringLiteral("Kelbrin lamp"));
    deep->SetVisible(false);
    // Moved to the front of its group, and back.
    auto beside = deck.Shapes()->Item(2)->GroupItems()->Item(1);
    beside->ZOrder(host::msoBringToFront);
    EXPECT_EQ(deck.Shapes()->Item(2)->GroupItems()->Item(2).get(), beside.get());
    EXPECT_EQ(deck.Shapes()->Count(), 3);
    beside->ZOrder(host::msoSendToBack);
    const QString path = deck.dir.file(QStringLiteral("groups.pptx"));
    deck.pres->SaveAs(path);

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, false);
    auto again = Deep(pres->Slides()->Item(1)->Shapes());
    EXPECT_EQ(again->Name(), QStringLiteral("Deep"));
    EXPECT_EQ(again->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")), QStringLiteral("2"));
    EXPECT_EQ(again->TextFrame()->TextRange()->Text(), QStringLiteral("Kelbrin lamp"));
    EXPECT_FALSE(again->Visible());
    // A shape deleted from a group leaves the rest of the group.
    again->Delete();
    EXPECT_EQ(pres->Slides()->Item(1)->Shapes()->Item(2)->GroupItems()->Item(2)->GroupItems()->Count(), 0);
    EXPECT_EQ(pres->Slides()->Item(1)->Shapes()->Item(3)->ZOrderPosition(), 5);
}

TEST(PptxGroups, ALinkedPictureInAGroupKeepsACopyOfItsFileWhereItIs)
{
    NestedDeck deck;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = deck.dir.file(QStringLiteral("photo.png"));
    ASSERT_TRUE(image.save(file, "PNG"));
    auto shapes = deck.Shapes();
    auto picture = shapes->AddPicture(file, true, false, 320, 260, 40, 30);
    picture->SetName(QStringLiteral("Photo"));
    // The picture with "Front" in a group, that group with "Back" in another.
    auto group = testsupport::GroupShapes({shapes->Item(3), picture}, QStringLiteral("Pair"));
    testsupport::GroupShapes({shapes->Item(1), group}, QStringLiteral("Pairs"));
    ASSERT_EQ(picture->Type(), host::msoLinkedPicture);
    ASSERT_TRUE(picture->IsChild());
    const double left = picture->Left();

    picture->LinkFormat()->BreakLink();
    EXPECT_EQ(picture->Type(), host::msoPicture);
    EXPECT_EQ(picture->Name(), QStringLiteral("Photo"));
    EXPECT_EQ(picture->ParentGroup().get(), group.get());
    EXPECT_DOUBLE_EQ(picture->Left(), left);
    const QString path = deck.dir.file(QStringLiteral("embedded.pptx"));
    deck.pres->SaveAs(path);
    QFile::remove(file);

    // The saved deck holds the picture's bytes and no link to the file.
    SavedPackage saved(path);
    bool copied = false;
    for (const pptx::Rel& rel : saved.pkg->Rels(QStringLiteral("ppt/slides/slide1.xml"))) {
        EXPECT_FALSE(rel.external) << rel.target.toStdString();
        if (rel.type == QLatin1String(pptx::reltype::Image))
            copied = QImage::fromData(saved.pkg->Read(pptx::Package::ResolveTarget(QStringLiteral("ppt/slides/slide1.xml"), rel.target))).pixel(0, 0) ==
                     QColor(Qt::blue).rgb();
    }
    EXPECT_TRUE(copied);
    // A shape that is no linked picture has no link to end.
    EXPECT_THROW(picture->LinkFormat()->BreakLink(), vb::VbError);
}

} // namespace
