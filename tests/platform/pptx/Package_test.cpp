/*
 * Exercises the pptx package layer through whole sessions of the host objects and through direct
 * pptx::Package calls. It checks that untouched parts survive saves byte for byte, that bad
 * archives and parts are refused with an error naming the file and the problem, and that parts are
 * parsed only when first used. It also checks that an open deck keeps the bytes it opened whatever
 * later happens to its file, and that the relationship, content-type and tags indexes answer as
 * the saved file does. Most tests load the Impress fixture, change something, save into a TempDir
 * and compare parts against a fresh load through SavedPackage. Each case builds a fresh package or
 * application, because the changes mutate them. The helpers in the anonymous namespaces build
 * inputs: ImpressWith and its siblings derive damaged decks from the fixture, and StoredZip writes
 * an uncompressed zip by hand so the last test can vary the directory records.
 */
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"
#include "support/ZipEdit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::FixturePath;
using testsupport::TempDir;

namespace {

// The two-slide fixture most tests start from; tests write only to copies in a TempDir and compare
// those copies against a fresh load of this file.
QString Impress() { return FixturePath(QStringLiteral("platform/pptx/fixtures/impress-two-slides.pptx")); }

TEST(PptxPackage, DeckSavedWithoutChangesKeepsEveryPartByteForByte)
{
    TempDir dir;
    // Walking every shape's tag count touches each slide and shape, so any read that wrongly marks
    // a part as changed would show up as a byte difference below.
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(Impress(), false, false, true);
    // Reading everything changes nothing.
    for (int s = 1; s <= pres->Slides()->Count(); ++s)
        for (int i = 1; i <= pres->Slides()->Item(s)->Shapes()->Count(); ++i)
            (void)pres->Slides()->Item(s)->Shapes()->Item(i)->Tags()->Count();
    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    pres->SaveCopyAs(copy);

    SavedPackage before(Impress()), after(copy);
    // Equal name lists in equal order: the save added, dropped and reordered nothing.
    EXPECT_EQ(before.pkg->PartNames(), after.pkg->PartNames());
    for (const QString& part : before.pkg->PartNames())
        EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
}

TEST(PptxPackage, ChangingOnePartLeavesTheOthersUntouched)
{
    TempDir dir;
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(Impress(), false, false, true);
    // Setting the text of shape 1 on slide 2 may change only slide2.xml; relationships and content
    // types must stay as the fixture holds them.
    pres->Slides()->Item(2)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("Changed"));
    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    pres->SaveCopyAs(copy);

    SavedPackage before(Impress()), after(copy);
    for (const QString& part : before.pkg->PartNames())
        if (part != QLatin1String("ppt/slides/slide2.xml")) {
            EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
        }
    // Attributes the host does not know survive in the changed part.
    EXPECT_TRUE(after.Text(QStringLiteral("ppt/slides/slide2.xml")).contains(QLatin1String("p14:dur=\"2000\"")));
}

// A deck our own host wrote, with tags, text and a filled chart, goes through further sessions
// unchanged: saved unchanged it is the same file, and a change reaches only its own part.
TEST(PptxPackage, DeckWrittenByTheHostStaysTheSameOverTwoSaves)
{
    TempDir dir;
    auto app = pptx::ApplicationImpl::Create();
    const QString first = dir.file(QStringLiteral("first.pptx"));
    {
        // A new deck holding one blank slide, a textbox, a chart filled by a paste and one
        // presentation tag becomes the first file, written by the host itself.
        auto pres = app->Presentations()->Add(false);
        auto slide = pres->Slides()->Add(1, host::ppLayoutBlank);
        slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 1, 1, 50, 20)->TextFrame()->TextRange()->SetText(
            QStringLiteral("text"));
        auto sheet = slide->Shapes()
                         ->AddOLEObject(1, 1, 50, 50, QStringLiteral("MSGraph.Chart.8"))
                         ->OLEFormat()->Object()->Application()->DataSheet();
        // Tabs separate columns and CRLF separates rows, so this fills a header row and one data
        // row starting at cell 1,1.
        sheet->Cells(1, 1)->Paste(QStringLiteral("Month\tSales\r\nJan\t1.5\r\n"));
        pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
        pres->SaveAs(first);
        pres->Close();
    }
    // Open and copy with no change in between; the tests compare whole file bytes, so the archive
    // layout must match as well as each part.
    auto reopenAndCopy = [&](const QString& from, const QString& to) {
        auto pres = app->Presentations()->Open(from, false, false, false);
        pres->SaveCopyAs(to);
        pres->Close();
    };
    const QString second = dir.file(QStringLiteral("second.pptx"));
    reopenAndCopy(first, second);
    // The first unchanged session over a host-written file must already reproduce every byte.
    EXPECT_EQ(FileBytes(first), FileBytes(second));

    const QString third = dir.file(QStringLiteral("third.pptx"));
    {
        auto pres = app->Presentations()->Open(second, false, false, false);
        // A slide tag is the only change; the byte comparison below leaves out the slide, its
        // relationships part and the content types, the parts such a change may rewrite.
        pres->Slides()->Item(1)->Tags()->Add(QStringLiteral("KELBRIN SLIDE PROPERTIES"), QStringLiteral("1\t0\t"));
        pres->SaveAs(third);
        pres->Close();
    }
    SavedPackage before(second), after(third);
    for (const QString& part : before.pkg->PartNames())
        if (part != QLatin1String("ppt/slides/slide1.xml") && part != QLatin1String("ppt/slides/_rels/slide1.xml.rels") &&
            part != QLatin1String("[Content_Types].xml")) {
            EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
        }
    const QString fourth = dir.file(QStringLiteral("fourth.pptx"));
    reopenAndCopy(third, fourth);
    // The file written after a change must again survive an unchanged session exactly.
    EXPECT_EQ(FileBytes(third), FileBytes(fourth));
}

// Each case: a file content and a text the error must name.
struct BadDeck {
    const char* name;
    // The bytes are built only when the case runs, so each case reads the fixture afresh.
    std::function<QByteArray()> bytes;
    // Matched as a substring of the error description, together with the file path.
    const char* problem;
};

// Loads the fixture, removes `drop` when given, writes `content` as `part` when given, and saves.
// An empty `part` leaves only the removal, which is how the missing-presentation and
// missing-layout cases are made; relationships to the removed part stay in place.
QByteArray ImpressWith(const QString& part, const QByteArray& content, const QString& drop = QString())
{
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    if (!drop.isEmpty())
        pkg->Remove(drop);
    if (!part.isEmpty())
        pkg->Write(part, content);
    return pkg->Save();
}

