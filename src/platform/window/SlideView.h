#pragma once
// The current slide of the host's active window, drawn to fit, with the window's selection marked.
// A click selects the shape under the pointer, shift-click adds or removes it, dragging on the slide
// selects the shapes inside the band; every change goes to the host's window (`SelectShapes`,
// `ClearSelection`), which raises the selection event. A right click selects the shape under the
// pointer (when it is not selected yet) and asks for its context menu. By keyboard: Tab and Shift+Tab
// select the next and previous shape, Escape selects none, Shift+F10 or the menu key opens the
// context menu of the selection.
#include <QPointer>
#include <QRubberBand>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace host {
class Application;
class Shape;
class Slide;
} // namespace host

namespace hostwindow {

class SlideView : public QWidget {
    Q_OBJECT
public:
    explicit SlideView(std::shared_ptr<host::Application> app, QWidget* parent = nullptr);

    // Where the slide is drawn in this widget.
    QRectF SlideRect() const;
    // The slide shown, nullptr when there is none.
    std::shared_ptr<host::Slide> CurrentSlide() const;
    // The topmost visible shape at a point of the widget.
    std::shared_ptr<host::Shape> ShapeAt(const QPointF& point) const;
    // A shape's frame in this widget.
    QRectF FrameOf(host::Shape& shape) const;

    // Asked on a right click: the shape under the pointer (nullptr on the slide itself).
    std::function<void(std::shared_ptr<host::Shape>, const QPoint& globalPos)> contextMenu;

    QSize sizeHint() const override { return {800, 600}; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<std::shared_ptr<host::Shape>> Selected() const;
    void Select(const std::vector<std::shared_ptr<host::Shape>>& shapes);
    // The next (or previous) visible shape after the selected one, in z-order, round the slide.
    void StepSelection(bool back);
    // The context menu of the selected shape (or of the slide) at its middle.
    void OpenContextMenuByKey();

    std::shared_ptr<host::Application> app_;
    QPointer<QRubberBand> band_;
    QPoint bandOrigin_;
    bool banding_ = false;
};

} // namespace hostwindow
