// What the four shape pages share, driven through their controls as an author would: a choice made
// after Clear links the shapes again, Clear alone unlinks them, Cancel leaves the file as it was.
#include "LayoutCheck.h"
#include "PagesTestSupport.h"

#include "pages/combined/TextDateTimePage.h"
#include "platform/vb/Convert.h"

#include <functional>

using namespace grenlow;
using namespace pagetest;

namespace {

// Unlike the presentation tests' helper, this one writes no folder or extension tags.
Tags DataObject(const QString& connection, const QString& column, const QString& row)
{
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", connection}, {"KELBRIN COLUMN COLUMNNAME", column},
            {"KELBRIN COLUMN ROW", row}};
}

// Turns backslashes into slashes and cleans the path, so a link source compares equal however its
// separators were written.
QString Slashed(QString path)
{
    return QDir::cleanPath(path.replace('\\', '/'));
}

// Every non-empty cell of a chart's datasheet in its first rows and columns.
QStringList Sheet(host::Shape& chart)
{
    // Reads only rows 1 to 4 and columns 1 to 3, skipping null and empty cells, so an unlinked
    // chart yields an empty list.
    auto sheet = chart.OLEFormat()->Object()->Application()->DataSheet();
    QStringList cells;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) {
            const QVariant v = sheet->Cells(r, c)->Value();
            if (!v.isNull() && !v.toString().isEmpty())
                cells << v.toString();
        }
    return cells;
}

void Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // A fatal assertion in a helper returns from the helper only. The test goes on, but it is
    // already marked failed.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

void TypeRow(QWidget& w, const QString& text)
{
    auto* row = Control<QLineEdit>(w, "txtRowIndex");
    row->setText(text);
    // Moves focus off the row box, so the page handles the typed row as if the author had left the
    // box.
    LeaveFocus(row);
}

// One registered page: how the presentation object hands it over, the shape it links, what the
// author chooses after Clear and what OK must then have written.
struct PageCase {
    const char* page;
    std::function<std::shared_ptr<ModalWindow>(clsPresentation&)> open;
    std::function<std::shared_ptr<host::Shape>(PricesAndStockDeck&)> shape;
    std::function<void(QWidget&)> choose;
    // The tags OK must have written. The test checks only these names, so other tags on the shape
    // are allowed.
    std::map<QString, QString> linked;
    // What the shape shows once OK has written the new link, and once Clear and OK unlinked it.
    std::function<void(PricesAndStockDeck&, host::Shape&)> showsNewLink;
    std::function<void(PricesAndStockDeck&, host::Shape&)> showsNoLink;
};

class AllPages : public PageTest {
protected:
    const QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 30)};
    // A fixed clock lets the clock page's text be compared with FormatNamed at the same moment.
    vb::ScopedClock clock{now};

    std::vector<PageCase> Cases() const
    {
        const QDateTime at = now;
        // Wraps a page factory from Neighbours. It hands the page the presentation, and also the
        // connections when the page type has SetConnections.
        auto opener = [](auto create) {
            return [create](clsPresentation& p) -> std::shared_ptr<ModalWindow> {
                auto page = create();
                // Decided at compile time per page type, so a page without SetConnections still
                // compiles through the same opener.
                if constexpr (requires { page->SetConnections(p.Connections()); })
                    page->SetConnections(p.Connections());
                page->SetActivePresentation(p.shared_from_this());
                return page;
            };
        };
        // Traced expectations: row 3 of the clock formats is stored as Long Time. Stock, Count,
        // row 2 gives the text 7. Stock, Item, row 2 with folder pics and extension png links
        // pics/C3.png. Row 1 of the graph's connection list is connection 002.
        return {
            {"clock", opener(&Neighbours::NewClockPropertyPage),
             [](PricesAndStockDeck& d) { return d.AddText("x", Clock("Long Date")); },
             [](QWidget& w) { Control<QListWidget>(w, "lstDatetimeFormats")->setCurrentRow(3); },
             {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Long Time"}},
             [at](PricesAndStockDeck&, host::Shape& s) { EXPECT_EQ(s.TextFrame()->TextRange()->Text(), vb::FormatNamed(at, "Long Time")); },
             [](PricesAndStockDeck&, host::Shape& s) { EXPECT_EQ(s.TextFrame()->TextRange()->Text(), ""); }},
            {"text field", opener(&Neighbours::NewTextFieldPropertyPage),
             [](PricesAndStockDeck& d) { return d.AddText("A17", TextField("001", "Item", "1")); },
             [](QWidget& w) {
                 Choose(Control<QComboBox>(w, "cmbActiveConnection"), "Stock");
                 Choose(Control<QComboBox>(w, "cmbColumns"), "Count");
                 TypeRow(w, "2");
             },
             {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Count"},
              {"KELBRIN COLUMN ROW", "2"}},
             [](PricesAndStockDeck&, host::Shape& s) { EXPECT_EQ(s.TextFrame()->TextRange()->Text(), "7"); },
             [](PricesAndStockDeck&, host::Shape& s) { EXPECT_EQ(s.TextFrame()->TextRange()->Text(), ""); }},
            {"linked object", opener(&Neighbours::NewObjectFieldPropertyPage),
             [](PricesAndStockDeck& d) {
                 d.MakePicture("pics/C3.png");
                 return d.AddLinkedPicture("A17", DataObject("001", "Item", "1"));
             },
             [](QWidget& w) {
                 Choose(Control<QComboBox>(w, "cmbActiveConnection"), "Stock");
                 Choose(Control<QComboBox>(w, "cmbColumns"), "Item");
                 TypeRow(w, "2");
                 Control<QRadioButton>(w, "optFilename")->setChecked(true);
                 auto* folder = Control<QLineEdit>(w, "txtFolder");
                 folder->setText("pics");
                 LeaveFocus(folder);
                 auto* extension = Control<QLineEdit>(w, "txtExtension");
                 extension->setText("png");
                 LeaveFocus(extension);
             },
             {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "002"}, {"KELBRIN COLUMN COLUMNNAME", "Item"},
              {"KELBRIN COLUMN ROW", "2"}, {"KELBRIN COLUMN OBJECT FOLDER", "pics"},
              {"KELBRIN COLUMN OBJECT EXTESION", "png"}},
             [](PricesAndStockDeck& d, host::Shape& s) {
                 EXPECT_EQ(Slashed(s.LinkFormat()->SourceFullName()), Slashed(d.dir.file("pics/C3.png")));
             },
             [](PricesAndStockDeck& d, host::Shape& s) {
                 EXPECT_EQ(Slashed(s.LinkFormat()->SourceFullName()), Slashed(d.dir.file("A17")));
             }},
            {"graph", opener(&Neighbours::NewGraphPropertyPage),
             [](PricesAndStockDeck& d) { return d.AddChart(testsupport::Graph("001")); },
             [](QWidget& w) { Control<QListWidget>(w, "lstConnectionList")->setCurrentRow(1); },
             {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", "002"}},
             [](PricesAndStockDeck&, host::Shape& s) {
                 const QStringList cells = Sheet(s);
                 EXPECT_TRUE(cells.contains("Count") && cells.contains("C3")) << cells.join('|').toStdString();
             },
             [](PricesAndStockDeck&, host::Shape& s) { EXPECT_TRUE(Sheet(s).isEmpty()); }},
        };
    }
};

} // namespace

