// The display-type controls and the command handlers, clicked through the host's command bars.
#include "AddinFixture.h"

#include "platform/shell/Shell.h"
#include "services/modHelp.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace addintest {
namespace {

class Commands : public AddinTest {
protected:
    std::shared_ptr<host::Presentation> OpenDeck()
    {
        ConnectAddin();
        auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
        app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QStringLiteral("Field"))});
        app->DoEvents();
        calls.clear();
        return pres;
    }
    int PressedDisplayButton()
    {
        const host::CommandBarControls buttons = Ctl(QStringLiteral("cbrDisplayPopup")).Controls();
        int pressed = 0;
        for (int i = 1; i <= buttons.Count(); ++i)
            if (buttons.Item(i).State() == host::msoButtonDown)
                pressed = pressed ? -1 : i;
        return pressed;
    }
};

TEST_F(Commands, ComboBoxChangesWhatIsShownButNotWhatIsSaved)
{
    auto pres = OpenDeck();
    ASSERT_TRUE(Ctl(QStringLiteral("cmbDisplayType")).Choose(3));
    EXPECT_EQ(PressedDisplayButton(), 3);
    EXPECT_EQ(Session().CurrentDisplayType, DisplayType::Column);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Name"));
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->DisplayType(), DisplayType::None);
}

TEST_F(Commands, DisplayMenuButtonChoosesForThePresentation)
{
    auto pres = OpenDeck();
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayIndex")).Click());
    EXPECT_EQ(PressedDisplayButton(), 4);
    EXPECT_EQ(Ctl(QStringLiteral("cmbDisplayType")).ListIndex(), 4);
    EXPECT_EQ(Session().CurrentDisplayType, DisplayType::Index);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("1"));
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->DisplayType(), DisplayType::Index);
}

TEST_F(Commands, DisplayChoiceWithoutATrackedPresentationOnlyMovesTheControls)
{
    StartHost();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    ConnectAddin();
    bool cancel = false;
    host::CommandBarControl button = Ctl(QStringLiteral("cbrDisplayColumn"));
    Addin()->cbrDisplayColumn_Click(button, cancel);
    EXPECT_EQ(PressedDisplayButton(), 3);
    EXPECT_EQ(Ctl(QStringLiteral("cmbDisplayType")).ListIndex(), 3);
    EXPECT_EQ(Session().CurrentDisplayType, DisplayType::Value);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("old"));
}

TEST_F(Commands, DisplayTypeModifiedStoresTheComboChoice)
{
    OpenDeck();
    ASSERT_TRUE(Ctl(QStringLiteral("cmbDisplayType")).Choose(2));
    Addin()->DisplayTypeModified();
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->DisplayType(), DisplayType::Connection);
}

struct PageCase {
    const char* control;
    const char* page;
};
class PageCommands : public Commands, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCommands, OpenTheirPageForTheActivePresentation)
{
    OpenDeck();
    const host::CommandBarControl ctl = Ctl(QLatin1String(GetParam().control));
    // Popups disabled by the state are no obstacle for the check of the handler itself.
    host::CommandBarControl handle = ctl;
    handle.SetEnabled(true);
    handle.Execute();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QLatin1String(GetParam().page));
}

