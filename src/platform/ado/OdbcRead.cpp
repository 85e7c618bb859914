// Reading a statement through Qt's ODBC driver; on PostgreSQL and SQLite the values are fetched as text
// through the ODBC calls themselves and turned into values as the direct routes turn theirs.
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ReadValues.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace ado {

namespace {

// How a column read through ODBC as text becomes a value, by the type the driver gives it.
enum class OdbcColumn { Text, Unknown, Bytes, Whole, Bool, Digits, Date, DateTime, Time };

OdbcColumn OdbcColumnOf(SQLLEN type, const QString& typeName)
{
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return OdbcColumn::Whole;
    case SQL_BIT: return OdbcColumn::Bool;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return OdbcColumn::Digits;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return OdbcColumn::Bytes;
    case SQL_TYPE_DATE:
    case SQL_DATE: return OdbcColumn::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return OdbcColumn::DateTime;
    case SQL_TYPE_TIME:
    case SQL_TIME: return OdbcColumn::Time;
    default:
        // psqlODBC names the types it does not know (a time with a zone among them) "unknown" and
        // hands their values over as text.
        return typeName.compare(u"unknown", Qt::CaseInsensitive) == 0 ? OdbcColumn::Unknown : OdbcColumn::Text;
    }
}

// A value read as text, as the direct routes give it: dates and times from their ISO text; a value
// that is no date (PostgreSQL's "infinity", a number SQLite keeps in a date column) as its number or,
// failing that, its text. A value of a type the driver does not know is a time of day when it is
// written as a time with a zone ("10:30:05+02", "10:30:05.25-03:30"), as a PostgreSQL time with a
// zone reads directly; otherwise its text.
QVariant OdbcValue(OdbcColumn kind, const QString& text)
{
    switch (kind) {
    case OdbcColumn::Unknown: {
        static const QRegularExpression zoned(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?[+-]\\d\\d(:\\d\\d){0,2}$"));
        return zoned.match(text).hasMatch() ? DateFromText(text, ColumnKind::Time) : QVariant(text);
    }
    case OdbcColumn::Whole: {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : NumberFromDigits(text);
    }
    case OdbcColumn::Bool: return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"t";
    case OdbcColumn::Digits: return NumberFromDigits(text);
    case OdbcColumn::Date:
    case OdbcColumn::DateTime:
    case OdbcColumn::Time: {
        QVariant v = DateFromText(text, kind == OdbcColumn::Date       ? ColumnKind::Date
                                        : kind == OdbcColumn::DateTime ? ColumnKind::DateTime
                                                                       : ColumnKind::Time);
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            QLocale::c().toDouble(text, &ok);
            if (ok && !text.contains(u'n', Qt::CaseInsensitive)) // a number, not "infinity" or "NaN"
                return NumberFromDigits(text);
        }
        return v;
    }
    case OdbcColumn::Text:
    case OdbcColumn::Bytes: break;
    }
    return text;
}

// psqlODBC writes a timestamp of minus infinity as a date no timestamp can hold: it is read back
// as the word. (Its other stand-ins are not told apart from real values or from each other: plus
// infinity becomes 9999-12-31 23:59:59 and either infinite date 0000-00-00, shown as the driver
// writes it.)
QVariant PsqlOdbcValue(OdbcColumn kind, const QString& text)
{
    if (kind == OdbcColumn::DateTime && text == u"9999-01-01 00:00:00 BC")
        return QStringLiteral("-infinity");
    return OdbcValue(kind, text);
}

// Reads the records of a statement Qt's ODBC driver has run, through the ODBC calls themselves, each
// value as text (bytes for binary columns), turned into values as the direct routes of the same
// databases turn theirs (OdbcValue). The drivers' own conversions to dates lose what no date holds:
// psqlODBC turns an infinite date into today and an infinite timestamp into the year 9999, and the
// SQLite driver turns a number in a date column into nothing.
bool FetchOdbcAsText(void* statement, Connection::Worker& w, Recordset& records, QSqlError& error)
{
    const bool postgres = FamilyOf(w.dbms) == SqlFamily::PostgreSQL;
    const auto colAttribute = Resolve<decltype(&SQLColAttribute)>("libodbc.so.2", "SQLColAttribute");
    const auto fetch = Resolve<decltype(&SQLFetch)>("libodbc.so.2", "SQLFetch");
    const auto getData = Resolve<decltype(&SQLGetData)>("libodbc.so.2", "SQLGetData");
    const auto diagnostic = Resolve<decltype(&SQLGetDiagRecW)>("libodbc.so.2", "SQLGetDiagRecW");
    const auto numCols = Resolve<decltype(&SQLNumResultCols)>("libodbc.so.2", "SQLNumResultCols");
    if (!colAttribute || !fetch || !getData || !diagnostic || !numCols || !statement) {
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("The ODBC library is not loaded"),
                          QSqlError::ConnectionError);
        return false;
    }
    auto fail = [&](const char* what) {
        SQLWCHAR state[6] = {}, text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        QString driverText;
        if (SQL_SUCCEEDED(diagnostic(SQL_HANDLE_STMT, statement, 1, state, &native, text, 1023, &length)))
            driverText = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::clamp<int>(length, 0, 1023));
        error = QSqlError(QString::fromLatin1(what), driverText, QSqlError::StatementError);
        return false;
    };
    SQLSMALLINT width = 0;
    if (!SQL_SUCCEEDED(numCols(statement, &width)))
        return fail("Unable to fetch row");
    std::vector<OdbcColumn> kinds;
    for (SQLUSMALLINT i = 1; i <= width; ++i) {
        SQLLEN type = 0;
        char name[128] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(colAttribute(statement, i, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type)))
            return fail("Unable to fetch row");
        if (!SQL_SUCCEEDED(colAttribute(statement, i, SQL_DESC_TYPE_NAME, name, sizeof name - 1, &length, nullptr)))
            name[0] = 0;
        kinds.push_back(OdbcColumnOf(type, QString::fromUtf8(name)));
    }
    std::vector<QVariant> row;
    row.reserve(static_cast<size_t>(width));
    std::vector<char> buffer(16384);
    for (;;) {
        if (w.cancelRequested)
            return true;
        const SQLRETURN rc = fetch(statement);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            return fail("Unable to fetch row");
        if (RecordLimitReached(records, width, error))
            return false;
        for (SQLUSMALLINT i = 1; i <= width; ++i) {
            const OdbcColumn kind = kinds[i - 1U];
            const bool bytes = kind == OdbcColumn::Bytes;
            QByteArray data;
            bool null = false;
            for (;;) { // long values come in pieces, each text piece ending in a terminator
                SQLLEN indicator = 0;
                const SQLRETURN got = getData(statement, i, bytes ? SQL_C_BINARY : SQL_C_WCHAR, buffer.data(),
                                              static_cast<SQLLEN>(buffer.size()), &indicator);
                if (got == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(got))
                    return fail("Unable to fetch row");
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                const qsizetype room = static_cast<qsizetype>(buffer.size()) - (bytes ? 0 : qsizetype(sizeof(SQLWCHAR)));
                const bool whole = got == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && indicator <= room);
                data.append(buffer.data(), whole ? static_cast<qsizetype>(indicator) : room);
                if (whole)
                    break;
            }
            if (null)
                row.emplace_back();
            else if (bytes)
                row.emplace_back(data);
            else {
                const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()),
                                                        data.size() / qsizetype(sizeof(SQLWCHAR)));
                row.push_back(postgres ? PsqlOdbcValue(kind, text) : OdbcValue(kind, text));
            }
        }
        records.TakeRecord(row);
    }
}

} // namespace

