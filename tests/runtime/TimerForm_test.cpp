// The timer form during a show: refresh of the shown and next slides, scrolling, hiding slides
// without data, clocks, linked-file polling and the error rules of the ticks. Ticks are fired
// directly; the clock is scripted.
#include "RuntimeTestSupport.h"

#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modGlobalFunctions.h"

#include "support/LogSupport.h"

#include <QDir>
#include <QSet>

using namespace rttest;

namespace {
QString ReadText(const QString& path) { return QString::fromUtf8(testsupport::ReadFile(path)); }

} // namespace

TEST(TimerForm, StartFillsEverySlideAndTheTickRefreshesShownAndNext)
{
    ShowDeck d(3);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    for (int s = 1; s <= 3; ++s)
        d.AddText(s, TextField("001", "Name", s));
    d.Start();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("r1"));
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("r2"));
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("r3"));
    EXPECT_FALSE(d.Form().Scrolling());
    EXPECT_EQ(d.Form().tmrData().Interval(), 1000);
    EXPECT_FALSE(d.Form().tmrConnections().Enabled());

    // New data: the tick reads the file again and refreshes slides 1 and 2, not 3.
    d.Data("a.txt", Column({"n1", "n2", "n3"}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("n2"));
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("r3"));

    // Slide 3 comes up before the next tick: it shows the records that read brought, without a
    // read of its own, so a fast show never brings up the values of the tick before.
    d.Data("a.txt", Column({"m1", "m2", "m3"}));
    Touch(d.dir.file("a.txt"), 20);
    d.window->View()->GotoSlide(3);
    d.runtime->SlideShowNextSlide(d.window);
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("n3"));
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
}

// The show keeps its connections by number: a shape's number and its connection tag's meet whether
// or not they are written with leading zeros, for the values and for the scrolling alike.
TEST(TimerForm, ConnectionNumbersMeetWithOrWithoutLeadingZeros)
{
    struct Case { const char* connectionTag; const char* shapeTag; };
    for (const Case c : {Case{"001", "1"}, Case{"1", "001"}, Case{"07", "007"}}) {
        SCOPED_TRACE(std::string(c.connectionTag) + " " + c.shapeTag);
        const int number = QString::fromLatin1(c.shapeTag).toInt();
        ShowDeck d(1);
        LogFolder logs(d.dir.path());
        d.Data("a.txt", Column(Rows(3)));
        d.Connection(QLatin1String(c.connectionTag), "a.txt");
        d.AddText(1, TextField(QLatin1String(c.shapeTag), "Name", 1));
        d.Scroll(1, number, 1, 1000);
        d.Start();
        // The values are the connection's, and the rows move on.
        QSet<QString> shown{d.Text(1, 1)};
        for (int tick = 0; tick < 4; ++tick) {
            d.Form().tmrData().Fire();
            shown.insert(d.Text(1, 1));
        }
        EXPECT_GE(shown.size(), 2);
        EXPECT_TRUE(shown.subtract({"r1", "r2", "r3"}).isEmpty()) << shown.values().join(u'|').toStdString();
        EXPECT_TRUE(testsupport::ErrorLogLines().isEmpty()) << testsupport::ErrorLogLines().join(u'|').toStdString();
    }
}

