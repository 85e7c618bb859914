#pragma once
// How the database readers (Qt's drivers, SQLite, libpq, ODBC) turn what a driver hands over into the
// values a recordset holds, the same way on every route to the same database. Internal to the
// database layer.
#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace ado {

// How a column's values are turned into what the records hold.
enum class ColumnKind {
    AsIs,     // as the driver gives it
    Digits,   // a number written as its digits (NumberFromDigits)
    Date,     // an ISO date text (DateFromText)
    DateTime, // an ISO date and time, a zone suffix dropped
    Time,     // an ISO time of day, a zone suffix dropped
};

// A number the driver handed over as its digits (exact numerics, floating point as text): a whole
// number that fits stays whole; one that a double holds with the digits it shows, written as they are
// (no exponent), becomes a double; any other keeps its text as the database wrote it, so that no digit
// is lost and nothing is shown that the database did not write ("-0.0000000001", "NaN", "Infinity",
// "12345678901234567890.5").
QVariant NumberFromDigits(QStringView digits);

// An ISO text of a date column as a date ("2005-04-01", "2005-04-01 10:30:00.25+02", "10:30+02"); any
// other value stays as it is (PostgreSQL's "infinity", "2005-04-01 BC", "0001-01-01 00:00:00+00 BC",
// a number stored in a date column).
QVariant DateFromText(const QVariant& value, ColumnKind kind);

// Why a read that already holds these records may not keep another one of this width; nullopt while
// it may (MaxResultRecords, MaxResultValues).
std::optional<QString> RecordLimitText(const Recordset& records, int width);

} // namespace ado
