// The host interfaces are abstract; their implementation over .pptx files is in platform/pptx.
// What is written here is built on the interfaces alone: the one walk into groups.
#include "platform/host/Application.h"

namespace host {

namespace {
void CollectMembers(Shape& group, int depth, std::vector<std::shared_ptr<Shape>>& out)
{
    const auto items = group.GroupItems();
    const int count = items->Count();
    for (int i = 1; i <= count; ++i) {
        auto member = items->Item(i);
        out.push_back(member);
        if (member->IsGroup() && depth < kMaxGroupDepth)
            CollectMembers(*member, depth + 1, out);
    }
}
} // namespace

std::vector<std::shared_ptr<Shape>> GroupMembers(Shape& shape)
{
    std::vector<std::shared_ptr<Shape>> members;
    if (shape.IsGroup())
        CollectMembers(shape, 1, members);
    return members;
}

std::vector<std::shared_ptr<Shape>> AllShapes(Shapes& shapes)
{
    std::vector<std::shared_ptr<Shape>> all;
    const int count = shapes.Count();
    for (int i = 1; i <= count; ++i) {
        auto shape = shapes.Item(i);
        all.push_back(shape);
        for (auto& member : GroupMembers(*shape))
            all.push_back(std::move(member));
    }
    return all;
}

} // namespace host
