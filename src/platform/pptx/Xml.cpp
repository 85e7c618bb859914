/*
 * Helpers that walk and edit pugixml trees by local name, place new children where the schema
 * orders them, clean text for XML, and read and write parts. Child, Children, Descendant,
 * Descendants and FollowingChild all test nodes with Is, so any prefix matches. InsertChild and
 * Ensure look up the parent in the kChildOrder table through OrderUnder and FollowingChild to find
 * the sibling to insert before. Parse keeps declarations, comments, processing instructions,
 * doctype and whitespace-only text, and Serialize writes the document back without the trailing
 * set-aside element.
 */
#include "platform/pptx/Xml.h"

#include <cstring>
#include <sstream>

namespace pptx {

pugi::xml_node Child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (Is(c, local))
            return c;
    return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& node, const char* local)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (Is(c, local))
            out.push_back(c);
    return out;
}

// Pre-order walk: a matching element is returned before anything inside it, and its subtree is
// searched only when it does not match.
pugi::xml_node Descendant(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (Is(c, local))
            return c;
        if (pugi::xml_node d = Descendant(c, local))
            return d;
    }
    return {};
}

// Pre-order, and a match is still searched inside, so nested matches follow their ancestor in
// `out`.
static void CollectDescendants(const pugi::xml_node& node, const char* local, std::vector<pugi::xml_node>& out)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (Is(c, local))
            out.push_back(c);
        CollectDescendants(c, local, out);
    }
}

std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, const char* local)
{
    std::vector<pugi::xml_node> out;
    CollectDescendants(node, local, out);
    return out;
}

pugi::xml_node Root(const pugi::xml_document& doc)
{
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return {};
}

// Only prefixed names can match: "r:embed" matches "embed", plain "embed" does not. Names starting
// with "xmlns" are skipped so a namespace declaration with that local name is not taken.
pugi::xml_attribute RelAttr(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        const char* colon = std::strchr(n, ':');
        if (colon && std::strcmp(colon + 1, local) == 0 && std::strncmp(n, "xmlns", 5) != 0)
            return a;
    }
    return {};
}

namespace {

// The order of child elements under the parents the host inserts into, by local names, as the
// schemas prescribe. A series and a chart type element list the union of every chart type's order:
// no chart type has two of these names the other way round.
struct ChildOrder {
    const char* parent;
    std::initializer_list<const char*> children;
};

const ChildOrder kChildOrder[] = {
    {"Types", {"Default", "Override"}},
    {"presentation",
     {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst", "sldIdLst", "sldSz", "notesSz", "smartTags",
      "embeddedFontLst", "custShowLst", "photoAlbum", "custDataLst", "kinsoku", "defaultTextStyle", "modifyVerifier",
      "extLst"}},
    {"presentationPr", {"prnPr", "showPr", "clrMru", "extLst"}},
    {"showPr", {"present", "browse", "kiosk", "sldAll", "sldRg", "custShow", "penClr", "extLst"}},
    {"sld", {"cSld", "clrMapOvr", "transition", "timing", "extLst"}},
    {"cSld", {"bg", "spTree", "custDataLst", "controls", "extLst"}},
    {"nvPr",
     {"ph", "audioCd", "wavAudioFile", "audioFile", "videoFile", "quickTimeFile", "custDataLst", "extLst"}},
    {"sp", {"nvSpPr", "spPr", "style", "txBody", "extLst"}},
    {"ser",
     {"idx", "order", "tx", "spPr", "invertIfNegative", "pictureOptions", "marker", "explosion", "dPt", "dLbls",
      "trendline", "errBars", "cat", "val", "xVal", "yVal", "shape", "smooth", "bubbleSize", "bubble3D", "extLst"}},
    {"chartSpace",
     {"date1904", "lang", "roundedCorners", "AlternateContent", "style", "clrMapOvr", "pivotSource", "protection",
      "chart", "spPr", "txPr", "externalData", "printSettings", "userShapes", "extLst"}},
};

// Chooses by the parent's local name, first table entry that matches; nullptr when the parent is
// not listed.
const std::initializer_list<const char*>* OrderUnder(const pugi::xml_node& parent)
{
    for (const ChildOrder& order : kChildOrder)
        if (Is(parent, order.parent))
            return &order.children;
    return nullptr;
}

} // namespace

