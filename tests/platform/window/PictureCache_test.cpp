// Decks opened one after the other, each with its own picture under the same part name and the same
// number of changes: each is drawn with its own picture, never with one decoded for a deck closed before.
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "platform/window/SlideDrawing.h"
#include "support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PictureCache, EachDeckIsDrawnWithItsOwnPictures)
{
    testsupport::TempDir dir;
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
    // Three decks alike but for the colour of their one picture (ppt/media/image1.png each).
    auto app = pptx::ApplicationImpl::Create();
    for (int i = 0; i < 3; ++i) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colours[i]);
        const QString png = dir.file(QStringLiteral("%1.png").arg(i));
        ASSERT_TRUE(picture.save(png, "PNG"));
        auto pres = app->Presentations()->Add(false);
        pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddPicture(png, false, true, 0, 0, 720, 540);
        pres->SaveAs(dir.file(QStringLiteral("%1.pptx").arg(i)));
        pres->Close();
    }
    // Opened, drawn and closed in turn, several rounds: a later deck is often made where an earlier
    // one was in memory.
    for (int round = 0; round < 12; ++round) {
        const int i = round % 3;
        SCOPED_TRACE(round);
        auto pres = app->Presentations()->Open(dir.file(QStringLiteral("%1.pptx").arg(i)), true, false, false);
        const QImage image = hostwindow::SlideDrawing::SlideImage(*pres->Slides()->Item(1), 96);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(colours[i].rgb(), image.pixel(image.width() / 2, image.height() / 2));
        pres->Close();
    }
}

} // namespace
