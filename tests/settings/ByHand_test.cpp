// The settings windows driven only by mouse and keyboard events at the places where their controls
// are drawn: what the clicks and keys leave in the window, whether it stays open, and which tags
// the saved file then holds.
#include "SettingsTestSupport.h"

#include "platform/host/Presentation.h"
#include "platform/host/Tags.h"
#include "settings/frmDistributionWindow.h"
#include "settings/frmSlidePropertyPageWindow.h"
#include "settings/frmSlideShowPropertyPageWindow.h"
#include "support/FakeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace grenlow;
using namespace settingstest;
using testsupport::ClickEntry;

namespace {

using Step = std::function<void(QWidget&)>;

// Builds a step that finds the named control anywhere under the window and clicks it where it is
// drawn. The ASSERTs fail fatally if the control is missing or disabled. An ASSERT inside a lambda
// only returns from that lambda, which is why callers check HasFatalFailure after each step.
Step Click(const char* name)
{
    return [name](QWidget& w) {
        auto* control = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->isEnabled()) << name;
        testsupport::ClickControl(control);
    };
}

Step Entry(const char* list, int row)
{
    // Picks the row-th entry of the named list by clicking it, as a user would with the mouse.
    return [list, row](QWidget& w) { ClickEntry(Control<QListWidget>(w, QLatin1String(list)), row); };
}

// A key where the focus is.
Step Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // The focus is looked up when the step runs, not when it is built. Falling back to the window
    // itself keeps the key from being lost when nothing has focus.
    return [key, modifiers](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, key, modifiers);
    };
}

Step Keys(const char* text)
{
    // Types the text one key at a time into whatever has focus when the step runs.
    return [text](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : &w, QLatin1String(text));
    };
}

// Alt and a letter; a button so reached clicks once it has shown itself pressed.
Step Alt(Qt::Key key)
{
    return [key](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, key, Qt::AltModifier);
        const auto buttons = w.findChildren<QAbstractButton*>();
        // A button reached by Alt is drawn pressed for a moment before it clicks. Waiting until no
        // button is down makes sure the click, and any dialog it opens, has happened before the
        // next step or check. qWaitFor returns false on timeout, which fails the expectation.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
        }));
    };
}

