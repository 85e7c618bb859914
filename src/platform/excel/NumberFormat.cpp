#include "platform/excel/NumberFormat.h"
#include "platform/excel/NumberFormatCode.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"

namespace excel {

namespace {

// ---------------------------------------------------------------- regional settings

QLocale RegionalLocale() { return vb::Regional::Locale(); }

struct Separators {
    QString decimal;
    QString group;
    QString date;
    QString time;
};

Separators CurrentSeparators()
{
    return {vb::Regional::DecimalSeparator(), vb::Regional::Locale().groupSeparator(),
            vb::Regional::DateSeparator(), vb::Regional::TimeSeparator()};
}

// ---------------------------------------------------------------- decimal digits

// A non-negative number as at most 15 significant decimal digits, the precision Excel shows:
// value = d0.d1d2... x 10^exponent. Zero has no digits.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ToDecimal(double value)
{
    Decimal d;
    if (!(value > 0) || !std::isfinite(value))
        return d;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string s(buffer);
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    d.exponent = std::stoi(s.substr(e + 1));
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to `decimals` places, halves away from zero (on the 15-digit decimal form, as Excel does).
// Returns the integer digits ("" when the integer part is zero) and exactly `decimals` fraction digits.
void RoundFixed(const Decimal& d, int decimals, std::string& integer, std::string& fraction)
{
    const int keep = d.digits.empty() ? -1 : d.exponent + 1 + decimals;
    std::string n;
    if (keep >= 0) {
        std::string padded = d.digits;
        if (static_cast<int>(padded.size()) < keep + 1)
            padded.append(static_cast<std::size_t>(keep + 1) - padded.size(), '0');
        n = padded.substr(0, static_cast<std::size_t>(keep));
        if (padded[static_cast<std::size_t>(keep)] >= '5') {
            int i = static_cast<int>(n.size()) - 1;
            while (i >= 0 && n[static_cast<std::size_t>(i)] == '9')
                n[static_cast<std::size_t>(i--)] = '0';
            if (i < 0)
                n.insert(n.begin(), '1');
            else
                ++n[static_cast<std::size_t>(i)];
        }
    }
    if (static_cast<int>(n.size()) < decimals + 1)
        n.insert(0, static_cast<std::size_t>(decimals + 1) - n.size(), '0');
    integer = n.substr(0, n.size() - static_cast<std::size_t>(decimals));
    fraction = n.substr(n.size() - static_cast<std::size_t>(decimals));
    const auto first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? std::string() : integer.substr(first);
}

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Excel's General: up to 11 significant digits, scientific notation (up to 6 significant digits)
// for numbers of 1E+11 and above or below 1E-09.
QString GeneralText(double value, const Separators& sep)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const Decimal d = ToDecimal(std::fabs(value));
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string integer, fraction;
    if (d.exponent >= 11 || d.exponent < -9) {
        Decimal mantissa = d;
        int exponent = d.exponent;
        mantissa.exponent = 0;
        RoundFixed(mantissa, 5, integer, fraction);
        if (integer.size() > 1) { // rounded up to 10
            integer = "1";
            ++exponent;
        }
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        QString text = sign + Latin(integer);
        if (!fraction.empty())
            text += sep.decimal + Latin(fraction);
        const QString digits = QString::number(std::abs(exponent)).rightJustified(2, u'0');
        return text + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
    }
    RoundFixed(d, std::max(0, 10 - d.exponent), integer, fraction);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (integer.empty() && fraction.empty())
        return QStringLiteral("0");
    QString text = sign + (integer.empty() ? QStringLiteral("0") : Latin(integer));
    if (!fraction.empty())
        text += sep.decimal + Latin(fraction);
    return text;
}

using formatcode::AddLiteral;
using formatcode::ParsedSections;
using formatcode::Section;
using formatcode::Tok;
using formatcode::Token;

// ---------------------------------------------------------------- numbers

bool IsDigit(const Token& t) { return t.kind == Tok::Digit; }

// Renders integer digits into the placeholders of `tokens` (right to left): the leftmost placeholder
// takes every digit left over; missing digits show as "0" for 0, a blank for ? and nothing for #.
QString RenderInteger(const std::vector<Token>& tokens, const std::string& digits, bool grouping,
                      const Separators& sep)
{
    std::size_t leftmost = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (IsDigit(tokens[i])) {
            leftmost = i;
            break;
        }
    QString out;
    int next = static_cast<int>(digits.size()) - 1; // next digit to place, from the right
    int placed = 0;
    auto place = [&](QChar ch) {
        if (grouping && placed > 0 && placed % 3 == 0)
            out.prepend(sep.group);
        out.prepend(ch);
        ++placed;
    };
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const Token& t = tokens[i];
        if (IsDigit(t)) {
            if (next >= 0)
                place(QChar::fromLatin1(digits[static_cast<std::size_t>(next--)]));
            else if (t.text == u"0")
                place(u'0');
            else if (t.text == u"?")
                out.prepend(u' ');
            if (i == leftmost)
                while (next >= 0)
                    place(QChar::fromLatin1(digits[static_cast<std::size_t>(next--)]));
        } else if (t.kind == Tok::Literal || t.kind == Tok::Denominator) {
            out.prepend(t.text);
        } else if (t.kind == Tok::Percent) {
            out.prepend(u'%');
        }
    }
    return out;
}

// Renders fraction digits left to right; trailing zeros of # placeholders are dropped and those of
// ? placeholders become blanks.
QString RenderFraction(const std::vector<Token>& tokens, const std::string& digits)
{
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (IsDigit(tokens[i]))
            places.push_back(i);
    std::vector<QString> shown;
    for (std::size_t i = 0; i < places.size(); ++i)
        shown.push_back(QString(QChar::fromLatin1(digits[i])));
    for (std::size_t i = places.size(); i-- > 0;) {
        const QString& placeholder = tokens[places[i]].text;
        if (digits[i] != '0' || placeholder == u"0")
            break;
        shown[i] = placeholder == u"?" ? QStringLiteral(" ") : QString();
    }
    QString out;
    std::size_t k = 0;
    for (const Token& t : tokens) {
        if (IsDigit(t))
            out += shown[k++];
        else if (t.kind == Tok::Literal)
            out += t.text;
        else if (t.kind == Tok::Percent)
            out += u'%';
    }
    return out;
}

int CountDigits(const std::vector<Token>& tokens, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t i = from; i < to && i < tokens.size(); ++i)
        n += IsDigit(tokens[i]) ? 1 : 0;
    return n;
}

