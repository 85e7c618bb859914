/*
 * Tests how a connection is written to and parsed from its tag string. A tag string is a set of
 * TAB-separated fields, each ending in a TAB. The first field is the type number and the second is
 * the description. The remaining fields depend on the type: file and header flag for type 0;
 * connection string, SQL, columns and refresh rate for type 1; file, sheet, flag and range for
 * type 2. A field that fails to parse raises own error 1 and keeps every field assigned before it.
 */
#include "ConnectionTestSupport.h"
#include "platform/vb/Regional.h"

using namespace grenlow;
using namespace connectiontest;

TEST(TagString, LayoutsOfEveryTypeRoundTrip)
{
    const QString cases[] = {
        "0\tPrices\t[GRENLOWFOLDER]\\prices.txt\t-1\t",
        "0\tPrices\tprices.txt\t0\t",
        "1\tShop\tProvider=SQLite;Data Source=shop.db\tSELECT * FROM items\t*\t5000\t",
        "2\tSheet\tbook.xlsx\tPrices\t-1\tA1:D20\t",
        "3\tOther\t", // an unknown type keeps its number and name only
    };
    // TagString writes the refresh rate with the locale's decimal sign, so the locale is pinned to
    // keep the expected text the same on any machine.
    vb::ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const QString& tag : cases) {
        clsConnection c;
        c.SetTagString(tag);
        EXPECT_EQ(c.TagString(), tag);
    }
}

TEST(TagString, ParsesIntoTheNamedProperties)
{
    clsConnection text;
    // The header flag accepts "True" as well as -1 and is written back as -1.
    text.SetTagString("0\tPrices\t[GRENLOWFOLDER]\\prices.txt\tTrue\t");
    EXPECT_EQ(text.ConnectionType(), 0);
    EXPECT_EQ(text.ConnectionDescription(), "Prices");
    EXPECT_EQ(text.ConnectionFileString(), "[GRENLOWFOLDER]\\prices.txt");
    EXPECT_TRUE(text.ConnectionFirstRowFieldNames());
    EXPECT_EQ(text.TagString(), "0\tPrices\t[GRENLOWFOLDER]\\prices.txt\t-1\t");

    clsConnection excel;
    excel.SetTagString("2\tSheet\tbook.xlsx\tPrices\t0\tA1:D20\t");
    EXPECT_EQ(excel.ConnectionSheet(), "Prices");
    EXPECT_FALSE(excel.ConnectionFirstRowFieldNames());
    EXPECT_EQ(excel.ConnectionRange(), "A1:D20");

    clsConnection db;
    db.SetTagString("1\tShop\tDSN=x\tshop items\t*\t250\t");
    EXPECT_EQ(db.ConnectionString(), "DSN=x");
    EXPECT_EQ(db.RecordsetSQL(), "shop items");
    EXPECT_EQ(db.RecordsetColumns(), "*");
    EXPECT_EQ(db.RecordsetRefreshRate(), 250.0);
}

TEST(TagString, RefreshRateIsWrittenRegionallyAndReadWithEitherDecimalSign)
{
    vb::ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    // Under a German locale both a comma and a dot parse as 2500.5, and the value is written back
    // with the comma.
    for (const char* stored : {"2500,5", "2500.5"}) {
        clsConnection c;
        c.SetTagString(QStringLiteral("1\tShop\tDSN=x\tt\t*\t%1\t").arg(stored));
        EXPECT_EQ(c.RecordsetRefreshRate(), 2500.5) << stored;
        EXPECT_EQ(c.TagString(), "1\tShop\tDSN=x\tt\t*\t2500,5\t");
    }
}

TEST(TagString, AValueThatEndsEarlyKeepsWhatWasParsed)
{
    clsConnection c;
    c.SetRecordsetColumns("old columns");
    c.SetRecordsetRefreshRate(1234);
    c.SetRecordsetSQL("old sql");
    c.SetConnectionTagNumber("004");
    // The tag stops after the connection string's TAB, so SQL takes the empty last element. The
    // missing columns field then fails with error 1, whose text is expected to mention the tag
    // number set above.
    const auto e = ExpectOwnError([&] { c.SetTagString("1\tShop\tDSN=x\t"); }, 1,
                                  {"Error setting connection tag.", "004"});
    EXPECT_EQ(c.ConnectionType(), 1);
    EXPECT_EQ(c.ConnectionDescription(), "Shop");
    EXPECT_EQ(c.ConnectionString(), "DSN=x");
    EXPECT_EQ(c.RecordsetSQL(), ""); // the empty element after the last TAB
    // Fields after the failure keep the values they had before the call.
    EXPECT_EQ(c.RecordsetColumns(), "old columns");
    EXPECT_EQ(c.RecordsetRefreshRate(), 1234.0);
}

TEST(TagString, AValueThatDoesNotParseChangesNothingBeforeTheFailure)
{
    struct Case {
        const char* tag;
        int type;          // type after the failure
        const char* name;  // description after the failure
    } cases[] = {
        {"x\tNew\t", 2, "Old"},            // type is no number: nothing changes
        {"", 2, "Old"},
        {"0\tNew\tfile.txt\tmaybe\t", 0, "New"}, // the flag does not convert
        {"1\tNew\tDSN=x\tt\t*\tsoon\t", 1, "New"},
    };
    for (const auto& c : cases) {
        clsConnection conn;
        // Fields are assigned in order. A bad type changes nothing, while a bad flag or refresh
        // rate leaves the new type and description in place.
        conn.SetTagString("2\tOld\tbook.xlsx\tS\t0\tA1\t");
        ExpectOwnError([&] { conn.SetTagString(QString::fromUtf8(c.tag)); }, 1);
        EXPECT_EQ(conn.ConnectionType(), c.type) << c.tag;
        EXPECT_EQ(conn.ConnectionDescription(), QString::fromUtf8(c.name)) << c.tag;
    }
}

TEST(TagString, AnUnknownTypeOpensNothingAndItsLookupsFail)
{
    clsConnection c;
    // Type 3 has no source: opening raises nothing and IsOpen is true, yet ConnectionReady stays
    // false and a value lookup raises error 17 naming the column and row.
    c.SetTagString("3\tOther\t");
    c.OpenConnection();
    c.OpenRecordset();
    EXPECT_TRUE(c.IsOpen());
    EXPECT_EQ(c.RecordCount(), 0.0);
    EXPECT_FALSE(c.ConnectionReady());
    ExpectOwnError([&] { c.GetValueDatabase(1, "a", DisplayType::Value); }, 17, {"column a of row 1"});
}