TEST_F(AllPages, ChoiceAfterClearWritesTheNewLinkAndClearAloneUnlinks)
{
    for (const PageCase& c : Cases()) {
        for (const bool chooseAgain : {true, false}) {
            SCOPED_TRACE(std::string(c.page) + (chooseAgain ? ", chosen again" : ", Clear alone"));
            PricesAndStockDeck deck;
            auto shape = c.shape(deck);
            deck.Select({shape});
            auto presentation = deck.Bind();
            auto page = c.open(*presentation);
            QWidget& w = Window(page);
            // Clear comes first in both passes, so every page is tested from a cleared link.
            Control<QPushButton>(w, "cmdClear")->click();
            if (chooseAgain)
                c.choose(w);
            auto* ok = Control<QPushButton>(w, "cmdClose");
            // OK has to stay enabled after Clear, with or without a new choice.
            ASSERT_TRUE(ok->isEnabled());
            ok->click();
            EXPECT_TRUE(w.isHidden());

            const auto tags = TagMap(*shape);
            if (chooseAgain) {
                for (const auto& [name, value] : c.linked) {
                    ASSERT_TRUE(tags.count(name)) << name.toStdString();
                    EXPECT_EQ(tags.at(name), value) << name.toStdString();
                }
                c.showsNewLink(deck, *shape);
            } else {
                // Clear alone marks the shape with column type 0 rather than removing its tags.
                EXPECT_EQ(tags.at("KELBRIN COLUMN TYPE"), "0");
                c.showsNoLink(deck, *shape);
            }
        }
    }
}

