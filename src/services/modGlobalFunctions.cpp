/*
 * Value helpers used across subsystems: normalising text for comparison with a text frame, clock
 * text per display type, finding the next visible slide, spelling out a duration, and shell
 * lookups. The shell-backed helpers run their call inside a vb::Steps, so a failing call returns
 * the fallback value given to Value or If instead of raising. The clock and slide helpers raise
 * their failures. No state is shared between the functions.
 */
#include "services/modGlobalFunctions.h"

#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/shell/Shell.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"


namespace grenlow {

QString FrameTextForm(const QString& text)
{
    // Text without LF is returned as it is; a lone CR needs no change, since CR is already the
    // frame's separator.
    if (!text.contains(u'\n'))
        return text;
    QString out = text;
    // CR LF must be collapsed first: replacing LF alone first would turn "a\r\nb" into "a\r\rb",
    // two breaks instead of one.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    return out;
}

QString GetValueClock(const QString& dateFormat, DisplayType displayType)
{
    return GetValueClock(dateFormat, displayType, vb::Now());
}

QString GetValueClock(const QString& dateFormat, DisplayType displayType, const QDateTime& time)
{
    // Any exception while formatting is recorded as the last error and then raised again through
    // vb::WrapError with the clock message, %1 taking the cause.
    try {
        switch (displayType) {
        case DisplayType::Value: return vb::FormatNamed(time, dateFormat);
        case DisplayType::Column: return dateFormat;
        case DisplayType::Connection:
        case DisplayType::Index:
        case DisplayType::ColumnIndex:
        // The four display types that have no clock meaning share one placeholder.
        case DisplayType::ConnectionColumn: return QStringLiteral("[n/a]");
        // A value outside the listed enumerators reaches here and gives empty text.
        default: return QString();
        }
    } catch (...) {
        const vb::VbError caught = vb::CurrentError();
        vb::NoteLastError(caught);
        throw vb::WrapError(caught, 0, QStringLiteral("Error setting clock.\r\n%1"), QString(), QString(), true);
    }
}

std::int16_t NextVisibleSlide(const std::shared_ptr<host::Presentation>& presentation, std::int16_t currentSlide)
{
    if (!presentation)
        throw vb::VbError(vb::err::ObjectRequired, QStringLiteral("modGlobalFunctions"), QStringLiteral("Object required"));
    const std::shared_ptr<host::Slides> slides = presentation->Slides();
    const int count = slides->Count();
    // Slides are 1-based and the search starts just past the current one. With 5 slides, current
    // 3, and slides 4 and 5 hidden, this loop finds nothing and the loop below tries 1 and 2.
    for (int i = currentSlide + 1; i <= count; ++i) {
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return static_cast<std::int16_t>(i);
    }
    // The wrap-around stops before the current slide, so it is not tested itself. When every slide
    // tried is hidden the last slide's number is returned; an empty presentation gives 0.
    for (int i = 1; i < currentSlide && i <= count; ++i) {
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return static_cast<std::int16_t>(i);
    }
    return static_cast<std::int16_t>(count);
}

QString TimeSpanText(std::int32_t seconds)
{
    // Integer division splits the total: 3661 gives 1 hour, (3661 - 3600) / 60 = 1 minute, and 1
    // second left.
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - hours * 3600) / 60;
    const std::int32_t rest = seconds - hours * 3600 - minutes * 60;
    QString text;
    auto part = [&text](std::int32_t n, const char* one, const char* many) {
        // Parts that are zero or negative are left out, so 3600 gives "1 hour " and a negative
        // count gives empty text.
        if (n > 0)
            text += QStringLiteral("%1 %2 ").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    part(hours, "hour", "hours");
    part(minutes, "minute", "minutes");
    part(rest, "second", "seconds");
    return text;
}

QString TempFileName(const QString& prefix)
{
    vb::Steps s;
    // An empty prefix becomes "TMP"; a failing shell call returns the empty fallback.
    return s.Value([&] { return shell::TempFileName(prefix.isEmpty() ? QStringLiteral("TMP") : prefix); }, QString());
}

QString GetDistributionFolder()
{
    return QString();
}

QString ComputerName()
{
    vb::Steps s;
    return s.Value([] { return shell::ComputerName(); }, QString());
}

bool SamePresentation(const std::shared_ptr<host::Presentation>& a, const std::shared_ptr<host::Presentation>& b)
{
    vb::Steps s;
    // Both pointers are checked before FullName is read; a null one or a failing read gives false.
    return s.If([&] { return a && b && a->FullName() == b->FullName(); });
}

} // namespace grenlow
