// The front end as a user runs it: registering builds in a private add-in list and opening the
// bundled example, which the loaded add-in fills from its database and text file.
#include "platform/pptx/PptxTestSupport.h"
#include "platform/host/Addins.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Package.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Outcome of one run of the front end: its exit code and both output streams decoded as UTF-8.
// status stays -1 unless a run sets it.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Each test gets a fresh temporary directory, so the configuration folder, the user's folder and
// the copied example start empty in every test.
class FrontEnd : public ::testing::Test {
protected:
    testsupport::TempDir dir;

    QString Config() const { return dir.file(QStringLiteral("config")); }
    QString UserConfig() const { return dir.file(QStringLiteral("user-config")); }

    // Appends --config-dir with the test's folder. arguments is taken by value, so the caller's
    // list is unchanged.
    Result Run(QStringList arguments) { return RunAsIs(arguments << QStringLiteral("--config-dir") << Config()); }

    // Runs without adding --config-dir; the user's configuration folder is a private one.
    Result RunAsIs(const QStringList& arguments)
    {
        // XDG_CONFIG_HOME is pointed at a folder inside the test directory, so a run that falls
        // back to the user's configuration writes there. The run may take up to 60 seconds.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), UserConfig());
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
        p.setArguments(arguments);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // A copy of the example deck and its data, so the repository's files stay as they are.
    QString CopyExample()
    {
        // The deck and the two data sources it reads are copied into the same folder.
        for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name), dir.file(QLatin1String(name))));
        return dir.file(QStringLiteral("grenlow-example.pptx"));
    }

    // Reads the registry file that the front end keeps under the folder given with --config-dir.
    host::AddinList List() const { return host::AddinList(Config() + QStringLiteral("/KelbrinGrenlow/host-registry.ini")); }
};

