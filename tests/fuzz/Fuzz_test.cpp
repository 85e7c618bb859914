// Seeded mutations of a small corpus (decks, workbooks, text files, connection tags) through every
// reader: each must end in a result or in a clear error, never in a crash, a hang, an exception of
// another kind or a deck saved so that it no longer opens. Run under the sanitizer build too.
// The seed is fixed; GRENLOW_FUZZ_SEED and GRENLOW_FUZZ_SCALE (a factor on the counts) vary a run.
#include "connections/TextTable.h"
#include "connections/clsConnection.h"
#include "platform/ado/Recordset.h"
#include "platform/excel/Workbook.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Package.h"
#include "platform/vb/VbError.h"
#include "support/TestSupport.h"
#include "support/ZipEdit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <random>

namespace {

QString Corpus(const QString& name) { return QStringLiteral(KG_TEST_DIR "/corpus/") + name; }

QStringList CorpusFiles(const QString& pattern)
{
    // Lists only regular files matching the pattern, sorted by name, so the cases and the share of
    // the random stream each one uses come in the same order on every run.
    return QDir(QStringLiteral(KG_TEST_DIR "/corpus")).entryList({pattern}, QDir::Files, QDir::Name);
}

// An unset or empty variable gives the fixed default seed. A value that is not a number makes
// toUInt return 0, so the run uses seed 0.
std::uint32_t Seed()
{
    const QByteArray s = qgetenv("GRENLOW_FUZZ_SEED");
    return s.isEmpty() ? 20261213u : s.toUInt();
}

// Multiplies and truncates, but never goes below one. For example, 180 with a scale of 0.1 gives
// 18, and 180 with 0.001 gives 0.18, which truncates to 0 and is raised to 1. A scale that is not
// a number parses as 0, so every loop still runs once.
int Scaled(int count)
{
    const QByteArray s = qgetenv("GRENLOW_FUZZ_SCALE");
    const double f = s.isEmpty() ? 1.0 : s.toDouble();
    return std::max(1, int(count * f));
}

// A case that ran longer than this is taken for a hang. It is far above what any case needs, even
// under the sanitizers: a guard against endless work, not a speed measure.
constexpr qint64 HangMs = 30000;

class Mutator {
public:
    // Every choice comes from this one generator, so the same seed and the same order of calls
    // give the same mutations.
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Returns a value in [0, n), for example 0, 1 or 2 for Below(3). It returns 0 for n <= 0,
    // which lets callers draw from empty inputs without a division by zero.
    int Below(int n) { return n <= 0 ? 0 : int(rng_() % std::uint32_t(n)); }

    QByteArray FlipBytes(QByteArray b)
    {
        if (b.isEmpty())
            return b;
        // Makes 1 to 8 edits. In each edit, the byte at one random position has one bit flipped
        // and is stored at a second, independently drawn position.
        for (int i = 0, n = 1 + Below(8); i < n; ++i)
            b[Below(int(b.size()))] = char(b[Below(int(b.size()))] ^ char(1 << Below(8)));
        return b;
    }

    // Keeps a prefix strictly shorter than the input: a 10-byte input keeps 0 to 9 bytes, and an
    // empty input stays empty.
    QByteArray Truncate(const QByteArray& b) { return b.left(Below(int(b.size()))); }

    // A size, compressed size or CRC in the zip directory set to an edge or random value.
    QByteArray EditZipDirectory(QByteArray b)
    {
        // When no entries are found, the bytes are not a readable zip, so plain bit flips are used
        // instead.
        const auto entries = testsupport::ZipEntries(b);
        if (entries.empty())
            return FlipBytes(b);
        const auto& e = entries[size_t(Below(int(entries.size())))];
        const testsupport::ZipField fields[] = {testsupport::ZipField::Crc, testsupport::ZipField::CompressedSize,
                                                testsupport::ZipField::Size};
        // The candidate values are zero, one, all bits set, the largest signed value, a fully
        // random word and a small random count.
        const quint32 values[] = {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, quint32(rng_()), quint32(Below(100000))};
        testsupport::SetZipField(b, e.name, fields[Below(3)], values[Below(6)]);
        return b;
    }

