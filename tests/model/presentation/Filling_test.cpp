#include "PresentationTestSupport.h"

#include "services/modGraph.h"

#include "platform/pptx/Package.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

using namespace grenlow;
using namespace prestest;

namespace {
class Filling : public PresentationTest {};

QString Datasheet(const std::shared_ptr<host::Shape>& chart, int rows, int columns)
{
    auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
    return CurrentDatasheetText(*sheet, rows, columns);
}
} // namespace

TEST_F(Filling, TextFieldsShowTheirValueOrOneBlankByDisplayType)
{
    struct Case {
        DisplayType displayType;
        QString column;
        QString row;
        QString expected;
    };
    const Case cases[] = {
        {DisplayType::Value, "Price", "1", "1,50"},
        {DisplayType::Value, "Price", "2", " "},      // empty value: one blank
        {DisplayType::Column, "Price", "1", "Price"},  // the column name
        {DisplayType::None, "Price", "1", " "},      // no display type in force shows nothing
        {DisplayTypeFromNumber(7), "Price", "1", " "},
    };
    for (const Case& c : cases) {
        LinkedShapesDeck deck;
        deck.session->CurrentDisplayType = c.displayType;
        deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
        auto shape = deck.AddText(1, "old", TextField("001", c.column, c.row));
        deck.Bind();
        EXPECT_EQ(TextOf(shape), c.expected) << DisplayTypeNumber(c.displayType) << " " << c.row.toStdString();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Filling, ClocksShowTheirTimeOrFormatName)
{
    struct Case {
        DisplayType displayType;
        bool expectFormatName;
        bool expectEmpty;
    };
    for (const Case& c : {Case{DisplayType::Value, false, false}, Case{DisplayType::Column, true, false}, Case{DisplayType::None, false, true}}) {
        LinkedShapesDeck deck;
        deck.session->CurrentDisplayType = c.displayType;
        auto clock = deck.AddText(1, "old", Clock("Long Date"));
        deck.Bind();
        if (c.expectFormatName)
            EXPECT_EQ(TextOf(clock), "Long Date");
        else if (c.expectEmpty)
            EXPECT_EQ(TextOf(clock), "");
        else
            EXPECT_FALSE(TextOf(clock).isEmpty() || TextOf(clock) == "old" || TextOf(clock) == "Long Date");
    }
}

TEST_F(Filling, ShapesOfMissingOrUnreadyConnectionsAreLeftAlone)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION002", "0\tGone\tnothing-here.txt\t-1\t");
    auto unknown = deck.AddText(1, "keep", TextField("003", "Price", "1"));
    auto shortNumber = deck.AddText(1, "keep", TextField("1", "Price", "1")); // "1" does not find "001"
    auto unready = deck.AddText(1, "keep", TextField("002", "Price", "1"));
    auto notLinked = deck.AddText(1, "plain", {{"KELBRIN COLUMN TYPE", "0"}, {"KELBRIN COLUMN TAG", "001"}});
    auto p = deck.Bind();
    EXPECT_EQ(p->Connections()->Count(), 2); // the unreadable one too (its failure was reported)
    for (const auto& shape : {unknown, shortNumber, unready})
        EXPECT_EQ(TextOf(shape), "keep");
    EXPECT_EQ(TextOf(notLinked), "plain");
}

TEST_F(Filling, AnUnchangedPresentationStaysUnchanged)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.Tag("KELBRIN CONNECTION002", deck.MakeShop());
    deck.AddText(1, "", TextField("001", "Price", "1"));
    deck.AddText(1, "", TextField("001", "Price", "2"));
    deck.AddLinkedPicture(1, "old.png", DataObject("002", "pic", "3", "pics", "png"));
    deck.MakePicture("pics/Plum.png");
    // Values with line breaks in either form or a character a deck cannot hold, and a chart whose
    // field names read as numbers.
    RunSql(deck.dir.file("more.db"), {"CREATE TABLE notes (body TEXT)",
                                       "INSERT INTO notes VALUES ('one' || char(13, 10) || 'two')",
                                       "INSERT INTO notes VALUES ('three' || char(10) || 'four')",
                                       "INSERT INTO notes VALUES ('x' || char(1) || 'y')",
                                       "CREATE TABLE sales (\"01\" TEXT, \"2024\" REAL)",
                                       "INSERT INTO sales VALUES ('Jan', 1.5)", "INSERT INTO sales VALUES ('Feb', 2)"});
    deck.Tag("KELBRIN CONNECTION003", "1\tMore\tProvider=SQLite;Data Source=more.db\tnotes\t*\t0\t");
    deck.Tag("KELBRIN CONNECTION004", "1\tSales\tProvider=SQLite;Data Source=more.db\tsales\t*\t0\t");
    std::vector<std::shared_ptr<host::Shape>> notes;
    for (const char* row : {"1", "2", "3"})
        notes.push_back(deck.AddText(1, "", TextField("003", "body", row)));
    auto chart = deck.AddChart(1, Graph("004"));
    auto p = deck.Bind();
    EXPECT_EQ(TextOf(notes[0]), "one\rtwo");
    EXPECT_EQ(TextOf(notes[1]), "three\rfour");
    EXPECT_EQ(TextOf(notes[2]), "xy");
    EXPECT_EQ(Datasheet(chart, 3, 2), "1\t2024\r\nJan\t1.5\r\nFeb\t2\r\n");

    deck.pres->SetSaved(true);
    p->FillValues();
    EXPECT_TRUE(deck.pres->Saved()) << "a second filling wrote something";
}

