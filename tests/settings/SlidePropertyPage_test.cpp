/*
 * Tests the slide properties page: which connections it lists for a slide, how it shows, checks
 * and stores each connection's scroll step and step time, and which slide tags OK (cmdClose) or
 * Cancel leaves behind. OpenPage repeats the sequence the page goes through when opened, and the
 * small helpers read controls by object name. Results are read back from the slide's tags through
 * TagsWith, from the page's SlideProperties and from the scripted message boxes the fixture
 * records. Focus tests show the page active, because leaving a box is what triggers its check.
 */
#include "SettingsTestSupport.h"

#include "platform/host/Presentation.h"
#include "platform/host/Shape.h"
#include "platform/vb/Regional.h"
#include "services/modGraph.h"
#include "settings/InstallSettings.h"
#include "settings/frmSlidePropertyPageWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace grenlow;
using namespace settingstest;

namespace {

class SlidePage : public SettingsTest {};

// Item texts in list order, so tests can compare both the set and the order of the connections.
QStringList Listed(QWidget& page)
{
    auto* list = Control<QListWidget>(page, "ConnectionList");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
bool Checked(QWidget& page, const char* name)
{
    return Control<QCheckBox>(page, name)->isChecked();
}
QString Text(QWidget& page, const char* name)
{
    return Control<QLineEdit>(page, name)->text();
}
// Read as a plain QWidget, so it also works for frames and up-down controls.
bool Enabled(QWidget& page, const char* name)
{
    return Control<QWidget>(page, name)->isEnabled();
}

// A page over slide 1, loaded and activated as showing does.
std::unique_ptr<frmSlidePropertyPageWindow> OpenPage(const std::shared_ptr<clsPresentation>& pres, double slide = 1)
{
    // Load and Activate come after the presentation, connections and slide index are set. The
    // slide index is a double, and a test passes -1 to make saving fail.
    auto page = std::make_unique<frmSlidePropertyPageWindow>();
    page->SetActivePresentation(pres);
    page->SetConnections(pres->Connections());
    page->SetSlideIndex(slide);
    page->Load();
    page->Activate();
    return page;
}

QString DatasheetOf(const std::shared_ptr<host::Shape>& chart)
{
    // Compared as text, so equality before and after OK shows whether the chart's data was
    // refilled.
    auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
    return CurrentDatasheetText(*sheet, 4, 3);
}

} // namespace

// Of five connections, only 001 and 002 feed a usable field: 003 is a clock, 004 has no column and
// 005 has row 0.
TEST_F(SlidePage, TheCommandShowsTheConnectionsUsedOnTheSlideWithDefaults)
{
    ConnectionsDeck deck;
    for (const char* n : {"001", "002", "003", "004", "005"})
        deck.Tag(QStringLiteral("KELBRIN CONNECTION") + n, PricesConnectionTag(QStringLiteral("C") + n));
    deck.AddText(1, TextField("002", "Item", "5"));
    deck.AddText(1, TextField("002", "Item", "2"));
    deck.AddChart(1, Graph("001"));
    deck.AddText(1, ClockWithConnection("003"));              // a clock uses no connection
    deck.AddText(1, TextField("004", "", "1"));  // no column
    deck.AddText(1, TextField("005", "Item", "0")); // no row
    auto pres = deck.Bind();
    // ShowSlideProperties then runs the page as a modal dialog, which the queued script answers.
    InstallSettings();

    ModalScript script;
    script.Then([&](QDialog& page) {
        EXPECT_EQ(page.windowTitle(), "Slide properties");
        EXPECT_EQ(Listed(page), QStringList({"C001", "C002"})); // in the order of the connections
        EXPECT_FALSE(Checked(page, "chkHideWhenNoData"));
        EXPECT_FALSE(Checked(page, "chkRefreshLinkedObjects"));
        EXPECT_FALSE(Checked(page, "chkScrollingEnabled"));
        EXPECT_TRUE(Enabled(page, "chkScrollingEnabled"));
        EXPECT_FALSE(Enabled(page, "txtScrollStep"));
        // The largest row of a text field on the slide, also for a connection that feeds none.
        EXPECT_EQ(Text(page, "txtScrollStep"), "5");
        EXPECT_EQ(Text(page, "txtScrollTime"), "3000");
        // Still 5 for the second connection, because the step defaults to the largest row on the
        // slide and not to the selected connection's own row.
        Control<QListWidget>(page, "ConnectionList")->setCurrentRow(1);
        EXPECT_EQ(Text(page, "txtScrollStep"), "5");
        Control<QPushButton>(page, "cmdCancel")->click();
    });
    pres->ShowSlideProperties(1);
    // The script was consumed, and Cancel left no KELBRIN tag on the slide.
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN").isEmpty());
}

TEST_F(SlidePage, StoredScrollingShowsAndOkWritesBackWhatWasNotEdited)
{
    struct Case {
        bool editSecond;       // the step time of connection 2 is typed
        const char* second;    // its scroll-step tag after OK
    };
    // Untouched, connection 2's stored tag is written back verbatim even though the page showed
    // defaults; after typing 2000 it gets the shown step 1 and the typed time.
    const Case cases[] = {{false, "False\t3\t5000"}, {true, "False\t1\t2000"}};
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.AddText(1, TextField("002", "Item", "1"));
        auto tags = deck.Slide(1)->Tags();
        // The test expects this value to tick chkHideWhenNoData and leave chkRefreshLinkedObjects
        // clear.
        tags->Add("KELBRIN SLIDE PROPERTIES", "1\t0\t");
        tags->Add("KELBRIN SCROLLSTEP1", "True\t2\t4000");
        tags->Add("KELBRIN SCROLLSTEP2", "False\t3\t5000");
        auto pres = deck.Bind();
        auto page = OpenPage(pres);

        EXPECT_TRUE(Checked(*page, "chkHideWhenNoData"));
        EXPECT_FALSE(Checked(*page, "chkRefreshLinkedObjects"));
        EXPECT_TRUE(Checked(*page, "chkScrollingEnabled"));
        EXPECT_EQ(Text(*page, "txtScrollStep"), "2");
        EXPECT_EQ(Text(*page, "txtScrollTime"), "4000");
        EXPECT_TRUE(Enabled(*page, "txtScrollStep"));
        EXPECT_TRUE(Enabled(*page, "txtScrollTime"));

        // Scrolling off: the defaults show, not the stored 3 and 5000.
        Control<QListWidget>(*page, "ConnectionList")->setCurrentRow(1);
        EXPECT_FALSE(Checked(*page, "chkScrollingEnabled"));
        // The defaults shown for an off connection are step 1 and time 3000.
        EXPECT_EQ(Text(*page, "txtScrollStep"), "1");
        EXPECT_EQ(Text(*page, "txtScrollTime"), "3000");
        EXPECT_FALSE(Enabled(*page, "txtScrollTime"));
        if (c.editSecond)
            Control<QLineEdit>(*page, "txtScrollTime")->setText("2000");

        // cmdClose acts as OK: it writes the slide tags and closes the page.
        Control<QPushButton>(*page, "cmdClose")->click();
        EXPECT_EQ(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN"),
                  QStringList({"KELBRIN SLIDE PROPERTIES=1\t0\t", "KELBRIN SCROLLSTEP1=True\t2\t4000",
                               QStringLiteral("KELBRIN SCROLLSTEP2=") + c.second}))
            << c.editSecond;
        // OK also stamps the presentation with KELBRIN VERSION 1.
        EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN VERSION"], "1");
    }
}