const PageCase PageCases[] = {
    {"cbrClockProperties", "ClockPage"},
    {"cmbClockProperties", "ClockPage"},
    {"cbrShapesPopupClockProperties", "ClockPage"},
    {"cbrPicturePopupClockProperties", "ClockPage"},
    {"cbrOLEPopupClockProperties", "ClockPage"},
    {"cbrDataFieldProperties", "TextFieldPage"},
    {"cmbDataFieldProperties", "TextFieldPage"},
    {"cbrOLEPopupDataFieldProperties", "TextFieldPage"},
    {"cbrDataObjectProperties", "ObjectPage"},
    {"cmbDataObjectProperties", "ObjectPage"},
    {"cbrPicturePopupDataObjectProperties", "ObjectPage"},
    {"cbrGraphProperties", "GraphPage"},
    {"cmbGraphProperties", "GraphPage"},
    {"cbrShapesPopupGraphProperties", "GraphPage"},
    {"cbrSlideShowProperties", "SlideShowPage"},
    {"cmbSlideShowProperties", "SlideShowPage"},
    {"cbrPicturePopupSlideShowProperties", "SlideShowPage"},
    {"cbrSlideProperties", "SlidePage 1"},
    {"cmbSlideProperties", "SlidePage 1"},
    {"cbrShapesPopupSlideProperties", "SlidePage 1"},
    {"cbrOLEPopupSlideProperties", "SlidePage 1"},
    {"cbrAboutProduct", "About"},
};
INSTANTIATE_TEST_SUITE_P(Controls, PageCommands, ::testing::ValuesIn(PageCases),
                         [](const auto& i) { return std::string(i.param.control); });

class SlideCommandsWithoutCurrentSlide : public Commands, public ::testing::WithParamInterface<const char*> {};

// The slide sorter has no current slide: no page opens, but the command state is still brought up
// to date, which in that view switches the slide commands off.
TEST_P(SlideCommandsWithoutCurrentSlide, OpenNoPageButUpdateTheCommandState)
{
    OpenDeck();
    ASSERT_TRUE(Ctl(QStringLiteral("cmbSlideProperties")).Enabled());
    app->ActiveWindow()->SetViewType(host::ppViewSlideSorter);
    host::CommandBarControl handle = Ctl(QLatin1String(GetParam()));
    handle.SetEnabled(true);
    handle.Execute();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Ctl(QStringLiteral("cmbSlideProperties")).Enabled());
    EXPECT_FALSE(Ctl(QStringLiteral("cbrSlideProperties")).Enabled());
    EXPECT_EQ(boxes.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, SlideCommandsWithoutCurrentSlide,
                         ::testing::Values("cbrSlideProperties", "cmbSlideProperties", "cbrShapesPopupSlideProperties",
                                           "cbrPicturePopupSlideProperties"),
                         [](const auto& i) { return std::string(i.param); });

// Every command as a person reaches it. In a state where its rule enables it, a click on each of its
// controls (toolbar, menu, the context sub-menus that are on) does what the command does, with the
// deck open twice (the slide and slide-show pages open for each, every other command acts once);
// in a state where its rule disables it, none of its controls can be clicked and nothing happens.
enum class Effect {
    Page,       // opens `page`
    Refresh,    // reads the data file again into the linked text
    Display,    // the display type chosen is shown
    Web,        // opens the web site
    Help,       // opens the help file
};
enum class Off {
    Never,
    BySelecting,   // selecting `offWith` switches it off
    NoDeck,        // before any deck is open
    NoConnections, // the active deck has no connection
    NoVersionTag,  // the active deck is none of the system's
    SlideSorter,   // the active window shows the slide sorter
};
struct CommandCase {
    const char* name;
    std::vector<const char*> controls; // every control of the command that is on once `onWith` is selected
    const char* onWith;
    Effect effect;
    const char* page;
    bool eachEntry; // acts on every entry of the deck, not only the first
    Off off;
    const char* offWith = nullptr;
};

// The progress meter of the off-line copy: records the presentation it was handed.
struct ScriptedMeter : frmProgressMeter {
    std::vector<QString>* calls;
    explicit ScriptedMeter(std::vector<QString>* c) : calls(c) {}
    void SetActivePresentation(std::shared_ptr<host::Presentation> p) override
    {
        calls->push_back(QStringLiteral("OfflineCopy ") + QFileInfo(p->FullName()).fileName());
    }
};

class EachCommand : public Commands, public ::testing::WithParamInterface<CommandCase> {
protected:
    void SetUp() override
    {
        Commands::SetUp();
        Neighbours::Instance().ProgressMeter = [this](const std::shared_ptr<AddinSession>&) {
            return std::make_shared<ScriptedMeter>(&calls);
        };
        // The help page beside the add-in's library.
        testsupport::WriteFile(dir.file(QFileInfo(HelpFileName).completeBaseName() + QStringLiteral(".html")), "<p>help</p>");
    }

