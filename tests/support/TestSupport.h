#pragma once
// Small helpers shared by the tests: a private temporary folder per test and file writing.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh temporary folder that is removed when the object goes away.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Writes bytes to a file, creating folders as needed; throws std::runtime_error on failure.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Sets a file's modification time, so that a test decides what counts as a change; failing to do so
// fails the test.
void Touch(const QString& path, const QDateTime& time);

// Path of a fixture below tests/.
QString FixturePath(const QString& relative);

// While it lives, every file this process writes stops at `bytes`, as on a full disk (the write fails
// with EFBIG; SIGXFSZ is ignored meanwhile). Works for root, whom folder permissions do not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long oldSoft_ = 0, oldHard_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

} // namespace testsupport

#include <QVariant>
#include <ostream>

// Readable QString / QVariant in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "<null>";
    else
        *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}
