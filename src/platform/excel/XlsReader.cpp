// The .xls reader: the Workbook stream of a compound file, as BIFF8 (Excel 97 to 2003) and BIFF5/7
// (Excel 5.0 and 95) write it. The workbook globals are read at once (sheets, shared strings, number
// formats, extended formats, date system, code page, defined names); each worksheet's cells on first
// use. Only cell values and their formats are read: drawings, charts, macro sheets and embedded
// objects are passed over. Every read is bounded by the record that holds it.
#include "platform/excel/CompoundFile.h"
#include "platform/excel/NumberFormat.h"
#include "platform/excel/WorkbookData.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace excel {

namespace {

namespace rec {
// Record type ids, compared against the first 16-bit field of each record header.
constexpr std::uint16_t Bof = 0x0809;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t CodePage = 0x0042;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t Name = 0x0018;
constexpr std::uint16_t ExternSheet = 0x0017;
constexpr std::uint16_t SupBook = 0x01AE;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t String = 0x0207;
} // namespace rec

// Every kind of damage found while reading ends here; ReadXls and the sheet loader catch
// DamagedFile and rethrow it through ThrowUnreadable with the file's path.
[[noreturn]] void Damaged(const QString& detail)
{
    throw DamagedFile(QStringLiteral("the workbook is damaged (%1).").arg(detail));
}

// One record with the bodies of the CONTINUE records that follow it appended.
struct Record {
    std::uint16_t type = 0;
    QByteArray data;
    // Offsets rise in append order, which the binary searches in Fields rely on; a 10-byte record
    // followed by one 5-byte CONTINUE gives data of 15 bytes and breaks {10}.
    std::vector<qsizetype> breaks; // where each appended body starts in data
};

// Walks a BIFF stream record by record: each header is a little-endian 16-bit type and a 16-bit
// body length. Only a reference to the stream is kept, so the stream must outlive the walker.
class Records {
public:
    Records(const QByteArray& stream, qsizetype at) : s_(stream), pos_(at) {}

    // The next record; false at the end of the stream.
    bool Next(Record& r)
    {
        if (pos_ >= s_.size())
            return false;
        qsizetype length = Header(r.type);
        r.data = s_.mid(pos_ + 4, length);
        // The same Record is reused across calls, so the breaks of the previous record must go.
        r.breaks.clear();
        pos_ += 4 + length;
        // Only a CONTINUE record is looked into here: whatever follows the last record read (an
        // end-of-file record) is not the reader's concern.
        while (pos_ + 4 <= s_.size() && s_[pos_] == char(rec::Continue & 0xFF) && s_[pos_ + 1] == char(rec::Continue >> 8)) {
            // The CONTINUE type is already known from the byte test above; Header is called for
            // its bounds check and the length.
            std::uint16_t type = 0;
            length = Header(type);
            // Where this body begins, so a text split across records can find its new option byte.
            r.breaks.push_back(r.data.size());
            r.data.append(s_.constData() + pos_ + 4, length);
            pos_ += 4 + length;
        }
        return true;
    }

private:
    // Reads the header at the current position without moving; a header or body that does not fit
    // in the stream is damage, so every later mid or append stays in bounds. A length is at most
    // 65535.
    qsizetype Header(std::uint16_t& type) const
    {
        if (pos_ + 4 > s_.size())
            Damaged(QStringLiteral("a record is cut short at the end of the workbook stream"));
        const auto* p = reinterpret_cast<const unsigned char*>(s_.constData() + pos_);
        type = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        const qsizetype length = p[2] | p[3] << 8;
        if (pos_ + 4 + length > s_.size())
            Damaged(QStringLiteral("a record runs past the end of the workbook stream"));
        return length;
    }

    const QByteArray& s_;
    qsizetype pos_;
};

// Reads the fields of one record; running past its end is damage.
class Fields {
public:
    // Keeps references to the record and the codec name, so the record must outlive the reader,
    // and a codec changed by a CODEPAGE record applies to every Fields made afterwards.
    Fields(const Record& r, bool biff8, const QByteArray& codec) : r_(r), biff8_(biff8), codec_(codec) {}