TEST_F(SlidePage, TypedStepsInRangeAreStoredAndOthersAreRefusedOnOk)
{
    // The exact texts the message box must show for a step or a time out of range.
    const QString stepMessage = "Please enter a step size from 1 to 9999 rows.";
    const QString timeMessage = "Please enter a step time from 100 to 60000 milliseconds.";
    struct Case {
        const char* step;
        const char* time;
        const char* written; // the scroll-step tag; nullptr: refused, the page stays open
        QString message;
    };
    const Case cases[] = {
        {"7", "1500", "True\t7\t1500", {}},
        {"2,5", "1000", "True\t2\t1000", {}}, // regional decimal sign, half to even
        {"1", "100", "True\t1\t100", {}},
        {"9999", "60000", "True\t9999\t60000", {}},
        {"0", "1500", nullptr, stepMessage},
        {"10000", "1500", nullptr, stepMessage},
        {"x", "1500", nullptr, stepMessage},
        {"", "1500", nullptr, stepMessage},
        {"-3", "1500", nullptr, stepMessage},
        {"3", "0", nullptr, timeMessage},
        {"3", "99", nullptr, timeMessage},
        {"3", "60001", nullptr, timeMessage},
    };
    // A comma is the decimal sign for every case.
    vb::ScopedLocale german("de_DE");
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t4\t2000");
        auto pres = deck.Bind();
        auto page = OpenPage(pres);
        // Shown so that visibility after the click tells whether OK closed the page or kept it
        // open.
        page->show();
        ASSERT_TRUE(Enabled(*page, "txtScrollStep"));
        Control<QLineEdit>(*page, "txtScrollStep")->setText(c.step);
        Control<QLineEdit>(*page, "txtScrollTime")->setText(c.time);
        // Counted per case, so a refused value must add exactly one box.
        const int boxesBefore = boxes.Count();
        Control<QPushButton>(*page, "cmdClose")->click();
        const QStringList tags = TagsWith(*deck.Slide(1)->Tags(), "KELBRIN SCROLLSTEP");
        if (c.written) {
            EXPECT_FALSE(page->isVisible()) << c.step << " " << c.time;
            EXPECT_EQ(boxes.Count(), boxesBefore);
            EXPECT_EQ(tags, QStringList{QStringLiteral("KELBRIN SCROLLSTEP1=") + c.written}) << c.step << " " << c.time;
        } else {
            EXPECT_TRUE(page->isVisible()) << c.step << " " << c.time;
            ASSERT_EQ(boxes.Count(), boxesBefore + 1);
            EXPECT_EQ(boxes.Last().text, c.message);
            EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
            EXPECT_EQ(tags, QStringList{"KELBRIN SCROLLSTEP1=True\t4\t2000"}); // nothing written
            // The value refused never reached the settings.
            EXPECT_TRUE(page->SlideProperties().ScrollStep("001") >= 1 && page->SlideProperties().ScrollStep("001") <= 9999);
            EXPECT_TRUE(page->SlideProperties().ScrollTime("001") >= 100);
        }
    }
}

