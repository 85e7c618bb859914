/*
 * Builds the controls of a file-based connection dialog and wires them to the subclass's EnableOK
 * and Browse handler. LayOut places them together with rows the subclass supplies, and ChooseFile
 * runs the file chooser. After this constructor, a subclass creates its own rows and then calls
 * LayOut with them.
 */
#include "connections/dialogs/FileConnectionDialog.h"

#include "platform/vb/Steps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grenlow {

FileConnectionDialog::FileConnectionDialog(const QString& name, const QString& caption, QWidget* parent)
    : ConnectionDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Gives the window title, system menu, minimise, maximise and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    lblFilename_ = Named(new QLabel(QStringLiteral("File:"), this), "lblFilename");
    txtFilename_ = Named(new QLineEdit(this), "txtFilename");
    cmdBrowseFileSystem_ = Named(new QPushButton(QStringLiteral("Browse..."), this), "cmdBrowseFileSystem");
    chkFirstRowFieldNames_ =
        Named(new QCheckBox(QStringLiteral("The first row contains field names."), this), "chkFirstRowFieldNames");
    cmdClose_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdClose");
    // Enter presses OK.
    cmdClose_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // Lets the Escape key go through Cancel and cmdCancel_Click.
    SetCancelButton(cmdCancel_);

    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdBrowseFileSystem_, &QPushButton::clicked, this, [this] { cmdBrowseFileSystem_Click(); });
    connect(txtConnectionName_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    connect(txtFilename_, &QLineEdit::textChanged, this, [this] { EnableOK(); });
    // The check box re-checks OK only when focus moves to another control of this window, as
    // OnFocusLeft filters.
    OnFocusLeft(chkFirstRowFieldNames_, [this] { EnableOK(); });
}

void FileConnectionDialog::LayOut(const QList<std::pair<QLabel*, QWidget*>>& rows)
{
    // Three columns: label, box, Browse button. The name box and the subclass's boxes span columns
    // 1 and 2.
    auto* grid = new QGridLayout;
    grid->addWidget(lblConnectionName_, 0, 0);
    grid->addWidget(txtConnectionName_, 0, 1, 1, 2);
    grid->addWidget(lblFilename_, 1, 0);
    grid->addWidget(txtFilename_, 1, 1);
    grid->addWidget(cmdBrowseFileSystem_, 1, 2);
    // Rows 0 and 1 hold name and file. Example: two extra rows go to rows 2 and 3, and the check
    // box then goes to row 4.
    int row = 2;
    for (const auto& [label, box] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    grid->addWidget(chkFirstRowFieldNames_, row, 1, 1, 2);
    grid->setColumnMinimumWidth(1, 300);
    auto* buttons = RightAlignedRow({cmdClose_, cmdCancel_});
    // Made on the dialog itself, so this becomes the dialog's layout.
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    // When the dialog is taller than needed, the stretch keeps the form at the top and the buttons
    // at the bottom.
    all->addStretch();
    all->addLayout(buttons);
}

void FileConnectionDialog::SetFirstRowFieldNames(bool value)
{
    chkFirstRowFieldNames_->setChecked(value);
}

bool FileConnectionDialog::FirstRowFieldNames() const
{
    return chkFirstRowFieldNames_->isChecked();
}

QString FileConnectionDialog::ChooseFile(const FileRequest& request)
{
    QString chosen;
    // The chooser runs inside vb::Steps. If the call does not complete, chosen keeps its empty
    // value.
    vb::Steps s;
    s([&] {
        // A chooser set on this dialog wins over the process-wide default.
        const FileChooser choose = chooser_ ? chooser_ : DefaultFileChooser();
        chosen = choose(this, request);
    });
    return chosen;
}

void FileConnectionDialog::cmdClose_Click()
{
    // cancelled_ starts out true and is cleared only here, so closing the window another way still
    // counts as cancelled.
    cancelled_ = false;
    accept();
}

} // namespace grenlow