TEST_F(Filling, LinkedObjectsFollowTheirValueAndHideWhenItIsEmpty)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", deck.MakeShop());
    QDir(deck.dir.path()).mkdir("pics");
    deck.MakePicture("pics/Plum.png");
    auto plum = deck.AddLinkedPicture(1, "old.png", DataObject("001", "pic", "3", "pics", "png"));
    auto pear = deck.AddLinkedPicture(1, "old.png", DataObject("001", "pic", "2", "pics", "png"));
    deck.Bind();

    EXPECT_TRUE(plum->Visible());
    EXPECT_EQ(QDir::cleanPath(plum->LinkFormat()->SourceFullName()), QDir::cleanPath(deck.dir.file("pics/Plum.png")));
    EXPECT_FALSE(pear->Visible());
    EXPECT_EQ(pear->LinkFormat()->SourceFullName(), deck.dir.file("old.png")); // keeps its link
}

// Whether any part of the presentation, saved as a copy, holds exactly these bytes.
bool PackageHolds(const std::shared_ptr<host::Presentation>& pres, const QByteArray& bytes, const QString& copy)
{
    pres->SaveCopyAs(copy);
    const auto pkg = pptx::Package::Load(testsupport::ReadFile(copy), copy);
    for (const QString& part : pkg->PartNames())
        if (pkg->Read(part) == bytes)
            return true;
    return false;
}

