/*
 * Keeps the datasheet of one chart part. Row 1 holds series names, column 1 holds categories, and
 * every later column is one series. ChartData loads the cells once, either from its own extension
 * copy (when the checksum still matches the series) or else from the series caches. It holds them
 * in cells_ and columns_ keyed by (row, column). Edits set dirty_ through Changed, and Flush
 * rebuilds the ser elements, rewrites the extension, touches the part and rewrites an embedded
 * xlsx workbook. The host objects GraphChart, GraphApplication, DataSheet, range and column are
 * thin views that share one ChartData.
 */
#include "platform/pptx/Chart.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <QCryptographicHash>
#include <QLocale>
#include <cstring>

namespace pptx {

namespace {

// Column letters from a 1-based number in bijective base 26. For 27, the first pass gives (26 %
// 26) = 'A' and leaves c = 1, and the second pass prepends 'A', giving "AA". 28 gives "AB", and 0
// or less gives an empty string.
QString ColumnName(int column)
{
    QString out;
    for (int c = column; c > 0; c = (c - 1) / 26)
        out.prepend(QChar(char('A' + (c - 1) % 26)));
    return out;
}

// Doubles are written with 15 significant digits, so 0.1 + 0.2 gives "0.3"; every other value uses
// toString.
QString CacheText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Only doubles count as numbers. SetCell turns integer and float types into doubles so that they
// pass this test.
bool IsNumber(const QVariant& v) { return v.typeId() == QMetaType::Double; }

// Points of a cache (strCache/numCache) below a reference element: idx -> value.
std::map<int, QVariant> CachePoints(const pugi::xml_node& ref, bool numeric)
{
    std::map<int, QVariant> out;
    // Tries the cache of the requested kind first, then a numeric or string literal, and at last
    // the reference element itself.
    pugi::xml_node cache = Child(ref, numeric ? "numCache" : "strCache");
    if (!cache)
        cache = Child(ref, "numLit") ? Child(ref, "numLit") : Child(ref, "strLit");
    if (!cache)
        cache = ref; // literal caches sit directly below some writers' elements
    // Points are keyed by idx, so a sparse cache leaves gaps. A numeric request whose text parses
    // becomes a double, and anything else stays text. A pt without idx reads as 0.
    for (pugi::xml_node pt : Children(cache, "pt")) {
        const QString text = Str(Child(pt, "v").text().get());
        bool ok = false;
        const double d = text.toDouble(&ok);
        out[pt.attribute("idx").as_int()] = numeric && ok ? QVariant(d) : QVariant(text);
    }
    return out;
}

// Returns the first element whose local name is longer than five characters and ends in "Chart",
// such as barChart or lineChart. Any later chart-type element in the same plot area is neither
// read nor rewritten here.
pugi::xml_node ChartTypeNode(const pugi::xml_node& plotArea)
{
    for (pugi::xml_node c = plotArea.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char* local = LocalName(c.name());
        const size_t n = std::strlen(local);
        if (n > 5 && std::strcmp(local + n - 5, "Chart") == 0)
            return c;
    }
    return {};
}

// ptCount is the full length of values, but null values are skipped, so each pt keeps its row
// position as idx. A non-null formatCode marks a numeric cache, in which non-numbers are skipped
// too. For example, {1, null, "x"} with "General" gives ptCount 3 and a single pt with idx 0.
void AddCache(pugi::xml_node parent, const char* refName, const char* cacheName, const QString& formula,
              const std::vector<QVariant>& values, const QString& formatCode)
{
    pugi::xml_node ref = parent.append_child(refName);
    ref.append_child("c:f").text().set(Utf8(formula).c_str());
    pugi::xml_node cache = ref.append_child(cacheName);
    if (!formatCode.isNull())
        cache.append_child("c:formatCode").text().set(Utf8(formatCode).c_str());
    cache.append_child("c:ptCount").append_attribute("val") = unsigned(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].isNull() || (formatCode.isNull() ? false : !IsNumber(values[i])))
            continue;
        pugi::xml_node pt = cache.append_child("c:pt");
        pt.append_attribute("idx") = unsigned(i);
        pt.append_child("c:v").text().set(Utf8(CacheText(values[i])).c_str());
    }
}

// Text for markup built by hand: without the characters XML forbids, and escaped.
QString XmlEscape(const QString& s) { return XmlSafe(s).toHtmlEscaped(); }

