#pragma once
// What the two readers hand to Workbook: sheets with their stored cells, number formats and names.
#include "platform/excel/Workbook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace excel {

enum class CellKind : std::uint8_t {
    Plain, // number, text or boolean as it is
    Date,  // a number under a date format: value is the serial of the 1900 date system (double)
    Error, // value is the error text
};

struct StoredCell {
    int row;
    int column;
    QVariant value;
    int format;     // index into WorkbookData::formats
    CellKind kind;
};

struct SheetData {
    SheetInfo info;
    bool loaded = false;
    std::vector<StoredCell> cells; // sorted by row, then column
    int lastRow = 0;               // 0 when the sheet holds no value
    int lastColumn = 0;
};

struct DefinedName {
    QString name;
    int sheet = -1; // index of the sheet the name belongs to, -1 for a workbook name
    QString formula;
    bool hidden = false;
};

struct WorkbookData {
    QString path;
    bool date1904 = false;
    QStringList formats{QStringLiteral("General")}; // format 0 is General
    std::vector<SheetData> sheets;
    std::vector<DefinedName> names;
    // Fills the cells of a sheet that was not read yet (readers that load sheets lazily).
    std::function<void(std::size_t sheet, SheetData&)> loadSheet;
    std::shared_ptr<void> source; // keeps the reader's file open while the workbook lives
};

// The readers; both throw vb::VbError naming the file.
std::unique_ptr<WorkbookData> ReadXlsx(const QString& path);
std::unique_ptr<WorkbookData> ReadXls(const QString& path);

// The error for a workbook that cannot be read: "Cannot read workbook '<path>': <problem>".
[[noreturn]] void ThrowUnreadable(const QString& path, const QString& problem);

} // namespace excel