    // A text edit of one XML part: a range dropped or doubled, or markup put in.
    QByteArray EditXml(const QByteArray& zip, const QString& name)
    {
        std::unique_ptr<pptx::Package> pkg;
        try {
            // A package that does not load falls back to bit flips of the unchanged bytes.
            pkg = pptx::Package::Load(zip, name);
        } catch (const vb::VbError&) {
            return FlipBytes(zip);
        }
        QStringList xml;
        for (const QString& part : pkg->PartNames())
            if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels")))
                xml << part;
        // With no XML or rels parts, Below(0) gives 0 and value(0) returns an empty name instead
        // of indexing past the end.
        const QString part = xml.value(Below(int(xml.size())));
        QByteArray text = pkg->Read(part);
        // The position can be the end of the text. The length is bounded by what remains. For
        // example, with 50 bytes and a position of 40, Below(11) gives 0 to 10, so the range never
        // runs past the end.
        const int at = Below(int(text.size()) + 1);
        const int length = Below(std::min<int>(200, int(text.size()) - at + 1));
        static const char* const inserts[] = {
            "<", "&", "\x01", "\xC3", "]]>", "<p:tag name=\"\" val=\"\"/>", "<p:tag name=\"X\" val=\"\t\r\n\"/>",
            "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>",
            " r:id=\"rId1\"", " r:embed=\"rId99\"", "<p:sp/>", "<p:graphicFrame/>", "<a:t>&#0;</a:t>"};
        // Three edits are equally likely: remove the range, insert a copy of it at its own start,
        // or insert one of the fixed fragments.
        switch (Below(3)) {
        case 0: text.remove(at, length); break;
        case 1: text.insert(at, text.mid(at, length)); break;
        default: text.insert(at, inserts[Below(int(std::size(inserts)))]); break;
        }
        pkg->Write(part, text);
        try {
            // The edited part is written back and the whole package is re-zipped. If saving fails,
            // bit flips of the original are used instead.
            return pkg->Save();
        } catch (const vb::VbError&) {
            return FlipBytes(zip);
        }
    }

    QByteArray Mutate(const QByteArray& b, bool zip, const QString& name)
    {
        // Inputs that are not zips only get bit flips or truncation. Zip inputs also get directory
        // and XML edits, each of the four with chance one in four.
        switch (Below(zip ? 4 : 2)) {
        case 0: return FlipBytes(b);
        case 1: return Truncate(b);
        case 2: return EditZipDirectory(b);
        default: return EditXml(b, name);
        }
    }

    std::mt19937& Rng() { return rng_; }

private:
    std::mt19937 rng_;
};

// Runs one case; a VbError is a clear error when it says something. Any other exception fails.
template <typename F>
void Case(const std::string& what, F&& body)
{
    // Attaches the case name to every failure raised inside the body.
    SCOPED_TRACE(what);
    QElapsedTimer clock;
    clock.start();
    try {
        body();
    } catch (const vb::VbError& e) {
        EXPECT_FALSE(e.Description().trimmed().isEmpty());
    }
    // Elapsed time is checked only after the body returns, so this catches cases that are very
    // slow but do finish.
    EXPECT_LT(clock.elapsed(), HangMs) << "hang";
}

// Every object of a deck read once, as a front end that prints it would.
void Walk(host::Presentation& pres)
{
    // Tag indexes are 1-based. Joining name and value makes both accessors run.
    auto walkTags = [](host::Tags& tags) {
        for (int i = 1; i <= tags.Count(); ++i)
            (void)(tags.Name(i) + tags.Value(i));
    };
    walkTags(*pres.Tags());
    const auto slides = pres.Slides();
    for (int i = 1; i <= slides->Count(); ++i) {
        const auto slide = slides->Item(i);
        walkTags(*slide->Tags());
        const auto shapes = slide->Shapes();
        for (int j = 1; j <= shapes->Count(); ++j) {
            const auto shape = shapes->Item(j);
            (void)shape->Name();
            (void)shape->Type();
            walkTags(*shape->Tags());
            // Errors from one shape's text or embedded object are caught here, so the walk still
            // reaches the remaining shapes.
            try {
                if (shape->HasTextFrame())
                    shape->TextFrame()->TextRange()->SetText(shape->TextFrame()->TextRange()->Text() + QStringLiteral("\t\x01"));
                if (shape->Type() == host::msoEmbeddedOLEObject) {
                    const auto sheet = shape->OLEFormat()->Object()->Application()->DataSheet();
                    (void)sheet->Cells(1, 1)->Value();
                    // Pastes two tab-separated rows with CRLF line ends into the data sheet of an
                    // embedded object.
                    sheet->Cells(1, 1)->Paste(QStringLiteral("M\tS\r\nJan\t1\r\n"));
                }
            } catch (const vb::VbError& e) {
                EXPECT_FALSE(e.Description().isEmpty());
            }
        }
    }
    // Adds a presentation tag holding a control character before the deck is saved.
    pres.Tags()->Add(QStringLiteral("FUZZ"), QStringLiteral("a\tb\x02"));
}

} // namespace

