#pragma once
// OLE DB style connection strings: "Key=Value;Key2='quoted; value';Key3={braced}".
// Keys are matched in any case; the pairs keep the order in which they were written.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ado {

// Reads a quoted text from just after its opening character up to `close`, a doubled `close`
// standing for one; `i` ends past the closing character. Nullopt when the text ends first.
std::optional<QString> ReadQuoted(const QString& text, qsizetype& i, QChar close);

class ConnectionString {
public:
    struct Pair {
        QString key;
        QString value;
    };

    ConnectionString() = default;

    // Splits a string into its pairs. Blanks around keys and unquoted values are dropped, a value may
    // be quoted with " or ' (the quote doubled inside stands for itself) or braced with {} (as ODBC
    // writes them), "==" inside a key stands for "=". Empty parts (";;") are skipped.
    // Throws vb::VbError (3001, invalid argument) for an unterminated quote or brace or a part
    // without "=". The message never repeats the string itself, as it may hold a password.
    static ConnectionString Parse(const QString& text);

    // The string again: "Key=Value" parts joined by ";". Values that would not read back as they are
    // (holding ";", quotes, braces, leading or trailing blanks) are quoted.
    QString Build() const;

    // The value of a key in any case ("" when absent); with repeated keys the last one counts.
    QString Value(const QString& key) const;
    bool Has(const QString& key) const;
    // The value of the first of several synonymous keys that is present, "" when none is.
    QString FirstOf(const QStringList& keys) const;
    // Replaces the value of a key (keeping its place and its first spelling) or appends the pair.
    void Set(const QString& key, const QString& value);
    void Remove(const QString& key);

    const std::vector<Pair>& Pairs() const { return pairs_; }
    bool IsEmpty() const { return pairs_.empty(); }

    // Quotes a value for an OLE DB string when it needs it.
    static QString QuoteValue(const QString& value);
    // Braces a value for an ODBC string when it needs it ("}" doubled inside).
    static QString BraceValue(const QString& value);
    // The pairs as an ODBC connection string (values braced where needed).
    QString BuildOdbc() const;

private:
    int IndexOf(const QString& key) const; // last pair with that key, -1 when none

    std::vector<Pair> pairs_;
};

} // namespace ado
