#pragma once
// Small helpers over pugixml for OOXML parts. Elements are matched by local name, whatever prefix
// the writer of the file chose; new elements get the usual prefixes (p:, a:, r:, c:).
#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace pptx {

// Local part of a qualified name ("p:sp" -> "sp").
const char* LocalName(const char* qualified);
bool Is(const pugi::xml_node& node, const char* local);
pugi::xml_node Child(const pugi::xml_node& node, const char* local);
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, const char* local);
// First descendant element with that local name (depth first).
pugi::xml_node Descendant(const pugi::xml_node& node, const char* local);
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, const char* local);
// First element child of a node (the document element of a document).
pugi::xml_node Root(const pugi::xml_document& doc);
// A prefixed attribute by its local name, e.g. RelAttr(blip, "embed") finds r:embed.
pugi::xml_attribute RelAttr(const pugi::xml_node& node, const char* local);
// Child by local name, created (appended, or before the first child whose local name is in
// `before`) when missing.
pugi::xml_node Ensure(pugi::xml_node node, const char* qualified, std::initializer_list<const char*> before = {});
// Inserts a new element before the first child whose local name is in `before`, else appends.
pugi::xml_node InsertBefore(pugi::xml_node node, const char* qualified, std::initializer_list<const char*> before);

QString Str(const char* text);
QString AttrStr(const pugi::xml_node& node, const char* name);
// The text without the characters XML 1.0 forbids (control characters other than TAB, LF and CR,
// unpaired surrogates, U+FFFE and U+FFFF). pugixml would write them as character references that
// other readers refuse, so everything the host writes into a part goes through this.
QString XmlSafe(const QString& text);
// UTF-8 for an XML text or attribute value, made safe with XmlSafe.
std::string Utf8(const QString& text);

// Serialises a document as it was read (declaration kept, no reformatting).
QByteArray Serialize(const pugi::xml_document& doc);
// Parses with whitespace-only text kept; returns an empty string on success, else the problem.
QString Parse(pugi::xml_document& doc, const QByteArray& bytes);

} // namespace pptx
