/*
 * Edits the data connection, column and row of the selected shapes, changing only the wrappers
 * whose SourceType equals kind_. CreateDataConnectionFrame builds the frame and wires its controls
 * to the handlers, and FillDataConnection shows the values the shapes share. Each handler turns
 * the user's choice into pending values on the wrappers, then refreshes OK and the preview.
 * connectionNumbers_ runs parallel to the connection list's entries, and SelectedConnection uses
 * it to turn an entry back into a connection.
 */
#include "pages/DataFieldPage.h"

#include "connections/clsConnection.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "pages/PageSupport.h"
#include "platform/vb/Steps.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace grenlow::pages {

DataFieldPage::DataFieldPage(LinkKind kind, QWidget* parent) : ShapePage(parent), kind_(kind) {}

void DataFieldPage::CreateDataConnectionFrame(QWidget* parent)
{
    frmDataConnection_ = Named(new QGroupBox(QStringLiteral("Data connection"), parent), "frmDataConnection");
    lblActiveConnection_ = Named(new QLabel(QStringLiteral("Co&nnection:"), frmDataConnection_), "lblActiveConnection");
    cmbActiveConnection_ = Named(new QComboBox(frmDataConnection_), "cmbActiveConnection");
    lblColumn_ = Named(new QLabel(QStringLiteral("Col&umn:"), frmDataConnection_), "lblColumn");
    cmbColumns_ = Named(new QComboBox(frmDataConnection_), "cmbColumns");
    lblRow_ = Named(new QLabel(QStringLiteral("&Row:"), frmDataConnection_), "lblRow");
    txtRowIndex_ = Named(new QLineEdit(frmDataConnection_), "txtRowIndex");
    udRow_ = Named(new RowUpDown(frmDataConnection_), "udRow");
    udRow_->SetBuddy(txtRowIndex_);
    udRow_->SetRange(1, 999999999);
    lblActiveConnection_->setBuddy(cmbActiveConnection_);
    lblColumn_->setBuddy(cmbColumns_);
    lblRow_->setBuddy(txtRowIndex_);

    // Labels on the left; the lists take the frame's width, the row box is as wide as the up-down's
    // largest row needs, with the arrows right beside it.
    for (QComboBox* list : {cmbActiveConnection_, cmbColumns_}) {
        list->setMinimumWidth(Twips(3015));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto* grid = new QGridLayout(frmDataConnection_);
    grid->addWidget(lblActiveConnection_, 0, 0);
    grid->addWidget(cmbActiveConnection_, 0, 1);
    grid->addWidget(lblColumn_, 1, 0);
    grid->addWidget(cmbColumns_, 1, 1);
    grid->addWidget(lblRow_, 2, 0);
    grid->addLayout(udRow_->BesideBox(txtRowIndex_, 9), 2, 1);
    grid->setColumnStretch(1, 1);

    // These signals also fire when code changes the selection or the text, so filling the lists
    // runs the handlers too.
    connect(cmbActiveConnection_, &QComboBox::currentIndexChanged, this, [this] { cmbActiveConnection_Click(); });
    connect(cmbColumns_, &QComboBox::currentIndexChanged, this, [this] { cmbColumns_Click(); });
    connect(txtRowIndex_, &QLineEdit::textChanged, this, [this] { txtRowIndex_Change(); });
    // Validation runs when focus leaves the row box, not on each keystroke.
    OnFocusLeft(txtRowIndex_, [this] { txtRowIndex_Validate(); });
    connect(udRow_, &RowUpDown::Changed, this, [this] { udRow_Change(); });
}

void DataFieldPage::FillDataConnection()
{
    vb::Steps s;
    // Without a presentation or its connections, the lists stay empty and no common connection is
    // looked for.
    auto connections = ownerPresentation_ ? ownerPresentation_->Connections() : nullptr;
    const int connectionCount = connections ? connections->Count() : 0;

    // A common value is the first wrapper's, blanked by the first (taking part) that differs.
    auto common = [this](auto value, auto blank) {
        if (shapeWrappers_.empty())
            return blank;
        auto candidate = value(*shapeWrappers_.front());
        for (const auto& w : shapeWrappers_)
            if (TakesPartInCommonValues(*w) && value(*w) != candidate)
                return blank;
        return candidate;
    };

    // Example: connection tags "001", "001" and "002" on three wrappers that take part give a
    // blank, so no connection is preselected.
    QString commonConnection;
    if (connectionCount > 0)
        commonConnection = common([](const clsshape& w) { return w.ConnectionTagNumber(); }, QString());

    ClearEntries(cmbActiveConnection_);
    connectionNumbers_.clear();
    if (connections) {
        // Entries are added in the collection's order, and connectionNumbers_ gets one number per
        // entry, so entry i maps to number i.
        for (const auto& [key, connection] : *connections) {
            s([&] {
                AddEntry(cmbActiveConnection_, connection->ConnectionDescription());
                connectionNumbers_ << connection->ConnectionTagNumber();
                // Selecting the common connection runs cmbActiveConnection_Click, which fills
                // cmbColumns_, and the column search below depends on that having happened first.
                if (!commonConnection.isEmpty() && connection->ConnectionTagNumber() == commonConnection)
                    SelectEntry(cmbActiveConnection_, cmbActiveConnection_->count() - 1,
                                [this] { cmbActiveConnection_Click(); });
            });
        }
    }

    if (!commonConnection.isEmpty()) {
        const QString column = common([](const clsshape& w) { return w.ColumnName(); }, QString());
        if (!column.isEmpty()) {
            // The match is exact and case-sensitive, so a column the connection lacks stays
            // unselected.
            const int index = cmbColumns_->findText(column, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                SelectEntry(cmbColumns_, index, [this] { cmbColumns_Click(); });
        }
    }

    if (!shapeWrappers_.empty()) {
        // Differing rows give 0 and the box keeps its text: rows 3 and 3 show "3", while rows 3
        // and 4 change nothing.
        const double row = common([](const clsshape& w) { return w.Row(); }, 0.0);
        if (row > 0)
            txtRowIndex_->setText(RowText(row));
    }

    // One shape: whatever is still unset starts at the first connection, its first column, row 1.
    if (SelectedCount() == 1) {
        if (cmbActiveConnection_->count() > 0 && cmbActiveConnection_->currentIndex() < 0)
            SelectEntry(cmbActiveConnection_, 0, [this] { cmbActiveConnection_Click(); });
        if (cmbColumns_->count() > 0 && cmbColumns_->currentIndex() < 0)
            SelectEntry(cmbColumns_, 0, [this] { cmbColumns_Click(); });
        if (txtRowIndex_->text().isEmpty())
            txtRowIndex_->setText(QStringLiteral("1"));
    }
}

std::optional<double> DataFieldPage::RowValue() const
{
    return RowNumber(txtRowIndex_->text());
}

bool DataFieldPage::DataChoiceComplete() const
{
    // Complete means a connection, a column and a number row above 0; "abc" or "0" is not.
    if (cmbActiveConnection_->currentIndex() < 0 || cmbColumns_->currentIndex() < 0)
        return false;
    const auto row = RowValue();
    return row && *row > 0;
}

bool DataFieldPage::OKSettledByRow()
{
    // With no host selection nothing is checked.
    if (!hostSelection_)
        return true;
    if (!RowBlocksOK())
        return false;
    cmdClose_->setEnabled(false);
    return true;
}

bool DataFieldPage::RowBlocksOK() const
{
    // After Clear the shapes are unlinked and no row is written, whatever the box shows.
    if (Cleared())
        return false;
    const auto row = RowValue();
    // "0" or "-5" blocks, while "-1" (withdraw the row) and text that is no number do not.
    return row && *row <= 0 && *row != -1;
}

std::shared_ptr<clsConnection> DataFieldPage::SelectedConnection() const
{
    const int index = cmbActiveConnection_->currentIndex();
    // The entry becomes a connection by its tag number, not by its position, so the result is null
    // once that connection is no longer in the presentation.
    if (!ownerPresentation_ || index < 0 || index >= connectionNumbers_.size())
        return nullptr;
    auto connections = ownerPresentation_->Connections();
    if (!connections)
        return nullptr;
    const QString& number = connectionNumbers_.at(index);
    for (const auto& [key, connection] : *connections)
        if (connection && connection->ConnectionTagNumber() == number)
            return connection;
    return nullptr;
}

void DataFieldPage::cmbActiveConnection_Click()
{
    // The first failing step ends this handler.
    vb::Steps s;
    s([&] {
        if (cmbActiveConnection_->currentIndex() < 0) {
            ClearEntries(cmbColumns_);
        } else {
            // Read before the list is refilled, because clearing the entries loses the current
            // text.
            const QString remembered = cmbColumns_->currentText();
            const auto connection = SelectedConnection();
            if (connection) {
                const QStringList columns = connection->Columns();
                ClearEntries(cmbColumns_);
                // Entry 0 of Columns() is never offered.
                for (int i = 1; i < columns.size(); ++i)
                    AddEntry(cmbColumns_, columns.at(i));
                RestoreKindAfterClear(kind_);
            }
            // The chosen column stays when the connection has a column of exactly that name;
            // otherwise the choice is dropped, so that no column the connection lacks is written.
            const int index = cmbColumns_->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0 && !remembered.isEmpty())
                SelectEntry(cmbColumns_, index, [this] { cmbColumns_Click(); });
            else if (connection)
                for (const auto& w : shapeWrappers_)
                    if (w->SourceType() == kind_)
                        w->SetNewColumnName(QStringLiteral("-1"));
            // Only wrappers of this page's kind get the new connection; when no connection is
            // found, nothing pending changes.
            if (connection)
                for (const auto& w : shapeWrappers_)
                    if (w->SourceType() == kind_)
                        w->SetNewConnectionTagNumber(connection->ConnectionTagNumber());
        }
        // This runs also when the connection list was cleared, so OK follows the missing
        // connection.
        EnableOK();
        GetPreview();
    });
}

void DataFieldPage::cmbColumns_Click()
{
    vb::Steps s;
    s([&] {
        // With no column chosen or no connection behind the entry, only OK and the preview are
        // refreshed.
        if (cmbColumns_->currentIndex() < 0 || !SelectedConnection())
            return;
        RestoreKindAfterClear(kind_);
        for (const auto& w : shapeWrappers_)
            if (w->SourceType() == kind_)
                w->SetNewColumnName(cmbColumns_->currentText());
    });
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
}

void DataFieldPage::txtRowIndex_Change()
{
    vb::Steps s;
    // A text that is no number leaves the pending rows as they are; so does a row of 0 or below
    // (no such row is ever written). "-1" withdraws the new row: each shape keeps its own.
    const auto row = RowValue();
    if (row && (*row > 0 || *row == -1)) {
        RestoreKindAfterClear(kind_);
        for (const auto& w : shapeWrappers_)
            if (s.If([&] { return w->SourceType() == kind_; }))
                s([&] { w->SetNewRow(*row); });
    }
    // This runs for every text, numeric or not, so OK follows the box.
    s([&] { EnableOK(); });
}

void DataFieldPage::txtRowIndex_Validate()
{
    vb::Steps s;
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
    const auto row = RowValue();
    // Unlike txtRowIndex_Change, this gives the row to every wrapper, whatever its kind, and only
    // a row above 0; "-1" is not passed on here.
    if (!txtRowIndex_->text().isEmpty() && row && *row > 0)
        for (const auto& w : shapeWrappers_)
            s([&] { w->SetNewRow(*row); });
}

void DataFieldPage::ClearDataChoice()
{
    vb::Steps s;
    // Each reset runs its handler: the empty connection clears the column list, and the text "0"
    // is then passed over by txtRowIndex_Change, which leaves pending rows untouched for 0.
    s([&] { SelectEntry(cmbActiveConnection_, -1, [this] { cmbActiveConnection_Click(); }); });
    s([&] { SelectEntry(cmbColumns_, -1, [this] { cmbColumns_Click(); }); });
    s([&] { txtRowIndex_->setText(QStringLiteral("0")); });
}

void DataFieldPage::udRow_Change()
{
    vb::Steps s;
    s([&] { EnableOK(); });
    s([&] { GetPreview(); });
    // Validate refreshes OK and the preview again before passing the row on.
    txtRowIndex_Validate();
}

} // namespace grenlow::pages
