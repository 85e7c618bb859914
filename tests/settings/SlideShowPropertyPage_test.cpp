/*
 * Tests the slide show property page, which loads a bound presentation's connection tags into a
 * working set, lists them on three tabs by type, and changes them through New, Edit and Delete
 * buttons that open modal connection dialogs. ModalScript answers those dialogs with queued steps,
 * so each click runs to completion inside the test. OK (cmdClose) writes the working set back to
 * tags and to the presentation's connection collection; Cancel or Escape drops it. The numbering
 * tests pin how the next three-digit tag number is chosen from tags, shape references and deleted
 * numbers, and when none is left.
 */
#include "SettingsTestSupport.h"

#include "connections/dialogs/frmDatabaseConnection.h"
#include "connections/dialogs/frmExcelConnection.h"
#include "connections/dialogs/frmTextFileConnection.h"
#include "settings/InstallSettings.h"
#include "settings/frmSlideShowPropertyPageWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace grenlow;
using namespace settingstest;

namespace {

// Adds nothing to SettingsTest; the tests read its members, such as the boxes record of message
// boxes, directly.
class SlideShowPage : public SettingsTest {};

// Per-tab controls carry the tab number in parentheses, so tab 2's list is found as
// "ConnectionList(2)".
QListWidget* List(QWidget& page, int tab)
{
    return Control<QListWidget>(page, QStringLiteral("ConnectionList(%1)").arg(tab));
}
// Returns the row texts in display order, which for these tests is the order the entries were
// loaded or added.
QStringList Names(QWidget& page, int tab)
{
    QStringList out;
    for (int i = 0; i < List(page, tab)->count(); ++i)
        out << List(page, tab)->item(i)->text();
    return out;
}
// A current item counts only while it is also selected, so an empty list and a deselected current
// row both give -1.
int Selected(QWidget& page, int tab)
{
    auto* item = List(page, tab)->currentItem();
    return item && item->isSelected() ? List(page, tab)->row(item) : -1;
}
// Builds names such as "cmdDelete(3)" from the base name and the tab.
QPushButton* Button(QWidget& page, const char* name, int tab)
{
    return Control<QPushButton>(page, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(tab));
}
// Tag numbers in working-set order, including entries whose type no tab lists.
QStringList Numbers(const frmSlideShowPropertyPageWindow& page)
{
    QStringList out;
    for (const auto& c : page.WorkingSet())
        out << c->ConnectionTagNumber();
    return out;
}

// An ASSERT inside this void helper only returns from Click, so the calling test goes on after a
// missing button and fails later on its own checks.
void Click(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_TRUE(b) << button;
    b->click();
}

// A text dialog answered with OK after the name and the file were typed.
std::function<void(frmTextFileConnection&)> TextOk(const QString& name, const QString& file, bool firstRow = true)
{
    // Captures by value so the step can run after TextOk has returned; cmdClose is the dialog's OK
    // button.
    return [=](frmTextFileConnection& d) {
        d.SetConnectionName(name);
        d.SetTextFileString(file);
        d.SetFirstRowFieldNames(firstRow);
        Click(d, "cmdClose");
    };
}

} // namespace

