#pragma once
// The slide-show property page: the presentation's text-file, database and Excel connections on
// three tabs. The page works on connection objects of its own, read from the connection tags when
// the presentation is handed over; Add, Edit and Delete change only them (through the three
// connection dialogs), OK hands the whole working set in its order to SetConnectionTags and Cancel
// drops it. An entry the author did not edit is written back exactly as it was read, whatever its
// form; a new connection never receives a number deleted in this display or named by a shape.
#include "connections/dialogs/DialogSupport.h"
#include "model/Neighbours.h"

#include <QDialog>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QFrame;
class QListWidget;
class QPushButton;
class QTabBar;

namespace grenlow {

class clsConnection;

class frmSlideShowPropertyPageWindow : public CancellableDialog, public frmSlideShowPropertyPage {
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

    // The next connection number: one more than the highest of the working set, of the numbers
    // deleted in this display and of the numbers the deck's shapes name ("001" when there are none).
    // Past "999" the lowest number none of them holds; "" when none is free.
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

private:
    void Load();
    void EnableButtons(int tab);
    QString NewConnectionName(int tab) const;
    // False when the tags could not be written (the failure has been reported).
    bool SaveConnections();
    // Asks whether to delete the connection, naming the shapes that would lose their link.
    bool ConfirmDelete(const clsConnection& connection) const;
    int SelectedPosition(int tab) const;
    void Select(int tab, int position);
    int FindInWorkingSet(const QString& number) const;
    int ListedTotal() const;
    void EditConnection(int tab);
    void ReadShapeNumbers();
    static QString ListName(const clsConnection& connection);


    bool loaded_ = false;
    int currentTab_ = TabTextFiles;
    std::shared_ptr<clsPresentation> presentation_;
    std::vector<std::shared_ptr<clsConnection>> workingSet_;
    // The tag values of the entries read from the deck that have not been edited since.
    std::map<const clsConnection*, QString> storedValues_;
    // Numbers that a new connection must not take: deleted in this display, or named by a shape.
    std::set<int> deletedNumbers_;
    std::set<int> shapeNumbers_;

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
