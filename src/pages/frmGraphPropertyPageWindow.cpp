/*
 * Links the selected chart shapes to one connection chosen from a list. SetConnections must come
 * before SetActivePresentation, which fills the list from that collection in iteration order. Each
 * list row is taken to match the collection item one position higher. On opening, the connection
 * all shapes share is selected. A click copies that connection's tag number to every wrapper. OK
 * writes the tags and then fills or empties the datasheet of each shape that is a graph chart
 * object.
 */
#include "pages/frmGraphPropertyPageWindow.h"

#include "connections/clsConnection.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "pages/PageSupport.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/vb/Steps.h"
#include "services/modGraph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace grenlow {

using namespace pages;

frmGraphPropertyPageWindow::frmGraphPropertyPageWindow(QWidget* parent) : ShapePage(parent)
{
    setObjectName(QStringLiteral("frmGraphPropertyPage"));
    lblAvailableConnections_ =
        Named(new QLabel(QStringLiteral("Available co&nnections:"), this), "lblAvailableConnections");
    lstConnectionList_ = Named(new QListWidget(this), "lstConnectionList");
    lblAvailableConnections_->setBuddy(lstConnectionList_);
    lstConnectionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    CreateButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblAvailableConnections_);
    layout->addWidget(lstConnectionList_, 1);
    layout->addLayout(ButtonRow());
    SizeFromDesign(4500, 3600);

    // A choice in the list runs lstConnectionList_Click.
    OnChoice(lstConnectionList_, [this] { lstConnectionList_Click(); });
    setWindowTitle(QStringLiteral("Graph property page"));
    cmdClose_->setText(QStringLiteral("OK"));
}

// Only stored; the list is rebuilt from it on the next SetActivePresentation.
void frmGraphPropertyPageWindow::SetConnections(std::shared_ptr<ConnectionCollection> connections)
{
    connections_ = std::move(connections);
}

void frmGraphPropertyPageWindow::SetActivePresentation(std::shared_ptr<clsPresentation> presentation)
{
    vb::Steps s;
    {
        // Signals are blocked, so rebuilding the list does not run the click handler with stale
        // rows. The page opens with no row selected.
        const QSignalBlocker block(lstConnectionList_);
        lstConnectionList_->clear();
        if (connections_)
            for (const auto& [key, connection] : *connections_)
                s([&] { lstConnectionList_->addItem(connection->ConnectionDescription()); });
        lstConnectionList_->setCurrentRow(-1);
        lstConnectionList_->clearSelection();
    }
    TakeSelection(std::move(presentation), [](clsshape& w) { w.SetSourceType(LinkKind::Graph); });

    auto presentationConnections = ownerPresentation_ ? ownerPresentation_->Connections() : nullptr;
    // A common connection is looked for only when the presentation has connections and shapes are
    // selected. If any shape's tag number differs, there is no common one.
    if (presentationConnections && presentationConnections->Count() > 0 && !shapeWrappers_.empty()) {
        QString common = shapeWrappers_.front()->ConnectionTagNumber();
        for (const auto& w : shapeWrappers_)
            if (w->ConnectionTagNumber() != common) {
                common.clear();
                break;
            }
        if (!common.isEmpty() && connections_) {
            // Collection items are numbered from 1 and list rows from 0. A match at item 3 selects
            // row 2, whose handler then applies that connection to every wrapper.
            for (int position = 1; position <= lstConnectionList_->count(); ++position) {
                if (s.If([&] { return connections_->Item(position)->ConnectionTagNumber() == common; })) {
                    SelectEntry(lstConnectionList_, position - 1, [this] { lstConnectionList_Click(); });
                    break;
                }
            }
        }
    }
    s([&] { EnableOK(); });
}

void frmGraphPropertyPageWindow::EnableOK()
{
    if (hostSelection_)
        cmdClose_->setEnabled(SelectedRow(lstConnectionList_) >= 0);
}

void frmGraphPropertyPageWindow::lstConnectionList_Click()
{
    vb::Steps s;
    const int selected = SelectedRow(lstConnectionList_);
    if (selected >= 0 && connections_)
        s([&] {
            // Row 0 maps to item 1. The kind is restored before the number is copied to all
            // wrappers.
            const QString number = connections_->Item(selected + 1)->ConnectionTagNumber();
            RestoreKindAfterClear(LinkKind::Graph);
            for (const auto& w : shapeWrappers_)
                w->SetNewConnectionTagNumber(number);
        });
    s([&] { EnableOK(); });
}

void frmGraphPropertyPageWindow::cmdClear_Click()
{
    // The no-op handler keeps the click handler from running; ClearLinks then writes "-1" as every
    // wrapper's pending connection.
    SelectEntry(lstConnectionList_, -1, [] {});
    ClearLinks([](clsshape& w) { w.SetNewConnectionTagNumber(QStringLiteral("-1")); });
}

void frmGraphPropertyPageWindow::cmdClose_Click()
{
    vb::Steps s;
    for (const auto& w : shapeWrappers_) {
        s([&] { w->SetShapeTags(); });
        const auto shape = w->ShapeItem();
        // Only an embedded OLE object whose ProgID starts with MSGraph.Chart gets its datasheet
        // touched; every other shape only has its tags written.
        const bool chart = s.If([&] {
            return shape->Type() == host::msoEmbeddedOLEObject &&
                   shape->OLEFormat()->ProgID().startsWith(QLatin1String("MSGraph.Chart"));
        });
        if (!chart)
            continue;
        const QString number = w->ConnectionTagNumber();
        // After Clear, the stored tag number is empty, so the chart's datasheet contents are
        // cleared.
        if (number.isEmpty()) {
            s([&] { shape->OLEFormat()->Object()->Application()->DataSheet()->Cells()->ClearContents(); });
            continue;
        }
        // A chart always receives the values themselves, whatever the display type.
        s([&] {
            auto connection = ownerPresentation_->Connections()->Item(number);
            auto slide = ownerPresentation_->ActivePresentation()->Slides()->Item(shape->Parent()->SlideIndex());
            // When slide scrolling is on for this slide and connection, only row 1 of the
            // datasheet is filled; otherwise the whole datasheet is filled from the connection.
            if (SlideScrollEnabled(slide, number))
                FillGraphDatasheetRow(shape, *connection, 1, false, false);
            else
                FillGraphDatasheet(shape, *connection, false, false);
        });
    }
    done(QDialog::Accepted);
}

} // namespace grenlow
