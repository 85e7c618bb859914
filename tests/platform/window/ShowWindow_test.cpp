// The show on screen as a person runs it from the main window: F5 and Shift+F5, a deck with nothing
// to show, a slide-show file that starts its show when opened, the end screen after the last slide,
// a looping show and a kiosk show that takes no hand.
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "WindowTestSupport.h"
#include "support/WidgetSupport.h"

#include "platform/vb/VbError.h"

#include <QListWidget>
#include <QTest>

using namespace windowtest;
using hostwindow::MainWindow;
using hostwindow::ShowWindow;

namespace {

struct ShowEvents : host::ApplicationEvents {
    QStringList events;
    void SlideShowBegin(const std::shared_ptr<host::SlideShowWindow>&) override { events << QStringLiteral("Begin"); }
    void SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& w) override
    {
        events << QString::number(w->View()->CurrentShowPosition());
    }
    void SlideShowEnd(const std::shared_ptr<host::Presentation>&) override { events << QStringLiteral("End"); }
};

// A deck of `slides` slides, each with its number as text, in a window; shows run windowed.
class ShowOnScreen : public ::testing::Test {
protected:
    explicit ShowOnScreen(int slides = 3) : deck(slides)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        for (int i = 1; i <= slides; ++i)
            deck.Text(i, QString::number(i), 40, 40, 300, 40);
        deck.app->Subscribe(events);
        window.warn = [this](const QString& text) { warnings << text; };
        window.SetShowWindowed(true);
        EXPECT_TRUE(testsupport::ShowActive(window));
        window.Refresh();
    }
    ~ShowOnScreen() override
    {
        if (ShowWindow* show = window.CurrentShow())
            show->close();
        qunsetenv("XDG_CONFIG_HOME");
    }
    // Presses a key on the main window and returns the show it opened.
    ShowWindow* Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        return window.CurrentShow();
    }
    static int Shown(ShowWindow& show)
    {
        show.grab();
        return show.LastSlide();
    }

    testsupport::TempDir config;
    DrawingDeck deck;
    std::shared_ptr<ShowEvents> events = std::make_shared<ShowEvents>();
    MainWindow window{deck.app};
    QStringList warnings;
};

class EmptyDeck : public ShowOnScreen {
protected:
    EmptyDeck() : ShowOnScreen(0) {}
};

} // namespace

// After the last slide a show that does not loop ends on a black screen saying so; a click or a key
// leaves it. A show stopped with Escape closes at once.
TEST_F(ShowOnScreen, EndScreenAfterTheLastSlide)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        ShowWindow* show = Press(Qt::Key_F5);
        ASSERT_NE(show, nullptr);
        QPointer<ShowWindow> guard(show);
        EXPECT_EQ(Shown(*show), 1);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
        EXPECT_TRUE(show->Ended());
        ASSERT_TRUE(show->OnEndScreen());
        EXPECT_TRUE(show->isVisible());
        EXPECT_THROW(deck.pres->SlideShowWindow(), vb::VbError); // the host's show is over
        // White text at the top of a black screen.
        const QImage image = show->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect text = PaintedRect(image, qRgb(0, 0, 0));
        ASSERT_FALSE(text.isNull());
        EXPECT_LT(text.bottom(), image.height() / 4);
        EXPECT_GT(CountColour(image, Qt::white), 0);
        if (byKey)
            QTest::keyClick(show, Qt::Key_Space);
        else
            QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    }
    EXPECT_EQ(events->events.join(u','), QStringLiteral("Begin,1,2,3,End,Begin,1,2,3,End"));

    ShowWindow* show = Press(Qt::Key_F5);
    ASSERT_NE(show, nullptr);
    QTest::keyClick(show, Qt::Key_Escape);
    EXPECT_TRUE(show->Ended());
    EXPECT_FALSE(show->OnEndScreen());
    EXPECT_FALSE(show->isVisible());
    EXPECT_TRUE(warnings.isEmpty());
}

// A looping show starts again after its last slide, skipping the hidden first one each round.
TEST_F(ShowOnScreen, LoopingShowGoesRoundUntilEscape)
{
    deck.Slide(1)->SlideShowTransition()->SetHidden(true);
    deck.pres->SlideShowSettings()->SetLoopUntilStopped(true);
    ShowWindow* show = Press(Qt::Key_F5);
    ASSERT_NE(show, nullptr);
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        shown << QString::number(Shown(*show));
        QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
    }
    EXPECT_EQ(shown.join(u' '), QStringLiteral("2 3 2 3 2"));
    EXPECT_FALSE(show->Ended());
    QTest::keyClick(show, Qt::Key_Escape);
    EXPECT_TRUE(show->Ended());
    EXPECT_FALSE(show->OnEndScreen());
}

