/*
 * Tests the text-file connection dialog. Each test builds a dialog, sets values through its
 * setters or by typing into named child controls found with Control, then presses buttons or keys
 * and reads the results back through the getters. The OK button (cmdClose) is enabled until the
 * first change, and after that only while both the name and the file are non-empty. Cancel, by
 * button or Escape, marks the dialog cancelled and empties the name, while the close box marks it
 * cancelled but keeps the name. Browse goes through an injected file chooser whose empty answer
 * leaves the file as it was.
 */
#include "connections/dialogs/frmTextFileConnection.h"

#include "support/TestSupport.h"
#include "support/WidgetSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace grenlow;

namespace {

using testsupport::Control;

} // namespace

TEST(frmTextFileConnection, OkNeedsANameAndAFile)
{
    // One row per combination: ok is the enabled state the OK button must show after both setters
    // have run.
    struct Case {
        const char* name;
        const char* file;
        bool ok;
    };
    const Case cases[] = {
        {"Prices", "prices.txt", true},
        {"Prices", "", false},
        {"", "prices.txt", false},
        {"Prices", "[GRENLOWFOLDER]\\missing.txt", true}, // only emptiness counts
    };
    for (const auto& c : cases) {
        frmTextFileConnection dlg;
        auto* ok = Control<QPushButton>(dlg, "cmdClose");
        EXPECT_TRUE(ok->isEnabled()); // until the first change
        dlg.SetConnectionName(c.name);
        dlg.SetTextFileString(c.file);
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.name << " / " << c.file;
    }
}

TEST(frmTextFileConnection, OkReturnsTheValuesAsTyped)
{
    frmTextFileConnection dlg;
    dlg.SetConnectionName("New text file connection");
    dlg.show();
    auto* name = Control<QLineEdit>(dlg, "txtConnectionName");
    // Selecting first makes the typed text replace the preset name instead of being appended to
    // it.
    name->selectAll();
    QTest::keyClicks(name, "Prices");
    QTest::keyClicks(Control<QLineEdit>(dlg, "txtFilename"), "..\\data\\prices.txt");
    Control<QCheckBox>(dlg, "chkFirstRowFieldNames")->setChecked(true);
    // Cancelled starts out true, so the false read after the click comes from pressing OK.
    EXPECT_TRUE(dlg.Cancelled());
    Control<QPushButton>(dlg, "cmdClose")->click();
    EXPECT_FALSE(dlg.Cancelled());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ConnectionName(), "Prices");
    EXPECT_EQ(dlg.TextFileString(), "..\\data\\prices.txt");
    EXPECT_TRUE(dlg.FirstRowFieldNames());
}

TEST(frmTextFileConnection, CancelEmptiesTheNameButTheCloseBoxDoesNot)
{
    // false presses cmdCancel and true closes the window, and both paths must keep the file and
    // the first-row flag.
    for (const bool closeBox : {false, true}) {
        frmTextFileConnection dlg;
        dlg.SetConnectionName("Prices");
        dlg.SetTextFileString("prices.txt");
        dlg.SetFirstRowFieldNames(true);
        dlg.show();
        if (closeBox)
            dlg.close();
        else
            Control<QPushButton>(dlg, "cmdCancel")->click();
        EXPECT_TRUE(dlg.Cancelled());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.ConnectionName(), closeBox ? "Prices" : "");
        EXPECT_EQ(dlg.TextFileString(), "prices.txt");
        EXPECT_TRUE(dlg.FirstRowFieldNames());
    }
}

TEST(frmTextFileConnection, EscapeIsCancel)
{
    frmTextFileConnection dlg;
    dlg.SetConnectionName("Prices");
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.Cancelled());
    EXPECT_EQ(dlg.ConnectionName(), "");
}

TEST(frmTextFileConnection, BrowseFillsTheFileAndCancelKeepsIt)
{
    frmTextFileConnection dlg;
    dlg.SetConnectionName("Prices");
    dlg.SetTextFileString("old.txt");
    std::vector<FileRequest> requests;
    QString answer = "/data/new.txt";
    // The stub records each request and returns answer, and an empty answer stands for a chooser
    // the user cancelled.
    dlg.SetFileChooser([&](QWidget*, const FileRequest& r) {
        requests.push_back(r);
        return answer;
    });
    auto* browse = Control<QPushButton>(dlg, "cmdBrowseFileSystem");
    browse->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Open file");
    EXPECT_EQ(requests[0].initialFile, "old.txt");
    EXPECT_TRUE(requests[0].filter.startsWith("Text (*.txt)"));
    EXPECT_EQ(dlg.TextFileString(), "/data/new.txt");

    answer.clear(); // cancelled
    browse->click();
    // The second request starts from the file that the first one chose.
    EXPECT_EQ(requests.back().initialFile, "/data/new.txt");
    EXPECT_EQ(dlg.TextFileString(), "/data/new.txt");
    // Because the file is kept, OK stays enabled.
    EXPECT_TRUE(Control<QPushButton>(dlg, "cmdClose")->isEnabled());
}
