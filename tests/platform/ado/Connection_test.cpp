/*
 * Tests ado::Connection on the direct SQLite provider, and the statement checks IsStatement and
 * IsSingleStatement. Open parses and maps the connection string and opens the file; OpenRecordset
 * takes either a statement or a table name, refuses batches and writes, runs under the command
 * timeout while calling an optional callback, and yields a Recordset that stays readable after
 * Close. Failures arrive as vb::VbError with ado::err numbers and provider text, a second read
 * while one runs is refused, and reopening or destroying a Connection manages its Qt connection
 * name.
 */
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Builds a SQLite database file with the given statements, through a connection of its own.
void MakeSqlite(const QString& path, const QStringList& statements)
{
    // The connection name is made from the path, so helpers for different files do not share a Qt
    // connection.
    const QString name = QStringLiteral("make-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const auto& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Runs after the inner scope has destroyed db and q, since Qt expects no QSqlDatabase or
    // QSqlQuery of a connection to be alive when it is removed.
    QSqlDatabase::removeDatabase(name);
}

// A recursive CTE with no LIMIT: count(*) never returns, so only a timeout or a close ends it.
const QString kInfinite = QStringLiteral(
    "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)");

// Each test gets sales.db with two Prices rows that set a NULL Note against an empty one and a
// blob against a NULL Pic, plus a view Cheap that keeps only the row with a negative Amount, B2.
class SqliteConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.file("sales.db");
        MakeSqlite(file, {"CREATE TABLE Prices(Item TEXT, Amount REAL, Qty INTEGER, Note TEXT, Pic BLOB)",
                          "INSERT INTO Prices VALUES('A17', 2.5, 3, NULL, x'00ff')",
                          "INSERT INTO Prices VALUES('B2', -1.25, 0, '', NULL)",
                          "CREATE VIEW Cheap AS SELECT Item FROM Prices WHERE Amount < 0"});
    }
    // The direct SQLite provider string for this fixture's file.
    QString Cs() const { return QStringLiteral("Provider=SQLite;Data Source=") + file; }

    testsupport::TempDir dir;
    QString file;
};

} // namespace

