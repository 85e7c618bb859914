/*
 * Finds shapes on a slide by z-order position or through a selection, and answers questions from
 * tags and shape types: whether the version tag exists, whether a slide scrolls a connection, and
 * which property kind a selection suits. It also repoints a linked file. The queries and the
 * relinking run their work through vb::Steps and return false or NotUsable when it fails.
 */
#include "model/modShapeFunctions.h"

#include "connections/modPaths.h"
#include "model/TagWalks.h"
#include "model/clsSlide.h"
#include "model/clsshape.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <algorithm>

namespace grenlow {

std::shared_ptr<host::Shape> ShapeAtPosition(host::Slide& slide, int position)
{
    const auto shapes = slide.Shapes();
    const int count = shapes->Count();
    // Without a group before it, a shape's position is its index.
    if (position >= 1 && position <= count) {
        auto shape = shapes->Item(position);
        if (shape->ZOrderPosition() == position)
            return shape;
    }
    // Else inside the last group that begins before it.
    for (int i = std::min(position, count); i >= 1; --i) {
        auto shape = shapes->Item(i);
        const int at = shape->ZOrderPosition();
        if (at == position)
            return shape;
        if (at > position)
            continue;
        for (const auto& member : host::GroupMembers(*shape))
            if (member->ZOrderPosition() == position)
                return member;
        break;
    }
    // This is also reached for a position below 1, where the loop never runs.
    throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("Shapes"),
                      QStringLiteral("Shape %1 does not exist.").arg(position));
}

std::vector<std::shared_ptr<host::Shape>> SelectedShapes(host::ShapeRange& range)
{
    std::vector<std::shared_ptr<host::Shape>> out;
    const int count = range.Count();
    for (int i = 1; i <= count; ++i) {
        auto shape = range.Item(i);
        if (shape->Type() != host::msoGroup) {
            out.push_back(shape);
            continue;
        }
        for (auto& member : host::GroupMembers(*shape))
            if (member->Type() != host::msoGroup)
                out.push_back(member);
    }
    return out;
}

bool HasVersionTag(const std::shared_ptr<host::Presentation>& presentation)
{
    vb::Steps s;
    // FindLastTag's result is tested only for presence; a missing presentation gives false without
    // a host call.
    return s.If([&] { return presentation && FindLastTag(*presentation->Tags(), tagkey::Version); });
}

bool SlideScrollEnabled(const std::shared_ptr<host::Slide>& slide, const QString& connectionNumber)
{
    vb::Steps s;
    return s.If([&] {
        if (!slide)
            return false;
        // A fresh clsSlide is filled from every scroll-step tag on each call. One malformed tag,
        // or a connection number past 999, makes the answer false for every connection.
        clsSlide settings;
        for (const TagEntry& tag : TagsWithKey(*slide->Tags(), tagkey::ScrollStep))
            settings.AddScrollInfo(TagSuffix(tag.name, tagkey::ScrollStep), tag.value);
        return settings.ScrollEnabled(connectionNumber);
    });
}

