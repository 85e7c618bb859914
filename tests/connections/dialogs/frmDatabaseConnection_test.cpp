/*
 * Drives frmDatabaseConnection through its setters and controls, against SQLite files built in
 * SetUp and, in the last test, a shared PostgreSQL server. Setting the connection string lists the
 * database's tables and then its views. Setting the SQL afterwards picks table mode when the text
 * names a listed object and statement mode when it reads as a statement. ScriptedDataLinks answers
 * the Edit prompts from a queue, and ScriptedMessageBoxes captures message boxes so tests can
 * count and read them without blocking. The tests pin down when OK is enabled, what Test and OK
 * report, and how the refresh rate is read under the regional number format.
 */
#include "connections/dialogs/frmDatabaseConnection.h"

#include "connections/dialogs/UpDownControl.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Regional.h"
#include "services/Product.h"

#include "platform/ado/Connection.h"
#include "support/PgServer.h"
#include "support/SqlSupport.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {

using testsupport::Control;
using testsupport::Retype;
using testsupport::ShowActive;

// Answers the "Edit..." prompts from a script and records what they were given.
class ScriptedDataLinks : public DataLinks {
public:
    // Answers are used front first, one per prompt. An empty queue also answers as a cancel.
    std::deque<std::optional<QString>> answers; // nullopt: the user cancels
    // Every string PromptEdit was handed, in order, so a test can check what the dialog offered
    // for editing.
    QStringList edited;
    int newPrompts = 0;

    std::optional<QString> PromptNew() override
    {
        ++newPrompts;
        return Next();
    }
    bool PromptEdit(QString& connectionString) override
    {
        // The string is recorded before the answer is looked at, so cancelled edits are recorded
        // too.
        edited.append(connectionString);
        const auto answer = Next();
        // On a cancel the argument is left unchanged and false is returned.
        if (!answer)
            return false;
        connectionString = *answer;
        return true;
    }

private:
    std::optional<QString> Next()
    {
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class DatabaseDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sales.db gets two tables and one view, so its list holds three entries with the view
        // last. stock.db holds a single table for the test that switches databases.
        testsupport::RunSql(dir.file("sales.db"),
                     {"CREATE TABLE Orders (id INTEGER, amount REAL)", "INSERT INTO Orders VALUES (1, 9.5)",
                      "CREATE TABLE Customers (id INTEGER, name TEXT)",
                      "CREATE VIEW BigOrders AS SELECT * FROM Orders WHERE amount > 5"});
        testsupport::RunSql(dir.file("stock.db"), {"CREATE TABLE Stock (item TEXT)"});
        // The presentation sits in the same temporary folder as the databases, so a relative Data
        // Source such as sales.db is found beside it.
        presentation = dir.file("talk.pptx");
    }

    // The caller's order for an existing connection.
    void Edit(frmDatabaseConnection& dlg, const QString& connectionString, const QString& sql)
    {
        // SetSQL comes last because the mode it picks depends on the list that SetConnectionString
        // has just filled.
        dlg.SetActivePresentationName(presentation);
        dlg.SetConnectionName("Sales");
        dlg.SetConnectionString(connectionString);
        dlg.SetRefreshRate(5000);
        dlg.SetSQL(sql);
    }

    QString SalesString() const { return "Provider=SQLite;Data Source=" + dir.file("sales.db"); }

