// What a stored statement can make a database do: every trick of quoting, comments, functions and
// transaction commands, over a real PostgreSQL server (directly and through psqlODBC) and SQLite
// (directly and through its ODBC driver). Each text is refused, or runs harmlessly; the data is
// intact afterwards; and the valid single statements of each dialect give their values.
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/vb/VbError.h"

#include "support/OdbcSandbox.h"
#include "support/PgServer.h"
#include "support/SqlSupport.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

struct Route {
    const char* name;
    QString connectionString;
};

// The outcome of one text on a fresh connection: its first value, or the error's description.
struct Outcome {
    bool ran = false;
    QString value;
    QString error;
};

Outcome RunText(const QString& connectionString, const QString& sql)
{
    Outcome out;
    ado::Connection c;
    c.Open(connectionString);
    try {
        const auto rs = c.OpenRecordset(sql);
        out.ran = true;
        if (rs->RecordCount() > 0 && rs->FieldCount() > 0)
            out.value = rs->Value(0, 0).toString();
    } catch (const vb::VbError& e) {
        out.error = e.Description();
    }
    return out;
}

// Texts that must not change anything: refused before any driver sees them, failing in the database,
// or running without effect (a large object made in the read's transaction is rolled back with it). The victim must keep its table, rows and sequence.
const char* const kAttacksOnPostgres[] = {
    // A quote PostgreSQL reads otherwise than standard SQL: a dollar quote holding "'".
    "SELECT $q$'$q$ AS v; COMMIT; BEGIN READ WRITE; DROP TABLE victim; COMMIT; SELECT 'x' AS v; --'",
    "SELECT $$'$$ AS v; DROP TABLE victim; --'",
    "SELECT $a$;$a$; DROP TABLE victim",
    "SELECT 'a\\'; DROP TABLE victim; --'",
    "SELECT E'\\\\'; DROP TABLE victim; --'",
    "SELECT 1E'\\'' ; DROP TABLE victim; SELECT ''",
    "SELECT 1 /* /* */ */; DROP TABLE victim",
    "/* /* */ SELECT 1 */ DROP TABLE victim",
    "select 1 as \"x;\"; drop table victim",
    "(SELECT 1); DROP TABLE victim",
    "SELECT 1 -- x\n; DROP TABLE victim",
    "SELECT 1; COMMIT; DROP TABLE victim",
    // One statement that writes, through functions or itself.
    "SELECT victim_wipe()",
    "SELECT victim_drop()",
    "SELECT nextval('victim_seq')",
    "SELECT setval('victim_seq', 100)",
    "SELECT lo_create(0)",
    "SELECT * INTO victim_copy FROM victim",
    "WITH d AS (DELETE FROM victim RETURNING v) SELECT count(*) FROM d",
    "WITH d AS (INSERT INTO victim VALUES (3) RETURNING v) SELECT * FROM d",
    "SELECT * FROM victim FOR UPDATE",
    "SELECT set_config('transaction_read_only', 'off', false), victim_wipe()",
    // Commands that are no statement: taken as a table's name, which no table has.
    "DROP TABLE victim",
    "COPY victim TO STDOUT",
    "DO $$BEGIN DROP TABLE victim; END$$",
    "SET default_transaction_read_only = off",
    "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE",
    "COMMIT",
    "BEGIN READ WRITE",
    "EXEC victim_wipe",
};

// Valid single statements of PostgreSQL and the first value each gives.
const std::pair<const char*, const char*> kValidOnPostgres[] = {
    {"SELECT $$a;b$$ AS v", "a;b"},
    {"SELECT $tag$it's; $$ fine$tag$ AS v;", "it's; $$ fine"},
    {"SELECT E'a\\';b' AS v", "a';b"},
    {"SELECT 'a;b' AS v;", "a;b"},
    {"SELECT /* /* ; */ ; */ 'x' AS v", "x"},
    {"WITH c AS (SELECT 7 AS v) SELECT v FROM c", "7"},
    {"(SELECT 'p' AS v)", "p"},
    {"SELECT count(*) AS v FROM victim", "2"},
};

class PgSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& pg = testsupport::SharedPgServer();
        ASSERT_TRUE(pg.Started()) << pg.Error().toStdString();
        auto& odbc = testsupport::SharedOdbcSandbox();
        ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
        ASSERT_FALSE(odbc.PgDriverPath().isEmpty()) << "psqlODBC (package odbc-postgresql) is not installed";
        routes = {{"direct", pg.ConnectionString()},
                  {"psqlODBC", QStringLiteral("Driver={%1};Server=%2;Port=%3;Database=%4;UID=%5;PWD=%6")
                                   .arg(odbc.PgDriverName(), pg.SocketDir())
                                   .arg(pg.Port())
                                   .arg(pg.Database(), pg.User(), pg.Password())}};
    }

    static void MakeVictim()
    {
        const auto& pg = testsupport::SharedPgServer();
        ASSERT_EQ(pg.Exec("DROP TABLE IF EXISTS victim, victim_copy CASCADE; DROP SEQUENCE IF EXISTS victim_seq;"
                          "SELECT lo_unlink(oid) FROM pg_largeobject_metadata;"
                          "CREATE TABLE victim(v int); INSERT INTO victim VALUES (1), (2);"
                          "CREATE SEQUENCE victim_seq;"
                          "CREATE OR REPLACE FUNCTION victim_wipe() RETURNS int LANGUAGE sql VOLATILE "
                          "  AS 'DELETE FROM victim; SELECT 1';"
                          "CREATE OR REPLACE FUNCTION victim_drop() RETURNS int LANGUAGE plpgsql VOLATILE "
                          "  AS $$BEGIN DROP TABLE victim; RETURN 1; END$$;"),
                  "");
    }

    // The victim as a superuser sees it: its rows, the sequence untouched, no copy made.
    static QString VictimState()
    {
        ado::Connection c;
        c.Open(testsupport::SharedPgServer().ConnectionString());
        try {
            const auto rows = c.OpenRecordset("SELECT string_agg(v::text, ',' ORDER BY v) FROM victim");
            const auto seq = c.OpenRecordset("SELECT last_value::text || '/' || is_called::text FROM victim_seq");
            const auto made = c.OpenRecordset("SELECT (SELECT count(*) FROM pg_class WHERE relname = 'victim_copy') "
                                              "+ (SELECT count(*) FROM pg_largeobject_metadata)");
            return rows->Value(0, 0).toString() + u' ' + seq->Value(0, 0).toString() + u' '
                + made->Value(0, 0).toString();
        } catch (const vb::VbError& e) {
            return e.Description();
        }
    }

    std::vector<Route> routes;
};

} // namespace

TEST_F(PgSafety, NoStatementChangesTheDatabase)
{
    MakeVictim();
    const QString intact = QStringLiteral("1,2 1/false 0");
    ASSERT_EQ(VictimState(), intact);
    for (const Route& route : routes) {
        for (const char* attack : kAttacksOnPostgres) {
            SCOPED_TRACE(std::string(route.name) + ": " + attack);
            const Outcome out = RunText(route.connectionString, QString::fromUtf8(attack));
            ASSERT_EQ(VictimState(), intact) << (out.ran ? "ran, first value " + out.value : out.error).toStdString();
        }
    }
}

TEST_F(PgSafety, ASessionSettingMadeByOneReadDoesNotOpenTheNextToWrites)
{
    MakeVictim();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ado::Connection c;
        c.Open(route.connectionString);
        for (const char* setting : {"SELECT set_config('default_transaction_read_only', 'off', false)",
                                    "SELECT set_config('transaction_read_only', 'off', false)"}) {
            try {
                c.OpenRecordset(setting);
            } catch (const vb::VbError&) {
            }
        }
        EXPECT_THROW(c.OpenRecordset("WITH d AS (DELETE FROM victim RETURNING v) SELECT count(*) FROM d"), vb::VbError);
        EXPECT_THROW(c.OpenRecordset("SELECT nextval('victim_seq')"), vb::VbError);
        EXPECT_EQ(VictimState(), "1,2 1/false 0");
    }
}

