// The host's main window driven as a user drives it: selecting on the slide, the command bars of the
// in-memory tree as toolbar, menu bar and context menus, the File menu, hiding slides, the show.
#include "platform/window/CommandBarView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideThumbnails.h"
#include "platform/window/SlideView.h"
#include "WindowTestSupport.h"
#include "support/WidgetSupport.h"

#include "platform/host/CommandBars.h"
#include "platform/host/Tags.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace windowtest;
using hostwindow::MainWindow;

namespace {

// Records the selections the host reports and the saves it raises.
struct Recorder : host::ApplicationEvents {
    // One entry per WindowSelectionChange, in arrival order. An entry is empty when the selection
    // is not of shapes or when reading it threw before any name was read.
    std::vector<std::vector<QString>> selections;
    int saves = 0;
    void WindowSelectionChange(const std::shared_ptr<host::Selection>& selection) override
    {
        std::vector<QString> names;
        // Reading the range can throw vb::VbError. It is swallowed so that the event is still
        // recorded, keeping whatever names were read before the throw.
        try {
            if (selection->Type() == host::ppSelectionShapes)
                for (int i = 1; i <= selection->ShapeRange()->Count(); ++i)
                    names.push_back(selection->ShapeRange()->Item(i)->Name());
        } catch (const vb::VbError&) {
        }
        // Pushed even when empty, so a cleared selection shows up as an empty entry rather than as
        // no entry.
        selections.push_back(names);
    }
    // Counts save events only. FileMenuAndHidingSlides resets it just before closing, so earlier
    // saves, such as SaveAs on the deck, do not count.
    void PresentationSave(const std::shared_ptr<host::Presentation>&) override { ++saves; }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings written under the XDG config location go to this test's temporary directory.
        // Subscribing here, before any window exists, means the first selection events are
        // recorded too.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        app()->Subscribe(recorder);
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    std::shared_ptr<pptx::ApplicationImpl> app() { return deck.app; }
    // A window on the deck, shown, with every failure recorded instead of shown in a box.
    std::unique_ptr<MainWindow> Open()
    {
        // warn is replaced before show(), so any failure while showing also lands in warnings
        // instead of a message box.
        auto w = std::make_unique<MainWindow>(deck.app);
        w->warn = [this](const QString& text) { warnings << text; };
        w->show();
        // Waiting for exposure lets the later mouse events hit real geometry; Centre relies on the
        // view's laid-out frames.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        Settle(*w);
        return w;
    }
    // Lets queued host events and the bars' sync run.
    void Settle(MainWindow& w)
    {
        // Host events go first so that Qt sees their effects; then the Qt queue runs, and Refresh
        // brings the bars in line with the tree last.
        app()->DoEvents();
        QCoreApplication::processEvents();
        w.Refresh();
    }
    // Reads the host's current selection, not what the recorder saw. ShapeRange items are 1-based.
    // Unlike Recorder this has no catch, so a VbError fails the test.
    std::vector<QString> Selected()
    {
        std::vector<QString> names;
        const auto selection = app()->ActiveWindow()->Selection();
        if (selection->Type() == host::ppSelectionShapes)
            for (int i = 1; i <= selection->ShapeRange()->Count(); ++i)
                names.push_back(selection->ShapeRange()->Item(i)->Name());
        return names;
    }
    // The centre of the shape's frame in view coordinates, the point the mouse helpers click.
    QPoint Centre(MainWindow& w, host::Shape& shape) { return w.View().FrameOf(shape).center().toPoint(); }

