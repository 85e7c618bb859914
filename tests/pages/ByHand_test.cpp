// The shape pages driven only by mouse and keyboard events, at the places where the controls are
// drawn: what the author's clicks and keys leave in the page, whether OK is on, and which tags the
// saved file then holds.
#include "PagesTestSupport.h"

#include "platform/vb/Convert.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <functional>

using namespace grenlow;
using namespace pagetest;
using testsupport::ClickChoice;
using testsupport::ClickEntry;

namespace {

// What a person does on a page: one step of events.
using Step = std::function<void(QWidget&)>;

// A control by its name, or a part of one as "control/part" (the arrows of an up-down).
QWidget* Find(QWidget& w, const char* name)
{
    // Find resolves the name one segment at a time. Each segment is searched among all descendants
    // of the widget found so far (findChild is recursive by default). Once a segment is not found,
    // found stays null for the rest, so "udRow/up" gives null whether udRow or its "up" part is
    // missing.
    QWidget* found = &w;
    for (const QString& part : QString::fromLatin1(name).split(u'/'))
        found = found ? found->findChild<QWidget*>(part) : nullptr;
    return found;
}

// Click captures the name pointer, so the name must outlive the step; the string literals used
// here do.
Step Click(const char* name)
{
    return [name](QWidget& w) {
        auto* control = Find(w, name);
        // An ASSERT inside the lambda only returns from the lambda. Run checks HasFatalFailure
        // after each step so that the case stops there.
        ASSERT_NE(control, nullptr) << name;
        // A disabled control fails the case here instead of taking a click that would change
        // nothing and hide the cause.
        ASSERT_TRUE(control->isEnabled()) << name;
        testsupport::ClickControl(control);
    };
}

Step Entry(const char* list, int row)
{
    // The row goes to ClickEntry as given, so it uses whatever numbering ClickEntry uses.
    return [list, row](QWidget& w) { ClickEntry(Control<QListWidget>(w, QLatin1String(list)), row); };
}

Step Choice(const char* combo, const char* text)
{
    // The entry is picked by its shown text, not by its index, so the order of the combo's entries
    // does not matter.
    return [combo, text](QWidget& w) { ClickChoice(Control<QComboBox>(w, QLatin1String(combo)), QLatin1String(text)); };
}

// Clicks into a box, selects what it holds, types and leaves it with Tab.
Step Type(const char* box, const char* text)
{
    // Ctrl+A before typing makes the text replace the old contents instead of adding to them. The
    // closing Tab moves focus away, so whatever the page does when the box loses focus happens
    // before the next step.
    return [box, text](QWidget& w) {
        auto* edit = Control<QLineEdit>(w, QLatin1String(box));
        ASSERT_TRUE(edit->isEnabled()) << box;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(text));
        // Tab goes to whatever holds focus after typing, which is normally the box itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
}

// A key pressed where the focus is.
Step Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // When nothing has focus, the key goes to the page itself so that it is never sent to a null
    // widget.
    return [key, modifiers](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, key, modifiers);
    };
}

// Alt and a letter: the control whose caption underlines it. A button so reached shows itself
// pressed for a moment before it clicks: the step ends once it has.
Step Alt(Qt::Key key)
{
    // The button list is taken once, after the key, so only buttons that exist at that moment are
    // watched.
    return [key](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, key, Qt::AltModifier);
        const auto buttons = w.findChildren<QAbstractButton*>();
        // qWaitFor keeps the event loop running until no button is down, or until it times out,
        // which fails the expectation. Without the wait, Run could check OK and the page's
        // visibility before a pending click of Clear or OK had happened.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
        }));
    };
}

// Text typed where the focus is.
Step Keys(const char* text)
{
    // Keys sends each character of the text as a separate key click to the focused widget, or to
    // the page if nothing has focus.
    return [text](QWidget& w) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : &w, QLatin1String(text));
    };
}

