// Short sequences after which the open deck and the deck saved and opened again used to disagree:
// slides deleted while others link to them, tag names outside plain ASCII or made of control
// characters, a chart's datasheet kept after the chart went, a link's update mode, a slide
// duplicated while a save's temporary changes are open.
#include "PackageCheck.h"
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// Owns a temporary directory, an application and one of its presentations. Members are built in
// declaration order, so `app` exists before either constructor's `pres` initializer calls it. On
// destruction `pres` goes first and `dir` last.
struct Deck {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<pptx::PresentationImpl> pres;

    // Adds a new presentation. `dynamic_pointer_cast` leaves `pres` null if the returned object is
    // not a `PresentationImpl`.
    Deck() : pres(std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false))) {}
    // Opens an existing file with all three flags false. `SaveAndOpen` differs only in passing
    // true as the first of them.
    explicit Deck(const QString& path)
        : pres(std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Open(path, false, false, false)))
    {
    }
    pptx::Package& pkg() { return pres->Pkg(); }
    QString file(const QString& name) const { return dir.file(name); }
    // Saves under `name` and opens the file in a second presentation of the same application.
    std::shared_ptr<pptx::PresentationImpl> SaveAndOpen(const QString& name)
    {
        pres->SaveAs(file(name));
        // `EXPECT` rather than `ASSERT`, so the file is still opened and the test can go on to
        // compare contents after a package fault is reported.
        EXPECT_EQ(QStringList(), NewPackageFaults(file(name)));
        return std::dynamic_pointer_cast<pptx::PresentationImpl>(
            app->Presentations()->Open(file(name), true, false, false));
    }
    // Both indexes go straight to `Item`, which these tests use counting from 1.
    std::shared_ptr<host::Shape> Shape(int slide, int shape) { return pres->Slides()->Item(slide)->Shapes()->Item(shape); }
};

// Each box gets the same position and size, so several boxes on one slide overlap. The shape is
// returned so callers can reach its tags or link settings.
std::shared_ptr<host::Shape> AddBox(host::Slide& slide, const QString& text)
{
    auto box = slide.Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
    box->TextFrame()->TextRange()->SetText(text);
    return box;
}

QString Text(const std::shared_ptr<host::Shape>& shape) { return shape->TextFrame()->TextRange()->Text(); }

