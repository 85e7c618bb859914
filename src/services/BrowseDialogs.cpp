/*
 * Builds two modal browse dialogs. Each one lives on the stack, and its child widgets are deleted
 * with it when the function returns.
 */
#include "services/BrowseDialogs.h"

#include "platform/shell/Shell.h"
#include "platform/vb/Steps.h"
#include "services/WindowSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grenlow {

QString BrowseForFolder(QWidget* owner, const QString& title)
{
    QFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("dlgBrowseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The Qt dialog is used instead of the native one, so its object name and behaviour are the
    // same on every platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // The path is returned with native separators. An accepted dialog with nothing selected also
    // gives "".
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

QString BrowseForComputer(QWidget* owner, const QString& title)
{
    vb::Steps s;
    // Value returns its second argument, "", when a statement in the lambda fails. That is how
    // every failure of this dialog becomes "".
    return s.Value([&]() -> QString {
        QDialog dialog(owner);
        dialog.setObjectName(QStringLiteral("dlgBrowseForComputer"));
        dialog.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(title, &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
        // Editable, so the user can type a name that is not in the list. Tests find the control by
        // its name.
        auto* names = Named(new QComboBox(&dialog), "cboComputer");
        names->setEditable(true);
        const QString local = shell::ComputerName();
        if (!local.isEmpty())
            names->addItem(local);
        // The local name is offered in the list, but the field starts empty. Accepting without a
        // choice therefore returns "".
        names->setCurrentText(QString());
        layout->addWidget(names);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        Named(buttons->button(QDialogButtonBox::Ok), "cmdOK");
        Named(buttons->button(QDialogButtonBox::Cancel), "cmdCancel");
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // Surrounding blanks are dropped: " host1 " gives "host1".
        return names->currentText().trimmed();
    }, QString());
}

} // namespace grenlow