QString FocusName()
{
    // Walks up from the focus widget to the nearest ancestor with an object name, because focus
    // can sit on an unnamed inner widget of a named control. Returns an empty string when nothing
    // has focus.
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

Step Tab(const char* tabBar, int index)
{
    return [tabBar, index](QWidget& w) {
        auto* bar = Control<QTabBar>(w, QLatin1String(tabBar));
        // Clicks the centre of the tab's rectangle, so the tab changes the way a mouse would
        // change it rather than by setting the index.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    };
}

// The tags of the saved deck whose names begin with the prefix, read back by a second host: of the
// presentation (slide 0) or of a slide.
QStringList SavedTags(testsupport::DeckBase& deck, int slide, const QString& prefix)
{
    // Saving first is needed because the second host reads deck.pptx from disk, not the live deck.
    // That host is quit before the tags are returned.
    deck.pres->Save();
    auto other = pptx::ApplicationImpl::Create();
    auto pres = other->Presentations()->Open(deck.dir.file("deck.pptx"), true, false, false);
    // Slide 0 stands for the presentation's own tags; any other number is passed to
    // Slides()->Item.
    const QStringList tags = TagsWith(slide == 0 ? *pres->Tags() : *pres->Slides()->Item(slide)->Tags(), prefix);
    other->Quit();
    return tags;
}

class ByHand : public SettingsTest {};

} // namespace

TEST_F(ByHand, SlidePage)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::function<void(QWidget&)> holds;
        QStringList saved; // the slide's scroll-step tags after OK
    };
    // Both connections feed a text field on slide 1, and slide 1 already holds SCROLLSTEP1 as
    // "True\t2\t4000". In the first case, moving to the second entry and back must reload 2 and
    // 4000 into the boxes. In the second, ticking scrolling for connection 2 adds SCROLLSTEP2 with
    // 1 and 3000 and leaves SCROLLSTEP1 as it was.
    const Case cases[] = {
        {"a click back to a scrolling connection shows its scrolling",
         {Tab("TabStrip1", 1), Entry("ConnectionList", 1), Entry("ConnectionList", 0)},
         [](QWidget& w) {
             EXPECT_TRUE(Control<QCheckBox>(w, "chkScrollingEnabled")->isChecked());
             EXPECT_EQ(Control<QLineEdit>(w, "txtScrollStep")->text(), "2");
             EXPECT_EQ(Control<QLineEdit>(w, "txtScrollTime")->text(), "4000");
         },
         {"KELBRIN SCROLLSTEP1=True\t2\t4000"}},
        {"scrolling switched on for the second connection by clicks",
         {Tab("TabStrip1", 1), Entry("ConnectionList", 1), Click("chkScrollingEnabled")},
         [](QWidget& w) { EXPECT_TRUE(Control<QLineEdit>(w, "txtScrollStep")->isEnabled()); },
         {"KELBRIN SCROLLSTEP1=True\t2\t4000", "KELBRIN SCROLLSTEP2=True\t1\t3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("First"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("Second"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.AddText(1, TextField("002", "Item", "1"));
        deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t2\t4000");
        auto pres = deck.Bind();
        frmSlidePropertyPageWindow page;
        page.SetActivePresentation(pres);
        page.SetConnections(pres->Connections());
        page.SetSlideIndex(1);
        // Load and Activate run after the three setters, the same order every test here uses to
        // open this page.
        page.Load();
        page.Activate();
        ASSERT_TRUE(testsupport::ShowActive(page));
        for (const Step& step : c.steps) {
            step(page);
            // A fatal failure inside a step only leaves that step's lambda, so the test returns
            // here instead of running later steps on a window in an unknown state.
            if (HasFatalFailure())
                return;
        }
        c.holds(page);
        // Close acts as OK: the page hides and its settings reach the slide's tags, which are read
        // back after a save.
        QTest::mouseClick(Control<QPushButton>(page, "cmdClose"), Qt::LeftButton);
        EXPECT_TRUE(page.isHidden());
        EXPECT_EQ(SavedTags(deck, 1, "KELBRIN SCROLLSTEP"), c.saved);
    }
}

TEST_F(ByHand, SlideShowPageAsksBeforeDeletingAConnectionThatShapesUse)
{
    struct Case {
        const char* what;
        int row;       // the entry clicked on the Text files tab
        int answer;    // to the question
        QString asked; // the question's second line
        QStringList listed;
        QStringList savedConnections;
        QString savedLink; // the first shape's connection after OK
    };
    // Connection 002 feeds a text field and a chart on slide 1 and a text field on slide 2, which
    // gives "3 shapes on 2 slides". The clock on slide 2 names 002 too but is not counted. The
    // question is asked even for A, which no shape uses. Yes removes the entry, and No keeps it
    // along with the first shape's link.
    const Case cases[] = {
        {"used by three shapes on two slides, deleted", 1, shell::vbYes,
         "3 shapes on 2 slides are linked to it and will lose their link when you click OK.", {"A"},
         {"KELBRIN CONNECTION001=" + PricesConnectionTag("A")}, ""},
        {"used by three shapes, kept", 1, shell::vbNo,
         "3 shapes on 2 slides are linked to it and will lose their link when you click OK.", {"A", "B"},
         {"KELBRIN CONNECTION001=" + PricesConnectionTag("A"), "KELBRIN CONNECTION002=" + PricesConnectionTag("B")}, "002"},
        {"used by no shape", 0, shell::vbYes, "No shape is linked to it.", {"B"},
         {"KELBRIN CONNECTION002=" + PricesConnectionTag("B")}, "002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionsDeck deck(2);
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
        deck.AddText(1, TextField("002", "Item", "1"));
        deck.AddChart(1, Graph("002"));
        deck.AddText(2, TextField("002", "Price", "2"));
        deck.AddText(2, ClockWithConnection("002")); // a clock feeds on no connection
        auto pres = deck.Bind();
        frmSlideShowPropertyPageWindow page;
        page.SetActivePresentation(pres);
        ASSERT_TRUE(testsupport::ShowActive(page));
        ClickEntry(Control<QListWidget>(page, "ConnectionList(1)"), c.row);
        // The count is taken before the click, so the check afterwards proves that Delete raised
        // exactly one box, the one that gets the reply set by Answer.
        const int before = boxes.Count();
        boxes.Answer(c.answer);
        QTest::mouseClick(Control<QPushButton>(page, "cmdDelete(1)"), Qt::LeftButton);
        ASSERT_EQ(boxes.Count(), before + 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Delete the connection \"%1\"?\r\n").arg(c.row == 0 ? "A" : "B") + c.asked);
        EXPECT_EQ(boxes.Last().style, shell::vbYesNo | shell::vbQuestion);
        QStringList listed;
        for (int i = 0; i < Control<QListWidget>(page, "ConnectionList(1)")->count(); ++i)
            listed << Control<QListWidget>(page, "ConnectionList(1)")->item(i)->text();
        EXPECT_EQ(listed, c.listed);
        // Return on the page is taken as OK, so the working set is written and the page hides.
        QTest::keyClick(&page, Qt::Key_Return);
        EXPECT_TRUE(page.isHidden());
        EXPECT_EQ(SavedTags(deck, 0, "KELBRIN CONNECTION"), c.savedConnections);
        // The first shape on slide 1 is the text field linked to 002. Its "KELBRIN COLUMN TAG"
        // holds the connection number, and it is empty once that connection is deleted.
        EXPECT_EQ(TagMap(*deck.Slide(1)->Shapes()->Item(1)->Tags())["KELBRIN COLUMN TAG"], c.savedLink);
    }
}

namespace {
// Tags that refuse to add a connection tag.
class RefusingTags : public fake::Tags {
public:
    void Add(const QString& name, const QString& value) override
    {
        // Only the second connection is refused, so 001 can still be written through these tags
        // when the test sets the deck up.
        if (name.startsWith(QLatin1String("KELBRIN CONNECTION002")))
            throw vb::VbError(70, "fake host", "Permission denied");
        fake::Tags::Add(name, value);
    }
};
} // namespace

TEST_F(ByHand, SlideShowPageStaysOpenWithTheAuthorsConnectionsWhenTheyCannotBeSaved)
{
    auto deck = std::make_shared<fake::Presentation>();
    // The refusing tags replace the deck's tags before anything is added, so every later write
    // goes through them.
    deck->tags = std::make_shared<RefusingTags>();
    deck->tags->Add("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    auto pres = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
    pres->SetActivePresentation(deck);
    boxes.Answer(shell::vbOK); // whatever binding reported
    // The count is taken after binding, so only boxes raised by the page are counted.
    const int before = boxes.Count();

    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(pres);
    ModalScript script;
    script.Then([](QDialog& d) {
        // Fills in the modal connection dialog that New opens, giving it a file and confirming,
        // which makes the new connection 002.
        testsupport::Retype(d.findChild<QLineEdit*>("txtFilename"), "prices.txt");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    });
    ASSERT_TRUE(testsupport::ShowActive(page));
    QTest::mouseClick(Control<QPushButton>(page, "cmdNew(1)"), Qt::LeftButton);
    ASSERT_EQ(page.WorkingSet().size(), 2u);
    QTest::mouseClick(Control<QPushButton>(page, "cmdClose"), Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), before + 1);
    // The page's own heading comes first, then the description from the refused write.
    EXPECT_EQ(boxes.Last().text, "Error while saving connection tags. \r\nPermission denied");
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.WorkingSet().size(), 2u);
    // The deck still holds only the first connection: the refused tag left nothing behind.
    EXPECT_EQ(TagsWith(*deck->tags, "KELBRIN CONNECTION"), QStringList({"KELBRIN CONNECTION001=" + PricesConnectionTag("A")}));
    QTest::mouseClick(Control<QPushButton>(page, "cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(page.isHidden());
}

TEST_F(ByHand, SlidePageByKeysAlone)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("First"));
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("Second"));
    deck.AddText(1, TextField("001", "Item", "1"));
    deck.AddText(1, TextField("002", "Item", "1"));
    // Stored here with a trailing tab; after OK it is written back as "True\t2\t4000" without it,
    // as the last expectation shows.
    deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t2\t4000\t");
    auto pres = deck.Bind();
    frmSlidePropertyPageWindow page;
    page.SetActivePresentation(pres);
    page.SetConnections(pres->Connections());
    page.SetSlideIndex(1);
    page.Load();
    page.Activate();
    ASSERT_TRUE(testsupport::ShowActive(page));
    // Only these controls take Tab at first. The list and scroll boxes sit on the second tab and
    // are reached once Alt+S switches to it.
    EXPECT_EQ(testsupport::TabOrder(page),
              QStringList({"TabStrip1", "chkHideWhenNoData", "chkRefreshLinkedObjects", "cmdClose", "cmdCancel"}));

    // Each step is paired with the control that must hold focus after it. Down selects connection
    // 2, and Alt+E ticks scrolling for it. Alt+Z, Ctrl+A and "3" replace the step with 3, and Up
    // raises it to 4. Alt+I, Ctrl+A and "5000" set the time.
    const std::vector<std::pair<Step, QString>> steps = {
        {Alt(Qt::Key_H), "chkHideWhenNoData"},
        {Alt(Qt::Key_S), "TabStrip1"},
        {Key(Qt::Key_Tab), "ConnectionList"},
        {Key(Qt::Key_Down), "ConnectionList"},
        {Alt(Qt::Key_E), "chkScrollingEnabled"},
        {Alt(Qt::Key_Z), "txtScrollStep"},
        {Key(Qt::Key_A, Qt::ControlModifier), "txtScrollStep"},
        {Keys("3"), "txtScrollStep"},
        {Key(Qt::Key_Up), "txtScrollStep"},
        {Alt(Qt::Key_I), "txtScrollTime"},
        {Key(Qt::Key_A, Qt::ControlModifier), "txtScrollTime"},
        {Keys("5000"), "txtScrollTime"},
    };
    for (const auto& [step, focused] : steps) {
        step(page);
        EXPECT_EQ(FocusName(), focused);
    }
    EXPECT_TRUE(Control<QCheckBox>(page, "chkScrollingEnabled")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(page, "txtScrollStep")->text(), "4");
    Key(Qt::Key_Return)(page);
    EXPECT_TRUE(page.isHidden());
    // The prefix "KELBRIN S" catches the slide properties tag as well as both scroll-step tags.
    EXPECT_EQ(SavedTags(deck, 1, "KELBRIN S"),
              QStringList({"KELBRIN SLIDE PROPERTIES=1\t0\t", "KELBRIN SCROLLSTEP1=True\t2\t4000", "KELBRIN SCROLLSTEP2=True\t4\t5000"}));
}

