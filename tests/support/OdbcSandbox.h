#pragma once
// A private unixODBC configuration for tests: an odbcinst.ini that registers the SQLite ODBC driver
// (package libsqliteodbc) under SqliteDriverName(), and an odbc.ini for data sources, both in a
// temporary folder that ODBCSYSINI/ODBCINI point to for the rest of the process.
//
//   auto& odbc = testsupport::SharedOdbcSandbox();
//   ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
//   odbc.AddSqliteDsn("Sales", "/tmp/x/sales.db");
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class OdbcSandbox {
public:
    OdbcSandbox()
    {
        driverPath_ = FindSqliteOdbcDriver();
        if (driverPath_.isEmpty()) {
            error_ = QStringLiteral("ODBC test set-up: the SQLite ODBC driver libsqlite3odbc.so was not found "
                                    "(install the libsqliteodbc package)");
            return;
        }
        if (!dir_.isValid()) {
            error_ = QStringLiteral("ODBC test set-up: cannot create a temporary folder");
            return;
        }
        QString inst = QStringLiteral("[%1]\nDescription=SQLite3 ODBC driver for tests\nDriver=%2\nSetup=%2\n"
                                      "UsageCount=1\n\n[ODBC]\nTrace=No\n")
                           .arg(SqliteDriverName(), driverPath_);
        // psqlODBC (package odbc-postgresql), when it is installed, for the PostgreSQL server tests.
        pgDriverPath_ = FindDriver(QStringLiteral("psqlodbcw.so"));
        if (!pgDriverPath_.isEmpty())
            inst += QStringLiteral("\n[%1]\nDescription=psqlODBC for tests\nDriver=%2\nUsageCount=1\n")
                        .arg(PgDriverName(), pgDriverPath_);
        if (!Write(QStringLiteral("odbcinst.ini"), inst.toUtf8()) || !WriteDsns())
            return;
        qputenv("ODBCSYSINI", QFile::encodeName(dir_.path()));
        qputenv("ODBCINI", QFile::encodeName(dir_.filePath(QStringLiteral("odbc.ini"))));
        ready_ = true;
    }

    bool Ready() const { return ready_; }
    const QString& Error() const { return error_; }
    QString SqliteDriverName() const { return QStringLiteral("KG SQLite3"); }
    const QString& SqliteDriverPath() const { return driverPath_; }
    QString Folder() const { return dir_.path(); }

    // The psqlODBC driver registered in the sandbox; "" for the path when it is not installed.
    QString PgDriverName() const { return QStringLiteral("KG PostgreSQL"); }
    const QString& PgDriverPath() const { return pgDriverPath_; }

    // Adds (or replaces) a data source that reaches a SQLite file through the SQLite ODBC driver.
    bool AddSqliteDsn(const QString& dsn, const QString& databaseFile)
    {
        dsns_[dsn] = databaseFile;
        return WriteDsns();
    }

    // libsqlite3odbc.so in the usual library folders (multiarch or not).
    static QString FindSqliteOdbcDriver() { return FindDriver(QStringLiteral("libsqlite3odbc.so")); }

    // A driver library in the usual library folders (multiarch or not).
    static QString FindDriver(const QString& library)
    {
        QStringList folders;
        for (const QString& base : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/lib64")}) {
            folders << base + QStringLiteral("/odbc") << base;
            for (const QString& sub : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (sub.contains(u'-'))
                    folders << base + u'/' + sub + QStringLiteral("/odbc") << base + u'/' + sub;
        }
        for (const QString& folder : folders) {
            const QString path = folder + u'/' + library;
            if (QFile::exists(path))
                return path;
        }
        return QString();
    }

private:
    bool Write(const QString& name, const QByteArray& text)
    {
        QFile f(dir_.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
            error_ = QStringLiteral("ODBC test set-up: cannot write ") + f.fileName();
            return false;
        }
        return true;
    }

    bool WriteDsns()
    {
        QString ini;
        for (auto it = dsns_.cbegin(); it != dsns_.cend(); ++it)
            ini += QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\n\n").arg(it.key(), SqliteDriverName(), it.value());
        return Write(QStringLiteral("odbc.ini"), ini.toUtf8());
    }

    QTemporaryDir dir_;
    QString driverPath_;
    QString pgDriverPath_;
    QString error_;
    bool ready_ = false;
    QMap<QString, QString> dsns_;
};

// One configuration per test process, made on first use.
inline OdbcSandbox& SharedOdbcSandbox()
{
    static OdbcSandbox sandbox;
    return sandbox;
}

} // namespace testsupport