    void Select(const std::shared_ptr<host::Presentation>& pres, const char* shape)
    {
        app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QLatin1String(shape))});
        app->DoEvents();
    }

    // Uses the control as a person does: clicks a button, chooses the fourth entry of the list or
    // clicks the fourth button of the sub-menu. False when the control could not be reached.
    bool Use(const char* tag)
    {
        host::CommandBarControl ctl = Ctl(QLatin1String(tag));
        if (ctl.Type() == host::msoControlComboBox)
            return ctl.Choose(4);
        if (ctl.Type() == host::msoControlPopup)
            return ctl.Controls().Item(4).Click();
        return ctl.Click();
    }

    // What the commands did since `calls` was last cleared: the pages and windows opened, the shell's
    // openings, then the linked text and the display type, as one text.
    QString Done(const shell::ScriptedShell& shell)
    {
        QStringList done(calls.begin(), calls.end());
        done += shell.Opened();
        done << Text(pres_, 1, QStringLiteral("Field")) << QString::number(static_cast<int>(Session().CurrentDisplayType));
        return done.join(u'|');
    }

    // None of the command's controls can be clicked, and none does anything; a command that is never
    // switched off stays on.
    void ExpectOff(const CommandCase& c)
    {
        for (const char* control : c.controls) {
            SCOPED_TRACE(control);
            if (c.off == Off::Never) {
                EXPECT_TRUE(Ctl(QLatin1String(control)).Enabled());
                continue;
            }
            shell::ScriptedShell shell;
            calls.clear();
            EXPECT_FALSE(Use(control));
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(shell.Opened().isEmpty());
        }
    }

    std::shared_ptr<host::Presentation> pres_;
};

TEST_P(EachCommand, DoesWhatItSaysWhereItsRuleEnablesItAndCannotBeClickedElsewhere)
{
    const CommandCase& c = GetParam();
    ConnectAddin();
    if (c.off == Off::NoDeck || c.off == Off::Never)
        ExpectOff(c);
    pres_ = Open(MakeDeck(QStringLiteral("a.pptx")));
    AddShapes(pres_);
    Addin()->gppApp_PresentationOpen(pres_); // a second entry of the same deck
    Select(pres_, c.onWith);

    for (const char* control : c.controls) {
        SCOPED_TRACE(control);
        shell::ScriptedShell shell;
        calls.clear();
        testsupport::WriteFile(DataFile(), "Name\tPrice\r\nQuince\t3\r\n");
        ASSERT_TRUE(Use(control));
        QStringList expected;
        switch (c.effect) {
        case Effect::Page:
            expected << QLatin1String(c.page);
            if (c.eachEntry)
                expected << QLatin1String(c.page);
            break;
        case Effect::Web:
            expected << WebSiteAddress();
            break;
        case Effect::Help:
            expected << dir.file(QStringLiteral("Kelbrin_Grenlow_-_Corlent_Edition.html"));
            break;
        default:
            break;
        }
        // From the toolbar the slide-show page is followed by a full reread.
        const bool refilled = c.effect == Effect::Refresh || QLatin1String(control) == QLatin1String("cmbSlideShowProperties");
        // The fourth display type shows the row number.
        const bool display = c.effect == Effect::Display;
        expected << (display ? QStringLiteral("1") : refilled ? QStringLiteral("Quince") : QStringLiteral("Apple"));
        expected << QString::number(static_cast<int>(display ? DisplayType::Index : DisplayType::Value));
        EXPECT_EQ(Done(shell), expected.join(u'|'));

        // Back to values from the first data file, as a person would.
        testsupport::WriteFile(DataFile(), "Name\tPrice\r\nApple\t1.25\r\n");
        if (display)
            ASSERT_TRUE(Ctl(QStringLiteral("cmbDisplayType")).Choose(1));
        ASSERT_TRUE(Ctl(QStringLiteral("cmbRefreshDataNow")).Click());
    }

    switch (c.off) {
    case Off::Never:
    case Off::NoDeck:
        return;
    case Off::BySelecting:
        Select(pres_, c.offWith);
        break;
    case Off::NoConnections:
        pres_ = Open(MakeDeck(QStringLiteral("b.pptx"), true, false));
        break;
    case Off::NoVersionTag:
        pres_ = Open(MakeDeck(QStringLiteral("c.pptx"), false, true));
        break;
    case Off::SlideSorter:
        app->ActiveWindow()->SetViewType(host::ppViewSlideSorter);
        Select(pres_, c.onWith);
        break;
    }
    ExpectOff(c);
}

