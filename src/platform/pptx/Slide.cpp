/*
 * Gives the slide side of the pptx model. Free helpers find shape elements in a shape tree and
 * look through mc:AlternateContent wrappers. SlideImpl caches the slide's top-level and nested
 * shape nodes and reuses one live ShapeImpl per element. A transition object reads and writes the
 * slide's show attribute and its p:transition elements. DropRelationship clears a part's
 * references to a relationship before removing it. Every object reaches its slide through a weak
 * pointer and Pres(), which throws once the slide is marked deleted. Edits go through Changed(),
 * which touches the part and, when shapes moved, drops the node caches.
 */
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace pptx {

bool IsShapeElement(const pugi::xml_node& n)
{
    static const char* kinds[] = {"sp", "grpSp", "graphicFrame", "cxnSp", "pic", "contentPart", "AlternateContent"};
    for (const char* k : kinds)
        if (Is(n, k))
            return true;
    return false;
}

std::vector<pugi::xml_node> ShapeChildren(const pugi::xml_node& container)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling())
        if (IsShapeElement(c))
            out.push_back(c);
    return out;
}

// For an mc:AlternateContent wrapper this returns the first element child of its Fallback branch,
// or of its Choice branch when there is no Fallback. Any other node comes back as it is, and so
// does a wrapper whose branch has no element child.
pugi::xml_node ContentOf(const pugi::xml_node& node)
{
    if (!Is(node, "AlternateContent"))
        return node;
    pugi::xml_node fallback = Child(node, "Fallback");
    pugi::xml_node branch = fallback ? fallback : Child(node, "Choice");
    for (pugi::xml_node c = branch.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return node;
}

// Returns the node that stands for the enclosing group among its siblings. That is the grpSp
// parent, or the AlternateContent element when the grpSp sits in a Choice or Fallback branch. The
// result is null when the parent is no group.
pugi::xml_node GroupNodeOf(const pugi::xml_node& node)
{
    pugi::xml_node parent = node.parent();
    if (!Is(parent, "grpSp"))
        return {};
    // A group written as alternate content is the mc:AlternateContent element around it.
    pugi::xml_node branch = parent.parent();
    if (Is(branch, "Choice") || Is(branch, "Fallback"))
        return branch.parent();
    return parent;
}

namespace {

// Depth-first: each shape goes in before the members of the group it contains, so the list follows
// document order. At depth kMaxGroupDepth a group is still listed, but its members are not.
void CollectShapes(const pugi::xml_node& container, int depth, std::vector<pugi::xml_node>& out)
{
    for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling()) {
        if (!IsShapeElement(c))
            continue;
        out.push_back(c);
        pugi::xml_node content = ContentOf(c);
        if (Is(content, "grpSp") && depth < kMaxGroupDepth)
            CollectShapes(content, depth + 1, out);
    }
}

// A view on the slide's XML with no state of its own. The one exception is
// SlideImpl::advanceTimeMemo, which holds the advance time while no advTm attribute records it.
class TransitionImpl : public host::SlideShowTransition {
public:
    explicit TransitionImpl(std::weak_ptr<SlideImpl> slide) : slide_(std::move(slide)) {}

    bool Hidden() const override
    {
        // A missing show attribute reads as empty, so the slide counts as shown; only "0" and
        // "false" hide it.
        const QString show = AttrStr(Root(Slide()->Doc()), "show");
        return show == QLatin1String("0") || show == QLatin1String("false");
    }
    void SetHidden(bool hidden) override
    {
        auto slide = Slide();
        pugi::xml_node root = Root(slide->Doc());
        // Returning early when the value already holds keeps an unchanged slide from being
        // touched.
        if (hidden == Hidden())
            return;
        if (hidden) {
            pugi::xml_attribute a = root.attribute("show");
            (a ? a : root.append_attribute("show")).set_value("0");
        } else {
            // Showing removes the attribute instead of writing a value, since a missing attribute
            // already reads as shown.
            root.remove_attribute("show");
        }
        slide->Changed();
    }
    bool AdvanceOnClick() const override
    {
        // Only the first transition is read; the setter writes every one of them, so they agree
        // after a write. A slide without a transition advances on click.
        std::vector<pugi::xml_node> t = Transitions(false);
        if (t.empty())
            return true;
        const QString v = AttrStr(t.front(), "advClick");
        return !(v == QLatin1String("0") || v == QLatin1String("false"));
    }
    void SetAdvanceOnClick(bool value) override
    {
        // Transitions(true) inserts a p:transition when there is none, so either value leaves at
        // least one element.
        for (pugi::xml_node t : Transitions(true)) {
            if (value)
                t.remove_attribute("advClick");
            else
                (t.attribute("advClick") ? t.attribute("advClick") : t.append_attribute("advClick")).set_value("0");
        }
        Slide()->Changed();
    }
    bool AdvanceOnTime() const override
    {
        std::vector<pugi::xml_node> t = Transitions(false);
        return !t.empty() && t.front().attribute("advTm");
    }
    void SetAdvanceOnTime(bool value) override
    {
        auto slide = Slide();
        // The current time is read before any attribute is removed. Turning on with 2.5 seconds
        // writes advTm="2500"; turning off keeps the time in the memo for a later turn on.
        const double seconds = AdvanceTime();
        for (pugi::xml_node t : Transitions(true)) {
            if (value)
                (t.attribute("advTm") ? t.attribute("advTm") : t.append_attribute("advTm"))
                    .set_value(qlonglong(std::llround(seconds * 1000.0)));
            else
                t.remove_attribute("advTm");
        }
        slide->advanceTimeMemo = seconds;
        slide->Changed();
    }
    double AdvanceTime() const override
    {
        std::vector<pugi::xml_node> t = Transitions(false);
        if (!t.empty() && t.front().attribute("advTm"))
            return t.front().attribute("advTm").as_double() / 1000.0;
        return Slide()->advanceTimeMemo;
    }
    void SetAdvanceTime(double seconds) override
    {
        // HostError never returns, so a negative time stops here with nothing changed.
        if (seconds < 0)
            HostError(QStringLiteral("SlideShowTransition.AdvanceTime"),
                      QStringLiteral("The advance time cannot be negative."), vb::err::InvalidProcedureCall);
        auto slide = Slide();
        slide->advanceTimeMemo = seconds;
        // The attributes are written only while the slide advances on time; otherwise only the
        // memo keeps the time. The part is marked changed only when its XML changed.
        if (AdvanceOnTime()) {
            for (pugi::xml_node t : Transitions(false))
                t.attribute("advTm").set_value(qlonglong(std::llround(seconds * 1000.0)));
            slide->Changed();
        }
    }

private:
    // HostError throws on an expired pointer, so s is never null below. s->Pres() is called for
    // its check: it throws for a deleted slide.
    std::shared_ptr<SlideImpl> Slide() const
    {
        auto s = slide_.lock();
        if (!s)
            HostError(QStringLiteral("SlideShowTransition"), QStringLiteral("The slide has been deleted."));
        s->Pres();
        return s;
    }
    // Every p:transition of the slide, also those inside mc:AlternateContent branches.
    std::vector<pugi::xml_node> Transitions(bool create) const
    {
        auto slide = Slide();
        pugi::xml_node root = Root(slide->Doc());
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            // Looks at the root's direct children and one level into each AlternateContent branch,
            // not deeper.
            if (Is(c, "transition"))
                out.push_back(c);
            else if (Is(c, "AlternateContent"))
                for (pugi::xml_node branch = c.first_child(); branch; branch = branch.next_sibling())
                    for (pugi::xml_node t : Children(branch, "transition"))
                        out.push_back(t);
        }
        // Only a caller that writes asks for creation; readers get an empty list and use the
        // defaults.
        if (out.empty() && create)
            out.push_back(InsertChild(root, "p:transition"));
        return out;
    }

    // Weak, so a transition object does not keep a deleted slide alive; each call locks it again.
    std::weak_ptr<SlideImpl> slide_;
};

