/*
 * Orders a sheet's stored cells by row, then column, and keeps one cell per position.
 */
#include "platform/excel/WorkbookData.h"

#include <algorithm>

namespace excel {

void SortCells(std::vector<StoredCell>& cells)
{
    // A stable sort keeps cells of one position in read order, so the overwrite below leaves the
    // last one read.
    std::stable_sort(cells.begin(), cells.end(), [](const StoredCell& a, const StoredCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<StoredCell> unique;
    unique.reserve(cells.size());
    for (StoredCell& c : cells) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
            unique.back() = std::move(c);
        else
            unique.push_back(std::move(c));
    }
    cells.swap(unique);
}

} // namespace excel
