#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/DriverMap.h"
#include "platform/ado/Errors.h"
#include "platform/ado/PostgresRead.h"
#include "platform/ado/ReadValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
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
            sqlite3_interrupt(static_cast<sqlite3*>(dbHandle));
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

namespace {

// The database product behind an open ODBC connection ("PostgreSQL", "SQLite", ...), "" when the
// driver does not say.
QString OdbcDbmsName(const QSqlDatabase& db)
{
    using GetInfo = short (*)(void*, unsigned short, void*, short, short*);
    auto getInfo = Resolve<GetInfo>("libodbc.so.2", "SQLGetInfo");
    void* hdbc = HandlePointer(db.driver()->handle());
    if (!getInfo || !hdbc)
        return QString();
    char name[256] = {};
    short length = 0;
    constexpr unsigned short SqlDbmsName = 17;
    const short rc = getInfo(hdbc, SqlDbmsName, name, sizeof name - 1, &length);
    if (rc != 0 && rc != 1)
        return QString();
    return QString::fromUtf8(name, std::clamp<int>(length, 0, sizeof name - 1));
}

// The session of a database known here is made read-only by the database itself: ODBC drivers may
// ignore the read-only access mode (psqlODBC and the SQLite driver do), and PostgreSQL has no
// read-only open. Every later transaction of the session is read-only, which a single reading
// statement cannot undo for itself. (A statement, not a start-up option, so that connection
// poolers that refuse start-up options still let the session in.)
void MakeSessionReadOnly(QSqlDatabase& db, const QString& dbms)
{
    QString sql;
    if (dbms.startsWith(u"PostgreSQL", Qt::CaseInsensitive))
        sql = QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    else if (dbms.startsWith(u"SQLite", Qt::CaseInsensitive))
        sql = QStringLiteral("PRAGMA query_only = 1");
    else if (dbms.startsWith(u"MySQL", Qt::CaseInsensitive) || dbms.startsWith(u"MariaDB", Qt::CaseInsensitive))
        sql = QStringLiteral("SET SESSION TRANSACTION READ ONLY");
    if (!sql.isEmpty()) {
        QSqlQuery q(db);
        q.exec(sql);
    }
}

void OpenOnWorker(QSqlDatabase& db, Connection::Worker& w, int connectTimeout)
{
    const DriverTarget& t = w.target;
    if (t.qtDriver == u"QSQLITE") {
        // A relative file would be looked for in the working folder, which is nobody's choice: stored
        // strings are resolved against their presentation before they get here.
        if (t.file != u":memory:" && QFileInfo(t.file).isRelative())
            throw ProviderError(t.provider, QStringLiteral("The database file \"%1\" is not given with its full path.").arg(t.file),
                                err::ProviderFailure, t.password);
        // A missing file must not turn into a new, empty database.
        if (t.file != u":memory:" && !QFileInfo::exists(t.file))
            throw ProviderError(t.provider, QStringLiteral("The database file \"%1\" does not exist.").arg(t.file),
                                err::ProviderFailure, t.password);
        db.setDatabaseName(t.file);
        // The system only reads: the file is opened read-only.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    } else if (t.qtDriver == u"QODBC") {
        const QString name = QtOdbcDatabaseName(t.odbc);
        if (name.isEmpty())
            throw ProviderError(t.provider, QStringLiteral("This ODBC connection string cannot be passed to the driver manager."),
                                err::ProviderFailure, t.password);
        db.setDatabaseName(name);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY").arg(connectTimeout));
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
    if (t.qtDriver == u"QODBC") {
        w.dbms = OdbcDbmsName(db);
        // The SQLite ODBC driver describes INTEGER columns as 32-bit unless told otherwise, and the
        // values would be cut: the connection is made again with 64-bit integers.
        if (w.dbms.startsWith(u"SQLite", Qt::CaseInsensitive)
            && !ConnectionString::Parse(t.odbc).Has(QStringLiteral("BigInt"))) {
            db.close();
            db.setDatabaseName(db.databaseName() + QStringLiteral(";BigInt=1"));
            if (!db.open())
                throw ProviderError(t.provider, QStringLiteral("Cannot open the database again: ") + DriverText(db.lastError()),
                                    err::ProviderFailure, t.password);
        }
        MakeSessionReadOnly(db, w.dbms);
    } else {
        w.dbms = t.qtDriver == u"QPSQL" ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
        if (t.qtDriver == u"QPSQL")
            MakeSessionReadOnly(db, w.dbms);
    }
    std::lock_guard l(w.handleMutex);
    w.dbHandle = HandlePointer(db.driver()->handle());
}

bool IsPostgres(const Connection::Worker& w) { return w.dbms.startsWith(u"PostgreSQL", Qt::CaseInsensitive); }

// A table name as the lists below write it: parts joined by ".", each part plain (no "." and no
// quote) or a quoted name ("dotted.name", with "" inside for a quote). Nullopt for any other text.
struct QualifiedName {
    QStringList parts;
    bool quoted = false; // a part was written in quotes
};
std::optional<QualifiedName> ParseQualifiedName(const QString& text)
{
    QualifiedName out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        QString part;
        if (i < n && text[i] == u'"') {
            out.quoted = true;
            ++i;
            std::optional<QString> quoted = ReadQuoted(text, i, u'"');
            if (!quoted)
                return std::nullopt;
            part = std::move(*quoted);
        } else {
            while (i < n && text[i] != u'.' && text[i] != u'"')
                part += text[i++];
        }
        if (part.isEmpty())
            return std::nullopt;
        out.parts << part;
        if (i == n)
            return out;
        if (text[i] != u'.')
            return std::nullopt;
        ++i;
    }
}

// A listed part: quoted when it holds a "." or a quote, so that schema and name stay apart.
QString ListedPart(const QString& part)
{
    if (!part.contains(u'.') && !part.contains(u'"'))
        return part;
    QString doubled = part;
    return u'"' + doubled.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The identifier quotes of a driver, as it quotes a plain name ("x" -> "\"x\"", "[x]", "`x`").
std::pair<QString, QString> IdentifierQuotes(const QSqlDriver* driver)
{
    const QString probe = driver->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    if (probe.size() == 3 && probe[1] == u'x' && !probe[0].isLetterOrNumber() && !probe[2].isLetterOrNumber())
        return {QString(probe[0]), QString(probe[2])};
    return {QStringLiteral("\""), QStringLiteral("\"")};
}

// A table or view name as quoted identifiers; the closing quote is doubled inside, so no text in the
// name can end an identifier. A name with a quoted part ("dotted.name", sales."odd.table") is quoted
// part by part; so is "schema.table" on PostgreSQL, as its list writes tables outside the search path.
// Any other name is one identifier. `split` false quotes a PostgreSQL "a.b" whole instead.
QString QuotedTableName(const QString& name, const QSqlDriver* driver, bool postgres, bool split = true)
{
    const auto [open, close] = IdentifierQuotes(driver);
    auto quote = [&](QString part) { return open + part.replace(close, close + close) + close; };
    if (const auto q = ParseQualifiedName(name); q && (q->quoted || (postgres && split && q->parts.size() == 2))) {
        QStringList quoted;
        for (const QString& part : q->parts)
            quoted << quote(part);
        return quoted.join(u'.');
    }
    return quote(name);
}

// PostgreSQL's tables or views as this layer lists them: by name where the search path finds them
// (public), else as schema.name, a part with a "." or a quote written in quotes.
QStringList PostgresRelations(QSqlDatabase& db, bool views)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString kinds = views ? QStringLiteral("'v', 'm'") : QStringLiteral("'r', 'p', 'f'");
    if (!q.exec(QStringLiteral("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN (%1) AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                               "AND n.nspname NOT LIKE 'pg\\_%' ORDER BY n.nspname <> 'public', n.nspname, c.relname")
                    .arg(kinds)))
        throw std::runtime_error(DriverText(q.lastError()).toStdString());
    QStringList names;
    while (q.next()) {
        const QString schema = q.value(0).toString();
        const QString name = q.value(1).toString();
        names << (schema == u"public" ? ListedPart(name) : ListedPart(schema) + u'.' + ListedPart(name));
    }
    return names;
}

QStringList ListRelations(QSqlDatabase& db, Connection::Worker& w, bool views)
{
    if (IsPostgres(w))
        return PostgresRelations(db, views);
    return db.tables(views ? QSql::Views : QSql::Tables);
}

// SQLite keeps dates as text; a column declared as a date, a date and time or a time is read as such,
// as the SQLite ODBC driver reads it, so that the same column gives the same values either way.
ColumnKind SqliteDeclaredKind(sqlite3_stmt* stmt, int column)
{
    const char* declared = sqlite3_column_decltype(stmt, column);
    if (!declared)
        return ColumnKind::AsIs;
    const QString type = QString::fromUtf8(declared).trimmed().toLower();
    if (type.startsWith(u"datetime") || type.startsWith(u"timestamp"))
        return ColumnKind::DateTime;
    if (type.startsWith(u"date"))
        return ColumnKind::Date;
    if (type.startsWith(u"time"))
        return ColumnKind::Time;
    return ColumnKind::AsIs;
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

// The error of a failed SQLite call, worded as Qt's SQLite driver words it (its text, then the
// database's), so that messages stay as they were when the rows came through Qt.
QSqlError SqliteError(sqlite3* db, const char* what, int code)
{
    return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(code));
}

// Reads a SQLite statement straight through the SQLite library, on the handle of the connection Qt
// opened (read-only): each value goes into the records as it is, with no QVariant on the way
// except for blobs and for the texts of date columns. Values and field names are those Qt's driver
// gives: whole numbers, doubles, texts, blobs as bytes, NULL as null; quotes dropped from names.
bool RunSqliteOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    auto* handle = static_cast<sqlite3*>(HandlePointer(db.driver()->handle()));
    if (!handle) {
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("No query"), QSqlError::ConnectionError);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()) + 1, &stmt, &tail);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(stmt, sqlite3_finalize);
    if (rc != SQLITE_OK) {
        error = SqliteError(handle, "Unable to execute statement", rc);
        return false;
    }
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
        error = SqliteError(handle, "Unable to execute multiple statements at a time", SQLITE_MISUSE);
        return false;
    }
    if (!stmt) { // only blanks or comments
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("No query"), QSqlError::ConnectionError);
        return false;
    }
    // No values are bound: a statement that asks for some fails as it did through Qt.
    if (sqlite3_bind_parameter_count(stmt) > 0) {
        error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    const int width = sqlite3_column_count(stmt);
    std::vector<ColumnKind> kinds;
    for (int i = 0; i < width; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const QString field = QString::fromUtf8(name ? name : "").remove(u'"');
        records.AppendField(field.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : field);
        kinds.push_back(SqliteDeclaredKind(stmt, i));
    }
    std::vector<QVariant> none; // the record of a statement without fields
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (w.cancelRequested)
            break;
        if (RecordLimitReached(records, width, error))
            return false;
        if (width == 0)
            records.TakeRecord(none);
        for (int i = 0; i < width; ++i) {
            const ColumnKind kind = kinds[static_cast<size_t>(i)];
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: records.AppendNumber(sqlite3_column_int64(stmt, i)); break;
            case SQLITE_FLOAT: records.AppendReal(sqlite3_column_double(stmt, i)); break;
            case SQLITE_NULL: records.AppendNull(); break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                records.AppendValue(QByteArray(bytes, sqlite3_column_bytes(stmt, i)));
                break;
            }
            default: {
                // ASCII is copied as it is; any other text is read as UTF-16 converted by SQLite,
                // as the driver read it (stray bytes included).
                const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                const int length = sqlite3_column_bytes(stmt, i);
                bool ascii = true;
                for (int k = 0; k < length && ascii; ++k)
                    ascii = static_cast<unsigned char>(utf8[k]) < 0x80;
                if (ascii && kind == ColumnKind::AsIs) {
                    records.AppendLatin1(utf8, length);
                    break;
                }
                const auto* utf16 = static_cast<const QChar*>(sqlite3_column_text16(stmt, i));
                const QStringView value(utf16, sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar)));
                if (kind == ColumnKind::AsIs)
                    records.AppendText(value);
                else
                    records.AppendValue(DateFromText(value.toString(), kind));
                break;
            }
            }
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = SqliteError(handle, "Unable to fetch row", sqlite3_reset(stmt));
        return false;
    }
    return true;
}

