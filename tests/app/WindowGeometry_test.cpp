// Every window a person reaches, opened as a person opens it (the host's window with the add-in, its
// pages and dialogs, the host's own dialogs), on a screen of ordinary size: no window reaches past the
// screen's free area, no control past its window, and every caption fits the control that shows it.
// Its own test entries run it on a 1920 x 1080 screen at scale factors 1 and 2.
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

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What a person clicks in a window on the way: a control by name, or "BAR#N" for the N-th tab of a
// tab bar.
struct Step {
    const char* window;
    // An entry containing '#' is split there into the object name of a tab bar and a tab index;
    // any other entry is the object name of a button.
    QStringList clicks; // in this window, in order; the last one brings up the next window
};
struct WindowCase {
    // Used by PrintTo and as the test name suffix in the instantiation below, so each case needs
    // its own name made only of letters, digits and underscores.
    const char* name;
    // Only a value containing '/' selects anything; the slide number counts from 1 and the shape
    // is matched by its exact name.
    const char* select;  // the shape clicked first ("slide/shape"), or nothing
    // Both prefixes are five characters long and are cut off with mid(5). When this is empty,
    // steps and views are ignored and the main window itself is checked.
    const char* command; // "tool:TAG" a toolbar button, "menu:TITLE/ENTRY" a menu entry; nothing for the main window
    // The last step is the window that is checked. A case with a command needs at least one step,
    // because the test reads reached.back().
    std::vector<Step> steps;
    // When empty, the last window is checked once, as it first shows.
    QStringList views; // in the last window: each clicked in turn, the window checked after each
};
// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// A 200 by 150 window at 10,20 is written "[10,20 200x150]".
QString Rect(const QRect& r) { return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QString Describe(QWidget* w)
{
    // A control without an object name takes its parent's name and its own class name, so an
    // unnamed QLabel inside "frmAbout" reads "frmAbout/QLabel".
    QString name = w->objectName();
    for (QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        name = p->objectName() + QStringLiteral("/") + QLatin1String(w->metaObject()->className());
    // The caption comes from the "text" property, so a group box, whose caption is its title,
    // shows empty quotes here.
    return name + QStringLiteral(" \"") + testsupport::Shown(w->property("text").toString()) + QStringLiteral("\"");
}

// Why the caption of a control does not fit it; empty when it does.
QString CaptionProblem(QWidget* w)
{
    // Measured with the control's own font, so a bold or larger font set on that control counts.
    const QFontMetrics fm(w->font());
    // A fault is reported when either needed dimension is larger than what the control has; equal
    // sizes pass, and a need of 0 in one dimension checks only the other.
    auto tooSmall = [&](const QSize& need, const QSize& has) {
        if (need.width() <= has.width() && need.height() <= has.height())
            return QString();
        return QStringLiteral("%1 is %2x%3 but its caption needs %4x%5")
            .arg(Describe(w))
            .arg(has.width())
            .arg(has.height())
            .arg(need.width())
            .arg(need.height());
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label without text, or one showing a pixmap, has no caption that could be cut.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return QString();
        // A wrapped label may be narrow, so only its height is compared with the height it needs
        // at its current width.
        if (label->wordWrap())
            return tooSmall(QSize(0, label->heightForWidth(label->width())), label->size());
        // Rich text cannot be measured with plain font metrics, so the label's own minimum size
        // hint is taken as the need.
        if (Qt::mightBeRichText(label->text()))
            return tooSmall(label->minimumSizeHint(), label->size());
        const QRect inner = label->contentsRect();
        // The plain text must fit inside the contents rectangle together with the margin on both
        // sides and any positive indent. For example, text 150 wide with margin 2 and indent -1
        // needs 154.
        const int margins = 2 * label->margin() + std::max(label->indent(), 0);
        // With TextShowMnemonic the '&' of a mnemonic is not measured, just as it is not drawn.
        const QSize text = fm.size(Qt::TextShowMnemonic, label->text());
        return tooSmall(QSize(text.width() + margins, text.height()), inner.size());
    }
    // For check boxes and radio buttons the whole size hint, indicator included, is compared with
    // the size they were given.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return static_cast<QAbstractButton*>(w)->text().isEmpty() ? QString() : tooSmall(w->sizeHint(), w->size());
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty())
            return QString();
        // The caption, an icon beside it, and a little frame; not the style's preferred minimum width.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // For example, a caption 100 wide with a 16-pixel icon needs 100 + 20 + 8 = 128 pixels of
        // width and the font's height.
        return tooSmall(QSize(fm.horizontalAdvance(testsupport::Shown(button->text())) + icon + 8, fm.height()), button->size());
    }
    if (auto* tool = qobject_cast<QToolButton*>(w)) {
        // An icon-only tool button draws no caption even when its text is set, so it is skipped.
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return QString();
        return tooSmall(tool->sizeHint(), tool->size());
    }
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        // Each tab must lie wholly inside the bar and be at least as wide as its caption. The
        // first tab that fails ends the loop, so a bar yields at most one fault.
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            if (!bar->rect().contains(tab) || tab.width() < fm.horizontalAdvance(testsupport::Shown(bar->tabText(i))))
                return QStringLiteral("%1: tab \"%2\" %3 is cut off").arg(Describe(w), bar->tabText(i), Rect(tab));
        }
        return QString();
    }
    // Only the title's width plus 8 is checked; the needed height of 0 means the height can never
    // fail.
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title().isEmpty() ? QString()
                                      : tooSmall(QSize(fm.horizontalAdvance(testsupport::Shown(box->title())) + 8, 0), box->size());
    // Other controls have no caption check.
    return QString();
}