// A source is a statement when, after spaces, comments and opening parentheses, its first word is
// SELECT, WITH or EXEC as a whole word followed by whitespace or a comment, so "Selection",
// "EXECUTE_LOG", a bare "SELECT" and "SELECT*" are not. An unclosed comment, a comment alone or a
// table name followed by a comment also give false.
TEST(IsStatement, StatementsAsUsersWriteThem)
{
    struct Case {
        const char* source;
        bool statement;
    } cases[] = {
        {"SELECT * FROM t", true},     {"  select x from t  ", true}, {"Exec proc 1", true},
        {"SELECT\nx FROM t", true},    {"SELECT\tx", true},           {"SELECT", false},
        {"SELECT*FROM t", false},      {"Selection", false},          {"EXECUTE_LOG", false},
        {"Prices", false},             {"", false},
        // Common table expressions, a parenthesised query and leading comments.
        {"WITH c AS (SELECT 1) SELECT * FROM c", true},
        {"with\nc as (select 1) select * from c", true},
        {"(SELECT a FROM t) UNION (SELECT b FROM u)", true},
        {"  (select 1)", true},
        {"-- monthly figures\nSELECT * FROM t", true},
        {"/* figures */ SELECT * FROM t", true},
        {"/* a */ -- b\n  WITH x AS (SELECT 1) SELECT * FROM x", true},
        {"SELECT/* all */* FROM t", true},
        {"Without", false},            {"WITHDRAWN", false},          {"-- only a comment", false},
        {"/* open", false},            {"Prices -- note", false},
        // Where block comments nest, another first word may follow: both readings must see a statement.
        {"/* /* */ SELECT 1 */ DELETE FROM t", false},
        {"/* /* */ SELECT 1 */ SELECT 2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ado::IsStatement(c.source), c.statement) << c.source;
}

// A source counts as single only when nothing but semicolons, blanks and comments follows the
// first statement. With F::Unknown every family's quoting and comment rules must agree on one
// statement, so a second statement hidden under any one reading gives false; a known family uses
// only its own rules.
TEST(IsSingleStatement, ASecondStatementIsFoundHoweverItIsHidden)
{
    using F = ado::SqlFamily;
    struct Case {
        const char* sql;
        F family;
        bool single;
    } cases[] = {
        {"SELECT * FROM t", F::Unknown, true},
        {"SELECT * FROM t;", F::Unknown, true},
        {"SELECT * FROM t ;  -- done\n", F::Unknown, true},
        {"SELECT * FROM t; /* end */ ;", F::Unknown, true},
        {"SELECT 'a;b', \"c;d\" FROM t", F::Unknown, true},
        {"SELECT 'it''s; fine' FROM t", F::Unknown, true},
        {"SELECT 1 -- ; DROP TABLE t\n", F::Unknown, true},
        {"SELECT 1 /* ; DROP TABLE t */", F::Unknown, true},
        {"SELECT * FROM t; DROP TABLE t", F::Unknown, false},
        {"SELECT 1;DELETE FROM t", F::Unknown, false},
        {"SELECT 1;\n\nUPDATE t SET a = 1;", F::Unknown, false},
        {"SELECT 1; -- x\nDROP TABLE t", F::Unknown, false},
        // Quotes that end earlier or later in another database's reading.
        {"SELECT 'a\\'; DROP TABLE t; --'", F::Unknown, false},   // "\" does not escape in standard SQL
        {"SELECT 'a\\''; DROP TABLE t; SELECT '", F::Unknown, false}, // it does in MySQL
        {"SELECT [it's]; DROP TABLE t; SELECT 'x'", F::Unknown, false},  // a bracketed name holds the quote
        {"SELECT 1--1; DROP TABLE t", F::Unknown, false},           // MySQL wants a blank after "--"
        {"SELECT 1 /*!; DROP TABLE t */", F::Unknown, false},       // MySQL runs "/*!" comments
        {"SELECT $$a;b$$", F::Unknown, false},                      // no dollar quotes outside PostgreSQL

        // PostgreSQL: dollar quotes with and without tags, E'' strings, nested comments.
        {"SELECT $q$'$q$ AS v; COMMIT; BEGIN READ WRITE; DROP TABLE victim; COMMIT; SELECT 'x' AS v; --'", F::PostgreSQL, false},
        {"SELECT $q$'$q$ AS v; COMMIT; BEGIN READ WRITE; DROP TABLE victim; COMMIT; SELECT 'x' AS v; --'", F::Unknown, false},
        {"SELECT $$a;b$$", F::PostgreSQL, true},
        {"SELECT $tag$a;$$;b$tag$ AS v;", F::PostgreSQL, true},
        {"SELECT $tag$a$TAG$; DROP TABLE t; --$tag$", F::PostgreSQL, true},   // tags match exactly
        {"SELECT $a$x$a$; DROP TABLE t", F::PostgreSQL, false},
        {"SELECT x$q$; DROP TABLE t; SELECT $q$", F::PostgreSQL, false},      // "$" inside a name quotes nothing
        {"SELECT $1$q$; DROP TABLE t; SELECT $q$", F::PostgreSQL, true},      // after a parameter it does,
        {"SELECT 1$q$;$q$", F::PostgreSQL, true},                             // and after a number
        {"SELECT E'a\\';b'", F::PostgreSQL, true},
        {"SELECT e'\\\\'; DROP TABLE t; --'", F::PostgreSQL, false},
        {"SELECT 1E'\\'' ; DROP TABLE t; SELECT ''", F::PostgreSQL, false},   // 1, then E'...'
        {"SELECT 'a\\'; DROP TABLE t; --'", F::PostgreSQL, false},           // standard strings
        {"SELECT 'a\\''; DROP TABLE t; SELECT '", F::PostgreSQL, false},     // and with backslash escapes on
        {"SELECT /* /* */ ; DROP TABLE t; */ 1", F::PostgreSQL, true},
        {"SELECT /* /* */ 1; DROP TABLE t /* */", F::PostgreSQL, true},       // the comment runs to the end
        {"SELECT /* /* */ */ 1; DROP TABLE t", F::PostgreSQL, false},
        {"SELECT [a]; DROP TABLE t; SELECT [b]", F::PostgreSQL, false},       // brackets quote nothing here
        {"SELECT \"a;\"\"b\" FROM t", F::PostgreSQL, true},

        // SQLite: brackets end at the first "]", backticks, $var(...) parameters.
        {"SELECT 1 AS [a;b]", F::SQLite, true},
        {"SELECT 1 AS `a;b`", F::SQLite, true},
        {"SELECT [a]];DROP TABLE t;--]", F::SQLite, false},
        {"SELECT $a(');DROP TABLE t;SELECT(')", F::SQLite, false},
        {"SELECT $$a;b$$", F::SQLite, false},
        {"SELECT /* /* */ 1; DROP TABLE t /* */", F::SQLite, false},

        // MySQL: "#" comments, "\" in both quotes, backticks without escapes.
        {"SELECT 1 # ; DROP TABLE t\n", F::MySQL, true},
        {"SELECT \"a\\\";b\"", F::MySQL, false},                        // two with NO_BACKSLASH_ESCAPES
        {"SELECT 'a\\';b'", F::MySQL, false},
        {"SELECT `a\\`; DROP TABLE t; -- `", F::MySQL, false},
        {"SELECT 1--1; DROP TABLE t", F::MySQL, false},
    };
    // int(c.family) prints the enum as a number in the failure text.
    for (const auto& c : cases)
        EXPECT_EQ(ado::IsSingleStatement(c.sql, c.family), c.single) << c.sql << " as family " << int(c.family);
}

// A bare table name and a padded lower-case SELECT must give the same five fields and two records:
// REAL as a double, INTEGER readable as 3, the NULL Note null while the empty Note is a non-null
// "", and the blob as its two bytes. The view's recordset is then read after Close.
TEST_F(SqliteConnection, ReadsStatementsAndTablesWithTheirTypes)
{
    ado::Connection c;
    c.Open(Cs());
    ASSERT_TRUE(c.IsOpen());
    EXPECT_EQ(c.Provider(), "SQLite");

    for (const QString& source : {QStringLiteral("Prices"), QStringLiteral("  select * from Prices order by Item ")}) {
        SCOPED_TRACE(source.toStdString());
        const auto rs = c.OpenRecordset(source);
        ASSERT_EQ(rs->RecordCount(), 2);
        ASSERT_EQ(rs->FieldCount(), 5);
        EXPECT_EQ(rs->FieldIndex("AMOUNT"), 1);
        EXPECT_EQ(rs->Value(0, 0), QVariant(QString("A17")));
        EXPECT_EQ(rs->Value(0, 1).typeId(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(rs->Value(0, 1).toDouble(), 2.5);
        EXPECT_EQ(rs->Value(0, 2).toLongLong(), 3);
        EXPECT_TRUE(rs->Value(0, 3).isNull());
        EXPECT_FALSE(rs->Value(1, 3).isNull());
        EXPECT_EQ(rs->Value(1, 3).toString(), "");
        EXPECT_EQ(rs->Value(0, 4).toByteArray(), QByteArray("\x00\xff", 2));
        EXPECT_TRUE(rs->Value(1, 4).isNull());
    }
    // The records stay readable once the connection is gone.
    const auto rs = c.OpenRecordset("Cheap");
    // Close comes after OpenRecordset has returned, and rs must still hold the view's record.
    c.Close();
    EXPECT_FALSE(c.IsOpen());
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0, rs->FieldIndex("item")).toString(), "B2");
}

// The rows are read through the SQLite library itself: every value and field name must be the one
// Qt's SQLite driver gives for the same statement (a NULL read as an empty QVariant), and a column
// declared as a date, a date and time or a time holds dates.
TEST_F(SqliteConnection, ValuesAndNamesAreThoseOfQtsDriver)
{
    // MakeSqlite runs on the existing file and adds Mixed: a column n with no declared type, the
    // largest 64 bit integer, an empty blob, text made by casting bytes, and DATE, DATETIME and
    // TIME columns holding ISO text, a number, other text, NULL and "".
    MakeSqlite(file, {"CREATE TABLE Mixed(i INTEGER, r REAL, t TEXT, b BLOB, n, d DATE, dt DATETIME, tm TIME)",
                      "INSERT INTO Mixed VALUES(9223372036854775807, 0.1, 'plain', x'', 7, '2005-04-01', "
                      "'2005-03-01 10:30:00.25', '10:30:05')",
                      "INSERT INTO Mixed VALUES(-1, -1e300, 'Grüße €', x'00ff10', 'text', 20050401, "
                      "'2005-03-01T10:30', 'no time')",
                      "INSERT INTO Mixed VALUES(NULL, NULL, '', NULL, 2.5, NULL, 'not a date', NULL)",
                      "INSERT INTO Mixed VALUES(0, 3, CAST(x'41ff42c3' AS TEXT), x'41', x'00', 'x', NULL, '')"});
    // A separate Qt connection to the same file gives the reference values for the same
    // statements.
    const QString readOnly = QStringLiteral("qt-reference");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readOnly);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ado::Connection c;
        c.Open(Cs());
        // Expressions, a quoted alias with a doubled quote, a NULL literal, a query with no rows
        // and aggregates.
        const char* statements[] = {
            "SELECT i, r, t, b, n FROM Mixed",
            "SELECT i + 1, r * 2 AS \"dou\"\"bled\", upper(t), length(b), typeof(n), NULL, 'lit' || n FROM Mixed",
            "SELECT * FROM Mixed WHERE 0",
            "SELECT count(*), sum(i), max(t) FROM Mixed",
        };
        for (const char* sql : statements) {
            SCOPED_TRACE(sql);
            const auto rs = c.OpenRecordset(QString::fromUtf8(sql));
            QSqlQuery q(db);
            // Forward-only, so Qt reads the rows one after another without keeping them for
            // scrolling back.
            q.setForwardOnly(true);
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql)));
            ASSERT_EQ(rs->FieldCount(), q.record().count());
            for (int f = 0; f < rs->FieldCount(); ++f)
                EXPECT_EQ(rs->FieldName(f), q.record().fieldName(f));
            int r = 0;
            for (; q.next(); ++r) {
                ASSERT_LT(r, rs->RecordCount());
                for (int f = 0; f < rs->FieldCount(); ++f) {
                    // Qt can report a NULL as a null QVariant that still carries a type; it
                    // becomes an empty QVariant, which is what Value gives for NULL.
                    const QVariant want = q.value(f).isNull() ? QVariant() : q.value(f);
                    const QVariant got = rs->Value(r, f);
                    // The type is checked on its own because QVariant == can treat values of
                    // different numeric types as equal.
                    EXPECT_EQ(got.typeId(), want.typeId()) << "record " << r << " field " << f;
                    EXPECT_EQ(got, want) << "record " << r << " field " << f << ": " << got.toString().toStdString();
                }
            }
            // r counts Qt's rows, so this fails when the Recordset holds more.
            EXPECT_EQ(rs->RecordCount(), r);
        }

        // Date columns: an ISO text becomes a date, anything else stays as it is.
        const auto rs = c.OpenRecordset(QStringLiteral("SELECT d, dt, tm FROM Mixed"));
        // Record 0 holds an ISO date, a datetime with 250 ms and a time; record 1 an integer kept
        // as qlonglong, a datetime written with 'T' that still becomes a QDateTime, and text that
        // stays text; records 2 and 3 keep NULL as an empty QVariant and "" as an empty string.
        const QVariant dates[][3] = {
            {QDate(2005, 4, 1), QDateTime(QDate(2005, 3, 1), QTime(10, 30, 0, 250)), QTime(10, 30, 5)},
            {qlonglong(20050401), QDateTime(QDate(2005, 3, 1), QTime(10, 30)), QString("no time")},
            {QVariant(), QString("not a date"), QVariant()},
            {QString("x"), QVariant(), QString("")},
        };
        ASSERT_EQ(rs->RecordCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int f = 0; f < 3; ++f) {
                EXPECT_EQ(rs->Value(r, f).typeId(), dates[r][f].typeId()) << "record " << r << " field " << f;
                EXPECT_EQ(rs->Value(r, f), dates[r][f]) << "record " << r << " field " << f;
            }
    }
    // Removed after the block, when db and the Connection no longer exist.
    QSqlDatabase::removeDatabase(readOnly);
}

