/*
 * A 100 ms timer drives the window: Poll reads the host view's state, position and pointer type
 * and the presentation's change count, and asks for a repaint when the position or count differs
 * from what the last paint recorded. paintEvent draws the slide and records both. Key and mouse
 * handlers call the host view's navigation and then Poll at once. Host errors are caught
 * everywhere: in Poll they end the show, elsewhere they leave the window as it was.
 */
#include "platform/window/ShowWindow.h"

#include "platform/host/Application.h"
#include "platform/pptx/Model.h"
#include "platform/vb/VbError.h"

#include <QKeyEvent>
#include <QPainter>

namespace hostwindow {

ShowWindow::ShowWindow(std::shared_ptr<host::SlideShowWindow> show, QWidget* parent)
    : QWidget(parent, Qt::Window), show_(std::move(show))
{
    setObjectName(QStringLiteral("SlideShowWindow"));
    // Each close() below therefore also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // A host error here keeps the defaults: no title, the normal cursor, not kiosk.
    try {
        setWindowTitle(QStringLiteral("Slide Show - ") + show_->Presentation()->Name());
        if (show_->View()->PointerType() == host::ppSlideShowPointerAlwaysHidden)
            setCursor(Qt::BlankCursor);
        kiosk_ = show_->Presentation()->SlideShowSettings()->ShowType() == host::ppShowTypeKiosk;
    } catch (const vb::VbError&) {
    }
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &ShowWindow::Poll);
    poll_.start();
}

ShowWindow::~ShowWindow() = default;

std::uint64_t ShowWindow::ChangeCount() const
{
    // Returns 0 when the presentation is not this host's or the host throws; with 0, only a change
    // of slide brings a redraw.
    try {
        if (auto* pres = dynamic_cast<pptx::PresentationImpl*>(show_->Presentation().get()))
            return pres->ChangeCount();
    } catch (const vb::VbError&) {
    }
    return 0;
}

void ShowWindow::Poll()
{
    if (ended_)
        return;
    int position = 0;
    try {
        const auto view = show_->View();
        // A finished show, or a view that throws, ends the window; ended_ then makes later polls
        // return at once.
        if (view->State() == host::ppSlideShowDone) {
            End();
            return;
        }
        position = view->CurrentShowPosition();
        setCursor(view->PointerType() == host::ppSlideShowPointerAlwaysHidden ? Qt::BlankCursor : Qt::ArrowCursor);
    } catch (const vb::VbError&) {
        End();
        return;
    }
    const std::uint64_t change = ChangeCount();
    // lastSlide_ and lastChange_ are written only by paintEvent, so update() repeats on each poll
    // until a paint catches up; Qt merges the repeated calls.
    if (position != lastSlide_ || change != lastChange_)
        update();
}

void ShowWindow::End()
{
    ended_ = true;
    poll_.stop();
    const auto* running = dynamic_cast<const pptx::SlideShowWindowImpl*>(show_.get());
    // Only a visible window whose show ran past its last slide stays for the end screen; any other
    // end closes it.
    if (running && running->EndedAfterLastSlide() && isVisible()) {
        endScreen_ = true;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    close();
}

void ShowWindow::Leave()
{
    endScreen_ = false;
    close();
}

void ShowWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (endScreen_) {
        QFont font = painter.font();
        font.setPixelSize(std::max(12, height() / 40));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const int margin = std::max(8, height() / 60);
        painter.drawText(rect().adjusted(margin, margin, -margin, -margin), Qt::AlignHCenter | Qt::AlignTop, EndText);
        return;
    }
    if (ended_)
        return;
    try {
        const auto view = show_->View();
        if (view->State() == host::ppSlideShowDone)
            return;
        const auto slide = view->Slide();
        const QSizeF size = SlideDrawing::SlideSize(*show_->Presentation());
        // The slide is fitted with its aspect kept: a 720 x 540 point slide in 1920 x 1080 gets
        // scale min(2.67, 2) = 2, is drawn 1440 x 1080 and centred 240 px from each side.
        const double scale = std::min(width() / size.width(), height() / size.height());
        const QSizeF shown(size.width() * scale, size.height() * scale);
        const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
        std::vector<DrawnShape> drawn;
        // Read before drawing, so a change made while drawing differs at the next poll and brings
        // another redraw.
        lastChange_ = ChangeCount();
        SlideDrawing::DrawSlide(painter, *slide, target, &drawn);
        // Only a completed draw replaces drawn_ and lastSlide_; a host error keeps the old values
        // over a black window.
        drawn_ = std::move(drawn);
        lastSlide_ = slide->SlideIndex();
    } catch (const vb::VbError&) {
    }
}

void ShowWindow::Next()
{
    try {
        show_->View()->Next();
    } catch (const vb::VbError&) {
    }
    // Polled at once so the new slide or the show's end shows without waiting for the timer.
    Poll();
}

void ShowWindow::Go(int index)
{
    try {
        show_->View()->GotoSlide(index);
    } catch (const vb::VbError&) {
    }
    Poll();
}

void ShowWindow::GoToFirstShown(bool fromEnd)
{
    try {
        const auto slides = show_->Presentation()->Slides();
        const int count = slides->Count();
        for (int k = 1; k <= count; ++k) {
            // Indices are 1-based: with 5 slides, fromEnd tries 5 down to 1; if all are hidden
            // nothing moves.
            const int i = fromEnd ? count + 1 - k : k;
            if (!slides->Item(i)->SlideShowTransition()->Hidden()) {
                Go(i);
                return;
            }
        }
    } catch (const vb::VbError&) {}
}

void ShowWindow::Previous()
{
    try {
        const auto slides = show_->Presentation()->Slides();
        // On slide 1, or with every earlier slide hidden, nothing moves.
        for (int i = show_->View()->CurrentShowPosition() - 1; i >= 1; --i)
            if (!slides->Item(i)->SlideShowTransition()->Hidden()) {
                Go(i);
                return;
            }
    } catch (const vb::VbError&) {
    }
}

void ShowWindow::keyPressEvent(QKeyEvent* event)
{
    if (endScreen_) {
        Leave();
        return;
    }
    // A kiosk show is not moved by hand; Escape alone ends it.
    if (kiosk_ && event->key() != Qt::Key_Escape)
        return;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_N:
        Next();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace:
    case Qt::Key_P:
        Previous();
        break;
    case Qt::Key_Home:
        GoToFirstShown(false);
        break;
    case Qt::Key_End:
        GoToFirstShown(true);
        break;
    case Qt::Key_Escape:
        try {
            show_->View()->Exit();
        } catch (const vb::VbError&) {
        }
        Poll();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ShowWindow::mousePressEvent(QMouseEvent* event)
{
    if (endScreen_) {
        // Other buttons do nothing on the end screen.
        if (event->button() == Qt::LeftButton)
            Leave();
        return;
    }
    if (kiosk_)
        return;
    if (event->button() == Qt::LeftButton)
        Next();
    else if (event->button() == Qt::RightButton)
        Previous();
}

} // namespace hostwindow
