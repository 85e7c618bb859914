/*
 * The combined text page offers a choice of type, data connection or date and time format, and
 * shows only the chosen frame. The constructor builds and lays out both frames and fills the
 * format list while opened_ is still false, so the handlers it triggers return early.
 * SetActivePresentation wraps the selection, picks the type and format the linked shapes share,
 * and fills the connection frame. Choosing a type writes its link kind into every wrapper (for a
 * clock, the chosen format too) and sets kindChosen_. Close writes the tags, makes each shape's
 * text itself where it can, and otherwise asks the presentation to refill its values.
 */
#include "pages/combined/TextDateTimePage.h"

#include "connections/clsConnection.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "pages/PageSupport.h"
#include "pages/frmClockPropertyPageWindow.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/modGlobalFunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grenlow::pages {

TextDateTimePage::TextDateTimePage(const char* name, QWidget* parent) : DataFieldPage(LinkKind::TextField, parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Text field property page"));
    frmType_ = Named(new QGroupBox(QStringLiteral("Choose type"), this), "frmType");
    optDataField_ = Named(new QRadioButton(QStringLiteral("&Data connection"), frmType_), "optDataField");
    optDateTime_ = Named(new QRadioButton(QStringLiteral("Date and &Time"), frmType_), "optDateTime");
    auto* type = new QVBoxLayout(frmType_);
    type->addWidget(optDataField_);
    type->addWidget(optDateTime_);
    CreateDataConnectionFrame(this);
    dateTime_ = CreateDateTimeFrame(this);
    // Both type frames take the same place; only the chosen one shows.
    LayOutColumn({frmType_, frmDataConnection_, dateTime_.frame});
    SizeFromDesign(5295, 6210);

    // toggled fires for the button turned off and for the one turned on; only the one turned on
    // runs its handler.
    connect(optDataField_, &QRadioButton::toggled, this, [this](bool on) { if (on) optDataField_Click(); });
    connect(optDateTime_, &QRadioButton::toggled, this, [this](bool on) { if (on) optDateTime_Click(); });
    // opened_ is still false here, so the handler run for the first format changes no wrapper.
    FillDateTimeFrame(dateTime_, frmClockPropertyPageWindow::DateFormatNames(), [this] { lstDatetimeFormats_Click(); });

    // Load: the data-connection type is chosen and its frame shown.
    dateTime_.frame->hide();
    frmDataConnection_->show();
    {
        // The option is ticked with signals blocked so that no kind is pushed before a selection
        // exists; the frames were set by hand above.
        const QSignalBlocker block(optDataField_);
        optDataField_->setChecked(true);
    }
    ApplyNoPreviewChoice();
}

void TextDateTimePage::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    vb::Steps s;
    // No pending link kind here: the option pair gives it.
    TakeSelection(std::move(presentation), [](clsshape&) {});
    // From here on, the option and list handlers write to the wrappers.
    opened_ = true;

    auto connections = ownerPresentation_ ? ownerPresentation_->Connections() : nullptr;
    // With no connections, the options and the format list are not touched here.
    if (connections && connections->Count() > 0) {
        // The common link kind and date format; only linked shapes can blank them.
        auto common = [this](auto value, auto blank) {
            // Example: a linked front wrapper of kind Clock and an unlinked TextField one give
            // Clock; a second linked TextField wrapper gives the blank.
            if (shapeWrappers_.empty())
                return blank;
            auto candidate = value(*shapeWrappers_.front());
            for (const auto& w : shapeWrappers_)
                if (w->GrenlowEnabled() && value(*w) != candidate)
                    return blank;
            return candidate;
        };
        const LinkKind kind = common([](const clsshape& w) { return w.SourceType(); }, LinkKind::None);
        // A common kind other than Clock, None or TextField leaves the options as they are.
        if (kind == LinkKind::Clock)
            s([&] { ChooseOption(optDateTime_); });
        else if (kind == LinkKind::None || kind == LinkKind::TextField)
            // Run also when already chosen, so every shape carries the data-field kind from the start
            // and receives the connection, column and row chosen below.
            s([&] { ChooseOption(optDataField_); });

        const QString format = common([](const clsshape& w) { return w.DateFormat(); }, QString());
        // An empty common format, or one missing from the list, leaves the list's selection
        // unchanged.
        const int index = format.isEmpty() ? -1 : dateTime_.formats.indexOf(format);
        if (index >= 0)
            s([&] { SelectEntry(dateTime_.list, index, [this] { lstDatetimeFormats_Click(); }); });
    }

    s([&] { FillDataConnection(); });
    // Run again after the fill, since the OK rule for a single text shape depends on the
    // connection, column and row now chosen.
    s([&] { ShowTypeFrame(); });
    s([&] { GetPreview(); });
}

