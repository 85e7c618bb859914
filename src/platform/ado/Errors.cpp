/*
 * Builds the database layer's errors: the provider's name is put before the message, then the
 * given password and any password keys in the text are masked before the text becomes a VbError.
 */
#include "platform/ado/Errors.h"

#include "platform/vb/Secrets.h"

namespace ado {

QString ScrubSecrets(const QString& text, const QString& password)
{
    QString out = text;
    // The given password is replaced before MaskPasswords runs, so it is hidden even where it
    // stands outside a password key.
    if (password.size() >= 3)
        out.replace(password, QStringLiteral("***"));
    return vb::MaskPasswords(out);
}

vb::VbError ProviderError(const QString& provider, const QString& message, std::int32_t number,
                          const QString& password, const QString& source)
{
    const QString text = provider.isEmpty() ? message : QStringLiteral("[%1] %2").arg(provider, message);
    return vb::VbError(number, source.isEmpty() ? QStringLiteral("ADODB.Connection") : source,
                       ScrubSecrets(text, password));
}

} // namespace ado
