/*
 * Tests the combined text and date-time page, built by either of two form classes. Open binds the
 * deck to a new presentation object, builds the page from a form, hands the presentation over and
 * then lets Find cache each control by its object name. The control pointers are only valid after
 * Find, and Find runs again for every new page. The clock is pinned to 2024-03-09 14:05:30, so
 * each named format renders to one fixed sample that Sample can reproduce. The tests drive the
 * option buttons, format list, row box and the Clear, Cancel and OK buttons, then check the tags,
 * texts and session flag that the page left behind.
 */
#include "PagesTestSupport.h"

#include "pages/combined/TextDateTimePage.h"
#include "platform/vb/Convert.h"

using namespace grenlow;
using namespace pagetest;

namespace {

using Form = std::function<std::shared_ptr<pages::TextDateTimePage>()>;
// Both factories return a pages::TextDateTimePage, so one fixture and one set of checks serve both
// forms.
const Form Form1 = [] { return std::make_shared<frmTextFieldPropertyPage1>(); };
const Form Form2 = [] { return std::make_shared<frmTextFieldPropertyPage2>(); };

// Tags of a shape linked with column type 3 and an empty object folder; the page opens on Data
// connection for it, and OK without a choice keeps these tags.
Tags LinkedObject()
{
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"}, {"KELBRIN COLUMN COLUMNNAME", "Item"},
            {"KELBRIN COLUMN ROW", "1"}, {"KELBRIN COLUMN OBJECT FOLDER", ""}};
}

// The fixture owns the page and the presentation it was given; the raw control pointers belong to
// the page's window and go stale when page is replaced.
class TextDateTimePage : public PageTest {
protected:
    // Opens a page on the selection as a caller would: create, hand over the presentation.
    QWidget& Open(PricesAndStockDeck& deck, const Form& form = Form1)
    {
        // Each Open binds a fresh presentation, so shapes and the selection must be in place
        // before the call.
        presentation = deck.Bind();
        page = form();
        page->SetActivePresentation(presentation);
        // The page is new, so the controls from any earlier page must be looked up again.
        return Find();
    }
    QWidget& Find()
    {
        // The page converts to QWidget&, so its controls can be found as the window's children.
        QWidget& w = *page;
        dataField = Control<QRadioButton>(w, "optDataField");
        dateTime = Control<QRadioButton>(w, "optDateTime");
        dataFrame = Control<QGroupBox>(w, "frmDataConnection");
        clockFrame = Control<QGroupBox>(w, "frmClock");
        list = Control<QListWidget>(w, "lstDatetimeFormats");
        connection = Control<QComboBox>(w, "cmbActiveConnection");
        column = Control<QComboBox>(w, "cmbColumns");
        row = Control<QLineEdit>(w, "txtRowIndex");
        // The OK button's object name is cmdClose; on this page its caption reads "Close".
        ok = Control<QPushButton>(w, "cmdClose");
        preview = Control<QPlainTextEdit>(w, "txtPreview");
        return w;
    }
    void Click(const char* name) { Control<QPushButton>(*page, name)->click(); }
    QString Format() const
    {
        // currentRow can be -1, or a row that is current but not selected (as after Clear); both
        // give an empty string, which is the blank format the cases expect.
        const int r = list->currentRow();
        return r >= 0 && list->item(r)->isSelected() ? list->item(r)->text() : QString();
    }
    // At the pinned clock "Short Time" renders as "14:05", the text of list item 4.
    QString Sample(const char* format) const { return vb::FormatNamed(now, QString::fromLatin1(format)); }

