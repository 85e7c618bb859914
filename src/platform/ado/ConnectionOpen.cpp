// Opening a connection's session on its worker: the driver's settings for each kind of database, the
// session made read-only by the database itself, and the database product noted.
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ConnectionString.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>

namespace ado {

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

} // namespace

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

} // namespace ado
