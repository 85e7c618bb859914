/*
 * Tests set and read the public fields directly, and counters such as deletes, updates, clears,
 * pastes, formatWrites and quits record how often the code under test called a member. Objects
 * reach one another by shared_ptr: a Presentation holds Slides, each Slide holds Shapes, Tags and
 * a Transition, and a Shape may hold a TextFrame, a LinkFormat and an OLEFormat, whose chart leads
 * to a GraphApplication and its DataSheet. Members the fakes do not model throw through Fail
 * instead of returning empty objects. TextBox, Linked and Ole build shapes with the right parts,
 * while Slide::Add and Presentation::AddSlide keep z-order and slide index equal to the 1-based
 * position.
 */
#pragma once
// Small in-memory stand-ins of the host interfaces for the model and services tests: tags, shapes
// with text, link, visibility and a chart datasheet, slides, a presentation and a selection.
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace fake {

// Every fake failure is this VbError: number 5, source "fake host", and `what` as its description,
// so code under test meets it as it would a host error.
inline vb::VbError Fail(const char* what) { return vb::VbError(5, "fake host", what); }

// Name/value pairs in insertion order. Lookups by name ignore case, Add stores names upper-cased,
// and `deletes` counts only Delete calls that found their tag.
class Tags : public host::Tags {
public:
    Tags() = default;
    // Names from this list are stored exactly as written, not upper-cased. Add compares stored
    // names against the upper-cased name with exact case, so a lower-case name given here gets a
    // second entry from Add, while Item and Delete still find it.
    Tags(std::initializer_list<std::pair<QString, QString>> init) : items(init) {}
    std::vector<std::pair<QString, QString>> items;
    int deletes = 0;

    int Count() const override { return int(items.size()); }
    QString Name(int i) const override { return At(i).first; }
    QString Value(int i) const override { return At(i).second; }
    // Returns the value of the first pair whose name matches regardless of case; an absent name
    // gives a null QString and does not throw.
    QString Item(const QString& name) const override
    {
        for (const auto& [n, v] : items)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return QString();
    }
    // Replaces the value in place when the upper-cased name is already stored. For example,
    // Add("Kind","a") then Add("kind","b") leaves one pair KIND=b, keeping its position.
    void Add(const QString& name, const QString& value) override
    {
        for (auto& [n, v] : items)
            if (n == name.toUpper()) {
                v = value;
                return;
            }
        items.emplace_back(name.toUpper(), value);
    }
    // Removes only the first match regardless of case and counts it in `deletes`; an absent name
    // throws instead of being ignored.
    void Delete(const QString& name) override
    {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
                items.erase(it);
                ++deletes;
                return;
            }
        throw Fail("no such tag");
    }
    // Keyed by the stored names; when two pairs share a name exactly, the range constructor keeps
    // the first one.
    std::map<QString, QString> Map() const { return {items.begin(), items.end()}; }

private:
    // Indexes are 1-based as in the host: At(1) is items[0], and 0 or anything above Count()
    // throws.
    const std::pair<QString, QString>& At(int i) const
    {
        if (i < 1 || i > Count())
            throw Fail("tag index");
        return items[i - 1];
    }
};

class TextRange : public host::TextRange {
public:
    QString text;
    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
};

// TextRange() hands out the same range object on every call, so text set through one call is read
// back through the next.
class TextFrame : public host::TextFrame {
public:
    std::shared_ptr<fake::TextRange> range = std::make_shared<fake::TextRange>();
    std::shared_ptr<host::TextRange> TextRange() override { return range; }
};

