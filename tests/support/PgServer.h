/*
 * Construction runs all of setup in Start: find the tools, make a short temporary folder that is
 * both socket folder and parent of the data directory, write a one-off password file, run initdb,
 * run pg_ctl start, and finally launch a detached shell watchdog. initdb and every pg_ctl call go
 * through Run, which puts the failing step and the tool's output in error_, and through
 * AsServerUser. Exec is a client call through psql with the password in its environment. started_
 * gates Exec, StopServer, StartServer and Stop, and dir_ owns the folder, so resetting it deletes
 * the data.
 */
#pragma once
// A private PostgreSQL server for tests: initdb into a temporary folder, started with pg_ctl on a
// Unix socket in that folder (no TCP port), password authentication for the superuser, and stopped
// again when the object goes away. Run as root, the server runs as the "postgres" user. A watchdog
// stops the server too should the test process die without cleaning up.
//
//   auto& pg = testsupport::SharedPgServer();
//   ASSERT_TRUE(pg.Started()) << pg.Error().toStdString();
//   pg.Exec("CREATE TABLE t(a int)");
//   ado::Connection c; c.Open(pg.ConnectionString());
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

class PgServer {
public:
    // Start never throws: a failed start leaves started_ false and the reason in Error(), so each
    // test must check Started() first.
    PgServer() { Start(); }
    ~PgServer() { Stop(); }
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool Started() const { return started_; }
    // Why the server could not be started (with the tool's output), "" when it runs.
    const QString& Error() const { return error_; }

    const QString& SocketDir() const { return socketDir_; }
    // No TCP listener is opened; the number only names the socket file inside socketDir_, so
    // servers in different folders do not clash on it.
    int Port() const { return 5432; }
    QString User() const { return QStringLiteral("kgtest"); }
    const QString& Password() const { return password_; }
    QString Database() const { return QStringLiteral("postgres"); }

    // An OLE DB style connection string for the server (socket folder as the host).
    QString ConnectionString(const QString& provider = QStringLiteral("PostgreSQL"),
                             const QString& database = QString()) const
    {
        // QString::arg fills the lowest remaining marker first, so the chain fills %1 to %6 in
        // order, e.g. "Provider=PostgreSQL;Host=/tmp/kgpg-ab12cd;Port=5432;Database=postgres;User
        // ID=kgtest;Password=pw-4242-secret".
        return QStringLiteral("Provider=%1;Host=%2;Port=%3;Database=%4;User ID=%5;Password=%6")
            .arg(provider, socketDir_)
            .arg(Port())
            .arg(database.isEmpty() ? Database() : database, User(), password_);
    }

    // Runs SQL through psql as the superuser; returns "" on success, else psql's output.
    QString Exec(const QString& sql, const QString& database = QString()) const
    {
        // Before a successful start bin_ and socketDir_ may be empty, so the start error is
        // reported instead of running psql.
        if (!started_)
            return QStringLiteral("the PostgreSQL server is not running: ") + error_;
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        // The server demands scram-sha-256 passwords, and psql takes the password from PGPASSWORD
        // without prompting.
        env.insert(QStringLiteral("PGPASSWORD"), password_);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // -X skips any psqlrc and ON_ERROR_STOP=1 stops at the first failing statement with a
        // nonzero exit, which is what the empty or non-empty result rests on.
        p.start(bin_ + QStringLiteral("/psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), socketDir_, QStringLiteral("-p"),
                 QString::number(Port()), QStringLiteral("-U"), User(), QStringLiteral("-d"),
                 database.isEmpty() ? Database() : database, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-c"), sql});
        // On the 60 second timeout psql is killed and reaped before returning.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("psql did not finish");
        }
        const QString out = QString::fromLocal8Bit(p.readAll());
        // Merged stdout and stderr are returned only on failure; success gives a null QString, so
        // isEmpty() tests success.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : out + QStringLiteral(" (psql failed)");
    }

    // Stops the server (fast shutdown: sessions end) and starts it again on the same data, for tests
    // of a server that goes away and comes back. False, with Error(), when pg_ctl failed.
    bool StopServer()
    {
        // started_ stays true after this, so Exec still runs psql and gets a connection error
        // until StartServer brings the server back.
        return started_ && Run(AsServerUser(bin_ + QStringLiteral("/pg_ctl"),
                                            {QStringLiteral("-D"), DataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
                                             QStringLiteral("-w"), QStringLiteral("stop")}),
                               QStringLiteral("pg_ctl stop"));
    }
    bool StartServer()
    {
        // The same StartCommand brings the server back on the same socket, data and options.
        return started_ && Run(StartCommand(), QStringLiteral("pg_ctl start"));
    }

    // The folder of initdb/pg_ctl/psql: $KG_PG_BIN, else the newest /usr/lib/postgresql/<n>/bin.
    static QString FindBinDir()
    {
        // A set KG_PG_BIN wins without checking that the tools exist there.
        const QString env = qEnvironmentVariable("KG_PG_BIN");
        if (!env.isEmpty())
            return env;
        QString best;
        QVersionNumber bestVersion;
        const QDir root(QStringLiteral("/usr/lib/postgresql"));
        // QVersionNumber compares numerically: with folders 9.6, 13 and 16 holding both tools, 16
        // wins, where string order would pick 9.6. Folders lacking initdb or pg_ctl are skipped;
        // none found gives "".
        for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString bin = root.filePath(v + QStringLiteral("/bin"));
            const QVersionNumber version = QVersionNumber::fromString(v);
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl"))
                && (best.isEmpty() || version > bestVersion)) {
                best = bin;
                bestVersion = version;
            }
        }
        return best;
    }

