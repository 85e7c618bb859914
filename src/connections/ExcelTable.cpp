/*
 * Turns worksheet cells into a recordset. CellText gives each cell's shown text; the cells of the
 * first row become fields, and the later cells fill records row by row. Within a row, a value's
 * field is its position among that row's cells, not its column number. So a row that lacks a cell
 * shifts its later values one field left.
 */
#include "connections/ExcelTable.h"

#include "connections/TextTable.h"
#include "platform/ado/Recordset.h"
#include "platform/excel/NumberFormat.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace grenlow {

QString ColumnLetters(int column)
{
    return excel::ColumnLetters(column);
}

QString CellText(const excel::Cell& cell)
{
    QString text = cell.text;
    // The formatted value is used only when the shown text is empty and the value is not null. A
    // VbError from CStr or FormatValue leaves the text empty.
    if (text.isEmpty() && !cell.value.isNull()) {
        try {
            if (!vb::CStr(cell.value).isEmpty())
                text = excel::FormatValue(cell.value, cell.numberFormat);
        } catch (const vb::VbError&) {
            // A value that has no text shows nothing.
        }
    }
    // CR LF is first folded to LF, so that existing pairs do not become CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    if (text.contains(u'\n')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\n', QStringLiteral("\r\n"));
    }
    return text;
}

std::shared_ptr<ado::Recordset> ReadExcelTable(const std::vector<excel::Cell>& cells, bool firstRowFieldNames)
{
    auto rs = std::make_shared<ado::Recordset>();
    if (cells.empty())
        return rs;

    const int firstRow = cells.front().row;
    size_t i = 0;
    // The header is every leading cell that shares the first cell's row; i stops at the first cell
    // of the next row.
    for (; i < cells.size() && cells[i].row == firstRow; ++i) {
        const excel::Cell& cell = cells[i];
        QString name = firstRowFieldNames ? CellText(cell) : QString();
        if (name.isEmpty())
            name = ColumnLetters(cell.column);
        // Field names match in any case, so names differing only in case collide as well.
        if (rs->HasField(name))
            throw vb::VbError(vb::OwnError(30), QStringLiteral("clsConnection"),
                              QStringLiteral("Duplicated column name '%1' detected.").arg(name));
        rs->AppendField(name);
    }

    const int width = rs->FieldCount();
    int lastDataRecord = 0; // 1-based; records after it are removed
    int currentRow = 0;
    int record = -1;
    int position = 0;
    // Without field names, the first row is read again from cell 0, as data.
    for (size_t c = firstRowFieldNames ? i : 0; c < cells.size(); ++c) {
        const excel::Cell& cell = cells[c];
        // Because record starts at -1, the first cell always opens a record.
        if (record < 0 || cell.row != currentRow) {
            record = rs->AddRecord();
            currentRow = cell.row;
            position = 0;
        } else {
            ++position;
        }
        const QString text = CellText(cell);
        // Cells past the field count are dropped, and kept values are cut to MaxValueLength
        // characters.
        if (position < width)
            rs->SetValue(record, position, text.left(MaxValueLength));
        // Tracks the last record with non-blank text. For example, with five records and text only
        // up to record 2, lastDataRecord is 3, and the Truncate below removes records 3 and 4.
        if (!text.trimmed().isEmpty())
            lastDataRecord = record + 1;
    }
    rs->Truncate(lastDataRecord);
    return rs;
}

} // namespace grenlow
