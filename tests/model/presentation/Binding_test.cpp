#include "PresentationTestSupport.h"

#include "connections/DoEvents.h"
#include "runtime/InstallRuntime.h"
#include "runtime/frmProgressMeterOpenPresentation.h"

using namespace grenlow;
using namespace prestest;

namespace {

// What a scripted opening meter went through; outlives the meter, which binding releases.
struct MeterRecord {
    int created = 0;
    QString title;
    bool shown = false;
    bool hiddenAtEnd = false;
    bool timerOffAtEnd = false;
    std::int32_t steps = 0;
    std::int32_t value = 0;
    QStringList status;
};

class ScriptedMeter : public frmProgressMeterOpenPresentation {
public:
    explicit ScriptedMeter(MeterRecord& r) : r_(r) { ++r_.created; }
    void SetVisible(bool visible) override { r_.shown = visible; }
    void SetTitle(const QString& title) override { r_.title = title; }
    void SetStatusText(const QString& text) override { r_.status << text; }
    void SetSteps(std::int32_t steps) override { r_.steps = steps; }
    std::int32_t Steps() const override { return r_.steps; }
    void SetNewStepValue(std::int32_t value) override { r_.value = std::min(value, r_.steps); }
    std::int32_t StepValue() const override { return r_.value; }
    void Start() override {}
    void ShowTopMost(std::int16_t flag) override { r_.shown = flag == 0; }
    void Hide() override { r_.hiddenAtEnd = true; }
    void SetRemainingTimerEnabled(bool enabled) override { r_.timerOffAtEnd = !enabled; }

private:
    MeterRecord& r_;
};

class Binding : public PresentationTest {
protected:
    void InstallMeter()
    {
        Neighbours::Instance().ProgressMeterOpenPresentation = [this] { return std::make_shared<ScriptedMeter>(meter); };
    }
    MeterRecord meter;
};

} // namespace

TEST_F(Binding, OpeningMeterOnlyForLargerDecksOfOurOwnOpenedThroughTheOpenEvent)
{
    struct Case {
        const char* what;
        bool version;
        bool showMeter;
        int slides;
        int connections;
        int created;
        bool shown;
        int steps;
    };
    const Case cases[] = {
        {"no version tag", false, true, 3, 0, 0, false, 0},
        {"new presentation", true, false, 3, 0, 0, false, 0},
        {"one slide, one connection", true, true, 1, 1, 1, false, 0},
        {"three slides", true, true, 3, 0, 1, true, 3},
        {"one slide, two connections", true, true, 1, 2, 1, true, 3},
    };
    for (const Case& c : cases) {
        meter = MeterRecord();
        InstallMeter();
        LinkedShapesDeck deck(c.slides);
        if (c.version)
            deck.Tag("KELBRIN VERSION", "1");
        for (int i = 1; i <= c.connections; ++i)
            deck.Tag(QStringLiteral("KELBRIN CONNECTION00%1").arg(i), PricesConnectionTag());
        auto p = deck.Bind(c.showMeter);

        EXPECT_EQ(meter.created, c.created) << c.what;
        EXPECT_EQ(meter.shown, c.shown) << c.what;
        EXPECT_EQ(meter.steps, c.steps) << c.what;
        EXPECT_EQ(p->Connections()->Count(), c.connections) << c.what;
        if (c.created) {
            EXPECT_EQ(meter.title, "Opening presentation") << c.what;
            EXPECT_TRUE(meter.hiddenAtEnd) << c.what;
            EXPECT_TRUE(meter.timerOffAtEnd) << c.what;
            EXPECT_EQ(meter.value, meter.steps) << c.what; // filling ends on a full bar
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Binding, MeterTellsWhichConnectionAndSlideIsWorkedOn)
{
    InstallMeter();
    LinkedShapesDeck deck(2);
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Bind(true);
    EXPECT_EQ(meter.status, QStringList({"Opening connection Prices", "\r\nPopulating slide 1", "\r\nPopulating slide 2"}));
}

TEST_F(Binding, TheRealMeterWindowServesAWholeOpening)
{
    LinkedShapesDeck deck(3);
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(3, "old", TextField("001", "Price", "1"));
    InstallRuntime();
    ASSERT_NE(std::dynamic_pointer_cast<frmProgressMeterOpenPresentationWindow>(
                  Neighbours::NewProgressMeterOpenPresentation()),
              nullptr);
    deck.Bind(true);
    EXPECT_EQ(TextOf(shape), "1,50");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Binding, ReadsEveryConnectionIntoMemoryAndFills)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION002", deck.MakeShop());
    auto price = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto name = deck.AddText(1, "", TextField("002", "name", "3"));
    auto p = deck.Bind();

    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001", "002"}));
    auto shop = p->Connections()->Item("002");
    EXPECT_TRUE(shop->DesignMode());
    EXPECT_EQ(shop->RecordCount(), 3.0);
    EXPECT_EQ(shop->ActivePresentationName(), deck.pres->FullName());
    EXPECT_EQ(TextOf(price), "1,50");
    EXPECT_EQ(TextOf(name), "Plum");
    // The database file is read once and closed again: it can be replaced while the deck is open.
    EXPECT_TRUE(QFile::remove(deck.dir.file("shop.db")));
    p->FillValues();
    EXPECT_EQ(TextOf(name), "Plum");
}

TEST_F(Binding, WhileAnOfflineCopyIsMadeThePresentationIsOnlyKept)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(1, "old", TextField("001", "Price", "1"));
    deck.session->CreatingOfflineCopy = true;
    auto p = deck.Bind(true);
    EXPECT_EQ(p->ActivePresentation(), deck.pres);
    EXPECT_EQ(p->Connections()->Count(), 0);
    EXPECT_EQ(TextOf(shape), "old");
}

