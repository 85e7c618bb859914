#pragma once
// Workbooks read in-process in place of an Excel instance: .xlsx and .xls by our own readers. A
// workbook is opened read-only; nothing is ever written to the file, and external links are never
// followed.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace excel {

struct SheetInfo {
    QString name;
    bool isChart = false;
    bool isWorksheet = true; // false for chart sheets and other kinds (dialog and macro sheets)
    bool visible = true;     // false for hidden and very hidden sheets
};

struct Cell {
    int row = 0;    // 1-based
    int column = 0; // 1-based
    QVariant value; // null when empty; double, bool, QString, QDateTime for date-formatted numbers,
                    // errors as their text ("#N/A")
    QString text;   // the value as displayed through its number format
    QString numberFormat;
};

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// The most cells one Range call returns (after clipping to the used range): beyond it the call fails
// instead of exhausting memory. A cell costs about 100 bytes here and as much again once it is a
// record, so this bounds a read to well under a gigabyte.
constexpr long long MaxRangeCells = 4'000'000;

// An A1 reference as written: "B2:D10", "$B$2", "A:C" (whole columns), "2:5" (whole rows), with an
// optional sheet prefix ("Sheet1!A1", "'My sheet'!A1:B2"). Rows and columns are 1-based and ordered.
struct RangeAddress {
    QString sheet; // empty without a prefix
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
    bool wholeColumns = false;
    bool wholeRows = false;
};

// Reads an A1 reference; nullopt when the text is none (names are not resolved here).
std::optional<RangeAddress> ParseRangeAddress(const QString& text);

// Error numbers of the workbook layer (outside the system's own range, as Excel's are).
namespace err {
constexpr std::int32_t SubscriptOutOfRange = 9; // no such sheet
constexpr std::int32_t ExcelFailure = 1004;     // the workbook cannot be read, or no range
} // namespace err

struct WorkbookData;

class Workbook {
public:
    // Opens a workbook: an OOXML package (.xlsx, .xlsm) or a BIFF file (.xls), told apart by their
    // content. Throws vb::VbError naming the file and the problem.
    static std::shared_ptr<Workbook> Open(const QString& path);
    ~Workbook();

    QString FullName() const; // the absolute path
    QString Name() const;     // the file name
    std::vector<SheetInfo> Sheets() const; // workbook order, chart sheets included
    bool HasWorksheet(const QString& name) const; // any letter case
    bool Date1904() const;

    // The cells of an address on a worksheet (name in any letter case), row by row, left to right,
    // empty cells included. The address is an A1 reference (see RangeAddress; a sheet prefix must name
    // the same sheet) or a defined name (one of the sheet's own names first, then a workbook name)
    // that refers to a range on that sheet. Every range ends at the sheet's last used row and column;
    // its first row and column always stay. Throws vb::VbError when the sheet is missing, the address
    // is no range or the range, so clipped, still holds more than MaxRangeCells cells.
    std::vector<Cell> Range(const QString& sheet, const QString& address) const;

    // The defined names that are shown to users: workbook names as they are, a sheet's own names as
    // "Sheet!Name". Hidden names are left out.
    QStringList DefinedNames() const;

private:
    explicit Workbook(std::unique_ptr<WorkbookData> data);
    std::unique_ptr<WorkbookData> data_;
};

} // namespace excel
