#include "PresentationTestSupport.h"

using namespace grenlow;
using namespace prestest;

namespace {

// One scripted page for every launcher: records what it was given, in order.
class ScriptedPage : public frmClockPropertyPage,
                     public frmTextFieldPropertyPage,
                     public frmObjectFieldPropertyPage,
                     public frmGraphPropertyPage,
                     public frmSlideShowPropertyPage,
                     public frmSlidePropertyPage,
                     public frmDistribution {
public:
    explicit ScriptedPage(QStringList& log) : log_(log) {}
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override
    {
        presentation_ = presentation;
        log_ << "ActivePresentation";
    }
    void SetConnections(std::shared_ptr<ConnectionCollection> connections) override
    {
        log_ << QStringLiteral("Connections:%1").arg(connections->Count());
    }
    void SetSlideIndex(double index) override { log_ << QStringLiteral("SlideIndex:%1").arg(index); }
    void Show(int style) override
    {
        log_ << QStringLiteral("Show:%1").arg(style);
        if (onShow)
            onShow(*presentation_);
    }
    bool Accepted() const override { return accepted; }
    std::function<void(clsPresentation&)> onShow;
    bool accepted = true;

private:
    QStringList& log_;
    std::shared_ptr<clsPresentation> presentation_;
};

class Launchers : public PresentationTest {
protected:
    void InstallPages()
    {
        Neighbours& n = Neighbours::Instance();
        n.ClockPropertyPage = [this] { return Page(); };
        n.TextFieldPropertyPage = [this] { return Page(); };
        n.ObjectFieldPropertyPage = [this] { return Page(); };
        n.GraphPropertyPage = [this] { return Page(); };
        n.SlideShowPropertyPage = [this] { return Page(); };
        n.SlidePropertyPage = [this] { return Page(); };
        n.Distribution = [this] { return Page(); };
    }
    std::shared_ptr<ScriptedPage> Page()
    {
        auto page = std::make_shared<ScriptedPage>(log);
        page->onShow = onShow;
        page->accepted = accepted;
        return page;
    }
    QStringList log;
    std::function<void(clsPresentation&)> onShow;
    bool accepted = true;
};

} // namespace

