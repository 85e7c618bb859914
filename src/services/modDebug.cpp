/*
 * Writes the error log and the debug trace. Each line goes into the add-in's own folder while that
 * is writable, and otherwise into a fallback data folder. Each file is deleted at its first use
 * since loading or since ResetLogFiles, and after that lines are appended. Every line gets a
 * millisecond time stamp, has passwords masked and ends in CRLF. The count of written error lines
 * lets a session compare the log before and after a slide show. InstallSkipTrace sends statements
 * that vb::Steps skipped to the debug trace.
 */
#include "services/modDebug.h"

#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace grenlow {

// When false, DebugLog and the skip trace write nothing, and the trace file is not deleted either.
bool DebugLogEnabled = false;
// Set by WriteLine when it deletes a file at its first use, and cleared again by ResetLogFiles.
bool ErrorLogCleared = false;
bool DebugTraceCleared = false;

namespace {

const QString kErrorLogName = QStringLiteral("errors.txt");

struct LogState {
    QString fallbackFolder;
    std::function<bool(const QString&)> writable;
    // Keyed by full path, so the same file name in two folders is deleted once in each.
    QSet<QString> deleted;  // files already deleted since loading
    QString lastErrorLog;   // the error log last written
    // Counts only lines that were actually written. ResetLogFiles leaves it as it is, so
    // show-begin comparisons stay valid.
    std::uint64_t errorLines = 0; // lines written to the error log
};

LogState& State()
{
    static LogState state;
    return state;
}

bool DefaultWritable(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty folder name is never writable.
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

bool FolderWritable(const QString& folder)
{
    const auto& check = State().writable;
    // A check set by SetFolderWritableCheck replaces the file-system test entirely.
    return check ? check(folder) : DefaultWritable(folder);
}

// The folders to try in order: the add-in's own while it can be written, then the fallback.
QStringList Folders()
{
    QStringList out;
    const QString own = AddinFolder();
    if (FolderWritable(own))
        out << own;
    const QString fallback = FallbackLogFolder();
    // When the add-in folder is the fallback itself, it is listed once. With neither available the
    // list is empty.
    if (!fallback.isEmpty() && !out.contains(fallback))
        out << fallback;
    return out;
}

// Writes the line to the first file that takes it, deleting each file at its first use.
QString WriteLine(const QString& fileName, const QString& text, bool& clearedFlag)
{
    for (const QString& folder : Folders()) {
        // Only the fallback is created. The add-in folder was already judged writable.
        if (folder == FallbackLogFolder())
            QDir().mkpath(folder);
        const QString path = folder + u'/' + fileName;
        if (!State().deleted.contains(path)) {
            // The path is marked as deleted and the flag is set even when the removal fails, so a
            // file is never deleted twice.
            QFile::remove(path); // a missing file is no error
            State().deleted.insert(path);
            clearedFlag = true;
        }
        // If the append fails, the next folder is tried. The path that took the line is returned,
        // or "" when none did.
        if (AppendLogLine(path, text))
            return path;
    }
    return QString();
}

} // namespace

QString FallbackLogFolder()
{
    if (!State().fallbackFolder.isEmpty())
        return State().fallbackFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A folder set by SetFallbackLogFolder wins. Without it and without a data location there is
    // no fallback.
    return data.isEmpty() ? QString() : data + QStringLiteral("/Kelbrin Grenlow");
}

void SetFallbackLogFolder(const QString& folder) { State().fallbackFolder = folder; }

void SetFolderWritableCheck(std::function<bool(const QString&)> check) { State().writable = std::move(check); }

QString LogFolder()
{
    const QStringList folders = Folders();
    // When no folder qualifies, the add-in folder is still returned, even though it may be
    // unwritable or "".
    return folders.isEmpty() ? AddinFolder() : folders.front();
}

QString ErrorLogPath()
{
    // The file last written wins, so the viewer opens the log that really holds the lines, for
    // example the fallback one.
    if (!State().lastErrorLog.isEmpty())
        return State().lastErrorLog;
    return LogFolder() + u'/' + kErrorLogName;
}

QString DebugTraceName()
{
    // The library's name without its last suffix, for example "/opt/x/GL2003.so" gives
    // "GL2003.dbg". With no known library the build's prefix is used.
    QString base = QFileInfo(AddinLibraryPath()).completeBaseName();
    if (base.isEmpty())
        base = CurrentBuild().progIdPrefix;
    return base + QStringLiteral(".dbg");
}

void ResetLogFiles()
{
    // The next write of each log deletes its file again.
    State().deleted.clear();
    State().lastErrorLog.clear();
    ErrorLogCleared = false;
    DebugTraceCleared = false;
}

QString DebugLevelLabel(int level)
{
    // The labels are padded to one width so messages line up. An unknown level gives "", and its
    // message then starts with a blank.
    switch (level) {
    case DebugEvent: return QStringLiteral("Event       ");
    case DebugVariable: return QStringLiteral("Variable    ");
    case DebugInformation: return QStringLiteral("Information ");
    case DebugError: return QStringLiteral("Error       ");
    default: return QString();
    }
}

bool AppendLogLine(const QString& path, const QString& text)
{
    // The trace writer: an error here is dropped, never traced (a trace of it would come back here).
    return vb::BoundaryValue([&] {
        // One reading of the clock gives both the stamp and its milliseconds.
        const QDateTime now = vb::Now();
        const QTime t = now.time();
        // The seconds are truncated and the milliseconds are added separately, both from the same
        // reading. A msec of 7 is written as ".007".
        const QDateTime wholeSecond(now.date(), QTime(t.hour(), t.minute(), t.second()));
        const QString line = vb::FormatNamed(wholeSecond, QStringLiteral("General Date")) + u'.' +
                             QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) + u' ' +
                             vb::MaskPasswords(text) + QStringLiteral("\r\n");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray bytes = line.toUtf8();
        const bool ok = file.write(bytes) == bytes.size();
        file.close();
        // The error is checked after close, because close flushes and a failed flush shows up only
        // then.
        return ok && file.error() == QFileDevice::NoError;
    }, false);
}

