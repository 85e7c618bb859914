#pragma once
// The dialog "Set distribution list": the computers a presentation is to be shown on and the period
// (start and stop date and time) of showing it, kept in the presentation's distribution tags. OK
// checks the period and hands it with the names to SetDistributionListTags; when that fails (it
// reports why) the dialog stays open.
#include "connections/dialogs/DialogSupport.h"
#include "model/Neighbours.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace grenlow {

class frmDistributionWindow : public CancellableDialog, public frmDistribution {
    Q_OBJECT
public:
    // Asks for a computer name; "" when the user cancelled.
    using ComputerBrowser = std::function<QString(QWidget* owner, const QString& title)>;

    // Loads the window: captions and the default period (the next full hour, for two hours).
    explicit frmDistributionWindow(QWidget* parent = nullptr);
    ~frmDistributionWindow() override;

    // Reads the distribution tags of the presentation into the controls.
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void Show(int style = 1) override;

    // The computer browse behind Add (by default BrowseForComputer).
    void SetComputerBrowser(ComputerBrowser browser) { browser_ = std::move(browser); }

    // The start and stop as the pickers hold them.
    QDateTime StartValue() const;
    QDateTime StopValue() const;

    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdCancel_Click();

private:
    void EnableButtons();
    void ShowDateTime(QDateEdit* date, QTimeEdit* time, const QDateTime& value);
    bool SaveDistributionList();

    std::shared_ptr<clsPresentation> presentation_;
    ComputerBrowser browser_;

    QLabel* lblStartDate_ = nullptr;
    QDateEdit* txtStartDate_ = nullptr;
    QTimeEdit* txtStartTime_ = nullptr;
    QLabel* lblStopDate_ = nullptr;
    QDateEdit* txtStopDate_ = nullptr;
    QTimeEdit* txtStopTime_ = nullptr;
    QListWidget* DistributionList_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace grenlow
