/*
 * Tests workbook connections against a copy of the ranges.xlsx fixture, placed next to a
 * presentation path in a temporary folder. Range builds a kind-2 tag from a sheet, a range and
 * whether the first row holds field names. Each test reads that connection, then checks field
 * names, record counts and values as their cells show them. Failures are checked by own error
 * number: 26 when the workbook or sheet cannot be opened, 6 when the read fails, and 28 when a
 * requery fails. A separate test covers the column letters that name fields without a header.
 */
#include "ConnectionTestSupport.h"
#include "connections/ExcelTable.h"
#include "connections/modPaths.h"

#include <QDir>

using namespace grenlow;
using namespace connectiontest;
using testsupport::FixturePath;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class ExcelConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExcelStatus(false, true);
        ASSERT_TRUE(QFile::copy(FixturePath("connections/fixtures/ranges.xlsx"), dir.file("ranges.xlsx")));
        presentation = dir.file("talk.pptx");
    }
    // SetUp and TearDown make the same ExcelStatus call, so each test meets the shared reader in
    // the state that call leaves.
    void TearDown() override { ExcelStatus(false, true); }

    std::shared_ptr<clsConnection> Range(const QString& sheet, const QString& range, bool names)
    {
        // The flag is written as -1 for a header row and 0 for none, between the sheet and the
        // range.
        return Make(QStringLiteral("2\tBook\tranges.xlsx\t%1\t%2\t%3\t").arg(sheet, names ? "-1" : "0", range),
                    presentation);
    }

    TempDir dir;
    QString presentation;
};

} // namespace

TEST_F(ExcelConnection, HeaderRowGivesFieldNamesAndTrailingBlankRowsGo)
{
    auto c = Range("Prices", "A1:D6", true);
    OpenAndRead(*c);
    EXPECT_EQ(ExcelInstance() != nullptr, true); // the shared reader was started on demand
    // The empty header cell in column C is named by its column letters.
    EXPECT_EQ(c->Columns(), QStringList({"", "Item", "Price", "C", "Note"}));
    ASSERT_EQ(c->RecordCount(), 3.0); // rows 2 to 4; the blank rows 5 and 6 are removed
    EXPECT_EQ(c->GetValueDatabase(1, "Price", DisplayType::Value), "1.50");            // as its number format shows it
    EXPECT_EQ(c->GetValueDatabase(3, "Price", DisplayType::Value), "1234567.89");      // never "####"
    EXPECT_EQ(c->GetValueDatabase(1, "Note", DisplayType::Value), "line1\r\nline2");
    // A date cell is written as year-month-day.
    EXPECT_EQ(c->GetValueDatabase(3, "Note", DisplayType::Value), "2005-03-01");
    // The empty row in the middle stays, as a record of empty texts.
    bool eof = false;
    // In design mode an empty text gives no placeholder and sets eof.
    c->SetDesignMode(true);
    EXPECT_EQ(c->GetValueDatabase(2, "Item", DisplayType::Value, true, &eof), "");
    EXPECT_TRUE(eof);
}

TEST_F(ExcelConnection, WithoutHeaderFieldsAreColumnLettersAndEveryRowIsARecord)
{
    auto c = Range("Prices", "B1:D6", false);
    OpenAndRead(*c);
    // Without a header, row 1 becomes a record, and the fields are named by the letters of the
    // range's columns, B to D.
    EXPECT_EQ(c->Columns(), QStringList({"", "B", "C", "D"}));
    // Rows 1 to 4; the blank rows 5 and 6 are still dropped.
    ASSERT_EQ(c->RecordCount(), 4.0);
    EXPECT_EQ(c->GetValueDatabase(1, "B", DisplayType::Value), "Price");
    EXPECT_EQ(c->GetValueDatabase(4, "C", DisplayType::Value), "y");
}

TEST_F(ExcelConnection, ShapesOfRanges)
{
    struct Case {
        const char* sheet;
        const char* range;
        bool names;
        int fields;
        int records;
    } cases[] = {
        {"Header only", "A1:B1", true, 2, 0},
        {"Empty", "A1:C3", false, 1, 0}, // nothing used: only the first column stays, and no record
        {"Prices", "A2", false, 1, 1},
    };
    // A single cell gives one field and one record, and a header-only range gives fields but no
    // record.
    for (const auto& k : cases) {
        auto c = Range(k.sheet, k.range, k.names);
        OpenAndRead(*c);
        EXPECT_EQ(c->ColumnCount(), k.fields) << k.sheet;
        EXPECT_EQ(c->RecordCount(), k.records) << k.sheet;
    }
}

