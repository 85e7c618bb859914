/*
 * Tests for the button-picture helpers and the version reader. A 16 by 16 face is built with a
 * known pattern of pixels in the transparent colour. CreateMaskBitmap is checked pixel by pixel
 * against that pattern, and the same face and mask are then followed onto a CommandBars clipboard
 * and onto a button. SetTopMost is checked on a plain QWidget. PowerPointMajorVersion is fed
 * version strings through a stub application whose other members return null or do nothing.
 */
#include "services/modVersionSpecific.h"
#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <QWidget>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {
// 16 x 16 grey with a magenta diagonal and a magenta last column.
QImage Face()
{
    // RGB32 has no alpha channel, so the mask can only come from the colour values.
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(QColor(128, 128, 128));
    for (int i = 0; i < 16; ++i) {
        face.setPixelColor(i, i, FaceTransparentColour);
        // Pixel (15,15) lies on both the diagonal and the last column, so 31 pixels end up
        // transparent.
        face.setPixelColor(15, i, FaceTransparentColour);
    }
    face.setPixelColor(3, 0, QColor(254, 0, 255));  // close to magenta is not magenta
    return face;
}

bool IsTransparentAt(int x, int y)
{
    // Mirrors Face(): the diagonal and column 15 are transparent, and the near-magenta pixel at
    // (3,0) is not.
    return x == y || x == 15;
}
} // namespace

TEST(CreateMaskBitmap, BitsExactlyAtTheTransparentColour)
{
    const QImage face = Face();
    const QImage mask = CreateMaskBitmap(face, FaceTransparentColour);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.size(), face.size());
    EXPECT_EQ(mask.depth(), 1);
    // Mask index 1 marks a transparent pixel and 0 an opaque one. (0,0) is on the diagonal, so it
    // reads white, and (1,0) is not, so it reads black.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(mask.pixelIndex(x, y), IsTransparentAt(x, y) ? 1 : 0) << x << "," << y;
    EXPECT_EQ(mask.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(mask.pixelColor(1, 0), QColor(Qt::black));

    // An image with an alpha channel is compared by its colour.
    QImage argb = face.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(CreateMaskBitmap(argb, FaceTransparentColour).pixelIndex(5, 5), 1);
}

TEST(CreateMaskBitmap, NoMaskForUnusableSizes)
{
    // A null image gives a null mask. A height of 30001 rows is refused while exactly 30000 is
    // accepted, which pins down the upper bound.
    EXPECT_TRUE(CreateMaskBitmap(QImage(), FaceTransparentColour).isNull());
    QImage tall(1, 30001, QImage::Format_Mono);
    EXPECT_TRUE(CreateMaskBitmap(tall, FaceTransparentColour).isNull());
    QImage edge(1, 30000, QImage::Format_Mono);
    EXPECT_FALSE(CreateMaskBitmap(edge, FaceTransparentColour).isNull());
}

TEST(PictureToButtonFace, UsesTheCommandBarsOwnClipboard)
{
    host::CommandBars bars;
    const QImage face = Face();
    PictureToButtonFace(bars, face, FaceTransparentColour);
    EXPECT_EQ(bars.ClipboardImage(), face);
    // Both images are converted to RGB32, so that only pixel colours are compared and not the
    // image format.
    EXPECT_EQ(bars.ClipboardMask().convertToFormat(QImage::Format_RGB32),
              CreateMaskBitmap(face, FaceTransparentColour).convertToFormat(QImage::Format_RGB32));

    // An empty picture is refused and leaves the clipboard as it was.
    try {
        // An empty picture must raise VbError 481 before anything is stored, so the clipboard
        // still holds the earlier face afterwards.
        PictureToButtonFace(bars, QImage(), FaceTransparentColour);
        ADD_FAILURE() << "accepted an empty picture";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 481);
    }
    EXPECT_EQ(bars.ClipboardImage(), face);
}

TEST(SetButtonPicture, FaceAndMaskOnTheButton)
{
    host::CommandBars bars;
    host::CommandBar bar = bars.Add("Test");
    host::CommandBarControl button = bar.Controls().Add(host::msoControlButton);
    const QImage face = Face();
    const QImage mask = CreateMaskBitmap(face, FaceTransparentColour);
    SetButtonPicture(button, face, mask);
    EXPECT_EQ(button.Picture(), face);
    // Only the mask's presence on the button is checked, not its pixels.
    EXPECT_FALSE(button.Mask().isNull());

    // A button that is gone takes nothing and raises nothing.
    button.Delete();
    EXPECT_NO_THROW(SetButtonPicture(button, face, mask));
}

TEST(SetTopMost, ShowsWithoutActivating)
{
    QWidget window;
    ASSERT_FALSE(window.isVisible());
    // With 0 the window is shown without taking activation and without the stay-on-top flag. With
    // -1 the flag is set and the window remains visible.
    SetTopMost(&window, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    SetTopMost(&window, -1);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    // A null window is reported as a VbError instead of being used.
    EXPECT_THROW(SetTopMost(nullptr, 0), vb::VbError);
}

namespace {
// A stub host whose only real answer is Version(). Every other member returns null, does nothing,
// or hands back its own CommandBars.
class VersionOnlyApp : public host::Application {
public:
    explicit VersionOnlyApp(QString v) : version(std::move(v)) {}
    QString version;
    host::CommandBars bars;
    QString Version() const override { return version; }
    std::shared_ptr<host::Presentations> Presentations() override { return nullptr; }
    std::shared_ptr<host::Presentation> ActivePresentation() override { return nullptr; }
    std::shared_ptr<host::DocumentWindow> ActiveWindow() override { return nullptr; }
    std::shared_ptr<host::DocumentWindows> Windows() override { return nullptr; }
    int DisplayAlerts() const override { return host::ppAlertsAll; }
    void SetDisplayAlerts(int) override {}
    host::CommandBars& CommandBars() override { return bars; }
    void Subscribe(const std::shared_ptr<host::ApplicationEvents>&) override {}
    void Unsubscribe(const std::shared_ptr<host::ApplicationEvents>&) override {}
    void DoEvents() override {}
    void PrintOut(const std::shared_ptr<host::Presentation>&) override {}
    void Quit() override {}
};
} // namespace

TEST(PowerPointMajorVersion, NumberBeforeTheFirstDot)
{
    struct Case { const char* version; int major; };
    // The major number is the digits before the first dot, so "10.0.6501" gives 10. A string with
    // no dot ("11"), an empty one, a non-numeric part ("x.0") or nothing before the dot (".5") all
    // give 0.
    const Case cases[] = {{"11.0", 11}, {"9.0", 9}, {"10.0.6501", 10}, {"11", 0}, {"", 0}, {"x.0", 0}, {".5", 0}};
    for (const Case& c : cases) {
        VersionOnlyApp app(c.version);
        EXPECT_EQ(PowerPointMajorVersion(app), c.major) << c.version;
    }
}