SelectionKind GetSelectionKind(const std::shared_ptr<host::Selection>& selection)
{
    vb::Steps s;
    return s.Value([&]() -> SelectionKind {
        if (!selection || selection->Type() == host::ppSelectionNone)
            return SelectionKind::NotUsable;
        // A selected group stands for the shapes inside it.
        const std::vector<std::shared_ptr<host::Shape>> shapes = SelectedShapes(*selection->ShapeRange());
        if (shapes.empty())
            return SelectionKind::NotUsable;
        int clocks = 0, texts = 0, objects = 0, graphs = 0, frames = 0, links = 0, charts = 0;
        for (const std::shared_ptr<host::Shape>& shape : shapes) {
            // With nothing pending, SourceType is the kind read from the shape's tags. An
            // unreadable tag makes SetShapeItem throw, which ends the walk with NotUsable.
            clsshape wrapper;
            wrapper.SetShapeItem(shape);
            switch (wrapper.SourceType()) {
            case LinkKind::Clock: ++clocks; break;
            case LinkKind::TextField: ++texts; break;
            case LinkKind::DataObject: ++objects; break;
            case LinkKind::Graph: ++graphs; break;
            case LinkKind::None: {
                const int type = shape->Type();
                // For unlinked shapes a text frame takes precedence over the type. An embedded OLE
                // object that is no chart is skipped without counting, and any other type rejects
                // the whole selection.
                if (shape->HasTextFrame())
                    ++frames;
                else if (type == host::msoLinkedPicture || type == host::msoLinkedOLEObject || type == host::msoMedia)
                    ++links;
                else if (type == host::msoEmbeddedOLEObject) {
                    if (shape->OLEFormat()->ProgID().startsWith(QStringLiteral("MSGraph.Chart")))
                        ++charts;
                } else
                    return SelectionKind::NotUsable;
                break;
            }
            default:
                return SelectionKind::NotUsable;
            }
        }
        // Linked shapes decide alone, and unlinked ones count only when none is linked. Two clocks
        // and a text field give ClocksAndTextFields; a clock and a graph give NotUsable; a data
        // object with a text frame gives DataObjects.
        const bool linked = clocks + texts + objects + graphs > 0;
        if (linked) {
            if (objects == 0 && graphs == 0) {
                if (clocks > 0 && texts == 0) return SelectionKind::Clocks;
                if (clocks == 0 && texts > 0) return SelectionKind::TextFields;
                return SelectionKind::ClocksAndTextFields;
            }
            if (clocks == 0 && texts == 0 && graphs == 0) return SelectionKind::DataObjects;
            if (clocks == 0 && texts == 0 && objects == 0) return SelectionKind::Graphs;
            return SelectionKind::NotUsable;
        }
        if (frames > 0 && links == 0 && charts == 0) return SelectionKind::ClocksAndTextFields;
        if (frames == 0 && links > 0 && charts == 0) return SelectionKind::DataObjects;
        if (frames == 0 && links == 0 && charts > 0) return SelectionKind::Graphs;
        // This is also reached when every shape was a skipped embedded object, since all counts
        // are then 0.
        return SelectionKind::NotUsable;
    }, SelectionKind::NotUsable);
}

namespace {
void HideShape(host::Shape& shape)
{
    // Writes only when the shape is visible, so an already hidden shape gets no host call.
    if (shape.Visible())
        shape.SetVisible(false);
}
} // namespace

bool SetLinkedObjectSource(const std::shared_ptr<host::Presentation>& presentation,
                           const QString& basePresentationName, double slideIndex, double shapeIndex,
                           const QString& value, bool hideOnFailure, bool deferUpdate)
{
    // Declared outside the step so the failure handling below can still hide the shape once it was
    // found.
    std::shared_ptr<host::Shape> shape;
    vb::Steps s;
    const bool deferred = s.Value([&]() -> bool {
        if (!presentation)
            return false;
        const std::shared_ptr<host::Slide> slide = presentation->Slides()->Item(vb::CLng(QVariant(slideIndex)));
        shape = ShapeAtPosition(*slide, vb::CLng(QVariant(shapeIndex)));
        const int type = shape->Type();
        if (type != host::msoLinkedPicture && type != host::msoLinkedOLEObject && type != host::msoMedia)
            return false;
        const QString path = ResolveDataPath(value, basePresentationName);
        if (path.isEmpty()) {
            HideShape(*shape);
            return false;
        }
        const QString file = LocalFilePath(path);
        // Only absolute paths longer than two characters are checked for existence; a relative one
        // is set as the link source unchecked.
        if (path.size() > 2 && IsAbsolutePath(path)) {
            // A file of length 0 is still a file; only a missing one hides the shape.
            if (!QFileInfo(file).isFile()) {
                HideShape(*shape);
                return false;
            }
        }
        shape->LinkFormat()->SetSourceFullName(file);
        if (deferUpdate)
            return true;
        if (type != host::msoMedia) {
            try {
                shape->LinkFormat()->Update();
            } catch (const vb::VbError& e) {
                // A file the host will not take as a picture counts as a missing one.
                if (e.Number() != vb::err::FileNotFound)
                    throw;
                HideShape(*shape);
            }
        }
        return false;
    }, false);
    // shape is non-null only when ShapeAtPosition succeeded, so a failure in reaching the slide or
    // shape hides nothing. An update error other than FileNotFound ends up here.
    if (s.HasFailed() && shape && hideOnFailure && !deferUpdate)
        s([&] { HideShape(*shape); });
    return deferred;
}

} // namespace grenlow
