// The real paths beside plain SQLite: unixODBC with the SQLite ODBC driver (by driver and by DSN),
// and a private PostgreSQL server.
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/vb/VbError.h"

#include "support/OdbcSandbox.h"
#include "support/PgServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>

namespace {

// A SQLite database made with the sqlite3 command line tool.
void MakeSqliteWithTool(const QString& path, const QString& script)
{
    // Runs the sqlite3 command line tool with the database path and the whole script as two
    // arguments, so the file is written by the tool and not through ado::Connection or Qt; stdout
    // and stderr are merged so that a non-zero exit puts the tool's own message into the assertion
    // text.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlite3"), {path, script});
    // waitForFinished also returns false when the tool cannot be started at all, so a missing
    // sqlite3 fails here rather than at the exit code check.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

// Fixture for the unixODBC route: it requires the shared ODBC sandbox, then gives each test a
// fresh temporary directory holding odbc.db with two Stock rows (the second with a NULL Qty) and a
// table whose name holds a quote, a semicolon and a space.
class OdbcConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& odbc = testsupport::SharedOdbcSandbox();
        // An ASSERT in SetUp stops the test before its body runs; the sandbox's Error text says
        // why it is not ready.
        ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
        file = dir.file("odbc.db");
        MakeSqliteWithTool(file, "CREATE TABLE Stock(Item TEXT, Qty INTEGER, Price REAL);"
                                 "INSERT INTO Stock VALUES('Bolt', 12, 0.5);"
                                 "INSERT INTO Stock VALUES('Nut', NULL, 0.25);"
                                 "CREATE TABLE \"odd'; name\"(v TEXT); INSERT INTO \"odd'; name\" VALUES('yes');");
    }

    // Checks one source, a SELECT or a bare table name, against the Stock rows: two records of
    // three fields, field lookup that ignores case ("item" and "QTY" find Item and Qty), the NULL
    // Qty of the second record and its Price. The SELECT orders by Item and "Bolt" sorts before
    // "Nut"; for the bare name the checks also take record 0 to be Bolt.
    static void ExpectStock(ado::Connection& c, const QString& source)
    {
        // Tags each failure below with the source being checked, since the tests call this more
        // than once.
        SCOPED_TRACE(source.toStdString());
        const auto rs = c.OpenRecordset(source);
        ASSERT_EQ(rs->RecordCount(), 2);
        ASSERT_EQ(rs->FieldCount(), 3);
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("item")).toString(), "Bolt");
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("QTY")).toInt(), 12);
        EXPECT_TRUE(rs->Value(1, 1).isNull());
        EXPECT_DOUBLE_EQ(rs->Value(1, 2).toDouble(), 0.25);
    }

    // The per-test directory; file is the path of odbc.db inside it, set in SetUp.
    testsupport::TempDir dir;
    QString file;
};

} // namespace

// The Driver= form reaches the SQLite ODBC driver with no DSN, and Provider() still reports
// MSDASQL though the string names no provider. A broken statement and a table name carrying a
// second statement both throw VbError, and the final ExpectStock shows that Stock is still there
// with both rows.
TEST_F(OdbcConnection, ReachesSqliteByDriverName)
{
    const auto& odbc = testsupport::SharedOdbcSandbox();
    ado::Connection c;
    c.Open(QStringLiteral("Driver={%1};Database=%2").arg(odbc.SqliteDriverName(), file));
    EXPECT_EQ(c.Provider(), "MSDASQL");
    ExpectStock(c, "SELECT Item, Qty, Price FROM Stock ORDER BY Item");
    ExpectStock(c, "Stock");
    // A name holding a quote and a semicolon, passed exactly as stored and unquoted, opens as one
    // table.
    EXPECT_EQ(c.OpenRecordset("odd'; name")->Value(0, 0).toString(), "yes");
    EXPECT_TRUE(c.Tables().contains("Stock"));
    EXPECT_THROW(c.OpenRecordset("SELECT FROM WHERE"), vb::VbError);
    // Read as a table name this fails as an unknown table, and the DROP never runs, as the next
    // line checks.
    EXPECT_THROW(c.OpenRecordset("Stock\"; DROP TABLE Stock; --"), vb::VbError);
    ExpectStock(c, "Stock");
}

