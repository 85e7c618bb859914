// Decks written by other programs, through grenlow as a user runs it: each opens, is filled by the
// add-in and saved with --save-as; the copy is a sound zip of well-formed parts, keeps every part it
// did not change byte for byte, and LibreOffice draws it with the same pages and text. The real
// decks of the shared corpus are used where that folder is there; decks of our own stand for each
// kind (ISO Strict, a bookmark hyperlink, a template and a macro-enabled deck saved as .pptx), so
// that the tests hold without it.
#include "platform/pptx/PptxTestSupport.h"
#include "app/AppSupport.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Package.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"
#include "support/GroupDeck.h"
#include "support/StrictDeck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <zip.h>

namespace {

using apptest::Outcome;
using apptest::Program;

const char* kMainPart = "ppt/presentation.xml";

// The folder of real decks beside the project: GRENLOW_CORPUS, else shared/corpus/decks in the
// project's parent folder or one further up (a worktree of the project).
QString CorpusFolder()
{
    const QString given = qEnvironmentVariable("GRENLOW_CORPUS");
    if (!given.isEmpty())
        return QDir(given).filePath(QStringLiteral("decks"));
    QDir dir(QStringLiteral(KG_SOURCE_DIR));
    for (int up = 0; up < 3 && dir.cdUp(); ++up)
        if (QFileInfo(dir.filePath(QStringLiteral("shared/corpus/decks"))).isDir())
            return dir.filePath(QStringLiteral("shared/corpus/decks"));
    return QString();
}

std::vector<std::string> CorpusDecks()
{
    std::vector<std::string> decks;
    const QString folder = CorpusFolder();
    if (folder.isEmpty())
        return decks;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ppt*"), QStringLiteral("*.pot*"), QStringLiteral("*.pps*")},
                                                      QDir::Files, QDir::Name))
        decks.push_back(name.toStdString());
    return decks;
}

// A zip that libzip reads with its consistency checks, every entry to its end (which checks its CRC);
// the problem, or empty.
QString ZipProblem(const QString& file)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return QStringLiteral("not a sound zip (libzip error %1)").arg(error);
    QString problem;
    char buffer[65536];
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n && problem.isEmpty(); ++i) {
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f) {
            problem = QStringLiteral("entry %1 cannot be read").arg(i);
            break;
        }
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buffer, sizeof buffer)) > 0) {
        }
        if (got < 0)
            problem = QStringLiteral("entry %1 is damaged: %2").arg(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)),
                                                                   QString::fromUtf8(zip_file_strerror(f)));
        zip_fclose(f);
    }
    zip_discard(archive);
    return problem;
}

bool IsXmlPart(const QString& part)
{
    return part.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || part.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
}

// The checks of a saved copy against its original: sound zip, well-formed XML parts, and every part
// of the original there and byte for byte the same unless `changes` says it may differ or go.
void CheckPackage(const QString& original, const QString& copy, const std::function<bool(const QString&)>& changes)
{
    EXPECT_EQ(ZipProblem(copy), QString());
    const auto before = pptx::Package::Load(testsupport::ReadFile(original), original);
    const auto after = pptx::Package::Load(testsupport::ReadFile(copy), copy);
    for (const QString& part : after->PartNames()) {
        if (!IsXmlPart(part))
            continue;
        pugi::xml_document doc;
        EXPECT_EQ(pptx::Parse(doc, after->Read(part)), QString()) << part.toStdString();
    }
    for (const QString& part : before->PartNames()) {
        if (changes && changes(part))
            continue;
        ASSERT_TRUE(after->Has(part)) << part.toStdString();
        EXPECT_TRUE(before->Read(part) == after->Read(part)) << part.toStdString() << " changed";
    }
}

// LibreOffice's reading of decks: the page count and the text of each as a PDF, converted by one run
// with a profile of its own. A deck LibreOffice cannot read has no entry.
struct Drawn {
    int pages = 0;
    QString text;
};