    qsizetype Left() const { return r_.data.size() - pos_; }
    std::uint8_t U8() { return static_cast<std::uint8_t>(*Take(1)); }
    std::uint16_t U16()
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t U32() { return U16() | static_cast<std::uint32_t>(U16()) << 16; }
    double F64()
    {
        const char* p = Take(8);
        double d;
        std::memcpy(&d, p, 8); // little-endian machines only, as every target of the system is
        return d;
    }
    void Skip(qsizetype n) { Take(n); }

    // A string with a 16-bit or 8-bit character count before it (BIFF8: then an option byte).
    QString String(bool shortCount)
    {
        // BIFF5 strings are bytes of the code page; in BIFF8, bit 0 of the option byte chooses two
        // bytes per character instead of one.
        const int count = shortCount ? U8() : U16();
        if (!biff8_)
            return Bytes(count);
        const std::uint8_t flags = U8();
        return Chars(count, flags & 1);
    }

    // A BIFF8 string without its count (the count comes from elsewhere): option byte and characters.
    QString CharsWithFlags(int count) { return biff8_ ? Chars(count, U8() & 1) : Bytes(count); }

    // An item of the shared-string table: text, then formatting runs and phonetic data, skipped.
    QString RichString()
    {
        // Layout: a 16-bit character count and an option byte, then a 16-bit run count when bit 3
        // is set and a 32-bit phonetic size when bit 2 is set, both before the characters.
        const int count = U16();
        const std::uint8_t flags = U8();
        const int runs = (flags & 0x08) ? U16() : 0;
        const std::uint32_t extra = (flags & 0x04) ? U32() : 0;
        QString text = Chars(count, flags & 1);
        // Each formatting run takes 4 bytes, so 3 runs skip 12; the phonetic block is skipped by
        // its stated size, and a size beyond the record ends as damage.
        Skip(4 * static_cast<qsizetype>(runs));
        Skip(static_cast<qsizetype>(extra));
        return text;
    }

private:
    // Returns a pointer into the record's data and advances; any read that would leave the record
    // throws, naming the record type in four hex digits.
    const char* Take(qsizetype n)
    {
        if (n < 0 || n > Left())
            Damaged(QStringLiteral("record 0x%1 is shorter than its fields").arg(r_.type, 4, 16, QLatin1Char('0')));
        const char* p = r_.data.constData() + pos_;
        pos_ += n;
        return p;
    }

    // True only when the position is exactly at the start of an appended CONTINUE body.
    bool AtBreak() const { return std::binary_search(r_.breaks.begin(), r_.breaks.end(), pos_); }

    // The first break after the position, or the end of the data: the span that characters may
    // fill before another option byte is due.
    qsizetype NextBreak() const
    {
        const auto it = std::upper_bound(r_.breaks.begin(), r_.breaks.end(), pos_);
        return it == r_.breaks.end() ? r_.data.size() : *it;
    }

    // BIFF8 characters: one byte each (the low half of UTF-16) or two. Where they run on into a
    // CONTINUE record, it starts with a new option byte that may change the width.
    QString Chars(int count, bool wide)
    {
        QString s;
        // Capped by the bytes left, so a damaged count of 65535 does not reserve more than the
        // record could hold.
        s.reserve(std::min<qsizetype>(count, Left()));
        while (count > 0) {
            if (AtBreak())
                wide = U8() & 1;
            const qsizetype width = wide ? 2 : 1;
            // Takes as many characters as fit before the next break: count 10, two bytes wide,
            // with 6 bytes before the break gives n = 3, and then 7 remain for the next body.
            const qsizetype n = std::min<qsizetype>(count, (NextBreak() - pos_) / width);
            // Zero when the data has ended or when a single two-byte character would straddle a
            // break; stopping here also keeps the loop from spinning.
            if (n <= 0)
                Damaged(QStringLiteral("a text runs past its record"));
            const auto* p = reinterpret_cast<const unsigned char*>(Take(n * width));
            for (qsizetype i = 0; i < n; ++i)
                s += QChar(wide ? static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8) : static_cast<char16_t>(p[i]));
            count -= static_cast<int>(n);
        }
        return s;
    }

    // BIFF5 characters: bytes of the workbook's code page.
    QString Bytes(int count)
    {
        const char* p = Take(count);
        // The decoder is built from the codec name on each call; a name Qt's decoder does not know
        // falls back to Latin-1.
        QStringDecoder decoder(codec_.constData());
        if (!decoder.isValid())
            return QString::fromLatin1(p, count);
        return decoder.decode(QByteArrayView(p, count));
    }

