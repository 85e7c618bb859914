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
// 0666 less the umask). A symbolic link is followed: the file it names is replaced.
void WriteFileSafely(const QString& path, const std::function<void(const ByteSink&)>& produce, const QString& source,
                     int newMode = -1);
void WriteFileSafely(const QString& path, const QByteArray& bytes, const QString& source, int newMode = -1);

} // namespace pptx
