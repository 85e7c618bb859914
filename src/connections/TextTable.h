#pragma once
// Reading a tab-delimited text file into the in-memory recordset. No quoting, no escapes: a line is
// split at every TAB and blanks and quotes belong to the values. A file is read in chunks, each
// decoded once and split straight into compact text records: memory follows the table, not the file.
#include "platform/ado/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace grenlow {

// Longest value kept; longer values are cut.
constexpr int MaxValueLength = 4000;
// Largest text file read as a source (128 MiB) and most records of a text table (1,000,000): a larger
// file or table is refused with an error instead of exhausting memory.
constexpr qint64 MaxTextFileSize = qint64(128) << 20;
constexpr int MaxTextRecords = 1000000;
// Bytes a text file is read in at a time: few reads, and a chunk stays in the processor cache while
// it is split.
constexpr qsizetype TextReadChunk = qsizetype(256) << 10;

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

class TextTableBuilder;

// DecodeTextFile over a text given in chunks. The choice between UTF-8 with stray bytes and
// Windows-1252 throughout needs the whole text: MostlyStray() says, after the last chunk, that the
// text must be decoded again with windows1252 set.
class TextDecoder {
public:
    explicit TextDecoder(bool windows1252 = false) : windows1252_(windows1252) {}
    // Decodes the next bytes; `last` with the final chunk (perhaps empty). The view stays valid
    // until the next call.
    QStringView Decode(QByteArrayView bytes, bool last);
    // Decodes the next bytes into a table: runs of ASCII go in as they stand, without a decoded copy.
    void DecodeInto(QByteArrayView bytes, bool last, TextTableBuilder& table);
    bool MostlyStray() const { return !windows1252_ && !utf16_ && stray_ > multiByte_; }

private:
    bool windows1252_;
    bool started_ = false; // the byte order mark has been looked for
    bool utf16_ = false;
    bool littleEndian_ = false;
    bool utf16Started_ = false; // a UTF-16 chunk has been decoded (a later one keeps an initial mark)
    QByteArray pending_; // the start of a text or of a UTF-8 sequence that the next chunk completes
    QString out_;
    qsizetype multiByte_ = 0;
    qsizetype stray_ = 0;
};

// ReadTextTable over a text given in chunks; Finish() gives the table (and throws as ReadTextTable).
class TextTableBuilder {
public:
    explicit TextTableBuilder(bool firstRowFieldNames);
    // Room for a text of about this many characters, and for its values and records.
    void Reserve(qsizetype characters);
    void Add(QStringView text);
    // Adds the bytes before the first one of 0x80 or more as ASCII text; returns how many it took.
    // With `latin1Pairs`, UTF-8 pairs of a Latin-1 letter (C2 or C3 and a continuation byte) are
    // taken too while values are kept, and counted there.
    qsizetype AddAscii(QByteArrayView bytes, qsizetype* latin1Pairs = nullptr);
    std::shared_ptr<ado::Recordset> Finish();

private:
    template <class Char, class View>
    void Scan(const Char* s, qsizetype n);
    template <class Out>
    qsizetype ScanAscii(const char* s, qsizetype i, qsizetype n, qsizetype* latin1Pairs);
    template <class View>
    void AppendToValue(View text);
    void EndValue();
    void EndLine();
    bool Keeping() const;
    // Reserves the values and records once the first part of the text shows their rate.
    void EstimateValues(qsizetype scanned);

    const bool header_;
    bool inHeader_;
    QStringList names_; // the header line's values
    QString name_;      // the header value being read
    ado::TextRecords records_;
    qsizetype expected_ = 0; // characters of the whole text, when known
    qsizetype scanned_ = 0;  // characters scanned so far, until the values are estimated
    qint64 lines_ = 0;      // lines ended, the header's included
    int fieldCount_ = 0;    // most values on any line
    int keep_ = -1;         // values a record keeps (the header's count); -1 for all
    int lineValues_ = 0;    // values of the current line ended so far
    bool lineStarted_ = false;
    bool afterCR_ = false;
};

} // namespace grenlow
