/*
 * Tests for reading and writing connection strings and for mapping them onto Qt SQL drivers.
 * ConnectionString::Parse turns the text into ordered key/value pairs; Value, Has and FirstOf look
 * keys up in any case, Set and Remove edit the pairs, and Build writes them back with quoting that
 * Parse reads again. MapConnectionString turns a provider-style string into a DriverTarget naming
 * QSQLITE, QODBC or QPSQL with a file, an ODBC string or host details, plus timeouts.
 * QtOdbcDatabaseName reshapes ODBC text for QODBC, and ScrubSecrets and ProviderError keep
 * passwords out of error text.
 */
#include "platform/ado/ConnectionString.h"
#include "platform/ado/DriverMap.h"
#include "platform/ado/Errors.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using ado::ConnectionString;

namespace {

// Writes each pair as key|value joined by " ; ", so a whole parse compares as one string; an empty
// value shows as "A|" and no pairs give "".
QString Dump(const ConnectionString& cs)
{
    QStringList parts;
    for (const auto& p : cs.Pairs())
        parts << p.key + u'|' + p.value;
    return parts.join(u" ; ");
}

} // namespace

// Keys and values are trimmed but keep inner spaces; double quotes escape by "", single quotes by
// '', braces by }}; empty segments and a trailing ';' add no pair, and "==" in a key stands for
// one '=', so "Key==Name=v" gives key "Key=Name".
TEST(ConnectionString, ParsesQuotedBracedAndPlainValues)
{
    struct Case {
        const char* text;
        const char* pairs;
    } cases[] = {
        {"Provider=SQLite;Data Source=/tmp/a.db", "Provider|SQLite ; Data Source|/tmp/a.db"},
        {"  provider = SQLite ; data source =  /tmp/a b.db  ;", "provider|SQLite ; data source|/tmp/a b.db"},
        {"A=\"x;y\";B='it''s';C={p;q}", "A|x;y ; B|it's ; C|p;q"},
        {"A=\"say \"\"hi\"\"\";B={a}}b}", "A|say \"hi\" ; B|a}b"},
        {"A=;;B=1;", "A| ; B|1"},
        {"Key==Name=v", "Key=Name|v"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dump(ConnectionString::Parse(c.text)), c.pairs) << c.text;
}

// Unclosed quotes and braces, a segment with no '=', an empty key and text after a closing quote
// are refused; the error must carry none of vb's own numbers and must not echo the word secret
// from the input.
TEST(ConnectionString, MalformedStringsFailWithoutRepeatingThem)
{
    for (const char* text : {"Password=\"secret;x", "Password={secret", "A=1;secret", "=1", "A='x' trailing"}) {
        try {
            ConnectionString::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const vb::VbError& e) {
            EXPECT_FALSE(vb::IsOwnError(e.Number()));
            EXPECT_FALSE(e.Description().contains("secret")) << e.Description().toStdString();
        }
    }
}

// "User ID=a;USER id=b" keeps both pairs and Value gives the later b. Set on an existing key
// replaces its value under the stored spelling, so Build writes "Pwd=y"; a new key goes at the
// end; Remove drops both User ID pairs.
TEST(ConnectionString, KeysMatchAnyCaseLastOneCounts)
{
    auto cs = ConnectionString::Parse("User ID=a;USER id=b;Pwd=x");
    EXPECT_EQ(cs.Value("user id"), "b");
    EXPECT_TRUE(cs.Has("PWD"));
    EXPECT_EQ(cs.FirstOf({"Password", "pwd"}), "x");
    EXPECT_EQ(cs.Value("missing"), "");
    cs.Set("pwd", "y");
    cs.Set("Timeout", "5");
    cs.Remove("USER ID");
    EXPECT_EQ(cs.Build(), "Pwd=y;Timeout=5");
}

// Every value Parse would otherwise change, one with ';', a leading or trailing space, quotes of
// either kind, braces or nothing at all, must come back from Parse(Build()) as the same key and
// value in the same place, as must a key holding '='.
TEST(ConnectionString, BuildQuotesWhatWouldNotReadBack)
{
    const QString values[] = {"plain", "a;b", " lead", "trail ", "it's", "say \"hi\"", "both ' and \"", "{braced}", ""};
    ConnectionString cs;
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        cs.Set(QStringLiteral("K%1").arg(i), values[i]);
    cs.Set("Key=With=Equals", "v");
    const auto back = ConnectionString::Parse(cs.Build());
    ASSERT_EQ(back.Pairs().size(), cs.Pairs().size()) << cs.Build().toStdString();
    for (size_t i = 0; i < cs.Pairs().size(); ++i) {
        EXPECT_EQ(back.Pairs()[i].key, cs.Pairs()[i].key);
        EXPECT_EQ(back.Pairs()[i].value, cs.Pairs()[i].value) << cs.Build().toStdString();
    }
    // A value with only an inner space is written without quotes.
    EXPECT_EQ(ConnectionString::Parse("A=1;B=x y").Build(), "A=1;B=x y");
}

// Each string must select a Qt driver and carry the right detail. SQLite is chosen by its provider
// or by a Data Source ending in .sqlite or .sqlite3 in any case; DSN strings are rewritten with
// DSN first; MSDASQL keys become DSN, UID and PWD and the timeout is dropped; .mdb and .accdb go
// through MDBTools and server providers through FreeTDS with "host,port" split; PostgreSQL names
// split "host:port", with port -1 where none is given.
TEST(DriverMap, MapsProvidersOntoDrivers)
{
    struct Case {
        const char* text;
        const char* qtDriver;
        const char* detail; // file, ODBC string or host/port/database/user
    } cases[] = {
        {"Provider=SQLite;Data Source=/d/x.db", "QSQLITE", "/d/x.db"},
        {"provider=sqlite;Database=/d/x.any", "QSQLITE", "/d/x.any"},
        {"Data Source=/d/x.sqlite3", "QSQLITE", "/d/x.sqlite3"},
        {"Data Source=/d/X.SQLITE", "QSQLITE", "/d/X.SQLITE"},
        {"DSN=Sales;UID=u", "QODBC", "DSN=Sales;UID=u"},
        {"UID=u;dsn=Sales", "QODBC", "DSN=Sales;UID=u"},
        {"Driver={SQLite3};Database=/d/x.db", "QODBC", "Driver={SQLite3};Database=/d/x.db"},
        {"FILEDSN=/d/s.dsn", "QODBC", "FILEDSN=/d/s.dsn"},
        {"Provider=MSDASQL.1;Data Source=Sales;User ID=u;Password=p;Connect Timeout=3", "QODBC",
         "DSN=Sales;UID=u;PWD=p"},
        {"Provider=MSDASQL;Extended Properties=\"DSN=Sales;DATABASE=x\"", "QODBC", "DSN=Sales;DATABASE=x"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/sales.mdb", "QODBC", "Driver={MDBTools};DBQ=/d/sales.mdb"},
        {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/s.accdb;Jet OLEDB:Database Password=pw", "QODBC",
         "Driver={MDBTools};DBQ=/d/s.accdb;PWD=pw"},
        {"Provider=SQLOLEDB.1;Data Source=db1,1444;Initial Catalog=Sales;User ID=sa;Password=pw", "QODBC",
         "Driver={FreeTDS};Server=db1;Port=1444;Database=Sales;UID=sa;PWD=pw"},
        {"Provider=SQLNCLI10;Data Source=db1;Database=S", "QODBC", "Driver={FreeTDS};Server=db1;Database=S"},
        {"Provider=PostgreSQL OLE DB Provider;Data Source=pg1;Location=sales;User ID=u;Password=p", "QPSQL",
         "pg1|-1|sales|u"},
        {"Provider=PGNP.1;Data Source=pg1:5433;Initial Catalog=sales;UID=u", "QPSQL", "pg1|5433|sales|u"},
        {"Provider=PostgreSQL;Host=/run/pg;Port=6000;Database=d;User=u", "QPSQL", "/run/pg|6000|d|u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ado::DriverTarget t = ado::MapConnectionString(c.text);
        EXPECT_EQ(t.qtDriver, c.qtDriver);
        QString detail;
        // The detail compared depends on the driver: the file for QSQLITE, the ODBC string for
        // QODBC, otherwise host|port|database|user.
        if (t.qtDriver == "QSQLITE")
            detail = t.file;
        else if (t.qtDriver == "QODBC")
            detail = t.odbc;
        else
            detail = QStringLiteral("%1|%2|%3|%4").arg(t.host).arg(t.port).arg(t.database, t.user);
        EXPECT_EQ(detail, QString(c.detail));
    }
}

// "Connect Timeout" and "Connection Timeout" both set connectTimeout; a missing Command Timeout is
// -1, and timeout keys are left out of the ODBC text. odbcDriver names the ODBC driver a mapping
// depends on and is empty for a DSN.
TEST(DriverMap, TimeoutsAndRequiredOdbcDrivers)
{
    auto t = ado::MapConnectionString("Provider=SQLite;Data Source=a.db;Connect Timeout=4;Command Timeout=9");
    EXPECT_EQ(t.connectTimeout, 4);
    EXPECT_EQ(t.commandTimeout, 9);
    t = ado::MapConnectionString("DSN=x;Connection Timeout=2");
    EXPECT_EQ(t.connectTimeout, 2);
    EXPECT_EQ(t.commandTimeout, -1);
    EXPECT_EQ(t.odbc, "DSN=x");
    EXPECT_EQ(ado::MapConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb").odbcDriver, "MDBTools");
    EXPECT_EQ(ado::MapConnectionString("Provider=SQLOLEDB;Data Source=h").odbcDriver, "FreeTDS");
    EXPECT_EQ(ado::MapConnectionString("DSN=x").odbcDriver, "");
}

// Strings with no mapping fail naming the provider, or "no provider" when there is none: unknown
// providers, an .xls file given to the provider that maps .mdb files, an unknown file type,
// MSDASQL without a source, SQLite without a file, and a port or timeout that is not a number. The
// password never appears.
TEST(DriverMap, UnmappableStringsNameTheProvider)
{
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {"Provider=Microsoft.Project.OLEDB.11.0;Project Name=/d/p.mpp", "Microsoft.Project.OLEDB.11.0"},
        {"Provider=OraOLEDB.Oracle;Data Source=orcl;Password=topsecret", "OraOLEDB.Oracle"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/book.xls;Password=topsecret", "Microsoft.Jet.OLEDB.4.0"},
        {"Data Source=/d/notes.txt", "no provider"},
        {"Provider=MSDASQL;User ID=u", "MSDASQL"},
        {"Provider=SQLite", "SQLite"},
        {"Provider=PostgreSQL;Host=h;Port=abc", "PostgreSQL"},
        {"Provider=SQLite;Data Source=a.db;Command Timeout=soon", "SQLite"},
    };
    for (const auto& c : cases) {
        try {
            ado::MapConnectionString(c.text);
            ADD_FAILURE() << "mapped: " << c.text;
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.Description().contains(c.named)) << e.Description().toStdString();
            EXPECT_FALSE(e.Description().contains("topsecret"));
            EXPECT_FALSE(vb::IsOwnError(e.Number()));
        }
    }
}

TEST(DriverMap, OdbcStringsAsQtExpectsThem)
{
    // QODBC prefixes "DSN=" unless the text holds DRIVER= or SERVER=, and "FILEDSN=" for ".dsn".
    EXPECT_EQ(ado::QtOdbcDatabaseName("DSN=Sales;UID=u"), "Sales;UID=u");
    EXPECT_EQ(ado::QtOdbcDatabaseName("Driver={X};Database=a"), "Driver={X};Database=a");
    EXPECT_EQ(ado::QtOdbcDatabaseName("DSN=S;Server=h"), "DSN=S;Server=h");
    EXPECT_EQ(ado::QtOdbcDatabaseName("FILEDSN=/d/s.dsn;UID=u"), "/d/s.dsn;UID=u");
    // The text holds ".dsn" though it names a DSN, and the result is empty instead of a string
    // that QODBC would take for a file DSN.
    EXPECT_EQ(ado::QtOdbcDatabaseName("DSN=S;Database=/d/x.dsn.db"), "");
}

// With a secret given, each occurrence becomes ***; without one, a Password= value is still
// removed. ProviderError puts "[provider] " before the message and scrubs both the given secret
// and the PWD= value.
TEST(Errors, ScrubRemovesPasswords)
{
    EXPECT_EQ(ado::ScrubSecrets("login failed for pw hunter2x", "hunter2x"), "login failed for pw ***");
    EXPECT_FALSE(ado::ScrubSecrets("Password=hunter2x;User=u").contains("hunter2x"));
    const auto e = ado::ProviderError("PostgreSQL", "bad: PWD=abc;x", ado::err::ProviderFailure, "abc");
    EXPECT_TRUE(e.Description().startsWith("[PostgreSQL] bad:"));
    EXPECT_FALSE(e.Description().contains("abc"));
}