TEST_F(Binding, DisplayTypeTagIsStoredButNotApplied)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN DISPLAYTYPE", "3");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto p = deck.Bind();
    EXPECT_EQ(p->DisplayType(), DisplayType::Column);
    EXPECT_EQ(deck.session->CurrentDisplayType, DisplayType::Value);
    EXPECT_EQ(TextOf(shape), "1,50");

    // The next save writes the stored type back, as the only display-type tag (on a deck of the add-in).
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN DISPLAYTYPE2", "5");
    p->SetDisplayType();
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN DISPLAYTYPE"], "3");
    EXPECT_EQ(TagMap(*deck.pres->Tags()).count("KELBRIN DISPLAYTYPE2"), 0u);
}

// A stored number outside the list shows nothing if ever applied, and the next save writes it
// back as it was read; a value that is no number is reported and leaves the type unchosen.
TEST_F(Binding, DisplayTypeNumbersOutsideTheListGoBackUnchanged)
{
    struct Case { const char* stored; const char* saved; };
    const Case cases[] = {{"7", "7"}, {"0", "0"}, {"-2", "-2"}, {"x", "0"}, {nullptr, "0"}};
    for (const Case& c : cases) {
        const char* what = c.stored ? c.stored : "no tag";
        LinkedShapesDeck deck;
        deck.Tag("KELBRIN VERSION", "1");
        if (c.stored)
            deck.Tag("KELBRIN DISPLAYTYPE", c.stored);
        auto p = deck.Bind();
        EXPECT_EQ(deck.session->CurrentDisplayType, DisplayType::Value) << what;
        p->SetDisplayType();
        EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN DISPLAYTYPE"], c.saved) << what;
    }
    EXPECT_EQ(BoxTexts(), QStringList({"Type mismatch"})); // "x" alone is reported
}

TEST_F(Binding, UnparsableConnectionIsReportedAndKept)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", "x");
    deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag());
    auto broken = deck.AddText(1, "keep", TextField("001", "Price", "1"));
    auto good = deck.AddText(1, "", TextField("002", "Price", "1"));
    auto p = deck.Bind();

    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("Error setting connection tag.")) << boxes.Boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.Boxes()[0].style, 48);
    EXPECT_EQ(boxes.Boxes()[0].title, ProductTitle());
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001", "002"}));
    EXPECT_EQ(TextOf(broken), "keep");
    EXPECT_EQ(TextOf(good), "1,50");
}

TEST_F(Binding, FailuresAreBoxedOutsideAShowAndLoggedDuringOne)
{
    // A display type that is no number: a foreign error; the walk goes on with the connection.
    for (bool inShow : {false, true}) {
        ResetLogFiles();
        QFile::remove(ErrorLogPath());
        LinkedShapesDeck deck;
        deck.session->InSlideShow = inShow;
        deck.Tag("KELBRIN DISPLAYTYPE", "abc");
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
        const size_t boxesBefore = boxes.Boxes().size();
        auto p = deck.Bind();
        EXPECT_EQ(p->Connections()->Count(), 1);
        if (!inShow) {
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1);
            EXPECT_FALSE(boxes.Boxes().back().text.startsWith("Error while opening presentation."));
            EXPECT_EQ(ErrorLogLines(), QStringList());
        } else {
            EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
            const QStringList lines = ErrorLogLines();
            ASSERT_EQ(lines.size(), 2); // the template's line break continues the line
            EXPECT_TRUE(lines[0].endsWith("Error while opening presentation. ")) << lines[0].toStdString();
            EXPECT_TRUE(lines[1].contains(QStringLiteral("(%1-").arg(vb::OwnError(14)))) << lines[1].toStdString();
        }
    }
}

// Before the add-in has set anything, the process-wide values are those of a fresh start: a deck
// bound then has its connections read and shows the values themselves, and binding lets no pending
// host event run (that happens only for the first deck after a connection).
TEST(FreshStart, BindingReadsTheDataAndShowsValues)
{
    testsupport::GlobalStateGuard globals;
    shell::ScriptedMessageBoxes boxes;
    grenlow::ScopedNeighbours neighbours;
    int pumped = 0;
    SetDoEventsHook([&] { ++pumped; });
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto field = deck.AddText(1, "old", TextField("001", "Price", "1"));
    auto clock = deck.AddText(1, "old", Clock("Long Date"));
    const auto p = deck.Bind();
    SetDoEventsHook({});

    EXPECT_EQ(p->Connections()->Count(), 1);
    EXPECT_EQ(TextOf(field), "1,50");
    EXPECT_NE(TextOf(clock), "Long Date");
    EXPECT_NE(TextOf(clock), "old");
    EXPECT_EQ(pumped, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A connection number is at most 999: a tag with a larger one is no connection. A deck holding a
// hundred thousand of them opens with its real connections, one log line for all the others, in
// time linear in the number of tags.
TEST_F(Binding, ConnectionNumbersAbove999AreIgnoredWithOneLogLine)
{
    ResetLogFiles();
    QFile::remove(ErrorLogPath());
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    for (int i = 1000; i < 101000; ++i)
        deck.Tag(QStringLiteral("KELBRIN CONNECTION%1").arg(i), PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION0999", PricesConnectionTag()); // 999 written with four digits
    auto p = deck.Bind();
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001", "0999"}));
    const QStringList lines = ErrorLogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("100000 connection tag(s) ignored")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("KELBRIN CONNECTION1000")) << lines[0].toStdString();
}
