// Temporary changes of shape texts and visibility. A text change sets the paragraphs it replaces
// aside in their own document, in an element after the root that is never written (`Serialize` leaves
// it out), instead of copying them; a visibility change notes the hidden mark it replaces. The end
// takes the changes back, latest first: the new paragraphs go and the ones set aside move back, so
// the slides hold again the very markup they held at the beginning without a copy of any of it.
// A save in between writes the changed slides.
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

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
    struct Change {
        std::shared_ptr<ShapeImpl> shape;
        bool text = false;
        // A text change: the paragraphs it replaced (children of `held`, below an aside), or no
        // text body before it (`madeBody`).
        size_t aside = 0;
        pugi::xml_node held;
        bool madeBody = false;
        // A visibility change: each element's hidden mark before it (nullopt: none), and whether
        // the element was there at all.
        std::vector<std::pair<bool, std::optional<std::string>>> marks;
    };
    std::vector<Aside> asides;
    std::unordered_map<const pugi::xml_document*, size_t> asideOf;
    std::vector<Change> changes;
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
    Temporary::Change change{shape, false, 0, {}, false, {}};
    for (pugi::xml_node element : shape->VisibilityElements()) {
        const pugi::xml_attribute hidden = element.attribute("hidden");
        change.marks.push_back({bool(element), hidden ? std::optional<std::string>(hidden.value()) : std::nullopt});
    }
    temporary_->changes.push_back(std::move(change));
}

pugi::xml_node PresentationImpl::SetAsideBeforeTextChange(const std::shared_ptr<ShapeImpl>& shape, pugi::xml_node body)
{
    if (!temporary_)
        return {};
    const size_t index = temporary_->AsideOf(*pkg_, shape->Slide()->Part());
    Temporary::Change change{shape, true, index, temporary_->Held(index), !body, {}};
    temporary_->changes.push_back(std::move(change));
    return temporary_->changes.back().held;
}

void PresentationImpl::KeepTemporaryChangesOfCopy(const SlideImpl& original, const std::shared_ptr<SlideImpl>& copy)
{
    if (!temporary_)
        return;
    const pugi::xml_document& copyDoc = copy->Doc();
    // By index: the copy's changes are added to the same list.
    for (size_t i = 0, n = temporary_->changes.size(); i < n; ++i) {
        const Temporary::Change change = temporary_->changes[i];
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
        Temporary::Change same = change;
        same.shape = copy->ShapeFor(twin);
        if (change.text) {
            same.aside = temporary_->AsideOf(*pkg_, copy->Part());
            same.held = temporary_->Held(same.aside);
            for (pugi::xml_node p = change.held.first_child(); p; p = p.next_sibling())
                same.held.append_copy(p);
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
            if (change->text) {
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
            if (current.size() != change->marks.size())
                return;
            for (size_t i = 0; i < current.size(); ++i) {
                const auto& [was, mark] = change->marks[i];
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