// Every fault of a shown window, one line each.
QStringList Problems(QWidget& window)
{
    QStringList problems;
    // Uses the screen the window is on, not the primary screen.
    QScreen* screen = window.screen();
    const QRect free = screen->availableGeometry();
    // frameGeometry includes the title bar and borders, so a window whose client area fits can
    // still fail here.
    if (!free.contains(window.frameGeometry()))
        problems << QStringLiteral("the window %1 reaches past the screen's free area %2").arg(Rect(window.frameGeometry()), Rect(free));
    // Window coordinates: the origin is the top left of the client area, and this rectangle is
    // what each control is mapped into.
    const QRect inWindow = window.rect();
    // findChildren searches the whole tree, so controls at any depth are visited.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Skips controls hidden within the window, such as those on a page that is not showing,
        // and child widgets that are windows of their own.
        if (!w->isVisibleTo(&window) || w->isWindow())
            continue;
        // Only controls that show a caption are checked; containers and input fields are passed
        // over.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w) &&
            !qobject_cast<QGroupBox*>(w))
            continue;
        // Inside the window and inside every control that holds it (a scrolled view may hide it, but
        // then it is not cut off for good: its viewport is what counts).
        QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        bool scrolled = false;
        // Any ancestor that is a scroll area's viewport exempts the control from the in-window
        // test. The caption test below still applies.
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            scrolled = scrolled || p->objectName() == QLatin1String("qt_scrollarea_viewport");
        if (!scrolled && !inWindow.contains(r))
            problems << QStringLiteral("%1 %2 reaches past its window %3").arg(Describe(w), Rect(r), Rect(inWindow));
        // The reason is kept only when it is non-empty.
        if (const QString why = CaptionProblem(w); !why.isEmpty())
            problems << why;
    }
    // The main window: every menu title in the menu bar, every toolbar control in its toolbar.
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        QMenuBar* bar = main->menuBar();
        // A title counts as pushed out when its geometry is not wholly inside the bar's rectangle;
        // hidden actions are skipped.
        for (QAction* a : bar->actions())
            if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a)))
                problems << QStringLiteral("the menu \"%1\" is pushed out of the menu bar").arg(testsupport::Shown(a->text()));
        for (QToolBar* toolbar : main->findChildren<QToolBar*>()) {
            // Qt shows this extension button only when some of the toolbar's controls do not fit,
            // so a visible one means the toolbar overflows.
            auto* extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            if (toolbar->isVisible() && extension && extension->isVisible())
                problems << QStringLiteral("controls are pushed out of the toolbar %1").arg(toolbar->objectName());
        }
    }
    return problems;
}

// Each WindowCase of the instantiation at the end becomes one test.
class WindowGeometry : public ::testing::TestWithParam<WindowCase> {};

} // namespace

