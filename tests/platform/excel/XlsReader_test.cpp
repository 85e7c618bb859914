// The .xls reader: LibreOffice's .xls files read as its .xlsx files of the same workbooks, and
// workbooks built here record by record (Excel 95 files, edge cases of the format, damage).
#include "platform/excel/NumberFormat.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <functional>

using testsupport::FixturePath;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Resolves a fixture name such as "formats.xls" under the platform/excel/ fixture folder.
QString Fixture(const char* name) { return FixturePath(QStringLiteral("platform/excel/") + name); }

// Finds a cell by 1-based row and column with a linear search, since Range results are compared by
// position elsewhere. A miss records a test failure and returns a reference to a default cell, so
// the caller's checks fail on its values instead of crashing.
const excel::Cell& At(const std::vector<excel::Cell>& cells, int row, int column)
{
    for (const excel::Cell& c : cells)
        if (c.row == row && c.column == column)
            return c;
    // Static so the returned reference stays valid after the call.
    static const excel::Cell none;
    ADD_FAILURE() << "no cell " << row << "," << column;
    return none;
}

// Each test holds a vb::ScopedLocale for en_US as a member, so expected texts such as "$1,234.50"
// or "2/23/2005" are written for that locale.
class XlsTest : public testing::Test {
protected:
    vb::ScopedLocale locale{QStringLiteral("en_US")};
};

// ---------------------------------------------------------------- what LibreOffice writes

TEST_F(XlsTest, ShowsEveryCellAsTheXlsxOfTheSameWorkbook)
{
    // Each name is a pair of fixtures, one .xls and one .xlsx of the same workbook; the .xlsx
    // reader serves as the reference.
    for (const char* name : {"formats", "mac"}) {
        SCOPED_TRACE(name);
        const auto xlsx = excel::Workbook::Open(Fixture((std::string(name) + ".xlsx").c_str()));
        const auto xls = excel::Workbook::Open(Fixture((std::string(name) + ".xls").c_str()));
        EXPECT_EQ(xls->Date1904(), xlsx->Date1904());
        EXPECT_EQ(xls->DefinedNames(), xlsx->DefinedNames());
        const auto sheets = xlsx->Sheets();
        const auto xlsSheets = xls->Sheets();
        // Asserted rather than expected, so the index loop below never reads past the shorter
        // list.
        ASSERT_EQ(xlsSheets.size(), sheets.size());
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            const excel::SheetInfo& a = sheets[s];
            const excel::SheetInfo& b = xlsSheets[s];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.isChart, a.isChart) << a.name.toStdString();
            EXPECT_EQ(b.isWorksheet, a.isWorksheet) << a.name.toStdString();
            EXPECT_EQ(b.visible, a.visible) << a.name.toStdString();
            // Charts and other non-worksheets carry no cells, so only their listing fields are
            // compared.
            if (!a.isWorksheet)
                continue;
            // Both readers must return the cells of A:Z in the same order, because the comparison
            // below pairs them by index, not by address.
            const auto expected = xlsx->Range(a.name, "A:Z");
            const auto cells = xls->Range(a.name, "A:Z");
            ASSERT_EQ(cells.size(), expected.size()) << a.name.toStdString();
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const excel::Cell& want = expected[i];
                const excel::Cell& got = cells[i];
                // The message names the cell and both number formats, so a mismatch shows which
                // format the .xls side chose.
                const std::string where = a.name.toStdString() + "!" + excel::ColumnLetters(want.column).toStdString() +
                                          std::to_string(want.row) + " as " + got.numberFormat.toStdString() +
                                          " / " + want.numberFormat.toStdString();
                EXPECT_EQ(got.text, want.text) << where;
                EXPECT_EQ(got.value, want.value) << where;
            }
        }
    }
}

