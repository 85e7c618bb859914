// The table of the add-in's commands and what each one does.
#include "addin/CommandTable.h"

#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/vb/Steps.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modHelp.h"
#include "addin/AddinState.h"

namespace grenlow::commands {

namespace {
const QString Source = QStringLiteral("Application");
// Trace lines of the command actions are logged as debug events under the same source name the
// command state uses.
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }

// --- What the commands do ----------------------------------------------------------------------

void SlideShowPage(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::SlideShow); }
// Each page action opens one property page of the tracked presentation it is given; the host
// argument goes unused here.
void ClockPage(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::Clock); }
void TextFieldPage(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::TextField); }
void DataObjectPage(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::LinkedObject); }
void GraphPage(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::Graph); }
void OfflineCopy(clsPresentation& p, host::Application&) { p.CreateOfflinePPT(); }

// From the toolbar the page is followed by a full reread, whether it closed with OK or Cancel.
void SlideShowPageThenRefill(clsPresentation& p, host::Application&)
{
    // The page and the refill are separate steps of s, so the refill is still attempted after the
    // page step, however the page ended.
    vb::Steps s;
    s([&] { p.ShowPage(PageKind::SlideShow); });
    s([&] { p.FillValues(true); });
}

void SlidePage(clsPresentation& p, host::Application& host)
{
    // Reading the slide shown and opening the page are one step: without a current slide (no
    // document window, the slide sorter) no page opens.
    const double index = host.ActiveWindow()->View()->Slide()->SlideIndex();
    p.ShowSlideProperties(index);
}

void Refresh(clsPresentation& p, host::Application& host)
{
    vb::Steps s;
    bool saved = false;
    // known is true only when reading the Saved flag succeeded; when it could not be read, nothing
    // is written back afterwards, so a failed read never overwrites the host's flag with false.
    const bool known = s([&] { saved = host.ActivePresentation()->Saved(); });
    s([&] { p.FillValues(true); });
    // Refilling would otherwise leave the presentation marked as changed.
    if (known)
        s([&] { host.ActivePresentation()->SetSaved(saved); });
}

// Commands of their own receive the name of the clicked control's handler and use it only as the
// start of their trace line.
void ProductHelp(const QString& handler)
{
    vb::Steps s;
    Trace(handler + QStringLiteral(":Opening ") + HelpFileName);
    s([] { ShowHelp(HelpFileName); });
}

void GotoWeb(const QString& handler)
{
    vb::Steps s;
    Trace(handler + QStringLiteral(":Opening ") + WebSiteAddress());
    s([] { OpenWebPage(WebSiteAddress()); });
}

void AboutProduct(const QString& handler)
{
    vb::Steps s;
    Trace(handler);
    // Creating and showing the about window is one step, so a failure in either is handled by s; a
    // null window only leaves a trace line.
    s([] {
        auto about = Neighbours::NewAbout();
        if (!about) {
            Trace(QStringLiteral("The about window is not available."));
            return;
        }
        about->Show(1);
    });
}

// --- The table -----------------------------------------------------------------------------------

constexpr unsigned Everywhere = OnToolbar | InMenu | InContextMenus;

// Builds a ByGroup rule with atStart left false; for example Switched(Slide, Connection) gives the
// slide command's toolbar button and menu item to the Slide group and its context items to the
// Connection group.
constexpr Enabling Switched(MenuGroup group, MenuGroup contextGroup) { return {Enabling::ByGroup, group, contextGroup}; }
// The one-argument form puts the buttons and the context items in the same group.
constexpr Enabling Switched(MenuGroup group) { return Switched(group, group); }

// A property page: the search stops at the first match; the main menu leaves the command state as it
// was, the toolbar and the context menus bring it up to date after the page closed.
constexpr Handler Page(OnPresentation page) { return {page, nullptr, Search::Stops, StateUpdate::NotFromMenu}; }
// A command of its own has no presentation action, so the click finds no presentation to search;
// the command state is never refreshed after it.
constexpr Handler Own(OnItsOwn act) { return {nullptr, nullptr, Search::Stops, StateUpdate::Never, act}; }

