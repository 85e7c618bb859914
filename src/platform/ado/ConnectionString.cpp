/*
 * Parses OLE DB style connection strings into an ordered list of key/value pairs and writes them
 * back in OLE DB or ODBC form. Parse walks the text once with a single index, reading a key and
 * then either a quoted or braced value through ReadQuoted or a plain value up to the next ";".
 * Every lookup goes through IndexOf, a case-insensitive scan from the end, so Value, Has, FirstOf
 * and Set all act on the last of repeated keys. Build and BuildOdbc pass each value through
 * QuoteValue or BraceValue.
 */
#include "platform/ado/ConnectionString.h"

#include "platform/vb/VbError.h"

namespace ado {

// A close followed by another close appends one and skips both, so with close ' the text x''y'
// yields x'y and leaves i just past the last quote; reaching the end first leaves i at the text
// size.
std::optional<QString> ReadQuoted(const QString& text, qsizetype& i, QChar close)
{
    QString value;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] == close) {
            if (i + 1 < n && text[i + 1] == close) {
                value += close;
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        value += text[i++];
    }
    return std::nullopt;
}

namespace {

constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x800A0BB9u); // ADO 3001

vb::VbError BadString(const QString& what)
{
    return vb::VbError(InvalidArgument, QStringLiteral("ADODB.Connection"),
                       QStringLiteral("The connection string is not valid: %1.").arg(what));
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

// Each outer pass consumes one part, and the key loop leaves a ";" for the value step to skip.
// Example: A==B=1;;C='x''y' gives the pairs (A=B, 1) and (C, x'y), with the empty middle part
// skipped.
ConnectionString ConnectionString::Parse(const QString& text)
{
    ConnectionString result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Key, up to a single "="; "==" is a literal "=".
        QString key;
        bool sawEquals = false;
        while (i < n) {
            const QChar c = text[i];
            if (c == u'=') {
                if (i + 1 < n && text[i + 1] == u'=') {
                    key += u'=';
                    i += 2;
                    continue;
                }
                sawEquals = true;
                ++i;
                break;
            }
            if (c == u';')
                break;
            key += c;
            ++i;
        }
        key = key.trimmed();
        // The part number in the error counts only pairs already stored, so skipped empty parts do
        // not shift it.
        if (!sawEquals) {
            // The part itself is not quoted back: it may be a stray password.
            if (!key.isEmpty())
                throw BadString(QStringLiteral("part %1 has no \"=\"").arg(result.pairs_.size() + 1));
            ++i; // an empty part
            continue;
        }
        if (key.isEmpty())
            throw BadString(QStringLiteral("a value has no key"));

        // Value.
        while (i < n && IsBlank(text[i]))
            ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            const QChar open = text[i];
            const QChar close = open == u'{' ? QChar(u'}') : open;
            ++i;
            std::optional<QString> quoted = ReadQuoted(text, i, close);
            if (!quoted)
                throw BadString(QStringLiteral("the value of \"%1\" lacks its closing %2").arg(key, close));
            value = std::move(*quoted);
            while (i < n && IsBlank(text[i]))
                ++i;
            // After a closing quote only blanks may come before ";" or the end, so "a"b is
            // rejected rather than joined.
            if (i < n && text[i] != u';')
                throw BadString(QStringLiteral("text follows the quoted value of \"%1\"").arg(key));
        } else {
            // An unquoted value runs to the next ";" with no escaping, so quotes inside it, as in
            // a'b, stay literal.
            while (i < n && text[i] != u';')
                value += text[i++];
            value = value.trimmed();
        }
        ++i; // the ";"
        result.pairs_.push_back({key, value});
    }
    return result;
}

// Prefers double quotes, takes single quotes when the value holds a double quote, and doubles the
// double quotes only when it holds both: a;b gives "a;b" and it's "x" gives "it's ""x""".
QString ConnectionString::QuoteValue(const QString& value)
{
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
        || value.startsWith(u'{') || (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back())));
    if (!needs)
        return value;
    if (!value.contains(u'"'))
        return u'"' + value + u'"';
    if (!value.contains(u'\''))
        return u'\'' + value + u'\'';
    QString doubled = value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// Only "}" is doubled inside, so a}b;c gives {a}}b;c}.
QString ConnectionString::BraceValue(const QString& value)
{
    const bool needs = value.contains(u';') || value.contains(u'{') || value.contains(u'}')
        || value.contains(u'=')
        || (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back())));
    if (!needs)
        return value;
    QString doubled = value;
    doubled.replace(u'}', QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

static QString EscapeKey(const QString& key)
{
    QString k = key;
    return k.replace(u'=', QStringLiteral("=="));
}

QString ConnectionString::Build() const
{
    QStringList parts;
    for (const auto& p : pairs_)
        parts << EscapeKey(p.key) + u'=' + QuoteValue(p.value);
    return parts.join(u';');
}

QString ConnectionString::BuildOdbc() const
{
    QStringList parts;
    for (const auto& p : pairs_) {
        // Driver names are braced as ODBC writes them, whatever they hold.
        const bool driver = p.key.compare(u"Driver", Qt::CaseInsensitive) == 0;
        QString v = p.value;
        // The Driver key is matched in any case, and its value is braced even when plain, so
        // MDBTools gives {MDBTools}; keys are written unescaped.
        parts << p.key + u'=' + (driver ? u'{' + v.replace(u'}', QStringLiteral("}}")) + u'}' : BraceValue(p.value));
    }
    return parts.join(u';');
}

int ConnectionString::IndexOf(const QString& key) const
{
    const QString k = key.trimmed();
    // Scans backwards so the last of repeated keys is found; only the argument is trimmed, and
    // stored keys are compared as stored.
    for (int i = static_cast<int>(pairs_.size()) - 1; i >= 0; --i)
        if (pairs_[static_cast<size_t>(i)].key.compare(k, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ConnectionString::Value(const QString& key) const
{
    const int i = IndexOf(key);
    return i < 0 ? QString() : pairs_[static_cast<size_t>(i)].value;
}

bool ConnectionString::Has(const QString& key) const { return IndexOf(key) >= 0; }

// Has is checked first so that a key present with an empty value ends the search with "" instead
// of falling through to a later synonym.
QString ConnectionString::FirstOf(const QStringList& keys) const
{
    for (const auto& k : keys)
        if (Has(k))
            return Value(k);
    return QString();
}

void ConnectionString::Set(const QString& key, const QString& value)
{
    const int i = IndexOf(key);
    // The matched pair keeps its stored spelling and position; only a new pair takes the trimmed
    // argument as its key.
    if (i >= 0)
        pairs_[static_cast<size_t>(i)].value = value;
    else
        pairs_.push_back({key.trimmed(), value});
}

void ConnectionString::Remove(const QString& key)
{
    const QString k = key.trimmed();
    // Unlike Set, this removes every pair with the key, repeats included.
    std::erase_if(pairs_, [&](const Pair& p) { return p.key.compare(k, Qt::CaseInsensitive) == 0; });
}

} // namespace ado
