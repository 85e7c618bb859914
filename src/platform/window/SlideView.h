#pragma once
// The current slide of the host's active window, drawn to fit, with the window's selection marked.
// A click selects the shape under the pointer, shift-click adds or removes it, dragging on the slide
// selects the shapes inside the band; every change goes to the host's window (`SelectShapes`,
// `ClearSelection`), which raises the selection event. A right click selects the shape under the
// pointer (when it is not selected yet) and asks for its context menu. By keyboard: Tab and Shift+Tab
// select the next and previous shape, Escape selects none, Shift+F10 or the menu key opens the
// context menu of the selection.
// Groups are selected as presentation programs do: the first click selects the group, a second click
// on it the shape inside it under the pointer (at any depth); while a shape inside a group is
// selected, the group is entered: clicks in it select its shapes, and Select All, a band and Tab
// choose among its shapes instead of the slide's.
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
    // The shapes at a point from the slide's own down: the topmost visible shape, and while it is a
    // group the topmost visible shape inside it; empty where there is none.
    std::vector<std::shared_ptr<host::Shape>> ShapesAt(const QPointF& point) const;
    // A shape's frame in this widget (also of a shape inside a group).
    QRectF FrameOf(host::Shape& shape) const;
    // Selects every visible shape of the slide, or of the group entered (see above).
    void SelectAll();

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
    // The visible shapes Select All, a band and Tab choose from: those of the group the selection
    // lies in, else the slide's own.
    std::vector<std::shared_ptr<host::Shape>> Selectable() const;
    // The next (or previous) visible shape after the selected one, in z-order, round the slide.
    void StepSelection(bool back);
    // The context menu of the selected shape (or of the slide) at its middle.
    void OpenContextMenuByKey();
    // Which of the shapes at a point a click means: the shape of the slide, or, when the selection
    // is that group or inside it, the innermost shape under the pointer.
    std::shared_ptr<host::Shape> ClickTarget(const std::vector<std::shared_ptr<host::Shape>>& at,
                                             const std::vector<std::shared_ptr<host::Shape>>& selected) const;

    std::shared_ptr<host::Application> app_;
    QPointer<QRubberBand> band_;
    QPoint bandOrigin_;
    bool banding_ = false;
};

} // namespace hostwindow
