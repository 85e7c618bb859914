// The runtime model built from a deck's tags: records, flags, opened connections and the timers'
// intervals, and the errors that end a build.
#include "RuntimeTestSupport.h"

#include "connections/clsConnection.h"
#include "model/clsPresentation.h"
#include "platform/vb/VbError.h"
#include "support/LogSupport.h"
#include "support/SqlSupport.h"

using namespace rttest;

TEST(RuntimeModel, RecordsAndFlagsFollowTheTags)
{
    ShowDeck d(2);
    d.Data("a.txt", Column(Rows(3)));
    d.Data("unused.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.Connection("005", "unused.txt"); // no shape uses it: not opened
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "1\t1\t");
    d.AddText(1, TextField("001", "Name", 2));           // z 1
    d.AddText(1, TextField("001", "Name", 0));           // z 2: row 0, no record
    d.AddText(1, Clock("Long Time"));                    // z 3
    d.AddText(1, Clock(""));                             // z 4: empty format, no record
    d.Slide(2)->Shapes()->AddOLEObject(10, 10, 100, 100, QStringLiteral("MSGraph.Chart"))->Tags()->Add(
        QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("4"));
    d.Slide(2)->Shapes()->Item(1)->Tags()->Add(QStringLiteral("KELBRIN COLUMN TAG"), QStringLiteral("002"));
    d.AddText(2, TextField("001", "Name", 3));
    const auto pic = d.AddLinkedPicture(1, "p.png");

    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    ASSERT_TRUE(rt.RuntimeReady());

    const auto& slides = rt.SlidesInfo();
    ASSERT_EQ(slides.size(), 3u);
    EXPECT_FALSE(slides[0]);
    EXPECT_TRUE(slides[1]->HideWhenNoData && slides[1]->RefreshLinkedObjects && slides[1]->HasClocks);
    EXPECT_TRUE(slides[1]->HasDataDefinitions);
    EXPECT_FALSE(slides[2]->HideWhenNoData || slides[2]->HasClocks);

    const auto shapes = rt.ShapesInfo();
    ASSERT_EQ(shapes[1]->size(), 1u);
    EXPECT_EQ((*shapes[1])[0]->Row, 2);
    EXPECT_EQ((*shapes[1])[0]->ScrollRow, 2);
    // Slide 2: the text (z 2) stands before the graph (z 1).
    ASSERT_EQ(shapes[2]->size(), 2u);
    EXPECT_EQ((*shapes[2])[0]->SourceType, grenlow::LinkKind::TextField);
    const auto& graph = *(*shapes[2])[1];
    EXPECT_EQ(graph.SourceType, grenlow::LinkKind::Graph);
    EXPECT_EQ(graph.Row, 1);
    EXPECT_TRUE(graph.Column.isEmpty());
    EXPECT_FALSE(graph.HasTextFrame);

    ASSERT_EQ(rt.ClocksInfo()[1]->size(), 1u);
    EXPECT_EQ((*rt.ClocksInfo()[1])[0]->DateFormat, QStringLiteral("Long Time"));
    EXPECT_TRUE(rt.AnyClocks());

    EXPECT_TRUE(rt.ConnectionUsed()[1] && rt.ConnectionUsed()[2]);
    EXPECT_FALSE(rt.ConnectionUsed()[5]);
    EXPECT_TRUE(rt.SlideConnections()[2][2]);
    EXPECT_FALSE(rt.SlideConnections()[1][2]);
    // Only "001" is opened: "002" has no tag, "005" is unused.
    EXPECT_EQ(rt.RuntimeConnections()->Numbers(), std::vector<int>{1});
    EXPECT_EQ(rt.MaxScrollRow()[1], 3);
    EXPECT_EQ(rt.MinRefreshRate(), 1000);
    EXPECT_EQ(rt.MinScrollTime(), -1);

    // The plain linked picture of a slide that refreshes linked objects is watched.
    EXPECT_EQ(rt.LinkedSources(), (QStringList{QString(), d.dir.file("p.png")}));
    EXPECT_EQ(pic->LinkFormat()->AutoUpdate(), host::ppUpdateOptionManual);
}

TEST(RuntimeModel, WithoutTheVersionTagNothingIsBuilt)
{
    ShowDeck d(1);
    d.pres->Tags()->Delete(QStringLiteral("KELBRIN VERSION"));
    d.AddText(1, TextField("001", "Name", 1));
    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    EXPECT_FALSE(rt.RuntimeReady());
    EXPECT_TRUE(rt.SlidesInfo().empty());
}

TEST(RuntimeModel, ScrollSettingsGiveTheSmallestScrollTime)
{
    ShowDeck d(2);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.AddText(2, TextField("001", "Name", 1));
    d.Scroll(1, 1, 1, 3000);
    d.Scroll(2, 1, 5, 2000);
    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    EXPECT_EQ(rt.MinScrollTime(), 2000);
    const auto shapes = rt.ShapesInfo();
    EXPECT_TRUE((*shapes[1])[0]->IsScrolling);
    EXPECT_EQ((*shapes[1])[0]->ScrollStep, 1);
    EXPECT_EQ((*shapes[2])[0]->ScrollStep, 5);
    EXPECT_EQ((*shapes[2])[0]->ScrollTime, 2000);
}

