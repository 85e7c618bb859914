/*
 * Tests the shell helpers. TempFileName creates empty files in the folder named by TMPDIR,
 * ShellOpen under a ScriptedShell only records what it is asked to open, and ComputerName gives a
 * bounded name.
 */
#include "platform/shell/Shell.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace shell;

TEST(TempFileName, CreatesDistinctEmptyFilesWithThePrefix)
{
    testsupport::TempDir dir;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // TMPDIR is pointed at a fresh folder so the created files can be checked there; the old
    // value, or its absence, is put back at the end.
    qputenv("TMPDIR", dir.path().toLocal8Bit());

    const QString a = TempFileName("TMP");
    // An empty prefix still gives a name starting with TMP, as checked for b below.
    const QString b = TempFileName("");
    const QString c = TempFileName("GL");
    for (const QString& f : {a, b, c}) {
        ASSERT_FALSE(f.isEmpty());
        const QFileInfo info(f);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.isAbsolute());
        EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("TMP"));
    EXPECT_TRUE(QFileInfo(b).fileName().startsWith("TMP"));
    EXPECT_TRUE(QFileInfo(c).fileName().startsWith("GL"));
    EXPECT_NE(a, b);

    // A temporary folder that does not exist: the empty text.
    qputenv("TMPDIR", (dir.path() + "/missing").toLocal8Bit());
    // A missing folder is reported by the empty text, not by an exception.
    EXPECT_EQ(TempFileName("TMP"), "");

    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST(ShellOpen, ScriptedRecordsHeadlessStartsNothing)
{
    {
        // Inside the scripted scope each call returns false and only records its argument. Outside
        // it, a headless run starts nothing and names the file on standard error.
        ScriptedShell shell(false);
        EXPECT_FALSE(ShellOpen("/tmp/errors.txt"));
        EXPECT_FALSE(ShellOpen("https://example.org/"));
        EXPECT_EQ(shell.Opened(), QStringList({"/tmp/errors.txt", "https://example.org/"}));
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ShellOpen("/nonexistent/errors.txt"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("errors.txt"), std::string::npos);
}

TEST(ComputerName, NonEmptyAndBounded)
{
    const QString name = ComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 255);
}
