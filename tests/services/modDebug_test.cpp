/*
 * Checks the error log and the debug trace the add-in writes: which folder each file goes to, how
 * each line is stamped, what is masked, and when the trace stays silent. The LogFiles fixture
 * installs the add-in in a temporary folder with a separate fallback folder, resets the log state
 * and turns tracing off. A fixed locale and a scoped clock make every stamp predictable.
 * ErrorsLogged compares the error log's line counter with the value noted at setup or by
 * NoteLines, and TearDown clears the fallback folder and the writable check that tests change.
 */
#include "services/modDebug.h"

#include "platform/shell/MessageBox.h"
#include "platform/shell/Shell.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/AddinSession.h"
#include "services/Product.h"

#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace grenlow;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The 5 milliseconds show up as the .005 suffix of every stamp the tests expect.
const QDateTime kStart(QDate(2004, 1, 3), QTime(14, 5, 9, 5));

// An add-in "installed" in a temporary folder, with its own fallback folder, as if just loaded.
class LogFiles : public ::testing::Test {
protected:
    // Declared first, so it is built before and torn down after every other member.
    testsupport::GlobalStateGuard globals;
    void SetUp() override
    {
        addinDir = dir.file("addin");
        fallbackDir = dir.file("userdata");
        QDir().mkpath(addinDir);
        SetAddinLibraryPath(addinDir + "/libGL2003.so");
        SetFallbackLogFolder(fallbackDir);
        // The reset comes after the paths are set, so the first line a test logs counts as the
        // first of a run and replaces any older file.
        ResetLogFiles();
        DebugLogEnabled = false;
        // Taken after the reset, so lines from earlier tests don't count as logged here.
        linesAtStart = ErrorLogLineCount();
    }

    void TearDown() override
    {
        SetFallbackLogFolder(QString());
        // An empty check is set back after each test because ReadOnlyAddinFolderWritesToUserFolder
        // replaces it with one that refuses the add-in folder.
        SetFolderWritableCheck({});
    }

    QString ErrorLog() const { return addinDir + "/errors.txt"; }
    // Whether a line reached the error log since the test began (or since the last NoteLines).
    bool ErrorsLogged() const { return ErrorLogLineCount() != linesAtStart; }
    void NoteLines() { linesAtStart = ErrorLogLineCount(); }
    // The trace takes the library file's name with its last extension replaced by .dbg.
    QString Trace() const { return addinDir + "/libGL2003.dbg"; }

    testsupport::TempDir dir;
    QString addinDir, fallbackDir;
    std::uint64_t linesAtStart = 0;
    // en_US makes the stamps month-first with a 12-hour time, as the expected lines show.
    vb::ScopedLocale locale{"en_US"};
    vb::ScopedClock clock{kStart};
};

} // namespace

TEST_F(LogFiles, FirstLineReplacesOldLogLaterLinesAppend)
{
    // A file left from an earlier run; the first line of this run must replace it rather than
    // append to it.
    WriteFile(ErrorLog(), "line of an earlier run\r\n");
    LogError("First");
    EXPECT_EQ(ReadFile(ErrorLog()), "1/3/2004 2:05:09 PM.005 First\r\n");
    EXPECT_TRUE(ErrorsLogged());
    EXPECT_TRUE(ErrorLogCleared);

    // Advance(45) moves the stamp from .005 to .050, so the clock counts in milliseconds here.
    clock.Advance(45);
    // An embedded line break is written as it is, and one CRLF still ends the entry.
    LogError("Second\r\ncontinued");
    EXPECT_EQ(ReadFile(ErrorLog()), "1/3/2004 2:05:09 PM.005 First\r\n"
                                    "1/3/2004 2:05:09 PM.050 Second\r\ncontinued\r\n");
}

