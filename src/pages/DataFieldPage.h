#pragma once
// What the text field, linked data object and combined pages share: the "Data connection" frame
// with the connection list, the column list and the row box with its up-down, the list of
// connection numbers behind the entries, and their handlers. The handlers push the choice into the
// wrappers of the page's link kind and then run the page's OK rule and preview.
#include "pages/ShapePage.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace grenlow {

class clsConnection;

namespace pages {

class RowUpDown;

class DataFieldPage : public ShapePage {
    Q_OBJECT
public:
    // kind: the link kind whose wrappers receive the connection, column and row.
    explicit DataFieldPage(LinkKind kind, QWidget* parent = nullptr);

protected:
    // Creates the frame and lays out its controls (labels with mnemonics, each the buddy of its
    // field); the caller places the frame.
    void CreateDataConnectionFrame(QWidget* parent);

    // The common connection, the connection list, the common column and row, and the defaults of a
    // single shape (hand-over steps shared by the pages).
    void FillDataConnection();
    // Whether a wrapper takes part in blanking a common value (the combined page: linked ones only).
    virtual bool TakesPartInCommonValues(const clsshape&) const { return true; }

    // The page's OK rule, run after every change.
    virtual void EnableOK() = 0;
    // The connection, column and row rule of a single shape: all chosen and the row above 0.
    bool DataChoiceComplete() const;
    // The row box holds a row of 0 or below (other than "-1", which keeps each shape's own row):
    // such a row is never written, so OK stays off while the box holds one.
    bool RowBlocksOK() const;
    // Whether EnableOK has nothing more to decide: no selection yet, or a row that blocks OK (OK goes off).
    bool OKSettledByRow();
    // The selected connection (looked up by its number), or null.
    std::shared_ptr<clsConnection> SelectedConnection() const;
    std::optional<double> RowValue() const;

    // What the Clear button does to the frame: no connection and no column chosen (their handlers
    // run) and the row box at 0.
    void ClearDataChoice();

    void cmbActiveConnection_Click();
    void cmbColumns_Click();
    void txtRowIndex_Change();
    void txtRowIndex_Validate();
    void udRow_Change();

    const LinkKind kind_;
    QStringList connectionNumbers_;

    QGroupBox* frmDataConnection_ = nullptr;
    QLabel* lblActiveConnection_ = nullptr;
    QComboBox* cmbActiveConnection_ = nullptr;
    QLabel* lblColumn_ = nullptr;
    QComboBox* cmbColumns_ = nullptr;
    QLabel* lblRow_ = nullptr;
    QLineEdit* txtRowIndex_ = nullptr;
    RowUpDown* udRow_ = nullptr;
};

} // namespace pages
} // namespace grenlow
