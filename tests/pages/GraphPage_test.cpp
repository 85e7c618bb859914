/*
 * Tests the graph property page, which links selected charts to one of the deck's connections and
 * fills their datasheets. Charts are added bare or pre-tagged through Graph, and the page is
 * opened with the presentation's connections. After OK or Cancel the tests read back tags and the
 * datasheet cells collected by Sheet. In these decks the list has two connections, "Prices" first,
 * and row 1 corresponds to tag "002".
 */
#include "PagesTestSupport.h"

using namespace grenlow;
using namespace pagetest;

namespace {

Tags Graph(const QString& connection)
{
    // The tags of a chart already linked to `connection`, with the same type value the page writes
    // for charts after OK.
    return {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", connection}};
}

// Every non-empty cell of the chart's datasheet in its first rows and columns.
QStringList Sheet(const std::shared_ptr<host::Shape>& chart)
{
    // Only rows 1–4 and columns 1–3 are read, so "Count", "A17" and "C3" must land there to be
    // found.
    auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
    QStringList cells;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) {
            const QVariant v = sheet->Cells(r, c)->Value();
            // Null and empty cells are skipped, so a cleared datasheet yields an empty list.
            if (!v.isNull() && !v.toString().isEmpty())
                cells << v.toString();
        }
    return cells;
}

class GraphPage : public PageTest {
protected:
    QWidget& Open(PricesAndStockDeck& deck)
    {
        presentation = deck.Bind();
        page = Neighbours::NewGraphPropertyPage();
        // The connection list comes from the bound presentation, so Open must come after the
        // deck's connections exist.
        page->SetConnections(presentation->Connections());
        page->SetActivePresentation(presentation);
        QWidget& w = Window(page);
        list = Control<QListWidget>(w, "lstConnectionList");
        ok = Control<QPushButton>(w, "cmdClose");
        return w;
    }
    std::shared_ptr<clsPresentation> presentation;
    std::shared_ptr<frmGraphPropertyPage> page;
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(GraphPage, CommonConnectionIsPreselected)
{
    struct Case { const char* what; Tags a; Tags b; int selected; bool ok; };
    // A connection shared by both charts ("002") preselects row 1 and enables OK. Differing or
    // missing connections leave row -1 and OK off.
    const Case cases[] = {
        {"shared connection", Graph("002"), Graph("002"), 1, true},
        {"different connections", Graph("001"), Graph("002"), -1, false},
        {"never linked", {}, {}, -1, false},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto a = deck.AddChart(c.a);
        auto b = deck.AddChart(c.b);
        deck.Select({a, b});
        QWidget& w = Open(deck);
        EXPECT_EQ(w.windowTitle(), "Graph property page");
        ASSERT_EQ(list->count(), 2) << c.what;
        EXPECT_EQ(list->item(0)->text(), "Prices");
        EXPECT_EQ(list->currentRow(), c.selected) << c.what;
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.what;
    }
}

TEST_F(GraphPage, OkLinksAndFillsEachChartWhateverTheDisplayType)
{
    PricesAndStockDeck deck;
    auto chart = deck.AddChart();
    auto text = deck.AddText("t");
    deck.Select({chart, text});
    Open(deck);
    // Column display is set on purpose: the chart is filled anyway, while the text shape gets the
    // connection tag and keeps its text "t".
    deck.session->CurrentDisplayType = DisplayType::Column;
    list->setCurrentRow(1);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();

    EXPECT_EQ(TagMap(*chart).at("KELBRIN COLUMN TYPE"), "4");
    EXPECT_EQ(TagMap(*chart).at("KELBRIN COLUMN TAG"), "002");
    const QStringList cells = Sheet(chart);
    EXPECT_TRUE(cells.contains("Count")) << cells.join('|').toStdString();
    EXPECT_TRUE(cells.contains("A17"));
    EXPECT_TRUE(cells.contains("C3"));
    // Another shape in the selection is tagged and left alone.
    EXPECT_EQ(TagMap(*text).at("KELBRIN COLUMN TAG"), "002");
    EXPECT_EQ(TextOf(text), "t");
}

TEST_F(GraphPage, ChartOnAScrollingSlideGetsTheFirstRecordOnly)
{
    PricesAndStockDeck deck;
    // A scroll-step tag on slide 1 makes the chart get only the first record: "A17" appears and
    // "C3" does not.
    deck.Slide(1)->Tags()->Add("KELBRIN SCROLLSTEP2", "True\t1\t1000");
    auto chart = deck.AddChart(Graph("002"));
    deck.Select({chart});
    Open(deck);
    ok->click();
    const QStringList cells = Sheet(chart);
    EXPECT_TRUE(cells.contains("A17")) << cells.join('|').toStdString();
    EXPECT_FALSE(cells.contains("C3"));
}

TEST_F(GraphPage, ClearThenOkUnlinksAndEmptiesTheDatasheet)
{
    PricesAndStockDeck deck;
    auto chart = deck.AddChart(Graph("001"));
    deck.Select({chart});
    Open(deck);
    ok->click();
    ASSERT_FALSE(Sheet(chart).isEmpty());

    // A second Open on the same deck binds again and replaces page, list and ok. After Clear no
    // row is current, yet OK is enabled; it writes type "0" and leaves no cells in the datasheet.
    Open(deck);
    Control<QPushButton>(Window(page), "cmdClear")->click();
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(TagMap(*chart).at("KELBRIN COLUMN TYPE"), "0");
    EXPECT_TRUE(Sheet(chart).isEmpty());
}

TEST_F(GraphPage, CancelLeavesTagsAndDatasheet)
{
    PricesAndStockDeck deck;
    auto chart = deck.AddChart(Graph("001"));
    deck.Select({chart});
    Open(deck);
    const QStringList before = Sheet(chart);
    // A row is picked before Cancel so that a change is pending; the tag stays "001" and the cells
    // stay as they were.
    list->setCurrentRow(1);
    Control<QPushButton>(Window(page), "cmdCancel")->click();
    EXPECT_EQ(TagMap(*chart).at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(Sheet(chart), before);
}
