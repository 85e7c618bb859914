/*
 * Keeps one process-wide locale and derives separators and date and time patterns from its Qt
 * formats. The locale is the system's unless SetLocale was called before the first use. Patterns
 * are reshaped here: the short date gets a four-digit year and the long time loses its zone field.
 * ScopedLocale swaps the locale for its own lifetime.
 */
#include "platform/vb/Regional.h"

#include <QRegularExpression>
#include <optional>

namespace vb {

namespace {
std::optional<QLocale>& Current()
{
    static std::optional<QLocale> locale;
    return locale;
}

// First character of the pattern that is neither a pattern letter nor quoted text.
QString FirstSeparator(const QString& pattern, const QString& fallback)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // Spaces are skipped too, so "HH:mm:ss t" gives ":", while "d MMMM yyyy", with only blanks
        // between its fields, gives the fallback.
        if (!quoted && !c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return fallback;
}
} // namespace

QLocale Regional::Locale()
{
    if (!Current())
        Current() = QLocale::system();
    return *Current();
}

void Regional::SetLocale(const QLocale& locale) { Current() = locale; }

QString Regional::DecimalSeparator() { return Locale().decimalPoint(); }

QString Regional::TimeSeparator()
{
    return FirstSeparator(Locale().timeFormat(QLocale::LongFormat), QStringLiteral(":"));
}

QString Regional::DateSeparator()
{
    return FirstSeparator(Locale().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString Regional::ShortDatePattern()
{
    QString p = Locale().dateFormat(QLocale::ShortFormat);
    if (!p.contains(QLatin1String("yyyy"))) {
        // The lookarounds match only a run of exactly two y's: "d.M.yy" becomes "d.M.yyyy", and a
        // lone "y" is left as it is.
        static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
        p.replace(twoDigitYear, QStringLiteral("yyyy"));
    }
    return p;
}

QString Regional::LongDatePattern() { return Locale().dateFormat(QLocale::LongFormat); }

QString Regional::LongTimePattern()
{
    QString p = Locale().timeFormat(QLocale::LongFormat);
    // Drop the time-zone field and the blank before it.
    static const QRegularExpression zone(QStringLiteral("\\s*(?<![A-Za-z])t+(?![A-Za-z])"));
    p.replace(zone, QString());
    return p.trimmed();
}

// previous_ is read through Locale(), so an unset locale is first fixed to the system's, and that
// locale is what the destructor puts back.
ScopedLocale::ScopedLocale(const QLocale& locale) : previous_(Regional::Locale())
{
    Regional::SetLocale(locale);
}

ScopedLocale::~ScopedLocale() { Regional::SetLocale(previous_); }

} // namespace vb