// Registers each build in turn. The entry's id is the build's prefix with ".Connect", and its
// library is the prefix with ".so" in the binary folder; build 2002 gives GL2002.Connect and
// GL2002.so. Load behaviour 3 is expected for each build.
TEST_F(FrontEnd, RegisterWritesTheEntryOfEachBuildAndUnregisterRemovesIt)
{
    const std::pair<const char*, const char*> builds[] = {{"2003", "GL2003"}, {"2002", "GL2002"}, {"2000", "GL2000"}};
    for (const auto& [year, prefix] : builds) {
        SCOPED_TRACE(year);
        const Result r = Run({QStringLiteral("register"), QStringLiteral("--build"), QLatin1String(year)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const auto entry = List().Entry(QLatin1String(prefix) + QStringLiteral(".Connect"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->friendlyName, QStringLiteral("Kelbrin Grenlow - Corlent Edition"));
        EXPECT_EQ(entry->description, QStringLiteral("Kelbrin Grenlow for Microsoft PowerPoint ") + QLatin1String(year));
        EXPECT_EQ(entry->loadBehavior, 3);
        EXPECT_EQ(entry->library, QStringLiteral(KG_BIN_DIR "/") + QLatin1String(prefix) + QStringLiteral(".so"));
    }
    // Unregistering one build removes only its entry; the others stay.
    ASSERT_EQ(Run({QStringLiteral("unregister"), QStringLiteral("--build"), QStringLiteral("2002")}).status, 0);
    EXPECT_FALSE(List().Entry(QStringLiteral("GL2002.Connect")));
    EXPECT_TRUE(List().Entry(QStringLiteral("GL2003.Connect")));
}

TEST_F(FrontEnd, BadCommandLinesAreRefused)
{
    // The refused cases are: no command, an unknown command, an unknown build year, a library that
    // does not exist, open with no deck, a display type out of range, and --save together with
    // --save-as.
    const QStringList cases[] = {
        {},
        {QStringLiteral("fly")},
        {QStringLiteral("register"), QStringLiteral("--build"), QStringLiteral("1997")},
        {QStringLiteral("register"), QStringLiteral("--library"), QStringLiteral("/nonexistent/GL2003.so")},
        {QStringLiteral("open")},
        {QStringLiteral("open"), QStringLiteral("a.pptx"), QStringLiteral("--display-type"), QStringLiteral("7")},
        {QStringLiteral("open"), QStringLiteral("a.pptx"), QStringLiteral("--save"), QStringLiteral("--save-as"), QStringLiteral("b.pptx")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Result r = Run(arguments);
        // Each is refused with a nonzero status and a message on standard error.
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(r.err.isEmpty());
    }
    // No refused command created the registry file.
    EXPECT_FALSE(QFile::exists(List().StoreFile()));
}

// Values that would run a show for ever or not at all, or save to a hidden file or the parent folder.
TEST_F(FrontEnd, OutOfRangeSecondsAndNamesThatAreNoFileAreRefusedBeforeAnythingRuns)
{
    // Each run uses the folder "work" as its working directory, so "." and ".." resolve to it and
    // to its parent, the temporary directory. Both are checked afterwards.
    const QString deck = CopyExample();
    const QString work = dir.file(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    // The listing includes hidden entries, so a new file of any kind would change it.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Each case pairs a command line with the option its message must name. There are four
    // --seconds values that are not a usable positive finite time, and four --save-as names that
    // are empty or name a folder. The rest are --save-as with show, edit --show without a deck,
    // and offline --out ".".
    const std::pair<QStringList, const char*> cases[] = {
        {{QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("nan")}, "--seconds"},
        {{QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("inf")}, "--seconds"},
        {{QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("1e300")}, "--seconds"},
        {{QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("0")}, "--seconds"},
        {{QStringLiteral("open"), deck, QStringLiteral("--save-as"), QString()}, "--save-as"},
        {{QStringLiteral("open"), deck, QStringLiteral("--save-as"), QStringLiteral(".")}, "--save-as"},
        {{QStringLiteral("open"), deck, QStringLiteral("--save-as"), QStringLiteral("..")}, "--save-as"},
        {{QStringLiteral("open"), deck, QStringLiteral("--save-as"), work + u'/'}, "--save-as"},
        {{QStringLiteral("show"), deck, QStringLiteral("--save-as"), QStringLiteral("..")}, "--save-as"},
        {{QStringLiteral("edit"), QStringLiteral("--show")}, "--show"},
        {{QStringLiteral("offline"), deck, QStringLiteral("--out"), QStringLiteral(".")}, "--out"},
    };
    for (const auto& [arguments, option] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QStringList all = arguments;
        all << QStringLiteral("--config-dir") << Config();
        QProcess p;
        p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
        p.setArguments(all);
        p.setWorkingDirectory(work);
        p.start();
        ASSERT_TRUE(p.waitForFinished(60000));
        // Every refused command line exits with 2, and standard error names the option.
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String(option)));
    }
    // The temporary directory has exactly the entries it had before, and work is still empty, so
    // no run got as far as writing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(FrontEnd, OptionsNeverTakeTheNextOptionAsTheirValue)
{
    struct Case {
        QStringList arguments;
        const char* problem;
    };
    // Each case puts an option, or the end of the line, where a value is expected. The message
    // must say which option lacks its value, or that --print takes none.
    const Case cases[] = {
        {{"register", "--build", "--library", "x.so"}, "--build needs a value"},
        {{"open", "a.pptx", "--save-as", "--print"}, "--save-as needs a value"},
        {{"open", "a.pptx", "--click"}, "--click needs a value"},
        {{"open", "a.pptx", "--print=yes"}, "--print takes no value"},
        {{"open", "a.pptx", "--config-dir"}, "--config-dir needs a value"},
        {{"register", "--config-dir", "--build", "2003"}, "--config-dir needs a value"},
        {{"edit", "--host-version", "--windowed"}, "--host-version needs a value"},
        {{"edit", "--config-dir"}, "--config-dir needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // RunAsIs adds no --config-dir, so cases whose --config-dir has no value reach the parser
        // as written.
        const Result r = RunAsIs(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.problem))) << r.err.toStdString();
    }
    // Nothing was written anywhere: not to the user's folder, not to a file named after an option.
    EXPECT_FALSE(QDir(UserConfig()).exists());
    // The private user folder was never created, so no run fell back to the default configuration.
    // The file check is relative to the test process's own working directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("--print")));

    // A value given after "=" may begin with "-".
    const Result r = Run({QStringLiteral("register"), QStringLiteral("--build=2002")});
    // Values joined with "=" are accepted: --build=2002 registers that build. --config-dir= goes
    // through RunAsIs, since Run would add a second --config-dir.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(List().Entry(QStringLiteral("GL2002.Connect")));
    ASSERT_EQ(RunAsIs({QStringLiteral("unregister"), QStringLiteral("--config-dir=") + Config(), QStringLiteral("--build"),
                       QStringLiteral("2002")})
                  .status,
              0);
    EXPECT_FALSE(List().Entry(QStringLiteral("GL2002.Connect")));
}

TEST_F(FrontEnd, EachCommandPrintsItsOwnUsage)
{
    // Each command's --help exits 0 and writes only to standard output, beginning with that
    // command's usage line.
    for (const char* command : {"register", "unregister", "open", "show", "offline", "edit"}) {
        SCOPED_TRACE(command);
        const Result r = RunAsIs({QLatin1String(command), QStringLiteral("--help")});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: grenlow ") + QLatin1String(command) + u' ')) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    const Result all = RunAsIs({QStringLiteral("--help")});
    EXPECT_EQ(all.status, 0);
    // The general help points to the per-command help.
    EXPECT_TRUE(all.out.contains(QStringLiteral("grenlow COMMAND --help")));
}

// Registers with no --build. open --print then writes one tab-separated line per filled shape:
// slide number, shape name, a number and the shape's value.
TEST_F(FrontEnd, RegisteredAddinFillsTheExampleDeck)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--print")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // The expected lines come from both sources. A chart on slide 3 lists its header and four
    // rows, separated by ", " and "; ".
    for (const char* expected : {"1\tRegion\t2\tEast", "1\tRevenue\t2\t980.25", "2\tProduct 1\t2\tKelbrin lamp",
                                 "2\tPrice 3\t2\t310.50",
                                 "3\tRevenue chart\t4\tRegion, Revenue, Units; East, 980.25, 242; North, 1250.5, 310; "
                                 "South, 1630, 405; West, 720.75, 188"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << "\n" << r.out.toStdString();
    // The clock shows a date, not its format's name.
    const QStringList clock = lines.filter(QStringLiteral("\tClock\t1\t"));
    ASSERT_EQ(clock.size(), 1);
    // There must be exactly one Clock line, and its value is not the format's name.
    EXPECT_NE(clock.first(), QStringLiteral("1\tClock\t1\tLong Date"));
}

TEST_F(FrontEnd, DisplayTypeClicksAndSaveGoThroughTheAddin)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString copy = dir.file(QStringLiteral("saved.pptx"));
    // Options combine in one run: display type 4, a click on the refresh command, printing and
    // saving a copy. Under display type 4, Product 3 prints as 3.
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--display-type"), QStringLiteral("4"), QStringLiteral("--click"),
                          QStringLiteral("cmbRefreshDataNow"), QStringLiteral("--print"), QStringLiteral("--save-as"), copy});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("2\tProduct 3\t2\t3\n"))) << r.out.toStdString();

    // The saved file holds blanks in linked texts (the add-in's save event ran) and display type 4.
    auto reader = pptx::ApplicationImpl::Create();
    // The copy is read back in this process through the host library.
    auto saved = reader->Presentations()->Open(copy);
    // The display type given on the command line is stored as a presentation tag.
    EXPECT_EQ(saved->Tags()->Item(QStringLiteral("KELBRIN DISPLAYTYPE")), QStringLiteral("4"));
    auto shapes = saved->Slides()->Item(1)->Shapes();
    for (int i = 1; i <= shapes->Count(); ++i)
        if (shapes->Item(i)->Name() == QStringLiteral("Region")) {
            // Region's linked text was saved as a single space.
            EXPECT_EQ(shapes->Item(i)->TextFrame()->TextRange()->Text(), QStringLiteral(" "));
        }
    reader->Quit();
}

