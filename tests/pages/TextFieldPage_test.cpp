/*
 * Tests the text-field property page that Neighbours::NewTextFieldPropertyPage returns. Open binds
 * the deck, creates the page, hands it the presentation and caches the connection, column, row, OK
 * and preview controls by object name. The cases cover what the page presets for one or several
 * shapes, how the typed row and the chosen connection decide OK and the preview, what OK writes
 * for each display type, and what Clear and Cancel do. They also show the No preview choice
 * carried over through the deck's session, and the launcher opening the page modally.
 */
#include "PagesTestSupport.h"

using namespace grenlow;
using namespace pagetest;

namespace {

// The fixture holds the last page opened and pointers into its window; each Open replaces all of
// them.
class TextFieldPage : public PageTest {
protected:
    // Opens a page on the selection as the presentation object would.
    QWidget& Open(PricesAndStockDeck& deck)
    {
        presentation = deck.Bind();
        // The factory gives a new page each time, and Window views it as its QWidget.
        page = Neighbours::NewTextFieldPropertyPage();
        page->SetActivePresentation(presentation);
        QWidget& w = Window(page);
        connection = Control<QComboBox>(w, "cmbActiveConnection");
        column = Control<QComboBox>(w, "cmbColumns");
        row = Control<QLineEdit>(w, "txtRowIndex");
        // The object name is the same as on the combined page, but the caption here reads "OK".
        ok = Control<QPushButton>(w, "cmdClose");
        preview = Control<QPlainTextEdit>(w, "txtPreview");
        return w;
    }
    // The button is looked up on each call, so it works for buttons whose pointer is not cached.
    void Click(const char* name) { Control<QPushButton>(Window(page), name)->click(); }

    std::shared_ptr<clsPresentation> presentation;
    std::shared_ptr<frmTextFieldPropertyPage> page;
    QComboBox* connection = nullptr;
    QComboBox* column = nullptr;
    QLineEdit* row = nullptr;
    QPushButton* ok = nullptr;
    QPlainTextEdit* preview = nullptr;
};

} // namespace

TEST_F(TextFieldPage, SingleUnlinkedShapeStartsOnFirstConnectionColumnAndRowOne)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("old");
    deck.Select({shape});
    QWidget& w = Open(deck);

    EXPECT_EQ(w.windowTitle(), "Text shape property page");
    EXPECT_EQ(ok->text(), "OK");
    // The connections are listed in tag order: Prices (001), then Stock (002).
    ASSERT_EQ(connection->count(), 2);
    EXPECT_EQ(connection->itemText(1), "Stock");
    EXPECT_EQ(connection->currentText(), "Prices");
    EXPECT_EQ(column->currentText(), "Item");
    EXPECT_EQ(row->text(), "1");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(preview->toPlainText(), "A17");

    ok->click();
    EXPECT_TRUE(w.isHidden());
    const auto tags = TagMap(*shape);
    EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "2");
    EXPECT_EQ(tags.at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(tags.at("KELBRIN COLUMN COLUMNNAME"), "Item");
    EXPECT_EQ(tags.at("KELBRIN COLUMN ROW"), "1");
    EXPECT_EQ(TextOf(shape), "A17");
}

TEST_F(TextFieldPage, WithoutConnectionsOkWaitsForClearWhichUnlinks)
{
    // false leaves both connection tags out, so the page lists no connections.
    PricesAndStockDeck deck(false);
    auto shape = deck.AddText("old", TextField("001", "Item", "1"));
    deck.Select({shape});
    Open(deck);

    EXPECT_EQ(connection->count(), 0);
    EXPECT_EQ(column->count(), 0);
    EXPECT_EQ(row->text(), "1");
    // The shape keeps its row, but with no connection and no column OK stays off.
    EXPECT_FALSE(ok->isEnabled());

    // Clear sets the row to "0", which here enables OK; OK then writes type 0.
    Click("cmdClear");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(row->text(), "0");
    ok->click();
    const auto tags = TagMap(*shape);
    EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "0");
    // The field tags stay beside the unlinked kind; the unlinked shape shows no stale value.
    EXPECT_EQ(tags.at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(TextOf(shape), "");
}