    testsupport::TempDir dir;
    QString presentation;
    // Pins the locale, so the rate's number format does not follow the machine that runs the
    // tests.
    vb::ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    // Captures every message box the dialog raises during the test, so none of them blocks.
    shell::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(DatabaseDialog, ListsTablesThenViewsAndChoosesTheSourceMode)
{
    struct Case {
        const char* sql;
        bool statement;
        const char* selected; // the list's choice in table mode
        const char* readBack;
    };
    // A statement keyword, an opening parenthesis or a leading comment makes statement mode.
    // Anything else must match a listed name exactly, case included. Otherwise nothing is selected
    // and SQL reads back empty, and SELECTION is not taken for SELECT.
    const Case cases[] = {
        {"Orders", false, "Orders", "Orders"},
        {"BigOrders", false, "BigOrders", "BigOrders"},
        {"  select * from Orders", true, "", "  select * from Orders"},
        {"EXEC report", true, "", "EXEC report"},
        {"SELECT\n* FROM Orders", true, "", "SELECT\n* FROM Orders"},
        {"WITH big AS (SELECT * FROM Orders) SELECT * FROM big", true, "", "WITH big AS (SELECT * FROM Orders) SELECT * FROM big"},
        {"(SELECT id FROM Orders)", true, "", "(SELECT id FROM Orders)"},
        {"-- all orders\nSELECT * FROM Orders", true, "", "-- all orders\nSELECT * FROM Orders"},
        // Not in the list, or only in another case: nothing is chosen in its place.
        {"orders", false, "", ""},
        {"Gone", false, "", ""},
        {"SELECTION", false, "", ""},
    };
    for (const auto& c : cases) {
        frmDatabaseConnection dlg;
        Edit(dlg, SalesString(), c.sql);
        auto* list = Control<QComboBox>(dlg, "cmbDataObject");
        ASSERT_EQ(list->count(), 3) << c.sql;
        EXPECT_EQ(list->itemText(2), "BigOrders"); // views after tables
        EXPECT_EQ(Control<QRadioButton>(dlg, "optSQLStatement")->isChecked(), c.statement) << c.sql;
        EXPECT_EQ(Control<QRadioButton>(dlg, "optTable")->isChecked(), !c.statement) << c.sql;
        EXPECT_EQ(list->isEnabled(), !c.statement) << c.sql;
        EXPECT_EQ(Control<QPlainTextEdit>(dlg, "txtSQLStatement")->isEnabled(), c.statement) << c.sql;
        EXPECT_EQ(Control<QPushButton>(dlg, "cmdTest")->isEnabled(), c.statement) << c.sql;
        if (!c.statement) {
            EXPECT_EQ(list->currentIndex() >= 0 ? list->currentText() : QString(), QString(c.selected)) << c.sql;
        }
        EXPECT_EQ(dlg.SQL(), QString(c.readBack)) << c.sql;
        // OK follows whether SQL reads back non-empty, given the name, string and rate set by
        // Edit.
        EXPECT_EQ(Control<QPushButton>(dlg, "cmdClose")->isEnabled(), QString(c.readBack) != "") << c.sql;
    }
}

TEST_F(DatabaseDialog, OkRule)
{
    vb::ScopedLocale english("en_US");
    struct Case {
        const char* name;
        bool connectionString;
        const char* rate;
        const char* sql;
        bool ok;
    };
    // The rate must read as a number of at least 1 in the regional format. "5,000" is grouped and
    // reads as 5000, but "12,34" is not in threes and fails. A statement still needs a connection
    // string, and a table name must be in the list.
    const Case cases[] = {
        {"Sales", true, "5000", "Orders", true},
        {"", true, "5000", "Orders", false},
        {"Sales", false, "5000", "SELECT * FROM Orders", false},
        {"Sales", true, "", "Orders", false},
        {"Sales", true, "soon", "Orders", false}, // no number
        {"Sales", true, "1500.5", "Orders", true},
        {"Sales", true, "5000", "Gone", false},
        {"Sales", true, "5000", "SELECT 1", true},
        // Below one millisecond the show would read without pause.
        {"Sales", true, "0", "Orders", false},
        {"Sales", true, "0.5", "Orders", false},
        {"Sales", true, "-100", "Orders", false},
        {"Sales", true, "1", "Orders", true},
        // The regional thousands separator.
        {"Sales", true, "5,000", "Orders", true},
        {"Sales", true, "12,34", "Orders", false}, // not grouped in threes
    };
    for (const auto& c : cases) {
        frmDatabaseConnection dlg;
        dlg.SetActivePresentationName(presentation);
        dlg.SetConnectionName(c.name);
        if (c.connectionString)
            dlg.SetConnectionString(SalesString());
        // The rate box is typed into directly rather than through SetRefreshRate, so the text is
        // judged as a user would enter it.
        Control<QLineEdit>(dlg, "txtRefreshRate")->setText(c.rate);
        dlg.SetSQL(c.sql);
        EXPECT_EQ(Control<QPushButton>(dlg, "cmdClose")->isEnabled(), c.ok)
            << c.name << " | " << c.connectionString << " | " << c.rate << " | " << c.sql;
    }
}

TEST_F(DatabaseDialog, NewConnectionStartsWithoutModeAndOkDisabled)
{
    frmDatabaseConnection dlg;
    dlg.SetActivePresentationName(presentation);
    dlg.SetConnectionName("New data connection");
    EXPECT_FALSE(Control<QRadioButton>(dlg, "optTable")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dlg, "optSQLStatement")->isChecked());
    EXPECT_FALSE(Control<QComboBox>(dlg, "cmbDataObject")->isEnabled());
    // With no mode chosen the statement box and Test stay usable while the list does not.
    EXPECT_TRUE(Control<QPlainTextEdit>(dlg, "txtSQLStatement")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dlg, "cmdTest")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(dlg, "txtRefreshRate")->text(), "5000");
    EXPECT_EQ(dlg.windowTitle(), "Database connection");
    // Cancelled stays true until OK succeeds.
    EXPECT_TRUE(dlg.Cancelled());
}

