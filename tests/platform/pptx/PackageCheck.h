#pragma once
// What a saved package must hold whatever was done to the deck: every part reached from the package's
// relationships, every relationship pointing to a part that is there and used where a part uses
// relationships by id, every part with a content type, and no content type for a part that is gone.
#include "platform/pptx/Package.h"
#include "platform/pptx/Xml.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pptxtest {

// The faults of a package, one line each; empty when there are none.
inline QStringList PackageFaults(pptx::Package& pkg)
{
    QStringList faults;
    const QString types = QStringLiteral("[Content_Types].xml");
    // Reached from the package's own relationships.
    QSet<QString> reached{types};
    QStringList queue{QString()};
    while (!queue.isEmpty()) {
        const QString source = queue.takeFirst();
        if (!source.isEmpty())
            reached.insert(pptx::Package::RelsPartName(source));
        for (const pptx::Rel& rel : pkg.Rels(source)) {
            if (rel.external)
                continue;
            const QString target = pptx::Package::ResolveTarget(source, rel.target);
            if (!pkg.Has(target)) {
                faults << QStringLiteral("%1 %2 points to the missing %3").arg(source, rel.id, target);
                continue;
            }
            if (!reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    reached.insert(QStringLiteral("_rels/.rels"));
    const QStringList parts = pkg.PartNames();
    for (const QString& part : parts) {
        if (part.endsWith(u'/'))
            continue;
        if (!reached.contains(part))
            faults << QStringLiteral("%1 is reached by no relationship").arg(part);
        if (pkg.ContentType(part).isEmpty())
            faults << QStringLiteral("%1 has no content type").arg(part);
    }
    for (pugi::xml_node o : pptx::Children(pptx::Root(pkg.Xml(types)), "Override")) {
        const QString name = pptx::AttrStr(o, "PartName").mid(1);
        if (!pkg.Has(name))
            faults << QStringLiteral("the content type of the missing %1").arg(name);
    }
    // Relationship ids used in XML parts: each names a relationship of its part; an image
    // relationship of a slide is used by something on the slide.
    for (const QString& part : parts) {
        const QString type = pkg.ContentType(part);
        if (!type.endsWith(QLatin1String("xml")) || part == types || part.endsWith(QLatin1String(".rels")))
            continue;
        pugi::xml_document& doc = pkg.Xml(part);
        std::vector<std::string> prefixes;
        std::vector<pugi::xml_node> stack{pptx::Root(doc)}, elements;
        while (!stack.empty()) {
            pugi::xml_node n = stack.back();
            stack.pop_back();
            elements.push_back(n);
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strstr(a.value(), "relationships") &&
                    !std::strstr(a.value(), "package"))
                    prefixes.emplace_back(a.name() + 6);
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element)
                    stack.push_back(c);
        }
        QSet<QString> used;
        for (pugi::xml_node n : elements)
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const char* colon = std::strchr(a.name(), ':');
                if (!colon || !*a.value())
                    continue;
                if (std::find(prefixes.begin(), prefixes.end(), std::string(a.name(), colon)) == prefixes.end())
                    continue;
                used.insert(QString::fromUtf8(a.value()));
                if (!pkg.FindRel(part, QString::fromUtf8(a.value())))
                    faults << QStringLiteral("%1 uses the relationship %2, which it does not have")
                                  .arg(part, QString::fromUtf8(a.value()));
            }
        if (part.startsWith(QLatin1String("ppt/slides/")))
            for (const pptx::Rel& rel : pkg.Rels(part))
                if (rel.type == QLatin1String(pptx::reltype::Image) && !used.contains(rel.id))
                    faults << QStringLiteral("%1 has the image relationship %2, which nothing on it uses").arg(part, rel.id);
    }
    return faults;
}

// The faults of a package file, with the faults of another (the same deck before the changes)
// left out: what a file from another program holds already is not the host's doing. A relationship
// to a missing part that was missing before is one too, also from a copy of its slide.
inline QStringList NewPackageFaults(const QString& path, const QStringList& before = {})
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1").arg(path)};
    std::unique_ptr<pptx::Package> pkg = pptx::Package::Load(f.readAll(), path);
    const QString missing = QStringLiteral(" points to the missing ");
    QSet<QString> missingBefore;
    for (const QString& fault : before)
        if (const qsizetype at = fault.indexOf(missing); at >= 0)
            missingBefore.insert(fault.mid(at + missing.size()));
    QStringList out;
    for (const QString& fault : PackageFaults(*pkg)) {
        const qsizetype at = fault.indexOf(missing);
        if (!before.contains(fault) && !(at >= 0 && missingBefore.contains(fault.mid(at + missing.size()))))
            out << fault;
    }
    return out;
}

// The decks of the shared corpus of files written by other programs (beside the project, or beside
// the folder of worktrees), or none when it is not there.
inline QStringList CorpusDecks()
{
    const QString env = qEnvironmentVariable("KG_CORPUS_DECKS");
    QStringList folders;
    if (!env.isEmpty())
        folders << env;
    folders << QStringLiteral(KG_SOURCE_DIR "/../shared/corpus/decks")
            << QStringLiteral(KG_SOURCE_DIR "/../../shared/corpus/decks");
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        QStringList decks;
        for (const QString& name : dir.entryList({QStringLiteral("*.pptx"), QStringLiteral("*.pptm"), QStringLiteral("*.potx"),
                                                  QStringLiteral("*.ppsx")},
                                                 QDir::Files,
                                                 QDir::Name))
            decks << dir.filePath(name);
        return decks;
    }
    return {};
}

} // namespace pptxtest
