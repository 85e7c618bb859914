#pragma once
// Toolbar button faces and window placement: the face and transparency mask of a picture, putting a
// face on a button, showing a window on top without taking the focus, and the host's major version.
#include <QColor>
#include <QImage>
#include <cstdint>

class QWidget;

namespace host {
class Application;
class CommandBarControl;
class CommandBars;
} // namespace host

namespace grenlow {

// Magenta, the colour that the toolbar pictures use for "transparent".
inline const QColor FaceTransparentColour = QColor(255, 0, 255);

// A monochrome mask of the picture: bit 1 (white) exactly where the pixel has the transparent colour,
// 0 (black) everywhere else. A null image when the picture is empty or wider or taller than 30000.
QImage CreateMaskBitmap(const QImage& picture, const QColor& transparent);

// Puts the picture and its mask on the command bars' own face clipboard, from which a button's
// PasteFace takes them (the 2000 build). Throws vb::VbError 481 for a null picture. The user's
// clipboard is never touched.
void PictureToButtonFace(host::CommandBars& bars, const QImage& picture, const QColor& transparent);

// Gives a button its face picture and mask picture; a failing assignment is skipped.
void SetButtonPicture(host::CommandBarControl& button, const QImage& picture, const QImage& mask);

// Shows a window without activating it: flag -1 keeps it above other windows, 0 not, any other
// value just raises it. Does nothing without a running widget application.
void SetTopMost(QWidget* window, std::int16_t flag);

// The number before the first "." of the host's version ("11.0" gives 11); 0 when there is none.
std::int16_t PowerPointMajorVersion(host::Application& app);

} // namespace grenlow
