#pragma once
// The dialog in which the author defines or edits a database connection: a name, a connection
// string, a refresh rate and a source (a table or view of the database, or a statement). Before it
// accepts OK it proves that the source opens. It stores nothing itself: the caller sets the
// properties, shows it modally, reads Cancelled() and, when accepted, reads the values back.
#include "connections/dialogs/DataLinks.h"
#include "connections/dialogs/DialogSupport.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ado {
class Connection;
}

namespace grenlow {

class UpDownControl;

class frmDatabaseConnection : public ConnectionDialog {
    Q_OBJECT
public:
    explicit frmDatabaseConnection(QWidget* parent = nullptr);
    ~frmDatabaseConnection() override;

    // Full name of the presentation, the base of relative paths; set it before ConnectionString.
    void SetActivePresentationName(const QString& name) { activePresentationName_ = name; }
    QString ActivePresentationName() const { return activePresentationName_; }

    // Lists the tables and views of the database and shows the string one property per line.
    // Reading returns the string as shown, unresolved, with the line breaks after ";" removed and
    // the real password values in place of the mask.
    void SetConnectionString(const QString& connectionString);
    QString ConnectionString() const;

    // Milliseconds. Reading gives 0 when the box holds no number.
    void SetRefreshRate(double milliseconds);
    double RefreshRate() const;

    // A statement selects statement mode; any other text selects the table or view of exactly that
    // name. Set it after ConnectionString, whose list it selects from.
    void SetSQL(const QString& sql);
    QString SQL() const;

    // The prompt that "Edit..." opens (by default the one CreateDataLinks gives).
    void SetDataLinks(std::shared_ptr<DataLinks> dataLinks) { dataLinks_ = std::move(dataLinks); }

private:
    enum class Mode { None, Table, Statement };

    bool ValidateSource(bool silent);
    void ShowConnectionString(const QString& connectionString);
    QString ConnectionStringInBox() const;
    QString Resolved(const QString& connectionString) const;
    void FillDataObjects();
    void EnableOK();
    void SetMode(Mode mode);
    Mode CurrentMode() const;
    void OpenAndCloseDialogConnection();
    // Opens the connection string under the wait cursor and lists its tables and views.
    void ReadDataObjects(const QString& resolved, std::optional<WaitCursor>& wait);
    // Runs a step that may open the database; a failure ends the wait and is shown.
    void ShowingOpeningError(const std::function<void(std::optional<WaitCursor>& wait)>& step);
    void ShowOpeningError(const QString& description);

    void cmdClose_Click();
    void cmdTest_Click();
    void cmdEditConnectionString_Click();
    void txtConnectionString_LostFocus();
    void optTable_Click();
    void optSQLStatement_Click();

    QString savedSQL_;
    std::unique_ptr<ado::Connection> dialogConnection_;
    QString dialogConnectionString_;
    QString activePresentationName_;
    QString shownConnectionString_; // the real string behind the (masked) box
    std::shared_ptr<DataLinks> dataLinks_;

    QLabel* lblRefreshRate_;
    QLineEdit* txtRefreshRate_;
    QLabel* lblRefreshRateUnit_;
    UpDownControl* udRefreshRate_;
    QLabel* lblConnectionString_;
    QPlainTextEdit* txtConnectionString_;
    QPushButton* cmdEditConnectionString_;
    QGroupBox* frmSQL_;
    QRadioButton* optTable_;
    QLabel* lblDataObject_;
    QComboBox* cmbDataObject_;
    QRadioButton* optSQLStatement_;
    QPlainTextEdit* txtSQLStatement_;
    QPushButton* cmdTest_;
    QPushButton* cmdClose_;
    QPushButton* cmdCancel_;
};

} // namespace grenlow
