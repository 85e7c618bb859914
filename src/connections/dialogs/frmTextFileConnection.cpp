/*
 * Implements the text file connection dialog on FileConnectionDialog. The file box keeps the path
 * exactly as typed or browsed. The close button is enabled only while both the connection name and
 * the file name are non-empty.
 */
#include "connections/dialogs/frmTextFileConnection.h"

#include <QLineEdit>
#include <QPushButton>

namespace grenlow {

frmTextFileConnection::frmTextFileConnection(QWidget* parent)
    : FileConnectionDialog(QStringLiteral("frmTextFileConnection"), QStringLiteral("Text file connection"), parent)
{
    LayOut({});
    cancelled_ = true;
}

void frmTextFileConnection::SetTextFileString(const QString& path)
{
    txtFilename_->setText(path);
}

QString frmTextFileConnection::TextFileString() const
{
    return txtFilename_->text();
}

void frmTextFileConnection::EnableOK()
{
    // Only emptiness counts here, so a path to a missing or unreadable file still enables the
    // button.
    cmdClose_->setEnabled(!txtConnectionName_->text().isEmpty() && !txtFilename_->text().isEmpty());
}

void frmTextFileConnection::cmdBrowseFileSystem_Click()
{
    const QString chosen = ChooseFile(FileRequest{QStringLiteral("Open file"), QStringLiteral("txt"),
                                                  QStringLiteral("Text (*.txt);;All files (*)"), txtFilename_->text()});
    // A cancelled dialog reports the box's own text.
    if (!chosen.isEmpty())
        txtFilename_->setText(chosen);
    EnableOK();
}

} // namespace grenlow
