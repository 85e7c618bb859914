/*
 * Opens zip files and reads their entries while keeping the cost of reading bounded by fixed
 * limits, whatever the archive states. OpenFile refuses anything but a plain file of at most
 * MaxArchiveFile bytes and hands that same descriptor to libzip. CheckedEntries then stats each
 * entry and passes it to a single EntryChecks, which keeps the running inflated total and the
 * names seen so far. Inflate later reads one entry by index and keeps no more than that entry
 * states. Every failure throws Problem, and an archive whose checks fail is discarded before the
 * exception leaves OpenFile.
 */
#include "platform/zip/CheckedZip.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace checkedzip {

namespace {

QString Str(const char* s) { return QString::fromLocal8Bit(s ? s : ""); }

} // namespace

// The total is 250 times the archive size, held between 64 MiB and 1 GiB. A 1 MiB archive allows
// 250 MiB, and a 100 KB archive gets the 64 MiB floor. A negative size counts as 0.
EntryChecks::EntryChecks(qint64 archiveBytes)
    : totalLimit_(std::min(MaxTotalSize, std::max(SmallTotal, MaxTotalRatio * std::max<qint64>(archiveBytes, 0))))
{
}

void EntryChecks::Check(const Entry& e)
{
    // Entries of up to 1 MiB skip the ratio test. A 2 MiB entry compressed to 1024 bytes gives
    // 2097152 / 1100 = 1906, which is more than 1024, so it is refused.
    if (e.size > quint64(MaxEntrySize) || (e.size > quint64(SmallEntry) && e.size / quint64(MaxInflateRatio) > e.compressedSize))
        throw Problem(QStringLiteral("part %1 would inflate to %2 bytes, more than a part may hold").arg(e.name).arg(e.size));
    // Each entry reaching this line states at most 256 MiB, and the limit is at most 1 GiB, so
    // total_ cannot overflow before it throws.
    total_ += qint64(e.size);
    if (total_ > totalLimit_)
        throw Problem(QStringLiteral("the parts would inflate to more than %1 bytes (at part %2)").arg(totalLimit_).arg(e.name));
    // Names compare exactly, so names differing only in case both pass.
    if (names_.contains(e.name))
        throw Problem(QStringLiteral("part %1 is in the zip archive twice").arg(e.name));
    names_.insert(e.name);
}

std::vector<Entry> CheckedEntries(zip_t* archive, qint64 archiveBytes)
{
    EntryChecks checks(archiveBytes);
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            throw Problem(QStringLiteral("the zip archive is damaged"));
        Entry e;
        e.name = QString::fromUtf8(name);
        e.index = i;
        zip_stat_t st;
        zip_stat_init(&st);
        // Without both sizes, neither the per-entry checks nor the ratio check can be made, so the
        // entry counts as damaged.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE))
            throw Problem(QStringLiteral("the zip entry of part %1 is damaged").arg(e.name));
        e.size = st.size;
        e.compressedSize = st.comp_size;
        checks.Check(e);
        entries.push_back(std::move(e));
    }
    return entries;
}

QByteArray Inflate(zip_t* archive, qint64 index, const QString& name, bool keep)
{
    // The lambda always throws, so no code after a fail call runs.
    auto fail = [&](const QString& problem) { throw Problem(QStringLiteral("part %1 %2").arg(name, problem)); };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        fail(QStringLiteral("cannot be read"));
    // This repeats the directory check because the index may come from a reader that did not use
    // CheckedEntries.
    if (st.size > zip_uint64_t(MaxEntrySize))
        fail(QStringLiteral("would inflate to %1 bytes, more than a part may hold").arg(st.size));
    zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!f)
        fail(QStringLiteral("cannot be read (%1)").arg(Str(zip_strerror(archive))));
    QByteArray out;
    if (keep)
        out.reserve(qsizetype(st.size));
    char buffer[64 * 1024];
    zip_uint64_t got = 0;
    // Read to the end: the CRC is checked when the stream ends.
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            const QString why = Str(zip_file_strerror(f));
            zip_fclose(f);
            fail(QStringLiteral("is damaged (%1)").arg(why));
        }
        if (n == 0)
            break;
        got += zip_uint64_t(n);
        // Stopping as soon as the count passes the stated size keeps the array within that size.
        if (got > st.size) {
            zip_fclose(f);
            fail(QStringLiteral("is damaged (it holds more than its zip entry states)"));
        }
        if (keep)
            out.append(buffer, qsizetype(n));
    }
    zip_fclose(f);
    if (got != st.size)
        fail(QStringLiteral("is damaged (it holds less than its zip entry states)"));
    return out;
}

zip_t* OpenFile(const QString& path, std::vector<Entry>& entries)
{
    // Opened once and looked at through that handle: a pipe or a device is refused without being read
    // (and without waiting for a writer), and what is read is the file that was looked at.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Problem(QStringLiteral("the file cannot be opened (%1)").arg(Str(std::strerror(errno))));
    struct stat st {};
    // Because fstat runs on the descriptor already opened, the file that passes these checks is
    // the one libzip reads.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Problem(QStringLiteral("it is not a plain file"));
    }
    if (st.st_size > MaxArchiveFile) {
        ::close(fd);
        throw Problem(QStringLiteral("the file is larger than %1 bytes").arg(MaxArchiveFile));
    }
    int code = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY, &code); // takes the handle over when it succeeds
    if (!archive) {
        ::close(fd);
        // These two codes both mean the file is not a zip archive, so the caller gets that fixed
        // text.
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
            throw Problem(QStringLiteral("the file is not a zip archive"));
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message = Str(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw Problem(message);
    }
    try {
        entries = CheckedEntries(archive, qint64(st.st_size));
    } catch (...) {
        // The archive was only read, so it is discarded without writing anything back.
        zip_discard(archive);
        throw;
    }
    return archive;
}

} // namespace checkedzip
