#include "platform/ado/Connection.h"

#include "platform/ado/DriverMap.h"
#include "platform/ado/Errors.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <thread>

namespace ado {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLongestWaitSeconds = 600;  // what a time-out of 0 stands for
constexpr int kCancelGraceSeconds = 5;    // how long a cancelled statement may take to stop
constexpr auto kPollInterval = std::chrono::milliseconds(10);

int Bound(int seconds) { return seconds <= 0 ? kLongestWaitSeconds : std::min(seconds, kLongestWaitSeconds); }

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

// The pointer a driver or result handle QVariant holds (sqlite3*, PGconn*, SQLHANDLE).
void* HandlePointer(const QVariant& v)
{
    if (!v.isValid() || !v.constData() || v.metaType().sizeOf() != sizeof(void*))
        return nullptr;
    return *static_cast<void* const*>(v.constData());
}

// The installed ODBC drivers, or nullopt when the installer library cannot say.
std::optional<QStringList> InstalledOdbcDrivers()
{
    using Fn = int (*)(char*, unsigned short, unsigned short*);
    void* lib = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return std::nullopt;
    auto fn = reinterpret_cast<Fn>(dlsym(lib, "SQLGetInstalledDrivers"));
    if (!fn)
        return std::nullopt;
    QByteArray buffer(16384, '\0');
    unsigned short used = 0;
    if (!fn(buffer.data(), static_cast<unsigned short>(buffer.size() - 1), &used))
        return std::nullopt;
    QStringList names;
    for (const QByteArray& name : buffer.left(used).split('\0'))
        if (!name.isEmpty())
            names << QString::fromLocal8Bit(name);
    return names;
}

QString DriverText(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (text.isEmpty())
        return driver;
    if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text;
}

} // namespace

bool IsStatement(const QString& source)
{
    const QString s = source.trimmed();
    for (const QLatin1String keyword : {QLatin1String("SELECT"), QLatin1String("EXEC")})
        if (s.size() > keyword.size() && s.startsWith(keyword, Qt::CaseInsensitive) && s[keyword.size()].isSpace())
            return true;
    return false;
}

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
            if (auto interrupt = Resolve<void (*)(void*)>("libsqlite3.so.0", "sqlite3_interrupt"))
                interrupt(dbHandle);
        } else if (target.qtDriver == u"QPSQL" && dbHandle) {
            auto getCancel = Resolve<void* (*)(void*)>("libpq.so.5", "PQgetCancel");
            auto cancel = Resolve<int (*)(void*, char*, int)>("libpq.so.5", "PQcancel");
            auto freeCancel = Resolve<void (*)(void*)>("libpq.so.5", "PQfreeCancel");
            if (getCancel && cancel && freeCancel) {
                if (void* c = getCancel(dbHandle)) {
                    char message[256];
                    cancel(c, message, sizeof message);
                    freeCancel(c);
                }
            }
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

namespace {

void OpenOnWorker(QSqlDatabase& db, Connection::Worker& w, int connectTimeout)
{
    const DriverTarget& t = w.target;
    if (t.qtDriver == u"QSQLITE") {
        // A missing file must not turn into a new, empty database.
        if (t.file != u":memory:" && !QFileInfo::exists(t.file))
            throw ProviderError(t.provider, QStringLiteral("The database file \"%1\" does not exist.").arg(t.file),
                                err::ProviderFailure, t.password);
        db.setDatabaseName(t.file);
    } else if (t.qtDriver == u"QODBC") {
        const QString name = QtOdbcDatabaseName(t.odbc);
        if (name.isEmpty())
            throw ProviderError(t.provider, QStringLiteral("This ODBC connection string cannot be passed to the driver manager."),
                                err::ProviderFailure, t.password);
        db.setDatabaseName(name);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectTimeout));
    } else {
        db.setHostName(t.host);
        if (t.port > 0)
            db.setPort(t.port);
        db.setDatabaseName(t.database);
        db.setUserName(t.user);
        db.setPassword(t.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(connectTimeout));
    }
    if (!db.open()) {
        const QString text = DriverText(db.lastError());
        QString what = QStringLiteral("Cannot open the database");
        if (t.qtDriver == u"QSQLITE")
            what += QStringLiteral(" file \"%1\"").arg(t.file);
        else if (t.qtDriver == u"QPSQL")
            what += QStringLiteral(" \"%1\" on \"%2\"").arg(t.database, t.host.isEmpty() ? QStringLiteral("localhost") : t.host);
        else if (!t.odbcDriver.isEmpty())
            what += QStringLiteral(" through the ODBC driver \"%1\"").arg(t.odbcDriver);
        throw ProviderError(t.provider, what + (text.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + text),
                            err::ProviderFailure, t.password);
    }
    std::lock_guard l(w.handleMutex);
    w.dbHandle = HandlePointer(db.driver()->handle());
}