// Runs one text through Qt's ODBC driver and reads every record.
bool RunOdbcOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Exact numbers come as their digits and are kept whole (NumberFromDigits).
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Prepared first, so that the statement handle exists for SQLCancel while it runs.
    bool ok = q.prepare(sql);
    if (ok) {
        {
            std::lock_guard l(w.handleMutex);
            w.statementHandle = q.result() ? HandlePointer(q.result()->handle()) : nullptr;
        }
        ok = q.exec();
    }
    const SqlFamily family = FamilyOf(w.dbms);
    if (ok && (family == SqlFamily::PostgreSQL || family == SqlFamily::SQLite)) {
        const QSqlRecord fields = q.record();
        for (int i = 0; i < fields.count(); ++i) {
            const QString name = fields.fieldName(i);
            records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
        }
        void* statement = nullptr;
        {
            std::lock_guard l(w.handleMutex);
            statement = w.statementHandle;
        }
        ok = FetchOdbcAsText(statement, w, records, error);
        std::lock_guard l(w.handleMutex);
        w.statementHandle = nullptr;
        return ok;
    }
    if (ok) {
        const QSqlRecord fields = q.record();
        std::vector<ColumnKind> kinds;
        for (int i = 0; i < fields.count(); ++i) {
            const QString name = fields.fieldName(i);
            records.AppendField(name.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : name);
            const int type = fields.field(i).metaType().id();
            if (type == QMetaType::Double || type == QMetaType::Float)
                kinds.push_back(ColumnKind::Digits);
            else
                kinds.push_back(ColumnKind::AsIs);
        }
        const int width = fields.count();
        std::vector<QVariant> row; // one row's room, used for every record
        row.reserve(static_cast<size_t>(width));
        while (q.next()) {
            if (w.cancelRequested)
                break;
            if (RecordLimitReached(records, width, error)) {
                std::lock_guard l(w.handleMutex);
                w.statementHandle = nullptr;
                return false;
            }
            for (int i = 0; i < width; ++i) {
                QVariant v = q.value(i);
                const ColumnKind kind = kinds[static_cast<size_t>(i)];
                if (v.isNull())
                    row.emplace_back();
                else if (kind == ColumnKind::Digits && v.typeId() == QMetaType::QString)
                    row.push_back(NumberFromDigits(v.toString()));
                else if (kind != ColumnKind::AsIs && kind != ColumnKind::Digits)
                    row.push_back(DateFromText(v, kind));
                else
                    row.push_back(std::move(v));
            }
            records.TakeRecord(row);
        }
        if (q.lastError().isValid())
            ok = false;
    }
    error = q.lastError();
    {
        std::lock_guard l(w.handleMutex);
        w.statementHandle = nullptr;
    }
    return ok;
}

} // namespace ado
