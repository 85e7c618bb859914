// Decks as other programs write them: ISO Strict, hyperlinks to bookmarks and slides that are no
// parts, templates, shows and macro-enabled decks saved as another kind, read-only decks, and the
// temporary files of saves that were cut short.
#include "PptxTestSupport.h"
#include "platform/pptx/FileWrite.h"
#include "platform/vb/VbError.h"
#include "support/StrictDeck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// The main part whose content type and relationships decide a deck's kind in KindOf; the test
// decks change the kind only through this part.
const char* kMainPart = "ppt/presentation.xml";
// The relationship type from the main part to a VBA project; KindOf counts a deck as macro-enabled
// when any relationship of the main part has this type.
const char* kVbaProject = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
// The four main-part content types a save can end in: plain presentation, macro-enabled, show and
// template; each case of the save-as test expects one of them.
const char* kPresentationType = "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
const char* kMacroType = "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";
const char* kShowType = "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml";
const char* kTemplateType = "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml";

// A deck of one slide with a text box and a chart, written by the host.
QByteArray SmallDeck(const TempDir& dir)
{
    // A fresh application per call, and the presentation is closed before the bytes are read back,
    // so the result is what the file on disk holds.
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    auto shapes = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
    shapes->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 300, 40)->TextFrame()->TextRange()->SetText(
        QStringLiteral("Plain text"));
    // The pasted text is split by tabs into cells and by CR LF into rows from cell (1,1): row one
    // gets an empty cell then "Sales", row two "Jan" then 1, so Cells(2,1) holds "Jan".
    shapes->AddOLEObject(10, 60, 300, 200, QStringLiteral("MSGraph.Chart.8"))
        ->OLEFormat()->Object()->Application()->DataSheet()->Cells(1, 1)->Paste(QStringLiteral("\tSales\r\nJan\t1\r\n"));
    // The file stays in the folder as small.pptx; the strict test reads it back, and the read-only
    // test expects it beside deck.pptx in its listing.
    const QString path = dir.file(QStringLiteral("small.pptx"));
    pres->SaveAs(path);
    pres->Close();
    return FileBytes(path);
}

// Writes the bytes under the name in the folder and returns the full path.
QString Write(const TempDir& dir, const QString& name, const QByteArray& bytes)
{
    testsupport::WriteFile(dir.file(name), bytes);
    return dir.file(name);
}

