/*
 * Opens paths and addresses through the desktop, creates temporary files and reads the host name.
 * ShellOpen goes first to the innermost ScriptedShell, which records the request and returns its
 * fixed result. These objects stack through a static pointer and previous_, so they must end in
 * reverse order.
 */
#include "platform/shell/Shell.h"

#include "platform/shell/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>

namespace shell {

namespace {
ScriptedShell*& Scripted()
{
    static ScriptedShell* current = nullptr;
    return current;
}
} // namespace

bool ShellOpen(const QString& pathOrUrl)
{
    if (ScriptedShell* s = Scripted())
        return s->Open(pathOrUrl);
    if (pathOrUrl.isEmpty())
        return false;
    // A scheme of two or more letters makes an address; anything else is a local path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // A drive path such as C:\docs has only one letter before the colon, so it is read as a local
    // file.
    const QUrl url = scheme.match(pathOrUrl).hasMatch() ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    if (!url.isValid())
        return false;
    // Only valid addresses get this far, so an invalid one returns false without writing a line to
    // standard error.
    if (IsHeadless()) {
        std::fprintf(stderr, "[open] %s\n", url.toString().toLocal8Bit().constData());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QString TempFileName(const QString& prefix)
{
    const QString p = prefix.isEmpty() ? QStringLiteral("TMP") : prefix;
    // tempPath() is empty when the configured folder does not exist; never fall back to "/".
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    QTemporaryFile file(folder + u'/' + p + QStringLiteral("XXXXXX.tmp"));
    // The name's XXXXXX becomes unique characters; with auto-removal off, the file stays on disk
    // after close.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = QDir::cleanPath(QFileInfo(file.fileName()).absoluteFilePath());
    file.close();
    return name;
}

QString ComputerName() { return QSysInfo::machineHostName().left(255); }

ScriptedShell::ScriptedShell(bool result) : result_(result), previous_(Scripted()) { Scripted() = this; }

ScriptedShell::~ScriptedShell() { Scripted() = previous_; }

bool ScriptedShell::Open(const QString& pathOrUrl)
{
    opened_.append(pathOrUrl);
    return result_;
}

} // namespace shell
