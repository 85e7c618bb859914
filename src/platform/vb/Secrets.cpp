#include "platform/vb/Secrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace vb {

QString MaskPasswords(const QString& text)
{
    // key = value, where the value is "quoted", 'quoted', {braced} or runs to the next ';' or line end.
    // Inside a quoted or braced value a doubled closing character stands for itself ("a""b", {a}}b}),
    // as connection strings write them, so it does not end the value.
    static const QRegularExpression re(
        QStringLiteral(R"(((?:^|[;\s"'])\s*(?:Jet\s+OLEDB:Database\s+Password|Password|Pwd)\s*=\s*)("(?:[^"]|"")*"|'(?:[^']|'')*'|\{(?:[^}]|\}\})*\}|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

QString MaskConnectionString(const QString& connectionString)
{
    QStringList parts = MaskPasswords(connectionString).split(u';');
    for (QString& part : parts)
        if (!part.trimmed().isEmpty() && !part.contains(u'='))
            part = QStringLiteral("***");
    return parts.join(u';');
}

} // namespace vb