TEST_F(LogFiles, StampOfEachLine)
{
    struct Case {
        const char* locale;
        QDateTime at;
        const char* line;
    };
    // At midnight the en_US stamp has no time of day, only the date followed by the milliseconds,
    // while de_DE gives a day-first date and a 24-hour time.
    const Case cases[] = {
        {"en_US", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 10, 0)), "1/3/2004 2:05:10 PM.000 x\r\n"},
        {"en_US", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 10, 50)), "1/3/2004 2:05:10 PM.050 x\r\n"},
        {"en_US", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 10, 999)), "1/3/2004 2:05:10 PM.999 x\r\n"},
        {"en_US", QDateTime(QDate(2004, 1, 4), QTime(0, 0, 0, 7)), "1/4/2004.007 x\r\n"},
        {"de_DE", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 10, 5)), "03.01.2004 14:05:10.005 x\r\n"},
    };
    for (const auto& c : cases) {
        vb::ScopedLocale l(c.locale);
        clock.Set(c.at);
        // Removing the log first makes the read-back hold only this case's line.
        QFile::remove(ErrorLog());
        // AppendLogLine reports whether the line was written.
        ASSERT_TRUE(AppendLogLine(ErrorLog(), "x"));
        EXPECT_EQ(ReadFile(ErrorLog()), c.line) << c.line;
    }
}

TEST_F(LogFiles, TraceOffTouchesNothing)
{
    WriteFile(Trace(), "old\r\n");
    // With tracing off the old trace is neither replaced nor appended, and nothing appears in the
    // fallback folder.
    for (int i = 0; i < 3; ++i)
        DebugLog(DebugEvent, "Application", "gppApp_PresentationOpen");
    EXPECT_EQ(ReadFile(Trace()), "old\r\n");
    EXPECT_FALSE(DebugTraceCleared);
    EXPECT_FALSE(QFile::exists(fallbackDir + "/libGL2003.dbg"));
}

TEST_F(LogFiles, TraceLinesCarryLevelLabels)
{
    WriteFile(Trace(), "old\r\n");
    DebugLogEnabled = true;
    DebugLog(0, "Application", "gppApp_SlideShowBegin");
    DebugLog(1, "clsConnection", "Row = 3");
    DebugLog(2, "clsRuntime", "Next slide: 2");
    DebugLog(3, "clsPresentation", "Failed");
    // Level 7 has no label: the label column is left empty, leaving a single blank before the
    // text, while known labels are padded to a common width.
    DebugLog(7, "Connect", "Odd level");
    EXPECT_EQ(ReadFile(Trace()), "1/3/2004 2:05:09 PM.005 Event        gppApp_SlideShowBegin\r\n"
                                 "1/3/2004 2:05:09 PM.005 Variable     Row = 3\r\n"
                                 "1/3/2004 2:05:09 PM.005 Information  Next slide: 2\r\n"
                                 "1/3/2004 2:05:09 PM.005 Error        Failed\r\n"
                                 "1/3/2004 2:05:09 PM.005  Odd level\r\n");
    // The trace does not count as a logged error.
    EXPECT_FALSE(ErrorsLogged());
    // Tracing alone never even creates the error log.
    EXPECT_FALSE(QFile::exists(ErrorLog()));
}

TEST_F(LogFiles, TraceIsNamedAfterTheLibraryFile)
{
    struct Case {
        const char* file;
        const char* trace;
    };
    // Only the last extension is replaced, so libGL2000.so.1 becomes libGL2000.so.dbg.
    const Case cases[] = {{"libGL2003.so", "libGL2003.dbg"},
                          {"Grenlow2003.dll", "Grenlow2003.dbg"},
                          {"libGL2000.so.1", "libGL2000.so.dbg"}};
    for (const auto& c : cases) {
        // DebugTraceName follows whichever library path is set at the moment.
        SetAddinLibraryPath(addinDir + "/" + c.file);
        EXPECT_EQ(DebugTraceName(), c.trace);
    }
}

TEST_F(LogFiles, PasswordsNeverReachTheFiles)
{
    DebugLogEnabled = true;
    // A password value is replaced by *** up to the next semicolon, and the rest of the text is
    // kept.
    const QString text = "Cannot open Provider=SQLite;Password=geheim;Data Source=x.db";
    LogError(text);
    // A braced value is masked whole even though it holds a semicolon.
    DebugLog(DebugVariable, "clsConnection", "ConnectString = Driver={PostgreSQL};UID=kg;PWD={s3cr;et}");
    const QByteArray log = ReadFile(ErrorLog());
    const QByteArray trace = ReadFile(Trace());
    EXPECT_FALSE(log.contains("geheim"));
    EXPECT_TRUE(log.contains("Password=***;Data Source=x.db"));
    EXPECT_FALSE(trace.contains("s3cr"));
    EXPECT_TRUE(trace.contains("UID=kg;PWD=***"));
}