TEST(PptxStrict, AStrictDeckOpensChangesAndSavesInItsOwnForm)
{
    TempDir dir;
    // Both assertions check a precondition: the host's own output holds transitional names and the
    // strict copy holds none, or the test would not read a Strict deck at all.
    const QString strict = Write(dir, QStringLiteral("strict.pptx"), testsupport::StrictCopy(SmallDeck(dir)));
    ASSERT_TRUE(testsupport::HoldsTransitionalNames(SavedPackage(dir.file(QStringLiteral("small.pptx"))).pkg->Read(QLatin1String(kMainPart))));
    ASSERT_FALSE(testsupport::HoldsTransitionalNames(SavedPackage(strict).pkg->Read(QLatin1String(kMainPart))));

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(strict, false, false, false);
    // The opened package reports that it was read as Strict; after saving, the saved package must
    // report the same.
    EXPECT_TRUE(std::dynamic_pointer_cast<pptx::PresentationImpl>(pres)->Pkg().Strict());
    ASSERT_EQ(pres->Slides()->Count(), 1);
    auto shapes = pres->Slides()->Item(1)->Shapes();
    ASSERT_EQ(shapes->Count(), 2);
    EXPECT_EQ(shapes->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("Plain text"));
    EXPECT_EQ(shapes->Item(2)->OLEFormat()->ProgID(), QStringLiteral("MSGraph.Chart.8"));

    // What the add-in does to a deck: tags on the presentation, the slide and a shape, new text,
    // chart data, a slide duplicated for scrolling, a new slide with a text box.
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    pres->Slides()->Item(1)->Tags()->Add(QStringLiteral("KELBRIN SLIDE PROPERTIES"), QStringLiteral("0\t0\t"));
    shapes->Item(1)->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
    shapes->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("Filled"));
    shapes->Item(2)->OLEFormat()->Object()->Application()->DataSheet()->Cells(1, 1)->Paste(
        QStringLiteral("\tSales\r\nFeb\t7\r\n"));
    // The duplicate goes in as slide 2, so the slide added at index 3 comes last, and slides 1 and
    // 2 both carry the edited text, tags and chart data.
    pres->Slides()->Item(1)->Duplicate();
    pres->Slides()
        ->Add(3, host::ppLayoutBlank)
        ->Shapes()
        ->AddTextbox(host::msoTextOrientationHorizontal, 5, 5, 100, 20)
        ->TextFrame()
        ->TextRange()
        ->SetText(QStringLiteral("Third"));
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    pres->SaveAs(saved);
    pres->Close();

    SavedPackage before(strict), after(saved);
    EXPECT_TRUE(after.pkg->Strict());
    // Every XML and relationships part of the saved deck must be free of transitional names and
    // parse with an empty error text; other parts are skipped.
    for (const QString& part : after.pkg->PartNames()) {
        if (!part.endsWith(QLatin1String(".xml")) && !part.endsWith(QLatin1String(".rels")))
            continue;
        EXPECT_FALSE(testsupport::HoldsTransitionalNames(after.pkg->Read(part))) << part.toStdString();
        pugi::xml_document doc;
        EXPECT_EQ(pptx::Parse(doc, after.pkg->Read(part)), QString()) << part.toStdString();
    }
    // Layouts, masters and themes were not touched by the edits, so each must be saved byte for
    // byte as it was in the strict source.
    for (const QString& part : before.pkg->PartNames())
        if (part.startsWith(QLatin1String("ppt/slideLayouts/")) || part.startsWith(QLatin1String("ppt/slideMasters/")) ||
            part.startsWith(QLatin1String("ppt/theme/")))
            EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();

    auto again = app->Presentations()->Open(saved, false, false, false);
    ASSERT_EQ(again->Slides()->Count(), 3);
    EXPECT_EQ(again->Tags()->Item(QStringLiteral("KELBRIN VERSION")), QStringLiteral("1"));
    // Slide 2 is the duplicate, so its chart must hold "Feb" in row two, the value pasted before
    // duplicating, just as slide 1 does.
    for (int slide : {1, 2}) {
        auto copy = again->Slides()->Item(slide)->Shapes();
        EXPECT_EQ(copy->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("Filled"));
        EXPECT_EQ(copy->Item(1)->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")), QStringLiteral("2"));
        EXPECT_EQ(copy->Item(2)->OLEFormat()->Object()->Application()->DataSheet()->Cells(2, 1)->Value(),
                  QVariant(QStringLiteral("Feb")));
    }
    EXPECT_EQ(again->Slides()->Item(3)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("Third"));
    // The slide tag was set on slide 1 only; finding it on slide 2 shows that duplicating copies
    // slide tags.
    EXPECT_EQ(again->Slides()->Item(2)->Tags()->Item(QStringLiteral("KELBRIN SLIDE PROPERTIES")),
              QStringLiteral("0\t0\t"));
}

// A hyperlink to a bookmark and a jump to a slide that is gone are relationships without a part: the
// deck opens, its slide is duplicated and saved, and both stay as written.
TEST(PptxProducers, HyperlinksThatAreNoPartsAreKeptAsWritten)
{
    TempDir dir;
    auto source = pptx::Package::Load(SmallDeck(dir), QStringLiteral("small.pptx"));
    const QString slide = QStringLiteral("ppt/slides/slide1.xml");
    // AddRel returns the new relationship's id; the target starts with "#", so it names a bookmark
    // and no part.
    const QString bookmark = source->AddRel(slide, QLatin1String(pptx::reltype::Hyperlink), QStringLiteral("#_ftn1"));
    // A slide relationship whose target, slide9.xml, is no part of the deck.
    const QString jump = source->AddRel(slide, QLatin1String(pptx::reltype::Slide), QStringLiteral("slide9.xml"));
    const QString deck = Write(dir, QStringLiteral("links.pptx"), source->Save());

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(deck, false, false, false);
    // Both ids are then looked up in slide1 and slide2 alike, so the duplicate must carry the two
    // relationships under the same ids and targets.
    pres->Slides()->Item(1)->Duplicate();
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    pres->SaveAs(saved);
    pres->Close();

    SavedPackage after(saved);
    for (const QString& part : {slide, QStringLiteral("ppt/slides/slide2.xml")}) {
        SCOPED_TRACE(part.toStdString());
        // FindRel gives null for an unknown id; ASSERT_TRUE ends this pass before the pointer is
        // used.
        const pptx::Rel* b = after.pkg->FindRel(part, bookmark);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->target, QStringLiteral("#_ftn1"));
        const pptx::Rel* j = after.pkg->FindRel(part, jump);
        ASSERT_TRUE(j);
        EXPECT_EQ(j->target, QStringLiteral("slide9.xml"));
    }
}