class LinkFormat : public host::LinkFormat {
public:
    QString source;
    // Links start in manual update mode.
    int autoUpdate = host::ppUpdateOptionManual;
    int updates = 0;
    // While set, Update throws failNumber. The description is "File not found" for 53 and
    // "Permission denied" for any other number.
    bool failUpdate = false;
    int failNumber = 70; // the number a failing Update raises (53: the host takes the file for no picture)
    QString SourceFullName() const override { return source; }
    void SetSourceFullName(const QString& p) override { source = p; }
    int AutoUpdate() const override { return autoUpdate; }
    void SetAutoUpdate(int o) override { autoUpdate = o; }
    // Only successful updates are counted; a failing one leaves `updates` unchanged.
    void Update() override
    {
        if (failUpdate)
            throw vb::VbError(failNumber, "fake host", failNumber == 53 ? "File not found" : "Permission denied");
        ++updates;
    }
    // The fake cannot break a link: this always throws.
    void BreakLink() override { throw Fail("not supported"); }
};

// A datasheet that keeps values in a map; Paste reads numbers with "." or the regional sign.
class DataSheet;
// A column defaults to included with the "General" format. `formatWrites` counts every
// SetNumberFormat, even one that writes the format already set.
class DataSheetColumn : public host::DataSheetColumn {
public:
    bool include = true;
    QString numberFormat = "General";
    int formatWrites = 0;
    bool Include() const override { return include; }
    void SetInclude(bool v) override { include = v; }
    QString NumberFormat() const override { return numberFormat; }
    void SetNumberFormat(const QString& f) override { numberFormat = f; ++formatWrites; }
};

// Cells live in a map keyed by (row, column). A cell not in the map is empty, and Set never stores
// an empty value.
class DataSheet : public host::DataSheet, public std::enable_shared_from_this<DataSheet> {
public:
    std::map<std::pair<int, int>, QVariant> cells;
    std::map<int, std::shared_ptr<DataSheetColumn>> columns;
    int clears = 0;
    int pastes = 0;

    // Refers to its sheet by reference, so the sheet must outlive every range handed out by Cells.
    class Range : public host::DataSheetRange {
    public:
        Range(DataSheet& s, int r, int c) : sheet(s), row(r), column(c) {}
        DataSheet& sheet;
        int row, column; // 0,0 = all cells
        // A cell that was never set, or was cleared, reads as an invalid QVariant.
        QVariant Value() const override
        {
            auto it = sheet.cells.find({row, column});
            return it == sheet.cells.end() ? QVariant() : it->second;
        }
        void SetValue(const QVariant& v) override { sheet.Set(row, column, v); }
        // Only the row is checked: any range with row 0 clears every cell and counts in `clears`.
        // A single cell is erased without counting.
        void ClearContents() override
        {
            if (row == 0) {
                sheet.cells.clear();
                ++sheet.clears;
            } else
                sheet.cells.erase({row, column});
        }
        // Every call is counted, even an empty one. Lines split on CRLF, and a final CRLF's empty
        // tail is dropped. Fields split on tabs and land relative to this range's cell. A field is
        // read with the C locale first, then with vb::ParseNumber. Numbers are stored as doubles,
        // other text as strings, and an empty field erases its cell. For example, pasting
        // "a\tb\r\n1\t2.5\r\n" into Cells(1,1) gives (1,1)="a", (1,2)="b", (2,1)=1.0 and
        // (2,2)=2.5.
        void Paste(const QString& text) override
        {
            ++sheet.pastes;
            QStringList lines = text.split(QStringLiteral("\r\n"));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            for (int i = 0; i < lines.size(); ++i) {
                const QStringList fields = lines[i].split(u'\t');
                for (int j = 0; j < fields.size(); ++j) {
                    QString f = fields[j];
                    bool ok = false;
                    double d = QLocale::c().toDouble(f, &ok);
                    if (!ok) {
                        if (auto n = vb::ParseNumber(f)) {
                            d = *n;
                            ok = true;
                        }
                    }
                    sheet.Set(row + i, column + j, f.isEmpty() ? QVariant() : ok ? QVariant(d) : QVariant(f));
                }
            }
        }
    };

