/*
 * Runs every database call of an ado::Connection on its worker and makes the calling thread wait
 * for it. Open maps the connection string, checks that the ODBC and Qt drivers are present, starts
 * a uniquely named worker and posts an open job. OpenRecordset, Tables and Views first require an
 * opened, idle worker, then post a job, and Wait pumps the caller until the job is done or the
 * time-out passes. On the worker, ReadOnWorker turns a table name into a query or uses the
 * statement as it is, and RunOnWorker chooses the SQLite, direct PostgreSQL or ODBC reader. A
 * job's error is rethrown on the calling thread.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/ConnectionWorker.h"
#include "platform/ado/DriverMap.h"
#include "platform/ado/Errors.h"
#include "platform/ado/PostgresRead.h"
#include "platform/ado/ReadValues.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <mutex>
#include <optional>

namespace ado {

namespace {

// Clamps a time-out to the range 1..kLongestWaitSeconds, with 0 or less meaning the cap itself.
// For example, 30 stays 30, while 0 and anything above the cap both become the cap.
int Bound(int seconds) { return seconds <= 0 ? kLongestWaitSeconds : std::min(seconds, kLongestWaitSeconds); }

// The installed ODBC drivers, or nullopt when the installer library cannot say.
std::optional<QStringList> InstalledOdbcDrivers()
{
    using Fn = int (*)(char*, unsigned short, unsigned short*);
    // The installer library is loaded at run time. When it or its function is missing, the answer
    // is nullopt, and Open then skips the check for the ODBC driver.
    void* lib = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return std::nullopt;
    auto fn = reinterpret_cast<Fn>(dlsym(lib, "SQLGetInstalledDrivers"));
    if (!fn)
        return std::nullopt;
    // One byte less than the buffer is offered, so the list always ends in a zero byte. The list
    // holds names separated by NUL bytes, and the empty pieces, including the one from the closing
    // double NUL, are dropped.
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

} // namespace

// The pointer a driver or result handle QVariant holds (sqlite3*, PGconn*, SQLHANDLE).
void* HandlePointer(const QVariant& v)
{
    // Only a value the size of a pointer is read as one; anything else, or an invalid value, gives
    // nullptr.
    if (!v.isValid() || !v.constData() || v.metaType().sizeOf() != sizeof(void*))
        return nullptr;
    return *static_cast<void* const*>(v.constData());
}

QString DriverText(const QSqlError& e)
{
    // The database's own text wins, and the driver's text is put in front of it unless the
    // database text already contains it. For example, "Unable to execute statement" and "syntax
    // error" become "Unable to execute statement: syntax error".
    QString text = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (text.isEmpty())
        return driver;
    if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text;
}

// True, with the error, when the records already hold as many records as a read of this width may keep.
bool RecordLimitReached(const Recordset& records, int width, QSqlError& error)
{
    const auto text = RecordLimitText(records, width);
    if (!text)
        return false;
    error = QSqlError(*text, QString(), QSqlError::UnknownError);
    return true;
}

namespace {

// Runs one text on the connection and reads every record; false with the driver's error on failure.
bool RunOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    const DriverTarget& t = w.target;
    if (t.qtDriver == u"QSQLITE")
        return RunSqliteOnWorker(db, w, sql, records, error);
    if (t.qtDriver == u"QPSQL") {
        QString text;
        // The callback stores the PostgreSQL cancel object under handleMutex, so CancelRunning,
        // called from the waiting thread, can reach it while the read is running.
        const bool ok = ReadPostgres(HandlePointer(db.driver()->handle()), sql, records, w.cancelRequested,
                                     [&w](void* cancel) {
                                         std::lock_guard l(w.handleMutex);
                                         w.pgCancel = cancel;
                                     },
                                     text);
        if (!ok)
            error = QSqlError(QString(), text, QSqlError::StatementError);
        return ok;
    }
    // Through ODBC a PostgreSQL statement runs in a transaction made read-only before it and rolled
    // back after it, as on the direct route: a session setting that an earlier read changed cannot
    // open it to writes, and nothing it does is kept.
    if (FamilyOf(w.dbms) == SqlFamily::PostgreSQL) {
        if (!db.transaction()) {
            error = db.lastError();
            return false;
        }
        // The guard rolls back on every return below, successful reads included, so nothing a
        // statement did is kept.
        const std::unique_ptr<QSqlDatabase, void (*)(QSqlDatabase*)> rollback(&db, [](QSqlDatabase* d) { d->rollback(); });
        {
            // The query that sets the transaction to read-only is scoped, so it is gone before the
            // real read runs on the same connection.
            QSqlQuery readOnly(db);
            if (!readOnly.exec(QStringLiteral("SET TRANSACTION READ ONLY"))) {
                error = readOnly.lastError();
                return false;
            }
        }
        return RunOdbcOnWorker(db, w, sql, records, error);
    }
    return RunOdbcOnWorker(db, w, sql, records, error);
}

void ReadOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& source, std::shared_ptr<Recordset>& out)
{
    const DriverTarget& t = w.target;
    const bool statement = IsStatement(source);
    auto fail = [&](const QString& text) {
        const QString what = statement ? QStringLiteral("The statement failed")
                                       : QStringLiteral("Cannot read the table or view \"%1\"").arg(source);
        return ProviderError(t.provider, what + (text.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + text),
                             err::ProviderFailure, t.password, QStringLiteral("ADODB.Recordset"));
    };

    const bool postgres = IsPostgres(w);
    // A name is always quoted as an identifier and never pasted into the query as SQL.
    QString sql = statement ? source : QStringLiteral("SELECT * FROM ") + QuotedTableName(source, db.driver(), postgres);
    // SQLite runs no query in parentheses by itself, only as the source of another.
    const qsizetype start = StartOfCode(source);
    // For example, "(SELECT 1)" becomes "SELECT * FROM ((SELECT 1))".
    if (statement && w.dbms.startsWith(u"SQLite", Qt::CaseInsensitive) && start < source.size() && source[start] == u'('
        && source.trimmed().endsWith(u')'))
        sql = QStringLiteral("SELECT * FROM (") + source + u')';
    auto records = std::make_shared<Recordset>();
    QSqlError error;
    bool ok = RunOnWorker(db, w, sql, *records, error);
    // On PostgreSQL "a.b" is first schema a, table b; a table of that whole name in the search path
    // (as older lists wrote it) is tried next.
    if (!ok && !statement && postgres && !w.cancelRequested) {
        // Passing false quotes the whole name as one identifier. The retry happens only when that
        // text differs from the first query, which means the name held a schema dot. For example,
        // a.b is tried first as "a"."b" and then as "a.b". A failed retry keeps the first error.
        const QString whole = QStringLiteral("SELECT * FROM ") + QuotedTableName(source, db.driver(), postgres, false);
        if (whole != QStringLiteral("SELECT * FROM ") + QuotedTableName(source, db.driver(), postgres)) {
            auto retry = std::make_shared<Recordset>();
            QSqlError retryError;
            if (RunOnWorker(db, w, whole, *retry, retryError)) {
                records = std::move(retry);
                ok = true;
            }
        }
    }
    // Cancellation is checked before success, so a read that was cancelled is reported as
    // cancelled even when a run got through.
    if (w.cancelRequested)
        throw fail(QStringLiteral("cancelled"));
    if (!ok)
        throw fail(DriverText(error));
    // The result is handed over only on success; every failure throws before this point.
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
            // After the deadline, a cancellable job is asked to stop and is given
            // kCancelGraceSeconds, still pumping. A job that then finishes without an error keeps
            // its result; one that is still running or has failed is reported as a time-out.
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
        // Waiting in short intervals between pumps keeps host events running during a long read.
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
    // Closing first means a failed Open leaves the connection closed, not on its previous
    // database.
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
    // A negative value means the string gave no time-out, so the current one is kept.
    if (target.connectTimeout >= 0)
        connectionTimeout_ = target.connectTimeout;
    if (target.commandTimeout >= 0)
        commandTimeout_ = target.commandTimeout;

    // The counter is shared by all connections, so no two workers get the same name.
    static std::atomic<unsigned> serial{0};
    auto worker = std::make_shared<Worker>();
    worker->target = target;
    worker->name = QStringLiteral("kg-ado-%1").arg(++serial);
    worker->Start();
    // worker_ is set before the wait so that Close, run from a pumped event, can stop it. The
    // catch below stops the worker only if it is still the current one.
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
    // Marked opened only after the open job succeeded; until then ReadyWorker refuses every read.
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
    // A worker runs one job at a time: a read that is still running, even one left over after a
    // time-out, blocks any new one.
    if (worker->running > 0)
        throw ProviderError(worker->target.provider,
                            QStringLiteral("Operation cannot be performed while a statement of this connection is still executing."),
                            err::StillExecuting, worker->target.password, QStringLiteral("ADODB.Recordset"));
    return worker;
}

std::shared_ptr<Recordset> Connection::OpenRecordset(const QString& source, const Pump& pump)
{
    // The local copy keeps the worker alive through the wait, even if a pumped event closes the
    // connection.
    const auto worker = ReadyWorker(worker_);
    if (source.trimmed().isEmpty())
        throw ProviderError(worker->target.provider, QStringLiteral("No statement or table name was given."),
                            err::InvalidArgument, QString(), QStringLiteral("ADODB.Recordset"));
    // Stored SQL may run only as the one reading statement it claims to be.
    if (IsStatement(source) && !IsSingleStatement(source, FamilyOf(worker->dbms)))
        throw ProviderError(worker->target.provider,
                            QStringLiteral("Only one statement can be run: the text holds more than one."),
                            err::InvalidStatement, QString(), QStringLiteral("ADODB.Recordset"));
    // The source is captured by value because the job runs on the worker thread.
    auto job = worker->Post([source](QSqlDatabase& db, Worker& w, Job& j) { ReadOnWorker(db, w, source, j.records); });
    // Only reads can be cancelled on a time-out; listing tables and views is just reported as a
    // time-out.
    Wait(worker, job, commandTimeout_, pump, true, QStringLiteral("the statement"));
    return job->records;
}

QStringList Connection::Tables(const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
    // The flag chooses the kind of relation listed: false for tables, true in Views for views.
    auto job = worker->Post([](QSqlDatabase& db, Worker& w, Job& j) { j.names = ListRelations(db, w, false); });
    Wait(worker, job, commandTimeout_, pump, false, QStringLiteral("listing the tables"));
    return job->names;
}

QStringList Connection::Views(const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
    auto job = worker->Post([](QSqlDatabase& db, Worker& w, Job& j) { j.names = ListRelations(db, w, true); });
    Wait(worker, job, commandTimeout_, pump, false, QStringLiteral("listing the views"));
    return job->names;
}

} // namespace ado
