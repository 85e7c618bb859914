/*
 * Tests of excel::Workbook that open fixture workbooks and small zip packages built here, list
 * their sheets, read cells as values and displayed text, resolve addresses and defined names, and
 * check the failures of bad files, parts and ranges. WritePackage and OneSheet build a package of
 * one worksheet "S" with libzip, and At finds one cell in what Range returns. WorkbookTest runs
 * each test under the en_US locale, so the expected texts use a comma for thousands and a period
 * for decimals. Each failure is a vb::VbError, and the checks look for the file's path and a
 * phrase naming the problem in its Description.
 */
#include "platform/excel/Workbook.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include "support/ZipEdit.h"
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <sys/stat.h>
#include <map>

using testsupport::FixturePath;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Fixtures live under platform/excel/ in the test fixture folder, so a bare file name is enough.
QString Fixture(const char* name) { return FixturePath(QStringLiteral("platform/excel/") + name); }

// Writes a zip package with the given parts.
void WritePackage(const QString& path, const std::map<std::string, std::string>& parts)
{
    // ZIP_TRUNCATE replaces any file already at the path, so the same name can be rebuilt within
    // one test.
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // An ASSERT inside a void helper only returns from the helper, so a test that calls it carries
    // on and may then fail when it opens the file.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : parts) {
        // The last argument 0 tells libzip not to free the buffer, so each content string must
        // outlive zip_close; the caller's map keeps them alive until the call returns.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// These namespace URIs are joined into the XML of the parts so the tests can name elements in the
// SpreadsheetML namespace, with or without a prefix.
const std::string Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The smallest package of one worksheet "S" whose sheet part is given.
std::map<std::string, std::string> OneSheet(const std::string& sheetXml, const std::string& sharedStrings = {})
{
    // The workbook relationships always list a sharedStrings part, even when none is written; the
    // sheets built without shared strings still open.
    std::map<std::string, std::string> parts{
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"r1\" Type=\"" + RelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + Main + "\" xmlns:r=\"" + RelNs + "\"><sheets>"
                            "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + RelNs + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + RelNs + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    // The shared strings part is written only when some text is given.
    if (!sharedStrings.empty())
        parts["xl/sharedStrings.xml"] = sharedStrings;
    // style 1 is the built-in date format 14
    parts["xl/_rels/workbook.xml.rels"].insert(parts["xl/_rels/workbook.xml.rels"].find("</Relationships>"),
                                               "<Relationship Id=\"rId3\" Type=\"" + RelNs +
                                                   "/styles\" Target=\"styles.xml\"/>");
    // Cell style 0 uses format 0 (General) and style 1 uses format 14, so a cell with s="1"
    // reports the number format m/d/yyyy.
    parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + Main + "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                             "</cellXfs></styleSheet>";
    return parts;
}

// Searches linearly because Range returns a flat list; a missing cell is recorded as a failure and
// a static empty cell is returned so the caller's checks can still run.
const excel::Cell& At(const std::vector<excel::Cell>& cells, int row, int column)
{
    for (const excel::Cell& c : cells)
        if (c.row == row && c.column == column)
            return c;
    static const excel::Cell none;
    ADD_FAILURE() << "no cell " << row << "," << column;
    return none;
}

class WorkbookTest : public testing::Test {
protected:
    // The locale is a member, so it is set before the body of every WorkbookTest runs and lasts
    // for all of it.
    vb::ScopedLocale locale{QStringLiteral("en_US")};
};

// Each tuple is a sheet's name, whether it is a chart sheet, and whether it is visible; the sheet
// order must match the workbook.
TEST_F(WorkbookTest, ListsSheetsInOrderAndTellsChartSheetsApart)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    const auto sheets = wb->Sheets();
    ASSERT_EQ(sheets.size(), 4u);
    const std::tuple<const char*, bool, bool> expected[] = {
        {"Data", false, true}, {"Chart", true, true}, {"Dates", false, true}, {"Hidden", false, false}};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(sheets[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(sheets[i].isChart, std::get<1>(expected[i])) << i;
        EXPECT_EQ(sheets[i].isWorksheet, !std::get<1>(expected[i])) << i;
        EXPECT_EQ(sheets[i].visible, std::get<2>(expected[i])) << i;
    }
    // The lowercase "data" still finds Data, a hidden sheet counts as a worksheet, and a chart
    // sheet does not.
    EXPECT_TRUE(wb->HasWorksheet("data"));
    EXPECT_TRUE(wb->HasWorksheet("Hidden"));
    EXPECT_FALSE(wb->HasWorksheet("Chart"));
    EXPECT_FALSE(wb->HasWorksheet("Nope"));
    EXPECT_EQ(wb->FullName(), Fixture("types.xlsx"));
    EXPECT_FALSE(wb->Date1904());
}

// A1:G7 gives 7 by 7 = 49 cells in row-major order: index 1 is row 1, column 2, and index 7 wraps
// to row 2, column 1.
TEST_F(WorkbookTest, ReadsEveryKindOfCellWithItsDisplayedText)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    const auto cells = wb->Range("DATA", "A1:G7");
    ASSERT_EQ(cells.size(), 49u);
    EXPECT_EQ(cells[1].row, 1);
    EXPECT_EQ(cells[1].column, 2);
    EXPECT_EQ(cells[7].row, 2);
    EXPECT_EQ(cells[7].column, 1);

    struct Expect {
        int row, column;
        QVariant value;
        const char* text;
    };
    const Expect expected[] = {
        {1, 1, QString("Name"), "Name"},                                  // shared string
        {2, 1, QString("Alpha"), "Alpha"},
        {2, 2, 1234.5, "1,234.50"},                                        // built-in #,##0.00
        {2, 3, QDateTime(QDate(2005, 3, 14), QTime(0, 0)), "14-Mar-05"},   // built-in date format
        {2, 4, true, "TRUE"},
        {2, 5, 0.256, "26%"},
        {2, 6, 42.0, "No. 042"},                                           // custom format
        {2, 7, 2469.0, "2469"},                                            // cached formula result
        {3, 2, -7.25, "-7.25"},
        {3, 3, QDateTime(QDate(2006, 12, 1), QTime(13, 45, 30)), "2006-12-01 13:45:30"},
        {3, 4, false, "FALSE"},
        {4, 1, QString("Rich"), "Rich"},                                   // rich-text runs joined
        {4, 2, 0.0, "0.00"},
        {5, 1, QString("Line one\nLine two"), "Line one\nLine two"},
        {5, 2, 0.001, "0.00"},
        {5, 4, QString("#N/A"), "#N/A"},                                   // error value
        {7, 1, QString("Inline"), "Inline"},                               // inline string
    };
    for (const Expect& e : expected) {
        const excel::Cell& c = At(cells, e.row, e.column);
        EXPECT_EQ(c.value, e.value) << e.row << "," << e.column;
        // The type is checked as well as the value, so a cell whose value is equal but of another
        // type still fails.
        EXPECT_EQ(c.value.typeId(), e.value.typeId()) << e.row << "," << e.column;
        EXPECT_EQ(c.text, QString(e.text)) << e.row << "," << e.column;
    }
    // Empty cells, formatted or not, are null with empty text.
    for (const auto& [row, column] : {std::pair{4, 5}, std::pair{6, 1}, std::pair{7, 7}}) {
        EXPECT_TRUE(At(cells, row, column).value.isNull()) << row << "," << column;
        EXPECT_EQ(At(cells, row, column).text, "");
    }
}

// Every cell in B1:B7 holds the same moment under a different format; "921975:07" is elapsed
// hours, since 4 March 2005 is serial 38415, 38415 × 24 = 921960, and adding 15 hours gives
// 921975.
TEST_F(WorkbookTest, DateFormatsGiveDatesAndTheirText)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    const auto cells = wb->Range("Dates", "A1:B7");
    const QDateTime moment(QDate(2005, 3, 4), QTime(15, 7, 9));
    const char* texts[] = {"2005-03-04", "4 March 2005", "Friday", "3:07 PM", "03/04/2005 15:07:09",
                           "921975:07", "3/4/2005"};
    for (int row = 1; row <= 7; ++row) {
        const excel::Cell& c = At(cells, row, 2);
        EXPECT_EQ(c.value, QVariant(moment)) << row;
        EXPECT_EQ(c.text, QString(texts[row - 1])) << c.numberFormat.toStdString();
    }
}

