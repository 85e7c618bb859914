#pragma once
// What the front-end tests share: running a program as a user would, and the add-in list entry of
// the build these tests load.
#include "platform/host/Addins.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace apptest {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end; a program that outlives the timeout is killed and said to have timed out.
inline Outcome Program(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), QStringLiteral("timed out")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Enters the build's 2003 add-in in a list, loaded at start-up, as `grenlow register` does.
inline void RegisterAddin(host::AddinList& list)
{
    list.Register(QStringLiteral("GL2003.Connect"), {QStringLiteral("Kelbrin Grenlow - Corlent Edition"),
                                                     QStringLiteral("Kelbrin Grenlow for Microsoft PowerPoint 2003"),
                                                     host::AddinLoadAtStartup, QStringLiteral(KG_BIN_DIR "/GL2003.so")});
}

} // namespace apptest
