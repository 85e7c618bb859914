/*
 * Holds the process-wide last-error state and the helpers that build, convert and format VbError
 * values. CurrentError maps the exception being handled to a VbError. WrapError applies a
 * handler's renumbering rule through FillTemplate. NoteLastError copies a caught error into the
 * globals.
 */
#include "platform/vb/VbError.h"

#include <new>
#include <stdexcept>

namespace vb {

double LastErrorNumber = 0;
QString LastErrorSource;
QString LastErrorDescription;

VbError::VbError(std::int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description))
{
    // Built once here, so what() can hand out a stable pointer. An own number prints signed, so
    // 0x80040005 shows as -2147221499.
    what_ = QStringLiteral("%1 (%2-%3)").arg(description_, QString::number(number_), source_).toStdString();
}

VbError ObjectVariableNotSetError(const QString& source)
{
    return VbError(err::ObjectVariableNotSet, source, QStringLiteral("Object variable or With block variable not set"));
}

VbError CurrentError()
{
    // Must run inside a catch handler: a bare throw with no exception being handled ends the
    // program. VbError and bad_alloc are caught before std::exception, from which both derive, so
    // neither falls into the generic case.
    try {
        throw;
    } catch (const VbError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return VbError(err::OutOfMemory, QStringLiteral("Grenlow"), QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        return VbError(err::Unspecified, QStringLiteral("Grenlow"), QString::fromUtf8(e.what()));
    } catch (...) {
        return VbError(err::Unspecified, QStringLiteral("Grenlow"), QStringLiteral("Unknown error"));
    }
}

QString FillTemplate(const QString& messageTemplate, const QString& p1, const QString& p2, const QString& p3)
{
    // Replace in one pass so that a value containing "%2" is not replaced again.
    QString out;
    out.reserve(messageTemplate.size() + p1.size() + p2.size() + p3.size());
    for (qsizetype i = 0; i < messageTemplate.size(); ++i) {
        const QChar c = messageTemplate[i];
        if (c == u'%' && i + 1 < messageTemplate.size()) {
            const QChar d = messageTemplate[i + 1];
            // Example: template "Cannot open %1" with p1 "a%2b" gives "Cannot open a%2b". A "%4"
            // or a final lone "%" is copied unchanged.
            if (d == u'1') { out += p1; ++i; continue; }
            if (d == u'2') { out += p2; ++i; continue; }
            if (d == u'3') { out += p3; ++i; continue; }
        }
        out += c;
    }
    return out;
}

void NoteLastError(const VbError& e)
{
    LastErrorNumber = e.Number();
    LastErrorSource = e.Source();
    LastErrorDescription = e.Description();
}

VbError WrapError(const VbError& caught, int ownNumber, const QString& messageTemplate, const QString& p2,
                  const QString& p3, bool keepNumber)
{
    if (caught.IsOwn())
        return caught;
    // Example: ownNumber 12 gives 0x8004000C, and the caught description fills %1.
    const std::int32_t number = keepNumber ? caught.Number() : OwnError(ownNumber);
    return VbError(number, caught.Source(), FillTemplate(messageTemplate, caught.Description(), p2, p3));
}

QString LogText(const QString& text, std::int32_t number, const QString& source)
{
    // One pass: a "%2" inside the text stays as it is.
    return QStringLiteral("%1 (%2-%3)").arg(text, QString::number(number), source);
}

} // namespace vb