bool RunOdbcOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error);

// Runs one text on the connection and reads every record; false with the driver's error on failure.
bool RunOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    const DriverTarget& t = w.target;
    if (t.qtDriver == u"QSQLITE")
        return RunSqliteOnWorker(db, w, sql, records, error);
    if (t.qtDriver == u"QPSQL") {
        QString text;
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
        const std::unique_ptr<QSqlDatabase, void (*)(QSqlDatabase*)> rollback(&db, [](QSqlDatabase* d) { d->rollback(); });
        {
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

// How a column read through ODBC as text becomes a value, by the type the driver gives it.
enum class OdbcColumn { Text, Unknown, Bytes, Whole, Bool, Digits, Date, DateTime, Time };

OdbcColumn OdbcColumnOf(SQLLEN type, const QString& typeName)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return OdbcColumn::Whole;
    case SQL_BIT: return OdbcColumn::Bool;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return OdbcColumn::Digits;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return OdbcColumn::Bytes;
    case SQL_TYPE_DATE:
    case SQL_DATE: return OdbcColumn::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return OdbcColumn::DateTime;
    case SQL_TYPE_TIME:
    case SQL_TIME: return OdbcColumn::Time;
    default:
        // psqlODBC names the types it does not know (a time with a zone among them) "unknown" and
        // hands their values over as text.
        return typeName.compare(u"unknown", Qt::CaseInsensitive) == 0 ? OdbcColumn::Unknown : OdbcColumn::Text;
    }
}

