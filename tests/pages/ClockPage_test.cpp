#include "PagesTestSupport.h"

#include "model/clsPresentation.h"
#include "platform/vb/Convert.h"

using namespace grenlow;
using namespace pagetest;

namespace {

class ClockPage : public PageTest {
protected:
    QWidget& Open(Deck& deck)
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
    QString Selected() const
    {
        const int row = list->currentRow();
        return row >= 0 && list->item(row)->isSelected() ? list->item(row)->text() : QString();
    }

    // The clock stands still: samples, preview and texts are made from one moment.
    const QDateTime now{QDate(2024, 3, 9), QTime(14, 5, 30)};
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
    Deck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    QWidget& w = Open(deck);
    EXPECT_EQ(w.windowTitle(), "Clock shape property page");
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(3)->text(), vb::FormatNamed(now, "Long Time"));
    EXPECT_EQ(list->item(4)->text(), "14:05");
    EXPECT_EQ(Selected(), list->item(0)->text());
    EXPECT_EQ(preview->toPlainText(), vb::FormatNamed(now, "General Date"));
    EXPECT_TRUE(ok->isEnabled());

    list->setCurrentRow(4);
    EXPECT_EQ(preview->toPlainText(), "14:05");
    ok->click();
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*shape).at("KELBRIN COLUMN DATE FORMAT"), "Short Time");
    EXPECT_EQ(TextOf(shape), "14:05");
}

TEST_F(ClockPage, OpensOnTheShapesCommonFormat)
{
    struct Case { const char* what; bool connections; std::vector<QString> formats; QString kept; };
    const Case cases[] = {
        // A clock needs no connection: its format is shown with or without one.
        {"one clock", true, {"Long Time"}, "Long Time"},
        {"one clock, no connection", false, {"Long Time"}, "Long Time"},
        {"two formats", true, {"Long Time", "Short Date"}, "General Date"},
        {"unknown spelling", true, {"long time"}, "General Date"},
    };
    for (const Case& c : cases) {
        Deck deck(c.connections);
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (const QString& f : c.formats)
            shapes.push_back(deck.AddText("x", Clock(f)));
        deck.Select(shapes);
        Open(deck);
        EXPECT_EQ(Selected(), vb::FormatNamed(now, c.kept)) << c.what;
        ok->click();
        for (const auto& s : shapes)
            EXPECT_EQ(TagMap(*s).at("KELBRIN COLUMN DATE FORMAT"), c.kept) << c.what;
    }
}

TEST_F(ClockPage, DisplayTypeDecidesTheText)
{
    struct Case { int displayType; QString text; };
    const Case cases[] = {{1, vb::FormatNamed(now, "Long Date")}, {3, "Long Date"}, {2, "[n/a]"}, {6, "[n/a]"}};
    for (const Case& c : cases) {
        Deck deck;
        auto shape = deck.AddText("x", Clock("Long Date"));
        deck.Select({shape});
        Open(deck);
        CurrentDisplayType = c.displayType;
        ok->click();
        EXPECT_EQ(TextOf(shape), c.text) << c.displayType;
        CurrentDisplayType = 1;
    }
}

TEST_F(ClockPage, ClearThenOkUnlinksAndEmptiesTexts)
{
    Deck deck;
    auto text = deck.AddText("x", Clock("Long Date"));
    auto picture = deck.AddLinkedPicture("p.png");
    deck.Select({text, picture});
    Open(deck);
    const QString before = preview->toPlainText();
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
    Deck deck;
    auto text = deck.AddText("x");
    auto picture = deck.AddLinkedPicture("p.png");
    deck.Select({text, picture});
    Open(deck);
    ok->click();
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN TYPE"), "1");
    EXPECT_EQ(TagMap(*picture).at("KELBRIN COLUMN DATE FORMAT"), "General Date");
    EXPECT_EQ(TextOf(text), vb::FormatNamed(now, "General Date"));
}

TEST_F(ClockPage, CancelWritesNoShapeButTheLauncherMarksThePresentation)
{
    Deck deck(false);
    auto shape = deck.AddText("x");
    deck.Select({shape});
    auto bound = deck.Bind();
    QTimer::singleShot(0, [] {
        auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(page, nullptr);
        page->findChild<QListWidget*>("lstDatetimeFormats")->setCurrentRow(2);
        page->findChild<QCheckBox*>("chkNoPreview")->setChecked(true);
        page->findChild<QPushButton*>("cmdCancel")->click();
    });
    bound->ShowClockProperties();
    EXPECT_TRUE(TagMap(*shape).empty());
    EXPECT_EQ(TextOf(shape), "x");
    EXPECT_FALSE(NoPreview);
    EXPECT_EQ(deck.pres->Tags()->Item("KELBRIN VERSION"), "1");
}

TEST_F(ClockPage, SamplesKeepTheirMomentWhilePreviewAndTextsFollowTheClock)
{
    Deck deck;
    auto shape = deck.AddText("x");
    deck.Select({shape});
    Open(deck);
    clock.Advance(24 * 3600 * 1000);
    list->setCurrentRow(2);
    EXPECT_EQ(list->item(2)->text(), vb::FormatNamed(now, "Short Date"));
    EXPECT_EQ(preview->toPlainText(), vb::FormatNamed(now.addDays(1), "Short Date"));
    ok->click();
    EXPECT_EQ(TextOf(shape), vb::FormatNamed(now.addDays(1), "Short Date"));
}
