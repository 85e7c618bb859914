// The .xls reader (BIFF through freexl). freexl gives values and tells dates and times apart, but not
// the number formats: numbers are displayed as General, dates and times by Excel's default formats.
// It knows neither defined names, chart sheets nor hidden sheets, and it gives booleans, error values
// and formula results no value: such cells read as empty.
#include "platform/excel/NumberFormat.h"
#include "platform/excel/WorkbookData.h"

#include <QFile>
#include <freexl.h>

namespace excel {

namespace {

QString FreexlProblem(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("the file cannot be opened.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("there is not enough memory to read it.");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("the file is severely damaged.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("the file holds no workbook stream.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("the workbook's character set cannot be read.");
    default:
        return QStringLiteral("the file is not a readable Excel 97-2003 workbook (freexl error %1).").arg(code);
    }
}

struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

std::unique_ptr<WorkbookData> ReadXls(const QString& path)
{
    auto data = std::make_unique<WorkbookData>();
    data->path = path;
    Handle handle;
    int rc = freexl_open(QFile::encodeName(path).constData(), &handle.h);
    if (rc != FREEXL_OK)
        ThrowUnreadable(path, FreexlProblem(rc));
    if (!handle.h) // freexl reports success without a workbook for some files, those with chart sheets among them
        ThrowUnreadable(path, QStringLiteral("freexl cannot read this workbook (workbooks with chart sheets are "
                                             "beyond it; save it as .xlsx)."));

    unsigned int info = 0;
    if (freexl_get_info(handle.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        ThrowUnreadable(path, QStringLiteral("the workbook is protected by a password."));
    if (freexl_get_info(handle.h, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK)
        data->date1904 = info == FREEXL_BIFF_DATEMODE_1904;
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(handle.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK)
        ThrowUnreadable(path, FreexlProblem(rc));

    data->formats << BuiltInNumberFormat(14) << BuiltInNumberFormat(22) << BuiltInNumberFormat(21);
    const int dateFormat = 1, dateTimeFormat = 2, timeFormat = 3;

    for (unsigned int s = 0; s < sheetCount; ++s) {
        SheetData sheet;
        sheet.loaded = true;
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle.h, static_cast<unsigned short>(s), &name)) != FREEXL_OK ||
            (rc = freexl_select_active_worksheet(handle.h, static_cast<unsigned short>(s))) != FREEXL_OK)
            ThrowUnreadable(path, FreexlProblem(rc));
        sheet.info.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(handle.h, &rows, &columns)) != FREEXL_OK)
            ThrowUnreadable(path, FreexlProblem(rc));
        for (unsigned int r = 0; r < rows && r < static_cast<unsigned int>(MaxRows); ++r) {
            for (unsigned short c = 0; c < columns && c < MaxColumns; ++c) {
                FreeXL_CellValue v;
                if ((rc = freexl_get_cell_value(handle.h, r, c, &v)) != FREEXL_OK)
                    ThrowUnreadable(path, QStringLiteral("cell %1%2 of sheet '%3' cannot be read (freexl error %4).")
                                              .arg(ColumnLetters(c + 1))
                                              .arg(r + 1)
                                              .arg(sheet.info.name)
                                              .arg(rc));
                StoredCell cell{static_cast<int>(r) + 1, static_cast<int>(c) + 1, QVariant(), 0, CellKind::Plain};
                switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.value = static_cast<double>(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.value = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.value = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    const QString text = QString::fromUtf8(v.value.text_value);
                    QDateTime when;
                    if (v.type == FREEXL_CELL_DATE) {
                        when = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
                        cell.format = dateFormat;
                    } else if (v.type == FREEXL_CELL_DATETIME) {
                        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                        cell.format = dateTimeFormat;
                    } else {
                        when = QDateTime(QDate(1899, 12, 30), QTime::fromString(text, QStringLiteral("HH:mm:ss")));
                        cell.format = timeFormat;
                    }
                    if (!when.isValid())
                        ThrowUnreadable(path, QStringLiteral("cell %1%2 of sheet '%3' holds the bad date '%4'.")
                                                  .arg(ColumnLetters(c + 1))
                                                  .arg(r + 1)
                                                  .arg(sheet.info.name, text));
                    cell.value = SerialFromDateTime(when);
                    cell.kind = CellKind::Date;
                    break;
                }
                default:
                    continue; // empty
                }
                sheet.lastRow = std::max(sheet.lastRow, cell.row);
                sheet.lastColumn = std::max(sheet.lastColumn, cell.column);
                sheet.cells.push_back(std::move(cell));
            }
        }
        data->sheets.push_back(std::move(sheet));
    }
    return data;
}

} // namespace excel