TEST(SaveAgreement, DeletingASlideOthersLinkToLeavesTheirHyperlinksWithoutATarget)
{
    Deck d;
    // Slide `i` is added at position `i`, so slide `i` holds the box reading "Slide i".
    for (int i = 1; i <= 3; ++i)
        AddBox(*d.pres->Slides()->Add(i, host::ppLayoutBlank), QStringLiteral("Slide %1").arg(i));
    // The test relies on the parts being named after the order in which the slides were added.
    const QString first = QStringLiteral("ppt/slides/slide1.xml"), second = QStringLiteral("ppt/slides/slide2.xml"),
                  third = QStringLiteral("ppt/slides/slide3.xml");
    // Slides 3 and 1 both link to slide 2, the one deleted later.
    LinkToSlide(d.pkg(), third, second);
    LinkToSlide(d.pkg(), first, second);
    // A custom show of slides 2 and 3, which names them by the presentation's relationships.
    pugi::xml_node pres = d.pres->PresentationNode();
    pugi::xml_node show = pptx::InsertChild(pres, "p:custShowLst").append_child("p:custShow");
    show.append_attribute("name") = "Short";
    show.append_attribute("id") = "0";
    pugi::xml_node list = show.append_child("p:sldLst");
    // Each entry's `r:id` is the presentation's relationship id for that slide part. Deleting
    // slide 2 therefore touches this list as well as the hyperlinks.
    for (const QString& part : {second, third})
        list.append_child("p:sld").append_attribute("r:id") = pptx::Utf8(d.pkg().RelIdOf(d.pres->MainPart(), part)).c_str();
    d.pkg().Touch(d.pres->MainPart());
    d.pres->SaveAs(d.file(QStringLiteral("linked.pptx")));

    // The deletion happens on a deck loaded from the file, not on the one whose XML was edited
    // directly.
    Deck again(d.file(QStringLiteral("linked.pptx")));
    again.pres->Slides()->Item(2)->Delete();
    auto saved = again.SaveAndOpen(QStringLiteral("deleted.pptx"));
    ASSERT_EQ(2, saved->Slides()->Count());
    for (int slide : {1, 2}) {
        auto box = saved->Slides()->Item(slide)->Shapes()->Item(1);
        // After deleting the second slide, position 2 holds the former third, so the expected
        // texts are "Slide 1" and "Slide 3".
        EXPECT_EQ(QStringLiteral("Slide %1").arg(slide == 1 ? 1 : 3), Text(box));
        // The hyperlink stays, pointing nowhere and jumping nowhere.
        pugi::xml_node link = pptx::Descendant(pptx::Root(saved->Pkg().Xml(slide == 1 ? first : third)), "hlinkClick");
        ASSERT_TRUE(link);
        EXPECT_STREQ("", pptx::RelAttr(link, "id").value());
        EXPECT_FALSE(link.attribute("action"));
        EXPECT_TRUE(saved->Pkg().RelatedParts(slide == 1 ? first : third, QLatin1String(pptx::reltype::Slide)).isEmpty());
    }
    // The custom show listed two slides; only the entry for the third slide may remain.
    const std::vector<pugi::xml_node> shown = pptx::Descendants(saved->PresentationNode(), "sld");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(third, saved->Pkg().RelPart(saved->MainPart(), pptx::AttrStr(shown[0], "r:id")));
}

// The deck of another program where a slide links to another one.
TEST(SaveAgreement, DeletingALinkedSlideOfARealDeck)
{
    QString deck;
    // The deck is found by file name suffix; if several paths match, the last one wins.
    for (const QString& path : CorpusDecks())
        if (path.endsWith(QLatin1String("pp-preset-and-custom-shapes.pptx")))
            deck = path;
    if (deck.isEmpty())
        GTEST_SKIP() << "the corpus of decks is not there";
    // The untouched deck's faults are passed below as a second argument, so the saved file is
    // checked against that list.
    const QStringList before = NewPackageFaults(deck);
    Deck d(deck);
    // The count before deleting, used to expect one slide fewer after reopening.
    const int slides = d.pres->Slides()->Count();
    d.pres->Slides()->Item(2)->Delete();
    const QString path = d.file(QStringLiteral("saved.pptx"));
    d.pres->SaveAs(path);
    EXPECT_EQ(QStringList(), NewPackageFaults(path, before));
    Deck again(path);
    EXPECT_EQ(slides - 1, again.pres->Slides()->Count());
}

