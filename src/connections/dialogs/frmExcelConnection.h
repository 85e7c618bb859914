#pragma once
// The dialog in which the author defines or edits an Excel connection: a name, the workbook file, a
// worksheet, a cell range and whether the range's first row holds the field names. It lists the
// workbook's worksheets and judges the range text; it writes nothing into the presentation.
#include "connections/dialogs/FileConnectionDialog.h"

class QComboBox;

namespace grenlow {

// The range check: two cell references ("A1", "$B$2", any case) separated by the first ":".
// On failure `error` (when given) receives why the references were refused; a text without ":"
// is refused without a reason.
bool IsValidRangeText(const QString& text, QString* error = nullptr);

class frmExcelConnection : public FileConnectionDialog {
    Q_OBJECT
public:
    explicit frmExcelConnection(QWidget* parent = nullptr);
    ~frmExcelConnection() override;

    // Full name of the presentation, the base of a relative file name; set it before ExcelFileString.
    void SetActivePresentationName(const QString& name) { activePresentationName_ = name; }
    QString ActivePresentationName() const { return activePresentationName_; }

    // Writes the file box and lists the workbook's worksheets (a failure is shown in a message box).
    // Reading gives the file as typed, not resolved.
    void SetExcelFileString(const QString& path);
    QString ExcelFileString() const;
    // Selects the listed worksheet of exactly that name; set it after ExcelFileString.
    void SetExcelSheet(const QString& sheet);
    QString ExcelSheet() const;
    void SetExcelRange(const QString& range);
    QString ExcelRange() const;

private:
    void EnableOK() override;
    bool ValidRange(const QString& text);
    void GetSheets();
    int SelectedSheetIndex() const;
    void SelectSheet(const QString& name);
    void ListSheetsShowingFailure(bool* failed);

    void cmdBrowseFileSystem_Click() override;
    void txtFilename_LostFocus();
    void txtRange_LostFocus();

    QString activePresentationName_;

    QLabel* lblSheet_;
    QComboBox* cmbSheet_;
    QLabel* lblRange_;
    QLineEdit* txtRange_;
};

} // namespace grenlow