TEST_F(SlideShowPage, AnEmptyPresentationOffersAddOnEveryTabAndProposesNamesByTab)
{
    ConnectionsDeck deck;
    auto pres = deck.Bind();
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(pres);

    EXPECT_EQ(page.windowTitle(), "Slide show properties");
    // Tabs are numbered 1 to 3 in control names: text files, databases, Excel.
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(List(page, t)->count(), 0);
        EXPECT_TRUE(Button(page, "cmdNew", t)->isEnabled()) << t;
        EXPECT_FALSE(Button(page, "cmdEdit", t)->isEnabled()) << t;
        EXPECT_FALSE(Button(page, "cmdDelete", t)->isEnabled()) << t;
    }

    // Each tab opens its own kind of dialog with its own proposal; a cancelled dialog adds nothing.
    struct Case {
        int tab;
        const char* dialog;
        const char* name;
    };
    // For each tab the dialog's object name and the name it proposes in txtConnectionName are read
    // before Cancel is pressed.
    const Case cases[] = {{1, "frmTextFileConnection", "New text file connection"},
                          {2, "frmDatabaseConnection", "New data connection"},
                          {3, "frmExcelConnection", "New Excel connection"}};
    for (const auto& c : cases) {
        ModalScript script;
        QString proposed;
        script.Then([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), c.dialog);
            proposed = d.findChild<QLineEdit*>("txtConnectionName")->text();
            Click(d, "cmdCancel");
        });
        Button(page, "cmdNew", c.tab)->click();
        // Done is true once every queued step has run, proving the click opened exactly the
        // scripted dialog.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(proposed, c.name);
        EXPECT_TRUE(page.WorkingSet().empty());
        EXPECT_EQ(List(page, c.tab)->count(), 0);
        EXPECT_FALSE(Button(page, "cmdEdit", c.tab)->isEnabled());
    }

    ModalScript script;
    // On a presentation with no connection tags the first number handed out is "001", zero-padded
    // to three digits.
    script.Then(TextOk("Prices", "prices.txt"));
    Button(page, "cmdNew", 1)->click();
    ASSERT_EQ(page.WorkingSet().size(), 1u);
    const auto& added = *page.WorkingSet().front();
    EXPECT_EQ(added.ConnectionTagNumber(), "001");
    EXPECT_EQ(added.ConnectionType(), clsConnection::TextFile);
    EXPECT_EQ(added.ConnectionDescription(), "Prices");
    EXPECT_EQ(added.ConnectionFileString(), "prices.txt");
    EXPECT_TRUE(added.ConnectionFirstRowFieldNames());
    // Entries the page creates are in design mode and carry the presentation's full name.
    EXPECT_TRUE(added.DesignMode());
    EXPECT_EQ(added.ActivePresentationName(), deck.pres->FullName());
    EXPECT_FALSE(added.IsOpen()); // the page neither opens nor reads it
    // The new entry becomes the selected row, which is what enables Edit.
    EXPECT_EQ(Selected(page, 1), 0);
    EXPECT_TRUE(Button(page, "cmdEdit", 1)->isEnabled());
}

TEST_F(SlideShowPage, TagsAreListedByTypeAndTheNextNumberFollowsTheHighest)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("Prices"));
    deck.Tag("KELBRIN CONNECTION007", deck.MakeShop("Shop"));
    // Type 5 belongs to no tab: the entry is kept in the working set under its number but listed
    // nowhere.
    deck.Tag("KELBRIN CONNECTION009", "5\tForeign\t");
    auto pres = deck.Bind();
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(pres);

    EXPECT_EQ(Names(page, 1), QStringList{"Prices"});
    EXPECT_EQ(Names(page, 2), QStringList{"Shop"});
    EXPECT_EQ(Names(page, 3), QStringList{});
    EXPECT_EQ(Selected(page, 1), 0);
    EXPECT_EQ(Selected(page, 2), 0);
    EXPECT_EQ(Numbers(page), QStringList({"001", "007", "009"})); // the foreign type is kept, unlisted
    for (const auto& c : page.WorkingSet())
        EXPECT_TRUE(c->DesignMode());
    // The next number follows the highest one: 009 gives 010, and the gaps 002 to 006 are not
    // filled.
    EXPECT_EQ(page.NewConnectionTagNumber(), "010");

    // With the name proposal counting the tab's entries, not looking at the names.
    ModalScript script;
    QString proposed;
    // The typed step reads the dialog's proposal before TextOk overwrites it.
    script.Then<frmTextFileConnection>([&](frmTextFileConnection& d) {
        proposed = d.ConnectionName();
        TextOk("Second", "prices.txt")(d);
    });
    Button(page, "cmdNew", 1)->click();
    // One entry is already on the tab, so the proposal gets the suffix 2 even though no entry has
    // the default name.
    EXPECT_EQ(proposed, "New text file connection 2");
    EXPECT_EQ(Numbers(page), QStringList({"001", "007", "009", "010"}));

    // OK writes every entry back in working-set order, the foreign one in the form it reads.
    Control<QPushButton>(page, "cmdClose")->click();
    // The foreign entry goes back with the value it was read with, and the added one takes the
    // next number, 010.
    EXPECT_EQ(TagsWith(*deck.pres->Tags(), "KELBRIN CONNECTION"),
              QStringList({"KELBRIN CONNECTION001=" + PricesConnectionTag("Prices"), "KELBRIN CONNECTION007=" + deck.MakeShop("Shop"),
                           "KELBRIN CONNECTION009=5\tForeign\t", "KELBRIN CONNECTION010=" + PricesConnectionTag("Second")}));
    EXPECT_EQ(pres->Connections()->Keys(), QStringList({"001", "007", "009", "010"}));
    // The collection holds the page's own connection objects, not copies: the pointers are equal.
    EXPECT_EQ(pres->Connections()->Item("010").get(), page.WorkingSet()[3].get());
    EXPECT_TRUE(pres->Connections()->Item("007")->DesignMode());
    // After OK the database entry has a record count of 3.
    EXPECT_EQ(pres->Connections()->Item("007")->RecordCount(), 3.0);
}

