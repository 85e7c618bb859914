#pragma once
// Writing a whole file so that a failure never damages what was there before.
#include <QByteArray>
#include <QString>
#include <functional>

namespace pptx {

// Receives the bytes of a file, in order, as they are made.
using ByteSink = std::function<void(const char* data, qsizetype size)>;

// Writes what `produce` hands its sink to a new temporary file in the folder of `path`, checks every
// write, the flush to disk and the close, and only then renames it over `path`. On any failure (a
// write, or `produce` throwing) the temporary file is removed, `path` keeps its old bytes, and the
// error propagates (a failed write as a vb::VbError with source `source` saying what went wrong).
// An existing file keeps its permissions; a new one gets `newMode` (-1: the default for new files,
// 0666 less the umask). A symbolic link is followed: the file it names is replaced. A read-only
// file (no write permission for anyone, or none for this user) is not replaced: permission denied.
// The temporary file is named TemporarySaveName(...) plus six random characters; those left behind
// by a writer that was killed are removed at the next save in their folder.
void WriteFileSafely(const QString& path, const std::function<void(const ByteSink&)>& produce, const QString& source,
                     int newMode = -1);
void WriteFileSafely(const QString& path, const QByteArray& bytes, const QString& source, int newMode = -1);

// Temporary save files begin with this, so that they are known for what they are.
inline constexpr const char* kTemporarySavePrefix = ".grenlow-save.";
// The name of a temporary save file of `fileName` in `folder` made by process `pid` on this
// computer, without its random end: "FOLDER/.grenlow-save.PID@HOST.FILENAME.".
QString TemporarySaveName(const QString& folder, const QString& fileName, qint64 pid);
// Removes the temporary save files in a folder whose writer, a process of this computer, is gone.
void RemoveStaleSaveFiles(const QString& folder);

} // namespace pptx
