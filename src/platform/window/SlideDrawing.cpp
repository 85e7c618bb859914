/*
 * Drawing starts from a Context that MakeContext builds: the slide's layout and master parts, its
 * theme, and an EMU-to-pixel transform fitting the slide onto the target. DrawSlide paints the
 * background, the master's and layout's non-placeholder shapes, then the slide's own; each node
 * goes through DrawNode, which picks the kind of shape, places its frame in pixels and sets
 * rotation and mirroring on the painter before DrawSp, DrawPic or DrawGraphicFrame paints it.
 * Groups give their children a copy of the context whose transform adds the group's own mapping.
 * Each drawn shape may be reported through the context's drawn list.
 */
#include "platform/window/SlideDrawing.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"
#include "platform/window/DrawingContext.h"

#include <QFileInfo>
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

// The walk over a slide: its background, the shapes of its master and layout behind its own, groups,
// shapes with their geometry, fill, line and text, pictures, tables, charts and embedded objects.
// Placeholders' inheritance, pictures, tables, colours and fills, text and charts are the other parts'
// (DrawingContext.h).
namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

QString RelTargetOfType(pptx::Package& pkg, const QString& part, const char* type)
{
    // The first internal relationship of that type wins; an empty string means none.
    for (const pptx::Rel& r : pkg.Rels(part))
        if (r.type == QLatin1String(type) && !r.external)
            return pptx::Package::ResolveTarget(part, r.target);
    return QString();
}

pugi::xml_node NonVisual(pugi::xml_node shape)
{
    // The first element whose local name starts with "nv" (nvSpPr, nvPicPr and the like); a null
    // node when there is none.
    for (pugi::xml_node c = shape.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !std::strncmp(pptx::LocalName(c.name()), "nv", 2))
            return c;
    return {};
}

QString NameOf(pugi::xml_node shape) { return AttrStr(Child(NonVisual(shape), "cNvPr"), "name"); }

pugi::xml_node PlaceholderOf(pugi::xml_node shape) { return Child(Child(NonVisual(shape), "nvPr"), "ph"); }

bool IsFlag(pugi::xml_node n, const char* attr)
{
    const QString v = AttrStr(n, attr);
    // Only "1" and "true" count; an absent attribute is false.
    return v == QLatin1String("1") || v == QLatin1String("true");
}

void Log(Context& ctx, const QString& name, const QRectF& frame, const QString& text, const char* kind)
{
    // Contexts for master and layout shapes carry no list, so only the slide's own shapes are
    // reported.
    if (ctx.drawn)
        ctx.drawn->push_back({name, frame, text, QString::fromLatin1(kind)});
}

