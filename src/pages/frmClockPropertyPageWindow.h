#pragma once
// The clock page: turns the selected shapes into clocks showing one of five named date and time
// formats. OK writes their tags and sets the clock texts; Cancel changes nothing.
#include "model/Neighbours.h"
#include "pages/PageSupport.h"
#include "pages/ShapePage.h"

#include <QStringList>

namespace grenlow {

class frmClockPropertyPageWindow : public pages::ShapePage, public frmClockPropertyPage {
    Q_OBJECT
public:
    explicit frmClockPropertyPageWindow(QWidget* parent = nullptr);

    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override { ShowPage(style); }
    void GetPreview() override;
    bool Accepted() const override;

    // The format names behind the list entries, in list order.
    static QStringList DateFormatNames();

protected:
    void EnableOK();
    void lstDatetimeFormats_Click();
    void cmdClose_Click() override;
    void cmdClear_Click() override;

private:
    pages::DateTimeFrame dateTime_;
};

} // namespace grenlow
