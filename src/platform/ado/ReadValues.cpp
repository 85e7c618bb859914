#include "platform/ado/ReadValues.h"

#include "platform/ado/Connection.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace ado {

QVariant NumberFromDigits(QStringView digits)
{
    const QStringView t = digits.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return digits.toString();
    // Significant digits: leading zeros and zeros ending a fraction do not count.
    const qsizetype e = std::max(t.indexOf(u'e'), t.indexOf(u'E'));
    QString mantissa = (e < 0 ? t : t.left(e)).toString();
    mantissa.remove(u'-').remove(u'+');
    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        mantissa.remove(u'.');
    }
    while (mantissa.startsWith(u'0'))
        mantissa.remove(0, 1);
    if (mantissa.size() > 15)
        return digits.toString();
    // A double is shown with 15 digits, in E notation when very small or large: such a number keeps
    // the digits the database wrote.
    char buffer[40];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
    if (std::find(buffer, res.ptr, 'e') != res.ptr)
        return digits.toString();
    return d;
}

namespace {

// A time of day as written ("10:30", "10:30:05", "10:30:05.25" as 250 ms, "10:30:05.123456" as
// 123 ms); a zone suffix ("+02", "-03:30", "Z") is dropped, as the ODBC drivers drop it: the time is
// the one written. Invalid when the text is none.
QTime ClockFromText(QString clock)
{
    for (qsizetype i = 0; i < clock.size(); ++i)
        if (clock[i] == u'Z' || clock[i] == u'z' || clock[i] == u'+' || clock[i] == u'-') {
            clock.truncate(i);
            break;
        }
    if (const qsizetype dot = clock.indexOf(u'.'); dot >= 0)
        clock = clock.left(dot) + u'.' + (clock.mid(dot + 1) + QStringLiteral("000")).left(3);
    return QTime::fromString(clock, clock.contains(u'.') ? QStringLiteral("HH:mm:ss.zzz")
                                    : clock.count(u':') == 2 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

} // namespace

QVariant DateFromText(const QVariant& value, ColumnKind kind)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString().trimmed();
    if (kind == ColumnKind::Time) {
        const QTime time = ClockFromText(text);
        return time.isValid() ? QVariant(time) : value;
    }
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid() || text.endsWith(QLatin1String(" BC"))) // "0001-01-01 00:00:00+00 BC" too
        return value;
    if (kind == ColumnKind::Date && text.size() == 10)
        return date;
    QTime time(0, 0);
    if (text.size() > 10) {
        if (text[10] != u' ' && text[10] != u'T')
            return value;
        time = ClockFromText(text.mid(11));
        if (!time.isValid())
            return value;
    }
    return QDateTime(date, time);
}

std::optional<QString> RecordLimitText(const Recordset& records, int width)
{
    const qint64 maxRecords = std::min<qint64>(MaxResultRecords, MaxResultValues / std::max(width, 1));
    if (records.RecordCount() < maxRecords)
        return std::nullopt;
    return QStringLiteral("the result has more than %1 records of %2 fields, more than a data source may give")
        .arg(maxRecords)
        .arg(width);
}

} // namespace ado