// The fixture with an extra binary part whose zip headers `edit` changes.
QByteArray ImpressWithEditedMedia(const std::function<void(QByteArray&)>& edit)
{
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    // The part is 5004 bytes in all, so the later size edit to 5010 claims six bytes more than the
    // entry holds.
    pkg->Write(QStringLiteral("ppt/media/image9.bin"), QByteArray(5000, 'x') + QByteArray("tail"));
    QByteArray zip = pkg->Save();
    // The edit works on the saved archive, after the package has written its own CRC and sizes, so
    // the damage is not corrected by a save.
    edit(zip);
    return zip;
}

QByteArray ImpressWithEditedEntry(const QString& part, testsupport::ZipField field, quint32 value)
{
    QByteArray zip = FileBytes(Impress());
    // A failed edit is recorded as a test failure, but the unedited bytes are still returned, so
    // the open case then fails on its expected message.
    EXPECT_TRUE(testsupport::SetZipField(zip, part, field, value));
    return zip;
}

// Many parts of zeros: each compresses about a thousandfold, together far beyond the package's size.
QByteArray ImpressWithZeroParts(int count, int size)
{
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    // With count 70 and size 1 << 20 this adds 70 MiB of zeros, far more than the saved archive's
    // own size.
    const QByteArray zeros(size, '\0');
    for (int i = 1; i <= count; ++i)
        pkg->Write(QStringLiteral("ppt/media/zeros%1.bin").arg(i), zeros);
    return pkg->Save();
}

class PptxBadInput : public testing::TestWithParam<BadDeck> {};

// A bad deck must make Open throw a VbError naming both the path and the problem, leave no
// presentation open, raise no event, and create no file beside the bad one.
TEST_P(PptxBadInput, OpenFailsNamingFileAndProblemAndWritesNothing)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bad.pptx"));
    testsupport::WriteFile(path, GetParam().bytes());
    // The folder's file list is taken now so that a temporary or backup file left by the failed
    // open shows up as a difference at the end.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    auto app = pptx::ApplicationImpl::Create();
    // Any event raised during the failed open lands in this log; the test expects it to stay
    // empty.
    auto log = std::make_shared<EventLog>();
    app->Subscribe(log);
    try {
        app->Presentations()->Open(path, false, false, true);
        // Reached only when Open returns instead of throwing.
        FAIL() << "opened " << GetParam().name;
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QLatin1String(GetParam().problem))) << e.Description().toStdString();
        EXPECT_FALSE(vb::IsOwnError(e.Number()));
    }
    EXPECT_EQ(0, app->Presentations()->Count());
    EXPECT_TRUE(log->events.isEmpty());
    EXPECT_EQ(filesBefore, QDir(dir.path()).entryList(QDir::Files));
}

// Every case except the first is derived from the fixture, so each exercises exactly one defect in
// an otherwise valid deck.
INSTANTIATE_TEST_SUITE_P(
    Cases, PptxBadInput,
    testing::Values(
        BadDeck{"not a zip", [] { return QByteArray("This is plain text, not a package."); }, "no zip"},
        BadDeck{"no presentation part",
                [] { return ImpressWith(QString(), {}, QStringLiteral("ppt/presentation.xml")); },
                "no presentation part"},
        BadDeck{"XML that does not parse",
                [] { return ImpressWith(QStringLiteral("ppt/slides/slide1.xml"), "<p:sld><p:cSld>"); },
                "ppt/slides/slide1.xml is not well-formed"},
        BadDeck{"relationship to a missing part",
                [] { return ImpressWith(QString(), {}, QStringLiteral("ppt/slideLayouts/slideLayout1.xml")); },
                "missing part ppt/slideLayouts/slideLayout1.xml"},
        BadDeck{"broken tags part",
                [] {
                    // The tag has a value but no name; the part is related from presentation.xml,
                    // so opening reaches it and must report it as a broken tags part.
                    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
                    pkg->Write(QStringLiteral("ppt/tags/tag1.xml"), "<p:tagLst xmlns:p=\"x\"><p:tag val=\"1\"/></p:tagLst>",
                               QLatin1String(pptx::ctype::Tags));
                    pkg->AddRel(QStringLiteral("ppt/presentation.xml"), QLatin1String(pptx::reltype::Tags),
                                QStringLiteral("tags/tag1.xml"));
                    return pkg->Save();
                },
                "tags part ppt/tags/tag1.xml is broken"},
        BadDeck{"tags part that does not parse",
                [] {
                    // No relationship is added here, and the element is left unclosed, so the part
                    // fails as XML rather than as tags.
                    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
                    pkg->Write(QStringLiteral("ppt/tags/tag1.xml"), "<p:tagLst xmlns:p=\"x\"><p:tag name=\"A\" val=\"1\">",
                               QLatin1String(pptx::ctype::Tags));
                    return pkg->Save();
                },
                "ppt/tags/tag1.xml is not well-formed"},
        BadDeck{"damaged XML part opening does not parse (CRC)",
                [] {
                    // The stored CRC of a layout no longer matches its data; the expected message
                    // reports the damage rather than a parse error.
                    return ImpressWithEditedEntry(QStringLiteral("ppt/slideLayouts/slideLayout3.xml"), testsupport::ZipField::Crc,
                                                  0x12345678u);
                },
                "part ppt/slideLayouts/slideLayout3.xml is damaged"},
        BadDeck{"slide without a shape tree",
                [] {
                    // The slide parses, but its cSld holds no shape tree.
                    return ImpressWith(QStringLiteral("ppt/slides/slide2.xml"),
                                       "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                                       "<p:cSld/></p:sld>");
                },
                "slide ppt/slides/slide2.xml has no shape tree"},
        BadDeck{"zip directory claiming a 4 GB part",
                [] { return ImpressWithEditedEntry(QStringLiteral("ppt/slides/slide1.xml"), testsupport::ZipField::Size, 0xFFFFFFF0u); },
                "part ppt/slides/slide1.xml would inflate to 4294967280 bytes"},
        BadDeck{"zip directory claiming far more than the compressed data can give",
                [] { return ImpressWithEditedEntry(QStringLiteral("ppt/slides/slide2.xml"), testsupport::ZipField::Size, 50u << 20); },
                "part ppt/slides/slide2.xml would inflate to 52428800 bytes"},
        BadDeck{"parts inflating to far more than the package's size",
                [] { return ImpressWithZeroParts(70, 1 << 20); },
                "the parts would inflate to more than"},
        BadDeck{"damaged XML part (CRC)",
                [] { return ImpressWithEditedEntry(QStringLiteral("ppt/presProps.xml"), testsupport::ZipField::Crc, 0x12345678u); },
                "part ppt/presProps.xml is damaged"},
        BadDeck{"damaged binary part (CRC)",
                [] {
                    return ImpressWithEditedMedia([](QByteArray& zip) {
                        // CRC 1 cannot match the 5004 bytes written, so reading the media part
                        // must detect the damage.
                        testsupport::SetZipField(zip, QStringLiteral("ppt/media/image9.bin"), testsupport::ZipField::Crc, 1u);
                    });
                },
                "part ppt/media/image9.bin is damaged"},
        BadDeck{"binary part shorter than its entry says",
                [] {
                    return ImpressWithEditedMedia([](QByteArray& zip) {
                        // The entry now claims 5010 bytes, six more than its data holds.
                        testsupport::SetZipField(zip, QStringLiteral("ppt/media/image9.bin"), testsupport::ZipField::Size, 5010u);
                    });
                },
                "part ppt/media/image9.bin is damaged"},
        BadDeck{"duplicate relationship id",
                [] {
                    // Copies the first Relationship element of slide 1's relationships part right
                    // after itself, so its Id appears twice in the same part.
                    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
                    QByteArray rels = pkg->Read(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"));
                    const int at = rels.indexOf("<Relationship ");
                    const int end = rels.indexOf("/>", at) + 2;
                    rels.insert(end, rels.mid(at, end - at));
                    pkg->Write(QStringLiteral("ppt/slides/_rels/slide1.xml.rels"), rels);
                    return pkg->Save();
                },
                "of part ppt/slides/slide1.xml is there twice"}),
    CaseName<BadDeck>);

// Parts opening does not need are parsed when first used: a malformed one opens, the use that
// needs it fails naming it and changes nothing, and a save copies it as it was.
TEST(PptxPackage, MalformedPartFirstUsedAfterOpeningFailsThenAndIsKeptAsItWas)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("layout.pptx"));
    // A layout whose cSld is never closed; opening does not parse layouts, so the deck still
    // opens.
    const QByteArray broken = "<p:sldLayout xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld>";
    testsupport::WriteFile(path, ImpressWith(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), broken));

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, false);
    // Both slides are readable, although their layout part is broken.
    ASSERT_EQ(pres->Slides()->Count(), 2);
    try {
        // Adding a slide reaches the broken slideLayout1.xml; the failure must name it and leave
        // the slide count at two.
        pres->Slides()->Add(3, host::ppLayoutBlank);
        FAIL() << "added a slide on a layout that does not parse";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.Description().contains(QLatin1String("ppt/slideLayouts/slideLayout1.xml is not well-formed")))
            << e.Description().toStdString();
    }
    EXPECT_EQ(pres->Slides()->Count(), 2);
    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    pres->SaveCopyAs(copy);
    pres->Close();

    SavedPackage before(path), after(copy);
    EXPECT_EQ(before.pkg->PartNames(), after.pkg->PartNames());
    for (const QString& part : before.pkg->PartNames())
        EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
    // The save copies the malformed bytes as they were.
    EXPECT_EQ(after.pkg->Read(QStringLiteral("ppt/slideLayouts/slideLayout1.xml")), broken);
}

