/*
 * Serves the toolbar pictures by name from the built-in XPM images. Each row of Subjects ties a
 * subject's three names to its image, and Picture scans the rows to build the one asked for. The
 * plain picture is converted as it stands, the face goes through FaceOf, and the mask goes through
 * CreateMaskBitmap. Nothing is cached, so every call decodes the XPM again.
 */
#include "addin/FrmMedia.h"

#include "services/modVersionSpecific.h"

#include <QColor>

#include "addin/faces/PicClock.xpm"
#include "addin/faces/PicConnection.xpm"
#include "addin/faces/picCreateOfflinePPT.xpm"
#include "addin/faces/picDataField.xpm"
#include "addin/faces/picDataPicture.xpm"
#include "addin/faces/picGraphObject.xpm"
#include "addin/faces/picRefreshDataNow.xpm"
#include "addin/faces/picSlide.xpm"

namespace grenlow {

namespace {
struct Subject {
    const char* plain;
    const char* face;
    const char* mask;
    const char* const* xpm;
};

const Subject Subjects[] = {
    {"picSlide", "picSlidePic", "picSlideMask", picSlide_xpm},
    {"PicConnection", "PicConnectionPic", "PicConnectionMask", PicConnection_xpm},
    {"PicClock", "PicClockPic", "PicClockMask", PicClock_xpm},
    {"picDataField", "picDataFieldPic", "picDataFieldMask", picDataField_xpm},
    {"picDataPicture", "picDataPicturePic", "picDataPictureMask", picDataPicture_xpm},
    {"picGraphObject", "picGraphObjectPic", "picGraphObjectMask", picGraphObject_xpm},
    {"picRefreshDataNow", "picRefreshDataNowPic", "picRefreshDataNowMask", picRefreshDataNow_xpm},
    {"picCreateOfflinePPT", "picCreateOfflinePPTpic", "picCreateOfflinePPTMask", picCreateOfflinePPT_xpm},
};

// The face: the plain picture with its magenta replaced by the button colour.
QImage FaceOf(const QImage& plain)
{
    QImage face = plain.convertToFormat(QImage::Format_RGB32);
    // Both sides drop the alpha byte: Format_RGB32 pixels carry 0xFF there, and only the colour
    // should decide a match.
    const QRgb key = FaceTransparentColour.rgb() & 0x00FFFFFFu;
    const QRgb button = qRgb(0xD4, 0xD0, 0xC8);
    for (int y = 0; y < face.height(); ++y) {
        // Reading a scan line as QRgb values holds because Format_RGB32 stores one 32-bit value
        // per pixel.
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == key)
                line[x] = button;
    }
    return face;
}
} // namespace

FrmMedia::FrmMedia() = default;

QImage FrmMedia::Picture(const QString& name) const
{
    // Names must match exactly, case included, and the first matching row wins. For example, the
    // face of picCreateOfflinePPT is "picCreateOfflinePPTpic", and "picslide" gives a null image.
    for (const Subject& subject : Subjects) {
        if (name == QLatin1String(subject.plain))
            return QImage(subject.xpm).convertToFormat(QImage::Format_RGB32);
        if (name == QLatin1String(subject.face))
            return FaceOf(QImage(subject.xpm));
        if (name == QLatin1String(subject.mask))
            return CreateMaskBitmap(QImage(subject.xpm), FaceTransparentColour);
    }
    return QImage();
}

} // namespace grenlow