// Only the user table and the view are listed, each in its own list.
TEST_F(SqliteConnection, ListsTablesAndViews)
{
    ado::Connection c;
    c.Open(Cs());
    EXPECT_EQ(c.Tables(), QStringList{"Prices"});
    EXPECT_EQ(c.Views(), QStringList{"Cheap"});
}

// Names are taken literally: one holding a quote and a semicolon and one holding a dot each open
// as a single table. Names shaped like further SQL fail as unknown tables with ProviderFailure,
// the "[SQLite]" prefix and the whole name in the text, and Prices keeps both rows.
TEST_F(SqliteConnection, TableNamesAreQuotedNeverRunAsSql)
{
    MakeSqlite(file, {"CREATE TABLE \"we\"\"ird; name\"(v TEXT)", "INSERT INTO \"we\"\"ird; name\" VALUES('ok')",
                      "CREATE TABLE \"a.b\"(v TEXT)", "INSERT INTO \"a.b\" VALUES('dotted')"});
    ado::Connection c;
    c.Open(Cs());
    EXPECT_EQ(c.OpenRecordset("we\"ird; name")->Value(0, 0).toString(), "ok");
    EXPECT_EQ(c.OpenRecordset("a.b")->Value(0, 0).toString(), "dotted");

    // Names that would do harm as SQL are only names: they fail as unknown tables, nothing runs.
    for (const QString& name : {QStringLiteral("Prices; DROP TABLE Prices"), QStringLiteral("Prices\"; DROP TABLE Prices; --"),
                               QStringLiteral("\"Prices\"; DROP TABLE Prices; --"), QStringLiteral("Prices WHERE 1=0")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            c.OpenRecordset(name);
            ADD_FAILURE() << "opened";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), ado::err::ProviderFailure);
            EXPECT_TRUE(e.Description().contains("[SQLite]")) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(name)) << e.Description().toStdString();
        }
    }
    EXPECT_EQ(c.OpenRecordset("Prices")->RecordCount(), 2);
}

