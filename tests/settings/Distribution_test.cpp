/*
 * Tests for the distribution dialog, which keeps a list of computer names and a showing period in
 * the deck's tags. The fixture fixes the locale to en_GB, and tests that depend on the time set a
 * ScopedClock. The computer browser is replaced by a callback returning scripted names, and
 * message boxes are recorded in the fixture's boxes. The helpers read the list and the selected
 * row and set the four pickers. Results are checked in the pickers, in the list, and in the tags
 * written by OK.
 */
#include "SettingsTestSupport.h"

#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "settings/frmDistributionWindow.h"

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace grenlow;
using namespace settingstest;

namespace {

class Distribution : public SettingsTest {
protected:
    // Fixes the date and time formats, so strings written through vb::CStr in these tests parse
    // the same on every machine.
    vb::ScopedLocale locale{QStringLiteral("en_GB")};
};

QStringList Entries(QWidget& dialog)
{
    auto* list = Control<QListWidget>(dialog, "DistributionList");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
int Selected(QWidget& dialog)
{
    auto* list = Control<QListWidget>(dialog, "DistributionList");
    auto* item = list->currentItem();
    // Returns -1 both when there is no current item and when the current item is not selected, so
    // a current row without a selection counts as nothing selected.
    return item && item->isSelected() ? list->row(item) : -1;
}
void SetPeriod(QWidget& dialog, const QDateTime& start, const QDateTime& stop)
{
    // Start and stop are each split over a date picker and a time picker, so all four are set.
    Control<QDateEdit>(dialog, "txtStartDate")->setDate(start.date());
    Control<QTimeEdit>(dialog, "txtStartTime")->setTime(start.time());
    Control<QDateEdit>(dialog, "txtStopDate")->setDate(stop.date());
    Control<QTimeEdit>(dialog, "txtStopTime")->setTime(stop.time());
}
QDateTime At(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST_F(Distribution, TheDefaultPeriodStartsAtTheNextFullHourForTwoHours)
{
    struct Case {
        QDateTime now, start, stop;
    };
    // At 10:25:40 the period starts at 11:00 and stops at 13:00. At 23:10 it rolls to 00:00 on the
    // next day. At exactly 22:00 on the last day of the year it still moves on to 23:00, and it
    // stops at 01:00 in the new year.
    const Case cases[] = {
        {At(2024, 5, 6, 10, 25, 40), At(2024, 5, 6, 11, 0), At(2024, 5, 6, 13, 0)},
        {At(2024, 5, 6, 23, 10), At(2024, 5, 7, 0, 0), At(2024, 5, 7, 2, 0)},
        {At(2024, 12, 31, 22, 0), At(2024, 12, 31, 23, 0), At(2025, 1, 1, 1, 0)},
    };
    for (const auto& c : cases) {
        vb::ScopedClock clock(c.now);
        frmDistributionWindow dialog;
        EXPECT_EQ(dialog.StartValue(), c.start) << c.now.toString().toStdString();
        EXPECT_EQ(dialog.StopValue(), c.stop) << c.now.toString().toStdString();
    }
    frmDistributionWindow dialog;
    EXPECT_EQ(dialog.windowTitle(), "Set distribution list");
    // With no entries Delete is disabled while New is enabled.
    EXPECT_FALSE(Control<QPushButton>(dialog, "cmdDelete")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "cmdNew")->isEnabled());
}

TEST_F(Distribution, StoredTagsFillTheListAndThePickers)
{
    vb::ScopedClock clock(At(2024, 5, 6, 10, 25));
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\tFOYER\t");
    // START is written in the en_GB regional form and must still be read. STOP is not a date, so
    // the default stop stays, computed from the 10:25 clock: 13:00.
    deck.Tag("KELBRIN DISTRIBUTION START", vb::CStr(QVariant(At(2024, 6, 1, 8, 30))));
    deck.Tag("KELBRIN DISTRIBUTION STOP", "not a date");
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(deck.Bind());
    EXPECT_EQ(Entries(dialog), QStringList({"HALL", "FOYER"}));
    // Loading selects the first entry, which enables Delete.
    EXPECT_EQ(Selected(dialog), 0);
    EXPECT_TRUE(Control<QPushButton>(dialog, "cmdDelete")->isEnabled());
    EXPECT_EQ(dialog.StartValue(), At(2024, 6, 1, 8, 30));
    EXPECT_EQ(dialog.StopValue(), At(2024, 5, 6, 13, 0)); // the default stays
}

TEST_F(Distribution, AddAppendsANewComputerAndSelectsAKnownOne)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\tFOYER\t");
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(deck.Bind());
    // In order, the answers are a known name, a cancelled browse (empty), a name differing only in
    // letter case, and a new name.
    QStringList answers = {"FOYER", "", "hall", "Stage"};
    QString title;
    dialog.SetComputerBrowser([&](QWidget* owner, const QString& t) {
        EXPECT_EQ(owner, &dialog);
        title = t;
        return answers.takeFirst();
    });

    dialog.cmdNew_Click(); // known: selected, with a notice
    EXPECT_EQ(title, "Select a computer on which the presentation will be shown.");
    EXPECT_EQ(Entries(dialog), QStringList({"HALL", "FOYER"}));
    // FOYER is not added again; it is selected at row 1 and reported with one information box.
    EXPECT_EQ(Selected(dialog), 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "This computer was already added to the distrubtion list.");
    EXPECT_EQ(boxes.Last().style, shell::vbInformation);
    EXPECT_EQ(boxes.Last().title, "Kelbrin Grenlow 2003");

    dialog.cmdNew_Click(); // cancelled browse
    EXPECT_EQ(Entries(dialog), QStringList({"HALL", "FOYER"}));
    EXPECT_EQ(Selected(dialog), 1);

    // The name comparison is case-sensitive, so "hall" is appended beside "HALL". Each addition is
    // selected, and no further box appears.
    dialog.cmdNew_Click(); // letter case counts
    dialog.cmdNew_Click();
    EXPECT_EQ(Entries(dialog), QStringList({"HALL", "FOYER", "hall", "Stage"}));
    EXPECT_EQ(Selected(dialog), 3);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Distribution, DeleteSelectsTheFollowingEntryOrTheNewLastOne)
{
    struct Case {
        int deleted;
        QStringList left;
        int selected;
    };
    // Deleting row 0 or row 1 selects the entry that moves into that row. Deleting the last row
    // selects the new last one, row 1.
    const Case cases[] = {{0, {"B", "C"}, 0}, {1, {"A", "C"}, 1}, {2, {"A", "B"}, 1}};
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "A\tB\tC\t");
        frmDistributionWindow dialog;
        dialog.SetActivePresentation(deck.Bind());
        Control<QListWidget>(dialog, "DistributionList")->setCurrentRow(c.deleted);
        Control<QPushButton>(dialog, "cmdDelete")->click();
        EXPECT_EQ(Entries(dialog), c.left);
        EXPECT_EQ(Selected(dialog), c.selected);
    }
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "A\t");
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(deck.Bind());
    // With a single entry, Delete empties the list, leaves nothing selected and disables itself.
    Control<QPushButton>(dialog, "cmdDelete")->click();
    EXPECT_TRUE(Entries(dialog).isEmpty());
    EXPECT_EQ(Selected(dialog), -1);
    EXPECT_FALSE(Control<QPushButton>(dialog, "cmdDelete")->isEnabled());
}