TEST(Fuzz, DecksOpenWalkAndSaveOrFailClearly)
{
    // Each test offsets the seed, so adding cases to one test does not shift the mutations another
    // test sees.
    Mutator m(Seed());
    testsupport::TempDir dir;
    auto app = pptx::ApplicationImpl::Create();
    int opened = 0;
    for (const QString& name : CorpusFiles(QStringLiteral("*.pptx"))) {
        const QByteArray original = testsupport::ReadFile(Corpus(name));
        // Decks larger than 60000 bytes get 25 rounds, and the rest get 180, both scaled.
        const int rounds = Scaled(original.size() > 60000 ? 25 : 180);
        for (int i = 0; i < rounds; ++i) {
            // Round 0 runs the unmutated file as a baseline.
            const QByteArray bytes = i == 0 ? original : m.Mutate(original, true, name);
            const QString deck = dir.file(QStringLiteral("deck.pptx"));
            const QString copy = dir.file(QStringLiteral("copy.pptx"));
            testsupport::WriteFile(deck, bytes);
            // Removes the previous round's copy, so a stale file is never reopened as this round's
            // result.
            QFile::remove(copy);
            Case(QStringLiteral("%1 #%2").arg(name).arg(i).toStdString(), [&] {
                auto pres = app->Presentations()->Open(deck, false, false, false);
                ++opened;
                // On any exception the presentation is closed before rethrowing, so Case still
                // judges the error and nothing stays open.
                try {
                    Walk(*pres);
                    pres->SaveCopyAs(copy);
                } catch (...) {
                    pres->Close();
                    throw;
                }
                pres->Close();
                // What the host saved opens again.
                app->Presentations()->Open(copy, true, false, false)->Close();
            });
            // Stops the test at once if a presentation stayed open, rather than letting open decks
            // pile up across rounds.
            ASSERT_EQ(app->Presentations()->Count(), 0);
        }
    }
    // Fails if not one deck opened, which would mean the cases tested only error paths.
    EXPECT_GT(opened, 0);
}

TEST(Fuzz, WorkbooksReadOrFailClearly)
{
    Mutator m(Seed() + 1);
    testsupport::TempDir dir;
    for (const QString& name : CorpusFiles(QStringLiteral("*.xls*"))) {
        const QByteArray original = testsupport::ReadFile(Corpus(name));
        // Only .xlsx files get zip mutations. Other workbook files get bit flips or truncation
        // only.
        const bool zip = name.endsWith(QLatin1String(".xlsx"));
        for (int i = 0, rounds = Scaled(200); i < rounds; ++i) {
            // The temporary file keeps the corpus extension, for example book.xlsx.
            const QString path = dir.file(QStringLiteral("book") + name.mid(name.lastIndexOf(u'.')));
            testsupport::WriteFile(path, i == 0 ? original : m.Mutate(original, zip, name));
            Case(QStringLiteral("%1 #%2").arg(name).arg(i).toStdString(), [&] {
                const auto book = excel::Workbook::Open(path);
                (void)book->DefinedNames();
                for (const excel::SheetInfo& sheet : book->Sheets()) {
                    // Sheets that are not worksheets are skipped.
                    if (!sheet.isWorksheet)
                        continue;
                    // Range errors are caught per sheet, so the later sheets are still read.
                    try {
                        (void)book->Range(sheet.name, QStringLiteral("A1:H40"));
                        (void)book->Range(sheet.name, QStringLiteral("A:C"));
                    } catch (const vb::VbError& e) {
                        EXPECT_FALSE(e.Description().isEmpty());
                    }
                }
            });
        }
    }
}