const CommandCase CommandCases[] = {
    {"SlideShowProperties",
     {"cmbSlideShowProperties", "cbrSlideShowProperties", "cbrShapesPopupSlideShowProperties",
      "cbrPicturePopupSlideShowProperties", "cbrOLEPopupSlideShowProperties"},
     "LinkedPicture", Effect::Page, "SlideShowPage", true, Off::NoDeck},
    {"SlideProperties",
     {"cmbSlideProperties", "cbrSlideProperties", "cbrShapesPopupSlideProperties", "cbrPicturePopupSlideProperties",
      "cbrOLEPopupSlideProperties"},
     "LinkedPicture", Effect::Page, "SlidePage 1", true, Off::NoDeck},
    // The slide sorter shows no current slide: the toolbar and menu commands go off.
    {"SlidePropertiesInTheSlideSorter", {"cmbSlideProperties", "cbrSlideProperties"}, "LinkedPicture", Effect::Page,
     "SlidePage 1", true, Off::SlideSorter},
    {"ClockProperties", {"cmbClockProperties", "cbrClockProperties", "cbrShapesPopupClockProperties"}, "Clock",
     Effect::Page, "ClockPage", false, Off::BySelecting, "Graph"},
    {"TextShapeProperties", {"cmbDataFieldProperties", "cbrDataFieldProperties", "cbrShapesPopupDataFieldProperties"},
     "Field", Effect::Page, "TextFieldPage", false, Off::BySelecting, "LinkedPicture"},
    {"LinkedObjectProperties",
     {"cmbDataObjectProperties", "cbrDataObjectProperties", "cbrShapesPopupDataObjectProperties",
      "cbrPicturePopupDataObjectProperties", "cbrOLEPopupDataObjectProperties"},
     "LinkedPicture", Effect::Page, "ObjectPage", false, Off::BySelecting, "Clock"},
    {"LinkedGraphProperties", {"cmbGraphProperties", "cbrGraphProperties", "cbrOLEPopupGraphProperties"}, "Graph",
     Effect::Page, "GraphPage", false, Off::BySelecting, "Field"},
    {"Display", {"cmbDisplayType", "cbrDisplayPopup"}, "Field", Effect::Display, nullptr, false, Off::NoConnections},
    {"RefreshDataNow", {"cmbRefreshDataNow", "cbrRefreshDataNow"}, "Field", Effect::Refresh, nullptr, false, Off::NoConnections},
    {"CreateOfflinePresentation", {"cmbCreateOfflinePPT", "cbrCreateOfflinePPT"}, "Field", Effect::Page,
     "OfflineCopy a.pptx", false, Off::NoVersionTag},
    {"VisitWebsite", {"cbrGotoWeb"}, "Field", Effect::Web, nullptr, false, Off::Never},
    {"Help", {"cbrProductHelp"}, "Field", Effect::Help, nullptr, false, Off::Never},
    {"About", {"cbrAboutProduct"}, "Field", Effect::Page, "About", false, Off::Never},
};
INSTANTIATE_TEST_SUITE_P(Commands, EachCommand, ::testing::ValuesIn(CommandCases),
                         [](const auto& i) { return std::string(i.param.name); });