TEST_F(SlidePage, StoredValuesOutOfRangeThatTheAuthorLeavesAloneAreKept)
{
    struct Case {
        const char* typedStep; // nullptr: nothing typed
        const char* written;
    };
    // Both stored values are out of range; with nothing typed the tag stays as stored, and typing
    // a step changes only the step while the untouched time 50 is kept.
    const Case cases[] = {{nullptr, "True\t0\t50"}, {"3", "True\t3\t50"}};
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t0\t50"); // written before steps were checked
        auto page = OpenPage(deck.Bind());
        page->show();
        ASSERT_EQ(Text(*page, "txtScrollTime"), "50");
        if (c.typedStep)
            Control<QLineEdit>(*page, "txtScrollStep")->setText(c.typedStep);
        Control<QPushButton>(*page, "cmdClose")->click();
        EXPECT_FALSE(page->isVisible());
        // Neither stored value out of range raises a message, because only typed values are
        // checked.
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN SCROLLSTEP"),
                  QStringList{QStringLiteral("KELBRIN SCROLLSTEP1=") + c.written});
    }
}

TEST_F(SlidePage, LeavingABoxWithAValueOutOfRangeSaysSoAndReturnsToIt)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.AddText(1, TextField("001", "Item", "1"));
    deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t4\t2000");
    auto page = OpenPage(deck.Bind());
    // Focus moves only within an active window, so without this the leave check would never run.
    ASSERT_TRUE(testsupport::ShowActive(*page));
    Control<QTabBar>(*page, "TabStrip1")->setCurrentIndex(1);
    auto* time = Control<QLineEdit>(*page, "txtScrollTime");
    auto* list = Control<QListWidget>(*page, "ConnectionList");

    // 50 is below the 100 minimum: leaving the box raises one message, returns the focus to the
    // box and leaves the stored 2000 in the settings.
    testsupport::Retype(time, "50");
    list->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Please enter a step time from 100 to 60000 milliseconds.");
    EXPECT_EQ(QApplication::focusWidget(), time);
    EXPECT_EQ(page->SlideProperties().ScrollTime("001"), 2000);

    // A value in range passes; leaving for Cancel checks nothing.
    testsupport::Retype(time, "2500");
    list->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(page->SlideProperties().ScrollTime("001"), 2500);
    testsupport::Retype(time, "7");
    // Moving to Cancel skips the check, so 7 raises no message.
    Control<QPushButton>(*page, "cmdCancel")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 1);
}

