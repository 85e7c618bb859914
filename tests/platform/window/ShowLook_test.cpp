// The show on screen draws every slide as the slide drawing draws it everywhere else (grenlow render,
// and so the comparison with LibreOffice): the real decks of the shared corpus, stepped through slide
// by slide with the keyboard as a person does, each shown slide against the same slide drawn into a
// picture of the show's size.
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideDrawing.h"
#include "WindowTestSupport.h"
#include "platform/pptx/PackageCheck.h"
#include "support/WidgetSupport.h"

#include "platform/vb/VbError.h"

#include <QPainter>
#include <QTest>

#include <set>

namespace {

// Pixels of two pictures of one size that differ by more than a step of anti-aliasing in any channel:
// the show paints through the screen's backing store, the drawing into a picture, and the edges of
// large glyphs may round apart by a few levels between the two.
constexpr int kStep = 8;

int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > kStep || std::abs(qGreen(p) - qGreen(q)) > kStep || std::abs(qBlue(p) - qBlue(q)) > kStep)
                ++n;
        }
    return n;
}

} // namespace

TEST(ShowLook, CorpusSlidesAsTheDrawingDrawsThem)
{
    const QStringList decks = pptxtest::CorpusDecks();
    if (decks.isEmpty())
        GTEST_SKIP() << "the shared corpus of decks is not here";
    int compared = 0;
    for (const QString& path : decks) {
        SCOPED_TRACE(path.toStdString());
        auto app = pptx::ApplicationImpl::Create();
        std::shared_ptr<host::Presentation> pres;
        try {
            pres = app->Presentations()->Open(path, true);
        } catch (const vb::VbError&) {
            continue; // a deck the host refuses to open has no show
        }
        if (pres->Slides()->Count() == 0)
            continue;
        hostwindow::MainWindow window(app);
        QStringList warnings;
        window.warn = [&](const QString& text) { warnings << text; };
        window.SetShowWindowed(true);
        ASSERT_TRUE(testsupport::ShowActive(window));
        QTest::keyClick(&window, Qt::Key_F5);
        hostwindow::ShowWindow* show = window.CurrentShow();
        ASSERT_NE(show, nullptr);
        const QSizeF size = hostwindow::SlideDrawing::SlideSize(*pres);
        std::set<int> seen;
        while (!show->Ended()) {
            const QImage shown = show->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int index = show->LastSlide();
            // A slide seen before: the show stays on its last slide, or a looping deck came round.
            if (!seen.insert(index).second)
                break;
            SCOPED_TRACE("slide " + std::to_string(index));
            const double scale = std::min(shown.width() / size.width(), shown.height() / size.height());
            const QRectF target((shown.width() - size.width() * scale) / 2, (shown.height() - size.height() * scale) / 2,
                                size.width() * scale, size.height() * scale);
            QImage drawn(shown.size(), QImage::Format_RGB32);
            drawn.fill(Qt::black);
            {
                QPainter painter(&drawn);
                hostwindow::SlideDrawing::DrawSlide(painter, *pres->Slides()->Item(index), target);
            }
            EXPECT_LE(DifferentPixels(shown, drawn), shown.width() * shown.height() / 1000);
            ++compared;
            QTest::keyClick(show, Qt::Key_Right);
        }
        if (!show->Ended())
            QTest::keyClick(show, Qt::Key_Escape);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        pres->Close();
    }
    EXPECT_GT(compared, 0) << "no deck of the corpus was shown";
}