    // now must be declared before clock, because members are initialised in declaration order and
    // clock is built from now.
    const QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 30)};
    vb::ScopedClock clock{now};
    std::shared_ptr<clsPresentation> presentation;
    std::shared_ptr<pages::TextDateTimePage> page;
    QRadioButton* dataField = nullptr;
    QRadioButton* dateTime = nullptr;
    QGroupBox* dataFrame = nullptr;
    QGroupBox* clockFrame = nullptr;
    QListWidget* list = nullptr;
    QComboBox* connection = nullptr;
    QComboBox* column = nullptr;
    QLineEdit* row = nullptr;
    QPushButton* ok = nullptr;
    QPlainTextEdit* preview = nullptr;
};

} // namespace

TEST_F(TextDateTimePage, BothFormsShowTheSameWindow)
{
    // Each form gets its own deck, so the first run's writes cannot leak into the second.
    for (const Form& form : {Form1, Form2}) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x");
        deck.Select({shape});
        QWidget& w = Open(deck, form);
        EXPECT_EQ(w.windowTitle(), "Text field property page");
        EXPECT_EQ(ok->text(), "Close");
        EXPECT_EQ(Control<QGroupBox>(w, "frmType")->title(), "Choose type");
        EXPECT_EQ(testsupport::Shown(dataField->text()), "Data connection");
        EXPECT_EQ(testsupport::Shown(dateTime->text()), "Date and Time");
        EXPECT_EQ(testsupport::Shown(Control<QLabel>(w, "lblDateTimeFormats")->text()), "Available formats:");
        // The clock and data frames share one rectangle; only the chosen type's frame is ever
        // shown.
        EXPECT_EQ(clockFrame->geometry(), dataFrame->geometry());
        ASSERT_EQ(list->count(), 5);
        // Item 4 is the short-time sample at 14:05:30.
        EXPECT_EQ(list->item(4)->text(), "14:05");

        // One unlinked text shape starts as a data field on the first connection, column and row 1.
        EXPECT_TRUE(dataField->isChecked());
        // The data frame is visible and the clock frame is hidden, because Data connection is the
        // chosen type.
        EXPECT_FALSE(dataFrame->isHidden());
        EXPECT_TRUE(clockFrame->isHidden());
        EXPECT_EQ(connection->currentText(), "Prices");
        EXPECT_EQ(column->currentText(), "Item");
        EXPECT_EQ(row->text(), "1");
        EXPECT_TRUE(ok->isEnabled());
        // Row 1, column Item of prices.txt gives A17.
        EXPECT_EQ(preview->toPlainText(), "A17");

        // OK closes the window and links the shape as type 2 on connection 001.
        ok->click();
        EXPECT_TRUE(w.isHidden());
        EXPECT_EQ(TagMap(*shape), (std::map<QString, QString>{{"KELBRIN COLUMN TYPE", "2"},
                                                               {"KELBRIN COLUMN TAG", "001"},
                                                               {"KELBRIN COLUMN COLUMNNAME", "Item"},
                                                               {"KELBRIN COLUMN ROW", "1"}}));
        EXPECT_EQ(TextOf(shape), "A17");
    }
}