// In the 1904 system the same stored number gives another date, so this checks that the workbook's
// setting reaches the conversion of each cell.
TEST_F(WorkbookTest, ReadsTheNineteenHundredFourDateSystem)
{
    const auto wb = excel::Workbook::Open(Fixture("date1904.xlsx"));
    EXPECT_TRUE(wb->Date1904());
    const auto cells = wb->Range("Mac", "A1:A2");
    EXPECT_EQ(cells[0].value, QVariant(QDateTime(QDate(2005, 3, 14), QTime(6, 0))));
    EXPECT_EQ(cells[0].text, "2005-03-14 06:00");
    EXPECT_EQ(cells[1].value, QVariant(1.5)); // a plain number stays a number
}

TEST_F(WorkbookTest, ShowsNumbersWithTheRegionalDecimalSign)
{
    // This locale is constructed after the fixture's en_US, so it is the one in effect while this
    // test reads the cells.
    vb::ScopedLocale german(QStringLiteral("de_DE"));
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    EXPECT_EQ(wb->Range("Data", "B2")[0].text, "1.234,50");
    EXPECT_EQ(wb->Range("Data", "B3")[0].text, "-7,25");
}

// The sheet's used area ends at row 7 and column G, so A:B gives 7 rows and A1:Z100000 gives 7 by
// 7 cells; A50:B60 lies past the used rows yet still gives its first row, 1 by 2 cells.
TEST_F(WorkbookTest, ResolvesAddressesColumnsRowsAndNames)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    // address -> first row, first column, rows, columns (the sheet's last used row is 7, column G; no
    // range reaches past them)
    const std::tuple<const char*, int, int, int, int> cases[] = {
        {"B2:C3", 2, 2, 2, 2},     {"$B$2:$C$3", 2, 2, 2, 2}, {"c3:b2", 2, 2, 2, 2},  {"C5", 5, 3, 1, 1},
        {"$C$5", 5, 3, 1, 1},      {"A:B", 1, 1, 7, 2},       {"$B:$A", 1, 1, 7, 2},  {"2:3", 2, 1, 2, 7},
        {"Data!A1:B1", 1, 1, 1, 2}, {"'data'!A1", 1, 1, 1, 1}, {"A1:Z100000", 1, 1, 7, 7},
        {"A50:B60", 50, 1, 1, 2},  {"Prices", 1, 1, 3, 2},    {"PRICES", 1, 1, 3, 2}, {"Corner", 1, 1, 1, 1},
        {"Data!Corner", 1, 1, 1, 1},
    };
    for (const auto& [address, row, column, rows, columns] : cases) {
        const auto cells = wb->Range("Data", address);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows * columns)) << address;
        EXPECT_EQ(cells.front().row, row) << address;
        EXPECT_EQ(cells.front().column, column) << address;
        EXPECT_EQ(cells.back().row, row + rows - 1) << address;
        EXPECT_EQ(cells.back().column, column + columns - 1) << address;
    }
    // Prices covers A1:B3 in row-major order, so index 2 is row 2, column 1, which holds "Alpha".
    EXPECT_EQ(wb->Range("Data", "Prices")[2].value, QVariant(QString("Alpha")));
    // The names come back in the workbook's order, with a name scoped to one sheet prefixed by
    // that sheet.
    EXPECT_EQ(wb->DefinedNames(), QStringList({"Prices", "Elsewhere", "Data!Corner"}));
}