TEST(TimerForm, ScrollingStepsAndWraps)
{
    struct Case {
        const char* name;
        int records;
        int step;
        int shapes;
        std::vector<QStringList> pages; // distinct successive contents of the shapes
    };
    const Case cases[] = {
        {"ticker", 10, 1, 3,
         {{"r1", "r2", "r3"}, {"r2", "r3", "r4"}, {"r3", "r4", "r5"}, {"r4", "r5", "r6"}, {"r5", "r6", "r7"},
          {"r6", "r7", "r8"}, {"r7", "r8", "r9"}, {"r8", "r9", "r10"}, {"r9", "r10", "r1"}, {"r10", "r1", "r2"},
          {"r1", "r2", "r3"}}},
        {"paging", 12, 5, 5,
         {{"r1", "r2", "r3", "r4", "r5"}, {"r6", "r7", "r8", "r9", "r10"}, {"r11", "r12", " ", " ", " "},
          {"r1", "r2", "r3", "r4", "r5"}}},
        {"all rows fit", 4, 5, 5, {{"r1", "r2", "r3", "r4", " "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDeck d(1);
        d.Data("a.txt", Column(Rows(c.records)));
        d.Connection("001", "a.txt");
        for (int row = 1; row <= c.shapes; ++row)
            d.AddText(1, TextField("001", "Name", row));
        d.Scroll(1, 1, c.step, 2000);
        d.Start();
        EXPECT_TRUE(d.Form().Scrolling());
        EXPECT_EQ(d.Form().tmrData().Interval(), 1000);

        auto shown = [&] {
            QStringList texts;
            for (int z = c.shapes; z >= 1; --z) // the first row is the backmost shape
                texts << d.Text(1, c.shapes - z + 1);
            return texts;
        };
        std::vector<QStringList> seen{shown()};
        for (int tick = 0; tick < 2 * static_cast<int>(c.pages.size()) + 2; ++tick) {
            d.Form().tmrData().Fire();
            if (shown() != seen.back())
                seen.push_back(shown());
        }
        seen.resize(std::min(seen.size(), c.pages.size()));
        EXPECT_EQ(seen, c.pages);
    }
}

TEST(TimerForm, SlideWithoutDataIsHiddenAndComesBackWithItsData)
{
    ShowDeck d(3);
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.Scroll(1, 1, 1, 5000); // some shape scrolls: the two-timer mode revisits hidden slides
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("001", "Name", 4));
    d.SlideTag(3, "KELBRIN SLIDE PROPERTIES", "0\t0\t");
    d.AddText(3, TextField("001", "Name", 4));
    d.Start();
    EXPECT_TRUE(d.Slide(2)->SlideShowTransition()->Hidden());
    EXPECT_FALSE(d.Slide(3)->SlideShowTransition()->Hidden()); // not set to hide
    EXPECT_EQ(d.Text(2, 1), QStringLiteral(" "));

    d.Data("a.txt", Column(Rows(4)));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrConnections().Fire();
    EXPECT_FALSE(d.Slide(2)->SlideShowTransition()->Hidden());
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("r4"));
}

TEST(TimerForm, TheShownSlideHiddenForLackOfDataMovesTheShowOn)
{
    ShowDeck d(2);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(1, TextField("001", "Name", 1));
    d.Start();
    ASSERT_EQ(d.window->View()->CurrentShowPosition(), 1);
    d.Data("a.txt", Column({}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_TRUE(d.Slide(1)->SlideShowTransition()->Hidden());
    EXPECT_EQ(d.window->View()->CurrentShowPosition(), 2);
}

TEST(TimerForm, ClocksTickOncePerSecond)
{
    vb::ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 100)));
    ShowDeck d(2);
    d.AddText(1, Clock("Long Time"));
    d.AddText(2, Clock("Long Time"));
    d.Start();
    ASSERT_TRUE(d.Form().tmrClock().Enabled());
    EXPECT_EQ(d.Form().tmrClock().Interval(), 50);
    d.Form().tmrClock().Fire();
    const QString first = grenlow::GetValueClock(QStringLiteral("Long Time"), grenlow::DisplayType::Value, clock.Current());
    EXPECT_EQ(d.Text(1, 1), first);
    EXPECT_EQ(d.Text(2, 1), first); // the next visible slide too

    // Within the same second nothing is written again.
    d.Slide(1)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("x"));
    clock.Advance(300);
    d.Form().tmrClock().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("x"));

    clock.Advance(1000);
    d.Form().tmrClock().Fire();
    EXPECT_EQ(d.Text(1, 1), grenlow::GetValueClock(QStringLiteral("Long Time"), grenlow::DisplayType::Value, clock.Current()));
    EXPECT_NE(d.Text(1, 1), first);
}

