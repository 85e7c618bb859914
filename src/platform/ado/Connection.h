#pragma once
// A database connection in the manner of an ADO Connection, over Qt SQL. Every database call runs on
// a worker thread that owns the connection's QSqlDatabase, while the calling (UI) thread waits and
// keeps calling a pump so that host events and timers stay alive. Every wait is bounded by the
// connection or command time-out. Results are read whole into an in-memory ado::Recordset that
// stays readable after the connection is closed.
#include "platform/ado/Recordset.h"
#include "platform/ado/SqlText.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ado {

// Called repeatedly while waiting for the database, so that host events can run. May be empty.
using Pump = std::function<void()>;

// Most records and most values (records times fields) a read keeps; a larger result is refused with
// an error instead of exhausting memory.
inline constexpr int MaxResultRecords = 1000000;
inline constexpr qint64 MaxResultValues = 20000000;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database a connection string names (see ado::MapConnectionString). A connection
    // that is open already is closed first. "Connect Timeout"/"Connection Timeout" and "Command
    // Timeout" in the string set the time-outs. Throws vb::VbError when it cannot be opened.
    void Open(const QString& connectionString, const Pump& pump = {});
    bool IsOpen() const;
    // Closes the connection; a read still running is cancelled where the driver allows it.
    void Close();

    // Seconds a wait may last: opening (default 15) and a statement (default 30). 0 stands for the
    // longest wait allowed at all (10 minutes); no wait is ever unbounded.
    int ConnectionTimeout() const { return connectionTimeout_; }
    int CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    // Runs a statement (IsStatement) or reads a table or view by name, and returns all its records.
    // A name is always passed to the database as a quoted identifier. Throws vb::VbError when the
    // connection is not open, a read of this connection is still running, the source fails, or the
    // command time-out passes (the statement is then cancelled where the driver allows it).
    std::shared_ptr<Recordset> OpenRecordset(const QString& source, const Pump& pump = {});

    // The names of the tables and of the views of the database, as its driver lists them.
    QStringList Tables(const Pump& pump = {});
    QStringList Views(const Pump& pump = {});

    // The connection string given to Open (it may hold a password: never show or log it unmasked).
    const QString& ConnectionString() const { return connectionString_; }
    // The provider the string names, or the one implied ("SQLite", "MSDASQL"); "" while closed.
    QString Provider() const;
    // True while a statement of this connection is running (during a wait, or left running after
    // a time-out that the driver could not cancel).
    bool IsExecuting() const;

    struct Worker; // the thread that owns the database connection

private:
    std::shared_ptr<Worker> worker_;
    QString connectionString_;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
};

} // namespace ado