TEST_F(WorkbookTest, RefusesWhatIsNoRangeOnTheSheet)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    // Each entry is malformed, lies off the sheet's limits, is on another sheet, or is an unknown
    // or foreign name; all of them must raise the same ExcelFailure, naming the sheet and the
    // file.
    for (const char* address : {"", ":", "A1:", ":B2", "A", "1", "A0", "XFE1", "A1048577", "A1:B2:C3", "A1 B2",
                                "A1:B", "A$:B$", "Dates!A1", "'Data!A1", "!A1", "Elsewhere", "Nope", "Dates!Corner",
                                "#REF!"}) {
        try {
            wb->Range("Data", address);
            // Reached only when Range returns normally; an exception of any type other than
            // VbError escapes the try and fails the test.
            ADD_FAILURE() << "accepted " << address;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), excel::err::ExcelFailure) << address;
            EXPECT_TRUE(e.Description().contains("not a valid range")) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains("'Data'")) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains("types.xlsx")) << e.Description().toStdString();
        }
    }
    // The sheet-scoped name belongs to Data only.
    EXPECT_THROW(wb->Range("Dates", "Corner"), vb::VbError);
    // Elsewhere is refused on Data but read on Dates.
    EXPECT_NO_THROW(wb->Range("Dates", "Elsewhere"));
}

