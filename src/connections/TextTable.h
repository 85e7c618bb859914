#pragma once
// Reading a tab-delimited text file into the in-memory recordset. No quoting, no escapes: a line is
// split at every TAB and blanks and quotes belong to the values.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace ado {
class Recordset;
}

namespace grenlow {

// Longest value kept; longer values are cut.
constexpr int MaxValueLength = 4000;
// Largest text file read as a source (128 MiB) and most records of a text table (1,000,000): a larger
// file or table is refused with an error instead of exhausting memory.
constexpr qint64 MaxTextFileSize = qint64(128) << 20;
constexpr int MaxTextRecords = 1000000;

// A file's text. A UTF-16 (LE or BE) byte order mark selects UTF-16; a UTF-8 one is skipped. Otherwise
// valid UTF-8 sequences are read as UTF-8 and a stray byte among them as Windows-1252; a file with
// more stray bytes than UTF-8 characters is read as Windows-1252 throughout.
QString DecodeTextFile(const QByteArray& bytes);

// The lines of a text: CR LF, LF and CR each end a line. A last line without an end counts when it is
// not empty; an empty line between others stays.
QStringList SplitLines(const QString& text);

// The table of a tab-delimited text. The field count is the largest number of values on any line.
// With field names the first line names the fields and the records start at the second; a name that
// cannot be used (empty, or already taken in any case) is replaced by the field's position, as are all
// names without a header row ("1", "2", ...); values beyond the header's last name are dropped.
// A value present on a line is text (perhaps empty); a field a line has no value for is null.
// An empty text gives a recordset without fields or records. More than MaxTextRecords records throw.
std::shared_ptr<ado::Recordset> ReadTextTable(const QString& text, bool firstRowFieldNames);

} // namespace grenlow