// Each failure carries a provider error number, none of vb's own, and the driver's text naming the
// problem: the syntax error, the unknown column, the unknown table or the repeated field name.
TEST_F(SqliteConnection, BadStatementsFailWithTheDriverText)
{
    ado::Connection c;
    c.Open(Cs());
    struct Case {
        const char* source;
        const char* text;
    } cases[] = {
        {"SELECT * FROM WHERE", "syntax error"},
        {"SELECT nope FROM Prices", "nope"},
        {"Missing", "Missing"},
        {"SELECT Item, Item FROM Prices", "Item"},
    };
    for (const auto& k : cases) {
        try {
            c.OpenRecordset(k.source);
            ADD_FAILURE() << "ran: " << k.source;
        } catch (const vb::VbError& e) {
            EXPECT_FALSE(vb::IsOwnError(e.Number()));
            EXPECT_TRUE(e.Description().contains(k.text)) << e.Description().toStdString();
        }
    }
    // The connection stays usable.
    EXPECT_EQ(c.OpenRecordset("Prices")->RecordCount(), 2);
}

// The string names only a Data Source; the missing file fails with ProviderFailure naming the path
// and "does not exist", the connection stays closed, and no file is left behind.
TEST_F(SqliteConnection, MissingFileFailsAndIsNotCreated)
{
    const QString missing = dir.file("nothere.db");
    ado::Connection c;
    try {
        c.Open("Data Source=" + missing);
        ADD_FAILURE() << "opened";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::ProviderFailure);
        EXPECT_TRUE(e.Description().contains(missing)) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("does not exist")) << e.Description().toStdString();
    }
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(QFile::exists(missing));
}