TEST_F(WorkbookTest, RefusesMissingSheetsAndChartSheets)
{
    const auto wb = excel::Workbook::Open(Fixture("types.xlsx"));
    // The empty name is also refused, and its message shows it as ''.
    for (const char* sheet : {"Nope", "Chart", ""}) {
        try {
            wb->Range(sheet, "A1");
            ADD_FAILURE() << "accepted sheet " << sheet;
        } catch (const vb::VbError& e) {
            // A sheet that is missing, or is a chart sheet, gives SubscriptOutOfRange, not the
            // ExcelFailure of a bad address.
            EXPECT_EQ(e.Number(), excel::err::SubscriptOutOfRange);
            EXPECT_TRUE(e.Description().contains(QString("'%1'").arg(sheet)));
            EXPECT_TRUE(e.Description().contains("types.xlsx"));
        }
    }
}

TEST(ParseRangeAddress, ReadsSheetPrefixesAndOrdersCorners)
{
    // The doubled quote in the sheet name becomes one quote, and the corners D9 and B2 are swapped
    // into first 2,2 and last 9,4.
    const auto quoted = excel::ParseRangeAddress("'It''s mine'!$D$9:B2");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->sheet, "It's mine");
    EXPECT_EQ(quoted->firstRow, 2);
    EXPECT_EQ(quoted->firstColumn, 2);
    EXPECT_EQ(quoted->lastRow, 9);
    EXPECT_EQ(quoted->lastColumn, 4);
    // A whole-column range runs to MaxRows whatever order its letters are in.
    const auto columns = excel::ParseRangeAddress("XFD:A");
    ASSERT_TRUE(columns);
    EXPECT_TRUE(columns->wholeColumns);
    EXPECT_EQ(columns->lastColumn, 16384);
    EXPECT_EQ(columns->lastRow, excel::MaxRows);
    // A bare name is no address, so the parser gives an empty result and leaves names to Range.
    EXPECT_FALSE(excel::ParseRangeAddress("Prices"));
}

