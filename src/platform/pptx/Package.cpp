// The package as a whole: what its source files share, the parts reachable from its root, and saving.
#include "platform/pptx/Package.h"

#include "platform/pptx/PackageShared.h"
#include "platform/pptx/Strict.h"
#include "platform/pptx/Xml.h"
#include "platform/pptx/ZipWrite.h"
#include "platform/vb/BenchMarks.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <cstring>

namespace pptx {

using namespace packagefiles;

namespace packagefiles {

// A part read after opening that does not parse.
[[noreturn]] void NotWellFormed(const QString& part, const QString& problem)
{
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"),
                      QStringLiteral("The part %1 is not well-formed XML (%2).").arg(part, problem));
}

// Compares case-insensitively, so a name ending in ".RELS" counts as a relationships part too.
bool IsRelsName(const QString& name) { return name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive); }

// "ppt/slides/_rels/slide1.xml.rels" -> "ppt/slides/slide1.xml"; "_rels/.rels" -> "".
QString RelsSource(const QString& relsName)
{
    // The last "_rels/" is taken. For "ppt/slides/_rels/slide1.xml.rels", slash is 11, dir is
    // "ppt/slides/" and file is "slide1.xml". For "_rels/.rels", slash is 0 and both pieces end up
    // empty. A name without "_rels/" has no source.
    const int slash = relsName.lastIndexOf(QLatin1String("_rels/"));
    if (slash < 0)
        return QString();
    QString dir = relsName.left(slash);
    // Skips the six characters of "_rels/".
    QString file = relsName.mid(slash + 6);
    file.chop(5); // ".rels"
    return dir + file;
}

// Relationship ids and types and content types repeat over the thousands of parts of a deck: equal
// texts share one string. The pool is bounded; a full pool starts again.
QString Shared(const char* text)
{
    // Lookups wrap the caller's text without copying it. The stored key is copied, so the pool
    // never points into memory it does not own.
    thread_local QHash<QByteArray, QString> pool;
    const QByteArray key = QByteArray::fromRawData(text, qsizetype(std::strlen(text)));
    const auto it = pool.constFind(key);
    if (it != pool.constEnd())
        return it.value();
    // The pool never exceeds 256 texts: when it is full, it is emptied all at once rather than
    // trimmed.
    if (pool.size() >= 256)
        pool.clear();
    const QString shared = Str(text);
    pool.insert(QByteArray(text), shared);
    return shared;
}

} // namespace packagefiles

// A breadth-first walk starts from the package root (the empty source), and the content types part
// is always counted as reached. Each source adds its relationships part. Internal targets that
// exist in the package are queued once each, so cycles end. External and absent targets are
// skipped.
QSet<QString> Package::Reachable()
{
    QSet<QString> seen;
    seen.insert(QLatin1String(kContentTypes));
    QStringList queue{QString()};
    while (!queue.isEmpty()) {
        const QString source = queue.takeFirst();
        const QString rels = RelsPartName(source);
        if (!Has(rels))
            continue;
        seen.insert(rels);
        const RelIndex& index = Relationships(source);
        for (size_t i = 0; i < index.list.size(); ++i) {
            if (index.list[i].external)
                continue;
            const QString& t = index.parts[i];
            if (Has(t) && !seen.contains(t)) {
                seen.insert(t);
                queue << t;
            }
        }
    }
    return seen;
}

// Runs only after something was deleted. Parts already unreachable when the package loaded, and
// directory entries, are kept.
void Package::CollectGarbage()
{
    if (!deletions_)
        return;
    const QSet<QString> reach = Reachable();
    for (auto& e : entries_) {
        if (e->removed || reach.contains(e->name) || unreachableAtLoad_.contains(e->name))
            continue;
        if (e->name.endsWith(QLatin1Char('/')))
            continue;
        Remove(e->name);
    }
}

void Package::Save(const ByteSink& out)
{
    // Garbage is collected first, so parts orphaned by deletions are not written.
    CollectGarbage();
    ZipWriter zip(out);
    qsizetype parts = 0, serialised = 0;
    for (auto& e : entries_) {
        if (e->removed)
            continue;
        ++parts;
        const QByteArray name = e->name.toUtf8();
        const bool untouched = AsLoaded(*e);
        serialised += !untouched && e->dirty && e->doc;
        // A part as loaded copies its compressed bytes and the original header values, without
        // recompressing. Every other part is deflated from its tree, its raw bytes or its held
        // data.
        if (untouched && e->dataOffset >= 0) {
            zip.AddCompressed(name, {quint16(e->method), e->crc, e->compressedSize, e->size, e->dosTime, e->dosDate},
                              StoredBytes(*e, qint64(1) << 20));
            continue;
        }
        // Strict markup is applied only to trees that were changed.
        if (strict_ && e->dirty && e->doc)
            MakeStrict(*e->doc);
        // Serialised (or read) when its turn comes and dropped right after.
        zip.AddDeflated(name, untouched ? RawRead(*e) : e->dirty && e->doc ? Serialize(*e->doc) : e->data);
    }
    ReleaseWindow();
    zip.Finish();
    vb::BenchNote(QStringLiteral("saved %1 parts, %2 serialised").arg(parts).arg(serialised));
}

QByteArray Package::Save()
{
    QByteArray bytes;
    Save([&](const char* data, qsizetype size) { bytes.append(data, size); });
    return bytes;
}

// Builds an archive of the given files in the given order, without using any package.
QByteArray Package::Zip(const std::vector<std::pair<QString, QByteArray>>& files)
{
    QByteArray bytes;
    ZipWriter zip([&](const char* data, qsizetype size) { bytes.append(data, size); });
    for (const auto& [name, data] : files)
        zip.AddDeflated(name.toUtf8(), data);
    zip.Finish();
    return bytes;
}

} // namespace pptx
