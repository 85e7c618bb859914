#pragma once
// The toolbar pictures: 16 x 16 pixels, three for each of eight subjects. The plain face is drawn on
// magenta (the transparent colour, used by the 2000 build); the face ("...Pic") has the button
// colour where the plain one is magenta, and its mask ("...Mask") is white where the face is
// transparent and black where it shows.
#include <QImage>
#include <QString>
#include <QStringList>

namespace grenlow {

class FrmMedia {
public:
    FrmMedia();

    // A picture by its name ("picSlide", "picSlidePic", "picSlideMask", ...); a null image for an
    // unknown name.
    QImage Picture(const QString& name) const;
};

} // namespace grenlow
