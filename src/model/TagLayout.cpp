#include "model/TagLayout.h"

#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace grenlow {

bool TagMatches(const QString& tagName, const QString& key)
{
    // Each walk compares every tag of every bound shape with up to seven keys: the code units are
    // compared here, as QString::startsWith compares them case-sensitively (a null name begins only
    // with a null key), without a call into Qt's general comparison.
    if (tagName.isNull())
        return key.isNull();
    const qsizetype n = key.size();
    return tagName.size() >= n && std::memcmp(tagName.constData(), key.constData(), size_t(n) * sizeof(QChar)) == 0;
}

QString TagSuffix(const QString& tagName, const QString& key)
{
    return TagMatches(tagName, key) ? tagName.mid(key.size()) : QString();
}

bool IsConnectionTag(const QString& tagName)
{
    if (!TagMatches(tagName, tagkey::Connection))
        return false;
    const QStringView number = QStringView(tagName).mid(tagkey::Connection.size());
    if (number.isEmpty() || !std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true; // not a number at all: read as it always was
    qsizetype first = 0;
    while (first < number.size() - 1 && number[first] == u'0')
        ++first;
    return number.size() - first <= 3;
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
    // Every refresh of a record names its connection: the usual numbers skip the general formatting.
    if (number >= 0 && number <= 999) {
        const QChar digits[3] = {QChar(u'0' + number / 100), QChar(u'0' + number / 10 % 10), QChar(u'0' + number % 10)};
        return QString(digits, 3);
    }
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

std::optional<std::int32_t> PlainWholeNumber(QStringView text)
{
    // Nine digits at most: always within range, whatever the digits.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::int32_t TagWholeNumber(const QString& text)
{
    const auto plain = PlainWholeNumber(text);
    return plain ? *plain : vb::CLng(QVariant(text));
}

LinkKind ReadLinkKind(const QString& text)
{
    return static_cast<LinkKind>(TagWholeNumber(text));
}

ConnectionNumber ConnectionNumber::Read(const QString& text)
{
    ConnectionNumber n;
    try {
        const std::int32_t value = TagWholeNumber(text);
        // Only the show's build raises this one: it carries the runtime's name, as it always did.
        if (value < 0 || value > MaxConnections)
            throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("clsRuntime"), QStringLiteral("Subscript out of range"));
        n.value_ = value;
    } catch (const vb::VbError& e) {
        n.error_ = std::make_shared<const vb::VbError>(e);
    }
    return n;
}

ConnectionNumber ConnectionNumber::Of(int number)
{
    return Read(QString::number(number));
}

int ConnectionNumber::Value() const
{
    if (value_ < 0) {
        if (error_)
            throw *error_;
        throw vb::VbError(vb::err::TypeMismatch, QString(), QStringLiteral("Type mismatch"));
    }
    return value_;
}

double ReadTagNumber(const QString& text)
{
    // A plain number with one decimal sign, point or comma, whatever locale wrote it: an optional
    // sign, digits, one decimal sign and more digits, at least one digit in all.
    const QString trimmed = text.trimmed();
    const qsizetype n = trimmed.size();
    qsizetype i = 0;
    if (i < n && (trimmed[i] == u'-' || trimmed[i] == u'+'))
        ++i;
    const qsizetype digitsFrom = i;
    bool digits = false;
    auto skipDigits = [&] {
        while (i < n && trimmed[i] >= u'0' && trimmed[i] <= u'9') {
            ++i;
            digits = true;
        }
    };
    skipDigits();
    if (i < n && (trimmed[i] == u'.' || trimmed[i] == u','))
        ++i;
    skipDigits();
    if (i == n && digits && n < 400) {
        char buf[400];
        qsizetype k = 0;
        if (trimmed[0] == u'-')
            buf[k++] = '-';
        for (qsizetype j = digitsFrom; j < n; ++j)
            buf[k++] = trimmed[j] == u',' ? '.' : char(trimmed[j].unicode());
        double value = 0;
        const auto res = std::from_chars(buf, buf + k, value);
        if (res.ec == std::errc() && res.ptr == buf + k)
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