// A value read as text, as the direct routes give it: dates and times from their ISO text; a value
// that is no date (PostgreSQL's "infinity", a number SQLite keeps in a date column) as its number or,
// failing that, its text. A value of a type the driver does not know is a time of day when it is
// written as a time with a zone ("10:30:05+02", "10:30:05.25-03:30"), as a PostgreSQL time with a
// zone reads directly; otherwise its text.
QVariant OdbcValue(OdbcColumn kind, const QString& text)
{
    switch (kind) {
    case OdbcColumn::Unknown: {
        static const QRegularExpression zoned(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?[+-]\\d\\d(:\\d\\d){0,2}$"));
        return zoned.match(text).hasMatch() ? DateFromText(text, ColumnKind::Time) : QVariant(text);
    }
    case OdbcColumn::Whole: {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : NumberFromDigits(text);
    }
    case OdbcColumn::Bool: return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"t";
    case OdbcColumn::Digits: return NumberFromDigits(text);
    case OdbcColumn::Date:
    case OdbcColumn::DateTime:
    case OdbcColumn::Time: {
        QVariant v = DateFromText(text, kind == OdbcColumn::Date       ? ColumnKind::Date
                                        : kind == OdbcColumn::DateTime ? ColumnKind::DateTime
                                                                       : ColumnKind::Time);
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            QLocale::c().toDouble(text, &ok);
            if (ok && !text.contains(u'n', Qt::CaseInsensitive)) // a number, not "infinity" or "NaN"
                return NumberFromDigits(text);
        }
        return v;
    }
    case OdbcColumn::Text:
    case OdbcColumn::Bytes: break;
    }
    return text;
}