// The datasheet as a whole is kept in an extension of the chart part, because the caches cannot
// hold all of it (the top-left cell, columns left out of the chart, texts in value columns). Other
// programs skip extensions they do not know. The extension carries a checksum of the series as we
// wrote them: when another program has rewritten the series since, the caches are read instead.
const char* kSheetExtUri = "{6C0D7E43-2A9B-4F1E-8B35-9E4A1D2C7F60}";
// Namespace bound to the kg prefix on the extension element by WriteSheetExt.
const char* kSheetNs = "http://schemas.kelbrin.com/grenlow/2003/datasheet";

// Hashes the raw serialization of every ser under the chart-type node with SHA-1, as hex.
// format_raw leaves out indentation, so the same tree gives the same bytes. Any change to a
// series, even attribute order, changes the sum.
QByteArray SeriesChecksum(const pugi::xml_node& type)
{
    QByteArray all;
    for (pugi::xml_node ser : Children(type, "ser")) {
        // Appends pugixml's output into all, so every series lands in one buffer before hashing.
        struct Writer : pugi::xml_writer {
            QByteArray* out;
            void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), qsizetype(size)); }
        } w;
        w.out = &all;
        ser.print(w, "", pugi::format_raw);
    }
    return QCryptographicHash::hash(all, QCryptographicHash::Sha1).toHex();
}

// Finds the extension by its uri among the extLst children; the result is a null node when there
// is none.
pugi::xml_node SheetExt(const pugi::xml_node& chartSpace)
{
    for (pugi::xml_node ext : Children(Child(chartSpace, "extLst"), "ext"))
        if (AttrStr(ext, "uri") == QLatin1String(kSheetExtUri))
            return ext;
    return {};
}

} // namespace

// Holds the presentation weakly, so a chart's data does not keep the presentation alive.
ChartData::ChartData(std::weak_ptr<PresentationImpl> pres, QString part) : pres_(std::move(pres)), part_(std::move(part)) {}

// Every access goes through here. Once the chart part has left the package, it reports the error
// through HostError.
std::shared_ptr<PresentationImpl> ChartData::Pres() const
{
    auto pres = LivePresentation(pres_, QStringLiteral("DataSheet"));
    if (!pres->Pkg().Has(part_))
        HostError(QStringLiteral("DataSheet"), QStringLiteral("The chart has been deleted."));
    return pres;
}