TEST_F(Launchers, EachPageGetsWhatItNeedsAndIsShownModally)
{
    InstallPages();
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(1, "x");
    auto p = deck.Bind();
    deck.app->ActiveWindow()->SelectShapes({shape});

    struct Case {
        const char* what;
        std::function<void()> launch;
        QStringList expected;
    };
    const Case cases[] = {
        {"slide show", [&] { p->ShowSlideShowProperties(); }, {"ActivePresentation", "Show:1"}},
        {"slide", [&] { p->ShowSlideProperties(2); }, {"ActivePresentation", "Connections:1", "SlideIndex:2", "Show:1"}},
        {"clock", [&] { p->ShowClockProperties(); }, {"ActivePresentation", "Show:1"}},
        {"text field", [&] { p->ShowDataFieldProperties(); }, {"ActivePresentation", "Show:1"}},
        {"data object", [&] { p->ShowDataObjectProperties(); }, {"ActivePresentation", "Show:1"}},
        {"graph", [&] { p->ShowGraphProperties(); }, {"Connections:1", "ActivePresentation", "Show:1"}},
        {"distribution", [&] { p->SetDistributionList(); }, {"ActivePresentation", "Show:1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.launch();
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(Launchers, ObjectAndGraphPagesOpenOnlyForSelectedShapes)
{
    InstallPages();
    LinkedShapesDeck deck;
    auto shape = deck.AddText(1, "x");
    auto p = deck.Bind();
    auto window = deck.app->ActiveWindow();

    struct Case {
        const char* what;
        std::function<void()> select;
        bool opens;
    };
    const Case cases[] = {
        {"shapes", [&] { window->SelectShapes({shape}); }, true},
        {"text", [&] { window->SelectText(shape); }, false},
        {"slides", [&] { window->SelectSlides({deck.Slide(1)}); }, false},
        {"nothing", [&] { window->ClearSelection(); }, false},
    };
    for (const Case& c : cases) {
        c.select();
        for (auto launch : {&clsPresentation::ShowDataObjectProperties, &clsPresentation::ShowGraphProperties}) {
            log.clear();
            ((*p).*launch)();
            EXPECT_EQ(log.contains("Show:1"), c.opens) << c.what;
        }
    }
}

TEST_F(Launchers, ClockPageMakesThePresentationOursOnlyOnOk)
{
    InstallPages();
    for (const bool ok : {true, false}) {
        LinkedShapesDeck deck;
        auto p = deck.Bind();
        accepted = ok;
        p->ShowClockProperties(); // the scripted page closes without changes
        EXPECT_EQ(TagMap(*deck.pres->Tags()).count("KELBRIN VERSION"), ok ? 1u : 0u) << ok;
    }
}

TEST_F(Launchers, SlideShowPageHandsBackItsListOnOk)
{
    InstallPages();
    LinkedShapesDeck deck;
    auto p = deck.Bind();
    onShow = [&](clsPresentation& presentation) {
        ConnectionCollection list;
        auto c = std::make_shared<clsConnection>();
        c->SetActivePresentationName(deck.pres->FullName());
        c->SetConnectionTagNumber(presentation.NewConnectionTagNumber());
        c->SetTagString(PricesConnectionTag());
        list.Add(c->ConnectionTagNumber(), c);
        presentation.SetConnectionTags(list);
    };
    p->ShowSlideShowProperties();
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN CONNECTION001"], PricesConnectionTag());
    EXPECT_EQ(p->Connections()->Keys(), QStringList({"001"}));
}

TEST_F(Launchers, WithoutAPageNothingHappens)
{
    LinkedShapesDeck deck;
    auto shape = deck.AddText(1, "x");
    auto p = deck.Bind();
    deck.app->ActiveWindow()->SelectShapes({shape});
    p->ShowSlideShowProperties();
    p->ShowSlideProperties(1);
    p->ShowClockProperties();
    p->ShowDataFieldProperties();
    p->ShowDataObjectProperties();
    p->ShowGraphProperties();
    p->SetDistributionList();
    p->CreateOfflinePPT();
    EXPECT_EQ(TagMap(*deck.pres->Tags()).count("KELBRIN VERSION"), 0u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace {
class ScriptedOfflineMeter : public frmProgressMeter {
public:
    explicit ScriptedOfflineMeter(std::function<void()> job) : job_(std::move(job)) {}
    void SetActivePresentation(std::shared_ptr<host::Presentation>) override { job_(); }

private:
    std::function<void()> job_;
};
} // namespace

TEST_F(Launchers, OfflineCopyOnlyOfOurPresentationsAndItsFailureIsReported)
{
    int started = 0;
    vb::VbError failure;
    Neighbours::Instance().ProgressMeter = [&](const std::shared_ptr<AddinSession>& session) {
        return std::make_shared<ScriptedOfflineMeter>([&, session] {
            ++started;
            session->CreatingOfflineCopy = true;
            session->SourcePresentationName = "source.pptx";
            if (failure.Number() != 0)
                throw failure;
            session->CreatingOfflineCopy = false;
            session->SourcePresentationName.clear();
        });
    };
    LinkedShapesDeck deck;
    auto p = deck.Bind();
    p->CreateOfflinePPT();
    EXPECT_EQ(started, 0);

    deck.Tag("KELBRIN VERSION", "1");
    p->CreateOfflinePPT();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(boxes.Boxes().empty());

    struct Case {
        vb::VbError error;
        QString text;
    };
    const Case cases[] = {
        {vb::VbError(53, "job", "File not found"), "Error while creating off-line presentation. \r\nFile not found"},
        // An own error too is said as the copy's failure: its cause was shown when the deck opened.
        {vb::VbError(vb::OwnError(3), "clsConnection", "Error while opening file Prices. \r\nx"),
         "Error while creating off-line presentation. \r\nError while opening file Prices. \r\nx"},
    };
    for (const Case& c : cases) {
        failure = c.error;
        p->CreateOfflinePPT();
        EXPECT_FALSE(p->Session().CreatingOfflineCopy);
        EXPECT_TRUE(p->Session().SourcePresentationName.isEmpty());
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().text, c.text);
        EXPECT_EQ(boxes.Boxes().back().style, 48);
    }

    // During a show the failure goes to the error log with the own code.
    p->Session().InSlideShow = true;
    failure = vb::VbError(53, "job", "File not found");
    const size_t before = boxes.Boxes().size();
    p->CreateOfflinePPT();
    EXPECT_EQ(boxes.Boxes().size(), before);
    ASSERT_FALSE(ErrorLogLines().isEmpty());
    EXPECT_TRUE(ErrorLogLines().back().endsWith(QStringLiteral("File not found (%1-job)").arg(vb::OwnError(24))));
}

TEST_F(Launchers, SendPresentationPreparesTheSaveAndSaysNoFolderIsSet)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN VERSION", "1");
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto text = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto p = deck.Bind();
    p->SendPresentation();
    EXPECT_EQ(TextOf(text), " ");
    EXPECT_EQ(TagMap(*deck.pres->Tags())["KELBRIN DISPLAYTYPE"], "0");
    EXPECT_EQ(BoxTexts(), QStringList({"Distribution folder not specified in Grenlow.INI file."}));
}