bool TextDateTimePage::TakesPartInCommonValues(const clsshape& wrapper) const
{
    return wrapper.GrenlowEnabled();
}

void TextDateTimePage::ChooseOption(QRadioButton* option)
{
    // Ticking a button that is already ticked emits no toggled, so its handler is called directly;
    // either way it runs once.
    if (option->isChecked()) {
        if (option == optDataField_)
            optDataField_Click();
        else
            optDateTime_Click();
    } else {
        option->setChecked(true);  // its toggled handler runs
    }
}

QString TextDateTimePage::SelectedFormat() const
{
    const int selected = SelectedRow(dateTime_.list);
    // No selection, or a row beyond the names, gives an empty string, which callers treat as no
    // format.
    return selected >= 0 && selected < dateTime_.formats.size() ? dateTime_.formats.at(selected) : QString();
}

void TextDateTimePage::optDataField_Click()
{
    ChooseKind(LinkKind::TextField);
}

void TextDateTimePage::optDateTime_Click()
{
    ChooseKind(LinkKind::Clock);
}

void TextDateTimePage::ChooseKind(LinkKind kind)
{
    // Before SetActivePresentation there are no wrappers, and the constructor's first choices must
    // not set kindChosen_.
    if (!opened_)
        return;
    vb::Steps s;
    // A clock takes the chosen format along.
    const QString format = kind == LinkKind::Clock ? SelectedFormat() : QString();
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetSourceType(kind); });
        if (!format.isEmpty())
            s([&] { w->SetNewDateFormat(format); });
    }
    // Once this is set, Close no longer keeps each shape's own kind.
    kindChosen_ = true;
    s([&] { ShowTypeFrame(); });
    s([&] { GetPreview(); });
}

void TextDateTimePage::lstDatetimeFormats_Click()
{
    if (!opened_)
        return;
    vb::Steps s;
    const QString format = SelectedFormat();
    // With no format selected, as after Clear, the wrappers keep their pending format.
    if (!format.isEmpty())
        for (const auto& w : shapeWrappers_)
            s([&] { w->SetNewDateFormat(format); });
    s([&] { ShowTypeFrame(); });
    s([&] { GetPreview(); });
}

void TextDateTimePage::ShowTypeFrame()
{
    if (!opened_)
        return;
    if (optDataField_->isChecked()) {
        frmDataConnection_->show();
        dateTime_.frame->hide();
        // With no text shape (0) OK is left as it is; one needs a complete data choice; two or
        // more turn OK on. A shape whose test fails counts as a text shape.
        const int withText = CountSelected([](host::Shape& shape) { return shape.HasTextFrame(); });
        if (withText == 1)
            cmdClose_->setEnabled(DataChoiceComplete());
        else if (withText >= 2)
            cmdClose_->setEnabled(true);
    }
    // Checked on its own: with neither option ticked, both frames and OK stay as they are.
    if (optDateTime_->isChecked()) {
        frmDataConnection_->hide();
        dateTime_.frame->show();
        cmdClose_->setEnabled(true);
    }
}

void TextDateTimePage::GetPreview()
{
    if (PreviewOff())
        return;
    vb::Steps s;
    bool shown = false;
    if (optDataField_->isChecked()) {
        // The placeholder is written first and stays while the connection, column or row is
        // missing.
        SetPreviewText(QStringLiteral("Retrieving value from data..."));
        if (DataChoiceComplete()) {
            // A lookup that fails leaves the "Retrieving" text standing.
            shown = true;
            s([&] {
                const auto connection =
                    ownerPresentation_->Connections()->Item(connectionNumbers_.at(cmbActiveConnection_->currentIndex()));
                // The preview shows the plain value whatever the session's display type; Close
                // uses CurrentDisplayType instead.
                SetPreviewText(connection->GetValueDatabase(*RowValue(), cmbColumns_->currentText(),
                                                            DisplayType::Value, false));
            });
        }
    } else if (optDateTime_->isChecked()) {
        const QString format = SelectedFormat();
        if (!format.isEmpty()) {
            shown = true;
            s([&] { SetPreviewText(GetValueClock(format, DisplayType::Value)); });
        }
    }
    // Neither option ticked, or a date type without a format, empties the preview.
    if (!shown)
        SetPreviewText(QString());
}