// The box ticked while connection 1 is selected and the one ticked while connection 2 is selected
// both land in the one SLIDE PROPERTIES tag "1\t1\t", and connection 2 gets no scroll-step tag.
TEST_F(SlidePage, TheGeneralBoxesStoreOnlyTheirFlags)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
    deck.AddText(1, TextField("001", "Item", "1"));
    deck.AddText(1, TextField("002", "Item", "2"));
    deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "False\t3\t5000");
    auto page = OpenPage(deck.Bind());
    ASSERT_TRUE(testsupport::ShowActive(*page));

    // With each connection selected in turn, one of the boxes is ticked and the focus moves on.
    auto* hide = Control<QCheckBox>(*page, "chkHideWhenNoData");
    auto* refresh = Control<QCheckBox>(*page, "chkRefreshLinkedObjects");
    for (const int row : {0, 1}) {
        Control<QListWidget>(*page, "ConnectionList")->setCurrentRow(row);
        QCheckBox* box = row == 0 ? hide : refresh;
        box->setFocus();
        // The focus then moves to the other box, because the change counts only once the focus
        // leaves the box.
        QTest::keyClick(box, Qt::Key_Space);
        (row == 0 ? refresh : hide)->setFocus();
    }
    // Connection 2 was never scrolled, so its settings stay off, with a time of 0 rather than the
    // default.
    EXPECT_FALSE(page->SlideProperties().ScrollEnabled("002"));
    EXPECT_EQ(page->SlideProperties().ScrollTime("002"), 0);
    Control<QPushButton>(*page, "cmdClose")->click();
    EXPECT_EQ(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN"),
              QStringList({"KELBRIN SLIDE PROPERTIES=1\t1\t", "KELBRIN SCROLLSTEP1=False\t3\t5000"}));
}

// Ticking scrolling for connection 2 stores the step its field shows (row 2) and the default time
// 3000; connection 1 was not touched and gets no tag.
TEST_F(SlidePage, SwitchingScrollingOnStoresWhatTheConnectionShows)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
    deck.AddText(1, TextField("001", "Item", "1"));
    deck.AddText(1, TextField("002", "Item", "2"));
    auto page = OpenPage(deck.Bind());
    ASSERT_TRUE(testsupport::ShowActive(*page));
    Control<QTabBar>(*page, "TabStrip1")->setCurrentIndex(1);
    Control<QListWidget>(*page, "ConnectionList")->setCurrentRow(1);
    auto* enabled = Control<QCheckBox>(*page, "chkScrollingEnabled");
    enabled->setFocus();
    QTest::keyClick(enabled, Qt::Key_Space);
    Control<QPushButton>(*page, "cmdClose")->click();
    EXPECT_EQ(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN SCROLLSTEP"), QStringList{"KELBRIN SCROLLSTEP2=True\t2\t3000"});
}

TEST_F(SlidePage, ManualAdvanceKeepsTheStepTimeDisabled)
{
    // Under manual advance only the step time and its up-down stay disabled; the step stays usable
    // in both modes.
    for (const int mode : {host::ppSlideShowManualAdvance, host::ppSlideShowUseSlideTimings}) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.pres->SlideShowSettings()->SetAdvanceMode(mode);
        auto page = OpenPage(deck.Bind());
        Control<QCheckBox>(*page, "chkScrollingEnabled")->setChecked(true);
        EXPECT_TRUE(Enabled(*page, "txtScrollStep")) << mode;
        EXPECT_TRUE(Enabled(*page, "UpDown1")) << mode;
        EXPECT_EQ(Enabled(*page, "txtScrollTime"), mode != host::ppSlideShowManualAdvance) << mode;
        EXPECT_EQ(Enabled(*page, "UpDown2"), mode != host::ppSlideShowManualAdvance) << mode;
        Control<QCheckBox>(*page, "chkScrollingEnabled")->setChecked(false);
        // Unticking disables the step box again.
        EXPECT_FALSE(Enabled(*page, "txtScrollStep"));
    }
}

