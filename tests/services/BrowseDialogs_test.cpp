/*
 * Drives the folder and computer pickers through their modal loops. WhenDialogShows arms a
 * zero-delay timer before each blocking browse call, and that timer fires inside the dialog's own
 * event loop, finds the dialog by object name, then cancels or accepts it. Each test first cancels
 * and expects empty text, then makes a choice and expects it back.
 */
#include "services/BrowseDialogs.h"
#include "platform/shell/Shell.h"

#include "support/TestSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {
// Runs the action on the modal dialog once it is shown.
void WhenDialogShows(const QString& name, std::function<void(QDialog&)> action)
{
    // A zero-delay single shot runs only once an event loop turns. Here that is the loop the modal
    // browse call starts, so the dialog can be found among the top-level widgets.
    QTimer::singleShot(0, [name, action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == name && d->isVisible()) {
                action(*d);
                return;
            }
        }
        // With no visible dialog of that name, the action never runs and the test records a
        // failure instead.
        ADD_FAILURE() << "dialog " << name.toStdString() << " not shown";
    });
}
} // namespace

TEST(BrowseForFolder, ChosenFolderOrEmptyOnCancel)
{
    testsupport::TempDir dir;
    WhenDialogShows("dlgBrowseForFolder", [](QDialog& d) { d.reject(); });
    EXPECT_EQ(BrowseForFolder(nullptr, "Choose a folder"), "");

    WhenDialogShows("dlgBrowseForFolder", [&](QDialog& d) {
        auto& f = static_cast<QFileDialog&>(d);
        f.setDirectory(dir.path());
        // Both the directory and the selection point at the temporary folder, so accepting returns
        // that folder's path.
        f.selectFile(dir.path());
        d.accept();
    });
    EXPECT_EQ(BrowseForFolder(nullptr, "Choose a folder"), dir.path());
}

TEST(BrowseForComputer, OffersTheLocalHostAndReturnsTheChoice)
{
    WhenDialogShows("dlgBrowseForComputer", [](QDialog& d) {
        d.findChild<QPushButton*>("cmdCancel")->click();
    });
    EXPECT_EQ(BrowseForComputer(nullptr, "Choose a computer"), "");

    const QString local = shell::ComputerName();
    WhenDialogShows("dlgBrowseForComputer", [&](QDialog& d) {
        auto* names = d.findChild<QComboBox*>("cboComputer");
        ASSERT_NE(names, nullptr);
        // An empty local name gives nothing to compare, so only a known name must be the first
        // entry offered.
        if (!local.isEmpty()) {
            EXPECT_EQ(names->itemText(0), local);
        }
        // The blanks around the typed name must be trimmed from the returned choice.
        names->setCurrentText("  SERVER7 ");
        d.findChild<QPushButton*>("cmdOK")->click();
    });
    EXPECT_EQ(BrowseForComputer(nullptr, "Choose a computer"), "SERVER7");
}