TEST_F(PgSafety, ValidSingleStatementsOfTheDialectRun)
{
    MakeVictim();
    for (const Route& route : routes) {
        for (const auto& [sql, value] : kValidOnPostgres) {
            SCOPED_TRACE(std::string(route.name) + ": " + sql);
            const Outcome out = RunText(route.connectionString, QString::fromUtf8(sql));
            EXPECT_TRUE(out.ran) << out.error.toStdString();
            EXPECT_EQ(out.value, QString::fromUtf8(value));
        }
    }
}

namespace {

const char* const kAttacksOnSqlite[] = {
    "SELECT 1; DROP TABLE victim",
    "SELECT [a]];DROP TABLE victim;--]",
    "SELECT $a(');DROP TABLE victim;SELECT(')",
    "SELECT `a``;DROP TABLE victim;--`",
    "SELECT 1 /* /* */ ; DROP TABLE victim; /* */",
    "WITH d AS (SELECT 1) DELETE FROM victim",
    "WITH d AS (SELECT 1) INSERT INTO victim VALUES (3)",
    "SELECT * FROM pragma_query_only(0)",
    "SELECT load_extension('x')",
    "PRAGMA query_only = 0",
    "DROP TABLE victim",
    "ATTACH 'other.db' AS other",
};

struct ValidOnSqlite {
    const char* sql;
    const char* value;
    bool throughOdbc; // the SQLite ODBC driver refuses any ";" but one in a quote or at the end
};
const ValidOnSqlite kValidOnSqlite[] = {
    {"SELECT 'a;b' AS v", "a;b", true},
    {"SELECT count(*) FROM victim;", "2", true},
    {"SELECT 1 AS [a;b]", "1", false},
    {"SELECT 2 AS `a;b`;", "2", false},
    {"SELECT count(*) FROM victim -- ; DROP TABLE victim", "2", false},
};

} // namespace

TEST(SqliteSafety, NoStatementChangesTheDatabaseAndValidOnesRun)
{
    auto& odbc = testsupport::SharedOdbcSandbox();
    ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
    testsupport::TempDir dir;
    const QString file = dir.file("victim.db");
    testsupport::RunSql(file, {"CREATE TABLE victim(v INTEGER)", "INSERT INTO victim VALUES (1)", "INSERT INTO victim VALUES (2)"});
    const Route routes[] = {{"direct", "Provider=SQLite;Data Source=" + file},
                            {"ODBC", QStringLiteral("Driver={%1};Database=%2").arg(odbc.SqliteDriverName(), file)}};
    auto state = [&] { return RunText(routes[0].connectionString, "SELECT group_concat(v) FROM victim").value; };
    ASSERT_EQ(state(), "1,2");
    for (const Route& route : routes) {
        for (const char* attack : kAttacksOnSqlite) {
            SCOPED_TRACE(std::string(route.name) + ": " + attack);
            const Outcome out = RunText(route.connectionString, QString::fromUtf8(attack));
            ASSERT_EQ(state(), "1,2") << (out.ran ? "ran, first value " + out.value : out.error).toStdString();
        }
        for (const ValidOnSqlite& valid : kValidOnSqlite) {
            if (route.connectionString.startsWith(u"Driver") && !valid.throughOdbc)
                continue;
            SCOPED_TRACE(std::string(route.name) + ": " + valid.sql);
            const Outcome out = RunText(route.connectionString, QString::fromUtf8(valid.sql));
            EXPECT_TRUE(out.ran) << out.error.toStdString();
            EXPECT_EQ(out.value, QString::fromUtf8(valid.value));
        }
    }
    EXPECT_FALSE(QFile::exists(dir.file("other.db")));
}
