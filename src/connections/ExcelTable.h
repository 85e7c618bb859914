#pragma once
// Turning the cells of a worksheet range into the in-memory recordset.
#include <QString>
#include <memory>
#include <vector>

namespace ado {
class Recordset;
}
namespace excel {
struct Cell;
}

namespace grenlow {

// Excel column letters of a column number: 1 "A", 27 "AA", 703 "AAA"; "" outside the sheet's columns.
QString ColumnLetters(int column);

// The text a cell shows: its displayed text, or, when that is empty, its value formatted by its number
// format. Line feeds inside become CR LF.
QString CellText(const excel::Cell& cell);

// The table of a range whose cells come row by row, left to right. The first row gives one field per
// cell: named by its text with field names (by its column letters when the text is empty), else by its
// column letters. A header text that repeats an earlier one throws vb::VbError 0x80040000 + 30
// "Duplicated column name '%1' detected.". Every further row (every row without field names) is one
// record of texts; records after the last row holding some non-blank text are removed.
std::shared_ptr<ado::Recordset> ReadExcelTable(const std::vector<excel::Cell>& cells, bool firstRowFieldNames);

} // namespace grenlow