TEST_P(WindowGeometry, NothingClippedNothingOffScreen)
{
    // Without QT_SCALE_FACTOR the test is skipped instead of running at whatever scale the machine
    // has.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "run on a screen of ordinary size at scale factors 1 and 2 by its own test entries";
    const WindowCase& c = GetParam();
    // The trace adds the scale factor and screen size to every failure of this test.
    SCOPED_TRACE(QStringLiteral("scale factor %1, screen %2")
                     .arg(qEnvironmentVariable("QT_SCALE_FACTOR"), Rect(QGuiApplication::primaryScreen()->geometry()))
                     .toStdString());
    testsupport::TempDir dir;
    // Settings read through XDG_CONFIG_HOME go to the temporary folder, so the user's own
    // configuration neither affects the layout nor gets written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file(QStringLiteral("config"))));
    // The example deck and two data files are copied; any failed copy stops the test.
    for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name), dir.file(QLatin1String(name))));
    const QString deck = dir.file(QStringLiteral("grenlow-example.pptx"));
    // Owner read and write, because QFile::copy keeps the source's permissions and the deck must
    // be opened and saved.
    QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner);
    // 80 by 40, the same size as the picture placed on slide 2 below.
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.file(QStringLiteral("logo.png")), "PNG"));

    host::AddinList list(dir.file(QStringLiteral("registry.ini")));
    apptest::RegisterAddin(list);
    auto app = pptx::ApplicationImpl::Create();
    // Exactly one add-in must start from the list registered in the temporary folder.
    ASSERT_EQ(app->StartAddins(list), QStringList{QStringLiteral("GL2003.Connect")});
    {
        hostwindow::MainWindow window(app);
        // Answers No to every save prompt, so closing the window never waits on a dialog.
        window.askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        window.SetShowWindowed(true);
        ASSERT_TRUE(testsupport::ShowActive(window));
        ASSERT_TRUE(window.OpenDeck(deck));
        // Runs the host's pending events and then Qt's, then brings the command bars and the
        // window up to date. It is called after each change, so the layout is final before
        // anything is clicked or checked.
        auto settle = [&] {
            app->DoEvents();
            QCoreApplication::processEvents();
            window.Bars().Sync();
            window.Refresh();
        };
        settle();
        const auto pres = app->ActivePresentation();
        // A picture linked to its file on the second slide, for the linked-object page.
        pres->Slides()->Item(2)->Shapes()->AddPicture(dir.file(QStringLiteral("logo.png")), true, false, 500, 300, 80, 40)
            ->SetName(QStringLiteral("Logo"));
        settle();
        // When no window is active, activation is requested before waiting for it.
        if (!QApplication::activeWindow())
            window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        if (QString(QLatin1String(c.select)).contains(u'/')) {
            const QString select = QLatin1String(c.select);
            // "1/Region" gives slide 1 and shape "Region"; the thumbnail list counts from 0, hence
            // slide - 1.
            const int slide = select.section(u'/', 0, 0).toInt();
            QListWidget& thumbnails = window.SlideList();
            QTest::mouseClick(thumbnails.viewport(), Qt::LeftButton, {}, thumbnails.visualItemRect(thumbnails.item(slide - 1)).center());
            settle();
            std::shared_ptr<host::Shape> shape;
            const auto shapes = pres->Slides()->Item(slide)->Shapes();
            // Shapes count from 1; if two shapes share a name, the last one wins.
            for (int i = 1; i <= shapes->Count(); ++i)
                if (shapes->Item(i)->Name() == select.section(u'/', 1))
                    shape = shapes->Item(i);
            ASSERT_TRUE(shape) << c.select;
            // Clicks the centre of the shape's frame, in view coordinates.
            QTest::mouseClick(&window.View(), Qt::LeftButton, {}, window.View().FrameOf(*shape).center().toPoint());
            settle();
        }
        // With no command the main window is the window checked, and the test ends here with the
        // same clean-up as at its end.
        if (!*c.command) {
            const QStringList problems = Problems(window);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            window.close();
            app->Quit();
            qunsetenv("XDG_CONFIG_HOME");
            return;
        }

        // Each window of the way, as soon as it shows: the clicks that lead on, or the check; then
        // Escape closes it.
        std::vector<bool> reached(c.steps.size(), false);
        // arm(k) registers the handler for step k. Each handler arms the next step before it
        // clicks, so the handler is already in place when a click opens a modal window that blocks
        // inside that click.
        std::function<void(std::size_t)> arm = [&](std::size_t k) {
            testsupport::WhenShown(QLatin1String(c.steps[k].window), [&, k](QWidget& w) {
                // Recorded so the test can wait until the last window has been reached.
                reached[k] = true;
                // Lets the window finish its layout before it is clicked or checked.
                QApplication::processEvents();
                // (A failed assertion leaves the inner function only: the window is closed all the same.)
                [&] {
                // Not the last window yet: click through to the next.
                if (k + 1 < c.steps.size()) {
                    arm(k + 1);
                    for (const QString& click : c.steps[k].clicks) {
                        if (click.contains(u'#')) {
                            auto* bar = w.findChild<QTabBar*>(click.section(u'#', 0, 0));
                            ASSERT_NE(bar, nullptr) << click.toStdString();
                            // "TabStrip1#1" clicks the centre of tab 1 of the bar named TabStrip1;
                            // tab indexes count from 0.
                            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(click.section(u'#', 1).toInt()).center());
                        } else {
                            auto* control = w.findChild<QAbstractButton*>(click);
                            ASSERT_NE(control, nullptr) << click.toStdString();
                            testsupport::ClickControl(control);
                        }
                    }
                } else {
                    // With no views, a single pass with an empty view checks the window as it
                    // showed.
                    const QStringList views = c.views.isEmpty() ? QStringList{QString()} : c.views;
                    for (const QString& view : views) {
                        if (view.contains(u'#')) {
                            auto* bar = w.findChild<QTabBar*>(view.section(u'#', 0, 0));
                            ASSERT_NE(bar, nullptr) << view.toStdString();
                            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(view.section(u'#', 1).toInt()).center());
                        } else if (!view.isEmpty()) {
                            // A view without '#' is a button, such as an option button that
                            // changes what the window shows.
                            testsupport::ClickControl(w.findChild<QAbstractButton*>(view));
                        }
                        QApplication::processEvents();
                        const QStringList problems = Problems(w);
                        EXPECT_TRUE(problems.isEmpty()) << w.objectName().toStdString() << " " << view.toStdString() << "\n"
                                                        << problems.join(u'\n').toStdString();
                    }
                }
                }();
                // Escape closes the window whether the checks passed or not, and that returns
                // control to whoever opened a modal window.
                if (w.isVisible())
                    QTest::keyClick(&w, Qt::Key_Escape);
                if (w.isVisible())
                    ADD_FAILURE() << c.steps[k].window << " did not close with Escape";
            });
        };
        // Armed before the command is given, because the first window may be modal and show during
        // the click.
        arm(0);

        const QString command = QLatin1String(c.command);
        if (command.startsWith(QLatin1String("tool:"))) {
            QToolBar* toolbar = window.Bars().ToolBar(QStringLiteral("Kelbrin Grenlow 2003"));
            ASSERT_NE(toolbar, nullptr);
            QWidget* button = nullptr;
            // The button is the toolbar widget of the action whose object name follows "tool:".
            for (QAction* a : toolbar->actions())
                if (a->objectName() == command.mid(5))
                    button = toolbar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << c.command;
            // A disabled button would ignore the click and the wait below would only time out;
            // this assertion names the command instead.
            ASSERT_TRUE(button->isEnabled()) << c.command;
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // For "menu:Slide Show/ViewShow", "Slide Show" is matched against the shown title of
            // the menu and "ViewShow" against the entry action's object name.
            const QString title = command.mid(5).section(u'/', 0, 0);
            const QString entry = command.section(u'/', 1);
            QMenuBar* bar = window.menuBar();
            QAction* titleAction = nullptr;
            for (QAction* a : bar->actions())
                if (testsupport::Shown(a->text()) == title)
                    titleAction = a;
            ASSERT_NE(titleAction, nullptr) << c.command;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(titleAction).center());
            QMenu* menu = titleAction->menu();
            // The menu must be showing before its entries' geometry means anything.
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            QAction* found = nullptr;
            for (QAction* a : menu->actions())
                if (a->objectName() == entry)
                    found = a;
            ASSERT_NE(found, nullptr) << c.command;
            ASSERT_TRUE(found->isEnabled()) << c.command;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
        }
        // Allows up to 30 seconds for the whole chain of windows; reached.back() is the flag of
        // the last step.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reached.back(); }, 30000)) << "the last window never showed";
        // Back in the main window once every window of the way has closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 10000));
        window.close();
    }
    // Called once the window has been destroyed at the end of the block above.
    app->Quit();
    qunsetenv("XDG_CONFIG_HOME");
}