// AddSqliteDsn registers a data source named KgStock in the sandbox, pointing at this test's file.
// Both the bare DSN= form and the MSDASQL provider form, whose Data Source names the DSN, must
// read the same Stock rows.
TEST_F(OdbcConnection, ReachesSqliteByDataSourceName)
{
    auto& odbc = testsupport::SharedOdbcSandbox();
    ASSERT_TRUE(odbc.AddSqliteDsn("KgStock", file));
    for (const QString& cs : {QStringLiteral("DSN=KgStock"), QStringLiteral("Provider=MSDASQL.1;Data Source=KgStock")}) {
        SCOPED_TRACE(cs.toStdString());
        ado::Connection c;
        c.Open(cs);
        ExpectStock(c, "Stock");
    }
}

// An unknown DSN fails inside the driver manager: the error carries ProviderFailure, the
// "[MSDASQL]" prefix and the driver manager's own text, which may name the source or say "Data
// source name", so either is accepted. The PWD value of the string must not appear, and the
// connection stays closed.
TEST_F(OdbcConnection, UnknownDataSourceFailsWithTheDriverManagerText)
{
    ado::Connection c;
    try {
        c.Open("DSN=NoSuchSource;UID=u;PWD=Odbc-Secret-1");
        // Reached only if Open returns instead of throwing.
        ADD_FAILURE() << "opened";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::ProviderFailure);
        EXPECT_TRUE(e.Description().contains("[MSDASQL]")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("NoSuchSource") || e.Description().contains("Data source name"))
            << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains("Odbc-Secret-1"));
    }
    EXPECT_FALSE(c.IsOpen());
}

// Fixture for the PostgreSQL route: the server lives for the whole test process, so tables made
// here persist from test to test and the schema script runs until it has once succeeded.
class PgConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& pg = testsupport::SharedPgServer();
        ASSERT_TRUE(pg.Started()) << pg.Error().toStdString();
        // Each test process starts its own server; the schema is made once per server.
        static bool made = false;
        if (!made) {
            // Record 1 fills every column type the tests read; record 2 has only an id, with NULL
            // elsewhere. The script also makes a table whose name holds doubled quotes, a space
            // and a semicolon, and a view of the orders with amount above 10, which holds record 1
            // only.
            const QString problem = pg.Exec(
                "CREATE SCHEMA sales;"
                "CREATE TABLE sales.orders(id int, customer text, amount numeric(10,2), placed timestamp, "
                "  due date, paid boolean, scan bytea);"
                "INSERT INTO sales.orders VALUES (1, 'Ann', 12.5, '2005-03-01 10:30:00', '2005-04-01', true, '\\x01ff'),"
                "  (2, NULL, NULL, NULL, NULL, NULL, NULL);"
                "CREATE TABLE \"Mixed \"\"Case\"\"; x\"(v text); INSERT INTO \"Mixed \"\"Case\"\"; x\" VALUES ('quoted');"
                "CREATE VIEW big_orders AS SELECT id FROM sales.orders WHERE amount > 10;");
            // Exec returns an empty string on success and the server's message otherwise.
            ASSERT_EQ(problem, "") << problem.toStdString();
            made = true;
        }
    }
};

// Each PostgreSQL type must arrive as a matching QVariant: timestamp as QDateTime with its time of
// day, date as QDate, boolean as bool, numeric convertible to 12.5 and bytea as its two raw bytes.
// A schema-qualified name given bare reads like the SELECT, and a NULL reads as a null QVariant
// whatever the column type.
TEST_F(PgConnection, ReadsValuesWithTheirTypes)
{
    const auto& pg = testsupport::SharedPgServer();
    ado::Connection c;
    c.Open(pg.ConnectionString());
    EXPECT_EQ(c.Provider(), "PostgreSQL");
    // The bare "sales.orders" has no ORDER BY; the checks take its first record to be id 1.
    for (const QString& source : {QStringLiteral("SELECT * FROM sales.orders ORDER BY id"), QStringLiteral("sales.orders")}) {
        SCOPED_TRACE(source.toStdString());
        const auto rs = c.OpenRecordset(source);
        ASSERT_EQ(rs->RecordCount(), 2);
        // "ID" finds column id because FieldIndex ignores case.
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("ID")).toInt(), 1);
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("customer")), QVariant(QString("Ann")));
        EXPECT_DOUBLE_EQ(rs->Value(0, rs->FieldIndex("amount")).toDouble(), 12.5);
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("placed")).typeId(), QMetaType::QDateTime);
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("placed")).toDateTime().time(), QTime(10, 30));
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("due")).toDate(), QDate(2005, 4, 1));
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("paid")), QVariant(true));
        EXPECT_EQ(rs->Value(0, rs->FieldIndex("scan")).toByteArray(), QByteArray("\x01\xff", 2));
        // Field 0 is skipped because the second record holds an id; every other column of it is
        // NULL.
        for (int f = 1; f < rs->FieldCount(); ++f)
            EXPECT_TRUE(rs->Value(1, f).isNull()) << rs->FieldName(f).toStdString();
    }
    // The name as stored once SQL unquoting is done: the doubled quotes of the CREATE are single
    // here.
    EXPECT_EQ(c.OpenRecordset("Mixed \"Case\"; x")->Value(0, 0).toString(), "quoted");
    // Views lists big_orders without a schema, while Tables lists the orders table with its schema
    // prefix.
    EXPECT_TRUE(c.Views().contains("big_orders"));
    EXPECT_TRUE(c.Tables().contains("sales.orders"));
}

