/*
 * Tests the lookups of an open connection. GetValueDatabase returns a field value, a placeholder
 * or a name, depending on the display type, and GetValueObject turns a value into a file name. The
 * fixture writes a tab-separated text file with a header row and opens it as a kind-0 connection.
 * It also pins the locale to US English, so that numbers are written with a point. Each case
 * checks the eof flag too, which reports that no value was found. The last test covers a
 * connection that was never opened.
 */
#include "ConnectionTestSupport.h"
#include "platform/vb/Regional.h"

using namespace grenlow;
using namespace connectiontest;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Two records: A17 with a price, and B2 whose price is empty text and whose note is missing (null).
class Lookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row B2 ends after its empty Price, so Price is empty text and Note is missing, which
        // reads as null.
        WriteFile(dir.file("p.txt"), "Item\tPrice\tNote\r\nA17\t1.5\tnew\r\nB2\t\r\n");
        c = Make("0\tPrices\tp.txt\t-1\t", dir.file("talk.pptx"));
        OpenAndRead(*c);
    }
    TempDir dir;
    vb::ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::shared_ptr<clsConnection> c;
};

struct LookupCase {
    double row;
    const char* column;
    DisplayType dispType;
    bool design;
    bool warnings;
    const char* expected;
    bool eof;
};

} // namespace

TEST_F(Lookup, EveryDisplayTypeAndPlaceholder)
{
    // The display types that return names or row numbers set eof in every case here, since no
    // field value is read.
    const LookupCase cases[] = {
        {1, "Item", DisplayType::Value, true, true, "A17", false},
        {2, "Price", DisplayType::Value, true, true, "", true},         // empty text: nothing found
        {2, "Note", DisplayType::Value, true, true, "[Empty]", false},  // null, with warnings in design mode
        {2, "Note", DisplayType::Value, true, false, "", true},
        {2, "Note", DisplayType::Value, false, true, "", true},         // no placeholders at run time
        {0, "Item", DisplayType::Value, true, true, "[Row not available in current dataset]", true},
        {3, "Item", DisplayType::Value, true, true, "[Row not available in current dataset]", true},
        {3, "Item", DisplayType::Value, false, true, "", true},
        {3, "NoSuchColumn", DisplayType::Value, true, false, "", true}, // outside the records no field is looked at
        {1, "Item", DisplayType::Connection, true, true, "Prices", true},
        {1, "Item", DisplayType::Column, true, true, "Item", true},
        {3, "Item", DisplayType::Index, true, true, "3", true},
        {3, "Price", DisplayType::ColumnIndex, true, true, "Price 3", true},
        {1, "Price", DisplayType::ConnectionColumn, true, true, "Prices Price", true},
        {1, "Item", DisplayTypeFromNumber(7), true, true, "", true},
        {1, "Item", DisplayType::None, true, true, "", true},
    };
    for (const auto& k : cases) {
        c->SetDesignMode(k.design);
        // Starts at the opposite of the expected value, so the check proves that the call wrote
        // eof.
        bool eof = !k.eof;
        EXPECT_EQ(c->GetValueDatabase(k.row, k.column, k.dispType, k.warnings, &eof), QString::fromUtf8(k.expected))
            << "row " << k.row << " " << k.column << " type " << DisplayTypeNumber(k.dispType);
        EXPECT_EQ(eof, k.eof) << "row " << k.row << " " << k.column << " type " << DisplayTypeNumber(k.dispType);
    }
}

TEST_F(Lookup, RowNumbersAreWrittenWithTheRegionalDecimalSign)
{
    vb::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Row 2.5 is written as given, with the comma of the German locale.
    EXPECT_EQ(c->GetValueDatabase(2.5, "Item", DisplayType::Index), "2,5");
}

