#pragma once
// The add-in's error log as tests read it. Header-only: its users link kg_services themselves.
#include "services/modDebug.h"

#include <QFile>
#include <QStringList>

namespace testsupport {

// The lines of the error log, empty lines left out; none when there is no log yet.
inline QStringList ErrorLogLines()
{
    QFile f(grenlow::ErrorLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

} // namespace testsupport
