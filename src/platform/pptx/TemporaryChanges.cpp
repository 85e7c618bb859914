// Temporary changes of shape texts and visibility: each change made while they are recorded first
// keeps a copy of the element it replaces; the end puts the copies back, latest first, so the slides
// hold again the very markup they held at the beginning. A save in between writes the changed slides.
#include "platform/pptx/Model.h"
#include "platform/vb/Steps.h"

namespace pptx {

struct PresentationImpl::Temporary {
    struct Change {
        std::shared_ptr<ShapeImpl> shape;
        bool text = false;
        std::vector<pugi::xml_node> kept; // copies in `store`, beside the shape's replaced elements
    };
    pugi::xml_document store; // one document for every copy
    std::vector<Change> changes;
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

void PresentationImpl::Keep(const std::shared_ptr<ShapeImpl>& shape, bool text)
{
    Temporary::Change change{shape, text, {}};
    for (pugi::xml_node element : shape->ReplacedElements(text)) {
        pugi::xml_node kept;
        if (text && element) {
            kept = temporary_->store.append_copy(element);
        } else if (element) {
            // Only the mark is taken back: the element keeps whatever else changed meanwhile.
            kept = temporary_->store.append_child("hidden");
            if (pugi::xml_attribute hidden = element.attribute("hidden"))
                kept.append_attribute("value") = hidden.value();
        }
        change.kept.push_back(kept);
    }
    temporary_->changes.push_back(std::move(change));
}

void PresentationImpl::EndTemporaryChanges()
{
    if (!temporary_ || --temporary_->depth > 0)
        return;
    const std::shared_ptr<Temporary> temporary = std::move(temporary_);
    const bool savedNow = saved_;
    // A shape deleted in between, or a presentation closed, has nothing to take back.
    vb::Steps s;
    for (auto change = temporary->changes.rbegin(); change != temporary->changes.rend(); ++change)
        s([&] {
            const std::vector<pugi::xml_node> current = change->shape->ReplacedElements(change->text);
            if (current.size() != change->kept.size())
                return;
            for (size_t i = 0; i < current.size(); ++i) {
                const pugi::xml_node kept = change->kept[i];
                pugi::xml_node now = current[i];
                if (!now || (!change->text && !kept))
                    continue;
                if (!change->text) {
                    if (pugi::xml_attribute value = kept.attribute("value"))
                        (now.attribute("hidden") ? now.attribute("hidden") : now.append_attribute("hidden")) =
                            value.value();
                    else
                        now.remove_attribute("hidden");
                    continue;
                }
                if (kept)
                    now.parent().insert_copy_before(kept, now);
                now.parent().remove_child(now);
            }
            change->shape->Changed();
        });
    saved_ = temporary->wrote ? savedNow : temporary->savedAtBegin;
}

void PresentationImpl::NoteSavedWhileTemporary()
{
    if (temporary_)
        temporary_->wrote = true;
}

} // namespace pptx