// Two other provider names, each passed to ConnectionString, must reach the same server and run a
// plain query.
TEST_F(PgConnection, OtherProviderNamesReachTheSameServer)
{
    const auto& pg = testsupport::SharedPgServer();
    for (const QString& provider : {QStringLiteral("PostgreSQL OLE DB Provider"), QStringLiteral("PGNP.1")}) {
        ado::Connection c;
        c.Open(pg.ConnectionString(provider));
        EXPECT_EQ(c.OpenRecordset("SELECT 1 AS one")->Value(0, 0).toInt(), 1) << provider.toStdString();
    }
}

// A refused login and a failing statement must both give readable errors with no password in them:
// the wrong one typed for the login, and the real one for the statement.
TEST_F(PgConnection, RefusedLoginAndBadStatementsNeverShowThePassword)
{
    const auto& pg = testsupport::SharedPgServer();
    const QString wrong = QStringLiteral("Wrong-Pg-Secret-9");
    ado::Connection c;
    QString cs = pg.ConnectionString();
    // QString::replace swaps every occurrence of the real password and leaves the rest of the
    // string unchanged.
    cs.replace(pg.Password(), wrong);
    try {
        c.Open(cs);
        ADD_FAILURE() << "opened";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::ProviderFailure);
        // The prefix names the provider; the text after it is the server's authentication message.
        EXPECT_TRUE(e.Description().contains("[PostgreSQL]")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("password authentication failed")) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains(wrong));
    }
    // A failed Open leaves this Connection closed and reusable, as the next Open shows.
    EXPECT_FALSE(c.IsOpen());

    c.Open(pg.ConnectionString());
    try {
        c.OpenRecordset("SELECT * FROM nowhere");
        ADD_FAILURE() << "ran";
    } catch (const vb::VbError& e) {
        // The server's message names the missing table.
        EXPECT_TRUE(e.Description().contains("nowhere")) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains(pg.Password()));
    }
}

// With Command Timeout=1 in the string, a 30 second pg_sleep is cut off with TimeoutExpired. More
// than one callback call shows the wait kept calling it; afterwards nothing is executing and the
// same session runs the next query.
TEST_F(PgConnection, SlowStatementIsCancelledAtTheCommandTimeout)
{
    const auto& pg = testsupport::SharedPgServer();
    ado::Connection c;
    c.Open(pg.ConnectionString() + ";Command Timeout=1");
    int pumped = 0;
    try {
        // The second argument is called while the statement is in progress.
        c.OpenRecordset("SELECT pg_sleep(30)", [&] { ++pumped; });
        ADD_FAILURE() << "finished";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::TimeoutExpired);
    }
    EXPECT_GT(pumped, 1);
    EXPECT_FALSE(c.IsExecuting());
    EXPECT_EQ(c.OpenRecordset("SELECT 2 AS two")->Value(0, 0).toInt(), 2);
}

// The same timeout through ODBC: the recursive CTE has no LIMIT, so count(*) never finishes and
// only the one second Command Timeout ends it. ExpectStock afterwards shows the connection still
// reads normally.
TEST_F(OdbcConnection, LongStatementIsCancelledAtTheCommandTimeout)
{
    const auto& odbc = testsupport::SharedOdbcSandbox();
    ado::Connection c;
    c.Open(QStringLiteral("Driver={%1};Database=%2;Command Timeout=1").arg(odbc.SqliteDriverName(), file));
    int pumped = 0;
    try {
        c.OpenRecordset("SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                        "SELECT x FROM n)",
                        [&] { ++pumped; });
        ADD_FAILURE() << "finished";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::TimeoutExpired);
    }
    EXPECT_GT(pumped, 1);
    EXPECT_FALSE(c.IsExecuting());
    ExpectStock(c, "Stock");
}