// psqlODBC writes a timestamp of minus infinity as a date no timestamp can hold: it is read back
// as the word. (Its other stand-ins are not told apart from real values or from each other: plus
// infinity becomes 9999-12-31 23:59:59 and either infinite date 0000-00-00, shown as the driver
// writes it.)
QVariant PsqlOdbcValue(OdbcColumn kind, const QString& text)
{
    if (kind == OdbcColumn::DateTime && text == u"9999-01-01 00:00:00 BC")
        return QStringLiteral("-infinity");
    return OdbcValue(kind, text);
}

// Reads the records of a statement Qt's ODBC driver has run, through the ODBC calls themselves, each
// value as text (bytes for binary columns), turned into values as the direct routes of the same
// databases turn theirs (OdbcValue). The drivers' own conversions to dates lose what no date holds:
// psqlODBC turns an infinite date into today and an infinite timestamp into the year 9999, and the
// SQLite driver turns a number in a date column into nothing.
bool FetchOdbcAsText(void* statement, Connection::Worker& w, Recordset& records, QSqlError& error)
{
    const bool postgres = FamilyOf(w.dbms) == SqlFamily::PostgreSQL;
    const auto colAttribute = Resolve<decltype(&SQLColAttribute)>("libodbc.so.2", "SQLColAttribute");
    const auto fetch = Resolve<decltype(&SQLFetch)>("libodbc.so.2", "SQLFetch");
    const auto getData = Resolve<decltype(&SQLGetData)>("libodbc.so.2", "SQLGetData");
    const auto diagnostic = Resolve<decltype(&SQLGetDiagRecW)>("libodbc.so.2", "SQLGetDiagRecW");
    const auto numCols = Resolve<decltype(&SQLNumResultCols)>("libodbc.so.2", "SQLNumResultCols");
    if (!colAttribute || !fetch || !getData || !diagnostic || !numCols || !statement) {
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("The ODBC library is not loaded"),
                          QSqlError::ConnectionError);
        return false;
    }
    auto fail = [&](const char* what) {
        SQLWCHAR state[6] = {}, text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        QString driverText;
        if (SQL_SUCCEEDED(diagnostic(SQL_HANDLE_STMT, statement, 1, state, &native, text, 1023, &length)))
            driverText = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::clamp<int>(length, 0, 1023));
        error = QSqlError(QString::fromLatin1(what), driverText, QSqlError::StatementError);
        return false;
    };
    SQLSMALLINT width = 0;
    if (!SQL_SUCCEEDED(numCols(statement, &width)))
        return fail("Unable to fetch row");
    std::vector<OdbcColumn> kinds;
    for (SQLUSMALLINT i = 1; i <= width; ++i) {
        SQLLEN type = 0;
        char name[128] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(colAttribute(statement, i, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type)))
            return fail("Unable to fetch row");
        if (!SQL_SUCCEEDED(colAttribute(statement, i, SQL_DESC_TYPE_NAME, name, sizeof name - 1, &length, nullptr)))
            name[0] = 0;
        kinds.push_back(OdbcColumnOf(type, QString::fromUtf8(name)));
    }
    std::vector<QVariant> row;
    row.reserve(static_cast<size_t>(width));
    std::vector<char> buffer(16384);
    for (;;) {
        if (w.cancelRequested)
            return true;
        const SQLRETURN rc = fetch(statement);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return fail("Unable to fetch row");
        if (RecordLimitReached(records, width, error))
            return false;
        for (SQLUSMALLINT i = 1; i <= width; ++i) {
            const OdbcColumn kind = kinds[i - 1U];
            const bool bytes = kind == OdbcColumn::Bytes;
            QByteArray data;
            bool null = false;
            for (;;) { // long values come in pieces, each text piece ending in a terminator
                SQLLEN indicator = 0;
                const SQLRETURN got = getData(statement, i, bytes ? SQL_C_BINARY : SQL_C_WCHAR, buffer.data(),
                                              static_cast<SQLLEN>(buffer.size()), &indicator);
                if (got == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(got))
                    return fail("Unable to fetch row");
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                const qsizetype room = static_cast<qsizetype>(buffer.size()) - (bytes ? 0 : qsizetype(sizeof(SQLWCHAR)));
                const bool whole = got == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && indicator <= room);
                data.append(buffer.data(), whole ? static_cast<qsizetype>(indicator) : room);
                if (whole)
                    break;
            }
            if (null)
                row.emplace_back();
            else if (bytes)
                row.emplace_back(data);
            else {
                const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()),
                                                        data.size() / qsizetype(sizeof(SQLWCHAR)));
                row.push_back(postgres ? PsqlOdbcValue(kind, text) : OdbcValue(kind, text));
            }
        }
        records.TakeRecord(row);
    }
}