pugi::xml_node FollowingChild(const pugi::xml_node& parent, const char* local)
{
    const std::initializer_list<const char*>* order = OrderUnder(parent);
    if (!order)
        return {};
    // The names after `local` in the order; a name the order does not know has no followers.
    const char* const* after = order->end();
    // Example: under "sp" with local "spPr", `after` points at "style", so the first child named
    // style, txBody or extLst is returned. An unknown name leaves `after` at the end, the inner
    // loop never runs, and InsertChild appends.
    for (const char* const* name = order->begin(); name != order->end(); ++name)
        if (std::strcmp(*name, local) == 0) {
            after = name + 1;
            break;
        }
    // Children are scanned in document order, so the follower found is the earliest in the
    // document, not the earliest in the table.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        for (const char* const* name = after; name != order->end(); ++name)
            if (Is(c, *name))
                return c;
    }
    return {};
}

pugi::xml_node InsertChild(pugi::xml_node parent, const char* qualified)
{
    if (pugi::xml_node next = FollowingChild(parent, LocalName(qualified)))
        return parent.insert_child_before(qualified, next);
    return parent.append_child(qualified);
}

pugi::xml_node Ensure(pugi::xml_node parent, const char* qualified)
{
    if (pugi::xml_node existing = Child(parent, LocalName(qualified)))
        return existing;
    return InsertChild(parent, qualified);
}

QString Str(const char* text) { return QString::fromUtf8(text); }
QString AttrStr(const pugi::xml_node& node, const char* name) { return Str(node.attribute(name).value()); }
// Tests one UTF-16 unit; surrogates pass this test and are handled by XmlSafe, which keeps only
// complete pairs.
static bool XmlAllowed(char16_t c)
{
    return (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) || c == 0x09 || c == 0x0A || c == 0x0D;
}

QString XmlSafe(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Fast path: when no unit needs care the input is returned as is. The scan also stops at a
    // valid surrogate pair, because pairs are only recognised in the loop below.
    while (i < n && XmlAllowed(text[i].unicode()) && !text[i].isSurrogate())
        ++i;
    if (i == n)
        return text;
    QString out = text.left(i);
    for (; i < n; ++i) {
        const QChar c = text[i];
        // A high surrogate directly followed by a low one is kept with it and `++i` skips the low
        // one; any lone surrogate falls through both branches and is dropped.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && XmlAllowed(c.unicode())) {
            out += c;
        }
    }
    return out;
}

std::string Utf8(const QString& text) { return XmlSafe(text).toUtf8().toStdString(); }

namespace {
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};
} // namespace

// Only the document's last child is tested, so the set-aside element is left out only while it
// stays last.
QByteArray Serialize(const pugi::xml_document& doc)
{
    ByteWriter w;
    const pugi::xml_node last = doc.last_child();
    if (last.type() != pugi::node_element || std::strcmp(last.name(), kSetAside) != 0) {
        // format_no_declaration stops pugixml from adding its own declaration; a declaration read
        // by Parse is a node and is written like any other.
        doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return w.out;
    }
    // What temporary changes set aside is not part of the document.
    for (pugi::xml_node c = doc.first_child(); c != last; c = c.next_sibling())
        c.print(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.out;
}

// encoding_auto detects the encoding from a byte order mark or the declaration. On failure the
// message gives pugixml's description and the byte offset where parsing stopped.
QString Parse(pugi::xml_document& doc, const QByteArray& bytes)
{
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata |
                             pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
    pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_auto);
    if (r)
        return {};
    return QStringLiteral("%1 at byte %2").arg(Str(r.description())).arg(qlonglong(r.offset));
}

} // namespace pptx
