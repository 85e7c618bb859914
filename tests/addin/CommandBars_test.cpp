// The command bars as start-up builds them, for each build.
#include "AddinFixture.h"

namespace addintest {
namespace {

struct ControlCase {
    const char* name;
    int type;
    const char* caption;
    const char* tooltip;
    bool enabled;
    bool beginGroup;
    int help;
    bool temporary;
};

// Toolbar controls in order, then the menu popup's controls in order.
const ControlCase Toolbar[] = {
    {"cmbSlideShowProperties", host::msoControlButton, "&Slide show properties", "Slide show properties", false, false, 4, true},
    {"cmbSlideProperties", host::msoControlButton, "Sl&ide properties", "Slide properties", false, false, 9, true},
    {"cmbClockProperties", host::msoControlButton, "&Clock shape properties", "Clock shape properties", false, false, 1, false},
    {"cmbDataFieldProperties", host::msoControlButton, "&Text shape properties", "Text shape properties", false, false, 10, false},
    {"cmbDataObjectProperties", host::msoControlButton, "&Linked object properties", "Linked object properties", false, false, 7, false},
    {"cmbGraphProperties", host::msoControlButton, "Li&nked graph properties", "Linked graph properties", false, false, 0, false},
    {"cmbCreateOfflinePPT", host::msoControlButton, "Create &off-line presentation", "Create &off-line presentation", true, true, 38, false},
    {"cmbRefreshDataNow", host::msoControlButton, "&Refresh data now", "&Refresh data now", false, true, 40, false},
    {"cmbDisplayType", host::msoControlComboBox, "&Display", "Choose what is displayed in the data shapes", false, false, 27, false},
};
const ControlCase Menu[] = {
    {"cbrSlideShowProperties", host::msoControlButton, "&Slide show properties", "", false, false, 4, true},
    {"cbrSlideProperties", host::msoControlButton, "Sl&ide properties", "", false, false, 9, true},
    {"cbrClockProperties", host::msoControlButton, "&Clock shape properties", "", false, false, 1, true},
    {"cbrDataFieldProperties", host::msoControlButton, "&Text shape properties", "", false, false, 10, true},
    {"cbrDataObjectProperties", host::msoControlButton, "&Linked object properties", "", false, false, 17, true},
    {"cbrGraphProperties", host::msoControlButton, "Li&nked graph properties", "", false, false, 0, true},
    {"cbrDisplayPopup", host::msoControlPopup, "&Display", "Choose what is displayed in the data shapes", false, true, 27, true},
    {"cbrRefreshDataNow", host::msoControlButton, "&Refresh data now", "", false, false, 40, true},
    {"cbrCreateOfflinePPT", host::msoControlButton, "Create &off-line presentation", "", true, true, 38, true},
    {"cbrGotoWeb", host::msoControlButton, "&Visit GRENLOW website", "", true, true, 48, true},
    {"cbrProductHelp", host::msoControlButton, "GRENLOW &Help", "", true, false, 48, true},
    {"cbrAboutProduct", host::msoControlButton, "&About GRENLOW", "", true, false, 48, true},
};

void ExpectControls(const host::CommandBarControls& controls, const ControlCase* cases, int count)
{
    ASSERT_EQ(controls.Count(), count);
    for (int i = 0; i < count; ++i) {
        const ControlCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const host::CommandBarControl ctl = controls.Item(i + 1);
        EXPECT_EQ(ctl.Tag(), QLatin1String(c.name));
        EXPECT_EQ(ctl.Type(), c.type);
        EXPECT_EQ(ctl.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ctl.TooltipText(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(ctl.Enabled(), c.enabled);
        EXPECT_EQ(ctl.BeginGroup(), c.beginGroup);
        EXPECT_EQ(ctl.HelpContextId(), c.help);
        EXPECT_EQ(ctl.Temporary(), c.temporary);
        EXPECT_TRUE(ctl.Visible());
    }
}

TEST_F(AddinTest, ToolbarAndMenuPopupHoldEveryControlInItsInitialState)
{
    ConnectAddin();
    const host::CommandBar toolbar = app->CommandBars().Item(QStringLiteral("Kelbrin Grenlow 2003"));
    EXPECT_TRUE(toolbar.Visible());
    EXPECT_TRUE(toolbar.Temporary());
    EXPECT_EQ(toolbar.Position(), host::msoBarTop);
    ExpectControls(toolbar.Controls(), Toolbar, 9);

    const host::CommandBarControl combo = Ctl(QStringLiteral("cmbDisplayType"));
    ASSERT_EQ(combo.ListCount(), 6);
    const QStringList entries = {QStringLiteral("Value"), QStringLiteral("Connection"), QStringLiteral("Column"),
                                 QStringLiteral("Index"), QStringLiteral("Column - Index"), QStringLiteral("Connection - Column")};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(combo.List(i), entries[i - 1]);
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Width(), 140);

    // The menu popup stands where "&Window" stood, enabled, with its controls and the Display sub-menu.
    const host::CommandBar menuBar = app->CommandBars().Item(QStringLiteral("Menu Bar"));
    const host::CommandBarControl menu = Ctl(QStringLiteral("cbrMenuPopup"));
    EXPECT_EQ(menu.Caption(), QStringLiteral("G&RENLOW"));
    EXPECT_TRUE(menu.Enabled());
    EXPECT_EQ(menu.HelpContextId(), 48);
    EXPECT_EQ(menuBar.Controls().Item(QStringLiteral("&Window")).Index(), menu.Index() + 1);
    ExpectControls(menu.Controls(), Menu, 12);

    const host::CommandBarControls display = Ctl(QStringLiteral("cbrDisplayPopup")).Controls();
    ASSERT_EQ(display.Count(), 6);
    const char* buttons[] = {"cbrDisplayValue", "cbrDisplayConnection", "cbrDisplayColumn", "cbrDisplayIndex",
                             "cbrDisplayColumnAndIndex", "cbrDisplayConnectionAndColumn"};
    for (int i = 1; i <= 6; ++i) {
        const host::CommandBarControl b = display.Item(i);
        EXPECT_EQ(b.Tag(), QLatin1String(buttons[i - 1]));
        EXPECT_EQ(b.Caption(), entries[i - 1]);
        EXPECT_EQ(b.HelpContextId(), 27);
        EXPECT_EQ(b.State(), i == 1 ? host::msoButtonDown : host::msoButtonUp);
    }
}

TEST_F(AddinTest, ContextMenusEndWithADisabledSubMenu)
{
    ConnectAddin();
    const QStringList captions = {QStringLiteral("&Slide show properties"), QStringLiteral("Sl&ide properties"),
                                  QStringLiteral("&Clock shape properties"), QStringLiteral("&Text shape properties"),
                                  QStringLiteral("&Linked object properties"), QStringLiteral("Li&nked graph properties")};
    const QStringList suffixes = {QStringLiteral("SlideShowProperties"), QStringLiteral("SlideProperties"),
                                  QStringLiteral("ClockProperties"), QStringLiteral("DataFieldProperties"),
                                  QStringLiteral("DataObjectProperties"), QStringLiteral("GraphProperties")};
    const std::pair<const char*, const char*> bars[] = {
        {"Shapes", "cbrShapesPopup"}, {"Pictures Context Menu", "cbrPicturePopup"}, {"OLE Object", "cbrOLEPopup"}};
    for (const auto& [barName, popupName] : bars) {
        SCOPED_TRACE(barName);
        const host::CommandBarControls bar = app->CommandBars().Item(QLatin1String(barName)).Controls();
        const host::CommandBarControl popup = bar.Item(bar.Count());
        EXPECT_EQ(popup.Tag(), QLatin1String(popupName));
        EXPECT_EQ(popup.Caption(), QStringLiteral("G&RENLOW"));
        EXPECT_TRUE(popup.BeginGroup());
        EXPECT_FALSE(popup.Enabled());
        ASSERT_EQ(popup.Controls().Count(), 6);
        for (int i = 1; i <= 6; ++i) {
            const host::CommandBarControl item = popup.Controls().Item(i);
            EXPECT_EQ(item.Tag(), QLatin1String(popupName) + suffixes[i - 1]);
            EXPECT_EQ(item.Caption(), captions[i - 1]);
            EXPECT_FALSE(item.Enabled());
            EXPECT_EQ(item.BeginGroup(), i == 3);
            EXPECT_TRUE(item.Temporary());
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

struct FaceCase {
    const char* name;
    BuildProfile (*build)();
    const char* hostVersion;
};

class Faces : public AddinTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(Faces, EveryToolbarButtonWithASubjectGetsFaceAndMask)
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

const FaceCase FaceCases[] = {{"Build2003", Build2003, "11.0"}, {"Build2002", Build2002, "10.0"}, {"Build2000", Build2000, "9.0"}};
INSTANTIATE_TEST_SUITE_P(Builds, Faces, ::testing::ValuesIn(FaceCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddinTest, ToolbarOfEachBuildCarriesItsTitle)
{
    SetCurrentBuild(Build2002());
    StartHost(QStringLiteral("10.0"));
    ConnectAddin();
    EXPECT_TRUE(app->CommandBars().Contains(QStringLiteral("Kelbrin Grenlow 2002")));
}

} // namespace
} // namespace addintest