// Parts kept from loading for their first read: every read, parse, write and removal sees the
// same bytes as in a package that kept nothing.
TEST(PptxPackage, PartsKeptFromLoadingReadAsTheArchiveHoldsThem)
{
    const QByteArray bytes = FileBytes(Impress());
    const QString slide = QStringLiteral("ppt/slides/slide1.xml");
    struct Step {
        const char* name;
        std::function<QByteArray(pptx::Package&)> run;
    };
    // Each step returns the bytes it saw, so the kept and plain packages can be compared on one
    // value.
    const std::vector<Step> steps = {
        {"read twice", [&](pptx::Package& p) { return p.Read(slide) + p.Read(slide); }},
        {"parsed then read", [&](pptx::Package& p) { return pptx::Serialize(p.Xml(slide)) + p.Read(slide); }},
        {"written before the first read", [&](pptx::Package& p) {
             p.Write(slide, "<x/>");
             return p.Read(slide);
         }},
        {"dropped before the first read", [&](pptx::Package& p) {
             // Dropping the kept bytes before any read must not change what a later read returns.
             p.DropKept();
             return p.Read(slide);
         }},
        {"removed", [&](pptx::Package& p) {
             p.Remove(slide);
             // Returns Has as "0" or "1" followed by another part, so removal is checked both for
             // the removed part and for a neighbour.
             return QByteArray::number(p.Has(slide)) + p.Read(QStringLiteral("ppt/presentation.xml"));
         }},
    };
    for (const Step& step : steps) {
        // Fresh packages for each step, because the steps write and remove parts. The predicate
        // makes `kept` keep every part from loading, while `plain` keeps none.
        auto plain = pptx::Package::Load(bytes, Impress());
        auto kept = pptx::Package::Load(bytes, Impress(), [](const QString&) { return true; });
        EXPECT_EQ(step.run(*kept), step.run(*plain)) << step.name;
    }
}

// An open deck reads its parts from its file again when it needs them (a part first read after
// opening, the unchanged parts a save copies). Whatever happens to the file meanwhile (another file
// put in its place, the file removed, rewritten or cut short in place by another program or by this
// one), the deck reads and saves every byte it opened.
TEST(PptxPackage, AnOpenDeckKeepsEveryByteItOpenedWhateverHappensToItsFile)
{
    const QByteArray original = FileBytes(Impress());
    const QByteArray other = FileBytes(FixturePath(QStringLiteral("platform/pptx/fixtures/libreoffice-deck.pptx")));
    ASSERT_NE(original, other);
    // Where the theme's stored bytes begin (its local header, then its name and extra field).
    const qsizetype name = original.indexOf("ppt/theme/theme1.xml");
    // The match must leave room for a local header in front of it.
    ASSERT_GT(name, 30);
    const auto at = [&](qsizetype i) { return int(static_cast<unsigned char>(original[i])); };
    // The two bytes just before the name hold the extra field length, little-endian, and 20 is the
    // length of "ppt/theme/theme1.xml". For example, a name at offset 100 with no extra field
    // gives data starting at 120.
    const qsizetype themeData = name + 20 + (at(name - 2) | at(name - 1) << 8);
    // Runs a shell script, waits up to 30 seconds, and asserts a zero exit code, printing the
    // script's stderr on failure.
    const auto shell = [](const QString& script) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    const struct {
        const char* name;
        std::function<void(const QString& path)> change;
    } cases[] = {
        {"unchanged", [](const QString&) {}},
        {"another file put in its place",
         [&](const QString& path) {
             // The other deck is written beside the file and renamed over it, so the path now
             // names a different file.
             testsupport::WriteFile(path + QStringLiteral(".new"), other);
             ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()), 0);
         }},
        {"removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
        {"rewritten in place by another program",
         [&](const QString& path) {
             // The redirect truncates the same file and fills it with the other deck's bytes in
             // place.
             testsupport::WriteFile(path + QStringLiteral(".other"), other);
             shell(QStringLiteral("cat '%1.other' > '%1'").arg(path));
         }},
        {"a byte of a part changed in place by another program",
         [&](const QString& path) {
             // Writes one 'Z' ten bytes into the theme's stored data without truncating, so only
             // that part's bytes differ.
             shell(QStringLiteral("printf Z | dd of='%1' bs=1 seek=%2 conv=notrunc status=none").arg(path).arg(themeData + 10));
         }},
        // truncate(2), which waits for the lease as an open does (coreutils' truncate opens without
        // waiting, and is refused until the deck has taken its file into memory).
        {"cut short by another program",
         [&](const QString& path) {
             // Cuts the file exactly where the theme's data begins, so the theme and everything
             // after it are gone from the file.
             shell(QStringLiteral("python3 -c 'import os, sys; os.truncate(sys.argv[1], %1)' '%2'").arg(themeData).arg(path));
         }},
        {"rewritten in place by this program",
         [&](const QString& path) {
             // ReadWrite without Truncate writes the other deck over the start of the file; any
             // bytes past its length stay as they were.
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(other);
         }},
    };
    const QString theme = QStringLiteral("ppt/theme/theme1.xml");
    // The fixture loaded on its own is the reference for every case.
    SavedPackage before(Impress());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, file and application, so one change does not leak into
        // the next.
        TempDir dir;
        const QString path = dir.file(QStringLiteral("deck.pptx")), copy = dir.file(QStringLiteral("copy.pptx"));
        testsupport::WriteFile(path, original);
        auto app = pptx::ApplicationImpl::Create();
        auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Open(path, false, false, false));
        // Root or the file's owner, on a local file system: the deck leaves its bytes in the file.
        EXPECT_TRUE(pres->Pkg().BytesInFile());
        c.change(path);
        // The theme is first read after the change, and it must still give the bytes that were
        // opened.
        EXPECT_EQ(pres->Pkg().Read(theme), before.pkg->Read(theme));
        pres->SaveCopyAs(copy, 11, -2);
        SavedPackage after(copy);
        // The copy must hold every part of the opened deck, byte for byte, whatever happened to
        // its file.
        EXPECT_EQ(before.pkg->PartNames(), after.pkg->PartNames());
        for (const QString& part : before.pkg->PartNames())
            EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
    }
}

