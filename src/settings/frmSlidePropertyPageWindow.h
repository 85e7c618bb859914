#pragma once
// The slide property page: whether a slide hides while its connections deliver no data, whether
// its linked objects follow changes of their files, and for each connection used on the slide
// whether its shapes scroll, by how many rows and at what interval. The page edits a private
// clsSlide read from the slide's tags; OK hands it to SetSlideTags and refills the slide's graphs,
// Cancel drops it. The General tab's boxes store only the two flags; a connection's stored step and
// time change only through that connection's own controls, and only to values in range (step 1 to
// 9999 rows, time 100 to 60000 ms), which leaving a box and OK check.
#include "connections/dialogs/DialogSupport.h"
#include "model/Neighbours.h"
#include "model/clsSlide.h"

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

namespace host {
class Slide;
}

namespace grenlow {

class clsConnection;
class UpDownControl;

class frmSlidePropertyPageWindow : public CancellableDialog, public frmSlidePropertyPage {
    Q_OBJECT
public:
    explicit frmSlidePropertyPageWindow(QWidget* parent = nullptr);
    ~frmSlidePropertyPageWindow() override;

    // Set by the opener in this order, before Show.
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    void SetConnections(std::shared_ptr<ConnectionCollection> connections) override;
    void SetSlideIndex(double slideIndex) override;

    // Loads the page (once) and activates it, then shows it modally (style 1) or not (0).
    void Show(int style = 1) override;

    // Load and activation, as showing runs them (tests may run them without showing).
    void Load();
    void Activate();

    // The working settings of the slide.
    const clsSlide& SlideProperties() const { return slideProperties_; }
    // The connections shown in ConnectionList, in list order.
    const std::vector<std::shared_ptr<clsConnection>>& ListedConnections() const { return listedConnections_; }
    double DefaultScrollStep() const { return defaultScrollStep_; }

    void cmdClose_Click();
    void cmdCancel_Click();

    // The ranges the step boxes accept.
    static constexpr int MinScrollStep = 1;
    static constexpr int MaxScrollStep = 9999;
    static constexpr int MinScrollTime = 100;
    static constexpr int MaxScrollTime = 60000;

private:
    std::shared_ptr<host::Slide> Slide() const;
    bool ManualAdvance() const;
    QString SelectedConnectionNumber() const;
    void ShowTab();
    void ShowConnectionSettings();
    void EnableScrollControls();
    void StoreFlags();
    void StoreConnectionSettings();
    // Whether an enabled box the author changed holds a value out of range; if so says so and
    // returns to the box.
    bool RefuseBox(QLineEdit* box);
    bool SaveSlideTags();
    void RefillGraphs();

    bool loaded_ = false;
    bool showingSettings_ = false;
    // Whether the author changed the step or time box (or switched scrolling) since they were filled.
    bool stepChanged_ = false;
    bool timeChanged_ = false;
    std::shared_ptr<clsPresentation> presentation_;
    std::shared_ptr<ConnectionCollection> connections_;
    double slideIndex_ = 0;
    clsSlide slideProperties_;
    std::vector<std::shared_ptr<clsConnection>> connectionsCopy_;
    std::vector<std::shared_ptr<clsConnection>> listedConnections_;
    double defaultScrollStep_ = 0;

    QTabBar* TabStrip1_ = nullptr;
    QWidget* generalPage_ = nullptr;
    QWidget* scrollingPage_ = nullptr;
    QCheckBox* chkHideWhenNoData_ = nullptr;
    QCheckBox* chkRefreshLinkedObjects_ = nullptr;
    QListWidget* ConnectionList_ = nullptr;
    QCheckBox* chkScrollingEnabled_ = nullptr;
    QGroupBox* frmScrollStep_ = nullptr;
    QLabel* lblScrollStep_ = nullptr;
    QLineEdit* txtScrollStep_ = nullptr;
    UpDownControl* UpDown1_ = nullptr;
    QLabel* lblScrollTime_ = nullptr;
    QLineEdit* txtScrollTime_ = nullptr;
    UpDownControl* UpDown2_ = nullptr;
    QLabel* lblRefreshRateUnits_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace grenlow
