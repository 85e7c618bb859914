/*
 * Converts QVariant values as the language's conversion functions do. KindOf classes each value by
 * its metatype, and each conversion switches on that class, throwing VbError on Null, unsupported
 * types, unparsable text and out-of-range results. Numbers from text go through ParseNumber with
 * the regional decimal separator. Dates become serial numbers counted in days from ZeroDate, with
 * the time as the fraction, and back again. ParseDate splits text into tokens, removes one time,
 * then assigns the remaining numbers to day, month and year by the regional short-date order;
 * FormatNamed and FormatDate render dates from named formats or pattern letters.
 */
#include "platform/vb/Convert.h"

#include "platform/vb/Clock.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vb {

namespace {

const QString kSource = QStringLiteral("Grenlow");

// Each raises its VbError; because they are noreturn, the switches below need no break after
// calling them.
[[noreturn]] void TypeMismatch() { throw VbError(err::TypeMismatch, kSource, QStringLiteral("Type mismatch")); }
[[noreturn]] void Overflow() { throw VbError(err::Overflow, kSource, QStringLiteral("Overflow")); }
[[noreturn]] void NullUse()
{
    throw VbError(err::InvalidUseOfNull, kSource, QStringLiteral("Invalid use of Null"));
}

// The parsed value, or a type mismatch when the text did not parse.
template <class T>
T OrMismatch(const std::optional<T>& parsed)
{
    if (!parsed)
        TypeMismatch();
    return *parsed;
}

enum class Kind { Null, Bool, Integer, Real, Text, Date, Other };

// Null is tested first, so an invalid QVariant, or a null value of any type, is Null before its
// type is looked at; byte arrays and single characters count as text.
Kind KindOf(const QVariant& v)
{
    if (IsNull(v))
        return Kind::Null;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return Kind::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return Kind::Date;
    default:
        return Kind::Other;
    }
}

// A date alone means its midnight, and a time alone sits on the zero date, the day that serial 0
// stands for.
QDateTime DateOf(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(ZeroDate(), v.toTime());
    default:
        return v.toDateTime();
    }
}

// Midnight at whole seconds: the milliseconds are never shown.
bool IsMidnight(const QTime& t) { return t.hour() == 0 && t.minute() == 0 && t.second() == 0; }

// Integer types are range-checked as they are, without passing through a double; an unsigned value
// beyond the signed 64-bit range fails toLongLong and overflows. Everything else goes through CDbl
// and half-even rounding: CInt(2.5) is 2, CInt(3.5) is 4, and CInt(32767.5) rounds to 32768 and
// overflows.
std::int64_t RoundToInteger(const QVariant& value, std::int64_t lowest, std::int64_t highest)
{
    if (KindOf(value) == Kind::Integer) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < lowest || n > highest)
            Overflow();
        return n;
    }
    const double r = RoundHalfEven(CDbl(value));
    if (!std::isfinite(r) || r < static_cast<double>(lowest) || r > static_cast<double>(highest))
        Overflow();
    return static_cast<std::int64_t>(r);
}

} // namespace

QDate ZeroDate() { return QDate(1899, 12, 30); }

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd, so
// it gives -2. Infinities and NaN come back unchanged.
double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

QString NumberText(double value, int significantDigits)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    char buf[64];
    // General format with the given number of significant digits picks the shorter of fixed and
    // exponent forms; uppercasing then turns 1e+20 into 1E+20.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits);
    QString s = QString::fromLatin1(buf, res.ptr - buf).toUpper();
    // Only the point is regional: under a comma separator, 0.5 shows as 0,5.
    if (s.contains(u'.'))
        s.replace(u'.', Regional::DecimalSeparator());
    return s;
}

