// Temporary changes: texts and visibility changed for one save go into the file, and the open
// presentation holds afterwards the very markup it held before, whether the save worked or not.
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

const QString kSlide = QStringLiteral("ppt/slides/slide1.xml");
// Two paragraphs, the second with a line break.
const QString kValues = QStringLiteral("Apple\rPear\x0BPlum");

// One slide of named text boxes (a multi-line one, a number, an empty one, one that stays) and a
// linked picture, saved as deck.pptx.
struct NamedBoxesDeck {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<pptx::PresentationImpl> pres =
        std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
    std::shared_ptr<host::Shape> text, twice, empty, picture, shown;

    NamedBoxesDeck()
    {
        auto shapes = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
        auto box = [&](const QString& name, const QString& value) {
            auto s = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
            s->SetName(name);
            if (!value.isEmpty())
                s->TextFrame()->TextRange()->SetText(value);
            return s;
        };
        text = box(QStringLiteral("Text"), kValues);
        twice = box(QStringLiteral("Twice"), QStringLiteral("1,50"));
        empty = box(QStringLiteral("Empty"), QString());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(dir.file(QStringLiteral("a.png")), "PNG"));
        picture = shapes->AddPicture(dir.file(QStringLiteral("a.png")), true, false, 10, 60, 40, 40);
        shown = box(QStringLiteral("Shown"), QStringLiteral("stays"));
        pres->SaveAs(dir.file(QStringLiteral("deck.pptx")));
    }
    QByteArray Slide() { return pres->Pkg().Read(kSlide); }

    // What a save preparation does: blanks, a text written twice, a new text, hidden shapes.
    void Prepare()
    {
        text->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
        twice->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
        twice->TextFrame()->TextRange()->SetText(QStringLiteral("x"));
        empty->TextFrame()->TextRange()->SetText(QStringLiteral("new"));
        picture->SetVisible(false);
        shown->SetVisible(false);
        shown->SetVisible(false);
    }
};

QString TextIn(SavedPackage& saved, const char* name)
{
    for (pugi::xml_node sp : pptx::Children(pptx::Child(pptx::Child(saved.Root(kSlide), "cSld"), "spTree"), "sp"))
        if (pptx::AttrStr(pptx::Child(pptx::Child(sp, "nvSpPr"), "cNvPr"), "name") == QLatin1String(name)) {
            QStringList paras;
            for (pugi::xml_node p : pptx::Children(pptx::Child(sp, "txBody"), "p"))
                paras << QString::fromUtf8(pptx::Child(pptx::Child(p, "r"), "t").text().get());
            return paras.join(u'|');
        }
    return QStringLiteral("<none>");
}

TEST(TemporaryChanges, TheSaveHoldsThemAndTheDeckHoldsItsMarkupAgain)
{
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "SaveAs" : "Save");
        NamedBoxesDeck d;
        const QByteArray before = d.Slide();
        d.pres->SetSaved(false);
        const QString target = d.dir.file(saveAs ? QStringLiteral("other.pptx") : QStringLiteral("deck.pptx"));
        {
            host::TemporaryChanges temporary(*d.pres);
            d.Prepare();
            EXPECT_EQ(d.text->TextFrame()->TextRange()->Text(), QStringLiteral(" "));
            EXPECT_FALSE(d.picture->Visible());
            if (saveAs)
                d.pres->SaveAs(target);
            else
                d.pres->Save();
        }
        EXPECT_EQ(d.Slide(), before);
        EXPECT_EQ(d.text->TextFrame()->TextRange()->Text(), kValues);
        EXPECT_EQ(d.empty->TextFrame()->TextRange()->Text(), QString());
        EXPECT_TRUE(d.picture->Visible());
        EXPECT_TRUE(d.shown->Visible());
        EXPECT_TRUE(d.pres->Saved()); // as the save left it

        SavedPackage saved(target);
        EXPECT_FALSE(saved.Text(kSlide).contains(QLatin1String(pptx::kSetAside)));
        EXPECT_EQ(TextIn(saved, "Text"), QStringLiteral(" "));
        EXPECT_EQ(TextIn(saved, "Twice"), QStringLiteral("x"));
        EXPECT_EQ(TextIn(saved, "Empty"), QStringLiteral("new"));
        EXPECT_EQ(TextIn(saved, "Shown"), QStringLiteral("stays"));
        auto reader = pptx::ApplicationImpl::Create()->Presentations()->Open(target);
        auto shapes = reader->Slides()->Item(1)->Shapes();
        EXPECT_FALSE(shapes->Item(4)->Visible());
        EXPECT_FALSE(shapes->Item(5)->Visible());
        EXPECT_TRUE(shapes->Item(1)->Visible());

        // The deck saves again as it was before the changes.
        d.pres->SaveCopyAs(d.dir.file(QStringLiteral("again.pptx")), 11, -2);
        SavedPackage again(d.dir.file(QStringLiteral("again.pptx")));
        EXPECT_EQ(again.pkg->Read(kSlide), before);
    }
}

