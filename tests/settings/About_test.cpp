/*
 * Tests for the about window and the splash window. Each test either switches the current build
 * profile or installs a printer choice, then builds the window and reads its labels or drives its
 * buttons and keys. The printer choice is replaced by a callback that decides whether printing
 * goes ahead and, when it does, sends the output to a PDF in a temporary directory. The splash
 * test calls its timer handler by hand instead of waiting on the clock.
 */
#include "SettingsTestSupport.h"

#include "services/modGlobalFunctions.h"
#include "settings/frmAboutWindow.h"
#include "settings/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace grenlow;
using namespace settingstest;

namespace {
class About : public SettingsTest {};
} // namespace

TEST_F(About, TitlesAndVersionFollowTheBuild)
{
    struct Case {
        BuildProfile build;
        FileVersion version;
        const char* caption;
        const char* product;
    };
    const Case cases[] = {
        {Build2003(), {1, 0, 750}, "About Kelbrin Grenlow 2003 - Corlent Edition",
         "Kelbrin Grenlow 2003 - Corlent Edition\r\nVersion 1.0.750"},
        {Build2002(), {1, 0, 5}, "About Kelbrin Grenlow 2002 - Corlent Edition",
         "Kelbrin Grenlow 2002 - Corlent Edition\r\nVersion 1.0.5"},
        {Build2000(), {12, 3, 0}, "About Kelbrin Grenlow 2000 - Corlent Edition",
         "Kelbrin Grenlow 2000 - Corlent Edition\r\nVersion 12.3.0"},
    };
    // The build profile is set before the windows are built, because their caption and labels are
    // read straight after construction.
    for (const auto& c : cases) {
        SetCurrentBuild(c.build);
        // The FileVersion passed in is what follows "Version", so {1, 0, 750} reads "Version
        // 1.0.750".
        frmAboutWindow about(c.version);
        EXPECT_EQ(about.windowTitle(), c.caption);
        EXPECT_EQ(Control<QLabel>(about, "lblProduct")->text(), c.product);
        EXPECT_FALSE(Control<QLabel>(about, "lblWarning")->text().isEmpty());

        frmSplash splash(c.version);
        EXPECT_EQ(Control<QLabel>(splash, "lblProduct")->text(), ProductTitle());
        // The splash shows product and version on separate labels, so its version label holds the
        // part of the about text after the "\r\n" break.
        EXPECT_EQ(Control<QLabel>(splash, "lblVersion")->text(), QString(c.product).section("\r\n", 1));
        EXPECT_EQ(Control<QLabel>(splash, "lblWarning")->text(), Control<QLabel>(about, "lblWarning")->text());
    }
}

TEST_F(About, PrintSendsTheNoteToTheChosenPrinterAndACancelledChoicePrintsNothing)
{
    // The printed note is three blank lines, the about caption, a blank line, the computer name
    // line and a closing blank line, all broken with "\r\n".
    const QString expected = "\r\n\r\n\r\nAbout Kelbrin Grenlow 2003 - Corlent Edition\r\n\r\nComputer name: "
        + ComputerName() + "\r\n\r\n";
    EXPECT_EQ(frmAboutWindow::PrintText(), expected);

    // true stands for a printer chosen in the dialog and false for a cancelled choice. A cancelled
    // choice must leave no PDF behind.
    for (const bool chosen : {true, false}) {
        testsupport::TempDir dir;
        const QString pdf = dir.file("about.pdf");
        ScopedPrinterChoice choice([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return chosen;
        });
        frmAboutWindow about;
        about.show();
        Control<QPushButton>(about, "cmdPrint")->click();
        EXPECT_EQ(QFile::exists(pdf), chosen);
        if (chosen) {
            EXPECT_GT(QFileInfo(pdf).size(), 0);
            // The printed note is left in the hidden rich text box. QTextEdit holds line breaks as
            // "\n", so the expected text has its "\r\n" replaced before comparing.
            EXPECT_EQ(Control<QTextEdit>(about, "RichTextBox1")->toPlainText(),
                      QString(expected).replace("\r\n", "\n"));
        }
        EXPECT_TRUE(about.isVisible()); // the window stays open
        EXPECT_FALSE(Control<QTextEdit>(about, "RichTextBox1")->isVisible());
    }
}

TEST_F(About, EnterAndEscapeCloseTheWindowButEnterOnPrintPrints)
{
    struct Case {
        Qt::Key key;
        const char* focus;
        bool printed;
        bool open;
    };
    // Return and Enter on Print print and keep the window open. On Close, and Escape on either
    // button, the window closes without printing. The choice callback returns false, so the count
    // records that printing was asked for, not that anything was printed.
    const Case cases[] = {
        {Qt::Key_Return, "cmdClose", false, false},
        {Qt::Key_Enter, "cmdClose", false, false},
        {Qt::Key_Escape, "cmdClose", false, false},
        {Qt::Key_Return, "cmdPrint", true, true},
        {Qt::Key_Enter, "cmdPrint", true, true},
        {Qt::Key_Escape, "cmdPrint", false, false},
    };
    for (const auto& c : cases) {
        int printed = 0;
        ScopedPrinterChoice choice([&](QPrinter&, QWidget*) {
            ++printed;
            return false;
        });
        frmAboutWindow about;
        // ShowActive is asserted because the key goes to the focus widget, and there is one only
        // in an active window.
        ASSERT_TRUE(testsupport::ShowActive(about));
        Control<QPushButton>(about, c.focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(printed, c.printed ? 1 : 0) << c.key << " " << c.focus;
        EXPECT_EQ(about.isVisible(), c.open) << c.key << " " << c.focus;
    }
}

TEST(Splash, ShowsAtTheFirstTickAndHidesForGoodAtTheSecond)
{
    frmSplash splash;
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.tmrHandle()->isActive());
    // The first tick is set for 50 ms after construction, while the window is still hidden. The
    // handler is called directly, so no real waiting happens.
    EXPECT_EQ(splash.tmrHandle()->interval(), 50);

    splash.tmrHandle_Timer();
    EXPECT_TRUE(splash.isVisible());
    // The first tick shows the splash and re-arms the timer for 2000 ms. The second hides it and
    // stops the timer, so it does not show again.
    EXPECT_EQ(splash.tmrHandle()->interval(), 2000);
    EXPECT_TRUE(splash.tmrHandle()->isActive());

    splash.tmrHandle_Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.tmrHandle()->isActive());
}
