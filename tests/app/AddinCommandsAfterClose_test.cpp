// The add-in's commands in the host's window follow the decks that are open: a deck closed with Ctrl+W
// or File > Close, whatever was selected in it, leaves none of the add-in's deck commands on when no
// deck is left, and the state of the deck that stays when one is.
#include "app/AppSupport.h"
#include "platform/host/Addins.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/window/CommandBarView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/SlideView.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>

namespace {

enum class CloseBy { CtrlW, FileMenu };
enum class Selected { LinkedText, Clock, Slide };

struct Case {
    const char* name;
    CloseBy by;
    Selected selected;
    bool secondDeck; // another deck stays open
    bool waits = true; // the host's events of the click run before the close
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The commands that work on a deck and need none of it selected: on while a deck of the system with
// connections is the active one.
const QStringList kDeckCommands = {"cmbSlideShowProperties", "cmbSlideProperties", "cmbRefreshDataNow", "cmbCreateOfflinePPT",
                                   "cmbDisplayType",         "cbrSlideShowProperties", "cbrSlideProperties", "cbrRefreshDataNow",
                                   "cbrCreateOfflinePPT",    "cbrDisplayPopup"};
// The commands of a selected shape: off while nothing is selected.
const QStringList kShapeCommands = {"cmbClockProperties",      "cmbDataFieldProperties", "cmbDataObjectProperties",
                                    "cmbGraphProperties",      "cbrClockProperties",     "cbrDataFieldProperties",
                                    "cbrDataObjectProperties", "cbrGraphProperties"};
// The add-in's commands that work with no deck at all.
const QStringList kAlwaysOn = {"cbrGotoWeb", "cbrProductHelp", "cbrAboutProduct"};

class AddinCommandsAfterClose : public ::testing::TestWithParam<Case> {};

// Every command of the add-in in the window, its toolbar's buttons and its menu's entries, by name.
std::map<QString, QObject*> AddinCommands(hostwindow::MainWindow& window)
{
    std::map<QString, QObject*> commands;
    if (QToolBar* toolbar = window.Bars().ToolBar(QStringLiteral("Kelbrin Grenlow 2003")))
        for (QAction* a : toolbar->actions())
            if (QWidget* w = toolbar->widgetForAction(a); w && !a->isSeparator())
                commands[w->objectName()] = w;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            if (name.startsWith(QLatin1String("cbr")))
                commands[name] = a;
            if (a->menu())
                walk(a->menu());
        }
    };
    for (QAction* a : window.menuBar()->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String("cbrMenuPopup"))
            walk(a->menu());
    return commands;
}

bool Enabled(QObject* command)
{
    if (auto* w = qobject_cast<QWidget*>(command))
        return w->isEnabled();
    return static_cast<QAction*>(command)->isEnabled();
}

} // namespace

