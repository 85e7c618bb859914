#pragma once
// Small helpers shared by the connection dialogs: the wait cursor, the file chooser behind the
// Browse... buttons, "focus left" notifications and the product-titled message box.
#include "platform/vb/ScopeGuard.h"
#include "services/WindowSupport.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QWidget;

namespace grenlow {

// Shows the wait cursor for its lifetime; Restore() ends it early (before a message box, say).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void Restore();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = true;
};

// What a Browse... button asks for.
struct FileRequest {
    QString title;
    QString defaultSuffix;
    QString filter;      // Qt filter list, e.g. "Text (*.txt);;All files (*)"
    QString initialFile; // the file box's text
};

// Returns the chosen file's full path, or an empty text when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

// The chooser the dialogs use unless one is set on the dialog itself: an open-file dialog.
FileChooser DefaultFileChooser();

// Replaces the process-wide chooser for its lifetime (tests, scripted front ends).
class ScopedFileChooser : public vb::ScopedValue<FileChooser> {
public:
    explicit ScopedFileChooser(FileChooser chooser);
};

// Calls `handler` when `widget` loses the focus to another control of its window. Focus lost because
// the whole window was deactivated (another window, a message box, a popup) does not count.
void OnFocusLeft(QWidget* widget, std::function<void()> handler);

// A multi-line text box named `name` from which Tab moves on to the next control.
QPlainTextEdit* MultiLineBox(QWidget* parent, const char* name);

// A message box titled with the product title; returns the button pressed.
int ShowMessage(const QString& text, int style);

// Centres a top-level window on its screen's free area, made smaller first when it is larger than that.
void CentreOnScreen(QWidget* window);

// A dialog whose Escape key is answered by its Cancel button (so that Cancel's own handling runs).
class CancellableDialog : public QDialog {
public:
    explicit CancellableDialog(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void SetCancelButton(QPushButton* button) { cancelButton_ = button; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* cancelButton_ = nullptr;
};

// What the connection dialogs share: the connection's name box (created first, at the top),
// Cancel that empties it, centred on the screen when first shown, and Escape as Cancel.
class ConnectionDialog : public CancellableDialog {
public:
    void SetConnectionName(const QString& name);
    QString ConnectionName() const;
    bool Cancelled() const { return cancelled_; }

protected:
    explicit ConnectionDialog(QWidget* parent = nullptr);
    void showEvent(QShowEvent* event) override;
    void cmdCancel_Click();

    bool cancelled_ = true;
    QLabel* lblConnectionName_;
    QLineEdit* txtConnectionName_;

private:
    bool centred_ = false;
};

} // namespace grenlow