TEST(TimerForm, LinksAreUpdatedWhenAWatchedFileChanges)
{
    ShowDeck d(1);
    LogFolder logs(d.dir.path());
    grenlow::DebugLogEnabled = true;
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "0\t1\t");
    d.AddLinkedPicture(1, "p.png");
    d.Start();
    ASSERT_TRUE(d.Form().tmrRefreshLinkedObjects().Enabled());
    EXPECT_EQ(d.Form().tmrRefreshLinkedObjects().Interval(), 2500);

    auto updates = [&] { return ReadText(d.dir.file("GL2003.dbg")).count(QStringLiteral("Refresh linked object: ")); };
    d.Form().tmrRefreshLinkedObjects().Fire(); // the first tick always updates
    EXPECT_EQ(updates(), 1);
    d.Form().tmrRefreshLinkedObjects().Fire();
    EXPECT_EQ(updates(), 1);
    Touch(d.dir.file("p.png"), 30);
    d.Form().tmrRefreshLinkedObjects().Fire();
    EXPECT_EQ(updates(), 2);
    EXPECT_TRUE(d.Form().LinkedOLEObjects().value(1).startsWith(d.dir.file("p.png") + u'\t'));
}

TEST(TimerForm, RequeryFailureIsLoggedAndTheTickGoesOn)
{
    ShowDeck d(1);
    LogFolder logs(d.dir.path());
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.Start();
    d.session->InSlideShow = true;
    ASSERT_TRUE(QFile::remove(d.dir.file("a.txt")));
    d.Form().tmrData().Fire();
    const QString log = ReadText(d.dir.file("errors.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral(" (%1-").arg(vb::OwnError(7)))) << log.toStdString();
    EXPECT_TRUE(d.Form().tmrData().Enabled());
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("r1")); // the refresh still ran, from memory
}

TEST(TimerForm, AFailingRecordIsLoggedOnceAndTheRestOfTheShowKeepsRefreshing)
{
    struct Case {
        const char* name;
        bool removeShape; // else: the record names a connection without a tag
    };
    for (const Case c : {Case{"shape removed during the show", true}, Case{"connection without a tag", false}}) {
        SCOPED_TRACE(c.name);
        ShowDeck d(1);
        LogFolder logs(d.dir.path());
        d.Data("a.txt", Column(Rows(2)));
        d.Connection("001", "a.txt");
        d.AddText(1, TextField("001", "Name", 1));                            // z 1
        d.AddText(1, Clock("Long Time"));                                     // z 2
        d.AddText(1, TextField(c.removeShape ? "001" : "2", "Name", 2));      // z 3: the failing record
        d.session->InSlideShow = true;
        d.Start();
        if (c.removeShape)
            d.Slide(1)->Shapes()->Item(3)->Delete();
        d.Data("a.txt", Column({"n1", "n2"}));
        Touch(d.dir.file("a.txt"), 10);
        d.Form().tmrData().Fire();
        d.Form().tmrData().Fire();
        EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
        EXPECT_TRUE(d.Form().tmrData().Enabled());
        EXPECT_TRUE(d.Form().tmrClock().Enabled());
        const QStringList log = testsupport::ErrorLogLines();
        ASSERT_EQ(log.size(), 1) << log.join(u'|').toStdString();
        // The line names the connection by its number, in three digits.
        EXPECT_TRUE(log[0].contains(QStringLiteral("Connection %1, slide 1, shape 3: ")
                                        .arg(c.removeShape ? QStringLiteral("001") : QStringLiteral("002"))))
            << log[0].toStdString();
    }
}

TEST(TimerForm, NextSlideResetsTheWaitsAndReleaseStopsEverything)
{
    ShowDeck d(2);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    d.AddText(2, TextField("001", "Name", 1));
    d.Scroll(2, 1, 1, 5000);
    d.Start();
    auto record = (*d.runtime->ShapesInfo()[2])[0];
    record->ScrollTotalWaited = 4000;
    d.runtime->SlideShowNextSlide(d.window); // slide 1 shown: slide 2 becomes current
    EXPECT_EQ(d.Form().CurrentSlide(), 2);
    EXPECT_EQ(record->ScrollTotalWaited, 0);

    auto form = d.runtime->TimerForm();
    d.runtime.reset();
    EXPECT_FALSE(form->tmrData().Enabled() || form->tmrConnections().Enabled() || form->tmrClock().Enabled());
}

// Slides that change faster than the refresh interval never postpone the refresh: a timer that
// stays on keeps its countdown.
TEST(TimerForm, SlideChangesKeepTheRefreshCountdown)
{
    ShowDeck d(3);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    for (int s = 1; s <= 3; ++s)
        d.AddText(s, TextField("001", "Name", s));
    d.Scroll(3, 1, 1, 500); // the two-timer mode: both refresh timers run
    d.Start();
    ASSERT_TRUE(d.Form().tmrData().Ticking());
    ASSERT_TRUE(d.Form().tmrConnections().Ticking());
    const int dataStarts = d.Form().tmrData().Starts();
    const int connectionStarts = d.Form().tmrConnections().Starts();
    for (int i = 0; i < 6; ++i) {
        d.window->View()->GotoSlide(i % 3 + 1);
        d.runtime->SlideShowNextSlide(d.window);
    }
    EXPECT_EQ(d.Form().tmrData().Starts(), dataStarts);
    EXPECT_EQ(d.Form().tmrConnections().Starts(), connectionStarts);
    EXPECT_TRUE(d.Form().tmrData().Ticking());
}

// A source that goes away keeps its last values on screen and its slides shown; the failure is
// logged once for the outage; once the source answers again its shapes refresh.
TEST(TimerForm, DataOutageKeepsTheLastValuesAndEndsWhenTheSourceAnswers)
{
    for (const bool scrolling : {false, true}) {
        SCOPED_TRACE(scrolling ? "two timers" : "one timer");
        ShowDeck d(2);
        LogFolder logs(d.dir.path());
        d.Data("a.txt", Column(Rows(2)));
        d.Connection("001", "a.txt");
        d.AddText(1, TextField("001", "Name", 1));
        d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
        d.AddText(2, TextField("001", "Name", 2));
        if (scrolling)
            d.Scroll(1, 1, 1, 60000);
        d.session->InSlideShow = true;
        d.Start();
        auto tick = [&] {
            d.Form().tmrData().Fire();
            if (scrolling)
                d.Form().tmrConnections().Fire();
        };
        ASSERT_TRUE(QFile::remove(d.dir.file("a.txt")));
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(d.Text(1, 1), QStringLiteral("r1"));
        EXPECT_EQ(d.Text(2, 1), QStringLiteral("r2"));
        EXPECT_FALSE(d.Slide(2)->SlideShowTransition()->Hidden());
        EXPECT_TRUE(d.Form().ConnectionsDown()[1]);
        EXPECT_EQ(testsupport::ErrorLogLines().join(u'\n').count(QStringLiteral("Error requerying file")), 1);

        d.Data("a.txt", Column({"n1", "n2"}));
        Touch(d.dir.file("a.txt"), 20);
        tick();
        tick();
        EXPECT_FALSE(d.Form().ConnectionsDown()[1]);
        EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
        EXPECT_EQ(d.Text(2, 1), QStringLiteral("n2"));
        d.session->InSlideShow = false;
    }
}

// Hidden for lack of data and back with it, in both timer modes; a refresh rate of 0 gives the
// connections timer a tick too.
TEST(TimerForm, HiddenSlidesComeBackInBothModes)
{
    for (const bool scrolling : {false, true}) {
        SCOPED_TRACE(scrolling ? "two timers" : "one timer");
        ShowDeck d(3);
        d.Data("a.txt", Column(Rows(2)));
        d.Connection("001", "a.txt");
        d.AddText(1, TextField("001", "Name", 1));
        if (scrolling)
            d.Scroll(1, 1, 1, 5000);
        d.SlideTag(3, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
        d.AddText(3, TextField("001", "Name", 4));
        d.Start();
        ASSERT_TRUE(d.Slide(3)->SlideShowTransition()->Hidden());
        d.Data("a.txt", Column(Rows(4)));
        Touch(d.dir.file("a.txt"), 10);
        d.Form().tmrData().Fire();
        if (scrolling) {
            EXPECT_EQ(d.Form().tmrConnections().Interval(), 1000);
            d.Form().tmrConnections().Fire();
        }
        EXPECT_FALSE(d.Slide(3)->SlideShowTransition()->Hidden());
        EXPECT_EQ(d.Text(3, 1), QStringLiteral("r4"));
    }
}

// Pages beside a ticker on one slide: each connection steps and wraps on its own, and no shape stays
// blank.
TEST(TimerForm, PagesBesideATickerWrapEachOnItsOwn)
{
    ShowDeck d(1);
    d.Data("a.txt", Column(Rows(5)));
    d.Data("b.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    d.Connection("002", "b.txt");
    d.AddText(1, TextField("001", "Name", 1)); // pages of 2 every 2 s
    d.AddText(1, TextField("001", "Name", 2));
    d.AddText(1, TextField("002", "Name", 1)); // a ticker every 2 s
    d.Scroll(1, 1, 2, 2000);
    d.Scroll(1, 2, 1, 2000);
    d.Start();
    std::vector<QStringList> seen;
    for (int i = 0; i < 7; ++i) {
        seen.push_back({d.Text(1, 1), d.Text(1, 2), d.Text(1, 3)});
        d.Form().tmrData().Fire(); // ticks of 1 s: every second one steps
        d.Form().tmrData().Fire();
    }
    const std::vector<QStringList> expected = {{"r1", "r2", "r1"}, {"r3", "r4", "r2"}, {"r5", " ", "r3"},
                                               {"r1", "r2", "r1"}, {"r3", "r4", "r2"}, {"r5", " ", "r3"},
                                               {"r1", "r2", "r1"}};
    EXPECT_EQ(seen, expected);
}

// The ticks keep the saved mark as it was before their own writes.
TEST(TimerForm, TicksKeepTheSavedMarkAsTheyFoundIt)
{
    ShowDeck d(1);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.pres->Save();
    ASSERT_TRUE(d.pres->Saved());
    d.session->SavedAtShowBegin = true;
    d.Start();
    EXPECT_TRUE(d.pres->Saved()) << "the first refresh wrote r1";

    d.Data("a.txt", Column({"n1"}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
    EXPECT_TRUE(d.pres->Saved());

    // The user changes the deck during the show: no tick marks it saved again.
    d.Slide(1)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 0, 0, 10, 10);
    ASSERT_FALSE(d.pres->Saved());
    d.Data("a.txt", Column({"m1"}));
    Touch(d.dir.file("a.txt"), 20);
    d.Form().tmrData().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("m1"));
    EXPECT_FALSE(d.pres->Saved());
}

// A linked object's path is compared exactly as stored (paths are case-sensitive): an unchanged path
// with lower-case letters is set once, not at every tick.
TEST(TimerForm, AnUnchangedLinkIsNotSetAgain)
{
    ShowDeck d(1);
    LogFolder logs(d.dir.path());
    grenlow::DebugLogEnabled = true;
    d.Data("pics.txt", Column({"picture"}));
    d.Connection("001", "pics.txt");
    d.MakePicture(QStringLiteral("picture.png"));
    d.NewLinkedPicture(1, QStringLiteral("start.png"),
                       {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"}, {"KELBRIN COLUMN COLUMNNAME", "Name"},
                        {"KELBRIN COLUMN ROW", "1"}, {"KELBRIN COLUMN OBJECT FOLDER", d.dir.path()},
                        {"KELBRIN COLUMN OBJECT EXTESION", "png"}});
    d.Start();
    for (int i = 0; i < 3; ++i)
        d.Form().tmrData().Fire();
    const QString trace = ReadText(d.dir.file("GL2003.dbg"));
    EXPECT_EQ(trace.count(QStringLiteral(":Value:") + d.dir.file("picture.png")), 1) << trace.toStdString();
    EXPECT_EQ(d.Slide(1)->Shapes()->Item(1)->LinkFormat()->SourceFullName(), d.dir.file("picture.png"));
}