// No lease can be had on a file open for writing: the deck keeps its bytes, and what the writer then
// writes changes nothing of it.
TEST(PptxPackage, ADeckWhoseFileIsOpenForWritingKeepsItsBytes)
{
    const QByteArray original = FileBytes(Impress());
    TempDir dir;
    const QString path = dir.file(QStringLiteral("deck.pptx")), copy = dir.file(QStringLiteral("copy.pptx"));
    testsupport::WriteFile(path, original);
    // The file is held open for writing before the deck opens it, so the deck cannot leave its
    // bytes in the file.
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    auto app = pptx::ApplicationImpl::Create();
    auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Open(path, false, false, false));
    // False here, unlike the unchanged case above.
    EXPECT_FALSE(pres->Pkg().BytesInFile());
    // What the writer puts into the file after the open must not reach the saved copy.
    writer.write(FileBytes(FixturePath(QStringLiteral("platform/pptx/fixtures/libreoffice-deck.pptx"))));
    writer.close();
    pres->SaveCopyAs(copy, 11, -2);
    SavedPackage before(Impress()), after(copy);
    EXPECT_EQ(before.pkg->PartNames(), after.pkg->PartNames());
    for (const QString& part : before.pkg->PartNames())
        EXPECT_EQ(before.pkg->Read(part), after.pkg->Read(part)) << part.toStdString();
}

// Tags are read from a compact index, not from a document kept per tags part; a change parses the
// part and the index follows it.
TEST(PptxPackage, TagsAreReadWithoutKeepingTheirPartParsedAndChangesReachTheFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("tags.pptx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(Impress(), false, false, false);
        auto tags = pres->Slides()->Item(1)->Shapes()->Item(1)->Tags();
        // Names come back upper case; the second value holds & and <, which must survive escaping
        // on the save and the reading back.
        tags->Add(QStringLiteral("First"), QStringLiteral("1"));
        tags->Add(QStringLiteral("Second"), QStringLiteral("a & <b>"));
        pres->SaveAs(path);
        pres->Close();
    }
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, false);
    auto impl = std::dynamic_pointer_cast<pptx::PresentationImpl>(pres);
    ASSERT_TRUE(impl);
    QString tagsPart;
    for (const QString& part : impl->Pkg().PartNames())
        if (impl->Pkg().ContentType(part) == QLatin1String(pptx::ctype::Tags))
            tagsPart = part;
    ASSERT_FALSE(tagsPart.isEmpty());
    auto tags = pres->Slides()->Item(1)->Shapes()->Item(1)->Tags();
    ASSERT_EQ(tags->Count(), 2);
    EXPECT_EQ(tags->Name(2), QStringLiteral("SECOND"));
    EXPECT_EQ(tags->Value(2), QStringLiteral("a & <b>"));
    // Lookup by name ignores case: "first" finds FIRST.
    EXPECT_EQ(tags->Item(QStringLiteral("first")), QStringLiteral("1"));
    // Count, Name, Value and Item were all answered without the tags part being parsed.
    EXPECT_FALSE(impl->Pkg().Parsed(tagsPart));

    // Adding an existing name in another case replaces its value in place, keeping position 1,
    // while Third is appended. After Second is deleted, FIRST and THIRD are left, in that order.
    tags->Add(QStringLiteral("first"), QStringLiteral("one"));
    tags->Add(QStringLiteral("Third"), QStringLiteral("3"));
    tags->Delete(QStringLiteral("Second"));
    EXPECT_EQ(tags->Count(), 2);
    EXPECT_EQ(tags->Name(1), QStringLiteral("FIRST"));
    EXPECT_EQ(tags->Value(1), QStringLiteral("one"));
    EXPECT_EQ(tags->Item(QStringLiteral("THIRD")), QStringLiteral("3"));
    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    pres->SaveCopyAs(copy);
    pres->Close();

    // Reopening the saved copy must list the same two tags in the same order.
    auto again = app->Presentations()->Open(copy, false, false, false);
    auto saved = again->Slides()->Item(1)->Shapes()->Item(1)->Tags();
    ASSERT_EQ(saved->Count(), 2);
    EXPECT_EQ(saved->Name(1), QStringLiteral("FIRST"));
    EXPECT_EQ(saved->Value(1), QStringLiteral("one"));
    EXPECT_EQ(saved->Name(2), QStringLiteral("THIRD"));
    EXPECT_EQ(saved->Value(2), QStringLiteral("3"));
}

