#pragma once
// The slide-show property page: the presentation's text-file, database and Excel connections on
// three tabs. The page works on connection objects of its own, read from the connection tags when
// the presentation is handed over; Add, Edit and Delete change only them (through the three
// connection dialogs), OK hands the whole working set in its order to SetConnectionTags and Cancel
// drops it.
#include "model/Neighbours.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;

namespace grenlow {

class clsConnection;

class frmSlideShowPropertyPageWindow : public QDialog, public frmSlideShowPropertyPage {
    Q_OBJECT
public:
    // Tab indexes, which are also connection type + 1.
    static constexpr int TabTextFiles = 1;
    static constexpr int TabDatabases = 2;
    static constexpr int TabExcel = 3;

    explicit frmSlideShowPropertyPageWindow(QWidget* parent = nullptr);
    ~frmSlideShowPropertyPageWindow() override;

    // Loads the window, reads the connection tags into the working set and fills the lists.
    void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) override;
    // Shows the page modally (style 1) or not (0).
    void Show(int style = 1) override;

    // The next connection number of the working set: one more than the highest ("001" when empty).
    // Past "999" the lowest free number; "" when none is free.
    QString NewConnectionTagNumber() const;

    // The working set, in order (tests and callers that inspect the page).
    const std::vector<std::shared_ptr<clsConnection>>& WorkingSet() const { return workingSet_; }
    int CurrentTab() const { return currentTab_; }

    // The events, by control (the buttons call them; tests may too).
    void cmdNew_Click(int tab);
    void cmdEdit_Click(int tab);
    void cmdDelete_Click(int tab);
    void ConnectionList_DblClick(int tab);
    void TabStrip1_Click();
    void cmdClose_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void EnableButtons(int tab);
    QString NewConnectionName(int tab) const;
    void SaveConnections();
    int SelectedPosition(int tab) const;
    void Select(int tab, int position);
    int FindInWorkingSet(const QString& number) const;
    int ListedTotal() const;
    void EditConnection(int tab);

    bool loaded_ = false;
    int currentTab_ = TabTextFiles;
    std::shared_ptr<clsPresentation> presentation_;
    std::vector<std::shared_ptr<clsConnection>> workingSet_;

    QTabBar* TabStrip1_ = nullptr;
    // Index 1..3 by tab; element 0 unused.
    std::array<QFrame*, 4> Frame1_{};
    std::array<QListWidget*, 4> ConnectionList_{};
    std::array<QListWidget*, 4> TagList_{};
    std::array<QPushButton*, 4> cmdNew_{};
    std::array<QPushButton*, 4> cmdEdit_{};
    std::array<QPushButton*, 4> cmdDelete_{};
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace grenlow
