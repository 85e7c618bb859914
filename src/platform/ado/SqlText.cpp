#include "platform/ado/SqlText.h"

#include <vector>

namespace ado {

namespace {

// One way of reading SQL text, as one database's lexer reads it.
struct Reading {
    bool bracketNames = false;      // [name] is a quoted name
    bool bracketDoubling = false;   // "]]" inside [name] stands for "]" (SQL Server; SQLite ends at the first "]")
    bool backtickNames = false;     // `name` is a quoted name ("``" inside stands for "`")
    bool backslashInSingle = false; // "\" escapes the next character inside '...'
    bool backslashInDouble = false; // "\" escapes the next character inside "..." (MySQL, where they are strings)
    bool mysqlComments = false;     // "--" only before a blank, "#" to the line end, "/*!" and "/*M!" are code
    bool dollarQuotes = false;      // $tag$...$tag$ strings and $1 parameters (PostgreSQL)
    bool escapeStrings = false;     // E'...' strings in which "\" escapes (PostgreSQL)
    bool nestedComments = false;    // "/* /* */ */" is one comment (PostgreSQL, SQL Server)
    bool sqliteVariables = false;   // $name, @name, :name, #name parameters, "::" and a "(...)" suffix included
};

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool IsNameChar(QChar c) { return IsNameStart(c) || c.isDigit() || c == u'$'; }
// A character of a dollar quote's tag: a name character other than "$".
bool IsTagChar(QChar c) { return IsNameStart(c) || c.isDigit(); }

QChar At(QStringView s, qsizetype i) { return i < s.size() ? s[i] : QChar(); }

// Past a quoted text or name whose opening character ends before `i`: the closing character
// doubled stands for itself (unless `doubling` is off), "\" escapes the next character when
// `backslash` is on. An unterminated quote runs to the end.
qsizetype SkipQuoted(QStringView s, qsizetype i, QChar close, bool backslash, bool doubling = true)
{
    const qsizetype n = s.size();
    while (i < n) {
        if (backslash && s[i] == u'\\') {
            i += 2;
            continue;
        }
        if (s[i] == close) {
            if (doubling && At(s, i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

// Past a block comment that starts at `i` ("/*"); nested ones count when `nested` is on. An
// unterminated comment runs to the end.
qsizetype SkipBlockComment(QStringView s, qsizetype i, bool nested)
{
    const qsizetype n = s.size();
    int depth = 0;
    while (i < n) {
        if (s[i] == u'/' && At(s, i + 1) == u'*') {
            if (depth == 0 || nested)
                ++depth;
            i += 2;
        } else if (s[i] == u'*' && At(s, i + 1) == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return n;
}

qsizetype SkipLine(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i] != u'\n' && s[i] != u'\r')
        ++i;
    return i;
}

// Past a comment starting at `i` in this reading, or `i` when none starts there.
qsizetype SkipComment(QStringView s, qsizetype i, const Reading& r)
{
    const QChar c = s[i];
    if (c == u'-' && At(s, i + 1) == u'-') {
        // MySQL wants a blank (or the end) after "--"; elsewhere "--" always starts a comment.
        if (!r.mysqlComments || i + 2 >= s.size() || s[i + 2].isSpace() || s[i + 2].category() == QChar::Other_Control)
            return SkipLine(s, i);
        return i;
    }
    if (c == u'#' && r.mysqlComments)
        return SkipLine(s, i);
    if (c == u'/' && At(s, i + 1) == u'*') {
        if (r.mysqlComments && (At(s, i + 2) == u'!' || (At(s, i + 2) == u'M' && At(s, i + 3) == u'!')))
            return i; // runs as code
        return SkipBlockComment(s, i, r.nestedComments);
    }
    return i;
}

// Past the token that starts at `i` (no blank and no comment starts there).
qsizetype SkipToken(QStringView s, qsizetype i, const Reading& r)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == u'\'')
        return SkipQuoted(s, i + 1, u'\'', r.backslashInSingle);
    if (c == u'"')
        return SkipQuoted(s, i + 1, u'"', r.backslashInDouble);
    if (r.bracketNames && c == u'[')
        return SkipQuoted(s, i + 1, u']', false, r.bracketDoubling);
    if (r.backtickNames && c == u'`')
        return SkipQuoted(s, i + 1, u'`', false);
    if (r.mysqlComments && c == u'/' && At(s, i + 1) == u'*')
        return i + (At(s, i + 2) == u'!' ? 3 : 4); // "/*!" or "/*M!": what follows is code
    if (IsNameStart(c)) {
        qsizetype j = i;
        while (j < n && IsNameChar(s[j]))
            ++j;
        // E'...' (one letter right before the quote) is PostgreSQL's string with "\" escapes.
        if (r.escapeStrings && j == i + 1 && (c == u'E' || c == u'e') && At(s, j) == u'\'')
            return SkipQuoted(s, j + 1, u'\'', true);
        return j;
    }
    if (c.isDigit() || (c == u'.' && At(s, i + 1).isDigit())) {
        // A number: digits, a fraction, an exponent with its digits. What follows (a name, a quote,
        // a "$") starts the next token, as PostgreSQL reads "1E'x'" as 1 and E'x'.
        qsizetype j = i;
        while (j < n && s[j].isDigit())
            ++j;
        if (At(s, j) == u'.') {
            ++j;
            while (j < n && s[j].isDigit())
                ++j;
        }
        if (At(s, j) == u'e' || At(s, j) == u'E') {
            qsizetype k = j + 1;
            if (At(s, k) == u'+' || At(s, k) == u'-')
                ++k;
            if (At(s, k).isDigit()) {
                while (k < n && s[k].isDigit())
                    ++k;
                j = k;
            }
        }
        return j;
    }
    if (r.dollarQuotes && c == u'$') {
        qsizetype j = i + 1;
        if (At(s, j).isDigit()) { // a parameter: $1
            while (j < n && s[j].isDigit())
                ++j;
            return j;
        }
        if (At(s, j) == u'$' || (IsNameStart(At(s, j)) && At(s, j) != u'$')) {
            while (j < n && IsTagChar(s[j]))
                ++j;
            if (At(s, j) == u'$') {
                const QStringView tag = s.mid(i, j - i + 1);
                const qsizetype end = s.indexOf(tag, j + 1);
                return end < 0 ? n : end + tag.size();
            }
        }
        return i + 1;
    }
    if (r.sqliteVariables && (c == u'$' || c == u'@' || c == u':' || c == u'#')) {
        qsizetype j = i + 1;
        bool named = false;
        while (j < n) {
            if (IsNameChar(s[j])) {
                named = true;
                ++j;
            } else if (s[j] == u'(' && named) {
                ++j;
                while (j < n && !s[j].isSpace() && s[j] != u')')
                    ++j;
                return j < n && s[j] == u')' ? j + 1 : j;
            } else if (s[j] == u':' && At(s, j + 1) == u':') {
                j += 2;
            } else {
                break;
            }
        }
        return j;
    }
    return i + 1;
}

// True when, read in this way, a ";" outside quotes and comments is followed by more than blanks,
// comments and further ";".
bool HoldsSecondStatement(QStringView s, const Reading& r)
{
    bool ended = false; // a ";" has ended the first statement
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        if (const qsizetype past = SkipComment(s, i, r); past != i) {
            i = past;
            continue;
        }
        if (s[i] == u';') {
            ended = true;
            ++i;
            continue;
        }
        if (ended)
            return true;
        i = SkipToken(s, i, r);
    }
    return false;
}

std::vector<Reading> ReadingsOf(SqlFamily family)
{
    Reading postgres;
    postgres.dollarQuotes = true;
    postgres.escapeStrings = true;
    postgres.nestedComments = true;
    Reading postgresBackslash = postgres; // standard_conforming_strings off
    postgresBackslash.backslashInSingle = true;

    Reading sqlite;
    sqlite.bracketNames = true;
    sqlite.backtickNames = true;
    sqlite.sqliteVariables = true;

    Reading mysql;
    mysql.backtickNames = true;
    mysql.mysqlComments = true;
    Reading mysqlBackslash = mysql; // the default; NO_BACKSLASH_ESCAPES turns it off
    mysqlBackslash.backslashInSingle = true;
    mysqlBackslash.backslashInDouble = true;

    Reading standard;
    Reading sqlServer;
    sqlServer.bracketNames = true;
    sqlServer.bracketDoubling = true;
    sqlServer.nestedComments = true;

    switch (family) {
    case SqlFamily::PostgreSQL: return {postgres, postgresBackslash};
    case SqlFamily::SQLite: return {sqlite};
    case SqlFamily::MySQL: return {mysql, mysqlBackslash};
    case SqlFamily::Unknown: break;
    }
    return {standard, sqlServer, sqlite, postgres, postgresBackslash, mysql, mysqlBackslash};
}

bool BeginsWithStatementWord(QStringView s)
{
    if (s.startsWith(u'('))
        return true;
    for (const QLatin1String keyword : {QLatin1String("SELECT"), QLatin1String("WITH"), QLatin1String("EXEC")})
        if (s.size() > keyword.size() && s.startsWith(keyword, Qt::CaseInsensitive)
            && (s[keyword.size()].isSpace() || s.mid(keyword.size()).startsWith(QLatin1String("--"))
                || s.mid(keyword.size()).startsWith(QLatin1String("/*"))))
            return true;
    return false;
}

} // namespace

qsizetype StartOfCode(QStringView s, bool nested)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i + 1 < n && s[i] == u'-' && s[i + 1] == u'-')
            i = SkipLine(s, i);
        else if (i + 1 < n && s[i] == u'/' && s[i + 1] == u'*')
            i = SkipBlockComment(s, i, nested);
        else
            return i;
    }
}

SqlFamily FamilyOf(const QString& dbms)
{
    if (dbms.startsWith(u"PostgreSQL", Qt::CaseInsensitive))
        return SqlFamily::PostgreSQL;
    if (dbms.startsWith(u"SQLite", Qt::CaseInsensitive))
        return SqlFamily::SQLite;
    if (dbms.startsWith(u"MySQL", Qt::CaseInsensitive) || dbms.startsWith(u"MariaDB", Qt::CaseInsensitive))
        return SqlFamily::MySQL;
    return SqlFamily::Unknown;
}

bool IsStatement(const QString& source)
{
    // A database that nests block comments may see another first word than one that does not: the
    // text is a statement only when both see one.
    for (const bool nested : {false, true})
        if (!BeginsWithStatementWord(QStringView(source).mid(StartOfCode(source, nested))))
            return false;
    return true;
}

bool IsSingleStatement(const QString& sql, SqlFamily family)
{
    for (const Reading& r : ReadingsOf(family))
        if (HoldsSecondStatement(sql, r))
            return false;
    return true;
}

} // namespace ado
