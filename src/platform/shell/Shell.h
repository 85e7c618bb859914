#pragma once
// Shell services: opening a document or address with the desktop's associated program, temporary
// file names and the computer's name.
#include <QString>
#include <QStringList>

namespace shell {

// Opens a file (a local path) or an address (a URL with a scheme) with the associated program.
// False when it could not be handed over; in a headless run nothing is started (the request goes
// to standard error) and the result is false.
bool ShellOpen(const QString& pathOrUrl);

// Creates a new, empty, uniquely named file in the user's temporary folder whose name begins with
// the prefix ("TMP" when empty) and returns its full path; "" when it cannot be created.
QString TempFileName(const QString& prefix);

// The computer's network name (at most 255 characters); "" when unknown.
QString ComputerName();

// Records every ShellOpen while it lives instead of starting programs (tests).
class ScriptedShell {
public:
    explicit ScriptedShell(bool result = true);
    ~ScriptedShell();
    ScriptedShell(const ScriptedShell&) = delete;
    ScriptedShell& operator=(const ScriptedShell&) = delete;

    const QStringList& Opened() const { return opened_; }
    bool Open(const QString& pathOrUrl);

private:
    QStringList opened_;
    bool result_;
    ScriptedShell* previous_;
};

} // namespace shell
