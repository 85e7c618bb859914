#pragma once
// What the settings windows share: how a window is shown modally (replaceable, so tests and scripted
// front ends can answer a dialog without an event loop), the printer choice of the about window, the
// product texts of the build and the look of the fixed dialogs.
#include "platform/vb/ScopeGuard.h"
#include "services/WindowSupport.h"

#include <QString>
#include <functional>

class QDialog;
class QPixmap;
class QPrinter;
class QSize;
class QWidget;

namespace grenlow {

// Shows a dialog modally and returns when it has been closed. The default runs its event loop.
using ModalRunner = std::function<void(QDialog& dialog)>;
void RunModal(QDialog& dialog);
// Replaces the runner while it lives (nests; the innermost one runs).
class ScopedModalRunner : public vb::ScopedValue<ModalRunner> {
public:
    explicit ScopedModalRunner(ModalRunner runner);
};

// Lets the user choose and set up a printer; false when the user cancelled. The default is the
// printer dialog without a page-range choice.
using PrinterChoice = std::function<bool(QPrinter& printer, QWidget* owner)>;
bool ChoosePrinter(QPrinter& printer, QWidget* owner);
class ScopedPrinterChoice : public vb::ScopedValue<PrinterChoice> {
public:
    explicit ScopedPrinterChoice(PrinterChoice choice);
};

// The add-in's file version (major, minor, revision).
struct FileVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
FileVersion AddinFileVersion();
// "Version 1.0.750": each number in plain decimal.
QString VersionText(const FileVersion& version);

// "Kelbrin Grenlow 2003 - Corlent Edition" (the build's year).
QString EditionTitle();
// The maker's notice of the about window (two lines) and the legal warning of the about and splash
// windows.
QString MakerNotice();
QString LegalWarning();

// The product's artwork, drawn at the given size (about and splash windows, window icon).
QPixmap ProductArtwork(const QSize& size);

// A fixed dialog without minimise and maximise buttons, not in the task bar, Tahoma 8.25 points.
void MakeFixedDialog(QWidget& window);
// The same, but the user may make it larger (its lists grow with it).
void MakeResizableDialog(QWidget& window);
// The window fixed at least as large as the size given in twips.
void SetFixedTwipsSize(QWidget& window, int widthTwips, int heightTwips);
// The window at least as large as the size given in twips, and larger at the user's wish.
void SetTwipsSize(QWidget& window, int widthTwips, int heightTwips);

} // namespace grenlow