// The tags of the deck's first shape, read back from the saved file by a second host.
std::map<QString, QString> SavedTags(PricesAndStockDeck& deck)
{
    // Saving first makes the file on disk hold what OK wrote. A second application then opens that
    // file, so the tags come from the file and not from the deck's shapes in memory.
    deck.pres->Save();
    auto other = pptx::ApplicationImpl::Create();
    auto pres = other->Presentations()->Open(deck.dir.file("deck.pptx"), true, false, false);
    // Slide 1 and shape 1 are the first items, because these collections count from one. The tags
    // are copied into a map before the second application quits.
    auto tags = testsupport::TagMap(*pres->Slides()->Item(1)->Shapes()->Item(1)->Tags());
    other->Quit();
    return tags;
}

// Case is one scenario for Run; what labels its failures through SCOPED_TRACE.
struct Case {
    const char* what;
    // The page as its command opens it, over the shapes the deck gets.
    std::function<std::shared_ptr<ModalWindow>(clsPresentation&)> open;
    // The shapes are made in the deck and selected before the page opens, so the page starts from
    // their tags.
    std::function<std::vector<std::shared_ptr<host::Shape>>(PricesAndStockDeck&)> shapes;
    std::vector<Step> steps;
    // What the page holds after the steps, and whether OK is on.
    std::function<void(QWidget&)> holds;
    // When okEnabled is false, or saved is empty, Run closes the page with Escape and reads no
    // file.
    bool okEnabled;
    // Tags of the first shape in the saved file after OK (only these are compared).
    std::map<QString, QString> saved;
};

// Opener wraps a page factory as the open function of a case. SetConnections is called only when
// the page type has it, which the requires expression checks at compile time, so one Opener serves
// every page.
template <class Create>
auto Opener(Create create)
{
    return [create](clsPresentation& p) -> std::shared_ptr<ModalWindow> {
        auto page = create();
        if constexpr (requires { page->SetConnections(p.Connections()); })
            page->SetConnections(p.Connections());
        page->SetActivePresentation(p.shared_from_this());
        return page;
    };
}

auto Texts(Tags tags)
{
    // Texts makes exactly one text shape carrying the given tags.
    return [tags](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddText("x", tags)}; };
}

auto Charts(Tags tags)
{
    // Charts makes exactly one chart carrying the given tags; empty tags give a chart no page has
    // set up yet.
    return [tags](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddChart(tags)}; };
}

QString SelectedText(QListWidget* list)
{
    const auto items = list->selectedItems();
    // Gives an empty string when nothing is selected, which is what "Clear alone" on the clock
    // page expects.
    return items.isEmpty() ? QString() : items.front()->text();
}

class ByHand : public PageTest {
protected:
    // A fixed moment, held by clock for the fixture's lifetime, makes the clock page's preview
    // predictable. The shown helper in ClockPage formats this same moment.
    const QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 30)};
    vb::ScopedClock clock{now};

    // Run builds a fresh deck for each case, selects the case's shapes, opens the page over the
    // bound presentation, plays the steps and checks what the page holds. It then closes the page
    // with OK or Escape and, only after OK, compares the listed tags in the saved file.
    void Run(const Case& c)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own deck, so no tags or files carry over from the case before.
        PricesAndStockDeck deck;
        deck.Select(c.shapes(deck));
        auto presentation = deck.Bind();
        auto page = c.open(*presentation);
        QWidget& w = Window(page);
        ASSERT_TRUE(testsupport::ShowActive(w));
        for (const Step& step : c.steps) {
            step(w);
            // Stops at the first fatal failure in a step, since later steps would act on a page in
            // an unknown state.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (c.holds)
            c.holds(w);
        // "cmdClose" is the OK button whose enabled state the case predicts.
        auto* ok = Control<QPushButton>(w, "cmdClose");
        EXPECT_EQ(ok->isEnabled(), c.okEnabled);
        // The steps may have ended with Enter on OK.
        if (w.isVisible()) {
            // With OK off, or nothing to compare, Escape cancels the page and no file is read. A
            // case that expects OK on still checks that state at the line above.
            if (!c.okEnabled || c.saved.empty()) {
                QTest::keyClick(&w, Qt::Key_Escape);
                EXPECT_TRUE(w.isHidden());
                return;
            }
            // Clicking OK must hide the page before the file is saved and read.
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(w.isHidden());
        }
        const auto tags = SavedTags(deck);
        for (const auto& [name, value] : c.saved) {
            const auto it = tags.find(name);
            // A null QString means the tag must be absent. A literal "" gives a non-null empty
            // QString, so it requires the tag to be present and empty.
            if (value.isNull())
                EXPECT_TRUE(it == tags.end()) << name.toStdString() << " = " << (it == tags.end() ? "" : it->second.toStdString());
            else if (it == tags.end())
                ADD_FAILURE() << name.toStdString() << " missing";
            else
                EXPECT_EQ(it->second, value) << name.toStdString();
        }
    }
};

} // namespace