// Reads and table lists throw both before the first Open and after a Close, over two rounds, so a
// closed connection behaves like one never opened.
TEST_F(SqliteConnection, ClosedConnectionRefusesReads)
{
    ado::Connection c;
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(c.OpenRecordset("Prices"), vb::VbError);
        EXPECT_THROW(c.Tables(), vb::VbError);
        c.Open(Cs());
        c.Close();
    }
    // ObjectClosed is the number for a read on a closed connection.
    try {
        c.OpenRecordset("Prices");
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::ObjectClosed);
    }
}

// A second Open on the same object replaces the first: its tables are those of the second file and
// only one Qt connection name is added; the destructor removes that name again.
TEST_F(SqliteConnection, ReopeningReplacesTheConnection)
{
    testsupport::TempDir other;
    const QString second = other.file("other.db");
    MakeSqlite(second, {"CREATE TABLE Other(x INTEGER)"});
    // Taken after MakeSqlite has removed its own connection name.
    const QStringList namesBefore = QSqlDatabase::connectionNames();
    {
        ado::Connection c;
        c.Open(Cs());
        c.Open("Provider=SQLite;Data Source=" + second);
        EXPECT_EQ(c.Tables(), QStringList{"Other"});
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), namesBefore.size() + 1);
    }
    // Each connection's database name is gone with it.
    EXPECT_EQ(QSqlDatabase::connectionNames(), namesBefore);
}