    testsupport::TempDir config;
    // Two slides. The file test expects SlideList().count() to be 2, and the thumbnail test adds
    // slides 3 to 40 after them.
    DrawingDeck deck{2};
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    QStringList warnings;
};

// Searches the QAction children by object name first. It then searches the widget's actions()
// list, because an action added to a widget need not be its child. Returns nullptr when neither
// has one.
QAction* ActionNamed(QWidget& parent, const QString& name)
{
    for (QAction* a : parent.findChildren<QAction*>(name))
        return a;
    for (QAction* a : parent.actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

TEST_F(Window, ClickShiftClickAndBandFeedTheHostSelection)
{
    auto a = deck.Text(1, QStringLiteral("A"), 40, 40, 100, 40);
    auto b = deck.Text(1, QStringLiteral("B"), 200, 40, 100, 40);
    auto c = deck.Text(1, QStringLiteral("C"), 40, 300, 100, 40);
    a->SetName(QStringLiteral("A"));
    b->SetName(QStringLiteral("B"));
    c->SetName(QStringLiteral("C"));
    auto w = Open();
    auto& view = w->View();
    // Drops the events raised while opening, so only the clicks below are checked.
    recorder->selections.clear();

    QTest::mouseClick(&view, Qt::LeftButton, {}, Centre(*w, *a));
    // Each click is followed by DoEvents so that the host delivers the queued selection change
    // before Selected() and the recorder are read.
    app()->DoEvents();
    EXPECT_EQ(Selected(), (std::vector<QString>{"A"}));
    ASSERT_FALSE(recorder->selections.empty());
    EXPECT_EQ(recorder->selections.back(), (std::vector<QString>{"A"}));

    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, Centre(*w, *b));
    app()->DoEvents();
    EXPECT_EQ(Selected(), (std::vector<QString>{"A", "B"}));
    // Shift-clicking an already selected shape toggles it off: {A, B} becomes {B}.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, Centre(*w, *a));
    app()->DoEvents();
    EXPECT_EQ(Selected(), (std::vector<QString>{"B"}));

    // A band around A and B, not C.
    const QRectF slide = view.SlideRect();
    // The band starts 5 px inside the slide's corner and ends 10 px past B's bottom-right. A
    // (40,40) and B (200,40) lie inside it; C at y=300 lies below it.
    const QPoint from = slide.topLeft().toPoint() + QPoint(5, 5);
    const QRectF bFrame = view.FrameOf(*b);
    const QPoint to = bFrame.bottomRight().toPoint() + QPoint(10, 10);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    app()->DoEvents();
    EXPECT_EQ(Selected(), (std::vector<QString>{"A", "B"}));

    // A click beside every shape clears the selection; hidden shapes cannot be clicked.
    c->SetVisible(false);
    // With C hidden, its centre is empty slide, so the click deselects everything.
    QTest::mouseClick(&view, Qt::LeftButton, {}, Centre(*w, *c));
    app()->DoEvents();
    EXPECT_TRUE(Selected().empty());
    // Checks the host's type as well, not only an empty name list.
    EXPECT_EQ(app()->ActiveWindow()->Selection()->Type(), host::ppSelectionNone);
}

// The tree's toolbar, menu bar entries and context menus on screen, following every change, and
// clicks that reach the controls' handlers.
TEST_F(Window, CommandBarsAreShownAndFollowTheTree)
{
    auto text = deck.Text(1, QStringLiteral("linked"), 40, 40, 200, 40);
    host::CommandBars& bars = app()->CommandBars();
    int clicks = 0, changes = 0, inner = 0, context = 0;
    host::CommandBar bar = bars.Add(QStringLiteral("Test Bar"), host::msoBarTop, true);
    host::CommandBarControl button = bar.Controls().Add(host::msoControlButton, 0, true);
    button.SetCaption(QStringLiteral("&Refresh"));
    button.SetTooltipText(QStringLiteral("Refresh now"));
    button.SetTag(QStringLiteral("btnRefresh"));
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(Qt::red);
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // An all-black mask keeps every face pixel (white is the see-through colour, as the last test
    // shows), so the icon is the whole red square.
    button.SetPicture(face);
    button.SetMask(mask);
    button.OnClick([&](host::CommandBarControl&, bool&) { ++clicks; });
    host::CommandBarControl combo = bar.Controls().Add(host::msoControlComboBox, 0, true);
    combo.SetTag(QStringLiteral("cmbType"));
    combo.AddItem(QStringLiteral("Value"));
    combo.AddItem(QStringLiteral("Connection"));
    // The host's list index is 1-based and Qt's is 0-based, so index 1 here shows as currentIndex
    // 0 below. One Key_Down then moves to Qt index 1, which is host index 2.
    combo.SetListIndex(1);
    combo.OnChange([&](host::CommandBarControl& c) { changes = c.ListIndex(); });
    bar.SetVisible(true);
    host::CommandBarControl menu = bars.Item(QStringLiteral("Menu Bar")).Controls().Add(host::msoControlPopup, 8, true);
    menu.SetCaption(QStringLiteral("G&RENLOW"));
    menu.SetTag(QStringLiteral("cbrMenuPopup"));
    host::CommandBarControl about = menu.Controls().Add(host::msoControlButton, 0, true);
    about.SetCaption(QStringLiteral("&About"));
    about.SetTag(QStringLiteral("cbrAbout"));
    about.OnClick([&](host::CommandBarControl&, bool&) { ++inner; });
    host::CommandBarControl popup = bars.Item(QStringLiteral("Shapes")).Controls().Add(host::msoControlPopup, 0, true);
    popup.SetCaption(QStringLiteral("G&RENLOW"));
    popup.SetBeginGroup(true);
    host::CommandBarControl item = popup.Controls().Add(host::msoControlButton, 0, true);
    item.SetCaption(QStringLiteral("&Text shape properties"));
    item.SetTag(QStringLiteral("ctxText"));
    item.OnClick([&](host::CommandBarControl&, bool&) { ++context; });

    auto w = Open();
    QToolBar* toolbar = w->Bars().ToolBar(QStringLiteral("Test Bar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    QAction* refresh = ActionNamed(*toolbar, QStringLiteral("btnRefresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text(), QStringLiteral("&Refresh"));
    EXPECT_EQ(refresh->toolTip(), QStringLiteral("Refresh now"));
    EXPECT_FALSE(refresh->icon().isNull());
    // The click goes to the button widget, as a user's would; processEvents lets any queued
    // delivery reach the OnClick handler before counting.
    QTest::mouseClick(toolbar->widgetForAction(refresh), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);

    auto* box = toolbar->findChild<QComboBox*>(QStringLiteral("cmbType"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), 0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo.ListIndex(), 2);

    // The menu bar: the host's menus with the add-in's popup before "Window".
    QStringList titles;
    for (QAction* a : w->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Insert", "Sli&de Show", "G&RENLOW", "&Window"}));
    // The control's tag becomes the QMenu's object name, which is how this finds the popup.
    auto* grenlow = w->menuBar()->findChild<QMenu*>(QStringLiteral("cbrMenuPopup"));
    ASSERT_NE(grenlow, nullptr);
    ActionNamed(*grenlow, QStringLiteral("cbrAbout"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(inner, 1);

    // Changes at run time: disabled, hidden, captions, controls added and deleted, a disabled popup.
    button.SetEnabled(false);
    combo.SetVisible(false);
    menu.SetEnabled(false);
    // Added at position 1, so after Settle it must be the toolbar's first action.
    host::CommandBarControl added = bar.Controls().Add(host::msoControlButton, 1, true);
    added.SetCaption(QStringLiteral("&First"));
    added.SetTag(QStringLiteral("btnFirst"));
    Settle(*w);
    // The toolbar and actions are fetched again after Settle rather than reusing the pointers from
    // before the changes.
    toolbar = w->Bars().ToolBar(QStringLiteral("Test Bar"));
    refresh = ActionNamed(*toolbar, QStringLiteral("btnRefresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_FALSE(toolbar->findChild<QComboBox*>(QStringLiteral("cmbType"))->isVisible());
    ASSERT_NE(ActionNamed(*toolbar, QStringLiteral("btnFirst")), nullptr);
    EXPECT_EQ(toolbar->actions().first()->objectName(), QStringLiteral("btnFirst"));
    grenlow = w->menuBar()->findChild<QMenu*>(QStringLiteral("cbrMenuPopup"));
    // A disabled popup shows as a disabled menu-bar entry, not as a hidden one.
    EXPECT_FALSE(grenlow->menuAction()->isEnabled());
    added.Delete();
    Settle(*w);
    EXPECT_EQ(ActionNamed(*w->Bars().ToolBar(QStringLiteral("Test Bar")), QStringLiteral("btnFirst")), nullptr);
    bar.SetVisible(false);
    Settle(*w);
    EXPECT_FALSE(w->Bars().ToolBar(QStringLiteral("Test Bar"))->isVisible());
    button.SetEnabled(true);
    Settle(*w);
    // The button is enabled again but its bar is hidden. Triggering its action directly must still
    // not reach the handler, so clicks stays at 1.
    ActionNamed(*w->Bars().ToolBar(QStringLiteral("Test Bar")), QStringLiteral("btnRefresh"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1) << "a control on a hidden bar cannot be clicked";

    // The context menu of a text shape: the "Shapes" bar, after the shape was selected.
    QTest::mouseClick(&w->View(), Qt::RightButton, {}, Centre(*w, *text));
    QMenu* shown = w->LastContextMenu();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), QStringLiteral("Shapes"));
    EXPECT_EQ(Selected(), (std::vector<QString>{text->Name()}));
    // The submenu's object name is the popup's caption without the '&'.
    auto* sub = shown->findChild<QMenu*>(QStringLiteral("GRENLOW"));
    ASSERT_NE(sub, nullptr);
    ActionNamed(*sub, QStringLiteral("ctxText"))->trigger();
    // The menu is closed before the queue runs, so the handler's count is read with no menu left
    // open.
    shown->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(context, 1);
}

// With the add-in's toolbar (faces, a wide combo box) every control is whole inside the toolbar and
// the window, and each face is drawn in full.
TEST_F(Window, ToolbarControlsAreNotClipped)
{
    host::CommandBars& bars = app()->CommandBars();
    host::CommandBar bar = bars.Add(QStringLiteral("Kelbrin Grenlow 2003"), host::msoBarTop, true);
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(QColor(255, 0, 0));
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // Eight faced buttons, with group separators before buttons 2 and 6, so the layout has to fit
    // separators too.
    for (int i = 0; i < 8; ++i) {
        host::CommandBarControl b = bar.Controls().Add(host::msoControlButton, 0, true);
        b.SetCaption(QStringLiteral("Button &%1").arg(i));
        b.SetTag(QStringLiteral("face%1").arg(i));
        b.SetPicture(face);
        b.SetMask(mask);
        b.SetBeginGroup(i == 2 || i == 6);
    }
    host::CommandBarControl combo = bar.Controls().Add(host::msoControlComboBox, 0, true);
    combo.SetTag(QStringLiteral("cmbDisplayType"));
    for (const char* entry : {"Value", "Connection", "Column", "Index", "Column - Index", "Connection - Column"})
        combo.AddItem(QLatin1String(entry));
    combo.SetListIndex(6);
    bar.SetVisible(true);

    auto w = Open();
    QToolBar* toolbar = w->Bars().ToolBar(bar.Name());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(w->rect().contains(toolbar->geometry()));
    // Qt shows this extension button only when the toolbar has overflowed, so a visible one means
    // controls did not fit.
    auto* extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!extension || !extension->isVisible()) << "controls were pushed out of the toolbar";
    // One grab of the whole window, so each face is checked as actually painted and not by its
    // size alone.
    const QImage shot = w->grab().toImage();
    for (QAction* a : toolbar->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        QWidget* widget = toolbar->widgetForAction(a);
        ASSERT_NE(widget, nullptr) << a->objectName().toStdString();
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(widget->isVisible());
        EXPECT_TRUE(toolbar->rect().contains(widget->geometry()));
        EXPECT_GE(widget->width(), widget->sizeHint().width());
        EXPECT_GE(widget->height(), widget->sizeHint().height());
        if (a->objectName().startsWith(QStringLiteral("face"))) {
            const QRect onWindow(widget->mapTo(w.get(), QPoint(0, 0)), widget->size());
            // The whole 16 x 16 face must show up red inside the widget's rectangle: at least 256
            // pixels within the tolerance of 30.
            EXPECT_GE(CountColour(shot, Qt::red, onWindow, 30), 16 * 16) << "the face is not drawn whole";
        }
    }
    auto* box = toolbar->findChild<QComboBox*>(QStringLiteral("cmbDisplayType"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Connection - Column"));
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("Connection - Column")));
}

// The slide list draws a thumbnail when its item comes into view, not before, and draws it again once
// its slide changed.
TEST_F(Window, ThumbnailsAreDrawnAsTheyComeIntoViewAndAgainAfterAChange)
{
    // Slides 3 to 40 after the deck's two gives 40 items, far more than fit in view.
    for (int i = 3; i <= 40; ++i)
        deck.pres->Slides()->Add(i, host::ppLayoutBlank);
    auto first = deck.Text(1, QStringLiteral("first"), 40, 40, 400, 80);
    auto w = Open();
    QCoreApplication::processEvents();
    auto& list = w->SlideList();
    // With 40 slides, fewer than 20 kept thumbnails shows that only the visible items were drawn.
    const int inView = w->Thumbnails().Kept();
    EXPECT_GT(inView, 0);
    EXPECT_LT(inView, 20);

    // The last slide, chosen with the keys, scrolls into view and is drawn then.
    list.setFocus();
    // End moves to the last row, 39 of a 0-based list of 40, and has to scroll it into view.
    QTest::keyClick(&list, Qt::Key_End);
    Settle(*w);
    QCoreApplication::processEvents();
    ASSERT_EQ(list.currentRow(), 39);
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualItemRect(list.item(39))));
    EXPECT_GT(w->Thumbnails().Kept(), inView);

    // Taken before the text change, so the comparison below shows the thumbnail was drawn again.
    const QImage before = w->Thumbnails().Thumbnail(0, false).toImage();
    first->TextFrame()->TextRange()->SetText(QStringLiteral("a changed and much longer text"));
    Settle(*w);
    QCoreApplication::processEvents();
    EXPECT_NE(w->Thumbnails().Thumbnail(0, false).toImage(), before);
    // Even after scrolling and a redraw, the kept count stays under 20.
    EXPECT_LT(w->Thumbnails().Kept(), 20);
}

// Open, hide a slide, close with the save question (cancel keeps it open, yes saves through the
// host's save event), the recent files.
TEST_F(Window, FileMenuAndHidingSlides)
{
    deck.Text(1, QStringLiteral("first"), 40, 40, 200, 40);
    // The deck is saved and closed, so the window opens with no presentation, and OpenDeck below
    // is the only way it gets one.
    const QString file = deck.dir.file(QStringLiteral("deck.pptx"));
    deck.pres->SaveAs(file);
    deck.pres->Close();
    auto w = Open();
    // A missing file returns false and raises exactly one warning naming it, and no box.
    EXPECT_FALSE(w->OpenDeck(deck.dir.file(QStringLiteral("missing.pptx"))));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("missing.pptx")));
    ASSERT_TRUE(w->OpenDeck(file));
    EXPECT_EQ(w->RecentFiles().value(0), file);
    EXPECT_EQ(w->SlideList().count(), 2);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("deck.pptx - ")));