TEST_F(FrontEnd, UnreachableControlIsReported)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--click"), QStringLiteral("cmbNoSuchControl")});
    // A control name the add-in lacks ends with a nonzero status, and the message names it.
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cmbNoSuchControl")));
}

TEST_F(FrontEnd, WithoutALoadedAddinDeckCommandsStopAndSaySo)
{
    const QString deck = CopyExample();
    // The three commands that open a deck. offline names an output file that must never appear.
    const QStringList commands[] = {
        {QStringLiteral("open"), deck, QStringLiteral("--print")},
        {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("1")},
        {QStringLiteral("offline"), deck, QStringLiteral("--out"), dir.file(QStringLiteral("off.pptx"))},
    };
    // Nothing registered, then a build that does not accept the host's version.
    for (int round = 0; round < 2; ++round) {
        // In round 0 nothing is registered. In round 1 only build 2002 is registered, which does
        // not accept the host's default version.
        if (round == 1) {
            ASSERT_EQ(Run({QStringLiteral("register"), QStringLiteral("--build"), QStringLiteral("2002")}).status, 0);
        }
        for (const QStringList& command : commands) {
            SCOPED_TRACE(command.first().toStdString() + " round " + std::to_string(round));
            const Result r = Run(command);
            // Status 4 and the same message each time, with nothing on standard output.
            EXPECT_EQ(r.status, 4);
            EXPECT_TRUE(r.err.contains(QStringLiteral("no add-in is loaded"))) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("off.pptx"))));

    // The build made for the host version fills the deck.
    const Result matching = Run({QStringLiteral("open"), deck, QStringLiteral("--host-version"), QStringLiteral("10.0"), QStringLiteral("--print")});
    // With --host-version 10.0, the registered 2002 build loads and fills the deck.
    ASSERT_EQ(matching.status, 0) << matching.err.toStdString();
    EXPECT_TRUE(matching.out.contains(QStringLiteral("1\tRegion\t2\tEast\n"))) << matching.out.toStdString();
}

