#pragma once
// Excel number formats: how a cell value is displayed through its format code, the built-in format
// table, and the conversions between Excel date serials and QDateTime.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace excel {

// The value as Excel displays it through numberFormat (an Excel format code such as "#,##0.00",
// "d-mmm-yy" or "General"; empty means General). Numbers and dates use the sections, digit
// placeholders, literals and date/time codes of the format; colours and conditions in brackets are
// ignored; text goes through the text section when the format has one; booleans read TRUE/FALSE and
// null reads empty. There are no column widths here, so nothing is ever shown as "####": a number a
// date format cannot show (negative, past 9999) is shown as General instead. Decimal and group
// separators, date and time separators and month and day names come from the regional settings.
QString FormatValue(const QVariant& value, const QString& numberFormat);

// Excel's column letters: 1 -> "A", 27 -> "AA", 702 -> "ZZ", 703 -> "AAA", 16384 -> "XFD".
// Empty for a number outside 1 to 16384.
QString ColumnLetters(int column);

// The column number of letters such as "AB" (any case); 0 when they are no column of a sheet.
int ColumnNumber(const QString& letters);

// The format code of a built-in number format id (0 to 49, as Excel uses them in the United States);
// empty for an id without a built-in code.
QString BuiltInNumberFormat(int id);

// True when the format shows numbers as dates or times (its first section has date/time codes).
bool IsDateFormat(const QString& numberFormat);

// Excel date serials of the 1900 date system, with its fictitious 29 February 1900: serial 1 is
// 1 January 1900, 61 is 1 March 1900; a serial below 1 is a time of day only, given on 30 December
// 1899 as automation dates are. Milliseconds are kept.
QDateTime DateTimeFromSerial(double serial);
double SerialFromDateTime(const QDateTime& dateTime);

// Days between the 1900 and the 1904 date systems: serial1900 = serial1904 + 1462.
constexpr double Date1904Offset = 1462.0;

} // namespace excel