TEST_F(LogFiles, MissingAddinFolderWritesToUserFolder)
{
    // A missing add-in folder is not created; both the log and the trace go to the fallback
    // folder.
    SetAddinLibraryPath(dir.file("not-there") + "/libGL2003.so");
    DebugLogEnabled = true;
    LogError("Lost otherwise");
    DebugLog(DebugEvent, "Connect", "OnConnection");
    EXPECT_EQ(ReadFile(fallbackDir + "/errors.txt"), "1/3/2004 2:05:09 PM.005 Lost otherwise\r\n");
    EXPECT_TRUE(QFile::exists(fallbackDir + "/libGL2003.dbg"));
    EXPECT_FALSE(QFile::exists(dir.file("not-there")));
    EXPECT_TRUE(ErrorsLogged());

    shell::ScriptedShell shell;
    ShowErrorLog();
    // ShowErrorLog opens the file that actually received the line.
    EXPECT_EQ(shell.Opened(), QStringList{fallbackDir + "/errors.txt"});
}

TEST_F(LogFiles, ReadOnlyAddinFolderWritesToUserFolder)
{
    // Root ignores permissions, so the folder check is what the test replaces.
    SetFolderWritableCheck([this](const QString& folder) { return folder != addinDir; });
    // The fallback log from an earlier run is replaced, because this is the first line of the run.
    WriteFile(fallbackDir + "/errors.txt", "earlier run\r\n");
    LogError("One");
    EXPECT_FALSE(QFile::exists(ErrorLog()));
    EXPECT_EQ(ReadFile(fallbackDir + "/errors.txt"), "1/3/2004 2:05:09 PM.005 One\r\n");
    // ErrorLogPath reports the fallback once the add-in folder has been refused.
    EXPECT_EQ(ErrorLogPath(), fallbackDir + "/errors.txt");
}

TEST_F(LogFiles, UnwritableLogFileFallsBackAndNothingWrittenIsNoError)
{
    // A folder where the log file should be: the line cannot be appended there.
    QDir().mkpath(ErrorLog());
    // The directory standing in the log's place makes the append fail, so the line goes to the
    // fallback folder.
    LogError("Somewhere else");
    EXPECT_EQ(ReadFile(fallbackDir + "/errors.txt"), "1/3/2004 2:05:09 PM.005 Somewhere else\r\n");
    EXPECT_TRUE(ErrorsLogged());

    // Neither place can take the line: nothing is reported as logged.
    NoteLines();
    // Resetting makes the next line start over, trying the add-in folder first.
    ResetLogFiles();
    WriteFile(dir.file("plain-file"), "x");
    // A fallback folder below a plain file cannot be created, so neither place takes the line.
    SetFallbackLogFolder(dir.file("plain-file") + "/sub");
    LogError("Nowhere");
    EXPECT_FALSE(ErrorsLogged());
}

TEST_F(LogFiles, ShowErrorLogOpensTheAddinFolderLog)
{
    shell::ScriptedShell shell(false);
    ShowErrorLog(); // nothing logged yet: the file that would be written
    LogError("x");
    ShowErrorLog();
    // Both calls open the add-in folder's log, before and after anything was written to it.
    EXPECT_EQ(shell.Opened(), QStringList({ErrorLog(), ErrorLog()}));
}

