#pragma once
// How a connection string reaches a real database: which Qt SQL driver opens it and with what.
#include <QString>
#include <QStringList>

namespace ado {

struct DriverTarget {
    QString provider;       // the provider as the string names it (for messages): "SQLite", "MSDASQL", ...
    QString qtDriver;       // "QSQLITE", "QODBC" or "QPSQL"
    QString file;           // QSQLITE: the database file
    QString odbc;           // QODBC: the ODBC connection string handed to the driver manager
    QString odbcDriver;     // QODBC: the ODBC driver that must be installed ("MDBTools", "FreeTDS"), "" when any
    QString host;           // QPSQL
    int port = -1;          // QPSQL, -1 for the default
    QString database;       // QPSQL
    QString user;           // QPSQL
    QString password;       // QPSQL; also what is masked in error texts
    int connectTimeout = -1; // seconds from "Connect Timeout"/"Connection Timeout", -1 when not given
    int commandTimeout = -1; // seconds from "Command Timeout", -1 when not given
};

// The file extensions (lower case, without the dot) by which a data source without a provider is
// taken for a SQLite database, and the file dialog's filter that offers them.
const QStringList& SqliteFileSuffixes();
bool NamesSqliteFile(const QString& path);
QString SqliteFileFilter();

// Maps an OLE DB connection string onto a driver. Throws vb::VbError naming the provider when the
// string names one that cannot be served, or is malformed.
DriverTarget MapConnectionString(const QString& connectionString);

// The value QODBC expects as its database name for an ODBC string: the driver prefixes "DSN=" unless
// the text holds "DRIVER=" or "SERVER=", and "FILEDSN=" when it holds ".dsn".
QString QtOdbcDatabaseName(const QString& odbc);

} // namespace ado
