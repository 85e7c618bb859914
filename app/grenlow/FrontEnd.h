#pragma once
// The commands of the front end: registering a build in the host's add-in list, and opening a deck in
// the host with the registered add-ins loaded, clicking add-in controls, printing the linked shapes
// and saving.
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace frontend {

// A build of the add-in as the add-in list knows it.
struct Build {
    QString year;        // "2003"
    QString progId;      // "GL2003.Connect"
    QString description; // "Kelbrin Grenlow for Microsoft PowerPoint 2003"
    QString libraryName; // "GL2003.so"
};
// The build of a year; false for an unknown one.
bool FindBuild(const QString& year, Build* build);

inline const QString FriendlyName = QStringLiteral("Kelbrin Grenlow - Corlent Edition");

// Runs the command line (without the program name); returns the exit status. Output goes to out,
// messages to err.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage of every command, and of one command with what it does.
QString Usage();
QString Usage(const QString& command);

// The value of --config-dir on a command line (empty when none is given properly; the command then
// reports the problem). main() needs it before anything reads a setting.
QString ConfigDir(const QStringList& arguments);

} // namespace frontend
