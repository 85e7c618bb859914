// Tables of drawn slides: the grid, the fills and borders a table style and each cell give, the cells' text.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"

#include <algorithm>
#include <cmath>

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

// The parts of a table style that apply to a cell, from the least to the most particular: the whole
// table, the banded columns and rows, then the first and last column and row as the table turns them on.
std::vector<pugi::xml_node> StyleParts(pugi::xml_node style, pugi::xml_node tblPr, size_t row, size_t rows, size_t col, size_t cols)
{
    // CellLookOf lets each part overwrite what an earlier one set, so the order here decides:
    // firstRow, pushed last, wins over everything else.
    std::vector<pugi::xml_node> parts;
    if (!style)
        return parts;
    const bool firstRow = IsFlag(tblPr, "firstRow"), lastRow = IsFlag(tblPr, "lastRow");
    const bool firstCol = IsFlag(tblPr, "firstCol"), lastCol = IsFlag(tblPr, "lastCol");
    auto add = [&](const char* name) {
        if (pugi::xml_node n = Child(style, name))
            parts.push_back(n);
    };
    add("wholeTbl");
    if (IsFlag(tblPr, "bandCol")) {
        // With firstCol on, banding counts from the column after it: col 1 is band1V, col 2
        // band2V, and the first column takes no band.
        const size_t c = col - (firstCol ? 1 : 0);
        if (!(firstCol && col == 0))
            add(c % 2 == 0 ? "band1V" : "band2V");
    }
    if (IsFlag(tblPr, "bandRow")) {
        // Rows band the same way: with firstRow on, row 1 is band1H and the header row takes no
        // band.
        const size_t r = row - (firstRow ? 1 : 0);
        if (!(firstRow && row == 0))
            add(r % 2 == 0 ? "band1H" : "band2H");
    }
    if (firstCol && col == 0)
        add("firstCol");
    if (lastCol && col + 1 == cols)
        add("lastCol");
    if (lastRow && row + 1 == rows)
        add("lastRow");
    if (firstRow && row == 0)
        add("firstRow");
    return parts;
}

// The table style a table names, from the presentation's table styles.
pugi::xml_node TableStyle(Context& ctx, pugi::xml_node tblPr)
{
    // An empty or missing tableStyleId falls back to the list's def attribute.
    const QString id = Str(Child(tblPr, "tableStyleId").text().get()).trimmed();
    pptx::Package& pkg = ctx.pres->Pkg();
    // Found through the presentation part's table styles relationship; without that part no style
    // applies.
    const QString part = RelTargetOfType(pkg, QStringLiteral("ppt/presentation.xml"),
                                         "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles");
    if (part.isEmpty() || !pkg.Has(part))
        return {};
    pugi::xml_node list = pptx::Root(pkg.Xml(part));
    const QString wanted = id.isEmpty() ? AttrStr(list, "def") : id;
    for (pugi::xml_node style : Children(list, "tblStyle"))
        if (AttrStr(style, "styleId") == wanted)
            return style;
    return {};
}

// The table style's look for one cell: a fill, the a:ln of each edge (null where no part sets it)
// and text defaults for DrawText.
struct CellLook {
    Fill fill;
    pugi::xml_node edges[4]; // a:ln of the left, right, top and bottom edge
    TextDefaults text;
};

CellLook CellLookOf(Context& ctx, pugi::xml_node style, pugi::xml_node tblPr, size_t row, size_t rows, size_t col, size_t cols)
{
    CellLook look;
    for (pugi::xml_node part : StyleParts(style, tblPr, row, rows, col, cols)) {
        pugi::xml_node tcStyle = Child(part, "tcStyle");
        // A fillRef alone is kept as a solid fill whose node is the reference; a part with neither
        // keeps the earlier fill.
        if (pugi::xml_node f = Child(tcStyle, "fill")) {
            look.fill = FillIn(f);
        } else if (pugi::xml_node ref = Child(tcStyle, "fillRef")) {
            look.fill.kind = Fill::Solid;
            look.fill.node = ref;
        }
        // Outer edges where the cell meets the table's border, inner ones elsewhere.
        pugi::xml_node border = Child(tcStyle, "tcBdr");
        // Example: in a 3 by 3 table the cell at row 1, column 0 reads left, insideV, insideH,
        // insideH.
        const char* names[4] = {col == 0 ? "left" : "insideV", col + 1 == cols ? "right" : "insideV",
                                row == 0 ? "top" : "insideH", row + 1 == rows ? "bottom" : "insideH"};
        // Only edges this part names replace those set by earlier parts.
        for (int e = 0; e < 4; ++e)
            if (pugi::xml_node ln = Child(Child(border, names[e]), "ln"))
                look.edges[e] = ln;
        if (pugi::xml_node tx = Child(part, "tcTxStyle")) {
            // on gives 1, any other value 0; an absent attribute keeps the earlier part's choice.
            const QString b = AttrStr(tx, "b"), i = AttrStr(tx, "i");
            if (!b.isEmpty())
                look.text.styleBold = b == QLatin1String("on") ? 1 : 0;
            if (!i.isEmpty())
                look.text.styleItalic = i == QLatin1String("on") ? 1 : 0;
            // A colour in tcTxStyle itself comes before one inside its fontRef.
            bool found = false;
            const QColor c = ColourIn(tx, ctx, &found);
            if (found)
                look.text.styleColour = c;
            else if (QColor f = ColourIn(Child(tx, "fontRef"), ctx, &found); found)
                look.text.styleColour = f;
        }
    }
    return look;
}

} // namespace

