// grenlow: the command-line face of the presentation host (see FrontEnd.h and `grenlow --help`).
#include "FrontEnd.h"
#include "platform/pptx/DocumentPages.h"
#include "platform/vb/ProcessEnd.h"
#include "platform/vb/ProcessHeap.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
// Qt's own notes about the headless platform are noise for a command-line user; set
// GRENLOW_QT_MESSAGES=1 to see them. Critical and fatal messages always pass.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("GRENLOW_QT_MESSAGES"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char** argv)
{
    vb::PrepareProcessHeap();
    pptx::PrepareDocumentPages();
    qInstallMessageHandler(QuietQtMessages);
    // Without TZ the C library looks at /etc/localtime again on every local-time conversion, and
    // opening a package converts the time stamp of each of its thousands of entries. Naming the
    // same file once makes it read it once; the local time is the same.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    // A front end without a screen: windows and message boxes never wait for a user. The window
    // (`edit`) takes the desktop's platform.
    const bool window = argc > 1 && qstrcmp(argv[1], "edit") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool screen = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        bool drawingOnly = false;
        for (int i = 2; i < argc; ++i)
            drawingOnly = drawingOnly || qstrcmp(argv[i], "--screenshot") == 0;
        if (window && !screen && !drawingOnly) {
            std::fprintf(stderr, "grenlow: edit needs a display (DISPLAY or WAYLAND_DISPLAY is not set); "
                                 "--screenshot FILE draws the window without one\n");
            return 1;
        }
        if (!window || !screen)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The config folder must be chosen before anything reads a setting or the add-in list.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const QString configDir = frontend::ConfigDir(arguments);
    if (!configDir.isEmpty())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(configDir).absoluteFilePath()));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = frontend::Run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    // Every command has closed its files and written its logs by now (each write opens, writes and
    // closes). One without a window ends here, its memory going back to the system whole: Qt's
    // teardown would free it piece by piece and, freeing the offscreen platform's fonts, read the
    // whole font configuration first (about 60 of the 1,300 page faults of a small deck's open and save).
    // The window's own settings are written as it closes, so `edit` ends as before. The sanitized
    // build tears down as before too, so that its teardown is still checked.
    if (!window)
        return vb::EndProcess(status);
    return status;
}