TEST_F(LogFiles, ReportErrorBoxOutsideShowLogLineDuringShow)
{
    shell::ScriptedMessageBoxes boxes;
    boxes.Answer(shell::vbCancel);
    AddinSession session;
    EXPECT_TRUE(session.NotInSlideShow());
    // Outside a show the error is boxed with the given style and the box's answer is returned; the
    // log is untouched.
    EXPECT_EQ(session.ReportError("Error while requerying data.", vb::OwnError(15), "clsPresentation", 49),
              shell::vbCancel);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Error while requerying data.");
    EXPECT_EQ(boxes.Last().style, 49);
    EXPECT_EQ(boxes.Last().title, "Kelbrin Grenlow 2003");
    EXPECT_FALSE(QFile::exists(ErrorLog()));
    EXPECT_FALSE(ErrorsLogged());

    session.InSlideShow = true;
    EXPECT_FALSE(session.NotInSlideShow());
    // During a show no box appears: the line is logged with the number and source in parentheses,
    // and vbOK is returned.
    EXPECT_EQ(session.ReportError("Error while opening presentation.", vb::OwnError(14), "clsRuntime"), shell::vbOK);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(ReadFile(ErrorLog()),
              "1/3/2004 2:05:09 PM.005 Error while opening presentation. (-2147221490-clsRuntime)\r\n");
    EXPECT_TRUE(ErrorsLogged());

    session.InSlideShow = false;
    SetCurrentBuild(Build2002());
    session.ReportError("Password=abc;x", 5, "ADO");
    // The build is switched back before the checks, so the title comes from the build that was
    // current when the box was shown. With no style given the box uses 48, and the text is masked
    // like the files.
    SetCurrentBuild(Build2003());
    EXPECT_EQ(boxes.Last().title, "Kelbrin Grenlow 2002");
    EXPECT_EQ(boxes.Last().text, "Password=***;x");
    EXPECT_EQ(boxes.Last().style, 48);
}

TEST_F(LogFiles, SkippedStatementsAreTracedWhileDebugIsOn)
{
    // Statement skipping is hooked into the trace, but with Debug off the skipped error leaves no
    // file.
    InstallSkipTrace();
    vb::Steps s;
    s([] { throw vb::VbError(vb::err::ObjectVariableNotSet, "x", "Object variable or With block variable not set"); });
    EXPECT_FALSE(QFile::exists(Trace())); // Debug off: no trace

    DebugLogEnabled = true;
    // The line of the next statement; the handled statement sits two lines further down.
    const int line = __LINE__ + 1;
    s([] { throw vb::VbError(vb::err::TypeMismatch, "x", "Type mismatch"); });
    // A Steps with its own handler still traces the statement it skips.
    vb::Steps handled([](const vb::VbError&) {});
    handled([] { throw vb::VbError(5, "x", "reported by its own handler"); });

    // The statement whose handler reports it in its own way is traced as well, at its own line.
    const QString trace = QString::fromUtf8(ReadFile(Trace()));
    const QStringList lines = trace.split("\r\n", Qt::SkipEmptyParts);
    // Exactly two lines: the statement skipped while tracing was off is not written later.
    ASSERT_EQ(lines.size(), 2) << trace.toStdString();
    EXPECT_TRUE(lines[0].startsWith("1/3/2004 2:05:09 PM.005 Error        Skipped statement at ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("modDebug_test.cpp:" + QString::number(line) + " (")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("): error 13: Type mismatch")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("modDebug_test.cpp:" + QString::number(line + 2) + " (")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("): error 5: reported by its own handler")) << lines[1].toStdString();
}

TEST(SkipTraceText, FileFromItsFolderBelowTheSources)
{
    struct Case { const char* file; const char* expected; };
    // The path is cut so it starts below the src folder, under either separator, and backslashes
    // become slashes; a bare file name stays as it is.
    const Case cases[] = {
        {"/work/x/src/model/clsPresentation.cpp", "Skipped statement at model/clsPresentation.cpp:12 (f): error 91: d"},
        {"../src/runtime/clsRuntime.cpp", "Skipped statement at runtime/clsRuntime.cpp:12 (f): error 91: d"},
        {"C:\\build\\src\\addin\\Connect.cpp", "Skipped statement at addin/Connect.cpp:12 (f): error 91: d"},
        {"elsewhere.cpp", "Skipped statement at elsewhere.cpp:12 (f): error 91: d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkipTraceText(91, "d", c.file, 12, "f"), QString::fromUtf8(c.expected)) << c.file;
}