TEST_F(Distribution, OkWritesAPeriodWhoseStartIsNotAfterItsStop)
{
    struct Case {
        QDateTime start, stop;
        bool written;
    };
    const Case cases[] = {
        {At(2024, 6, 1, 9, 0), At(2024, 6, 1, 9, 0), true},   // equal passes
        {At(2024, 6, 1, 9, 0), At(2024, 6, 2, 8, 0), true},
        {At(2024, 6, 1, 9, 0), At(2024, 6, 1, 8, 59), false}, // one minute early
    };
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\t");
        auto pres = deck.Bind();
        frmDistributionWindow dialog;
        dialog.SetActivePresentation(pres);
        Control<QPushButton>(dialog, "cmdDelete")->click(); // an empty list writes no COMPUTER tag
        SetPeriod(dialog, c.start, c.stop);
        dialog.show();
        const int boxesBefore = boxes.Count();
        // Close acts as OK. A stop before the start raises an exclamation box, keeps the dialog
        // open and writes nothing, so the COMPUTER tag stays as it was. Equal or later times write
        // both period tags and close the dialog.
        Control<QPushButton>(dialog, "cmdClose")->click();

        const auto tags = TagMap(*deck.pres->Tags());
        EXPECT_EQ(dialog.isVisible(), !c.written);
        if (c.written) {
            EXPECT_EQ(boxes.Count(), boxesBefore);
            // The stored strings are read back through vb::CDate so that they compare as
            // date-times.
            EXPECT_EQ(vb::CDate(QVariant(tags.at("KELBRIN DISTRIBUTION START"))), c.start);
            EXPECT_EQ(vb::CDate(QVariant(tags.at("KELBRIN DISTRIBUTION STOP"))), c.stop);
            EXPECT_EQ(tags.count("KELBRIN DISTRIBUTION COMPUTER"), 0u);
        } else {
            ASSERT_EQ(boxes.Count(), boxesBefore + 1);
            EXPECT_EQ(boxes.Last().text, "End date must be greater than the start date.");
            EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
            EXPECT_EQ(tags.count("KELBRIN DISTRIBUTION START"), 0u);
            EXPECT_EQ(tags.at("KELBRIN DISTRIBUTION COMPUTER"), "HALL\t");
        }
    }
}