QFont FontFor(const Context& ctx, double points, bool bold, bool italic, bool underline, const QString& family)
{
    // Theme font references (names starting with '+') and empty names fall back to a generic
    // family.
    QFont font(family.isEmpty() || family.startsWith(u'+') ? QStringLiteral("Sans Serif") : family);
    const double px = std::max(points * ctx.pxPerPoint, 0.5);
    const int dpi = ctx.device ? ctx.device->logicalDpiY() : 96;
    // Points scale to pixels at the slide's zoom, then back to points at the device's DPI: 18 pt
    // at 2 px per point is 36 px, which at 96 dpi is a 27 pt font. Without a device 96 dpi is
    // assumed.
    font.setPointSizeF(px * 72.0 / dpi);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// A grey box with a cross and a label, clipped to the frame, stands for content that cannot be
// shown.
void DrawMissing(QPainter& painter, const QRectF& frame, const QString& label)
{
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.fillRect(frame, QColor(235, 235, 235));
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(frame.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, label);
    painter.restore();
}

// The frame of an element in the EMU of its parent's space.
QRectF XfrmRect(pugi::xml_node xfrm)
{
    pugi::xml_node off = Child(xfrm, "off");
    pugi::xml_node ext = Child(xfrm, "ext");
    // Missing attributes read as 0, so an element without a frame gives an empty rect at the
    // origin.
    return QRectF(off.attribute("x").as_double(), off.attribute("y").as_double(), ext.attribute("cx").as_double(),
                  ext.attribute("cy").as_double());
}

pugi::xml_node XfrmOf(pugi::xml_node shape)
{
    if (Is(shape, "graphicFrame"))
        return Child(shape, "xfrm");
    if (Is(shape, "grpSp"))
        return Child(Child(shape, "grpSpPr"), "xfrm");
    return Child(Child(shape, "spPr"), "xfrm");
}

QRectF FrameEmu(const Context& ctx, pugi::xml_node shape)
{
    pugi::xml_node xfrm = XfrmOf(shape);
    if (xfrm && Child(xfrm, "ext"))
        return XfrmRect(xfrm);
    // A placeholder without a frame of its own takes its layout's (or master's).
    const Inherited inh = InheritedOf(ctx, shape);
    // The layout is tried before the master; an empty rect results when neither has a sized frame.
    for (pugi::xml_node from : {inh.layout, inh.master})
        if (pugi::xml_node x = XfrmOf(from); x && Child(x, "ext"))
            return XfrmRect(x);
    return {};
}

bool Hidden(pugi::xml_node shape)
{
    const QString h = AttrStr(Child(NonVisual(shape), "cNvPr"), "hidden");
    return h == QLatin1String("1") || h == QLatin1String("true");
}

// The size of a shape's own space (EMU), for its geometry's guides.
QSizeF GeometrySize(pugi::xml_node shape, const QRectF& frame, const Context& ctx)
{
    // A placeholder whose frame is inherited has no own xfrm and gets a zero size here, so its
    // size is worked back from the pixel frame.
    const QRectF emu = XfrmRect(XfrmOf(shape));
    if (emu.width() > 0 || emu.height() > 0)
        return emu.size();
    return QSizeF(frame.width() / ctx.pxPerPoint * kEmuPerPoint, frame.height() / ctx.pxPerPoint * kEmuPerPoint);
}

// Maps a geometry's space onto a frame in pixels.
QTransform GeometryToFrame(const QSizeF& size, const QRectF& frame)
{
    // A zero size gives a zero scale on that axis rather than a division by zero, collapsing the
    // outline.
    const double sx = size.width() > 0 ? frame.width() / size.width() : 0;
    const double sy = size.height() > 0 ? frame.height() / size.height() : 0;
    return QTransform(sx, 0, 0, sy, frame.left(), frame.top());
}

// A shape drawn from its geometry: each path filled and stroked as it says, then its text. A mirrored
// shape mirrors its outline, not its text; one mirrored upside down turns its text over.
void DrawSp(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    pugi::xml_node spPr = Child(shape, "spPr");
    const bool connector = Is(shape, "cxnSp");
    const QSizeF size = GeometrySize(shape, frame, ctx);
    const Outline outline = OutlineOf(spPr, size.width(), size.height());
    pugi::xml_node xfrm = XfrmOf(shape);
    const bool flipH = IsFlag(xfrm, "flipH"), flipV = IsFlag(xfrm, "flipV");
    QTransform mirror;
    mirror.translate(frame.center().x(), frame.center().y());
    mirror.scale(flipH ? -1 : 1, flipV ? -1 : 1);
    mirror.translate(-frame.center().x(), -frame.center().y());
    // QTransform products apply left to right: geometry space to the frame first, then the mirror
    // about the frame's centre.
    const QTransform toFrame = GeometryToFrame(size, frame) * mirror;
    // Shapes whose only paths are open (lines, connectors, arcs) draw a line even without a style.
    bool anyClosed = false;
    for (const OutlinePath& p : outline.paths)
        anyClosed = anyClosed || (p.closed && p.fill != PathFill::None);
    const Fill fill = ShapeFill(ctx, shape);
    const Line line = LineOf(ctx, shape, connector || !anyClosed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.Paints()) {
        std::vector<QPainterPath> filled;
        for (const OutlinePath& p : outline.paths)
            if (p.fill != PathFill::None)
                filled.push_back(toFrame.map(p.path));
        // The shadow comes from the filled paths only and is painted before any fill so the shape
        // covers it.
        PaintShadow(ctx, painter, shape, filled);
    }
    // Each path is filled then stroked in order, so a later path paints over earlier ones.
    for (const OutlinePath& p : outline.paths) {
        const QPainterPath path = toFrame.map(p.path);
        if (p.fill != PathFill::None && fill.Paints())
            PaintFill(ctx, painter, path, fill, frame, p.fill);
        if (p.stroke)
            StrokePath(ctx, painter, path, line, !p.closed);
    }
    painter.restore();

    TextDefaults defaults;
    const QString phType = AttrStr(PlaceholderOf(shape), "type");
    if (phType == QLatin1String("title") || phType == QLatin1String("ctrTitle"))
        defaults.size = 44;
    // The text colour follows the colour map's tx1 (dk1 when unmapped) in the theme, and black
    // when the theme lacks that colour.
    defaults.colour = ctx.theme->colours.value(ctx.theme->colourMap.value(QStringLiteral("tx1"), QStringLiteral("dk1")), Qt::black);
    const QRectF textRect = toFrame.mapRect(outline.textRect);
    painter.save();
    if (flipV) {
        painter.translate(frame.center());
        painter.rotate(180);
        painter.translate(-frame.center());
    }
    // An outline without a valid text rectangle puts its text in the whole frame.
    const QString text = DrawText(ctx, painter, shape, frame, textRect.isValid() ? textRect : frame, defaults);
    painter.restore();
    // Shapes whose text is blank or only whitespace are reported as plain shapes.
    Log(ctx, NameOf(shape), frame, text, text.trimmed().isEmpty() ? "shape" : "text");
}

void DrawPic(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    pugi::xml_node blipFill = Child(shape, "blipFill");
    pugi::xml_node blip = Child(blipFill, "blip");
    QString source;
    const QImage probe = blip ? PictureOf(ctx, blip, &source) : QImage();
    const QSizeF size = GeometrySize(shape, frame, ctx);
    const Outline outline = OutlineOf(Child(shape, "spPr"), size.width(), size.height());
    QPainterPath clip;
    for (const OutlinePath& p : outline.paths)
        if (p.fill != PathFill::None)
            clip.addPath(GeometryToFrame(size, frame).map(p.path));
    if (probe.isNull()) {
        // The label is the picture's file name, or the shape's name when no file name is known.
        DrawMissing(painter, frame, QFileInfo(source).fileName().isEmpty() ? NameOf(shape) : QFileInfo(source).fileName());
    } else {
        Fill fill;
        fill.kind = Fill::Picture;
        fill.node = blipFill;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A geometry without filled paths clips to the plain frame.
        PaintFill(ctx, painter, clip.isEmpty() ? [&] { QPainterPath r; r.addRect(frame); return r; }() : clip, fill, frame);
        painter.restore();
    }
    // Passing false means a picture gets a border only when its line is set.
    const Line line = LineOf(ctx, shape, false);
    if (line.on) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const double half = line.widthPx / 2;
        QPainterPath border;
        // Inset by half the line width so the stroke stays inside the frame.
        border.addRect(frame.adjusted(half, half, -half, -half));
        // The geometry is stroked only for a single-path outline; otherwise the inset rectangle
        // is.
        StrokePath(ctx, painter, outline.paths.size() == 1 && !clip.isEmpty() ? clip : border, line, false);
        painter.restore();
    }
    Log(ctx, NameOf(shape), frame, QString(), "picture");
}