// Commas between integer placeholders switch on grouping; commas after the last placeholder of
// the number scale it by 1000 each; other commas are literal.
std::vector<Token> ResolveCommas(const std::vector<Token>& tokens, bool& grouping, int& scale)
{
    std::vector<Token> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Tok::Comma) {
            out.push_back(tokens[i]);
            continue;
        }
        bool digitBefore = false, digitAfter = false;
        for (std::size_t j = i; j-- > 0;)
            if (IsDigit(tokens[j]) || tokens[j].kind == Tok::Point) {
                digitBefore = IsDigit(tokens[j]);
                break;
            }
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            if (tokens[j].kind == Tok::Comma)
                continue;
            digitAfter = IsDigit(tokens[j]);
            break;
        }
        if (digitBefore && digitAfter)
            grouping = true;
        else if (digitBefore)
            ++scale;
        else
            AddLiteral(out, QStringLiteral(","));
    }
    return out;
}

// Denominators above nine digits are not looked for.
constexpr long long MaxDenominator = 999999999;

// The fraction num/den nearest to the decimal fraction 0.<below> (its digits after the point, at
// most 28 of them) with 1 <= den <= maxDen (at most MaxDenominator), the one with the smaller
// denominator when two are equally near. It is the last convergent of the number's continued
// fraction whose denominator fits, or the largest intermediate fraction before the next convergent
// when that is nearer: a few dozen steps of exact integer arithmetic, whatever maxDen is.
std::pair<long long, long long> NearestFraction(const std::string& below, long long maxDen)
{
    using Wide = __int128; // 10^28 * 10^9 fits
    Wide n = 0, d = 1;
    for (const char c : below) {
        n = n * 10 + (c - '0');
        d *= 10;
    }
    if (n == 0)
        return {0, 1};
    // |x - p/q| * d * q, exactly.
    auto error = [&](Wide p, Wide q) {
        const Wide e = n * q - d * p;
        return e < 0 ? -e : e;
    };
    Wide p0 = 0, q0 = 1, p1 = 1, q1 = 0; // the two convergents before the current one
    Wide num = n, den = d;               // the remainders of Euclid's algorithm on n / d
    for (;;) {
        const Wide a = num / den;
        if (a * q1 + q0 > maxDen) {
            // The next convergent does not fit: the nearest is p1/q1 or the largest intermediate
            // fraction that fits (q1 >= 1 here: the first quotient is 0 and gives 0/1).
            const Wide t = (maxDen - q0) / q1;
            const Wide pi = t * p1 + p0, qi = t * q1 + q0;
            if (t >= 1 && error(pi, qi) * q1 < error(p1, q1) * qi)
                return {static_cast<long long>(pi), static_cast<long long>(qi)};
            return {static_cast<long long>(p1), static_cast<long long>(q1)};
        }
        const Wide p = a * p1 + p0, q = a * q1 + q0;
        p0 = p1;
        q0 = q1;
        p1 = p;
        q1 = q;
        const Wide rest = num - a * den;
        if (rest == 0)
            return {static_cast<long long>(p1), static_cast<long long>(q1)};
        num = den;
        den = rest;
    }
}

