/*
 * Shows the active window's current slide fitted into the widget and turns mouse and key input
 * into selection changes sent to the host window. Hit testing runs ShapeAt, then ShapesAt down
 * through groups, then ClickTarget to pick the level a click means. FrameOf maps each shape into
 * widget pixels through SlideRect, which is worked out again from the widget size on every call.
 * The selection lives only in the host: Selected reads it back each time, and Select writes it and
 * repaints. Most queries catch host errors and return an empty or null result.
 */
#include "platform/window/SlideView.h"

#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/window/SlideDrawing.h"
#include "platform/vb/VbError.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace hostwindow {

SlideView::SlideView(std::shared_ptr<host::Application> app, QWidget* parent) : QWidget(parent), app_(std::move(app))
{
    setObjectName(QStringLiteral("SlideView"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
}

std::shared_ptr<host::Slide> SlideView::CurrentSlide() const
{
    try {
        // With no window open there is no slide, and ActiveWindow is not asked at all.
        if (app_->Windows()->Count() == 0)
            return nullptr;
        return app_->ActiveWindow()->View()->Slide();
    } catch (const vb::VbError&) {
        return nullptr;
    }
}

QRectF SlideView::SlideRect() const
{
    // 720 x 540 points is used when no window is open or the size cannot be read.
    QSizeF size(720, 540);
    try {
        if (app_->Windows()->Count() > 0)
            size = SlideDrawing::SlideSize(*app_->ActivePresentation());
    } catch (const vb::VbError&) {
    }
    // Example: a 1000x700 widget leaves a 968x668 area; a 720x540 slide scales by min(1.344,
    // 1.237) = 1.237 to about 891x668, centred with about 38 pixels on each side. The 0.01 floor
    // keeps the scale positive when the widget is smaller than its margins.
    const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
    const double scale = std::max(0.01, std::min(area.width() / size.width(), area.height() / size.height()));
    const QSizeF shown(size.width() * scale, size.height() * scale);
    return QRectF(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2, shown.width(), shown.height());
}

QRectF SlideView::FrameOf(host::Shape& shape) const
{
    const auto slide = CurrentSlide();
    return slide ? SlideDrawing::ShapeFrame(shape, *slide, SlideRect()) : QRectF();
}

std::shared_ptr<host::Shape> SlideView::ShapeAt(const QPointF& point) const
{
    const auto slide = CurrentSlide();
    if (!slide)
        return nullptr;
    try {
        const auto shapes = slide->Shapes();
        // Items are numbered from 1, and counting down from Count meets the topmost shape first.
        for (int i = shapes->Count(); i >= 1; --i) {
            const auto shape = shapes->Item(i);
            if (shape->Visible() && FrameOf(*shape).contains(point))
                return shape;
        }
    } catch (const vb::VbError&) {
    }
    return nullptr;
}

std::vector<std::shared_ptr<host::Shape>> SlideView::ShapesAt(const QPointF& point) const
{
    std::vector<std::shared_ptr<host::Shape>> at;
    try {
        // Groups nest only so deep in any real slide.
        for (auto shape = ShapeAt(point); shape && at.size() <= size_t(host::kMaxGroupDepth);) {
            at.push_back(shape);
            if (shape->Type() != host::msoGroup)
                break;
            const auto members = shape->GroupItems();
            shape = nullptr;
            // The !shape test stops at the first member hit, which is the topmost one.
            for (int i = members->Count(); i >= 1 && !shape; --i) {
                const auto member = members->Item(i);
                if (member->Visible() && FrameOf(*member).contains(point))
                    shape = member;
            }
        }
    } catch (const vb::VbError&) {
    }
    return at;
}

std::shared_ptr<host::Shape> SlideView::ClickTarget(const std::vector<std::shared_ptr<host::Shape>>& at,
                                                    const std::vector<std::shared_ptr<host::Shape>>& selected) const
{
    if (at.empty())
        return nullptr;
    try {
        // Example: with member A of group G selected, a click over member B gives at = {G, B}; A
        // is not in at, but A's top group is G, so B is returned.
        for (const auto& shape : selected) {
            // The group under the pointer, or a shape in it, is selected: the click goes inside.
            if (std::any_of(at.begin(), at.end(), [&](const auto& s) { return s.get() == shape.get(); }))
                return at.back();
            auto top = shape;
            // The depth bound ends the climb even if parents kept reporting themselves as
            // children.
            for (int depth = 0; top->IsChild() && depth <= host::kMaxGroupDepth; ++depth)
                top = top->ParentGroup();
            if (top.get() == at.front().get())
                return at.back();
        }
    } catch (const vb::VbError&) {
    }
    // When no selected shape relates to the path, or on a host error, the outermost shape is
    // returned; that is why a first click on a group selects the group.
    return at.front();
}

std::vector<std::shared_ptr<host::Shape>> SlideView::Selected() const
{
    std::vector<std::shared_ptr<host::Shape>> out;
    try {
        if (app_->Windows()->Count() == 0)
            return out;
        const auto selection = app_->ActiveWindow()->Selection();
        // A text selection still yields its ShapeRange; every other selection type gives an empty
        // list.
        if (selection->Type() != host::ppSelectionShapes && selection->Type() != host::ppSelectionText)
            return out;
        const auto range = selection->ShapeRange();
        for (int i = 1; i <= range->Count(); ++i)
            out.push_back(range->Item(i));
    } catch (const vb::VbError&) {
    }
    return out;
}

std::vector<std::shared_ptr<host::Shape>> SlideView::Selectable() const
{
    std::vector<std::shared_ptr<host::Shape>> out;
    const auto slide = CurrentSlide();
    if (!slide)
        return out;
    try {
        const auto selected = Selected();
        // Only the first selected shape decides: if it is a group member, its visible siblings are
        // the choice.
        if (!selected.empty() && selected.front()->IsChild()) {
            const auto members = selected.front()->ParentGroup()->GroupItems();
            for (int i = 1; i <= members->Count(); ++i)
                if (members->Item(i)->Visible())
                    out.push_back(members->Item(i));
        } else {
            const auto shapes = slide->Shapes();
            for (int i = 1; i <= shapes->Count(); ++i)
                if (shapes->Item(i)->Visible())
                    out.push_back(shapes->Item(i));
        }
    } catch (const vb::VbError&) {
        // A failure part way through drops the partial list, so callers never act on only some of
        // the shapes.
        out.clear();
    }
    return out;
}

void SlideView::SelectAll()
{
    const auto shapes = Selectable();
    if (!shapes.empty())
        Select(shapes);
}

void SlideView::Select(const std::vector<std::shared_ptr<host::Shape>>& shapes)
{
    try {
        const auto window = app_->ActiveWindow();
        if (shapes.empty())
            window->ClearSelection();
        else
            window->SelectShapes(shapes);
    } catch (const vb::VbError&) {
    }
    update();
}

void SlideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const auto slide = CurrentSlide();
    if (!slide)
        return;
    const QRectF target = SlideRect();
    // A translucent copy offset by 3 pixels behind the slide serves as its shadow.
    painter.fillRect(target.translated(3, 3), QColor(0, 0, 0, 60));
    try {
        SlideDrawing::DrawSlide(painter, *slide, target);
    } catch (const vb::VbError&) {
        return;
    }
    // The selection: a frame with handles at the corners of every selected shape.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& shape : Selected()) {
        try {
            // Only shapes on the slide shown are marked; a shape whose slide cannot be read is
            // skipped.
            if (shape->Parent()->SlideIndex() != slide->SlideIndex())
                continue;
        } catch (const vb::VbError&) {
            continue;
        }
        const QRectF frame = FrameOf(*shape);
        painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.setPen(QColor(0, 90, 180));
        painter.setBrush(Qt::white);
        for (const QPointF& corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()})
            painter.drawRect(QRectF(corner - QPointF(3, 3), QSizeF(6, 6)));
    }
}