std::optional<double> PastedNumber(const QString& cell)
{
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale goes first, so point-decimal text reads the same under any region; the default
    // QLocale is the second try.
    double d = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        d = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<double> ParseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // [+-] digits [decimal sign digits] [E|e [+-] digits], the whole text and nothing else. Read from
    // left to right without a regular expression (whose first use compiled it, a millisecond of a
    // program's start): a decimal sign is never a digit, a sign or an exponent letter, so no part
    // can take what belongs to the next one.
    const QString separator = Regional::DecimalSeparator();
    const QStringView v(t);
    const qsizetype n = v.size();
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && v[i] >= u'0' && v[i] <= u'9')
            ++i;
        return v.sliced(from, i - from);
    };
    const bool negative = v[0] == u'-';
    if (v[0] == u'+' || v[0] == u'-')
        ++i;
    const QStringView whole = digits();
    QStringView fraction;
    // The separator is matched as a string, because a regional separator may be more than one
    // character.
    if (v.sliced(i).startsWith(separator)) {
        i += separator.size();
        fraction = digits();
    }
    QStringView exponent; // with its sign
    if (i < n && (v[i] == u'e' || v[i] == u'E')) {
        const qsizetype from = ++i;
        if (i < n && (v[i] == u'+' || v[i] == u'-'))
            ++i;
        if (digits().isEmpty())
            return std::nullopt;
        exponent = v.sliced(from, i - from);
    }
    // Anything left over fails, as in "12abc" or "1 2"; so does a sign or separator with no digits
    // on either side.
    if (i != n || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // The same number as the C library reads it: sign, whole part, point, fraction, exponent.
    QByteArray plain;
    plain.reserve(n + 4);
    if (negative)
        plain += '-';
    // Missing parts are filled in so the C form is complete: under a comma separator, "-,5e3"
    // becomes "-0.5e3" and "5," becomes "5.0".
    plain += whole.isEmpty() ? QByteArray("0") : whole.toLatin1();
    plain += '.';
    plain += fraction.isEmpty() ? QByteArray("0") : fraction.toLatin1();
    if (!exponent.isEmpty())
        plain += 'e' + exponent.toLatin1();
    double value = 0;
    const auto res = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    // Out of range means the exponent took the value past a double. With a negative exponent, as
    // in 1e-400, the result is zero; otherwise, as in 1e400 or -1e400, it overflows.
    if (res.ec == std::errc::result_out_of_range) {
        if (exponent.startsWith(u'-'))
            return 0.0; // too small to hold: zero
        Overflow();
    }
    if (res.ec != std::errc() || res.ptr != plain.constData() + plain.size())
        return std::nullopt;
    return value;
}

double DateToSerial(const QDateTime& value)
{
    const qint64 days = ZeroDate().daysTo(value.date());
    // On the day before the zero date, 06:00 gives days -1 and fraction 0.25, so the serial is
    // -1.25: the integer part names the day and the fraction is always the time.
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction still counts forward from the start of the day.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime SerialToDate(double serial)
{
    // 100-01-01 .. 9999-12-31 23:59:59
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0)
        Overflow();
    // Truncating toward zero keeps the day under DateToSerial's sign rule: -1.25 is day -1, and
    // its fraction 0.25 is 06:00.
    qint64 days = static_cast<qint64>(std::trunc(serial));
    qint64 ms = std::llround(std::fabs(serial - static_cast<double>(days)) * 86400000.0);
    // Rounding to milliseconds can reach a whole day: 0.99999999999 gives 86400000 ms, which
    // becomes midnight of day 1.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += 1;
    }
    return QDateTime(ZeroDate().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString CStr(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Null:
        NullUse();
    case Kind::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return value.toString();
    case Kind::Real:
        // A single-precision value shows the 7 digits it holds.
        if (value.metaType().id() == QMetaType::Float)
            return NumberText(value.toFloat(), 7);
        return NumberText(value.toDouble());
    case Kind::Text:
        return value.toString();
    case Kind::Date:
        return FormatNamed(DateOf(value), QStringLiteral("General Date"));
    case Kind::Other:
        break;
    }
    // Types with no kind of their own still print when QVariant can turn them into a string;
    // otherwise the result is a type mismatch.
    if (value.canConvert<QString>())
        return value.toString();
    TypeMismatch();
}

double CDbl(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Null:
        NullUse();
    case Kind::Bool:
        // True counts as -1 and False as 0.
        return value.toBool() ? -1.0 : 0.0;
    case Kind::Integer:
    case Kind::Real:
        return value.toDouble();
    case Kind::Text:
        // Unparsable text raises a type mismatch, and text beyond a double's range raises overflow
        // from ParseNumber.
        return OrMismatch(ParseNumber(value.toString()));
    case Kind::Date:
        return DateToSerial(DateOf(value));
    case Kind::Other:
        break;
    }
    TypeMismatch();
}