// Decimal digits times a small number, and plus one.
std::string MultiplyDigits(const std::string& digits, long long factor)
{
    if (digits.empty() || factor == 0)
        return std::string();
    std::string out;
    unsigned long long carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const unsigned long long d = static_cast<unsigned long long>(digits[i] - '0') * static_cast<unsigned long long>(factor) + carry;
        out.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    for (; carry > 0; carry /= 10)
        out.push_back(static_cast<char>('0' + carry % 10));
    std::reverse(out.begin(), out.end());
    return out;
}

std::string AddDigits(const std::string& digits, long long addend)
{
    std::string out;
    unsigned long long carry = static_cast<unsigned long long>(addend);
    for (std::size_t i = digits.size(); i-- > 0;) {
        const unsigned long long d = static_cast<unsigned long long>(digits[i] - '0') + carry;
        out.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    for (; carry > 0; carry /= 10)
        out.push_back(static_cast<char>('0' + carry % 10));
    std::reverse(out.begin(), out.end());
    const auto first = out.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : out.substr(first);
}

QString FormatFraction(double value, const std::vector<Token>& tokens, std::size_t slash, const Separators& sep)
{
    // Numerator: the run of placeholders right before the bar; integer part: placeholders before it.
    std::size_t numStart = slash;
    while (numStart > 0 && (IsDigit(tokens[numStart - 1])))
        --numStart;
    std::size_t intEnd = numStart;
    while (intEnd > 0 && !IsDigit(tokens[intEnd - 1]))
        --intEnd;
    const bool hasInteger = CountDigits(tokens, 0, intEnd) > 0;
    int denomDigits = 0;
    long long fixedDenominator = 0;
    std::size_t end = slash + 1;
    for (; end < tokens.size(); ++end) {
        if (IsDigit(tokens[end]))
            ++denomDigits;
        else if (tokens[end].kind == Tok::Denominator && denomDigits == 0 && fixedDenominator == 0)
            fixedDenominator = tokens[end].text.toLongLong();
        else
            break;
    }

    // The number as the 15 significant digits Excel holds (10210.21 has the fraction 0.21, not the
    // binary double's 0.2099999999991), split into its whole digits and the part below one. The
    // fraction is found for that part; without an integer placeholder the whole number goes into the
    // numerator (whole * denominator + numerator).
    const Decimal digits = ToDecimal(value);
    std::string integer, below;
    RoundFixed(digits, std::max(0, 14 - digits.exponent), integer, below);
    double part = 0;
    if (!below.empty()) {
        const std::string text = "0." + below;
        std::from_chars(text.data(), text.data() + text.size(), part);
    }
    long long bestNum = 0, bestDen = 1;
    if (fixedDenominator > 0) {
        bestDen = std::min(fixedDenominator, MaxDenominator);
        bestNum = std::llround(part * static_cast<double>(bestDen));
    } else if (below.size() <= 28) {
        // (a part with more digits is below 1e-14, nearer to 0 than to any fraction that fits)
        const long long maxDen = static_cast<long long>(std::pow(10.0, std::clamp(denomDigits, 1, 9))) - 1;
        std::tie(bestNum, bestDen) = NearestFraction(below, maxDen);
    }
    if (bestNum == bestDen) {
        integer = AddDigits(integer, 1);
        bestNum = 0;
    }
    std::string numerator = std::to_string(bestNum);
    if (!hasInteger) {
        numerator = AddDigits(MultiplyDigits(integer, bestDen), bestNum);
        integer.clear();
    } else if (integer == "0") {
        integer.clear();
    }

    std::vector<Token> integerTokens(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(intEnd));
    QString out = RenderInteger(integerTokens, integer, false, sep);
    if (hasInteger && bestNum == 0) {
        // A whole number: the fraction is blanked out to keep alignment.
        if (integer.empty() && out.trimmed().isEmpty())
            out = RenderInteger(integerTokens, "0", false, sep);
        const int width = (static_cast<int>(slash - numStart)) + 1 +
                          (fixedDenominator > 0 ? static_cast<int>(QString::number(fixedDenominator).size())
                                                : denomDigits);
        for (std::size_t i = intEnd; i < numStart; ++i)
            if (tokens[i].kind == Tok::Literal)
                out += tokens[i].text;
        out += QString(width, u' ');
    } else {
        for (std::size_t i = intEnd; i < numStart; ++i)
            if (tokens[i].kind == Tok::Literal)
                out += tokens[i].text;
        std::vector<Token> numTokens(tokens.begin() + static_cast<std::ptrdiff_t>(numStart),
                                     tokens.begin() + static_cast<std::ptrdiff_t>(slash));
        out += RenderInteger(numTokens, numerator, false, sep);
        out += u'/';
        QString den = QString::number(bestDen);
        if (fixedDenominator == 0 && den.size() < denomDigits)
            den += QString(denomDigits - den.size(), u' ');
        out += den;
    }
    for (std::size_t i = end; i < tokens.size(); ++i)
        if (tokens[i].kind == Tok::Literal)
            out += tokens[i].text;
    return out;
}

QString FormatScientific(double value, const std::vector<Token>& tokens, std::size_t exponentAt, const Separators& sep)
{
    std::size_t point = exponentAt;
    for (std::size_t i = 0; i < exponentAt; ++i)
        if (tokens[i].kind == Tok::Point) {
            point = i;
            break;
        }
    const int intPlaces = CountDigits(tokens, 0, point);
    const int decimals = CountDigits(tokens, point, exponentAt);
    bool hasHash = false;
    for (std::size_t i = 0; i < point; ++i)
        hasHash = hasHash || (IsDigit(tokens[i]) && tokens[i].text != u"0");
    const bool engineering = intPlaces > 1 && hasHash;
    const int width = std::max(1, engineering ? 1 : intPlaces);

    const Decimal d = ToDecimal(value);
    int exponent = 0;
    std::string integer, fraction;
    if (!d.digits.empty()) {
        auto exponentFor = [&](int e) {
            if (engineering)
                return static_cast<int>(std::floor(static_cast<double>(e) / intPlaces)) * intPlaces;
            return e - (width - 1);
        };
        exponent = exponentFor(d.exponent);
        Decimal mantissa = d;
        mantissa.exponent = d.exponent - exponent;
        RoundFixed(mantissa, decimals, integer, fraction);
        const int maxWidth = engineering ? intPlaces : width;
        if (static_cast<int>(integer.size()) > maxWidth) { // rounding carried into another digit
            exponent = exponentFor(d.exponent + 1);
            mantissa.exponent = d.exponent - exponent;
            RoundFixed(mantissa, decimals, integer, fraction);
        }
    } else {
        fraction.assign(static_cast<std::size_t>(decimals), '0');
    }

    std::vector<Token> intTokens(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(point));
    QString out = RenderInteger(intTokens, integer, false, sep);
    if (point < exponentAt) {
        std::vector<Token> fracTokens(tokens.begin() + static_cast<std::ptrdiff_t>(point) + 1,
                                      tokens.begin() + static_cast<std::ptrdiff_t>(exponentAt));
        out += sep.decimal + RenderFraction(fracTokens, fraction);
    }
    const Token& e = tokens[exponentAt];
    out += e.text[0];
    if (exponent < 0)
        out += u'-';
    else if (e.text[1] == u'+')
        out += u'+';
    std::size_t i = exponentAt + 1;
    int expPlaces = 0;
    for (; i < tokens.size() && IsDigit(tokens[i]); ++i)
        expPlaces += tokens[i].text == u"0" ? 1 : 0;
    out += QString::number(std::abs(exponent)).rightJustified(expPlaces, u'0');
    for (; i < tokens.size(); ++i)
        if (tokens[i].kind == Tok::Literal)
            out += tokens[i].text;
        else if (tokens[i].kind == Tok::Percent)
            out += u'%';
    return out;
}

// A non-negative number through one section that is no date section.
QString FormatNumberSection(double value, const Section& section, const Separators& sep)
{
    bool grouping = false;
    int scale = 0;
    const std::vector<Token> tokens = ResolveCommas(section.tokens, grouping, scale);
    for (const Token& t : tokens)
        if (t.kind == Tok::Percent)
            value *= 100.0;
    for (int i = 0; i < scale; ++i)
        value /= 1000.0;

    for (const Token& t : tokens)
        if (t.kind == Tok::General) {
            QString out;
            for (const Token& u : tokens)
                out += u.kind == Tok::General ? GeneralText(value, sep)
                       : u.kind == Tok::Literal ? u.text
                       : u.kind == Tok::Percent ? QStringLiteral("%")
                                                : QString();
            return out;
        }

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Exponent)
            return FormatScientific(value, tokens, i, sep);
        if (tokens[i].kind == Tok::Slash && i > 0 && IsDigit(tokens[i - 1]))
            return FormatFraction(value, tokens, i, sep);
    }

    std::size_t point = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Tok::Point) {
            point = i;
            break;
        }
    const int decimals = CountDigits(tokens, point, tokens.size());
    std::string integer, fraction;
    RoundFixed(ToDecimal(value), decimals, integer, fraction);

    std::vector<Token> intTokens;
    for (std::size_t i = 0; i < point; ++i)
        intTokens.push_back(tokens[i].kind == Tok::Slash ? Token{Tok::Literal, QStringLiteral("/"), 0} : tokens[i]);
    if (CountDigits(tokens, 0, point) == 0 && point < tokens.size() && !integer.empty())
        intTokens.push_back({Tok::Digit, QStringLiteral("#"), 0}); // ".00" still shows the integer digits
    QString out = RenderInteger(intTokens, integer, grouping, sep);
    if (point < tokens.size()) {
        std::vector<Token> fracTokens;
        for (std::size_t i = point + 1; i < tokens.size(); ++i)
            fracTokens.push_back(tokens[i].kind == Tok::Point || tokens[i].kind == Tok::Slash
                                     ? Token{Tok::Literal, tokens[i].kind == Tok::Point ? QStringLiteral(".")
                                                                                         : QStringLiteral("/"), 0}
                                     : tokens[i]);
        out += sep.decimal + RenderFraction(fracTokens, fraction);
    }
    return out;
}

