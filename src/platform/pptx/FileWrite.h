#pragma once
// Writing a whole file so that a failure never damages what was there before.
#include <QByteArray>
#include <QString>

namespace pptx {

// Writes `bytes` to a new temporary file in the folder of `path`, checks every write, the flush to
// disk and the close, and only then renames it over `path`. On any failure the temporary file is
// removed, `path` keeps its old bytes, and a vb::VbError (source `source`) says what went wrong.
// An existing file keeps its permissions; a new one gets `newMode` (-1: the default for new files,
// 0666 less the umask). A symbolic link is followed: the file it names is replaced.
void WriteFileSafely(const QString& path, const QByteArray& bytes, const QString& source, int newMode = -1);

} // namespace pptx
