#pragma once
// The two forms of the file format: Transitional (the usual one) and ISO Strict, which names the
// same elements in other namespaces and gives relationships other types. The host works in the
// Transitional names; a Strict package keeps its own form on saving: untouched parts as they are,
// what the host adds or changes in Strict names.
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace pptx {

// Whether a relationship type is a Strict one ("http://purl.oclc.org/ooxml/officeDocument/...").
bool IsStrictType(const QString& type);
// The Transitional form of a relationship type; other types unchanged.
QString TransitionalType(const QString& type);
// The Strict form of a Transitional relationship type; other types unchanged.
QString StrictType(const QString& type);
// Puts the Strict namespaces in place of the Transitional ones in every namespace declaration and
// graphic data kind of a parsed part; true when something changed.
bool MakeStrict(pugi::xml_document& doc);
// The same for the bytes of an XML part the host writes whole; other bytes are returned unchanged.
QByteArray MakeStrict(const QByteArray& xml);

} // namespace pptx