std::int16_t CInt(const QVariant& value)
{
    return static_cast<std::int16_t>(RoundToInteger(value, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

std::int32_t CLng(const QVariant& value)
{
    return static_cast<std::int32_t>(RoundToInteger(value, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

bool CBool(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Null:
        NullUse();
    case Kind::Bool:
        return value.toBool();
    case Kind::Integer:
    case Kind::Real:
        return value.toDouble() != 0;
    case Kind::Text: {
        // Text is True or False in any case, with spaces trimmed. Otherwise it must be a number,
        // which is true when nonzero: "0" is False, "2,5" under a comma separator is True, and
        // "yes" is a type mismatch.
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return OrMismatch(ParseNumber(t)) != 0;
    }
    case Kind::Date:
        return DateToSerial(DateOf(value)) != 0;
    case Kind::Other:
        break;
    }
    TypeMismatch();
}

// Only the numeric types count; unlike IsNumeric, Booleans and numeric text are not counted.
bool HoldsNumber(const QVariant& value)
{
    const Kind kind = KindOf(value);
    return kind == Kind::Integer || kind == Kind::Real;
}

bool IsNumeric(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Real:
        return true;
    case Kind::Text:
        // ParseNumber raises overflow for text like 1e400, which counts as not numeric here.
        try {
            return ParseNumber(value.toString()).has_value();
        } catch (const VbError&) {
            return false; // beyond the range of a double
        }
    default:
        return false;
    }
}

bool IsDate(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Date:
        return DateOf(value).isValid();
    case Kind::Text:
        return ParseDate(value.toString()).has_value();
    default:
        return false;
    }
}

QDateTime CDate(const QVariant& value)
{
    switch (KindOf(value)) {
    case Kind::Null:
        NullUse();
    case Kind::Date:
        return DateOf(value);
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Real:
        // Booleans and numbers go through their serial, so True is -1, the day before the zero
        // date.
        return SerialToDate(CDbl(value));
    case Kind::Text:
        return OrMismatch(ParseDate(value.toString()));
    case Kind::Other:
        break;
    }
    TypeMismatch();
}

// ---- dates from text ----

namespace {

struct Token {
    enum Type { Number, Word, Separator } type;
    QString text;
    int value = 0;
};

// Splits text into digit runs, letter runs and single other characters, dropping spaces: "3:05 pm"
// gives the number 3, the separator ':', the number 05 with value 5, and the word pm. A digit run
// longer than 4 fails the whole text through ok.
std::vector<Token> Tokenize(const QString& s, bool* ok)
{
    std::vector<Token> out;
    *ok = true;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            qsizetype j = i;
            while (j < s.size() && s[j] >= u'0' && s[j] <= u'9')
                ++j;
            if (j - i > 4) {
                *ok = false;
                return out;
            }
            out.push_back({Token::Number, s.mid(i, j - i), s.mid(i, j - i).toInt()});
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < s.size() && s[j].isLetter())
                ++j;
            out.push_back({Token::Word, s.mid(i, j - i)});
            i = j;
        } else {
            out.push_back({Token::Separator, QString(c)});
            ++i;
        }
    }
    return out;
}

bool SameWord(const QString& word, QString name)
{
    // Dots are removed from the name, so a locale's "a.m." matches the word am; an empty name
    // never matches.
    name.remove(u'.');
    return !name.isEmpty() && word.compare(name, Qt::CaseInsensitive) == 0;
}

int MonthOf(const QString& word, const QLocale& locale)
{
    // The regional locale is tried first, then US English, each in long, short, format and
    // standalone forms; 0 means no month matched.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const QLocale* l : {&locale, &english}) {
        for (int m = 1; m <= 12; ++m) {
            if (SameWord(word, l->monthName(m, QLocale::LongFormat)) ||
                SameWord(word, l->monthName(m, QLocale::ShortFormat)) ||
                SameWord(word, l->standaloneMonthName(m, QLocale::LongFormat)) ||
                SameWord(word, l->standaloneMonthName(m, QLocale::ShortFormat)))
                return m;
        }
    }
    return 0;
}

bool IsDayName(const QString& word, const QLocale& locale)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const QLocale* l : {&locale, &english})
        for (int d = 1; d <= 7; ++d)
            if (SameWord(word, l->dayName(d, QLocale::LongFormat)) ||
                SameWord(word, l->dayName(d, QLocale::ShortFormat)))
                return true;
    return false;
}

