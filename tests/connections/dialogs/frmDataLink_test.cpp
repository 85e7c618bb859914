/*
 * Checks the connection-string dialog and the parsing and building behind it. ParseDataLink sorts
 * a string into a kind and its fields. BuildDataLink turns fields back into a string and keeps the
 * keys of the string being edited. frmDataLink moves between the two through its option buttons
 * and boxes. DataLinks shows the dialog as a modal prompt, so the prompt tests queue their clicks
 * with WhenShown before the blocking call. The last test ties the file dialog's filter to the
 * files the data layer maps to the SQLite driver.
 */
#include "connections/dialogs/frmDataLink.h"

#include "connections/dialogs/DataLinks.h"
#include "connections/dialogs/DialogSupport.h"
#include "platform/ado/DriverMap.h"

#include "support/TestSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {

// Runs `action` on the connection-string dialog once it is shown modally.
void WhenShown(std::function<void(frmDataLink&)> action)
{
    // A zero-delay timer fires only once an event loop runs, and here that is the modal dialog's
    // own loop. The action therefore meets a visible dialog, but it must be queued before the
    // blocking prompt call.
    QTimer::singleShot(0, [action] {
        // Only a visible frmDataLink among the top-level widgets is acted on; a hidden one is
        // skipped, and the search stops at the first match.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<frmDataLink*>(w); dlg && dlg->isVisible()) {
                action(*dlg);
                return;
            }
        }
        // When no visible dialog is found, the test is marked as failed instead of the action
        // being silently dropped.
        ADD_FAILURE() << "no connection-string dialog shown";
    });
}

} // namespace

TEST(DataLink, KindOfAString)
{
    struct Case {
        const char* text;
        DataLinkKind kind;
    };
    // An empty string counts as SQLite. A DSN key or the MSDASQL provider means ODBC. A Driver=
    // string, an unknown provider and text with an unterminated quote all fall to Other.
    const Case cases[] = {
        {"", DataLinkKind::SQLite},
        {"Provider=SQLite;Data Source=/d/x.db", DataLinkKind::SQLite},
        {"Data Source=/d/x.sqlite", DataLinkKind::SQLite},
        {"DSN=Sales;UID=ann;PWD=pw", DataLinkKind::Odbc},
        {"Provider=MSDASQL;Data Source=Sales", DataLinkKind::Odbc},
        {"Driver={PostgreSQL Unicode};Server=db", DataLinkKind::Other},
        {"Provider=PostgreSQL;Host=db;Database=sales", DataLinkKind::PostgreSQL},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", DataLinkKind::Other},
        {"Data Source='unterminated", DataLinkKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDataLink(c.text).kind, c.kind) << c.text;
}

TEST(DataLink, BuildsNewStringsAndKeepsUnshownKeysOfEditedOnes)
{
    DataLinkFields pg;
    pg.kind = DataLinkKind::PostgreSQL;
    pg.host = "db.example";
    pg.port = "5433";
    pg.database = "sales";
    pg.user = "ann";
    pg.password = "a;b";
    // The password holds a semicolon, so it is built inside double quotes; parsing the result
    // gives the bare value back.
    const QString built = BuildDataLink(pg);
    EXPECT_EQ(built, "Provider=PostgreSQL;Host=db.example;Port=5433;Database=sales;User ID=ann;Password=\"a;b\"");
    const DataLinkFields back = ParseDataLink(built);
    EXPECT_EQ(back.kind, DataLinkKind::PostgreSQL);
    EXPECT_EQ(back.password, "a;b");
    EXPECT_EQ(back.host, "db.example");

    // Editing keeps the keys the boxes do not show, and the spelling the string uses.
    DataLinkFields odbc = ParseDataLink("dsn=Sales;Connect Timeout=5;Uid=ann;Pwd=old");
    odbc.password = "new";
    odbc.user.clear();
    // Clearing the user drops the Uid key rather than leaving Uid= empty. The lowercase dsn
    // spelling, the Pwd spelling and Connect Timeout all pass through from the original.
    EXPECT_EQ(BuildDataLink(odbc, "dsn=Sales;Connect Timeout=5;Uid=ann;Pwd=old"), "dsn=Sales;Connect Timeout=5;Pwd=new");

    DataLinkFields file;
    file.kind = DataLinkKind::SQLite;
    file.file = "/data/sales.db";
    // A SQLite original without a Provider key gains Provider=SQLite in front, and its Command
    // Timeout stays after the new Data Source.
    EXPECT_EQ(BuildDataLink(file, "Data Source=/old.db;Command Timeout=9"),
              "Provider=SQLite;Data Source=/data/sales.db;Command Timeout=9");
    // Another kind than the original starts afresh.
    EXPECT_EQ(BuildDataLink(file, "DSN=Sales"), "Provider=SQLite;Data Source=/data/sales.db");

    DataLinkFields other;
    other.kind = DataLinkKind::Other;
    other.raw = "Anything=goes";
    // For Other the raw text is the whole result, and the original string is ignored.
    EXPECT_EQ(BuildDataLink(other, "DSN=x"), "Anything=goes");
}

TEST(DataLink, DialogEditsAStringAndHidesItsPassword)
{
    frmDataLink dlg;
    dlg.SetDataSourceNames({"Sales", "Stock"});
    // sslmode has no box in the dialog, yet it must survive the host edit that follows.
    dlg.SetConnectionString("Provider=PostgreSQL;Host=db;Database=sales;User ID=ann;Password=s3cret;sslmode=require");
    auto* password = dlg.findChild<QLineEdit*>("txtPassword");
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("optPostgreSQL")->isChecked());

    auto* host = dlg.findChild<QLineEdit*>("txtHost");
    host->clear();
    QTest::keyClicks(host, "db2");
    EXPECT_EQ(dlg.ConnectionString(),
              "Provider=PostgreSQL;Host=db2;Database=sales;User ID=ann;Password=s3cret;sslmode=require");

    // The raw string shows the password masked and still returns the real one.
    dlg.findChild<QRadioButton*>("optOther")->click();
    // Switching to Other fills the raw box from the current string with the password masked.
    // ConnectionString then puts the real password back.
    auto* raw = dlg.findChild<QPlainTextEdit*>("txtConnectionString");
    EXPECT_FALSE(raw->toPlainText().contains("s3cret"));
    EXPECT_EQ(dlg.ConnectionString(),
              "Provider=PostgreSQL;Host=db2;Database=sales;User ID=ann;Password=s3cret;sslmode=require");

    // Back to a file: an empty file leaves OK disabled.
    dlg.findChild<QRadioButton*>("optSQLite")->click();
    auto* ok = dlg.findChild<QPushButton*>("cmdOK");
    // Leaving a PostgreSQL string for SQLite starts with an empty file box, so OK waits for a
    // file. The result has none of the old keys.
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(dlg.findChild<QLineEdit*>("txtSQLiteFile"), "/data/x.db");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dlg.ConnectionString(), "Provider=SQLite;Data Source=/data/x.db");

    dlg.findChild<QRadioButton*>("optOdbc")->click();
    auto* dsn = dlg.findChild<QComboBox*>("cmbDataSource");
    // The combo holds exactly the names given to SetDataSourceNames. Choosing the second name
    // gives a bare DSN=Stock.
    EXPECT_EQ(dsn->count(), 2);
    dsn->setCurrentIndex(1);
    EXPECT_EQ(dlg.ConnectionString(), "DSN=Stock");
}