TEST_F(WorkbookTest, ReadsWhatOtherWritersEmit)
{
    // Prefixed elements, cells without references, escaped characters, formula strings, ISO dates,
    // a shared string made of runs with a phonetic part, and a cell written out of order.
    TempDir dir;
    const QString path = dir.file("other.xlsx");
    // The cells of row 2 have no r attribute and take columns A to D in order; row 2 comes before
    // row 1 in the XML.
    WritePackage(path, OneSheet("<x:worksheet xmlns:x=\"" + Main + "\"><x:sheetData>"
                                "<x:row r=\"2\"><x:c t=\"inlineStr\"><x:is><x:t>a_x000D_b</x:t></x:is></x:c>"
                                "<x:c t=\"str\"><x:f>A2</x:f><x:v>calc</x:v></x:c>"
                                "<x:c t=\"d\"><x:v>2005-03-14T06:30:00</x:v></x:c>"
                                "<x:c t=\"s\"><x:v>0</x:v></x:c></x:row>"
                                "<x:row r=\"1\"><x:c r=\"B1\"><x:v>1E3</x:v></x:c>"
                                "<x:c r=\"C1\" s=\"1\"><x:v>-2</x:v></x:c></x:row>"
                                "</x:sheetData></x:worksheet>",
                                "<sst xmlns=\"" + Main + "\"><si><r><t>Tok</t></r><r><t xml:space=\"preserve\"> "
                                "</t></r><r><t>yo</t></r><rPh><t>ignored</t></rPh></si></sst>"));
    const auto wb = excel::Workbook::Open(path);
    const auto cells = wb->Range("S", "A1:D2");
    // 1E3 is read as the number 1000.
    EXPECT_EQ(At(cells, 1, 2).value, QVariant(1000.0));
    EXPECT_EQ(At(cells, 1, 3).value, QVariant(-2.0)); // no date can show it: a number, shown as General
    EXPECT_EQ(At(cells, 1, 3).text, "-2");
    EXPECT_EQ(At(cells, 1, 3).numberFormat, "m/d/yyyy");
    // The escape _x000D_ in the text becomes a carriage return.
    EXPECT_EQ(At(cells, 2, 1).value, QVariant(QString("a\rb")));
    EXPECT_EQ(At(cells, 2, 2).value, QVariant(QString("calc")));
    EXPECT_EQ(At(cells, 2, 3).value, QVariant(QDateTime(QDate(2005, 3, 14), QTime(6, 30))));
    // The three runs join into "Tok yo", and the phonetic rPh text is left out.
    EXPECT_EQ(At(cells, 2, 4).value, QVariant(QString("Tok yo")));
}

