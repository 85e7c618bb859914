#pragma once
// Value procedures shared by the subsystems: clock text, next visible slide, remaining-time text,
// temporary files, the computer's name and presentation identity. (Procedures that read the model's
// tags and shapes live in model/modShapeFunctions.h.)
#include "services/DisplayType.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

namespace host {
class Presentation;
} // namespace host

namespace grenlow {

// A text in the form a text frame gives it back: paragraphs separated by CR alone (CR LF and LF
// become CR). Values are compared with a frame's text in this form, so that an unchanged
// multi-line value is not written again.
QString FrameTextForm(const QString& text);

// The text a clock shows for a display type: Value the time formatted by the format name (one of
// the five named formats, or a date pattern), Column the name itself, the other four "[n/a]", any
// other number "". The first form formats the current time; the second the given one. A failure is
// raised: an own error unchanged, any other with its number and source and
// "Error setting clock.\r\n<cause>".
QString GetValueClock(const QString& dateFormat, DisplayType displayType);
QString GetValueClock(const QString& dateFormat, DisplayType displayType, const QDateTime& time);

// The first slide after the current one that is not hidden, else the first one from slide 1 that
// is not hidden, else the last slide. Failures are raised unchanged.
std::int16_t NextVisibleSlide(const std::shared_ptr<host::Presentation>& presentation, std::int16_t currentSlide);

// "1 hour 1 minute 1 second " for 3661; every part is followed by a blank; "" for 0.
QString TimeSpanText(std::int32_t seconds);

// A new, empty, uniquely named file in the temporary folder ("TMP" when the prefix is empty);
// "" when it cannot be made.
QString TempFileName(const QString& prefix);

// The distribution folder: none is configured, so always "".
QString GetDistributionFolder();

// The computer's network name; "" when it cannot be read.
QString ComputerName();

// True when both presentations have exactly the same full name; false when either cannot be read.
bool SamePresentation(const std::shared_ptr<host::Presentation>& a, const std::shared_ptr<host::Presentation>& b);

} // namespace grenlow