// After its page closed, a shape command from the toolbar or a context menu brings the command state
// up to date (the off-line commands come on once the page wrote the version tag); from the main menu
// it leaves the state as it was.
class StateAfterThePage : public Commands, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(StateAfterThePage, FollowsWhatThePageWrote)
{
    const auto& [control, updates] = GetParam();
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx"), false, true));
    AddShapes(pres);
    app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QStringLiteral("Clock"))});
    app->DoEvents();
    ASSERT_FALSE(Ctl(QStringLiteral("cmbCreateOfflinePPT")).Enabled());
    struct TaggingPage : ScriptedPage {
        std::shared_ptr<host::Presentation> pres;
        TaggingPage(std::vector<QString>* c, std::shared_ptr<host::Presentation> p)
            : ScriptedPage(c, QStringLiteral("ClockPage")), pres(std::move(p))
        {
        }
        void Show(int modal) override
        {
            ScriptedPage::Show(modal);
            pres->Tags()->Add(tagkey::Version, QStringLiteral("1"));
        }
    };
    Neighbours::Instance().ClockPropertyPage = [this, pres] { return std::make_shared<TaggingPage>(&calls, pres); };
    ASSERT_TRUE(Ctl(QLatin1String(control)).Click());
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("ClockPage")});
    EXPECT_EQ(Ctl(QStringLiteral("cmbCreateOfflinePPT")).Enabled(), updates);
    EXPECT_EQ(Ctl(QStringLiteral("cbrCreateOfflinePPT")).Enabled(), updates);
}

INSTANTIATE_TEST_SUITE_P(Controls, StateAfterThePage,
                         ::testing::Values(std::pair{"cmbClockProperties", true}, std::pair{"cbrClockProperties", false},
                                           std::pair{"cbrShapesPopupClockProperties", true}),
                         [](const auto& i) { return std::string(i.param.first); });

TEST_F(Commands, PresentationCommandsDoNothingForAnUntrackedPresentation)
{
    StartHost();
    Open(MakeDeck(QStringLiteral("a.pptx")));
    ConnectAddin();
    for (const QString& name : CommandInterface::ControlNames()) {
        host::CommandBarControl ctl = Ctl(name);
        if (ctl.Type() != host::msoControlButton || name == QStringLiteral("cbrAboutProduct") || name.startsWith(QStringLiteral("cbrDisplay"))
            || name == QStringLiteral("cbrGotoWeb") || name == QStringLiteral("cbrProductHelp"))
            continue;
        ctl.SetEnabled(true);
        ctl.Execute();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(Commands, SlideCommandsVisitEveryEntryOfTheSamePresentationOthersTheFirst)
{
    auto pres = OpenDeck();
    Addin()->gppApp_PresentationOpen(pres);
    calls.clear();
    ASSERT_TRUE(Ctl(QStringLiteral("cmbSlideProperties")).Click());
    EXPECT_EQ(calls.size(), 2u);
    calls.clear();
    ASSERT_TRUE(Ctl(QStringLiteral("cmbClockProperties")).Click());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Commands, RefreshReadsTheDataAgainAndKeepsTheSavedState)
{
    auto pres = OpenDeck();
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        testsupport::WriteFile(DataFile(), "Name\tPrice\r\nQuince\t3\r\n");
        pres->SetSaved(saved);
        ASSERT_TRUE(Ctl(QStringLiteral("cmbRefreshDataNow")).Click());
        EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Quince"));
        EXPECT_EQ(pres->Saved(), saved);
        testsupport::WriteFile(DataFile(), "Name\tPrice\r\nApple\t1.25\r\n");
    }
}

TEST_F(Commands, HelpAndWebOpenThroughTheShell)
{
    OpenDeck();
    shell::ScriptedShell opened;
    ASSERT_TRUE(Ctl(QStringLiteral("cbrGotoWeb")).Click());
    ASSERT_EQ(opened.Opened().size(), 1);
    EXPECT_EQ(opened.Opened()[0], WebSiteAddress());
    ASSERT_TRUE(Ctl(QStringLiteral("cbrProductHelp")).Click());
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
} // namespace addintest