// Defaults of 15 and 30 seconds hold before Open; values in the string replace them.
TEST_F(SqliteConnection, TimeOutsComeFromTheString)
{
    ado::Connection c;
    EXPECT_EQ(c.ConnectionTimeout(), 15);
    EXPECT_EQ(c.CommandTimeout(), 30);
    c.Open(Cs() + ";Connect Timeout=7;Command Timeout=1");
    EXPECT_EQ(c.ConnectionTimeout(), 7);
    EXPECT_EQ(c.CommandTimeout(), 1);
}

// A timeout set after Open applies to the next read: the endless count ends with TimeoutExpired
// and "Timeout expired" in the text, and the callback is called repeatedly meanwhile.
TEST_F(SqliteConnection, LongStatementEndsAtTheCommandTimeoutWhilePumping)
{
    ado::Connection c;
    c.Open(Cs());
    c.SetCommandTimeout(1);
    int pumped = 0;
    try {
        c.OpenRecordset(kInfinite, [&] { ++pumped; });
        ADD_FAILURE() << "finished";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::TimeoutExpired);
        EXPECT_TRUE(e.Description().contains("Timeout expired")) << e.Description().toStdString();
    }
    EXPECT_GT(pumped, 1);
    // The cancelled statement has stopped: the connection serves the next read.
    EXPECT_FALSE(c.IsExecuting());
    EXPECT_EQ(c.OpenRecordset("Prices")->RecordCount(), 2);
}

TEST_F(SqliteConnection, SecondReadWhileOneRunsIsRefused)
{
    ado::Connection c;
    c.Open(Cs());
    c.SetCommandTimeout(1);
    std::optional<vb::VbError> inner;
    bool closedInside = false;
    // Tries a second read while the first runs; inner keeps its error and stops further attempts.
    // The nested read is refused with StillExecuting, while the outer read still ends at the one
    // second timeout.
    auto pump = [&] {
        if (inner)
            return;
        try {
            c.OpenRecordset("Prices");
        } catch (const vb::VbError& e) {
            inner = e;
        }
    };
    EXPECT_THROW(c.OpenRecordset(kInfinite, pump), vb::VbError);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->Number(), ado::err::StillExecuting);

    // An event that closes the connection while it waits ends the wait without harm.
    EXPECT_THROW(c.OpenRecordset(kInfinite, [&] {
        // Closes once, on the first callback; the outer read then throws and the connection is
        // left closed.
        if (!closedInside) {
            closedInside = true;
            c.Close();
        }
    }),
                 vb::VbError);
    EXPECT_TRUE(closedInside);
    EXPECT_FALSE(c.IsOpen());
}