// The Formats sheet pairs a label in column A with a sample value in column B, one pair per row.
TEST_F(XlsTest, ShowsNumberFormatsAsUsersSeeThem)
{
    const auto wb = excel::Workbook::Open(Fixture("formats.xls"));
    const auto cells = wb->Range("Formats", "A1:B33");
    std::map<QString, excel::Cell> byLabel;
    // Steps by two, relying on Range returning row by row with A before B; `i + 1 < size` stops
    // short of a lone trailing cell.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
        byLabel[cells[i].text] = cells[i + 1];
    const std::pair<const char*, const char*> expected[] = {
        {"percent", "26%"},
        {"percent 2", "-12.35%"},
        {"dollars", "$1,234.50"},
        {"dollars negative", "($1,234.50)"},
        {"euros", "100.00 €"},
        {"fixed 3", "3.142"},
        {"fixed 0", "3"},
        {"thousands", "1,234,568"},
        {"scientific", "1.23E+08"},
        {"date", "14-Mar-05"},
        {"iso date", "2024-02-29"},
        {"date time", "2006-12-01 13:45:30"},
        {"time", "3:07 PM"},
        {"long date", "Friday, March 4, 2005"},
        {"text format", "00123"},
        {"integer", "65536"},
        {"big", "1.23457E+13"},
        {"fraction", "1 3/4"},
        {"custom", "No. 042"},
        {"true", "TRUE"},
        {"accents", "Café naïve üß"},
        {"greek", "Ελληνικά €"},
        {"line break", "one\ntwo"},
        {"formula number", "25.6"},
        {"formula text", "percent text"},
        {"formula empty", ""},
        {"formula bool", "TRUE"},
        {"formula error", "#DIV/0!"},
        {"formula date", "2005-03-15"},
    };
    for (const auto& [label, text] : expected) {
        // Asserted first because `byLabel[label]` would otherwise insert an empty cell and compare
        // against that.
        ASSERT_TRUE(byLabel.count(label)) << label;
        EXPECT_EQ(byLabel[label].text, QString::fromUtf8(text)) << label << " as " << byLabel[label].numberFormat.toStdString();
    }
    // Beside the shown text, the values keep their types: a date becomes a QDateTime, the percent
    // keeps its raw 0.256 while showing "26%", and an error value is its text.
    EXPECT_EQ(byLabel["date"].value, QVariant(QDateTime(QDate(2005, 3, 14), QTime(0, 0))));
    EXPECT_EQ(byLabel["percent"].value, QVariant(0.256));
    EXPECT_EQ(byLabel["formula error"].value, QVariant(QString("#DIV/0!")));
}

TEST_F(XlsTest, ReadsSharedStringsThatRunOverContinueRecords)
{
    const auto wb = excel::Workbook::Open(Fixture("formats.xls"));
    const auto cells = wb->Range("Strings", "A1:C600");
    // 600 rows of three columns each, so 1800 cells.
    ASSERT_EQ(cells.size(), 1800u);
    // Rows near the start, the middle and the end of the table, where the shared string table is
    // split across records.
    for (int row : {1, 2, 3, 299, 300, 599, 600}) {
        EXPECT_EQ(At(cells, row, 1).value, QVariant(QString("String number %1").arg(row)));
        // Every third row holds a Greek text, the rest Latin ones, so both one-byte and two-byte
        // strings are checked.
        EXPECT_EQ(At(cells, row, 2).value,
                  QVariant(row % 3 == 0 ? QString::fromUtf8("Δέλτα %1").arg(row) : QString::fromUtf8("café %1").arg(row)));
    }
    QString latin, greek;
    // Rebuilds the two long texts: 400 pieces such as "Long text 00042; " (17 characters) and
    // "Μακρύ 00042; " (13 characters). At two bytes each, the Greek text takes 10400 bytes, more
    // than one BIFF8 record body of 8224 bytes can hold.
    for (int i = 0; i < 400; ++i) {
        latin += QString("Long text %1; ").arg(i, 5, 10, QChar('0'));
        greek += QString::fromUtf8("Μακρύ %1; ").arg(i, 5, 10, QChar('0'));
    }
    EXPECT_EQ(At(cells, 1, 3).value, QVariant(latin));
    EXPECT_EQ(At(cells, 2, 3).value, QVariant(greek));
}

TEST_F(XlsTest, ReadsTheNineteenHundredFourDateSystem)
{
    const auto wb = excel::Workbook::Open(Fixture("mac.xls"));
    // The fixture sets the 1904 date system, so serials count from 1904 instead of 1900.
    EXPECT_TRUE(wb->Date1904());
    const auto cells = wb->Range("Mac", "A1:A4");
    // A date serial with a fraction yields a time of day, here 06:00.
    EXPECT_EQ(cells[0].value, QVariant(QDateTime(QDate(2005, 3, 14), QTime(6, 0))));
    EXPECT_EQ(cells[0].text, "2005-03-14 06:00");
    // A number without a date format stays a plain double.
    EXPECT_EQ(cells[1].value, QVariant(1.5));
    EXPECT_EQ(cells[2].text, "2 January 1904");
    // A date at the far end of the supported range still formats with its seconds.
    EXPECT_EQ(cells[3].text, "2100-12-31 23:59:59");
}

// ---------------------------------------------------------------- workbooks built here

QByteArray U16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
    return b;
}

// Little-endian 32-bit field.
QByteArray U32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Copies the double's in-memory bytes as they are, so the records hold little-endian IEEE 754 only
// when the host stores doubles that way.
QByteArray F64(double v)
{
    QByteArray b(8, 0);
    std::memcpy(b.data(), &v, 8);
    return b;
}

// Record header of type and 16-bit body length, then the body; a body over 65535 bytes would wrap
// the length.
QByteArray Rec(int type, const QByteArray& body) { return U16(type) + U16(static_cast<int>(body.size())) + body; }

// BIFF8 characters with their option byte: one byte each when they all fit, else two.
QByteArray Chars(const QString& s)
{
    bool wide = false;
    for (const QChar c : s)
        wide = wide || c.unicode() > 0xFF;
    QByteArray b(1, wide ? 1 : 0);
    for (const QChar c : s)
        b += wide ? U16(c.unicode()) : QByteArray(1, static_cast<char>(c.unicode()));
    return b;
}