// A shape's tags read from a tags part as another program may have written it: the usual form (the
// XML declaration, the tag list with the host's namespaces, one empty element a tag) and the forms
// around it read the same as the XML says, whichever way the part is read.
TEST(PptxPackage, TagsPartsReadAsTheirXmlSaysHoweverTheyAreWritten)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const QByteArray open = "<p:tagLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
    const QByteArray close = "</p:tagLst>";
    const QByteArray ns = "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    // Each case replaces the whole tags part and expects name=value pairs in file order. The
    // tab-and-line-end case expects spaces, as XML attribute normalization requires, and
    // references come back expanded.
    const struct {
        const char* name;
        QByteArray xml;
        QStringList tags; // name=value, in file order
    } cases[] = {
        {"usual",
         decl + "\r\n" + open + "<p:tag name=\"A\" val=\"1\"/><p:tag name=\"B\" val=\"two words\"/>" + close,
         {"A=1", "B=two words"}},
        {"no line end, long value",
         decl + open + "<p:tag name=\"LONG\" val=\"more than sixteen bytes > here\"/>" + close,
         {"LONG=more than sixteen bytes > here"}},
        {"value missing, empty", decl + open + "<p:tag name=\"A\"/><p:tag name=\"B\" val=\"\"/>" + close, {"A=", "B="}},
        {"no tags", decl + open + close, {}},
        {"white space between",
         decl + "\n" + open + "\r\n  <p:tag name=\"A\" val=\"1\"/>\n\t<p:tag name=\"B\" val=\"2\"/>\n" + close + "\n",
         {"A=1", "B=2"}},
        {"references", decl + open + "<p:tag name=\"A\" val=\"x &amp; &lt;y&gt; &#65;\"/>" + close, {"A=x & <y> A"}},
        {"tab and line end in a value", decl + open + "<p:tag name=\"A\" val=\"a\tb\nc\"/>" + close, {"A=a b c"}},
        {"single quotes", decl + open + "<p:tag name='A' val='q\"'/>" + close, {"A=q\""}},
        {"attributes the other way round", decl + open + "<p:tag val=\"1\" name=\"A\"/>" + close, {"A=1"}},
        {"other attribute", decl + open + "<p:tag name=\"A\" x=\"y\" val=\"1\"/>" + close, {"A=1"}},
        {"spaces around", decl + open + "<p:tag  name = \"A\"  val=\"1\" /></p:tagLst >", {"A=1"}},
        {"comment and other element",
         decl + open + "<!-- c --><p:tag name=\"A\" val=\"1\"/><p:extLst/>" + close,
         {"A=1"}},
        {"no declaration, other prefix",
         "<t:tagLst xmlns:t=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
         "<t:tag name=\"A\" val=\"1\"/></t:tagLst>",
         {"A=1"}},
        {"another declaration",
         "<?xml version=\"1.0\"?><p:tagLst " + ns + "><p:tag name=\"A\" val=\"1\"/>" + close,
         {"A=1"}},
        {"non-ASCII",
         decl + open + "<p:tag name=\"\xc3\x84\" val=\"\xc3\xbc\"/><p:tag name=\"B\" val=\"\xe2\x82\xac\"/>" + close,
         {"\u00c4=\u00fc", "B=\u20ac"}},
        {"element closed apart", decl + open + "<p:tag name=\"A\" val=\"1\"></p:tag>" + close, {"A=1"}},
    };
    TempDir dir;
    const QString base = dir.file(QStringLiteral("base.pptx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(Impress(), false, false, false);
        pres->Slides()->Item(1)->Shapes()->Item(1)->Tags()->Add(QStringLiteral("Old"), QStringLiteral("0"));
        pres->SaveAs(base);
        pres->Close();
    }
    QFile file(base);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    for (const auto& c : cases) {
        // A fresh package per case from the same base bytes, so no case sees an earlier case's
        // part.
        auto pkg = pptx::Package::Load(bytes, base);
        QString tagsPart;
        for (const QString& part : pkg->PartNames())
            if (pkg->ContentType(part) == QLatin1String(pptx::ctype::Tags))
                tagsPart = part;
        ASSERT_FALSE(tagsPart.isEmpty());
        pkg->Write(tagsPart, c.xml);
        const QString path = dir.file(QStringLiteral("case.pptx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(pkg->Save());
        out.close();
        // A fresh application opens each case file, so reading goes through the normal open path.
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(path, false, false, false);
        auto tags = pres->Slides()->Item(1)->Shapes()->Item(1)->Tags();
        QStringList read;
        for (int i = 1; i <= tags->Count(); ++i)
            read << tags->Name(i) + QLatin1Char('=') + tags->Value(i);
        EXPECT_EQ(read, c.tags) << c.name;
        pres->Close();
    }
}

// Relationships as one comparable text per relationship.
QStringList RelTexts(pptx::Package& pkg, const QString& source)
{
    // One line per relationship, as "id type target" with " external" appended for external
    // targets, in the order Rels returns them.
    QStringList out;
    for (const pptx::Rel& r : pkg.Rels(source))
        out << QStringLiteral("%1 %2 %3%4").arg(r.id, r.type, r.target, r.external ? QStringLiteral(" external") : QString());
    return out;
}

// A change made to the relationships of a freshly opened package (whose relationships parts are
// read into an index, not kept parsed); `expected` names what the slide's relationships then hold.
struct RelChange {
    const char* name;
    std::function<void(pptx::Package&)> change;
    // What RelTexts must give for slide 1 both from the live index and from the saved package.
    QStringList expected;
};

const QString kSlide1 = QStringLiteral("ppt/slides/slide1.xml");
// The only relationship slide 1 of the fixture has, as the assertion before each change confirms.
const QString kLayoutRel = QStringLiteral("rId1 ") + QLatin1String(pptx::reltype::SlideLayout) +
                           QStringLiteral(" ../slideLayouts/slideLayout2.xml");

class PptxRelChange : public testing::TestWithParam<RelChange> {};

// The index answers as the saved file does, and the relationships parts no change reached are
// copied byte for byte.
TEST_P(PptxRelChange, IndexAndSavedFileAgreeAndUntouchedPartsStayRaw)
{
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    const QString slideRels = pptx::Package::RelsPartName(kSlide1);
    // Before any change, neither the slide's relationships part nor the content types part is
    // parsed; both are answered from indexes.
    EXPECT_FALSE(pkg->Parsed(slideRels));
    EXPECT_FALSE(pkg->Parsed(QStringLiteral("[Content_Types].xml")));
    ASSERT_EQ(RelTexts(*pkg, kSlide1), QStringList{kLayoutRel});
    // Two media parts give the relationships real targets, and their content types must reach the
    // saved file.
    for (const char* media : {"ppt/media/a.png", "ppt/media/b.png"})
        pkg->Write(QLatin1String(media), "png", QStringLiteral("image/png"));

    GetParam().change(*pkg);
    EXPECT_EQ(RelTexts(*pkg, kSlide1), GetParam().expected);

    // Reloading the saved bytes shows whether the index and the written relationships part agree.
    auto saved = pptx::Package::Load(pkg->Save(), QStringLiteral("saved.pptx"));
    EXPECT_EQ(RelTexts(*saved, kSlide1), GetParam().expected);
    auto original = pptx::Package::Load(FileBytes(Impress()), Impress());
    for (const QString& part : original->PartNames())
        if (part.endsWith(QLatin1String(".rels")) && part != slideRels) {
            EXPECT_EQ(original->Read(part), saved->Read(part)) << part.toStdString();
        }
    // Every part of the saved file, the added media included, must have a content type.
    for (const QString& part : saved->PartNames())
        EXPECT_FALSE(saved->ContentType(part).isEmpty()) << part.toStdString();
}

const char* kImage = pptx::reltype::Image;

INSTANTIATE_TEST_SUITE_P(
    Cases, PptxRelChange,
    testing::Values(
        RelChange{"added", [](pptx::Package& p) { p.AddRel(kSlide1, QLatin1String(kImage), QStringLiteral("../media/a.png")); },
                  {kLayoutRel, QStringLiteral("rId2 %1 ../media/a.png").arg(QLatin1String(kImage))}},
        RelChange{"added under an id already taken",
                  [](pptx::Package& p) {
                      // rId1 is taken by the layout, so the request gives rId2; rId7 is free and
                      // is given as asked.
                      EXPECT_EQ(QStringLiteral("rId2"), p.AddRel(kSlide1, QLatin1String(kImage), QStringLiteral("../media/a.png"),
                                                                 false, QStringLiteral("rId1")));
                      EXPECT_EQ(QStringLiteral("rId7"), p.AddRel(kSlide1, QLatin1String(kImage), QStringLiteral("../media/b.png"),
                                                                 false, QStringLiteral("rId7")));
                      // RelIdOf finds a relationship by its resolved target part, not by the
                      // relative target text.
                      EXPECT_EQ(QStringLiteral("rId7"), p.RelIdOf(kSlide1, QStringLiteral("ppt/media/b.png")));
                  },
                  {kLayoutRel, QStringLiteral("rId2 %1 ../media/a.png").arg(QLatin1String(kImage)),
                   QStringLiteral("rId7 %1 ../media/b.png").arg(QLatin1String(kImage))}},
        RelChange{"pointed elsewhere and made external",
                  [](pptx::Package& p) {
                      p.SetRelTarget(kSlide1, QStringLiteral("rId1"), QStringLiteral("../slideLayouts/slideLayout1.xml"), false);
                      // RelPart resolves the new target against the slide's folder.
                      EXPECT_EQ(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), p.RelPart(kSlide1, QStringLiteral("rId1")));
                      const QString id = p.AddRel(kSlide1, QLatin1String(kImage), QStringLiteral("../media/a.png"));
                      p.SetRelTarget(kSlide1, id, QStringLiteral("file:///tmp/a.png"), true);
                      // An external target resolves to no part, so RelPart returns an empty
                      // string.
                      EXPECT_EQ(QString(), p.RelPart(kSlide1, id));
                  },
                  {QStringLiteral("rId1 %1 ../slideLayouts/slideLayout1.xml").arg(QLatin1String(pptx::reltype::SlideLayout)),
                   QStringLiteral("rId2 %1 file:///tmp/a.png external").arg(QLatin1String(kImage))}},
        RelChange{"removed, then another added",
                  [](pptx::Package& p) {
                      // With rId1 removed the slide has no relationships, so the next id given is
                      // rId1 again.
                      p.RemoveRel(kSlide1, QStringLiteral("rId1"));
                      p.AddRel(kSlide1, QLatin1String(kImage), QStringLiteral("../media/a.png"));
                  },
                  {QStringLiteral("rId1 %1 ../media/a.png").arg(QLatin1String(kImage))}},
        RelChange{"part replaced with prefixed elements",
                  [](pptx::Package& p) {
                      // The prefixed r: elements must be read like unprefixed ones. With rId1 and
                      // rId3 present, asking for rId3 gives rId4, one past the highest, not the
                      // free rId2.
                      p.Write(pptx::Package::RelsPartName(kSlide1),
                              "<?xml version=\"1.0\"?><r:Relationships "
                              "xmlns:r=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<r:Relationship Id=\"rId1\" Type=\"t\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                              "<r:Relationship Id=\"rId3\" Type=\"u\" Target=\"http://x/\" TargetMode=\"External\"/>"
                              "</r:Relationships>");
                      EXPECT_EQ(QStringLiteral("rId4"), p.AddRel(kSlide1, QStringLiteral("v"), QStringLiteral("../media/a.png"),
                                                                 false, QStringLiteral("rId3")));
                  },
                  {QStringLiteral("rId1 t ../slideLayouts/slideLayout1.xml"), QStringLiteral("rId3 u http://x/ external"),
                   QStringLiteral("rId4 v ../media/a.png")}}),
    CaseName<RelChange>);

// A part added after opening gets its content type although the content types part was read into
// an index; an unchanged content types part is copied as it was.
// A relationship's target against the part it starts from: opening resolves every one of them.
TEST(PptxPackage, TargetsResolveAgainstTheirSourcePart)
{
    const struct {
        const char* source;
        const char* target;
        const char* part;
    } cases[] = {
        {"ppt/slides/slide1.xml", "../slideLayouts/slideLayout2.xml", "ppt/slideLayouts/slideLayout2.xml"},
        {"ppt/presentation.xml", "slides/slide1.xml", "ppt/slides/slide1.xml"},
        {"ppt/presentation.xml", "./slides//slide1.xml", "ppt/slides/slide1.xml"},
        {"", "ppt/presentation.xml", "ppt/presentation.xml"},
        {"ppt/slides/slide1.xml", "/ppt/media/image1.png", "ppt/media/image1.png"},
        {"ppt/slides/slide1.xml", "../../../../x.xml", "x.xml"},
        {"ppt/slides/slide1.xml", "../media/../media/./a.png", "ppt/media/a.png"},
        {"ppt/slides/slide1.xml", "a/..", "ppt/slides"},
        {"ppt/slides/slide1.xml", "", "ppt/slides"},
        {"ppt/slides/slide1.xml", "../m\u00e9dia/\u00fc.png", "ppt/m\u00e9dia/\u00fc.png"},
    };
    // The cases cover .., ./ and doubled slashes, an empty source for the package root, a
    // leading-slash absolute target, .. past the root stopping at the root, a target that folds
    // back to the source folder, an empty target, and non-ASCII names.
    for (const auto& c : cases)
        EXPECT_EQ(pptx::Package::ResolveTarget(QString::fromUtf8(c.source), QString::fromUtf8(c.target)),
                  QString::fromUtf8(c.part))
            << c.source << " + " << c.target;
}

// The relationships part of a source part: in a "_rels" folder beside it; the package's own at the root.
TEST(PptxPackage, RelationshipsPartsAreNamedBesideTheirSource)
{
    const struct {
        const char* source;
        const char* rels;
    } cases[] = {
        {"", "_rels/.rels"},
        {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"},
        {"ppt/slides/slide12.xml", "ppt/slides/_rels/slide12.xml.rels"},
        {"root.xml", "_rels/root.xml.rels"},
        {"ppt/m\u00e9dia/\u00fc.xml", "ppt/m\u00e9dia/_rels/\u00fc.xml.rels"},
    };
    // The package's own relationships, for an empty source, live at _rels/.rels; every other
    // relationships part goes into _rels beside its source.
    for (const auto& c : cases)
        EXPECT_EQ(pptx::Package::RelsPartName(QString::fromUtf8(c.source)), QString::fromUtf8(c.rels)) << c.source;
}

TEST(PptxPackage, ContentTypesFollowPartsAddedAfterOpening)
{
    const QString types = QStringLiteral("[Content_Types].xml");
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    // The slide's type comes from the content types index before anything is written.
    const QString slideType = pkg->ContentType(kSlide1);
    EXPECT_EQ(QLatin1String(pptx::ctype::Slide), slideType);
    auto unchanged = pptx::Package::Load(pkg->Save(), QStringLiteral("unchanged.pptx"));
    // An unchanged content types part must be copied as it was.
    EXPECT_EQ(pkg->Read(types), unchanged->Read(types));

    pkg->Write(QStringLiteral("ppt/tags/tag7.xml"), "<p:tagLst xmlns:p=\"x\"/>", QLatin1String(pptx::ctype::Tags));
    // An extension no Default covers, so only an override can give this part its type.
    pkg->Write(QStringLiteral("ppt/media/a.weird"), "bytes", QStringLiteral("application/x-weird"));
    const QString main = QStringLiteral("ppt/presentation.xml");
    // Relate takes the target as a package part name, where AddRel takes a target relative to the
    // source.
    pkg->Relate(main, QLatin1String(pptx::reltype::Tags), QStringLiteral("ppt/tags/tag7.xml"));
    pkg->Relate(main, QLatin1String(pptx::reltype::Image), QStringLiteral("ppt/media/a.weird"));
    const QString slide2 = QStringLiteral("ppt/slides/slide2.xml");
    // The relationship is removed before the part, so nothing still points at it; its override
    // must then leave the content types.
    pkg->RemoveRel(main, pkg->RelIdOf(main, slide2));
    pkg->Remove(slide2);
    auto saved = pptx::Package::Load(pkg->Save(), QStringLiteral("saved.pptx"));
    EXPECT_EQ(QLatin1String(pptx::ctype::Tags), saved->ContentType(QStringLiteral("ppt/tags/tag7.xml")));
    EXPECT_EQ(QStringLiteral("application/x-weird"), saved->ContentType(QStringLiteral("ppt/media/a.weird")));
    EXPECT_EQ(slideType, saved->ContentType(kSlide1));
    EXPECT_FALSE(QString::fromUtf8(saved->Read(types)).contains(QLatin1String("slide2.xml")));
}

// An override names its part with a leading slash, in any case; one without the slash applies to no
// part (the part has its extension's type).
TEST(PptxPackage, ContentTypeOverridesApplyToThePartTheyName)
{
    auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
    // The first override has a slash and different case, so it still names slide1.xml. The second
    // has no slash and names no part, so slide2.xml falls back to the xml Default.
    pkg->Write(QStringLiteral("[Content_Types].xml"),
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Override PartName=\"/PPT/Slides/Slide1.XML\" ContentType=\"type/one\"/>"
               "<Override PartName=\"ppt/slides/slide2.xml\" ContentType=\"type/two\"/>"
               "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"type/main\"/>"
               "</Types>");
    auto saved = pptx::Package::Load(pkg->Save(), QStringLiteral("saved.pptx"));
    const struct {
        const char* part;
        const char* type;
    } cases[] = {
        {"ppt/slides/slide1.xml", "type/one"},
        {"ppt/slides/slide2.xml", "application/xml"},
        {"ppt/presentation.xml", "type/main"},
        {"ppt/_rels/presentation.xml.rels", "application/vnd.openxmlformats-package.relationships+xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved->ContentType(QString::fromUtf8(c.part)), QString::fromUtf8(c.type)) << c.part;
    // Setting the type of a part changes its override, whatever case that names it in.
    saved->SetContentType(QStringLiteral("ppt/slides/slide1.xml"), QStringLiteral("type/three"));
    auto again = pptx::Package::Load(saved->Save(), QStringLiteral("again.pptx"));
    EXPECT_EQ(again->ContentType(QStringLiteral("ppt/slides/slide1.xml")), QStringLiteral("type/three"));
    EXPECT_EQ(QString::fromUtf8(again->Read(QStringLiteral("[Content_Types].xml"))).count(QLatin1String("Slide1.XML\"")), 1);
}

TEST(PptxPackage, PipesAndDevicesAreNoDecks)
{
    TempDir dir;
    const QString fifo = dir.file(QStringLiteral("pipe.pptx"));
    // A FIFO with no writer and /dev/zero, which gives endless zeros, are both not regular files;
    // opening either must fail with an error naming the path.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto app = pptx::ApplicationImpl::Create();
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            app->Presentations()->Open(path, false, false, true);
            FAIL();
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
        }
    }
    // The failed opens leave no presentation open.
    EXPECT_EQ(0, app->Presentations()->Count());
}

// Tags are walked by index; a long list must not make every step start again from its first tag.
TEST(PptxPackage, OneHundredThousandTagsOnOneObjectAreWalkedToTheEnd)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("tags.pptx"));
    {
        auto pkg = pptx::Package::Load(FileBytes(Impress()), Impress());
        QByteArray list = "<p:tagLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
        // Tags T1 to T100000 with values v1 to v100000 in one part, related from presentation.xml
        // and listed in its custDataLst.
        for (int i = 1; i <= 100000; ++i)
            list += QStringLiteral("<p:tag name=\"T%1\" val=\"v%1\"/>").arg(i).toUtf8();
        list += "</p:tagLst>";
        pkg->Write(QStringLiteral("ppt/tags/tag1.xml"), list, QLatin1String(pptx::ctype::Tags));
        const QString rid = pkg->AddRel(QStringLiteral("ppt/presentation.xml"), QLatin1String(pptx::reltype::Tags),
                                        QStringLiteral("tags/tag1.xml"));
        pugi::xml_node pres = pptx::Root(pkg->Xml(QStringLiteral("ppt/presentation.xml")));
        // The presentation's tags element refers to the new part through the relationship id just
        // added.
        pugi::xml_node tags = pptx::Ensure(pres, "p:custDataLst").append_child("p:tags");
        tags.append_attribute("r:id") = pptx::Utf8(rid).c_str();
        pkg->Touch(QStringLiteral("ppt/presentation.xml"));
        testsupport::WriteFile(path, pkg->Save());
    }
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, false);
    const auto tags = pres->Tags();
    ASSERT_EQ(tags->Count(), 100000);
    int matching = 0;
    for (int i = 1; i <= tags->Count(); ++i)
        matching += tags->Name(i) == QStringLiteral("T%1").arg(i) && tags->Value(i) == QStringLiteral("v%1").arg(i);
    EXPECT_EQ(matching, 100000);
    // A change is seen by the next walk.
    tags->Delete(QStringLiteral("T1"));
    tags->Add(QStringLiteral("Last"), QStringLiteral("x"));
    EXPECT_EQ(tags->Name(1), QStringLiteral("T2"));
    EXPECT_EQ(tags->Name(100000), QStringLiteral("LAST"));
    pres->Close();
}