TEST_F(TextFieldPage, ShapesWithDifferentLinksKeepTheirOwnValues)
{
    PricesAndStockDeck deck;
    auto a = deck.AddText("a", TextField("001", "Price", "1"));
    auto b = deck.AddText("b", TextField("002", "Count", "2"));
    deck.Select({a, b});
    Open(deck);

    // The links differ in connection, column and row, so all three controls open blank and the
    // preview is empty, yet OK is allowed.
    EXPECT_EQ(connection->currentIndex(), -1);
    EXPECT_EQ(column->currentIndex(), -1);
    EXPECT_EQ(row->text(), "");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(preview->toPlainText(), "");

    ok->click();
    EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN COLUMNNAME"), "Count");
    EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN ROW"), "2");
    // The refill shows each shape's own value.
    EXPECT_EQ(TextOf(a), "1.50");
    EXPECT_EQ(TextOf(b), "7");
}

TEST_F(TextFieldPage, CommonRowShowsOnlyWhenAllRowsAgree)
{
    struct Case { const char* rowA; const char* rowB; const char* shown; };
    // Two rows of 2 show "2"; rows 1 and 2 disagree and show an empty box.
    const Case cases[] = {{"2", "2", "2"}, {"1", "2", ""}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto a = deck.AddText("a", TextField("001", "Item", c.rowA));
        auto b = deck.AddText("b", TextField("001", "Item", c.rowB));
        deck.Select({a, b});
        Open(deck);
        EXPECT_EQ(connection->currentText(), "Prices") << c.rowA << c.rowB;
        EXPECT_EQ(column->currentText(), "Item");
        EXPECT_EQ(row->text(), c.shown);
    }
}

TEST_F(TextFieldPage, SwitchingConnectionKeepsAColumnOfTheSameName)
{
    struct Case { const char* chosen; const char* after; bool okAfter; };
    // Stock has the columns Item and Count, so Item is kept after the switch, while Price is
    // dropped and the emptied column turns OK off.
    const Case cases[] = {{"Item", "Item", true}, {"Price", "", false}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x");
        deck.Select({shape});
        Open(deck);
        column->setCurrentIndex(column->findText(c.chosen));
        connection->setCurrentIndex(1);
        EXPECT_EQ(column->currentText(), c.after) << c.chosen;
        EXPECT_EQ(column->count(), 2);
        EXPECT_EQ(ok->isEnabled(), c.okAfter) << c.chosen;
    }
}

TEST_F(TextFieldPage, ColumnTheNewConnectionLacksIsDroppedNotWritten)
{
    // Two shapes of one connection with their own columns; the author picks a column, then
    // switches to a connection that has it, or not.
    struct Case { const char* chosen; const char* columnA; const char* columnB; };
    // Choosing Item and switching moves both shapes to Item on 002; choosing Price, which Stock
    // lacks, drops the choice, and each shape keeps its own column.
    const Case cases[] = {{"Item", "Item", "Item"}, {"Price", "Item", "Price"}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto a = deck.AddText("a", TextField("001", "Item", "1"));
        auto b = deck.AddText("b", TextField("001", "Price", "2"));
        deck.Select({a, b});
        Open(deck);
        // The columns differ, so no column is preset.
        EXPECT_EQ(column->currentIndex(), -1);
        column->setCurrentIndex(column->findText(c.chosen));
        connection->setCurrentIndex(1);
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
        EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN TAG"), "002") << c.chosen;
        EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN TAG"), "002") << c.chosen;
        EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN COLUMNNAME"), c.columnA) << c.chosen;
        EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN COLUMNNAME"), c.columnB) << c.chosen;
    }
}

