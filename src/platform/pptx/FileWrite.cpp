#include "platform/pptx/FileWrite.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pptx {

namespace {

constexpr std::int32_t DiskFull = 61; // the runtime's "Disk full"
constexpr qsizetype kBufferSize = qsizetype(1) << 18;

mode_t DefaultMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The host part of a temporary save file's name: its writer's process is looked for only on the
// computer that made it.
QString HostTag()
{
    QString host = QSysInfo::machineHostName().left(64);
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// Whether the file may be replaced: the user can write it, and it is not marked read-only (which
// does not stop the superuser on its own).
bool Writable(const QByteArray& name, const struct stat& st)
{
    return (st.st_mode & 0222) != 0 && ::access(name.constData(), W_OK) == 0;
}

} // namespace

QString TemporarySaveName(const QString& folder, const QString& fileName, qint64 pid)
{
    // The file's name only tells a person whose save it was: a long one is cut short.
    return folder + QStringLiteral("/%1%2@%3.%4.")
                        .arg(QLatin1String(kTemporarySavePrefix))
                        .arg(pid)
                        .arg(HostTag(), fileName.left(64));
}

void RemoveStaleSaveFiles(const QString& folder)
{
    const QString prefix = QLatin1String(kTemporarySavePrefix);
    const QString host = QLatin1Char('@') + HostTag() + QLatin1Char('.');
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        // ".grenlow-save.PID@HOST.NAME.XXXXXX", made on this computer by a process that is gone.
        const qsizetype at = name.indexOf(host, prefix.size());
        if (at < 0)
            continue;
        bool number = false;
        const qint64 pid = QStringView(name).sliced(prefix.size(), at - prefix.size()).toLongLong(&number);
        if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
}

void WriteFileSafely(const QString& path, const std::function<void(const ByteSink&)>& produce, const QString& source,
                     int newMode)
{
    QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(target).isSymLink()) {
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QByteArray targetName = QFile::encodeName(target);
    auto fail = [&](int error, const char* what) {
        const std::int32_t number = error == ENOSPC || error == EFBIG || error == EDQUOT ? DiskFull
                                                                                         : vb::err::PermissionDenied;
        throw vb::VbError(number, source,
                          QStringLiteral("Cannot save \"%1\": %2 (%3).")
                              .arg(target, QLatin1String(what), QString::fromLocal8Bit(std::strerror(error))));
    };
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        fail(EISDIR, "the name is not a plain file");
    if (exists && !Writable(targetName, old))
        throw vb::VbError(vb::err::PermissionDenied, source,
                          QStringLiteral("Cannot save \"%1\": the file is read-only; save it under another name.").arg(target));

    const QFileInfo info(target);
    // Temporary files of saves that were cut short (their writer killed) go at the next save here.
    RemoveStaleSaveFiles(info.absolutePath());
    QByteArray tempName =
        QFile::encodeName(TemporarySaveName(info.absolutePath(), info.fileName(), ::getpid()) + QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno, "no temporary file can be made in its folder");
    int open = fd;
    bool removed = false;
    auto cleanUp = [&](const char* what) {
        const int error = errno;
        if (open >= 0)
            ::close(open);
        open = -1;
        ::unlink(tempName.constData());
        removed = true;
        fail(error, what);
    };
    const mode_t mode = exists ? (old.st_mode & 07777) : newMode >= 0 ? mode_t(newMode) : DefaultMode();
    if (::fchmod(fd, mode) != 0)
        cleanUp("the permissions cannot be set");
    auto writeAll = [&](const char* data, qsizetype left) {
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 20)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = ENOSPC;
                cleanUp("writing failed");
            }
            data += n;
            left -= n;
        }
    };
    // The many small pieces of a package reach the file in few writes.
    QByteArray buffer;
    buffer.reserve(kBufferSize);
    const ByteSink sink = [&](const char* data, qsizetype size) {
        if (buffer.size() + size > kBufferSize) {
            writeAll(buffer.constData(), buffer.size());
            buffer.resize(0);
        }
        if (size >= kBufferSize)
            writeAll(data, size);
        else
            buffer.append(data, size);
    };
    try {
        produce(sink);
        writeAll(buffer.constData(), buffer.size());
    } catch (...) {
        if (!removed) {
            ::close(fd);
            ::unlink(tempName.constData());
        }
        throw;
    }
    buffer = QByteArray();
    if (::fsync(fd) != 0)
        cleanUp("the data cannot be flushed to disk");
    open = -1;
    if (::close(fd) != 0)
        cleanUp("closing the file failed");
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        cleanUp("the new file cannot replace the old one");
    // Make the rename itself durable; a folder that cannot be synced changes nothing written.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileSafely(const QString& path, const QByteArray& bytes, const QString& source, int newMode)
{
    WriteFileSafely(path, [&](const ByteSink& out) { out(bytes.constData(), bytes.size()); }, source, newMode);
}

} // namespace pptx