TEST_F(TextDateTimePage, OpensOnTheTypeAndFormatCommonToTheLinkedShapes)
{
    // A case gives the tags of each selected shape, whether Date and Time should open checked, and
    // the format name the list should select.
    struct Case {
        const char* what;
        bool connections;
        std::vector<Tags> shapes;
        bool clockChosen;
        const char* format;
    };
    const Case cases[] = {
        {"clocks of one format", true, {Clock("Long Time"), Clock("Long Time")}, true, "Long Time"},
        // The unlinked shape does not blank the kind; once the option has linked it, its empty
        // format blanks the common one.
        {"an unlinked shape", true, {Clock("Short Date"), {}}, true, "General Date"},
        {"clocks of two formats", true, {Clock("Long Time"), Clock("Short Date")}, true, "General Date"},
        {"mixed kinds", true, {Clock("Long Time"), TextField("001", "Item", "1")}, false, "General Date"},
        {"unlinked first shape", true, {{}, Clock("Long Time")}, false, "General Date"},
        {"linked data object", true, {LinkedObject()}, false, "General Date"},
        {"no connections", false, {Clock("Long Time")}, false, "General Date"},
    };
    // Every case builds a fresh deck, with or without the two connections.
    for (const Case& c : cases) {
        PricesAndStockDeck deck(c.connections);
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (const Tags& tags : c.shapes)
            shapes.push_back(deck.AddText("x", tags));
        deck.Select(shapes);
        Open(deck);
        EXPECT_EQ(dateTime->isChecked(), c.clockChosen) << c.what;
        EXPECT_EQ(dataField->isChecked(), !c.clockChosen) << c.what;
        EXPECT_EQ(clockFrame->isHidden(), !c.clockChosen) << c.what;
        EXPECT_EQ(dataFrame->isHidden(), c.clockChosen) << c.what;
        // Where the shapes share no format, the list selects the "General Date" sample.
        EXPECT_EQ(Format(), Sample(c.format)) << c.what;
        // Preview and OK are only checked for clocks, where they do not depend on the
        // data-connection controls.
        if (c.clockChosen) {
            EXPECT_TRUE(ok->isEnabled()) << c.what;
            EXPECT_EQ(preview->toPlainText(), Sample(c.format)) << c.what;
        }
    }
}

TEST_F(TextDateTimePage, OkWithDateAndTimeWritesClockTextsWithoutRefill)
{
    PricesAndStockDeck deck;
    auto text = deck.AddText("x", TextField("001", "Price", "1"));
    auto picture = deck.AddLinkedPicture("p.png");
    // Not selected: only a refill of the presentation would give it its value.
    auto other = deck.AddText("x", TextField("001", "Item", "1"));
    deck.Select({text, picture});
    Open(deck);
    // The stale text is set after opening, so it can only change if the whole presentation is
    // refilled.
    other->TextFrame()->TextRange()->SetText("stale");
    EXPECT_TRUE(dataField->isChecked());

    // Until a list row is picked, the preview shows the "General Date" sample.
    dateTime->click();
    EXPECT_TRUE(dataFrame->isHidden());
    EXPECT_FALSE(clockFrame->isHidden());
    EXPECT_EQ(preview->toPlainText(), Sample("General Date"));
    // Row 4 is "Short Time", and its sample 14:05 becomes the preview.
    list->setCurrentRow(4);
    EXPECT_EQ(preview->toPlainText(), "14:05");
    ok->click();

    EXPECT_EQ(TagMap(*text).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*text).at("KELBRIN COLUMN DATE FORMAT"), "Short Time");
    // The picture has no text, yet it is tagged as a clock with the same format.
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN DATE FORMAT"), "Short Time");
    EXPECT_EQ(TextOf(text), "14:05");
    // OK writes the texts of the selected clocks only; the unselected field is not refilled.
    EXPECT_EQ(TextOf(other), "stale");
}

TEST_F(TextDateTimePage, DisplayTypeDecidesTheTextOkWrites)
{
    // A case gives the session's display type, the shape's tags and the text OK should write. For
    // clocks, Column writes the format name and Connection writes "[n/a]"; for fields, Connection
    // writes the connection name.
    struct Case { DisplayType displayType; Tags tags; QString text; };
    const Case cases[] = {
        {DisplayType::Value, Clock("Long Date"), vb::FormatNamed(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30)), "Long Date")},
        {DisplayType::Column, Clock("Long Date"), "Long Date"},
        {DisplayType::Connection, Clock("Long Date"), "[n/a]"},
        {DisplayType::Value, TextField("001", "Item", "1"), "A17"},
        {DisplayType::Connection, TextField("001", "Item", "1"), "Prices"},
        // An empty value is written as it stands, not as a blank.
        {DisplayType::Value, TextField("001", "Price", "2"), ""},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x", c.tags);
        deck.Select({shape});
        Open(deck);
        // The display type is set after opening; the expected texts show that OK uses it when the
        // button is clicked.
        deck.session->CurrentDisplayType = c.displayType;
        ok->click();
        // The failure message names the display type by number, together with the first tag's
        // value.
        EXPECT_EQ(TextOf(shape), c.text) << DisplayTypeNumber(c.displayType) << " " << c.tags.front().second.toStdString();
    }
}

