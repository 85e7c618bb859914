/*
 * Turns Transitional names into Strict ones. Relationship types are converted by swapping the
 * known prefix at their start. Parts are converted by replacing the table's namespace URIs, either
 * in a parsed document's declarations and uri attributes or as quoted text in written bytes. URIs
 * not in the table stay as they are.
 */
#include "platform/pptx/Strict.h"

#include <cstring>

namespace pptx {

namespace {

const QLatin1String kTransitionalRels("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QLatin1String kStrictRels("http://purl.oclc.org/ooxml/officeDocument/relationships/");

// The namespaces of what the host writes, in both forms.
struct Namespace {
    const char* transitional;
    const char* strict;
};
// Each row pairs the two URIs of one namespace; only these are converted.
const Namespace kNamespaces[] = {
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "http://purl.oclc.org/ooxml/presentationml/main"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"},
    {"http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart"},
    {"http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     "http://purl.oclc.org/ooxml/officeDocument/relationships"},
};

// Returns nullptr for a URI that is not in the table, including one already in Strict form.
const char* StrictNamespace(const char* value)
{
    for (const Namespace& ns : kNamespaces)
        if (std::strcmp(value, ns.transitional) == 0)
            return ns.strict;
    return nullptr;
}

bool MakeStrict(pugi::xml_node node)
{
    bool changed = false;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // Matches "xmlns" and "xmlns:..." but not a longer name such as "xmlnsx".
        const bool declaration = std::strncmp(name, "xmlns", 5) == 0 && (name[5] == 0 || name[5] == ':');
        // A graphic frame names the kind of its content by a namespace too.
        if (!declaration && std::strcmp(name, "uri") != 0)
            continue;
        if (const char* strict = StrictNamespace(a.value())) {
            a.set_value(strict);
            changed = true;
        }
    }
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            changed = MakeStrict(c) || changed;
    return changed;
}

} // namespace

bool IsStrictType(const QString& type) { return type.startsWith(kStrictRels); }

QString TransitionalType(const QString& type)
{
    if (!IsStrictType(type))
        return type;
    // The tail is kept: the Strict prefix followed by "slide" gives the Transitional prefix
    // followed by "slide".
    return kTransitionalRels + type.mid(kStrictRels.size());
}

QString StrictType(const QString& type)
{
    if (!type.startsWith(kTransitionalRels))
        return type;
    return kStrictRels + type.mid(kTransitionalRels.size());
}

bool MakeStrict(pugi::xml_document& doc)
{
    bool changed = false;
    // Only element children of the document are converted; the declaration and comments are left
    // alone.
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            changed = MakeStrict(c) || changed;
    return changed;
}

QByteArray MakeStrict(const QByteArray& xml)
{
    QByteArray out = xml;
    for (const Namespace& ns : kNamespaces)
        out.replace(QByteArray("\"") + ns.transitional + '"', QByteArray("\"") + ns.strict + '"');
    return out;
}

} // namespace pptx