    const Record& r_;
    bool biff8_;
    const QByteArray& codec_;
    qsizetype pos_ = 0;
};

// The name of the character set of a CODEPAGE record's value.
QByteArray CodecName(std::uint16_t codePage)
{
    // A few code pages map to fixed names; any other is tried as windows-N, then as IBM followed
    // by the number. The first name Qt's decoder accepts wins, and windows-1252 is used when none
    // does.
    switch (codePage) {
    case 367: return "US-ASCII";
    case 1200: return "UTF-16LE";
    case 10000:
    case 32768: return "macintosh";
    case 32769: return "windows-1252";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default: break;
    }
    for (const char* prefix : {"windows-", "IBM"}) {
        const QByteArray name = prefix + QByteArray::number(codePage);
        if (QStringDecoder(name.constData()).isValid())
            return name;
    }
    return "windows-1252";
}

QString ErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

// A number stored in 30 bits: an integer or the upper bits of a double, perhaps times 100.
double RkValue(std::uint32_t rk)
{
    double v;
    // Bit 1 set: the upper 30 bits are a signed integer, whose sign the shift keeps. Bit 1 clear:
    // they are the top 30 bits of a double whose other bits are zero. Bit 0 then divides by 100,
    // so 0x193 gives 100 and then 1.0, while 0x3FF00000 gives 1.0 directly.
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100.0 : v;
}

QString BuiltInName(std::uint8_t code)
{
    // Indexed by the built-in name's code, so code 6 gives "_xlnm.Print_Area"; codes past these
    // 14, including the 0xFF used for an empty code, give "_xlnm.Builtin_N".
    static const char* const names[] = {"Consolidate_Area", "Auto_Open",   "Auto_Close",   "Extract",
                                        "Database",         "Criteria",    "Print_Area",   "Print_Titles",
                                        "Recorder",         "Data_Form",   "Auto_Activate", "Auto_Deactivate",
                                        "Sheet_Title",      "_FilterDatabase"};
    return QStringLiteral("_xlnm.") + (code < std::size(names) ? QString::fromLatin1(names[code])
                                                               : QStringLiteral("Builtin_%1").arg(code));
}

