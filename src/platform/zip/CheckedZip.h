#pragma once
// Reading zip archives written by other programs (presentation packages, workbooks) without letting
// what an archive claims decide what reading it costs: the sizes its directory states are checked
// against fixed limits before anything is inflated or allocated, and inflating keeps no more than
// an entry states. Every zip the system reads goes through here.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <vector>

struct zip;

namespace checkedzip {

// A file may not be larger than MaxArchiveFile. An entry may not state more than MaxEntrySize
// inflated, nor more than MaxInflateRatio times its compressed size (entries up to SmallEntry aside);
// all entries together may not state more than MaxTotalSize, nor more than MaxTotalRatio times the
// archive's own size (SmallTotal aside).
inline constexpr qint64 MaxArchiveFile = qint64(1) << 30; // 1 GiB on disk
inline constexpr qint64 MaxEntrySize = qint64(256) << 20; // 256 MiB inflated
inline constexpr qint64 MaxTotalSize = qint64(1) << 30;   // 1 GiB inflated
inline constexpr qint64 MaxInflateRatio = 1100;           // above what deflate can reach
inline constexpr qint64 MaxTotalRatio = 250;
inline constexpr qint64 SmallEntry = qint64(1) << 20;
inline constexpr qint64 SmallTotal = qint64(64) << 20;

// What is wrong with an archive, in words that name the entry ("part xl/sharedStrings.xml would
// inflate to 1099511627776 bytes, more than a part may hold"), without a final full stop.
class Problem {
public:
    explicit Problem(QString text) : text_(std::move(text)) {}
    const QString& Text() const { return text_; }

private:
    QString text_;
};

// An entry as the archive's directory states it.
struct Entry {
    QString name;
    qint64 index = -1;           // in the archive
    quint64 size = 0;            // inflated
    quint64 compressedSize = 0;
};

// The entries of an open archive of `archiveBytes` bytes, in the directory's order, with the sizes
// the directory states, checked against the limits above; a name that stands twice is refused too.
// Throws Problem.
std::vector<Entry> CheckedEntries(zip* archive, qint64 archiveBytes);

// The checks CheckedEntries makes, for a reader that takes the entries from the directory itself:
// Check each entry in the directory's order. Throws Problem.
class EntryChecks {
public:
    explicit EntryChecks(qint64 archiveBytes);
    void Check(const Entry& entry);

private:
    qint64 totalLimit_ = 0;
    qint64 total_ = 0;
    QSet<QString> names_;
};

// The bytes of an entry (index and name as CheckedEntries gives them), inflated and checked: no more
// is ever kept than the entry states, an entry holding more or less than that, or failing its CRC, is
// damaged. With `keep` false the bytes are checked and dropped (an empty array comes back).
// Throws Problem.
QByteArray Inflate(zip* archive, qint64 index, const QString& name, bool keep = true);

// Opens a zip file for reading: a plain file of at most MaxArchiveFile bytes, its entries checked
// (CheckedEntries). `entries` receives them. The archive is closed with zip_discard. Throws Problem
// (for a file that is no zip archive: "the file is not a zip archive").
zip* OpenFile(const QString& path, std::vector<Entry>& entries);

} // namespace checkedzip