// Runs once per object. When loaded_ is set, later calls return at once, so cells_ holds the only
// copy of any unflushed edits.
void ChartData::Load()
{
    if (loaded_)
        return;
    pugi::xml_node chartSpace = Root(Pres()->Pkg().Xml(part_));
    pugi::xml_node plotArea = Descendant(chartSpace, "plotArea");
    pugi::xml_node type = ChartTypeNode(plotArea);
    if (!type)
        HostError(QStringLiteral("DataSheet"), QStringLiteral("The chart %1 has no plot.").arg(part_));
    // The datasheet we kept, as long as the series are still those we wrote.
    if (pugi::xml_node sheet = Child(SheetExt(chartSpace), "dataSheet");
        sheet && AttrStr(sheet, "sum").toLatin1() == SeriesChecksum(type)) {
        // Column settings are restored; include is true when the attribute is missing.
        for (pugi::xml_node col : Children(sheet, "col")) {
            Column& c = columns_[col.attribute("n").as_int()];
            c.include = col.attribute("include").as_bool(true);
            c.numberFormat = AttrStr(col, "fmt");
        }
        // Keys below 1 are skipped. Cells typed "n" are parsed in the C locale to match how
        // WriteSheetExt writes them; if parsing fails, the cell is kept as text.
        for (pugi::xml_node cell : Children(sheet, "c")) {
            const QString text = Str(cell.text().get());
            const std::pair<int, int> key{cell.attribute("r").as_int(), cell.attribute("c").as_int()};
            if (key.first < 1 || key.second < 1)
                continue;
            bool ok = false;
            const double d = QLocale::c().toDouble(text, &ok);
            cells_[key] = AttrStr(cell, "t") == QLatin1String("n") && ok ? QVariant(d) : QVariant(text);
        }
        loaded_ = true;
        return;
    }
    // Without a valid extension, series i fills column 2 + i, with its name in row 1 and its
    // values at row idx + 2. Categories go into column 1 from the first series that has cat or
    // xVal. For example, pt idx 0 of the second series lands at (2, 3).
    int column = 2;
    bool categoriesRead = false;
    for (pugi::xml_node ser : Children(type, "ser")) {
        // The series name comes from the first point of the strRef cache, or of a literal under
        // tx, or else from a plain v child.
        if (pugi::xml_node tx = Child(ser, "tx")) {
            pugi::xml_node ref = Child(tx, "strRef");
            const auto pts = CachePoints(ref ? ref : tx, false);
            if (!pts.empty())
                cells_[{1, column}] = pts.begin()->second;
            else if (pugi::xml_node v = Child(tx, "v"))
                cells_[{1, column}] = Str(v.text().get());
        }
        pugi::xml_node cat = Child(ser, "cat") ? Child(ser, "cat") : Child(ser, "xVal");
        if (cat && !categoriesRead) {
            categoriesRead = true;
            pugi::xml_node num = Child(cat, "numRef") ? Child(cat, "numRef") : Child(cat, "numLit");
            pugi::xml_node str = Child(cat, "strRef") ? Child(cat, "strRef") : Child(cat, "strLit");
            // For multi-level categories only the first lvl is read.
            if (pugi::xml_node multi = Child(cat, "multiLvlStrRef"))
                str = Child(Child(multi, "multiLvlStrCache"), "lvl");
            // Categories are numeric only when a numRef or numLit exists.
            for (const auto& [idx, v] : CachePoints(num ? num : str, bool(num)))
                cells_[{idx + 2, 1}] = v;
        }
        pugi::xml_node val = Child(ser, "val") ? Child(ser, "val") : Child(ser, "yVal");
        if (pugi::xml_node num = val ? (Child(val, "numRef") ? Child(val, "numRef") : Child(val, "numLit")) : pugi::xml_node()) {
            for (const auto& [idx, v] : CachePoints(num, true))
                cells_[{idx + 2, column}] = v;
            // The value cache's format code becomes the column's number format.
            pugi::xml_node cache = Child(num, "numCache") ? Child(num, "numCache") : num;
            if (pugi::xml_node fc = Child(cache, "formatCode"))
                columns_[column].numberFormat = Str(fc.text().get());
        }
        // Advances even for a series with no values, so that later series keep their column.
        ++column;
    }
    loaded_ = true;
}

// Only marks the state. The chart part itself is rewritten by Flush.
void ChartData::Changed()
{
    dirty_ = true;
    Pres()->Changed();
}

// A cell that was never set gives an invalid QVariant.
QVariant ChartData::Cell(int row, int column)
{
    Load();
    auto it = cells_.find({row, column});
    return it == cells_.end() ? QVariant() : it->second;
}

// Only the listed numeric types become doubles. Anything else is stored as its string, so true
// becomes "true". Null or empty input erases the cell, so it no longer counts when Flush sizes the
// sheet.
void ChartData::SetCell(int row, int column, const QVariant& value)
{
    Load();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // A cell holds numbers as doubles, so that every number reaches the value caches.
        cells_[{row, column}] = QVariant(value.toDouble());
        break;
    default:
        if (value.isNull() || value.toString().isEmpty())
            cells_.erase({row, column});
        else
            cells_[{row, column}] = QVariant(value.toString());
    }
    Changed();
}

// Clears every cell but keeps the column settings in columns_.
void ChartData::ClearAll()
{
    Load();
    cells_.clear();
    Changed();
}

// Lines are split on newlines and cells on tabs, starting at (row, column). Blank cells erase, and
// numbers come from vb::PastedNumber. For example, "1\t2\nx\n" at (2, 2) fills (2, 2), (2, 3) and
// (3, 2).
void ChartData::Paste(int row, int column, const QString& text)
{
    Load();
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A final newline would leave one empty last line; dropping it keeps the paste from erasing a
    // row below.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j) {
            const QString cell = cells[j];
            if (cell.trimmed().isEmpty())
                cells_.erase({row + i, column + j});
            else if (const auto d = vb::PastedNumber(cell))
                cells_[{row + i, column + j}] = *d;
            else
                cells_[{row + i, column + j}] = cell;
        }
    }
    Changed();
}

// operator[] creates an entry for an unseen column, and WriteSheetExt later writes that entry out.
bool ChartData::Include(int column)
{
    Load();
    return columns_[column].include;
}

void ChartData::SetInclude(int column, bool include)
{
    Load();
    columns_[column].include = include;
    Changed();
}

QString ChartData::NumberFormat(int column)
{
    Load();
    return columns_[column].numberFormat;
}