// Both counts are characters, not bytes. Str16 uses a 16-bit count; Str8 uses one byte, so names
// over 255 characters wrap.
QByteArray Str16(const QString& s) { return U16(static_cast<int>(s.size())) + Chars(s); }
QByteArray Str8(const QString& s) { return QByteArray(1, static_cast<char>(s.size())) + Chars(s); }

struct Sheet {
    QString name;
    QByteArray body; // the records between the sheet's BOF and EOF
    int type = 0;    // 0 worksheet, 2 chart
    int state = 0;   // 0 visible, 1 hidden
};

// A Workbook stream: globals (BOF, the given records, a sheet list, EOF), then each sheet.
QByteArray Biff(const QByteArray& globals, const std::vector<Sheet>& sheets, int version = 0x0600)
{
    // 0x0600 builds BIFF8. Any other version gets the shorter BIFF5 layout: an 8-byte BOF body and
    // sheet names as a length byte plus Latin-1 bytes with no option byte.
    const bool biff8 = version == 0x0600;
    // BOF kinds used here: 5 for the globals, 0x10 for a worksheet, 0x20 for a chart.
    auto bof = [&](int kind) { return Rec(0x0809, U16(version) + U16(kind) + (biff8 ? QByteArray(12, 0) : QByteArray(4, 0))); };
    auto name = [&](const QString& n) { return biff8 ? Str8(n) : QByteArray(1, static_cast<char>(n.size())) + n.toLatin1(); };
    // Each sheet-list record holds the absolute stream offset of its sheet's BOF. So the bytes
    // before the first sheet are counted first: BOF, globals, every list record and the EOF. The
    // list records are sized with a zero offset, which has the same length as the real one.
    qsizetype size = bof(5).size() + globals.size() + Rec(0x0A, {}).size();
    for (const Sheet& s : sheets)
        size += Rec(0x85, U32(0) + QByteArray(2, 0) + name(s.name)).size();
    QByteArray list, bodies;
    for (const Sheet& s : sheets) {
        // Sheet offset = bytes before the first sheet + bodies already placed; then the state
        // byte, the type byte and the name.
        list += Rec(0x85, U32(static_cast<quint32>(size + bodies.size())) + QByteArray(1, static_cast<char>(s.state)) +
                              QByteArray(1, static_cast<char>(s.type)) + name(s.name));
        // Each sheet is wrapped in its own BOF and EOF; type 2 gets the chart BOF kind.
        bodies += bof(s.type == 2 ? 0x20 : 0x10) + s.body + Rec(0x0A, {});
    }
    return bof(5) + globals + list + Rec(0x0A, {}) + bodies;
}

// A version 3 compound file holding one stream: the allocation table's sectors first (listed by the
// header and, past 109 of them, by DIFAT sectors that follow), then the directory, then the stream
// (padded to the size that keeps it out of the mini stream).
struct Compound {
    QByteArray bytes;
    // Set by MakeCompound; DIFAT sectors exist only when over 109 FAT sectors are needed.
    int fatSectors = 1, difatSectors = 0;
    // The 512-byte header comes before sector 0, so sector n starts at 512 × (n + 1); sector 0 is
    // at 512.
    int SectorAt(int sector) const { return 512 * (sector + 1); }
    // Layout: FAT sectors from 0, then DIFAT sectors, then the single directory sector.
    int DirectorySector() const { return fatSectors + difatSectors; }
    // Each 512-byte FAT sector holds 128 four-byte entries. Sector 130's entry lies in FAT sector
    // 1 at byte 8. The damage tests use this to rewrite chains after building.
    void SetFat(int sector, quint32 next) { qToLittleEndian<quint32>(next, bytes.data() + SectorAt(sector / 128) + 4 * (sector % 128)); }
    // Directory entries are 128 bytes each; offset picks the field within the entry.
    void SetEntry(int entry, int offset, quint32 v)
    {
        qToLittleEndian<quint32>(v, bytes.data() + SectorAt(DirectorySector()) + 128 * entry + offset);
    }
};

