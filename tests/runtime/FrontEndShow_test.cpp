// `grenlow show` and `grenlow offline` on a small deck, with the add-in registered in a private list.
#include "RuntimeTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace rttest;

namespace {
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs the front end binary with `--config-dir` appended, so every run reads and writes the test's
// private registration list; `arguments` is taken by value so the caller's list is left as it was.
// A run that has not finished within 120000 ms fails the test through EXPECT, but the outcome is
// still returned and checked by the caller.
Outcome Grenlow(const QString& config, QStringList arguments)
{
    arguments << QStringLiteral("--config-dir") << config;
    QProcess p;
    p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
    p.setArguments(arguments);
    p.start();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Two slides that advance after one second each; slide 2 shows row 2 of a text file.
QString SmallDeck(ShowDeck& d)
{
    // Row 1 of the file holds "first" and row 2 "second"; the slide 2 field reads row 2, and the
    // expected show output for slide 2 carries "second".
    d.Data("a.txt", Column({"first", "second"}));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1))->SetName(QStringLiteral("One"));
    d.AddText(2, TextField("001", "Name", 2))->SetName(QStringLiteral("Two"));
    for (int s = 1; s <= 2; ++s) {
        d.Slide(s)->SlideShowTransition()->SetAdvanceOnTime(true);
        // Each of the two slides advances after 0.2 seconds, so a 20-second show has ample time to
        // reach "show ended".
        d.Slide(s)->SlideShowTransition()->SetAdvanceTime(0.2);
    }
    // The binary reads the deck from disk, so every change made through `d` must be saved before
    // the path is handed to it.
    d.pres->Save();
    return d.dir.file("deck.pptx");
}
} // namespace

