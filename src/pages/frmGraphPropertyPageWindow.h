#pragma once
// The graph page: links the selected charts to a whole connection. OK writes their tags and fills
// each chart's datasheet at once (or empties it after Clear); it does not refill the presentation.
#include "model/Neighbours.h"
#include "pages/ShapePage.h"

class QLabel;
class QListWidget;

namespace grenlow {

class frmGraphPropertyPageWindow : public pages::ShapePage, public frmGraphPropertyPage {
    Q_OBJECT
public:
    explicit frmGraphPropertyPageWindow(QWidget* parent = nullptr);

    void SetConnections(std::shared_ptr<ConnectionCollection> connections) override;
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override { ShowPage(style); }

protected:
    void EnableOK();
    void lstConnectionList_Click();
    void cmdClose_Click() override;
    void cmdClear_Click() override;

private:
    std::shared_ptr<ConnectionCollection> connections_;
    QLabel* lblAvailableConnections_ = nullptr;
    QListWidget* lstConnectionList_ = nullptr;
};

} // namespace grenlow