std::map<QString, Drawn> DrawWithLibreOffice(const QStringList& decks, const testsupport::TempDir& dir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    EXPECT_FALSE(soffice.isEmpty()) << "LibreOffice is installed by scripts/setup.sh";
    EXPECT_FALSE(pdftotext.isEmpty() || pdfinfo.isEmpty()) << "poppler-utils is installed by scripts/setup.sh";
    std::map<QString, Drawn> drawn;
    if (soffice.isEmpty() || pdftotext.isEmpty() || pdfinfo.isEmpty())
        return drawn;
    // Each deck is converted from a folder of its own: two decks of the same name make two PDFs.
    QStringList inputs;
    for (int i = 0; i < decks.size(); ++i) {
        const QString folder = dir.file(QStringLiteral("lo-in%1").arg(i));
        QDir().mkpath(folder);
        const QString input = folder + u'/' + QStringLiteral("deck%1.").arg(i) + QFileInfo(decks[i]).suffix();
        QFile::copy(decks[i], input);
        inputs << input;
    }
    const QString out = dir.file(QStringLiteral("lo-pdf"));
    const Outcome convert = Program(soffice,
                                    QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("lo-profile")),
                                                QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                                QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out} +
                                        inputs,
                                    240000);
    EXPECT_EQ(convert.status, 0) << convert.err.toStdString();
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    for (int i = 0; i < decks.size(); ++i) {
        const QString pdf = out + QStringLiteral("/deck%1.pdf").arg(i);
        if (!QFile::exists(pdf))
            continue;
        Drawn d;
        d.pages = pages.match(Program(pdfinfo, {pdf}).out).captured(1).toInt();
        d.text = Program(pdftotext, {pdf, QStringLiteral("-")}).out;
        drawn[decks[i]] = d;
    }
    return drawn;
}

QString Grenlow() { return QStringLiteral(KG_BIN_DIR "/grenlow"); }

class Producers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Program(Grenlow(), QStringList{QStringLiteral("register")} + Config()).status, 0);
    }
    QStringList Config() const { return {QStringLiteral("--config-dir"), dir.file(QStringLiteral("config"))}; }
    // grenlow open DECK --print --save-as COPY.
    Outcome OpenAndSaveAs(const QString& deck, const QString& copy)
    {
        return Program(Grenlow(), QStringList{QStringLiteral("open"), deck, QStringLiteral("--print"), QStringLiteral("--save-as"), copy} +
                                      Config());
    }
    testsupport::TempDir dir;
};

// ---- the shared corpus ------------------------------------------------------------------------

