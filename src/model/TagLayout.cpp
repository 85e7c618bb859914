#include "model/TagLayout.h"

#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <algorithm>

namespace grenlow {

bool TagMatches(const QString& tagName, const QString& key)
{
    return tagName.startsWith(key, Qt::CaseSensitive);
}

QString TagSuffix(const QString& tagName, const QString& key)
{
    return TagMatches(tagName, key) ? tagName.mid(key.size()) : QString();
}

QString JoinClosed(const QStringList& fields)
{
    QString out;
    for (const QString& f : fields) {
        out += f;
        out += u'\t';
    }
    return out;
}

QString JoinOpen(const QStringList& fields)
{
    return fields.join(u'\t');
}

QStringList SplitClosed(const QString& value)
{
    QStringList parts = value.split(u'\t');
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QString ConnectionNumberText(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

QString NextConnectionNumber(const QStringList& numbersInUse)
{
    int highest = 0;
    for (const QString& n : numbersInUse) {
        bool ok = false;
        const int value = n.right(3).toInt(&ok);
        if (ok)
            highest = std::max(highest, value);
    }
    return ConnectionNumberText(highest + 1);
}

QString ScrollStepKey(int connectionNumber)
{
    return tagkey::ScrollStep + QString::number(connectionNumber);
}

QString WriteTagNumber(double value)
{
    return vb::CStr(QVariant(value));
}

double ReadTagNumber(const QString& text)
{
    // A plain number with one decimal sign, point or comma, whatever locale wrote it.
    static const QRegularExpression plain(QStringLiteral("^\\s*[-+]?\\d*([.,]\\d*)?\\s*$"));
    const QString trimmed = text.trimmed();
    if (plain.match(trimmed).hasMatch() && trimmed.contains(QRegularExpression(QStringLiteral("\\d")))) {
        QString c = trimmed;
        c.replace(u',', u'.');
        bool ok = false;
        const double value = QLocale::c().toDouble(c, &ok);
        if (ok)
            return value;
    }
    // Anything else (thousands separators, exponents) by the regional rules; throws 13 when no number.
    return vb::CDbl(QVariant(text));
}

QString DistributionComputerValue(const QStringList& names)
{
    return JoinClosed(names);
}

QStringList ParseDistributionComputers(const QString& value)
{
    QStringList names = value.split(u'\t');
    names.removeAll(QString());
    return names;
}

} // namespace grenlow