bool SlideView::event(QEvent* event)
{
    // Tab and Shift+Tab step through the shapes of the slide, as presentation programs do, instead
    // of moving the focus on.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The mask test lets through Tab with no modifier or with Shift alone; Ctrl+Tab and other
        // combinations go on to QWidget.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & ~Qt::ShiftModifier) == 0) {
            StepSelection(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            // Returning true keeps QWidget::event from using Tab to move the focus, which it would
            // do before keyPressEvent sees the key.
            return true;
        }
    }
    return QWidget::event(event);
}

void SlideView::StepSelection(bool back)
{
    const auto slide = CurrentSlide();
    if (!slide)
        return;
    const std::vector<std::shared_ptr<host::Shape>> shapes = Selectable();
    if (shapes.empty())
        return;
    const auto selected = Selected();
    const int count = static_cast<int>(shapes.size());
    int at = -1;
    // The last shape in the selection is the anchor; when it is not among the selectable shapes,
    // at stays -1.
    if (!selected.empty())
        for (int i = 0; i < count; ++i)
            if (shapes[i].get() == selected.back().get())
                at = i;
    // Example with 5 shapes: at = 4 forward gives (4+1)%5 = 0, wrapping round; at = 0 back gives
    // (0+4)%5 = 4. Adding count-1 instead of subtracting 1 keeps the sum non-negative for %. With
    // no anchor, forward starts at the first shape and back at the last.
    const int next = at < 0 ? (back ? count - 1 : 0) : (at + (back ? count - 1 : 1)) % count;
    Select({shapes[next]});
}