TEST_F(SlideShowPage, DeletingSelectsTheFollowingEntryOrTheNewLastOne)
{
    struct Case {
        int deleted;
        QStringList left;
        int selected;
    };
    // Deleting row 0 selects the new first row; deleting the middle row selects the entry that
    // moved into it; deleting the last row selects the new last row.
    const Case cases[] = {
        {0, {"B", "C"}, 0},
        {1, {"A", "C"}, 1},
        {2, {"A", "B"}, 1},
    };
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
        deck.Tag("KELBRIN CONNECTION003", PricesConnectionTag("C"));
        frmSlideShowPropertyPageWindow page;
        page.SetActivePresentation(deck.Bind());
        List(page, 1)->setCurrentRow(c.deleted);
        Button(page, "cmdDelete", 1)->click();
        EXPECT_EQ(Names(page, 1), c.left) << c.deleted;
        EXPECT_EQ(Selected(page, 1), c.selected) << c.deleted;
        EXPECT_EQ(page.WorkingSet().size(), 2u);
        // Something stays selected after each of these deletes, so Delete stays enabled.
        EXPECT_TRUE(Button(page, "cmdDelete", 1)->isEnabled());
    }

    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("Only"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    // Loading selects row 0, so the only entry is deleted without setting a row first.
    Button(page, "cmdDelete", 1)->click();
    EXPECT_EQ(List(page, 1)->count(), 0);
    EXPECT_EQ(Selected(page, 1), -1);
    EXPECT_FALSE(Button(page, "cmdEdit", 1)->isEnabled());
    EXPECT_FALSE(Button(page, "cmdDelete", 1)->isEnabled());
    EXPECT_TRUE(page.WorkingSet().empty());
}

TEST_F(SlideShowPage, ADeletedNumberIsNeverHandedOutAgainAndItsShapesAreUnlinked)
{
    struct Case {
        int deleted;           // position on the Text files tab
        const char* number;    // the deleted connection's number
    };
    // Rows 2 and 1 on the text tab hold 003 (the highest number) and 002 (a middle one).
    const Case cases[] = {{2, "003"}, {1, "002"}};
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
        deck.Tag("KELBRIN CONNECTION003", PricesConnectionTag("C"));
        // The shape holds a text field bound to the connection that is about to be deleted.
        auto shape = deck.AddText(1, TextField(c.number, "Item", "1"));
        auto pres = deck.Bind();
        ASSERT_EQ(TextOf(shape), "A17");

        frmSlideShowPropertyPageWindow page;
        page.SetActivePresentation(pres);
        List(page, 1)->setCurrentRow(c.deleted);
        Button(page, "cmdDelete", 1)->click();
        ModalScript script;
        script.Then(TextOk("D", "prices.txt"));
        script.Then(TextOk("E", "prices.txt"));
        Button(page, "cmdNew", 1)->click();
        Button(page, "cmdNew", 1)->click();
        // mid(2) skips the two surviving original numbers; even after 003 is deleted the new ones
        // are 004 and 005, not 003.
        EXPECT_EQ(Numbers(page).mid(2), QStringList({"004", "005"})) << c.number;
        Control<QPushButton>(page, "cmdClose")->click();

        // The shapes of the deleted connection do not silently show another connection's data.
        EXPECT_EQ(TagMap(*shape->Tags()).count("KELBRIN COLUMN TAG"), 0u) << c.number;
        EXPECT_EQ(TextOf(shape), "");
    }
}

