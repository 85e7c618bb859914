#pragma once
// ISO Strict decks for tests, made from Transitional ones the way a Strict writer names things:
// the presentation, drawing and chart namespaces and the relationship types of the office document
// take their Strict names in every part; the package's own names (content types, relationships
// part, core properties) stay. Header-only: its users link kg_pptx.
#include "platform/pptx/Package.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace testsupport {

// Whether a part's bytes still hold a Transitional name of the document's namespaces or types.
inline bool HoldsTransitionalNames(const QByteArray& part)
{
    static const QRegularExpression transitional(
        QStringLiteral("http://schemas\\.openxmlformats\\.org/(presentationml|drawingml|officeDocument)/2006/"));
    return QString::fromUtf8(part).contains(transitional);
}

inline QByteArray StrictCopy(const QByteArray& transitional)
{
    static const QRegularExpression names(
        QStringLiteral("http://schemas\\.openxmlformats\\.org/(presentationml|drawingml|officeDocument)/2006/"));
    const auto pkg = pptx::Package::Load(transitional, QStringLiteral("transitional.pptx"));
    std::vector<std::pair<QString, QByteArray>> parts;
    for (const QString& name : pkg->PartNames()) {
        QByteArray bytes = pkg->Read(name);
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
            bytes = QString::fromUtf8(bytes).replace(names, QStringLiteral("http://purl.oclc.org/ooxml/\\1/")).toUtf8();
        parts.emplace_back(name, bytes);
    }
    return pptx::Package::Zip(parts);
}

} // namespace testsupport