TEST_F(TextFieldPage, RowTextDecidesOkAndPreviewForOneShape)
{
    struct Case { const char* text; bool ok; const char* preview; };
    // "9" is a valid row beyond the data, so OK is on but the preview is empty; "abc", "" and "0"
    // turn OK off.
    const Case cases[] = {
        {"2", true, "B2"}, {"abc", false, ""}, {"", false, ""}, {"0", false, ""}, {"9", true, ""},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x");
        deck.Select({shape});
        Open(deck);
        row->setText(c.text);
        LeaveFocus(row);
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.text;
        EXPECT_EQ(preview->toPlainText(), c.preview) << c.text;
    }
}

TEST_F(TextFieldPage, OkSetsOneBlankForEmptyOrMissingValues)
{
    struct Case { const char* what; Tags tags; };
    // Each case leaves the value missing in a different way: an empty Price in row 2, a row beyond
    // the data, and a column that prices.txt lacks.
    const Case cases[] = {
        {"empty field", TextField("001", "Price", "2")},
        {"row beyond the data", TextField("001", "Price", "9")},
        {"column the connection lacks", TextField("001", "Colour", "1")},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto a = deck.AddText("a", c.tags);
        auto b = deck.AddText("b", c.tags);
        deck.Select({a, b});
        Open(deck);
        // With these two shapes selected, OK writes a single space for each missing value.
        ok->click();
        EXPECT_EQ(TextOf(a), " ") << c.what;
        EXPECT_EQ(TextOf(b), " ") << c.what;
    }
}

TEST_F(TextFieldPage, RowsTypedForSeveralShapes)
{
    struct Case { const char* typed; bool ok; const char* stored; };
    // "-1" means no new row; a row of 0 or below is never written: OK stays off while it is shown.
    const Case cases[] = {{"3", true, "3"}, {"-1", true, "2"}, {"0", false, "2"}, {"-5", false, "2"}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto a = deck.AddText("a", TextField("001", "Item", "2"));
        auto b = deck.AddText("b", TextField("002", "Item", "2"));
        deck.Select({a, b});
        Open(deck);
        // Each shape keeps its own connection whichever row is typed, as the 002 check on b shows.
        row->setText(c.typed);
        LeaveFocus(row);
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.typed;
        ok->click();
        EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN ROW"), c.stored) << c.typed;
        EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN ROW"), c.stored) << c.typed;
        EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN TAG"), "002");
    }
}

TEST_F(TextFieldPage, RowZeroTypedThenLeftAsTextIsNotWritten)
{
    PricesAndStockDeck deck;
    auto a = deck.AddText("a", TextField("001", "Item", "2"));
    auto b = deck.AddText("b", TextField("001", "Item", "1"));
    deck.Select({a, b});
    Open(deck);
    row->setText("0");
    // No focus-out is sent in between, so OK stays on and neither shape's row is rewritten.
    row->setText("abc");
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN ROW"), "2");
    EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN ROW"), "1");
}

TEST_F(TextFieldPage, UpDownStepsTheRowAndPushesIt)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    QWidget& w = Open(deck);
    // The spin control udRow has child buttons named "up" and "down".
    auto* up = w.findChild<QWidget*>("udRow")->findChild<QAbstractButton*>("up");
    ASSERT_NE(up, nullptr);
    // One step up gives row 2, which is pushed to the preview as B2.
    up->click();
    EXPECT_EQ(row->text(), "2");
    EXPECT_EQ(preview->toPlainText(), "B2");
    auto* down = w.findChild<QWidget*>("udRow")->findChild<QAbstractButton*>("down");
    down->click();
    down->click();  // the range ends at 1
    EXPECT_EQ(row->text(), "1");
    ok->click();
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN ROW"), "1");
}