// A test's name from a deck's file name.
std::string CorpusTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class CorpusDeck : public Producers, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusDeck, OpensFillsAndSavesAsLibreOfficeDrawsIt)
{
    const QString deck = QDir(CorpusFolder()).filePath(QString::fromStdString(GetParam()));
    const QString suffix = QFileInfo(deck).suffix().toLower();
    const QString copy = dir.file(QStringLiteral("copy.") + suffix);
    const Outcome r = OpenAndSaveAs(deck, copy);
    if (r.status != 0) {
        // Refused: in one line naming the file and the cause, and only what LibreOffice refuses too.
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("grenlow: Cannot open \"%1\": ").arg(deck))) << r.err.toStdString();
        EXPECT_TRUE(DrawWithLibreOffice({deck}, dir).empty()) << "LibreOffice reads what grenlow refused: " << r.err.toStdString();
        return;
    }
    CheckPackage(deck, copy, {});

    // A template, show or macro-enabled deck saved as .pptx becomes a presentation without macros.
    QStringList decks{deck, copy};
    const QString plain = dir.file(QStringLiteral("plain.pptx"));
    if (suffix != QLatin1String("pptx")) {
        const Outcome p = OpenAndSaveAs(deck, plain);
        ASSERT_EQ(p.status, 0) << p.err.toStdString();
        const auto saved = pptx::Package::Load(testsupport::ReadFile(plain), plain);
        EXPECT_EQ(saved->ContentType(QLatin1String(kMainPart)),
                  QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"));
        for (const pptx::Rel& rel : saved->Rels(QLatin1String(kMainPart)))
            EXPECT_FALSE(rel.type.endsWith(QLatin1String("/vbaProject")));
        CheckPackage(deck, plain, [](const QString& part) {
            return part == QLatin1String("[Content_Types].xml") || part == QLatin1String("ppt/_rels/presentation.xml.rels") ||
                   part.startsWith(QLatin1String("ppt/vbaProject")) || part == QLatin1String("ppt/vbaData.xml");
        });
        decks << plain;
    }

    const auto drawn = DrawWithLibreOffice(decks, dir);
    ASSERT_TRUE(drawn.count(deck)) << "LibreOffice cannot read the original";
    for (const QString& saved : decks.mid(1)) {
        SCOPED_TRACE(saved.toStdString());
        ASSERT_TRUE(drawn.count(saved)) << "LibreOffice cannot read the copy";
        EXPECT_EQ(drawn.at(saved).pages, drawn.at(deck).pages);
        EXPECT_EQ(drawn.at(saved).text, drawn.at(deck).text);
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, CorpusDeck, ::testing::ValuesIn(CorpusDecks()),
                         CorpusTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusDeck);

// A real deck that holds groups: the deepest shape with text inside a group is linked to a value (one
// short word: the shapes of these decks are small) by the host. The off-line copy writes the value there, keeps the shape in its groups without the
// link's tags, and LibreOffice draws the value.
class CorpusGroups : public Producers, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusGroups, ALinkedShapeInsideAGroupIsWrittenIntoTheOfflineCopy)
{
    const QString original = QDir(CorpusFolder()).filePath(QString::fromStdString(GetParam()));
    const QString deck = dir.file(QStringLiteral("linked.pptx"));
    testsupport::WriteFile(dir.file(QStringLiteral("prices.txt")), "Item\tPrice\r\nLamp\t12.5\r\n");
    int slideIndex = 0, position = 0;
    {
        auto app = pptx::ApplicationImpl::Create();
        std::shared_ptr<host::Presentation> pres;
        try {
            pres = app->Presentations()->Open(original, false, false, false);
        } catch (const vb::VbError&) {
            GTEST_SKIP() << "the host does not open it (the corpus test says why)";
        }
        int deepest = 0;
        for (int k = 1; k <= pres->Slides()->Count(); ++k) {
            const auto shapes = host::AllShapes(*pres->Slides()->Item(k)->Shapes());
            for (size_t i = 0; i < shapes.size(); ++i) {
                if (!shapes[i]->IsChild() || !shapes[i]->HasTextFrame())
                    continue;
                int depth = 0;
                for (auto g = shapes[i]; g->IsChild(); g = g->ParentGroup())
                    ++depth;
                if (depth > deepest)
                    deepest = depth, slideIndex = k, position = int(i) + 1;
            }
        }
        if (!deepest) {
            app->Quit();
            GTEST_SKIP() << "no shape with text inside a group";
        }
        pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
        pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tPrices\tprices.txt\t-1\t"));
        auto field = host::AllShapes(*pres->Slides()->Item(slideIndex)->Shapes())[size_t(position - 1)];
        const std::pair<const char*, const char*> link[] = {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "001"},
                                                             {"KELBRIN COLUMN COLUMNNAME", "Item"}, {"KELBRIN COLUMN ROW", "1"}};
        for (const auto& [key, value] : link)
            field->Tags()->Add(QLatin1String(key), QLatin1String(value));
        pres->SaveAs(deck);
        app->Quit();
    }
    const QString offline = dir.file(QStringLiteral("offline.pptx"));
    const Outcome o = Program(Grenlow(), QStringList{QStringLiteral("offline"), deck, QStringLiteral("--out"), offline} + Config());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    {
        auto app = pptx::ApplicationImpl::Create();
        auto copy = app->Presentations()->Open(offline, true, false, false);
        const auto shapes = host::AllShapes(*copy->Slides()->Item(slideIndex)->Shapes());
        ASSERT_GE(int(shapes.size()), position);
        const auto field = shapes[size_t(position - 1)];
        EXPECT_TRUE(field->IsChild());
        EXPECT_EQ(field->TextFrame()->TextRange()->Text(), QStringLiteral("Lamp"));
        EXPECT_EQ(field->Tags()->Count(), 0);
        app->Quit();
    }
    const auto drawn = DrawWithLibreOffice({offline}, dir);
    ASSERT_TRUE(drawn.count(offline)) << "LibreOffice cannot read the off-line copy";
    // A small shape breaks the word over its lines.
    const QString text = QString(drawn.at(offline).text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lamp"))) << drawn.at(offline).text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shared, CorpusGroups, ::testing::ValuesIn(CorpusDecks()),
                         CorpusTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusGroups);