// The main part's content type, and whether the VBA project is in the file.
struct Kind {
    // Content type of the main part.
    QString type;
    bool macros = false;
};

// Opens the file, reads the main part's type and scans its relationships for a VBA project; the
// two checks then require both vbaProject.bin and vbaData.xml to be present exactly when that
// relationship is, so a save that drops the project must drop its data part too.
Kind KindOf(const QString& file)
{
    SavedPackage saved(file);
    Kind kind{saved.pkg->ContentType(QLatin1String(kMainPart)), false};
    for (const pptx::Rel& rel : saved.pkg->Rels(QLatin1String(kMainPart)))
        kind.macros = kind.macros || rel.type == QLatin1String(kVbaProject);
    // What only the project used goes with it.
    EXPECT_EQ(saved.pkg->Has(QStringLiteral("ppt/vbaProject.bin")), kind.macros);
    EXPECT_EQ(saved.pkg->Has(QStringLiteral("ppt/vbaData.xml")), kind.macros);
    return kind;
}

// The small deck as a macro-enabled one: a VBA project with its data part, and the macro type.
QByteArray MacroDeck(const TempDir& dir)
{
    auto pkg = pptx::Package::Load(SmallDeck(dir), QStringLiteral("small.pptx"));
    // Only whether this part is there is ever checked, not what it holds.
    pkg->Write(QStringLiteral("ppt/vbaProject.bin"), QByteArray("\xD0\xCF\x11\xE0 project", 13),
               QStringLiteral("application/vnd.ms-office.vbaProject"));
    pkg->Write(QStringLiteral("ppt/vbaData.xml"), "<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>",
               QStringLiteral("application/vnd.ms-word.vbaData+xml"));
    // vbaData.xml is related from the project part, not from the main part, so it hangs on the
    // project and goes when the project goes.
    pkg->AddRel(QStringLiteral("ppt/vbaProject.bin"), QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/wordVbaData"),
                QStringLiteral("vbaData.xml"));
    pkg->AddRel(QLatin1String(kMainPart), QLatin1String(kVbaProject), QStringLiteral("vbaProject.bin"));
    pkg->SetContentType(QLatin1String(kMainPart), QLatin1String(kMacroType));
    return pkg->Save();
}

QByteArray TemplateDeck(const TempDir& dir)
{
    auto pkg = pptx::Package::Load(SmallDeck(dir), QStringLiteral("small.pptx"));
    // A template differs from SmallDeck only in the main part's content type.
    pkg->SetContentType(QLatin1String(kMainPart), QLatin1String(kTemplateType));
    return pkg->Save();
}