TEST(PptxPackage, MissingFileFailsWithFileNotFound)
{
    auto app = pptx::ApplicationImpl::Create();
    try {
        app->Presentations()->Open(QStringLiteral("/nonexistent/deck.pptx"), false, false, true);
        FAIL();
    } catch (const vb::VbError& e) {
        // A missing path is a file-not-found error naming the path, unlike the other open
        // failures.
        EXPECT_EQ(vb::err::FileNotFound, e.Number());
        EXPECT_TRUE(e.Description().contains(QLatin1String("/nonexistent/deck.pptx")));
    }
}

} // namespace

namespace {
// Bitwise CRC-32 over the reflected polynomial 0xEDB88320, the checksum zip entries carry. It
// starts from all ones and inverts the result, so an empty input gives 0.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Little-endian: Put16(out, 0x1234) appends 0x34, then 0x12.
void Put16(QByteArray& out, quint32 v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray& out, quint32 v)
{
    // The low 16 bits go first, keeping the whole 32-bit value little-endian.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip of stored entries; `extra` gives the extra field of each entry's directory record.
QByteArray StoredZip(const std::vector<std::pair<QString, QByteArray>>& files,
                     const std::function<QByteArray(const QByteArray& name)>& extra, const QByteArray& comment)
{
    QByteArray out, directory;
    for (const auto& [name, bytes] : files) {
        const QByteArray n = name.toUtf8();
        // The local header's offset is taken before it is written, so the directory record can
        // point back at it.
        const quint32 local = quint32(out.size()), crc = Crc32(bytes);
        // Local header signature, then version needed 20, no flags, and method 0 for stored data.
        Put32(out, 0x04034b50);
        Put16(out, 20), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x21);
        Put32(out, crc), Put32(out, quint32(bytes.size())), Put32(out, quint32(bytes.size()));
        // Name length, then an extra length of zero in the local header.
        Put16(out, quint32(n.size())), Put16(out, 0);
        out += n + bytes;
        const QByteArray x = extra(n);
        // Directory record signature, then the version made by and needed, flags, method and time,
        // with the same field values as the local header.
        Put32(directory, 0x02014b50);
        Put16(directory, 20), Put16(directory, 20), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0);
        Put16(directory, 0x21);
        Put32(directory, crc), Put32(directory, quint32(bytes.size())), Put32(directory, quint32(bytes.size()));
        // Name length, this record's extra length and a zero comment length; the extra field must
        // fit inside the record, which the last case breaks.
        Put16(directory, quint32(n.size())), Put16(directory, quint32(x.size())), Put16(directory, 0);
        // Disk number, internal and external attributes, then the offset of the matching local
        // header.
        Put16(directory, 0), Put16(directory, 0), Put32(directory, 0), Put32(directory, local);
        directory += n + x;
    }
    // The directory starts right after the last entry's data; the end record gives this offset.
    const quint32 at = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    // End record: disk numbers zero, the entry count for this disk and in total, then the
    // directory's size, its offset and the comment length, with the comment itself last.
    Put16(out, 0), Put16(out, 0), Put16(out, quint32(files.size())), Put16(out, quint32(files.size()));
    Put32(out, quint32(directory.size())), Put32(out, at), Put16(out, quint32(comment.size()));
    return out + comment;
}
} // namespace