TEST(Corpus, IsThereOrTheTestsSaySo)
{
    if (CorpusFolder().isEmpty())
        GTEST_SKIP() << "no shared/corpus/decks beside the project (or GRENLOW_CORPUS): the real decks are not tried";
    EXPECT_FALSE(CorpusDecks().empty());
}

// ---- decks of our own, one of each kind ------------------------------------------------------

// A deck of two slides written by the host: a title, a text field linked to prices.txt and a plain
// text box on the first, a text box on the second, with the connection and the version tag. With
// `grouped`, the text field lies two groups deep, its outer group beside a text box.
QString LinkedDeck(const testsupport::TempDir& dir, const QString& name, bool grouped = false)
{
    testsupport::WriteFile(dir.file(QStringLiteral("prices.txt")), "Item\tPrice\r\nKelbrin lamp\t12.5\r\nOak desk\t40\r\n");
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tPrices\tprices.txt\t-1\t"));
    auto first = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
    first->AddTextbox(host::msoTextOrientationHorizontal, 40, 30, 500, 40)->TextFrame()->TextRange()->SetText(
        QStringLiteral("Quarterly figures"));
    auto field = first->AddTextbox(host::msoTextOrientationHorizontal, 40, 120, 300, 40);
    field->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
    const std::pair<const char*, const char*> link[] = {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "001"},
                                                         {"KELBRIN COLUMN COLUMNNAME", "Item"}, {"KELBRIN COLUMN ROW", "1"}};
    for (const auto& [key, value] : link)
        field->Tags()->Add(QLatin1String(key), QLatin1String(value));
    field->SetName(QStringLiteral("Price field"));
    if (grouped) {
        auto box = first->AddTextbox(host::msoTextOrientationHorizontal, 360, 120, 200, 40);
        box->TextFrame()->TextRange()->SetText(QStringLiteral("Beside the field"));
        auto inner = testsupport::GroupShapes({field}, QStringLiteral("Inner"));
        testsupport::GroupShapes({inner, box}, QStringLiteral("Outer"), 2.0);
    }
    pres->Slides()->Add(2, host::ppLayoutBlank)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 40, 30, 500, 40)
        ->TextFrame()->TextRange()->SetText(QStringLiteral("Second page"));
    const QString path = dir.file(name);
    pres->SaveAs(path);
    app->Quit();
    return path;
}

