/*
 * Turns an ADO connection string into a DriverTarget: the Qt SQL driver to load, plus the file,
 * ODBC text or host settings that driver needs. MapConnectionString parses the string once and
 * reads the two timeouts. It then tries the provider families in a fixed order (SQLite, generic
 * ODBC, Access through MDBTools, SQL Server through FreeTDS, PostgreSQL), returns from the first
 * that matches, and otherwise throws ProviderError with ProviderNotFound. ODBC-bound targets get
 * their text from ConnectionString::BuildOdbc, and QtOdbcDatabaseName later reduces such text to
 * what QODBC takes as a database name. The SQLite suffix list also feeds a file-dialog filter.
 */
#include "platform/ado/DriverMap.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Errors.h"

#include <QFileInfo>

namespace ado {

namespace {

const QStringList kConnectTimeoutKeys{QStringLiteral("Connect Timeout"), QStringLiteral("Connection Timeout")};
const QString kCommandTimeoutKey = QStringLiteral("Command Timeout");

// The first key present decides, and later synonyms are not read. Its trimmed value must be a
// whole number of seconds, 0 included, or ProviderError is thrown. So Connect Timeout=30 gives 30,
// and a string with neither key gives -1.
int TimeoutValue(const ConnectionString& cs, const QStringList& keys, const QString& provider)
{
    for (const auto& k : keys) {
        if (!cs.Has(k))
            continue;
        bool ok = false;
        const int v = cs.Value(k).trimmed().toInt(&ok);
        if (!ok || v < 0)
            throw ProviderError(provider, QStringLiteral("The value of \"%1\" is not a number of seconds.").arg(k));
        return v;
    }
    return -1;
}

bool StartsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Keys that only ADO itself reads; they are not passed on to an ODBC driver.
void RemoveAdoKeys(ConnectionString& cs)
{
    cs.Remove(QStringLiteral("Provider"));
    for (const auto& k : kConnectTimeoutKeys)
        cs.Remove(k);
    cs.Remove(kCommandTimeoutKey);
    cs.Remove(QStringLiteral("Persist Security Info"));
}

// Driver is set first so it leads the string and is braced by BuildOdbc, and pairs with empty
// values are dropped. MDBTools with DBQ=/d/a.mdb and an empty PWD gives
// Driver={MDBTools};DBQ=/d/a.mdb.
QString OdbcDriverString(const QString& driver, const std::vector<ConnectionString::Pair>& rest)
{
    ConnectionString out;
    out.Set(QStringLiteral("Driver"), driver);
    for (const auto& p : rest)
        if (!p.value.isEmpty())
            out.Set(p.key, p.value);
    return out.BuildOdbc();
}

} // namespace

const QStringList& SqliteFileSuffixes()
{
    static const QStringList suffixes{QStringLiteral("db"), QStringLiteral("sqlite"), QStringLiteral("sqlite3"),
                                      QStringLiteral("db3")};
    return suffixes;
}

bool NamesSqliteFile(const QString& path)
{
    // Only the suffix counts, lowered after trimming, so " Shop.DB " matches and a name without a
    // suffix does not.
    return SqliteFileSuffixes().contains(QFileInfo(path.trimmed()).suffix().toLower());
}

QString SqliteFileFilter()
{
    QStringList patterns;
    for (const QString& suffix : SqliteFileSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    // With the four suffixes this gives SQLite databases (*.db *.sqlite *.sqlite3 *.db3);;All
    // files (*).
    return QStringLiteral("SQLite databases (%1);;All files (*)").arg(patterns.join(u' '));
}

DriverTarget MapConnectionString(const QString& connectionString)
{
    const ConnectionString cs = ConnectionString::Parse(connectionString);
    DriverTarget t;
    const QString provider = cs.Value(QStringLiteral("Provider")).trimmed();
    const QString dataSource = cs.FirstOf({QStringLiteral("Data Source"), QStringLiteral("DataSource")});
    t.provider = provider;
    t.connectTimeout = TimeoutValue(cs, kConnectTimeoutKeys, provider);
    t.commandTimeout = TimeoutValue(cs, {kCommandTimeoutKey}, provider);

    // Without a provider, any of these keys routes the string to ODBC, even when its data source
    // ends in .db.
    const bool odbcKeys = cs.Has(QStringLiteral("DSN")) || cs.Has(QStringLiteral("Driver"))
        || cs.Has(QStringLiteral("FILEDSN"));

    // Example: Data Source=/tmp/shop.db with no Provider matches here and gives QSQLITE, provider
    // SQLite and file /tmp/shop.db; Database is read only when Data Source is empty.
    if (StartsWith(provider, "SQLite")
        || (provider.isEmpty() && !odbcKeys && NamesSqliteFile(dataSource.isEmpty() ? cs.Value(QStringLiteral("Database")) : dataSource))) {
        if (t.provider.isEmpty())
            t.provider = QStringLiteral("SQLite");
        t.qtDriver = QStringLiteral("QSQLITE");
        t.file = (dataSource.isEmpty() ? cs.Value(QStringLiteral("Database")) : dataSource).trimmed();
        if (t.file.isEmpty())
            throw ProviderError(t.provider, QStringLiteral("The connection string names no database file (Data Source)."));
        return t;
    }

    if ((provider.isEmpty() && odbcKeys) || StartsWith(provider, "MSDASQL")) {
        if (t.provider.isEmpty())
            t.provider = QStringLiteral("MSDASQL");
        t.qtDriver = QStringLiteral("QODBC");
        // The pairs inside Extended Properties are parsed first, and outer pairs are added only
        // for keys the inner set lacks, so the inner values win.
        ConnectionString odbc;
        const QString extended = cs.Value(QStringLiteral("Extended Properties"));
        ConnectionString rest = cs;
        RemoveAdoKeys(rest);
        rest.Remove(QStringLiteral("Extended Properties"));
        if (!extended.trimmed().isEmpty())
            odbc = ConnectionString::Parse(extended);
        // The OLE DB names of MSDASQL for the ODBC keys.
        for (const auto& p : rest.Pairs()) {
            QString key = p.key;
            // Example: Provider=MSDASQL;Data Source=sales;User ID=u loses Provider and becomes
            // DSN=sales;UID=u.
            if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0)
                key = QStringLiteral("DSN");
            else if (key.compare(u"User ID", Qt::CaseInsensitive) == 0)
                key = QStringLiteral("UID");
            else if (key.compare(u"Password", Qt::CaseInsensitive) == 0)
                key = QStringLiteral("PWD");
            else if (key.compare(u"Initial Catalog", Qt::CaseInsensitive) == 0)
                key = QStringLiteral("DATABASE");
            if (!odbc.Has(key))
                odbc.Set(key, p.value);
        }
        if (!odbc.Has(QStringLiteral("DSN")) && !odbc.Has(QStringLiteral("Driver")) && !odbc.Has(QStringLiteral("FILEDSN")))
            throw ProviderError(t.provider, QStringLiteral("The connection string names no ODBC data source (DSN) or driver."));
        // DSN or FILEDSN first: QODBC hands everything after its own prefix to the driver manager.
        ConnectionString ordered;
        // Only the first of FILEDSN, DSN and Driver found in that order moves to the front; once
        // ordered is non-empty, a second one keeps its place among the rest.
        for (const char* first : {"FILEDSN", "DSN", "Driver"})
            if (odbc.Has(QLatin1String(first)) && ordered.IsEmpty())
                ordered.Set(QLatin1String(first), odbc.Value(QLatin1String(first)));
        for (const auto& p : odbc.Pairs())
            if (!ordered.Has(p.key))
                ordered.Set(p.key, p.value);
        t.odbc = ordered.BuildOdbc();
        t.password = odbc.Value(QStringLiteral("PWD"));
        return t;
    }

    if (StartsWith(provider, "Microsoft.Jet.OLEDB.") || StartsWith(provider, "Microsoft.ACE.OLEDB.")) {
        // Only the Data Source suffix is checked, in lower case; the file itself is not opened
        // here.
        const QString suffix = QFileInfo(dataSource.trimmed()).suffix().toLower();
        if (suffix != u"mdb" && suffix != u"accdb")
            throw ProviderError(provider, QStringLiteral("Only Access database files (.mdb, .accdb) can be opened with this provider."));
        t.qtDriver = QStringLiteral("QODBC");
        t.odbcDriver = QStringLiteral("MDBTools");
        // The Jet password key wins over Password; an empty result leaves PWD out of the ODBC
        // text.
        t.password = cs.FirstOf({QStringLiteral("Jet OLEDB:Database Password"), QStringLiteral("Password")});
        t.odbc = OdbcDriverString(t.odbcDriver, {{QStringLiteral("DBQ"), dataSource.trimmed()},
                                                 {QStringLiteral("PWD"), t.password}});
        return t;
    }

    if (StartsWith(provider, "SQLOLEDB") || StartsWith(provider, "SQLNCLI") || StartsWith(provider, "MSOLEDBSQL")) {
        t.qtDriver = QStringLiteral("QODBC");
        t.odbcDriver = QStringLiteral("FreeTDS");
        // Data Source wins over Server and Address. A port after a comma, as in host,1433, becomes
        // Port; without a comma Port stays empty and is dropped.
        QString server = dataSource.isEmpty() ? cs.FirstOf({QStringLiteral("Server"), QStringLiteral("Address")}) : dataSource;
        QString port;
        if (const qsizetype comma = server.indexOf(u','); comma >= 0) {
            port = server.mid(comma + 1).trimmed();
            server = server.left(comma).trimmed();
        }
        t.password = cs.FirstOf({QStringLiteral("Password"), QStringLiteral("PWD")});
        t.odbc = OdbcDriverString(t.odbcDriver,
            {{QStringLiteral("Server"), server},
             {QStringLiteral("Port"), port},
             {QStringLiteral("Database"), cs.FirstOf({QStringLiteral("Initial Catalog"), QStringLiteral("Database")})},
             {QStringLiteral("UID"), cs.FirstOf({QStringLiteral("User ID"), QStringLiteral("UID")})},
             {QStringLiteral("PWD"), t.password}});
        return t;
    }

    if (StartsWith(provider, "PostgreSQL") || StartsWith(provider, "PGNP") || StartsWith(provider, "PgOleDb")) {
        t.qtDriver = QStringLiteral("QPSQL");
        t.host = cs.FirstOf({QStringLiteral("Host"), QStringLiteral("Server"), QStringLiteral("Data Source")}).trimmed();
        QString port = cs.Value(QStringLiteral("Port")).trimmed();
        // A port is split from the host only when no Port key is given, the host is not a path
        // starting with "/", the colon is not first and no "]" appears, so bracketed IPv6 forms
        // stay whole. For example, db.local:5433 gives host db.local and port 5433.
        if (port.isEmpty() && !t.host.startsWith(u'/')) {
            if (const qsizetype colon = t.host.lastIndexOf(u':'); colon > 0 && !t.host.contains(u']')) {
                port = t.host.mid(colon + 1);
                t.host = t.host.left(colon);
            }
        }
        // When no port is found, t.port is left as DriverTarget sets it; a given port must parse
        // to 1 through 65535.
        if (!port.isEmpty()) {
            bool ok = false;
            t.port = port.toInt(&ok);
            if (!ok || t.port <= 0 || t.port > 65535)
                throw ProviderError(provider, QStringLiteral("The port \"%1\" is not a port number.").arg(port));
        }
        t.database = cs.FirstOf({QStringLiteral("Database"), QStringLiteral("Initial Catalog"), QStringLiteral("Location")}).trimmed();
        t.user = cs.FirstOf({QStringLiteral("User ID"), QStringLiteral("UID"), QStringLiteral("User"), QStringLiteral("Username")}).trimmed();
        t.password = cs.FirstOf({QStringLiteral("Password"), QStringLiteral("PWD")});
        return t;
    }

    // An empty provider and a named but unknown one get different texts, both with
    // ProviderNotFound.
    if (provider.isEmpty())
        throw ProviderError(QString(), QStringLiteral("Provider cannot be found: the connection string names no provider, "
                                                      "ODBC data source or database file."),
                            err::ProviderNotFound);
    throw ProviderError(provider, QStringLiteral("Provider cannot be found. \"%1\" is not a provider this system can use.").arg(provider),
                        err::ProviderNotFound);
}

// Text naming a driver or server, in any case, comes back unchanged. FILEDSN= (8 characters) is
// cut only when a .dsn file is named, and DSN= (4 characters) only when none is, so
// DSN=sales;UID=u gives sales;UID=u. Anything else gives an empty string.
QString QtOdbcDatabaseName(const QString& odbc)
{
    if (odbc.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || odbc.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return odbc;
    // Strip the leading key QODBC adds back itself.
    if (StartsWith(odbc, "FILEDSN=") && odbc.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return odbc.mid(8);
    if (StartsWith(odbc, "DSN=") && !odbc.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return odbc.mid(4);
    return QString(); // cannot be expressed
}

} // namespace ado
