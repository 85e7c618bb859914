#include "platform/pptx/FileWrite.h"

#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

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

    const QFileInfo info(target);
    QByteArray tempName = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                            QStringLiteral(".XXXXXX"));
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