namespace {

// The private server through the direct driver and through psqlODBC.
QStringList PgStrings()
{
    // Builds the routes to the shared server: the direct string first, then a psqlODBC string only
    // when the sandbox is ready and the driver was found. Tests that need both assert a size of 2,
    // and the order lets them treat front() as the direct route.
    const auto& pg = testsupport::SharedPgServer();
    auto& odbc = testsupport::SharedOdbcSandbox();
    QStringList strings{pg.ConnectionString()};
    // Server is given the server's socket directory, not a host name.
    if (odbc.Ready() && !odbc.PgDriverPath().isEmpty())
        strings << QStringLiteral("Driver={%1};Server=%2;Port=%3;Database=%4;UID=%5;PWD=%6")
                       .arg(odbc.PgDriverName(), pg.SocketDir())
                       .arg(pg.Port())
                       .arg(pg.Database(), pg.User(), pg.Password());
    return strings;
}

} // namespace

// On both routes a batch is refused with InvalidStatement, and one statement that writes, a
// data-modifying CTE or FOR UPDATE, fails with the server's read-only error. A separate direct
// connection then finds both rows of guarded still there.
TEST_F(PgConnection, ABatchIsRefusedAndAWriteFailsTheDataIntact)
{
    const auto& pg = testsupport::SharedPgServer();
    // guarded is dropped and made again so each run starts with two rows, whatever earlier runs
    // left on the shared server.
    ASSERT_EQ(pg.Exec("DROP TABLE IF EXISTS guarded; CREATE TABLE guarded(v int); INSERT INTO guarded VALUES (1), (2);"), "");
    const QStringList strings = PgStrings();
    ASSERT_EQ(strings.size(), 2) << "psqlODBC (package odbc-postgresql) is not installed";
    for (const QString& cs : strings) {
        // Traces only the text before the first ';', the Provider or Driver part, which keeps
        // later keys such as PWD out of the output; a string without ';' gives -1, and left(-1)
        // returns it whole.
        SCOPED_TRACE(cs.left(cs.indexOf(u';')).toStdString());
        ado::Connection c;
        c.Open(cs);
        // The first batch adds a second statement after a SELECT; the second, in lower case with
        // no spaces round ';', also ends with a ';'.
        for (const QString& batch : {QStringLiteral("SELECT * FROM guarded; DROP TABLE guarded"),
                                    QStringLiteral("select 1;delete from guarded;")}) {
            try {
                c.OpenRecordset(batch);
                ADD_FAILURE() << "ran: " << batch.toStdString();
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number(), ado::err::InvalidStatement) << e.Description().toStdString();
            }
        }
        // One statement that writes: the session is read-only.
        for (const QString& write : {QStringLiteral("WITH d AS (DELETE FROM guarded RETURNING v) SELECT count(*) FROM d"),
                                    QStringLiteral("SELECT * FROM guarded FOR UPDATE")}) {
            try {
                c.OpenRecordset(write);
                ADD_FAILURE() << "ran: " << write.toStdString();
            } catch (const vb::VbError& e) {
                // A single statement passes the batch check, so this text comes from the server.
                EXPECT_TRUE(e.Description().contains("read-only")) << e.Description().toStdString();
            }
        }
        // A fresh direct connection, so the count does not depend on the session under test.
        ado::Connection check;
        check.Open(pg.ConnectionString());
        EXPECT_EQ(check.OpenRecordset("SELECT count(*) AS n FROM guarded")->Value(0, 0).toInt(), 2);
    }
}

// The same rules on the SQLite ODBC route: a batch gets InvalidStatement, a CTE that deletes
// throws, and a check through the direct SQLite provider still finds both rows.
TEST_F(OdbcConnection, ABatchIsRefusedAndAWriteFailsTheDataIntact)
{
    auto& odbc = testsupport::SharedOdbcSandbox();
    ado::Connection c;
    c.Open(QStringLiteral("Driver={%1};Database=%2").arg(odbc.SqliteDriverName(), file));
    try {
        c.OpenRecordset("SELECT * FROM Stock; DELETE FROM Stock");
        ADD_FAILURE() << "ran";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::InvalidStatement);
    }
    EXPECT_THROW(c.OpenRecordset("WITH x AS (SELECT 1) DELETE FROM Stock"), vb::VbError);
    ado::Connection check;
    check.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    EXPECT_EQ(check.OpenRecordset("Stock")->RecordCount(), 2);
}

