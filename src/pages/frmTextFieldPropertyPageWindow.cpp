/*
 * Builds the text field page on the shared data-field page: the selected shapes become wrappers
 * marked as text-field links, and the connection, column and row the author picks are shown as one
 * looked-up value in the preview. EnableOK and GetPreview run again after each new selection.
 * Clear sets each wrapper's pending link to the "-1" markers. OK stores the tags of every wrapper,
 * then rewrites the text of each shape that has a text frame from the values stored in its own
 * wrapper, and finally has the presentation fill its values again.
 */
#include "pages/frmTextFieldPropertyPageWindow.h"

#include "connections/clsConnection.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "pages/PageSupport.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace grenlow {

using namespace pages;

frmTextFieldPropertyPageWindow::frmTextFieldPropertyPageWindow(QWidget* parent)
    : DataFieldPage(LinkKind::TextField, parent)
{
    setObjectName(QStringLiteral("frmTextFieldPropertyPage"));
    CreateDataConnectionFrame(this);
    LayOutColumn({frmDataConnection_});
    SizeFromDesign(5295, 4155);

    ApplyNoPreviewChoice();
    setWindowTitle(QStringLiteral("Text shape property page"));
    cmdClose_->setText(QStringLiteral("OK"));
}

void frmTextFieldPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    // Each wrapper is told it is a text-field link before the connection list is filled, so that
    // the data choices the page reads later belong to that kind.
    TakeSelection(std::move(presentation), [](clsshape& w) { w.SetSourceType(LinkKind::TextField); });
    FillDataConnection();
    vb::Steps s;
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

void frmTextFieldPropertyPageWindow::EnableOK()
{
    // When OKSettledByRow answers true, the state of OK it has decided is left alone.
    if (OKSettledByRow())
        return;
    // Only shapes with a text frame count. With exactly one, OK waits for a complete data choice;
    // with two or more it is enabled whatever the choice; with none, OK keeps whatever state it
    // had.
    const int withText = CountSelected([](host::Shape& shape) { return shape.HasTextFrame(); });
    if (withText == 1)
        cmdClose_->setEnabled(DataChoiceComplete());
    else if (withText >= 2)
        cmdClose_->setEnabled(true);
}

void frmTextFieldPropertyPageWindow::GetPreview()
{
    if (PreviewOff())
        return;
    // The waiting text is set before the check, so an incomplete choice ends with an empty preview
    // and a complete one shows the waiting text until the lookup replaces it.
    SetPreviewText(QStringLiteral("Retrieving value from data..."));
    if (!DataChoiceComplete()) {
        SetPreviewText(QString());
        return;
    }
    // A lookup that fails leaves the "Retrieving" text standing.
    vb::Steps s;
    s([&] {
        // The combo box index is turned into a connection number through connectionNumbers_, and
        // the value is read with DisplayType::Value, whereas OK uses the current display type.
        auto connection = ownerPresentation_->Connections()->Item(connectionNumbers_.at(cmbActiveConnection_->currentIndex()));
        SetPreviewText(connection->GetValueDatabase(*RowValue(), cmbColumns_->currentText(), DisplayType::Value, false));
    });
}

void frmTextFieldPropertyPageWindow::cmdClear_Click()
{
    ClearDataChoice();
    ClearLinks([](clsshape& w) {
        // The string fields get the marker "-1" and the row gets -1, not empty values or zero.
        w.SetNewConnectionTagNumber(QStringLiteral("-1"));
        w.SetNewColumnName(QStringLiteral("-1"));
        w.SetNewRow(-1);
    });
}

void frmTextFieldPropertyPageWindow::cmdClose_Click()
{
    vb::Steps s;
    StoreNoPreviewChoice();
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetShapeTags(); });
        const auto shape = w->ShapeItem();
        if (!s.If([&] { return shape->HasTextFrame(); }))
            continue;
        // Each shape's text comes from its own stored values only.
        const QString number = w->ConnectionTagNumber();
        const QString column = w->ColumnName();
        const double row = w->Row();
        // All three empty or zero means the shape has no link, so its text is cleared. A partial
        // link, such as a number with an empty column, matches neither branch and leaves the text
        // as it was.
        if (number.isEmpty() && column.isEmpty() && row == 0) {
            s([&] { shape->TextFrame()->TextRange()->SetText(QString()); });
        } else if (!number.isEmpty() && !column.isEmpty() && row > 0) {
            // QString() is the value s.Value falls back to, so a lookup that yields nothing ends
            // up as the single space below.
            QString text = s.Value([&] {
                return ownerPresentation_->Connections()->Item(number)->GetValueDatabase(row, column, CurrentDisplayType(),
                                                                                        false);
            }, QString());
            if (text.isEmpty())
                text = QStringLiteral(" ");
            s([&] { shape->TextFrame()->TextRange()->SetText(text); });
        }
    }
    // The whole presentation is refilled once, after every shape has been handled, and not once
    // per shape.
    s([&] { ownerPresentation_->FillValues(false); });
    done(QDialog::Accepted);
}

} // namespace grenlow
