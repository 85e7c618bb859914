// Linked shapes inside groups during a show and in the off-line copy: the show keeps them current
// as any other, and the copy writes their values, freezes their pictures where they are and keeps
// none of their link tags.
#include "RuntimeTestSupport.h"

#include "model/modShapeFunctions.h"
#include "platform/vb/Clock.h"
#include "services/modGlobalFunctions.h"
#include "support/GroupDeck.h"

using namespace rttest;

namespace {

// Slide 1: "Outer" (its child space three times its frame) holds a plain box and "Inner", which
// holds a text field of row 1, a clock and a linked picture; a text field of row 2 lies in front.
struct GroupedShow : ShowDeck {
    GroupedShow() : ShowDeck(1)
    {
        Data("a.txt", Column(Rows(3)));
        Connection("001", "a.txt");
        plain = AddText(1, {}, QStringLiteral("plain"));
        deep = AddText(1, TextField("001", "Name", 1));
        clock = AddText(1, Clock("Long Time"));
        picture = AddLinkedPicture(1, "p.png");
        inner = testsupport::GroupShapes({deep, clock, picture}, QStringLiteral("Inner"));
        testsupport::GroupShapes({plain, inner}, QStringLiteral("Outer"), 3.0);
        front = AddText(1, TextField("001", "Name", 2));
    }
    QString TextOf(const std::shared_ptr<host::Shape>& shape) { return shape->TextFrame()->TextRange()->Text(); }
    std::shared_ptr<host::Shape> plain, deep, clock, picture, inner, front;
};

} // namespace

TEST(GroupedLinks, TheShowKeepsLinkedShapesInsideGroupsCurrent)
{
    vb::ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 100)));
    GroupedShow d;
    d.Start();
    EXPECT_EQ(d.TextOf(d.deep), QStringLiteral("r1"));
    EXPECT_EQ(d.TextOf(d.front), QStringLiteral("r2"));
    EXPECT_EQ(d.TextOf(d.plain), QStringLiteral("plain"));
    ASSERT_TRUE(d.Form().tmrClock().Enabled());
    d.Form().tmrClock().Fire();
    EXPECT_EQ(d.TextOf(d.clock), grenlow::GetValueClock(QStringLiteral("Long Time"), grenlow::DisplayType::Value, clock.Current()));
    // Linked pictures inside groups follow their files during the show, as the others do.
    EXPECT_EQ(d.picture->LinkFormat()->AutoUpdate(), host::ppUpdateOptionAutomatic);

    d.Data("a.txt", Column({"n1", "n2", "n3"}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_EQ(d.TextOf(d.deep), QStringLiteral("n1"));
    EXPECT_EQ(d.TextOf(d.front), QStringLiteral("n2"));

    d.runtime->UnSetLinkedObjects();
    EXPECT_EQ(d.picture->LinkFormat()->AutoUpdate(), host::ppUpdateOptionManual);
}

TEST(GroupedLinks, TheOfflineCopyFillsFreezesAndUntagsShapesInsideGroups)
{
    GroupedShow d;
    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    struct Meter : grenlow::OfflineMeter {
        void SetStatusText(const QString&) override {}
        std::int32_t Steps() const override { return 3; }
        void SetNewStepValue(std::int32_t) override {}
        std::int32_t StepValue() const override { return 0; }
    } meter;
    rt.CreateOfflinePPT(meter);

    EXPECT_EQ(d.TextOf(d.deep), QStringLiteral("r1"));
    EXPECT_EQ(d.TextOf(d.front), QStringLiteral("r2"));
    // The picture keeps a copy of its file where it was: in its group, under its name.
    const auto members = d.inner->GroupItems();
    ASSERT_EQ(members->Count(), 3);
    const auto picture = members->Item(3);
    EXPECT_EQ(picture->Type(), host::msoPicture);
    EXPECT_EQ(picture->Name(), d.picture->Name());
    // The shapes held only the system's tags.
    for (const auto& shape : host::AllShapes(*d.Slide(1)->Shapes()))
        EXPECT_EQ(shape->Tags()->Count(), 0) << shape->Name().toStdString();
}