TEST_F(DatabaseDialog, TestButtonMessages)
{
    struct Case {
        QString connectionString;
        const char* statement;
        QString text; // the message's beginning
        int style;
    };
    // Text after a ";" makes a statement invalid instead of running as a second statement. A path
    // in a missing folder gives the opening message. Each failure has the error's description
    // appended.
    const Case cases[] = {
        {SalesString(), "SELECT * FROM Orders", "SQL statement is validated successfully.", shell::vbInformation},
        {SalesString(), "SELECT * FROM Nowhere", "SQL statement is invalid.\r\n", shell::vbExclamation},
        {SalesString(), "SELECT * FROM Orders; DROP TABLE Orders", "SQL statement is invalid.\r\n", shell::vbExclamation},
        {"Provider=SQLite;Data Source=" + dir.file("no/such/folder/x.db"), "SELECT 1",
         "Could not open connection to database.\r\n", shell::vbExclamation},
    };
    for (const auto& c : cases) {
        // A capture for each case, so its count starts from nothing.
        shell::ScriptedMessageBoxes local;
        frmDatabaseConnection dlg;
        Edit(dlg, c.connectionString, c.statement);
        Control<QPushButton>(dlg, "cmdTest")->click();
        ASSERT_EQ(local.Count(), 1) << c.statement;
        EXPECT_TRUE(local.Last().text.startsWith(c.text)) << local.Last().text.toStdString();
        if (c.style == shell::vbExclamation) {
            EXPECT_GT(local.Last().text.size(), c.text.size()) << "the error's description follows";
        }
        EXPECT_EQ(local.Last().style, c.style);
        EXPECT_EQ(local.Last().title, ProductTitle());
        // Test never confirms the dialog.
        EXPECT_TRUE(dlg.Cancelled());
    }
}

TEST_F(DatabaseDialog, OkValidatesSilentlyAndKeepsAFailedDialogOpen)
{
    frmDatabaseConnection dlg;
    // Stored relative to the presentation; read back unresolved.
    Edit(dlg, "Provider=SQLite;Data Source=sales.db", "SELECT * FROM Nowhere");
    dlg.show();
    auto* ok = Control<QPushButton>(dlg, "cmdClose");
    ASSERT_TRUE(ok->isEnabled());
    // A failing statement on OK raises the same invalid message as Test, and the dialog stays open
    // and cancelled.
    ok->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("SQL statement is invalid.\r\n"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.Cancelled());

    // A table of the list: OK opens it and shows no success message.
    Control<QRadioButton>(dlg, "optTable")->click();
    auto* list = Control<QComboBox>(dlg, "cmbDataObject");
    list->setCurrentIndex(list->findText("BigOrders"));
    // A successful OK raises no box, so the count stays at the one left by the failure.
    ok->click();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(dlg.Cancelled());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ConnectionName(), "Sales");
    EXPECT_EQ(dlg.ConnectionString(), "Provider=SQLite;Data Source=sales.db");
    // The rate comes back as the 5000 that Edit set.
    EXPECT_EQ(dlg.RefreshRate(), 5000.0);
    EXPECT_EQ(dlg.SQL(), "BigOrders");
}