TEST_F(Producers, AStrictDeckIsFilledSavedStrictAndDrawnByLibreOfficeWithItsValue)
{
    const QString transitional = LinkedDeck(dir, QStringLiteral("transitional.pptx"));
    const QString deck = dir.file(QStringLiteral("strict.pptx"));
    testsupport::WriteFile(deck, testsupport::StrictCopy(testsupport::ReadFile(transitional)));
    const QString copy = dir.file(QStringLiteral("filled.pptx"));
    const Outcome r = OpenAndSaveAs(deck, copy);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\t2\tKelbrin lamp\n"))) << r.out.toStdString();

    // The save wrote the display type into the presentation's tags; layouts, masters and theme
    // stayed as they were, and every part is in Strict names.
    CheckPackage(deck, copy, [](const QString& part) {
        return part == QLatin1String("[Content_Types].xml") || part.startsWith(QLatin1String("ppt/tags/")) ||
               part.startsWith(QLatin1String("ppt/slides/")) || part.startsWith(QLatin1String("ppt/presentation.xml")) ||
               part == QLatin1String("ppt/_rels/presentation.xml.rels");
    });
    const auto saved = pptx::Package::Load(testsupport::ReadFile(copy), copy);
    EXPECT_TRUE(saved->Strict());
    for (const QString& part : saved->PartNames())
        if (IsXmlPart(part))
            EXPECT_FALSE(testsupport::HoldsTransitionalNames(saved->Read(part))) << part.toStdString();

    // Filled in LibreOffice too: the add-in's preparation writes blanks into the saved file, so the
    // off-line copy, which keeps the values, is what shows the value.
    const QString offline = dir.file(QStringLiteral("offline.pptx"));
    const Outcome o = Program(Grenlow(), QStringList{QStringLiteral("offline"), deck, QStringLiteral("--out"), offline} + Config());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const auto drawn = DrawWithLibreOffice({transitional, deck, copy, offline}, dir);
    for (const QString& file : {deck, copy, offline}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(drawn.count(file));
        EXPECT_EQ(drawn.at(file).pages, 2);
        EXPECT_TRUE(drawn.at(file).text.contains(QStringLiteral("Quarterly figures")));
        EXPECT_TRUE(drawn.at(file).text.contains(QStringLiteral("Second page")));
    }
    EXPECT_EQ(drawn.at(deck).text, drawn.at(transitional).text);
    EXPECT_EQ(drawn.at(copy).text, drawn.at(deck).text);
    EXPECT_TRUE(drawn.at(offline).text.contains(QStringLiteral("Kelbrin lamp"))) << drawn.at(offline).text.toStdString();
}

TEST_F(Producers, DecksOfEveryKindSaveAsPptxAndLibreOfficeDrawsThemTheSame)
{
    const QString base = LinkedDeck(dir, QStringLiteral("base.pptx"));
    auto variant = [&](const QString& name, const std::function<void(pptx::Package&)>& edit) {
        auto pkg = pptx::Package::Load(testsupport::ReadFile(base), base);
        edit(*pkg);
        testsupport::WriteFile(dir.file(name), pkg->Save());
        return dir.file(name);
    };
    // A hyperlink to a bookmark of another document's footnote, as a word processor's deck has.
    const QString bookmark = variant(QStringLiteral("bookmark.pptx"), [](pptx::Package& pkg) {
        pkg.AddRel(QStringLiteral("ppt/slides/slide2.xml"), QLatin1String(pptx::reltype::Hyperlink), QStringLiteral("#_ftn1"));
    });
    const QString templ = variant(QStringLiteral("template.potx"), [](pptx::Package& pkg) {
        pkg.SetContentType(QLatin1String(kMainPart),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"));
    });
    const QString macros = variant(QStringLiteral("macros.pptm"), [](pptx::Package& pkg) {
        pptxtest::AddMacros(pkg);
    });
    QStringList decks;
    for (const QString& deck : {bookmark, templ, macros}) {
        SCOPED_TRACE(deck.toStdString());
        const QString copy = dir.file(QFileInfo(deck).completeBaseName() + QStringLiteral("-saved.pptx"));
        const Outcome r = OpenAndSaveAs(deck, copy);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("\t2\tKelbrin lamp\n"))) << r.out.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("macros")), deck == macros) << r.err.toStdString();
        const auto saved = pptx::Package::Load(testsupport::ReadFile(copy), copy);
        EXPECT_EQ(saved->ContentType(QLatin1String(kMainPart)),
                  QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"));
        EXPECT_FALSE(saved->Has(QStringLiteral("ppt/vbaProject.bin")));
        CheckPackage(deck, copy, [](const QString& part) {
            return part == QLatin1String("[Content_Types].xml") || part.startsWith(QLatin1String("ppt/tags/")) ||
                   part.startsWith(QLatin1String("ppt/presentation.xml")) || part == QLatin1String("ppt/_rels/presentation.xml.rels") ||
                   part == QLatin1String("ppt/vbaProject.bin");
        });
        decks << deck << copy;
    }
    const auto drawn = DrawWithLibreOffice(decks, dir);
    for (int i = 0; i < decks.size(); i += 2) {
        SCOPED_TRACE(decks[i].toStdString());
        ASSERT_TRUE(drawn.count(decks[i]) && drawn.count(decks[i + 1]));
        EXPECT_EQ(drawn.at(decks[i]).pages, 2);
        EXPECT_EQ(drawn.at(decks[i + 1]).pages, drawn.at(decks[i]).pages);
        EXPECT_EQ(drawn.at(decks[i + 1]).text, drawn.at(decks[i]).text);
    }
}