// The check itself: a caption wider than its control, a tab cut off by its bar and a window past the
// screen are each found; the same controls laid out by a layout pass.
TEST(WindowGeometryCheck, FindsCutCaptionsAndWindowsPastTheScreen)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget crammed;
    auto* button = new QPushButton(QStringLiteral("A rather long caption"), &crammed);
    button->setObjectName(QStringLiteral("button"));
    // 40 pixels wide for a caption much wider than that.
    button->setGeometry(10, 10, 40, 30);
    auto* label = new QLabel(QStringLiteral("A label with a long text"), &crammed);
    label->setObjectName(QStringLiteral("label"));
    // 40 pixels wide for a label whose text is much wider.
    label->setGeometry(10, 50, 40, 20);
    auto* check = new QCheckBox(QStringLiteral("A check box"), &crammed);
    check->setObjectName(QStringLiteral("check"));
    check->setGeometry(10, 80, 30, 20);
    auto* tabs = new QTabBar(&crammed);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(QStringLiteral("First tab"));
    tabs->addTab(QStringLiteral("Second tab"));
    // 60 pixels is too narrow for both tabs, so at least one tab is cut.
    tabs->setGeometry(10, 110, 60, 25);
    // Starts 100 pixels left of the free area's right edge and is 200 wide, so about 100 pixels
    // reach past it.
    crammed.setGeometry(free.right() - 100, free.top() + 10, 200, 150);
    crammed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&crammed));
    const QString found = Problems(crammed).join(u'\n');
    // Each phrase must appear in the report; "tabs" matches the tab bar's fault.
    for (const char* part : {"button \"A rather long caption\" is", "label \"A label with a long text\" is", "check \"A check box\" is",
                             "tabs", "reaches past the screen's free area"})
        EXPECT_TRUE(found.contains(QLatin1String(part))) << part << "\n" << found.toStdString();

    // The same controls sized by a layout from their own hints. The check must report nothing
    // here, so it does not flag what Qt lays out by itself.
    QWidget laidOut;
    auto* column = new QVBoxLayout(&laidOut);
    column->addWidget(new QPushButton(QStringLiteral("A rather long caption")));
    column->addWidget(new QLabel(QStringLiteral("A label with a long text")));
    column->addWidget(new QCheckBox(QStringLiteral("A check box")));
    auto* bar = new QTabBar;
    bar->addTab(QStringLiteral("First tab"));
    bar->addTab(QStringLiteral("Second tab"));
    column->addWidget(bar);
    // Moved inside the free area, so the window position passes.
    laidOut.move(free.topLeft() + QPoint(20, 20));
    laidOut.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&laidOut));
    EXPECT_TRUE(Problems(laidOut).isEmpty()) << Problems(laidOut).join(u'\n').toStdString();
}