TEST_F(Distribution, OkKeepsTheNamesInListOrderAndCancelWritesNothing)
{
    for (const bool ok : {true, false}) {
        ConnectionsDeck deck;
        auto pres = deck.Bind();
        frmDistributionWindow dialog;
        dialog.SetActivePresentation(pres);
        QStringList answers = {"STAGE", "HALL"};
        // STAGE is added before HALL, and OK keeps that order rather than sorting, writing each
        // name followed by a tab.
        dialog.SetComputerBrowser([&](QWidget*, const QString&) { return answers.takeFirst(); });
        dialog.cmdNew_Click();
        dialog.cmdNew_Click();
        Control<QPushButton>(dialog, ok ? "cmdClose" : "cmdCancel")->click();
        const auto tags = TagMap(*deck.pres->Tags());
        if (ok)
            EXPECT_EQ(tags.at("KELBRIN DISTRIBUTION COMPUTER"), "STAGE\tHALL\t");
        else
            EXPECT_TRUE(TagsWith(*deck.pres->Tags(), "KELBRIN").isEmpty());
    }
}

TEST_F(Distribution, AFailedSaveIsReportedAndTheDialogStaysOpenWithItsValues)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\t");
    auto pres = deck.Bind();
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(pres);
    dialog.SetComputerBrowser([](QWidget*, const QString&) { return QStringLiteral("STAGE"); });
    dialog.cmdNew_Click();
    SetPeriod(dialog, At(2024, 6, 1, 9, 0), At(2024, 6, 1, 11, 0));
    dialog.show();
    // Closing the deck under the dialog makes every tag write fail.
    deck.pres->Close();
    Control<QPushButton>(dialog, "cmdClose")->click();

    EXPECT_TRUE(dialog.isVisible());
    // The closed deck refuses the version tag first, then the distribution tags: both are reported.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Boxes().front().text.startsWith("Error while saving the version tag. \r\n"));
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while saving distribution list tags. \r\n"))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
    // The dialog keeps the added STAGE and the period, so the user can try again.
    EXPECT_EQ(Entries(dialog), QStringList({"HALL", "STAGE"}));
    EXPECT_EQ(dialog.StartValue(), At(2024, 6, 1, 9, 0));
    EXPECT_EQ(dialog.StopValue(), At(2024, 6, 1, 11, 0));
}

TEST_F(Distribution, ThePeriodIsStoredInOneFormThatEveryRegionReadsBack)
{
    struct Case {
        const char* writer; // the region of the author who sets the period
        const char* reader; // the region of the computer that reads it
    };
    // Each pair crosses regions with different date forms. Whatever the writer's region, both tags
    // must hold the ISO 8601 form with seconds.
    const Case cases[] = {{"en_US", "de_DE"}, {"de_DE", "en_US"}, {"en_GB", "ja_JP"}, {"fr_FR", "en_GB"}};
    const QDateTime start = At(2024, 6, 1, 9, 30), stop = At(2024, 6, 12, 17, 45);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.writer) + " to " + c.reader);
        ConnectionsDeck deck;
        {
            vb::ScopedLocale writer{QLatin1String(c.writer)};
            frmDistributionWindow dialog;
            dialog.SetActivePresentation(deck.Bind());
            SetPeriod(dialog, start, stop);
            ASSERT_TRUE(testsupport::ShowActive(dialog));
            QTest::mouseClick(Control<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
            ASSERT_TRUE(dialog.isHidden());
        }
        const auto tags = TagMap(*deck.pres->Tags());
        EXPECT_EQ(tags.at("KELBRIN DISTRIBUTION START"), "2024-06-01T09:30:00");
        EXPECT_EQ(tags.at("KELBRIN DISTRIBUTION STOP"), "2024-06-12T17:45:00");

        // The reader's locale is set only after the writer's scope has ended, so reading cannot
        // lean on the writer's format.
        vb::ScopedLocale reader{QLatin1String(c.reader)};
        frmDistributionWindow dialog;
        dialog.SetActivePresentation(deck.Bind());
        EXPECT_EQ(Control<QDateEdit>(dialog, "txtStartDate")->date(), start.date());
        EXPECT_EQ(Control<QTimeEdit>(dialog, "txtStartTime")->time(), start.time());
        EXPECT_EQ(Control<QDateEdit>(dialog, "txtStopDate")->date(), stop.date());
        EXPECT_EQ(Control<QTimeEdit>(dialog, "txtStopTime")->time(), stop.time());
    }

    // A deck written in the regional form is still read on a computer of that region.
    for (const char* region : {"en_US", "de_DE", "en_GB"}) {
        SCOPED_TRACE(region);
        vb::ScopedLocale local{QLatin1String(region)};
        ConnectionsDeck deck;
        // Written with vb::CStr under the same locale that then reads it.
        deck.Tag("KELBRIN DISTRIBUTION START", vb::CStr(QVariant(start)));
        frmDistributionWindow dialog;
        dialog.SetActivePresentation(deck.Bind());
        EXPECT_EQ(Control<QDateEdit>(dialog, "txtStartDate")->date(), start.date());
        EXPECT_EQ(Control<QTimeEdit>(dialog, "txtStartTime")->time(), start.time());
    }
}