TEST_F(ExcelConnection, ARepeatedHeaderFailsTheRead)
{
    auto c = Range("Dup", "A1:C2", true);
    c->OpenConnection();
    ExpectOwnError([&] { c->OpenRecordset(); }, 6,
                   {"Error while reading database Book. \r\n", "Error while reading excel file Book. \r\n",
                    "Duplicated column name 'Name' detected."});
    // The failed read closes the connection and leaves no records.
    EXPECT_FALSE(c->IsOpen());
    EXPECT_EQ(c->RecordCount(), 0.0);

    auto plain = Range("Dup", "A1:C2", false);
    // Without a header the fields are column letters, so the repeated name does no harm.
    EXPECT_NO_THROW(OpenAndRead(*plain));
}

TEST_F(ExcelConnection, BadSourcesFailWithTheirNumbers)
{
    // A file with the workbook extension but no workbook content.
    WriteFile(dir.file("broken.xlsx"), "this is no workbook");
    struct Case {
        const char* tag;
        bool failsToOpen; // else the read fails
        const char* says;
    } cases[] = {
        {"2\tBook\tranges.xlsx\tNo such sheet\t-1\tA1:B2\t", true, "No such sheet"},
        {"2\tBook\tmissing.xlsx\tPrices\t-1\tA1:B2\t", true, "missing.xlsx"},
        {"2\tBook\tbroken.xlsx\tPrices\t-1\tA1:B2\t", true, "broken.xlsx"},
        {"2\tBook\tranges.xlsx\tPrices\t-1\tnot a range!\t", false, "Error while reading excel file Book."},
    };
    for (const auto& k : cases) {
        auto c = Make(QString::fromUtf8(k.tag), presentation);
        // A missing sheet, a missing file or a broken workbook fails at OpenConnection; a
        // malformed range fails only at the read.
        if (k.failsToOpen) {
            ExpectOwnError([&] { c->OpenConnection(); }, 26, {"Error while opening excel file Book. \r\n", k.says});
        } else {
            c->OpenConnection();
            ExpectOwnError([&] { c->OpenRecordset(); }, 6, {k.says});
        }
        EXPECT_FALSE(c->IsOpen()) << k.tag;
    }
    // Other connections stay usable.
    auto good = Range("Prices", "A1:D6", true);
    EXPECT_NO_THROW(OpenAndRead(*good));
}

TEST_F(ExcelConnection, RequeryFollowsTheWorkbookFile)
{
    auto c = Range("Prices", "A1:D6", true);
    c->SetDesignMode(false);
    OpenAndRead(*c);
    // One minute newer than the file read, and given to the replaced file so that Requery treats
    // it as changed.
    const QDateTime later = c->FileDate().addSecs(60);

    // A workbook replaced by one without the sheet: the read fails, the service restarts.
    ASSERT_TRUE(QFile::remove(dir.file("ranges.xlsx")));
    ASSERT_TRUE(QFile::copy(FixturePath("connections/fixtures/ranges.xlsx"), dir.file("ranges.xlsx")));
    Touch(dir.file("ranges.xlsx"), later);
    // The sheet is changed on the open connection, and the next requery reads with the new name.
    c->SetConnectionSheet("Gone");
    ExpectOwnError([&] { c->Requery(); }, 28, {"Error requerying excel file Book. \r\n", "Gone"});
    EXPECT_FALSE(c->IsOpen());
    EXPECT_EQ(ExcelStatus(false, false), 3); // started again

    c->SetConnectionSheet("Prices");
    c->Requery();
    EXPECT_TRUE(c->IsOpen());
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "A17");
    // FileDate takes the replaced file's time once the requery succeeds.
    EXPECT_EQ(c->FileDate(), later);
}

TEST(ColumnLetters, LettersOfColumnNumbers)
{
    // The letters work as base 26 with A to Z for 1 to 26 and no zero digit. So 27 = 1×26 + 1 is
    // AA, 702 = 26×26 + 26 is ZZ, and numbers below 1 give empty text.
    const std::pair<int, const char*> cases[] = {{1, "A"},     {26, "Z"},   {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                                 {256, "IV"},  {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
                                                 {0, ""},      {-3, ""}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(ColumnLetters(n), QString::fromLatin1(letters)) << n;
}