// A text field two groups deep is filled, printed, shown, saved and written into the off-line copy,
// which keeps no link tag of it; the groups stay groups, and LibreOffice draws the value in them.
TEST_F(Producers, ALinkedShapeTwoGroupsDeepIsFilledShownSavedAndWrittenIntoTheOfflineCopy)
{
    const QString deck = LinkedDeck(dir, QStringLiteral("grouped.pptx"), true);
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    const Outcome open = Program(Grenlow(), QStringList{QStringLiteral("open"), deck, QStringLiteral("--print"),
                                                        QStringLiteral("--save-as"), saved} + Config());
    ASSERT_EQ(open.status, 0) << open.err.toStdString();
    EXPECT_EQ(open.out, QStringLiteral("1\tPrice field\t2\tKelbrin lamp\n"));
    const Outcome show = Program(Grenlow(), QStringList{QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("1")} +
                                                Config());
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.contains(QStringLiteral("1\tPrice field\t2\tKelbrin lamp\n"))) << show.out.toStdString();
    const QString offline = dir.file(QStringLiteral("offline.pptx"));
    const Outcome o = Program(Grenlow(), QStringList{QStringLiteral("offline"), deck, QStringLiteral("--out"), offline} + Config());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();

    // Saved and off-line copies keep both groups around the field; only the off-line one loses its tags.
    auto app = pptx::ApplicationImpl::Create();
    for (const auto& [path, tagged] : {std::pair{saved, true}, std::pair{offline, false}}) {
        SCOPED_TRACE(path.toStdString());
        auto copy = app->Presentations()->Open(path, true, false, false);
        auto outer = copy->Slides()->Item(1)->Shapes()->Item(2);
        ASSERT_EQ(outer->Name(), QStringLiteral("Outer"));
        ASSERT_EQ(outer->GroupItems()->Count(), 2);
        auto inner = outer->GroupItems()->Item(1);
        ASSERT_EQ(inner->Type(), host::msoGroup);
        auto field = inner->GroupItems()->Item(1);
        EXPECT_EQ(field->Name(), QStringLiteral("Price field"));
        EXPECT_EQ(field->Tags()->Count() > 0, tagged);
        if (!tagged) {
            EXPECT_EQ(field->TextFrame()->TextRange()->Text(), QStringLiteral("Kelbrin lamp"));
        }
        copy->Close();
    }
    app->Quit();
    const auto drawn = DrawWithLibreOffice({deck, saved, offline}, dir);
    ASSERT_TRUE(drawn.count(deck) && drawn.count(saved) && drawn.count(offline));
    EXPECT_EQ(drawn.at(saved).text, drawn.at(deck).text);
    EXPECT_EQ(drawn.at(saved).pages, 2);
    for (const char* text : {"Kelbrin lamp", "Beside the field", "Quarterly figures"})
        EXPECT_TRUE(drawn.at(offline).text.contains(QLatin1String(text))) << text << "\n" << drawn.at(offline).text.toStdString();
}

} // namespace