// Runs one text through Qt's ODBC driver and reads every record.
bool RunOdbcOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Exact numbers come as their digits and are kept whole (NumberFromDigits).
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Prepared first, so that the statement handle exists for SQLCancel while it runs.
    bool ok = q.prepare(sql);
    if (ok) {
        {
            std::lock_guard l(w.handleMutex);
            w.statementHandle = q.result() ? HandlePointer(q.result()->handle()) : nullptr;
        }
        ok = q.exec();
    }
    const SqlFamily family = FamilyOf(w.dbms);
    if (ok && (family == SqlFamily::PostgreSQL || family == SqlFamily::SQLite)) {
        const QSqlRecord fields = q.record();
        for (int i = 0; i < fields.count(); ++i) {
            const QString name = fields.fieldName(i);
            records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
        }
        void* statement = nullptr;
        {
            std::lock_guard l(w.handleMutex);
            statement = w.statementHandle;
        }
        ok = FetchOdbcAsText(statement, w, records, error);
        std::lock_guard l(w.handleMutex);
        w.statementHandle = nullptr;
        return ok;
    }
    if (ok) {
        const QSqlRecord fields = q.record();
        std::vector<ColumnKind> kinds;
        for (int i = 0; i < fields.count(); ++i) {
            const QString name = fields.fieldName(i);
            records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
            const int type = fields.field(i).metaType().id();
            if (type == QMetaType::Double || type == QMetaType::Float)
                kinds.push_back(ColumnKind::Digits);
            else
                kinds.push_back(ColumnKind::AsIs);
        }
        const int width = fields.count();
        std::vector<QVariant> row; // one row's room, used for every record
        row.reserve(static_cast<size_t>(width));
        while (q.next()) {
            if (w.cancelRequested)
                break;
            if (RecordLimitReached(records, width, error)) {
                std::lock_guard l(w.handleMutex);
                w.statementHandle = nullptr;
                return false;
            }
            for (int i = 0; i < width; ++i) {
                QVariant v = q.value(i);
                const ColumnKind kind = kinds[static_cast<size_t>(i)];
                if (v.isNull())
                    row.emplace_back();
                else if (kind == ColumnKind::Digits && v.typeId() == QMetaType::QString)
                    row.push_back(NumberFromDigits(v.toString()));
                else if (kind != ColumnKind::AsIs && kind != ColumnKind::Digits)
                    row.push_back(DateFromText(v, kind));
                else
                    row.push_back(std::move(v));
            }
            records.TakeRecord(row);
        }
        if (q.lastError().isValid())
            ok = false;
    }
    error = q.lastError();
    {
        std::lock_guard l(w.handleMutex);
        w.statementHandle = nullptr;
    }
    return ok;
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
    QString sql = statement ? source : QStringLiteral("SELECT * FROM ") + QuotedTableName(source, db.driver(), postgres);
    // SQLite runs no query in parentheses by itself, only as the source of another.
    const qsizetype start = StartOfCode(source);
    if (statement && w.dbms.startsWith(u"SQLite", Qt::CaseInsensitive) && start < source.size() && source[start] == u'('
        && source.trimmed().endsWith(u')'))
        sql = QStringLiteral("SELECT * FROM (") + source + u')';
    auto records = std::make_shared<Recordset>();
    QSqlError error;
    bool ok = RunOnWorker(db, w, sql, *records, error);
    // On PostgreSQL "a.b" is first schema a, table b; a table of that whole name in the search path
    // (as older lists wrote it) is tried next.
    if (!ok && !statement && postgres && !w.cancelRequested) {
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
    if (w.cancelRequested)
        throw fail(QStringLiteral("cancelled"));
    if (!ok)
        throw fail(DriverText(error));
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
    // Stored SQL may run only as the one reading statement it claims to be.
    if (IsStatement(source) && !IsSingleStatement(source, FamilyOf(worker->dbms)))
        throw ProviderError(worker->target.provider,
                            QStringLiteral("Only one statement can be run: the text holds more than one."),
                            err::InvalidStatement, QString(), QStringLiteral("ADODB.Recordset"));
    auto job = worker->Post([source](QSqlDatabase& db, Worker& w, Job& j) { ReadOnWorker(db, w, source, j.records); });
    Wait(worker, job, commandTimeout_, pump, true, QStringLiteral("the statement"));
    return job->records;
}

QStringList Connection::Tables(const Pump& pump)
{
    const auto worker = ReadyWorker(worker_);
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