TEST(SaveAgreement, TagNamesAreFoundAsTheyAreStoredBeforeAndAfterSaving)
{
    // `added` is the name given to `Add`, `other` another spelling that must find the same tag,
    // and `stored` what `Name(1)` returns. For example, "straße" is stored as "STRASSE", so a
    // lookup by "STRASSE" finds it, and the ligature in "ﬁle" gives "FILE", found by "File".
    struct Case {
        QString added, other, stored;
    };
    const Case cases[] = {
        {QStringLiteral("straße"), QStringLiteral("STRASSE"), QStringLiteral("STRASSE")},
        {QStringLiteral("\uFB01le"), QStringLiteral("File"), QStringLiteral("FILE")}, // the "fi" ligature
        {QStringLiteral("na\x01me"), QStringLiteral("NAME"), QStringLiteral("NAME")},
        {QStringLiteral("Kelbrin x"), QStringLiteral("KELBRIN X"), QStringLiteral("KELBRIN X")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Deck d;
        auto slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
        // The same case runs on three holders with no tags yet: the presentation, the slide and a
        // new box. That is why `Name(1)` is the added tag each time.
        for (const auto& tags : {d.pres->Tags(), slide->Tags(), AddBox(*slide, QStringLiteral("x"))->Tags()}) {
            tags->Add(c.added, QStringLiteral("v"));
            EXPECT_EQ(c.stored, tags->Name(1));
            EXPECT_EQ(QStringLiteral("v"), tags->Item(c.added));
            EXPECT_EQ(QStringLiteral("v"), tags->Item(c.other));
        }
        auto saved = d.SaveAndOpen(QStringLiteral("tags.pptx"));
        auto savedSlide = saved->Slides()->Item(1);
        // After saving and reopening, both spellings must still reach the value.
        for (const auto& tags : {saved->Tags(), savedSlide->Tags(), savedSlide->Shapes()->Item(1)->Tags()}) {
            EXPECT_EQ(QStringLiteral("v"), tags->Item(c.added));
            EXPECT_EQ(QStringLiteral("v"), tags->Item(c.other));
        }
        // Added again after opening: the same tag, not a second one.
        Deck again(d.file(QStringLiteral("tags.pptx")));
        auto tags = again.pres->Tags();
        // Adding the same name again to the reopened deck replaces the value: `Count` stays 1, the
        // other spelling reads "w", and deleting by that spelling empties the list.
        tags->Add(c.added, QStringLiteral("w"));
        EXPECT_EQ(1, tags->Count());
        EXPECT_EQ(QStringLiteral("w"), tags->Item(c.other));
        tags->Delete(c.other);
        EXPECT_EQ(0, tags->Count());
    }
}

TEST(SaveAgreement, ATagNameOfControlCharactersOnlyIsRefused)
{
    Deck d;
    auto slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
    // Names made only of control characters, or of control characters and spaces. Each must throw
    // from `Tags.Add` and leave no tag behind.
    for (const QString& name : {QStringLiteral("\x01\x02"), QStringLiteral("\x1F \x0B"), QStringLiteral(" \x02")}) {
        for (const auto& tags : {d.pres->Tags(), slide->Tags()}) {
            try {
                tags->Add(name, QStringLiteral("v"));
                ADD_FAILURE() << "a name of control characters was taken";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(QStringLiteral("Tags.Add"), e.Source());
                EXPECT_TRUE(e.Description().contains(QLatin1String("control characters"))) << e.Description().toStdString();
            }
            EXPECT_EQ(0, tags->Count());
        }
    }
    // A normal tag added afterwards is the only one the saved deck holds, so the refused names
    // left nothing in the file.
    d.pres->Tags()->Add(QStringLiteral("KEPT"), QStringLiteral("1"));
    auto saved = d.SaveAndOpen(QStringLiteral("refused.pptx"));
    EXPECT_EQ(1, saved->Tags()->Count());
}

TEST(SaveAgreement, AChartsDatasheetKeptAfterTheChartWentLetsEveryLaterSaveWork)
{
    Deck d;
    auto slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
    auto chart = slide->Shapes()->AddOLEObject(10, 10, 300, 200, QStringLiteral("MSGraph.Chart.8"));
    // The datasheet handle is kept while the chart it belongs to is deleted two lines below.
    auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
    sheet->Cells(2, 2)->SetValue(5.0);
    chart->Delete();
    AddBox(*slide, QStringLiteral("after"));
    d.pres->SaveAs(d.file(QStringLiteral("first.pptx")));
    // Writing through the kept handle now throws, and releasing it afterwards must not disturb the
    // later saves.
    EXPECT_THROW(sheet->Cells(2, 2)->SetValue(6.0), vb::VbError); // the chart is gone
    sheet.reset();
    for (const char* name : {"second.pptx", "third.pptx"}) {
        // With the chart gone, shape 1 is the "after" box. Each further save writes its own file
        // name into it and checks it after reopening.
        d.Shape(1, 1)->TextFrame()->TextRange()->SetText(QString::fromLatin1(name));
        auto saved = d.SaveAndOpen(QString::fromLatin1(name));
        EXPECT_EQ(QString::fromLatin1(name), Text(saved->Slides()->Item(1)->Shapes()->Item(1)));
    }
}

TEST(SaveAgreement, ALinkedPicturesUpdateModeOutlivesItsObjects)
{
    Deck d;
    const QString png = d.file(QStringLiteral("p.png"));
    // A 4×4 image written into the temporary directory so `AddPicture` has a file to use.
    QImage(4, 4, QImage::Format_RGB32).save(png);
    auto slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
    AddBox(*slide, QStringLiteral("before"));
    slide->Shapes()->AddPicture(png, true, false, 0, 0)->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionAutomatic);
    slide->Shapes()->AddPicture(png, true, false, 0, 0); // stays manual
    // Shape 1 is the box, shape 2 the automatic picture, shape 3 the manual one.
    EXPECT_EQ(host::ppUpdateOptionAutomatic, d.Shape(1, 2)->LinkFormat()->AutoUpdate());
    EXPECT_EQ(host::ppUpdateOptionManual, d.Shape(1, 3)->LinkFormat()->AutoUpdate());
    // Moved in the z-order, and on a duplicate of the slide.
    d.Shape(1, 1)->ZOrder(host::msoBringToFront);
    auto copy = slide->Duplicate();
    for (int index : {1, 2}) {
        EXPECT_EQ(host::ppUpdateOptionAutomatic, d.Shape(index, 1)->LinkFormat()->AutoUpdate());
        EXPECT_EQ(host::ppUpdateOptionManual, d.Shape(index, 2)->LinkFormat()->AutoUpdate());
    }
    // A new picture where a deleted one was is manual again.
    d.Shape(2, 1)->Delete();
    EXPECT_EQ(host::ppUpdateOptionManual,
              copy->Shapes()->AddPicture(png, true, false, 0, 0)->LinkFormat()->AutoUpdate());
}