// 0 = no designator, 1 = AM, 2 = PM
int DesignatorOf(const QString& word, const QLocale& locale)
{
    // Besides the regional texts, AM, PM, A and P match in any case.
    if (SameWord(word, locale.amText()) || SameWord(word, QStringLiteral("AM")) || SameWord(word, QStringLiteral("A")))
        return 1;
    if (SameWord(word, locale.pmText()) || SameWord(word, QStringLiteral("PM")) || SameWord(word, QStringLiteral("P")))
        return 2;
    return 0;
}

int FullYear(const Token& t)
{
    // Two digits or fewer give 2000 plus the value below 30 and 1900 plus it from 30, so 29 gives
    // 2029, 30 gives 1930 and 07 gives 2007; three or four digits stand as written.
    if (t.text.size() <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

std::optional<QDateTime> ParseIso(const QString& t)
{
    // A four-digit year, month and day, then optionally T or a space and h:mm with optional
    // seconds and up to three fraction digits.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    const auto m = iso.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        QString ms = m.captured(7);
        // The fraction is padded on the right, so .5 is 500 ms and .05 is 50 ms.
        while (!ms.isEmpty() && ms.size() < 3)
            ms += u'0';
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms.toInt());
    }
    // Out-of-range parts, such as month 13 or hour 25, give invalid values and fail here.
    if (!d.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(d, time);
}

} // namespace