TEST(DataLink, PromptEditChangesTheStringOnlyWhenConfirmed)
{
    DataLinks links;
    QString connectionString = "DSN=Sales;UID=ann;PWD=pw";
    // Cancel runs first, so OK is tried on the untouched original string; a cancelled edit must
    // not change it.
    for (const char* button : {"cmdCancel", "cmdOK"}) {
        WhenShown([button](frmDataLink& dlg) {
            auto* user = dlg.findChild<QLineEdit*>("txtOdbcUser");
            user->clear();
            QTest::keyClicks(user, "bob");
            dlg.findChild<QPushButton*>(button)->click();
        });
        // PromptEdit blocks until the queued action clicks a button. It returns true only for OK
        // and writes the new string into its argument.
        const bool confirmed = links.PromptEdit(connectionString);
        EXPECT_EQ(confirmed, QString(button) == "cmdOK");
        EXPECT_EQ(connectionString, confirmed ? "DSN=Sales;UID=bob;PWD=pw" : "DSN=Sales;UID=ann;PWD=pw");
    }

    WhenShown([](frmDataLink& dlg) { dlg.findChild<QPushButton*>("cmdCancel")->click(); });
    EXPECT_EQ(links.PromptNew(), std::nullopt);
}

TEST(DataLink, TheFileDialogOffersExactlyTheFilesTheDataLayerOpensAsSQLite)
{
    frmDataLink dlg;
    FileRequest asked;
    // The chooser is replaced, so no real file dialog opens; it records the request and answers
    // with an empty name, as a cancel would.
    dlg.SetFileChooser([&](QWidget*, const FileRequest& r) {
        asked = r;
        return QString();
    });
    dlg.findChild<QRadioButton*>("optSQLite")->click();
    dlg.findChild<QPushButton*>("cmdBrowseSQLite")->click();
    // The patterns are taken from between the first pair of parentheses in the filter; for
    // example, "Files (*.db *.sqlite)" gives "*.db *.sqlite".
    const QString offered = asked.filter.section(u'(', 1).section(u')', 0, 0);
    ASSERT_FALSE(offered.isEmpty()) << asked.filter.toStdString();
    for (const QString& pattern : offered.split(u' ', Qt::SkipEmptyParts)) {
        // Each pattern loses its leading character, so "*.db" becomes /data/shop.db. Both the
        // driver map and ParseDataLink must read that path as SQLite.
        const QString file = "/data/shop" + pattern.mid(1);
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(ado::MapConnectionString("Data Source=" + file).qtDriver, "QSQLITE");
        EXPECT_EQ(ParseDataLink("Data Source=" + file).kind, DataLinkKind::SQLite);
    }
    // .db3 is checked on its own, whatever the filter offers.
    EXPECT_EQ(ado::MapConnectionString("Data Source=/data/shop.db3").qtDriver, "QSQLITE");
}