void SlideView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Select({});
        return;
    case Qt::Key_Menu:
        OpenContextMenuByKey();
        return;
    case Qt::Key_F10:
        // Only exactly Shift+F10 opens the menu; plain F10 and other combinations fall through to
        // QWidget.
        if (event->modifiers() == Qt::ShiftModifier) {
            OpenContextMenuByKey();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void SlideView::OpenContextMenuByKey()
{
    if (!contextMenu)
        return;
    const auto selected = Selected();
    // With no shape or several selected, the menu is for the slide and opens at its centre.
    const std::shared_ptr<host::Shape> shape = selected.size() == 1 ? selected.front() : nullptr;
    const QPointF at = shape ? FrameOf(*shape).center() : SlideRect().center();
    contextMenu(shape, mapToGlobal(at.toPoint()));
}

void SlideView::mousePressEvent(QMouseEvent* event)
{
    // Clicking takes the keyboard focus, so Tab and Escape then reach this view.
    setFocus();
    auto selected = Selected();
    // The hit is worked out from the selection as it stood at the press, before any change.
    const auto hit = ClickTarget(ShapesAt(event->position()), selected);
    auto isSelected = [&](const std::shared_ptr<host::Shape>& s) {
        return std::any_of(selected.begin(), selected.end(), [&](const auto& x) { return x.get() == s.get(); });
    };
    if (event->button() == Qt::RightButton) {
        // A right click on a shape already selected keeps a multiple selection, so the menu
        // applies to all of it; a right click on the bare slide clears the selection.
        if (hit && !isSelected(hit))
            Select({hit});
        else if (!hit && !selected.empty())
            Select({});
        if (contextMenu)
            contextMenu(hit, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Shift or Ctrl toggles the hit in the selection; with them, a click on the bare slide does
    // nothing and starts no band.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        if (!hit)
            return;
        if (isSelected(hit))
            std::erase_if(selected, [&](const auto& x) { return x.get() == hit.get(); });
        else
            selected.push_back(hit);
        Select(selected);
        return;
    }
    if (hit) {
        // A click on the only selected shape leaves it as it is; a click on one of several narrows
        // the selection to it.
        if (!isSelected(hit) || selected.size() > 1)
            Select({hit});
        return;
    }
    // On the slide itself: a band to select the shapes inside it.
    banding_ = true;
    bandOrigin_ = event->position().toPoint();
    // The rubber band is made once and reused; the QPointer turns null if the band is destroyed.
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(bandOrigin_, QSize()));
    band_->show();
}

void SlideView::mouseMoveEvent(QMouseEvent* event)
{
    if (banding_ && band_)
        band_->setGeometry(QRect(bandOrigin_, event->position().toPoint()).normalized());
}

void SlideView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!banding_)
        return;
    banding_ = false;
    // The band is taken from the release position, not from the last move.
    const QRectF band = QRectF(QRect(bandOrigin_, event->position().toPoint()).normalized());
    if (band_)
        band_->hide();
    std::vector<std::shared_ptr<host::Shape>> inside;
    // A band of 2 pixels or less counts as a plain click on the slide: inside stays empty and the
    // selection is cleared.
    if (band.width() > 2 && band.height() > 2)
        for (const auto& shape : Selectable())
            if (band.contains(FrameOf(*shape)))
                inside.push_back(shape);
    Select(inside);
}

} // namespace hostwindow