TEST(WorkbookErrors, NameTheFileAndTheProblemAndWriteNothing)
{
    TempDir dir;
    const std::string good = "<worksheet xmlns=\"" + Main + "\"><sheetData/></worksheet>";
    auto noWorkbook = OneSheet(good);
    noWorkbook.erase("xl/workbook.xml");
    auto badWorkbook = OneSheet(good);
    // The workbook part is cut off after its opening tags, so its XML is not well-formed.
    badWorkbook["xl/workbook.xml"] = "<workbook><sheets>";

    struct Case {
        const char* file;
        const char* problem;
    };
    WriteFile(dir.file("text.xlsx"), "Name\tValue\r\n");
    WriteFile(dir.file("empty.xls"), "");
    // An eight-byte header followed by filler must be reported as damaged, not as a file of
    // another kind.
    WriteFile(dir.file("broken.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'));
    WriteFile(dir.file("excel4.xls"), QByteArray("\x09\x04\x06\x00\x00\x00\x10\x00", 8) + QByteArray(100, '\0'));
    WriteFile(dir.file("excel2.xls"), QByteArray("\x09\x00\x04\x00\x02\x00\x10\x00", 8) + QByteArray(100, '\0'));
    WritePackage(dir.file("noworkbook.xlsx"), noWorkbook);
    WritePackage(dir.file("badxml.xlsx"), badWorkbook);
    const Case cases[] = {
        {"missing.xlsx", "does not exist"},         {"text.xlsx", "not an Excel workbook"},
        {"empty.xls", "not an Excel workbook"},     {"broken.xls", "damaged"},
        {"noworkbook.xlsx", "no workbook part"},    {"badxml.xlsx", "not well-formed XML"},
        {"excel4.xls", "an Excel 4.0 workbook (BIFF4), a format older than Excel 5.0 that is not read; open it in "
                       "Excel or LibreOffice and save it as .xls or .xlsx."},
        {"excel2.xls", "an Excel 2.1 worksheet (BIFF2)"},
    };
    for (const Case& c : cases) {
        const QString path = dir.file(c.file);
        // The bytes are kept before opening so the test can check that a failed Open leaves the
        // file as it was.
        const QByteArray before = QFile::exists(path) ? ReadFile(path) : QByteArray();
        try {
            excel::Workbook::Open(path);
            ADD_FAILURE() << "opened " << c.file;
        } catch (const vb::VbError& e) {
            EXPECT_FALSE(e.IsOwn());
            EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(c.problem)) << e.Description().toStdString();
        }
        if (QFile::exists(path)) {
            EXPECT_EQ(ReadFile(path), before) << c.file;
        }
    }
}

// A workbook's zip is held to the limits of every zip the system reads: the sizes its directory
// claims are refused before anything is allocated, a part holding other than it claims is damaged, and
// what is not a plain file is never read.
TEST(WorkbookErrors, ZipClaimsAreCheckedBeforeAnythingIsAllocated)
{
    TempDir dir;
    const std::string sheet = "<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c>"
                              "</row></sheetData></worksheet>";
    const std::string strings = "<sst xmlns=\"" + Main + "\"><si><t>x</t></si></sst>";
    // Builds a good package, then uses SetZipField to change one field of the named entry in the
    // zip's bytes, and writes the result back over the file.
    auto edited = [&](const char* file, const char* part, testsupport::ZipField field, quint32 value) {
        const QString path = dir.file(file);
        WritePackage(path, OneSheet(sheet, strings));
        QByteArray zip = ReadFile(path);
        EXPECT_TRUE(testsupport::SetZipField(zip, part, field, value)) << part;
        WriteFile(path, zip);
    };
    // 0xFFFFFFF0 is 4294967280, the size the expected message quotes.
    edited("huge.xlsx", "xl/sharedStrings.xml", testsupport::ZipField::Size, 0xFFFFFFF0u);
    // 50 << 20 is 52428800 bytes, the size in the expected message.
    edited("ratio.xlsx", "xl/worksheets/sheet1.xml", testsupport::ZipField::Size, 50u << 20);
    // The real sheet XML is longer than 20 bytes, so the part holds more than its entry states;
    // 4000 below claims more than it holds.
    edited("longer.xlsx", "xl/worksheets/sheet1.xml", testsupport::ZipField::Size, 20);
    edited("shorter.xlsx", "xl/worksheets/sheet1.xml", testsupport::ZipField::Size, 4000);
    edited("crc.xlsx", "xl/worksheets/sheet1.xml", testsupport::ZipField::Crc, 12345);
    auto many = OneSheet(sheet, strings);
    // 70 parts of 1 MiB of zeros come to 73400320 bytes, more than the 67108864 limit, while the
    // zeros compress so well that the file on disk stays small.
    const std::string zeros(1 << 20, '\0');
    for (int i = 0; i < 70; ++i)
        many["xl/media/zeros" + std::to_string(i) + ".bin"] = zeros;
    WritePackage(dir.file("total.xlsx"), many);
    // Opening a named pipe for reading blocks until something writes to it, so this case only
    // finishes if Open refuses the path before reading it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe.xlsx")).constData(), 0600), 0);

    struct Case {
        const char* file;
        const char* problem;
        // The size claims and the pipe are caught by Open; a part whose content does not match its
        // entry is only found when Range inflates the sheet.
        bool atOpen; // else when the sheet is read
    };
    const Case cases[] = {
        {"huge.xlsx", "part xl/sharedStrings.xml would inflate to 4294967280 bytes, more than a part may hold", true},
        {"ratio.xlsx", "part xl/worksheets/sheet1.xml would inflate to 52428800 bytes", true},
        {"total.xlsx", "the parts would inflate to more than 67108864 bytes", true},
        {"pipe.xlsx", "not a plain file", true},
        {"longer.xlsx", "part xl/worksheets/sheet1.xml is damaged (it holds more than its zip entry states)", false},
        {"shorter.xlsx", "part xl/worksheets/sheet1.xml is damaged", false},
        {"crc.xlsx", "part xl/worksheets/sheet1.xml is damaged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.file(c.file);
        try {
            const auto wb = excel::Workbook::Open(path);
            // If Open succeeds for a case meant to fail there, this records it, and the Range call
            // below must still throw.
            EXPECT_FALSE(c.atOpen) << "opened";
            wb->Range("S", "A1");
            ADD_FAILURE() << "read";
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(c.problem)) << e.Description().toStdString();
        }
    }
}

TEST(WorkbookErrors, ABrokenSheetFailsWhenItIsRead)
{
    TempDir dir;
    // The sheets in order: XML cut off, a shared string index 3 with no shared strings part, the
    // reference "1A", and the value "three"; each lines up with problems at the same index.
    const std::map<std::string, std::string> sheets[] = {
        OneSheet("<worksheet><sheetData><row>"),
        OneSheet("<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>"
                 "</sheetData></worksheet>"),
        OneSheet("<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1\"><c r=\"1A\"><v>3</v></c></row>"
                 "</sheetData></worksheet>"),
        OneSheet("<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>three</v></c></row>"
                 "</sheetData></worksheet>"),
    };
    const char* problems[] = {"not well-formed XML", "shared string", "bad reference", "bad number"};
    for (std::size_t i = 0; i < std::size(sheets); ++i) {
        const QString path = dir.file(QString("broken%1.xlsx").arg(i));
        WritePackage(path, sheets[i]);
        // Open must succeed, because the sheet part is only parsed when one of its ranges is read.
        const auto wb = excel::Workbook::Open(path);
        try {
            wb->Range("S", "A1");
            ADD_FAILURE() << problems[i];
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(problems[i])) << e.Description().toStdString();
        }
    }
    // The workbook still lists S though its part is gone, so HasWorksheet is true and only reading
    // the sheet fails.
    auto missingPart = OneSheet("");
    missingPart.erase("xl/worksheets/sheet1.xml");
    WritePackage(dir.file("nopart.xlsx"), missingPart);
    const auto wb = excel::Workbook::Open(dir.file("nopart.xlsx"));
    EXPECT_TRUE(wb->HasWorksheet("S"));
    EXPECT_THROW(wb->Range("S", "A1"), vb::VbError);
}

} // namespace

