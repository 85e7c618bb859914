#pragma once
// What the text-file and the workbook connection dialogs share: a name box, a file box with its
// Browse... button, the "first row holds the field names" box, OK and Cancel, laid out as a form
// into which each dialog puts its own rows between the file and the check box.
#include "connections/dialogs/DialogSupport.h"

#include <QList>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grenlow {

class FileConnectionDialog : public ConnectionDialog {
    Q_OBJECT
public:
    void SetFirstRowFieldNames(bool value);
    bool FirstRowFieldNames() const;

    // The file dialog behind Browse... (by default DefaultFileChooser()).
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

protected:
    // Creates the shared controls of a dialog with that object name and caption.
    FileConnectionDialog(const QString& name, const QString& caption, QWidget* parent);

    // Lays out the shared controls with the dialog's own rows (label, box) below the file row.
    void LayOut(const QList<std::pair<QLabel*, QWidget*>>& rows);
    // Asks the chooser for a file; an empty text when the user cancelled or the chooser failed.
    QString ChooseFile(const FileRequest& request);

    // Whether OK may be pressed; run whenever the name or the file changes.
    virtual void EnableOK() = 0;
    virtual void cmdBrowseFileSystem_Click() = 0;
    void cmdClose_Click();

    QLabel* lblFilename_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowseFileSystem_;
    QCheckBox* chkFirstRowFieldNames_;
    QPushButton* cmdClose_;
    QPushButton* cmdCancel_;

private:
    FileChooser chooser_;
};

} // namespace grenlow