TEST(Fuzz, TextSourcesAndConnectionTagsReadOrFailClearly)
{
    Mutator m(Seed() + 2);
    for (const QString& name : CorpusFiles(QStringLiteral("*.txt"))) {
        const QByteArray original = testsupport::ReadFile(Corpus(name));
        for (int i = 0, rounds = Scaled(300); i < rounds; ++i) {
            const QByteArray bytes = i == 0 ? original : m.Mutate(original, false, name);
            Case(QStringLiteral("%1 #%2").arg(name).arg(i).toStdString(), [&] {
                // Even rounds pass true and odd rounds pass false, so mutations reach both
                // settings of the flag.
                const auto table = grenlow::ReadTextTable(grenlow::DecodeTextFile(bytes), i % 2 == 0);
                for (int r = 0; r < table->RecordCount(); ++r)
                    for (int f = 0; f < table->FieldCount(); ++f)
                        (void)table->Value(r, f);
            });
        }
    }
    // Connection tags: every line of the tag corpus, mutated, set and read back.
    const QList<QByteArray> lines = testsupport::ReadFile(Corpus(QStringLiteral("tags-connections.txt"))).split('\n');
    for (const QByteArray& line : lines) {
        // Skips empty lines, including the one after a final newline.
        if (line.isEmpty())
            continue;
        for (int i = 0, rounds = Scaled(150); i < rounds; ++i) {
            // The tag is mutated as plain text, so only bit flips or truncation apply.
            const QByteArray tag = i == 0 ? line : m.Mutate(line, false, QString());
            // Names the case in hex, because a mutated tag can hold unprintable bytes.
            Case(("tag " + tag.toHex()).toStdString(), [&] {
                // Each case uses a new connection, so no state carries over from earlier tags.
                grenlow::clsConnection c;
                c.SetConnectionTagNumber(QStringLiteral("001"));
                c.SetTagString(QString::fromUtf8(tag));
                (void)c.TagString();
            });
        }
    }
}

// Mutated copies of the example deck through the front end with the add-in loaded: filling, printing,
// saving and a short show. Each run must end by itself with a status, not by a signal.
TEST(Fuzz, FrontEndFillsShowsAndSavesMutatedDecks)
{
    Mutator m(Seed() + 3);
    testsupport::TempDir dir;
    // All runs share this configuration directory, so the registration below holds for every later
    // run.
    const QString config = dir.file(QStringLiteral("config"));
    auto run = [&](QStringList arguments) {
        arguments << QStringLiteral("--config-dir") << config;
        QProcess p;
        p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
        p.setArguments(arguments);
        p.start();
        // Waits twice the hang limit. A process that has not finished is killed and reaped, so it
        // does not outlive the test.
        const bool finished = p.waitForFinished(int(HangMs) * 2);
        if (!finished) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(finished) << "hang: " << arguments.join(u' ').toStdString();
        // NormalExit rules out an end by signal. The standard error output is printed to help
        // diagnose the failure.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit)
            << arguments.join(u' ').toStdString() << "\n" << p.readAllStandardError().toStdString();
        return p.exitCode();
    };
    // Registration must succeed first, or no later run has the add-in loaded.
    ASSERT_EQ(run({QStringLiteral("register")}), 0);
    // Copies the data files into the same temporary directory as the deck.
    for (const char* data : {"sales.db", "prices.txt"})
        ASSERT_TRUE(QFile::copy(Corpus(QLatin1String(data)), dir.file(QLatin1String(data))));
    const QByteArray original = testsupport::ReadFile(Corpus(QStringLiteral("deck-example.pptx")));
    const QString deck = dir.file(QStringLiteral("deck.pptx"));
    for (int i = 0, rounds = Scaled(24); i < rounds; ++i) {
        SCOPED_TRACE(i);
        testsupport::WriteFile(deck, i == 0 ? original : m.Mutate(original, true, QStringLiteral("deck-example.pptx")));
        const int status = run({QStringLiteral("open"), deck, QStringLiteral("--print"), QStringLiteral("--save")});
        // Accepts status 0 or 1. Any other status fails the round.
        EXPECT_TRUE(status == 0 || status == 1) << status;
        // Runs the show only on rounds 0, 3, 6 and so on, for example eight times out of 24
        // rounds.
        if (i % 3 == 0) {
            EXPECT_LE(run({QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("0.5")}), 1);
        }
    }
}