// One Connection is tried with three strings: a provider with no mapping fails naming it, while
// the .mdb and server strings map to ODBC drivers and fail naming MDBTools and FreeTDS. The
// password appears in neither Description nor Source, and the connection stays closed after each.
TEST(ConnectionErrors, UnmappedProviderIsNamedAndPasswordsNeverShow)
{
    ado::Connection c;
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {"Provider=OraOLEDB.Oracle;Data Source=orcl;User ID=scott;Password=Tiger-Secret", "OraOLEDB.Oracle"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/a.mdb;Jet OLEDB:Database Password=Tiger-Secret", "MDBTools"},
        {"Provider=SQLOLEDB;Data Source=127.0.0.1,1;User ID=sa;Password=Tiger-Secret", "FreeTDS"},
    };
    for (const auto& k : cases) {
        try {
            c.Open(k.text);
            ADD_FAILURE() << "opened: " << k.text;
        } catch (const vb::VbError& e) {
            EXPECT_FALSE(vb::IsOwnError(e.Number()));
            EXPECT_TRUE(e.Description().contains(k.named)) << e.Description().toStdString();
            EXPECT_FALSE(e.Description().contains("Tiger-Secret")) << e.Description().toStdString();
            EXPECT_FALSE(e.Source().contains("Tiger-Secret"));
        }
        EXPECT_FALSE(c.IsOpen());
    }
}

// Batches fail with InvalidStatement before anything runs; a single CTE that deletes passes that
// check and fails in SQLite, whose text says the database is read-only.
TEST_F(SqliteConnection, OnlyOneReadingStatementRunsAndTheFileIsNeverWritten)
{
    ado::Connection c;
    c.Open(Cs());
    // A batch is refused before anything runs.
    for (const QString& batch : {QStringLiteral("SELECT * FROM Prices; DROP TABLE Prices"),
                                QStringLiteral("WITH x AS (SELECT 1) SELECT * FROM x;DELETE FROM Prices")}) {
        try {
            c.OpenRecordset(batch);
            ADD_FAILURE() << "ran: " << batch.toStdString();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), ado::err::InvalidStatement) << e.Description().toStdString();
        }
    }
    // One statement that writes fails: the database is opened read-only.
    try {
        c.OpenRecordset("WITH x AS (SELECT 1) DELETE FROM Prices");
        ADD_FAILURE() << "deleted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), ado::err::ProviderFailure);
        EXPECT_TRUE(e.Description().contains("readonly") || e.Description().contains("read-only")) << e.Description().toStdString();
    }
    EXPECT_EQ(c.OpenRecordset("Prices")->RecordCount(), 2);
    EXPECT_EQ(c.OpenRecordset("SELECT * FROM Prices;")->RecordCount(), 2); // a closing ";" is fine
}

// ado::MaxResultRecords is the largest result accepted: the counting query with LIMIT set to it
// returns exactly that many records, one more is refused with "more than N records", and the
// connection then reads Prices normally.
TEST_F(SqliteConnection, AResultAboveTheRecordLimitIsRefusedAndTheConnectionStaysUsable)
{
    ado::Connection c;
    c.Open(Cs());
    // The LIMIT inside the recursive CTE bounds how many numbers it yields; %1 is replaced by each
    // size tried.
    const QString counting = QStringLiteral(
        "SELECT x FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT %1) SELECT x FROM n)");
    EXPECT_EQ(c.OpenRecordset(counting.arg(ado::MaxResultRecords))->RecordCount(), ado::MaxResultRecords);
    try {
        c.OpenRecordset(counting.arg(ado::MaxResultRecords + 1));
        ADD_FAILURE() << "read more than the limit";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("more than %1 records").arg(ado::MaxResultRecords)))
            << e.Description().toStdString();
    }
    EXPECT_EQ(c.OpenRecordset("Prices")->RecordCount(), 2);
}
