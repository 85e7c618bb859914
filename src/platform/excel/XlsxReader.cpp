// The .xlsx reader: an OOXML package read with libzip, its parts with pugixml. Only the parts a
// workbook's values need are read: the workbook, its relationships, shared strings, styles and the
// worksheets (each on first use). External targets are never followed.
#include "platform/excel/NumberFormat.h"
#include "platform/excel/WorkbookData.h"
#include "platform/vb/VbError.h"
#include "platform/zip/CheckedZip.h"

#include <QFile>
#include <QHash>
#include <QUrl>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace excel {

namespace {

// ---------------------------------------------------------------- package

class Package {
public:
    // Opens the package with the limits every zip the system reads is held to (CheckedZip.h): the
    // sizes its directory states are checked before anything is inflated.
    explicit Package(const QString& path) : path_(path)
    {
        // OpenFile fills entries with the package's directory and returns the archive handle,
        // which this Package then owns until its destructor discards it.
        std::vector<checkedzip::Entry> entries;
        try {
            zip_ = checkedzip::OpenFile(path, entries);
        } catch (const checkedzip::Problem& problem) {
            // A package that is no zip at all is reported as no Excel workbook; any other problem
            // keeps its own text with a full stop added.
            ThrowUnreadable(path, problem.Text() == QLatin1String("the file is not a zip archive")
                                      ? QStringLiteral("the file is not an Excel workbook (no valid zip package).")
                                      : problem.Text() + u'.');
        }
        // Located keeps the stored name in its original case and the entry index, because Inflate
        // needs them while lookups go by the lowercase key.
        for (checkedzip::Entry& e : entries) // the first of names equal but for their case
            if (const QString key = e.name.toLower(); !byName_.contains(key))
                byName_.insert(key, Located{e.index, e.name});
    }
    // zip_discard closes the archive without writing anything back.
    ~Package() { zip_discard(zip_); }
    // Copying is deleted because each copy's destructor would discard the same zip_ handle.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The lookup ignores letter case, as Read does.
    bool Has(const QString& part) const { return byName_.contains(part.toLower()); }

    // The bytes of a part (its name without a leading "/", any letter case); nullopt when the package
    // has no such part.
    std::optional<QByteArray> Read(const QString& part) const
    {
        // For example, Read("XL/Workbook.xml") finds the entry stored as "xl/workbook.xml".
        const auto found = byName_.constFind(part.toLower());
        if (found == byName_.constEnd())
            return std::nullopt;
        try {
            return checkedzip::Inflate(zip_, found->index, found->name);
        } catch (const checkedzip::Problem& problem) {
            // Inflate problems are reported against the package path kept in path_.
            ThrowUnreadable(path_, problem.Text() + u'.');
        }
    }

private:
    struct Located {
        qint64 index;
        QString name;
    };

    QString path_;
    zip_t* zip_ = nullptr;
    QHash<QString, Located> byName_; // by the part name in lower case
};

// ---------------------------------------------------------------- XML helpers

const char* LocalName(const char* name)
{
    // Only the first colon counts: "x:sheet" gives "sheet", and a name without a colon is returned
    // whole.
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Only elements match, by local name, so "x:row" and "row" both match "row" whatever prefix the
// document uses.
bool Is(const pugi::xml_node& node, const char* localName)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), localName) == 0;
}

// Returns the first matching direct child, or a null node when there is none; pugixml returns null
// nodes from a null node, so Child(Child(doc, "a"), "b") can be chained without checks.
pugi::xml_node Child(const pugi::xml_node& node, const char* localName)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (Is(c, localName))
            return c;
    return {};
}