void DrawGraphicFrame(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    // A chart comes first, then a table, then an embedded object's preview picture, and the
    // missing-content box last.
    const QString part = ChartPartOf(ctx, shape);
    if (!part.isEmpty()) {
        const QString values = DrawChart(ctx, painter, part, frame);
        Log(ctx, NameOf(shape), frame, values, "chart");
        return;
    }
    if (pugi::xml_node tbl = Descendant(shape, "tbl")) {
        QStringList texts;
        DrawTable(ctx, painter, tbl, frame, &texts);
        Log(ctx, NameOf(shape), frame, texts.join(u'\n'), "text");
        return;
    }
    pugi::xml_node ole = Descendant(shape, "oleObj");
    // An object with a preview picture shows the picture.
    if (pugi::xml_node blip = Descendant(ole, "blip")) {
        QString source;
        const QImage image = PictureOf(ctx, blip, &source);
        if (!image.isNull()) {
            painter.save();
            painter.setClipRect(frame, Qt::IntersectClip);
            painter.drawImage(frame, image);
            painter.restore();
            Log(ctx, NameOf(shape), frame, QString(), "object");
            return;
        }
    }
    DrawMissing(painter, frame, ole ? AttrStr(ole, "progId") : NameOf(shape));
    Log(ctx, NameOf(shape), frame, QString(), "object");
}

void DrawNode(Context& ctx, QPainter& painter, pugi::xml_node node);

