#pragma once
// The dialog in which the author defines or edits a text file connection: a name, the path of a
// tab-delimited text file and whether its first row holds the field names. Only emptiness is
// checked; whether the file can be read is found out when the connection opens.
#include "connections/dialogs/FileConnectionDialog.h"

namespace grenlow {

class frmTextFileConnection : public FileConnectionDialog {
    Q_OBJECT
public:
    explicit frmTextFileConnection(QWidget* parent = nullptr);

    // The file as typed: neither resolved nor given the folder placeholder.
    void SetTextFileString(const QString& path);
    QString TextFileString() const;

private:
    void EnableOK() override;
    void cmdBrowseFileSystem_Click() override;
};

} // namespace grenlow