TEST_F(TextDateTimePage, OkWithoutChoiceKeepsEachShapesLink)
{
    // Where no option was applied at opening, OK leaves every shape linked as it was.
    struct Case { const char* what; bool connections; Tags tags; };
    const Case cases[] = {
        {"clock, no connections", false, Clock("Long Time")},
        {"text field, no connections", false, TextField("001", "Item", "1")},
        {"linked data object", true, LinkedObject()},
    };
    // Each case selects two shapes that share the same tags.
    for (const Case& c : cases) {
        PricesAndStockDeck deck(c.connections);
        auto a = deck.AddText("x", c.tags);
        auto b = deck.AddText("y", c.tags);
        deck.Select({a, b});
        Open(deck);
        // Even a clock with no connections opens on Data connection, with no option applied.
        EXPECT_TRUE(dataField->isChecked()) << c.what;
        ASSERT_TRUE(ok->isEnabled()) << c.what;
        ok->click();
        // Every original tag, and not only the type, must come through OK unchanged.
        const std::map<QString, QString> before(c.tags.begin(), c.tags.end());
        for (const auto& shape : {a, b})
            for (const auto& [name, value] : before)
                EXPECT_EQ(TagMap(*shape)[name], value) << c.what << " " << name.toStdString();
    }
}

TEST_F(TextDateTimePage, ClearThenOkKeepsTheChosenKindAndEmptiesTexts)
{
    struct Case { Tags tags; bool chooseClock; const char* kind; const char* keptTag; const char* keptValue; };
    const Case cases[] = {
        {TextField("001", "Item", "1"), false, "2", "KELBRIN COLUMN TAG", "001"},
        {Clock("Long Date"), true, "1", "KELBRIN COLUMN DATE FORMAT", "Long Date"},
    };
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("shown", c.tags);
        deck.Select({shape});
        Open(deck);
        EXPECT_EQ(dateTime->isChecked(), c.chooseClock);
        // Clear drops the connection to -1, empties the column list, sets the row to "0" and
        // deselects the format, yet OK stays enabled.
        Click("cmdClear");
        EXPECT_EQ(connection->currentIndex(), -1);
        EXPECT_EQ(column->count(), 0);
        EXPECT_EQ(row->text(), "0");
        EXPECT_EQ(Format(), "");
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        // The chosen kind and its own tag survive, while the text is emptied to "".
        EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN TYPE"), c.kind);
        EXPECT_EQ(TagMap(*shape).at(c.keptTag), c.keptValue);
        EXPECT_EQ(TextOf(shape), "");
    }
}

TEST_F(TextDateTimePage, OkRuleFollowsTheChosenType)
{
    struct Case { const char* rowText; bool okAsDataField; const char* preview; };
    // Row 2 of prices.txt is B2. "abc", an empty box and "0" disable OK and blank the preview
    // while Data connection is chosen.
    const Case cases[] = {{"2", true, "B2"}, {"abc", false, ""}, {"", false, ""}, {"0", false, ""}};
    for (const Case& c : cases) {
        PricesAndStockDeck deck;
        auto shape = deck.AddText("x");
        deck.Select({shape});
        Open(deck);
        row->setText(c.rowText);
        // The row's validation runs on focus-out, so the focus has to leave the box before OK and
        // the preview are checked.
        LeaveFocus(row);
        EXPECT_EQ(ok->isEnabled(), c.okAsDataField) << c.rowText;
        EXPECT_EQ(preview->toPlainText(), c.preview) << c.rowText;
        // Date and Time needs nothing of the data-connection controls.
        dateTime->click();
        EXPECT_TRUE(ok->isEnabled()) << c.rowText;
        EXPECT_EQ(preview->toPlainText(), Sample("General Date"));
        // Going back to Data connection brings back the OK state and preview that the row had
        // given.
        dataField->click();
        EXPECT_EQ(ok->isEnabled(), c.okAsDataField) << c.rowText;
        EXPECT_EQ(preview->toPlainText(), c.preview) << c.rowText;
    }
}

