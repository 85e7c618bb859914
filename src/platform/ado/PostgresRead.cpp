#include "platform/ado/PostgresRead.h"
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ReadValues.h"

#include <charconv>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace ado {

namespace {

// libpq's functions, found at run time in the library Qt's PostgreSQL driver loaded for the
// connection: a program that never opens a PostgreSQL connection then never loads libpq and the
// twenty libraries it brings with it (TLS, Kerberos, LDAP), which every start would otherwise pay for.
struct LibPq {
    bool loaded = false;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQtransactionStatus) transactionStatus = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&::PQsetSingleRowMode) setSingleRowMode = nullptr;
    decltype(&::PQgetResult) getResult = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQnfields) nfields = nullptr;
    decltype(&::PQfname) fname = nullptr;
    decltype(&::PQftype) ftype = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
    decltype(&::PQunescapeBytea) unescapeBytea = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQgetCancel) getCancel = nullptr;
    decltype(&::PQfreeCancel) freeCancel = nullptr;
    decltype(&::PQcancel) cancel = nullptr;
};

const LibPq& Pq()
{
    static const LibPq pq = [] {
        LibPq p;
        RuntimeLibrary library("libpq.so.5");
        library.Find(p.status, "PQstatus");
        library.Find(p.transactionStatus, "PQtransactionStatus");
        library.Find(p.errorMessage, "PQerrorMessage");
        library.Find(p.exec, "PQexec");
        library.Find(p.sendQueryParams, "PQsendQueryParams");
        library.Find(p.setSingleRowMode, "PQsetSingleRowMode");
        library.Find(p.getResult, "PQgetResult");
        library.Find(p.resultStatus, "PQresultStatus");
        library.Find(p.resultErrorMessage, "PQresultErrorMessage");
        library.Find(p.clear, "PQclear");
        library.Find(p.nfields, "PQnfields");
        library.Find(p.fname, "PQfname");
        library.Find(p.ftype, "PQftype");
        library.Find(p.ntuples, "PQntuples");
        library.Find(p.getisnull, "PQgetisnull");
        library.Find(p.getvalue, "PQgetvalue");
        library.Find(p.getlength, "PQgetlength");
        library.Find(p.unescapeBytea, "PQunescapeBytea");
        library.Find(p.freemem, "PQfreemem");
        library.Find(p.getCancel, "PQgetCancel");
        library.Find(p.freeCancel, "PQfreeCancel");
        library.Find(p.cancel, "PQcancel");
        p.loaded = library.Complete();
        return p;
    }();
    return pq;
}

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

QString ErrorText(const LibPq& pq, const PGresult* result, const PGconn* conn)
{
    const char* text = result ? pq.resultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = pq.errorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// Runs one command of our own by the simple protocol; false with the error text when it fails.
bool Command(const LibPq& pq, PGconn* conn, const char* sql, QString& error)
{
    const Result result(pq.exec(conn, sql), pq.clear);
    if (pq.resultStatus(result.get()) == PGRES_COMMAND_OK)
        return true;
    error = ErrorText(pq, result.get(), conn);
    return false;
}

// Reads and drops whatever results of a statement are still coming.
void Drain(const LibPq& pq, PGconn* conn)
{
    while (PGresult* r = pq.getResult(conn))
        pq.clear(r);
}

void AppendValue(const LibPq& pq, Recordset& records, PgKind kind, const char* v, int length)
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
        unsigned char* bytes = pq.unescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
        if (!bytes)
            throw std::bad_alloc();
        records.AppendValue(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
        pq.freemem(bytes);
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

void CancelPostgres(void* cancel)
{
    const LibPq& pq = Pq();
    if (!cancel || !pq.loaded)
        return;
    char message[256];
    pq.cancel(static_cast<PGcancel*>(cancel), message, sizeof message);
}

bool ReadPostgres(void* connection, const QString& sql, Recordset& records, const std::atomic<bool>& cancelRequested,
                  const std::function<void(void*)>& publishCancel, QString& error)
{
    const LibPq& pq = Pq();
    if (!pq.loaded) {
        error = QStringLiteral("The PostgreSQL client library (libpq.so.5) could not be loaded.");
        return false;
    }
    auto* conn = static_cast<PGconn*>(connection);
    if (!conn || pq.status(conn) != CONNECTION_OK) {
        error = conn ? ErrorText(pq, nullptr, conn) : QStringLiteral("No connection.");
        if (error.isEmpty())
            error = QStringLiteral("The connection to the server was lost.");
        return false;
    }
    // A transaction still open (a read cut short) ends first: the read's own must be the one it runs in.
    if (pq.transactionStatus(conn) != PQTRANS_IDLE) {
        Drain(pq, conn);
        if (pq.transactionStatus(conn) != PQTRANS_IDLE && !Command(pq, conn, "ROLLBACK", error))
            return false;
    }
    if (!Command(pq, conn, "BEGIN TRANSACTION READ ONLY", error))
        return false;

    std::unique_ptr<PGcancel, decltype(&PQfreeCancel)> cancel(pq.getCancel(conn), pq.freeCancel);
    publishCancel(cancel.get());
    // Whatever way the read ends: no result is left pending, the transaction is rolled back and the
    // cancel object is withdrawn before it is freed.
    struct End {
        const LibPq& pq;
        PGconn* conn;
        const std::function<void(void*)>& publish;
        ~End()
        {
            publish(nullptr);
            Drain(pq, conn);
            QString ignored;
            Command(pq, conn, "ROLLBACK", ignored);
        }
    } end{pq, conn, publishCancel};

    // The extended protocol (parse, bind, execute) with no parameters, rows in text form, one at a
    // time as they arrive so that a large result never sits in memory twice.
    const QByteArray text = sql.toUtf8();
    if (!pq.sendQueryParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        error = ErrorText(pq, nullptr, conn);
        return false;
    }
    pq.setSingleRowMode(conn);

    bool ok = true;
    bool described = false;
    std::vector<PgKind> kinds;
    std::vector<QVariant> none; // the record of a statement without fields
    while (PGresult* r = pq.getResult(conn)) {
        const Result result(r, pq.clear);
        const ExecStatusType status = pq.resultStatus(r);
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            if (status != PGRES_COMMAND_OK && ok) {
                ok = false;
                error = ErrorText(pq, r, conn);
            }
            continue;
        }
        if (!ok)
            continue;
        const int width = pq.nfields(r);
        if (!described) {
            for (int i = 0; i < width; ++i) {
                const QString name = QString::fromUtf8(pq.fname(r, i));
                records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
                kinds.push_back(KindOf(pq.ftype(r, i)));
            }
            described = true;
        }
        const int rows = pq.ntuples(r);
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
                pq.cancel(cancel.get(), message, sizeof message); // the rest is not wanted
                break;
            }
            if (width == 0)
                records.TakeRecord(none);
            for (int i = 0; i < width; ++i) {
                if (pq.getisnull(r, row, i))
                    records.AppendNull();
                else
                    AppendValue(pq, records, kinds[static_cast<size_t>(i)], pq.getvalue(r, row, i), pq.getlength(r, row, i));
            }
        }
    }
    return ok;
}

} // namespace ado
