// Saves that run out of room: the front end runs in a child process whose file-size limit stops
// every write at a chosen byte (SIGXFSZ ignored, so the write fails with EFBIG as on a full disk).
// The old file must keep every byte and the failure must be reported.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Outcome {
    int status = -1;
    QString err;
};

class SaveOnFullDisk : public ::testing::Test {
protected:
    testsupport::TempDir dir;

    QString Config() const { return dir.file(QStringLiteral("config")); }

    // Runs grenlow with every file it writes limited to `limit` bytes (-1: no limit). When `killed`,
    // the process is stopped dead where it reaches the limit (SIGXFSZ kills it, without a core file).
    Outcome Run(QStringList arguments, qint64 limit = -1, bool killed = false)
    {
        arguments << QStringLiteral("--config-dir") << Config();
        QProcess p;
        p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
        p.setArguments(arguments);
        if (limit >= 0)
            p.setChildProcessModifier([limit, killed] {
                const rlimit none{0, 0};
                setrlimit(RLIMIT_CORE, &none);
                std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
                const rlimit r{rlim_t(limit), rlim_t(limit)};
                setrlimit(RLIMIT_FSIZE, &r);
            });
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }

    QString CopyExample()
    {
        for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"}) {
            QFile::remove(dir.file(QLatin1String(name)));
            EXPECT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name),
                                    dir.file(QLatin1String(name))));
            QFile::setPermissions(dir.file(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner);
        }
        return dir.file(QStringLiteral("grenlow-example.pptx"));
    }

    // Names in the folder other than the ones a run is expected to leave.
    QStringList Leftovers() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const char* keep : {"grenlow-example.pptx", "sales.db", "prices.txt", "out.pptx"})
            names.removeAll(QLatin1String(keep));
        return names;
    }
};

// Limits from nothing written to a byte short of the whole package; the example deck is small enough
// that a buffered writer would only see the failure when it flushes.
const qint64 Limits[] = {0, 1, 4096, 8000};

TEST_F(SaveOnFullDisk, SaveKeepsTheOldDeckByteForByte)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    for (const qint64 limit : Limits) {
        SCOPED_TRACE(limit);
        const QString deck = CopyExample();
        const QByteArray before = testsupport::ReadFile(deck);
        const Outcome r = Run({QStringLiteral("open"), deck, QStringLiteral("--save")}, limit);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot save"), Qt::CaseInsensitive)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("grenlow-example.pptx"))) << r.err.toStdString();
        EXPECT_EQ(testsupport::ReadFile(deck), before);
        EXPECT_EQ(Leftovers(), QStringList());
    }
    // Without the limit the same save goes through.
    const QString deck = CopyExample();
    ASSERT_EQ(Run({QStringLiteral("open"), deck, QStringLiteral("--save")}).status, 0);
    EXPECT_NE(testsupport::ReadFile(deck), testsupport::ReadFile(QStringLiteral(KG_SOURCE_DIR "/examples/grenlow-example.pptx")));
}

// A save stopped dead while it writes leaves its temporary file beside the deck, named for what it
// is; the next save in that folder removes it, since its writer is gone.
TEST_F(SaveOnFullDisk, ASaveKilledMidwayLeavesANamedFileThatTheNextSaveRemoves)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString deck = CopyExample();
    const QByteArray before = testsupport::ReadFile(deck);
    const Outcome killed = Run({QStringLiteral("open"), deck, QStringLiteral("--save")}, 4096, true);
    EXPECT_EQ(killed.status, -1);
    EXPECT_EQ(testsupport::ReadFile(deck), before);
    const QStringList left = Leftovers();
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.first().startsWith(QStringLiteral(".grenlow-save."))) << left.first().toStdString();
    EXPECT_TRUE(left.first().contains(QStringLiteral("grenlow-example.pptx"))) << left.first().toStdString();

    const QString other = dir.file(QStringLiteral("other.pptx"));
    ASSERT_EQ(Run({QStringLiteral("open"), deck, QStringLiteral("--save-as"), other}).status, 0);
    QStringList now = Leftovers();
    now.removeAll(QStringLiteral("other.pptx"));
    EXPECT_EQ(now, QStringList());
}

TEST_F(SaveOnFullDisk, SaveAsAndOfflineCopyKeepTheFileTheyWouldReplace)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString out = dir.file(QStringLiteral("out.pptx"));
    const QByteArray old("the file that was there before");
    // The off-line job writes its temporary copy (larger than the copy it saves) first, so the limits
    // stop it there; the front end then waits its full time for a copy, hence only two of those runs.
    struct SaveRun {
        bool offline;
        bool existed;
        qint64 limit;
    };
    std::vector<SaveRun> runs;
    for (const bool existed : {true, false})
        for (const qint64 limit : Limits)
            runs.push_back({false, existed, limit});
    runs.push_back({true, true, 0});
    runs.push_back({true, false, 8000});
    for (const auto& [offline, existed, limit] : runs) {
                SCOPED_TRACE(QStringLiteral("offline %1, existed %2, limit %3").arg(offline).arg(existed).arg(limit).toStdString());
                const QString deck = CopyExample();
                QFile::remove(out);
                if (existed)
                    testsupport::WriteFile(out, old);
                const Outcome r = offline ? Run({QStringLiteral("offline"), deck, QStringLiteral("--out"), out}, limit)
                                          : Run({QStringLiteral("open"), deck, QStringLiteral("--save-as"), out}, limit);
                EXPECT_EQ(r.status, 1) << r.err.toStdString();
                EXPECT_FALSE(r.err.isEmpty());
                if (existed)
                    EXPECT_EQ(testsupport::ReadFile(out), old);
                else
                    EXPECT_FALSE(QFile::exists(out));
                EXPECT_EQ(Leftovers(), QStringList());
    }
}

} // namespace

namespace {

// The off-line job's temporary copy holds connection strings: nothing of it stays in the temporary
// folder once the copy is saved where the user asked.
TEST_F(SaveOnFullDisk, OfflineLeavesNoTemporaryCopyBehind)
{
    ASSERT_EQ(Run({QStringLiteral("register")}).status, 0);
    const QString temp = dir.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString deck = CopyExample();
    const QString out = dir.file(QStringLiteral("out.pptx"));
    QProcess p;
    p.setProgram(QStringLiteral(KG_BIN_DIR "/grenlow"));
    p.setArguments({QStringLiteral("offline"), deck, QStringLiteral("--out"), out, QStringLiteral("--config-dir"), Config()});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp);
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
