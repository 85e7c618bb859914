// The display-type choice: the toolbar combo box, the Display sub-menu and the published method.
#include "addin/CommandInterface.h"

#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");

// The display type a list entry stands for: its position, from 1.
DisplayType ListedDisplayType(const host::CommandBarControl& combo)
{
    return DisplayTypeFromNumber(combo.ListIndex());
}

// The display type the toolbar's list shows.
DisplayType ListedDisplayType(const CommandInterface& app)
{
    return ListedDisplayType(app.Control(QStringLiteral("cmbDisplayType")));
}
} // namespace

void CommandInterface::ForEachDisplayButton(const std::function<void(host::CommandBarControl&)>& visit) const
{
    vb::Steps s;
    int count = 0;
    const host::CommandBarControl popup = Control(QStringLiteral("cbrDisplayPopup"));
    s([&] { count = popup.Controls().Count(); });
    for (int i = 1; i <= count; ++i) {
        host::CommandBarControl button;
        if (s([&] { button = popup.Controls().Item(i); }))
            visit(button);
    }
}

void CommandInterface::cmbDisplayType_Change(host::CommandBarControl& ctrl)
{
    vb::Steps s;
    ForEachDisplayButton([&](host::CommandBarControl& button) {
        s([&] { button.SetState(button.Index() == ctrl.ListIndex() ? host::msoButtonDown : host::msoButtonUp); });
    });
    s([&] { session_->CurrentDisplayType = ListedDisplayType(ctrl); });
    // The entry's own display type stays: the next save stores what it held before.
    if (const auto entry = ActiveEntry())
        s([&] { entry->FillValues(false); });
}

void CommandInterface::SelectDisplayType(host::CommandBarControl& ctrl)
{
    vb::Steps s;
    ForEachDisplayButton([&](host::CommandBarControl& button) {
        if (!s.If([&] { return button.Index() == ctrl.Index(); })) {
            s([&] { button.SetState(host::msoButtonUp); });
            return;
        }
        s([&] { button.SetState(host::msoButtonDown); });
        if (!Hidden())
            s([&] {
                host::CommandBarControl combo = Control(QStringLiteral("cmbDisplayType"));
                combo.SetListIndex(button.Index());
            });
    });
    const auto entry = ActiveEntry();
    if (entry && !Hidden())
        s([&] { entry->SetDisplayTypeValue(ListedDisplayType(*this)); });
}

void CommandInterface::DisplayTypeModified()
{
    vb::Steps s;
    DebugLog(DebugEvent, Source, QStringLiteral("DisplayTypeModified"));
    const auto entry = ActiveEntry();
    if (!entry)
        return;
    s([&] { DebugLog(DebugEvent, Source, QStringLiteral("DisplayTypeModified:") + Host().ActivePresentation()->FullName()); });
    s([&] { entry->SetDisplayTypeValue(ListedDisplayType(*this)); });
}

void CommandInterface::SetActiveDisplayType()
{
    vb::Steps s;
    const auto entry = ActiveEntry();
    if (!entry)
        return;
    s([&] { entry->SetDisplayTypeValue(ListedDisplayType(*this)); });
    s([&] { entry->SetDisplayTypeValue(ListedDisplayType(*this)); });
}

} // namespace grenlow
