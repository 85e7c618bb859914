#include "connections/dialogs/ConnectionStringText.h"

#include "platform/vb/Secrets.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

namespace grenlow {

namespace {

// A password property: what stands before it, its key, "=" and its value ("quoted", 'quoted',
// {braced}, or up to the next ";" or line end; a doubled closing character inside stands for itself).
// The same keys and value forms the password masker hides.
const QRegularExpression& PasswordProperty()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?<pre>(?:^|[;\s"'])\s*)(?<key>Jet\s+OLEDB:Database\s+Password|Password|Pwd)(?<eq>\s*=\s*)(?<val>"(?:[^"]|"")*"|'(?:[^']|'')*'|\{(?:[^}]|\}\})*\}|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString NormalKey(const QString& key)
{
    return key.simplified().toLower();
}

} // namespace

QString ConnectionStringLines(const QString& connectionString)
{
    QString out = connectionString;
    out.replace(QLatin1Char(';'), QStringLiteral(";\n"));
    return out;
}

QString ConnectionStringFromLines(const QString& text)
{
    static const QRegularExpression breakAfterSemicolon(QStringLiteral(";(?:\\r\\n|\\n|\\r)"));
    QString out = text;
    out.replace(breakAfterSemicolon, QStringLiteral(";"));
    return out;
}

QString MaskedConnectionString(const QString& connectionString)
{
    return vb::MaskPasswords(connectionString);
}

QString RestoreMaskedPasswords(const QString& shown, const QString& real)
{
    QList<QPair<QString, QString>> realValues;
    for (auto it = PasswordProperty().globalMatch(real); it.hasNext();) {
        const auto m = it.next();
        realValues.append({NormalKey(m.captured(u"key")), m.captured(u"val")});
    }
    if (realValues.isEmpty())
        return shown;

    QString out;
    qsizetype last = 0;
    for (auto it = PasswordProperty().globalMatch(shown); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(u"val").trimmed() != PasswordMask)
            continue;
        const QString key = NormalKey(m.captured(u"key"));
        for (const auto& [realKey, realValue] : realValues) {
            if (realKey == key) {
                out += shown.mid(last, m.capturedStart(u"val") - last) + realValue;
                last = m.capturedEnd(u"val");
                break;
            }
        }
    }
    out += shown.mid(last);
    return out;
}

} // namespace grenlow
