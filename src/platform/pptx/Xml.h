#pragma once
// Small helpers over pugixml for OOXML parts. Elements are matched by local name, whatever prefix
// the writer of the file chose; new elements get the usual prefixes (p:, a:, r:, c:).
#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace pptx {

// Local part of a qualified name ("p:sp" -> "sp").
inline const char* LocalName(const char* qualified)
{
    for (const char* c = qualified; *c; ++c)
        if (*c == ':')
            return c + 1;
    return qualified;
}
// Whether a node is an element of that local name, whatever its prefix. Every walk over a part asks
// this of each node it passes, so it is compared here, in line, without a call into the C library.
inline bool Is(const pugi::xml_node& node, const char* local)
{
    // The name first: most nodes a walk meets are other elements, and a node without a name (text,
    // or no node at all) reads "".
    const char* n = LocalName(node.name());
    while (*n && *n == *local) {
        ++n;
        ++local;
    }
    return *n == *local && node.type() == pugi::node_element;
}
pugi::xml_node Child(const pugi::xml_node& node, const char* local);
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, const char* local);
// First descendant element with that local name (depth first).
pugi::xml_node Descendant(const pugi::xml_node& node, const char* local);
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, const char* local);
// First element child of a node (the document element of a document).
pugi::xml_node Root(const pugi::xml_document& doc);
// A prefixed attribute by its local name, e.g. RelAttr(blip, "embed") finds r:embed.
pugi::xml_attribute RelAttr(const pugi::xml_node& node, const char* local);
// The first child of `parent` that the schema orders after a `local` child (ChildOrder), or an empty
// node when none is there or the order under `parent` is not in the table.
pugi::xml_node FollowingChild(const pugi::xml_node& parent, const char* local);
// Inserts a new element at its place among the children of `parent`: before the first child the
// schema orders after it, else at the end.
pugi::xml_node InsertChild(pugi::xml_node parent, const char* qualified);
// Child by local name, inserted at its place (InsertChild) when missing.
pugi::xml_node Ensure(pugi::xml_node parent, const char* qualified);

QString Str(const char* text);
QString AttrStr(const pugi::xml_node& node, const char* name);
// The text without the characters XML 1.0 forbids (control characters other than TAB, LF and CR,
// unpaired surrogates, U+FFFE and U+FFFF). pugixml would write them as character references that
// other readers refuse, so everything the host writes into a part goes through this.
QString XmlSafe(const QString& text);
// UTF-8 for an XML text or attribute value, made safe with XmlSafe.
std::string Utf8(const QString& text);

// The element after a document's root where temporary changes set aside what they replace.
inline constexpr const char* kSetAside = "grenlow-set-aside";
// Serialises a document as it was read (declaration kept, no reformatting), without what temporary
// changes set aside.
QByteArray Serialize(const pugi::xml_document& doc);
// Parses with whitespace-only text kept; returns an empty string on success, else the problem.
QString Parse(pugi::xml_document& doc, const QByteArray& bytes);

} // namespace pptx
