// Reading a statement on a SQLite connection straight through the SQLite library.
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ReadValues.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace ado {

namespace {

// SQLite's functions, found at run time in the library Qt's SQLite driver loaded for the connection
// (the handle the read works on belongs to that copy): a program that never opens a SQLite
// connection then never loads SQLite, whose 1,600 functions are otherwise bound at every start (the
// library asks to be bound at load), a text read's and an add-in's too.
struct LibSqlite {
    bool loaded = false;
    decltype(&::sqlite3_prepare_v2) prepare = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_bind_parameter_count) bindParameterCount = nullptr;
    decltype(&::sqlite3_column_count) columnCount = nullptr;
    decltype(&::sqlite3_column_name) columnName = nullptr;
    decltype(&::sqlite3_column_decltype) columnDecltype = nullptr;
    decltype(&::sqlite3_column_type) columnType = nullptr;
    decltype(&::sqlite3_column_int64) columnInt64 = nullptr;
    decltype(&::sqlite3_column_double) columnDouble = nullptr;
    decltype(&::sqlite3_column_blob) columnBlob = nullptr;
    decltype(&::sqlite3_column_bytes) columnBytes = nullptr;
    decltype(&::sqlite3_column_text) columnText = nullptr;
    decltype(&::sqlite3_column_bytes16) columnBytes16 = nullptr;
    decltype(&::sqlite3_column_text16) columnText16 = nullptr;
    decltype(&::sqlite3_interrupt) interrupt = nullptr;
};

const LibSqlite& Sqlite()
{
    static const LibSqlite sqlite = [] {
        LibSqlite l;
        RuntimeLibrary library("libsqlite3.so.0");
        library.Find(l.prepare, "sqlite3_prepare_v2");
        library.Find(l.finalize, "sqlite3_finalize");
        library.Find(l.reset, "sqlite3_reset");
        library.Find(l.step, "sqlite3_step");
        library.Find(l.errmsg, "sqlite3_errmsg");
        library.Find(l.bindParameterCount, "sqlite3_bind_parameter_count");
        library.Find(l.columnCount, "sqlite3_column_count");
        library.Find(l.columnName, "sqlite3_column_name");
        library.Find(l.columnDecltype, "sqlite3_column_decltype");
        library.Find(l.columnType, "sqlite3_column_type");
        library.Find(l.columnInt64, "sqlite3_column_int64");
        library.Find(l.columnDouble, "sqlite3_column_double");
        library.Find(l.columnBlob, "sqlite3_column_blob");
        library.Find(l.columnBytes, "sqlite3_column_bytes");
        library.Find(l.columnText, "sqlite3_column_text");
        library.Find(l.columnBytes16, "sqlite3_column_bytes16");
        library.Find(l.columnText16, "sqlite3_column_text16");
        library.Find(l.interrupt, "sqlite3_interrupt");
        l.loaded = library.Complete();
        return l;
    }();
    return sqlite;
}

// SQLite keeps dates as text; a column declared as a date, a date and time or a time is read as such,
// as the SQLite ODBC driver reads it, so that the same column gives the same values either way.
ColumnKind SqliteDeclaredKind(const LibSqlite& sqlite, sqlite3_stmt* stmt, int column)
{
    const char* declared = sqlite.columnDecltype(stmt, column);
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
QSqlError SqliteError(const LibSqlite& sqlite, sqlite3* db, const char* what, int code)
{
    return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite.errmsg(db)), QSqlError::StatementError,
                     QString::number(code));
}

} // namespace

void InterruptSqlite(void* handle)
{
    if (const LibSqlite& sqlite = Sqlite(); sqlite.loaded)
        sqlite.interrupt(static_cast<sqlite3*>(handle));
}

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
    const LibSqlite& sqlite = Sqlite();
    if (!sqlite.loaded) {
        error = QSqlError(QStringLiteral("Unable to execute statement"),
                          QStringLiteral("The SQLite library (libsqlite3.so.0) could not be loaded."),
                          QSqlError::ConnectionError);
        return false;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite.prepare(handle, text.constData(), static_cast<int>(text.size()) + 1, &stmt, &tail);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(stmt, sqlite.finalize);
    if (rc != SQLITE_OK) {
        error = SqliteError(sqlite, handle, "Unable to execute statement", rc);
        return false;
    }
    if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
        error = SqliteError(sqlite, handle, "Unable to execute multiple statements at a time", SQLITE_MISUSE);
        return false;
    }
    if (!stmt) { // only blanks or comments
        error = QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("No query"), QSqlError::ConnectionError);
        return false;
    }
    // No values are bound: a statement that asks for some fails as it did through Qt.
    if (sqlite.bindParameterCount(stmt) > 0) {
        error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        return false;
    }
    const int width = sqlite.columnCount(stmt);
    std::vector<ColumnKind> kinds;
    for (int i = 0; i < width; ++i) {
        const char* name = sqlite.columnName(stmt, i);
        const QString field = QString::fromUtf8(name ? name : "").remove(u'"');
        records.AppendField(field.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + i) : field);
        kinds.push_back(SqliteDeclaredKind(sqlite, stmt, i));
    }
    std::vector<QVariant> none; // the record of a statement without fields
    while ((rc = sqlite.step(stmt)) == SQLITE_ROW) {
        if (w.cancelRequested)
            break;
        if (RecordLimitReached(records, width, error))
            return false;
        if (width == 0)
            records.TakeRecord(none);
        for (int i = 0; i < width; ++i) {
            const ColumnKind kind = kinds[static_cast<size_t>(i)];
            switch (sqlite.columnType(stmt, i)) {
            case SQLITE_INTEGER: records.AppendNumber(sqlite.columnInt64(stmt, i)); break;
            case SQLITE_FLOAT: records.AppendReal(sqlite.columnDouble(stmt, i)); break;
            case SQLITE_NULL: records.AppendNull(); break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite.columnBlob(stmt, i));
                records.AppendValue(QByteArray(bytes, sqlite.columnBytes(stmt, i)));
                break;
            }
            default: {
                // ASCII is copied as it is; any other text is read as UTF-16 converted by SQLite,
                // as the driver read it (stray bytes included).
                const auto* utf8 = reinterpret_cast<const char*>(sqlite.columnText(stmt, i));
                const int length = sqlite.columnBytes(stmt, i);
                bool ascii = true;
                for (int k = 0; k < length && ascii; ++k)
                    ascii = static_cast<unsigned char>(utf8[k]) < 0x80;
                if (ascii && kind == ColumnKind::AsIs) {
                    records.AppendLatin1(utf8, length);
                    break;
                }
                const auto* utf16 = static_cast<const QChar*>(sqlite.columnText16(stmt, i));
                const QStringView value(utf16, sqlite.columnBytes16(stmt, i) / qsizetype(sizeof(QChar)));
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
        error = SqliteError(sqlite, handle, "Unable to fetch row", sqlite.reset(stmt));
        return false;
    }
    return true;
}

} // namespace ado
