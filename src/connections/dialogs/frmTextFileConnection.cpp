#include "connections/dialogs/frmTextFileConnection.h"

#include "platform/vb/Steps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grenlow {

namespace {

} // namespace

frmTextFileConnection::frmTextFileConnection(QWidget* parent) : ConnectionDialog(parent)
{
    setObjectName(QStringLiteral("frmTextFileConnection"));
    setWindowTitle(QStringLiteral("Text file connection"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    lblConnectionName_ = Named(new QLabel(QStringLiteral("Name:"), this), "lblConnectionName");
    txtConnectionName_ = Named(new QLineEdit(this), "txtConnectionName");
    lblFilename_ = Named(new QLabel(QStringLiteral("File:"), this), "lblFilename");
    txtFilename_ = Named(new QLineEdit(this), "txtFilename");
    cmdBrowseFileSystem_ = Named(new QPushButton(QStringLiteral("Browse..."), this), "cmdBrowseFileSystem");
    chkFirstRowFieldNames_ =
        Named(new QCheckBox(QStringLiteral("The first row contains field names."), this), "chkFirstRowFieldNames");
    cmdClose_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdClose");
    cmdClose_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    SetCancelButton(cmdCancel_);

    auto* grid = new QGridLayout;
    grid->addWidget(lblConnectionName_, 0, 0);
    grid->addWidget(txtConnectionName_, 0, 1, 1, 2);
    grid->addWidget(lblFilename_, 1, 0);
    grid->addWidget(txtFilename_, 1, 1);
    grid->addWidget(cmdBrowseFileSystem_, 1, 2);
    grid->addWidget(chkFirstRowFieldNames_, 2, 1, 1, 2);
    grid->setColumnMinimumWidth(1, 300);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose_);
    buttons->addWidget(cmdCancel_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addStretch();
    all->addLayout(buttons);

    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowseFileSystem_, &QPushButton::clicked, this, [this] { cmdBrowseFileSystem_Click(); });
    connect(txtConnectionName_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    connect(txtFilename_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    OnFocusLeft(chkFirstRowFieldNames_, [this] { EnableOK(); });

    cancelled_ = true;
}

void frmTextFileConnection::SetConnectionName(const QString& name)
{
    txtConnectionName_->setText(name);
}

QString frmTextFileConnection::ConnectionName() const
{
    return txtConnectionName_->text();
}

void frmTextFileConnection::SetTextFileString(const QString& path)
{
    txtFilename_->setText(path);
}

QString frmTextFileConnection::TextFileString() const
{
    return txtFilename_->text();
}

void frmTextFileConnection::SetFirstRowFieldNames(bool value)
{
    chkFirstRowFieldNames_->setChecked(value);
}

bool frmTextFileConnection::FirstRowFieldNames() const
{
    return chkFirstRowFieldNames_->checkState() != Qt::Unchecked;
}


void frmTextFileConnection::EnableOK()
{
    cmdClose_->setEnabled(!txtConnectionName_->text().isEmpty() && !txtFilename_->text().isEmpty());
}

void frmTextFileConnection::cmdClose_Click()
{
    cancelled_ = false;
    accept();
}

void frmTextFileConnection::cmdCancel_Click()
{
    txtConnectionName_->clear();
    cancelled_ = true;
    reject();
}

void frmTextFileConnection::cmdBrowseFileSystem_Click()
{
    vb::Steps s;
    s([&] {
        const FileChooser choose = chooser_ ? chooser_ : DefaultFileChooser();
        const QString chosen = choose(this, FileRequest{QStringLiteral("Open file"), QStringLiteral("txt"),
                                                        QStringLiteral("Text (*.txt);;All files (*)"),
                                                        txtFilename_->text()});
        // A cancelled dialog reports the box's own text.
        if (!chosen.isEmpty())
            txtFilename_->setText(chosen);
    });
    EnableOK();
}

} // namespace grenlow