bool HasPlaceholders(const Section& s)
{
    for (const Token& t : s.tokens)
        if (IsDigit(t) || t.kind == Tok::General)
            return true;
    return false;
}

// ---------------------------------------------------------------- dates

struct DateParts {
    int year = 1900, month = 1, day = 0;
    int weekday = 0; // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0;
    int fraction = 0; // in units of 10^-fractionDigits seconds
    long long totalSeconds = 0;
    long long totalFractions = 0;
};

int FractionDigits(const Section& s)
{
    int digits = 0;
    for (const Token& t : s.tokens)
        if (t.kind == Tok::SecondFraction)
            digits = std::max(digits, t.count);
    return digits;
}

// Splits a 1900-system serial into date and time, rounded to what the section shows. False when the
// serial lies outside the dates Excel can show.
bool SplitSerial(double serial, int fractionDigits, DateParts& p)
{
    if (!(serial >= 0) || serial >= 2958466.0)
        return false;
    long long unitsPerSecond = 1;
    for (int i = 0; i < fractionDigits; ++i)
        unitsPerSecond *= 10;
    const long long unitsPerDay = 86400LL * unitsPerSecond;
    const long long total = std::llround(serial * static_cast<double>(unitsPerDay));
    const long long days = total / unitsPerDay;
    long long rest = total % unitsPerDay;
    p.totalFractions = total;
    p.totalSeconds = total / unitsPerSecond;
    p.fraction = static_cast<int>(rest % unitsPerSecond);
    rest /= unitsPerSecond;
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    p.weekday = static_cast<int>((days + 6) % 7); // Excel's own count: serial 1 is a Sunday
    if (days == 0) {
        p.year = 1900, p.month = 1, p.day = 0;
    } else if (days == 60) {
        p.year = 1900, p.month = 2, p.day = 29;
    } else {
        const QDate date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
        p.year = date.year(), p.month = date.month(), p.day = date.day();
    }
    return p.year <= 9999;
}

