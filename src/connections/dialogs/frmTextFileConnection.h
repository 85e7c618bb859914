#pragma once
// The dialog in which the author defines or edits a text file connection: a name, the path of a
// tab-delimited text file and whether its first row holds the field names. Only emptiness is
// checked; whether the file can be read is found out when the connection opens.
#include "connections/dialogs/DialogSupport.h"


class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grenlow {

class frmTextFileConnection : public ConnectionDialog {
    Q_OBJECT
public:
    explicit frmTextFileConnection(QWidget* parent = nullptr);

    void SetConnectionName(const QString& name);
    QString ConnectionName() const;
    // The file as typed: neither resolved nor given the folder placeholder.
    void SetTextFileString(const QString& path);
    QString TextFileString() const;
    void SetFirstRowFieldNames(bool value);
    bool FirstRowFieldNames() const;
    bool Cancelled() const { return cancelled_; }

    // The file dialog behind Browse... (by default DefaultFileChooser()).
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    void EnableOK();
    void cmdClose_Click();
    void cmdCancel_Click();
    void cmdBrowseFileSystem_Click();

    bool cancelled_ = true;
    FileChooser chooser_;

    QLabel* lblConnectionName_;
    QLineEdit* txtConnectionName_;
    QLabel* lblFilename_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowseFileSystem_;
    QCheckBox* chkFirstRowFieldNames_;
    QPushButton* cmdClose_;
    QPushButton* cmdCancel_;
};

} // namespace grenlow
