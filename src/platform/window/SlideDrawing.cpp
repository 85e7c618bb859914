#include "platform/window/SlideDrawing.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QTextLayout>
#include <QUrl>
#include <cmath>
#include <map>

namespace hostwindow {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

constexpr double kEmuPerPoint = 12700.0;

// The colours of the presentation's theme by scheme name, with the usual aliases.
using Scheme = QHash<QString, QColor>;

struct Context {
    pptx::PresentationImpl* pres = nullptr;
    QString slidePart;
    Scheme scheme;
    QTransform emuToPx; // EMU of the slide (or of a group's children) to target pixels
    double pxPerPoint = 1;
    QPaintDevice* device = nullptr;
    std::vector<DrawnShape>* drawn = nullptr;
    int groupDepth = 0;
};

QString RelTargetOfType(pptx::Package& pkg, const QString& part, const char* type)
{
    for (const pptx::Rel& r : pkg.Rels(part))
        if (r.type == QLatin1String(type) && !r.external)
            return pptx::Package::ResolveTarget(part, r.target);
    return QString();
}

QString LayoutOf(pptx::Package& pkg, const QString& slidePart)
{
    return RelTargetOfType(pkg, slidePart, pptx::reltype::SlideLayout);
}

QString MasterOf(pptx::Package& pkg, const QString& slidePart)
{
    const QString layout = LayoutOf(pkg, slidePart);
    return layout.isEmpty() ? QString() : RelTargetOfType(pkg, layout, pptx::reltype::SlideMaster);
}

Scheme DefaultScheme()
{
    Scheme s;
    const std::pair<const char*, const char*> colours[] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "44546A"},     {"lt2", "E7E6E6"},
        {"accent1", "4472C4"}, {"accent2", "ED7D31"}, {"accent3", "A5A5A5"}, {"accent4", "FFC000"},
        {"accent5", "5B9BD5"}, {"accent6", "70AD47"}, {"hlink", "0563C1"},   {"folHlink", "954F72"}};
    for (const auto& [name, rgb] : colours)
        s.insert(QLatin1String(name), QColor(QStringLiteral("#") + QLatin1String(rgb)));
    return s;
}

// The theme colours of the slide's master, over the default ones.
Scheme SchemeOf(pptx::Package& pkg, const QString& slidePart)
{
    Scheme s = DefaultScheme();
    try {
        const QString master = MasterOf(pkg, slidePart);
        if (master.isEmpty())
            return s;
        const QString theme = RelTargetOfType(pkg, master, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme");
        if (theme.isEmpty() || !pkg.Has(theme))
            return s;
        pugi::xml_node clr = Descendant(pptx::Root(pkg.Xml(theme)), "clrScheme");
        for (pugi::xml_node c = clr.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString name = Str(pptx::LocalName(c.name()));
            pugi::xml_node v = c.first_child();
            if (Is(v, "srgbClr"))
                s.insert(name, QColor(QStringLiteral("#") + AttrStr(v, "val")));
            else if (Is(v, "sysClr"))
                s.insert(name, QColor(QStringLiteral("#") + AttrStr(v, "lastClr")));
        }
    } catch (const vb::VbError&) {
    }
    return s;
}

QColor SchemeColour(const Scheme& scheme, const QString& name)
{
    static const QHash<QString, QString> alias = {{QStringLiteral("tx1"), QStringLiteral("dk1")},
                                                  {QStringLiteral("bg1"), QStringLiteral("lt1")},
                                                  {QStringLiteral("tx2"), QStringLiteral("dk2")},
                                                  {QStringLiteral("bg2"), QStringLiteral("lt2")},
                                                  {QStringLiteral("phClr"), QStringLiteral("accent1")}};
    return scheme.value(alias.value(name, name), QColor(Qt::black));
}

// A colour element (a:srgbClr, a:schemeClr, a:sysClr, a:prstClr) with its brightness modifiers.
QColor ColourOf(pugi::xml_node c, const Scheme& scheme)
{
    QColor colour;
    if (Is(c, "srgbClr"))
        colour = QColor(QStringLiteral("#") + AttrStr(c, "val"));
    else if (Is(c, "schemeClr"))
        colour = SchemeColour(scheme, AttrStr(c, "val"));
    else if (Is(c, "sysClr"))
        colour = QColor(QStringLiteral("#") + AttrStr(c, "lastClr"));
    else if (Is(c, "prstClr"))
        colour = QColor(AttrStr(c, "val"));
    else if (Is(c, "scrgbClr"))
        colour = QColor::fromRgbF(c.attribute("r").as_double() / 100000, c.attribute("g").as_double() / 100000,
                                  c.attribute("b").as_double() / 100000);
    if (!colour.isValid())
        return QColor(Qt::black);
    double lumMod = 1, lumOff = 0;
    for (pugi::xml_node m = c.first_child(); m; m = m.next_sibling()) {
        const double v = m.attribute("val").as_double() / 100000.0;
        if (Is(m, "lumMod"))
            lumMod = v;
        else if (Is(m, "lumOff"))
            lumOff = v;
        else if (Is(m, "shade"))
            colour = QColor::fromRgbF(colour.redF() * v, colour.greenF() * v, colour.blueF() * v);
        else if (Is(m, "tint"))
            colour = QColor::fromRgbF(1 - (1 - colour.redF()) * v, 1 - (1 - colour.greenF()) * v, 1 - (1 - colour.blueF()) * v);
        else if (Is(m, "alpha"))
            colour.setAlphaF(std::clamp(v, 0.0, 1.0));
    }
    if (lumMod != 1 || lumOff != 0) {
        float h, s, l, a;
        colour.getHslF(&h, &s, &l, &a);
        colour = QColor::fromHslF(h, s, std::clamp(l * lumMod + lumOff, 0.0, 1.0), a);
    }
    return colour;
}

// The first colour element under a node.
QColor ColourIn(pugi::xml_node parent, const Scheme& scheme, bool* found = nullptr)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char* n = pptx::LocalName(c.name());
        if (!std::strcmp(n, "srgbClr") || !std::strcmp(n, "schemeClr") || !std::strcmp(n, "sysClr") ||
            !std::strcmp(n, "prstClr") || !std::strcmp(n, "scrgbClr")) {
            if (found)
                *found = true;
            return ColourOf(c, scheme);
        }
    }
    if (found)
        *found = false;
    return QColor();
}