TEST(TemporaryChanges, AFailedSaveLeavesTheDeckAndTheTargetAsTheyWere)
{
    for (const bool savedBefore : {false, true}) {
        NamedBoxesDeck d;
        const QString target = d.dir.file(QStringLiteral("other.pptx"));
        testsupport::WriteFile(target, "old bytes");
        const QByteArray before = d.Slide();
        d.pres->SetSaved(savedBefore);
        {
            host::TemporaryChanges temporary(*d.pres);
            d.Prepare();
            testsupport::FileSizeLimit full(64);
            EXPECT_THROW(d.pres->SaveAs(target), vb::VbError);
        }
        EXPECT_EQ(d.Slide(), before);
        EXPECT_EQ(d.pres->Saved(), savedBefore);
        EXPECT_EQ(FileBytes(target), QByteArray("old bytes"));
        EXPECT_EQ(d.pres->FullName(), d.dir.file(QStringLiteral("deck.pptx")));
    }
}

TEST(TemporaryChanges, DeletedShapesAndOtherChangesAreLeftAlone)
{
    NamedBoxesDeck d;
    d.pres->BeginTemporaryChanges();
    d.pres->BeginTemporaryChanges(); // nested: only the outer end takes back
    d.Prepare();
    d.twice->Delete();
    d.pres->EndTemporaryChanges();
    EXPECT_EQ(d.text->TextFrame()->TextRange()->Text(), QStringLiteral(" "));
    d.shown->SetName(QStringLiteral("Renamed")); // not a text or visibility change: it stays
    d.pres->EndTemporaryChanges();
    EXPECT_EQ(d.text->TextFrame()->TextRange()->Text(), kValues);
    EXPECT_EQ(d.pres->Slides()->Item(1)->Shapes()->Count(), 4);
    EXPECT_TRUE(d.shown->Visible());
    EXPECT_EQ(d.shown->Name(), QStringLiteral("Renamed"));
    EXPECT_TRUE(d.picture->Visible());

    // Outside temporary changes nothing is taken back, and an end without a beginning does nothing.
    d.text->TextFrame()->TextRange()->SetText(QStringLiteral("kept"));
    d.pres->EndTemporaryChanges();
    EXPECT_EQ(d.text->TextFrame()->TextRange()->Text(), QStringLiteral("kept"));
}

// A slide deleted while its texts are set aside has nothing to take back; the other slides do.
TEST(TemporaryChanges, ASlideDeletedMeanwhileHasNothingToTakeBack)
{
    NamedBoxesDeck d;
    auto second = d.pres->Slides()->Add(2, host::ppLayoutBlank);
    auto other = second->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
    other->TextFrame()->TextRange()->SetText(QStringLiteral("other"));
    const QString otherPart = std::dynamic_pointer_cast<pptx::SlideImpl>(second)->Part();
    const QByteArray otherBefore = d.pres->Pkg().Read(otherPart);
    {
        host::TemporaryChanges temporary(*d.pres);
        d.Prepare();
        other->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
        d.pres->Slides()->Item(1)->Delete();
    }
    EXPECT_EQ(d.pres->Slides()->Count(), 1);
    EXPECT_EQ(d.pres->Pkg().Read(otherPart), otherBefore);
    EXPECT_EQ(other->TextFrame()->TextRange()->Text(), QStringLiteral("other"));
}

// Changes made to a deck opened from a file, after which the slide is saved as the bytes it was
// loaded with (`asLoaded`) or serialised, and the same once the temporary changes among them end
// (`asLoadedAtTheEnd`). The fill-and-save of a live deck writes its values and then blanks them again
// for the file, so that its slides are saved as they were loaded.
struct AfterLoading {
    const char* name;
    std::function<void(pptx::PresentationImpl&, host::Shapes&)> change;
    bool asLoaded;
    bool asLoadedAtTheEnd;
};

class SavedAsLoaded : public testing::TestWithParam<AfterLoading> {};

// Either way the saved slide holds what the deck holds at the save, the deck reads the same
// afterwards, and a save after the temporary changes end holds what the deck holds then.
TEST_P(SavedAsLoaded, OnlyWhenTheSlideHoldsWhatItWasLoadedWith)
{
    NamedBoxesDeck d;
    const QString path = d.dir.file(QStringLiteral("deck.pptx"));
    const QByteArray loaded = SavedPackage(path).pkg->Read(kSlide);
    auto app = pptx::ApplicationImpl::Create();
    auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Open(path, false, false, false));
    auto shapes = pres->Slides()->Item(1)->Shapes();

    GetParam().change(*pres, *shapes);
    EXPECT_EQ(pres->Pkg().SavesAsLoaded(kSlide), GetParam().asLoaded);
    const QByteArray now = pptx::Serialize(pres->Pkg().Xml(kSlide));
    if (GetParam().asLoaded) {
        EXPECT_EQ(now, loaded);
    }
    pres->SaveCopyAs(d.dir.file(QStringLiteral("copy.pptx")), 11, -2);
    EXPECT_EQ(SavedPackage(d.dir.file(QStringLiteral("copy.pptx"))).pkg->Read(kSlide), now);

    pres->EndTemporaryChanges();
    EXPECT_EQ(pres->Pkg().SavesAsLoaded(kSlide), GetParam().asLoadedAtTheEnd);
    const QByteArray after = pptx::Serialize(pres->Pkg().Xml(kSlide));
    if (GetParam().asLoadedAtTheEnd) {
        EXPECT_EQ(after, loaded);
    }
    pres->SaveCopyAs(d.dir.file(QStringLiteral("after.pptx")), 11, -2);
    EXPECT_EQ(SavedPackage(d.dir.file(QStringLiteral("after.pptx"))).pkg->Read(kSlide), after);
}

