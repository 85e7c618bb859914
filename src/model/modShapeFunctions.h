#pragma once
// Procedures over the presentation's tags and shapes shared by the model, the runtime, the pages and
// the add-in: version tag, slide scrolling, selection kind, relinking a linked file.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {
class Presentation;
class Selection;
class Shape;
class ShapeRange;
class Slide;
} // namespace host

namespace grenlow {

// Groups. A linked shape may sit inside a group, at any depth: whatever walks a slide's shapes for
// links walks into groups too, by host::AllShapes and host::GroupMembers.
// The shape of a slide at a z-order position (host::Shape::ZOrderPosition, which counts the members
// of groups), also one inside a group. Fails with "subscript out of range" when there is none.
std::shared_ptr<host::Shape> ShapeAtPosition(host::Slide& slide, int position);
// The shapes a selection of shapes stands for: each selected shape, a group by the shapes inside it
// at any depth (host::GroupMembers), without the groups themselves.
std::vector<std::shared_ptr<host::Shape>> SelectedShapes(host::ShapeRange& range);

// True when a tag of the presentation begins with "KELBRIN VERSION"; false on any failure.
bool HasVersionTag(const std::shared_ptr<host::Presentation>& presentation);

// Whether the slide's scroll-step tags switch scrolling on for the connection number ("001");
// false when any scroll-step tag or the number does not parse.
bool SlideScrollEnabled(const std::shared_ptr<host::Slide>& slide, const QString& connectionNumber);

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
// is the one at the z-order position on the slide of the given presentation (ShapeAtPosition); relative values
// resolve against basePresentationName (the off-line copy changes its copy and resolves against the
// presentation it was made from). An empty path or a missing absolute file hides the shape and
// leaves the link alone. With deferUpdate the link is set and true returned; otherwise the link is
// updated now (not for media) and false returned. On failure the shape is hidden when hideOnFailure
// is set and deferUpdate is not. Never throws.
bool SetLinkedObjectSource(const std::shared_ptr<host::Presentation>& presentation,
                           const QString& basePresentationName, double slideIndex, double shapeIndex,
                           const QString& value, bool hideOnFailure, bool deferUpdate);

} // namespace grenlow