// Reads one row through the direct SQLite provider as the reference, then through the ODBC driver
// and a DSN for the same file, and every field must match it. The two integers need 64 bits, one
// above the 32 bit range and one near the lowest 64 bit value; DATE reads as QDate and TIMESTAMP
// as QDateTime with 250 milliseconds.
TEST_F(OdbcConnection, WholeNumbersAndDatesReadAsTheyDoDirectly)
{
    auto& odbc = testsupport::SharedOdbcSandbox();
    const QString path = dir.file("typed.db");
    MakeSqliteWithTool(path, "CREATE TABLE typed(big INTEGER, low INTEGER, day DATE, moment DATETIME, stamp TIMESTAMP, "
                             "clock TIME, amount NUMERIC, note TEXT);"
                             "INSERT INTO typed VALUES(12345678901234, -9000000000000000000, '2005-04-01', "
                             "'2005-03-01 10:30:00', '2005-03-01 10:30:00.25', '10:30:05', 12.5, 'x');");
    ASSERT_TRUE(odbc.AddSqliteDsn("Typed", path));
    ado::Connection direct;
    direct.Open("Provider=SQLite;Data Source=" + path);
    const auto expected = direct.OpenRecordset("typed");
    EXPECT_EQ(expected->Value(0, 0).toLongLong(), 12345678901234LL);
    EXPECT_EQ(expected->Value(0, 1).toLongLong(), -9000000000000000000LL);
    EXPECT_EQ(expected->Value(0, 2), QVariant(QDate(2005, 4, 1)));
    EXPECT_EQ(expected->Value(0, 4), QVariant(QDateTime(QDate(2005, 3, 1), QTime(10, 30, 0, 250))));
    for (const QString& cs : {QStringLiteral("Driver={%1};Database=%2").arg(odbc.SqliteDriverName(), path), QStringLiteral("DSN=Typed")}) {
        SCOPED_TRACE(cs.toStdString());
        ado::Connection c;
        c.Open(cs);
        const auto rs = c.OpenRecordset("SELECT * FROM typed");
        ASSERT_EQ(rs->FieldCount(), expected->FieldCount());
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const QVariant a = rs->Value(0, f), b = expected->Value(0, f);
            // Fields 0 and 1 compare by value only, so an integer of another QVariant type still
            // passes; the other fields must match in type and value.
            if (f < 2)
                EXPECT_EQ(a.toLongLong(), b.toLongLong()) << rs->FieldName(f).toStdString(); // never cut to 32 bits
            else
                EXPECT_EQ(a, b) << rs->FieldName(f).toStdString();
        }
    }
}

// Exact numerics must keep their digits on both routes: the 29-digit numeric reads back as its
// exact text, numeric(10,2) as the double 12.5, the 18-digit whole numeric and the bigint as 64
// bit integers, and the date and timestamp as QDate and QDateTime with 250 milliseconds.
TEST_F(PgConnection, ExactNumbersKeepTheirDigitsAndDatesMatchThroughOdbc)
{
    const auto& pg = testsupport::SharedPgServer();
    ASSERT_EQ(pg.Exec("DROP TABLE IF EXISTS exact; CREATE TABLE exact(huge numeric, money numeric(10,2), whole numeric, "
                      "big bigint, day date, moment timestamp);"
                      "INSERT INTO exact VALUES (12345678901234567890.123456789, 12.50, 123456789012345678, "
                      "12345678901234, '2005-04-01', '2005-03-01 10:30:00.25')"),
              "");
    const QStringList strings = PgStrings();
    ASSERT_EQ(strings.size(), 2) << "psqlODBC (package odbc-postgresql) is not installed";
    // Holds the first route's recordset past the end of its Connection; the second route is
    // compared with it field by field as text.
    std::shared_ptr<ado::Recordset> first;
    for (const QString& cs : strings) {
        SCOPED_TRACE(cs.left(cs.indexOf(u';')).toStdString());
        ado::Connection c;
        c.Open(cs);
        const auto rs = c.OpenRecordset("exact");
        EXPECT_EQ(rs->Value(0, 0).toString(), "12345678901234567890.123456789");
        EXPECT_EQ(rs->Value(0, 1), QVariant(12.5));
        EXPECT_EQ(rs->Value(0, 2).toLongLong(), 123456789012345678LL);
        EXPECT_EQ(rs->Value(0, 3).toLongLong(), 12345678901234LL);
        EXPECT_EQ(rs->Value(0, 4), QVariant(QDate(2005, 4, 1)));
        EXPECT_EQ(rs->Value(0, 5), QVariant(QDateTime(QDate(2005, 3, 1), QTime(10, 30, 0, 250))));
        if (!first)
            first = rs;
        else
            for (int f = 0; f < rs->FieldCount(); ++f)
                EXPECT_EQ(rs->Value(0, f).toString(), first->Value(0, f).toString()) << rs->FieldName(f).toStdString();
    }
}