TEST_F(ByHand, SlideShowPageByKeysAlone)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
    auto pres = deck.Bind();
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(pres);
    ModalScript script;
    script.Then([](QDialog& d) {
        // The connection dialog opened by Alt+A: named and pointed at the file.
        testsupport::Retype(d.findChild<QLineEdit*>("txtConnectionName"), "Stock");
        testsupport::Retype(d.findChild<QLineEdit*>("txtFilename"), "prices.txt");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    });
    ASSERT_TRUE(testsupport::ShowActive(page));
    EXPECT_EQ(testsupport::TabOrder(page),
              QStringList({"TabStrip1", "ConnectionList(1)", "cmdNew(1)", "cmdEdit(1)", "cmdDelete(1)", "cmdClose", "cmdCancel"}));
    // Alt+X and Alt+T switch tabs, and Alt+A then opens the new-connection dialog, which the
    // script fills in. Done confirms that the script ran.
    Alt(Qt::Key_X)(page);
    EXPECT_EQ(page.CurrentTab(), frmSlideShowPropertyPageWindow::TabExcel);
    Alt(Qt::Key_T)(page);
    EXPECT_EQ(page.CurrentTab(), frmSlideShowPropertyPageWindow::TabTextFiles);
    Alt(Qt::Key_A)(page);
    EXPECT_TRUE(script.Done());
    // Down to "B" and delete it, saying yes.
    QWidget* list = Control<QListWidget>(page, "ConnectionList(1)");
    list->setFocus();
    // Home then Down selects the second entry, "B", and Alt+L deletes it with the yes answer
    // already set.
    Key(Qt::Key_Home)(page);
    Key(Qt::Key_Down)(page);
    boxes.Answer(shell::vbYes);
    Alt(Qt::Key_L)(page);
    QStringList listed;
    for (int i = 0; i < Control<QListWidget>(page, "ConnectionList(1)")->count(); ++i)
        listed << Control<QListWidget>(page, "ConnectionList(1)")->item(i)->text();
    EXPECT_EQ(listed, QStringList({"A", "Stock"}));
    Key(Qt::Key_Return)(page);
    EXPECT_TRUE(page.isHidden());
    // Stock was added while 001 and 002 both existed, so it is numbered 003, and it keeps that
    // number after B is gone.
    EXPECT_EQ(SavedTags(deck, 0, "KELBRIN CONNECTION"),
              QStringList({"KELBRIN CONNECTION001=" + PricesConnectionTag("A"), "KELBRIN CONNECTION003=0\tStock\tprices.txt\t0\t"}));
}

