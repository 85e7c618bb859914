#pragma once
// The dialog in which the author defines or edits an Excel connection: a name, the workbook file, a
// worksheet, a cell range and whether the range's first row holds the field names. It lists the
// workbook's worksheets and judges the range text; it writes nothing into the presentation.
#include "connections/dialogs/DialogSupport.h"


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grenlow {

// The range check: two cell references ("A1", "$B$2", any case) separated by the first ":".
// On failure `error` (when given) receives why the references were refused; a text without ":"
// is refused without a reason.
bool IsValidRangeText(const QString& text, QString* error = nullptr);

class frmExcelConnection : public ConnectionDialog {
    Q_OBJECT
public:
    explicit frmExcelConnection(QWidget* parent = nullptr);
    ~frmExcelConnection() override;

    // Full name of the presentation, the base of a relative file name; set it before ExcelFileString.
    void SetActivePresentationName(const QString& name) { activePresentationName_ = name; }
    QString ActivePresentationName() const { return activePresentationName_; }

    void SetConnectionName(const QString& name);
    QString ConnectionName() const;
    // Writes the file box and lists the workbook's worksheets (a failure is shown in a message box).
    // Reading gives the file as typed, not resolved.
    void SetExcelFileString(const QString& path);
    QString ExcelFileString() const;
    // Selects the listed worksheet of exactly that name; set it after ExcelFileString.
    void SetExcelSheet(const QString& sheet);
    QString ExcelSheet() const;
    void SetExcelRange(const QString& range);
    QString ExcelRange() const;
    void SetFirstRowFieldNames(bool value);
    bool FirstRowFieldNames() const;
    bool Cancelled() const { return cancelled_; }

    // The file dialog behind Browse... (by default DefaultFileChooser()).
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    void EnableOK();
    bool ValidRange(const QString& text);
    void GetSheets();
    int SelectedSheetIndex() const;
    void SelectSheet(const QString& name);
    void ListSheetsShowingFailure(bool* failed);

    void cmdClose_Click();
    void cmdCancel_Click();
    void cmdBrowseFileSystem_Click();
    void txtFilename_LostFocus();
    void txtRange_LostFocus();

    bool cancelled_ = true;
    QString activePresentationName_;
    FileChooser chooser_;

    QLabel* lblConnectionName_;
    QLineEdit* txtConnectionName_;
    QLabel* lblFilename_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowseFileSystem_;
    QLabel* lblSheet_;
    QComboBox* cmbSheet_;
    QLabel* lblRange_;
    QLineEdit* txtRange_;
    QCheckBox* chkFirstRowFieldNames_;
    QPushButton* cmdClose_;
    QPushButton* cmdCancel_;
};

} // namespace grenlow