// Every command that opens a deck says in one line which file could not be opened and why: the
// file named once, as given, and the part and what is wrong with it where the package is damaged.
TEST_F(FrontEnd, DecksThatCannotBeOpenedAreNamedInPlainWords)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    // Each input fails to open for a different reason. The set covers a folder named like a deck,
    // an empty file, header bytes alone, the same header followed by an encrypted stream's name,
    // and a zip-like header with an OpenDocument mimetype. It also covers plain text, a package
    // with only a content-types part, the example with one slide cut short, and a file never
    // created.
    QDir(dir.path()).mkdir(QStringLiteral("folder.pptx"));
    testsupport::WriteFile(dir.file(QStringLiteral("empty.pptx")), QByteArray());
    // 8 header bytes and 504 zero bytes, 512 in all.
    const QByteArray compound = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
    testsupport::WriteFile(dir.file(QStringLiteral("old.ppt")), compound);
    // A password-protected package: a compound file holding the encrypted package's stream.
    const QString stream = QStringLiteral("EncryptedPackage");
    // The stream name is written as raw UTF-16 code units, two bytes per character, after the
    // header.
    testsupport::WriteFile(dir.file(QStringLiteral("locked.pptx")),
                           compound + QByteArray(reinterpret_cast<const char*>(stream.utf16()), stream.size() * 2) +
                               QByteArray(64, '\0'));
    QByteArray odp("PK\x03\x04", 4);
    odp += QByteArray(26, '\0') + "mimetypeapplication/vnd.oasis.opendocument.presentation";
    testsupport::WriteFile(dir.file(QStringLiteral("talk.odp")), odp);
    testsupport::WriteFile(dir.file(QStringLiteral("notes.txt")), "just text\n");
    testsupport::WriteFile(dir.file(QStringLiteral("broken.pptx")),
                           pptx::Package::Zip({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")}}));
    {
        // The example is loaded, slide 2 is replaced by an unclosed fragment, and the package is
        // saved under another name.
        const QString example = CopyExample();
        auto pkg = pptx::Package::Load(testsupport::ReadFile(example), example);
        pkg->Write(QStringLiteral("ppt/slides/slide2.xml"), "<p:sld><p:cSld>");
        testsupport::WriteFile(dir.file(QStringLiteral("cut.pptx")), pkg->Save());
    }
    struct Case {
        const char* file;
        const char* words;
    };
    const Case cases[] = {
        {"folder.pptx", "it is a folder, not a presentation"},
        {"empty.pptx", "the file is empty, not a presentation"},
        {"old.ppt", "old binary file (.ppt"},
        {"locked.pptx", "it is protected by a password"},
        {"talk.odp", "OpenDocument file (.odp"},
        {"notes.txt", "not a presentation package"},
        {"broken.pptx", "the package has no presentation part"},
        {"cut.pptx", "part ppt/slides/slide2.xml is not well-formed XML"},
        {"missing.pptx", "the file does not exist"},
    };
    // Matches a parenthesised integer at the end of the line, such as "(-5)". No such number may
    // appear in the user's line.
    static const QRegularExpression errorNumber(QStringLiteral("\\(-?\\d+\\)$"));
    const QString out = dir.file(QStringLiteral("out.pptx"));
    // Every command is tried on every file, 27 runs in all; offline also needs --out.
    for (const char* command : {"open", "show", "offline"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.file);
            const QString file = dir.file(QLatin1String(c.file));
            QStringList arguments{QLatin1String(command), file};
            if (QLatin1String(command) == QLatin1String("offline"))
                arguments << QStringLiteral("--out") << out;
            const Result r = Run(arguments);
            // Each run needs status 1 and one line on standard error. The line must start with the
            // file quoted as given, contain the case's words, name the file once and end without a
            // number.
            EXPECT_EQ(r.status, 1);
            const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("grenlow: Cannot open \"%1\": ").arg(file))) << r.err.toStdString();
            EXPECT_TRUE(lines[0].contains(QLatin1String(c.words))) << r.err.toStdString();
            EXPECT_EQ(lines[0].count(file), 1) << r.err.toStdString();
            EXPECT_FALSE(lines[0].contains(errorNumber)) << r.err.toStdString();
        }
    }
    // No run produced an output file.
    EXPECT_FALSE(QFile::exists(out));
    // The host's own words and number are kept in the error log next to the add-in.
    const QString log = QString::fromUtf8(testsupport::ReadFile(QStringLiteral(KG_BIN_DIR "/errors.txt")));
    // The log is read from the binary folder, outside this test's temporary directory.
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot open"))) << log.toStdString();
}