    // A null value erases the cell, so the map only ever holds set cells.
    void Set(int r, int c, const QVariant& v)
    {
        if (v.isNull())
            cells.erase({r, c});
        else
            cells[{r, c}] = v;
    }
    // Each call makes a new range object over the same cells; row 0 stands for the whole sheet.
    std::shared_ptr<host::DataSheetRange> Cells() override { return std::make_shared<Range>(*this, 0, 0); }
    std::shared_ptr<host::DataSheetRange> Cells(int r, int c) override { return std::make_shared<Range>(*this, r, c); }
    // A column is created with defaults on first request and then kept, so later calls return the
    // same object and settings written to it persist.
    std::shared_ptr<host::DataSheetColumn> Columns(int c) override
    {
        auto& col = columns[c];
        if (!col)
            col = std::make_shared<DataSheetColumn>();
        return col;
    }
};

// DataSheet() always returns the same sheet, so values written through one chart call are seen
// through the next.
class GraphApplication : public host::GraphApplication {
public:
    std::shared_ptr<fake::DataSheet> sheet = std::make_shared<fake::DataSheet>();
    int updates = 0, quits = 0;
    std::shared_ptr<host::DataSheet> DataSheet() override { return sheet; }
    void Update() override { ++updates; }
    void Quit() override { ++quits; }
};

class GraphChart : public host::GraphChart {
public:
    std::shared_ptr<fake::GraphApplication> app = std::make_shared<fake::GraphApplication>();
    std::shared_ptr<host::GraphApplication> Application() override { return app; }
};

// Object() throws unless `chart` is set; Ole sets it only for chart ProgIDs.
class OLEFormat : public host::OLEFormat {
public:
    QString progId;
    std::shared_ptr<fake::GraphChart> chart;
    QString ProgID() const override { return progId; }
    std::shared_ptr<host::GraphChart> Object() override
    {
        if (!chart)
            throw Fail("no server object");
        return chart;
    }
};

// Geometry is fixed at left 0, top 0, width 10, height 10. Position setters and ZOrder change
// nothing. `zorder` is set by Slide::Add, and each optional part is present only when its pointer
// is set.
class Shape : public host::Shape {
public:
    explicit Shape(int type = host::msoTextBox) : type(type) {}
    int type;
    QString name = "Shape";
    bool visible = true;
    int zorder = 1;
    std::shared_ptr<fake::Tags> tags = std::make_shared<fake::Tags>();
    std::shared_ptr<fake::TextFrame> text;   // set for shapes with a text frame
    std::shared_ptr<fake::LinkFormat> link;  // set for linked shapes
    std::shared_ptr<fake::OLEFormat> ole;    // set for OLE objects

    QString Name() const override { return name; }
    void SetName(const QString& n) override { name = n; }
    int Type() const override { return type; }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    int ZOrderPosition() const override { return zorder; }
    void ZOrder(int) override {}
    double Left() const override { return 0; }
    double Top() const override { return 0; }
    double Width() const override { return 10; }
    double Height() const override { return 10; }
    void SetLeft(double) override {}
    void SetTop(double) override {}
    void SetWidth(double) override {}
    void SetHeight(double) override {}
    // Follows whether `text` is set, matching when TextFrame() throws.
    bool HasTextFrame() const override { return bool(text); }
    std::shared_ptr<host::TextFrame> TextFrame() override
    {
        if (!text)
            throw Fail("no text frame");
        return text;
    }
    std::shared_ptr<host::LinkFormat> LinkFormat() override
    {
        if (!link)
            throw Fail("not linked");
        return link;
    }
    std::shared_ptr<host::OLEFormat> OLEFormat() override
    {
        if (!ole)
            throw Fail("not an OLE object");
        return ole;
    }
    std::shared_ptr<host::Tags> Tags() override { return tags; }
    // Shapes do not know their slide, so Parent always throws.
    std::shared_ptr<host::Slide> Parent() override { throw Fail("no parent"); }
    void Delete() override {}
    std::shared_ptr<host::GroupShapes> GroupItems() override;
    // True while `group` points to a live shape. The weak pointer lets a member refer to its group
    // without keeping it alive.
    bool IsChild() const override { return !group.expired(); }
    std::shared_ptr<host::Shape> ParentGroup() override
    {
        if (auto g = group.lock())
            return g;
        throw Fail("in no group");
    }
    // A group's members (type msoGroup), and the group a member is in.
    std::vector<std::shared_ptr<Shape>> members;
    // Nothing links these two fields: a test that builds a group must fill `members` on the group
    // and `group` on each member itself.
    std::weak_ptr<Shape> group;
};

