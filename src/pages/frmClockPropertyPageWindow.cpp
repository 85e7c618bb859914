/*
 * Turns the selected shapes into clocks. Opening the page gives every wrapper the clock source
 * type and a pending format, then selects the format the shapes share. Each list choice is copied
 * to every wrapper and refreshes the OK button and the preview. OK writes the wrappers' tags and
 * sets the text of each shape with a text frame from its format; a shape left without a format
 * gets an empty text, followed by a single refill of the presentation's values.
 */
#include "pages/frmClockPropertyPageWindow.h"

#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "pages/PageSupport.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/modGlobalFunctions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace grenlow {

using namespace pages;

// The same names fill the list in the constructor, so a list row and its position in this list
// stand for the same format.
QStringList frmClockPropertyPageWindow::DateFormatNames()
{
    return {QStringLiteral("General Date"), QStringLiteral("Long Date"), QStringLiteral("Short Date"),
            QStringLiteral("Long Time"), QStringLiteral("Short Time")};
}

frmClockPropertyPageWindow::frmClockPropertyPageWindow(QWidget* parent) : ShapePage(parent)
{
    setObjectName(QStringLiteral("frmClockPropertyPage"));
    dateTime_ = CreateDateTimeFrame(this);
    LayOutColumn({dateTime_.frame});
    SizeFromDesign(5295, 4995);
    // Every change of the list's selection runs lstDatetimeFormats_Click from here on.
    FillDateTimeFrame(dateTime_, DateFormatNames(), [this] { lstDatetimeFormats_Click(); });

    setWindowTitle(QStringLiteral("Clock shape property page"));
    cmdClose_->setText(QStringLiteral("OK"));
    ApplyNoPreviewChoice();
}

void frmClockPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    // The format selected when the page opens, or "-1" (the value Clear also writes) when none is,
    // becomes every wrapper's pending format until the common format is known.
    const int selected = SelectedRow(dateTime_.list);
    const QString initial = selected >= 0 ? dateTime_.formats.at(selected) : QStringLiteral("-1");
    TakeSelection(std::move(presentation), [&](clsshape& w) {
        w.SetSourceType(LinkKind::Clock);
        w.SetNewDateFormat(initial);
    });

    // The shapes' common format is shown whether or not the presentation has connections: a clock
    // needs none, and its format must not fall back to the first one just by opening the page.
    // Clocks whose formats differ open with no format chosen and each keeps its own until the
    // author chooses one; a shape without a format gets the first one.
    if (!shapeWrappers_.empty()) {
        QString candidate = shapeWrappers_.front()->DateFormat();
        bool differ = false;
        for (const auto& w : shapeWrappers_)
            if (w->DateFormat() != candidate) {
                differ = true;
                break;
            }
        // The shared format is selected only when every shape has the same, non-empty format that
        // is in the list. If all shapes lack a format, nothing is selected and they keep the
        // pending value from above.
        const int index = differ || candidate.isEmpty() ? -1 : dateTime_.formats.indexOf(candidate);
        if (index >= 0) {
            // Selecting runs the list handler, which copies this format to every wrapper.
            SelectEntry(dateTime_.list, index, [this] { lstDatetimeFormats_Click(); });
        } else if (differ) {
            // Formats differ: the selection and the preview go blank without running the handler.
            // Each shape then keeps its own format as pending, and a shape with an empty format
            // gets the first name.
            SelectEntry(dateTime_.list, -1, [] {});
            SetPreviewText(QString());
            vb::Steps s;
            for (const auto& w : shapeWrappers_)
                s([&] {
                    w->SetNewDateFormat(w->DateFormat().isEmpty() ? dateTime_.formats.front() : w->DateFormat());
                });
        }
    }
    vb::Steps s;
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

bool frmClockPropertyPageWindow::Accepted() const
{
    return result() == QDialog::Accepted;
}

void frmClockPropertyPageWindow::EnableOK()
{
    // OK is only ever enabled here, never disabled; without a host selection its state stays as it
    // is.
    if (hostSelection_)
        cmdClose_->setEnabled(true);
}

void frmClockPropertyPageWindow::lstDatetimeFormats_Click()
{
    vb::Steps s;
    const int selected = SelectedRow(dateTime_.list);
    // With no row selected (after Clear, say), the wrappers keep their pending formats and only
    // the OK state and the preview refresh.
    if (selected >= 0) {
        RestoreKindAfterClear(LinkKind::Clock);
        for (const auto& w : shapeWrappers_)
            s([&] { w->SetNewDateFormat(dateTime_.formats.at(selected)); });
    }
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

void frmClockPropertyPageWindow::GetPreview()
{
    if (PreviewOff())
        return;
    const int selected = SelectedRow(dateTime_.list);
    // No selection leaves the last preview text in place.
    if (selected < 0)
        return;
    vb::Steps s;
    s([&] { SetPreviewText(GetValueClock(dateTime_.formats.at(selected), DisplayType::Value)); });
}

void frmClockPropertyPageWindow::cmdClear_Click()
{
    // Clearing the selection runs the list handler, which finds no row and so only refreshes OK
    // and the preview before the links are cleared.
    SelectEntry(dateTime_.list, -1, [this] { lstDatetimeFormats_Click(); });
    ClearLinks([](clsshape& w) { w.SetNewDateFormat(QStringLiteral("-1")); });
}

void frmClockPropertyPageWindow::cmdClose_Click()
{
    vb::Steps s;
    StoreNoPreviewChoice();
    bool refill = false;
    // Tags are written for every wrapper, and for a shape without a text frame that is all that
    // happens. The format is read after the tags have been written.
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetShapeTags(); });
        const auto shape = w->ShapeItem();
        if (!s.If([&] { return shape->HasTextFrame(); }))
            continue;
        if (w->DateFormat().isEmpty()) {
            s([&] { shape->TextFrame()->TextRange()->SetText(QString()); });
            refill = true;
        } else {
            // A clock text that cannot be made leaves the shape's text as it was.
            s([&] { shape->TextFrame()->TextRange()->SetText(GetValueClock(w->DateFormat(), CurrentDisplayType())); });
        }
    }
    // A single refill for all emptied shapes, after the loop.
    if (refill)
        s([&] { ownerPresentation_->FillValues(false); });
    done(QDialog::Accepted);
}

} // namespace grenlow