TEST_F(SlideShowPage, ANumberAShapeStillNamesIsNotGivenToANewConnection)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    // The shape still refers to 012, so with tag 001 the highest number in use is 012 and the next
    // one is 013.
    deck.AddText(1, TextField("012", "Item", "1")); // its connection's tag is gone
    deck.AddText(1, Graph("7"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    EXPECT_EQ(page.NewConnectionTagNumber(), "013");
}

TEST_F(SlideShowPage, UneditedEntriesGoBackByteForByteWhateverTheirForm)
{
    struct Entry {
        const char* number;
        const char* value;
        // The table gives each raw value, the tab it lands on and the line shown; a type that
        // cannot be read is shown by its number.
        int tab;            // 0: listed nowhere
        const char* listed; // the line shown
    };
    const Entry entries[] = {
        {"001", "x\tNo type\tfile.txt\t-1\t", 1, "001"},                                     // type unreadable
        {"002", "0\tShort", 1, "Short"},                                                       // fields missing
        {"003", "1\tRate\tProvider=SQLite;Data Source=shop.db\titems\t*\tfast\t", 2, "Rate"}, // rate no number
        {"004", "0\tExtra\tprices.txt\t-1\tmore\t", 1, "Extra"},                             // a field too many
        {"005", "7\tForeign\tone\ttwo\t", 0, ""},                                             // foreign type
        {"006", "2\tSheet\tbook.xlsx\tData\t0\tA1:B3\t", 3, "Sheet"},
        {"007", "0\tPlain\tprices.txt\t-1\t", 1, "Plain"},
    };
    // Nothing edited, one entry edited, the unreadable one edited, an edit cancelled.
    struct Case {
        int edited;            // position on the Text files tab; -1 none
        bool cancelled;
        const char* number;    // the edited entry
        const char* rebuilt;   // its value after OK
    };
    // Tab 1 lists 001, 002, 004 and 007, so row 1 is 002 and row 0 is the unreadable 001; an
    // edited entry is rebuilt from the dialog fields in the full text-file form.
    const Case cases[] = {
        {-1, false, "", ""},
        {1, false, "002", "0\tShort 2\tprices.txt\t-1\t"},
        {0, false, "001", "0\tShort 2\tprices.txt\t-1\t"},
        {1, true, "", ""},
    };
    for (const auto& c : cases) {
        ConnectionsDeck deck;
        // The version tag is not compared: TagsWith keeps only the connection-prefixed tags.
        deck.Tag("KELBRIN VERSION", "1");
        QStringList expected;
        for (const auto& e : entries) {
            deck.Tag(QStringLiteral("KELBRIN CONNECTION") + e.number, e.value);
            expected << QStringLiteral("KELBRIN CONNECTION%1=%2").arg(e.number, e.value);
        }
        frmSlideShowPropertyPageWindow page;
        page.SetActivePresentation(deck.Bind());
        for (int t = 1; t <= 3; ++t) {
            QStringList listed;
            for (const auto& e : entries)
                if (e.tab == t)
                    listed << e.listed;
            EXPECT_EQ(Names(page, t), listed) << t;
        }

        if (c.edited >= 0) {
            ModalScript script;
            if (c.cancelled)
                script.Then([](QDialog& d) { Click(d, "cmdCancel"); });
            else
                script.Then(TextOk("Short 2", "prices.txt"));
            List(page, 1)->setCurrentRow(c.edited);
            Button(page, "cmdEdit", 1)->click();
            EXPECT_TRUE(script.Done());
            if (!c.cancelled) {
                EXPECT_EQ(List(page, 1)->item(c.edited)->text(), "Short 2");
                // expected follows the entry table, so the number's position there is the index to
                // replace, for example "002" gives 1.
                const int at = QString("001 002 003 004 005 006 007").split(' ').indexOf(c.number);
                expected[at] = QStringLiteral("KELBRIN CONNECTION%1=%2").arg(c.number, c.rebuilt);
            }
        }
        Control<QPushButton>(page, "cmdClose")->click();
        // Every unedited value must come back exactly as written, whether it is short, long,
        // unreadable or foreign.
        EXPECT_EQ(TagsWith(*deck.pres->Tags(), "KELBRIN CONNECTION"), expected) << c.edited << c.cancelled;
    }
}

TEST_F(SlideShowPage, CancelLeavesTagsAndConnectionsAsTheyWere)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("B"));
    auto pres = deck.Bind();
    const auto tagsBefore = TagMap(*deck.pres->Tags());
    // Keeps the collection object itself, so the check after closing shows the page did not
    // replace it.
    const auto connectionsBefore = pres->Connections();

    // Both closing paths are tried: the Cancel button and the Escape key.
    for (const char* close : {"cmdCancel", "escape"}) {
        frmSlideShowPropertyPageWindow page;
        page.SetActivePresentation(pres);
        ModalScript script;
        script.Then(TextOk("New", "prices.txt"));
        script.Then(TextOk("Renamed", "other.txt"));
        Button(page, "cmdNew", 1)->click();
        // Edit and Delete act on the new entry, which is selected after Add, so each kind of
        // change is made before closing.
        Button(page, "cmdEdit", 1)->click();
        Button(page, "cmdDelete", 1)->click();
        // The page is shown so Escape reaches it and isVisible tells whether it closed.
        page.show();
        if (QString(close) == "escape")
            QTest::keyClick(&page, Qt::Key_Escape);
        else
            Control<QPushButton>(page, close)->click();
        EXPECT_FALSE(page.isVisible());
        EXPECT_EQ(TagMap(*deck.pres->Tags()), tagsBefore) << close;
        EXPECT_EQ(pres->Connections(), connectionsBefore);
        EXPECT_EQ(pres->Connections()->Item("001")->ConnectionDescription(), "A");
    }
}