TEST_F(ByHand, DistributionListByKeysAlone)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\t");
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(deck.Bind());
    dialog.SetComputerBrowser([](QWidget*, const QString&) { return QStringLiteral("STAGE"); });
    ASSERT_TRUE(testsupport::ShowActive(dialog));
    // Alt+P and Alt+S move focus to the stop and start date pickers. Alt+A adds STAGE from the
    // browser and selects it, and Alt+D then deletes it, leaving only HALL.
    Alt(Qt::Key_P)(dialog);
    EXPECT_EQ(FocusName(), "txtStopDate");
    Alt(Qt::Key_S)(dialog);
    EXPECT_EQ(FocusName(), "txtStartDate");
    Alt(Qt::Key_A)(dialog);
    Alt(Qt::Key_D)(dialog);
    QStringList listed;
    for (int i = 0; i < Control<QListWidget>(dialog, "DistributionList")->count(); ++i)
        listed << Control<QListWidget>(dialog, "DistributionList")->item(i)->text();
    EXPECT_EQ(listed, QStringList({"HALL"}));
    Key(Qt::Key_Return)(dialog);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(SavedTags(deck, 0, "KELBRIN DISTRIBUTION COMPUTER"), QStringList({"KELBRIN DISTRIBUTION COMPUTER=HALL\t"}));
}