// The zip directory of a plain archive is read straight from its bytes, anything unusual through
// libzip: either way a package holds the same parts, and the same checks refuse the same archives.
TEST(PptxPackage, ZipDirectoriesReadEitherWayGiveTheSamePartsAndChecks)
{
    const QByteArray fixture = FileBytes(Impress());
    auto reference = pptx::Package::Load(fixture, Impress());
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& part : reference->PartNames())
        files.emplace_back(part, reference->Read(part));
    auto none = [](const QByteArray&) { return QByteArray(); };
    // An extra field as a 16-bit id, a 16-bit data length, then the data.
    auto field = [](quint32 id, const QByteArray& data) {
        QByteArray f;
        Put16(f, id), Put16(f, quint32(data.size()));
        return f + data;
    };
    // The fixture's parts with the last one repeated, so one name appears twice in the archive.
    auto twice = files;
    twice.push_back(files.back());
    struct Case {
        const char* name;
        QByteArray zip;
        const char* problem; // nullptr: opens with the parts of the fixture
    };
    const Case cases[] = {
        {"plain", StoredZip(files, none, {}), nullptr},
        {"an archive comment", StoredZip(files, none, "written by a test"), nullptr},
        {"a time stamp field in every record",
         StoredZip(files, [&](const QByteArray&) { return field(0x5455, QByteArray("\x01\x10\x32\x54\x76", 5)); }, {}), nullptr},
        {"a Unicode name field in every record (read through libzip)",
         StoredZip(files,
                   [&](const QByteArray& n) {
                       // A Unicode name field as the code builds it: version byte 1, the CRC-32 of
                       // the stored name, then the name.
                       QByteArray data(1, '\x01');
                       Put32(data, Crc32(n));
                       return field(0x7075, data + n);
                   },
                   {}),
         nullptr},
        {"a part twice", StoredZip(twice, none, {}), "is in the zip archive twice"},
        {"a record's extra field longer than the record", StoredZip(files, [&](const QByteArray&) {
             // The field claims 40 bytes of data, but the record holds only its 4-byte header, so
             // the field runs past the end of its record.
             QByteArray f;
             Put16(f, 0x5455), Put16(f, 40);
             return f;
         }, {}), "no zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases with a problem must throw, with the named text in the description; the rest must
        // open.
        if (c.problem) {
            try {
                pptx::Package::Load(c.zip, QStringLiteral("case.pptx"));
                ADD_FAILURE() << "opened";
            } catch (const vb::VbError& e) {
                EXPECT_TRUE(e.Description().contains(QLatin1String(c.problem))) << e.Description().toStdString();
            }
            continue;
        }
        auto pkg = pptx::Package::Load(c.zip, QStringLiteral("case.pptx"));
        // The package reads the same part names and the same bytes as the fixture, whichever way
        // its directory was read.
        ASSERT_EQ(pkg->PartNames(), reference->PartNames());
        for (const auto& [part, bytes] : files)
            EXPECT_EQ(pkg->Read(part), bytes) << part.toStdString();
        // Saving and reloading must keep the part list, so the unusual records do not reach the
        // written archive as a fault.
        const QByteArray saved = pkg->Save();
        auto again = pptx::Package::Load(saved, QStringLiteral("saved.pptx"));
        EXPECT_EQ(again->PartNames(), reference->PartNames());
    }
}