TEST_P(AddinCommandsAfterClose, FollowTheDecksLeftOpen)
{
    const Case& c = GetParam();
    testsupport::TempDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file(QStringLiteral("config"))));
    for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name), dir.file(QLatin1String(name))));
    const QString deck = dir.file(QStringLiteral("grenlow-example.pptx"));
    const QString other = dir.file(QStringLiteral("other.pptx"));
    ASSERT_TRUE(QFile::copy(deck, other));
    for (const QString& file : {deck, other})
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    host::AddinList list(dir.file(QStringLiteral("registry.ini")));
    apptest::RegisterAddin(list);
    auto app = pptx::ApplicationImpl::Create();
    ASSERT_EQ(app->StartAddins(list), QStringList{QStringLiteral("GL2003.Connect")});
    QStringList warnings;
    {
        hostwindow::MainWindow window(app);
        window.warn = [&](const QString& text) { warnings << text; };
        window.askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        ASSERT_TRUE(testsupport::ShowActive(window));
        auto settle = [&] {
            app->DoEvents();
            QCoreApplication::processEvents();
            window.Bars().Sync();
            window.Refresh();
        };
        if (c.secondDeck)
            ASSERT_TRUE(window.OpenDeck(other));
        ASSERT_TRUE(window.OpenDeck(deck));
        settle();
        ASSERT_EQ(app->ActivePresentation()->FullName(), deck);
        // The opening meter took the focus with it; a window manager gives it back to the window.
        if (!QApplication::activeWindow())
            window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        // A click on what the case selects: a shape on the first slide, or the slide's thumbnail.
        const auto slide = app->ActivePresentation()->Slides()->Item(1);
        QListWidget& thumbnails = window.SlideList();
        QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {}, thumbnails.visualItemRect(thumbnails.item(0)).center());
        settle();
        if (c.selected != Selected::Slide) {
            const QString name = c.selected == Selected::Clock ? QStringLiteral("Clock") : QStringLiteral("Region");
            std::shared_ptr<host::Shape> shape;
            for (int i = 1; i <= slide->Shapes()->Count(); ++i)
                if (slide->Shapes()->Item(i)->Name() == name)
                    shape = slide->Shapes()->Item(i);
            ASSERT_TRUE(shape) << name.toStdString();
            QTest::mouseClick(&window.View(), Qt::LeftButton, {}, window.View().FrameOf(*shape).center().toPoint());
            if (c.waits)
                settle();
            const auto selection = app->ActiveWindow()->Selection();
            ASSERT_EQ(selection->Type(), host::ppSelectionShapes);
            ASSERT_EQ(selection->ShapeRange()->Item(1)->Name(), name);
        }
        auto commands = AddinCommands(window);
        for (const QString& name : kDeckCommands + kShapeCommands + kAlwaysOn)
            ASSERT_TRUE(commands.count(name)) << name.toStdString();
        for (const QString& name : kDeckCommands + kAlwaysOn)
            EXPECT_TRUE(Enabled(commands[name])) << "before the close: " << name.toStdString();
        if (c.selected != Selected::Slide && c.waits)
            EXPECT_TRUE(Enabled(commands[c.selected == Selected::Clock ? "cmbClockProperties" : "cmbDataFieldProperties"]));

        if (c.by == CloseBy::CtrlW) {
            // (Without waiting, the selection's event is still to come when the deck closes.)
            QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        } else {
            QMenu* menu = window.findChild<QMenu*>(QStringLiteral("FileMenu"));
            ASSERT_NE(menu, nullptr);
            QMenuBar* bar = window.menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(window.Action(QStringLiteral("FileClose"))).center());
        }
        settle();
        ASSERT_EQ(app->Presentations()->Count(), c.secondDeck ? 1 : 0);

        // The deck left open has nothing selected: its deck commands on, no shape command.
        commands = AddinCommands(window);
        for (const QString& name : kDeckCommands)
            EXPECT_EQ(Enabled(commands[name]), c.secondDeck) << "after the close: " << name.toStdString();
        for (const QString& name : kShapeCommands)
            EXPECT_FALSE(Enabled(commands[name])) << "after the close: " << name.toStdString();
        for (const QString& name : kAlwaysOn)
            EXPECT_TRUE(Enabled(commands[name])) << "after the close: " << name.toStdString();
        window.close();
    }
    app->Quit();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    qunsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Closes, AddinCommandsAfterClose,
                         ::testing::Values(Case{"CtrlWWithALinkedTextSelected", CloseBy::CtrlW, Selected::LinkedText, false},
                                           Case{"CtrlWWithAClockSelected", CloseBy::CtrlW, Selected::Clock, false},
                                           Case{"CtrlWWithTheSlideSelected", CloseBy::CtrlW, Selected::Slide, false},
                                           Case{"FileCloseWithALinkedTextSelected", CloseBy::FileMenu, Selected::LinkedText, false},
                                           Case{"FileCloseWithTheSlideSelected", CloseBy::FileMenu, Selected::Slide, false},
                                           Case{"CtrlWWithAnotherDeckLeft", CloseBy::CtrlW, Selected::LinkedText, true},
                                           Case{"CtrlWRightAfterTheClick", CloseBy::CtrlW, Selected::Clock, false, false},
                                           Case{"CtrlWRightAfterTheClickWithAnotherDeckLeft", CloseBy::CtrlW, Selected::Clock, true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
