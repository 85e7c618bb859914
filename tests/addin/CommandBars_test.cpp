// The command bars as start-up builds them, for each build.
#include "AddinFixture.h"

#include "platform/shell/Shell.h"

namespace addintest {
namespace {

// The toolbar and the menu popup as the user finds them, in order: each caption with its tooltip,
// whether a separator stands before it and its help topic, and the button a click on it reaches (the
// handler the trace names; none for the list and the sub-menu, which are no buttons).
enum Bar { Toolbar, Menu };
struct Entry {
    Bar bar;
    const char* caption;
    const char* tooltip;
    bool startsGroup;
    int helpTopic;
    const char* reaches;
};

const Entry Entries[] = {
    {Toolbar, "&Slide show properties", "Slide show properties", false, 4, "cmbSlideShowProperties_Click"},
    {Toolbar, "Sl&ide properties", "Slide properties", false, 9, "cmbSlideProperties_Click"},
    {Toolbar, "&Clock shape properties", "Clock shape properties", false, 1, "cmbClockProperties_Click"},
    {Toolbar, "&Text shape properties", "Text shape properties", false, 10, "cmbDataFieldProperties_Click"},
    {Toolbar, "&Linked object properties", "Linked object properties", false, 7, "cmbDataObjectProperties_Click"},
    {Toolbar, "Li&nked graph properties", "Linked graph properties", false, 0, "cmbGraphProperties_Click"},
    {Toolbar, "Create &off-line presentation", "Create &off-line presentation", true, 38, "cmbCreateOfflinePPT_Click"},
    {Toolbar, "&Refresh data now", "&Refresh data now", true, 40, "cmbRefreshDataNow_Click"},
    {Toolbar, "&Display", "Choose what is displayed in the data shapes", false, 27, nullptr},
    {Menu, "&Slide show properties", "", false, 4, "cbrSlideShowProperties_Click"},
    {Menu, "Sl&ide properties", "", false, 9, "cbrSlideProperties_Click"},
    {Menu, "&Clock shape properties", "", false, 1, "cbrClockProperties_Click"},
    {Menu, "&Text shape properties", "", false, 10, "cbrDataFieldProperties_Click"},
    {Menu, "&Linked object properties", "", false, 17, "cbrDataObjectProperties_Click"},
    {Menu, "Li&nked graph properties", "", false, 0, "cbrGraphProperties_Click"},
    {Menu, "&Display", "Choose what is displayed in the data shapes", true, 27, nullptr},
    {Menu, "&Refresh data now", "", false, 40, "cbrRefreshDataNow_Click"},
    {Menu, "Create &off-line presentation", "", true, 38, "cbrCreateOfflinePPT_Click"},
    {Menu, "&Visit GRENLOW website", "", true, 48, "cbrGotoWeb_Click"},
    {Menu, "GRENLOW &Help", "", false, 48, "cbrProductHelp_Click"},
    {Menu, "&About GRENLOW", "", false, 48, "cbrAboutProduct_Click"},
};

const QStringList DisplayCaptions = {QStringLiteral("Value"), QStringLiteral("Connection"), QStringLiteral("Column"),
                                     QStringLiteral("Index"), QStringLiteral("Column - Index"),
                                     QStringLiteral("Connection - Column")};

class Captions : public AddinTest {
protected:
    // Connects the add-in with the trace on.
    void ConnectTraced()
    {
        Setting(QStringLiteral("Debug"), QStringLiteral("1"));
        ConnectAddin();
    }
    // Opens a deck of the system with its text field selected (connecting first when not yet).
    void OpenDeck()
    {
        if (!connect)
            ConnectTraced();
        auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
        app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QStringLiteral("Field"))});
        app->DoEvents();
    }

    // Walks the controls of the bar in order against its entries and clicks every button among them.
    void ExpectEntries(const host::CommandBarControls& controls, Bar bar)
    {
        std::vector<Entry> entries;
        for (const Entry& e : Entries)
            if (e.bar == bar)
                entries.push_back(e);
        ASSERT_EQ(controls.Count(), static_cast<int>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            SCOPED_TRACE(e.caption);
            host::CommandBarControl ctl = controls.Item(static_cast<int>(i) + 1);
            EXPECT_EQ(ctl.Caption(), QString::fromUtf8(e.caption));
            EXPECT_EQ(ctl.TooltipText(), QString::fromUtf8(e.tooltip));
            EXPECT_EQ(ctl.BeginGroup(), e.startsGroup);
            EXPECT_EQ(ctl.HelpContextId(), e.helpTopic);
            EXPECT_TRUE(ctl.Visible());
            // Every entry that reaches a handler is a button; the display list is a combo box on the
            // toolbar and a sub-menu in the menu.
            EXPECT_EQ(ctl.Type(), e.reaches ? host::msoControlButton
                                            : (bar == Toolbar ? host::msoControlComboBox : host::msoControlPopup));
            if (!e.reaches)
                continue;
            const qsizetype before = TraceLines().size();
            ctl.SetEnabled(true); // what the state allows is checked apart
            ctl.Execute();
            const QStringList events = EventsSince(before);
            ASSERT_FALSE(events.isEmpty());
            EXPECT_TRUE(events.first().startsWith(QLatin1String(e.reaches))) << events.first().toStdString();
        }
    }

    // The event lines of the trace after its first `before` lines, without their label.
    QStringList EventsSince(qsizetype before) const
    {
        QStringList events;
        for (const QString& line : TraceLines().mid(before))
            if (line.startsWith(QStringLiteral("Event ")))
                events << line.mid(6);
        return events;
    }

    // The captions of the controls that can be clicked (enabled and visible), in order.
    static QStringList Clickable(const host::CommandBarControls& controls)
    {
        QStringList out;
        for (int i = 1; i <= controls.Count(); ++i) {
            const host::CommandBarControl ctl = controls.Item(i);
            if (ctl.Enabled() && ctl.Visible())
                out << ctl.Caption();
        }
        return out;
    }

    shell::ScriptedShell shell{false};
};