TEST(SaveAgreement, ASlideDuplicatedDuringASavesTemporaryChangesGetsTheRealTextAfterwards)
{
    Deck d;
    auto slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
    // Two paragraphs, separated by `\r`.
    auto value = AddBox(*slide, QStringLiteral("Real\rvalue"));
    auto hidden = AddBox(*slide, QStringLiteral("shown"));
    AddBox(*slide, QStringLiteral("plain"));
    // Gives the deck a file name, so the `Save()` below writes to `deck.pptx`.
    d.pres->SaveAs(d.file(QStringLiteral("deck.pptx")));

    d.pres->BeginTemporaryChanges();
    value->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
    hidden->SetVisible(false);
    // The duplicate is made after the blank text and the hidden box, so it copies the temporary
    // state.
    slide->Duplicate();
    d.pres->Save();
    d.pres->EndTemporaryChanges();

    // Creating the slide is not taken back: both slides remain after `EndTemporaryChanges`.
    ASSERT_EQ(2, d.pres->Slides()->Count());
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        // The duplicate, made during the temporary changes, gets the original text and visibility
        // back just as the source slide does.
        EXPECT_EQ(QStringLiteral("Real\rvalue"), Text(d.Shape(index, 1)));
        EXPECT_TRUE(d.Shape(index, 2)->Visible());
        EXPECT_EQ(QStringLiteral("plain"), Text(d.Shape(index, 3)));
    }
    // The save holds the changes on both.
    Deck saved(d.file(QStringLiteral("deck.pptx")));
    // The file holds the temporary blank text and the hidden box on both slides.
    for (int index : {1, 2}) {
        EXPECT_EQ(QStringLiteral(" "), Text(saved.Shape(index, 1)));
        EXPECT_FALSE(saved.Shape(index, 2)->Visible());
    }
    EXPECT_EQ(QStringList(), NewPackageFaults(d.file(QStringLiteral("deck.pptx"))));
}

} // namespace