using enum MenuGroup;

// Rows are in GRENLOW menu order, and the command state lists controls in this order, so
// reordering rows changes which source each CopyState target pairs with. The two numbers are the
// toolbar and menu help ids; the Display row names its two controls explicitly instead of taking
// the derived "cmb"/"cbr" names.
const Command Commands[] = {
    {Id::SlideShow, "SlideShowProperties", "&Slide show properties", "Slide show properties",
     Everywhere | TemporaryOnToolbar, 4, 4, {"PicConnection", "PicConnectionPic", "PicConnectionMask"},
     Switched(Connection), {SlideShowPage, SlideShowPageThenRefill, Search::GoesOn, StateUpdate::Always}},
    {Id::Slide, "SlideProperties", "Sl&ide properties", "Slide properties", Everywhere | TemporaryOnToolbar, 9, 9,
     {"picSlide", "picSlidePic", "picSlideMask"}, Switched(Slide, Connection),
     {SlidePage, nullptr, Search::GoesOn, StateUpdate::Always}},
    {Id::Clock, "ClockProperties", "&Clock shape properties", "Clock shape properties", Everywhere | LineInContextMenus,
     1, 1, {"PicClock", "PicClockPic", "PicClockMask"}, Switched(Clock), Page(ClockPage)},
    {Id::TextField, "DataFieldProperties", "&Text shape properties", "Text shape properties", Everywhere, 10, 10,
     {"picDataField", "picDataFieldPic", "picDataFieldMask"}, Switched(TextField), Page(TextFieldPage)},
    {Id::DataObject, "DataObjectProperties", "&Linked object properties", "Linked object properties", Everywhere, 7, 17,
     {"picDataPicture", "picDataPicturePic", "picDataPictureMask"}, Switched(DataObject), Page(DataObjectPage)},
    {Id::Graph, "GraphProperties", "Li&nked graph properties", "Linked graph properties", Everywhere, 0, 0,
     {"picGraphObject", "picGraphObjectPic", "picGraphObjectMask"}, Switched(Graph), Page(GraphPage)},
    // The toolbar's list and the menu's Display sub-menu; their choices are the display types.
    {Id::Display, "Display", "&Display", "Choose what is displayed in the data shapes", OnToolbar | InMenu | LineInMenu,
     27, 27, {}, Switched(Data), {}, "cmbDisplayType", "cbrDisplayPopup"},
    {Id::Refresh, "RefreshDataNow", "&Refresh data now", "&Refresh data now", OnToolbar | InMenu | LineOnToolbar, 40, 40,
     {"picRefreshDataNow", "picRefreshDataNowPic", "picRefreshDataNowMask"}, Switched(Data),
     {Refresh, nullptr, Search::Stops, StateUpdate::Never}},
    {Id::Offline, "CreateOfflinePPT", "Create &off-line presentation", "Create &off-line presentation",
     OnToolbar | InMenu | LineOnToolbar | LineInMenu, 38, 38,
     {"picCreateOfflinePPT", "picCreateOfflinePPTpic", "picCreateOfflinePPTMask"}, {Enabling::OfflineCopy, {}, {}, true},
     {OfflineCopy, nullptr, Search::Stops, StateUpdate::Always}},
    {Id::Web, "GotoWeb", "&Visit GRENLOW website", "", InMenu | LineInMenu, 0, 48, {}, {Enabling::Always, {}, {}, true},
     Own(GotoWeb)},
    {Id::Help, "ProductHelp", "GRENLOW &Help", "", InMenu, 0, 48, {}, {Enabling::Always, {}, {}, true}, Own(ProductHelp)},
    {Id::About, "AboutProduct", "&About GRENLOW", "", InMenu, 0, 48, {}, {Enabling::Always, {}, {}, true},
     Own(AboutProduct)},
};

// The toolbar order differs from the table: Offline comes before Refresh and Display is last.
constexpr Id Toolbar[] = {Id::SlideShow, Id::Slide, Id::Clock, Id::TextField, Id::DataObject,
                          Id::Graph,     Id::Offline, Id::Refresh, Id::Display};