void ChartData::SetNumberFormat(int column, const QString& format)
{
    Load();
    columns_[column].numberFormat = format;
    Changed();
}

// Forces a rewrite even without edits, but Flush still does nothing if no call has loaded the data
// yet.
void ChartData::Update()
{
    dirty_ = true;
    Flush();
}

void ChartData::Flush()
{
    if (!dirty_ || !loaded_)
        return;
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    pugi::xml_node plotArea = Descendant(Root(pkg.Xml(part_)), "plotArea");
    pugi::xml_node type = ChartTypeNode(plotArea);
    if (!type)
        HostError(QStringLiteral("DataSheet"), QStringLiteral("The chart %1 has no plot.").arg(part_));
    // rows and cols are the largest occupied row and column, each at least 1, and n is the number
    // of data rows.
    int rows = 1, cols = 1;
    for (const auto& [key, v] : cells_) {
        rows = std::max(rows, key.first);
        cols = std::max(cols, key.second);
    }
    const int n = rows - 1;
    std::vector<QVariant> categories;
    // Categories stay numeric only when there is a data row and every non-empty category is a
    // double. A2 = 1, A3 empty, A4 = 3 stays numeric, while one text category switches to a string
    // cache.
    bool numericCategories = n > 0;
    for (int r = 2; r <= rows; ++r) {
        categories.push_back(Cell(r, 1));
        if (!categories.back().isNull() && !IsNumber(categories.back()))
            numericCategories = false;
    }
    std::vector<pugi::xml_node> old = Children(type, "ser");
    // Scatter is decided by whether the first old series has xVal; with no series, by the
    // chart-type name.
    const bool scatter = !old.empty() ? bool(Child(old.front(), "xVal")) : Is(type, "scatterChart");
    // The template is copied into its own document before the old series are removed. Its
    // formatting children then carry over to every new series.
    pugi::xml_document keep;
    pugi::xml_node templ = old.empty() ? keep.append_child("c:ser") : keep.append_copy(old.front());
    // New series are inserted before the element that followed the last old series. With no old
    // series, they go before the first listed element that comes after series, or are appended,
    // which keeps ser in its place among its siblings.
    pugi::xml_node anchor;
    if (!old.empty()) {
        anchor = old.back().next_sibling();
        while (anchor && anchor.type() != pugi::node_element)
            anchor = anchor.next_sibling();
        for (pugi::xml_node o : old)
            type.remove_child(o);
    } else {
        for (pugi::xml_node c = type.first_child(); c && !anchor; c = c.next_sibling())
            for (const char* name : {"dLbls", "gapWidth", "overlap", "serLines", "axId", "firstSliceAng", "holeSize",
                                     "hiLowLines", "upDownBars", "marker", "smooth", "dropLines", "shape", "bubbleScale",
                                     "showNegBubbles", "extLst"})
                if (Is(c, name)) {
                    anchor = c;
                    break;
                }
    }
    // The data and numbering children are stripped from the template, because they are rebuilt for
    // each series.
    for (const char* name : {"tx", "cat", "val", "xVal", "yVal", "idx", "order"})
        while (pugi::xml_node c = Child(templ, name))
            templ.remove_child(c);
    int k = 0;
    // Each column from B that has any cell, row 1 included, and is included becomes a series. k
    // numbers them without gaps, so if column C is excluded, column D gets idx 1.
    for (int column = 2; column <= cols; ++column) {
        bool any = false;
        for (int r = 1; r <= rows && !any; ++r)
            any = cells_.count({r, column}) > 0;
        if (!any || !columns_[column].include)
            continue;
        pugi::xml_node ser = anchor ? type.insert_copy_before(templ, anchor) : type.append_copy(templ);
        ser.set_name("c:ser");
        // idx, then order, then tx are put at the front in that order.
        pugi::xml_node idx = ser.prepend_child("c:idx");
        idx.append_attribute("val") = k;
        pugi::xml_node order = ser.insert_child_after("c:order", idx);
        order.append_attribute("val") = k;
        pugi::xml_node tx = ser.insert_child_after("c:tx", order);
        const QString letter = ColumnName(column);
        AddCache(tx, "c:strRef", "c:strCache", QStringLiteral("Sheet1!$%1$1").arg(letter), {Cell(1, column)}, QString());
        pugi::xml_node cat = InsertChild(ser, scatter ? "c:xVal" : "c:cat");
        // rows = 4 gives Sheet1!$A$2:$A$4. With no data rows the range still spans A2:A2.
        const QString catRange = QStringLiteral("Sheet1!$A$2:$A$%1").arg(std::max(rows, 2));
        if (numericCategories)
            AddCache(cat, "c:numRef", "c:numCache", catRange, categories, QStringLiteral("General"));
        else
            AddCache(cat, "c:strRef", "c:strCache", catRange, categories, QString());
        pugi::xml_node val = InsertChild(ser, scatter ? "c:yVal" : "c:val");
        std::vector<QVariant> values;
        for (int r = 2; r <= rows; ++r)
            values.push_back(Cell(r, column));
        // Column 3 with rows = 4 gives Sheet1!$C$2:$C$4. An empty number format is written as
        // General.
        AddCache(val, "c:numRef", "c:numCache", QStringLiteral("Sheet1!$%1$2:$%1$%2").arg(letter).arg(std::max(rows, 2)),
                 values, columns_[column].numberFormat.isEmpty() ? QStringLiteral("General") : columns_[column].numberFormat);
        ++k;
    }
    // The extension is written after the new series, so its checksum covers them, and the next
    // Load trusts the extension.
    WriteSheetExt(Root(pkg.Xml(part_)), type);
    pkg.Touch(part_);
    WriteWorkbook(rows, cols);
    dirty_ = false;
}

