#include "platform/ado/PostgresRead.h"

#include "platform/ado/ReadValues.h"

#include <charconv>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace ado {

namespace {

// Type oids of PostgreSQL's built-in types (pg_type).
constexpr Oid BoolOid = 16;
constexpr Oid ByteaOid = 17;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid OidOid = 26;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid DateOid = 1082;
constexpr Oid TimeOid = 1083;
constexpr Oid TimestampOid = 1114;
constexpr Oid TimestampTzOid = 1184;
constexpr Oid TimeTzOid = 1266;
constexpr Oid NumericOid = 1700;

enum class PgKind { Text, Whole, Digits, Bool, Bytes, Date, DateTime, Time };

PgKind KindOf(Oid type)
{
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: return PgKind::Whole;
    case Float4Oid:
    case Float8Oid:
    case NumericOid: return PgKind::Digits;
    case BoolOid: return PgKind::Bool;
    case ByteaOid: return PgKind::Bytes;
    case DateOid: return PgKind::Date;
    case TimestampOid:
    case TimestampTzOid: return PgKind::DateTime; // in the session's time zone, as it is written
    case TimeOid:
    case TimeTzOid: return PgKind::Time; // a zone is dropped, as for timestamps with a zone
    default: return PgKind::Text; // interval, money, text, json, ... as written
    }
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

QString ErrorText(const PGresult* result, const PGconn* conn)
{
    const char* text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// Runs one command of our own by the simple protocol; false with the error text when it fails.
bool Command(PGconn* conn, const char* sql, QString& error)
{
    const Result result(PQexec(conn, sql), PQclear);
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return true;
    error = ErrorText(result.get(), conn);
    return false;
}

// Reads and drops whatever results of a statement are still coming.
void Drain(PGconn* conn)
{
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
}

void AppendValue(Recordset& records, PgKind kind, const char* v, int length)
{
    switch (kind) {
    case PgKind::Whole: {
        qint64 n = 0;
        const auto [end, ec] = std::from_chars(v, v + length, n);
        if (ec == std::errc() && end == v + length)
            records.AppendNumber(n);
        else
            records.AppendValue(NumberFromDigits(QString::fromLatin1(v, length)));
        return;
    }
    case PgKind::Digits: records.AppendValue(NumberFromDigits(QString::fromLatin1(v, length))); return;
    case PgKind::Bool: records.AppendValue(QVariant(length > 0 && v[0] == 't')); return;
    case PgKind::Bytes: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
        if (!bytes)
            throw std::bad_alloc();
        records.AppendValue(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
        PQfreemem(bytes);
        return;
    }
    case PgKind::Date:
    case PgKind::DateTime:
    case PgKind::Time:
        records.AppendValue(DateFromText(QString::fromUtf8(v, length),
                                         kind == PgKind::Date       ? ColumnKind::Date
                                         : kind == PgKind::DateTime ? ColumnKind::DateTime
                                                                    : ColumnKind::Time));
        return;
    case PgKind::Text:
        for (int i = 0; i < length; ++i)
            if (static_cast<unsigned char>(v[i]) >= 0x80) {
                records.AppendText(QString::fromUtf8(v, length));
                return;
            }
        records.AppendLatin1(v, length);
        return;
    }
}

} // namespace

bool ReadPostgres(void* connection, const QString& sql, Recordset& records, const std::atomic<bool>& cancelRequested,
                  const std::function<void(void*)>& publishCancel, QString& error)
{
    auto* conn = static_cast<PGconn*>(connection);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = conn ? ErrorText(nullptr, conn) : QStringLiteral("No connection.");
        if (error.isEmpty())
            error = QStringLiteral("The connection to the server was lost.");
        return false;
    }
    // A transaction still open (a read cut short) ends first: the read's own must be the one it runs in.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
        Drain(conn);
        if (PQtransactionStatus(conn) != PQTRANS_IDLE && !Command(conn, "ROLLBACK", error))
            return false;
    }
    if (!Command(conn, "BEGIN TRANSACTION READ ONLY", error))
        return false;

    std::unique_ptr<PGcancel, decltype(&PQfreeCancel)> cancel(PQgetCancel(conn), PQfreeCancel);
    publishCancel(cancel.get());
    // Whatever way the read ends: no result is left pending, the transaction is rolled back and the
    // cancel object is withdrawn before it is freed.
    struct End {
        PGconn* conn;
        const std::function<void(void*)>& publish;
        ~End()
        {
            publish(nullptr);
            Drain(conn);
            QString ignored;
            Command(conn, "ROLLBACK", ignored);
        }
    } end{conn, publishCancel};

    // The extended protocol (parse, bind, execute) with no parameters, rows in text form, one at a
    // time as they arrive so that a large result never sits in memory twice.
    const QByteArray text = sql.toUtf8();
    if (!PQsendQueryParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        error = ErrorText(nullptr, conn);
        return false;
    }
    PQsetSingleRowMode(conn);

    bool ok = true;
    bool described = false;
    std::vector<PgKind> kinds;
    std::vector<QVariant> none; // the record of a statement without fields
    while (PGresult* r = PQgetResult(conn)) {
        const Result result(r, PQclear);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            if (status != PGRES_COMMAND_OK && ok) {
                ok = false;
                error = ErrorText(r, conn);
            }
            continue;
        }
        if (!ok)
            continue;
        const int width = PQnfields(r);
        if (!described) {
            for (int i = 0; i < width; ++i) {
                const QString name = QString::fromUtf8(PQfname(r, i));
                records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
                kinds.push_back(KindOf(PQftype(r, i)));
            }
            described = true;
        }
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            if (cancelRequested) {
                ok = false;
                error = QStringLiteral("cancelled");
                break;
            }
            if (const auto limit = RecordLimitText(records, width)) {
                ok = false;
                error = *limit;
                char message[256];
                PQcancel(cancel.get(), message, sizeof message); // the rest is not wanted
                break;
            }
            if (width == 0)
                records.TakeRecord(none);
            for (int i = 0; i < width; ++i) {
                if (PQgetisnull(r, row, i))
                    records.AppendNull();
                else
                    AppendValue(records, kinds[static_cast<size_t>(i)], PQgetvalue(r, row, i), PQgetlength(r, row, i));
            }
        }
    }
    return ok;
}

} // namespace ado