// An attribute by its local name (relationship ids carry a prefix of the document's choosing).
pugi::xml_attribute Attribute(const pugi::xml_node& node, const char* localName)
{
    // For example, "r:id" is found by asking for "id"; a null node yields a null attribute.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), localName) == 0)
            return a;
    return {};
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Only the exact texts "1" and "true" count; "TRUE", "0" and the empty value of a missing
// attribute give false.
bool TrueValue(const char* v) { return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0; }

void Parse(pugi::xml_document& doc, QByteArray& bytes, const QString& path, const QString& part)
{
    // The parse happens inside bytes' own storage, so bytes must outlive doc;
    // parse_ws_pcdata_single keeps a text that is only whitespace when it is an element's sole
    // child, so <t> </t> keeps its space.
    const pugi::xml_parse_result result = doc.load_buffer_inplace(
        bytes.data(), static_cast<std::size_t>(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // The message carries pugixml's description and the byte offset of the error.
    if (!result)
        ThrowUnreadable(path, QStringLiteral("the part %1 is not well-formed XML (%2 at offset %3).")
                                  .arg(part, Text(result.description()))
                                  .arg(result.offset));
}

// Strings in OOXML escape characters that XML cannot carry as _xHHHH_.
QString DecodeEscapes(QString s)
{
    // Text without "_x" cannot hold an escape and is returned as it is.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape takes seven characters, "_x" plus four hex digits plus "_"; the check on i + 6
        // keeps the closing underscore inside the string.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            // Each escape gives one UTF-16 unit, e.g. "_x0041_" gives "A"; when the four
            // characters are not hex, the underscore is copied literally and scanning resumes at
            // the next character.
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's ++i this skips all seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The text of a string item (shared string or inline string): its <t>, or its runs' <t>s joined;
// phonetic runs are not part of the text.
QString ItemText(const pugi::xml_node& item)
{
    // Only direct <t> children and the <t>s inside <r> runs are collected; any other child is
    // ignored, and an item with neither gives an empty string.
    QString text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "t")) {
            text += Text(c.child_value());
        } else if (Is(c, "r")) {
            for (pugi::xml_node t = c.first_child(); t; t = t.next_sibling())
                if (Is(t, "t"))
                    text += Text(t.child_value());
        }
    }
    // Escapes are decoded after the runs are joined, so an escape split across two runs is still
    // decoded.
    return DecodeEscapes(text);
}

// ---------------------------------------------------------------- relationships

struct Relationship {
    QString type;
    // Targets never start with "/", so they match Package's part names.
    QString target; // a part name, resolved against the source part; empty for external targets
};

// "xl/workbook.xml" gives "xl/"; a name without a slash, including the empty name of the package
// root, gives "".
QString FolderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Percent-decodes the target, takes a leading "/" as the package root and anything else as
// relative to the source's folder, then drops "." and empty steps and lets ".." remove a step.
// From "xl/workbook.xml", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "../a.xml"
// becomes "a.xml", and ".." above the root is ignored.
QString ResolveTarget(const QString& sourcePart, const QString& target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList parts;
    if (t.startsWith(u'/'))
        t = t.mid(1);
    else
        t = FolderOf(sourcePart) + t;
    for (const QString& p : t.split(u'/')) {
        if (p == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (!p.isEmpty() && p != u".") {
            parts << p;
        }
    }
    return parts.join(u'/');
}

std::map<QString, Relationship> ReadRelationships(const Package& package, const QString& path, const QString& sourcePart)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty source part of the package
    // itself gives "_rels/.rels".
    const QString relsPart = FolderOf(sourcePart) + QStringLiteral("_rels/") +
                             sourcePart.mid(FolderOf(sourcePart).size()) + QStringLiteral(".rels");
    std::map<QString, Relationship> rels;
    std::optional<QByteArray> bytes = package.Read(relsPart);
    // A part without relationships gives an empty map, not an error.
    if (!bytes)
        return rels;
    pugi::xml_document doc;
    Parse(doc, *bytes, path, relsPart);
    for (pugi::xml_node r = Child(doc, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (!Is(r, "Relationship"))
            continue;
        Relationship rel;
        rel.type = Text(r.attribute("Type").value());
        // External targets leave target empty, so TargetOfType passes over them and a sheet
        // pointing at one gets no part.
        if (QString::fromUtf8(r.attribute("TargetMode").value()).compare(u"External", Qt::CaseInsensitive) != 0)
            rel.target = ResolveTarget(sourcePart, Text(r.attribute("Target").value()));
        // The map is keyed by Id; when an Id appears twice, the later relationship replaces the
        // earlier one.
        rels[Text(r.attribute("Id").value())] = rel;
    }
    return rels;
}

bool TypeIs(const QString& relType, const char* kind)
{
    // Compares the last path step without regard to case, so ".../relationships/worksheet" matches
    // "worksheet", but ".../chartsheet" does not match "sheet".
    return relType.endsWith(u'/' + QLatin1String(kind), Qt::CaseInsensitive);
}

QString TargetOfType(const std::map<QString, Relationship>& rels, const char* kind)
{
    // std::map walks in Id string order, not document order: with "rId10" and "rId2" both of the
    // right type, "rId10" is returned.
    for (const auto& [id, rel] : rels)
        if (TypeIs(rel.type, kind) && !rel.target.isEmpty())
            return rel.target;
    return QString();
}

// ---------------------------------------------------------------- cells

// "AB12" -> column 28, row 12; false when it is no cell reference.
bool ParseCellRef(const char* s, int& row, int& column)
{
    // Letters must all come before digits, and "$" is skipped anywhere. "AB12": A gives 1, B gives
    // 1*26+2 = 28; "$C$5" gives column 3, row 5. ch & ~0x20 upper-cases an ASCII letter.
    int c = 0, r = 0, letters = 0, digits = 0;
    for (; *s; ++s) {
        const char ch = *s;
        if (ch == '$') {
            continue;
        } else if (digits == 0 && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) {
            c = c * 26 + ((ch & ~0x20) - 'A' + 1);
            // The caps of 3 letters and 7 digits keep c and r from overflowing int before the
            // range check below.
            if (++letters > 3)
                return false;
        } else if (ch >= '0' && ch <= '9' && letters > 0) {
            r = r * 10 + (ch - '0');
            if (++digits > 7)
                return false;
        } else {
            return false;
        }
    }
    // "AB" and "12" alone fail, as do row 0 and anything past MaxColumns or MaxRows.
    if (letters == 0 || digits == 0 || c > MaxColumns || r < 1 || r > MaxRows)
        return false;
    // row and column are written only on success.
    row = r;
    column = c;
    return true;
}

// Only spaces are trimmed, and a leading "+", which std::from_chars rejects, is skipped. The whole
// rest must be consumed: " 3.5 " gives 3.5 and "1e3" gives 1000, while "3.5x", "" and "   " fail.
bool ParseNumber(const char* s, double& value)
{
    while (*s == ' ')
        ++s;
    const char* end = s + std::strlen(s);
    while (end > s && end[-1] == ' ')
        --end;
    if (s == end)
        return false;
    if (*s == '+')
        ++s;
    const auto result = std::from_chars(s, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

struct Styles {
    // Both vectors are indexed by position in <cellXfs>, the number a cell's s attribute gives;
    // formats.Add fills them.
    std::vector<int> xfFormat; // cellXfs index -> index into WorkbookData::formats
    std::vector<bool> xfIsDate;
};

// Parses a part the workbook may lack ("" or absent) into doc, in place in bytes (which must live
// as long as doc): false when there is no such part.
bool ParsePart(pugi::xml_document& doc, QByteArray& bytes, const Package& package, const QString& path, const QString& part)
{
    // An empty name means the workbook has no relationship to such a part.
    if (part.isEmpty())
        return false;
    std::optional<QByteArray> read = package.Read(part);
    if (!read)
        return false;
    // The bytes are moved into the caller's buffer because doc parses them in place and points
    // into them.
    bytes = std::move(*read);
    Parse(doc, bytes, path, part);
    return true;
}

Styles ReadStyles(const Package& package, const QString& path, const QString& part, WorkbookData& data)
{
    Styles styles;
    QByteArray bytes;
    pugi::xml_document doc;
    if (!ParsePart(doc, bytes, package, path, part))
        return styles;
    const pugi::xml_node sheet = Child(doc, "styleSheet");
    // Custom format codes by numFmtId; when an id repeats, QHash::insert keeps the last one.
    QHash<int, QString> custom;
    for (pugi::xml_node f = Child(sheet, "numFmts").first_child(); f; f = f.next_sibling())
        if (Is(f, "numFmt"))
            custom.insert(f.attribute("numFmtId").as_int(), Text(f.attribute("formatCode").value()));
    ExtendedFormats formats(data.formats, std::move(custom));
    // The walk starts at the first <xf> of <cellXfs> and keeps document order, because a cell's s
    // attribute refers to an xf by its position; a missing numFmtId reads as 0.
    for (pugi::xml_node xf = Child(Child(sheet, "cellXfs"), "xf"); xf; xf = xf.next_sibling())
        if (Is(xf, "xf"))
            formats.Add(xf.attribute("numFmtId").as_int(), styles.xfFormat, styles.xfIsDate);
    return styles;
}

std::vector<QString> ReadSharedStrings(const Package& package, const QString& path, const QString& part)
{
    std::vector<QString> strings;
    QByteArray bytes;
    pugi::xml_document doc;
    if (!ParsePart(doc, bytes, package, path, part))
        return strings;
    // Cells refer to shared strings by position, so every <si> is pushed, even one whose text is
    // empty.
    for (pugi::xml_node si = Child(doc, "sst").first_child(); si; si = si.next_sibling())
        if (Is(si, "si"))
            strings.push_back(ItemText(si));
    return strings;
}

struct SheetSource {
    // The package stays open through this shared pointer for as long as the loadSheet closure or
    // data->source holds the SheetSource.
    std::shared_ptr<Package> package;
    std::vector<QString> sharedStrings;
    Styles styles;
    // Indexed like WorkbookData::sheets, which is the index loadSheet receives.
    std::vector<QString> parts; // per sheet; empty when the sheet has no readable part
    bool date1904 = false;
};

// Fills sheet.cells, lastRow and lastColumn from the sheet's part, throwing through
// ThrowUnreadable on any malformed cell.
void LoadSheet(const SheetSource& src, const QString& path, std::size_t index, SheetData& sheet)
{
    const QString& part = src.parts[index];
    const QString where = QStringLiteral("sheet '%1'").arg(sheet.info.name);
    // This happens when the workbook gives the sheet no relationship or only an external target.
    if (part.isEmpty())
        ThrowUnreadable(path, QStringLiteral("%1 has no part of its own in the package.").arg(where));
    std::optional<QByteArray> bytes = src.package->Read(part);
    if (!bytes)
        ThrowUnreadable(path, QStringLiteral("the part %1 of %2 is missing.").arg(part, where));
    pugi::xml_document doc;
    Parse(doc, *bytes, path, part);

    const pugi::xml_node sheetData = Child(Child(doc, "worksheet"), "sheetData");
    std::vector<StoredCell>& cells = sheet.cells;
    bool sorted = true;
    int rowNumber = 0;
    for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
        if (!Is(row, "row"))
            continue;
        const pugi::xml_attribute r = row.attribute("r");
        // A <row> without r follows the previous row, and the first such row is 1; an r that is
        // not a number reads as 0 and is caught by the range check below.
        rowNumber = r ? r.as_int() : rowNumber + 1;
        // Within a row, a cell without r takes the column after the previous cell's, even when
        // that one had r: <c r="C2"/><c/> puts the second cell at D2.
        int column = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!Is(c, "c"))
                continue;
            int cellRow = rowNumber;
            const pugi::xml_attribute ref = c.attribute("r");
            if (ref) {
                // A cell's own reference overrides the row's number for this cell only.
                if (!ParseCellRef(ref.value(), cellRow, column))
                    ThrowUnreadable(path, QStringLiteral("%1 has a cell with the bad reference '%2'.")
                                              .arg(where, Text(ref.value())));
            } else {
                ++column;
            }
            // This catches a bad row number from <row r> and a column pushed past MaxColumns by
            // ++column.
            if (cellRow < 1 || cellRow > MaxRows || column < 1 || column > MaxColumns)
                ThrowUnreadable(path, QStringLiteral("%1 has a cell outside the sheet.").arg(where));
            const QString cellName = ColumnLetters(column) + QString::number(cellRow);

            const std::size_t xf = c.attribute("s").as_uint();
            // A missing s reads as xf 0; an xf past the styles gives format 0 and no date.
            const int format = xf < src.styles.xfFormat.size() ? src.styles.xfFormat[xf] : 0;
            const bool dateFormat = xf < src.styles.xfIsDate.size() && src.styles.xfIsDate[xf];
            const char* type = c.attribute("t").value();
            const pugi::xml_node v = Child(c, "v");
            const char* raw = v.child_value();

            StoredCell cell{cellRow, column, QVariant(), format, CellKind::Plain};
            // inlineStr is tested before the check for <v>, because its text is in <is>; with
            // neither <is> nor <v>, the cell is still stored with a null value.
            if (std::strcmp(type, "inlineStr") == 0) {
                const pugi::xml_node is = Child(c, "is");
                if (is)
                    cell.value = ItemText(is);
                else if (v)
                    cell.value = DecodeEscapes(Text(raw));
            } else if (!v) {
                continue; // no value: an empty (perhaps formatted) cell
            } else if (std::strcmp(type, "s") == 0) {
                double index = -1;
                // With 3 shared strings, indices 0 to 2 are accepted; -1, 3 or text that is no
                // number throws.
                if (!ParseNumber(raw, index) || index < 0 || index >= static_cast<double>(src.sharedStrings.size()))
                    ThrowUnreadable(path, QStringLiteral("cell %1 of %2 refers to a shared string that is not there.")
                                              .arg(cellName, where));
                cell.value = src.sharedStrings[static_cast<std::size_t>(index)];
            } else if (std::strcmp(type, "str") == 0) {
                cell.value = DecodeEscapes(Text(raw));
            } else if (std::strcmp(type, "b") == 0) {
                cell.value = TrueValue(raw);
            } else if (std::strcmp(type, "e") == 0) {
                // The error text, e.g. "#N/A", is kept as a string and marked by CellKind::Error.
                cell.value = Text(raw);
                cell.kind = CellKind::Error;
            } else if (std::strcmp(type, "d") == 0) {
                const QDateTime when = QDateTime::fromString(Text(raw), Qt::ISODateWithMs);
                if (!when.isValid())
                    ThrowUnreadable(path, QStringLiteral("cell %1 of %2 holds the bad date '%3'.")
                                              .arg(cellName, where, Text(raw)));
                // The date and time are taken as written, without the zone or offset fromString
                // may attach; unlike numeric dates, no Date1904Offset is added here.
                cell.value = SerialFromDateTime(QDateTime(when.date(), when.time()));
                cell.kind = CellKind::Date;
            } else if (type[0] == 0 || std::strcmp(type, "n") == 0) {
                // An empty <v> is treated like no value.
                if (*raw == 0)
                    continue;
                double number = 0;
                if (!ParseNumber(raw, number))
                    ThrowUnreadable(path, QStringLiteral("cell %1 of %2 holds the bad number '%3'.")
                                              .arg(cellName, where, Text(raw)));
                if (dateFormat) {
                    // In a 1904 workbook, numbers in date formats are shifted by Date1904Offset
                    // before they are stored.
                    cell.value = src.date1904 ? number + Date1904Offset : number;
                    cell.kind = CellKind::Date;
                } else {
                    cell.value = number;
                }
            } else {
                ThrowUnreadable(path, QStringLiteral("cell %1 of %2 has the unknown type '%3'.")
                                          .arg(cellName, where, Text(type)));
            }
            // sorted stays true only while cells arrive in strictly increasing (row, column)
            // order; a repeat or a step backwards makes SortCells run once at the end.
            if (!cells.empty() && (cells.back().row > cellRow ||
                                   (cells.back().row == cellRow && cells.back().column >= column)))
                sorted = false;
            // Only cells that were stored extend the bounds, so empty formatted cells, which are
            // skipped above, do not.
            sheet.lastRow = std::max(sheet.lastRow, cellRow);
            sheet.lastColumn = std::max(sheet.lastColumn, column);
            cells.push_back(std::move(cell));
        }
    }
    if (!sorted)
        SortCells(cells);
}

} // namespace