TEST_F(Captions, EveryCaptionOfToolbarAndMenuReachesItsButton)
{
    OpenDeck();
    const host::CommandBar toolbar = app->CommandBars().Item(QStringLiteral("Kelbrin Grenlow 2003"));
    EXPECT_TRUE(toolbar.Visible());
    EXPECT_EQ(toolbar.Position(), host::msoBarTop);
    ExpectEntries(toolbar.Controls(), Toolbar);

    // The menu popup stands where "&Window" stood.
    const host::CommandBar menuBar = app->CommandBars().Item(QStringLiteral("Menu Bar"));
    const host::CommandBarControl menu = Ctl(QStringLiteral("cbrMenuPopup"));
    EXPECT_EQ(menu.Caption(), QStringLiteral("G&RENLOW"));
    EXPECT_EQ(menu.HelpContextId(), 48);
    EXPECT_EQ(menuBar.Controls().Item(QStringLiteral("&Window")).Index(), menu.Index() + 1);
    ExpectEntries(menu.Controls(), Menu);
}

// The toolbar list and the Display sub-menu offer the same choices in the same order: choosing a
// caption in one shows it chosen in the other.
TEST_F(Captions, EachDisplayCaptionChoosesTheSameEntryInListAndSubMenu)
{
    OpenDeck();
    host::CommandBarControl combo = Ctl(QStringLiteral("cmbDisplayType"));
    const host::CommandBarControls display = Ctl(QStringLiteral("cbrDisplayPopup")).Controls();
    EXPECT_EQ(combo.Width(), 140);
    ASSERT_EQ(combo.ListCount(), DisplayCaptions.size());
    ASSERT_EQ(display.Count(), DisplayCaptions.size());
    auto pressed = [&] {
        QStringList out;
        for (int i = 1; i <= display.Count(); ++i)
            if (display.Item(i).State() == host::msoButtonDown)
                out << display.Item(i).Caption();
        return out;
    };
    // At start "Value" is chosen in both.
    EXPECT_EQ(combo.List(combo.ListIndex()), DisplayCaptions[0]);
    EXPECT_EQ(pressed(), QStringList({DisplayCaptions[0]}));
    for (int i = 1; i <= DisplayCaptions.size(); ++i) {
        const QString& caption = DisplayCaptions[i - 1];
        SCOPED_TRACE(caption.toStdString());
        host::CommandBarControl button = display.Item(i);
        EXPECT_EQ(button.Caption(), caption);
        EXPECT_EQ(button.HelpContextId(), 27);
        ASSERT_TRUE(button.Click());
        EXPECT_EQ(combo.List(combo.ListIndex()), caption);
        EXPECT_EQ(pressed(), QStringList({caption}));
    }
    for (int i = DisplayCaptions.size(); i >= 1; --i) {
        ASSERT_TRUE(combo.Choose(i));
        EXPECT_EQ(pressed(), QStringList({DisplayCaptions[i - 1]}));
    }
}

