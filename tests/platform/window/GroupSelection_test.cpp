// Selecting inside groups on the slide, as presentation programs do: the first click selects the
// group, a second one the shape under the pointer inside it, at any depth; while a shape inside a
// group is selected, clicks, Select All, a band and Tab stay in that group. The slide's properties
// count the shapes inside groups.
#include "platform/window/MainWindow.h"
#include "platform/window/SlideDrawing.h"
#include "platform/window/SlideView.h"
#include "WindowTestSupport.h"

#include "support/GroupDeck.h"
#include "support/WidgetSupport.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace windowtest;
using hostwindow::MainWindow;

namespace {

class GroupSelection : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QString Selected()
    {
        QStringList names;
        const auto selection = deck.app->ActiveWindow()->Selection();
        if (selection->Type() == host::ppSelectionShapes)
            for (int i = 1; i <= selection->ShapeRange()->Count(); ++i)
                names << selection->ShapeRange()->Item(i)->Name();
        return names.join(u',');
    }

    std::shared_ptr<host::Shape> Named(const char* name, double left, double top)
    {
        auto shape = deck.Text(1, QLatin1String(name), left, top, 120, 60);
        shape->SetName(QLatin1String(name));
        return shape;
    }
    bool Show(MainWindow& w)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        deck.app->DoEvents();
        w.Refresh();
        return true;
    }

    testsupport::TempDir config;
    DrawingDeck deck{1};
    // Slide 1: "A", then "Outer" (its child space twice its frame) holding "B" and "Inner", which
    // holds "C".
    std::shared_ptr<host::Shape> a = Named("A", 40, 40), b = Named("B", 300, 40), c = Named("C", 300, 300);
    std::shared_ptr<host::Shape> inner = testsupport::GroupShapes({c}, QStringLiteral("Inner"));
    std::shared_ptr<host::Shape> outer = testsupport::GroupShapes({b, inner}, QStringLiteral("Outer"), 2.0);
};

} // namespace

TEST_F(GroupSelection, ASecondClickSelectsTheShapeInsideTheGroup)
{
    MainWindow w(deck.app);
    ASSERT_TRUE(Show(w));
    auto& view = w.View();

    // The frames the window selects by are where the shapes are drawn.
    QImage image(view.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    std::vector<hostwindow::DrawnShape> drawn;
    hostwindow::SlideDrawing::DrawSlide(painter, *deck.Slide(1), view.SlideRect(), &drawn);
    painter.end();
    for (const auto& [shape, name] : {std::pair{b, "B"}, std::pair{c, "C"}}) {
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.name == QLatin1String(name); });
        ASSERT_NE(it, drawn.end()) << name;
        const QRectF frame = view.FrameOf(*shape);
        EXPECT_NEAR(frame.left(), it->frame.left(), 1.0) << name;
        EXPECT_NEAR(frame.top(), it->frame.top(), 1.0) << name;
        EXPECT_NEAR(frame.width(), it->frame.width(), 1.0) << name;
    }

    auto click = [&](const std::shared_ptr<host::Shape>& shape) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.FrameOf(*shape).center().toPoint());
        deck.app->DoEvents();
        return Selected();
    };
    EXPECT_EQ(click(c), QStringLiteral("Outer"));
    EXPECT_EQ(click(c), QStringLiteral("C")); // two groups deep
    EXPECT_EQ(click(c), QStringLiteral("C"));
    EXPECT_EQ(click(b), QStringLiteral("B")); // in the same group
    EXPECT_EQ(click(a), QStringLiteral("A"));
    EXPECT_EQ(click(b), QStringLiteral("Outer"));
}

// With "D" far off in front, and "C" linked.
TEST_F(GroupSelection, SelectAllBandAndTabReachIntoTheGroupEntered)
{
    Named("D", 560, 440);
    c->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
    MainWindow w(deck.app);
    ASSERT_TRUE(Show(w));
    auto& view = w.View();
    auto click = [&](const std::shared_ptr<host::Shape>& shape) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.FrameOf(*shape).center().toPoint());
        deck.app->DoEvents();
    };
    // A band from the slide's top left corner to just beyond the shapes given.
    auto band = [&](std::initializer_list<std::shared_ptr<host::Shape>> around) {
        QRectF covered;
        for (const auto& shape : around)
            covered |= view.FrameOf(*shape);
        const QPoint from = view.SlideRect().topLeft().toPoint() + QPoint(2, 2);
        const QPoint to = covered.bottomRight().toPoint() + QPoint(4, 4);
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        deck.app->DoEvents();
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&view, k, modifiers);
        deck.app->DoEvents();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* selected;
    };
    const Step steps[] = {
        {"Select All on the slide", [&] { key(Qt::Key_A, Qt::ControlModifier); }, "A,Outer,D"},
        {"a band around A and the group", [&] { band({a, b, c}); }, "A,Outer"},
        {"a band around A and part of the group", [&] { band({a, b}); }, "A"},
        {"the group", [&] { click(b); }, "Outer"},
        {"into the group", [&] { click(b); }, "B"},
        {"Select All in the group", [&] { key(Qt::Key_A, Qt::ControlModifier); }, "B,Inner"},
        {"Tab in the group", [&] { click(b), key(Qt::Key_Tab); }, "Inner"},
        {"Tab round the group", [&] { key(Qt::Key_Tab); }, "B"},
        {"a band in the group", [&] { band({b}); }, "B"},
        {"a band around the group's shapes", [&] { band({b, c}); }, "B,Inner"},
        {"two groups deep", [&] { click(c), click(c); }, "C"},
        {"Select All two groups deep", [&] { key(Qt::Key_A, Qt::ControlModifier); }, "C"},
        {"out of the group", [&] { click(a); }, "A"},
        {"Tab on the slide", [&] { key(Qt::Key_Tab); }, "Outer"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Selected(), QLatin1String(step.selected)) << step.what;
    }

    // The slide's properties count every shape, the linked one two groups deep among them.
    QString shown;
    testsupport::WhenShown(QStringLiteral("HostSlideProperties"), [&](QWidget& dialog) {
        for (auto* label : dialog.findChildren<QLabel*>())
            shown += label->text() + u'|';
        dialog.close();
    });
    w.Action(QStringLiteral("SlideProperties"))->trigger();
    EXPECT_TRUE(shown.contains(QStringLiteral("|6 (1 linked)|"))) << shown.toStdString();
}