// Both the Transitional and the Strict URI of the relationships namespace are accepted, so a
// Strict part's prefixes are found too.
bool IsRelationshipsNamespace(const char* uri)
{
    return std::strcmp(uri, "http://schemas.openxmlformats.org/officeDocument/2006/relationships") == 0 ||
           std::strcmp(uri, "http://purl.oclc.org/ooxml/officeDocument/relationships") == 0;
}

} // namespace

// Before the relationship `id` is removed from `source`, each reference to it in that part is
// dealt with. An sldId or sld element carrying it is removed whole; any other attribute is
// emptied, and a hyperlink's slide-jump action goes with it. An empty, missing or non-XML source
// only loses the relationship entry.
void DropRelationship(Package& pkg, const QString& source, const QString& id)
{
    pugi::xml_document* doc = nullptr;
    try {
        if (!source.isEmpty() && pkg.Has(source))
            doc = &pkg.Xml(source);
    } catch (const vb::VbError&) {
        // Not XML: nothing in it can use the relationship.
    }
    if (doc) {
        // The prefixes the part binds to the relationships namespace ("r" in every usual file).
        std::vector<std::string> prefixes;
        // All elements are gathered first, with an explicit stack, so every prefix declared
        // anywhere in the part is known before any attribute is matched.
        std::vector<pugi::xml_node> stack{Root(*doc)};
        std::vector<pugi::xml_node> elements;
        while (!stack.empty()) {
            pugi::xml_node n = stack.back();
            stack.pop_back();
            elements.push_back(n);
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (std::strncmp(a.name(), "xmlns:", 6) == 0 && IsRelationshipsNamespace(a.value()))
                    prefixes.emplace_back(a.name() + 6);
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element)
                    stack.push_back(c);
        }
        // An attribute counts only when the text before its first colon is one of those prefixes;
        // an unprefixed attribute never matches.
        auto isRelAttr = [&](const char* name) {
            const char* colon = std::strchr(name, ':');
            return colon && std::find(prefixes.begin(), prefixes.end(), std::string(name, colon)) != prefixes.end();
        };
        const std::string wanted = Utf8(id);
        std::vector<pugi::xml_node> gone;
        bool changed = false;
        for (pugi::xml_node n : elements)
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (!isRelAttr(a.name()) || wanted != a.value())
                    continue;
                const char* local = LocalName(n.name());
                // break stops reading attributes of an element that is going anyway.
                if (std::strcmp(local, "sldId") == 0 || std::strcmp(local, "sld") == 0) {
                    gone.push_back(n);
                    break;
                }
                a.set_value("");
                changed = true;
                if (std::strncmp(local, "hlink", 5) == 0)
                    if (pugi::xml_attribute action = n.attribute("action");
                        action && std::strncmp(action.value(), "ppaction://hlinksldjump", 23) == 0)
                        n.remove_attribute(action);
            }
        // Removal waits until after the walk, so the collected handles are not disturbed while
        // attributes are read.
        for (pugi::xml_node n : gone)
            if (n.parent()) // not inside another element that went
                n.parent().remove_child(n);
        if (changed || !gone.empty())
            pkg.Touch(source);
    }
    // The relationship entry is removed whether or not the part could be read.
    pkg.RemoveRel(source, id);
}