TEST_F(SlideShowPage, EditCopiesTheDialogBackAndACancelledEditChangesNothing)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.Tag("KELBRIN CONNECTION004", PricesConnectionTag("B"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    // Row 1 on the text tab is connection 004.
    List(page, 1)->setCurrentRow(1);

    ModalScript script;
    // The first step changes the first-row flag and then cancels; the check below shows the flag
    // did not reach the entry.
    script.Then<frmTextFileConnection>([](frmTextFileConnection& d) {
        EXPECT_EQ(d.ConnectionName(), "B");
        EXPECT_EQ(d.TextFileString(), "prices.txt");
        EXPECT_TRUE(d.FirstRowFieldNames());
        d.SetFirstRowFieldNames(false);
        Click(d, "cmdCancel");
    });
    // A double click edits like the button.
    script.Then(TextOk("B2", "data/other.txt", false));
    Button(page, "cmdEdit", 1)->click();
    EXPECT_EQ(Names(page, 1), QStringList({"A", "B"}));
    EXPECT_TRUE(page.WorkingSet()[1]->ConnectionFirstRowFieldNames());

    // Emitting the list's double-click signal runs the second queued step, the same as the Edit
    // button.
    emit List(page, 1)->itemDoubleClicked(List(page, 1)->item(1));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Names(page, 1), QStringList({"A", "B2"}));
    const auto& edited = *page.WorkingSet()[1];
    EXPECT_EQ(edited.ConnectionTagNumber(), "004");
    EXPECT_EQ(edited.ConnectionType(), clsConnection::TextFile);
    EXPECT_EQ(edited.ConnectionFileString(), "data/other.txt");
    EXPECT_FALSE(edited.ConnectionFirstRowFieldNames());
    EXPECT_EQ(page.WorkingSet()[0]->ConnectionDescription(), "A");
}

