// Reading a statement on a SQLite connection straight through the SQLite library.
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ReadValues.h"

#include <QSqlDriver>

namespace ado {

namespace {

// SQLite keeps dates as text; a column declared as a date, a date and time or a time is read as such,
// as the SQLite ODBC driver reads it, so that the same column gives the same values either way.
ColumnKind SqliteDeclaredKind(sqlite3_stmt* stmt, int column)
{
    const char* declared = sqlite3_column_decltype(stmt, column);
    if (!declared)
        return ColumnKind::AsIs;
    const QString type = QString::fromUtf8(declared).trimmed().toLower();
    if (type.startsWith(u"datetime") || type.startsWith(u"timestamp"))
        return ColumnKind::DateTime;
    if (type.startsWith(u"date"))
        return ColumnKind::Date;
    if (type.startsWith(u"time"))
        return ColumnKind::Time;
    return ColumnKind::AsIs;
}

// The error of a failed SQLite call, worded as Qt's SQLite driver words it (its text, then the
// database's), so that messages stay as they were when the rows came through Qt.
QSqlError SqliteError(sqlite3* db, const char* what, int code)
{
    return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(code));
}

} // namespace

// Reads a SQLite statement straight through the SQLite library, on the handle of the connection Qt
// opened (read-only): each value goes into the records as it is, with no QVariant on the way
// except for blobs and for the texts of date columns. Values and field names are those Qt's driver
// gives: whole numbers, doubles, texts, blobs as bytes, NULL as null; quotes dropped from names.
bool RunSqliteOnWorker(QSqlDatabase& db, Connection::Worker& w, const QString& sql, Recordset& records, QSqlError& error)
{
    auto* handle = static_cast<sqlite3*>(HandlePointer(db.driver()->handle()));
    if (!handle) {
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("No query"), QSqlError::ConnectionError);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()) + 1, &stmt, &tail);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(stmt, sqlite3_finalize);
    if (rc != SQLITE_OK) {
        error = SqliteError(handle, "Unable to execute statement", rc);
        return false;
    }
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
        error = SqliteError(handle, "Unable to execute multiple statements at a time", SQLITE_MISUSE);
        return false;
    }
    if (!stmt) { // only blanks or comments
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("No query"), QSqlError::ConnectionError);
        return false;
    }
    // No values are bound: a statement that asks for some fails as it did through Qt.
    if (sqlite3_bind_parameter_count(stmt) > 0) {
        error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    const int width = sqlite3_column_count(stmt);
    std::vector<ColumnKind> kinds;
    for (int i = 0; i < width; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const QString field = QString::fromUtf8(name ? name : "").remove(u'"');
        records.AppendField(field.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : field);
        kinds.push_back(SqliteDeclaredKind(stmt, i));
    }
    std::vector<QVariant> none; // the record of a statement without fields
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (w.cancelRequested)
            break;
        if (RecordLimitReached(records, width, error))
            return false;
        if (width == 0)
            records.TakeRecord(none);
        for (int i = 0; i < width; ++i) {
            const ColumnKind kind = kinds[static_cast<size_t>(i)];
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: records.AppendNumber(sqlite3_column_int64(stmt, i)); break;
            case SQLITE_FLOAT: records.AppendReal(sqlite3_column_double(stmt, i)); break;
            case SQLITE_NULL: records.AppendNull(); break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                records.AppendValue(QByteArray(bytes, sqlite3_column_bytes(stmt, i)));
                break;
            }
            default: {
                // ASCII is copied as it is; any other text is read as UTF-16 converted by SQLite,
                // as the driver read it (stray bytes included).
                const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                const int length = sqlite3_column_bytes(stmt, i);
                bool ascii = true;
                for (int k = 0; k < length && ascii; ++k)
                    ascii = static_cast<unsigned char>(utf8[k]) < 0x80;
                if (ascii && kind == ColumnKind::AsIs) {
                    records.AppendLatin1(utf8, length);
                    break;
                }
                const auto* utf16 = static_cast<const QChar*>(sqlite3_column_text16(stmt, i));
                const QStringView value(utf16, sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar)));
                if (kind == ColumnKind::AsIs)
                    records.AppendText(value);
                else
                    records.AppendValue(DateFromText(value.toString(), kind));
                break;
            }
            }
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = SqliteError(handle, "Unable to fetch row", sqlite3_reset(stmt));
        return false;
    }
    return true;
}

} // namespace ado
