#pragma once
// The thumbnails of the main window's slide list. A thumbnail is drawn when its item is first painted,
// that is when it scrolls into view, and kept until the deck changes: a deck of hundreds of slides
// shows its window without drawing the slides nobody looks at. A hidden slide is dimmed and struck
// through, as the slide sorter marks it.
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

namespace host {
class Slide;
}

namespace hostwindow {

class SlideThumbnails : public QStyledItemDelegate {
public:
    // The item data that marks a hidden slide.
    static constexpr int HiddenRole = Qt::UserRole + 1;

    // `slide` gives the slide of a row of the list, nullptr when there is none; thumbnails are `size`
    // at most.
    SlideThumbnails(std::function<std::shared_ptr<host::Slide>(int row)> slide, QSize size, QObject* parent);

    // The deck changed: each thumbnail is drawn again when its item is next painted.
    void Forget();
    // The thumbnail of a row, drawn now unless kept, in the screen's own pixels (`ratio` of them to a
    // point of the layout); a null pixmap when the row has no slide.
    QPixmap Thumbnail(int row, bool hidden, qreal ratio = 1) const;
    // How many thumbnails are kept (drawn since the last Forget).
    int Kept() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The item's options with a thumbnail-sized decoration (the thumbnail itself when `draw`).
    QStyleOptionViewItem Options(const QStyleOptionViewItem& option, const QModelIndex& index, bool draw) const;

    std::function<std::shared_ptr<host::Slide>(int row)> slide_;
    QSize size_;
    struct Drawn {
        QPixmap pixmap;
        bool hidden = false;
        qreal ratio = 1;
    };
    mutable std::vector<Drawn> kept_;
};

} // namespace hostwindow
