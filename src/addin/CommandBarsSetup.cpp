// Construction of the add-in's command bars: the toolbar, the sub-menus of three host context menus,
// the main-menu popup with its Display sub-menu, and the toolbar faces.
#include "addin/Application.h"

#include "addin/FrmMedia.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/Product.h"
#include "services/modVersionSpecific.h"

namespace grenlow {

namespace {
using A = Application;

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

struct ToolbarControl {
    const char* name;
    int type;
    bool temporary;
    const char* caption;
    const char* tooltip;
    bool enabled;
    bool beginGroup;
    int helpContext;
};
const ToolbarControl ToolbarControls[] = {
    {"cmbSlideShowProperties", host::msoControlButton, true, "&Slide show properties", "Slide show properties", false, false, 4},
    {"cmbSlideProperties", host::msoControlButton, true, "Sl&ide properties", "Slide properties", false, false, 9},
    {"cmbClockProperties", host::msoControlButton, false, "&Clock shape properties", "Clock shape properties", false, false, 1},
    {"cmbDataFieldProperties", host::msoControlButton, false, "&Text shape properties", "Text shape properties", false, false, 10},
    {"cmbDataObjectProperties", host::msoControlButton, false, "&Linked object properties", "Linked object properties", false, false, 7},
    {"cmbGraphProperties", host::msoControlButton, false, "Li&nked graph properties", "Linked graph properties", false, false, 0},
    {"cmbCreateOfflinePPT", host::msoControlButton, false, "Create &off-line presentation", "Create &off-line presentation", true, true, 38},
    {"cmbRefreshDataNow", host::msoControlButton, false, "&Refresh data now", "&Refresh data now", false, true, 40},
    {"cmbDisplayType", host::msoControlComboBox, false, "&Display", "Choose what is displayed in the data shapes", false, false, 27},
};

const char* const DisplayTypeNames[] = {"Value", "Connection", "Column", "Index", "Column - Index", "Connection - Column"};

struct MenuControl {
    const char* name;
    const char* caption;
    bool enabled;
    bool beginGroup;
    int helpContext;
};
// The main-menu popup; cbrDisplayPopup (position 7) is built with its buttons.
const MenuControl MenuControlsBefore[] = {
    {"cbrSlideShowProperties", "&Slide show properties", false, false, 4},
    {"cbrSlideProperties", "Sl&ide properties", false, false, 9},
    {"cbrClockProperties", "&Clock shape properties", false, false, 1},
    {"cbrDataFieldProperties", "&Text shape properties", false, false, 10},
    {"cbrDataObjectProperties", "&Linked object properties", false, false, 17},
    {"cbrGraphProperties", "Li&nked graph properties", false, false, 0},
};
const MenuControl MenuControlsAfter[] = {
    {"cbrRefreshDataNow", "&Refresh data now", false, false, 40},
    {"cbrCreateOfflinePPT", "Create &off-line presentation", true, true, 38},
    {"cbrGotoWeb", "&Visit GRENLOW website", true, true, 48},
    {"cbrProductHelp", "GRENLOW &Help", true, false, 48},
    {"cbrAboutProduct", "&About GRENLOW", true, false, 48},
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

// Every button's Click handler.
using ClickMember = void (Application::*)(host::CommandBarControl&, bool&);
struct Command {
    const char* name;
    ClickMember click;
};
const Command Commands[] = {
    {"cbrShapesPopupSlideShowProperties", &A::cbrShapesPopupSlideShowProperties_Click},
    {"cbrShapesPopupSlideProperties", &A::cbrShapesPopupSlideProperties_Click},
    {"cbrShapesPopupClockProperties", &A::cbrShapesPopupClockProperties_Click},
    {"cbrShapesPopupDataFieldProperties", &A::cbrShapesPopupDataFieldProperties_Click},
    {"cbrShapesPopupDataObjectProperties", &A::cbrShapesPopupDataObjectProperties_Click},
    {"cbrShapesPopupGraphProperties", &A::cbrShapesPopupGraphProperties_Click},
    {"cbrPicturePopupSlideShowProperties", &A::cbrpicturePopupSlideShowProperties_Click},
    {"cbrPicturePopupSlideProperties", &A::cbrpicturePopupSlideProperties_Click},
    {"cbrPicturePopupClockProperties", &A::cbrpicturePopupClockProperties_Click},
    {"cbrPicturePopupDataFieldProperties", &A::cbrpicturePopupDataFieldProperties_Click},
    {"cbrPicturePopupDataObjectProperties", &A::cbrpicturePopupDataObjectProperties_Click},
    {"cbrPicturePopupGraphProperties", &A::cbrpicturePopupGraphProperties_Click},
    {"cbrOLEPopupSlideShowProperties", &A::cbrOLEPopupSlideShowProperties_Click},
    {"cbrOLEPopupSlideProperties", &A::cbrOLEPopupSlideProperties_Click},
    {"cbrOLEPopupClockProperties", &A::cbrOLEPopupClockProperties_Click},
    {"cbrOLEPopupDataFieldProperties", &A::cbrOLEPopupDataFieldProperties_Click},
    {"cbrOLEPopupDataObjectProperties", &A::cbrOLEPopupDataObjectProperties_Click},
    {"cbrOLEPopupGraphProperties", &A::cbrOLEPopupGraphProperties_Click},
    {"cmbSlideShowProperties", &A::cmbSlideShowProperties_Click},
    {"cmbSlideProperties", &A::cmbSlideProperties_Click},
    {"cmbClockProperties", &A::cmbClockProperties_Click},
    {"cmbDataFieldProperties", &A::cmbDataFieldProperties_Click},
    {"cmbDataObjectProperties", &A::cmbDataObjectProperties_Click},
    {"cmbGraphProperties", &A::cmbGraphProperties_Click},
    {"cmbCreateOfflinePPT", &A::cmbCreateOfflinePPT_Click},
    {"cmbRefreshDataNow", &A::cmbRefreshDataNow_Click},
    {"cbrSlideShowProperties", &A::cbrSlideShowProperties_Click},
    {"cbrSlideProperties", &A::cbrSlideProperties_Click},
    {"cbrClockProperties", &A::cbrClockProperties_Click},
    {"cbrDataFieldProperties", &A::cbrDataFieldProperties_Click},
    {"cbrDataObjectProperties", &A::cbrDataObjectProperties_Click},
    {"cbrGraphProperties", &A::cbrGraphProperties_Click},
    {"cbrDisplayValue", &A::cbrDisplayValue_Click},
    {"cbrDisplayConnection", &A::cbrDisplayConnection_Click},
    {"cbrDisplayColumn", &A::cbrDisplayColumn_Click},
    {"cbrDisplayIndex", &A::cbrDisplayIndex_Click},
    {"cbrDisplayColumnAndIndex", &A::cbrDisplayColumnAndIndex_Click},
    {"cbrDisplayConnectionAndColumn", &A::cbrDisplayConnectionAndColumn_Click},
    {"cbrRefreshDataNow", &A::cbrRefreshDataNow_Click},
    {"cbrCreateOfflinePPT", &A::cbrCreateOfflinePPT_Click},
    {"cbrGotoWeb", &A::cbrGotoWeb_Click},
    {"cbrProductHelp", &A::cbrProductHelp_Click},
    {"cbrAboutProduct", &A::cbrAboutProduct_Click},
};

const Command* FindCommand(const QString& name)
{
    for (const auto& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}
} // namespace

QStringList Application::ControlNames()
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

void Application::Remember(const QString& name, host::CommandBarControl control)
{
    vb::Steps s;
    controls_[name] = control;
    s([&] { control.SetTag(name); });
}

void Application::Bind(const QString& name, host::CommandBarControl control)
{
    Remember(name, control);
    vb::Steps s;
    std::weak_ptr<Application> self = weak_from_this();
    if (name == QStringLiteral("cmbDisplayType")) {
        s([&] {
            control.OnChange([self](host::CommandBarControl& ctrl) {
                if (auto a = self.lock())
                    a->cmbDisplayType_Change(ctrl);
            });
        });
        return;
    }
    const Command* command = FindCommand(name);
    if (!command)
        return;
    const ClickMember click = command->click;
    s([&] {
        control.OnClick([self, click](host::CommandBarControl& ctrl, bool& cancelDefault) {
            if (auto a = self.lock())
                ((*a).*click)(ctrl, cancelDefault);
        });
    });
}

void Application::BuildCommandBars()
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

void Application::BuildContextPopup(const QString& barName, const QString& popupName)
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

void Application::BuildToolbarControls()
{
    vb::Steps s;
    for (const auto& item : ToolbarControls) {
        const QString name = QLatin1String(item.name);
        host::CommandBarControl control;
        s([&] { control = cbrToolbar_.Controls().Add(item.type, 0, item.temporary); });
        if (control.IsNothing())
            continue;
        Bind(name, control);
        s([&] { control.SetVisible(true); });
        s([&] { control.SetCaption(QString::fromUtf8(item.caption)); });
        s([&] { control.SetTooltipText(QString::fromUtf8(item.tooltip)); });
        s([&] { control.SetEnabled(item.enabled); });
        s([&] { control.SetBeginGroup(item.beginGroup); });
        s([&] { control.SetHelpContextId(item.helpContext); });
        if (item.type == host::msoControlComboBox) {
            for (const char* entry : DisplayTypeNames)
                s([&] { control.AddItem(QString::fromUtf8(entry)); });
            s([&] { control.SetListIndex(1); });
            s([&] { control.SetWidth(140); });
        }
    }
}

void Application::BuildMenuPopup()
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

    auto addButton = [&](const MenuControl& item) {
        host::CommandBarControl button;
        s([&] { button = menu.Controls().Add(host::msoControlButton, 0, true); });
        if (button.IsNothing())
            return;
        Bind(QLatin1String(item.name), button);
        s([&] { button.SetCaption(QString::fromUtf8(item.caption)); });
        s([&] { button.SetTooltipText(QString()); });
        s([&] { button.SetEnabled(item.enabled); });
        s([&] { button.SetBeginGroup(item.beginGroup); });
        s([&] { button.SetHelpContextId(item.helpContext); });
    };

    for (const auto& item : MenuControlsBefore)
        addButton(item);

    host::CommandBarControl display;
    s([&] { display = menu.Controls().Add(host::msoControlPopup, 0, true); });
    if (!display.IsNothing())
        Remember(QStringLiteral("cbrDisplayPopup"), display);
    s([&] { display.SetCaption(QStringLiteral("&Display")); });
    s([&] { display.SetTooltipText(QStringLiteral("Choose what is displayed in the data shapes")); });
    s([&] { display.SetEnabled(false); });
    s([&] { display.SetBeginGroup(true); });
    s([&] { display.SetHelpContextId(27); });
    for (int i = 0; i < 6; ++i) {
        host::CommandBarControl button;
        s([&] { button = display.Controls().Add(host::msoControlButton, 0, true); });
        if (button.IsNothing())
            continue;
        Bind(QLatin1String(DisplayButtons[i]), button);
        s([&] { button.SetCaption(QString::fromUtf8(DisplayTypeNames[i])); });
        s([&] { button.SetHelpContextId(27); });
        s([&] { button.SetState(i == 0 ? host::msoButtonDown : host::msoButtonUp); });
    }

    for (const auto& item : MenuControlsAfter)
        addButton(item);
}

void Application::SetFaces()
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