TEST_F(SlideShowPage, DatabaseConnectionsAreAddedAndEditedThroughTheirDialog)
{
    ConnectionsDeck deck;
    const QString shop = deck.MakeShop();
    // Adds a one-row fruit table to the deck's database so an edited query can be counted.
    RunSql(deck.dir.file("shop.db"), {"CREATE TABLE fruit (name TEXT)", "INSERT INTO fruit VALUES ('Fig')"});
    auto pres = deck.Bind();
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(pres);

    ModalScript script;
    script.Then<frmDatabaseConnection>([&](frmDatabaseConnection& d) {
        EXPECT_EQ(d.ActivePresentationName(), deck.pres->FullName());
        d.SetConnectionName("Shop");
        d.SetConnectionString("Provider=SQLite;Data Source=shop.db");
        d.SetRefreshRate(2500);
        d.SetSQL("items");
        Click(d, "cmdClose");
        // An ASSERT inside the step only leaves the lambda, so the checks after the click still
        // run.
        ASSERT_FALSE(d.Cancelled());
    });
    Button(page, "cmdNew", 2)->click();
    ASSERT_EQ(page.WorkingSet().size(), 1u);
    auto added = page.WorkingSet().front();
    // A database entry's tag string holds type 1, name, connection string, SQL, columns "*" and
    // refresh rate, each followed by a tab.
    EXPECT_EQ(added->TagString(), "1\tShop\tProvider=SQLite;Data Source=shop.db\titems\t*\t2500\t");
    // Adding does not open the connection; editing does.
    EXPECT_FALSE(added->IsOpen());

    // The edit hands the stored values to the dialog in the order it needs them, then opens the
    // edited connection.
    script.Then<frmDatabaseConnection>([&](frmDatabaseConnection& d) {
        EXPECT_EQ(d.ConnectionString(), "Provider=SQLite;Data Source=shop.db");
        EXPECT_EQ(d.SQL(), "items");
        EXPECT_EQ(d.RefreshRate(), 2500.0);
        d.SetSQL("SELECT name FROM fruit");
        Click(d, "cmdClose");
    });
    Button(page, "cmdEdit", 2)->click();
    // The SQL is replaced while the columns keep "*"; the one fruit row gives a record count of 1.
    EXPECT_EQ(added->RecordsetSQL(), "SELECT name FROM fruit");
    EXPECT_EQ(added->RecordsetColumns(), "*");
    EXPECT_EQ(added->RecordCount(), 1.0);
    // The read after the edit succeeded, so no message box appeared.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SlideShowPage, AnEditedDatabaseThatCannotBeReadIsReportedAndKeepsTheNewValues)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", deck.MakeShop("Shop"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());

    ModalScript script;
    script.Then<frmDatabaseConnection>([&](frmDatabaseConnection& d) {
        d.SetConnectionName("Gone");
        d.SetRefreshRate(1000); // the stored 0 ms is below what the dialog accepts
        Click(d, "cmdClose");
        ASSERT_FALSE(d.Cancelled());
        // The table goes away between the dialog's check and the page's read.
        RunSql(deck.dir.file("shop.db"), {"DROP TABLE items"});
    });
    // Loading selected row 0 on the database tab, so Edit acts on the only entry.
    Button(page, "cmdEdit", 2)->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while reading database Gone.")) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
    EXPECT_EQ(boxes.Last().title, "Kelbrin Grenlow 2003");
    // The failed read does not undo the edit: the entry keeps its new name.
    EXPECT_EQ(Names(page, 2), QStringList{"Gone"});
    EXPECT_EQ(page.WorkingSet().front()->ConnectionDescription(), "Gone");
}