void DrawGroup(Context& ctx, QPainter& painter, pugi::xml_node group)
{
    // Groups nest only so deep in any real slide; a deeper file is not drawn further.
    if (ctx.groupDepth >= 32)
        return;
    pugi::xml_node xfrm = XfrmOf(group);
    const QRectF outer = XfrmRect(xfrm);
    QRectF inner(Child(xfrm, "chOff").attribute("x").as_double(), Child(xfrm, "chOff").attribute("y").as_double(),
                 Child(xfrm, "chExt").attribute("cx").as_double(), Child(xfrm, "chExt").attribute("cy").as_double());
    Context child = ctx;
    child.groupDepth = ctx.groupDepth + 1;
    child.groupFill = Child(group, "grpSpPr");
    child.groupFillPart = ctx.slidePart;
    // A group turned or mirrored turns its children with it, about its centre.
    QTransform turn;
    // Rotation is stored in 60000ths of a degree: 5400000 is 90 degrees.
    const double rotation = xfrm.attribute("rot").as_double() / 60000.0;
    const QPointF c = outer.center();
    turn.translate(c.x(), c.y());
    if (rotation != 0)
        turn.rotate(rotation);
    turn.scale(IsFlag(xfrm, "flipH") ? -1 : 1, IsFlag(xfrm, "flipV") ? -1 : 1);
    turn.translate(-c.x(), -c.y());
    QTransform map;
    // The child space (chOff, chExt) is stretched onto the group's frame: a chExt 200 wide in an
    // ext 100 wide halves every child. A zero child extent leaves the mapping as the identity.
    if (inner.width() > 0 && inner.height() > 0) {
        map.translate(outer.left(), outer.top());
        map.scale(outer.width() / inner.width(), outer.height() / inner.height());
        map.translate(-inner.left(), -inner.top());
    }
    // A child's EMU go through the group's mapping, then its turn, then the parent's own
    // EMU-to-pixel transform.
    child.emuToPx = map * turn * ctx.emuToPx;
    // Every child is passed, including the group's own property elements; DrawNode skips what is
    // not a shape.
    for (pugi::xml_node c = group.first_child(); c; c = c.next_sibling())
        DrawNode(child, painter, c);
}

void DrawNode(Context& ctx, QPainter& painter, pugi::xml_node node)
{
    if (Is(node, "AlternateContent")) {
        // The Fallback branch is preferred over Choice, and only its first element is drawn.
        pugi::xml_node branch = Child(node, "Fallback") ? Child(node, "Fallback") : Child(node, "Choice");
        for (pugi::xml_node c = branch.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) {
                DrawNode(ctx, painter, c);
                break;
            }
        return;
    }
    if (!(Is(node, "sp") || Is(node, "pic") || Is(node, "graphicFrame") || Is(node, "grpSp") || Is(node, "cxnSp")))
        return;
    // A hidden group hides all its children with it.
    if (Hidden(node))
        return;
    if (Is(node, "grpSp")) {
        DrawGroup(ctx, painter, node);
        return;
    }
    const QRectF emu = FrameEmu(ctx, node);
    // A shape in a group that is turned or mirrored, or stretched unevenly, is drawn in the group's
    // space: its frame there, mapped by the group's transform.
    const bool plain = ctx.emuToPx.type() <= QTransform::TxScale;
    const QRectF frame = plain ? ctx.emuToPx.mapRect(emu)
                               : QRectF(0, 0, emu.width() * ctx.pxPerPoint / kEmuPerPoint, emu.height() * ctx.pxPerPoint / kEmuPerPoint);
    pugi::xml_node xfrm = XfrmOf(node);
    const double rotation = xfrm.attribute("rot").as_double() / 60000.0;
    const bool flipH = IsFlag(xfrm, "flipH"), flipV = IsFlag(xfrm, "flipV");
    painter.save();
    if (!plain) {
        // Place a unit of the shape's own pixels at its place in the group.
        const QPointF origin = ctx.emuToPx.map(emu.topLeft());
        // The painter images of one pixel's worth of EMU along each axis give the columns of a
        // transform from the shape's pixels to the group's.
        const QPointF ux = ctx.emuToPx.map(emu.topLeft() + QPointF(kEmuPerPoint / ctx.pxPerPoint, 0)) - origin;
        const QPointF uy = ctx.emuToPx.map(emu.topLeft() + QPointF(0, kEmuPerPoint / ctx.pxPerPoint)) - origin;
        painter.setTransform(QTransform(ux.x(), ux.y(), uy.x(), uy.y(), origin.x(), origin.y()), true);
    }
    if (rotation != 0 || flipH || flipV) {
        painter.translate(frame.center());
        // The turn is about the frame's centre and applies to every kind of shape; graphic frames
        // get no mirroring.
        painter.rotate(rotation);
        // A mirrored picture (a shape mirrors its outline itself, and not its text).
        if (Is(node, "pic"))
            painter.scale(flipH ? -1 : 1, flipV ? -1 : 1);
        painter.translate(-frame.center());
    }
    if (Is(node, "sp") || Is(node, "cxnSp"))
        DrawSp(ctx, painter, node, frame);
    else if (Is(node, "pic"))
        DrawPic(ctx, painter, node, frame);
    else
        DrawGraphicFrame(ctx, painter, node, frame);
    painter.restore();
}