// Holds a copy of the member pointers taken when GroupItems was called.
class GroupShapes : public host::GroupShapes {
public:
    explicit GroupShapes(std::vector<std::shared_ptr<Shape>> items) : items(std::move(items)) {}
    std::vector<std::shared_ptr<Shape>> items;
    int Count() const override { return int(items.size()); }
    std::shared_ptr<host::Shape> Item(int i) override
    {
        if (i < 1 || i > Count())
            throw Fail("group shape index");
        return items[size_t(i - 1)];
    }
};

// Only shapes of type msoGroup have items. Each call builds a new collection from `members` as
// they are at that moment.
inline std::shared_ptr<host::GroupShapes> Shape::GroupItems()
{
    if (type != host::msoGroup)
        throw Fail("no group");
    return std::make_shared<GroupShapes>(members);
}


// The tags are stored as given, not upper-cased, and the text frame starts with empty text.
inline std::shared_ptr<Shape> TextBox(std::initializer_list<std::pair<QString, QString>> tags = {})
{
    auto s = std::make_shared<Shape>(host::msoTextBox);
    s->text = std::make_shared<TextFrame>();
    s->tags->items = tags;
    return s;
}

// The shape has a link but no text frame or OLE part, so TextFrame() and OLEFormat() throw on it.
inline std::shared_ptr<Shape> Linked(int type, const QString& source = QString())
{
    auto s = std::make_shared<Shape>(type);
    s->link = std::make_shared<LinkFormat>();
    s->link->source = source;
    return s;
}

// Only ProgIDs starting with "MSGraph.Chart", such as "MSGraph.Chart.8", get a chart. Any other
// ProgID gives an object whose Object() throws.
inline std::shared_ptr<Shape> Ole(const QString& progId)
{
    auto s = std::make_shared<Shape>(host::msoEmbeddedOLEObject);
    s->ole = std::make_shared<OLEFormat>();
    s->ole->progId = progId;
    if (progId.startsWith("MSGraph.Chart"))
        s->ole->chart = std::make_shared<GraphChart>();
    return s;
}

// Tests fill `items` directly or through Slide::Add. Every Add method throws, so code under test
// cannot create shapes here.
class Shapes : public host::Shapes {
public:
    std::vector<std::shared_ptr<Shape>> items;
    int Count() const override { return int(items.size()); }
    std::shared_ptr<host::Shape> Item(int i) override
    {
        if (i < 1 || i > Count())
            throw Fail("shape index");
        return items[i - 1];
    }
    std::shared_ptr<host::Shape> AddPicture(const QString&, bool, bool, double, double, double, double) override
    {
        throw Fail("not supported");
    }
    std::shared_ptr<host::Shape> AddTextbox(int, double, double, double, double) override { throw Fail("not supported"); }
    std::shared_ptr<host::Shape> AddOLEObject(double, double, double, double, const QString&) override
    {
        throw Fail("not supported");
    }
};

// Only Hidden is stored. The advance settings always report advance on click, not on time, with
// time 0, and their setters are ignored.
class Transition : public host::SlideShowTransition {
public:
    bool hidden = false;
    bool Hidden() const override { return hidden; }
    void SetHidden(bool h) override { hidden = h; }
    bool AdvanceOnClick() const override { return true; }
    void SetAdvanceOnClick(bool) override {}
    bool AdvanceOnTime() const override { return false; }
    void SetAdvanceOnTime(bool) override {}
    double AdvanceTime() const override { return 0; }
    void SetAdvanceTime(double) override {}
};

