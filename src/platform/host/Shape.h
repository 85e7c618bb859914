#pragma once
// Shapes of a slide and what hangs off a shape: text, link, OLE object and the chart datasheet.
// All objects are held by std::shared_ptr; indexes are 1-based; failures throw vb::VbError.
// A handle whose shape (or slide) was deleted fails with an error on every member.
#include "platform/host/Constants.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace host {

class Slide;
class Shape;
class Tags;

class TextRange {
public:
    virtual ~TextRange() = default;
    // Paragraphs are separated by "\r". Setting keeps the first run's character properties.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class TextFrame {
public:
    virtual ~TextFrame() = default;
    virtual std::shared_ptr<host::TextRange> TextRange() = 0;
};

// The link of a linked picture, linked OLE object or media clip.
class LinkFormat {
public:
    virtual ~LinkFormat() = default;
    // The linked file as a path ("" when the link holds none).
    virtual QString SourceFullName() const = 0;
    virtual void SetSourceFullName(const QString& path) = 0;
    virtual int AutoUpdate() const = 0; // ppUpdateOptionManual / ppUpdateOptionAutomatic
    virtual void SetAutoUpdate(int option) = 0;
    // Brings the link up to date from its source file; a missing source is an error.
    virtual void Update() = 0;
    // Ends the link of a linked picture: the picture keeps a copy of its file in the presentation,
    // in place (name, position, group and stacking stay). A missing file, or a shape other than a
    // picture, is an error.
    virtual void BreakLink() = 0;
};

// One column of a chart datasheet.
class DataSheetColumn {
public:
    virtual ~DataSheetColumn() = default;
    // Whether the chart plots the column.
    virtual bool Include() const = 0;
    virtual void SetInclude(bool include) = 0;
    virtual QString NumberFormat() const = 0;
    virtual void SetNumberFormat(const QString& format) = 0;
};

// A cell or the whole sheet of a chart datasheet.
class DataSheetRange {
public:
    virtual ~DataSheetRange() = default;
    // The value of the top-left cell: null when empty, a double for numbers, else text.
    virtual QVariant Value() const = 0;
    virtual void SetValue(const QVariant& value) = 0;
    virtual void ClearContents() = 0;
    // Pastes text at the top-left cell: lines end with CR LF (or LF), cells are separated by TAB.
    // A cell that reads as a number (with "." or the regional decimal sign) becomes a number.
    virtual void Paste(const QString& text) = 0;
};

class DataSheet {
public:
    virtual ~DataSheet() = default;
    virtual std::shared_ptr<DataSheetRange> Cells() = 0;                   // all cells
    virtual std::shared_ptr<DataSheetRange> Cells(int row, int column) = 0; // 1-based
    virtual std::shared_ptr<DataSheetColumn> Columns(int column) = 0;       // 1-based
};

// The chart server of a Graph chart (the `Application` of its OLE object).
class GraphApplication {
public:
    virtual ~GraphApplication() = default;
    virtual std::shared_ptr<host::DataSheet> DataSheet() = 0;
    // Redraws the chart from the datasheet: the chart part's caches are rewritten.
    virtual void Update() = 0;
    virtual void Quit() = 0;
};

// The OLE object of an embedded Graph chart.
class GraphChart {
public:
    virtual ~GraphChart() = default;
    virtual std::shared_ptr<GraphApplication> Application() = 0;
};

class OLEFormat {
public:
    virtual ~OLEFormat() = default;
    virtual QString ProgID() const = 0;
    // The server object; only Graph charts ("MSGraph.Chart.8") offer one, others fail.
    virtual std::shared_ptr<GraphChart> Object() = 0;
};

class GroupShapes;

class Shape {
public:
    virtual ~Shape() = default;

    virtual QString Name() const = 0;
    virtual void SetName(const QString& name) = 0;
    virtual int Type() const = 0; // msoAutoShape, msoTextBox, msoPlaceholder, msoPicture, ...
    // Whether Type() is msoGroup; asked of every shape a walk into groups passes, so a host may
    // answer it without telling every other kind apart.
    virtual bool IsGroup() const { return Type() == msoGroup; }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Position in the slide's z-order, 1 = backmost; every shape counts, a group's members right
    // after the group, so on a slide without groups it is the shape's index in Shapes.
    virtual int ZOrderPosition() const = 0;
    virtual void ZOrder(int command) = 0; // msoBringToFront .. msoSendBackward

    // Geometry in points.
    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void SetLeft(double value) = 0;
    virtual void SetTop(double value) = 0;
    virtual void SetWidth(double value) = 0;
    virtual void SetHeight(double value) = 0;

    virtual bool HasTextFrame() const = 0;
    virtual std::shared_ptr<host::TextFrame> TextFrame() = 0;    // fails without a text frame
    virtual std::shared_ptr<host::LinkFormat> LinkFormat() = 0;  // fails unless linked
    virtual std::shared_ptr<host::OLEFormat> OLEFormat() = 0;    // fails unless an OLE object or chart
    virtual std::shared_ptr<host::Tags> Tags() = 0;
    virtual std::shared_ptr<host::Slide> Parent() = 0;
    virtual void Delete() = 0;

    // Groups: the shapes a group holds (fails for a shape that is no group); whether a shape is one
    // of a group's; the group it belongs to (fails for a shape that is in none). A shape inside a
    // group has its geometry in the slide's points, as every other shape, and its own z-order
    // position: positions count every shape of the slide, each group followed by its members.
    virtual std::shared_ptr<GroupShapes> GroupItems() = 0;
    virtual bool IsChild() const = 0;
    virtual std::shared_ptr<Shape> ParentGroup() = 0;
};

// The shapes of a group, in the group's z-order.
class GroupShapes {
public:
    virtual ~GroupShapes() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Shape> Item(int index) = 0; // 1..Count()
};

class Shapes {
public:
    virtual ~Shapes() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Shape> Item(int index) = 0; // 1..Count(), z-order
    // Adds a picture in front of all shapes. Width/height below 0 take the picture's own size.
    virtual std::shared_ptr<Shape> AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument,
                                              double left, double top, double width = -1, double height = -1) = 0;
    virtual std::shared_ptr<Shape> AddTextbox(int orientation, double left, double top, double width,
                                              double height) = 0;
    // Adds an embedded OLE object; the host serves only Graph charts ("MSGraph.Chart" and its versions).
    virtual std::shared_ptr<Shape> AddOLEObject(double left, double top, double width, double height,
                                                const QString& className) = 0;
};

// Groups nest at most this deep for every walk over a slide's shapes; a deeper shape is not reached.
inline constexpr int kMaxGroupDepth = 32;
// The shapes inside a group in z-order, each nested group followed by its own members; empty for a
// shape that is no group. Throws as the host does.
std::vector<std::shared_ptr<Shape>> GroupMembers(Shape& shape);
// Every shape of a slide's shapes in z-order, each group followed by its members (GroupMembers):
// the order of ZOrderPosition. Whatever looks at a slide's shapes for links walks this list.
std::vector<std::shared_ptr<Shape>> AllShapes(Shapes& shapes);

} // namespace host
