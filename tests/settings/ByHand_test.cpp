// The settings windows driven only by mouse and keyboard events at the places where their controls
// are drawn: what the clicks and keys leave in the window, whether it stays open, and which tags
// the saved file then holds.
#include "SettingsTestSupport.h"

#include "platform/host/Presentation.h"
#include "platform/host/Tags.h"
#include "settings/frmSlidePropertyPageWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace grenlow;
using namespace settingstest;
using testsupport::ClickEntry;

namespace {

using Step = std::function<void(QWidget&)>;

Step Click(const char* name)
{
    return [name](QWidget& w) {
        auto* control = w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->isEnabled()) << name;
        testsupport::ClickControl(control);
    };
}

Step Entry(const char* list, int row)
{
    return [list, row](QWidget& w) { ClickEntry(Control<QListWidget>(w, QLatin1String(list)), row); };
}

Step Tab(const char* tabBar, int index)
{
    return [tabBar, index](QWidget& w) {
        auto* bar = Control<QTabBar>(w, QLatin1String(tabBar));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    };
}

// The tags of the saved deck whose names begin with the prefix, read back by a second host: of the
// presentation (slide 0) or of a slide.
QStringList SavedTags(testsupport::DeckBase& deck, int slide, const QString& prefix)
{
    deck.pres->Save();
    auto other = pptx::ApplicationImpl::Create();
    auto pres = other->Presentations()->Open(deck.dir.file("deck.pptx"), true, false, false);
    const QStringList tags = TagsWith(slide == 0 ? *pres->Tags() : *pres->Slides()->Item(slide)->Tags(), prefix);
    other->Quit();
    return tags;
}

class ByHand : public SettingsTest {};

} // namespace

TEST_F(ByHand, SlidePage)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::function<void(QWidget&)> holds;
        QStringList saved; // the slide's scroll-step tags after OK
    };
    const Case cases[] = {
        {"a click back to a scrolling connection shows its scrolling",
         {Tab("TabStrip1", 1), Entry("ConnectionList", 1), Entry("ConnectionList", 0)},
         [](QWidget& w) {
             EXPECT_TRUE(Control<QCheckBox>(w, "chkScrollingEnabled")->isChecked());
             EXPECT_EQ(Control<QLineEdit>(w, "txtScrollStep")->text(), "2");
             EXPECT_EQ(Control<QLineEdit>(w, "txtScrollTime")->text(), "4000");
         },
         {"KELBRIN SCROLLSTEP1=True\t2\t4000"}},
        {"scrolling switched on for the second connection by clicks",
         {Tab("TabStrip1", 1), Entry("ConnectionList", 1), Click("chkScrollingEnabled")},
         [](QWidget& w) { EXPECT_TRUE(Control<QLineEdit>(w, "txtScrollStep")->isEnabled()); },
         {"KELBRIN SCROLLSTEP1=True\t2\t4000", "KELBRIN SCROLLSTEP2=True\t1\t3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionsDeck deck;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag("First"));
        deck.Tag("KELBRIN CONNECTION002", PricesConnectionTag("Second"));
        deck.AddText(1, TextField("001", "Item", "1"));
        deck.AddText(1, TextField("002", "Item", "1"));
        deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t2\t4000");
        auto pres = deck.Bind();
        frmSlidePropertyPageWindow page;
        page.SetActivePresentation(pres);
        page.SetConnections(pres->Connections());
        page.SetSlideIndex(1);
        page.Load();
        page.Activate();
        ASSERT_TRUE(testsupport::ShowActive(page));
        for (const Step& step : c.steps) {
            step(page);
            if (HasFatalFailure())
                return;
        }
        c.holds(page);
        QTest::mouseClick(Control<QPushButton>(page, "cmdClose"), Qt::LeftButton);
        EXPECT_TRUE(page.isHidden());
        EXPECT_EQ(SavedTags(deck, 1, "KELBRIN SCROLLSTEP"), c.saved);
    }
}
