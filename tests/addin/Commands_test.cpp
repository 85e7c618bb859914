// The display-type controls and the command handlers, clicked through the host's command bars.
#include "AddinFixture.h"

#include "platform/shell/Shell.h"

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
    EXPECT_EQ(CurrentDisplayType, DisplayType::Column);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Name"));
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->DisplayType(), DisplayType::None);
}

TEST_F(Commands, DisplayMenuButtonChoosesForThePresentation)
{
    auto pres = OpenDeck();
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayIndex")).Click());
    EXPECT_EQ(PressedDisplayButton(), 4);
    EXPECT_EQ(Ctl(QStringLiteral("cmbDisplayType")).ListIndex(), 4);
    EXPECT_EQ(CurrentDisplayType, DisplayType::Index);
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
    EXPECT_EQ(CurrentDisplayType, DisplayType::Value);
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

// Every presentation command clicked through the bars, with two entries of the active presentation:
// the trace names its handler (the Pictures items forward to the OLE Object ones), the search stops
// after the first match or goes on to the second, and the command state follows or not (the
// off-line button, switched off before, comes back on through the state).
struct ClickCase {
    const char* control;
    const char* forwardedTo; // the OLE Object item a Pictures item runs
    bool goesOn;
    bool updatesState;
};
class ClickThrough : public Commands, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickThrough, TracesItsHandlerVisitsTheMatchesAndUpdatesTheState)
{
    const ClickCase& c = GetParam();
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    auto pres = OpenDeck();
    Addin()->gppApp_PresentationOpen(pres);
    host::CommandBarControl offline = Ctl(QStringLiteral("cmbCreateOfflinePPT"));
    offline.SetEnabled(false);
    const qsizetype before = TraceLines().size();

    host::CommandBarControl handle = Ctl(QLatin1String(c.control));
    handle.SetEnabled(true);
    handle.Execute();

    QStringList events;
    for (const QString& line : TraceLines().mid(before))
        if (line.startsWith(QStringLiteral("Event ")))
            events << line.mid(6);
    QString handler = QLatin1String(c.control) + QStringLiteral("_Click");
    if (c.forwardedTo) {
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.takeFirst(), handler.replace(QStringLiteral("cbrPicture"), QStringLiteral("cbrpicture")));
        handler = QLatin1String(c.forwardedTo) + QStringLiteral("_Click");
    }
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), handler);
    EXPECT_EQ(events.filter(QRegularExpression(QStringLiteral("^") + handler + QStringLiteral(":.+a\\.pptx$"))).size(),
              c.goesOn ? 2 : 1);
    EXPECT_EQ(offline.Enabled(), c.updatesState);
}

const ClickCase ClickCases[] = {
    {"cbrSlideShowProperties", nullptr, true, true},
    {"cbrSlideProperties", nullptr, true, true},
    {"cbrClockProperties", nullptr, false, false},
    {"cbrDataFieldProperties", nullptr, false, false},
    {"cbrDataObjectProperties", nullptr, false, false},
    {"cbrGraphProperties", nullptr, false, false},
    {"cbrRefreshDataNow", nullptr, false, false},
    {"cbrCreateOfflinePPT", nullptr, false, true},
    {"cmbSlideShowProperties", nullptr, true, true},
    {"cmbSlideProperties", nullptr, true, true},
    {"cmbClockProperties", nullptr, false, true},
    {"cmbDataFieldProperties", nullptr, false, true},
    {"cmbDataObjectProperties", nullptr, false, true},
    {"cmbGraphProperties", nullptr, false, true},
    {"cmbCreateOfflinePPT", nullptr, false, true},
    {"cmbRefreshDataNow", nullptr, false, false},
    {"cbrShapesPopupSlideShowProperties", nullptr, true, true},
    {"cbrShapesPopupSlideProperties", nullptr, true, true},
    {"cbrShapesPopupClockProperties", nullptr, false, true},
    {"cbrShapesPopupDataFieldProperties", nullptr, false, true},
    {"cbrShapesPopupDataObjectProperties", nullptr, false, true},
    {"cbrShapesPopupGraphProperties", nullptr, false, true},
    {"cbrOLEPopupSlideShowProperties", nullptr, true, true},
    {"cbrOLEPopupSlideProperties", nullptr, true, true},
    {"cbrOLEPopupClockProperties", nullptr, false, true},
    {"cbrOLEPopupDataFieldProperties", nullptr, false, true},
    {"cbrOLEPopupDataObjectProperties", nullptr, false, true},
    {"cbrOLEPopupGraphProperties", nullptr, false, true},
    {"cbrPicturePopupSlideShowProperties", "cbrOLEPopupSlideShowProperties", true, true},
    {"cbrPicturePopupSlideProperties", "cbrOLEPopupSlideProperties", true, true},
    {"cbrPicturePopupClockProperties", "cbrOLEPopupClockProperties", false, true},
    {"cbrPicturePopupDataFieldProperties", "cbrOLEPopupDataFieldProperties", false, true},
    {"cbrPicturePopupDataObjectProperties", "cbrOLEPopupDataObjectProperties", false, true},
    {"cbrPicturePopupGraphProperties", "cbrOLEPopupGraphProperties", false, true},
};
INSTANTIATE_TEST_SUITE_P(Controls, ClickThrough, ::testing::ValuesIn(ClickCases),
                         [](const auto& i) { return std::string(i.param.control); });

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
