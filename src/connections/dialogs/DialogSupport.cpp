/*
 * Implements the helpers the connection dialogs share. WaitCursor pushes one override cursor and
 * pops it at most once. The file chooser comes from a process-wide slot that ScopedFileChooser
 * fills; when the slot is empty, a Qt open-file dialog is used. A focus-out filter ignores window
 * deactivation. ConnectionDialog gives every connection dialog a name box, a Cancel that empties
 * it, centring at first show, and Escape routed to the Cancel button.
 */
#include "connections/dialogs/DialogSupport.h"

#include "platform/shell/MessageBox.h"
#include "services/Product.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace grenlow {

// Each WaitCursor pushes one cursor onto Qt's override stack, and Restore pops that same one.
WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    // Goes through Restore, so an early Restore and the destructor together pop only once.
    Restore();
}

void WaitCursor::Restore()
{
    // The flag stops a second pop, which would remove an override cursor set by someone else.
    if (active_) {
        active_ = false;
        QApplication::restoreOverrideCursor();
    }
}

namespace {

// The fallback chooser. It returns an empty text when the dialog is cancelled or nothing is
// selected.
QString OpenFileDialog(QWidget* parent, const FileRequest& request)
{
    QFileDialog dlg(parent, request.title, request.initialFile, request.filter);
    // Only files that already exist can be chosen.
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setDefaultSuffix(request.defaultSuffix);
    // Preselects the file box's current text, so the dialog opens there.
    if (!request.initialFile.isEmpty())
        dlg.selectFile(request.initialFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

FileChooser& CurrentChooser()
{
    // One chooser per process, made on first use. It stays empty until a ScopedFileChooser fills
    // it, and while it is empty DefaultFileChooser falls back to OpenFileDialog.
    static FileChooser chooser;
    return chooser;
}

class FocusLeftFilter : public QObject {
public:
    // The widget is the filter's parent, so the filter is deleted with the widget.
    FocusLeftFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // ActiveWindowFocusReason and PopupFocusReason mean the window lost activation or a
            // popup opened, so the handler is skipped for them.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                handler_();
        }
        // The event is passed on and never consumed, so the widget still sees its own focus-out.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

FileChooser DefaultFileChooser()
{
    // A chooser set through ScopedFileChooser wins; it is returned as a copy.
    if (CurrentChooser())
        return CurrentChooser();
    return &OpenFileDialog;
}

// Hands ScopedValue the static slot from CurrentChooser together with the new chooser.
ScopedFileChooser::ScopedFileChooser(FileChooser chooser) : ScopedValue(CurrentChooser(), std::move(chooser)) {}

QPlainTextEdit* MultiLineBox(QWidget* parent, const char* name)
{
    auto* box = Named(new QPlainTextEdit(parent), name);
    // Without this, Tab would insert a tab character instead of moving to the next control.
    box->setTabChangesFocus(true);
    return box;
}

void OnFocusLeft(QWidget* widget, std::function<void()> handler)
{
    // Each call adds another filter, so calling twice on one widget runs both handlers.
    widget->installEventFilter(new FocusLeftFilter(widget, std::move(handler)));
}

int ShowMessage(const QString& text, int style)
{
    return shell::MsgBox(text, style, ProductTitle());
}

void CentreOnScreen(QWidget* window)
{
    // Uses the primary screen when the window has none yet; with no screen at all, nothing
    // happens.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's free area (without task bars); a window whose frame would not fit it (a large
    // layout at a large scale factor) is made smaller, down to its minimum size. The frame is known
    // once the window exists.
    const QRect area = screen->availableGeometry();
    window->winId();
    const QSize frame = window->frameGeometry().size() - window->size();
    // Example: a free area of 1920x1040, a frame adding 16x39 and a 2000x1200 window give
    // 1904x1001. The result is then raised back to the minimum size where needed.
    window->resize(window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSize()));
    const QSize size = window->frameSize();
    // With std::max, a frame still larger than the area (because of its minimum size) is put at
    // the area's top-left corner rather than off screen.
    window->move(area.x() + std::max(0, (area.width() - size.width()) / 2),
                 area.y() + std::max(0, (area.height() - size.height()) / 2));
}

ConnectionDialog::ConnectionDialog(QWidget* parent) : CancellableDialog(parent)
{
    // Made here, before a derived dialog creates its own controls.
    lblConnectionName_ = Named(new QLabel(QStringLiteral("Name:"), this), "lblConnectionName");
    txtConnectionName_ = Named(new QLineEdit(this), "txtConnectionName");
}

void ConnectionDialog::SetConnectionName(const QString& name)
{
    txtConnectionName_->setText(name);
}

QString ConnectionDialog::ConnectionName() const
{
    return txtConnectionName_->text();
}

void ConnectionDialog::cmdCancel_Click()
{
    // Emptied, so a caller reading ConnectionName after Cancel gets an empty text.
    txtConnectionName_->clear();
    cancelled_ = true;
    reject();
}

void ConnectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show centres the dialog; later shows keep wherever the user moved it.
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(this);
    }
}

void CancellableDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape with no modifier clicks the Cancel button, so its clicked handlers (such as
    // cmdCancel_Click) run instead of QDialog's plain reject. Without a cancel button, Escape gets
    // QDialog's default handling.
    if (cancelButton_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace grenlow