void TextDateTimePage::cmdClear_Click()
{
    // The frame's handlers run first; then the format list is unselected, and its handler finds no
    // format and writes none.
    ClearDataChoice();
    vb::Steps s;
    s([&] { SelectEntry(dateTime_.list, -1, [this] { lstDatetimeFormats_Click(); }); });
    // The pending values go; the link kind the chosen option gave stays.
    for (const auto& w : shapeWrappers_) {
        // These run after the handlers above, so the -1 values are the pending ones that remain.
        w->SetNewConnectionTagNumber(QStringLiteral("-1"));
        w->SetNewColumnName(QStringLiteral("-1"));
        w->SetNewDateFormat(QStringLiteral("-1"));
        w->SetNewRow(-1);
    }
    cmdClose_->setEnabled(true);
}

bool TextDateTimePage::RefreshText(clsshape& wrapper)
{
    vb::Steps s;
    const auto shape = wrapper.ShapeItem();
    auto setText = [&](const QString& text) { shape->TextFrame()->TextRange()->SetText(text); };
    bool made = false;
    // A wrapper with no connection, column or format and row 0 has its text emptied first; the
    // kind below may still overwrite it.
    if (wrapper.ConnectionTagNumber().isEmpty() && wrapper.ColumnName().isEmpty() && wrapper.DateFormat().isEmpty()
        && wrapper.Row() == 0)
        made = s([&] { setText(QString()); });

    // The result tells whether a text was written: a clock wrapper without a format returns true
    // only if the step above emptied it; any other kind returns false and leaves the text to the
    // refill.
    switch (wrapper.SourceType()) {
    case LinkKind::Clock:
        if (!wrapper.DateFormat().isEmpty())
            made = s([&] { setText(GetValueClock(wrapper.DateFormat(), CurrentDisplayType())); });
        return made;
    case LinkKind::TextField:
        // The row must be above 0 and both names present; otherwise made keeps its earlier value.
        if (wrapper.Row() > 0 && !wrapper.ConnectionTagNumber().isEmpty() && !wrapper.ColumnName().isEmpty())
            // The value exactly as read, an empty one too.
            made = s([&] {
                setText(ownerPresentation_->Connections()->Item(wrapper.ConnectionTagNumber())
                            ->GetValueDatabase(wrapper.Row(), wrapper.ColumnName(), CurrentDisplayType(), false));
            });
        return made;
    default:
        return false;
    }
}

void TextDateTimePage::cmdClose_Click()
{
    vb::Steps s;
    // The No preview choice is saved before any wrapper is written.
    StoreNoPreviewChoice();
    bool refill = false;
    for (const auto& w : shapeWrappers_) {
        // A shape no option reached keeps its own link kind, so OK without a choice unlinks
        // nothing; its tags then still hold its values, and the refill shows them.
        const bool kept = !kindChosen_ && w->SourceType() != LinkKind::None;
        if (kept)
            s([&] { w->SetSourceType(w->SourceType()); });
        // Tags are written for every wrapper, linked or not; only linked shapes with a text frame
        // go on to their text.
        s([&] { w->SetShapeTags(); });
        if (!w->GrenlowEnabled() || !s.If([&] { return w->ShapeItem()->HasTextFrame(); }))
            continue;
        if (kept) {
            refill = true;
            continue;
        }
        // A text the page cannot make from the shape's own values (some of them kept in its tags
        // only, or not readable) comes from the refill.
        if (!RefreshText(*w))
            refill = true;
    }
    // The refill runs at most once, after every wrapper's tags are written, so that it reads the
    // new tags.
    if (refill)
        s([&] { ownerPresentation_->FillValues(false); });
    done(QDialog::Accepted);
}

} // namespace grenlow::pages