// A deck no data was ever linked in needs no off-line copy, and the command says so.
TEST_F(FrontEnd, OfflineOfADeckWithoutLinksSaysItHasNoLinkedShapes)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    // A deck built through the host library, with one blank slide and nothing linked.
    const QString deck = dir.file(QStringLiteral("plain.pptx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Add(false);
        pres->Slides()->Add(1, host::ppLayoutBlank);
        pres->SaveAs(deck);
        app->Quit();
    }
    const QString out = dir.file(QStringLiteral("off.pptx"));
    // offline fails with status 1 and one line. The line says the deck has nothing linked and does
    // not mention registration, so it cannot be read as a missing add-in.
    const Result r = Run({QStringLiteral("offline"), deck, QStringLiteral("--out"), out});
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("has no linked shapes"))) << r.err.toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("registered"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A source that cannot be read stops the copy. The add-in says so when the deck opens and again as the
// copy's failure; the command's own last line does not repeat it a third time.
TEST_F(FrontEnd, OfflineOfADeckWithAMissingSourceFailsAndSaysTheCauseOnce)
{
    // Removing prices.txt after copying leaves the deck linked to a file that is not there.
    const QString deck = CopyExample();
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("prices.txt"))));
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString out = dir.file(QStringLiteral("off.pptx"));
    const Result r = Run({QStringLiteral("offline"), deck, QStringLiteral("--out"), out});
    EXPECT_EQ(r.status, 1);
    // The failure sentence appears once. The missing file is named twice, once when the deck opens
    // and once for the copy, and the command's own closing line comes last.
    EXPECT_EQ(r.err.count(QStringLiteral("Error while creating off-line presentation.")), 1) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("File not found: '%1'").arg(dir.file(QStringLiteral("prices.txt")))), 2)
        << r.err.toStdString();
    EXPECT_TRUE(r.err.trimmed().endsWith(QStringLiteral("grenlow: no off-line copy was made"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A save that fails says the host's sentence once: the file named once, and the cause.
TEST_F(FrontEnd, EveryCommandsFailedSaveSaysItOnce)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    // A target inside a folder that does not exist, so each save fails.
    const QString target = dir.file(QStringLiteral("no-such-folder/out.pptx"));
    const QStringList commands[] = {
        {QStringLiteral("open"), deck, QStringLiteral("--save-as"), target},
        {QStringLiteral("show"), deck, QStringLiteral("--seconds"), QStringLiteral("0.5"), QStringLiteral("--save-as"), target},
        {QStringLiteral("offline"), deck, QStringLiteral("--out"), target},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        const Result r = Run(command);
        EXPECT_EQ(r.status, 1);
        // Counted case-insensitively, so either capitalisation counts toward the single expected
        // mention.
        EXPECT_EQ(r.err.count(QStringLiteral("cannot save"), Qt::CaseInsensitive), 1) << r.err.toStdString();
        EXPECT_EQ(r.err.count(target), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

// A deck the user may not change is not replaced: --save fails and says why; --save-as elsewhere works.
TEST_F(FrontEnd, AReadOnlyDeckIsRefusedBySaveAndSavedElsewhereBySaveAs)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    // All write bits are removed from the copied deck.
    ASSERT_TRUE(QFile::setPermissions(deck, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = testsupport::ReadFile(deck);
    const Result save = Run({QStringLiteral("open"), deck, QStringLiteral("--save")});
    EXPECT_EQ(save.status, 1);
    const QStringList lines = save.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << save.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("is read-only"))) << save.err.toStdString();
    // The deck's bytes are unchanged, and no write bit was put back.
    EXPECT_EQ(testsupport::ReadFile(deck), before);
    EXPECT_EQ(QFileInfo(deck).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);

    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    // Saving to another name from the read-only deck still succeeds.
    const Result saveAs = Run({QStringLiteral("open"), deck, QStringLiteral("--save-as"), copy});
    EXPECT_EQ(saveAs.status, 0) << saveAs.err.toStdString();
    EXPECT_TRUE(QFile::exists(copy));
}

// A macro-enabled deck saved as .pptx loses its macros, as the kind of file asks, and is told so.
TEST_F(FrontEnd, AMacroDeckSavedAsPptxDropsItsMacrosAndSaysSo)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString example = CopyExample();
    const QString deck = dir.file(QStringLiteral("macros.pptm"));
    {
        // The example with macros added is saved under a .pptm name as the source deck.
        auto pkg = pptx::Package::Load(testsupport::ReadFile(example), example);
        pptxtest::AddMacros(*pkg);
        testsupport::WriteFile(deck, pkg->Save());
    }
    struct Case {
        const char* target;
        bool kept;
    };
    // Saved as .pptx, the macros part and the macro-enabled content type are dropped, and standard
    // error mentions macros. Saved as .pptm, both are kept and nothing about macros is printed.
    for (const Case& c : {Case{"plain.pptx", false}, Case{"kept.pptm", true}}) {
        SCOPED_TRACE(c.target);
        const QString target = dir.file(QLatin1String(c.target));
        const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--print"), QStringLiteral("--save-as"), target});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("1\tRegion\t2\tEast\n"))) << r.out.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("macros")), !c.kept) << r.err.toStdString();
        const auto saved = pptx::Package::Load(testsupport::ReadFile(target), target);
        EXPECT_EQ(saved->Has(QStringLiteral("ppt/vbaProject.bin")), c.kept);
        EXPECT_EQ(saved->ContentType(QStringLiteral("ppt/presentation.xml")).contains(QStringLiteral("macroEnabled")), c.kept);
    }
}

TEST_F(FrontEnd, AWindowOpenedByAClickIsCancelledWithoutAScreen)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    // cbrAboutProduct opens a window. The run reports it by name as closed with Cancel, exits 0
    // and still prints the deck afterwards.
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--click"), QStringLiteral("cbrAboutProduct"),
                          QStringLiteral("--print")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("the window frmAbout"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("closed with Cancel"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1\tRegion\t2\tEast\n"))) << r.out.toStdString();
}

} // namespace

// The host's window on the example, drawn into a file: the add-in's toolbar and menu are there, the
// first slide is drawn with its values.
TEST_F(FrontEnd, EditDrawsTheWindowOfTheExample)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString shot = dir.file(QStringLiteral("window.png"));
    const Result r = Run({QStringLiteral("edit"), deck, QStringLiteral("--screenshot"), shot});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The screenshot must load as an image.
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // As wide as the 800 pixel screen leaves room for, its frame included.
    EXPECT_GE(image.width(), 780);
    // The width must be between 780 and 800 pixels.
    EXPECT_LE(image.width(), 800);

    // Two decks, or an unknown option, give status 2.
    for (const QStringList& bad : {QStringList{QStringLiteral("edit"), deck, deck}, QStringList{QStringLiteral("edit"), QStringLiteral("--fly")}}) {
        SCOPED_TRACE(bad.join(u' ').toStdString());
        EXPECT_EQ(Run(bad).status, 2);
    }
    // Without a screen the window cannot open: a clear message instead of Qt's abort.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the platform and display variables leaves Qt no screen. The run must then exit 1
    // with its own message.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    // Started directly rather than through Run so the changed environment applies, with
    // --config-dir added by hand.
    p.start(QStringLiteral(KG_BIN_DIR "/grenlow"), {QStringLiteral("edit"), deck, QStringLiteral("--config-dir"), Config()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("needs a display")));

    // A file that is no deck: the reason on standard error, no box waiting for an answer.
    testsupport::WriteFile(dir.file(QStringLiteral("bad.pptx")), "not a zip package");
    // A file that is not a zip package, and a missing file, each end with status 1 and a message
    // naming the file.
    const Result bad = Run({QStringLiteral("edit"), dir.file(QStringLiteral("bad.pptx")), QStringLiteral("--screenshot"), shot});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("bad.pptx"))) << bad.err.toStdString();

    const Result missing = Run({QStringLiteral("edit"), dir.file(QStringLiteral("missing.pptx")), QStringLiteral("--screenshot"), shot});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("missing.pptx")));
}