// The shapes of a layout or master that show on the slides using it: every shape that is not a
// placeholder.
void DrawInheritedShapes(Context& ctx, QPainter& painter, const QString& part)
{
    // A missing or unknown part draws nothing.
    pptx::Package& pkg = ctx.pres->Pkg();
    if (part.isEmpty() || !pkg.Has(part))
        return;
    Context at = ctx;
    // Relationships such as pictures resolve against the layout's or master's own part.
    at.slidePart = part;
    at.drawn = nullptr;
    pugi::xml_node tree = Descendant(pptx::Root(pkg.Xml(part)), "spTree");
    for (pugi::xml_node node = tree.first_child(); node; node = node.next_sibling()) {
        // Placeholders are left to the slide's own placeholders, which inherit from them.
        if (PlaceholderOf(node))
            continue;
        DrawNode(at, painter, node);
    }
}

Context MakeContext(QPainter& painter, pptx::PresentationImpl& pres, const QString& slidePart, const QRectF& target,
                    std::vector<DrawnShape>* drawn)
{
    Context ctx;
    ctx.pres = &pres;
    ctx.slidePart = slidePart;
    pptx::Package& pkg = pres.Pkg();
    ctx.layoutPart = RelTargetOfType(pkg, slidePart, pptx::reltype::SlideLayout);
    // A slide without a layout has no master either.
    ctx.masterPart = ctx.layoutPart.isEmpty() ? QString() : RelTargetOfType(pkg, ctx.layoutPart, pptx::reltype::SlideMaster);
    ctx.theme = ThemeOf(pkg, ctx.masterPart);
    const QSizeF size = SlideDrawing::SlideSize(pres);
    // Pixels per point come from the width: a 720 pt slide on a 1440 px target gives 2.
    ctx.pxPerPoint = target.width() / size.width();
    const double s = ctx.pxPerPoint / kEmuPerPoint;
    // The vertical scale is taken from the height separately, so a target of another aspect
    // stretches the slide.
    ctx.emuToPx = QTransform(s, 0, 0, target.height() / size.height() / kEmuPerPoint, target.left(), target.top());
    ctx.device = painter.device();
    ctx.drawn = drawn;
    return ctx;
}

pptx::SlideImpl& SlideOf(host::Slide& slide)
{
    auto* impl = dynamic_cast<pptx::SlideImpl*>(&slide);
    // A slide from another implementation throws, which callers of DrawSlide such as the show
    // window catch.
    if (!impl)
        throw vb::VbError(vb::err::InvalidProcedureCall, QStringLiteral("SlideDrawing"),
                          QStringLiteral("The slide is not a slide of this host."));
    return *impl;
}

bool ShowsMasterShapes(pptx::Package& pkg, const QString& part)
{
    if (part.isEmpty() || !pkg.Has(part))
        return true;
    const QString v = AttrStr(pptx::Root(pkg.Xml(part)), "showMasterSp");
    // An absent attribute shows the shapes; only "0" or "false" hides them.
    return v != QLatin1String("0") && v != QLatin1String("false");
}

} // namespace
} // namespace hostwindow::drawing