TEST_F(DatabaseDialog, CancelAndTheCloseBoxLeaveCancelled)
{
    for (const bool closeBox : {false, true}) {
        frmDatabaseConnection dlg;
        Edit(dlg, SalesString(), "Customers");
        dlg.show();
        if (closeBox)
            dlg.close();
        else
            Control<QPushButton>(dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg.Cancelled());
        EXPECT_FALSE(dlg.isVisible());
        // Cancel empties the name while the close box keeps it; the other values stay in both
        // cases.
        EXPECT_EQ(dlg.ConnectionName(), closeBox ? "Sales" : "");
        EXPECT_EQ(dlg.ConnectionString(), SalesString());
        EXPECT_EQ(dlg.SQL(), "Customers");
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST_F(DatabaseDialog, RefreshRateAndItsUpDown)
{
    vb::ScopedLocale english("en_US");
    frmDatabaseConnection dlg;
    auto* box = Control<QLineEdit>(dlg, "txtRefreshRate");
    auto* upDown = Control<UpDownControl>(dlg, "udRefreshRate");

    dlg.SetRefreshRate(70000); // beyond the up-down: the box takes it, the up-down does not
    EXPECT_EQ(box->text(), "70000");
    // The up-down keeps its starting 5000 because it does not take 70000.
    EXPECT_EQ(upDown->Value(), 5000);
    EXPECT_EQ(dlg.RefreshRate(), 70000.0);

    dlg.SetRefreshRate(2500.5); // halves round to the even number
    EXPECT_EQ(box->text(), "2500.5");
    EXPECT_EQ(upDown->Value(), 2500);

    // StepUp adds 100: 2500 becomes 2600, which replaces the box's 2500.5.
    upDown->StepUp();
    EXPECT_EQ(box->text(), "2600");
    box->setText("60000");
    // With 60000 in the box the step leaves the text as it is.
    upDown->StepUp();
    EXPECT_EQ(box->text(), "60000");

    box->setText("later");
    // Text that is not a number reads as 0.
    EXPECT_EQ(dlg.RefreshRate(), 0.0);

    // The thousands separator of the user's region, whichever sign it is; the up-down reads it too.
    box->setText("12,500.5");
    EXPECT_EQ(dlg.RefreshRate(), 12500.5);
    box->setText("5,000");
    // The up-down reads "5,000" as 5000 and steps to 5100, written without grouping.
    upDown->StepUp();
    EXPECT_EQ(box->text(), "5100");
    {
        // In German the dot groups and the comma marks decimals, so "12.500,5" is 12500.5. "1.5"
        // is not grouped in threes and reads as 0.
        vb::ScopedLocale german("de_DE");
        box->setText("12.500,5");
        EXPECT_EQ(dlg.RefreshRate(), 12500.5);
        box->setText("1.5");
        EXPECT_EQ(dlg.RefreshRate(), 0.0);
    }
}

TEST_F(DatabaseDialog, PasswordsAreMaskedOnScreenAndReturnedUnchanged)
{
    frmDatabaseConnection dlg;
    const QString stored = SalesString() + ";Password=s3cret";
    Edit(dlg, stored, "Orders");
    const QString shown = Control<QPlainTextEdit>(dlg, "txtConnectionString")->toPlainText();
    EXPECT_FALSE(shown.contains("s3cret"));
    EXPECT_TRUE(shown.contains("Password=***"));
    EXPECT_TRUE(shown.contains(";\n")) << "one property a line";
    EXPECT_EQ(dlg.ConnectionString(), stored);

    // Quoted passwords with their doubled quotes come back whole, not cut at the first quote.
    for (const char* password : {R"(Password="a""b;c")", R"(PWD={a}}b})", R"(Password='it''s')"}) {
        frmDatabaseConnection quoted;
        const QString withQuotes = SalesString() + ";" + QString::fromUtf8(password);
        Edit(quoted, withQuotes, "Orders");
        EXPECT_EQ(quoted.ConnectionString(), withQuotes) << password;
    }
}

TEST_F(DatabaseDialog, EditPromptsForANewStringOrEditsTheShownOne)
{
    // Shared because the dialog keeps the prompts while the test goes on reading their records.
    auto links = std::make_shared<ScriptedDataLinks>();
    frmDatabaseConnection dlg;
    dlg.SetDataLinks(links);
    dlg.SetActivePresentationName(presentation);
    dlg.SetConnectionName("Sales");
    auto* edit = Control<QPushButton>(dlg, "cmdEditConnectionString");
    auto* list = Control<QComboBox>(dlg, "cmbDataObject");

    // Empty box: a new string is asked for; cancelling changes nothing and says nothing.
    links->answers = {std::nullopt};
    // With the string box empty the dialog asks for a new string instead of editing one.
    edit->click();
    EXPECT_EQ(links->newPrompts, 1);
    EXPECT_EQ(dlg.ConnectionString(), "");
    EXPECT_EQ(boxes.Count(), 0);

    links->answers = {SalesString()};
    // An accepted new string is listed at once and its first object is chosen in table mode, so OK
    // is enabled without a choice by the user.
    edit->click();
    EXPECT_EQ(dlg.ConnectionString(), SalesString());
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(Control<QRadioButton>(dlg, "optTable")->isChecked());
    EXPECT_EQ(list->currentIndex(), 0); // a new connection offers the first object
    EXPECT_TRUE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());

    // Filled box: the shown string is edited; a cancelled edit keeps everything.
    links->answers = {std::nullopt};
    // Now the box is filled, so PromptEdit gets the shown string.
    edit->click();
    EXPECT_EQ(links->edited.last(), SalesString());
    EXPECT_EQ(dlg.ConnectionString(), SalesString());
    EXPECT_EQ(list->count(), 3);

    // An edited string that cannot be opened: shown all the same, with the opening message.
    const QString broken = "Provider=SQLite;Data Source=" + dir.file("no/such/folder/x.db");
    links->answers = {broken};
    // The unopenable string stays in the box although listing it fails.
    edit->click();
    EXPECT_EQ(dlg.ConnectionString(), broken);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while opening database . \r\n"));
    EXPECT_EQ(boxes.Last().style, shell::vbExclamation);
}

TEST_F(DatabaseDialog, LeavingTheStringBoxListsTheOtherDatabase)
{
    frmDatabaseConnection dlg;
    Edit(dlg, SalesString(), "Orders");
    ASSERT_TRUE(ShowActive(dlg));
    auto* box = Control<QPlainTextEdit>(dlg, "txtConnectionString");
    auto* name = Control<QLineEdit>(dlg, "txtConnectionName");
    auto* list = Control<QComboBox>(dlg, "cmbDataObject");

    // Retype replaces the box's text; listing waits until focus leaves the box.
    Retype(box, "Provider=SQLite;Data Source=" + dir.file("stock.db"));
    EXPECT_EQ(list->count(), 3); // nothing happens while typing
    // Moving focus to the name box lists stock.db.
    name->setFocus();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), "Stock");
    // "Orders" is not there: nothing is chosen in its place, and OK waits for a choice.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
    list->setCurrentIndex(0);
    // QComboBox emits activated only on user interaction, not from setCurrentIndex, so it is
    // emitted here by hand; OK follows that signal.
    emit list->activated(0);
    EXPECT_TRUE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());

    // A string that cannot be opened: the opening message, and the focus moves on.
    Retype(box, "Provider=Nobody");
    name->setFocus();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Error while opening database . \r\n"));
    EXPECT_TRUE(name->hasFocus());
}

