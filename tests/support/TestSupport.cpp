/*
 * File helpers that throw std::runtime_error or fail the test, and a scope guard that lowers the
 * file-size limit and puts it back.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure, not only a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return f.readAll();
}

void Touch(const QString& path, const QDateTime& time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

QString FixturePath(const QString& relative)
{
#ifdef KG_SOURCE_DIR
    return QStringLiteral(KG_SOURCE_DIR "/tests/") + relative;
#else
    return relative;
#endif
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    oldSoft_ = old.rlim_cur;
    oldHard_ = old.rlim_max;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops; the hard one is kept, since a process without privilege could not
    // raise a lowered hard limit again in the destructor.
    const rlimit limit{rlim_t(bytes), old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    const rlimit old{rlim_t(oldSoft_), rlim_t(oldHard_)};
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler_);
}

} // namespace testsupport