namespace {

TEST(WorkbookErrors, ARangeIsClippedToTheUsedAreaAndRefusedWhenStillTooLarge)
{
    TempDir dir;
    const QString path = dir.file("tall.xlsx");
    // The only cell is B1000, so the used area is rows 1 to 1000 and columns A to B.
    WritePackage(path, OneSheet("<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1000\"><c r=\"B1000\"><v>1</v>"
                                "</c></row></sheetData></worksheet>"));
    const auto wb = excel::Workbook::Open(path);
    // Whatever the stored range claims, only the used rows and columns become cells; its first row
    // and column stay.
    struct Case {
        const char* range;
        std::size_t cells;
    } cases[] = {{"A:B", 2000}, {"A:XFD", 2000}, {"A1:XFD600", 1200}, {"A1:XFD1048576", 2000},
                 {"C5:Z20", 16}, {"1:1000", 2000}};
    // C5:Z20 keeps its first row 5 and column C and is clipped to row 20 and one column, giving 16
    // cells; A1:XFD600 gives 600 × 2 = 1200.
    for (const auto& c : cases)
        EXPECT_EQ(wb->Range("S", c.range).size(), c.cells) << c.range;

    // A sheet that really uses its far corner: the range does not fit and is refused by name.
    const QString wide = dir.file("wide.xlsx");
    // Cells in A1 and XFD1048576 make the whole sheet the used area, so nothing can be clipped
    // off.
    WritePackage(wide, OneSheet("<worksheet xmlns=\"" + Main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row></sheetData></worksheet>"));
    const auto full = excel::Workbook::Open(wide);
    try {
        // 16384 columns × 1048576 rows is about 17.2 billion cells, which must be refused with a
        // message naming the range instead of being built.
        full->Range("S", "A1:XFD1048576");
        ADD_FAILURE() << "read 17 billion cells";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), excel::err::ExcelFailure);
        EXPECT_TRUE(e.Description().contains("too large")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("A1:XFD1048576")) << e.Description().toStdString();
    }
}

} // namespace