    w->ToggleHideSlide();
    // Item data at Qt::UserRole + 1 carries the hidden flag, and the label gains " (hidden)".
    EXPECT_TRUE(w->SlideList().item(0)->data(Qt::UserRole + 1).toBool());
    EXPECT_EQ(w->SlideList().item(0)->text(), QStringLiteral("1 (hidden)"));
    // The asterisk after the name marks unsaved changes; hiding a slide counts as one.
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("deck.pptx* - ")));

    int asked = 0;
    w->askSaveChanges = [&](const QString& name) {
        ++asked;
        EXPECT_EQ(name, QStringLiteral("deck.pptx"));
        // Cancel on the first question and Yes on the second, so one test covers both outcomes.
        return asked == 1 ? int(QMessageBox::Cancel) : int(QMessageBox::Yes);
    };
    recorder->saves = 0;
    // Cancel makes CloseActive return false and leaves the one presentation open.
    EXPECT_FALSE(w->CloseActive());
    EXPECT_EQ(app()->Presentations()->Count(), 1);
    EXPECT_TRUE(w->CloseActive());
    EXPECT_EQ(asked, 2);
    // Answering Yes saved exactly once, through the host's PresentationSave event.
    EXPECT_EQ(recorder->saves, 1);
    EXPECT_EQ(app()->Presentations()->Count(), 0);
    EXPECT_EQ(w->SlideList().count(), 0);

    // A separate application reopens the file, so the hidden flag is read from disk and not from
    // the closed presentation.
    auto other = pptx::ApplicationImpl::Create();
    auto reopened = other->Presentations()->Open(file, true, false, false);
    EXPECT_TRUE(reopened->Slides()->Item(1)->SlideShowTransition()->Hidden());
    EXPECT_FALSE(reopened->Slides()->Item(2)->SlideShowTransition()->Hidden());
    other->Quit();
}