// A kiosk show moves on by its timings only: clicks and keys that would move it do nothing; Escape
// ends it.
TEST_F(ShowOnScreen, KioskShowTakesNoHandButEscape)
{
    deck.pres->SlideShowSettings()->SetShowType(host::ppShowTypeKiosk);
    for (int i = 1; i <= 3; ++i) {
        deck.Slide(i)->SlideShowTransition()->SetAdvanceOnTime(true);
        deck.Slide(i)->SlideShowTransition()->SetAdvanceTime(20);
    }
    window.SetShowWindowed(false);
    ShowWindow* show = Press(Qt::Key_F5);
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isFullScreen());
    QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
    QTest::mouseClick(show, Qt::RightButton, {}, show->rect().center());
    for (int key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_N, Qt::Key_End, Qt::Key_Left})
        QTest::keyClick(show, Qt::Key(key));
    EXPECT_EQ(Shown(*show), 1);
    auto* running = dynamic_cast<pptx::SlideShowWindowImpl*>(deck.pres->SlideShowWindow().get());
    ASSERT_NE(running, nullptr);
    for (int i = 0; i < 3; ++i)
        running->FireAdvance(); // the timings, round and round
    EXPECT_EQ(Shown(*show), 1);
    EXPECT_EQ(events->events.join(u','), QStringLiteral("Begin,1,2,3,1"));
    QTest::keyClick(show, Qt::Key_Escape);
    EXPECT_TRUE(show->Ended());
    EXPECT_FALSE(show->isVisible());
}

// Shift+F5 starts at the slide the window shows; at a hidden one, at the next shown after it.
TEST_F(ShowOnScreen, ShiftF5StartsAtTheCurrentSlide)
{
    deck.Slide(2)->SlideShowTransition()->SetHidden(true);
    window.Refresh();
    QListWidget& list = window.SlideList();
    for (int row : {2, 1}) {
        SCOPED_TRACE(row);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        window.Refresh();
        ShowWindow* show = Press(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(Shown(*show), 3);
        QTest::keyClick(show, Qt::Key_Escape);
    }
    ShowWindow* show = Press(Qt::Key_F5);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(Shown(*show), 1);
    QTest::keyClick(show, Qt::Key_Escape);
}

// F5 with nothing to show starts no show: the user is told, nobody hears of a show.
TEST_F(EmptyDeck, NothingToShow)
{
    EXPECT_EQ(Press(Qt::Key_F5), nullptr);
    EXPECT_EQ(Press(Qt::Key_F5, Qt::ShiftModifier), nullptr);
    EXPECT_EQ(warnings, QStringList({"There is no slide to show.", "There is no slide to show."}));
    EXPECT_TRUE(events->events.isEmpty());

    // Every slide hidden is the same.
    deck.pres->Slides()->Add(1, host::ppLayoutBlank)->SlideShowTransition()->SetHidden(true);
    window.Refresh();
    EXPECT_EQ(Press(Qt::Key_F5), nullptr);
    EXPECT_EQ(warnings.size(), 3);
    EXPECT_TRUE(events->events.isEmpty());
}

// A slide-show file opened from the File menu starts its show at once, full screen unless windowed;
// the same deck as a presentation file opens to be edited.
TEST_F(ShowOnScreen, SlideShowFileStartsItsShowWhenOpened)
{
    const QString ppsx = deck.dir.file(QStringLiteral("signage.ppsx"));
    const QString pptx = deck.dir.file(QStringLiteral("signage.pptx"));
    deck.pres->SaveCopyAs(ppsx);
    deck.pres->SaveCopyAs(pptx);
    deck.pres->Close();
    window.Refresh();
    QString chosen = pptx;
    window.askOpenFile = [&] { return chosen; };
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(window.CurrentShow(), nullptr);
    deck.app->ActivePresentation()->Close();
    chosen = ppsx;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ShowWindow* show = window.CurrentShow();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->Ended());
    EXPECT_EQ(Shown(*show), 1);
    EXPECT_EQ(deck.app->ActivePresentation()->Name(), QStringLiteral("signage.ppsx"));
    QTest::keyClick(show, Qt::Key_Escape);
    EXPECT_TRUE(warnings.isEmpty());
}