QString Pad2(int n) { return QString::number(n).rightJustified(2, u'0'); }

// A month or day by its letter count: "m" the number, "mm" two digits, "mmm" the short name, more
// the long name.
template <typename Name>
QString NumberOrName(int count, int number, const Name& name)
{
    if (count == 1)
        return QString::number(number);
    if (count == 2)
        return Pad2(number);
    return name(count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString FormatDateSection(const DateParts& p, const Section& section, const Separators& sep, int fractionDigits)
{
    const QLocale locale = RegionalLocale();
    const int qtDay = p.weekday == 0 ? 7 : p.weekday; // Qt counts Monday 1 .. Sunday 7
    QString out;
    for (const Token& t : section.tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.count == 1 ? sep.date : t.count == 2 ? sep.time : t.text;
            break;
        case Tok::Year:
            out += t.count <= 2 ? Pad2(p.year % 100) : QString::number(p.year).rightJustified(4, u'0');
            break;
        case Tok::Month:
            if (t.count == 5)
                out += locale.monthName(p.month, QLocale::LongFormat).left(1);
            else
                out += NumberOrName(t.count, p.month, [&](QLocale::FormatType f) { return locale.monthName(p.month, f); });
            break;
        case Tok::Day:
            out += NumberOrName(t.count, p.day, [&](QLocale::FormatType f) { return locale.dayName(qtDay, f); });
            break;
        case Tok::Hour: {
            int hour = p.hour;
            if (section.hasAmPm)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += t.count == 1 ? QString::number(hour) : Pad2(hour);
            break;
        }
        case Tok::Minute:
            out += t.count == 1 ? QString::number(p.minute) : Pad2(p.minute);
            break;
        case Tok::Second:
            out += t.count == 1 ? QString::number(p.second) : Pad2(p.second);
            break;
        case Tok::Elapsed: {
            long long n = t.text == u"h" ? p.totalSeconds / 3600 : t.text == u"m" ? p.totalSeconds / 60 : p.totalSeconds;
            out += QString::number(n).rightJustified(t.count, u'0');
            break;
        }
        case Tok::SecondFraction: {
            QString digits = QString::number(p.fraction).rightJustified(fractionDigits, u'0');
            out += sep.decimal + digits.left(t.count);
            break;
        }
        case Tok::AmPm: {
            const qsizetype bar = t.text.indexOf(u'/');
            out += p.hour < 12 ? t.text.left(bar) : t.text.mid(bar + 1);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- section choice

bool Meets(const formatcode::Condition& c, double value)
{
    using C = formatcode::Condition;
    switch (c.op) {
    case C::Less: return value < c.value;
    case C::LessEqual: return value <= c.value;
    case C::Greater: return value > c.value;
    case C::GreaterEqual: return value >= c.value;
    case C::Equal: return value == c.value;
    case C::NotEqual: return value != c.value;
    case C::None: break;
    }
    return true;
}

// A condition only negative numbers meet: the second section under it writes its own sign, if any.
bool OnlyNegative(const formatcode::Condition& c)
{
    using C = formatcode::Condition;
    return (c.op == C::Less && c.value <= 0) || ((c.op == C::LessEqual || c.op == C::Equal) && c.value < 0);
}

// The section for a number among the first `numeric` sections, and whether it leaves the minus sign
// to the caller; null when no section is for it. Without conditions the sections are for positive
// numbers (zero too when there are only two), negative numbers and zero. With conditions in brackets,
// the first section is for the numbers that meet its condition, the second for those that meet its own
// (or, without one, for negative numbers when a third section follows), and the section after them
// for all the rest, with their sign.
const Section* ChooseSection(const std::vector<Section>& sections, std::size_t numeric, double value, bool& ownSign)
{
    using C = formatcode::Condition;
    const bool conditional = sections[0].condition.op != C::None || (numeric >= 2 && sections[1].condition.op != C::None);
    ownSign = true;
    if (!conditional) {
        if (numeric >= 2 && value < 0) {
            ownSign = false;
            return &sections[1];
        }
        return numeric >= 3 && value == 0 ? &sections[2] : &sections[0];
    }
    const C first = sections[0].condition.op != C::None ? sections[0].condition
                                                         : C{numeric >= 3 ? C::Greater : C::GreaterEqual, 0};
    if (Meets(first, value)) {
        // The first section writes the minus sign of the numbers it takes unless it stands for the
        // negative numbers themselves ([<0]): [<-10]0" low" shows -11 as "-11 low".
        ownSign = !(first.value == 0 && (first.op == C::Less || first.op == C::LessEqual));
        return &sections[0];
    }
    if (numeric == 2 && sections[1].condition.op == C::None)
        return &sections[1]; // one condition and the rest
    if (numeric < 2)
        return nullptr;
    const C second = sections[1].condition.op != C::None ? sections[1].condition : C{C::Less, 0};
    if (Meets(second, value)) {
        ownSign = !OnlyNegative(second);
        return &sections[1];
    }
    return numeric >= 3 ? &sections[2] : nullptr;
}

QString FormatNumber(double value, const QString& code)
{
    const Separators sep = CurrentSeparators();
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return GeneralText(value, sep);

    const std::vector<Section>& sections = ParsedSections(code);
    // The text section does not count for numbers.
    std::size_t numeric = sections.size();
    if (numeric == 4 || (numeric > 1 && sections.back().hasAt))
        --numeric;

    bool ownSign = true; // whether the section leaves the minus sign to us
    const Section* section = ChooseSection(sections, numeric, value, ownSign);
    if (!section) // no section is for this number; there is no column to fill with "#"
        return GeneralText(value, sep);
    if (section->empty && section != &sections[0])
        return QString();

    if (section->isDate) {
        const int digits = FractionDigits(*section);
        DateParts parts;
        if (ownSign && value < 0)
            return GeneralText(value, sep);
        if (!SplitSerial(std::fabs(value), digits, parts))
            return GeneralText(value, sep);
        return FormatDateSection(parts, *section, sep, digits);
    }
    const QString sign = value < 0 && ownSign ? QStringLiteral("-") : QString();
    if (section->hasAt && !HasPlaceholders(*section))
        return sign + GeneralText(std::fabs(value), sep); // a text format shows numbers as General
    return sign + FormatNumberSection(std::fabs(value), *section, sep);
}

QString FormatText(const QString& text, const QString& code)
{
    const std::vector<Section>& sections = ParsedSections(code);
    const Section* chosen = nullptr;
    if (sections.size() == 4)
        chosen = &sections[3];
    else if (sections.back().hasAt)
        chosen = &sections.back();
    if (!chosen)
        return text;
    QString out;
    for (const Token& t : chosen->tokens)
        if (t.kind == Tok::At)
            out += text;
        else if (t.kind == Tok::Literal)
            out += t.text;
    return out;
}

} // namespace

QString FormatValue(const QVariant& value, const QString& numberFormat)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QString:
        return FormatText(value.toString(), numberFormat);
    case QMetaType::QDateTime:
        return FormatNumber(SerialFromDateTime(value.toDateTime()), numberFormat);
    case QMetaType::QDate:
        return FormatNumber(SerialFromDateTime(value.toDate().startOfDay()), numberFormat);
    case QMetaType::QTime:
        return FormatNumber(value.toTime().msecsSinceStartOfDay() / 86400000.0, numberFormat);
    default:
        if (vb::HoldsNumber(value))
            return FormatNumber(value.toDouble(), numberFormat);
        return FormatText(value.toString(), numberFormat);
    }
}

QString ColumnLetters(int column)
{
    if (column < 1 || column > 16384)
        return QString();
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (const QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u.unicode() - u'A' + 1);
    }
    return n <= 16384 ? n : 0;
}

QString BuiltInNumberFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);\\(\"$\"#,##0\\)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0_);(#,##0)");
    case 38: return QStringLiteral("#,##0_);[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00_);(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00_);[Red](#,##0.00)");
    case 41: return QStringLiteral("_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
    case 42: return QStringLiteral("_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)");
    case 43: return QStringLiteral("_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)");
    case 44: return QStringLiteral("_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

bool IsDateFormat(const QString& numberFormat)
{
    if (numberFormat.isEmpty())
        return false;
    return ParsedSections(numberFormat).front().isDate;
}

QDateTime DateTimeFromSerial(double serial)
{
    if (!std::isfinite(serial))
        return QDateTime();
    const long long ms = std::llround(serial * 86400000.0);
    long long days = ms / 86400000LL;
    long long rest = ms % 86400000LL;
    if (rest < 0) {
        rest += 86400000LL;
        --days;
    }
    QDate date;
    if (days >= 1 && days < 60)
        date = QDate(1899, 12, 31).addDays(days);
    else
        date = QDate(1899, 12, 30).addDays(days); // serial 60, the fictitious 29 February, reads as 28 February
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

double SerialFromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    long long days = QDate(1899, 12, 30).daysTo(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    if (days >= 2 && days <= 60)
        --days; // 1 January to 28 February 1900 count from 31 December 1899
    else if (days == 1)
        days = 0;
    return static_cast<double>(days) + time;
}

} // namespace excel
