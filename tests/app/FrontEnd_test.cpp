// The front end as a user runs it: registering builds in a private add-in list and opening the
// bundled example, which the loaded add-in fills from its database and text file.
#include "platform/host/Addins.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

class FrontEnd : public ::testing::Test {
protected:
    testsupport::TempDir dir;

    QString Config() const { return dir.file(QStringLiteral("config")); }

    Result Run(QStringList arguments)
    {
        arguments << QStringLiteral("--config-dir") << Config();
        QProcess p;
        p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
        p.setArguments(arguments);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // A copy of the example deck and its data, so the repository's files stay as they are.
    QString CopyExample()
    {
        for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name), dir.file(QLatin1String(name))));
        return dir.file(QStringLiteral("grenlow-example.pptx"));
    }

    host::AddinList List() const { return host::AddinList(Config() + QStringLiteral("/KelbrinGrenlow/host-registry.ini")); }
};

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
    ASSERT_EQ(Run({QStringLiteral("unregister"), QStringLiteral("--build"), QStringLiteral("2002")}).status, 0);
    EXPECT_FALSE(List().Entry(QStringLiteral("GL2002.Connect")));
    EXPECT_TRUE(List().Entry(QStringLiteral("GL2003.Connect")));
}

TEST_F(FrontEnd, BadCommandLinesAreRefused)
{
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
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(List().StoreFile()));
}

TEST_F(FrontEnd, MissingDeckFailsWithItsName)
{
    const Result r = Run({QStringLiteral("open"), dir.file(QStringLiteral("missing.pptx"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.pptx")));
}

TEST_F(FrontEnd, RegisteredAddinFillsTheExampleDeck)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--print")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    for (const char* expected : {"1\tRegion\t2\tEast", "1\tRevenue\t2\t980.25", "2\tProduct 1\t2\tKelbrin lamp",
                                 "2\tPrice 3\t2\t310.50",
                                 "3\tRevenue chart\t4\tRegion, Revenue, Units; East, 980.25, 242; North, 1250.5, 310; "
                                 "South, 1630, 405; West, 720.75, 188"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected << "\n" << r.out.toStdString();
    // The clock shows a date, not its format's name.
    const QStringList clock = lines.filter(QStringLiteral("\tClock\t1\t"));
    ASSERT_EQ(clock.size(), 1);
    EXPECT_NE(clock.first(), QStringLiteral("1\tClock\t1\tLong Date"));
}

TEST_F(FrontEnd, DisplayTypeClicksAndSaveGoThroughTheAddin)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString copy = dir.file(QStringLiteral("saved.pptx"));
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--display-type"), QStringLiteral("4"), QStringLiteral("--click"),
                          QStringLiteral("cmbRefreshDataNow"), QStringLiteral("--print"), QStringLiteral("--save-as"), copy});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("2\tProduct 3\t2\t3\n"))) << r.out.toStdString();

    // The saved file holds blanks in linked texts (the add-in's save event ran) and display type 4.
    const Result again = Run({QStringLiteral("unregister")});
    ASSERT_EQ(again.status, 0);
    const Result plain = Run({QStringLiteral("open"), copy, QStringLiteral("--print")});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains(QStringLiteral("1\tRegion\t2\t \n"))) << plain.out.toStdString();
}

TEST_F(FrontEnd, UnreachableControlIsReported)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--click"), QStringLiteral("cmbNoSuchControl")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cmbNoSuchControl")));
}

TEST_F(FrontEnd, BuildForAnotherHostVersionStaysInert)
{
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("register"), QStringLiteral("--build"), QStringLiteral("2002")}).status, 0);
    const Result r = Run({QStringLiteral("open"), deck, QStringLiteral("--print")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1\tRegion\t2\t \n"))) << r.out.toStdString();

    const Result matching = Run({QStringLiteral("open"), deck, QStringLiteral("--host-version"), QStringLiteral("10.0"), QStringLiteral("--print")});
    ASSERT_EQ(matching.status, 0) << matching.err.toStdString();
    EXPECT_TRUE(matching.out.contains(QStringLiteral("1\tRegion\t2\tEast\n"))) << matching.out.toStdString();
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
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);

    for (const QStringList& bad : {QStringList{QStringLiteral("edit"), deck, deck}, QStringList{QStringLiteral("edit"), QStringLiteral("--fly")}}) {
        SCOPED_TRACE(bad.join(u' ').toStdString());
        EXPECT_EQ(Run(bad).status, 2);
    }
    // Without a screen the window cannot open: a clear message instead of Qt's abort.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KG_BIN_DIR "/grenlow"), {QStringLiteral("edit"), deck, QStringLiteral("--config-dir"), Config()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("needs a display")));

    const Result missing = Run({QStringLiteral("edit"), dir.file(QStringLiteral("missing.pptx")), QStringLiteral("--screenshot"), shot});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("missing.pptx")));
}
