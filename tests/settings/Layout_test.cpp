/*
 * Runs the shared geometry check over each settings window and proves on a hand-built window that
 * the check itself finds faults. Check shows a window, collects the faults from LayoutProblems,
 * grabs a screenshot and saves it when asked. Each window test first builds the deck data the
 * window lists, so the window shows realistic content. The tests that have tabs switch to each tab
 * in turn, because each tab shows a different set of controls.
 */
#include "LayoutCheck.h"
#include "SettingsTestSupport.h"

#include "settings/frmAboutWindow.h"
#include "settings/frmDistributionWindow.h"
#include "settings/frmSlidePropertyPageWindow.h"
#include "settings/frmSlideShowPropertyPageWindow.h"
#include "settings/frmSplash.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace grenlow;
using namespace settingstest;

namespace {

class Layout : public SettingsTest {};

// Shows the window offscreen, takes a screenshot (saved when KG_SCREENSHOT_DIR names a folder, to
// look at by eye) and returns the geometry faults found.
QStringList Check(QWidget& window, const QString& shot)
{
    // Showing first makes the window's layouts assign geometry, and LaidOutControls keeps only
    // controls visible to the window, so nothing would be checked before this.
    window.show();
    QStringList problems = LayoutProblems(window);
    const QPixmap picture = window.grab();
    // A screenshot of another size would not match the geometry that was checked, so it is counted
    // as a fault.
    if (picture.size() != window.size())
        problems << QStringLiteral("the screenshot is not the window's size");
    const QString dir = qEnvironmentVariable("KG_SCREENSHOT_DIR");
    // Saved as the shot name plus ".png" in that folder, e.g. "slideshow-2.png" for the second
    // tab; unset or empty saves nothing.
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(shot + QStringLiteral(".png")));
    return problems;
}

std::string Lines(const QStringList& problems)
{
    // One fault per line in the failure message.
    return problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(Layout, TheCheckFindsClippedAndOverlappingControls)
{
    QWidget window;
    window.resize(200, 100);
    auto* a = Named(new QPushButton(QStringLiteral("A rather long caption"), &window), QStringLiteral("a"));
    // a spans x 10..49, y 10..39 and b spans x 30..89, y 20..49, so they intersect; c spans x
    // 170..229, y 80..109, past both the 200 width and the 100 height.
    a->setGeometry(10, 10, 40, 30);    // narrower than its caption
    auto* b = Named(new QPushButton(QStringLiteral("B"), &window), QStringLiteral("b"));
    b->setGeometry(30, 20, 60, 30);    // on top of a
    auto* c = Named(new QPushButton(QStringLiteral("C"), &window), QStringLiteral("c"));
    c->setGeometry(170, 80, 60, 30);   // past the window's edge
    const QStringList problems = Check(window, QStringLiteral("check"));
    EXPECT_TRUE(problems.contains(QStringLiteral("a overlaps b"))) << Lines(problems);
    EXPECT_TRUE(problems.contains(QStringLiteral("c reaches outside the window"))) << Lines(problems);
    // The exact size a needs depends on the style and font, so only the start of the line is
    // matched.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const QString& p) { return p.startsWith("a is "); }))
        << Lines(problems);

    // Laid out by a layout, the same controls pass.
    QWidget laidOut;
    // The column gives each button at least its size hint and stacks them without overlap, so no
    // fault of any kind is expected.
    auto* column = new QVBoxLayout(&laidOut);
    for (const char* n : {"a", "b", "c"})
        column->addWidget(Named(new QPushButton(QStringLiteral("A rather long caption"), &laidOut), QLatin1String(n)));
    EXPECT_TRUE(Check(laidOut, QStringLiteral("check-ok")).isEmpty());
}

TEST_F(Layout, SlideShowPropertyPage)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A connection with a long name to list"));
    deck.Tag("KELBRIN CONNECTION002", deck.MakeShop("Shop"));
    frmSlideShowPropertyPageWindow page;
    page.SetActivePresentation(deck.Bind());
    // The three tabs, saved as slideshow-1 to slideshow-3.
    for (int tab = 0; tab < 3; ++tab) {
        Control<QTabBar>(page, "TabStrip1")->setCurrentIndex(tab);
        const QStringList problems = Check(page, QStringLiteral("slideshow-%1").arg(tab + 1));
        EXPECT_TRUE(problems.isEmpty()) << "tab " << tab + 1 << "\n" << Lines(problems);
    }
}

TEST_F(Layout, SlidePropertyPage)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("A"));
    deck.AddText(1, TextField("001", "Item", "1"));
    frmSlidePropertyPageWindow page;
    auto pres = deck.Bind();
    page.SetActivePresentation(pres);
    page.SetConnections(pres->Connections());
    // Same order of calls as opening the page: presentation, connections, slide, then Load and
    // Activate.
    page.SetSlideIndex(1);
    page.Load();
    page.Activate();
    for (int tab = 0; tab < 2; ++tab) {
        Control<QTabBar>(page, "TabStrip1")->setCurrentIndex(tab);
        const QStringList problems = Check(page, QStringLiteral("slide-%1").arg(tab + 1));
        EXPECT_TRUE(problems.isEmpty()) << "tab " << tab + 1 << "\n" << Lines(problems);
    }
}

TEST_F(Layout, DistributionDialog)
{
    ConnectionsDeck deck;
    deck.Tag("KELBRIN DISTRIBUTION COMPUTER", "HALL\tFOYER\t");
    frmDistributionWindow dialog;
    dialog.SetActivePresentation(deck.Bind());
    const QStringList problems = Check(dialog, QStringLiteral("distribution"));
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

TEST_F(Layout, AboutWindow)
{
    frmAboutWindow about;
    const QStringList problems = Check(about, QStringLiteral("about"));
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

TEST_F(Layout, SplashWindow)
{
    frmSplash splash;
    splash.tmrHandle_Timer(); // shows it
    const QStringList problems = Check(splash, QStringLiteral("splash"));
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}