// Made larger by the user, the windows give the room to their lists.
TEST_F(ByHand, ListsGrowWithTheWindow)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.AddText(1, TextField("001", "Item", "1"));
    auto pres = deck.Bind();
    frmSlideShowPropertyPageWindow slideShow;
    slideShow.SetActivePresentation(pres);
    frmSlidePropertyPageWindow slide;
    slide.SetActivePresentation(pres);
    slide.SetConnections(pres->Connections());
    slide.SetSlideIndex(1);
    slide.Load();
    slide.Activate();
    frmDistributionWindow distribution;
    distribution.SetActivePresentation(pres);
    struct Window {
        QWidget& window;
        const char* list;
        std::function<void()> arrange;
    };
    // The slide page's list is on its second tab, so that tab is shown first. The other two
    // windows show their list straight away.
    const Window windows[] = {
        {slideShow, "ConnectionList(1)", {}},
        {slide, "ConnectionList", [&] { Tab("TabStrip1", 1)(slide); }},
        {distribution, "DistributionList", {}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.list);
        w.window.show();
        if (w.arrange)
            w.arrange();
        // Processing events lets the layout settle, so the sizes compared are the laid-out ones,
        // both before and after the resize.
        QApplication::processEvents();
        auto* list = Control<QWidget>(w.window, QLatin1String(w.list));
        const QSize before = list->size();
        // The window grows by 200 in width and 150 in height, and the list must grow in both
        // directions.
        w.window.resize(w.window.size() + QSize(200, 150));
        QApplication::processEvents();
        EXPECT_GT(list->width(), before.width());
        EXPECT_GT(list->height(), before.height());
        w.window.hide();
    }
}