// Reads the workbook part, its sheets, defined names, shared strings and styles now; each sheet's
// cells are read later through data->loadSheet, and errors in them surface only then.
std::unique_ptr<WorkbookData> ReadXlsx(const QString& path)
{
    auto data = std::make_unique<WorkbookData>();
    data->path = path;
    auto src = std::make_shared<SheetSource>();
    src->package = std::make_shared<Package>(path);
    const Package& package = *src->package;

    // The workbook part: the package's main document, normally xl/workbook.xml.
    QString workbookPart = TargetOfType(ReadRelationships(package, path, QString()), "officeDocument");
    if (workbookPart.isEmpty())
        workbookPart = QStringLiteral("xl/workbook.xml");
    std::optional<QByteArray> bytes = package.Read(workbookPart);
    if (!bytes)
        ThrowUnreadable(path, QStringLiteral("the package has no workbook part (%1).").arg(workbookPart));
    pugi::xml_document doc;
    Parse(doc, *bytes, path, workbookPart);
    // The root element must have the local name "workbook", whatever its prefix.
    const pugi::xml_node workbook = Child(doc, "workbook");
    if (!workbook)
        ThrowUnreadable(path, QStringLiteral("the part %1 is no workbook.").arg(workbookPart));

    const auto rels = ReadRelationships(package, path, workbookPart);
    // A missing date1904 attribute reads as false.
    data->date1904 = TrueValue(Child(workbook, "workbookPr").attribute("date1904").value());
    src->date1904 = data->date1904;

    for (pugi::xml_node s = Child(workbook, "sheets").first_child(); s; s = s.next_sibling()) {
        if (!Is(s, "sheet"))
            continue;
        SheetData sheet;
        sheet.info.name = Text(s.attribute("name").value());
        const QString state = Text(s.attribute("state").value());
        // Only a missing state or "visible" counts as visible; any other value, such as "hidden",
        // does not.
        sheet.info.visible = state.isEmpty() || state == u"visible";
        QString part;
        // The relationship id is found by its local name "id", so "sheetId" does not match.
        // Without a relationship, isChart and isWorksheet keep their defaults and part stays
        // empty, so loading this sheet later throws.
        const auto rel = rels.find(Text(Attribute(s, "id").value()));
        if (rel != rels.end()) {
            sheet.info.isChart = TypeIs(rel->second.type, "chartsheet");
            sheet.info.isWorksheet = TypeIs(rel->second.type, "worksheet");
            part = rel->second.target;
        }
        data->sheets.push_back(std::move(sheet));
        src->parts.push_back(part);
    }

    for (pugi::xml_node n = Child(workbook, "definedNames").first_child(); n; n = n.next_sibling()) {
        if (!Is(n, "definedName"))
            continue;
        DefinedName name;
        name.name = Text(n.attribute("name").value());
        const pugi::xml_attribute local = n.attribute("localSheetId");
        // localSheetId is kept as given; an absent one is stored as -1.
        name.sheet = local ? local.as_int() : -1;
        name.hidden = TrueValue(n.attribute("hidden").value());
        name.formula = Text(n.child_value());
        data->names.push_back(name);
    }

    // Without a sharedStrings part, the list is empty, and any cell of type "s" then throws when
    // its sheet loads.
    src->sharedStrings = ReadSharedStrings(package, path, TargetOfType(rels, "sharedStrings"));
    src->styles = ReadStyles(package, path, TargetOfType(rels, "styles"), *data);

    // The closure holds src by shared pointer and path by value, so sheets can be loaded in any
    // order after ReadXlsx returns.
    data->loadSheet = [src, path](std::size_t index, SheetData& sheet) { LoadSheet(*src, path, index, sheet); };
    data->source = src;
    return data;
}

} // namespace excel