// A signage machine starts its show without a hand on the keyboard: `edit --show` for any deck, and
// a slide-show file on its own. The show starts at the first slide that is not hidden; a deck
// opened to be edited starts none.
TEST_F(FrontEnd, EditStartsTheShowOfASlideShowFileOrWhenAsked)
{
    // Builds a three-slide deck with slide 1 hidden. A slide-show copy is saved, then the deck
    // itself is saved as an ordinary deck.
    const QString pptx = dir.file(QStringLiteral("signage.pptx"));
    const QString ppsx = dir.file(QStringLiteral("signage.ppsx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Add(false);
        for (int i = 1; i <= 3; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
        pres->Slides()->Item(1)->SlideShowTransition()->SetHidden(true);
        pres->SaveCopyAs(ppsx);
        pres->SaveAs(pptx);
        app->Quit();
    }
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString shot = dir.file(QStringLiteral("screen.png"));
    // With slide 1 hidden, each show starts at slide 2. The ordinary deck opened without --show
    // draws the window instead.
    const std::pair<QStringList, const char*> cases[] = {
        {{pptx, QStringLiteral("--show")}, "Slide show drawn into %1 (slide 2)\n"},
        {{pptx, QStringLiteral("--show"), QStringLiteral("--windowed")}, "Slide show drawn into %1 (slide 2)\n"},
        {{ppsx}, "Slide show drawn into %1 (slide 2)\n"},
        {{pptx}, "Window drawn into %1\n"},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // The screenshot is removed before each run, so the image check sees this run's file.
        QFile::remove(shot);
        const Result r = Run(QStringList{QStringLiteral("edit")} << arguments << QStringLiteral("--screenshot") << shot);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // Standard output must be exactly the expected line, with the screenshot's path filled in.
        EXPECT_EQ(r.out, QString::fromLatin1(expected).arg(shot));
        EXPECT_FALSE(QImage(shot).isNull());
    }
}