// Always quotes, even a plain name, and doubles any quote inside: Bob's becomes 'Bob''s'.
QString QuotedSheetName(const QString& name) { return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString CellName(int row, int column) { return ColumnLetters(column) + QString::number(row); }

// State that ReadGlobals fills once and LoadSheet reads later; it is shared through the loadSheet
// closure and WorkbookData::source, which keeps the stream alive for sheets loaded on first use.
struct Source {
    QByteArray stream;
    bool biff8 = true;
    // Used until a CODEPAGE record names another; Fields reads it by reference, so strings read
    // after that record are decoded with the new one.
    QByteArray codec = "windows-1252";
    bool date1904 = false;
    std::vector<QString> sst;
    // Indexed by extended format number, in the order the XF records came; xfIsDate runs parallel
    // to it.
    std::vector<int> xfFormat; // extended format -> index into WorkbookData::formats
    std::vector<bool> xfIsDate;
    // Parallel to WorkbookData::sheets, since skipped module entries are added to neither.
    std::vector<std::uint32_t> offsets; // per sheet: where its substream starts
};

// Reads the cells of one worksheet substream.
void LoadSheet(const Source& src, std::size_t index, SheetData& sheet)
{
    // Offsets come from the file, so one beyond the stream is reported as damage rather than read.
    const std::uint32_t at = src.offsets[index];
    if (at >= static_cast<std::uint32_t>(src.stream.size()))
        Damaged(QStringLiteral("the sheet lies outside the workbook stream"));
    Records records(src.stream, static_cast<qsizetype>(at));
    Record r;
    // The first record at the offset must be a BOF; its content is not checked.
    if (!records.Next(r) || r.type != rec::Bof)
        Damaged(QStringLiteral("the sheet does not start where the workbook says"));

    std::vector<StoredCell>& cells = sheet.cells;
    // Set to false once any cell arrives at or before the previous position, so the sort and its
    // duplicate removal run only when needed.
    bool sorted = true;
    auto add = [&](int row, int column, std::uint16_t xf, QVariant value, CellKind kind) {
        // Rows and columns are 0-based in the records and 1-based in StoredCell. A 16-bit row
        // gives at most 65536, within MaxRows, but a column can exceed MaxColumns, hence the
        // check.
        ++row;
        ++column;
        if (column > MaxColumns)
            Damaged(QStringLiteral("a cell lies outside the sheet"));
        // An XF index past the table gets format 0 (General) and never becomes a date.
        const bool known = xf < src.xfFormat.size();
        StoredCell cell{row, column, std::move(value), known ? src.xfFormat[xf] : 0, kind};
        // Only plain doubles, formula results included, turn into dates; in the 1904 system the
        // offset moves the serial into the 1900 system that CellKind::Date promises.
        if (kind == CellKind::Plain && cell.value.typeId() == QMetaType::Double && known && src.xfIsDate[xf]) {
            cell.kind = CellKind::Date;
            if (src.date1904)
                cell.value = cell.value.toDouble() + Date1904Offset;
        }
        if (!cells.empty() && (cells.back().row > row || (cells.back().row == row && cells.back().column >= column)))
            sorted = false;
        // Every stored cell counts towards the used range, empty-text formula results and errors
        // included.
        sheet.lastRow = std::max(sheet.lastRow, row);
        sheet.lastColumn = std::max(sheet.lastColumn, column);
        cells.push_back(std::move(cell));
    };

    // A formula whose result is text: the text follows in a STRING record.
    struct Pending {
        // Keeps the raw 0-based position and XF, since add converts them when the STRING record
        // arrives.
        int row = 0, column = 0;
        std::uint16_t xf = 0;
    };
    Pending pending;
    bool hasPending = false;
    int depth = 0; // embedded charts bring their own BOF ... EOF
    while (records.Next(r)) {
        if (r.type == rec::Bof) {
            ++depth;
            continue;
        }
        if (r.type == rec::Eof) {
            // Post-decrement: an EOF at depth 0 ends the sheet, while one at a deeper level closes
            // an embedded substream, all of whose records are skipped.
            if (depth-- == 0)
                break;
            continue;
        }
        if (depth > 0)
            continue;
        Fields f(r, src.biff8, src.codec);
        switch (r.type) {
        case rec::Number:
        case rec::Rk:
        case rec::LabelSst:
        case rec::Label:
        case rec::RString:
        case rec::BoolErr:
        case rec::Formula: {
            // Any other cell record drops a waiting text formula, so a STRING only fills the
            // formula directly before it among cell records.
            hasPending = false;
            // All seven record kinds start with a 16-bit row, column and extended format index.
            const int row = f.U16(), column = f.U16();
            const std::uint16_t xf = f.U16();
            switch (r.type) {
            case rec::Number:
                add(row, column, xf, f.F64(), CellKind::Plain);
                break;
            case rec::Rk:
                add(row, column, xf, RkValue(f.U32()), CellKind::Plain);
                break;
            case rec::LabelSst: {
                const std::uint32_t i = f.U32();
                if (i >= src.sst.size())
                    Damaged(QStringLiteral("cell %1 refers to a shared string that is not there")
                                .arg(CellName(row + 1, column + 1)));
                add(row, column, xf, src.sst[i], CellKind::Plain);
                break;
            }
            case rec::Label:
            case rec::RString:
                // Both hold a string with a 16-bit count; formatting runs after an RSTRING's text
                // are not read.
                add(row, column, xf, f.String(false), CellKind::Plain);
                break;
            case rec::BoolErr: {
                // A value byte, then a flag byte: a nonzero flag means the value is an error code,
                // otherwise a boolean.
                const std::uint8_t v = f.U8();
                if (f.U8())
                    add(row, column, xf, ErrorText(v), CellKind::Error);
                else
                    add(row, column, xf, v != 0, CellKind::Plain);
                break;
            }
            case rec::Formula: {
                // Skipping the 8 result bytes first makes any short record throw, so the raw reads
                // of bytes 6 to 13 below stay in bounds.
                f.Skip(8); // the cached result, checked to be there
                const auto* b = reinterpret_cast<const unsigned char*>(r.data.constData() + 6);
                // When the last two of the eight bytes are not both 0xFF, the eight bytes are a
                // double. Otherwise byte 0 gives the result type and byte 2 holds a boolean or an
                // error code; other types store no cell.
                if (b[6] != 0xFF || b[7] != 0xFF) {
                    double d;
                    std::memcpy(&d, b, 8);
                    add(row, column, xf, d, CellKind::Plain);
                } else if (b[0] == 0) {
                    pending = Pending{row, column, xf};
                    hasPending = true;
                } else if (b[0] == 1) {
                    add(row, column, xf, b[2] != 0, CellKind::Plain);
                } else if (b[0] == 2) {
                    add(row, column, xf, ErrorText(b[2]), CellKind::Error);
                } else if (b[0] == 3) {
                    // An empty text result stores "" rather than null, so the cell still counts in
                    // the used range.
                    add(row, column, xf, QString(""), CellKind::Plain);
                }
                break;
            }
            }
            break;
        }
        case rec::MulRk: {
            hasPending = false;
            const int row = f.U16(), first = f.U16();
            // After the row and first column come 6-byte pairs of XF and RK, then a 2-byte last
            // column that is left unread: a 24-byte body leaves 20 bytes here, giving 3 cells.
            const qsizetype n = (f.Left() - 2) / 6;
            for (qsizetype i = 0; i < n; ++i) {
                const std::uint16_t xf = f.U16();
                add(row, first + static_cast<int>(i), xf, RkValue(f.U32()), CellKind::Plain);
            }
            break;
        }
        case rec::String:
            if (hasPending) {
                add(pending.row, pending.column, pending.xf, f.String(false), CellKind::Plain);
                hasPending = false;
            }
            break;
        default:
            break; // blanks, formats of rows and columns, drawings, views...
        }
    }

    if (!sorted)
        SortCells(cells);
}

// A defined name's formula as an A1 reference, when it is one reference to one sheet of this workbook.
QString NameFormula(const QByteArray& rgce, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& xti,
                    int internalBook, const std::vector<SheetData>& sheets)
{
    // An empty token array gives an empty formula; so does anything but a single reference or area
    // token.
    if (rgce.isEmpty())
        return QString();
    const auto* p = reinterpret_cast<const unsigned char*>(rgce.constData());
    auto u16 = [&](int at) { return static_cast<int>(p[at] | p[at + 1] << 8); };
    const unsigned char ptg = p[0];
    // Each of these token ids is accepted only with the exact size of one token: 7 bytes for a
    // cell, 11 for an area. A formula of more tokens is left without text.
    const bool ref = (ptg == 0x3A || ptg == 0x5A || ptg == 0x7A) && rgce.size() == 7;
    const bool area = (ptg == 0x3B || ptg == 0x5B || ptg == 0x7B) && rgce.size() == 11;
    if (!ref && !area)
        return QString();
    // Bytes 1 and 2 index the EXTERNSHEET entries, and only entries of the SUPBOOK marked as this
    // workbook are resolved.
    const int i = u16(1);
    if (i >= static_cast<int>(xti.size()) || xti[static_cast<std::size_t>(i)].first != internalBook)
        return QString();
    // A span of several sheets was stored as 0xFFFF, which fails this bound like any other bad
    // index.
    const int tab = xti[static_cast<std::size_t>(i)].second;
    if (tab >= static_cast<int>(sheets.size()))
        return QString();
    auto cell = [](int row, int column) {
        // The top two bits of the column field are masked off; row and column become 1-based,
        // absolute references.
        return QStringLiteral("$%1$%2").arg(ColumnLetters((column & 0x3FFF) + 1)).arg(row + 1);
    };
    const QString sheet = QuotedSheetName(sheets[static_cast<std::size_t>(tab)].info.name) + u'!';
    // A cell holds its row at byte 3 and its column at byte 5; an area holds its first and last
    // rows at 3 and 5, then its first and last columns at 7 and 9.
    if (ref)
        return sheet + cell(u16(3), u16(5));
    return sheet + cell(u16(3), u16(7)) + u':' + cell(u16(5), u16(9));
}

void ReadGlobals(const CompoundFile& file, WorkbookData& data, Source& src)
{
    std::optional<QByteArray> stream = file.RootStream(QStringLiteral("Workbook"));
    if (!stream)
        stream = file.RootStream(QStringLiteral("Book"));
    // With neither stream present, an EncryptedPackage stream tells a password-protected file
    // apart from one that is no workbook at all.
    if (!stream) {
        if (file.RootStream(QStringLiteral("EncryptedPackage")))
            throw DamagedFile(QStringLiteral("the workbook is protected by a password."));
        throw DamagedFile(QStringLiteral("the file holds no Excel workbook."));
    }
    src.stream = std::move(*stream);

    Records records(src.stream, 0);
    Record r;
    // The globals must open with a BOF of at least 4 bytes: a 16-bit version, then a 16-bit kind.
    if (!records.Next(r) || r.type != rec::Bof || r.data.size() < 4)
        throw DamagedFile(QStringLiteral("the file is not a readable Excel 97-2003 workbook."));
    {
        const QByteArray head = r.data.left(4);
        const int version = static_cast<unsigned char>(head.at(0)) | static_cast<unsigned char>(head.at(1)) << 8;
        const int kind = static_cast<unsigned char>(head.at(2)) | static_cast<unsigned char>(head.at(3)) << 8;
        // Kind 5 marks the globals substream; version 0x0600 means BIFF8 and 0x0500 means BIFF5,
        // and that choice decides how every later string is read.
        if (kind != 0x0005)
            throw DamagedFile(QStringLiteral("the file is not a readable Excel 97-2003 workbook."));
        if (version != 0x0600 && version != 0x0500)
            throw DamagedFile(QStringLiteral("the workbook was written by a version of Excel older than 5.0."));
        src.biff8 = version == 0x0600;
    }

    QHash<int, QString> custom;
    // The format id of each XF record, in order, so a position here is the extended format index.
    std::vector<std::uint16_t> xfCodes;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> xti; // per EXTERNSHEET entry: book, sheet
    // books counts the SUPBOOK records seen so far; internalBook is the position of the first one
    // whose 4-byte body carries the bytes checked below, and stays -1 until one is seen.
    int books = 0, internalBook = -1;
    struct RawName {
        DefinedName name;
        QByteArray rgce;
    };
    std::vector<RawName> rawNames;
    bool ended = false;
    while (!ended && records.Next(r)) {
        Fields f(r, src.biff8, src.codec);
        switch (r.type) {
        case rec::Eof:
            ended = true;
            break;
        case rec::FilePass:
            throw DamagedFile(QStringLiteral("the workbook is protected by a password."));
        case rec::CodePage:
            src.codec = CodecName(f.U16());
            break;
        case rec::DateMode:
            src.date1904 = f.U16() == 1;
            break;
        case rec::Format: {
            const int id = f.U16();
            // A format code string: 8-bit count in BIFF5, 16-bit count in BIFF8.
            custom.insert(id, f.String(!src.biff8));
            break;
        }
        case rec::Xf:
            f.Skip(2);
            xfCodes.push_back(f.U16());
            break;
        case rec::BoundSheet: {
            const std::uint32_t offset = f.U32();
            const std::uint8_t state = f.U8();
            const std::uint8_t type = f.U8();
            SheetData sheet;
            // The name is read before the type check, so a short record is damage even for a
            // skipped module.
            sheet.info.name = f.String(true);
            if (type == 6)
                break; // a Visual Basic module is no sheet
            sheet.info.isWorksheet = type == 0;
            sheet.info.isChart = type == 2;
            // Any nonzero value in the low two state bits makes the sheet invisible.
            sheet.info.visible = (state & 3) == 0;
            data.sheets.push_back(std::move(sheet));
            src.offsets.push_back(offset);
            break;
        }
        case rec::Sst: {
            f.Skip(4);
            const std::uint32_t unique = f.U32();
            // Each item needs at least 3 bytes (count and option byte), so the reservation never
            // exceeds what the record can hold, even when the count claims millions.
            src.sst.reserve(std::min<std::size_t>(unique, static_cast<std::size_t>(f.Left() / 3)));
            // A count larger than the strings present is tolerated: cells that refer past them fail.
            for (std::uint32_t i = 0; i < unique && f.Left() > 0; ++i)
                src.sst.push_back(f.RichString());
            break;
        }
        case rec::SupBook:
            // Marks which SUPBOOK refers to this workbook; only the first such record counts.
            if (r.data.size() == 4 && static_cast<unsigned char>(r.data[2]) == 0x01 &&
                static_cast<unsigned char>(r.data[3]) == 0x04 && internalBook < 0)
                internalBook = books;
            ++books;
            break;
        case rec::ExternSheet:
            if (src.biff8) {
                const int n = f.U16();
                // Entries stop at the stated count or when fewer than 6 bytes remain; an entry
                // naming a range of sheets gets sheet 0xFFFF.
                for (int i = 0; i < n && f.Left() >= 6; ++i) {
                    const std::uint16_t book = f.U16(), first = f.U16(), last = f.U16();
                    xti.emplace_back(book, first == last ? first : 0xFFFF);
                }
            }
            break;
        case rec::Name:
            // Names are read from BIFF8 files only, so a BIFF5 workbook reports none.
            if (src.biff8) {
                const std::uint16_t flags = f.U16();
                f.Skip(1);
                const int length = f.U8();
                const int size = f.U16();
                f.Skip(2);
                // The sheet field is 1-based, with 0 for a workbook name, so the minus one below
                // yields -1 for those.
                const int tab = f.U16();
                f.Skip(4);
                RawName raw;
                // Hidden names are stored too, marked by bit 0.
                raw.name.hidden = flags & 0x0001;
                raw.name.sheet = tab - 1;
                // A built-in name stores its code as its first character; an empty one falls back
                // to code 0xFF.
                if (flags & 0x0020) {
                    const QString code = f.CharsWithFlags(length);
                    raw.name.name = BuiltInName(code.isEmpty() ? 0xFF : static_cast<std::uint8_t>(code[0].unicode()));
                } else {
                    raw.name.name = f.CharsWithFlags(length);
                }
                // The formula tokens start at the current position and run for the stated size,
                // cut to what the record holds.
                raw.rgce = r.data.mid(r.data.size() - f.Left(), std::min<qsizetype>(size, f.Left()));
                if (!(flags & 0x000E)) // functions and macros are no ranges
                    rawNames.push_back(std::move(raw));
            }
            break;
        default:
            break;
        }
    }
    if (!ended)
        Damaged(QStringLiteral("the workbook's globals have no end"));

    // Extended formats: each names a number format, either custom or built in.
    ExtendedFormats formats(data.formats, std::move(custom));
    for (const std::uint16_t id : xfCodes)
        formats.Add(id, src.xfFormat, src.xfIsDate);
    data.date1904 = src.date1904;

    // Formulas are resolved only now, when every BOUNDSHEET, SUPBOOK and EXTERNSHEET record has
    // been read.
    for (RawName& raw : rawNames) {
        raw.name.formula = NameFormula(raw.rgce, xti, internalBook, data.sheets);
        // A name tied to a sheet index past the list is dropped; workbook names (-1) and names
        // without formula text stay.
        if (raw.name.sheet >= static_cast<int>(data.sheets.size()))
            continue;
        data.names.push_back(std::move(raw.name));
    }
}

} // namespace