// Cancel follows a No preview click, a connection switch, a typed row and Clear, and all of them
// are discarded.
TEST_F(TextFieldPage, CancelChangesNothing)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("kept", TextField("001", "Item", "1"));
    deck.Select({shape});
    QWidget& w = Open(deck);
    shape->TextFrame()->TextRange()->SetText("kept");
    testsupport::ClickControl(Control<QCheckBox>(w, "chkNoPreview"));
    connection->setCurrentIndex(1);
    row->setText("2");
    Click("cmdClear");
    Click("cmdCancel");

    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(TextOf(shape), "kept");
    EXPECT_EQ(TagMap(*shape), (std::map<QString, QString>{{"KELBRIN COLUMN TYPE", "2"},
                                                           {"KELBRIN COLUMN TAG", "001"},
                                                           {"KELBRIN COLUMN COLUMNNAME", "Item"},
                                                           {"KELBRIN COLUMN ROW", "1"}}));
    EXPECT_FALSE(deck.session->NoPreview);
}

TEST_F(TextFieldPage, NoPreviewChoiceCarriesOverOnlyThroughOk)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    QWidget& first = Open(deck);
    auto* box = Control<QCheckBox>(first, "chkNoPreview");
    // setChecked alone empties the preview and disables its frame, without a mouse click.
    box->setChecked(true);
    EXPECT_EQ(preview->toPlainText(), "");
    EXPECT_FALSE(Control<QGroupBox>(first, "frmPreview")->isEnabled());
    ok->click();
    // OK stores the choice in the deck's session.
    EXPECT_TRUE(deck.session->NoPreview);

    // The second Open builds a new page and presentation on the same deck, so it reads the stored
    // choice.
    QWidget& second = Open(deck);
    EXPECT_TRUE(Control<QCheckBox>(second, "chkNoPreview")->isChecked());
    EXPECT_EQ(preview->toPlainText(), "");
    Control<QCheckBox>(second, "chkNoPreview")->setChecked(false);
    // Unchecking brings back the row 1 preview, A17.
    EXPECT_EQ(preview->toPlainText(), "A17");
    EXPECT_TRUE(Control<QGroupBox>(second, "frmPreview")->isEnabled());
}

TEST_F(TextFieldPage, ShapesWithoutTextAreLinkedButNotCounted)
{
    PricesAndStockDeck deck;
    auto text = deck.AddText("x");
    auto picture = deck.AddLinkedPicture("p.png");
    deck.Select({text, picture});
    Open(deck);
    // Two shapes: nothing is preset, and the one text box decides OK.
    EXPECT_EQ(connection->currentIndex(), -1);
    EXPECT_FALSE(ok->isEnabled());
    connection->setCurrentIndex(0);
    column->setCurrentIndex(0);
    row->setText("1");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    // The picture has no text but is still linked with the chosen connection.
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "2");
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(TextOf(text), "A17");
}

TEST_F(TextFieldPage, DisplayTypeDecidesTheTextOkWrites)
{
    struct Case { DisplayType displayType; const char* text; };
    // For an unlinked shape on Prices, Item, row 1: Value writes A17, Connection writes Prices,
    // Column writes Item and ColumnIndex writes "Item 1".
    const Case cases[] = {{DisplayType::Value, "A17"}, {DisplayType::Connection, "Prices"}, {DisplayType::Column, "Item"}, {DisplayType::ColumnIndex, "Item 1"}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x");
        deck.Select({shape});
        Open(deck);
        deck.session->CurrentDisplayType = c.displayType;
        ok->click();
        EXPECT_EQ(TextOf(shape), c.text) << DisplayTypeNumber(c.displayType);
    }
}

TEST_F(TextFieldPage, LauncherShowsThePageModally)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    auto presentation = deck.Bind();
    // ShowDataFieldProperties blocks in a modal loop; the zero-delay timer fires inside that loop,
    // finds the dialog and clicks OK so that the call can return.
    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        page->findChild<QPushButton*>("cmdClose")->click();
    });
    presentation->ShowDataFieldProperties();
    // OK on the launched page links the shape to 001 and writes A17.
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN TAG"), "001");
    EXPECT_EQ(TextOf(shape), "A17");
}