std::optional<QDateTime> ParseDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The ISO form is tried before anything regional, so it reads the same under every region.
    if (auto iso = ParseIso(t))
        return iso;

    const QLocale locale = Regional::Locale();
    bool ok = true;
    std::vector<Token> tokens = Tokenize(t, &ok);
    if (!ok)
        return std::nullopt;

    const QString timeSep = Regional::TimeSeparator();
    auto isTimeSep = [&](const Token& tk) {
        return tk.type == Token::Separator && (tk.text == QLatin1String(":") || tk.text == timeSep);
    };

    // The time: h:mm[:ss] with an optional AM/PM designator, or an hour followed by a designator.
    std::optional<QTime> time;
    // A time is a number followed by a separator and minutes (optionally another separator and
    // seconds), or by a designator, or both: "3:05 pm" gives 15:05 and "3 pm" gives 15:00. Its
    // tokens are erased so the date step sees only date parts. --i then lets the loop's ++i
    // revisit the token that moved into position i, wrapping through the unsigned maximum when i
    // is 0.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type != Token::Number)
            continue;
        size_t end = i + 1;
        int h = tokens[i].value, mi = 0, se = 0;
        bool isTime = false;
        if (end + 1 < tokens.size() && isTimeSep(tokens[end]) && tokens[end + 1].type == Token::Number) {
            mi = tokens[end + 1].value;
            end += 2;
            isTime = true;
            if (end + 1 < tokens.size() && isTimeSep(tokens[end]) && tokens[end + 1].type == Token::Number) {
                se = tokens[end + 1].value;
                end += 2;
            }
        }
        int designator = 0;
        if (end < tokens.size() && tokens[end].type == Token::Word) {
            designator = DesignatorOf(tokens[end].text, locale);
            if (designator) {
                ++end;
                isTime = true;
            }
        }
        if (!isTime)
            continue;
        if (time)
            return std::nullopt; // two times
        if (designator) {
            if (h < 1 || h > 12)
                return std::nullopt;
            // With a designator the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 1 PM
            // becomes 13.
            h = (h % 12) + (designator == 2 ? 12 : 0);
        }
        // Without a designator the hour is read as 24-hour, so 25:00 or 10:60 fails.
        if (h > 23 || mi > 59 || se > 59)
            return std::nullopt;
        time = QTime(h, mi, se);
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(end));
        --i;
    }

    // The date: numbers, a month name, ignored day names, and separators.
    std::vector<Token> numbers;
    int monthFromName = 0;
    bool anyWord = false;
    // Words may be one month name and any number of day names, which are ignored; any other word
    // fails the text.
    for (const Token& tk : tokens) {
        if (tk.type == Token::Number) {
            numbers.push_back(tk);
        } else if (tk.type == Token::Word) {
            anyWord = true;
            if (const int m = MonthOf(tk.text, locale)) {
                if (monthFromName)
                    return std::nullopt;
                monthFromName = m;
            } else if (!IsDayName(tk.text, locale)) {
                return std::nullopt;
            }
        }
    }
    const QString dateSep = Regional::DateSeparator();
    for (const Token& tk : tokens) {
        if (tk.type != Token::Separator)
            continue;
        const QString& s = tk.text;
        // Separators may be /, -, . or the regional one; a comma is allowed only when the text has
        // a word, as after a day name or month name.
        const bool allowed = s == QLatin1String("/") || s == QLatin1String("-") || s == QLatin1String(".") ||
                             s == dateSep || (anyWord && s == QLatin1String(","));
        if (!allowed)
            return std::nullopt;
    }

    // Order of day, month and year in the regional short date.
    const QString pattern = Regional::ShortDatePattern();
    // Positions of the first d, M and y in the regional short pattern; their order decides how
    // three plain numbers are read.
    const qsizetype pd = pattern.indexOf(u'd'), pm = pattern.indexOf(u'M'), py = pattern.indexOf(u'y');

    QDate date;
    const int currentYear = Now().date().year();
    if (monthFromName) {
        if (numbers.size() == 1) {
            const Token& n = numbers[0];
            // With a month name and one number, a number of three or more digits or above 31 is a
            // year, and the day is 1; 45 is read as year 1945. Otherwise the number is the day, in
            // the current year.
            if (n.text.size() >= 3 || n.value > 31)
                date = QDate(FullYear(n), monthFromName, 1);
            else
                date = QDate(currentYear, monthFromName, n.value);
        } else if (numbers.size() == 2) {
            int dayIndex = 0;
            // With two numbers, the first is the year when it looks like one; otherwise the second
            // is.
            if (numbers[0].text.size() >= 3 || numbers[0].value > 31)
                dayIndex = 1;
            date = QDate(FullYear(numbers[1 - dayIndex]), monthFromName, numbers[dayIndex].value);
        } else {
            return std::nullopt;
        }
    } else if (numbers.size() == 3) {
        // A first number of three or more digits, or above 31, means year, month, day in any
        // region. Otherwise the pattern order decides: "5/6/07" is day 5, month 6, year 2007 under
        // dd/MM/yyyy, and month 5, day 6 under M/d/yyyy.
        if (numbers[0].text.size() >= 3 || numbers[0].value > 31) {
            date = QDate(FullYear(numbers[0]), numbers[1].value, numbers[2].value);
        } else {
            struct Slot { qsizetype pos; char what; };
            std::vector<Slot> order{{pd, 'd'}, {pm, 'm'}, {py, 'y'}};
            std::sort(order.begin(), order.end(), [](const Slot& a, const Slot& b) { return a.pos < b.pos; });
            int y = 0, m = 0, d = 0;
            for (int k = 0; k < 3; ++k) {
                if (order[k].what == 'd') d = numbers[k].value;
                else if (order[k].what == 'm') m = numbers[k].value;
                else y = FullYear(numbers[k]);
            }
            date = QDate(y, m, d);
        }
    } else if (numbers.size() == 2) {
        // Two numbers are day and month in the pattern's order, in the current year.
        if (pd < pm)
            date = QDate(currentYear, numbers[1].value, numbers[0].value);
        else
            date = QDate(currentYear, numbers[0].value, numbers[1].value);
    } else if (numbers.empty() && time) {
        // A time alone sits on the zero date, as time values are stored.
        date = ZeroDate();
    } else {
        return std::nullopt;
    }
    // Impossible combinations, such as day 31 of a 30-day month, fail here.
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, time.value_or(QTime(0, 0)));
}

// ---- dates to text ----

QString FormatNamed(const QDateTime& value, const QString& namedFormat)
{
    const QLocale locale = Regional::Locale();
    const QString name = namedFormat.trimmed();
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (name.isEmpty() || is("General Date")) {
        const QTime t = value.time();
        const QTime whole(t.hour(), t.minute(), t.second());
        // General Date shows only the time on the zero date, only the date at midnight, and both
        // otherwise; milliseconds never show.
        if (value.date() == ZeroDate())
            return locale.toString(whole, Regional::LongTimePattern());
        if (IsMidnight(t))
            return locale.toString(value.date(), Regional::ShortDatePattern());
        return locale.toString(value.date(), Regional::ShortDatePattern()) + u' ' +
               locale.toString(whole, Regional::LongTimePattern());
    }
    if (is("Long Date"))
        return locale.toString(value.date(), Regional::LongDatePattern());
    if (is("Short Date"))
        return locale.toString(value.date(), Regional::ShortDatePattern());
    if (is("Long Time"))
        return locale.toString(value.time(), Regional::LongTimePattern());
    // Short Time is always 24-hour hours and minutes, whatever the region.
    if (is("Short Time"))
        return value.time().toString(QStringLiteral("HH:mm"));
    return FormatDate(value, namedFormat);
}