Compound MakeCompound(QByteArray stream, const QString& streamName = QStringLiteral("Workbook"), int fatSectors = 1)
{
    // Streams under the 4096-byte cutoff set at header offset 56 would belong in the mini stream,
    // which this builder never writes, so short streams are zero-padded up to 4096.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), 0));
    // The directory records this padded size, so the reader sees the zero padding as part of the
    // stream.
    const quint32 streamSize = static_cast<quint32>(stream.size());
    // Rounds up to whole 512-byte sectors: 4096 gives 8, 4097 gives 9.
    const int sectors = static_cast<int>((stream.size() + 511) / 512);
    stream.append(QByteArray(sectors * 512 - stream.size(), 0));
    Compound c;
    c.fatSectors = fatSectors;
    // The header lists 109 FAT sectors; each DIFAT sector lists 127 more. For 240 FAT sectors:
    // (240 − 109 + 126) / 127 = 2.
    c.difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
    // With one FAT sector, the directory is sector 1 and the stream starts at sector 2.
    const int dirSector = c.DirectorySector(), first = dirSector + 1;
    // Every sector must have a FAT entry, 128 per FAT sector. One FAT sector thus allows a stream
    // of at most 126 sectors.
    Q_ASSERT(first + sectors <= 128 * fatSectors);

    QByteArray header(512, 0);
    std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Minor version 0x3E, major version 3, byte order mark 0xFFFE, sector shift 9 (512-byte
    // sectors), mini sector shift 6 (64 bytes).
    qToLittleEndian<quint16>(0x3E, header.data() + 24);
    qToLittleEndian<quint16>(3, header.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, header.data() + 28);
    qToLittleEndian<quint16>(9, header.data() + 30);
    qToLittleEndian<quint16>(6, header.data() + 32);
    qToLittleEndian<quint32>(fatSectors, header.data() + 44);
    qToLittleEndian<quint32>(dirSector, header.data() + 48);
    qToLittleEndian<quint32>(4096, header.data() + 56);       // mini stream cutoff
    qToLittleEndian<quint32>(0xFFFFFFFE, header.data() + 60); // no mini FAT
    // The first DIFAT sector directly follows the FAT sectors, or end of chain when there is none.
    qToLittleEndian<quint32>(c.difatSectors ? fatSectors : 0xFFFFFFFE, header.data() + 68);
    qToLittleEndian<quint32>(c.difatSectors, header.data() + 72);
    // The header's DIFAT array: FAT sectors are 0 to n − 1, unused slots are free (0xFFFFFFFF).
    for (int i = 0; i < 109; ++i)
        qToLittleEndian<quint32>(i < fatSectors ? i : 0xFFFFFFFF, header.data() + 76 + 4 * i);

    QByteArray difat(512 * c.difatSectors, '\xFF');
    // FAT sector i beyond the first 109 goes to DIFAT sector (i − 109) / 127, slot (i − 109) %
    // 127. For i = 240 that is DIFAT sector 1, slot 4.
    for (int i = 109; i < fatSectors; ++i)
        qToLittleEndian<quint32>(i, difat.data() + 512 * ((i - 109) / 127) + 4 * ((i - 109) % 127));
    // The last four bytes of each DIFAT sector link to the next one, which lies at fatSectors + d
    // + 1; the last one ends the chain.
    for (int d = 0; d < c.difatSectors; ++d)
        qToLittleEndian<quint32>(d + 1 < c.difatSectors ? fatSectors + d + 1 : 0xFFFFFFFE, difat.data() + 512 * d + 508);

    // The FAT sectors are contiguous from sector 0, so one flat buffer indexed by sector number
    // matches SetFat's addressing. Entries start as free.
    QByteArray fat(512 * fatSectors, '\xFF');
    auto setFat = [&](int sector, quint32 next) { qToLittleEndian<quint32>(next, fat.data() + 4 * sector); };
    // FAT sectors are marked 0xFFFFFFFD, DIFAT sectors 0xFFFFFFFC, and the single directory sector
    // ends its own chain.
    for (int i = 0; i < fatSectors; ++i)
        setFat(i, 0xFFFFFFFD);
    for (int d = 0; d < c.difatSectors; ++d)
        setFat(fatSectors + d, 0xFFFFFFFC);
    setFat(dirSector, 0xFFFFFFFE);
    // Chains the stream sector by sector. With 8 sectors from 2, the chain runs 2→3…9, then end of
    // chain.
    for (int s = 0; s < sectors; ++s)
        setFat(first + s, s + 1 < sectors ? first + s + 1 : 0xFFFFFFFE);

    QByteArray dir(512, 0);
    // Name in UTF-16LE; its length field counts bytes including the terminator, which the zeroed
    // buffer supplies, so "Workbook" gives 18. Left and right siblings are none, then child, start
    // sector and size.
    auto entry = [&](int i, const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        char* e = dir.data() + 128 * i;
        for (int k = 0; k < name.size(); ++k)
            qToLittleEndian<quint16>(name[k].unicode(), e + 2 * k);
        qToLittleEndian<quint16>(static_cast<quint16>(name.isEmpty() ? 0 : 2 * (name.size() + 1)), e + 64);
        e[66] = static_cast<char>(type);
        qToLittleEndian<quint32>(0xFFFFFFFF, e + 68);
        qToLittleEndian<quint32>(0xFFFFFFFF, e + 72);
        qToLittleEndian<quint32>(child, e + 76);
        qToLittleEndian<quint32>(start, e + 116);
        qToLittleEndian<quint32>(size, e + 120);
    };
    // Root storage with entry 1 as its only child; with no mini stream its start is end of chain
    // and its size 0.
    entry(0, QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
    entry(1, streamName, 2, 0xFFFFFFFF, first, streamSize);
    // Two empty entries fill the 512-byte directory sector.
    entry(2, QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(3, QString(), 0, 0xFFFFFFFF, 0, 0);
    // The concatenation order must match the sector numbering: header, FAT, DIFAT, directory,
    // stream.
    c.bytes = header + fat + difat + dir + stream;
    return c;
}

// Number formats of the built workbooks: XF 0 General, 1 the built-in date 14, 2 "0.0%", 3 "@".
QByteArray Formats()
{
    // The XF records' order fixes the XF numbers that the built cells pass. Each XF has font 0,
    // then its format index, then 16 zero bytes, making the 20-byte BIFF8 XF.
    return Rec(0x041E, U16(164) + Str16("0.0%")) + Rec(0xE0, U16(0) + U16(0) + QByteArray(16, 0)) +
           Rec(0xE0, U16(0) + U16(14) + QByteArray(16, 0)) + Rec(0xE0, U16(0) + U16(164) + QByteArray(16, 0)) +
           Rec(0xE0, U16(0) + U16(49) + QByteArray(16, 0));
}

// Row and column are 0-based here, while Range reports them 1-based: row 0, column 0 is A1.
QByteArray Cell(int type, int row, int column, int xf, const QByteArray& rest)
{
    return Rec(type, U16(row) + U16(column) + U16(xf) + rest);
}

QByteArray Formula(int row, int column, int xf, const QByteArray& result)
{
    // An 8-byte result, option flags, 4 zero bytes, then a token array of 3 bytes. When a result
    // ends in 0xFFFF, its first byte selects a text (0, followed by a STRING record), bool (1),
    // error (2) or empty text (3) result.
    return Cell(0x0006, row, column, xf, result + U16(0) + U32(0) + U16(3) + QByteArray("\x1E\x01\x00", 3));
}

QString WriteBook(const TempDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.file(name);
    WriteFile(path, bytes);
    return path;
}

TEST_F(XlsTest, ReadsEveryKindOfCellRecord)
{
    // The shared strings: "plain", then a text whose characters run on into a CONTINUE record that
    // switches them to two bytes each, then a text with formatting runs and phonetic data.
    const QByteArray sst = Rec(0x00FC, U32(3) + U32(3) + Str16("plain") + U16(6) + QByteArray(1, 0) + "abc") +
                           Rec(0x003C, QByteArray(1, 1) + U16(u'δ') + U16(u'ε') + U16(u'f') +
                                           U16(5) + QByteArray(1, 0x0C) + U16(1) + U32(3) + "rich" + "y" +
                                           U32(0) + "xyz");
    QByteArray body;
    body += Cell(0x00FD, 0, 0, 0, U32(0));                                   // A1 "plain"
    body += Cell(0x00FD, 0, 1, 0, U32(1));                                   // B1 "abcδεf"
    body += Cell(0x00FD, 0, 2, 0, U32(2));                                   // C1 "richy"
    body += Cell(0x0203, 1, 0, 2, F64(0.125));                               // A2 12.5%
    // RK value 1234 with the integer bit and the divide-by-100 bit set gives 12.34.
    body += Cell(0x027E, 1, 1, 0, U32((1234u << 2) | 2 | 1));                // B2 integer RK /100: 12.34
    body += Cell(0x027E, 1, 2, 1, U32(0x40E2C0C0u));                         // C2 double RK 38406 as a date
    // One multiple-RK record for row index 2: columns 0 to 1, with XF 0 holding integer 7 and XF 2
    // holding −3. Through "0.0%", −3 shows as "-300.0%".
    body += Rec(0x00BD, U16(2) + U16(0) + U16(0) + U32((7u << 2) | 2) + U16(2) + U32(static_cast<quint32>(-3 << 2) | 2) + U16(1));
    body += Cell(0x0205, 3, 0, 0, QByteArray("\x01\x00", 2));               // A4 TRUE
    body += Cell(0x0205, 3, 1, 0, QByteArray("\x2A\x01", 2));               // B4 #N/A
    body += Cell(0x0204, 3, 2, 0, Str16(QString::fromUtf8("ünï")));          // C4 label
    // A text result's string comes from the STRING record right after the formula.
    body += Formula(4, 0, 0, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)) + Rec(0x0207, Str16("calc"));
    body += Formula(4, 1, 0, QByteArray("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8));     // FALSE
    body += Formula(4, 2, 0, QByteArray("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8));     // #DIV/0!
    body += Formula(4, 3, 0, QByteArray("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8));     // ""
    // A plain double result, shown through XF 2 as "50.0%".
    body += Formula(4, 4, 2, F64(0.5));                                                // 50.0%
    // Multiple blanks on row index 5, columns 0 to 1, each with XF 0, so A6 has no value and empty
    // text.
    body += Rec(0x00BE, U16(5) + U16(0) + U16(0) + U16(0) + U16(1));                  // blanks
    // An embedded chart's records are not cells of the sheet.
    body += Rec(0x0809, U16(0x0600) + U16(0x20) + QByteArray(12, 0)) + Cell(0x0203, 9, 9, 0, F64(9)) + Rec(0x0A, {});
    body += Cell(0x0204, 6, 3, 3, Str16("last"));                             // D7, after the chart

    TempDir dir;
    // One sheet "S", with the shared strings and formats in the globals.
    const QString path = WriteBook(dir, "kinds.xls", MakeCompound(Biff(Formats() + sst, {{"S", body}})).bytes);
    const auto wb = excel::Workbook::Open(path);
    const auto cells = wb->Range("S", "A:D");
    // Blanks inside the used area count as cells: D7 sets 7 rows by 4 columns = 28. The chart's
    // cell at row 10, column 10 must not widen it.
    ASSERT_EQ(cells.size(), 7u * 4u) << "the sheet ends at row 7 and column D";
    struct Expect {
        int row, column;
        QVariant value;
        const char* text;
    };
    const Expect expected[] = {
        {1, 1, QString("plain"), "plain"},
        {1, 2, QString::fromUtf8("abcδεf"), "abcδεf"},
        {1, 3, QString("richy"), "richy"},
        {2, 1, 0.125, "12.5%"},
        {2, 2, 12.34, "12.34"},
        {2, 3, QDateTime(QDate(2005, 2, 23), QTime(0, 0)), "2/23/2005"},
        {3, 1, 7.0, "7"},
        {3, 2, -3.0, "-300.0%"},
        {4, 1, true, "TRUE"},
        {4, 2, QString("#N/A"), "#N/A"},
        {4, 3, QString::fromUtf8("ünï"), "ünï"},
        {5, 1, QString("calc"), "calc"},
        {5, 2, false, "FALSE"},
        {5, 3, QString("#DIV/0!"), "#DIV/0!"},
        {5, 4, QString(""), ""},
        {6, 1, QVariant(), ""},
        {7, 4, QString("last"), "last"},
    };
    for (const Expect& e : expected) {
        const excel::Cell& c = At(cells, e.row, e.column);
        EXPECT_EQ(c.value, e.value) << e.row << "," << e.column;
        EXPECT_EQ(c.text, QString::fromUtf8(e.text)) << e.row << "," << e.column;
    }
    // E5 lies outside A:D and is read on its own.
    EXPECT_EQ(wb->Range("S", "E5")[0].text, "50.0%");
}

TEST_F(XlsTest, ListsChartAndHiddenSheetsAndReadsNamesAndTheDateSystem)
{
    // A chart sheet, a hidden sheet, 1904 dates, a workbook name and a sheet's own name, a hidden name.
    const QByteArray globals =
        Formats() + Rec(0x0022, U16(1)) + Rec(0x01AE, U16(3) + QByteArray("\x01\x04", 2)) +
        Rec(0x0017, U16(2) + U16(0) + U16(0) + U16(0) + U16(0) + U16(2) + U16(2)) +
        Rec(0x0018, U16(0) + QByteArray(1, 0) + QByteArray(1, 7) + U16(11) + U16(0) + U16(0) + U32(0) + Chars("Amounts") +
                        QByteArray(1, 0x3B) + U16(0) + U16(0) + U16(2) + U16(0) + U16(1)) +
        Rec(0x0018, U16(0) + QByteArray(1, 0) + QByteArray(1, 3) + U16(7) + U16(0) + U16(3) + U32(0) + Chars("Top") +
                        QByteArray(1, 0x3A) + U16(1) + U16(0) + U16(0)) +
        Rec(0x0018, U16(1) + QByteArray(1, 0) + QByteArray(1, 6) + U16(7) + U16(0) + U16(0) + U32(0) + Chars("Secret") +
                        QByteArray(1, 0x3A) + U16(0) + U16(0) + U16(0));
    TempDir dir;
    const QString path = WriteBook(
        dir, "sheets.xls",
        MakeCompound(Biff(globals, {{"Data", Cell(0x0203, 0, 0, 1, F64(0.25)) + Cell(0x0203, 1, 0, 0, F64(2)) +
                                                 Cell(0x0203, 2, 1, 0, F64(3))},
                                    {"Graph", {}, 2},
                                    {"Back", Cell(0x0203, 0, 0, 0, F64(1)), 0, 1}}) +
                     QByteArray("\x01\x02\xFF\xFF", 4)) // junk after the last sheet is never read
            .bytes);
    const auto wb = excel::Workbook::Open(path);
    const auto sheets = wb->Sheets();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_TRUE(sheets[0].isWorksheet && sheets[0].visible && !sheets[0].isChart);
    EXPECT_TRUE(sheets[1].isChart && !sheets[1].isWorksheet);
    EXPECT_TRUE(sheets[2].isWorksheet && !sheets[2].visible);
    // A chart sheet is listed among the sheets but not counted as a worksheet.
    EXPECT_FALSE(wb->HasWorksheet("Graph"));
    EXPECT_TRUE(wb->Date1904());
    EXPECT_EQ(wb->Range("Data", "A1")[0].value, QVariant(QDateTime(QDate(1904, 1, 1), QTime(6, 0))));
    // Sheet-level names are listed with their sheet, as "Back!Top"; "Secret" is absent.
    EXPECT_EQ(wb->DefinedNames(), QStringList({"Amounts", "Back!Top"}));
    // Six cells, so the name is expected to cover three rows by two columns of Data.
    EXPECT_EQ(wb->Range("Data", "Amounts").size(), 6u);
    EXPECT_EQ(wb->Range("Back", "Top")[0].value, QVariant(1.0));
}

TEST_F(XlsTest, ReadsExcel95TextsInTheWorkbooksCodePage)
{
    // BIFF5 label: a 16-bit byte count and the raw code-page bytes, with no option byte.
    auto label = [](int row, const QByteArray& bytes) {
        return Cell(0x0204, row, 0, 0, U16(static_cast<int>(bytes.size())) + bytes);
    };
    // BIFF5 FORMAT has a one-byte length; its XF records are 16 bytes.
    const QByteArray formats = Rec(0x041E, U16(164) + QByteArray(1, 4) + "0.0%") +
                               Rec(0xE0, U16(0) + U16(0) + QByteArray(12, 0)) + Rec(0xE0, U16(0) + U16(164) + QByteArray(12, 0));
    const std::pair<int, QString> cases[] = {
        {1252, QString::fromUtf8("Café € – x")},
        {1251, QString::fromUtf8("Привет")},
    };
    // Raw bytes in each case's code page, expected to read as that case's text.
    const QByteArray bytes[] = {QByteArray("Caf\xE9 \x80 \x96 x"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")};
    TempDir dir;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // CODEPAGE opens the globals, so every later text is decoded with it.
        const QByteArray globals = Rec(0x0042, U16(cases[i].first)) + formats;
        // A label, 0.5 with the "0.0%" XF, and a text formula whose STRING record holds the same
        // raw bytes.
        const QByteArray body = label(0, bytes[i]) + Cell(0x0203, 1, 0, 1, F64(0.5)) +
                                Formula(2, 0, 0, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)) +
                                Rec(0x0207, U16(static_cast<int>(bytes[i].size())) + bytes[i]);
        // BIFF5 version, with the stream named "Book" instead of "Workbook".
        const QString path = WriteBook(dir, QString("old%1.xls").arg(i), MakeCompound(Biff(globals, {{"Alt", body}}, 0x0500), "Book").bytes);
        const auto cells = excel::Workbook::Open(path)->Range("Alt", "A1:A3");
        EXPECT_EQ(cells[0].value, QVariant(cases[i].second)) << cases[i].first;
        EXPECT_EQ(cells[1].text, "50.0%");
        EXPECT_EQ(cells[2].value, QVariant(cases[i].second)) << cases[i].first;
    }
}

// ---------------------------------------------------------------- damage

TEST(XlsErrors, DamagedFilesAreRefusedNamingTheFileAndLeftAsTheyAre)
{
    // Smallest readable workbook: one shared string "one" shown in S!A1. With one FAT sector its
    // 4096-byte stream fills sectors 2 to 9.
    const QByteArray good = Biff(Formats() + Rec(0x00FC, U32(1) + U32(1) + Str16("one")),
                                 {{"S", Cell(0x00FD, 0, 0, 0, U32(0))}});
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        const char* problem;
    };
    // "loop" points sector 5 back to 3. "outside" sends the chain to sector 100, past the
    // 5632-byte file. "far" names sector 5000, beyond the table's 128 entries. The directory cases
    // give entry 1 itself as left sibling, or entry 77 of 4 as right sibling. Byte 6 of "notbook"
    // is the BOF kind; "noend" drops the final EOF.
    const Case cases[] = {
        {"loop", [&] { auto c = MakeCompound(good); c.SetFat(5, 3); return c.bytes; }, "workbook stream loops"},
        {"outside", [&] { auto c = MakeCompound(good); c.SetFat(3, 100); c.SetFat(100, 4); return c.bytes; }, "past the end of the file"},
        {"far", [&] { auto c = MakeCompound(good); c.SetFat(3, 5000); return c.bytes; }, "runs outside the file"},
        {"dirloop", [&] { auto c = MakeCompound(good, "Contents"); c.SetEntry(1, 68, 1); return c.bytes; }, "directory loops"},
        {"dirlink", [&] { auto c = MakeCompound(good, "Contents"); c.SetEntry(1, 72, 77); return c.bytes; }, "entry that is not there"},
        {"huge", [&] { auto c = MakeCompound(good); c.SetEntry(1, 120, 0x7FFFFFFF); return c.bytes; }, "more bytes than the file"},
        {"cut", [&] { return MakeCompound(good).bytes.left(5000); }, "past the end of the file"},
        {"cutmore", [&] { return MakeCompound(good).bytes.left(3000); }, "more bytes than the file"},
        {"header", [&] { return MakeCompound(good).bytes.left(300); }, "header"},
        {"difatloop", [&] { auto c = MakeCompound(good, "Workbook", 240); qToLittleEndian<quint32>(240, c.bytes.data() + c.SectorAt(240) + 508); return c.bytes; },
         "list loops"},
        {"difatshort", [&] { auto c = MakeCompound(good, "Workbook", 240); qToLittleEndian<quint32>(0xFFFFFFFE, c.bytes.data() + c.SectorAt(240) + 508); return c.bytes; },
         "list ends early"},
        {"nofat", [&] { auto c = MakeCompound(good); qToLittleEndian<quint32>(0, c.bytes.data() + 44); return c.bytes; }, "allocation"},
        {"version", [&] { auto c = MakeCompound(good); c.bytes[26] = 7; return c.bytes; }, "version"},
        {"nobook", [&] { return MakeCompound(good, "Contents").bytes; }, "holds no Excel workbook"},
        {"password", [&] { return MakeCompound(Biff(Rec(0x002F, U16(0) + U32(0)), {})).bytes; }, "password"},
        {"record", [&] { return MakeCompound(Biff(U16(0x00E0) + U16(60000), {})).bytes; },
         "past the end of the workbook stream"},
        {"sst", [&] { return MakeCompound(Biff(Rec(0x00FC, U32(1) + U32(1) + U16(50) + QByteArray(1, 0) + "short"), {})).bytes; },
         "runs past its record"},
        {"noend", [&] { return MakeCompound(Biff(Formats(), {}).chopped(4)).bytes; }, "end of the workbook stream"},
        {"notbook", [&] { auto b = Biff({}, {}); b[6] = 0x10; return MakeCompound(b).bytes; }, "not a readable Excel 97-2003"},
        {"short", [&] { return MakeCompound(Biff(Rec(0x0042, {}), {})).bytes; }, "shorter than its fields"},
    };
    TempDir dir;
    // Undamaged, the same workbook opens, also when its allocation table is long enough to need DIFAT sectors.
    for (const int fatSectors : {1, 240}) {
        const QString path = WriteBook(dir, QString("good%1.xls").arg(fatSectors), MakeCompound(good, "Workbook", fatSectors).bytes);
        EXPECT_EQ(excel::Workbook::Open(path)->Range("S", "A1")[0].value, QVariant(QString("one"))) << fatSectors;
    }
    // Every damaged file must fail with ExcelFailure, naming its path and problem.
    for (const Case& c : cases) {
        const QString path = WriteBook(dir, QString(c.name) + ".xls", c.bytes());
        const QByteArray before = ReadFile(path);
        try {
            excel::Workbook::Open(path);
            ADD_FAILURE() << "opened " << c.name;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), excel::err::ExcelFailure) << c.name;
            EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(c.problem)) << c.name << ": " << e.Description().toStdString();
        }
        // Reading must leave the file's bytes unchanged.
        EXPECT_EQ(ReadFile(path), before) << c.name;
    }
}

// Damage inside a sheet does not stop Open; it surfaces when the sheet is read. A second read must
// fail the same way, not return an empty sheet.
TEST(XlsErrors, ADamagedSheetFailsWhenItIsReadAndAgainAfter)
{
    struct Case {
        const char* name;
        QByteArray stream;
        const char* problem;
    };
    QByteArray misplaced = Biff({}, {{"S", {}}});
    // The sheet-list record ends with offset, state, type and the name bytes count 1, option 0,
    // "S". Six bytes before the name is the 4-byte offset, here set far past the stream.
    misplaced.replace(misplaced.indexOf(QByteArray("\x01\x00S", 3)) - 6, 4, U32(900000)); // the sheet's offset
    // Cases: a cell names shared string 1 of 1, a NUMBER record with only 4 bytes, and a label
    // claiming 40 characters with 3 present.
    const Case cases[] = {
        {"string", Biff(Rec(0x00FC, U32(1) + U32(1) + Str16("one")), {{"S", Cell(0x00FD, 0, 0, 0, U32(1))}}),
         "shared string that is not there"},
        {"offset", misplaced, "lies outside the workbook stream"},
        {"cell", Biff({}, {{"S", Rec(0x0203, U16(0) + U16(0))}}), "shorter than its fields"},
        {"label", Biff({}, {{"S", Cell(0x0204, 0, 0, 0, U16(40) + QByteArray(1, 0) + "abc")}}), "runs past its record"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = WriteBook(dir, QString(c.name) + ".xls", MakeCompound(c.stream).bytes);
        const auto wb = excel::Workbook::Open(path);
        // Two attempts, so a failed read is not kept as the sheet's contents.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                wb->Range("S", "A1");
                ADD_FAILURE() << "read " << c.name;
            } catch (const vb::VbError& e) {
                EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains("sheet 'S'")) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(c.problem)) << c.name << ": " << e.Description().toStdString();
            }
        }
    }
}

} // namespace
