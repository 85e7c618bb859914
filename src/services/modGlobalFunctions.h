#pragma once
// Shape and value procedures shared by the subsystems: version tag, slide scrolling, clock text,
// selection kind, relinking a linked file, next visible slide, remaining-time text, temporary files,
// the computer's name and presentation identity.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

namespace host {
class Presentation;
class Selection;
class Slide;
} // namespace host

namespace grenlow {

// True when a tag of the presentation begins with "KELBRIN VERSION"; false on any failure.
bool HasVersionTag(const std::shared_ptr<host::Presentation>& presentation);

// Whether the slide's scroll-step tags switch scrolling on for the connection number ("001");
// false when any scroll-step tag or the number does not parse.
bool SlideScrollEnabled(const std::shared_ptr<host::Slide>& slide, const QString& connectionNumber);

// The text a clock shows for a display type: 1 the time formatted by the format name (one of the
// five named formats, or a date pattern), 3 the name itself, 2/4/5/6 "[n/a]", anything else "".
// The first form formats the current time; the second the given one. A failure is raised: an own
// error unchanged, any other with its number and source and "Error setting clock.\r\n<cause>".
// A text in the form a text frame gives it back: paragraphs separated by CR alone (CR LF and LF
// become CR). Values are compared with a frame's text in this form, so that an unchanged
// multi-line value is not written again.
QString FrameTextForm(const QString& text);

QString GetValueClock(const QString& dateFormat, std::int32_t displayType);
QString GetValueClock(const QString& dateFormat, std::int32_t displayType, const QDateTime& time);

// Which property commands suit the selected shapes (the numbers the kinds have always had).
enum class SelectionKind : std::int32_t {
    NotUsable = 0,           // nothing selected, no shapes, or kinds that do not go together
    Clocks = 1,              // linked clocks
    TextFields = 2,          // linked text fields
    ClocksAndTextFields = 3, // linked clocks with linked text fields, or plain shapes that hold text
    DataObjects = 4,         // linked data objects, or plain linked pictures, linked objects and media
    Graphs = 5,              // linked graphs, or plain charts
};
// The kind of the selected shapes. Never throws.
SelectionKind GetSelectionKind(const std::shared_ptr<host::Selection>& selection);

// Points a linked picture, linked OLE object or media clip at the file a data value names. The shape
// is the one at the z-order position on the slide of the given presentation; relative values
// resolve against basePresentationName (the off-line copy changes its copy and resolves against the
// presentation it was made from). An empty path or a missing absolute file hides the shape and
// leaves the link alone. With deferUpdate the link is set and true returned; otherwise the link is
// updated now (not for media) and false returned. On failure the shape is hidden when hideOnFailure
// is set and deferUpdate is not. Never throws.
bool SetLinkedObjectSource(const std::shared_ptr<host::Presentation>& presentation,
                           const QString& basePresentationName, double slideIndex, double shapeIndex,
                           const QString& value, bool hideOnFailure, bool deferUpdate);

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