enum class Paint { Unset, None, Colour };

// A fill as a shape property list or background property list states it.
Paint FillOf(pugi::xml_node props, const Scheme& scheme, QColor* colour)
{
    for (pugi::xml_node c = props.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "noFill"))
            return Paint::None;
        if (Is(c, "solidFill")) {
            *colour = ColourIn(c, scheme);
            return Paint::Colour;
        }
        if (Is(c, "gradFill")) {
            *colour = ColourIn(Descendant(c, "gs"), scheme);
            return Paint::Colour;
        }
        if (Is(c, "pattFill")) {
            *colour = ColourIn(Child(c, "fgClr"), scheme);
            return Paint::Colour;
        }
    }
    return Paint::Unset;
}

// The slide's background: its own, then its layout's, then its master's; white otherwise.
QColor Background(pptx::Package& pkg, const QString& slidePart, const Scheme& scheme)
{
    QStringList parts{slidePart};
    const QString layout = LayoutOf(pkg, slidePart);
    if (!layout.isEmpty()) {
        parts << layout;
        const QString master = RelTargetOfType(pkg, layout, pptx::reltype::SlideMaster);
        if (!master.isEmpty())
            parts << master;
    }
    for (const QString& part : parts) {
        if (!pkg.Has(part))
            continue;
        pugi::xml_node bg = Child(Child(pptx::Root(pkg.Xml(part)), "cSld"), "bg");
        if (!bg)
            continue;
        QColor colour;
        if (pugi::xml_node pr = Child(bg, "bgPr"); pr && FillOf(pr, scheme, &colour) == Paint::Colour)
            return colour;
        if (pugi::xml_node ref = Child(bg, "bgRef")) {
            bool found = false;
            colour = ColourIn(ref, scheme, &found);
            if (found)
                return colour;
        }
    }
    return QColor(Qt::white);
}