namespace hostwindow {

using namespace drawing;

QSizeF SlideDrawing::SlideSize(host::Presentation& pres)
{
    auto* impl = dynamic_cast<pptx::PresentationImpl*>(&pres);
    if (impl) {
        pugi::xml_node size = Child(impl->PresentationNode(), "sldSz");
        const double cx = size.attribute("cx").as_double(), cy = size.attribute("cy").as_double();
        // sldSz is in EMU; the result is in points.
        if (cx > 0 && cy > 0)
            return QSizeF(cx / kEmuPerPoint, cy / kEmuPerPoint);
    }
    // The fallback is 720 x 540 points when the presentation is not this host's or has no usable
    // size.
    return QSizeF(720, 540);
}

void SlideDrawing::DrawSlide(QPainter& painter, host::Slide& slide, const QRectF& target, std::vector<DrawnShape>* drawn)
{
    pptx::SlideImpl& impl = SlideOf(slide);
    auto pres = impl.Pres();
    Context ctx = MakeContext(painter, *pres, impl.Part(), target, drawn);
    // A slide the host cannot read refuses before anything changes the painter.
    const std::vector<pugi::xml_node> nodes = impl.ShapeNodes();
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    DrawBackground(ctx, painter, target);
    pptx::Package& pkg = pres->Pkg();
    // The master's shapes, then the layout's, show behind the slide's unless one of them hides them.
    if (ShowsMasterShapes(pkg, impl.Part())) {
        // The slide can hide both inherited layers; the layout can hide only the master's.
        if (ShowsMasterShapes(pkg, ctx.layoutPart))
            DrawInheritedShapes(ctx, painter, ctx.masterPart);
        DrawInheritedShapes(ctx, painter, ctx.layoutPart);
    }
    // The slide's own shapes draw last, over the inherited ones, in document order.
    for (pugi::xml_node node : nodes)
        DrawNode(ctx, painter, node);
    painter.restore();
}

void SlideDrawing::DrawShape(QPainter& painter, host::Shape& shape, const QRectF& slideTarget, std::vector<DrawnShape>* drawn)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    // A shape of another implementation draws nothing.
    if (!impl)
        return;
    auto slide = impl->Slide();
    Context ctx = MakeContext(painter, *slide->Pres(), slide->Part(), slideTarget, drawn);
    painter.save();
    painter.setClipRect(slideTarget, Qt::IntersectClip);
    // The shape is drawn at its place on the slide, using the slide's mapping onto slideTarget.
    DrawNode(ctx, painter, impl->Node());
    painter.restore();
}

QRectF SlideDrawing::ShapeFrame(host::Shape& shape, host::Slide& slide, const QRectF& slideTarget)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    if (!impl)
        return {};
    pptx::SlideImpl& s = SlideOf(slide);
    auto pres = s.Pres();
    const QSizeF size = SlideSize(*pres);
    // Left, Top, Width and Height are in points, matching the slide size, so one scale per axis
    // maps them.
    if (shape.IsChild()) {
        // A shape inside a group: the host gives its frame on the slide, through every group's space.
        const double sx = slideTarget.width() / size.width(), sy = slideTarget.height() / size.height();
        return QRectF(slideTarget.left() + shape.Left() * sx, slideTarget.top() + shape.Top() * sy, shape.Width() * sx,
                      shape.Height() * sy);
    }
    Context ctx;
    ctx.pres = pres.get();
    ctx.slidePart = s.Part();
    pptx::Package& pkg = pres->Pkg();
    ctx.layoutPart = RelTargetOfType(pkg, ctx.slidePart, pptx::reltype::SlideLayout);
    ctx.masterPart = ctx.layoutPart.isEmpty() ? QString() : RelTargetOfType(pkg, ctx.layoutPart, pptx::reltype::SlideMaster);
    // A top-level shape's frame follows the same layout and master inheritance as drawing does.
    const QRectF emu = FrameEmu(ctx, impl->Content());
    // These scales take EMU straight to pixels: the target size per point divided by EMU per
    // point.
    const double sx = slideTarget.width() / size.width() / kEmuPerPoint;
    const double sy = slideTarget.height() / size.height() / kEmuPerPoint;
    return QRectF(slideTarget.left() + emu.left() * sx, slideTarget.top() + emu.top() * sy, emu.width() * sx, emu.height() * sy);
}

QImage SlideDrawing::SlideImage(host::Slide& slide, int width)
{
    const QSizeF size = SlideSize(*SlideOf(slide).Pres());
    // The height keeps the slide's aspect: width 960 for a 720 x 540 slide gives 720, at least 1.
    const int height = std::max(1, int(std::lround(width * size.height() / size.width())));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // White under the slide, so areas the background leaves unpainted show white in the image.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawSlide(painter, slide, QRectF(0, 0, width, height));
    return image;
}

} // namespace hostwindow