void SetText(host::Shapes& shapes, int index, const QString& text) { shapes.Item(index)->TextFrame()->TextRange()->SetText(text); }

// The fill of a live deck: values written where the file holds other texts.
void Fill(host::Shapes& shapes)
{
    SetText(shapes, 1, QStringLiteral("12\r13"));
    SetText(shapes, 2, QStringLiteral("7"));
    SetText(shapes, 3, QStringLiteral("filled"));
}

// What the file held, written back for the save as temporary changes.
void BlankForTheSave(pptx::PresentationImpl& pres, host::Shapes& shapes)
{
    pres.BeginTemporaryChanges();
    SetText(shapes, 1, kValues);
    SetText(shapes, 2, QStringLiteral("1,50"));
    SetText(shapes, 3, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedAsLoaded,
    testing::Values(
        AfterLoading{"nothing changed", [](pptx::PresentationImpl&, host::Shapes&) {}, true, true},
        AfterLoading{"filled then blanked for the save",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         BlankForTheSave(p, s);
                     },
                     true, false},
        AfterLoading{"hidden and shown again, picture and text box",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         s.Item(4)->SetVisible(false);
                         s.Item(5)->SetVisible(false);
                         p.BeginTemporaryChanges();
                         s.Item(4)->SetVisible(true);
                         s.Item(5)->SetVisible(true);
                     },
                     true, false},
        AfterLoading{"a text changed for good", [](pptx::PresentationImpl&, host::Shapes& s) { SetText(s, 2, QStringLiteral("8")); }, false, false},
        AfterLoading{"filled, blanked, one value left",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         BlankForTheSave(p, s);
                         SetText(s, 2, QStringLiteral("7"));
                     },
                     false, false},
        AfterLoading{"filled, blanked, a shape renamed",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         BlankForTheSave(p, s);
                         s.Item(5)->SetName(QStringLiteral("Renamed"));
                     },
                     false, false},
        AfterLoading{"filled, then a shape deleted, blanked",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         s.Item(2)->Delete();
                         p.BeginTemporaryChanges();
                         SetText(s, 1, kValues);
                     },
                     false, false},
        AfterLoading{"filled, blanked, renamed and named back",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         BlankForTheSave(p, s);
                         s.Item(5)->SetName(QStringLiteral("Renamed"));
                         s.Item(5)->SetName(QStringLiteral("Shown"));
                     },
                     false, false},
        AfterLoading{"a text and a hidden mark changed and changed back for good",
                     [](pptx::PresentationImpl&, host::Shapes& s) {
                         SetText(s, 2, QStringLiteral("8"));
                         s.Item(4)->SetVisible(false);
                         SetText(s, 2, QStringLiteral("1,50"));
                         s.Item(4)->SetVisible(true);
                     },
                     true, true},
        // Changes that do not stay inside the elements a text or visibility change names: the
        // slide is serialised however the announced elements end.
        AfterLoading{"renamed and named back, then filled and blanked",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         s.Item(5)->SetName(QStringLiteral("Renamed"));
                         s.Item(5)->SetName(QStringLiteral("Shown"));
                         Fill(s);
                         BlankForTheSave(p, s);
                     },
                     false, false},
        AfterLoading{"filled, moved, blanked",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         s.Item(2)->SetLeft(99);
                         BlankForTheSave(p, s);
                     },
                     false, false},
        AfterLoading{"filled, a tag added to a filled shape, blanked",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         s.Item(1)->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
                         BlankForTheSave(p, s);
                     },
                     false, false},
        AfterLoading{"filled, a picture brought to the front, blanked",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         Fill(s);
                         s.Item(4)->ZOrder(host::msoBringToFront); // the picture, behind no text filled
                         BlankForTheSave(p, s);
                     },
                     false, false},
        AfterLoading{"hidden, the slide hidden from the show, shown",
                     [](pptx::PresentationImpl& p, host::Shapes& s) {
                         s.Item(5)->SetVisible(false);
                         p.Slides()->Item(1)->SlideShowTransition()->SetHidden(true);
                         p.BeginTemporaryChanges();
                         s.Item(5)->SetVisible(true);
                     },
                     false, false}),
    CaseName<AfterLoading>);

} // namespace