TEST_F(AllPages, CancelLeavesAPlainDeckByteForByte)
{
    using Launch = void (clsPresentation::*)();
    struct Case { const char* page; Launch launch; std::function<void(QWidget&)> change; };
    const Case cases[] = {
        {"clock", &clsPresentation::ShowClockProperties,
         [](QWidget& w) { Control<QListWidget>(w, "lstDatetimeFormats")->setCurrentRow(2); }},
        {"text field", &clsPresentation::ShowDataFieldProperties,
         [](QWidget& w) { Control<QPushButton>(w, "cmdClear")->click(); }},
        {"linked object", &clsPresentation::ShowDataObjectProperties,
         [](QWidget& w) { Control<QRadioButton>(w, "optFilename")->setChecked(true); }},
        {"graph", &clsPresentation::ShowGraphProperties, [](QWidget& w) { Control<QPushButton>(w, "cmdClear")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // A deck of the author's own, never touched by the add-in.
        QByteArray before;
        testsupport::TempDir dir;
        const QString file = dir.file("plain.pptx");
        {
            // The block ends this deck's lifetime before the file's bytes are read as the
            // reference.
            PricesAndStockDeck plain(false);
            plain.AddText("text");
            plain.AddLinkedPicture("p.png");
            plain.AddChart();
            plain.pres->SaveAs(file);
        }
        before = testsupport::ReadFile(file);
        ASSERT_FALSE(before.isEmpty());

        // The saved file is reopened in a fresh host, with all its shapes selected, before the
        // page is launched.
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(file);
        std::vector<std::shared_ptr<host::Shape>> shapes;
        auto slideShapes = pres->Slides()->Item(1)->Shapes();
        for (int i = 1; i <= slideShapes->Count(); ++i)
            shapes.push_back(slideShapes->Item(i));
        app->ActiveWindow()->SelectShapes(shapes);
        auto presentation = std::make_shared<clsPresentation>(std::make_shared<AddinSession>());
        presentation->SetActivePresentation(pres);

        bool shown = false;
        // The launch blocks in the page's modal loop. This zero-delay timer fires inside that
        // loop, makes the change and presses Cancel.
        QTimer::singleShot(0, [&] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(page, nullptr);
            shown = true;
            c.change(*page);
            page->findChild<QPushButton*>("cmdCancel")->click();
        });
        ((*presentation).*c.launch)();
        // Fails if the timer never found a modal page to drive.
        EXPECT_TRUE(shown);
        pres->Save();
        // After Cancel and Save, the file must be byte-for-byte what the author saved.
        EXPECT_TRUE(testsupport::ReadFile(file) == before);
    }
}

// Each page rendered offscreen over real data, as the author first sees it: no control is cut off
// or lies over another. The images are kept beside the test for a look by eye.
TEST_F(AllPages, ScreensShowEveryControlWhole)
{
    struct Case {
        const char* page;
        std::function<std::shared_ptr<ModalWindow>(clsPresentation&)> open;
        std::function<std::vector<std::shared_ptr<host::Shape>>(PricesAndStockDeck&)> shapes;
        std::function<void(QWidget&)> arrange;
    };
    auto opener = [](auto create) {
        return [create](clsPresentation& p) -> std::shared_ptr<ModalWindow> {
            auto page = create();
            if constexpr (requires { page->SetConnections(p.Connections()); })
                page->SetConnections(p.Connections());
            page->SetActivePresentation(p.shared_from_this());
            return page;
        };
    };
    // Builds frmTextFieldPropertyPage1 directly. When dateTime is set, it switches the page to its
    // date and time option before it is shown.
    auto combined = [](bool dateTime) {
        return [dateTime](clsPresentation& p) -> std::shared_ptr<ModalWindow> {
            auto page = std::make_shared<frmTextFieldPropertyPage1>();
            page->SetActivePresentation(p.shared_from_this());
            if (dateTime)
                Window(page).findChild<QRadioButton*>("optDateTime")->setChecked(true);
            return page;
        };
    };
    auto oneText = [](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddText("x", TextField("001", "Price", "1"))}; };
    const Case cases[] = {
        {"clock", opener(&Neighbours::NewClockPropertyPage),
         [](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddText("x", Clock("Long Date"))}; }, {}},
        {"text field", opener(&Neighbours::NewTextFieldPropertyPage), oneText, {}},
        {"linked object", opener(&Neighbours::NewObjectFieldPropertyPage),
         [](PricesAndStockDeck& d) {
             d.MakePicture("pics/A17.png");
             return std::vector<std::shared_ptr<host::Shape>>{d.AddLinkedPicture("p.png", DataObject("001", "Item", "1"))};
         },
         [](QWidget& w) {
             Control<QRadioButton>(w, "optFilename")->setChecked(true);
             Control<QLineEdit>(w, "txtFolder")->setText("pics");
             Control<QLineEdit>(w, "txtExtension")->setText("png");
             LeaveFocus(Control<QLineEdit>(w, "txtExtension"));
         }},
        {"graph", opener(&Neighbours::NewGraphPropertyPage),
         [](PricesAndStockDeck& d) { return std::vector<std::shared_ptr<host::Shape>>{d.AddChart(testsupport::Graph("002"))}; }, {}},
        {"combined, data connection", combined(false), oneText, {}},
        {"combined, date and time", combined(true), oneText, {}},
    };
    const QString screens = QDir::current().filePath("screens");
    QDir().mkpath(screens);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        PricesAndStockDeck deck;
        deck.Select(c.shapes(deck));
        auto presentation = deck.Bind();
        auto page = c.open(*presentation);
        QWidget& w = Window(page);
        if (c.arrange)
            c.arrange(w);
        w.show();
        // Processes pending events so the layout is settled before the window is grabbed.
        QApplication::processEvents();
        const QImage image = w.grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The file name is the case name with spaces turned into dashes and commas removed, so
        // "combined, date and time" becomes combined-date-and-time.png.
        image.save(QDir(screens).filePath(QString::fromLatin1(c.page).replace(' ', '-').remove(',') + ".png"));
        // Checked after the image is saved, so a failing layout still leaves its picture behind.
        ExpectNoClippingOrOverlap(w);
        w.hide();
    }
}
