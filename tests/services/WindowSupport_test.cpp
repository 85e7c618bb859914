#include "services/WindowSupport.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace grenlow;

// Every window measures its forms through the one conversion: to the nearest pixel, so that a
// measure between two pixels (the combined page's options are 1750 twips wide) lands on the nearer
// one, and the usual multiples of 15 stay exact.
TEST(WindowSupport, TwipsRoundToTheNearestPixel)
{
    const struct {
        int twips;
        int pixels;
    } cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {1750, 117}, {3435, 229}, {4575, 305}, {-7, 0}, {-8, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Twips(c.twips), c.pixels) << c.twips;
}

TEST(WindowSupport, PlaceAndNameAControl)
{
    QWidget window;
    const QString name = QStringLiteral("lblFromText");
    QLabel* fromLiteral = Named(new QLabel(&window), "lblFromLiteral");
    QLabel* fromText = Named(new QLabel(&window), name);
    EXPECT_EQ(fromLiteral->objectName(), "lblFromLiteral");
    EXPECT_EQ(fromText->objectName(), name);
    EXPECT_EQ(window.findChild<QLabel*>(name), fromText);

    Place(fromLiteral, 240, 1750, 4095, 255);
    EXPECT_EQ(fromLiteral->geometry(), QRect(16, 117, 273, 17));
}