// Before any presentation is open, only what needs none can be clicked; the end of the host's run
// takes every control of the add-in along.
TEST_F(Captions, AtStartOnlyCommandsWithoutAPresentationRespondAndNoneOutlivesTheHost)
{
    ConnectAddin();
    EXPECT_EQ(Clickable(app->CommandBars().Item(QStringLiteral("Kelbrin Grenlow 2003")).Controls()),
              QStringList({QStringLiteral("Create &off-line presentation")}));
    EXPECT_TRUE(Ctl(QStringLiteral("cbrMenuPopup")).Enabled());
    EXPECT_EQ(Clickable(Ctl(QStringLiteral("cbrMenuPopup")).Controls()),
              QStringList({QStringLiteral("Create &off-line presentation"), QStringLiteral("&Visit GRENLOW website"),
                           QStringLiteral("GRENLOW &Help"), QStringLiteral("&About GRENLOW")}));

    app->CommandBars().DiscardTemporary();
    EXPECT_FALSE(app->CommandBars().Contains(QStringLiteral("Kelbrin Grenlow 2003")));
    const char* added[] = {"cmbSlideShowProperties", "cmbSlideProperties", "cmbClockProperties", "cmbDataFieldProperties",
                           "cmbDataObjectProperties", "cmbGraphProperties", "cmbCreateOfflinePPT", "cmbRefreshDataNow",
                           "cmbDisplayType", "cbrMenuPopup", "cbrShapesPopup", "cbrPicturePopup", "cbrOLEPopup"};
    for (const char* tag : added)
        EXPECT_TRUE(Ctl(QLatin1String(tag)).IsNothing()) << tag;
}

// The Shapes, Pictures and OLE Object context menus end with a sub-menu, after a separator, that
// offers the menu's six property commands under the same captions (a separator before the third);
// greyed out until a presentation is open, and then each caption reaches the button of its own
// context menu (the trace spells the Pictures items with a lower-case "p").
TEST_F(Captions, ContextSubMenusOfferThePropertyCommandsAndReachTheirOwnButtons)
{
    ConnectTraced();
    std::vector<Entry> commands;
    for (const Entry& e : Entries)
        if (e.bar == Menu && commands.size() < 6)
            commands.push_back(e);
    const std::pair<const char*, const char*> bars[] = {
        {"Shapes", "cbrShapesPopup"}, {"Pictures Context Menu", "cbrpicturePopup"}, {"OLE Object", "cbrOLEPopup"}};
    auto subMenu = [&](const char* barName) {
        const host::CommandBarControls bar = app->CommandBars().Item(QLatin1String(barName)).Controls();
        return bar.Item(bar.Count());
    };
    for (const auto& [barName, handlerPrefix] : bars) {
        SCOPED_TRACE(barName);
        const host::CommandBarControl popup = subMenu(barName);
        EXPECT_EQ(popup.Caption(), QStringLiteral("G&RENLOW"));
        EXPECT_TRUE(popup.BeginGroup());
        EXPECT_FALSE(popup.Enabled());
        EXPECT_TRUE(Clickable(popup.Controls()).isEmpty());
    }

    OpenDeck();
    for (const auto& [barName, handlerPrefix] : bars) {
        SCOPED_TRACE(barName);
        host::CommandBarControl popup = subMenu(barName);
        popup.SetEnabled(true); // what the state allows is checked apart
        ASSERT_EQ(popup.Controls().Count(), static_cast<int>(commands.size()));
        for (std::size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE(commands[i].caption);
            host::CommandBarControl item = popup.Controls().Item(static_cast<int>(i) + 1);
            EXPECT_EQ(item.Caption(), QString::fromUtf8(commands[i].caption));
            EXPECT_EQ(item.BeginGroup(), i == 2);
            const qsizetype before = TraceLines().size();
            item.SetEnabled(true);
            item.Execute();
            const QStringList events = EventsSince(before);
            ASSERT_FALSE(events.isEmpty());
            const QString handler = QLatin1String(handlerPrefix) + QString::fromUtf8(commands[i].reaches).mid(3);
            EXPECT_TRUE(events.first().startsWith(handler)) << events.first().toStdString();
        }
    }
}

