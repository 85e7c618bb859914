#include "platform/vb/Secrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace vb {

QString MaskPasswords(const QString& text)
{
    // A key ending in "password" or "pwd" (Password, PWD, Jet OLEDB:Database Password, whatever stands
    // before it: a folder put in front of a malformed string included), "=", and its value: "quoted",
    // 'quoted' or {braced} (a doubled closing character inside stands for itself), a quote or brace
    // never closed (masked to the end), or a plain value up to the next ";" or line end.
    static const QRegularExpression re(
        QStringLiteral(R"(((?:password|pwd)\s*=\s*)("(?:[^"]|"")*+"|'(?:[^']|'')*+'|\{(?:[^}]|\}\})*+\}|["'{][\s\S]*|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

QString MaskConnectionString(const QString& connectionString)
{
    QStringList parts = MaskPasswords(connectionString).split(u';');
    for (QString& part : parts) {
        // A part without "=" or without a key may be a password typed on its own.
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty() && (!trimmed.contains(u'=') || trimmed.startsWith(u'=')))
            part = QStringLiteral("***");
    }
    return parts.join(u';');
}

} // namespace vb