TEST_F(Lookup, AnUnknownColumnNamesColumnAndRow)
{
    // Cleared first, so the check below sees a number set during this call.
    vb::LastErrorNumber = 0;
    const auto e = ExpectOwnError([&] { c->GetValueDatabase(2, "Colour", DisplayType::Value); }, 17,
                                  {"Error while retrieving value of column Colour of row 2.\r\n"});
    EXPECT_NE(vb::LastErrorNumber, 0.0); // the caught error is kept
    // The kept number is the caught error's, not the own error 17 raised in its place.
    EXPECT_FALSE(vb::IsOwnError(static_cast<std::int32_t>(vb::LastErrorNumber)));
    ExpectOwnError([&] { c->GetValueObject(1, "Colour", "C:\\Pics", "jpg", DisplayType::Value); }, 17, {"Colour"});
}

TEST_F(Lookup, ObjectValuesBecomeFileNames)
{
    struct Case {
        double row;
        const char* column;
        const char* folder;
        const char* extension;
        DisplayType dispType;
        const char* expected;
    } cases[] = {
        {1, "Item", "C:\\Pics", "jpg", DisplayType::Value, "C:\\Pics\\A17.jpg"},
        {1, "Item", "C:\\Pics\\", "jpg", DisplayType::Value, "C:\\Pics\\A17.jpg"},
        {1, "Item", "", "", DisplayType::Value, "A17"},
        {1, "Item", "/srv/pics", "png", DisplayType::Value, "/srv/pics/A17.png"},
        {1, "Item", "/srv/pics/", "", DisplayType::Value, "/srv/pics/A17"},
        {2, "Price", "C:\\Pics", "jpg", DisplayType::Value, ""}, // empty value: nothing found
        {1, "Item", "C:\\Pics", "jpg", DisplayType::Connection, ""},  // names are no file names
        {1, "Item", "C:\\Pics", "jpg", DisplayType::Index, ""},
    };
    // A folder gets the separator of its own style and a trailing separator is not doubled. An
    // empty extension adds no dot, and an empty folder leaves the bare value.
    for (const auto& k : cases) {
        bool eof = false;
        EXPECT_EQ(c->GetValueObject(k.row, k.column, k.folder, k.extension, k.dispType, false, &eof),
                  QString::fromUtf8(k.expected))
            << k.folder << " " << DisplayTypeNumber(k.dispType);
    }
    // Placeholders are passed as they are.
    EXPECT_EQ(c->GetValueObject(2, "Note", "C:\\Pics", "jpg", DisplayType::Value, true), "[Empty]");
    // A row outside the records gives empty text here, not the row placeholder that
    // GetValueDatabase returns in design mode.
    EXPECT_EQ(c->GetValueObject(9, "Item", "C:\\Pics", "jpg", DisplayType::Value, true), "");
}

TEST(LookupNotOpen, AConnectionThatIsNotOpenAnswersEmptyAndCountsNothing)
{
    clsConnection c;
    // Only the tag is set; without OpenConnection there are no records.
    c.SetTagString("0\tNever\tnever.txt\t-1\t");
    bool eof = false;
    EXPECT_EQ(c.GetValueDatabase(1, "x", DisplayType::Connection, true, &eof), "");
    // Unlike a lookup past the records, a connection that is not open leaves eof false.
    EXPECT_FALSE(eof);
    // No file name is made of the missing value: no folder, no extension alone.
    EXPECT_EQ(c.GetValueObject(1, "x", "/srv/pics", "jpg", DisplayType::Value, false, &eof), "");
    EXPECT_FALSE(eof);
    EXPECT_EQ(c.GetValueObject(1, "x", "C:\\Pics", "jpg", DisplayType::Value), "");
    EXPECT_EQ(c.RecordCount(), 0.0);
    EXPECT_EQ(c.ColumnCount(), 0.0);
    EXPECT_TRUE(c.Columns().isEmpty());
    // Closing a recordset that was never opened raises nothing.
    EXPECT_NO_THROW(c.CloseRecordset());
}