void LogError(const QString& text)
{
    // The log never fails toward its caller.
    vb::Boundary([&] {
        // A line that no folder accepts is not counted, so it does not show up as an error logged
        // during a show.
        const QString written = WriteLine(kErrorLogName, text, ErrorLogCleared);
        if (!written.isEmpty()) {
            State().lastErrorLog = written;
            ++State().errorLines;
        }
    });
}

std::uint64_t ErrorLogLineCount() { return State().errorLines; }

void DebugLog(int level, const QString& source, const QString& message)
{
    // The source is not written to the trace.
    Q_UNUSED(source);
    if (!DebugLogEnabled)
        return;
    vb::Boundary([&] { WriteLine(DebugTraceName(), DebugLevelLabel(level) + u' ' + message, DebugTraceCleared); });
}

QString SkipTraceText(std::int32_t number, const QString& description, const char* file, unsigned line,
                      const char* function)
{
    QString path = QString::fromUtf8(file ? file : "");
    // Backslashes become slashes so one search covers both styles. For "C:\b\src\runtime\x.cpp"
    // everything up to and including the last "/src/" (5 characters) is dropped, leaving
    // "runtime/x.cpp".
    path.replace(u'\\', u'/');
    const qsizetype src = path.lastIndexOf(QStringLiteral("/src/"));
    if (src >= 0)
        path = path.mid(src + 5);
    return QStringLiteral("Skipped statement at %1:%2 (%3): error %4: %5")
        .arg(path)
        .arg(line)
        .arg(QString::fromUtf8(function ? function : ""))
        .arg(number)
        .arg(description);
}

namespace {
void TraceSkippedStatement(const vb::VbError& error, const std::source_location& where)
{
    // The check comes before the text is built, so a disabled trace costs nothing.
    if (!DebugLogEnabled)
        return;
    DebugLog(DebugError, QStringLiteral("vb::Steps"),
             SkipTraceText(error.Number(), error.Description(), where.file_name(), where.line(), where.function_name()));
}
} // namespace

// Registers the observer with vb::SetSkipObserver. From then on every skipped statement is passed
// to TraceSkippedStatement.
void InstallSkipTrace() { vb::SetSkipObserver(&TraceSkippedStatement); }

} // namespace grenlow
