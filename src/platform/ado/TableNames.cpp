// The tables and views of a connection as lists write them, and table names quoted for a statement.
#include "platform/ado/ConnectionWorker.h"

#include "platform/ado/ConnectionString.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <stdexcept>

namespace ado {

namespace {

// A table name as the lists below write it: parts joined by ".", each part plain (no "." and no
// quote) or a quoted name ("dotted.name", with "" inside for a quote). Nullopt for any other text.
struct QualifiedName {
    QStringList parts;
    bool quoted = false; // a part was written in quotes
};
std::optional<QualifiedName> ParseQualifiedName(const QString& text)
{
    QualifiedName out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        QString part;
        if (i < n && text[i] == u'"') {
            out.quoted = true;
            ++i;
            std::optional<QString> quoted = ReadQuoted(text, i, u'"');
            if (!quoted)
                return std::nullopt;
            part = std::move(*quoted);
        } else {
            while (i < n && text[i] != u'.' && text[i] != u'"')
                part += text[i++];
        }
        if (part.isEmpty())
            return std::nullopt;
        out.parts << part;
        if (i == n)
            return out;
        if (text[i] != u'.')
            return std::nullopt;
        ++i;
    }
}

// A listed part: quoted when it holds a "." or a quote, so that schema and name stay apart.
QString ListedPart(const QString& part)
{
    if (!part.contains(u'.') && !part.contains(u'"'))
        return part;
    QString doubled = part;
    return u'"' + doubled.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The identifier quotes of a driver, as it quotes a plain name ("x" -> "\"x\"", "[x]", "`x`").
std::pair<QString, QString> IdentifierQuotes(const QSqlDriver* driver)
{
    const QString probe = driver->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    if (probe.size() == 3 && probe[1] == u'x' && !probe[0].isLetterOrNumber() && !probe[2].isLetterOrNumber())
        return {QString(probe[0]), QString(probe[2])};
    return {QStringLiteral("\""), QStringLiteral("\"")};
}

// PostgreSQL's tables or views as this layer lists them: by name where the search path finds them
// (public), else as schema.name, a part with a "." or a quote written in quotes.
QStringList PostgresRelations(QSqlDatabase& db, bool views)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString kinds = views ? QStringLiteral("'v', 'm'") : QStringLiteral("'r', 'p', 'f'");
    if (!q.exec(QStringLiteral("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN (%1) AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                               "AND n.nspname NOT LIKE 'pg\\_%' ORDER BY n.nspname <> 'public', n.nspname, c.relname")
                    .arg(kinds)))
        throw std::runtime_error(DriverText(q.lastError()).toStdString());
    QStringList names;
    while (q.next()) {
        const QString schema = q.value(0).toString();
        const QString name = q.value(1).toString();
        names << (schema == u"public" ? ListedPart(name) : ListedPart(schema) + u'.' + ListedPart(name));
    }
    return names;
}

} // namespace

// A table or view name as quoted identifiers; the closing quote is doubled inside, so no text in the
// name can end an identifier. A name with a quoted part ("dotted.name", sales."odd.table") is quoted
// part by part; so is "schema.table" on PostgreSQL, as its list writes tables outside the search path.
// Any other name is one identifier. `split` false quotes a PostgreSQL "a.b" whole instead.
QString QuotedTableName(const QString& name, const QSqlDriver* driver, bool postgres, bool split)
{
    const auto [open, close] = IdentifierQuotes(driver);
    auto quote = [&](QString part) { return open + part.replace(close, close + close) + close; };
    if (const auto q = ParseQualifiedName(name); q && (q->quoted || (postgres && split && q->parts.size() == 2))) {
        QStringList quoted;
        for (const QString& part : q->parts)
            quoted << quote(part);
        return quoted.join(u'.');
    }
    return quote(name);
}

QStringList ListRelations(QSqlDatabase& db, Connection::Worker& w, bool views)
{
    if (IsPostgres(w))
        return PostgresRelations(db, views);
    return db.tables(views ? QSql::Views : QSql::Tables);
}

} // namespace ado
