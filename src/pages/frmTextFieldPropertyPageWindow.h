#pragma once
// The text field page: links the selected shapes to one value of a connection (connection,
// column, row). OK writes their tags, sets the texts of the shapes with a text frame for the
// current display type and fills the presentation again; Cancel changes nothing.
#include "model/Neighbours.h"
#include "pages/DataFieldPage.h"

namespace grenlow {

class frmTextFieldPropertyPageWindow : public pages::DataFieldPage, public frmTextFieldPropertyPage {
    Q_OBJECT
public:
    explicit frmTextFieldPropertyPageWindow(QWidget* parent = nullptr);

    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override { ShowPage(style); }
    void GetPreview() override;

protected:
    void EnableOK() override;
    void cmdClose_Click() override;
    void cmdClear_Click() override;
};

} // namespace grenlow
