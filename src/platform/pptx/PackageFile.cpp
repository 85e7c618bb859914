// The deck's file held open under a read lease; a thread that takes a file into memory when another
// program wants to write it.
#include "platform/pptx/PackageFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace pptx {

struct PackageFile::Impl {
    int fd = -1;
    qint64 size = 0;
    // Held while the file is read, so that the lease is not given back in the middle of a read.
    mutable std::mutex mutex;
    bool leased = false;
    QByteArray whole; // the file, once taken into memory
    QByteArray window;
    qint64 windowAt = 0;

    bool ReadAt(char* to, qint64 at, qint64 length) const
    {
        for (qint64 got = 0; got < length;) {
            const ssize_t r = ::pread(fd, to + got, size_t(length - got), off_t(at + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            got += r;
        }
        return true;
    }
    // Another program opens the file to write it: reads it whole, then gives the lease back (the
    // kernel holds that program until then).
    void TakeIntoMemory()
    {
        std::lock_guard lock(mutex);
        if (!leased)
            return;
        QByteArray bytes(size, Qt::Uninitialized);
        if (ReadAt(bytes.data(), 0, size))
            whole = bytes;
        // Without its bytes (the read failed) the package's reads fail naming the file.
        leased = false;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
};

namespace {

int LeaseSignal() { return SIGRTMIN + 5; }
constexpr size_t kMostFiles = 256;

// The thread the lease signals are directed to, and the files it answers for, by descriptor.
struct Watcher {
    std::mutex mutex;
    std::unordered_map<int, PackageFile::Impl*> files;
    pid_t thread = 0;
};

Watcher* TheWatcher()
{
    // Made once and never destroyed: its thread lives as long as the process.
    static Watcher* const watcher = []() -> Watcher* {
        const int sig = LeaseSignal();
        // A stray lease signal (the thread alone should get them) must not end the process; a signal
        // that has a handler already is somebody else's.
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            return nullptr;
        struct sigaction quiet {};
        quiet.sa_handler = [](int) {};
        quiet.sa_flags = SA_RESTART;
        sigemptyset(&quiet.sa_mask);
        if (::sigaction(sig, &quiet, nullptr) != 0)
            return nullptr;
        auto* w = new Watcher;
        std::promise<pid_t> started;
        std::future<pid_t> tid = started.get_future();
        try {
            std::thread([w, sig](std::promise<pid_t> ready) {
                sigset_t set;
                sigemptyset(&set);
                sigaddset(&set, sig);
                pthread_sigmask(SIG_BLOCK, &set, nullptr);
                ready.set_value(pid_t(::syscall(SYS_gettid)));
                for (;;) {
                    siginfo_t info {};
                    if (::sigwaitinfo(&set, &info) < 0)
                        continue;
                    std::lock_guard lock(w->mutex);
                    const auto it = w->files.find(info.si_fd);
                    if (it != w->files.end())
                        it->second->TakeIntoMemory();
                }
            }, std::move(started)).detach();
        } catch (const std::system_error&) {
            delete w;
            return nullptr;
        }
        w->thread = tid.get();
        return w;
    }();
    return watcher;
}

} // namespace

std::unique_ptr<PackageFile> PackageFile::Lease(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    Watcher* w = TheWatcher();
    if (!w)
        return nullptr;
    auto d = std::make_unique<Impl>();
    d->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (d->fd < 0)
        return nullptr;
    d->size = st.st_size;
    struct f_owner_ex owner {F_OWNER_TID, w->thread};
    if (::fcntl(d->fd, F_SETSIG, LeaseSignal()) != 0 || ::fcntl(d->fd, F_SETOWN_EX, &owner) != 0) {
        ::close(d->fd);
        return nullptr;
    }
    {
        std::lock_guard watched(w->mutex);
        // Each deck left in its file holds a descriptor: past that many the decks keep their bytes,
        // so that many open decks do not use up the process's descriptors.
        if (w->files.size() >= kMostFiles) {
            ::close(d->fd);
            return nullptr;
        }
        w->files[d->fd] = d.get();
    }
    bool leased = false;
    {
        std::lock_guard lock(d->mutex); // a break right after the lease waits for it to be noted
        leased = d->leased = ::fcntl(d->fd, F_SETLEASE, F_RDLCK) == 0;
    }
    // The file was written meanwhile (its size changed): not the bytes that will be read.
    struct stat now {};
    if (!leased || ::fstat(d->fd, &now) != 0 || now.st_size != st.st_size) {
        {
            std::lock_guard watched(w->mutex);
            w->files.erase(d->fd);
        }
        if (leased)
            ::fcntl(d->fd, F_SETLEASE, F_UNLCK);
        ::close(d->fd);
        return nullptr;
    }
    std::unique_ptr<PackageFile> file(new PackageFile);
    file->size_ = d->size;
    file->d_ = std::move(d);
    return file;
}

PackageFile::~PackageFile()
{
    if (Watcher* w = TheWatcher()) {
        std::lock_guard watched(w->mutex); // not while the thread takes it into memory
        w->files.erase(d_->fd);
    }
    ::close(d_->fd); // gives the lease back
}

const char* PackageFile::Read(qint64 at, qint64 n, qint64 ahead)
{
    Impl& d = *d_;
    if (at < 0 || n < 0 || n > d.size - at)
        return nullptr;
    std::lock_guard lock(d.mutex);
    if (!d.leased) // taken into memory (or not readable any more)
        return d.whole.isNull() ? nullptr : d.whole.constData() + at;
    if (!d.window.isNull() && at >= d.windowAt && n <= d.windowAt + d.window.size() - at)
        return d.window.constData() + (at - d.windowAt);
    const qint64 length = std::min(std::max(n, ahead), d.size - at);
    d.window.resize(length);
    if (!d.ReadAt(d.window.data(), at, length)) {
        d.window = QByteArray();
        return nullptr;
    }
    d.windowAt = at;
    return d.window.constData();
}

void PackageFile::Release()
{
    std::lock_guard lock(d_->mutex);
    d_->window = QByteArray();
}

bool PackageFile::Leased() const
{
    std::lock_guard lock(d_->mutex);
    return d_->leased;
}

} // namespace pptx