TEST_F(ByHand, ClockPage)
{
    auto clockPage = Opener(&Neighbours::NewClockPropertyPage);
    // The preview must equal FormatNamed of the fixture's moment in the named format.
    auto shown = [](const char* format) {
        return [format](QWidget& w) {
            EXPECT_EQ(Control<QPlainTextEdit>(w, "txtPreview")->toPlainText(), vb::FormatNamed(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30)), QLatin1String(format)));
        };
    };
    // In the arrow-keys case, Entry 1 followed by two Down keys lands on the same format that
    // Entry 3 clicks in the case above, so both expect "Long Time". Clear alone saves type "0".
    const Case cases[] = {
        {"a click on another format", clockPage, Texts(Clock("Long Date")), {Entry("lstDatetimeFormats", 2)},
         shown("Short Date"), true, {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Short Date"}}},
        {"Clear, then a click on a format", clockPage, Texts(Clock("Long Date")),
         {Click("cmdClear"), Entry("lstDatetimeFormats", 3)}, shown("Long Time"), true,
         {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Long Time"}}},
        {"the arrow keys", clockPage, Texts(Clock("Long Date")), {Entry("lstDatetimeFormats", 1), Key(Qt::Key_Down), Key(Qt::Key_Down)},
         shown("Long Time"), true, {{"KELBRIN COLUMN DATE FORMAT", "Long Time"}}},
        {"Clear alone", clockPage, Texts(Clock("Long Date")), {Click("cmdClear")},
         [](QWidget& w) { EXPECT_EQ(SelectedText(Control<QListWidget>(w, "lstDatetimeFormats")), ""); }, true,
         {{"KELBRIN COLUMN TYPE", "0"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ByHand, GraphPage)
{
    // Selecting "Stock" in the connection list saves tag "002", whether the chart starts with no
    // tags or with "001". Without a click, OK stays off and the page is cancelled.
    auto graphPage = Opener(&Neighbours::NewGraphPropertyPage);
    const Case cases[] = {
        {"a click on a connection of a new chart", graphPage, Charts({}), {Entry("lstConnectionList", 1)},
         [](QWidget& w) { EXPECT_EQ(SelectedText(Control<QListWidget>(w, "lstConnectionList")), "Stock"); }, true,
         {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", "002"}}},
        {"Clear, then a click on a connection", graphPage, Charts(testsupport::Graph("001")),
         {Click("cmdClear"), Entry("lstConnectionList", 1)}, {}, true,
         {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", "002"}}},
        {"no click: OK stays off", graphPage, Charts({}), {}, {}, false, {}},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ByHand, TextFieldPage)
{
    auto textPage = Opener(&Neighbours::NewTextFieldPropertyPage);
    // previews checks the preview text exactly, so "" also confirms an empty preview.
    auto previews = [](const char* text) {
        return [text](QWidget& w) { EXPECT_EQ(Control<QPlainTextEdit>(w, "txtPreview")->toPlainText(), QLatin1String(text)); };
    };
    // The up arrow raises row 1 to 2 on Stock's Count, which previews "7", the same value as
    // choosing Stock, Count and row 2 by hand. Row 0 leaves the preview empty and OK off.
    const Case cases[] = {
        {"connection, column and row chosen with the mouse", textPage, Texts(TextField("001", "Item", "1")),
         {Choice("cmbActiveConnection", "Stock"), Choice("cmbColumns", "Count"), Type("txtRowIndex", "2")}, previews("7"), true,
         {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Count"}, {"KELBRIN COLUMN ROW", "2"}}},
        {"the row's up arrow", textPage, Texts(TextField("002", "Count", "1")), {Click("udRow/up")}, previews("7"), true,
         {{"KELBRIN COLUMN ROW", "2"}}},
        {"a row of 0 keeps OK off", textPage, Texts(TextField("002", "Count", "1")), {Type("txtRowIndex", "0")}, previews(""), false, {}},
        {"Clear, then a column", textPage, Texts(TextField("001", "Item", "1")),
         {Click("cmdClear"), Choice("cmbActiveConnection", "Prices"), Choice("cmbColumns", "Price"), Type("txtRowIndex", "1")},
         previews("1.50"), true, {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "001"}, {"KELBRIN COLUMN COLUMNNAME", "Price"}}},
        {"Clear alone", textPage, Texts(TextField("001", "Item", "1")), {Click("cmdClear")}, {}, true,
         {{"KELBRIN COLUMN TYPE", "0"}}},
        {"No preview", textPage, Texts(TextField("001", "Item", "1")), {Click("chkNoPreview")},
         [](QWidget& w) {
             // No preview disables the whole preview frame and also empties its text.
             EXPECT_FALSE(Control<QGroupBox>(w, "frmPreview")->isEnabled());
             EXPECT_EQ(Control<QPlainTextEdit>(w, "txtPreview")->toPlainText(), "");
         },
         true, {{"KELBRIN COLUMN TYPE", "2"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(ByHand, LinkedObjectPage)
{
    auto objectPage = Opener(&Neighbours::NewObjectFieldPropertyPage);
    // Only pics/C3.png exists as a file. Row 2 of Stock's Item names that file, while row 1 names
    // A17.png, which is not there.
    auto picture = [](PricesAndStockDeck& d) {
        d.MakePicture("pics/C3.png");
        return std::vector<std::shared_ptr<host::Shape>>{d.AddLinkedPicture("old.png")};
    };
    // label needs only the end of lblPreview to match, since the text before the file name is not
    // fixed here. olePreview must match exactly.
    auto label = [](const char* ends, const char* file) {
        return [ends, file](QWidget& w) {
            EXPECT_TRUE(Control<QLabel>(w, "lblPreview")->text().endsWith(QLatin1String(ends)))
                << Control<QLabel>(w, "lblPreview")->text().toStdString();
            EXPECT_EQ(Control<QLabel>(w, "olePreview")->text(), QLatin1String(file));
        };
    };
    // The last case expects folder and extension to be saved as present but empty, because
    // non-null "" values require the tags to exist.
    const Case cases[] = {
        {"an existing picture", objectPage, picture,
         {Choice("cmbActiveConnection", "Stock"), Choice("cmbColumns", "Item"), Type("txtRowIndex", "2"), Click("optFilename"),
          Type("txtFolder", "pics"), Type("txtExtension", "png")},
         [](QWidget& w) {
             EXPECT_TRUE(Control<QLabel>(w, "lblPreview")->text().endsWith("C3.png"));
             EXPECT_FALSE(Control<QLabel>(w, "olePreview")->pixmap().isNull());
         },
         true,
         {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Item"},
          {"KELBRIN COLUMN ROW", "2"}, {"KELBRIN COLUMN OBJECT FOLDER", "pics"}, {"KELBRIN COLUMN OBJECT EXTESION", "png"}}},
        {"a file that is not there", objectPage, picture,
         {Choice("cmbActiveConnection", "Stock"), Choice("cmbColumns", "Item"), Type("txtRowIndex", "1"), Click("optFilename"),
          Type("txtFolder", "pics"), Type("txtExtension", "png")},
         label("A17.png (not found)", "File not found:\nA17.png"), true, {{"KELBRIN COLUMN ROW", "1"}}},
        {"a row beyond the data, then 0", objectPage, picture,
         {Choice("cmbActiveConnection", "Stock"), Type("txtRowIndex", "9"), Type("txtRowIndex", "0")},
         [](QWidget& w) {
             EXPECT_EQ(Control<QLabel>(w, "lblPreview")->text(), "");
             EXPECT_TRUE(Control<QLabel>(w, "olePreview")->isHidden());
         },
         false, {}},
        {"the extension box opens with its option", objectPage, picture, {Click("optFolderFilename")},
         [](QWidget& w) {
             EXPECT_TRUE(Control<QLineEdit>(w, "txtExtension")->isEnabled());
             EXPECT_FALSE(Control<QLineEdit>(w, "txtFolder")->isEnabled());
             EXPECT_FALSE(Control<QPushButton>(w, "cmdBrowseFolder")->isEnabled());
         },
         true, {{"KELBRIN COLUMN OBJECT FOLDER", ""}, {"KELBRIN COLUMN OBJECT EXTESION", ""}}},
    };
    for (const Case& c : cases)
        Run(c);
}

// Where Tab goes on each page, and where Alt and each underlined letter go.
TEST_F(ByHand, TabAndTheUnderlinedLettersReachEveryControl)
{
    // Mnemonic pairs an Alt letter with the name of the control that must hold focus afterwards.
    struct Mnemonic {
        Qt::Key key;
        const char* focused;
    };
    struct Page {
        const char* what;
        std::function<std::shared_ptr<ModalWindow>(clsPresentation&)> open;
        std::function<std::vector<std::shared_ptr<host::Shape>>(PricesAndStockDeck&)> shapes;
        QStringList tabOrder;
        std::vector<Mnemonic> mnemonics;
    };
    auto picture = [](PricesAndStockDeck& d) {
        // The picture already carries type 3 with folder and extension tags, so the linked object
        // page opens with its folder and extension controls in use.
        return std::vector<std::shared_ptr<host::Shape>>{d.AddLinkedPicture("old.png", {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN OBJECT FOLDER", "pics"}, {"KELBRIN COLUMN OBJECT EXTESION", "png"}})};
    };
    const Page pages[] = {
        {"clock", Opener(&Neighbours::NewClockPropertyPage), Texts(Clock("Long Date")),
         {"lstDatetimeFormats", "chkNoPreview", "cmdClear", "cmdClose", "cmdCancel"},
         {{Qt::Key_V, "chkNoPreview"}, {Qt::Key_F, "lstDatetimeFormats"}}},
        {"text field", Opener(&Neighbours::NewTextFieldPropertyPage), Texts(TextField("001", "Item", "1")),
         {"cmbActiveConnection", "cmbColumns", "txtRowIndex", "chkNoPreview", "cmdClear", "cmdClose", "cmdCancel"},
         {{Qt::Key_U, "cmbColumns"}, {Qt::Key_R, "txtRowIndex"}, {Qt::Key_V, "chkNoPreview"}, {Qt::Key_N, "cmbActiveConnection"}}},
        {"linked object", Opener(&Neighbours::NewObjectFieldPropertyPage), picture,
         {"cmbActiveConnection", "cmbColumns", "txtRowIndex", "optFolderFilenameExtension", "txtFolder", "cmdBrowseFolder", "txtExtension",
          "chkNoPreview", "cmdClear", "cmdClose", "cmdCancel"},
         {{Qt::Key_U, "cmbColumns"}, {Qt::Key_R, "txtRowIndex"}, {Qt::Key_F, "txtFolder"}, {Qt::Key_E, "txtExtension"},
          {Qt::Key_A, "optFolderFilenameExtension"}, {Qt::Key_D, "optFolderFilename"}, {Qt::Key_X, "optFilenameExtension"},
          {Qt::Key_Y, "optFilename"}, {Qt::Key_V, "chkNoPreview"}, {Qt::Key_N, "cmbActiveConnection"}}},
        {"graph", Opener(&Neighbours::NewGraphPropertyPage), Charts(testsupport::Graph("001")),
         {"lstConnectionList", "cmdClear", "cmdClose", "cmdCancel"}, {{Qt::Key_N, "lstConnectionList"}}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.what);
        PricesAndStockDeck deck;
        deck.Select(p.shapes(deck));
        auto presentation = deck.Bind();
        auto page = p.open(*presentation);
        QWidget& w = Window(page);
        ASSERT_TRUE(testsupport::ShowActive(w));
        // TabOrder is compared as a whole list, so an extra, missing or reordered control fails
        // the page.
        EXPECT_EQ(testsupport::TabOrder(w), p.tabOrder);
        for (const Mnemonic& m : p.mnemonics) {
            // Each Alt key is sent from wherever the previous one left focus.
            QTest::keyClick(QApplication::focusWidget(), m.key, Qt::AltModifier);
            QWidget* focus = QApplication::focusWidget();
            // Qt's letter keys share their codes with ASCII capitals, so char(m.key) prints
            // "Alt+V" and so on.
            EXPECT_EQ(focus ? focus->objectName() : QString(), QLatin1String(m.focused)) << "Alt+" << char(m.key);
        }
        // Escape must close every page here, which also keeps the next page's deck from meeting an
        // open window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(w.isHidden());
    }
}

// Each page taken through with the keyboard alone.
TEST_F(ByHand, KeysAlone)
{
    // The first case goes from General Date through two formats down to Short Date, and Return
    // closes the page, so Run skips its own OK click. After Alt+C the page is still open, and Run
    // clicks OK.
    const Case cases[] = {
        {"clock: Alt+F, two formats down, Enter", Opener(&Neighbours::NewClockPropertyPage), Texts(Clock("General Date")),
         {Alt(Qt::Key_F), Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_Return)}, {}, true,
         {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Short Date"}}},
        {"clock: Alt+C clears, Enter", Opener(&Neighbours::NewClockPropertyPage), Texts(Clock("General Date")),
         {Alt(Qt::Key_C)}, {}, true, {{"KELBRIN COLUMN TYPE", "0"}}},
        {"text field: connection, column and row by their letters", Opener(&Neighbours::NewTextFieldPropertyPage),
         Texts(TextField("001", "Item", "1")),
         {Alt(Qt::Key_N), Key(Qt::Key_Down), Alt(Qt::Key_U), Key(Qt::Key_Down), Alt(Qt::Key_R), Key(Qt::Key_A, Qt::ControlModifier),
          Keys("1"), Key(Qt::Key_Up)},
         [](QWidget& w) {
             // In the text field case, Alt+N and Down give "Stock", and Alt+U and Down give
             // "Count". Alt+R, Ctrl+A and "1" set the row to 1, and Up raises it to 2, which
             // previews "7".
             EXPECT_EQ(Control<QComboBox>(w, "cmbActiveConnection")->currentText(), "Stock");
             EXPECT_EQ(Control<QComboBox>(w, "cmbColumns")->currentText(), "Count");
             EXPECT_EQ(Control<QPlainTextEdit>(w, "txtPreview")->toPlainText(), "7");
         },
         true, {{"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Count"}, {"KELBRIN COLUMN ROW", "2"}}},
        {"linked object: an option and its boxes by their letters", Opener(&Neighbours::NewObjectFieldPropertyPage),
         [](PricesAndStockDeck& d) {
             // Only pics/A17.png exists as a file. Alt+Y picks the option whose folder and
             // extension boxes Alt+F and Alt+E then fill, and the final Tab leaves the extension
             // box.
             d.MakePicture("pics/A17.png");
             return std::vector<std::shared_ptr<host::Shape>>{d.AddLinkedPicture("old.png")};
         },
         {Alt(Qt::Key_Y), Alt(Qt::Key_F), Keys("pics"), Alt(Qt::Key_E), Keys("png"), Key(Qt::Key_Tab)},
         [](QWidget& w) { EXPECT_FALSE(Control<QLabel>(w, "olePreview")->pixmap().isNull()); }, true,
         {{"KELBRIN COLUMN OBJECT FOLDER", "pics"}, {"KELBRIN COLUMN OBJECT EXTESION", "png"}}},
        {"graph: Alt+N, a connection down", Opener(&Neighbours::NewGraphPropertyPage), Charts({}),
         {Alt(Qt::Key_N), Key(Qt::Key_Down), Key(Qt::Key_Down)}, {}, true, {{"KELBRIN COLUMN TAG", "002"}}},
    };
    for (const Case& c : cases)
        Run(c);
}

// A page made larger by its user gives the room to its lists and its preview; it cannot be made
// smaller than its controls need.
TEST_F(ByHand, ListsAndPreviewGrowWithThePage)
{
    struct Page {
        const char* what;
        std::function<std::shared_ptr<ModalWindow>(clsPresentation&)> open;
        std::function<std::vector<std::shared_ptr<host::Shape>>(PricesAndStockDeck&)> shapes;
        QStringList growing;
    };
    const Page pages[] = {
        {"clock", Opener(&Neighbours::NewClockPropertyPage), Texts(Clock("Long Date")), {"lstDatetimeFormats", "txtPreview"}},
        {"text field", Opener(&Neighbours::NewTextFieldPropertyPage), Texts(TextField("001", "Item", "1")), {"txtPreview"}},
        {"linked object", Opener(&Neighbours::NewObjectFieldPropertyPage),
         [](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddLinkedPicture("old.png")}; },
         {"olePreview"}},
        {"graph", Opener(&Neighbours::NewGraphPropertyPage), Charts({}), {"lstConnectionList"}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.what);
        PricesAndStockDeck deck;
        deck.Select(p.shapes(deck));
        auto presentation = deck.Bind();
        auto page = p.open(*presentation);
        QWidget& w = Window(page);
        // show is used here without ShowActive, since only layout sizes are measured and no keys
        // are sent.
        w.show();
        QApplication::processEvents();
        std::map<QString, QSize> before;
        for (const QString& name : p.growing)
            before[name] = Control<QWidget>(w, name)->size();
        // A minimum size equal to the size hint means the page cannot be made smaller than its
        // layout needs.
        EXPECT_EQ(w.minimumSize(), w.minimumSizeHint());
        // Growing the page by 200 by 150 must make each listed control both wider and taller than
        // before.
        w.resize(w.size() + QSize(200, 150));
        QApplication::processEvents();
        for (const QString& name : p.growing) {
            const QSize after = Control<QWidget>(w, name)->size();
            EXPECT_GT(after.width(), before[name].width()) << name.toStdString();
            EXPECT_GT(after.height(), before[name].height()) << name.toStdString();
        }
        w.hide();
    }
}

// The row box shows the largest row its arrows reach, and the arrows stand right beside it.
TEST_F(ByHand, TheRowBoxHoldsNineDigitsWithItsArrowsBesideIt)
{
    using Open = std::function<std::shared_ptr<ModalWindow>(clsPresentation&)>;
    // Both pages share the row box and its arrows, so each one is opened over the same single
    // linked picture.
    for (const Open& open : {Open(Opener(&Neighbours::NewTextFieldPropertyPage)), Open(Opener(&Neighbours::NewObjectFieldPropertyPage))}) {
        PricesAndStockDeck deck;
        deck.Select({deck.AddLinkedPicture("old.png")});
        auto presentation = deck.Bind();
        auto page = open(*presentation);
        QWidget& w = Window(page);
        w.show();
        QApplication::processEvents();
        auto* box = Control<QLineEdit>(w, "txtRowIndex");
        auto* arrows = Control<QWidget>(w, "udRow");
        QStyleOptionFrame option;
        option.initFrom(box);
        // The style's content rect of the box, less its text margins, is the width left for text.
        // Nine 9s must fit in that width.
        const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
        EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(QStringLiteral("999999999")));
        const QRect b = box->geometry(), a = arrows->geometry();
        // QRect::right() is left + width - 1, so the arrows start at the first pixel after the
        // box, with no gap and no overlap.
        EXPECT_EQ(a.left(), b.right() + 1);
        EXPECT_EQ(a.top(), b.top());
        EXPECT_EQ(a.height(), b.height());
        w.hide();
    }
}
