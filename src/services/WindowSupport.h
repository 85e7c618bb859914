#pragma once
// What every window of the add-in shares when it lays out its controls: form measures in twips and
// the names by which callers and tests find the controls.
#include <QAnyStringView>
#include <QWidget>

namespace grenlow {

// Twips (1/1440 inch, 15 to a pixel at 96 dpi) to pixels, to the nearest pixel.
constexpr int Twips(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15);
}

// Places a control at left, top, width, height given in twips inside its container.
inline void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Gives a control its name and returns it.
template <typename W>
W* Named(W* widget, QAnyStringView name)
{
    widget->setObjectName(name.toString());
    return widget;
}

} // namespace grenlow