// The identifier quotes of a driver, as it quotes a plain name ("x" -> "\"x\"", "[x]", "`x`").
std::pair<QString, QString> IdentifierQuotes(const QSqlDriver* driver)
{
    const QString probe = driver->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    if (probe.size() == 3 && probe[1] == u'x' && !probe[0].isLetterOrNumber() && !probe[2].isLetterOrNumber())
        return {QString(probe[0]), QString(probe[2])};
    return {QStringLiteral("\""), QStringLiteral("\"")};
}

// A table or view name as one quoted identifier; the closing quote is doubled inside, so no text
// in the name can end the identifier. PostgreSQL lists tables outside the search path as
// "schema.table", which is quoted part by part.
QString QuotedTableName(const QString& name, const QSqlDriver* driver, const QString& qtDriver)
{
    const auto [open, close] = IdentifierQuotes(driver);
    auto quote = [&](QString part) { return open + part.replace(close, close + close) + close; };
    if (qtDriver == u"QPSQL" && name.count(u'.') == 1) {
        const qsizetype dot = name.indexOf(u'.');
        return quote(name.left(dot)) + u'.' + quote(name.mid(dot + 1));
    }
    return quote(name);
}

void ReadOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& source, std::shared_ptr<Recordset>& out)
{
    const DriverTarget& t = w.target;
    const bool statement = IsStatement(source);
    const QString sql = statement ? source
                                  : QStringLiteral("SELECT * FROM ") + QuotedTableName(source, db.driver(), t.qtDriver);
    auto fail = [&](const QString& text) {
        const QString what = statement ? QStringLiteral("The statement failed")
                                       : QStringLiteral("Cannot read the table or view \"%1\"").arg(source);
        return ProviderError(t.provider, what + (text.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + text),
                             err::ProviderFailure, t.password, QStringLiteral("ADODB.Recordset"));
    };

    auto records = std::make_shared<Recordset>();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok;
        if (t.qtDriver == u"QODBC") {
            // Prepared first, so that the statement handle exists for SQLCancel while it runs.
            ok = q.prepare(sql);
            if (ok) {
                {
                    std::lock_guard l(w.handleMutex);
                    w.statementHandle = q.result() ? HandlePointer(q.result()->handle()) : nullptr;
                }
                ok = q.exec();
            }
        } else {
            ok = q.exec(sql);
        }
        if (ok) {
            const QSqlRecord fields = q.record();
            for (int i = 0; i < fields.count(); ++i) {
                const QString name = fields.fieldName(i);
                records->AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
            }
            const int width = fields.count();
            while (q.next()) {
                if (w.cancelRequested)
                    break;
                std::vector<QVariant> row;
                row.reserve(static_cast<size_t>(width));
                for (int i = 0; i < width; ++i) {
                    QVariant v = q.value(i);
                    row.push_back(v.isNull() ? QVariant() : std::move(v));
                }
                records->AddRecord(std::move(row));
            }
            if (q.lastError().isValid())
                ok = false;
        }
        const QSqlError error = q.lastError();
        {
            std::lock_guard l(w.handleMutex);
            w.statementHandle = nullptr;
        }
        if (w.cancelRequested)
            throw fail(QStringLiteral("cancelled"));
        if (!ok)
            throw fail(DriverText(error));
    }
    out = std::move(records);
}