TEST(PptxSaveAs, TheNameOfTheFileSaysWhatKindItIs)
{
    TempDir dir;
    struct Case {
        const char* source;
        QByteArray bytes;
        const char* target;
        Kind kind;
    };
    // Each case gives the source name and bytes, the target name and the kind expected there.
    // Example: deck.pptm saved as deck.pptx expects the plain type and no macros, so
    // SaveDropsMacros must answer true.
    const Case cases[] = {
        {"deck.pptm", MacroDeck(dir), "deck.pptx", {kPresentationType, false}},
        {"deck.pptm", MacroDeck(dir), "again.pptm", {kMacroType, true}},
        {"deck.pptm", MacroDeck(dir), "show.ppsx", {kShowType, false}},
        {"deck.potx", TemplateDeck(dir), "from-template.pptx", {kPresentationType, false}},
        {"deck.pptx", SmallDeck(dir), "template.potx", {kTemplateType, false}},
        {"deck.pptx", SmallDeck(dir), "macros.pptm", {kMacroType, false}},
        // A name of no known kind keeps the package's own.
        {"deck.pptm", MacroDeck(dir), "other.bin", {kMacroType, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " as " + c.target);
        const QString source = Write(dir, QLatin1String(c.source), c.bytes);
        const Kind original = KindOf(source);
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(source, false, false, false);
        // Asked before any save: true only when the opened deck has a project and the target kind
        // has none, worked out from the target name alone.
        EXPECT_EQ(pptx::SaveDropsMacros(*pres, dir.file(QLatin1String(c.target))), original.macros && !c.kind.macros);

        // A copy leaves the presentation as it was: saved again, it is its own kind still.
        const QString copy = dir.file(QStringLiteral("copy-") + QLatin1String(c.target));
        // The copy takes the target's kind, but the presentation keeps its own path and kind,
        // checked by saving to the source again.
        pres->SaveCopyAs(copy);
        const Kind copied = KindOf(copy);
        EXPECT_EQ(copied.type, c.kind.type);
        EXPECT_EQ(copied.macros, c.kind.macros);
        // The presentation is marked unsaved before Save, so the kind checks read a file that Save
        // wrote after the copy.
        pres->SetSaved(false);
        pres->Save();
        EXPECT_EQ(KindOf(source).type, original.type);
        EXPECT_EQ(KindOf(source).macros, original.macros);

        // Saved as, it becomes that kind, also for the saves that follow.
        const QString target = dir.file(QLatin1String(c.target));
        // After SaveAs the presentation belongs to the target, so the later Save must write there
        // in the target's kind.
        pres->SaveAs(target);
        const Kind saved = KindOf(target);
        EXPECT_EQ(saved.type, c.kind.type);
        EXPECT_EQ(saved.macros, c.kind.macros);
        pres->SetSaved(false);
        pres->Save();
        EXPECT_EQ(KindOf(target).type, c.kind.type);
        EXPECT_EQ(KindOf(target).macros, c.kind.macros);
        pres->Close();
    }
}

TEST(PptxSaveAs, AReadOnlyDeckIsNotReplacedAndCanBeSavedElsewhere)
{
    TempDir dir;
    const QString deck = Write(dir, QStringLiteral("deck.pptx"), SmallDeck(dir));
    // Mode 0444 makes the file read-only for everyone; chmod returns 0 on success.
    ASSERT_EQ(::chmod(QFile::encodeName(deck).constData(), 0444), 0);
    const QByteArray before = FileBytes(deck);

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(deck, false, false, false);
    pres->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("Changed"));
    // Save must throw VbError with PermissionDenied and a description that mentions read-only;
    // getting past Save reaches FAIL.
    try {
        pres->Save();
        FAIL() << "a read-only deck was replaced";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::PermissionDenied);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("read-only"))) << e.Description().toStdString();
    }
    // The failed save leaves the file's bytes as they were and the presentation unsaved.
    EXPECT_EQ(FileBytes(deck), before);
    EXPECT_FALSE(pres->Saved());
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("deck.pptx"), QStringLiteral("small.pptx")}));

    const QString elsewhere = dir.file(QStringLiteral("elsewhere.pptx"));
    // Saving under a writable name works and keeps the edit, as the reopened copy shows.
    pres->SaveAs(elsewhere);
    pres->Close();
    auto copy = app->Presentations()->Open(elsewhere, false, false, false);
    EXPECT_EQ(copy->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("Changed"));
}

// A process that has ended, so that its number names no process for a while.
qint64 EndedProcess()
{
    // The child leaves at once through _exit; waitpid reaps it, so its number names no live
    // process until the system hands it out again.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(PptxSaveAs, TemporaryFilesOfSavesWhoseWriterIsGoneAreRemovedAtTheNextSave)
{
    TempDir dir;
    const QString deck = Write(dir, QStringLiteral("deck.pptx"), SmallDeck(dir));
    // TemporarySaveName builds the name's start from the folder, the deck's name and a writer's
    // process number; the test appends a suffix. This one names the ended process.
    const QString stale = pptx::TemporarySaveName(dir.path(), QStringLiteral("deck.pptx"), EndedProcess()) +
                          QStringLiteral("a1B2c3");
    // Saves still being written: by this process, and on another computer sharing the folder.
    const QString live = pptx::TemporarySaveName(dir.path(), QStringLiteral("deck.pptx"), ::getpid()) +
                         QStringLiteral("d4E5f6");
    // A name with another computer after "@" names a writer whose process number cannot be looked
    // up here, so it must be kept.
    const QString remote = dir.file(QStringLiteral(".grenlow-save.1@some-other-computer.deck.pptx.g7H8i9"));
    // No temporary-save prefix, so it is no temporary save and must be kept.
    const QString unrelated = dir.file(QStringLiteral(".deck.pptx.j0K1l2"));
    for (const QString& file : {stale, live, remote, unrelated})
        testsupport::WriteFile(file, "part of a deck");
    // Checks that the stale name starts with the prefix the cleanup looks for, so its removal
    // tests the cleanup and nothing else.
    EXPECT_TRUE(QFileInfo(stale).fileName().startsWith(QLatin1String(pptx::kTemporarySavePrefix)));

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(deck, false, false, false);
    // Marked unsaved so that Save writes the deck, the save whose cleanup is under test.
    pres->SetSaved(false);
    pres->Save();
    pres->Close();
    // Only the file whose writer has ended is removed; the saves of this process, of the other
    // computer and the unprefixed file stay.
    EXPECT_FALSE(QFile::exists(stale));
    for (const QString& file : {live, remote, unrelated})
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

} // namespace