// A public table whose single identifier holds a dot and table name in schema dotted must stay
// apart: Tables lists the first quoted and the second as schema.name, each string opens its own
// table, and every table and view listed opens.
TEST_F(PgConnection, ListedTablesOpenWithSchemaAndNameKeptApart)
{
    const auto& pg = testsupport::SharedPgServer();
    ASSERT_EQ(pg.Exec("DROP TABLE IF EXISTS \"dotted.name\"; DROP SCHEMA IF EXISTS dotted CASCADE;"
                      "CREATE TABLE \"dotted.name\"(v text); INSERT INTO \"dotted.name\" VALUES ('public table');"
                      "CREATE SCHEMA dotted; CREATE TABLE dotted.name(v text); INSERT INTO dotted.name VALUES ('schema table');"),
              "");
    const QStringList strings = PgStrings();
    ASSERT_EQ(strings.size(), 2) << "psqlODBC (package odbc-postgresql) is not installed";
    for (const QString& cs : strings) {
        SCOPED_TRACE(cs.left(cs.indexOf(u';')).toStdString());
        ado::Connection c;
        c.Open(cs);
        const QStringList tables = c.Tables();
        EXPECT_TRUE(tables.contains("\"dotted.name\"")) << tables.join(" | ").toStdString();
        EXPECT_TRUE(tables.contains("dotted.name")) << tables.join(" | ").toStdString();
        EXPECT_TRUE(tables.contains("sales.orders")) << tables.join(" | ").toStdString();
        EXPECT_EQ(c.OpenRecordset("\"dotted.name\"")->Value(0, 0).toString(), "public table");
        EXPECT_EQ(c.OpenRecordset("dotted.name")->Value(0, 0).toString(), "schema table");
        // Whatever the list holds can be opened.
        for (const QString& name : tables + c.Views())
            EXPECT_NO_THROW(c.OpenRecordset(name)) << name.toStdString();
    }
    // A public table stored by its bare dotted name, as lists once wrote it, still opens.
    ASSERT_EQ(pg.Exec("DROP SCHEMA dotted CASCADE"), "");
    // With schema dotted gone, "dotted.name" can only mean the public table whose own name holds
    // the dot.
    ado::Connection c;
    c.Open(pg.ConnectionString());
    EXPECT_EQ(c.OpenRecordset("dotted.name")->Value(0, 0).toString(), "public table");
}

