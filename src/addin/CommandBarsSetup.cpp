// Construction of the add-in's command bars: the toolbar, the sub-menus of three host context menus,
// the main-menu popup with its Display sub-menu, and the toolbar faces.
#include "addin/CommandInterface.h"

#include "addin/FrmMedia.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/Product.h"
#include "services/modVersionSpecific.h"

namespace grenlow {

namespace {
// The context sub-menus: a popup in each of three host context menus with the same six items.
struct ContextItem {
    const char* suffix;
    const char* caption;
    bool beginGroup;
};
const ContextItem ContextItems[] = {
    {"SlideShowProperties", "&Slide show properties", false},
    {"SlideProperties", "Sl&ide properties", false},
    {"ClockProperties", "&Clock shape properties", true},
    {"DataFieldProperties", "&Text shape properties", false},
    {"DataObjectProperties", "&Linked object properties", false},
    {"GraphProperties", "Li&nked graph properties", false},
};
struct ContextPopup {
    const char* bar;
    const char* popup;
};
const ContextPopup ContextPopups[] = {
    {"Shapes", "cbrShapesPopup"},
    {"Pictures Context Menu", "cbrPicturePopup"},
    {"OLE Object", "cbrOLEPopup"},
};

} // namespace

// A control of the toolbar or the main-menu popup with the properties construction sets.
struct CommandInterface::BarControl {
    const char* name;
    int type;
    bool temporary;
    const char* caption;
    const char* tooltip;
    bool enabled;
    bool beginGroup;
    int helpContext;
};

namespace {
using Row = CommandInterface::BarControl;
constexpr int Button = host::msoControlButton;

const Row ToolbarControls[] = {
    {"cmbSlideShowProperties", Button, true, "&Slide show properties", "Slide show properties", false, false, 4},
    {"cmbSlideProperties", Button, true, "Sl&ide properties", "Slide properties", false, false, 9},
    {"cmbClockProperties", Button, false, "&Clock shape properties", "Clock shape properties", false, false, 1},
    {"cmbDataFieldProperties", Button, false, "&Text shape properties", "Text shape properties", false, false, 10},
    {"cmbDataObjectProperties", Button, false, "&Linked object properties", "Linked object properties", false, false, 7},
    {"cmbGraphProperties", Button, false, "Li&nked graph properties", "Linked graph properties", false, false, 0},
    {"cmbCreateOfflinePPT", Button, false, "Create &off-line presentation", "Create &off-line presentation", true, true, 38},
    {"cmbRefreshDataNow", Button, false, "&Refresh data now", "&Refresh data now", false, true, 40},
    {"cmbDisplayType", host::msoControlComboBox, false, "&Display", "Choose what is displayed in the data shapes", false, false, 27},
};

const char* const DisplayTypeNames[] = {"Value", "Connection", "Column", "Index", "Column - Index", "Connection - Column"};

// The main-menu popup; the Display sub-menu gets its buttons when it is added.
const Row MenuControls[] = {
    {"cbrSlideShowProperties", Button, true, "&Slide show properties", "", false, false, 4},
    {"cbrSlideProperties", Button, true, "Sl&ide properties", "", false, false, 9},
    {"cbrClockProperties", Button, true, "&Clock shape properties", "", false, false, 1},
    {"cbrDataFieldProperties", Button, true, "&Text shape properties", "", false, false, 10},
    {"cbrDataObjectProperties", Button, true, "&Linked object properties", "", false, false, 17},
    {"cbrGraphProperties", Button, true, "Li&nked graph properties", "", false, false, 0},
    {"cbrDisplayPopup", host::msoControlPopup, true, "&Display", "Choose what is displayed in the data shapes", false, true, 27},
    {"cbrRefreshDataNow", Button, true, "&Refresh data now", "", false, false, 40},
    {"cbrCreateOfflinePPT", Button, true, "Create &off-line presentation", "", true, true, 38},
    {"cbrGotoWeb", Button, true, "&Visit GRENLOW website", "", true, true, 48},
    {"cbrProductHelp", Button, true, "GRENLOW &Help", "", true, false, 48},
    {"cbrAboutProduct", Button, true, "&About GRENLOW", "", true, false, 48},
};
const char* const DisplayButtons[] = {"cbrDisplayValue", "cbrDisplayConnection", "cbrDisplayColumn",
                                      "cbrDisplayIndex", "cbrDisplayColumnAndIndex", "cbrDisplayConnectionAndColumn"};

// The toolbar buttons with faces, in the order the faces are set, and their pictures.
struct Face {
    const char* button;
    const char* plain;
    const char* face;
    const char* mask;
};
const Face Faces[] = {
    {"cmbSlideProperties", "picSlide", "picSlidePic", "picSlideMask"},
    {"cmbSlideShowProperties", "PicConnection", "PicConnectionPic", "PicConnectionMask"},
    {"cmbClockProperties", "PicClock", "PicClockPic", "PicClockMask"},
    {"cmbDataFieldProperties", "picDataField", "picDataFieldPic", "picDataFieldMask"},
    {"cmbDataObjectProperties", "picDataPicture", "picDataPicturePic", "picDataPictureMask"},
    {"cmbGraphProperties", "picGraphObject", "picGraphObjectPic", "picGraphObjectMask"},
    {"cmbRefreshDataNow", "picRefreshDataNow", "picRefreshDataNowPic", "picRefreshDataNowMask"},
    {"cmbCreateOfflinePPT", "picCreateOfflinePPT", "picCreateOfflinePPTpic", "picCreateOfflinePPTMask"},
};

} // namespace

QStringList CommandInterface::ControlNames()
{
    // The order in which shut-down deletes them.
    QStringList names = {QStringLiteral("cmbSlideProperties"), QStringLiteral("cmbSlideShowProperties"),
                         QStringLiteral("cmbDataFieldProperties"), QStringLiteral("cmbClockProperties"),
                         QStringLiteral("cmbGraphProperties"), QStringLiteral("cmbDataObjectProperties"),
                         QStringLiteral("cmbRefreshDataNow"), QStringLiteral("cmbCreateOfflinePPT"),
                         QStringLiteral("cmbDisplayType"), QStringLiteral("cbrMenuPopup"),
                         QStringLiteral("cbrSlideShowProperties"), QStringLiteral("cbrSlideProperties"),
                         QStringLiteral("cbrDataFieldProperties"), QStringLiteral("cbrClockProperties"),
                         QStringLiteral("cbrGraphProperties"), QStringLiteral("cbrDataObjectProperties"),
                         QStringLiteral("cbrDisplayPopup"), QStringLiteral("cbrCreateOfflinePPT")};
    for (const char* button : DisplayButtons)
        names << QLatin1String(button);
    names << QStringLiteral("cbrRefreshDataNow") << QStringLiteral("cbrProductHelp") << QStringLiteral("cbrGotoWeb")
          << QStringLiteral("cbrAboutProduct");
    for (const auto& popup : ContextPopups) {
        names << QLatin1String(popup.popup);
        for (const auto& item : ContextItems)
            names << QLatin1String(popup.popup) + QLatin1String(item.suffix);
    }
    return names;
}

void CommandInterface::Remember(const QString& name, host::CommandBarControl control)
{
    vb::Steps s;
    controls_[name] = control;
    s([&] { control.SetTag(name); });
}

void CommandInterface::Bind(const QString& name, host::CommandBarControl control)
{
    Remember(name, control);
    vb::Steps s;
    std::weak_ptr<CommandInterface> self = weak_from_this();
    if (name == QStringLiteral("cmbDisplayType")) {
        s([&] {
            control.OnChange([self](host::CommandBarControl& ctrl) {
                if (auto a = self.lock())
                    a->cmbDisplayType_Change(ctrl);
            });
        });
        return;
    }
    if (!HasCommand(name))
        return;
    s([&] {
        control.OnClick([self, name](host::CommandBarControl& ctrl, bool& cancelDefault) {
            if (auto a = self.lock())
                a->Click(name, ctrl, cancelDefault);
        });
    });
}

void CommandInterface::BuildCommandBars()
{
    vb::Steps s;
    s([&] { cbrToolbar_ = Host().CommandBars().Add(ProductTitle(), host::msoBarTop, true); });
    for (const auto& popup : ContextPopups)
        BuildContextPopup(QLatin1String(popup.bar), QLatin1String(popup.popup));
    BuildToolbarControls();
    s([&] { cbrToolbar_.SetVisible(true); });
    BuildMenuPopup();
    SetFaces();
    s([&] {
        host::CommandBarControl popup = Control(QStringLiteral("cbrMenuPopup"));
        popup.SetEnabled(true);
    });
    s([&] {
        host::CommandBarControl popup = Control(QStringLiteral("cbrMenuPopup"));
        popup.SetVisible(true);
    });
}

void CommandInterface::BuildContextPopup(const QString& barName, const QString& popupName)
{
    vb::Steps s;
    host::CommandBarControl popup;
    s([&] { popup = Host().CommandBars().Item(barName).Controls().Add(host::msoControlPopup, 0, true); });
    if (!popup.IsNothing())
        Remember(popupName, popup);
    s([&] { popup.SetCaption(QStringLiteral("G&RENLOW")); });
    s([&] { popup.SetBeginGroup(true); });
    s([&] { popup.SetEnabled(false); });
    s([&] { popup.SetVisible(true); });
    for (const auto& item : ContextItems) {
        const QString name = popupName + QLatin1String(item.suffix);
        host::CommandBarControl button;
        s([&] { button = popup.Controls().Add(host::msoControlButton, 0, true); });
        if (button.IsNothing())
            continue;
        Bind(name, button);
        s([&] { button.SetCaption(QString::fromUtf8(item.caption)); });
        s([&] { button.SetEnabled(false); });
        if (item.beginGroup)
            s([&] { button.SetBeginGroup(true); });
    }
}

host::CommandBarControl CommandInterface::AddControl(const std::function<host::CommandBarControls()>& parent,
                                                const BarControl& row, bool show)
{
    vb::Steps s;
    host::CommandBarControl control;
    s([&] { control = parent().Add(row.type, 0, row.temporary); });
    if (control.IsNothing())
        return control;
    Bind(QLatin1String(row.name), control);
    if (show)
        s([&] { control.SetVisible(true); });
    s([&] { control.SetCaption(QString::fromUtf8(row.caption)); });
    s([&] { control.SetTooltipText(QString::fromUtf8(row.tooltip)); });
    s([&] { control.SetEnabled(row.enabled); });
    s([&] { control.SetBeginGroup(row.beginGroup); });
    s([&] { control.SetHelpContextId(row.helpContext); });
    return control;
}

void CommandInterface::BuildToolbarControls()
{
    vb::Steps s;
    for (const auto& row : ToolbarControls) {
        host::CommandBarControl control = AddControl([&] { return cbrToolbar_.Controls(); }, row, true);
        if (row.type != host::msoControlComboBox || control.IsNothing())
            continue;
        for (const char* entry : DisplayTypeNames)
            s([&] { control.AddItem(QString::fromUtf8(entry)); });
        s([&] { control.SetListIndex(1); });
        s([&] { control.SetWidth(140); });
    }
}

void CommandInterface::BuildMenuPopup()
{
    vb::Steps s;
    host::CommandBar menuBar;
    s([&] { menuBar = Host().CommandBars().Item(QStringLiteral("Menu Bar")); });
    int position = 0;
    s([&] { position = menuBar.Controls().Item(QStringLiteral("&Window")).Index(); });
    if (position < 1 || position > 255)
        position = 8;

    host::CommandBarControl menu;
    s([&] { menu = menuBar.Controls().Add(host::msoControlPopup, position, true); });
    if (!menu.IsNothing())
        Remember(QStringLiteral("cbrMenuPopup"), menu);
    s([&] { menu.SetCaption(QStringLiteral("G&RENLOW")); });
    s([&] { menu.SetEnabled(false); });
    s([&] { menu.SetHelpContextId(48); });

    for (const auto& row : MenuControls) {
        const host::CommandBarControl control = AddControl([&] { return menu.Controls(); }, row, false);
        if (row.type != host::msoControlPopup || control.IsNothing())
            continue;
        for (int i = 0; i < 6; ++i) {
            host::CommandBarControl button;
            s([&] { button = control.Controls().Add(host::msoControlButton, 0, true); });
            if (button.IsNothing())
                continue;
            Bind(QLatin1String(DisplayButtons[i]), button);
            s([&] { button.SetCaption(QString::fromUtf8(DisplayTypeNames[i])); });
            s([&] { button.SetHelpContextId(27); });
            s([&] { button.SetState(i == 0 ? host::msoButtonDown : host::msoButtonUp); });
        }
    }
}

void CommandInterface::SetFaces()
{
    vb::Steps s;
    const FrmMedia media;
    const bool paste = CurrentBuild().pasteFaces;
    for (const auto& face : Faces) {
        host::CommandBarControl button = Control(QLatin1String(face.button));
        if (paste) {
            s([&] { PictureToButtonFace(Host().CommandBars(), media.Picture(QLatin1String(face.plain)), FaceTransparentColour); });
            s([&] { button.PasteFace(); });
        } else {
            s([&] { SetButtonPicture(button, media.Picture(QLatin1String(face.face)), media.Picture(QLatin1String(face.mask))); });
        }
    }
    if (paste)
        s([&] { Host().CommandBars().ClearClipboard(); });
}

} // namespace grenlow