std::unique_ptr<WorkbookData> ReadXls(const QString& path)
{
    // The whole file is read into memory, and the compound file is parsed from these bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowUnreadable(path, QStringLiteral("the file cannot be opened (%1).").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowUnreadable(path, QStringLiteral("the file cannot be read (%1).").arg(file.errorString()));
    file.close();

    auto data = std::make_unique<WorkbookData>();
    data->path = path;
    // Shared, since both the loader closure and data->source hold it past this call.
    auto src = std::make_shared<Source>();
    try {
        const CompoundFile compound(std::move(bytes));
        ReadGlobals(compound, *data, *src);
    } catch (const DamagedFile& e) {
        ThrowUnreadable(path, e.Problem());
    } catch (const std::bad_alloc&) {
        ThrowUnreadable(path, QStringLiteral("there is not enough memory to read it."));
    }
    // Captures path and src by value, so later loads need nothing from this call's frame.
    data->loadSheet = [src, path](std::size_t index, SheetData& sheet) {
        try {
            LoadSheet(*src, index, sheet);
        } catch (const DamagedFile& e) {
            // Cells added before the damage are dropped, so the sheet never shows part of its
            // content.
            sheet.cells.clear();
            sheet.lastRow = sheet.lastColumn = 0;
            ThrowUnreadable(path, QStringLiteral("sheet '%1': %2").arg(sheet.info.name, e.Problem()));
        }
    };
    data->source = src;
    return data;
}

} // namespace excel