TEST(FrontEndRuntime, ShowPrintsEachSlideAndOfflineSavesTheCopy)
{
    ShowDeck d(2);
    const QString deck = SmallDeck(d);
    const QString config = d.dir.file("config");
    // Every later command in this test depends on this registration succeeding in the same config
    // directory.
    ASSERT_EQ(Grenlow(config, {QStringLiteral("register")}).status, 0);

    // `--seconds` caps how long the show may run; `--print-each-slide` prints a "slide N" line,
    // followed by lines of tab-separated fields, each time a slide is shown.
    const Outcome show = Grenlow(config, {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("20"),
                                      QStringLiteral("--print-each-slide")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 1\n1\tOne\t2\tfirst\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 2\n2\tTwo\t2\tsecond\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("show ended")));

    const QString out = d.dir.file("offline.pptx");
    const Outcome offline = Grenlow(config, {QStringLiteral("offline"), deck, QStringLiteral("--out"), out});
    ASSERT_EQ(offline.status, 0) << offline.err.toStdString();
    auto app = pptx::ApplicationImpl::Create();
    const auto copy = app->Presentations()->Open(out);
    ASSERT_EQ(copy->Slides()->Count(), 2);
    EXPECT_EQ(copy->Slides()->Item(2)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("second"));
    // The copy keeps no presentation-level tags, and the filled shape loses its column tag, while
    // its text stays as the value it showed.
    EXPECT_EQ(copy->Tags()->Count(), 0);
    EXPECT_TRUE(copy->Slides()->Item(2)->Shapes()->Item(1)->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")).isEmpty());
}

namespace {
// A deck with a ticker, pages, a slide the author hid, a picture named by a value and a chart.
QString MixedDeck(ShowDeck& d)
{
    // The expected texts below show the four records reading "r1" to "r4".
    d.Data("a.txt", Column(Rows(4)));
    d.Data("pics.txt", Column({"p1"}));
    d.Connection("001", "a.txt");
    d.Connection("002", "pics.txt");
    // Slide 1: a ticker over 4 records on rows 1 and 2 (3 steps).
    d.AddText(1, TextField("001", "Name", 1))->SetName(QStringLiteral("Tick1"));
    d.AddText(1, TextField("001", "Name", 2))->SetName(QStringLiteral("Tick2"));
    // A ticker of 2 rows over 4 records gives 3 positions (r1/r2, r2/r3, r3/r4), and the 300 comes
    // back as an advance time of 0.3 seconds on each step slide.
    d.Scroll(1, 1, 1, 300);
    // Slide 2: pages of 3 rows over the same 4 records (2 pages).
    for (int row = 1; row <= 3; ++row)
        d.AddText(2, TextField("001", "Name", row))->SetName(QStringLiteral("Page%1").arg(row));
    // Pages of 3 rows over 4 records give 2 pages: r1 to r3, then r4 alone.
    d.Scroll(2, 1, 3, 300);
    // Slide 3: hidden by the author.
    d.AddText(3, TextField("001", "Name", 4))->SetName(QStringLiteral("Hidden"));
    d.Slide(3)->SlideShowTransition()->SetHidden(true);
    // Slide 4: a picture whose file the value names.
    d.MakePicture(QStringLiteral("p1.png"));
    d.NewLinkedPicture(4, QStringLiteral("p0.png"),
                       {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Name"},
                        {"KELBRIN COLUMN ROW", "1"}, {"KELBRIN COLUMN OBJECT FOLDER", d.dir.path()},
                        {"KELBRIN COLUMN OBJECT EXTESION", "png"}});
    // Slide 5: a chart of every record.
    d.NewChart(5, Graph("001"));
    d.pres->Save();
    return d.dir.file("deck.pptx");
}

// Checks for any tag whose name starts with the system's prefix, first on the presentation, then
// on each slide, then on each shape of that slide, and stops at the first match.
bool AnyTagOfTheSystem(host::Presentation& pres)
{
    auto any = [](host::Tags& tags) {
        for (int i = 1; i <= tags.Count(); ++i)
            if (tags.Name(i).startsWith(QStringLiteral("KELBRIN")))
                return true;
        return false;
    };
    if (any(*pres.Tags()))
        return true;
    for (int s = 1; s <= pres.Slides()->Count(); ++s) {
        if (any(*pres.Slides()->Item(s)->Tags()))
            return true;
        for (int j = 1; j <= pres.Slides()->Item(s)->Shapes()->Count(); ++j)
            if (any(*pres.Slides()->Item(s)->Shapes()->Item(j)->Tags()))
                return true;
    }
    return false;
}
} // namespace

TEST(FrontEndRuntime, ShowAndOfflineOfAMixedDeck)
{
    ShowDeck d(5);
    const QString deck = MixedDeck(d);
    const QString config = d.dir.file("config");
    ASSERT_EQ(Grenlow(config, {QStringLiteral("register")}).status, 0);

    // The deck has no timings: --advance moves the show on, past the hidden slide, to its end.
    const Outcome show = Grenlow(config, {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("30"),
                                      QStringLiteral("--advance"), QStringLiteral("0.4"), QStringLiteral("--print-each-slide")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 1\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 5\n"))) << show.out.toStdString();
    EXPECT_FALSE(show.out.contains(QStringLiteral("slide 3\n"))) << show.out.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("show ended")));

    const QString out = d.dir.file("offline.pptx");
    const Outcome offline = Grenlow(config, {QStringLiteral("offline"), deck, QStringLiteral("--out"), out});
    ASSERT_EQ(offline.status, 0) << offline.err.toStdString();
    auto app = pptx::ApplicationImpl::Create();
    const auto copy = app->Presentations()->Open(out);
    const auto slides = copy->Slides();
    // 3 ticker steps + 2 pages + the hidden slide + the picture slide + the chart slide = 8 slides
    // in the copy.
    ASSERT_EQ(slides->Count(), 3 + 2 + 1 + 1 + 1);
    auto text = [&](int slide, int shape) { return slides->Item(slide)->Shapes()->Item(shape)->TextFrame()->TextRange()->Text(); };
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(text(step, 1), QStringLiteral("r%1").arg(step));
        EXPECT_EQ(text(step, 2), QStringLiteral("r%1").arg(step + 1));
        EXPECT_DOUBLE_EQ(slides->Item(step)->SlideShowTransition()->AdvanceTime(), 0.3);
    }
    EXPECT_EQ(text(4, 1), QStringLiteral("r1"));
    // On the second page, row 1 shows r4 and row 2, which has no record, is filled with a single
    // space rather than left empty.
    EXPECT_EQ(text(5, 1), QStringLiteral("r4"));
    EXPECT_EQ(text(5, 2), QStringLiteral(" "));
    // The author-hidden slide stays hidden in the copy but is still filled, here with record 4.
    EXPECT_TRUE(slides->Item(6)->SlideShowTransition()->Hidden());
    EXPECT_EQ(text(6, 1), QStringLiteral("r4"));
    EXPECT_EQ(slides->Item(7)->Shapes()->Item(1)->Type(), host::msoPicture);
    // The chart slide ends with exactly one shape.
    EXPECT_EQ(slides->Item(8)->Shapes()->Count(), 1);
    EXPECT_FALSE(AnyTagOfTheSystem(*copy));
    EXPECT_TRUE(offline.out.contains(QStringLiteral("Off-line copy saved as ")));

    // A job that fails exits non-zero and leaves no copy.
    ASSERT_TRUE(QFile::remove(d.dir.file("pics.txt")));
    const QString failed = d.dir.file("failed.pptx");
    const Outcome broken = Grenlow(config, {QStringLiteral("offline"), deck, QStringLiteral("--out"), failed});
    EXPECT_NE(broken.status, 0) << broken.out.toStdString();
    // A failed job must not leave a partial copy at `--out`.
    EXPECT_FALSE(QFileInfo::exists(failed));
    EXPECT_TRUE(broken.err.contains(QStringLiteral("off-line"))) << broken.err.toStdString();
}