// Reuses an existing extension after emptying it, or appends one under extLst. The kg namespace is
// declared once on the extension element.
void ChartData::WriteSheetExt(pugi::xml_node chartSpace, pugi::xml_node type)
{
    pugi::xml_node ext = SheetExt(chartSpace);
    if (ext) {
        while (pugi::xml_node c = ext.first_child())
            ext.remove_child(c);
    } else {
        pugi::xml_node list = Ensure(chartSpace, "c:extLst");
        ext = list.append_child("c:ext");
        ext.append_attribute("uri") = kSheetExtUri;
    }
    if (!ext.attribute("xmlns:kg"))
        ext.append_attribute("xmlns:kg") = kSheetNs;
    pugi::xml_node sheet = ext.append_child("kg:dataSheet");
    sheet.append_attribute("sum") = SeriesChecksum(type).constData();
    for (const auto& [n, column] : columns_) {
        pugi::xml_node col = sheet.append_child("kg:col");
        col.append_attribute("n") = n;
        col.append_attribute("include") = column.include ? "1" : "0";
        col.append_attribute("fmt") = Utf8(column.numberFormat).c_str();
    }
    for (const auto& [key, value] : cells_) {
        pugi::xml_node cell = sheet.append_child("kg:c");
        cell.append_attribute("r") = key.first;
        cell.append_attribute("c") = key.second;
        const bool number = IsNumber(value);
        cell.append_attribute("t") = number ? "n" : "s";
        // Numbers exactly, so that a cell reads back as the very value written.
        const QString text = number ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                    : value.toString();
        cell.text().set(Utf8(text).c_str());
    }
}

// Takes the last related part of the package relationship type. Only a target ending in .xlsx is
// rewritten, as a one-sheet workbook with numbers and inline strings. Null cells are skipped,
// while every row element is written.
void ChartData::WriteWorkbook(int rows, int cols)
{
    Package& pkg = Pres()->Pkg();
    QString book;
    for (const QString& related : pkg.RelatedParts(part_, QLatin1String(reltype::Package)))
        book = related;
    if (book.isEmpty() || !book.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return;
    QString sheet;
    for (int r = 1; r <= rows; ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r);
        for (int c = 1; c <= cols; ++c) {
            const QVariant v = Cell(r, c);
            if (v.isNull())
                continue;
            const QString ref = ColumnName(c) + QString::number(r);
            if (IsNumber(v))
                sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, CacheText(v));
            else
                sheet += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                             .arg(ref, XmlEscape(v.toString()));
        }
        sheet += QStringLiteral("</row>");
    }
    const QByteArray decl("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    const QByteArray bytes = Package::Zip({
        {QStringLiteral("[Content_Types].xml"),
         decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"),
         decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         decl + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         decl + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
             sheet.toUtf8() + "</sheetData></worksheet>"},
    });
    // Replaces the bytes of the embedded workbook part.
    pkg.Write(book, bytes);
}

// ---------------------------------------------------------------------------------------------