// The frame of an element in the EMU of its parent's space.
QRectF XfrmRect(pugi::xml_node xfrm)
{
    pugi::xml_node off = Child(xfrm, "off");
    pugi::xml_node ext = Child(xfrm, "ext");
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

pugi::xml_node NonVisual(pugi::xml_node shape)
{
    for (pugi::xml_node c = shape.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !std::strncmp(pptx::LocalName(c.name()), "nv", 2))
            return c;
    return {};
}

// A placeholder without a frame of its own takes the frame of its layout's (or master's) placeholder
// of the same index or type.
QRectF InheritedFrame(Context& ctx, pugi::xml_node shape)
{
    pugi::xml_node ph = Child(Child(NonVisual(shape), "nvPr"), "ph");
    if (!ph)
        return {};
    const QString type = AttrStr(ph, "type").isEmpty() ? QStringLiteral("body") : AttrStr(ph, "type");
    const QString idx = AttrStr(ph, "idx");
    pptx::Package& pkg = ctx.pres->Pkg();
    const QString layout = LayoutOf(pkg, ctx.slidePart);
    const QString master = layout.isEmpty() ? QString() : RelTargetOfType(pkg, layout, pptx::reltype::SlideMaster);
    for (const QString& part : {layout, master}) {
        if (part.isEmpty() || !pkg.Has(part))
            continue;
        pugi::xml_node tree = Descendant(pptx::Root(pkg.Xml(part)), "spTree");
        for (pugi::xml_node sp : Children(tree, "sp")) {
            pugi::xml_node other = Child(Child(NonVisual(sp), "nvPr"), "ph");
            if (!other)
                continue;
            const QString otherType = AttrStr(other, "type").isEmpty() ? QStringLiteral("body") : AttrStr(other, "type");
            const bool sameIdx = !idx.isEmpty() && AttrStr(other, "idx") == idx;
            const bool sameType = otherType == type || (type == QLatin1String("ctrTitle") && otherType == QLatin1String("title")) ||
                                  (type == QLatin1String("subTitle") && otherType == QLatin1String("body"));
            if ((sameIdx || sameType) && XfrmOf(sp))
                return XfrmRect(XfrmOf(sp));
        }
    }
    return {};
}

QRectF FrameEmu(Context& ctx, pugi::xml_node shape)
{
    pugi::xml_node xfrm = XfrmOf(shape);
    if (xfrm && Child(xfrm, "ext"))
        return XfrmRect(xfrm);
    return InheritedFrame(ctx, shape);
}

bool Hidden(pugi::xml_node shape)
{
    const QString h = AttrStr(Child(NonVisual(shape), "cNvPr"), "hidden");
    return h == QLatin1String("1") || h == QLatin1String("true");
}

QString NameOf(pugi::xml_node shape) { return AttrStr(Child(NonVisual(shape), "cNvPr"), "name"); }

QFont FontFor(const Context& ctx, double points, bool bold, bool italic, bool underline, const QString& family)
{
    QFont font(family.isEmpty() || family.startsWith(u'+') ? QStringLiteral("Sans Serif") : family);
    const double px = std::max(points * ctx.pxPerPoint, 0.5);
    const int dpi = ctx.device ? ctx.device->logicalDpiY() : 96;
    font.setPointSizeF(px * 72.0 / dpi);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ------------------------------------------------------------------------------------------ text

struct RunStyle {
    double size = 18;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    QString family;
};

void ApplyRunProps(pugi::xml_node rPr, const Scheme& scheme, RunStyle& style)
{
    if (!rPr)
        return;
    if (pugi::xml_attribute a = rPr.attribute("sz"))
        style.size = a.as_double() / 100.0;
    if (pugi::xml_attribute a = rPr.attribute("b"))
        style.bold = !std::strcmp(a.value(), "1") || !std::strcmp(a.value(), "true");
    if (pugi::xml_attribute a = rPr.attribute("i"))
        style.italic = !std::strcmp(a.value(), "1") || !std::strcmp(a.value(), "true");
    if (pugi::xml_attribute a = rPr.attribute("u"))
        style.underline = std::strcmp(a.value(), "none") != 0;
    QColor colour;
    if (FillOf(rPr, scheme, &colour) == Paint::Colour)
        style.colour = colour;
    if (pugi::xml_node latin = Child(rPr, "latin"))
        style.family = AttrStr(latin, "typeface");
}

// Draws a text body into a frame (pixels), clipped to it; returns the text drawn.
QString DrawText(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame, const RunStyle& base)
{
    pugi::xml_node body = Child(shape, "txBody");
    if (!body)
        return QString();
    pugi::xml_node bodyPr = Child(body, "bodyPr");
    auto inset = [&](const char* name, double def) {
        pugi::xml_attribute a = bodyPr.attribute(name);
        return (a ? a.as_double() : def) / kEmuPerPoint * ctx.pxPerPoint;
    };
    const QRectF area = frame.adjusted(inset("lIns", 91440), inset("tIns", 45720), -inset("rIns", 91440), -inset("bIns", 45720));
    const bool wrap = AttrStr(bodyPr, "wrap") != QLatin1String("none");
    double fontScale = 1;
    if (pugi::xml_node fit = Child(bodyPr, "normAutofit"); fit && fit.attribute("fontScale"))
        fontScale = fit.attribute("fontScale").as_double() / 100000.0;

    RunStyle listDefault = base;
    ApplyRunProps(Descendant(Child(body, "lstStyle"), "defRPr"), ctx.scheme, listDefault);

    struct Para {
        std::unique_ptr<QTextLayout> layout;
        double height = 0;
        double spaceBefore = 0;
    };
    std::vector<Para> paras;
    QStringList texts;
    double total = 0;
    const double width = wrap ? std::max(area.width(), 1.0) : 1e6;
    for (pugi::xml_node p : Children(body, "p")) {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        RunStyle paraStyle = listDefault;
        pugi::xml_node pPr = Child(p, "pPr");
        ApplyRunProps(Child(pPr, "defRPr"), ctx.scheme, paraStyle);
        RunStyle last = paraStyle;
        for (pugi::xml_node r = p.first_child(); r; r = r.next_sibling()) {
            const bool isRun = Is(r, "r") || Is(r, "fld");
            if (!isRun && !Is(r, "br"))
                continue;
            RunStyle style = paraStyle;
            ApplyRunProps(Child(r, "rPr"), ctx.scheme, style);
            last = style;
            const QString piece = isRun ? Str(Child(r, "t").text().get()) : QString(QChar::LineSeparator);
            QTextCharFormat format;
            format.setFont(FontFor(ctx, style.size * fontScale, style.bold, style.italic, style.underline, style.family));
            format.setForeground(style.colour);
            formats.append({static_cast<int>(text.size()), static_cast<int>(piece.size()), format});
            text += piece;
        }
        RunStyle end = text.isEmpty() ? paraStyle : last;
        ApplyRunProps(Child(p, "endParaRPr"), ctx.scheme, end);
        const QFont endFont = FontFor(ctx, end.size * fontScale, end.bold, end.italic, end.underline, end.family);

        auto layout = std::make_unique<QTextLayout>(text, endFont, ctx.device);
        QTextOption option;
        const QString algn = AttrStr(pPr, "algn");
        Qt::Alignment alignment = Qt::AlignLeft;
        if (algn == QLatin1String("ctr"))
            alignment = Qt::AlignHCenter;
        else if (algn == QLatin1String("r"))
            alignment = Qt::AlignRight;
        else if (algn == QLatin1String("just") || algn == QLatin1String("dist"))
            alignment = Qt::AlignJustify;
        option.setAlignment(alignment);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setFormats(formats);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        if (text.isEmpty())
            y = QFontMetricsF(endFont, ctx.device).height();
        Para para;
        para.height = y;
        total += y;
        para.layout = std::move(layout);
        paras.push_back(std::move(para));
        texts << text;
    }
    QString shown = texts.join(u'\n');
    shown.replace(QChar::LineSeparator, u'\n');
    if (shown.trimmed().isEmpty())
        return shown;

    const QString anchor = AttrStr(bodyPr, "anchor");
    double y = area.top();
    if (anchor == QLatin1String("ctr"))
        y = area.top() + (area.height() - total) / 2;
    else if (anchor == QLatin1String("b"))
        y = area.bottom() - total;
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    // Without wrapping, alignment works against the area's width.
    for (Para& para : paras) {
        QPointF origin(area.left(), y);
        if (!wrap) {
            const double natural = para.layout->lineCount() ? para.layout->lineAt(0).naturalTextWidth() : 0;
            const Qt::Alignment a = para.layout->textOption().alignment();
            if (a & Qt::AlignHCenter)
                origin.rx() = area.left() + (area.width() - natural) / 2;
            else if (a & Qt::AlignRight)
                origin.rx() = area.right() - natural;
            for (int i = 0; i < para.layout->lineCount(); ++i)
                para.layout->lineAt(i).setPosition(QPointF(0, para.layout->lineAt(i).position().y()));
        }
        para.layout->draw(&painter, origin);
        y += para.height;
    }
    painter.restore();
    return shown;
}

// ------------------------------------------------------------------------------------------ shapes

QPainterPath GeometryPath(pugi::xml_node spPr, const QRectF& r)
{
    QPainterPath path;
    const QString prst = AttrStr(Child(spPr, "prstGeom"), "prst");
    if (prst == QLatin1String("ellipse") || prst == QLatin1String("flowChartConnector")) {
        path.addEllipse(r);
    } else if (prst == QLatin1String("roundRect") || prst == QLatin1String("flowChartAlternateProcess")) {
        const double radius = std::min(r.width(), r.height()) * 0.1667;
        path.addRoundedRect(r, radius, radius);
    } else if (prst == QLatin1String("triangle")) {
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
    } else if (prst == QLatin1String("diamond") || prst == QLatin1String("flowChartDecision")) {
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.center().x(), r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
    } else {
        path.addRect(r);
    }
    return path;
}

bool IsLineGeometry(pugi::xml_node shape)
{
    if (Is(shape, "cxnSp"))
        return true;
    const QString prst = AttrStr(Child(Child(shape, "spPr"), "prstGeom"), "prst");
    return prst == QLatin1String("line") || prst.startsWith(QLatin1String("straightConnector"));
}

struct Stroke {
    bool on = false;
    QColor colour;
    double widthPx = 1;
};

Stroke StrokeOf(Context& ctx, pugi::xml_node shape, bool lineShape)
{
    Stroke s;
    pugi::xml_node ln = Child(Child(shape, "spPr"), "ln");
    QColor colour;
    const Paint p = FillOf(ln, ctx.scheme, &colour);
    if (p == Paint::None)
        return s;
    double widthEmu = ln.attribute("w") ? ln.attribute("w").as_double() : 9525;
    if (p == Paint::Colour) {
        s.on = true;
        s.colour = colour;
    } else if (pugi::xml_node ref = Child(Child(shape, "style"), "lnRef"); ref && ref.attribute("idx").as_int() > 0) {
        bool found = false;
        s.colour = ColourIn(ref, ctx.scheme, &found);
        s.on = found;
    } else if (lineShape) {
        s.on = true;
        s.colour = Qt::black;
    }
    s.widthPx = std::max(widthEmu / kEmuPerPoint * ctx.pxPerPoint, 0.5);
    return s;
}

QPen PenOf(const Stroke& s)
{
    QPen pen(s.colour, s.widthPx);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void Log(Context& ctx, const QString& name, const QRectF& frame, const QString& text, const char* kind)
{
    if (ctx.drawn)
        ctx.drawn->push_back({name, frame, text, QString::fromLatin1(kind)});
}

void DrawSp(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    pugi::xml_node spPr = Child(shape, "spPr");
    const bool line = IsLineGeometry(shape);
    if (line) {
        const Stroke stroke = StrokeOf(ctx, shape, true);
        if (stroke.on) {
            pugi::xml_node xfrm = XfrmOf(shape);
            const bool flipH = AttrStr(xfrm, "flipH") == QLatin1String("1");
            const bool flipV = AttrStr(xfrm, "flipV") == QLatin1String("1");
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(PenOf(stroke));
            const double x1 = flipH ? frame.right() : frame.left(), x2 = flipH ? frame.left() : frame.right();
            const double y1 = flipV ? frame.bottom() : frame.top(), y2 = flipV ? frame.top() : frame.bottom();
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
            painter.restore();
        }
        Log(ctx, NameOf(shape), frame, QString(), "shape");
        return;
    }
    QColor fill;
    Paint p = FillOf(spPr, ctx.scheme, &fill);
    if (p == Paint::Unset) {
        if (pugi::xml_node ref = Child(Child(shape, "style"), "fillRef"); ref && ref.attribute("idx").as_int() > 0) {
            bool found = false;
            fill = ColourIn(ref, ctx.scheme, &found);
            p = found ? Paint::Colour : Paint::None;
        }
    }
    const Stroke stroke = StrokeOf(ctx, shape, false);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline stays inside the frame: the path is inset by half the pen.
    const double half = stroke.on ? stroke.widthPx / 2 : 0;
    const QRectF inner = frame.adjusted(half, half, -half, -half);
    const QPainterPath path = GeometryPath(spPr, inner.isValid() ? inner : frame);
    if (p == Paint::Colour)
        painter.fillPath(path, fill);
    if (stroke.on) {
        painter.setPen(PenOf(stroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();

    RunStyle base;
    pugi::xml_node ph = Child(Child(NonVisual(shape), "nvPr"), "ph");
    const QString phType = AttrStr(ph, "type");
    if (phType == QLatin1String("title") || phType == QLatin1String("ctrTitle"))
        base.size = 44;
    else if (ph)
        base.size = 28;
    if (pugi::xml_node ref = Child(Child(shape, "style"), "fontRef")) {
        bool found = false;
        const QColor c = ColourIn(ref, ctx.scheme, &found);
        if (found)
            base.colour = c;
    }
    const QString text = DrawText(ctx, painter, shape, frame, base);
    Log(ctx, NameOf(shape), frame, text, text.trimmed().isEmpty() ? "shape" : "text");
}

// Decoded pictures, so that redrawing a slide does not decode them again.
QCache<QString, QImage>& PictureCache()
{
    static QCache<QString, QImage> cache(64 * 1024); // cost in KiB
    return cache;
}

// The picture a part of a presentation held when the presentation last changed: "serial|part|change
// count" -> the content key of its bytes in PictureCache. Keyed by the presentation's serial, which
// no later presentation has; what a presentation kept goes when it closes.
QHash<QString, QString>& ContentKeys()
{
    static QHash<QString, QString> keys;
    static const bool observed = [] {
        pptx::PresentationImpl::OnClosed([](std::uint64_t serial) {
            const QString prefix = QString::number(serial) + QLatin1Char('|');
            for (auto it = keys.begin(); it != keys.end();) {
                if (it.key().startsWith(prefix)) {
                    PictureCache().remove(it.value());
                    it = keys.erase(it);
                } else {
                    ++it;
                }
            }
        });
        return true;
    }();
    (void)observed;
    return keys;
}

QImage CachedImage(const QString& key, const std::function<QByteArray()>& read)
{
    if (QImage* hit = PictureCache().object(key))
        return *hit;
    QImage image = QImage::fromData(read());
    if (!image.isNull())
        PictureCache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QString LinkedPath(Context& ctx, const QString& target)
{
    QString path;
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        path = QUrl(target).toLocalFile();
        if (path.isEmpty())
            path = QUrl::fromPercentEncoding(target.mid(5).toUtf8());
    } else {
        path = QUrl::fromPercentEncoding(target.toUtf8());
    }
    if (QFileInfo(path).isRelative() && !ctx.pres->Path().isEmpty())
        path = QDir(ctx.pres->Path()).filePath(path);
    return path;
}

QImage PictureOf(Context& ctx, pugi::xml_node blip, QString* source)
{
    pptx::Package& pkg = ctx.pres->Pkg();
    if (pugi::xml_attribute link = pptx::RelAttr(blip, "link")) {
        if (const pptx::Rel* rel = pkg.FindRel(ctx.slidePart, Str(link.value())); rel && rel->external) {
            const QString path = LinkedPath(ctx, rel->target);
            *source = path;
            const QFileInfo info(path);
            if (info.isFile()) {
                const QString key = QStringLiteral("file|%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size())
                                        .arg(info.lastModified().toMSecsSinceEpoch());
                QImage image = CachedImage(key, [&] {
                    QFile f(path);
                    return f.open(QIODevice::ReadOnly) ? f.read(64 * 1024 * 1024) : QByteArray();
                });
                if (!image.isNull())
                    return image;
            }
        }
    }
    if (pugi::xml_attribute embed = pptx::RelAttr(blip, "embed")) {
        if (const pptx::Rel* rel = pkg.FindRel(ctx.slidePart, Str(embed.value())); rel && !rel->external) {
            const QString part = pptx::Package::ResolveTarget(ctx.slidePart, rel->target);
            if (source->isEmpty())
                *source = part;
            if (pkg.Has(part)) {
                // The part is read again only after the presentation changed; the picture is
                // decoded again only when its bytes differ.
                QHash<QString, QString>& contentKeys = ContentKeys();
                const QString partKey = QStringLiteral("%1|%2|%3").arg(ctx.pres->Serial()).arg(part).arg(ctx.pres->ChangeCount());
                QString key = contentKeys.value(partKey);
                QByteArray bytes;
                if (key.isEmpty() || !PictureCache().contains(key)) {
                    bytes = pkg.Read(part);
                    key = QStringLiteral("part|%1|%2").arg(bytes.size()).arg(qHash(bytes));
                    if (contentKeys.size() > 4096)
                        contentKeys.clear();
                    contentKeys.insert(partKey, key);
                }
                return CachedImage(key, [&] { return bytes.isEmpty() ? pkg.Read(part) : bytes; });
            }
        }
    }
    return QImage();
}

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

void DrawPic(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    pugi::xml_node blip = Descendant(Child(shape, "blipFill"), "blip");
    QString source;
    const QImage image = blip ? PictureOf(ctx, blip, &source) : QImage();
    if (image.isNull()) {
        DrawMissing(painter, frame, QFileInfo(source).fileName().isEmpty() ? NameOf(shape) : QFileInfo(source).fileName());
    } else {
        painter.save();
        painter.setClipRect(frame, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame, image);
        painter.restore();
    }
    const Stroke stroke = StrokeOf(ctx, shape, false);
    if (stroke.on) {
        painter.save();
        painter.setPen(PenOf(stroke));
        const double half = stroke.widthPx / 2;
        painter.drawRect(frame.adjusted(half, half, -half, -half));
        painter.restore();
    }
    Log(ctx, NameOf(shape), frame, QString(), "picture");
}

// ------------------------------------------------------------------------------------------ charts

struct Series {
    QString name;
    std::vector<double> values;
    QColor colour;
};

struct ChartModel {
    QString kind; // "col", "bar", "line", "pie"
    bool stacked = false;
    QString title;
    bool legend = false;
    QStringList categories;
    std::vector<Series> series;
};

// Values of a cache (strCache or numCache) by point index.
QStringList CacheValues(pugi::xml_node ref)
{
    pugi::xml_node cache = Descendant(ref, "strCache");
    if (!cache)
        cache = Descendant(ref, "numCache");
    if (!cache)
        cache = Descendant(ref, "strLit");
    if (!cache)
        cache = Descendant(ref, "numLit");
    QStringList out;
    const int count = Child(cache, "ptCount").attribute("val").as_int();
    for (pugi::xml_node pt : Children(cache, "pt")) {
        const int idx = pt.attribute("idx").as_int();
        if (idx < 0 || idx > 100000)
            continue;
        while (out.size() <= idx)
            out << QString();
        out[idx] = Str(Child(pt, "v").text().get());
    }
    while (out.size() < count && count <= 100000)
        out << QString();
    return out;
}

const QColor kPalette[] = {QColor(0x44, 0x72, 0xC4), QColor(0xED, 0x7D, 0x31), QColor(0xA5, 0xA5, 0xA5),
                           QColor(0xFF, 0xC0, 0x00), QColor(0x5B, 0x9B, 0xD5), QColor(0x70, 0xAD, 0x47),
                           QColor(0x26, 0x44, 0x78), QColor(0x9E, 0x48, 0x0E)};

ChartModel ReadChart(Context& ctx, const QString& part)
{
    ChartModel m;
    pptx::Package& pkg = ctx.pres->Pkg();
    if (!pkg.Has(part))
        return m;
    pugi::xml_node chart = Child(pptx::Root(pkg.Xml(part)), "chart");
    pugi::xml_node plot = Child(chart, "plotArea");
    pugi::xml_node group;
    for (pugi::xml_node c = plot.first_child(); c && !group; c = c.next_sibling()) {
        const QString n = Str(pptx::LocalName(c.name()));
        if (n == QLatin1String("barChart") || n == QLatin1String("bar3DChart")) {
            m.kind = AttrStr(Child(c, "barDir"), "val") == QLatin1String("bar") ? QStringLiteral("bar") : QStringLiteral("col");
            const QString grouping = AttrStr(Child(c, "grouping"), "val");
            m.stacked = grouping == QLatin1String("stacked") || grouping == QLatin1String("percentStacked");
            group = c;
        } else if (n == QLatin1String("lineChart") || n == QLatin1String("line3DChart") || n == QLatin1String("areaChart") ||
                   n == QLatin1String("area3DChart") || n == QLatin1String("scatterChart") || n == QLatin1String("radarChart")) {
            m.kind = QStringLiteral("line");
            group = c;
        } else if (n == QLatin1String("pieChart") || n == QLatin1String("pie3DChart") || n == QLatin1String("doughnutChart") ||
                   n == QLatin1String("ofPieChart")) {
            m.kind = QStringLiteral("pie");
            group = c;
        }
    }
    if (!group)
        return m;
    int index = 0;
    for (pugi::xml_node ser : Children(group, "ser")) {
        Series s;
        s.name = CacheValues(Child(ser, "tx")).value(0);
        if (s.name.isEmpty())
            s.name = Str(Descendant(Child(ser, "tx"), "v").text().get());
        pugi::xml_node cat = Child(ser, "cat");
        if (!cat)
            cat = Child(ser, "xVal");
        if (m.categories.isEmpty())
            m.categories = CacheValues(cat);
        pugi::xml_node val = Child(ser, "val");
        if (!val)
            val = Child(ser, "yVal");
        // Values that cannot be drawn (infinite, not a number, beyond any scale) count as 0.
        for (const QString& v : CacheValues(val)) {
            const double d = v.toDouble();
            s.values.push_back(std::isfinite(d) && std::fabs(d) < 1e300 ? d : 0);
        }
        QColor colour;
        s.colour = FillOf(Child(ser, "spPr"), ctx.scheme, &colour) == Paint::Colour ? colour : kPalette[index % 8];
        if (m.kind == QLatin1String("line")) {
            if (pugi::xml_node ln = Child(Child(ser, "spPr"), "ln"); FillOf(ln, ctx.scheme, &colour) == Paint::Colour)
                s.colour = colour;
        }
        m.series.push_back(s);
        ++index;
    }
    size_t points = m.categories.size();
    for (const Series& s : m.series)
        points = std::max(points, s.values.size());
    while (static_cast<size_t>(m.categories.size()) < points)
        m.categories << QString::number(m.categories.size() + 1);
    if (pugi::xml_node title = Child(chart, "title")) {
        QStringList parts;
        for (pugi::xml_node t : pptx::Descendants(title, "t"))
            parts << Str(t.text().get());
        m.title = parts.join(QString());
        if (m.title.isEmpty())
            m.title = CacheValues(Child(Child(title, "tx"), "strRef")).value(0);
        if (m.title.isEmpty() && m.series.size() == 1)
            m.title = m.series.front().name;
    }
    m.legend = static_cast<bool>(Child(chart, "legend"));
    return m;
}

// A round step for a value axis from 0 (or the lowest value) to the highest.
double NiceStep(double range)
{
    if (range <= 0)
        return 1;
    const double raw = range / 5;
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    const double step = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    return step * mag;
}

QString AxisNumber(double v)
{
    return std::fabs(v) >= 1e6 || (std::fabs(v) < 1e-3 && v != 0) ? QString::number(v, 'g', 3) : QString::number(v, 'f', v == std::floor(v) ? 0 : 2);
}

void DrawChartModel(Context& ctx, QPainter& painter, const ChartModel& m, const QRectF& frame)
{
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(frame, Qt::white);
    const double unit = ctx.pxPerPoint;
    const QFont font = FontFor(ctx, 10, false, false, false, QString());
    const QFont titleFont = FontFor(ctx, 14, true, false, false, QString());
    const QFontMetricsF fm(font, ctx.device);
    painter.setFont(font);
    QRectF area = frame.adjusted(6 * unit, 6 * unit, -6 * unit, -6 * unit);

    if (!m.title.isEmpty()) {
        const QFontMetricsF tfm(titleFont, ctx.device);
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), tfm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         tfm.elidedText(m.title, Qt::ElideRight, area.width()));
        area.setTop(area.top() + tfm.height() + 4 * unit);
        painter.setFont(font);
    }
    const bool pie = m.kind == QLatin1String("pie");
    // The legend at the right: series names, or the categories of a pie.
    QStringList legendNames;
    std::vector<QColor> legendColours;
    if (m.legend || pie) {
        if (pie) {
            for (int i = 0; i < m.categories.size(); ++i) {
                legendNames << m.categories[i];
                legendColours.push_back(kPalette[i % 8]);
            }
        } else {
            for (const Series& s : m.series) {
                legendNames << s.name;
                legendColours.push_back(s.colour);
            }
        }
    }
    if (!legendNames.isEmpty()) {
        double widest = 0;
        for (const QString& n : legendNames)
            widest = std::max(widest, fm.horizontalAdvance(n));
        const double box = fm.height() * 0.7;
        const double legendWidth = std::min(widest + box + 10 * unit, area.width() * 0.35);
        QRectF legend(area.right() - legendWidth, area.top(), legendWidth, area.height());
        double y = legend.center().y() - legendNames.size() * fm.height() / 2;
        for (int i = 0; i < legendNames.size(); ++i) {
            const QRectF swatch(legend.left() + 4 * unit, y + (fm.height() - box) / 2, box, box);
            painter.fillRect(swatch, legendColours[size_t(i)]);
            painter.setPen(Qt::black);
            const QRectF textRect(swatch.right() + 4 * unit, y, legend.right() - swatch.right() - 4 * unit, fm.height());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                             fm.elidedText(legendNames[i], Qt::ElideRight, textRect.width()));
            y += fm.height();
        }
        area.setRight(legend.left() - 4 * unit);
    }
    if (area.width() < 4 || area.height() < 4 || m.series.empty()) {
        painter.restore();
        return;
    }

    if (pie) {
        const Series& s = m.series.front();
        double sum = 0;
        for (double v : s.values)
            sum += std::max(v, 0.0);
        const double d = std::min(area.width(), area.height());
        const QRectF circle(area.center().x() - d / 2, area.center().y() - d / 2, d, d);
        if (sum > 0) {
            double start = 90 * 16;
            for (size_t i = 0; i < s.values.size(); ++i) {
                const double span = -std::max(s.values[i], 0.0) / sum * 360 * 16;
                painter.setBrush(kPalette[i % 8]);
                painter.setPen(QPen(Qt::white, std::max(unit, 0.5)));
                painter.drawPie(circle.adjusted(1, 1, -1, -1), int(std::lround(start)), int(std::lround(span)));
                start += span;
            }
        }
        painter.restore();
        return;
    }

    const bool horizontal = m.kind == QLatin1String("bar");
    const size_t points = static_cast<size_t>(m.categories.size());
    double lo = 0, hi = 0;
    for (size_t p = 0; p < points; ++p) {
        double pos = 0, neg = 0;
        for (const Series& s : m.series) {
            const double v = p < s.values.size() ? s.values[p] : 0;
            if (m.stacked)
                (v >= 0 ? pos : neg) += v;
            else
                hi = std::max(hi, v), lo = std::min(lo, v);
        }
        if (m.stacked)
            hi = std::max(hi, pos), lo = std::min(lo, neg);
    }
    const double step = NiceStep(hi - lo);
    if (!std::isfinite(step) || !std::isfinite(hi - lo) || step <= 0) {
        painter.restore();
        return;
    }
    hi = std::ceil(hi / step) * step;
    lo = std::floor(lo / step) * step;
    if (hi == lo)
        hi = lo + step;

    // Room for the value labels and the category labels.
    double valueLabelWidth = 0;
    const int ticks = std::min(100, int(std::lround((hi - lo) / step)) + 1);
    for (int t = 0; t < ticks; ++t)
        valueLabelWidth = std::max(valueLabelWidth, fm.horizontalAdvance(AxisNumber(lo + t * step)));
    double categoryLabelWidth = 0;
    for (const QString& c : m.categories)
        categoryLabelWidth = std::max(categoryLabelWidth, fm.horizontalAdvance(c));
    QRectF plot = area;
    if (horizontal) {
        plot.setLeft(area.left() + std::min(categoryLabelWidth, area.width() * 0.3) + 4 * unit);
        plot.setBottom(area.bottom() - fm.height() - 2 * unit);
        plot.setRight(area.right() - fm.horizontalAdvance(AxisNumber(hi)) / 2);
    } else {
        plot.setLeft(area.left() + valueLabelWidth + 4 * unit);
        plot.setBottom(area.bottom() - fm.height() - 2 * unit);
        plot.setTop(area.top() + fm.height() / 2);
    }
    if (plot.width() < 4 || plot.height() < 4) {
        painter.restore();
        return;
    }
    auto valuePos = [&](double v) {
        const double f = (v - lo) / (hi - lo);
        return horizontal ? plot.left() + f * plot.width() : plot.bottom() - f * plot.height();
    };
    // Grid lines and value labels.
    painter.setPen(QPen(QColor(217, 217, 217), std::max(unit * 0.75, 0.5)));
    for (int t = 0; t < ticks; ++t) {
        const double v = lo + t * step;
        const double pos = valuePos(v);
        painter.setPen(QPen(QColor(217, 217, 217), std::max(unit * 0.75, 0.5)));
        if (horizontal) {
            painter.drawLine(QPointF(pos, plot.top()), QPointF(pos, plot.bottom()));
            painter.setPen(QColor(89, 89, 89));
            const double w = fm.horizontalAdvance(AxisNumber(v));
            painter.drawText(QRectF(pos - w / 2, plot.bottom() + 2 * unit, w, fm.height()), Qt::AlignCenter, AxisNumber(v));
        } else {
            painter.drawLine(QPointF(plot.left(), pos), QPointF(plot.right(), pos));
            painter.setPen(QColor(89, 89, 89));
            painter.drawText(QRectF(area.left(), pos - fm.height() / 2, valueLabelWidth, fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, AxisNumber(v));
        }
    }
    const double slot = (horizontal ? plot.height() : plot.width()) / std::max<size_t>(points, 1);
    // Category labels.
    painter.setPen(QColor(89, 89, 89));
    for (size_t p = 0; p < points; ++p) {
        if (horizontal) {
            const QRectF r(area.left(), plot.top() + slot * p, plot.left() - area.left() - 4 * unit, slot);
            painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(m.categories[int(p)], Qt::ElideRight, r.width()));
        } else {
            const QRectF r(plot.left() + slot * p, plot.bottom() + 2 * unit, slot, fm.height());
            painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(m.categories[int(p)], Qt::ElideRight, r.width()));
        }
    }
    const double zero = valuePos(0);
    if (m.kind == QLatin1String("line")) {
        for (const Series& s : m.series) {
            QPolygonF line;
            for (size_t p = 0; p < points && p < s.values.size(); ++p)
                line << QPointF(plot.left() + slot * (p + 0.5), valuePos(s.values[p]));
            painter.setPen(QPen(s.colour, std::max(2.25 * unit, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(line);
            painter.setBrush(s.colour);
            for (const QPointF& pt : line)
                painter.drawEllipse(pt, 2.5 * unit, 2.5 * unit);
        }
    } else {
        const size_t n = m.series.size();
        const double groupWidth = slot * 0.7;
        const double barWidth = m.stacked ? groupWidth : groupWidth / n;
        for (size_t p = 0; p < points; ++p) {
            double pos = 0, neg = 0;
            for (size_t i = 0; i < n; ++i) {
                const Series& s = m.series[i];
                const double v = p < s.values.size() ? s.values[p] : 0;
                double from = 0, to = v;
                if (m.stacked) {
                    double& base = v >= 0 ? pos : neg;
                    from = base;
                    to = base + v;
                    base = to;
                }
                const double a = valuePos(from), b = valuePos(to);
                const double offset = slot * p + (slot - groupWidth) / 2 + (m.stacked ? 0 : barWidth * i);
                QRectF bar = horizontal ? QRectF(QPointF(std::min(a, b), plot.top() + offset), QSizeF(std::fabs(b - a), barWidth))
                                        : QRectF(QPointF(plot.left() + offset, std::min(a, b)), QSizeF(barWidth, std::fabs(b - a)));
                painter.fillRect(bar, s.colour);
            }
        }
        Q_UNUSED(zero);
    }
    // Axis lines.
    painter.setPen(QPen(QColor(191, 191, 191), std::max(unit * 0.75, 0.5)));
    if (horizontal)
        painter.drawLine(QPointF(valuePos(0), plot.top()), QPointF(valuePos(0), plot.bottom()));
    else
        painter.drawLine(QPointF(plot.left(), valuePos(0)), QPointF(plot.right(), valuePos(0)));
    painter.restore();
}

QString ChartPartOf(Context& ctx, pugi::xml_node frame)
{
    pugi::xml_node data = Descendant(frame, "graphicData");
    if (!AttrStr(data, "uri").endsWith(QLatin1String("/chart")))
        return QString();
    const pptx::Rel* rel = ctx.pres->Pkg().FindRel(ctx.slidePart, Str(pptx::RelAttr(Child(data, "chart"), "id").value()));
    if (!rel || rel->external)
        return QString();
    return pptx::Package::ResolveTarget(ctx.slidePart, rel->target);
}

// A table: its grid and the text of each cell.
void DrawTable(Context& ctx, QPainter& painter, pugi::xml_node tbl, const QRectF& frame, QStringList* texts)
{
    std::vector<double> widths;
    for (pugi::xml_node col : Children(Child(tbl, "tblGrid"), "gridCol"))
        widths.push_back(col.attribute("w").as_double() / kEmuPerPoint * ctx.pxPerPoint);
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    double y = frame.top();
    for (pugi::xml_node tr : Children(tbl, "tr")) {
        const double h = tr.attribute("h").as_double() / kEmuPerPoint * ctx.pxPerPoint;
        double x = frame.left();
        size_t column = 0;
        for (pugi::xml_node tc : Children(tr, "tc")) {
            const double w = column < widths.size() ? widths[column] : 0;
            const QRectF cell(x, y, w, h);
            QColor fill;
            if (FillOf(Child(tc, "tcPr"), ctx.scheme, &fill) == Paint::Colour)
                painter.fillRect(cell, fill);
            painter.setPen(QPen(QColor(128, 128, 128), 1));
            painter.drawRect(cell);
            RunStyle base;
            const QString text = DrawText(ctx, painter, tc, cell, base);
            if (!text.trimmed().isEmpty())
                *texts << text;
            x += w;
            ++column;
        }
        y += h;
    }
    painter.restore();
}

void DrawGraphicFrame(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame)
{
    const QString part = ChartPartOf(ctx, shape);
    if (!part.isEmpty()) {
        const ChartModel m = ReadChart(ctx, part);
        DrawChartModel(ctx, painter, m, frame);
        QStringList values;
        for (const Series& s : m.series) {
            QStringList v;
            for (double d : s.values)
                v << QString::number(d);
            values << s.name + QStringLiteral(": ") + v.join(QStringLiteral(", "));
        }
        Log(ctx, NameOf(shape), frame, values.join(u'\n'), "chart");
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
    if (inner.width() > 0 && inner.height() > 0) {
        QTransform map;
        map.translate(outer.left(), outer.top());
        map.scale(outer.width() / inner.width(), outer.height() / inner.height());
        map.translate(-inner.left(), -inner.top());
        child.emuToPx = map * ctx.emuToPx;
    }
    for (pugi::xml_node c = group.first_child(); c; c = c.next_sibling())
        DrawNode(child, painter, c);
}

void DrawNode(Context& ctx, QPainter& painter, pugi::xml_node node)
{
    if (Is(node, "AlternateContent")) {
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
    if (Hidden(node))
        return;
    if (Is(node, "grpSp")) {
        DrawGroup(ctx, painter, node);
        return;
    }
    const QRectF frame = ctx.emuToPx.mapRect(FrameEmu(ctx, node));
    pugi::xml_node xfrm = XfrmOf(node);
    const double rotation = xfrm.attribute("rot").as_double() / 60000.0;
    painter.save();
    if (rotation != 0) {
        painter.translate(frame.center());
        painter.rotate(rotation);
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

Context MakeContext(QPainter& painter, pptx::PresentationImpl& pres, const QString& slidePart, const QRectF& target,
                    std::vector<DrawnShape>* drawn)
{
    Context ctx;
    ctx.pres = &pres;
    ctx.slidePart = slidePart;
    ctx.scheme = SchemeOf(pres.Pkg(), slidePart);
    const QSizeF size = SlideDrawing::SlideSize(pres);
    ctx.pxPerPoint = target.width() / size.width();
    const double s = ctx.pxPerPoint / kEmuPerPoint;
    ctx.emuToPx = QTransform(s, 0, 0, target.height() / size.height() / kEmuPerPoint, target.left(), target.top());
    ctx.device = painter.device();
    ctx.drawn = drawn;
    return ctx;
}

pptx::SlideImpl& SlideOf(host::Slide& slide)
{
    auto* impl = dynamic_cast<pptx::SlideImpl*>(&slide);
    if (!impl)
        throw vb::VbError(vb::err::InvalidProcedureCall, QStringLiteral("SlideDrawing"),
                          QStringLiteral("The slide is not a slide of this host."));
    return *impl;
}

} // namespace

QSizeF SlideDrawing::SlideSize(host::Presentation& pres)
{
    auto* impl = dynamic_cast<pptx::PresentationImpl*>(&pres);
    if (impl) {
        pugi::xml_node size = Child(impl->PresentationNode(), "sldSz");
        const double cx = size.attribute("cx").as_double(), cy = size.attribute("cy").as_double();
        if (cx > 0 && cy > 0)
            return QSizeF(cx / kEmuPerPoint, cy / kEmuPerPoint);
    }
    return QSizeF(720, 540);
}

void SlideDrawing::DrawSlide(QPainter& painter, host::Slide& slide, const QRectF& target, std::vector<DrawnShape>* drawn)
{
    pptx::SlideImpl& impl = SlideOf(slide);
    auto pres = impl.Pres();
    Context ctx = MakeContext(painter, *pres, impl.Part(), target, drawn);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, Background(pres->Pkg(), impl.Part(), ctx.scheme));
    for (pugi::xml_node node : impl.ShapeNodes())
        DrawNode(ctx, painter, node);
    painter.restore();
}

void SlideDrawing::DrawShape(QPainter& painter, host::Shape& shape, const QRectF& slideTarget, std::vector<DrawnShape>* drawn)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    if (!impl)
        return;
    auto slide = impl->Slide();
    Context ctx = MakeContext(painter, *slide->Pres(), slide->Part(), slideTarget, drawn);
    painter.save();
    painter.setClipRect(slideTarget, Qt::IntersectClip);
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
    Context ctx;
    ctx.pres = pres.get();
    ctx.slidePart = s.Part();
    const QRectF emu = FrameEmu(ctx, impl->Content());
    const double sx = slideTarget.width() / size.width() / kEmuPerPoint;
    const double sy = slideTarget.height() / size.height() / kEmuPerPoint;
    return QRectF(slideTarget.left() + emu.left() * sx, slideTarget.top() + emu.top() * sy, emu.width() * sx, emu.height() * sy);
}

QImage SlideDrawing::SlideImage(host::Slide& slide, int width)
{
    const QSizeF size = SlideSize(*SlideOf(slide).Pres());
    const int height = std::max(1, int(std::lround(width * size.height() / size.width())));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawSlide(painter, slide, QRectF(0, 0, width, height));
    return image;
}

} // namespace hostwindow
