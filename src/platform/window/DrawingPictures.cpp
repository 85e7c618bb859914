// The pictures of drawn slides, embedded or linked, decoded once and kept while their parts stay the same.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QUrl>
#include <functional>

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

// Decoded pictures, so that redrawing a slide does not decode them again.
QCache<QString, QImage>& PictureCache()
{
    static QCache<QString, QImage> cache(64 * 1024); // cost in KiB
    return cache;
}

// The picture a part of a presentation held when the presentation last changed: "serial|part|change
// count" -> the content key of its bytes in PictureCache. Keyed by the presentation's serial, which
// no later presentation has; what a presentation kept goes when it closes.
QHash<QString, QString>& ContentKeys()
{
    static QHash<QString, QString> keys;
    static const bool observed = [] {
        pptx::PresentationImpl::OnClosed([](std::uint64_t serial) {
            const QString prefix = QString::number(serial) + QLatin1Char('|');
            for (auto it = keys.begin(); it != keys.end();) {
                if (it.key().startsWith(prefix)) {
                    PictureCache().remove(it.value());
                    it = keys.erase(it);
                } else {
                    ++it;
                }
            }
        });
        return true;
    }();
    (void)observed;
    return keys;
}

QImage CachedImage(const QString& key, const std::function<QByteArray()>& read)
{
    if (QImage* hit = PictureCache().object(key))
        return *hit;
    QImage image = QImage::fromData(read());
    if (!image.isNull())
        PictureCache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QString LinkedPath(Context& ctx, const QString& target)
{
    QString path;
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        path = QUrl(target).toLocalFile();
        if (path.isEmpty())
            path = QUrl::fromPercentEncoding(target.mid(5).toUtf8());
    } else {
        path = QUrl::fromPercentEncoding(target.toUtf8());
    }
    if (QFileInfo(path).isRelative() && !ctx.pres->Path().isEmpty())
        path = QDir(ctx.pres->Path()).filePath(path);
    return path;
}

} // namespace

QImage PictureOf(Context& ctx, pugi::xml_node blip, QString* source)
{
    pptx::Package& pkg = ctx.pres->Pkg();
    if (pugi::xml_attribute link = pptx::RelAttr(blip, "link")) {
        if (const pptx::Rel* rel = pkg.FindRel(ctx.slidePart, Str(link.value())); rel && rel->external) {
            const QString path = LinkedPath(ctx, rel->target);
            *source = path;
            const QFileInfo info(path);
            if (info.isFile()) {
                const QString key = QStringLiteral("file|%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size())
                                        .arg(info.lastModified().toMSecsSinceEpoch());
                QImage image = CachedImage(key, [&] {
                    QFile f(path);
                    // No more than the file holds is set aside (it may be rewritten meanwhile).
                    return f.open(QIODevice::ReadOnly) ? f.read(std::min<qint64>(f.size() + 1, 64 * 1024 * 1024)) : QByteArray();
                });
                if (!image.isNull())
                    return image;
            }
        }
    }
    if (pugi::xml_attribute embed = pptx::RelAttr(blip, "embed")) {
        if (const pptx::Rel* rel = pkg.FindRel(ctx.slidePart, Str(embed.value())); rel && !rel->external) {
            const QString part = pptx::Package::ResolveTarget(ctx.slidePart, rel->target);
            if (source->isEmpty())
                *source = part;
            if (pkg.Has(part)) {
                // The part is read again only after the presentation changed; the picture is
                // decoded again only when its bytes differ.
                QHash<QString, QString>& contentKeys = ContentKeys();
                const QString partKey = QStringLiteral("%1|%2|%3").arg(ctx.pres->Serial()).arg(part).arg(ctx.pres->ChangeCount());
                QString key = contentKeys.value(partKey);
                QByteArray bytes;
                if (key.isEmpty() || !PictureCache().contains(key)) {
                    bytes = pkg.Read(part);
                    key = QStringLiteral("part|%1|%2").arg(bytes.size()).arg(qHash(bytes));
                    if (contentKeys.size() > 4096)
                        contentKeys.clear();
                    contentKeys.insert(partKey, key);
                }
                return CachedImage(key, [&] { return bytes.isEmpty() ? pkg.Read(part) : bytes; });
            }
        }
    }
    return QImage();
}

} // namespace hostwindow::drawing