private:
    bool AsRoot() const { return ::geteuid() == 0; }

    // The command line, run as the postgres user when we are root.
    QStringList AsServerUser(const QString& program, const QStringList& args) const
    {
        QStringList cmd;
        // As root, initdb becomes "runuser -u postgres -- <bin>/initdb -D ...", since initdb and
        // the server refuse to run as root.
        if (AsRoot())
            cmd << QStringLiteral("runuser") << QStringLiteral("-u") << QStringLiteral("postgres") << QStringLiteral("--");
        cmd << program << args;
        return cmd;
    }

    bool Run(const QStringList& cmd, const QString& step, int timeoutMs = 120000)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Stdin is the null device, so a tool that asks for input reads end-of-file instead of
        // hanging.
        p.setStandardInputFile(QProcess::nullDevice());
        p.setWorkingDirectory(dir_ ? dir_->path() : QDir::tempPath());
        p.start(cmd.front(), cmd.mid(1));
        // 30 seconds to start and, by default, 120 to finish; each failure overwrites error_ with
        // the step name.
        if (!p.waitForStarted(30000)) {
            error_ = QStringLiteral("%1: cannot run %2 (%3)").arg(step, cmd.front(), p.errorString());
            return false;
        }
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            error_ = QStringLiteral("%1: %2 did not finish in time").arg(step, cmd.front());
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error_ = QStringLiteral("%1 failed (exit %2): %3").arg(step).arg(p.exitCode()).arg(QString::fromLocal8Bit(p.readAll()));
            return false;
        }
        return true;
    }

    // Dereferences dir_, so it is only valid once Start has created the folder.
    QString DataDir() const { return dir_->filePath(QStringLiteral("data")); }

    QStringList StartCommand() const
    {
        // -k puts the socket in the temporary folder, listen_addresses='' turns TCP off, and
        // fsync=off trades crash durability for speed; -w with -t 60 waits up to a minute for the
        // server to accept connections.
        const QString options = QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c fsync=off -c max_connections=30")
                                    .arg(socketDir_)
                                    .arg(Port());
        return AsServerUser(bin_ + QStringLiteral("/pg_ctl"),
                            {QStringLiteral("-D"), DataDir(), QStringLiteral("-l"), dir_->filePath(QStringLiteral("server.log")),
                             QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                             QStringLiteral("start")});
    }

    // A no-op unless root; then the server user must own the folder to create its socket and the
    // password file for initdb to read it.
    bool GiveToServerUser(const QString& path)
    {
        if (!AsRoot())
            return true;
        const passwd* pw = ::getpwnam("postgres");
        if (!pw) {
            error_ = QStringLiteral("running as root, but there is no \"postgres\" user to run the server as "
                                    "(install the postgresql package)");
            return false;
        }
        if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            error_ = QStringLiteral("cannot hand %1 to the postgres user").arg(path);
            return false;
        }
        return true;
    }

    void Start()
    {
        // Later steps append to this prefix, but Run overwrites error_, which is why the initdb
        // and start failures prepend it again.
        error_ = QStringLiteral("PostgreSQL test server: ");
        bin_ = FindBinDir();
        if (bin_.isEmpty()) {
            error_ += QStringLiteral("no initdb/pg_ctl found below /usr/lib/postgresql (install the postgresql package "
                                     "or set KG_PG_BIN)");
            return;
        }
        // A short path: the socket's full name must stay below about 100 characters.
        dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kgpg-XXXXXX"));
        if (!dir_->isValid()) {
            error_ += QStringLiteral("cannot create a temporary folder");
            return;
        }
        socketDir_ = dir_->path();
        // Built from the process id: pid 4242 gives "pw-4242-secret".
        password_ = QStringLiteral("pw-%1-secret").arg(QString::number(::getpid()));
        const QString pwFile = dir_->filePath(QStringLiteral("pwfile"));
        {
            QFile f(pwFile);
            // Written with a trailing newline; initdb --pwfile takes its first line as the
            // superuser password.
            if (!f.open(QIODevice::WriteOnly) || f.write(password_.toUtf8() + '\n') <= 0) {
                error_ += QStringLiteral("cannot write the password file");
                return;
            }
        }
        if (!GiveToServerUser(socketDir_) || !GiveToServerUser(pwFile))
            return;
        ::chmod(QFile::encodeName(socketDir_).constData(), 0700);

        const QString data = dir_->filePath(QStringLiteral("data"));
        QString why;
        // Creates the data directory inside the folder the server user owns, with kgtest as
        // superuser, scram-sha-256 for every connection, UTF8 and the C locale.
        if (!Run(AsServerUser(bin_ + QStringLiteral("/initdb"),
                              {QStringLiteral("-D"), data, QStringLiteral("-U"), User(), QStringLiteral("--pwfile=") + pwFile,
                               QStringLiteral("-A"), QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                               QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}),
                 QStringLiteral("initdb"))) {
            error_.prepend(QStringLiteral("PostgreSQL test server: "));
            return;
        }
        // The password lives on only in password_; starting the server does not need the file.
        QFile::remove(pwFile);
        if (!Run(StartCommand(), QStringLiteral("pg_ctl start"))) {
            // pg_ctl's output alone rarely says why the server failed, so the server log is
            // appended.
            QFile log(dir_->filePath(QStringLiteral("server.log")));
            if (log.open(QIODevice::ReadOnly))
                error_ += QStringLiteral("\nserver log:\n") + QString::fromLocal8Bit(log.readAll());
            error_.prepend(QStringLiteral("PostgreSQL test server: "));
            return;
        }
        started_ = true;
        // Error() is "" exactly while the server runs.
        error_.clear();
        StartWatchdog(data);
    }

    // Stops the server when this process is gone, whichever way it ended.
    void StartWatchdog(const QString& data)
    {
        // Immediate mode without -w, joined into one shell string for the script.
        const QString stop = AsServerUser(bin_ + QStringLiteral("/pg_ctl"),
                                          {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"),
                                           QStringLiteral("stop")})
                                 .join(u' ');
        // Checks once a second whether this process still exists; once it is gone and the data
        // directory is still there, stops the server and removes the folder. After a normal Stop
        // the folder is already gone, so the watchdog just exits.
        const QString script = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                              "if [ -d '%2' ]; then %3; rm -rf '%4'; fi")
                                   .arg(QString::number(::getpid()), data, stop, socketDir_);
        QProcess watchdog;
        watchdog.setProgram(QStringLiteral("/bin/sh"));
        watchdog.setArguments({QStringLiteral("-c"), script});
        watchdog.setStandardInputFile(QProcess::nullDevice());
        watchdog.setStandardOutputFile(QProcess::nullDevice());
        watchdog.setStandardErrorFile(QProcess::nullDevice());
        // Detached, so the shell outlives both this QProcess object and the test process.
        watchdog.startDetached();
    }

    void Stop()
    {
        if (started_) {
            const QString data = dir_->filePath(QStringLiteral("data"));
            // A failed stop is only recorded in error_; the folder is removed regardless.
            Run(AsServerUser(bin_ + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                              QStringLiteral("stop")}),
                QStringLiteral("pg_ctl stop"));
            started_ = false;
        }
        // Removing the temporary folder deletes the data directory too.
        dir_.reset();
    }

    // True only between a successful Start and Stop.
    bool started_ = false;
    QString error_;
    QString bin_;
    QString socketDir_;
    QString password_;
    // Null until Start creates it; DataDir and StartCommand dereference it.
    std::unique_ptr<QTemporaryDir> dir_;
};

// One server per test process, started on first use and stopped when the process ends.
inline PgServer& SharedPgServer()
{
    // Built on first call and destroyed at normal process exit, which stops the server; other
    // endings are left to the watchdog.
    static PgServer server;
    return server;
}

} // namespace testsupport
