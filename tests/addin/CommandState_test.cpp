// Which commands are enabled, over the tracked presentations and the selection.
#include "AddinFixture.h"
#include "support/GroupDeck.h"

#include <QImage>

namespace addintest {
namespace {

// The shape commands by kind: toolbar button, menu item, and the Shapes context item.
const char* const Kinds[] = {"ClockProperties", "DataFieldProperties", "DataObjectProperties", "GraphProperties"};

class CommandState : public AddinTest {
protected:
    // "clock text object graph" as 0/1 per kind, read from the toolbar buttons.
    QString ShapeCommands()
    {
        QString state;
        for (const char* kind : Kinds) {
            const bool toolbar = Ctl(QStringLiteral("cmb") + QLatin1String(kind)).Enabled();
            EXPECT_EQ(Ctl(QStringLiteral("cbr") + QLatin1String(kind)).Enabled(), toolbar) << kind;
            state += toolbar ? u'1' : u'0';
        }
        return state;
    }
    void Select(const std::shared_ptr<host::Presentation>& pres, const QStringList& names)
    {
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (const QString& n : names)
            shapes.push_back(ShapeNamed(pres, 1, n));
        if (shapes.empty())
            app->ActiveWindow()->ClearSelection();
        else
            app->ActiveWindow()->SelectShapes(shapes);
        app->DoEvents();
    }
};

struct SelectionCase {
    const char* name;
    QStringList shapes;
    bool connections;
    const char* afterSelection;   // clock text object graph
    const char* afterRefresh;     // after a later SetControlsPresentation
};

class SelectionMatrix : public CommandState, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionMatrix, ShapeCommandsFollowTheSelection)
{
    const SelectionCase& c = GetParam();
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx"), true, c.connections));
    Select(pres, c.shapes);
    EXPECT_EQ(ShapeCommands(), QLatin1String(c.afterSelection));
    Addin()->SetControlsPresentation();
    EXPECT_EQ(ShapeCommands(), QLatin1String(c.afterRefresh));
}

const SelectionCase SelectionCases[] = {
    {"LinkedTextWithConnections", {QStringLiteral("Field")}, true, "0100", "1100"},
    {"PlainTextWithConnections", {QStringLiteral("Plain")}, true, "1100", "1100"},
    {"PlainTextWithoutConnections", {QStringLiteral("Plain")}, false, "1000", "1000"},
    {"Nothing", {}, true, "0000", "0000"},
    // Two shapes: the selection event reads a text field beside a plain text box as text fields. The
    // command state scans with one wrapper, which keeps the link kind of a shape bound before: a plain
    // shape after the text field counts as a text field, one before it makes the selection mixed,
    // which leaves only the clock commands on.
    {"LinkedThenPlainText", {QStringLiteral("Field"), QStringLiteral("Plain")}, true, "0100", "1100"},
    {"PlainThenLinkedText", {QStringLiteral("Plain"), QStringLiteral("Field")}, true, "0100", "1000"},
};
INSTANTIATE_TEST_SUITE_P(Selections, SelectionMatrix, ::testing::ValuesIn(SelectionCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Clock, linked-object and graph selections, linked or plain, and the context sub-menus they switch:
// the OLE Object sub-menu follows the Pictures one, except that a graph switches it on alone.
struct KindCase {
    const char* name;
    QStringList shapes;
    const char* commands; // clock text object graph
    const char* popups;   // Shapes Pictures OLE
    const char* oleItems; // the OLE sub-menu's linked-object and graph items
};

class KindMatrix : public CommandState, public ::testing::WithParamInterface<KindCase> {
protected:
    QString State(const char* const* names, int count)
    {
        QString state;
        for (int i = 0; i < count; ++i)
            state += Ctl(QLatin1String(names[i])).Enabled() ? u'1' : u'0';
        return state;
    }
};

TEST_P(KindMatrix, SelectionSwitchesItsCommandsAndSubMenus)
{
    const KindCase& c = GetParam();
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    AddShapes(pres);
    Select(pres, c.shapes);
    EXPECT_EQ(ShapeCommands(), QLatin1String(c.commands));
    const char* const popups[] = {"cbrShapesPopup", "cbrPicturePopup", "cbrOLEPopup"};
    EXPECT_EQ(State(popups, 3), QLatin1String(c.popups));
    const char* const oleItems[] = {"cbrOLEPopupDataObjectProperties", "cbrOLEPopupGraphProperties"};
    EXPECT_EQ(State(oleItems, 2), QLatin1String(c.oleItems));
    // The Pictures sub-menu's graph and clock items are never switched on.
    EXPECT_FALSE(Ctl(QStringLiteral("cbrPicturePopupGraphProperties")).Enabled());
    EXPECT_FALSE(Ctl(QStringLiteral("cbrPicturePopupClockProperties")).Enabled());
}

const KindCase KindCases[] = {
    {"LinkedClock", {QStringLiteral("Clock")}, "1000", "100", "00"},
    {"LinkedPicture", {QStringLiteral("LinkedPicture")}, "0010", "111", "10"},
    {"PlainLinkedPicture", {QStringLiteral("PlainLinkedPicture")}, "0010", "111", "10"},
    {"LinkedAndPlainPictures", {QStringLiteral("LinkedPicture"), QStringLiteral("PlainLinkedPicture")}, "0010", "111", "10"},
    {"Graph", {QStringLiteral("Graph")}, "0001", "001", "01"},
    {"PlainChart", {QStringLiteral("PlainChart")}, "0001", "001", "01"},
    {"GraphAndClock", {QStringLiteral("Graph"), QStringLiteral("Clock")}, "0000", "000", "00"},
    {"PictureAndGraph", {QStringLiteral("LinkedPicture"), QStringLiteral("Graph")}, "0000", "000", "00"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, KindMatrix, ::testing::ValuesIn(KindCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A selected group stands for the shapes inside it, at any depth: a text field two groups deep
// makes the selection one of text fields.
TEST_F(CommandState, AGroupIsSelectedForTheShapesInsideIt)
{
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx"), true, true));
    auto inner = testsupport::GroupShapes({ShapeNamed(pres, 1, QStringLiteral("Field"))}, QStringLiteral("Inner"));
    testsupport::GroupShapes({inner}, QStringLiteral("Outer"));
    Select(pres, {QStringLiteral("Outer")});
    EXPECT_EQ(ShapeCommands(), QStringLiteral("0100"));
    Addin()->SetControlsPresentation();
    EXPECT_EQ(ShapeCommands(), QStringLiteral("1100"));
}

TEST_F(CommandState, WithoutTrackedPresentationsOnlyTheClockCommandsStayOn)
{
    StartHost();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    ConnectAddin();
    app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QStringLiteral("Plain"))});
    Addin()->SetControlsPresentation();
    EXPECT_EQ(ShapeCommands(), QStringLiteral("1000"));
    for (const char* name : {"cmbSlideShowProperties", "cmbSlideProperties", "cmbRefreshDataNow", "cmbDisplayType",
                             "cmbCreateOfflinePPT", "cbrCreateOfflinePPT", "cbrPicturePopup", "cbrOLEPopup"})
        EXPECT_FALSE(Ctl(QLatin1String(name)).Enabled()) << name;
    EXPECT_TRUE(Ctl(QStringLiteral("cbrShapesPopup")).Enabled());
    const host::CommandBarControls items = Ctl(QStringLiteral("cbrShapesPopup")).Controls();
    for (int i = 1; i <= items.Count(); ++i)
        EXPECT_EQ(items.Item(i).Enabled(), items.Item(i).Tag() == QStringLiteral("cbrShapesPopupClockProperties"))
            << items.Item(i).Tag().toStdString();
}

struct PresentationCase {
    const char* name;
    bool versionTag;
    bool connections;
    bool data;    // refresh and display
    bool offline; // off-line copy
};
class PresentationMatrix : public CommandState, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(PresentationMatrix, PresentationCommandsFollowTheActivePresentation)
{
    const PresentationCase& c = GetParam();
    ConnectAddin();
    Open(MakeDeck(QStringLiteral("a.pptx"), c.versionTag, c.connections));
    for (const char* name : {"cmbSlideShowProperties", "cbrSlideShowProperties", "cmbSlideProperties", "cbrSlideProperties"})
        EXPECT_TRUE(Ctl(QLatin1String(name)).Enabled()) << name;
    for (const char* name : {"cmbRefreshDataNow", "cbrRefreshDataNow", "cmbDisplayType", "cbrDisplayPopup"})
        EXPECT_EQ(Ctl(QLatin1String(name)).Enabled(), c.data) << name;
    for (const char* name : {"cmbCreateOfflinePPT", "cbrCreateOfflinePPT"})
        EXPECT_EQ(Ctl(QLatin1String(name)).Enabled(), c.offline) << name;
}

const PresentationCase PresentationCases[] = {
    {"SystemWithConnections", true, true, true, true},
    {"SystemWithoutConnections", true, false, false, true},
    {"OtherWithConnections", false, true, true, false},
};
INSTANTIATE_TEST_SUITE_P(Presentations, PresentationMatrix, ::testing::ValuesIn(PresentationCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Whatever was selected in it, and also when the event of a selection made just before comes after
// the close: the closed presentation's window switches nothing on.
TEST_F(CommandState, ClosingTheLastTrackedPresentationSwitchesItsCommandsOff)
{
    ConnectAddin();
    for (const bool eventsBeforeClose : {true, false}) {
        SCOPED_TRACE(eventsBeforeClose ? "selection handled before the close" : "selection handled after the close");
        auto pres = Open(MakeDeck(eventsBeforeClose ? QStringLiteral("a.pptx") : QStringLiteral("b.pptx")));
        app->ActiveWindow()->SelectShapes({ShapeNamed(pres, 1, QStringLiteral("Plain"))});
        if (eventsBeforeClose) {
            app->DoEvents();
            ASSERT_EQ(ShapeCommands(), QStringLiteral("1100"));
        }
        pres->Close();
        app->DoEvents();
        EXPECT_EQ(ShapeCommands(), QStringLiteral("0000"));
        for (const char* name : {"cmbSlideShowProperties", "cmbSlideProperties", "cmbRefreshDataNow", "cmbCreateOfflinePPT",
                                 "cbrShapesPopup", "cbrPicturePopup", "cbrOLEPopup"})
            EXPECT_FALSE(Ctl(QLatin1String(name)).Enabled()) << name;
    }
}

TEST_F(CommandState, SlideSorterSwitchesTheSlideCommandsOff)
{
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    ASSERT_TRUE(Ctl(QStringLiteral("cmbSlideProperties")).Enabled());
    app->ActiveWindow()->SetViewType(host::ppViewSlideSorter);
    Select(pres, {QStringLiteral("Plain")});
    EXPECT_FALSE(Ctl(QStringLiteral("cmbSlideProperties")).Enabled());
    EXPECT_FALSE(Ctl(QStringLiteral("cbrSlideProperties")).Enabled());
}

TEST_F(CommandState, HiddenUserInterfaceLeavesNothingToSwitch)
{
    Setting(QStringLiteral("HideUserInterface"), QStringLiteral("1"));
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    Select(pres, {QStringLiteral("Field")});
    Addin()->SetControlsPresentation();
    for (const QString& name : CommandInterface::ControlNames())
        EXPECT_TRUE(Ctl(name).IsNothing());
}

} // namespace
} // namespace addintest