// The show in a window: the shown slide drawn, next and previous skipping hidden slides, values the
// presentation gets while the show runs, Escape ending it.
TEST_F(Window, SlideShowOnScreen)
{
    DrawingDeck three(3);
    deck.pres->Close();
    three.Text(1, QStringLiteral("one"), 40, 40, 300, 40);
    three.Text(2, QStringLiteral("two"), 40, 40, 300, 40);
    auto value = three.Text(3, QStringLiteral("three"), 40, 40, 300, 40);
    // Slide 2 is hidden, so moving forward from slide 1 must land on slide 3.
    three.Slide(2)->SlideShowTransition()->SetHidden(true);
    MainWindow w(three.app);
    w.warn = [this](const QString& text) { warnings << text; };
    w.SetShowWindowed(true);
    ASSERT_TRUE(testsupport::ShowActive(w));
    three.Slide(1)->SlideShowTransition()->SetAdvanceOnTime(true);
    // Timing is set after the window is built and before F5, so the show starts with an advance
    // pending on slide 1.
    three.Slide(1)->SlideShowTransition()->SetAdvanceTime(30);
    QTest::keyClick(&w, Qt::Key_F5);
    hostwindow::ShowWindow* show = w.CurrentShow();
    ASSERT_NE(show, nullptr);
    // The keys go where a person's go: to the show, which is the active window now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == show; }));
    EXPECT_FALSE(show->isFullScreen());
    auto drawnText = [&] {
        // grab() forces a paint, so LastDrawn holds the texts of the slide currently shown.
        show->grab();
        QStringList texts;
        for (const auto& d : show->LastDrawn())
            texts << d.text;
        return texts.join(u'|');
    };
    EXPECT_EQ(drawnText(), QStringLiteral("one"));
    EXPECT_EQ(show->LastSlide(), 1);
    // The slide's timing moves the show on (the host's advance, fired as its timer would).
    auto* running = dynamic_cast<pptx::SlideShowWindowImpl*>(three.pres->SlideShowWindow().get());
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->AdvancePending());
    // Firing the pending advance skips hidden slide 2 and shows slide 3.
    running->FireAdvance();
    EXPECT_EQ(drawnText(), QStringLiteral("three"));
    EXPECT_EQ(show->LastSlide(), 3);
    QTest::keyClick(show, Qt::Key_Home);
    EXPECT_EQ(drawnText(), QStringLiteral("one"));
    // Right from slide 1 also skips slide 2: 1, then 3.
    QTest::keyClick(show, Qt::Key_Right);
    EXPECT_EQ(drawnText(), QStringLiteral("three"));
    EXPECT_EQ(show->LastSlide(), 3);
    // A value changed while the show runs is redrawn on the next paint, without changing slides.
    value->TextFrame()->TextRange()->SetText(QStringLiteral("3.5"));
    EXPECT_EQ(drawnText(), QStringLiteral("3.5"));
    QTest::keyClick(show, Qt::Key_Left);
    EXPECT_EQ(drawnText(), QStringLiteral("one"));
    EXPECT_EQ(show->LastSlide(), 1);
    // A click advances as Right does, from 1 to 3; drawnText() is called only to paint.
    QTest::mouseClick(show, Qt::LeftButton);
    drawnText();
    EXPECT_EQ(show->LastSlide(), 3);
    QTest::keyClick(show, Qt::Key_Escape);
    EXPECT_TRUE(show->Ended());
    // Once the show has ended, the presentation has no show window, and asking for one throws.
    EXPECT_THROW(three.pres->SlideShowWindow(), vb::VbError);
    EXPECT_TRUE(warnings.isEmpty());
}