// Display has no face, and the faces are set Slide before SlideShow.
constexpr Id Faces[] = {Id::Slide, Id::SlideShow, Id::Clock, Id::TextField, Id::DataObject, Id::Graph, Id::Refresh, Id::Offline};

// Build order of the context sub-menus; each name also prefixes the item controls inside it.
constexpr ContextPopup Popups[] = {
    {Bar::ShapesPopup, "Shapes", "cbrShapesPopup"},
    {Bar::PicturePopup, "Pictures Context Menu", "cbrPicturePopup"},
    {Bar::OLEPopup, "OLE Object", "cbrOLEPopup"},
};

// Parallel to DisplayCaptions, both indexed by display type: six entries each.
constexpr const char* DisplayButtons[] = {"cbrDisplayValue", "cbrDisplayConnection", "cbrDisplayColumn",
                                          "cbrDisplayIndex", "cbrDisplayColumnAndIndex", "cbrDisplayConnectionAndColumn"};
constexpr const char* DisplayCaptions[] = {"Value", "Connection", "Column", "Index", "Column - Index", "Connection - Column"};
} // namespace

std::span<const Command> All() { return Commands; }

// Linear search over the table; the first row is returned when no row has the id.
const Command& Get(Id id)
{
    for (const Command& command : Commands)
        if (command.id == id)
            return command;
    return Commands[0]; // every id has its row
}

std::span<const Id> ToolbarOrder() { return Toolbar; }
std::span<const Id> FaceOrder() { return Faces; }
std::span<const ContextPopup> ContextPopups() { return Popups; }
std::span<const char* const> DisplayButtonNames() { return DisplayButtons; }
std::span<const char* const> DisplayTypeCaptions() { return DisplayCaptions; }

bool StandsOn(const Command& command, Bar bar)
{
    // All three context bars share the single InContextMenus bit, so a command in one context
    // sub-menu stands in all three.
    switch (bar) {
    case Bar::Toolbar:
        return command.places & OnToolbar;
    case Bar::Menu:
        return command.places & InMenu;
    default:
        return command.places & InContextMenus;
    }
}

// For the Clock command: toolbar "cmbClockProperties", menu "cbrClockProperties", Pictures
// sub-menu "cbrPicturePopupClockProperties"; an unknown context bar gives an empty name.
QString ControlName(const Command& command, Bar bar)
{
    switch (bar) {
    case Bar::Toolbar:
        return command.toolbarName ? QLatin1String(command.toolbarName) : QStringLiteral("cmb") + QLatin1String(command.item);
    case Bar::Menu:
        return command.menuName ? QLatin1String(command.menuName) : QStringLiteral("cbr") + QLatin1String(command.item);
    default:
        for (const ContextPopup& popup : Popups)
            if (popup.bar == bar)
                return QLatin1String(popup.name) + QLatin1String(command.item);
        return {};
    }
}

QString HandlerName(const Command& command, Bar bar)
{
    QString name = ControlName(command, bar) + QStringLiteral("_Click");
    // Index 3 is the first letter after "cbr" in the Pictures popup's name, so
    // "cbrPicturePopupClockProperties" becomes "cbrpicturePopupClockProperties_Click"; this relies
    // on that popup name keeping the "cbr" prefix.
    if (bar == Bar::PicturePopup)
        name[3] = u'p';
    return name;
}

bool Find(const QString& control, const Command*& command, Bar& bar)
{
    // Commands are tried in table order and, for each, the bars from toolbar to OLE sub-menu; the
    // first control whose name matches wins, and the outputs are left untouched when none does.
    for (const Command& c : Commands)
        for (const Bar b : {Bar::Toolbar, Bar::Menu, Bar::ShapesPopup, Bar::PicturePopup, Bar::OLEPopup})
            if (StandsOn(c, b) && ControlName(c, b) == control) {
                command = &c;
                bar = b;
                return true;
            }
    return false;
}

} // namespace grenlow::commands
