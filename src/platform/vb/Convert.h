#pragma once
// Conversions between data values and text with the semantics the whole system relies on: numbers
// and dates are written and read through the user's regional settings (platform/vb/Regional.h).
// Null is an invalid or null QVariant; empty text is a valid, empty QString.
// Failing conversions throw VbError: 13 type mismatch, 6 overflow, 94 invalid use of Null.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vb {

namespace err {
constexpr std::int32_t InvalidUseOfNull = 94;
}

bool IsNull(const QVariant& value);

// Numbers: up to 15 significant digits, the regional decimal sign, no thousands separator, E
// notation for very large or small numbers (1E+16, 1.5E-07). Booleans "True"/"False". Dates in the
// "General Date" format.
QString CStr(const QVariant& value);
std::int16_t CInt(const QVariant& value); // rounds halves to the even number
std::int32_t CLng(const QVariant& value); // rounds halves to the even number
double CDbl(const QVariant& value);
bool CBool(const QVariant& value);
bool IsNumeric(const QVariant& value);
// True when the value is held as a number (any integer or floating type), not as text, a date or a
// boolean.
bool HoldsNumber(const QVariant& value);
bool IsDate(const QVariant& value);
QDateTime CDate(const QVariant& value);

// "General Date", "Long Date", "Short Date", "Long Time", "Short Time" (any case). Any other text is
// taken as a date pattern (see FormatDate).
QString FormatNamed(const QDateTime& value, const QString& namedFormat);

// A date pattern of the classic kind: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after
// h or before s), n nn, yy yyyy, y (day of year), q, w, h hh, s ss, AM/PM am/pm A/P a/p AMPM, c,
// ttttt, ":" the regional time separator, "/" the regional date separator, "quoted" and \x literals.
QString FormatDate(const QDateTime& value, const QString& pattern);

// The text of a number as CStr writes it (15 significant digits for a double).
QString NumberText(double value, int significantDigits = 15);

// Reads text as a number under the regional settings; nullopt when it is no number.
// Throws VbError 6 when it is a number too large for a double.
std::optional<double> ParseNumber(const QString& text);

// Reads a datasheet cell as a paste reads it: the trimmed text with "." as the decimal sign, else
// under the system locale; nullopt when it is empty or no number.
std::optional<double> PastedNumber(const QString& cell);

// Reads text as a date under the regional settings (short and long date, times, ISO 8601).
std::optional<QDateTime> ParseDate(const QString& text);

// Dates as day numbers counted from 1899-12-30, the time as the fraction of the day.
double DateToSerial(const QDateTime& value);
QDateTime SerialToDate(double serial); // throws VbError 6 outside the years 100 to 9999

// Rounds to the nearest whole number, halves to the even one.
double RoundHalfEven(double value);

// The zero date: day 0 of the day numbers.
QDate ZeroDate();

} // namespace vb