// Faces: white in the mask is see-through; a face without a mask (the 2000 build's) drops magenta.
TEST(CommandBarFaces, MaskOrMagentaMakesTheBackgroundTransparent)
{
    // A magenta face with a blue centre pixel and a green corner. The mask is white except for a
    // black centre pixel.
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(QColor(255, 0, 255));
    face.setPixelColor(8, 8, Qt::blue);
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixelColor(8, 8, Qt::black);
    face.setPixelColor(0, 0, Qt::green);
    for (const bool withMask : {true, false}) {
        SCOPED_TRACE(withMask);
        const QImage icon = hostwindow::CommandBarView::FaceIcon(face, withMask ? mask : QImage()).pixmap(16, 16).toImage();
        EXPECT_EQ(icon.pixelColor(8, 8), QColor(Qt::blue));
        // Pixel (3,3) is magenta in the face and white in the mask, so it is see-through in both
        // cases.
        EXPECT_EQ(icon.pixelColor(3, 3).alpha(), 0);
        // The green corner is white in the mask, so it is see-through with the mask. Without the
        // mask it is not magenta, so it stays opaque.
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), withMask ? 0 : 255) << "the mask decides, not the colour";
    }
    // An empty face gives a null icon, whatever the mask.
    EXPECT_TRUE(hostwindow::CommandBarView::FaceIcon(QImage(), QImage()).isNull());
}