TEST_F(SlideShowPage, AddStopsAt999ListedConnectionsAndNumbersStayBelow1000)
{
    ConnectionsDeck deck;
    for (int n = 1; n <= 999; ++n)
        deck.Tag(QStringLiteral("KELBRIN CONNECTION%1").arg(n, 3, 10, QChar('0')), PricesConnectionTag("C"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    for (int t = 1; t <= 3; ++t)
        EXPECT_FALSE(Button(page, "cmdNew", t)->isEnabled()) << t;
    // An empty number means none is free, and Add is then disabled on every tab.
    EXPECT_EQ(page.NewConnectionTagNumber(), "");

    // A deleted number is not handed out again: with every other one taken, Add stays off.
    List(page, 1)->setCurrentRow(41);
    Button(page, "cmdDelete", 1)->click();
    EXPECT_EQ(page.NewConnectionTagNumber(), "");
    for (int t = 1; t <= 3; ++t)
        EXPECT_FALSE(Button(page, "cmdNew", t)->isEnabled()) << t;
}

TEST_F(SlideShowPage, PastTheTopNumberTheLowestFreeOneIsUsed)
{
    ConnectionsDeck deck;
    for (int n = 2; n <= 999; ++n)
        deck.Tag(QStringLiteral("KELBRIN CONNECTION%1").arg(n, 3, 10, QChar('0')), PricesConnectionTag("C"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    EXPECT_TRUE(Button(page, "cmdNew", 1)->isEnabled());
    // 999 is taken, so instead of 1000 the lowest free number, 001, is used.
    EXPECT_EQ(page.NewConnectionTagNumber(), "001"); // not "1000"

    // The tab lists 002 to 999, so row 498 holds 500.
    List(page, 1)->setCurrentRow(498);
    Button(page, "cmdDelete", 1)->click();
    ModalScript script;
    script.Then(TextOk("New", "prices.txt"));
    Button(page, "cmdNew", 1)->click();
    EXPECT_EQ(page.WorkingSet().back()->ConnectionTagNumber(), "001");
    // "500" was deleted in this display and every other number is taken.
    EXPECT_EQ(page.NewConnectionTagNumber(), "");
    EXPECT_FALSE(Button(page, "cmdNew", 2)->isEnabled());
}

TEST_F(SlideShowPage, TabsSwitchTheVisibleFrame)
{
    ConnectionsDeck deck;
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    page.show();
    // Each tab has its own frame, named Frame1 with the tab number.
    auto frame = [&](int t) { return Control<QWidget>(page, QStringLiteral("Frame1(%1)").arg(t)); };
    EXPECT_TRUE(frame(1)->isVisible());
    EXPECT_FALSE(frame(2)->isVisible());
    auto* tabs = Control<QTabBar>(page, "TabStrip1");
    EXPECT_EQ(testsupport::Shown(tabs->tabText(2)), "Excel");
    // The tab bar index is zero-based while CurrentTab is one-based: index 2 is tab 3.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(page.CurrentTab(), 3);
    EXPECT_TRUE(frame(3)->isVisible());
    EXPECT_FALSE(frame(1)->isVisible());
}

TEST_F(SlideShowPage, TheSlideShowPropertiesCommandOpensThePageThroughTheFactory)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    auto pres = deck.Bind();
    // InstallSettings lets the presentation command open the page.
    InstallSettings();

    ModalScript script;
    // This step answers the page itself: its New button opens the text dialog, which the next
    // queued step answers, and then the page's OK closes it.
    script.Then([&](QDialog& page) {
        EXPECT_EQ(page.objectName(), "frmSlideShowPropertyPage");
        Click(page, "cmdNew(1)");
        Click(page, "cmdClose");
    });
    script.Then(TextOk("B", "prices.txt"));
    pres->ShowSlideShowProperties();
    // shown records the object names of the dialogs in the order they opened.
    EXPECT_EQ(script.shown, QStringList({"frmSlideShowPropertyPage", "frmTextFileConnection"}));
    // The added connection takes 002, the number after the existing 001.
    EXPECT_EQ(pres->Connections()->Keys(), QStringList({"001", "002"}));
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN CONNECTION002"], PricesConnectionTag("B"));
}
