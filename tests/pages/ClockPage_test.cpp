/*
 * Tests the clock property page with the time frozen at one moment. Each test builds a
 * PricesAndStockDeck, adds and selects shapes, and opens the page through the fixture. It then
 * drives the format list and buttons and reads back the tags and texts left on the shapes. Because
 * the fixture's clock holds `now`, expected texts can be built with vb::FormatNamed(now, ...). The
 * last test advances that clock to tell samples made at opening from texts made later.
 */
#include "PagesTestSupport.h"

#include "model/clsPresentation.h"
#include "platform/vb/Convert.h"

using namespace grenlow;
using namespace pagetest;

namespace {

class ClockPage : public PageTest {
protected:
    // Binds the deck after the test has selected its shapes, creates a new page and gives it that
    // presentation. It then finds the controls by object name, so the pointers always refer to the
    // page of the latest call.
    QWidget& Open(PricesAndStockDeck& deck)
    {
        presentation = deck.Bind();
        page = Neighbours::NewClockPropertyPage();
        page->SetActivePresentation(presentation);
        QWidget& w = Window(page);
        list = Control<QListWidget>(w, "lstDatetimeFormats");
        ok = Control<QPushButton>(w, "cmdClose");
        preview = Control<QPlainTextEdit>(w, "txtPreview");
        return w;
    }
    // A current row counts only while it is also selected, so a row left current after cmdClear
    // reads as an empty string, as does row -1.
    QString Selected() const
    {
        const int row = list->currentRow();
        return row >= 0 && list->item(row)->isSelected() ? list->item(row)->text() : QString();
    }

    // The clock stands still: samples, preview and texts are made from one moment.
    const QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 30)};
    // Declared after `now` because members are built in declaration order; the scoped clock takes
    // its moment from `now`.
    vb::ScopedClock clock{now};
    std::shared_ptr<clsPresentation> presentation;
    std::shared_ptr<frmClockPropertyPage> page;
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
    QPlainTextEdit* preview = nullptr;
};

} // namespace

TEST_F(ClockPage, ListsTheFiveFormatsAsSamplesAndPreviewsTheChoice)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    QWidget& w = Open(deck);
    EXPECT_EQ(w.windowTitle(), "Clock shape property page");
    // The five samples are the five named formats applied to `now`; row 4 gives "14:05" for
    // 14:05:30, and a fresh text shape opens on row 0 with a General Date preview.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(3)->text(), vb::FormatNamed(now, "Long Time"));
    EXPECT_EQ(list->item(4)->text(), "14:05");
    EXPECT_EQ(Selected(), list->item(0)->text());
    EXPECT_EQ(preview->toPlainText(), vb::FormatNamed(now, "General Date"));
    EXPECT_TRUE(ok->isEnabled());

    // Choosing row 4 previews at once; OK then stores "Short Time" and column type "1" and writes
    // the formatted time into the shape.
    list->setCurrentRow(4);
    EXPECT_EQ(preview->toPlainText(), "14:05");
    ok->click();
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN DATE FORMAT"), "Short Time");
    EXPECT_EQ(TextOf(shape), "14:05");
}