// Every slide accessor passes through here: it throws after MarkDeleted, then leaves the
// presentation check to LivePresentation.
std::shared_ptr<PresentationImpl> SlideImpl::Pres() const
{
    if (deleted_)
        HostError(QStringLiteral("Slide"), QStringLiteral("The slide has been deleted."));
    return LivePresentation(pres_, QStringLiteral("Slide"));
}

// Fetched from the package on each call; the slide holds only its part name.
pugi::xml_document& SlideImpl::Doc() const { return Pres()->Pkg().Xml(part_); }

pugi::xml_node SlideImpl::SpTree() const
{
    // A missing cSld or spTree leaves a null tree, which throws below.
    pugi::xml_node tree = Child(Child(Root(Doc()), "cSld"), "spTree");
    if (!tree)
        HostError(QStringLiteral("Slide"), QStringLiteral("The slide %1 has no shape tree.").arg(part_));
    return tree;
}

// shapesMoved drops the node cache, so the next list read walks the tree again. announced picks
// TouchWithin over Touch; the presentation is told in both cases.
void SlideImpl::Changed(bool shapesMoved, bool announced) const
{
    if (shapesMoved)
        nodesKnown_ = false;
    auto p = Pres();
    if (announced)
        p->Pkg().TouchWithin(part_);
    else
        p->Pkg().Touch(part_);
    p->Changed();
}