// A table: its grid, the fills and borders of its cells (its style's, then the cell's own), and the
// text of each cell.
void DrawTable(Context& ctx, QPainter& painter, pugi::xml_node tbl, const QRectF& frame, QStringList* texts)
{
    // Grid widths in pixels; their count is the column count the style and the spans are measured
    // against.
    std::vector<double> widths;
    for (pugi::xml_node col : Children(Child(tbl, "tblGrid"), "gridCol"))
        widths.push_back(col.attribute("w").as_double() / kEmuPerPoint * ctx.pxPerPoint);
    pugi::xml_node tblPr = Child(tbl, "tblPr");
    const pugi::xml_node style = TableStyle(ctx, tblPr);
    const std::vector<pugi::xml_node> rowNodes = Children(tbl, "tr");
    struct Cell {
        pugi::xml_node tc;
        QRectF rect;
        CellLook look;
    };
    // A row is as high as it says, or as its cells' text needs, whichever is more.
    std::vector<double> heights;
    // The first pass only measures row heights.
    for (size_t r = 0; r < rowNodes.size(); ++r) {
        pugi::xml_node tr = rowNodes[r];
        double h = tr.attribute("h").as_double() / kEmuPerPoint * ctx.pxPerPoint;
        size_t column = 0;
        for (pugi::xml_node tc : Children(tr, "tc")) {
            // A spanning cell is as wide as its grid columns, cut at the grid's end: gridSpan 2 at
            // column 1 of 3 takes widths[1] + widths[2].
            double w = column < widths.size() ? widths[column] : 0;
            const int span = std::max(1, tc.attribute("gridSpan").as_int());
            for (int s = 1; s < span && column + size_t(s) < widths.size(); ++s)
                w += widths[column + size_t(s)];
            // Merged continuations and row-spanning cells do not raise the row, since their text
            // fills more than it.
            if (!IsFlag(tc, "hMerge") && !IsFlag(tc, "vMerge") && tc.attribute("rowSpan").as_int() <= 1) {
                double needed = 0;
                // With paint false DrawText draws nothing and reports the height the text needs,
                // insets included.
                const QRectF cell(0, 0, w, h);
                DrawText(ctx, painter, tc, cell, cell, CellLookOf(ctx, style, tblPr, r, rowNodes.size(), column, widths.size()).text, &needed,
                         false);
                h = std::max(h, needed);
            }
            // Advancing by the span keeps the next tc on its own grid column.
            column += size_t(span);
        }
        heights.push_back(h);
    }
    std::vector<Cell> cells;
    double y = frame.top();
    for (size_t r = 0; r < rowNodes.size(); ++r) {
        const double h = heights[r];
        double x = frame.left();
        size_t column = 0;
        for (pugi::xml_node tc : Children(rowNodes[r], "tc")) {
            double w = column < widths.size() ? widths[column] : 0;
            const int span = std::max(1, tc.attribute("gridSpan").as_int());
            for (int s = 1; s < span && column + size_t(s) < widths.size(); ++s)
                w += widths[column + size_t(s)];
            // Merged continuations get no Cell, so no fill, border or text, but x still moves past
            // them.
            if (!IsFlag(tc, "hMerge") && !IsFlag(tc, "vMerge")) {
                double height = h;
                // A row span adds the rows below, cut at the last row: rowSpan 3 on row 1 of 3
                // rows gives heights[1] + heights[2].
                for (int s = 1; s < tc.attribute("rowSpan").as_int() && r + size_t(s) < rowNodes.size(); ++s)
                    height += heights[r + size_t(s)];
                cells.push_back({tc, QRectF(x, y, w, height), CellLookOf(ctx, style, tblPr, r, rowNodes.size(), column, widths.size())});
            }
            x += w;
            column += size_t(span);
        }
        y += h;
    }
    // All fills go down before any border, so no neighbour's fill covers an edge.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Cell& cell : cells) {
        pugi::xml_node tcPr = Child(cell.tc, "tcPr");
        // The cell's own fill wins; the style's applies only when tcPr sets none.
        Fill fill = FillIn(tcPr);
        if (fill.kind == Fill::Unset)
            fill = cell.look.fill;
        if (fill.Paints()) {
            QPainterPath path;
            path.addRect(cell.rect);
            PaintFill(ctx, painter, path, fill, cell.rect);
        }
    }
    for (const Cell& cell : cells) {
        pugi::xml_node tcPr = Child(cell.tc, "tcPr");
        const QRectF& c = cell.rect;
        const struct {
            const char* name;
            QLineF edge;
        } edges[] = {{"lnL", QLineF(c.topLeft(), c.bottomLeft())},
                     {"lnR", QLineF(c.topRight(), c.bottomRight())},
                     {"lnT", QLineF(c.topLeft(), c.topRight())},
                     {"lnB", QLineF(c.bottomLeft(), c.bottomRight())}};
        for (int e = 0; e < 4; ++e) {
            pugi::xml_node own = Child(tcPr, edges[e].name);
            // The style's edge is read starting from black and off, then the cell's own edge, if
            // any, is read starting from that colour and state.
            Line line = LineFrom(ctx, cell.look.edges[e], QColor(Qt::black), false);
            if (own)
                line = LineFrom(ctx, own, line.colour, line.on);
            // An edge shared by two cells is drawn by both, the later on top.
            if (line.on) {
                painter.setPen(PenOf(line));
                painter.drawLine(edges[e].edge);
            }
        }
    }
    painter.restore();
    // Text is drawn last, above fills and borders; only cells with visible text join texts.
    for (const Cell& cell : cells) {
        const QString text = DrawText(ctx, painter, cell.tc, cell.rect, cell.rect, cell.look.text);
        if (!text.trimmed().isEmpty())
            *texts << text;
    }
}

} // namespace hostwindow::drawing
