// Temporary changes of shape texts and visibility. A text change sets the paragraphs it replaces
// aside in their own document, in an element after the root that is never written (`Serialize` leaves
// it out), instead of copying them; a text written into the run of a plain paragraph notes the text
// it replaces; a visibility change notes the hidden mark it replaces. The end takes the changes
// back, latest first: the new paragraphs go and the ones set aside move back, the texts noted are
// written back, so the slides hold again the very markup they held at the beginning. A save in
// between writes the changed slides.
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace pptx {

struct PresentationImpl::Temporary {
    // Where one document keeps what the text changes set aside.
    struct Aside {
        QString part;
        pugi::xml_document* doc = nullptr;
        pugi::xml_node node; // a child of the document, after its root
    };
    using Marks = std::vector<std::pair<bool, std::optional<std::string>>>;
    struct Change {
        enum Kind : unsigned char { Paragraphs, RunText, Visibility };
        std::shared_ptr<ShapeImpl> shape;
        Kind kind = Paragraphs;
        // Paragraphs: there was no text body before it.
        bool madeBody = false;
        // Paragraphs, RunText: the aside of the slide's document (its life tells whether the nodes
        // below are still there).
        std::uint32_t aside = 0;
        // Paragraphs: the paragraphs it replaced are the children of `held`, below the aside.
        // RunText: the text node written, and the text it held before.
        pugi::xml_node held;
        std::string text;
        // Visibility: each element's hidden mark before it (nullopt: none), and whether the element
        // was there at all.
        std::unique_ptr<Marks> marks;
    };
    std::vector<Aside> asides;
    std::unordered_map<const pugi::xml_document*, size_t> asideOf;
    // A fill's save records one change for each linked text of the deck: kept in blocks, which grow
    // without a copy of what they hold.
    std::deque<Change> changes;
    // The aside of a part's document, made on first use; a new "held" element in it for one change.
    size_t AsideOf(Package& pkg, const QString& part)
    {
        pugi::xml_document* doc = &pkg.Xml(part);
        auto [at, made] = asideOf.try_emplace(doc, asides.size());
        if (made)
            asides.push_back({part, doc, doc->append_child(kSetAside)});
        return at->second;
    }
    pugi::xml_node Held(size_t aside) { return asides[aside].node.append_child("held"); }
    bool savedAtBegin = true;
    bool wrote = false;
    int depth = 1;
};

void PresentationImpl::BeginTemporaryChanges()
{
    if (temporary_) {
        ++temporary_->depth;
        return;
    }
    temporary_ = std::make_shared<Temporary>();
    temporary_->savedAtBegin = saved_;
}

void PresentationImpl::KeepMarks(const std::shared_ptr<ShapeImpl>& shape)
{
    Temporary::Change change;
    change.shape = shape;
    change.kind = Temporary::Change::Visibility;
    change.marks = std::make_unique<Temporary::Marks>();
    for (pugi::xml_node element : shape->VisibilityElements()) {
        const pugi::xml_attribute hidden = element.attribute("hidden");
        change.marks->push_back({bool(element), hidden ? std::optional<std::string>(hidden.value()) : std::nullopt});
    }
    temporary_->changes.push_back(std::move(change));
}

pugi::xml_node PresentationImpl::SetAsideBeforeTextChange(const std::shared_ptr<ShapeImpl>& shape, pugi::xml_node body)
{
    if (!temporary_)
        return {};
    Temporary::Change change;
    change.shape = shape;
    change.aside = std::uint32_t(temporary_->AsideOf(*pkg_, shape->Slide()->Part()));
    change.held = temporary_->Held(change.aside);
    change.madeBody = !body;
    temporary_->changes.push_back(std::move(change));
    return temporary_->changes.back().held;
}

void PresentationImpl::KeepTextBeforeChange(const std::shared_ptr<ShapeImpl>& shape, pugi::xml_node text)
{
    if (!temporary_)
        return;
    Temporary::Change change;
    change.shape = shape;
    change.kind = Temporary::Change::RunText;
    change.aside = std::uint32_t(temporary_->AsideOf(*pkg_, shape->Slide()->Part()));
    change.held = text;
    change.text = text.value();
    temporary_->changes.push_back(std::move(change));
}

void PresentationImpl::KeepTemporaryChangesOfCopy(const SlideImpl& original, const std::shared_ptr<SlideImpl>& copy)
{
    if (!temporary_)
        return;
    const pugi::xml_document& copyDoc = copy->Doc();
    // By index: the copy's changes are added to the same list.
    for (size_t i = 0, n = temporary_->changes.size(); i < n; ++i) {
        const Temporary::Change& change = temporary_->changes[i];
        pugi::xml_node twin;
        try {
            if (change.shape->Slide().get() != &original)
                continue;
            twin = Twin(change.shape->Node(), copyDoc);
        } catch (const vb::VbError&) {
            continue; // a shape deleted in between has nothing to take back
        }
        if (!twin)
            continue;
        Temporary::Change same;
        same.shape = copy->ShapeFor(twin);
        same.kind = change.kind;
        same.madeBody = change.madeBody;
        same.text = change.text;
        if (change.marks)
            same.marks = std::make_unique<Temporary::Marks>(*change.marks);
        if (change.kind == Temporary::Change::Paragraphs) {
            same.aside = std::uint32_t(temporary_->AsideOf(*pkg_, copy->Part()));
            same.held = temporary_->Held(same.aside);
            for (pugi::xml_node p = change.held.first_child(); p; p = p.next_sibling())
                same.held.append_copy(p);
        } else if (change.kind == Temporary::Change::RunText) {
            // The copy's paragraph is the one written: its text node is at the same place.
            same.held = PlainRunText(Child(same.shape->Content(), "txBody"));
            if (!same.held)
                continue;
            same.aside = std::uint32_t(temporary_->AsideOf(*pkg_, copy->Part()));
        }
        temporary_->changes.push_back(std::move(same));
    }
}

void PresentationImpl::EndTemporaryChanges()
{
    if (!temporary_ || --temporary_->depth > 0)
        return;
    const std::shared_ptr<Temporary> temporary = std::move(temporary_);
    const bool savedNow = saved_;
    // An aside whose document was replaced or dropped meanwhile (its part written anew or removed)
    // has nothing to take back, and its nodes are gone with the document.
    std::vector<bool> live;
    for (const Temporary::Aside& aside : temporary->asides) {
        bool found = false;
        if (pkg_->Parsed(aside.part) && &pkg_->Xml(aside.part) == aside.doc)
            for (pugi::xml_node c = aside.doc->first_child(); c && !found; c = c.next_sibling())
                found = c == aside.node;
        live.push_back(found);
    }
    // A shape deleted in between, or a presentation closed, has nothing to take back.
    vb::Steps s;
    for (auto change = temporary->changes.rbegin(); change != temporary->changes.rend(); ++change)
        s([&] {
            if (change->kind == Temporary::Change::RunText) {
                // Unless the text node left the shape's body meanwhile (found from the body down:
                // a node that left may be gone).
                if (!live[change->aside])
                    return;
                pugi::xml_node body = Child(change->shape->Content(), "txBody");
                if (!body || PlainRunText(body) != change->held)
                    return;
                change->held.set_value(change->text.c_str());
                change->shape->ChangedWithin();
                return;
            }
            if (change->kind == Temporary::Change::Paragraphs) {
                if (!live[change->aside])
                    return;
                pugi::xml_node body = Child(change->shape->Content(), "txBody");
                if (!body)
                    return;
                if (change->madeBody) {
                    body.parent().remove_child(body);
                } else {
                    const std::vector<pugi::xml_node> now = Children(body, "p");
                    pugi::xml_node anchor = now.empty() ? Child(body, "extLst") : now.front();
                    while (pugi::xml_node p = change->held.first_child())
                        anchor ? body.insert_move_before(p, anchor) : body.append_move(p);
                    for (pugi::xml_node p : now)
                        body.remove_child(p);
                }
                // Inside what the change announced: the text body, or the shape that had none.
                change->shape->ChangedWithin();
                return;
            }
            const std::vector<pugi::xml_node> current = change->shape->VisibilityElements();
            if (current.size() != change->marks->size())
                return;
            for (size_t i = 0; i < current.size(); ++i) {
                const auto& [was, mark] = (*change->marks)[i];
                pugi::xml_node now = current[i];
                if (!now || !was)
                    continue;
                if (mark)
                    (now.attribute("hidden") ? now.attribute("hidden") : now.append_attribute("hidden")) = mark->c_str();
                else
                    now.remove_attribute("hidden");
            }
            change->shape->ChangedWithin();
        });
    for (size_t i = 0; i < temporary->asides.size(); ++i)
        if (live[i])
            temporary->asides[i].doc->remove_child(temporary->asides[i].node);
    saved_ = temporary->wrote ? savedNow : temporary->savedAtBegin;
}

void PresentationImpl::NoteSavedWhileTemporary()
{
    if (temporary_)
        temporary_->wrote = true;
}

} // namespace pptx