TEST_F(SlidePage, ACheckBoxChangeCountsWhenTheFocusLeavesItOrOkIsPressedWithEnter)
{
    // Both ways of finishing must store the ticked refresh box: moving the focus to Close before
    // clicking it, or pressing Return on the box itself.
    for (const bool enter : {false, true}) {
        ConnectionsDeck deck; // without connections: only the refresh box can be used
        auto pres = deck.Bind();
        auto page = OpenPage(pres);
        EXPECT_FALSE(Enabled(*page, "chkHideWhenNoData"));
        EXPECT_FALSE(Enabled(*page, "ConnectionList"));
        EXPECT_FALSE(Enabled(*page, "frmScrollStep"));
        EXPECT_FALSE(Enabled(*page, "chkScrollingEnabled"));
        ASSERT_TRUE(Enabled(*page, "chkRefreshLinkedObjects"));

        ASSERT_TRUE(testsupport::ShowActive(*page));
        auto* refresh = Control<QCheckBox>(*page, "chkRefreshLinkedObjects");
        refresh->setFocus();
        QTest::keyClick(refresh, Qt::Key_Space);
        ASSERT_TRUE(refresh->isChecked());
        if (enter) {
            QTest::keyClick(refresh, Qt::Key_Return);
        } else {
            // The focus moves to Close first, so the box loses focus before the click.
            Control<QPushButton>(*page, "cmdClose")->setFocus();
            Control<QPushButton>(*page, "cmdClose")->click();
        }
        EXPECT_FALSE(page->isVisible());
        // The first field is 0 because the hide box could not be used.
        EXPECT_EQ(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN"), QStringList{"KELBRIN SLIDE PROPERTIES=0\t1\t"})
            << enter;
    }
}

// Without scrolling, OK refills the linked chart with both records; while scrolling, only the
// first record, A17, is written. The unlinked chart stays as it was.
TEST_F(SlidePage, OkRefillsOnlyLinkedGraphsWithOneRecordWhileTheyScroll)
{
    for (const bool scrolling : {false, true}) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        auto linked = deck.AddChart(1, Graph("001"));
        auto plain = deck.AddChart(1);
        auto pres = deck.Bind();
        // Cleared first, so any record found after OK must come from the refill.
        linked->OLEFormat()->Object()->Application()->DataSheet()->Cells()->ClearContents();
        const QString plainBefore = DatasheetOf(plain);

        auto page = OpenPage(pres);
        ASSERT_EQ(Listed(*page), QStringList{"A"});
        Control<QCheckBox>(*page, "chkScrollingEnabled")->setChecked(scrolling);
        Control<QLineEdit>(*page, "txtScrollTime")->setText("2000");
        Control<QPushButton>(*page, "cmdClose")->click();

        const QString sheet = DatasheetOf(linked);
        EXPECT_TRUE(sheet.contains("A17")) << sheet.toStdString();
        EXPECT_EQ(sheet.contains("B2"), !scrolling) << sheet.toStdString();
        EXPECT_EQ(DatasheetOf(plain), plainBefore);
    }
}

TEST_F(SlidePage, AFailedSaveIsReportedAndThePageStaysOpenWithItsValues)
{
    {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.AddText(1, TextField("001", "Item", "1"));
        // With slide -1 nothing is listed and the step shows 0, and OK fails with one error box,
        // leaves the page open and writes no tags.
        auto page = OpenPage(deck.Bind(), -1);
        EXPECT_TRUE(Listed(*page).isEmpty());
        EXPECT_EQ(Text(*page, "txtScrollStep"), "0");
        page->show();
        Control<QPushButton>(*page, "cmdClose")->click();
        EXPECT_TRUE(page->isVisible());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Last().text.startsWith("Error while saving scroll step information. \r\n"))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().title, "Kelbrin Grenlow 2003");
        EXPECT_TRUE(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN").isEmpty());
    }

    // The slide went away while the page was open.
    ConnectionsDeck deck(2);
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.AddText(2, TextField("001", "Item", "1"));
    auto page = OpenPage(deck.Bind(), 2);
    page->show();
    Control<QCheckBox>(*page, "chkScrollingEnabled")->setChecked(true);
    Control<QLineEdit>(*page, "txtScrollStep")->setText("6");
    deck.Slide(2)->Delete();
    Control<QPushButton>(*page, "cmdClose")->click();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(boxes.Count(), 2);
    // The page and its settings keep the typed values, and the failure reaches no error log line.
    EXPECT_TRUE(Checked(*page, "chkScrollingEnabled"));
    EXPECT_EQ(Text(*page, "txtScrollStep"), "6");
    EXPECT_EQ(page->SlideProperties().ScrollStep("001"), 6);
    EXPECT_TRUE(ErrorLogLines().isEmpty());
}

TEST_F(SlidePage, CancelWritesNothing)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.AddText(1, TextField("001", "Item", "1"));
    auto page = OpenPage(deck.Bind());
    Control<QCheckBox>(*page, "chkScrollingEnabled")->setChecked(true);
    Control<QLineEdit>(*page, "txtScrollStep")->setText("4");
    // The edit reaches the page's settings at once, but Cancel must still write no tag.
    EXPECT_TRUE(page->SlideProperties().ScrollEnabled("001"));
    Control<QPushButton>(*page, "cmdCancel")->click();
    EXPECT_TRUE(TagsWith(*deck.Slide(1)->Tags(), "KELBRIN").isEmpty());
}