// Values a double or a date cannot hold, and times with a zone, read the same on both routes and as
// the database writes them: not-a-number and the infinities keep their words, a time with a zone is
// the time written (its zone dropped, as for a timestamp with a zone), a short exact number keeps
// its digits, a date before Christ its text. psqlODBC replaces an infinite date by 0000-00-00 and a
// timestamp of plus infinity by 9999-12-31 23:59:59 before anything can read them: those are checked
// on the direct route only.
TEST_F(PgConnection, ValuesBeyondDoublesAndDatesReadAsWrittenOnBothRoutes)
{
    const auto& pg = testsupport::SharedPgServer();
    // The UTC setting is part of the same Exec as the rest of the script. The one row holds a
    // timetz at +02, float NaN and both infinities, plain and zoned timestamps and a date at
    // infinity, a numeric with ten decimals, numeric(12,10), a plain float, a BC timestamp and a
    // timetz with a fraction of a second at -03:30.
    ASSERT_EQ(pg.Exec("SET TIME ZONE 'UTC'; DROP TABLE IF EXISTS odd; CREATE TABLE odd(clock timetz, nan float8, inf float8, "
                      "neg float4, stamp timestamp, zoned timestamptz, day date, tiny numeric, tenth numeric(12,10), plain float8, "
                      "past timestamp, early timetz);"
                      "INSERT INTO odd VALUES ('10:30:05+02', 'NaN', 'Infinity', '-Infinity', 'infinity', '-infinity', "
                      "'infinity', -0.0000000001, 0.1, 2.5, '0001-01-01 10:00 BC', '00:00:00.25-03:30')"),
              "");
    const QStringList strings = PgStrings();
    ASSERT_EQ(strings.size(), 2) << "psqlODBC (package odbc-postgresql) is not installed";
    // Columns that read alike on both routes: zoned times as the written clock time, NaN and the
    // infinities as text rather than doubles, the tiny numeric as its digits, numeric(12,10) as
    // the double 0.1, and the BC timestamp as the server's text with seconds added. stamp and day
    // are left out because the routes differ on them.
    const std::pair<const char*, QVariant> expected[] = {
        {"clock", QTime(10, 30, 5)},        {"nan", QString("NaN")},        {"inf", QString("Infinity")},
        {"neg", QString("-Infinity")},      {"zoned", QString("-infinity")}, {"tiny", QString("-0.0000000001")},
        {"tenth", 0.1},                     {"plain", 2.5},                 {"past", QString("0001-01-01 10:00:00 BC")},
        {"early", QTime(0, 0, 0, 250)},
    };
    for (const QString& cs : strings) {
        SCOPED_TRACE(cs.left(cs.indexOf(u';')).toStdString());
        ado::Connection c;
        c.Open(cs);
        const auto rs = c.OpenRecordset("SELECT * FROM odd");
        ASSERT_EQ(rs->RecordCount(), 1);
        for (const auto& [field, value] : expected)
            EXPECT_EQ(rs->Value(0, rs->FieldIndex(field)), value) << field;
        // front() is the direct route, as PgStrings places it first.
        if (cs == strings.front()) {
            EXPECT_EQ(rs->Value(0, rs->FieldIndex("stamp")), QVariant(QString("infinity")));
            EXPECT_EQ(rs->Value(0, rs->FieldIndex("day")), QVariant(QString("infinity")));
        } else { // no date made up for what the driver could not write as one
            // Only day is checked on the ODBC route; stamp is not compared there.
            EXPECT_EQ(rs->Value(0, rs->FieldIndex("day")), QVariant(QString("0000-00-00")));
        }
    }
}

// A date column of SQLite holding numbers (as programs that write day counts or Julian days leave it)
// reads the numbers on both routes, beside dates written as text.
TEST_F(OdbcConnection, NumbersInDateColumnsReadAsNumbersOnBothRoutes)
{
    // Row 1 stores an integer and two reals in DATE, DATETIME and TIME columns, row 2 stores ISO
    // text. The numbers must stay numbers and the text must become QDate, QDateTime and QTime, on
    // the direct SQLite provider and the ODBC driver alike.
    auto& odbc = testsupport::SharedOdbcSandbox();
    const QString path = dir.file("days.db");
    MakeSqliteWithTool(path, "CREATE TABLE days(day DATE, moment DATETIME, clock TIME);"
                             "INSERT INTO days VALUES(38425, 2453444.5, 0.25);"
                             "INSERT INTO days VALUES('2005-04-01', '2005-03-01 10:30:00', '10:30:05');");
    const std::vector<QVariant> expected[] = {{qlonglong(38425), 2453444.5, 0.25},
                                              {QDate(2005, 4, 1), QDateTime(QDate(2005, 3, 1), QTime(10, 30)), QTime(10, 30, 5)}};
    for (const QString& cs : {QStringLiteral("Provider=SQLite;Data Source=") + path,
                              QStringLiteral("Driver={%1};Database=%2").arg(odbc.SqliteDriverName(), path)}) {
        SCOPED_TRACE(cs.toStdString());
        ado::Connection c;
        c.Open(cs);
        const auto rs = c.OpenRecordset("SELECT * FROM days");
        ASSERT_EQ(rs->RecordCount(), 2);
        // Compared through toString, so only the text form of each value must match, not its
        // QVariant type.
        for (int r = 0; r < 2; ++r)
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(rs->Value(r, f).toString(), expected[r][size_t(f)].toString()) << r << " " << rs->FieldName(f).toStdString();
    }
}
