/*
 * Draws and caches the slide list's thumbnails as an item delegate. paint and sizeHint both build
 * the item options through Options, but only paint asks Thumbnail for the picture, so measuring a
 * row never draws its slide. Thumbnail keeps one entry per row in kept_ and reuses it while the
 * hidden mark and pixel ratio match. Otherwise it draws the row again. Forget empties the cache
 * when the deck changes.
 */
#include "platform/window/SlideThumbnails.h"

#include "platform/host/Presentation.h"
#include "platform/vb/VbError.h"
#include "platform/window/SlideDrawing.h"

#include <QApplication>
#include <QPainter>

namespace hostwindow {

SlideThumbnails::SlideThumbnails(std::function<std::shared_ptr<host::Slide>(int row)> slide, QSize size, QObject* parent)
    : QStyledItemDelegate(parent), slide_(std::move(slide)), size_(size)
{
}

void SlideThumbnails::Forget() { kept_.clear(); }

int SlideThumbnails::Kept() const
{
    int n = 0;
    for (const Drawn& d : kept_)
        n += !d.pixmap.isNull();
    return n;
}

QPixmap SlideThumbnails::Thumbnail(int row, bool hidden, qreal ratio) const
{
    if (row < 0)
        return {};
    // A kept pixmap serves only if it was drawn for the same hidden state and ratio; a row first
    // seen at ratio 1 and then on a 2x screen is drawn again.
    if (size_t(row) < kept_.size()) {
        const Drawn& d = kept_[size_t(row)];
        if (!d.pixmap.isNull() && d.hidden == hidden && d.ratio == ratio)
            return d.pixmap;
    }
    QImage image;
    // A host error while fetching or drawing the slide leaves the image null, so the row gets a
    // null pixmap and nothing is kept; it is tried again at its next paint.
    try {
        if (const auto slide = slide_(row))
            image = SlideDrawing::SlideImage(*slide, qRound(size_.width() * ratio));
    } catch (const vb::VbError&) {
    }
    if (image.isNull())
        return {};
    if (hidden) {
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(255, 255, 255, 150));
        p.setPen(QPen(QColor(120, 120, 120), 2 * ratio));
        p.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    }
    // The grey border is at least one device pixel: at ratio 1.5 it is qRound(1.5) = 2 pixels on
    // each side, so a 200-pixel-wide image becomes 204.
    const int frame = qMax(1, qRound(ratio));
    QPixmap framed(image.width() + 2 * frame, image.height() + 2 * frame);
    framed.fill(QColor(160, 160, 160));
    {
        QPainter p(&framed);
        p.drawImage(frame, frame, image);
    }
    // With the ratio set, the pixmap is laid out in points, so a 2x image fills the same
    // decoration size as a 1x one.
    framed.setDevicePixelRatio(ratio);
    // The cache grows to the highest row drawn; the rows skipped in between stay as empty entries,
    // which Kept does not count.
    if (kept_.size() <= size_t(row))
        kept_.resize(size_t(row) + 1);
    kept_[size_t(row)] = {framed, hidden, ratio};
    return framed;
}

QStyleOptionViewItem SlideThumbnails::Options(const QStyleOptionViewItem& option, const QModelIndex& index, bool draw) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    o.features |= QStyleOptionViewItem::HasDecoration;
    o.decorationSize = size_;
    if (draw)
        o.icon = QIcon(Thumbnail(index.row(), index.data(HiddenRole).toBool(),
                                 option.widget ? option.widget->devicePixelRatioF() : qApp->devicePixelRatio()));
    return o;
}

void SlideThumbnails::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionViewItem o = Options(option, index, true);
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
}

QSize SlideThumbnails::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionViewItem o = Options(option, index, false);
    const QWidget* widget = option.widget;
    return (widget ? widget->style() : QApplication::style())->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), widget);
}

} // namespace hostwindow
