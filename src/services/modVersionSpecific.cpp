/*
 * Prepares toolbar button faces from images and handles window placement and reading the host's
 * version. CreateMaskBitmap derives a one-bit mask, which PictureToButtonFace hands to the command
 * bars together with the picture. SetButtonPicture and PowerPointMajorVersion run their host calls
 * in vb::Steps, so their failures are skipped. SetTopMost changes only the stay-on-top flag and
 * then raises the window.
 */
#include "services/modVersionSpecific.h"

#include "platform/host/CommandBars.h"
#include "platform/host/Application.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QWidget>

namespace grenlow {

namespace {
constexpr int MaxFaceSide = 30000;
constexpr std::int32_t InvalidPicture = 481;
} // namespace

QImage CreateMaskBitmap(const QImage& picture, const QColor& transparent)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1 || picture.width() > MaxFaceSide
        || picture.height() > MaxFaceSide)
        return QImage();
    // RGB32 gives every pixel the same 32-bit layout, so each scan line can be read as QRgb
    // values.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // The alpha byte is masked off on both sides, so a pixel matches on its colour alone.
    const QRgb key = transparent.rgb() & 0x00FFFFFFu;
    QImage mask(source.size(), QImage::Format_Mono);
    // Index 1 (white) marks transparent pixels; index 0 (black) marks the rest.
    mask.setColorCount(2);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            mask.setPixel(x, y, (line[x] & 0x00FFFFFFu) == key ? 1 : 0);
    }
    return mask;
}

void PictureToButtonFace(host::CommandBars& bars, const QImage& picture, const QColor& transparent)
{
    if (picture.isNull())
        throw vb::VbError(InvalidPicture, QStringLiteral("modVersionSpecific"), QStringLiteral("Invalid picture"));
    bars.SetClipboardImage(picture, CreateMaskBitmap(picture, transparent));
}

void SetButtonPicture(host::CommandBarControl& button, const QImage& picture, const QImage& mask)
{
    vb::Steps s;
    s([&] { button.SetPicture(picture); });
    s([&] { button.SetMask(mask); });
}

void SetTopMost(QWidget* window, std::int16_t flag)
{
    if (!window)
        throw vb::VbError(vb::err::ObjectRequired, QStringLiteral("modVersionSpecific"), QStringLiteral("Object required"));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Placing the window must not take the focus away from the host.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (flag == -1 || flag == 0) {
        const bool onTop = flag == -1;
        // Changing window flags hides a shown window, so the flag is set only when it actually
        // changes; show and raise below make the window visible again.
        if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
            window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
    window->show();
    window->raise();
}

std::int16_t PowerPointMajorVersion(host::Application& app)
{
    vb::Steps s;
    std::int16_t major = 0;
    QString version;
    s([&] { version = app.Version(); });
    const qsizetype dot = version.indexOf(u'.');
    // A version without a dot gives 0 without any conversion.
    if (dot < 0)
        return 0;
    // A leading part that does not convert leaves major at 0, because the failure is skipped.
    s([&] { major = vb::CInt(QVariant(version.left(dot))); });
    return major;
}

} // namespace grenlow
