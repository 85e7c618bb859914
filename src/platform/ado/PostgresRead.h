#pragma once
// Reading a stored statement on a PostgreSQL connection straight through libpq, the records going
// into the recordset as they arrive. Internal to the database layer.
#include "platform/ado/Recordset.h"

#include <QString>
#include <atomic>
#include <functional>

namespace ado {

// Runs `sql` on an open libpq connection (a PGconn) and appends its fields and records. The text
// is parsed and run by the extended query protocol, so the server itself refuses a second statement,
// inside a transaction begun read-only by a command of its own and rolled back after the read, so
// that nothing the text does can be kept and no statement can begin another transaction.
// `publishCancel` receives the libpq cancel object (a PGcancel) while the statement runs and null
// afterwards; `cancelRequested` stops the read. Values: whole numbers as such, exact and floating point
// numbers by NumberFromDigits, dates, times and timestamps by DateFromText (what they cannot hold, such
// as "infinity" or a time with its zone, stays the text PostgreSQL writes), booleans, bytea as bytes,
// anything else as its text. False with the error text when the statement fails or the records would
// exceed the limits of a read.
bool ReadPostgres(void* connection, const QString& sql, Recordset& records, const std::atomic<bool>& cancelRequested,
                  const std::function<void(void*)>& publishCancel, QString& error);

// Asks the server to stop the statement of a cancel object that ReadPostgres published (from another
// thread, while the read runs); does nothing for null.
void CancelPostgres(void* cancel);

} // namespace ado