// The last argument turns each case's name into its test's name.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowGeometry,
    ::testing::Values(
        WindowCase{"HostWindow", "1/Region", "", {}, {}},
        WindowCase{"HostSlideProperties", "", "menu:Slide Show/SlideProperties", {{"HostSlideProperties", {}}}, {}},
        WindowCase{"InsertPicture", "1/Region", "menu:Insert/InsertPicture", {{"InsertPicture", {}}}, {}},
        WindowCase{"SlideShowPage", "", "tool:cmbSlideShowProperties", {{"frmSlideShowPropertyPage", {}}},
                   {"TabStrip1#0", "TabStrip1#1", "TabStrip1#2"}},
        WindowCase{"TextFileConnection", "", "tool:cmbSlideShowProperties",
                   {{"frmSlideShowPropertyPage", {"TabStrip1#0", "cmdNew(1)"}}, {"frmTextFileConnection", {}}}, {}},
        WindowCase{"DatabaseConnection", "", "tool:cmbSlideShowProperties",
                   {{"frmSlideShowPropertyPage", {"TabStrip1#1", "cmdNew(2)"}}, {"frmDatabaseConnection", {}}}, {}},
        WindowCase{"DataLink", "", "tool:cmbSlideShowProperties",
                   {{"frmSlideShowPropertyPage", {"TabStrip1#1", "cmdNew(2)"}},
                    {"frmDatabaseConnection", {"cmdEditConnectionString"}},
                    {"frmDataLink", {}}},
                   {"optSQLite", "optOdbc", "optPostgreSQL", "optOther"}},
        WindowCase{"ExcelConnection", "", "tool:cmbSlideShowProperties",
                   {{"frmSlideShowPropertyPage", {"TabStrip1#2", "cmdNew(3)"}}, {"frmExcelConnection", {}}}, {}},
        WindowCase{"SlidePage", "", "tool:cmbSlideProperties", {{"frmSlidePropertyPage", {}}}, {"TabStrip1#0", "TabStrip1#1"}},
        WindowCase{"TextPage", "1/Region", "tool:cmbDataFieldProperties", {{"frmTextFieldPropertyPage", {}}}, {}},
        WindowCase{"ClockPage", "1/Clock", "tool:cmbClockProperties", {{"frmClockPropertyPage", {}}}, {}},
        WindowCase{"GraphPage", "3/Revenue chart", "tool:cmbGraphProperties", {{"frmGraphPropertyPage", {}}}, {}},
        WindowCase{"LinkedObjectPage", "2/Logo", "tool:cmbDataObjectProperties", {{"frmObjectFieldPropertyPage", {}}}, {}},
        WindowCase{"ShowInAWindow", "", "menu:Slide Show/ViewShow", {{"SlideShowWindow", {}}}, {}},
        WindowCase{"About", "", "menu:GRENLOW/cbrAboutProduct", {{"frmAbout", {}}}, {}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });
