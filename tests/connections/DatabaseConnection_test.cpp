/*
 * Tests database connections against a temporary SQLite file built in SetUp, with a presentation
 * path in the same folder so that relative data sources resolve next to it. Each test builds a
 * tab-separated tag through Shop or Make and drives the connection in the order OpenConnection,
 * OpenRecordset, CloseConnection. It then reads the records held in memory through
 * GetValueDatabase and RecordCount. Failures are checked by own error number and message: 4 on
 * open, 6 on read and 8 on requery. Timing tests pin the clock with ScopedClock, and re-entry
 * tests install a DoEvents hook that TearDown clears.
 */
#include "ConnectionTestSupport.h"
#include "connections/DoEvents.h"
#include "platform/vb/Clock.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "services/modGraph.h"
#include "support/OdbcSandbox.h"

#include <QDir>

using namespace grenlow;
using namespace connectiontest;
using testsupport::TempDir;

namespace {

class DatabaseConnection : public ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them, around
    // SetUp and TearDown.
    testsupport::GlobalStateGuard globals;
protected:
    void SetUp() override
    {
        db = dir.file("shop.db");
        // The apple row has a NULL note, which the placeholder test reads. The table whose name
        // has a space checks that table names are quoted.
        RunSql(db, {"CREATE TABLE items (name TEXT, price REAL, note TEXT)",
                    "INSERT INTO items VALUES ('apple', 1.5, NULL)", "INSERT INTO items VALUES ('pear', 2, 'ripe')",
                    "CREATE TABLE \"odd name\" (x INTEGER)", "INSERT INTO \"odd name\" VALUES (42)"});
        // The presentation file is never created; only its folder is used, as the base of relative
        // data sources such as shop.db.
        presentation = dir.file("talk.pptx");
    }
    // Clears any hook a test left behind, because each hook's lambda captures that test's locals.
    void TearDown() override { SetDoEventsHook({}); }

    // A database connection whose data source is relative to the presentation.
    std::shared_ptr<clsConnection> Shop(const QString& sql, bool designMode = true, const QString& rate = "5000")
    {
        // Fields in order: kind 1, the name Shop, the connection string, a statement or table
        // name, a star, and the refresh rate in ms that the Requery tests count against.
        return Make(QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\t%1\t*\t%2\t").arg(sql, rate),
                    presentation, designMode);
    }

    TempDir dir;
    QString db;
    QString presentation;
};

} // namespace

TEST_F(DatabaseConnection, StatementsAndTableNamesAreReadIntoMemory)
{
    struct Case {
        const char* sql;
        const char* column;
        const char* first;
    } cases[] = {
        {"SELECT name, price FROM items ORDER BY name", "name", "apple"},
        {"  select name from items order by name desc", "name", "pear"},
        {"SELECT\nname FROM items ORDER BY name", "name", "apple"}, // any white space after the keyword
        {"items", "price", "1.5"},
        {"odd name", "x", "42"}, // a name is quoted, never pasted into the statement
        {"WITH cheap AS (SELECT * FROM items WHERE price < 2) SELECT name FROM cheap", "name", "apple"},
        {"(SELECT name FROM items ORDER BY name DESC)", "name", "pear"},
        {"-- the fruit\nSELECT name FROM items ORDER BY name", "name", "apple"},
        {"/* fruit */ SELECT name FROM items ORDER BY name;", "name", "apple"},
    };
    // Each text is either a statement or a bare table name. 'items' reads the whole table, and
    // 'odd name' gives its single value 42.
    for (const auto& k : cases) {
        auto c = Shop(QString::fromUtf8(k.sql));
        OpenAndRead(*c);
        EXPECT_TRUE(c->ConnectionReady()) << k.sql;
        EXPECT_EQ(c->GetValueDatabase(1, k.column, DisplayType::Value), QString::fromUtf8(k.first)) << k.sql;
    }
}

TEST_F(DatabaseConnection, RecordsStayReadableAfterTheDatabaseIsGone)
{
    auto c = Shop("items");
    OpenAndRead(*c);
    // Removing the file after CloseConnection shows that the read copied the records into memory.
    ASSERT_TRUE(QFile::remove(db));
    EXPECT_EQ(c->RecordCount(), 2.0);
    EXPECT_EQ(c->GetValueDatabase(2, "note", DisplayType::Value), "ripe");
    // With warnings in design mode, a NULL field reads as the [Empty] placeholder instead of as
    // empty text.
    EXPECT_EQ(c->GetValueDatabase(1, "note", DisplayType::Value, true), "[Empty]");
}

TEST_F(DatabaseConnection, ATableNameThatIsNoTableFailsTheRead)
{
    struct Case {
        const char* sql;
    } cases[] = {
        {"items; DROP TABLE items"},
        {"SELECT name FROM nowhere"},
    };
    for (const auto& k : cases) {
        auto c = Shop(QString::fromUtf8(k.sql));
        c->OpenConnection();
        // The text with a semicolon is looked up as a table name, not run, so the read fails with
        // own error 6.
        ExpectOwnError([&] { c->OpenRecordset(); }, 6, {"Error while reading database Shop. \r\n"});
        EXPECT_FALSE(c->IsOpen()) << k.sql;
        EXPECT_EQ(c->GetValueDatabase(1, "name", DisplayType::Value), "") << k.sql;
        c->CloseConnection();
    }
    // The table is still there.
    auto c = Shop("items");
    // Two records show that the DROP in the first case never ran.
    OpenAndRead(*c);
    EXPECT_EQ(c->RecordCount(), 2.0);
}

TEST_F(DatabaseConnection, ADatabaseThatCannotBeOpenedSaysWhichAndWhy)
{
    auto c = Make("1\tRemote\tProvider=NoSuchProvider;Data Source=x;Password=s3cret\titems\t*\t0\t", presentation);
    // The message names the connection, and the check below makes sure that it does not echo the
    // password from the connection string.
    const auto e = ExpectOwnError([&] { c->OpenConnection(); }, 4, {"Error while opening database Remote. \r\n"});
    EXPECT_FALSE(e.Description().contains("s3cret"));
    EXPECT_FALSE(c->IsOpen());
    c->OpenRecordset(); // nothing to read, nothing raised
    EXPECT_EQ(c->RecordCount(), 0.0);

    // A data source in a folder that does not exist also fails at open, with the same number 4.
    auto missingFolder = Make("1\tShop\tProvider=SQLite;Data Source=no/such/folder/x.db\titems\t*\t0\t", presentation);
    ExpectOwnError([&] { missingFolder->OpenConnection(); }, 4, {"Shop"});
}

TEST_F(DatabaseConnection, TheTraceNeverShowsThePassword)
{
    TempDir addin;
    // Traces go as .dbg files into the folder of this library path, so a fresh TempDir holds only
    // this test's trace.
    SetAddinLibraryPath(addin.file("libGL2003.so"));
    DebugLogEnabled = true;
    auto c = Make("1\tShop\tProvider=SQLite;Data Source=" + db + ";Password=s3cret\titems\t*\t0\t", presentation);
    try {
        OpenAndRead(*c);
    } catch (const vb::VbError&) {
        // Whether the provider takes a password does not matter here.
    }

    const QStringList traces = QDir(addin.path()).entryList({"*.dbg"});
    ASSERT_EQ(traces.size(), 1);
    const QString trace = QString::fromUtf8(testsupport::ReadFile(addin.file(traces.first())));
    EXPECT_TRUE(trace.contains("Open database connection")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("s3cret")) << trace.toStdString();
}

// Malformed strings too: the trace shows no part of a password, whether the string is taken for a
// path (a folder put in front of it), quoted or braced without an end, or a password stands on its own.
TEST_F(DatabaseConnection, TheTraceNeverShowsAPasswordHoweverTheStringIsMalformed)
{
    TempDir addin;
    SetAddinLibraryPath(addin.file("libGL2003.so"));
    DebugLogEnabled = true;
    // Each string is broken in a different way: a quote or brace without an end, a doubled quote,
    // an escaped closing brace, spaces around a key, no key, or no separator. No part of the
    // password may appear for any of them.
    const QString cases[] = {
        "Password=s3cret;;;=;Provider",
        "Password=s3cret",
        "  Password  =  s3cret  ;Provider=SQLite",
        "Provider=SQLite;Data Source=" + db + ";Pwd = 's3;cret'",
        "Provider=SQLite;Data Source=" + db + ";PASSWORD=\"a\"\"s3;cret\"",
        "Provider=SQLite;Data Source=" + db + ";Password='s3;cret",
        "Provider=SQLite;Data Source=" + db + ";s3cret",
        "Provider=SQLite;Data Source=" + db + ";=s3cret",
        "Provider=SQLite;Data Source=" + db + ";Password s3cret",
        "Driver={SQLite3};Database=" + db + ";PWD={s3}}cret}",
        "Driver={SQLite3};Database=" + db + ";PWD={s3;cret",
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Jet OLEDB:Database Password=s3cret",
        "[GRENLOWFOLDER]/x.db;Password=s3cret",
        "x.db;Password=s3cret;",
        ";;Password=s3cret;;",
    };
    for (const QString& cs : cases) {
        SCOPED_TRACE(cs.toStdString());
        auto c = Make("1\tShop\t" + cs + "\titems\t*\t0\t", presentation);
        try {
            OpenAndRead(*c);
        } catch (const vb::VbError& e) {
            // The descriptions of errors raised for a broken string are checked too, because they
            // could carry the string.
            EXPECT_FALSE(e.Description().contains("cret")) << e.Description().toStdString();
        }
    }
    const QStringList traces = QDir(addin.path()).entryList({"*.dbg"});
    ASSERT_EQ(traces.size(), 1);
    const QString trace = QString::fromUtf8(testsupport::ReadFile(addin.file(traces.first())));
    // One entry per case shows that every string reached the open step and was written without the
    // password.
    EXPECT_EQ(trace.count("Open database connection"), int(std::size(cases))) << trace.toStdString();
    EXPECT_FALSE(trace.contains("cret")) << trace.toStdString();
}

TEST_F(DatabaseConnection, RequeryIsDueByTheRefreshRateOutsideDesignMode)
{
    // Fixed at 10:00:00 so that every elapsed time below is exact.
    vb::ScopedClock clock(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)));
    auto run = Shop("SELECT price FROM items WHERE name = 'apple'", false);
    auto design = Shop("SELECT price FROM items WHERE name = 'apple'", true);
    OpenAndRead(*run);
    OpenAndRead(*design);
    auto price = [](clsConnection& c) { return c.GetValueDatabase(1, "price", DisplayType::Value); };
    auto setPrice = [&](const char* p) { RunSql(db, {QStringLiteral("UPDATE items SET price = %1 WHERE name = 'apple'").arg(p)}); };

    setPrice("3");
    run->Requery(); // the first timed read: the last one counts as midnight
    design->Requery();
    EXPECT_EQ(price(*run), "3");
    EXPECT_EQ(price(*design), "1.5"); // design mode: only forced reads
    design->Requery(true);
    EXPECT_EQ(price(*design), "3");

    setPrice("4");
    clock.Advance(4000);
    run->Requery();
    EXPECT_EQ(price(*run), "3"); // 4000 ms < 5000 ms
    run->Requery(true);
    EXPECT_EQ(price(*run), "4");

    setPrice("5");
    // Together with the 100 ms added next, this shows that at a 5000 ms rate a read comes due
    // between 4700 and 4800 ms.
    clock.Advance(4700);
    EXPECT_FALSE(run->Requery()); // 4700 ms after the last read
    EXPECT_EQ(price(*run), "4");
    clock.Advance(100);
    EXPECT_TRUE(run->Requery()); // 4800 ms: a timer's tick at the rate may come a little early
    EXPECT_EQ(price(*run), "5");
}

TEST_F(DatabaseConnection, RequeryAcrossMidnightAndRightAfterIt)
{
    // Times are kept as time of day, so 00:00:03 is only 3 s after the midnight that a first read
    // counts from.
    vb::ScopedClock clock(QDateTime(QDate(2024, 5, 1), QTime(0, 0, 3)));
    auto c = Shop("SELECT price FROM items WHERE name = 'apple'", false);
    OpenAndRead(*c);
    RunSql(db, {"UPDATE items SET price = 7 WHERE name = 'apple'"});
    c->Requery();
    EXPECT_EQ(c->GetValueDatabase(1, "price", DisplayType::Value), "1.5"); // 3 s after midnight: not due yet

    clock.Set(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    c->Requery();
    EXPECT_EQ(c->GetValueDatabase(1, "price", DisplayType::Value), "7");
    RunSql(db, {"UPDATE items SET price = 8 WHERE name = 'apple'"});
    // The time of day drops below the last read's 23:59:59, and the read happens although only 2 s
    // passed, less than the 5000 ms rate.
    clock.Set(QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1)));
    c->Requery();
    EXPECT_EQ(c->GetValueDatabase(1, "price", DisplayType::Value), "8");
}

TEST_F(DatabaseConnection, AFailedRequeryRaisesAndKeepsTheTimeOfTheAttempt)
{
    vb::ScopedClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0)));
    auto c = Shop("items", false);
    OpenAndRead(*c);
    // Dropping the table makes the timed requery fail at its read.
    RunSql(db, {"DROP TABLE items"});
    ExpectOwnError([&] { c->Requery(); }, 8, {"Error requerying database Shop. \r\n"});
    // LastRequery is in seconds since midnight: 12 h is 43200, the time of the failed attempt.
    EXPECT_FLOAT_EQ(c->LastRequery(), 12 * 3600.0f);
    EXPECT_TRUE(c->ConnectionReady()); // the database connection was closed again
}

TEST_F(DatabaseConnection, HostEventsDuringAReadCannotStartASecondOne)
{
    // A statement slow enough that the wait pumps host events.
    const QString slow = "SELECT name, (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 3000000) SELECT count(*) FROM n) AS c FROM items ORDER BY name";
    auto c = Shop(slow, false);
    OpenAndRead(*c);
    int pumped = 0;
    QStringList seen;
    // Called for each event pumped inside the read. Each nested forced Requery has to return
    // without reading, and each lookup has to see the earlier records.
    SetDoEventsHook([&] {
        ++pumped;
        c->Requery(true); // skipped while the read runs
        seen << c->GetValueDatabase(1, "name", DisplayType::Value);
    });
    // Changed before the outer read, so only that read can bring apricot.
    RunSql(db, {"UPDATE items SET name = 'apricot' WHERE name = 'apple'"});
    c->Requery(true);
    SetDoEventsHook({});
    ASSERT_GT(pumped, 0);
    for (const QString& s : seen)
        EXPECT_EQ(s, "apple"); // the records of the last complete read
    EXPECT_EQ(c->GetValueDatabase(1, "name", DisplayType::Value), "apricot");
}

TEST_F(DatabaseConnection, AHostEventThatDropsTheConnectionDuringAReadLeavesItAliveUntilTheReadReturns)
{
    const QString slow = "SELECT name, (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 3000000) SELECT count(*) FROM n) AS c FROM items ORDER BY name";
    auto c = Shop(slow, false);
    clsConnection* raw = c.get();
    // The weak pointer watches the object's lifetime without keeping it alive, and raw allows
    // calls after c is reset.
    const std::weak_ptr<clsConnection> watch = c;
    raw->OpenConnection();
    bool aliveAfterDrop = false;
    SetDoEventsHook([&] {
        // Only the first pumped event drops the outside reference.
        if (!c)
            return;
        c.reset(); // the page or presentation that held it lets it go
        // True here means that some reference other than c keeps the object alive while
        // OpenRecordset runs.
        aliveAfterDrop = !watch.expired();
    });
    raw->OpenRecordset();
    SetDoEventsHook({});
    ASSERT_FALSE(c);
    EXPECT_TRUE(aliveAfterDrop);
    EXPECT_TRUE(watch.expired()); // released once the read returned
}

TEST_F(DatabaseConnection, ARelativeDatabaseFileIsFoundNextToTheDeckWhateverTheWorkingFolder)
{
    TempDir elsewhere;
    // A decoy with the same name in the working folder would give 'decoy' if the relative path
    // were resolved against that folder.
    testsupport::RunSql(elsewhere.file("shop.db"), {"CREATE TABLE items (name TEXT)", "INSERT INTO items VALUES ('decoy')"});
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The ODBC case needs the SQLite ODBC driver that the shared sandbox provides.
    auto& odbc = testsupport::SharedOdbcSandbox();
    ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
    const QString viaOdbc = QStringLiteral("Driver={%1};Database=shop.db").arg(odbc.SqliteDriverName());
    // Key case, spaces around keys and separators, a quoted value and a missing Provider are all
    // accepted.
    for (const QString& cs : {QStringLiteral("Provider=SQLite; Data Source=shop.db"), QStringLiteral("provider = SQLite ; data source = 'shop.db'"),
                              QStringLiteral("Data Source = shop.db"), viaOdbc}) {
        auto c = Make(QStringLiteral("1\tShop\t%1\tSELECT name FROM items ORDER BY name\t*\t0\t").arg(cs), presentation);
        OpenAndRead(*c);
        EXPECT_EQ(c->GetValueDatabase(1, "name", DisplayType::Value), "apple") << cs.toStdString();
    }
    QDir::setCurrent(before);
}

TEST_F(DatabaseConnection, ABatchInTheStoredStatementIsRefusedAndNothingIsWritten)
{
    // Both are refused at the read: a second statement after a semicolon, and a WITH clause that
    // ends in DELETE.
    for (const char* sql : {"SELECT name FROM items; DROP TABLE items", "WITH x AS (SELECT 1) DELETE FROM items"}) {
        auto c = Shop(QString::fromUtf8(sql));
        c->OpenConnection();
        ExpectOwnError([&] { c->OpenRecordset(); }, 6, {"Error while reading database Shop. \r\n"});
        c->CloseConnection();
    }
    auto c = Shop("items");
    OpenAndRead(*c);
    // Two records show that neither refused text wrote anything.
    EXPECT_EQ(c->RecordCount(), 2.0);
}

// A chart keeps what it shows while its source has never been read: the connection tells a source
// that could not be read from one that gave no records.
TEST_F(DatabaseConnection, AChartSourceHasDataOnlyOnceAReadSucceeded)
{
    auto failing = Shop("SELECT * FROM nothere");
    failing->OpenConnection();
    EXPECT_THROW(failing->OpenRecordset(), vb::VbError);
    // HasData tells whether a read succeeded, not whether records exist.
    EXPECT_FALSE(ConnectionGraphSource<clsConnection>(*failing).HasData());

    auto empty = Shop("SELECT * FROM items WHERE 0");
    OpenAndRead(*empty);
    EXPECT_EQ(empty->RecordCount(), 0.0);
    // Zero records after a successful read still count as data.
    EXPECT_TRUE(ConnectionGraphSource<clsConnection>(*empty).HasData());
}