// Returns the direct shape children of the tree, cached until Changed(true) or MarkDeleted.
// Rebuilding this list marks the nested list stale, so the two never disagree.
const std::vector<pugi::xml_node>& SlideImpl::ShapeNodeList() const
{
    if (nodesKnown_) {
        CheckLive();
        return nodes_;
    }
    pugi::xml_node tree = SpTree();
    nodes_.clear();
    for (pugi::xml_node c = tree.first_child(); c; c = c.next_sibling())
        if (IsShapeElement(c))
            nodes_.push_back(c);
    nodesKnown_ = true;
    allKnown_ = false;
    return nodes_;
}

const std::vector<pugi::xml_node>& SlideImpl::AllShapeNodes() const
{
    // Good while the slide's own list is: whatever makes that one be read again, makes this one too.
    if (allKnown_ && nodesKnown_) {
        CheckLive();
        return allNodes_;
    }
    // The top list is rebuilt first, so nodesKnown_ is true whenever allKnown_ is set.
    ShapeNodeList();
    pugi::xml_node tree = SpTree();
    allNodes_.clear();
    positions_.clear();
    CollectShapes(tree, 0, allNodes_); // the slide's own shapes lie at depth 0
    for (size_t i = 0; i < allNodes_.size(); ++i)
        positions_.emplace(allNodes_[i].internal_object(), int(i) + 1);
    allKnown_ = true;
    return allNodes_;
}

int SlideImpl::PositionOf(pugi::xml_node node) const
{
    AllShapeNodes();
    const auto it = positions_.find(node.internal_object());
    return it == positions_.end() ? 0 : it->second;
}

std::shared_ptr<ShapeImpl> SlideImpl::ShapeFor(pugi::xml_node node)
{
    // operator[] adds an empty entry for a new element; an entry whose shape expired is filled
    // again. So an element has at most one live ShapeImpl.
    auto& weak = shapes_[node.internal_object()];
    if (auto existing = weak.lock())
        return existing;
    auto shape = std::make_shared<ShapeImpl>(weak_from_this(), node);
    weak = shape;
    return shape;
}

// Update modes live only in memory, keyed by element. Manual is the default and is never stored,
// because the setter erases it.
int SlideImpl::AutoUpdateOf(pugi::xml_node node) const
{
    const auto it = autoUpdate_.find(node.internal_object());
    return it == autoUpdate_.end() ? host::ppUpdateOptionManual : it->second;
}

void SlideImpl::SetAutoUpdateOf(pugi::xml_node node, int option)
{
    if (option == host::ppUpdateOptionManual)
        autoUpdate_.erase(node.internal_object());
    else
        autoUpdate_[node.internal_object()] = option;
}