// The test button reads the statement as the database behind the connection does, and never runs a
// text that it refuses: a dollar quote hiding a second statement is refused and the table stays, a
// ";" inside a dollar quote is one statement.
TEST_F(DatabaseDialog, TestButtonReadsTheStatementAsItsDatabaseDoes)
{
    // One server is shared across tests, so the table is dropped and recreated each time.
    auto& pg = testsupport::SharedPgServer();
    ASSERT_TRUE(pg.Started()) << pg.Error().toStdString();
    // An empty result means the setup statements ran without error.
    ASSERT_EQ(pg.Exec("DROP TABLE IF EXISTS dialog_victim; CREATE TABLE dialog_victim(v int); "
                      "INSERT INTO dialog_victim VALUES (1), (2)"),
              "");
    struct Case {
        const char* sql;
        QString message;
    } cases[] = {
        {"SELECT $q$'$q$ AS v; COMMIT; BEGIN READ WRITE; DROP TABLE dialog_victim; COMMIT; SELECT 'x' AS v; --'",
         "SQL statement is invalid.\r\n"},
        {"WITH d AS (DELETE FROM dialog_victim RETURNING v) SELECT count(*) FROM d", "SQL statement is invalid.\r\n"},
        {"SELECT $$a;b$$ AS v", "SQL statement is validated successfully."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        shell::ScriptedMessageBoxes local;
        frmDatabaseConnection dlg;
        Edit(dlg, pg.ConnectionString(), c.sql);
        ASSERT_TRUE(ShowActive(dlg));
        auto* test = Control<QPushButton>(dlg, "cmdTest");
        // A real mouse click on the shown, active dialog.
        QTest::mouseClick(test, Qt::LeftButton, {}, test->rect().center());
        ASSERT_EQ(local.Count(), 1);
        EXPECT_TRUE(local.Last().text.startsWith(c.message)) << local.Last().text.toStdString();
        // A separate connection checks that both rows remain after every case, so no refused text
        // was run.
        ado::Connection check;
        check.Open(pg.ConnectionString());
        EXPECT_EQ(check.OpenRecordset("SELECT count(*) FROM dialog_victim")->Value(0, 0).toInt(), 2);
    }
}
