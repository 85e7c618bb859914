/*
 * Support for the settings windows: replaceable modal runs and printer choice, version and notice
 * texts, generated artwork, and dialog frame and size setup. RunModal and ChoosePrinter consult a
 * function-local static hook. ScopedModalRunner and ScopedPrinterChoice hand that hook's slot and
 * a new function to ScopedValue. When no hook is set, the real dialog runs. Sizes are given in
 * twips but never fall below the window's size hint.
 */
#include "settings/SettingsSupport.h"

#include "services/Product.h"

#include <QDialog>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

namespace grenlow {

namespace {

ModalRunner& CurrentRunner()
{
    // A function-local static is created on first use, so the slot exists before any scoped runner
    // refers to it.
    static ModalRunner runner;
    return runner;
}

PrinterChoice& CurrentPrinterChoice()
{
    static PrinterChoice choice;
    return choice;
}

bool PrinterDialog(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // All pages; no page-number choice.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // True only when the user accepts the dialog.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void RunModal(QDialog& dialog)
{
    if (CurrentRunner()) {
        // A copy: the runner may install another one while it runs.
        const ModalRunner runner = CurrentRunner();
        runner(dialog);
        return;
    }
    dialog.exec();
}

// Passes the static slot and the new runner to ScopedValue.
ScopedModalRunner::ScopedModalRunner(ModalRunner runner) : ScopedValue(CurrentRunner(), std::move(runner)) {}

bool ChoosePrinter(QPrinter& printer, QWidget* owner)
{
    if (CurrentPrinterChoice()) {
        // Copied for the same reason as the runner in RunModal.
        const PrinterChoice choice = CurrentPrinterChoice();
        return choice(printer, owner);
    }
    return PrinterDialog(printer, owner);
}

ScopedPrinterChoice::ScopedPrinterChoice(PrinterChoice choice) : ScopedValue(CurrentPrinterChoice(), std::move(choice))
{}

FileVersion AddinFileVersion()
{
    // Missing or non-numeric parts read as 0: "2.5" gives 2, 5 and 0.
    const QStringList parts = AddinVersion().split(u'.');
    FileVersion v;
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    v.revision = parts.value(2).toInt();
    return v;
}

QString VersionText(const FileVersion& version)
{
    return QStringLiteral("Version %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
}

QString EditionTitle()
{
    return ProductEditionTitle();
}

QString MakerNotice()
{
    return QStringLiteral("Kelbrin Software, Corlent Edition.\r\nLive data for your presentations.");
}

QString LegalWarning()
{
    return QStringLiteral(
        "Warning: This program is protected by copyright law and international treaties. Unauthorised "
        "reproduction or distribution of this program, or any part of it, may result in civil and "
        "criminal penalties.");
}

QPixmap ProductArtwork(const QSize& size)
{
    // The pixmap is not cleared first, because the gradient fill covers every pixel.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    gradient.setColorAt(1, QColor(0x4f, 0x8a, 0xc9));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    // The letters are a third of the shorter side, with a minimum of 8 pixels: 96x48 gives 16.
    font.setPixelSize(std::max(8, std::min(size.width(), size.height()) / 3));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("KG"));
    return pixmap;
}

void MakeFixedDialog(QWidget& window)
{
    // Setting window flags replaces all of them, so the title, system menu and close button are
    // listed explicitly. The last hint asks Windows for a fixed-size frame.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Tahoma"));
    // 8.25 points is set as a real size, because an integer point size could not hold it.
    font.setPointSizeF(8.25);
    window.setFont(font);
}

void MakeResizableDialog(QWidget& window)
{
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    window.setFont(font);
}

void SetFixedTwipsSize(QWidget& window, int widthTwips, int heightTwips)
{
    const QSize hint = window.sizeHint();
    // The twips size is only a floor: a larger size hint wins in either direction.
    window.setFixedSize(std::max(Twips(widthTwips), hint.width()), std::max(Twips(heightTwips), hint.height()));
}

void SetTwipsSize(QWidget& window, int widthTwips, int heightTwips)
{
    const QSize hint = window.sizeHint();
    // Unlike SetFixedTwipsSize, this lets the user resize the window, but never below its minimum
    // size hint.
    window.setMinimumSize(window.minimumSizeHint());
    window.resize(std::max(Twips(widthTwips), hint.width()), std::max(Twips(heightTwips), hint.height()));
}

} // namespace grenlow