// Database connections set the data timer's pace by their smallest refresh rate, made positive; a
// rate of 0 (read at every chance) takes no part, so it never slows a ticker down to once a second.
TEST(RuntimeModel, RefreshRatesSetThePaceAndARateOfZeroTakesNoPart)
{
    struct Case {
        std::vector<int> rates;
        int ticker;           // scroll time of a ticker on slide 1; 0: nothing scrolls
        double minRefreshRate;
        int data;             // tmrData's interval
        int connections;      // tmrConnections' interval (two-timer mode), 0 when it is off
    };
    const Case cases[] = {
        {{5000, 2000}, 0, 2000, 2000, 0},
        {{-3000, 5000}, 0, 3000, 3000, 0},
        {{0, 5000}, 0, 5000, 5000, 0},
        {{0}, 0, 1000, 1000, 0},
        {{0, 5000}, 500, 5000, 500, 5000},
        {{0}, 500, 1000, 500, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rates) + " ticker " + std::to_string(c.ticker));
        ShowDeck d(1);
        testsupport::RunSql(d.dir.file("shop.db"), {"CREATE TABLE items (name TEXT)", "INSERT INTO items VALUES ('v1')"});
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            const QString number = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            d.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION") + number,
                                QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\tSELECT name FROM items\t*\t%1\t")
                                    .arg(c.rates[i]));
            d.AddText(1, TextField(number, "name", 1));
        }
        if (c.ticker > 0)
            d.Scroll(1, 1, 1, c.ticker);
        d.Start();
        EXPECT_EQ(d.runtime->MinRefreshRate(), c.minRefreshRate);
        EXPECT_EQ(d.Form().tmrData().Interval(), c.data);
        EXPECT_EQ(d.Form().tmrConnections().Enabled() ? d.Form().tmrConnections().Interval() : 0, c.connections);
    }
}

TEST(RuntimeModel, EachSlideScrollsItsConnectionsByItsOwnTags)
{
    ShowDeck d(2);
    d.Data("a.txt", Column(Rows(9)));
    for (const char* n : {"001", "002", "003"})
        d.Connection(QLatin1String(n), "a.txt");
    for (const char* n : {"001", "002", "003"})
        d.AddText(1, TextField(QLatin1String(n), "Name", 1));
    d.AddText(2, TextField("001", "Name", 1));
    d.Scroll(1, 1, 3, 4000);
    d.SlideTag(1, QStringLiteral("KELBRIN SCROLLSTEP2"), QStringLiteral("True\t2\t1500"));
    // A later tag of the same connection holds; a step of 0 would never move and counts as 1.
    d.SlideTag(1, QStringLiteral("KELBRIN SCROLLSTEP002"), QStringLiteral("True\t0\t2500"));
    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    ASSERT_TRUE(rt.RuntimeReady());

    struct Expected {
        int slide;
        int connection;
        bool scrolling;
        double step;
        double time;
    };
    const Expected expected[] = {
        {1, 1, true, 3, 4000},
        {1, 2, true, 1, 2500},
        {1, 3, false, 1, 0}, // no tag on this slide
        {2, 1, false, 1, 0}, // slide 1's tag is not slide 2's
    };
    const auto shapes = rt.ShapesInfo();
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::to_string(e.slide) + " " + std::to_string(e.connection));
        const auto& records = *shapes[static_cast<std::size_t>(e.slide)];
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const auto& r) { return r->Connection == e.connection; });
        ASSERT_NE(it, records.end());
        EXPECT_EQ((*it)->IsScrolling, e.scrolling);
        EXPECT_EQ((*it)->ScrollStep, e.step);
        EXPECT_EQ((*it)->ScrollTime, e.time);
    }
    EXPECT_EQ(rt.MinScrollTime(), 2500);
}

TEST(RuntimeModel, BuildFailuresEndAnOfflineBuildAndStopOnlyTheirPartOfAShow)
{
    struct Case {
        const char* name;
        const char* connectionNumber; // of the connection tag
        const char* shapeNumber;      // of the text field
        const char* file;             // written when not empty
        std::int32_t expected;        // raised by the off-line build
        bool connectionDown;          // the show keeps the connection, down
    };
    const Case cases[] = {
        {"connection number 1000", "1000", "001", "a.txt", vb::OwnError(14), false},
        {"shape connection not a number", "001", "abc", "a.txt", vb::OwnError(14), false},
        {"missing text file", "001", "001", "", vb::OwnError(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDeck d(1);
        LogFolder logs(d.dir.path());
        if (*c.file)
            d.Data(c.file, Column(Rows(1)));
        d.Connection(QLatin1String(c.connectionNumber), "a.txt");
        d.AddText(1, TextField(QLatin1String(c.shapeNumber), "Name", 1));
        d.AddText(1, Clock("Long Time"));
        {
            grenlow::clsRuntimeImpl rt(d.session);
            rt.OfflineBuild = true;
            try {
                rt.SetActivePresentation(d.pres);
                ADD_FAILURE() << "no error";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number(), c.expected);
                if (c.expected == vb::OwnError(14)) {
                    EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Error while opening presentation. \r\n")));
                }
            }
            EXPECT_FALSE(rt.RuntimeReady());
        }
        // A show goes on: the failure is logged once, the rest of the model is built.
        d.session->InSlideShow = true;
        grenlow::clsRuntimeImpl rt(d.session);
        EXPECT_NO_THROW(rt.SetActivePresentation(d.pres));
        d.session->InSlideShow = false;
        EXPECT_TRUE(rt.RuntimeReady());
        EXPECT_TRUE(rt.AnyClocks());
        const QString log = testsupport::ErrorLogLines().join(u'\n');
        EXPECT_EQ(log.count(QStringLiteral("-clsRuntime)")), 1) << log.toStdString();
        EXPECT_EQ(rt.ConnectionsDown()[1], c.connectionDown);
    }
}
