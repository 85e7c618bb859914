/*
 * Opens Excel workbook files and answers queries on them: sheets, defined names and the cells of a
 * range. Open examines the file through one non-blocking handle, reads its first bytes and hands
 * it to ReadXlsx or ReadXls, which fill the WorkbookData kept in data_; any other outcome throws a
 * VbError. Range resolves its address with ParseRangeAddress, falling back to defined names. It
 * then loads the sheet on first use, clips the range to the used area and walks the sheet's sorted
 * stored cells once to emit one Cell per position, row by row.
 */
#include "platform/excel/Workbook.h"

#include "platform/excel/NumberFormat.h"
#include "platform/excel/WorkbookData.h"
#include "platform/vb/VbError.h"

#include "platform/zip/CheckedZip.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace excel {

namespace {

const QString ErrorSource = QStringLiteral("Excel");

enum class RefKind { None, Cell, Column, Row };

// A part the reference lacks stays 0: a whole column has row 0, a whole row column 0.
struct Ref {
    RefKind kind = RefKind::None;
    int row = 0;
    int column = 0;
};

// "$B$2", "B2", "B", "$2"...: a cell, a whole column or a whole row.
Ref ParseRef(QStringView s)
{
    // "$B$2" and "b2" give Cell row 2, column 2; "B" gives Column 2; "$2" gives Row 2, its $ taken
    // as the row's since no letters follow. Letters past XFD, "B$", letters after digits, row 0 or
    // past MaxRows, more than seven digits and an empty string all give None.
    Ref ref;
    qsizetype i = 0;
    if (i < s.size() && s[i] == u'$')
        ++i;
    const qsizetype lettersStart = i;
    while (i < s.size() && ((s[i] >= u'A' && s[i] <= u'Z') || (s[i] >= u'a' && s[i] <= u'z')))
        ++i;
    const qsizetype letters = i - lettersStart;
    if (letters > 0) {
        ref.column = ColumnNumber(s.mid(lettersStart, letters).toString());
        if (ref.column == 0)
            return {};
    }
    bool rowDollar = false;
    if (i < s.size() && s[i] == u'$' && letters > 0) {
        rowDollar = true;
        ++i;
    }
    const qsizetype digitsStart = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    const qsizetype digits = i - digitsStart;
    if (i != s.size() || digits > 7 || (rowDollar && digits == 0))
        return {};
    if (digits > 0) {
        ref.row = s.mid(digitsStart, digits).toInt();
        if (ref.row < 1 || ref.row > MaxRows)
            return {};
    }
    if (letters > 0 && digits > 0)
        ref.kind = RefKind::Cell;
    else if (letters > 0)
        ref.kind = RefKind::Column;
    else if (digits > 0)
        ref.kind = RefKind::Row;
    return ref;
}

// Splits "Sheet!A1" or "'My sheet'!A1" into the sheet and the rest; false when the prefix is broken.
bool SplitSheetPrefix(const QString& text, QString& sheet, QString& rest)
{
    // A quoted name doubles inner quotes, so "'It''s'!A1" gives It's and A1, and must be non-empty
    // and followed by "!". An unquoted name ends at the first "!"; text with no "!" has no sheet
    // and still returns true.
    sheet.clear();
    rest = text;
    if (text.startsWith(u'\'')) {
        QString name;
        qsizetype i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == u'\'') {
                if (i + 1 < text.size() && text[i + 1] == u'\'') {
                    name += u'\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += text[i];
        }
        if (i + 1 >= text.size() || text[i + 1] != u'!' || name.isEmpty())
            return false;
        sheet = name;
        rest = text.mid(i + 2);
        return true;
    }
    const qsizetype bang = text.indexOf(u'!');
    if (bang < 0)
        return true;
    if (bang == 0)
        return false;
    sheet = text.left(bang);
    rest = text.mid(bang + 1);
    return true;
}

QString QuotedSheet(const QString& name)
{
    // Left bare only when it starts with no digit and holds just letters, digits, "_" and ".";
    // otherwise quoted with inner quotes doubled, so Sales 2 becomes 'Sales 2'.
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (const QChar c : name)
        plain = plain && (c.isLetterOrNumber() || c == u'_' || c == u'.');
    if (plain)
        return name;
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString FixedName(const QString& name)
{
    // "_xlnm.Print_Area" reads as Print_Area, both when listed and when looked up.
    return name.startsWith(QLatin1String("_xlnm."), Qt::CaseInsensitive) ? name.mid(6) : name;
}

} // namespace

void ThrowUnreadable(const QString& path, const QString& problem)
{
    // Never returns, which Open relies on: its checks go on as if the file were fine.
    throw vb::VbError(err::ExcelFailure, ErrorSource,
                      QStringLiteral("Cannot read workbook '%1': %2").arg(path, problem));
}

std::optional<RangeAddress> ParseRangeAddress(const QString& text)
{
    // A single reference must be a cell and both ends of a pair must be of the same kind, so "B",
    // "2" and "A1:B" are refused while "B:D" and "2:5" are accepted. Corners are put in order:
    // "D5:B2" spans rows 2 to 5 and columns 2 to 4.
    RangeAddress address;
    QString rest;
    if (!SplitSheetPrefix(text, address.sheet, rest))
        return std::nullopt;
    const QStringList parts = rest.split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    const Ref a = ParseRef(parts[0]);
    const Ref b = parts.size() == 2 ? ParseRef(parts[1]) : a;
    if (a.kind == RefKind::None || a.kind != b.kind || (parts.size() == 1 && a.kind != RefKind::Cell))
        return std::nullopt;
    address.firstRow = std::min(a.row, b.row);
    address.lastRow = std::max(a.row, b.row);
    address.firstColumn = std::min(a.column, b.column);
    address.lastColumn = std::max(a.column, b.column);
    // Whole columns span every row, whole rows every column.
    if (a.kind == RefKind::Column) {
        address.wholeColumns = true;
        address.firstRow = 1;
        address.lastRow = MaxRows;
    } else if (a.kind == RefKind::Row) {
        address.wholeRows = true;
        address.firstColumn = 1;
        address.lastColumn = MaxColumns;
    }
    return address;
}

namespace {

// The format of a workbook written by Excel 2.1 to 4.0: a bare stream of records (no compound file)
// whose first record is a BOF of that version; "" for anything else.
QString OlderExcelFormat(const QByteArray& head)
{
    // Needs six bytes and a first byte of 0x09; the second byte and the record length, read
    // little-endian from bytes 2 and 3, must both match one version, else the result is empty.
    if (head.size() < 6 || head.at(0) != 0x09)
        return QString();
    const int length = static_cast<unsigned char>(head.at(2)) | static_cast<unsigned char>(head.at(3)) << 8;
    switch (head.at(1)) {
    case 0x00: return length == 4 ? QStringLiteral("an Excel 2.1 worksheet (BIFF2)") : QString();
    case 0x02: return length == 6 ? QStringLiteral("an Excel 3.0 workbook (BIFF3)") : QString();
    case 0x04: return length == 6 ? QStringLiteral("an Excel 4.0 workbook (BIFF4)") : QString();
    default: return QString();
    }
}

} // namespace

Workbook::Workbook(std::unique_ptr<WorkbookData> data) : data_(std::move(data)) {}
Workbook::~Workbook() = default;

std::shared_ptr<Workbook> Workbook::Open(const QString& path)
{
    const QFileInfo info(path);
    const QString fullName = info.absoluteFilePath();
    // An empty path is reported as given; every later message shows the absolute path.
    if (path.isEmpty())
        ThrowUnreadable(path, QStringLiteral("no file name was given."));
    if (!info.exists())
        ThrowUnreadable(fullName, QStringLiteral("the file does not exist."));
    if (info.isDir())
        ThrowUnreadable(fullName, QStringLiteral("it is a folder, not a file."));
    // Looked at through one handle opened without waiting: a pipe or a device is refused unread.
    QByteArray head(8, '\0');
    {
        // O_NONBLOCK keeps open from waiting on a pipe with no writer. fstat on the same
        // descriptor checks the very file that is read, only a regular file is read, and the
        // descriptor is closed before any check can throw.
        const int fd = ::open(QFile::encodeName(fullName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            ThrowUnreadable(fullName, QStringLiteral("the file cannot be opened (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
        struct stat st {};
        const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        const ssize_t got = plain ? ::read(fd, head.data(), static_cast<size_t>(head.size())) : 0;
        ::close(fd);
        if (!plain)
            ThrowUnreadable(fullName, QStringLiteral("it is not a plain file."));
        // The size limit applies to both formats. A failed read leaves got at -1, which empties
        // head, so the file is then reported as not an Excel workbook.
        if (st.st_size > checkedzip::MaxArchiveFile)
            ThrowUnreadable(fullName, QStringLiteral("the file is larger than %1 bytes.").arg(checkedzip::MaxArchiveFile));
        head.truncate(std::max<ssize_t>(got, 0));
    }

    std::unique_ptr<WorkbookData> data;
    // A file shorter than a signature matches neither reader. Every other branch throws, so data
    // is set by a reader before the path is stored.
    if (head.startsWith("PK\x03\x04"))
        data = ReadXlsx(fullName);
    else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        data = ReadXls(fullName);
    else if (const QString older = OlderExcelFormat(head); !older.isEmpty())
        ThrowUnreadable(fullName, QStringLiteral("the file is %1, a format older than Excel 5.0 that is not read; open it in "
                                                 "Excel or LibreOffice and save it as .xls or .xlsx.").arg(older));
    else
        ThrowUnreadable(fullName, QStringLiteral("the file is not an Excel workbook."));
    data->path = fullName;
    return std::shared_ptr<Workbook>(new Workbook(std::move(data)));
}

QString Workbook::FullName() const { return data_->path; }

QString Workbook::Name() const { return QFileInfo(data_->path).fileName(); }

std::vector<SheetInfo> Workbook::Sheets() const
{
    std::vector<SheetInfo> sheets;
    for (const SheetData& s : data_->sheets)
        sheets.push_back(s.info);
    return sheets;
}

// Only sheets marked isWorksheet count, compared in any case, as Range finds them.
bool Workbook::HasWorksheet(const QString& name) const
{
    for (const SheetData& s : data_->sheets)
        if (s.info.isWorksheet && SameName(s.info.name, name))
            return true;
    return false;
}

bool Workbook::Date1904() const { return data_->date1904; }

QStringList Workbook::DefinedNames() const
{
    QStringList names;
    // Hidden names are left out. A sheet's name is listed as "'My Data'!Total" and a workbook name
    // bare; a name whose sheet index is past the sheet list is not listed at all.
    for (const DefinedName& n : data_->names) {
        if (n.hidden)
            continue;
        if (n.sheet >= 0 && n.sheet < static_cast<int>(data_->sheets.size()))
            names << QuotedSheet(data_->sheets[static_cast<std::size_t>(n.sheet)].info.name) + u'!' + FixedName(n.name);
        else if (n.sheet < 0)
            names << FixedName(n.name);
    }
    return names;
}

std::vector<Cell> Workbook::Range(const QString& sheetName, const QString& address) const
{
    // The first worksheet matching in any case is used; none throws SubscriptOutOfRange, not
    // ExcelFailure.
    std::size_t index = data_->sheets.size();
    for (std::size_t i = 0; i < data_->sheets.size(); ++i)
        if (data_->sheets[i].info.isWorksheet && SameName(data_->sheets[i].info.name, sheetName)) {
            index = i;
            break;
        }
    if (index == data_->sheets.size())
        throw vb::VbError(err::SubscriptOutOfRange, ErrorSource,
                          QStringLiteral("Workbook '%1' has no worksheet named '%2'.").arg(data_->path, sheetName));
    SheetData& sheet = data_->sheets[index];
    const QString& name = sheet.info.name;

    // Builds the error without throwing; why follows the workbook path and is empty or starts with
    // ": ".
    auto notARange = [&](const QString& why) {
        return vb::VbError(err::ExcelFailure, ErrorSource,
                           QStringLiteral("'%1' is not a valid range on sheet '%2' of workbook '%3'%4.")
                               .arg(address, name, data_->path, why));
    };

    std::optional<RangeAddress> range = ParseRangeAddress(address);
    if (!range) {
        // A defined name, perhaps with a sheet prefix: the sheet's own names first, then the workbook's.
        QString prefix, wanted;
        if (!SplitSheetPrefix(address, prefix, wanted))
            throw notARange(QString());
        if (!prefix.isEmpty() && !SameName(prefix, name))
            throw notARange(QStringLiteral(": it refers to another sheet"));
        const DefinedName* found = nullptr;
        // Among the sheet's own names the last match wins; workbook names are tried only when no
        // prefix was written, and the first match wins there.
        for (const DefinedName& n : data_->names)
            if (n.sheet == static_cast<int>(index) && SameName(FixedName(n.name), wanted))
                found = &n;
        for (const DefinedName& n : data_->names)
            if (!found && prefix.isEmpty() && n.sheet < 0 && SameName(FixedName(n.name), wanted))
                found = &n;
        if (!found)
            throw notARange(QString());
        // The formula must read as one plain range once a leading "=" is dropped; it may still
        // name another sheet, which the check below refuses.
        range = ParseRangeAddress(found->formula.startsWith(u'=') ? found->formula.mid(1) : found->formula);
        if (!range)
            throw notARange(QStringLiteral(": the name does not refer to a single range"));
    }
    if (!range->sheet.isEmpty() && !SameName(range->sheet, name))
        throw notARange(QStringLiteral(": it refers to another sheet"));

    // Loaded at most once; loaded is set even without a loadSheet, leaving whatever the reader
    // stored.
    if (!sheet.loaded) {
        if (data_->loadSheet)
            data_->loadSheet(index, sheet);
        sheet.loaded = true;
    }

    // Nothing lies below the last used row or right of the last used column, so the range ends there
    // (its first row and column always stay): a range written far too large costs only what the
    // sheet holds.
    const int lastRow = std::min(range->lastRow, std::max(range->firstRow, sheet.lastRow));
    const int lastColumn = std::min(range->lastColumn, std::max(range->firstColumn, sheet.lastColumn));
    const int firstColumn = range->firstColumn;
    // Computed in long long so a tall, wide range cannot overflow before the limit check.
    const long long count = static_cast<long long>(lastRow - range->firstRow + 1) * (lastColumn - firstColumn + 1);
    if (count > MaxRangeCells)
        throw vb::VbError(err::ExcelFailure, ErrorSource,
                          QStringLiteral("The range '%1' on sheet '%2' of workbook '%3' is too large to read "
                                         "(%4 cells within the sheet's used area; at most %5).")
                              .arg(address, name, data_->path)
                              .arg(count)
                              .arg(MaxRangeCells));

    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(lastRow - range->firstRow + 1) *
                  static_cast<std::size_t>(lastColumn - firstColumn + 1));
    // sheet.cells must be sorted by row, then column: lower_bound finds the first stored cell at
    // or after the top-left corner, and the walk then only moves forward.
    auto stored = std::lower_bound(sheet.cells.begin(), sheet.cells.end(), std::make_pair(range->firstRow, firstColumn),
                                   [](const StoredCell& c, const std::pair<int, int>& at) {
                                       return c.row != at.first ? c.row < at.first : c.column < at.second;
                                   });
    for (int row = range->firstRow; row <= lastRow; ++row) {
        // Skips stored cells of earlier rows and those left of the first column, which includes
        // any right of the last column on the row before.
        while (stored != sheet.cells.end() && (stored->row < row || (stored->row == row && stored->column < firstColumn)))
            ++stored;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            Cell cell;
            cell.row = row;
            cell.column = column;
            if (stored != sheet.cells.end() && stored->row == row && stored->column == column) {
                // A format index with no entry reads as General.
                cell.numberFormat = data_->formats.value(stored->format, QStringLiteral("General"));
                switch (stored->kind) {
                case CellKind::Plain:
                    cell.value = stored->value;
                    cell.text = FormatValue(stored->value, cell.numberFormat);
                    break;
                case CellKind::Date: {
                    // A number no date can show (negative, past 9999) stays a number.
                    const double serial = stored->value.toDouble();
                    cell.value = serial >= 0 && serial < 2958466.0 ? QVariant(DateTimeFromSerial(serial)) : QVariant(serial);
                    // The text comes from the serial even when value holds a QDateTime.
                    cell.text = FormatValue(serial, cell.numberFormat);
                    break;
                }
                case CellKind::Error:
                    cell.value = stored->value;
                    cell.text = stored->value.toString();
                    break;
                }
                // Consuming the match lets the next column compare against the next stored cell.
                ++stored;
            } else {
                // A position with nothing stored still gets a Cell whose numberFormat is the first
                // entry of formats, so formats must not be empty.
                cell.numberFormat = data_->formats.front();
            }
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

} // namespace excel