class Slide : public host::Slide {
public:
    int index = 1;
    std::shared_ptr<fake::Shapes> shapes = std::make_shared<fake::Shapes>();
    std::shared_ptr<fake::Tags> tags = std::make_shared<fake::Tags>();
    std::shared_ptr<Transition> transition = std::make_shared<Transition>();
    int SlideIndex() const override { return index; }
    std::shared_ptr<host::Shapes> Shapes() override { return shapes; }
    std::shared_ptr<host::Tags> Tags() override { return tags; }
    std::shared_ptr<host::SlideShowTransition> SlideShowTransition() override { return transition; }
    std::shared_ptr<host::Slide> Duplicate() override { throw Fail("not supported"); }
    void Delete() override {}
    std::shared_ptr<host::Presentation> Parent() override { throw Fail("no parent"); }
    // Appends the shape and gives it z-order equal to its 1-based position, e.g. the third shape
    // added gets 3.
    void Add(const std::shared_ptr<Shape>& s)
    {
        shapes->items.push_back(s);
        s->zorder = int(shapes->items.size());
    }
};

// Add throws. Tests build slides with Presentation::AddSlide instead.
class Slides : public host::Slides {
public:
    std::vector<std::shared_ptr<Slide>> items;
    int Count() const override { return int(items.size()); }
    std::shared_ptr<host::Slide> Item(int i) override
    {
        if (i < 1 || i > Count())
            throw Fail("slide index");
        return items[i - 1];
    }
    std::shared_ptr<host::Slide> Add(int, int) override { throw Fail("not supported"); }
};

class Presentation : public host::Presentation {
public:
    // Name and Path are derived from this: the default gives "deck.pptx" and "/talks".
    QString fullName = "/talks/deck.pptx";
    std::shared_ptr<fake::Slides> slides = std::make_shared<fake::Slides>();
    std::shared_ptr<fake::Tags> tags = std::make_shared<fake::Tags>();
    // When set, Tags() throws "closed" instead of returning the tags.
    bool failTags = false;
    QString FullName() const override { return fullName; }
    QString Name() const override { return fullName.section('/', -1); }
    // Everything before the last '/'. A name with no '/' gives an empty path.
    QString Path() const override { return fullName.section('/', 0, -2); }
    // Always reports saved, and every save and close call does nothing.
    bool Saved() const override { return true; }
    void SetSaved(bool) override {}
    void Save() override {}
    void SaveAs(const QString&) override {}
    void SaveCopyAs(const QString&, int, int) override {}
    void Close() override {}
    void UpdateLinks() override {}
    std::shared_ptr<host::Slides> Slides() override { return slides; }
    std::shared_ptr<host::Tags> Tags() override
    {
        if (failTags)
            throw Fail("closed");
        return tags;
    }
    std::shared_ptr<host::SlideShowSettings> SlideShowSettings() override { throw Fail("not supported"); }
    std::shared_ptr<host::SlideShowWindow> SlideShowWindow() override { throw Fail("no show"); }
    std::shared_ptr<host::Application> Application() override { throw Fail("no application"); }

    // Appends a new slide whose index is the new count, e.g. the second slide added gets index 2.
    std::shared_ptr<Slide> AddSlide()
    {
        auto s = std::make_shared<Slide>();
        slides->items.push_back(s);
        s->index = int(slides->items.size());
        return s;
    }
};

class ShapeRange : public host::ShapeRange {
public:
    std::vector<std::shared_ptr<Shape>> items;
    int Count() const override { return int(items.size()); }
    // Uses vector::at, so an index out of range throws std::out_of_range, not a VbError as the
    // other fake collections do.
    std::shared_ptr<host::Shape> Item(int i) override { return items.at(i - 1); }
};

class Selection : public host::Selection {
public:
    int type = host::ppSelectionShapes;
    std::shared_ptr<fake::ShapeRange> range = std::make_shared<fake::ShapeRange>();
    int Type() const override { return type; }
    // Shapes are only available for shape and text selections; any other selection type throws.
    std::shared_ptr<host::ShapeRange> ShapeRange() override
    {
        if (type != host::ppSelectionShapes && type != host::ppSelectionText)
            throw Fail("no shapes selected");
        return range;
    }
    std::shared_ptr<host::SlideRange> SlideRange() override { throw Fail("not supported"); }
};

} // namespace fake