namespace {
// The slides `grenlow show --print-each-slide` printed, in order.
QStringList SlidesPrinted(const QString& out)
{
    // Keeps only the text after "slide ", so a line "slide 2" yields "2"; the data lines that
    // follow each slide line are skipped.
    QStringList slides;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("slide ")))
            slides << line.mid(6);
    return slides;
}
} // namespace

// A signage deck that loops at a kiosk goes round and round until the time is up; a deck moved by
// hand stays on its first slide; one without a slide to show is refused.
TEST(FrontEndRuntime, ShowFollowsTheDecksShowSettings)
{
    ShowDeck d(3);
    const QString deck = SmallDeck(d); // slides 1 and 2 move on after 0.2 s
    // Slide 3 is hidden and the show type set to kiosk, so the looping show should cycle through
    // slides 1 and 2 only.
    d.Slide(3)->SlideShowTransition()->SetHidden(true);
    d.pres->SlideShowSettings()->SetShowType(host::ppShowTypeKiosk);
    d.pres->Save();
    const QString config = d.dir.file("config");
    ASSERT_EQ(Grenlow(config, {QStringLiteral("register")}).status, 0);

    QElapsedTimer clock;
    clock.start();
    Outcome show = Grenlow(config, {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("2"),
                                    QStringLiteral("--print-each-slide")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    // At 0.2 s a slide, a 2-second loop prints about 10 slides; the test asks for at least 5,
    // alternating 1, 2, 1, 2 and starting at 1.
    EXPECT_GE(clock.elapsed(), 2000) << "a looping show runs until the time is up";
    const QStringList slides = SlidesPrinted(show.out);
    ASSERT_GE(slides.size(), 5) << show.out.toStdString();
    for (int i = 0; i < slides.size(); ++i)
        EXPECT_EQ(slides[i], i % 2 ? QStringLiteral("2") : QStringLiteral("1")) << i;
    EXPECT_TRUE(show.out.contains(QStringLiteral("slide 2\n2\tTwo\t2\tsecond\n"))) << show.out.toStdString();
    // The end message must be the last output, after every slide line.
    EXPECT_TRUE(show.out.endsWith(QStringLiteral("show ended\n")));

    // By hand only: the timings are not used, and nobody moves the show.
    d.pres->SlideShowSettings()->SetShowType(host::ppShowTypeSpeaker);
    // With manual advance the 0.2 s timings are ignored, so within 1 second only slide 1 is
    // printed.
    d.pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowManualAdvance);
    d.pres->Save();
    show = Grenlow(config, {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("1"),
                            QStringLiteral("--print-each-slide")});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_EQ(SlidesPrinted(show.out), QStringList{QStringLiteral("1")});

    // Once all three slides are hidden, the show is refused with exit status 1 before any slide is
    // printed.
    for (int s = 1; s <= 3; ++s)
        d.Slide(s)->SlideShowTransition()->SetHidden(true);
    d.pres->Save();
    show = Grenlow(config, {QStringLiteral("show"), deck});
    EXPECT_EQ(show.status, 1);
    EXPECT_TRUE(show.err.contains(QStringLiteral("has no slide to show"))) << show.err.toStdString();
}
