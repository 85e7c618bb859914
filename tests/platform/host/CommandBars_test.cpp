/*
 * Tests the command bar model a host exposes to add-ins: a CommandBars set holds built-in and
 * added bars, each with a controls collection whose popups nest further collections. Bars,
 * controls and collections are handles onto a tree the CommandBars object owns, so a handle can
 * outlive what it points at and must then throw a VbError rather than crash. Temporary items go at
 * DiscardTemporary, clicks and combo changes reach bound handlers only where a user could reach
 * the control, each set keeps its own image clipboard, and every change to the tree raises a
 * change count and calls the OnChange handler.
 */
#include "platform/host/CommandBars.h"

#include "platform/vb/VbError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace host;

namespace {

// Item is one-based, so captions are read from 1 up to Count inclusive.
QStringList Captions(const CommandBarControls& controls)
{
    QStringList captions;
    for (int i = 1; i <= controls.Count(); ++i)
        captions << controls.Item(i).Caption();
    return captions;
}

// Gives a 16 by 16 image of a single colour, so pasted faces and masks can be compared by value.
QImage Filled(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(CommandBars, BuiltInBarsAreThereWithTheirKinds)
{
    CommandBars bars;
    struct Case {
        const char* name;
        int type;
        bool visible;
    };
    // The menu bar is visible, while the three context menus are hidden popups.
    for (const Case& c : {Case{"Menu Bar", msoBarTypeMenuBar, true}, Case{"Shapes", msoBarTypePopup, false},
                          Case{"Pictures Context Menu", msoBarTypePopup, false},
                          Case{"OLE Object", msoBarTypePopup, false}}) {
        SCOPED_TRACE(c.name);
        // The lookup uses the upper-cased name to show that matching ignores case, and Name still
        // returns the original spelling.
        CommandBar bar = bars.Item(QString::fromLatin1(c.name).toUpper()); // names match in any case
        EXPECT_EQ(bar.Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(bar.Type(), c.type);
        EXPECT_EQ(bar.Visible(), c.visible);
        EXPECT_TRUE(bar.BuiltIn());
    }
    // &Window sits at index 8 of the built-in menu bar; the next test inserts a popup before it.
    EXPECT_EQ(bars.Item("Menu Bar").Controls().Item("&Window").Index(), 8);
    EXPECT_EQ(bars.Item("Menu Bar").Controls().Item("window").Index(), 8); // "&" and case ignored
    // Unknown bar and control names throw rather than returning an empty handle.
    EXPECT_THROW(bars.Item("Standard"), vb::VbError);
    EXPECT_THROW(bars.Item("Menu Bar").Controls().Item("&Nothing"), vb::VbError);

    // A set can be built with only some of the built-in bars, and the others are then absent.
    CommandBars partial(QStringList{"Menu Bar", "Shapes"});
    EXPECT_EQ(partial.Count(), 2);
    EXPECT_FALSE(partial.Contains("OLE Object"));
}

TEST(CommandBars, ToolbarsAndControlsAreBuiltInOrder)
{
    CommandBars bars;
    const int before = bars.Count();
    // The third argument marks the bar temporary, as Temporary confirms below.
    CommandBar toolbar = bars.Add("Kelbrin Grenlow 2003", msoBarTop, true);
    EXPECT_EQ(bars.Count(), before + 1);
    EXPECT_EQ(toolbar.Position(), msoBarTop);
    EXPECT_TRUE(toolbar.Temporary());
    EXPECT_FALSE(toolbar.Visible()); // hidden until shown
    // Bar names must be unique ignoring case, and an empty name is refused.
    EXPECT_THROW(bars.Add("kelbrin grenlow 2003"), vb::VbError);
    EXPECT_THROW(bars.Add(""), vb::VbError);

    // A popup on the menu bar before "&Window", with a nested popup holding buttons.
    CommandBarControls menus = bars.Item("Menu Bar").Controls();
    // Inserting before &Window's index 8 puts the popup at 8 and pushes &Window to 9.
    CommandBarControl popup = menus.Add(msoControlPopup, menus.Item("&Window").Index(), true);
    popup.SetCaption("G&RENLOW");
    EXPECT_EQ(popup.Index(), 8);
    EXPECT_EQ(menus.Item("&Window").Index(), 9);
    EXPECT_TRUE(popup.Temporary());

    // A control added without the temporary flag is not temporary, even inside a temporary popup,
    // as the check on first shows.
    CommandBarControl first = popup.Controls().Add(msoControlButton);
    first.SetCaption("A");
    CommandBarControl sub = popup.Controls().Add(msoControlPopup);
    sub.SetCaption("&Display");
    CommandBarControl inner = sub.Controls().Add();
    inner.SetCaption("Value");
    inner.SetTag("cbrDisplayValue");
    // Position 1 inserts at the front, so Front comes before A and &Display.
    popup.Controls().Add(msoControlButton, 1).SetCaption("Front");
    EXPECT_EQ(Captions(popup.Controls()), (QStringList{"Front", "A", "&Display"}));
    EXPECT_EQ(Captions(sub.Controls()), QStringList{"Value"});
    EXPECT_EQ(inner.Index(), 1);
    EXPECT_FALSE(first.Temporary());

    // FindControl searches by tag through nested popups, and == holds because both handles refer
    // to the same control.
    EXPECT_TRUE(bars.FindControl("cbrDisplayValue") == inner);
    EXPECT_TRUE(bars.Item("Menu Bar").FindControl("cbrDisplayValue") == inner);
    // A tag with no match yields the empty handle instead of an error.
    EXPECT_TRUE(bars.FindControl("cbrNothing").IsNothing());

    // Positions and types the collection refuses.
    for (auto [type, pos] : {std::pair{msoControlButton, -1}, std::pair{msoControlButton, 5},
                             std::pair{2, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(testing::Message() << type << " before " << pos);
        // With 3 controls, -1 and 5 lie outside the accepted positions, and types 2 and 0 are
        // refused; nothing is added, so Count stays 3.
        EXPECT_THROW(popup.Controls().Add(type, pos), vb::VbError);
    }
    EXPECT_EQ(popup.Controls().Count(), 3);
    EXPECT_NO_THROW(popup.Controls().Add(msoControlButton, 4)); // before Count+1 appends
}

TEST(CommandBars, TheEndOfTheHostsRunTakesTemporaryItemsOnly)
{
    CommandBars bars;
    CommandBar temporaryBar = bars.Add("T", msoBarTop, true);
    CommandBar permanentBar = bars.Add("P", msoBarTop, false);
    CommandBarControl onTemporary = temporaryBar.Controls().Add();
    // The third argument decides per control: kept is permanent and gone is temporary, both on a
    // permanent bar.
    CommandBarControl kept = permanentBar.Controls().Add(msoControlButton, 0, false);
    CommandBarControl gone = permanentBar.Controls().Add(msoControlPopup, 0, true);
    CommandBarControl insideGone = gone.Controls().Add();
    // A temporary popup on a built-in context menu, which DiscardTemporary must remove while the
    // menu itself stays.
    CommandBarControl onShapes = bars.Item("Shapes").Controls().Add(msoControlPopup, 0, true);

    // Removes the temporary bar with everything on it and each temporary control with its
    // children, wherever it sits; permanent bars and controls stay.
    bars.DiscardTemporary();

    EXPECT_FALSE(bars.Contains("T"));
    EXPECT_TRUE(bars.Contains("P"));
    EXPECT_TRUE(kept.Exists());
    for (const CommandBarControl& c : {onTemporary, gone, insideGone, onShapes})
        EXPECT_FALSE(c.Exists());
    EXPECT_EQ(permanentBar.Controls().Count(), 1);
    // Shapes is back to its three built-in entries once the added popup is gone.
    EXPECT_EQ(Captions(bars.Item("Shapes").Controls()), (QStringList{"Cu&t", "&Copy", "&Paste"}));
}

// Every member of a handle whose control is gone fails with an error, whichever way it went.
TEST(CommandBars, HandlesOfDeletedControlsFailOnEveryMember)
{
    using Member = std::function<void(CommandBarControl&)>;
    // Each member, getter or setter, is tried in turn on a handle whose control has been removed.
    const std::vector<std::pair<const char*, Member>> members = {
        {"Type", [](CommandBarControl& c) { c.Type(); }},
        {"Index", [](CommandBarControl& c) { c.Index(); }},
        {"Caption", [](CommandBarControl& c) { c.Caption(); }},
        {"SetCaption", [](CommandBarControl& c) { c.SetCaption("x"); }},
        {"SetEnabled", [](CommandBarControl& c) { c.SetEnabled(true); }},
        {"Visible", [](CommandBarControl& c) { c.Visible(); }},
        {"SetBeginGroup", [](CommandBarControl& c) { c.SetBeginGroup(true); }},
        {"SetHelpContextId", [](CommandBarControl& c) { c.SetHelpContextId(4); }},
        {"Tag", [](CommandBarControl& c) { c.Tag(); }},
        {"SetTooltipText", [](CommandBarControl& c) { c.SetTooltipText("t"); }},
        {"SetParameter", [](CommandBarControl& c) { c.SetParameter("p"); }},
        {"State", [](CommandBarControl& c) { c.State(); }},
        {"SetState", [](CommandBarControl& c) { c.SetState(msoButtonDown); }},
        {"SetStyle", [](CommandBarControl& c) { c.SetStyle(msoButtonIcon); }},
        {"SetPicture", [](CommandBarControl& c) { c.SetPicture(QImage()); }},
        {"PasteFace", [](CommandBarControl& c) { c.PasteFace(); }},
        {"Execute", [](CommandBarControl& c) { c.Execute(); }},
        {"OnClick", [](CommandBarControl& c) { c.OnClick({}); }},
        {"Delete", [](CommandBarControl& c) { c.Delete(); }},
    };

    struct Way {
        const char* name;
        std::function<void(CommandBars&, CommandBar&, CommandBarControl& popup, CommandBarControl& button)> remove;
        bool inPopup;
    };
    // The button goes away directly, with its parent popup, with its bar, or at the end of the
    // run; inPopup puts the button in the popup or straight on the bar.
    const std::vector<Way> ways = {
        {"control deleted", [](CommandBars&, CommandBar&, CommandBarControl&, CommandBarControl& b) { b.Delete(); }, false},
        {"popup deleted", [](CommandBars&, CommandBar&, CommandBarControl& p, CommandBarControl&) { p.Delete(); }, true},
        {"bar deleted", [](CommandBars&, CommandBar& bar, CommandBarControl&, CommandBarControl&) { bar.Delete(); }, true},
        {"host's run ended", [](CommandBars& bars, CommandBar&, CommandBarControl&, CommandBarControl&) { bars.DiscardTemporary(); }, true},
    };

    for (const Way& way : ways) {
        for (const auto& [memberName, member] : members) {
            SCOPED_TRACE(std::string(way.name) + ", " + memberName);
            // A fresh set for each pair keeps one removal from affecting the next case.
            CommandBars bars;
            // With an image on the clipboard PasteFace would otherwise succeed, so its error can
            // only come from the dead control.
            bars.SetClipboardImage(Filled(Qt::red));
            CommandBar bar = bars.Add("Bar", msoBarTop, true);
            CommandBarControl popup = bar.Controls().Add(msoControlPopup);
            CommandBarControl button = way.inPopup ? popup.Controls().Add() : bar.Controls().Add();
            int clicks = 0;
            // The handler is bound before the removal, so the checks below show that a dead
            // control never calls it.
            button.OnClick([&](CommandBarControl&, bool&) { ++clicks; });

            way.remove(bars, bar, popup, button);

            EXPECT_FALSE(button.Exists());
            try {
                member(button);
                ADD_FAILURE() << "no error";
            } catch (const vb::VbError& e) {
                // Dead controls fail with MethodFailed, while the empty handle later fails with
                // ObjectNotSet.
                EXPECT_EQ(e.Number(), cbrerr::MethodFailed);
            }
            // Click on a dead control returns false instead of throwing.
            EXPECT_FALSE(button.Click());
            EXPECT_EQ(clicks, 0);
        }
    }
}

TEST(CommandBars, DeadBarsAndEmptyHandlesFailInsteadOfCrashing)
{
    // The set is held in a unique_ptr so it can be destroyed while handles to its bars still
    // exist.
    auto bars = std::make_unique<CommandBars>();
    CommandBar bar = bars->Add("Bar");
    CommandBarControls controls = bar.Controls();
    CommandBarControl combo = controls.Add(msoControlComboBox);
    // After the bar is deleted its handle, its collection and its combo all throw, while the user
    // action Choose only returns false.
    bar.Delete();
    EXPECT_FALSE(bars->Contains("Bar"));
    EXPECT_THROW(bar.Name(), vb::VbError);
    EXPECT_THROW(bar.SetVisible(true), vb::VbError);
    EXPECT_THROW(bar.Delete(), vb::VbError);
    EXPECT_THROW(controls.Count(), vb::VbError);
    EXPECT_THROW(controls.Add(), vb::VbError);
    EXPECT_THROW(combo.AddItem("x"), vb::VbError);
    EXPECT_FALSE(combo.Choose(1));

    // Built-in bars stay.
    EXPECT_THROW(bars->Item("Shapes").Delete(), vb::VbError);
    EXPECT_TRUE(bars->Contains("Shapes"));

    // Handles outliving the whole set of bars.
    CommandBar menu = bars->Item("Menu Bar");
    CommandBarControl window = menu.Controls().Item("&Window");
    // Once the set is destroyed, even handles to built-in bars and controls throw.
    bars.reset();
    EXPECT_THROW(menu.Controls(), vb::VbError);
    EXPECT_THROW(window.Caption(), vb::VbError);

    // The empty handle ("Nothing").
    CommandBarControl nothing;
    try {
        // A default-built handle fails with ObjectNotSet, not the MethodFailed of a deleted
        // control.
        nothing.SetEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), cbrerr::ObjectNotSet);
    }
    // Default-built bar and collection handles throw as well.
    EXPECT_THROW(CommandBar().Controls(), vb::VbError);
    EXPECT_THROW(CommandBarControls().Count(), vb::VbError);
}

TEST(CommandBars, MembersOfAnotherControlTypeAreRefused)
{
    CommandBars bars;
    CommandBarControls controls = bars.Add("Bar").Controls();
    CommandBarControl button = controls.Add(msoControlButton);
    CommandBarControl combo = controls.Add(msoControlComboBox);
    CommandBarControl popup = controls.Add(msoControlPopup);
    // Each call uses a member of another kind of control: list and Controls members on a button,
    // state and face on a combo, picture, style and change handler on a popup.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"button ListIndex", [&] { button.ListIndex(); }},
        {"button AddItem", [&] { button.AddItem("x"); }},
        {"button Controls", [&] { button.Controls(); }},
        {"combo State", [&] { combo.State(); }},
        {"combo PasteFace", [&] { combo.PasteFace(); }},
        {"popup Picture", [&] { popup.Picture(); }},
        {"popup Style", [&] { popup.Style(); }},
        {"popup OnChange", [&] { popup.OnChange({}); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            // Members of the wrong control type fail with NotSupported, apart from the error
            // numbers for dead and empty handles.
            EXPECT_EQ(e.Number(), cbrerr::NotSupported);
        }
    }
    // SetState with 1 throws, and the button stays at msoButtonUp.
    EXPECT_THROW(button.SetState(1), vb::VbError);
    EXPECT_EQ(button.State(), msoButtonUp);
}

TEST(CommandBars, ClicksReachTheBoundHandlerOnlyWhereTheUserCanReachTheButton)
{
    CommandBars bars;
    CommandBar toolbar = bars.Add("Bar", msoBarTop, true);
    CommandBarControl button = toolbar.Controls().Add();
    button.SetTag("cmbRefreshDataNow");
    QStringList seen;
    button.OnClick([&](CommandBarControl& ctrl, bool& cancel) {
        seen << ctrl.Tag();
        EXPECT_FALSE(cancel);
    });

    EXPECT_FALSE(button.Click()) << "toolbar not shown yet";
    toolbar.SetVisible(true);
    // Once the toolbar is shown, a handle found by tag clicks through to the same handler.
    EXPECT_TRUE(bars.FindControl("cmbRefreshDataNow").Click());
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    // A disabled button ignores Click quietly, but Execute from code throws.
    EXPECT_THROW(button.Execute(), vb::VbError);
    button.SetEnabled(true);
    button.SetVisible(false);
    EXPECT_FALSE(button.Click());
    button.SetVisible(true);
    // Execute runs the bound handler as a click does, adding the second tag to seen.
    button.Execute();
    EXPECT_EQ(seen, (QStringList{"cmbRefreshDataNow", "cmbRefreshDataNow"}));

    // Rebinding replaces the handler; an empty one unbinds.
    int other = 0;
    button.OnClick([&](CommandBarControl&, bool&) { ++other; });
    EXPECT_TRUE(button.Click());
    // After unbinding, Click still returns true, so its result tells that the button was
    // reachable, not that a handler ran.
    button.OnClick({});
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(other, 1);
    EXPECT_EQ(seen.size(), 2);

    // Inside a context menu: reachable while the sub-menu holding it is enabled.
    CommandBarControl sub = bars.Item("Shapes").Controls().Add(msoControlPopup, 0, true);
    CommandBarControl item = sub.Controls().Add(msoControlButton, 0, true);
    int itemClicks = 0;
    item.OnClick([&](CommandBarControl&, bool&) { ++itemClicks; });
    sub.SetEnabled(false);
    EXPECT_FALSE(item.Click());
    sub.SetEnabled(true);
    EXPECT_TRUE(item.Click());
    EXPECT_FALSE(sub.Click()) << "a popup raises no click";
    EXPECT_EQ(itemClicks, 1);
}

TEST(CommandBars, AHandlerMayDeleteItsOwnControl)
{
    CommandBars bars;
    CommandBar bar = bars.Add("Bar");
    bar.SetVisible(true);
    CommandBarControl button = bar.Controls().Add();
    int calls = 0;
    button.OnClick([&](CommandBarControl& ctrl, bool&) {
        ++calls;
        // Deleting the bar from inside the handler leaves ctrl dead, and the click must still
        // finish without a crash.
        bars.Item("Bar").Delete();
        EXPECT_FALSE(ctrl.Exists());
    });
    // The first click returns true; after the handler's deletion the same handle's Click returns
    // false.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(button.Click());
}

TEST(CommandBars, ComboBoxChangesFromTheUserRaiseChange)
{
    CommandBars bars;
    CommandBar bar = bars.Add("Bar");
    bar.SetVisible(true);
    CommandBarControl combo = bar.Controls().Add(msoControlComboBox);
    for (const char* entry : {"Value", "Connection", "Column"})
        combo.AddItem(entry);
    // AddItem with an index inserts, so Index goes to 2 and pushes Connection to 3 and Column to
    // 4.
    combo.AddItem("Index", 2);
    EXPECT_EQ(combo.ListCount(), 4);
    EXPECT_EQ(combo.List(2), "Index");
    // List is one-based: 0 and anything past ListCount throw.
    EXPECT_THROW(combo.List(5), vb::VbError);
    EXPECT_THROW(combo.List(0), vb::VbError);

    QList<int> changes;
    combo.OnChange([&](CommandBarControl& c) { changes << c.ListIndex(); });

    // Code sets the choice without an event.
    combo.SetListIndex(3);
    EXPECT_EQ(combo.Text(), "Connection");
    combo.SetText("Column");
    EXPECT_EQ(combo.ListIndex(), 4);
    // Index 5 lies past the four entries.
    EXPECT_THROW(combo.SetListIndex(5), vb::VbError);
    EXPECT_TRUE(changes.isEmpty());

    // The user's choices raise Change with the new state in place.
    EXPECT_TRUE(combo.Choose(2));
    EXPECT_EQ(combo.Text(), "Index");
    EXPECT_FALSE(combo.Choose(9));
    EXPECT_TRUE(combo.EnterText("Something"));
    EXPECT_EQ(combo.ListIndex(), 0);
    // Execute on the combo also raises Change, which gives the third entry, 0.
    combo.Execute();
    combo.SetEnabled(false);
    // A disabled combo's Choose returns false and raises nothing, so changes ends at three
    // entries.
    EXPECT_FALSE(combo.Choose(1));
    EXPECT_EQ(changes, (QList<int>{2, 0, 0}));

    // Removing entry 1 shifts Index to position 1.
    combo.RemoveItem(1);
    EXPECT_EQ(combo.List(1), "Index");
    // Clear empties both the list and the text.
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.Text(), "");
}

TEST(CommandBars, PasteFaceTakesFaceAndMaskFromTheOwnClipboard)
{
    CommandBars bars;
    CommandBarControl button = bars.Add("Bar").Controls().Add();
    // With an empty clipboard PasteFace throws and the face stays null.
    EXPECT_THROW(button.PasteFace(), vb::VbError) << "empty clipboard";
    EXPECT_TRUE(button.Picture().isNull());

    const QImage face = Filled(Qt::magenta);
    const QImage mask = Filled(Qt::white);
    // Face and mask are set together, and PasteFace copies both onto the button.
    bars.SetClipboardImage(face, mask);
    EXPECT_EQ(bars.ClipboardImage(), face);
    button.PasteFace();
    EXPECT_EQ(button.Picture(), face);
    EXPECT_EQ(button.Mask(), mask);

    // Each host has its own clipboard.
    CommandBars other;
    CommandBarControl otherButton = other.Add("Bar").Controls().Add();
    // The other set's clipboard is empty, so its button's PasteFace throws.
    EXPECT_THROW(otherButton.PasteFace(), vb::VbError);

    // Clearing empties both image and mask, so a later paste fails while faces already pasted
    // remain.
    bars.ClearClipboard();
    EXPECT_TRUE(bars.ClipboardImage().isNull());
    EXPECT_TRUE(bars.ClipboardMask().isNull());
    CommandBarControl second = bars.Item("Bar").Controls().Add();
    EXPECT_THROW(second.PasteFace(), vb::VbError);
    EXPECT_EQ(button.Picture(), face) << "a pasted face stays";
}

// A window showing the bars learns of every change of the tree, and of nothing else.
TEST(CommandBars, EveryChangeOfTheTreeIsReported)
{
    CommandBars bars;
    int reported = 0;
    bars.OnChange([&] { ++reported; });
    CommandBar bar = bars.Add(QStringLiteral("Bar"), msoBarTop, true);
    CommandBarControl button = bar.Controls().Add(msoControlButton, 0, true);
    CommandBarControl combo = bar.Controls().Add(msoControlComboBox, 0, true);
    CommandBarControl popup = bars.Item(QStringLiteral("Shapes")).Controls().Add(msoControlPopup, 0, true);
    bars.SetClipboardImage(Filled(Qt::red));
    // Each entry makes one change, and the loop checks that both the handler count and ChangeCount
    // rise for it.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"bar shown", [&] { bar.SetVisible(true); }},
        {"bar moved", [&] { bar.SetPosition(msoBarLeft); }},
        {"caption", [&] { button.SetCaption(QStringLiteral("&Go")); }},
        {"enabled", [&] { button.SetEnabled(false); }},
        {"visible", [&] { button.SetVisible(false); }},
        {"group", [&] { button.SetBeginGroup(true); }},
        {"tooltip", [&] { button.SetTooltipText(QStringLiteral("Go")); }},
        {"state", [&] { button.SetState(msoButtonDown); }},
        {"style", [&] { button.SetStyle(msoButtonCaption); }},
        {"face", [&] { button.SetPicture(Filled(Qt::blue)); }},
        {"mask", [&] { button.SetMask(Filled(Qt::black)); }},
        {"pasted face", [&] { button.PasteFace(); }},
        {"list entry", [&] { combo.AddItem(QStringLiteral("One")); }},
        {"list index", [&] { combo.SetListIndex(1); }},
        {"text", [&] { combo.SetText(QStringLiteral("Two")); }},
        {"width", [&] { combo.SetWidth(120); }},
        {"entry removed", [&] { combo.RemoveItem(1); }},
        {"list cleared", [&] { combo.Clear(); }},
        {"control in a popup", [&] { popup.Controls().Add(msoControlButton, 0, true); }},
        {"control deleted", [&] { button.Delete(); }},
        {"bar deleted", [&] { bar.Delete(); }},
        {"temporary ones discarded", [&] { bars.DiscardTemporary(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const int before = reported;
        const std::uint64_t count = bars.ChangeCount();
        change();
        EXPECT_GT(reported, before);
        EXPECT_GT(bars.ChangeCount(), count);
    }
    // Reading changes nothing.
    const int before = reported;
    // Count and FindControl only read the tree, so the handler is not called.
    bars.Item(QStringLiteral("Shapes")).Controls().Count();
    bars.FindControl(QStringLiteral("none"));
    EXPECT_EQ(reported, before);
    // Without a handler the count still moves.
    bars.OnChange(nullptr);
    const std::uint64_t count = bars.ChangeCount();
    // Setting Cu&t, the caption the first Shapes entry already has, still raises ChangeCount by
    // exactly one, with no handler bound.
    bars.Item(QStringLiteral("Shapes")).Controls().Item(1).SetCaption(QStringLiteral("Cu&t"));
    EXPECT_EQ(bars.ChangeCount(), count + 1);
}