TEST_F(TextDateTimePage, SeveralDataFieldsTakeTheTypedRowAndShowTheirOwnValues)
{
    PricesAndStockDeck deck;
    auto a = deck.AddText("a", TextField("001", "Item", "1"));
    auto b = deck.AddText("b", TextField("002", "Item", "1"));
    deck.Select({a, b});
    Open(deck);
    // The two shapes use different connections, so none is preset; their shared row 1 still shows.
    EXPECT_EQ(connection->currentIndex(), -1);
    EXPECT_EQ(row->text(), "1");
    EXPECT_TRUE(ok->isEnabled());
    // No focus-out is sent, yet OK still takes the typed row.
    row->setText("2");
    ok->click();
    EXPECT_EQ(TagMap(*a).at("KELBRIN COLUMN ROW"), "2");
    EXPECT_EQ(TagMap(*b).at("KELBRIN COLUMN TAG"), "002");
    // Each text from its own connection, in the new row.
    EXPECT_EQ(TextOf(a), "B2");
    // Row 2 of stock.txt is C3.
    EXPECT_EQ(TextOf(b), "C3");
}

TEST_F(TextDateTimePage, CancelChangesNothing)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("kept", TextField("001", "Item", "1"));
    deck.Select({shape});
    QWidget& w = Open(deck);
    shape->TextFrame()->TextRange()->SetText("kept");
    const auto before = TagMap(*shape);
    // With No preview checked, the preview empties and its frame is disabled; Cancel later
    // discards the choice, so the session flag stays false.
    testsupport::ClickControl(Control<QCheckBox>(w, "chkNoPreview"));
    EXPECT_EQ(preview->toPlainText(), "");
    EXPECT_FALSE(Control<QGroupBox>(w, "frmPreview")->isEnabled());
    dateTime->click();
    list->setCurrentRow(2);
    Click("cmdClear");
    // Cancel follows a type switch, a format pick and Clear, and none of them may reach the shape.
    Click("cmdCancel");

    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(TagMap(*shape), before);
    EXPECT_EQ(TextOf(shape), "kept");
    EXPECT_FALSE(deck.session->NoPreview);
}

TEST_F(TextDateTimePage, EmptySelectionOkOnlyStoresNoPreview)
{
    PricesAndStockDeck deck;
    auto shape = deck.AddText("x", TextField("001", "Item", "1"));
    deck.Select({});
    QWidget& w = Open(deck);
    // The shape is reset after opening so that any write by OK would show.
    shape->TextFrame()->TextRange()->SetText("x");
    testsupport::ClickControl(Control<QCheckBox>(w, "chkNoPreview"));
    Click("cmdClear");
    ok->click();
    EXPECT_TRUE(deck.session->NoPreview);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(TextOf(shape), "x");
    // With nothing selected, OK stores the No preview choice and leaves the unselected field's
    // type at 2.
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN TYPE"), "2");
}

TEST_F(TextDateTimePage, ChoicesBeforeOpeningChangeNothing)
{
    // Only the page is created; SetActivePresentation is never called.
    page = std::make_shared<frmTextFieldPropertyPage1>();
    Find();
    dateTime->click();
    list->setCurrentRow(3);
    // Without an opening the type frames stay as loaded and OK stays disabled.
    EXPECT_TRUE(clockFrame->isHidden());
    EXPECT_FALSE(dataFrame->isHidden());
    EXPECT_FALSE(ok->isEnabled());
}