TEST_F(AddinTest, MenuPopupGoesBeforePositionEightWithoutAWindowMenu)
{
    StartHost();
    const host::CommandBarControls menuBar = app->CommandBars().Item(QStringLiteral("Menu Bar")).Controls();
    menuBar.Item(QStringLiteral("&Window")).Delete();
    ConnectAddin();
    EXPECT_EQ(Ctl(QStringLiteral("cbrMenuPopup")).Index(), 8);
}

struct BuildCase {
    const char* name;
    BuildProfile (*build)();
    const char* hostVersion;
    const char* title;
    bool pastesFaces;
};

class EachBuild : public AddinTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(EachBuild, EveryToolbarButtonWithASubjectGetsFaceAndMask)
{
    SetCurrentBuild(GetParam().build());
    StartHost(QLatin1String(GetParam().hostVersion));
    ConnectAddin();
    const char* withFaces[] = {"cmbSlideProperties", "cmbSlideShowProperties", "cmbClockProperties", "cmbDataFieldProperties",
                               "cmbDataObjectProperties", "cmbGraphProperties", "cmbRefreshDataNow", "cmbCreateOfflinePPT"};
    QList<QImage> seen;
    for (const char* name : withFaces) {
        SCOPED_TRACE(name);
        const host::CommandBarControl b = Ctl(QLatin1String(name));
        const QImage face = b.Picture();
        const QImage mask = b.Mask();
        ASSERT_EQ(face.size(), QSize(16, 16));
        ASSERT_EQ(mask.size(), QSize(16, 16));
        EXPECT_FALSE(seen.contains(face)) << "each subject has its own face";
        seen << face;
        // The mask is white exactly where the face is transparent.
        int transparent = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                transparent += (mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, 256);
    }
    // The faces travel through the bars' own clipboard in the 2000 build, which is left empty.
    EXPECT_TRUE(app->CommandBars().ClipboardImage().isNull());
}

const BuildCase BuildCases[] = {{"Build2003", Build2003, "11.0", "Kelbrin Grenlow 2003", false},
                               {"Build2002", Build2002, "10.0", "Kelbrin Grenlow 2002", false},
                               {"Build2000", Build2000, "9.0", "Kelbrin Grenlow 2000", true}};
INSTANTIATE_TEST_SUITE_P(Builds, EachBuild, ::testing::ValuesIn(BuildCases), [](const auto& info) { return std::string(info.param.name); });

TEST_P(EachBuild, OnlyTheBuildThatPastesItsFacesClearsTheBarsClipboard)
{
    SetCurrentBuild(GetParam().build());
    StartHost(QLatin1String(GetParam().hostVersion));
    QImage held(16, 16, QImage::Format_RGB32);
    held.fill(Qt::green);
    app->CommandBars().SetClipboardImage(held);
    ConnectAddin();
    ASSERT_TRUE(Addin());
    EXPECT_EQ(app->CommandBars().ClipboardImage().isNull(), GetParam().pastesFaces);
}

TEST_P(EachBuild, TheToolbarCarriesTheTitleOfTheBuild)
{
    SetCurrentBuild(GetParam().build());
    StartHost(QLatin1String(GetParam().hostVersion));
    ConnectAddin();
    EXPECT_TRUE(app->CommandBars().Contains(QLatin1String(GetParam().title)));
}

} // namespace
} // namespace addintest