namespace {

// A datasheet object of the host: a view of one chart's data.
template <typename Interface>
class OnChart : public Interface {
public:
    explicit OnChart(std::shared_ptr<ChartData> c) : c_(std::move(c)) {}

protected:
    std::shared_ptr<ChartData> c_;
};

class ColumnImpl : public OnChart<host::DataSheetColumn> {
public:
    // Each call forwards to the ChartData with the stored column number.
    ColumnImpl(std::shared_ptr<ChartData> c, int column) : OnChart(std::move(c)), column_(column) {}
    bool Include() const override { return c_->Include(column_); }
    void SetInclude(bool include) override { c_->SetInclude(column_, include); }
    QString NumberFormat() const override { return c_->NumberFormat(column_); }
    void SetNumberFormat(const QString& format) override { c_->SetNumberFormat(column_, format); }

private:
    int column_;
};

// all_ marks the range that Cells() returns with no arguments. Its ClearContents empties the whole
// sheet, while its Value and SetValue address (1, 1).
class RangeImpl : public OnChart<host::DataSheetRange> {
public:
    RangeImpl(std::shared_ptr<ChartData> c, int row, int column, bool all)
        : OnChart(std::move(c)), row_(row), column_(column), all_(all)
    {}
    QVariant Value() const override { return c_->Cell(row_, column_); }
    void SetValue(const QVariant& value) override { c_->SetCell(row_, column_, value); }
    void ClearContents() override
    {
        if (all_)
            c_->ClearAll();
        else
            c_->SetCell(row_, column_, QVariant());
    }
    void Paste(const QString& text) override { c_->Paste(row_, column_, text); }

private:
    int row_, column_;
    bool all_;
};

class DataSheetImpl : public OnChart<host::DataSheet> {
public:
    using OnChart::OnChart;
    std::shared_ptr<host::DataSheetRange> Cells() override { return std::make_shared<RangeImpl>(c_, 1, 1, true); }
    // Rows and columns below 1 give SubscriptOutOfRange; there is no upper bound.
    std::shared_ptr<host::DataSheetRange> Cells(int row, int column) override
    {
        if (row < 1 || column < 1)
            HostError(QStringLiteral("DataSheet.Cells"), QStringLiteral("Cell %1, %2 does not exist.").arg(row).arg(column),
                      vb::err::SubscriptOutOfRange);
        return std::make_shared<RangeImpl>(c_, row, column, false);
    }
    std::shared_ptr<host::DataSheetColumn> Columns(int column) override
    {
        if (column < 1)
            HostError(QStringLiteral("DataSheet.Columns"), QStringLiteral("Column %1 does not exist.").arg(column),
                      vb::err::SubscriptOutOfRange);
        return std::make_shared<ColumnImpl>(c_, column);
    }
};

class GraphApplicationImpl : public OnChart<host::GraphApplication> {
public:
    using OnChart::OnChart;
    // A new view is made on each call, but it shares c_, so it sees earlier edits.
    std::shared_ptr<host::DataSheet> DataSheet() override { return std::make_shared<DataSheetImpl>(c_); }
    void Update() override { c_->Update(); }
    // Does nothing. Unflushed edits stay in ChartData until Update or Flush.
    void Quit() override {}
};

class GraphChartImpl : public OnChart<host::GraphChart> {
public:
    using OnChart::OnChart;
    std::shared_ptr<host::GraphApplication> Application() override
    {
        return std::make_shared<GraphApplicationImpl>(c_);
    }
};

} // namespace

// Entry point that wraps a chart's data in the host's object tree.
std::shared_ptr<host::GraphChart> MakeGraphChart(const std::shared_ptr<ChartData>& chart)
{
    return std::make_shared<GraphChartImpl>(chart);
}

QByteArray BlankChartXml()
{
    return QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/>"
        "<c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
        "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>Series 1</c:v>"
        "</c:pt></c:strCache></c:strRef></c:tx><c:invertIfNegative val=\"0\"/><c:cat><c:strRef><c:f>Sheet1!$A$2:$A$3</c:f>"
        "<c:strCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt>"
        "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sheet1!$B$2:$B$3</c:f><c:numCache>"
        "<c:formatCode>General</c:formatCode><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt>"
        "<c:pt idx=\"1\"><c:v>2</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser><c:gapWidth val=\"150\"/>"
        "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/><c:scaling>"
        "<c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/>"
        "</c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx></c:plotArea><c:legend>"
        "<c:legendPos val=\"r\"/></c:legend><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>");
}

} // namespace pptx
