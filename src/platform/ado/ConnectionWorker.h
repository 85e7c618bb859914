#pragma once
// What the parts of a connection share: the worker thread that owns the database session and runs
// one job after another (Job, Connection::Worker), the run-time lookups of the client libraries, and
// the steps each part runs on the worker: opening the session (ConnectionOpen.cpp), the table and view
// lists and quoted names (TableNames.cpp), the reads through SQLite (SqliteRead.cpp) and through ODBC
// (OdbcRead.cpp). Internal to the database layer; Connection.h is the interface.
#include "platform/ado/Connection.h"
#include "platform/ado/DriverMap.h"
#include "platform/ado/Errors.h"
#include "platform/ado/PostgresRead.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <thread>

class QSqlDriver;

namespace ado {

using Clock = std::chrono::steady_clock;

constexpr int kLongestWaitSeconds = 600;  // what a time-out of 0 stands for
constexpr int kCancelGraceSeconds = 5;    // how long a cancelled statement may take to stop
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// Functions of the client libraries the Qt drivers load, found at run time so that the add-in does
// not link them itself. Each may be null when its library is not loaded.
template <class F>
F Resolve(const char* library, const char* symbol)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    return reinterpret_cast<F>(dlsym(handle, symbol));
}

// A client library whose functions a read calls, loaded by its name (the copy a Qt driver loaded when
// there is one) and its functions found one by one; Complete() when the library and every function
// asked for were found.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
    template <class F>
    void Find(F& function, const char* symbol)
    {
        function = handle_ ? reinterpret_cast<F>(dlsym(handle_, symbol)) : nullptr;
        complete_ = complete_ && function;
    }
    bool Complete() const { return handle_ && complete_; }

private:
    void* handle_;
    bool complete_ = true;
};

void* HandlePointer(const QVariant& v);
// Stops the statement running on a SQLite connection (sqlite3*), from any thread (SqliteRead.cpp).
void InterruptSqlite(void* handle);
// A driver's error as one text: the database's words, after the driver's when they do not hold them.
QString DriverText(const QSqlError& e);

// One piece of work for the worker thread, and its outcome.
struct Job {
    std::function<void(QSqlDatabase&, Connection::Worker&, Job&)> run;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::optional<vb::VbError> error;
    std::shared_ptr<Recordset> records;
    QStringList names;

    bool Done()
    {
        std::lock_guard l(m);
        return done;
    }
    void Finish()
    {
        {
            std::lock_guard l(m);
            done = true;
        }
        cv.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds d)
    {
        std::unique_lock l(m);
        return cv.wait_for(l, d, [this] { return done; });
    }
};

struct Connection::Worker : std::enable_shared_from_this<Connection::Worker> {
    DriverTarget target;
    QString dbms; // the database product once open: "SQLite", "PostgreSQL", or as an ODBC driver names it
    QString name; // the QSqlDatabase connection name, unique per worker

    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Job>> queue;
    bool quit = false;
    std::thread thread;

    std::atomic<bool> opened{false};
    std::atomic<int> running{0};          // jobs queued or running
    std::atomic<bool> cancelRequested{false};

    // Handles through which another thread cancels a running statement; guarded by handleMutex so
    // that they are never used after the worker has freed them.
    std::mutex handleMutex;
    void* dbHandle = nullptr;
    void* statementHandle = nullptr;
    void* pgCancel = nullptr; // libpq's cancel object of the PostgreSQL statement running now

    void Start()
    {
        thread = std::thread([self = shared_from_this()] { self->Main(); });
    }

    std::shared_ptr<Job> Post(std::function<void(QSqlDatabase&, Worker&, Job&)> fn)
    {
        auto job = std::make_shared<Job>();
        job->run = std::move(fn);
        ++running;
        {
            std::lock_guard l(m);
            queue.push_back(job);
        }
        cv.notify_all();
        return job;
    }

    void Main()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(target.qtDriver, name);
            for (;;) {
                std::shared_ptr<Job> job;
                {
                    std::unique_lock l(m);
                    cv.wait(l, [this] { return quit || !queue.empty(); });
                    if (queue.empty())
                        break;
                    job = queue.front();
                    queue.pop_front();
                }
                cancelRequested = false;
                try {
                    job->run(db, *this, *job);
                } catch (const vb::VbError& e) {
                    job->error = e;
                } catch (const std::exception& e) {
                    job->error = ProviderError(target.provider, QString::fromLocal8Bit(e.what()),
                                               err::ProviderFailure, target.password);
                }
                --running;
                job->Finish();
            }
            {
                std::lock_guard l(handleMutex);
                dbHandle = nullptr;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Asks the driver to stop the statement that is running now (from another thread).
    void CancelRunning()
    {
        cancelRequested = true;
        std::lock_guard l(handleMutex);
        if (target.qtDriver == u"QSQLITE" && dbHandle) {
            InterruptSqlite(dbHandle);
        } else if (target.qtDriver == u"QPSQL" && pgCancel) {
            CancelPostgres(pgCancel);
        } else if (target.qtDriver == u"QODBC" && statementHandle) {
            if (auto cancel = Resolve<short (*)(void*)>("libodbc.so.2", "SQLCancel"))
                cancel(statementHandle);
        }
    }

    // Ends the thread once its queue is done. Jobs not started yet end with an error. With
    // `cancel` a running statement is cancelled and given the grace time to stop; the thread is
    // joined when nothing runs any more, otherwise left to finish on its own.
    void Stop(bool cancel)
    {
        if (cancel && running > 0)
            CancelRunning();
        std::deque<std::shared_ptr<Job>> dropped;
        {
            std::lock_guard l(m);
            quit = true;
            dropped.swap(queue);
        }
        cv.notify_all();
        for (const auto& job : dropped) {
            job->error = ProviderError(target.provider, QStringLiteral("The connection was closed."), err::ObjectClosed);
            --running;
            job->Finish();
        }
        if (!thread.joinable())
            return;
        const auto until = Clock::now() + std::chrono::seconds(cancel ? kCancelGraceSeconds : 0);
        while (running > 0 && Clock::now() < until)
            std::this_thread::sleep_for(kPollInterval);
        if (running > 0)
            thread.detach();
        else
            thread.join();
    }
};

// ------------------------------------------------------------------ opening (ConnectionOpen.cpp)
// Opens the session of the worker's target, read-only, and notes the database product.
void OpenOnWorker(QSqlDatabase& db, Connection::Worker& w, int connectTimeout);
bool IsPostgres(const Connection::Worker& w);

// ------------------------------------------------------------------ tables and views (TableNames.cpp)
QString QuotedTableName(const QString& name, const QSqlDriver* driver, bool postgres, bool split = true);
QStringList ListRelations(QSqlDatabase& db, Connection::Worker& w, bool views);

// ------------------------------------------------------------------ reading (Connection.cpp, SqliteRead.cpp, OdbcRead.cpp)
bool RecordLimitReached(const Recordset& records, int width, QSqlError& error);
bool RunSqliteOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error);
bool RunOdbcOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error);

} // namespace ado
