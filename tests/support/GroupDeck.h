#pragma once
// Groups in decks for tests, made the way presentation programs write them: the host offers no
// grouping command, so the shapes' elements are moved into a new p:grpSp at the place of the first
// one. Header-only: its users link kg_pptx.
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace testsupport {

// Groups shapes that lie side by side (on the slide, or in one group) into a new group named
// `name`, returned. The group's child space is its frame made `scale` times larger, as after a
// group was resized, so that its members' markup differs from where they are drawn; the members
// keep their place on the slide.
inline std::shared_ptr<host::Shape> GroupShapes(const std::vector<std::shared_ptr<host::Shape>>& shapes, const QString& name,
                                                double scale = 1.0)
{
    std::vector<pugi::xml_node> nodes;
    for (const auto& shape : shapes)
        nodes.push_back(dynamic_cast<pptx::ShapeImpl&>(*shape).Node());
    auto slide = dynamic_cast<pptx::ShapeImpl&>(*shapes.front()).Slide();
    // The frame around the shapes, in the space they are in.
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    for (pugi::xml_node n : nodes) {
        pugi::xml_node c = pptx::ContentOf(n);
        pugi::xml_node x = pptx::Is(c, "graphicFrame") ? pptx::Child(c, "xfrm")
                           : pptx::Is(c, "grpSp")      ? pptx::Child(pptx::Child(c, "grpSpPr"), "xfrm")
                                                       : pptx::Child(pptx::Child(c, "spPr"), "xfrm");
        const long long x0 = pptx::Child(x, "off").attribute("x").as_llong();
        const long long y0 = pptx::Child(x, "off").attribute("y").as_llong();
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x0 + pptx::Child(x, "ext").attribute("cx").as_llong());
        bottom = std::max(bottom, y0 + pptx::Child(x, "ext").attribute("cy").as_llong());
    }
    pugi::xml_node parent = nodes.front().parent();
    pugi::xml_node group = parent.insert_child_before("p:grpSp", nodes.front());
    pugi::xml_node nv = group.append_child("p:nvGrpSpPr");
    pugi::xml_node cNvPr = nv.append_child("p:cNvPr");
    cNvPr.append_attribute("id") = slide->NextShapeId();
    cNvPr.append_attribute("name") = name.toUtf8().constData();
    nv.append_child("p:cNvGrpSpPr");
    nv.append_child("p:nvPr");
    pugi::xml_node xfrm = group.append_child("p:grpSpPr").append_child("a:xfrm");
    // Drawn where the shapes were: the child space is the frame scaled about its top left corner.
    auto point = [&](const char* element, const char* a, long long va, const char* b, long long vb) {
        pugi::xml_node e = xfrm.append_child(element);
        e.append_attribute(a) = va;
        e.append_attribute(b) = vb;
    };
    point("a:off", "x", left, "y", top);
    point("a:ext", "cx", right - left, "cy", bottom - top);
    point("a:chOff", "x", left, "y", top);
    point("a:chExt", "cx", static_cast<long long>((right - left) * scale), "cy", static_cast<long long>((bottom - top) * scale));
    for (pugi::xml_node n : nodes) {
        group.append_move(n);
        if (scale == 1.0)
            continue;
        // The member's markup in the scaled child space, so that it is drawn where it was.
        pugi::xml_node c = pptx::ContentOf(n);
        pugi::xml_node x = pptx::Is(c, "graphicFrame") ? pptx::Child(c, "xfrm")
                           : pptx::Is(c, "grpSp")      ? pptx::Child(pptx::Child(c, "grpSpPr"), "xfrm")
                                                       : pptx::Child(pptx::Child(c, "spPr"), "xfrm");
        pugi::xml_node off = pptx::Child(x, "off"), ext = pptx::Child(x, "ext");
        off.attribute("x") = static_cast<long long>(left + (off.attribute("x").as_llong() - left) * scale);
        off.attribute("y") = static_cast<long long>(top + (off.attribute("y").as_llong() - top) * scale);
        ext.attribute("cx") = static_cast<long long>(ext.attribute("cx").as_llong() * scale);
        ext.attribute("cy") = static_cast<long long>(ext.attribute("cy").as_llong() * scale);
    }
    slide->Changed();
    return slide->ShapeFor(group);
}

} // namespace testsupport