// Waits for a job, pumping, until it is done or the time-out passes. Works only on the shared
// objects it is given: a pumped event may close or destroy the connection meanwhile.
void Wait(const std::shared_ptr<Connection::Worker>& worker, const std::shared_ptr<Job>& job, int timeoutSeconds,
          const Pump& pump, bool cancellable, const QString& what)
{
    const auto deadline = Clock::now() + std::chrono::seconds(Bound(timeoutSeconds));
    while (!job->Done()) {
        if (Clock::now() >= deadline) {
            if (cancellable) {
                worker->CancelRunning();
                const auto grace = Clock::now() + std::chrono::seconds(kCancelGraceSeconds);
                while (!job->WaitFor(kPollInterval) && Clock::now() < grace)
                    if (pump)
                        pump();
            }
            if (!job->Done() || job->error)
                throw ProviderError(worker->target.provider,
                                    QStringLiteral("Timeout expired: %1 took longer than %2 s.").arg(what).arg(Bound(timeoutSeconds)),
                                    err::TimeoutExpired, worker->target.password);
            break;
        }
        if (pump)
            pump();
        job->WaitFor(kPollInterval);
    }
    if (job->error)
        throw *job->error;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::Open(const QString& connectionString, const Pump& pump)
{
    Close();
    connectionString_ = connectionString;
    const DriverTarget target = MapConnectionString(connectionString);
    if (!target.odbcDriver.isEmpty()) {
        const auto installed = InstalledOdbcDrivers();
        if (installed && !installed->contains(target.odbcDriver, Qt::CaseInsensitive))
            throw ProviderError(target.provider,
                                QStringLiteral("The ODBC driver \"%1\" that serves this provider is not installed.").arg(target.odbcDriver),
                                err::ProviderNotFound, target.password);
    }
    if (!QSqlDatabase::isDriverAvailable(target.qtDriver))
        throw ProviderError(target.provider, QStringLiteral("The Qt SQL driver %1 is not installed.").arg(target.qtDriver),
                            err::ProviderNotFound, target.password);
    if (target.connectTimeout >= 0)
        connectionTimeout_ = target.connectTimeout;
    if (target.commandTimeout >= 0)
        commandTimeout_ = target.commandTimeout;

    static std::atomic<unsigned> serial{0};
    auto worker = std::make_shared<Worker>();
    worker->target = target;
    worker->name = QStringLiteral("kg-ado-%1").arg(++serial);
    worker->Start();
    worker_ = worker;

    const int timeout = Bound(connectionTimeout_);
    auto job = worker->Post([timeout](QSqlDatabase& db, Worker& w, Job&) { OpenOnWorker(db, w, timeout); });
    try {
        Wait(worker, job, timeout, pump, false, QStringLiteral("opening the connection"));
    } catch (...) {
        if (worker_ == worker) {
            worker_.reset();
            worker->Stop(false);
        }
        throw;
    }
    worker->opened = true;
}

bool Connection::IsOpen() const
{
    return worker_ && worker_->opened;
}

void Connection::Close()
{
    if (auto worker = std::move(worker_)) {
        worker_.reset();
        worker->Stop(true);
    }
}

QString Connection::Provider() const
{
    return worker_ ? worker_->target.provider : QString();
}

bool Connection::IsExecuting() const
{
    return worker_ && worker_->running > 0;
}

static std::shared_ptr<Connection::Worker> ReadyWorker(const std::shared_ptr<Connection::Worker>& worker)
{
    if (!worker || !worker->opened)
        throw vb::VbError(err::ObjectClosed, QStringLiteral("ADODB.Recordset"),
                          QStringLiteral("Operation is not allowed when the connection is closed."));
    if (worker->running > 0)
        throw ProviderError(worker->target.provider,
                            QStringLiteral("Operation cannot be performed while a statement of this connection is still executing."),
                            err::StillExecuting, worker->target.password, QStringLiteral("ADODB.Recordset"));
    return worker;
}

std::shared_ptr<Recordset> Connection::OpenRecordset(const QString& source, const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
    if (source.trimmed().isEmpty())
        throw ProviderError(worker->target.provider, QStringLiteral("No statement or table name was given."),
                            err::InvalidArgument, QString(), QStringLiteral("ADODB.Recordset"));
    auto job = worker->Post([source](QSqlDatabase& db, Worker& w, Job& j) { ReadOnWorker(db, w, source, j.records); });
    Wait(worker, job, commandTimeout_, pump, true, QStringLiteral("the statement"));
    return job->records;
}

QStringList Connection::Tables(const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
    auto job = worker->Post([](QSqlDatabase& db, Worker&, Job& j) { j.names = db.tables(QSql::Tables); });
    Wait(worker, job, commandTimeout_, pump, false, QStringLiteral("listing the tables"));
    return job->names;
}

QStringList Connection::Views(const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
    auto job = worker->Post([](QSqlDatabase& db, Worker&, Job& j) { j.names = db.tables(QSql::Views); });
    Wait(worker, job, commandTimeout_, pump, false, QStringLiteral("listing the views"));
    return job->names;
}

} // namespace ado