TEST_F(ClockPage, OpensOnTheShapesCommonFormat)
{
    // formats: each shape's stored format ("" for a shape that is no clock yet); shown: the format
    // selected at opening ("" for none); kept: what OK without a choice writes for each shape.
    struct Case { const char* what; bool connections; std::vector<QString> formats; QString shown; std::vector<QString> kept; };
    const Case cases[] = {
        // A clock needs no connection: its format is shown with or without one.
        {"one clock", true, {"Long Time"}, "Long Time", {"Long Time"}},
        {"one clock, no connection", false, {"Long Time"}, "Long Time", {"Long Time"}},
        {"unknown spelling", true, {"long time"}, "General Date", {"General Date"}},
        {"no clock yet", true, {""}, "General Date", {"General Date"}},
        // Differing formats: none is chosen, and each clock keeps its own.
        {"two formats", true, {"Long Time", "Short Date"}, "", {"Long Time", "Short Date"}},
        {"a clock and a new shape", false, {"Short Time", ""}, "", {"Short Time", "General Date"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own deck, built with or without connections as the case says.
        PricesAndStockDeck deck(c.connections);
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (const QString& f : c.formats)
            shapes.push_back(deck.AddText("x", f.isEmpty() ? Tags{} : Clock(f)));
        deck.Select(shapes);
        Open(deck);
        // In "unknown spelling", "long time" matches no format name, so the page falls back to
        // General Date and OK writes that, not the stored spelling.
        EXPECT_EQ(Selected(), c.shown.isEmpty() ? QString() : vb::FormatNamed(now, c.shown)) << c.what;
        if (c.shown.isEmpty()) {
            EXPECT_EQ(preview->toPlainText(), "") << c.what;
        }
        EXPECT_TRUE(ok->isEnabled()) << c.what;
        // OK is pressed with no choice made, so each shape's written format is the case's kept
        // value; for "two formats" a still gives Long Time and b Short Date.
        ok->click();
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(TagMap(*shapes[i]).at("KELBRIN COLUMN DATE FORMAT"), c.kept[i]) << c.what;
            EXPECT_EQ(TextOf(shapes[i]), vb::FormatNamed(now, c.kept[i])) << c.what;
        }
    }
}

TEST_F(ClockPage, AFormatChosenOverDifferingClocksGoesToAll)
{
    PricesAndStockDeck deck;
    auto a = deck.AddText("a", Clock("Long Time"));
    auto b = deck.AddText("b", Clock("Short Date"));
    deck.Select({a, b});
    Open(deck);
    // Row 1 holds the Long Date sample; picking it over clocks that differ replaces both stored
    // formats.
    list->setCurrentRow(1);
    EXPECT_EQ(preview->toPlainText(), vb::FormatNamed(now, "Long Date"));
    ok->click();
    EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN DATE FORMAT"), "Long Date");
    EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN DATE FORMAT"), "Long Date");
}

TEST_F(ClockPage, DisplayTypeDecidesTheText)
{
    struct Case { DisplayType displayType; QString text; };
    const Case cases[] = {{DisplayType::Value, vb::FormatNamed(now, "Long Date")}, {DisplayType::Column, "Long Date"}, {DisplayType::Connection, "[n/a]"}, {DisplayType::ConnectionColumn, "[n/a]"}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x", Clock("Long Date"));
        deck.Select({shape});
        Open(deck);
        // The display type is changed after opening, and OK still follows it: Value writes the
        // date, Column writes the format name, and both connection types write "[n/a]".
        deck.session->CurrentDisplayType = c.displayType;
        ok->click();
        EXPECT_EQ(TextOf(shape), c.text) << DisplayTypeNumber(c.displayType);
    }
}

TEST_F(ClockPage, ClearThenOkUnlinksAndEmptiesTexts)
{
    PricesAndStockDeck deck;
    auto text = deck.AddText("x", Clock("Long Date"));
    auto picture = deck.AddLinkedPicture("p.png");
    deck.Select({text, picture});
    Open(deck);
    const QString before = preview->toPlainText();
    // After Clear no row is selected but the preview keeps its earlier text; OK then writes type
    // "0" to every selected shape and empties the text box.
    Control<QPushButton>(Window(page), "cmdClear")->click();
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(preview->toPlainText(), before);
    ok->click();
    EXPECT_EQ(TagMap(*text).at("KELBRIN COLUMN TYPE"), "0");
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "0");
    EXPECT_EQ(TextOf(text), "");
}

TEST_F(ClockPage, PictureAndTextBoxAreBothClocksOnlyTheTextBoxGetsText)
{
    PricesAndStockDeck deck;
    auto text = deck.AddText("x");
    auto picture = deck.AddLinkedPicture("p.png");
    deck.Select({text, picture});
    Open(deck);
    ok->click();
    // The picture gets the same clock tags as the text box, with the default General Date, while
    // only the text box is given a formatted text.
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN DATE FORMAT"), "General Date");
    EXPECT_EQ(TextOf(text), vb::FormatNamed(now, "General Date"));
}

TEST_F(ClockPage, TheLauncherMarksThePresentationOnlyAfterOk)
{
    struct Case { const char* button; bool marked; };
    const Case cases[] = {{"cmdCancel", false}, {"cmdClose", true}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck(false);
        auto shape = deck.AddText("x");
        deck.Select({shape});
        auto bound = deck.Bind();
        // ShowClockProperties runs the page modally and returns only when it closes, so the clicks
        // are queued on a zero timer. The timer fires inside the modal loop: it picks row 2 (Short
        // Date), ticks chkNoPreview and presses the case's button.
        QTimer::singleShot(0, [&] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(page, nullptr);
            page->findChild<QListWidget*>("lstDatetimeFormats")->setCurrentRow(2);
            testsupport::ClickControl(page->findChild<QCheckBox*>("chkNoPreview"));
            page->findChild<QPushButton*>(c.button)->click();
        });
        bound->ShowClockProperties();
        // Only OK (cmdClose) sets the presentation's version tag to "1" and copies the no-preview
        // choice into the session. Cancel leaves the shape with no tags and its text "x".
        EXPECT_EQ(deck.pres->Tags()->Item("KELBRIN VERSION"), c.marked ? "1" : "") << c.button;
        EXPECT_EQ(deck.session->NoPreview, c.marked) << c.button;
        if (c.marked) {
            EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN DATE FORMAT"), "Short Date");
        } else {
            EXPECT_TRUE(TagMap(*shape).empty());
            EXPECT_EQ(TextOf(shape), "x");
        }
    }
}

TEST_F(ClockPage, SamplesKeepTheirMomentWhilePreviewAndTextsFollowTheClock)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    Open(deck);
    // 24 * 3600 * 1000 ms is one day, the same shift as now.addDays(1). The samples keep the
    // opening moment while the preview and OK use the advanced time.
    clock.Advance(24 * 3600 * 1000);
    list->setCurrentRow(2);
    EXPECT_EQ(list->item(2)->text(), vb::FormatNamed(now, "Short Date"));
    EXPECT_EQ(preview->toPlainText(), vb::FormatNamed(now.addDays(1), "Short Date"));
    ok->click();
    EXPECT_EQ(TextOf(shape), vb::FormatNamed(now.addDays(1), "Short Date"));
}