QString FormatDate(const QDateTime& value, const QString& pattern)
{
    const QLocale locale = Regional::Locale();
    const QDate d = value.date();
    const QTime t = value.time();
    const QString lower = pattern.toLower();
    // Decided over the whole pattern beforehand, so an h that comes before the AM/PM token is
    // already 12-hour.
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                            lower.contains(QLatin1String("ampm"));
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };

    QString out;
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        // Colon and slash always become the regional time and date separators.
        if (c == u':') { out += Regional::TimeSeparator(); ++i; continue; }
        if (c == u'/') { out += Regional::DateSeparator(); ++i; continue; }
        if (lc == u'a') {
            auto at = [&](const char* token) {
                return pattern.mid(i, qstrlen(token)).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
            };
            const bool pm = t.hour() >= 12;
            // The case of the first letter sets the case of the output: "AM/PM" gives PM and
            // "am/pm" gives pm; "ampm" uses the locale's texts as they are.
            if (at("am/pm")) {
                const QString s = pm ? QStringLiteral("PM") : QStringLiteral("AM");
                out += pattern[i].isUpper() ? s : s.toLower();
                i += 5;
                continue;
            }
            if (at("a/p")) {
                const QString s = pm ? QStringLiteral("P") : QStringLiteral("A");
                out += pattern[i].isUpper() ? s : s.toLower();
                i += 3;
                continue;
            }
            if (at("ampm")) {
                out += pm ? locale.pmText() : locale.amText();
                i += 4;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        // A run of one pattern letter, any case.
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc)
            ++run;
        const char letter = static_cast<char>(lc.unicode() < 128 ? lc.unicode() : 0);
        bool hour = false;
        switch (letter) {
        case 'c':
            out += FormatNamed(value, QStringLiteral("General Date"));
            break;
        case 'd':
            // d is the day and dd the day with two digits; ddd and dddd are the short and long day
            // names, ddddd the short date, and longer runs the long date.
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4) out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (run == 5) out += locale.toString(d, Regional::ShortDatePattern());
            else out += locale.toString(d, Regional::LongDatePattern());
            break;
        case 'w':
            // w is the weekday counted from Sunday as 1. ww is the week of the year, with weeks
            // starting on Sunday: when the first of the year is a Monday its offset is 1, so day 6
            // is in week 1 and day 7 in week 2.
            if (run == 1) out += QString::number(d.dayOfWeek() % 7 + 1);
            else out += QString::number((d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
            break;
        case 'm': {
            // Minutes right after an hour or right before seconds.
            qsizetype k = i + run;
            // Skips non-letters to find the next letter, so "mm:ss" reads minutes, "h:mm" does too
            // through lastWasHour, and "mm/dd" reads the month. Runs of three or more are always
            // month names.
            while (k < n && !pattern[k].isLetter())
                ++k;
            const bool beforeSeconds = k < n && pattern[k].toLower() == u's';
            if (run <= 2 && (lastWasHour || beforeSeconds)) {
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += locale.monthName(d.month(), QLocale::ShortFormat);
            else out += locale.monthName(d.month(), QLocale::LongFormat);
            break;
        }
        case 'n':
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            break;
        // Quarter: month 11 gives (11 - 1) / 3 + 1 = 4.
        case 'q':
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        // y is the day of the year, yy and yyy the two-digit year, and four or more the
        // zero-padded four-digit year.
        case 'y':
            if (run == 1) out += QString::number(d.dayOfYear());
            else if (run <= 3) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h': {
            int h = t.hour();
            // In 12-hour form, hour 0 shows as 12 and hour 13 as 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? QString::number(h) : two(h);
            hour = true;
            break;
        }
        case 's':
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            break;
        case 't':
            // Only ttttt gives the long time; other runs of t are copied as written.
            if (run == 5) {
                out += locale.toString(t, Regional::LongTimePattern());
                break;
            }
            [[fallthrough]];
        default:
            out += pattern.mid(i, run);
            break;
        }
        // Only letters update lastWasHour, so a space between h and mm, as in "h mm", keeps it
        // set; colons never reach this point.
        if (c.isLetter())
            lastWasHour = hour;
        i += run;
    }
    return out;
}

} // namespace vb