QByteArray Png(const QColor& color, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(Filling, LinkedPicturesFollowTheirFilesInTheDeckBeingFilledOnly)
{
    // Two decks open in one host, each with a picture linked to (and kept from) its own pics/Plum.png.
    LinkedShapesDeck deck, other;
    std::shared_ptr<host::Shape> pictures[2];
    LinkedShapesDeck* decks[] = {&deck, &other};
    for (int i = 0; i < 2; ++i) {
        LinkedShapesDeck& d = *decks[i];
        d.Tag("KELBRIN CONNECTION001", d.MakeShop());
        testsupport::WriteFile(d.dir.file("pics/Plum.png"), Png(Qt::red, 4));
        pictures[i] = d.Slide(1)->Shapes()->AddPicture(d.dir.file("pics/Plum.png"), true, true, 10, 10, 40, 40);
        SetTags(*pictures[i]->Tags(), DataObject("001", "pic", "3", "pics", "png"));
    }
    other.Save();
    auto second = deck.app->Presentations()->Open(other.dir.file("deck.pptx")); // the active one now
    auto p = deck.Bind();
    auto mine = pictures[0];
    auto theirs = second->Slides()->Item(1)->Shapes()->Item(1);
    second->SetSaved(true);
    deck.pres->SetSaved(true);
    p->FillValues();
    EXPECT_TRUE(deck.pres->Saved()) << "an unchanged picture was loaded again";

    // Changed files: only the picture of the deck being filled is loaded again.
    const QByteArray blue = Png(Qt::blue, 8);
    testsupport::WriteFile(deck.dir.file("pics/Plum.png"), blue);
    testsupport::WriteFile(other.dir.file("pics/Plum.png"), blue);
    p->FillValues();
    EXPECT_TRUE(mine->Visible());
    EXPECT_TRUE(PackageHolds(deck.pres, blue, deck.dir.file("copy.pptx")));
    EXPECT_TRUE(second->Saved());
    EXPECT_FALSE(PackageHolds(second, blue, other.dir.file("copy.pptx")));

    // A missing file hides the picture, and it shows again once the file is back.
    QFile::remove(deck.dir.file("pics/Plum.png"));
    QFile::remove(other.dir.file("pics/Plum.png"));
    p->FillValues();
    EXPECT_FALSE(mine->Visible());
    EXPECT_TRUE(theirs->Visible());
    testsupport::WriteFile(deck.dir.file("pics/Plum.png"), blue);
    p->FillValues();
    EXPECT_TRUE(mine->Visible());

    // A file that is no picture counts as missing, and its bytes never enter the deck.
    const QByteArray key("-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
    testsupport::WriteFile(deck.dir.file("pics/Plum.png"), key);
    p->FillValues();
    EXPECT_FALSE(mine->Visible());
    EXPECT_FALSE(PackageHolds(deck.pres, key, deck.dir.file("copy.pptx")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Filling, LinkedObjectNamesAreCaseSensitive)
{
    // "apple" names pics/apple.png; a file pics/APPLE.png is another file on this system.
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", deck.MakeShop());
    QDir(deck.dir.path()).mkdir("pics");
    deck.MakePicture("pics/APPLE.png");
    auto shape = deck.AddLinkedPicture(1, "pics/APPLE.png", DataObject("001", "pic", "1", "pics", "png"));
    deck.MakePicture("pics/apple.png");
    deck.Bind();
    EXPECT_EQ(QDir::cleanPath(shape->LinkFormat()->SourceFullName()), QDir::cleanPath(deck.dir.file("pics/apple.png")));
}

TEST_F(Filling, GraphsShowAllRowsOrTheFirstOnScrollingSlides)
{
    LinkedShapesDeck deck(2);
    deck.Tag("KELBRIN CONNECTION001", deck.MakeShop());
    deck.Slide(2)->Tags()->Add("KELBRIN SCROLLSTEP1", "True\t1\t1000");
    auto all = deck.AddChart(1, Graph("001"));
    auto first = deck.AddChart(2, Graph("001"));
    all->SetVisible(false);
    first->SetVisible(false);
    deck.Bind();

    EXPECT_EQ(Datasheet(all, 4, 3), "name\tprice\tpic\r\nApple\t0.5\tapple\r\nPear\t0.75\t\r\nPlum\t1.25\tPlum\r\n");
    EXPECT_TRUE(Datasheet(first, 3, 3).startsWith("name\tprice\tpic\r\nApple\t0.5\tapple\r\n"));
    EXPECT_FALSE(Datasheet(first, 3, 3).contains("Pear"));
    EXPECT_TRUE(all->Visible());
    EXPECT_TRUE(first->Visible());
}

TEST_F(Filling, RequeryReadsEverySourceAgain)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", deck.MakeShop());
    auto shape = deck.AddText(1, "", TextField("001", "name", "1"));
    auto p = deck.Bind();
    RunSql(deck.dir.file("shop.db"), {"UPDATE items SET name = 'Quince' WHERE name = 'Apple'"});
    p->FillValues(false);
    EXPECT_EQ(TextOf(shape), "Apple");
    p->FillValues(true);
    EXPECT_EQ(TextOf(shape), "Quince");
}

TEST_F(Filling, SettingTheDisplayTypeRefillsWithIt)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    auto shape = deck.AddText(1, "", TextField("001", "Price", "1"));
    auto p = deck.Bind();
    p->SetDisplayTypeValue(DisplayType::Column);
    EXPECT_EQ(p->DisplayType(), DisplayType::Column);
    EXPECT_EQ(deck.session->CurrentDisplayType, DisplayType::Column);
    EXPECT_EQ(TextOf(shape), "Price");
}

TEST_F(Filling, CancelSilencesTheRestOfThatFilling)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    std::vector<std::shared_ptr<host::Shape>> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.push_back(deck.AddText(1, "old", TextField("001", "Nope", "1")));
    boxes.Answer(shell::vbOK);
    boxes.Answer(shell::vbCancel);
    auto p = deck.Bind();

    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_TRUE(box.text.startsWith("Error while filling values. \r\n")) << box.text.toStdString();
        EXPECT_EQ(box.style, shell::vbOKCancel | shell::vbExclamation);
        EXPECT_EQ(box.title, ProductTitle());
    }
    for (const auto& shape : shapes)
        EXPECT_EQ(TextOf(shape), " "); // a failed lookup writes one blank

    // The next filling asks again.
    p->FillValues();
    EXPECT_EQ(boxes.Boxes().size(), 5u);
}

TEST_F(Filling, DuringAShowEveryFailureIsLogged)
{
    LinkedShapesDeck deck;
    deck.Tag("KELBRIN CONNECTION001", PricesConnectionTag());
    deck.AddText(1, "old", TextField("001", "Nope", "1"));
    deck.AddText(1, "old", TextField("001", "Nope", "2"));
    auto p = deck.Bind();
    const size_t before = boxes.Boxes().size();
    deck.session->InSlideShow = true;
    p->FillValues();
    EXPECT_EQ(boxes.Boxes().size(), before);
    int logged = 0;
    for (const QString& line : ErrorLogLines())
        logged += line.contains(QStringLiteral("(%1-").arg(vb::OwnError(17))) ? 1 : 0;
    EXPECT_EQ(logged, 2);
}
