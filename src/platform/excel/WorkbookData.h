#pragma once
// What the two readers hand to Workbook: sheets with their stored cells, number formats and names.
#include "platform/excel/NumberFormat.h"
#include "platform/excel/Workbook.h"

#include <QHash>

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

// The number formats of a workbook's extended formats, as both readers find them: each extended
// format names a format id, whose code is the workbook's own (`custom`), else a built-in one, else
// "General". Each code is listed once in `formats`; `Add` gives the index of an id's code and whether
// it shows dates.
class ExtendedFormats {
public:
    ExtendedFormats(QStringList& formats, QHash<int, QString> custom) : formats_(formats), custom_(std::move(custom))
    {
        known_.insert(formats_.front(), 0);
    }

    void Add(int id, std::vector<int>& xfFormat, std::vector<bool>& xfIsDate)
    {
        QString code = custom_.value(id);
        if (code.isEmpty())
            code = BuiltInNumberFormat(id);
        if (code.isEmpty())
            code = QStringLiteral("General");
        auto it = known_.find(code);
        if (it == known_.end()) {
            formats_ << code;
            it = known_.insert(code, static_cast<int>(formats_.size() - 1));
        }
        xfFormat.push_back(*it);
        xfIsDate.push_back(IsDateFormat(code));
    }

private:
    QStringList& formats_;
    QHash<int, QString> custom_;
    QHash<QString, int> known_;
};

// Puts cells read out of order into row, then column order; of a cell written twice the last
// value stays.
void SortCells(std::vector<StoredCell>& cells);

// The readers; both throw vb::VbError naming the file.
std::unique_ptr<WorkbookData> ReadXlsx(const QString& path);
std::unique_ptr<WorkbookData> ReadXls(const QString& path);

// The error for a workbook that cannot be read: "Cannot read workbook '<path>': <problem>".
[[noreturn]] void ThrowUnreadable(const QString& path, const QString& problem);

} // namespace excel