// Finds the element at the same place in another document by counting element siblings only. A
// node that is the second element under the root, then the first element under that, gives path
// [0, 1]; it is walked in reverse. The result is null when the copy lacks an element at some
// level.
pugi::xml_node Twin(const pugi::xml_node& node, const pugi::xml_document& copy)
{
    // The place as the position among element siblings at each level, from the root down.
    std::vector<int> path;
    for (pugi::xml_node n = node; n && n.parent() && n.parent().type() != pugi::node_document; n = n.parent()) {
        int at = 0;
        for (pugi::xml_node c = n.previous_sibling(); c; c = c.previous_sibling())
            at += c.type() == pugi::node_element;
        path.push_back(at);
    }
    pugi::xml_node twin = Root(copy);
    for (auto at = path.rbegin(); at != path.rend() && twin; ++at) {
        pugi::xml_node c = twin.first_child();
        // skip counts down on element children only: an index of 0 stops at the first element.
        for (int skip = *at + 1; c; c = c.next_sibling())
            if (c.type() == pugi::node_element && --skip == 0)
                break;
        twin = c;
    }
    return twin;
}

std::shared_ptr<TagsImpl::Lookup> SlideImpl::TagsLookup(pugi::xml_node node)
{
    // One Lookup per element, shared by every Tags object made for it, so a cached lookup outlives
    // a single Tags object.
    auto& lookup = tagsLookups_[node.internal_object()];
    if (!lookup)
        lookup = std::make_shared<TagsImpl::Lookup>();
    return lookup;
}

void SlideImpl::ForgetShape(pugi::xml_node node)
{
    // All state kept for the element goes. A live ShapeImpl is marked deleted so its later calls
    // fail instead of reaching a node that is gone.
    autoUpdate_.erase(node.internal_object());
    tagsLookups_.erase(node.internal_object());
    auto it = shapes_.find(node.internal_object());
    if (it == shapes_.end())
        return;
    if (auto s = it->second.lock())
        s->MarkDeleted();
    shapes_.erase(it);
}

void SlideImpl::MarkDeleted()
{
    // After this Pres() throws, so every later call on the slide, its shapes or its transition
    // fails.
    deleted_ = true;
    nodesKnown_ = allKnown_ = false;
    nodes_.clear();
    allNodes_.clear();
    positions_.clear();
    for (auto& [node, weak] : shapes_)
        if (auto s = weak.lock())
            s->MarkDeleted();
    shapes_.clear();
    autoUpdate_.clear();
    tagsLookups_.clear();
}

int SlideImpl::NextShapeId() const
{
    // Returns one more than the largest cNvPr id in the whole part, never less than 2; a missing
    // id reads as 0. Ids 2, 5 and 3 give 6.
    unsigned maxId = 1;
    for (pugi::xml_node n : Descendants(Root(Doc()), "cNvPr"))
        maxId = std::max(maxId, n.attribute("id").as_uint());
    return int(maxId + 1);
}

int SlideImpl::SlideIndex() const { return Pres()->IndexOf(this); }

std::shared_ptr<host::Shapes> SlideImpl::Shapes()
{
    // Called for its check, so a deleted slide throws before a collection is made.
    Pres();
    return std::make_shared<ShapesImpl>(weak_from_this());
}

std::shared_ptr<host::Tags> SlideImpl::Tags()
{
    auto pres = Pres();
    auto self = shared_from_this(); // the tags keep their slide
    return std::make_shared<TagsImpl>(
        pres, part_,
        [self]() {
            // cSld is looked up on each call, so the tags follow the slide's current document.
            auto s = self;
            pugi::xml_node cSld = Child(Root(s->Doc()), "cSld");
            if (!cSld)
                HostError(QStringLiteral("Tags"), QStringLiteral("The slide has no common slide data."));
            return cSld;
        },
        ownTags_);
}

std::shared_ptr<host::SlideShowTransition> SlideImpl::SlideShowTransition()
{
    Pres();
    return std::make_shared<TransitionImpl>(weak_from_this());
}

std::shared_ptr<host::Presentation> SlideImpl::Parent() { return Pres(); }

