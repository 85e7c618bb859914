#pragma once
// Reading stored SQL text before any driver sees it: is it a statement or the name of a table, and
// does it hold a single statement. Databases differ in how they quote and comment, so a text is read
// in every way the database behind a connection may read it; a second statement found in any of those
// readings counts.
#include <QString>
#include <QStringView>

namespace ado {

// The database behind a connection, as far as its reading of SQL text goes.
enum class SqlFamily {
    Unknown,    // read in every way known here
    PostgreSQL, // dollar quotes, E'' strings, nested comments; "\" in '' depends on the server setting
    SQLite,     // [names] and `names`, $var(...) parameters
    MySQL,      // `names`, "\" escapes, "#" comments, "--" only before a blank, "/*!" runs as code
};

// The family of a database product as the driver names it ("PostgreSQL", "SQLite 3", "MySQL", ...).
SqlFamily FamilyOf(const QString& dbms);

// True when the source is run as a statement: after leading blanks and SQL comments it begins with
// "(" or with SELECT, WITH or EXEC (any case) followed by white space or a comment, however block
// comments nest. Any other text names a table or view.
bool IsStatement(const QString& source);

// True when a statement holds no second one: in every reading of the family no ";" outside quotes
// and comments is followed by more than blanks, comments and further ";". A trailing ";" is allowed,
// and so is a ";" inside a quote of the family's own (PostgreSQL's $$a;b$$).
bool IsSingleStatement(const QString& sql, SqlFamily family = SqlFamily::Unknown);

// Where the first word of a text stands once leading blanks and comments are passed over, block
// comments read as nesting or not.
qsizetype StartOfCode(QStringView sql, bool nestedComments = false);

} // namespace ado