// Copies the slide part and the parts the callback selects, and inserts the copy after this slide.
// It then carries over what the file does not hold: the advance-time memo, update modes and open
// temporary changes.
std::shared_ptr<host::Slide> SlideImpl::Duplicate()
{
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    // Notes belong to one slide; tags and charts are the copy's own (the copies of a chart are filled
    // with different data), and so is a chart's workbook; everything else is shared.
    const QString newPart = pkg.CopyPartTree(
        part_, QStringLiteral("ppt/slides/slide%1.xml"), QLatin1String(ctype::Slide),
        [&](const QString& source, const Rel& rel) {
            using Copy = Package::PartCopy;
            if (rel.type == QLatin1String(reltype::NotesSlide))
                return Copy{Copy::Drop, {}, {}};
            // A default PartCopy keeps the relationship pointing at the same target.
            if (rel.external)
                return Copy{};
            if (rel.type == QLatin1String(reltype::Tags))
                return Copy{Copy::Copy, QStringLiteral("ppt/tags/tag%1.xml"), QLatin1String(ctype::Tags)};
            const QString target = Package::ResolveTarget(source, rel.target);
            if (rel.type == QLatin1String(reltype::Chart)) {
                // FlushChart is called on the chart's part before that part is copied.
                pres->FlushChart(target);
                return Copy{Copy::Copy, QStringLiteral("ppt/charts/chart%1.xml"), QLatin1String(ctype::Chart)};
            }
            // Only a workbook related from another part than the slide itself, such as a chart, is
            // copied; it keeps its extension. A target ending ".xlsx" gives
            // ".../Microsoft_Excel_Worksheet%1.xlsx".
            if (rel.type == QLatin1String(reltype::Package) && source != part_)
                return Copy{Copy::Copy,
                            QStringLiteral("ppt/embeddings/Microsoft_Excel_Worksheet%1.") + target.section(QLatin1Char('.'), -1),
                            QString()};
            return Copy{};
        });
    // The copy's entry goes right after this slide's, in the slide list and its sections.
    auto copy = pres->InsertSlidePart(newPart, SlideIndex(), this);
    copy->advanceTimeMemo = advanceTimeMemo;
    // What the file does not hold goes with the copy: update modes, and the temporary changes open now.
    if (!autoUpdate_.empty()) {
        // Looked for among the elements of the shape tree, which are all live.
        const pugi::xml_document& copyDoc = copy->Doc();
        std::vector<pugi::xml_node> stack{SpTree()};
        while (!stack.empty()) {
            pugi::xml_node node = stack.back();
            stack.pop_back();
            // Twin finds each moded element by its position in the copy's document, which was
            // copied from this part.
            if (const int mode = AutoUpdateOf(node); mode != host::ppUpdateOptionManual)
                if (pugi::xml_node twin = Twin(node, copyDoc))
                    copy->SetAutoUpdateOf(twin, mode);
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element)
                    stack.push_back(c);
        }
    }
    pres->KeepTemporaryChangesOfCopy(*this, copy);
    return copy;
}

void SlideImpl::Delete()
{
    auto pres = Pres();
    // Deleting the last slide while a show runs exits the show first.
    if (auto show = pres->Show(); show && show->Running() && pres->SlideList().size() == 1)
        show->Exit();
    pres->RemoveSlide(this);
    // This comes after RemoveSlide, since once deleted_ is set Pres() throws.
    MarkDeleted();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<SlideImpl> ShapesImpl::Slide() const
{
    auto s = slide_.lock();
    if (!s)
        HostError(QStringLiteral("Shapes"), QStringLiteral("The slide has been deleted."));
    s->Pres();
    return s;
}

// Counts top-level shapes only; members of groups are not counted.
int ShapesImpl::Count() const { return int(Slide()->ShapeNodeList().size()); }

std::shared_ptr<host::Shape> ShapesImpl::Item(int index)
{
    auto slide = Slide();
    const std::vector<pugi::xml_node>& nodes = slide->ShapeNodeList();
    // 1-based: index 1 is nodes[0]. CheckIndex throws SubscriptOutOfRange for an index outside 1
    // to count.
    CheckIndex(index, int(nodes.size()), QStringLiteral("Shapes.Item"), QStringLiteral("Shape %1 does not exist."));
    return slide->ShapeFor(nodes[size_t(index - 1)]);
}

} // namespace pptx
