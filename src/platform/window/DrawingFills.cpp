// Colours, fills and lines of drawn slides: theme colours with their transforms, solid, gradient,
// pattern and picture fills, style references into the theme, dashes and arrowheads, backgrounds.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

const char* const kThemeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

QHash<QString, QColor> DefaultColours()
{
    QHash<QString, QColor> s;
    const std::pair<const char*, const char*> colours[] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "44546A"},     {"lt2", "E7E6E6"},
        {"accent1", "4472C4"}, {"accent2", "ED7D31"}, {"accent3", "A5A5A5"}, {"accent4", "FFC000"},
        {"accent5", "5B9BD5"}, {"accent6", "70AD47"}, {"hlink", "0563C1"},   {"folHlink", "954F72"}};
    for (const auto& [name, rgb] : colours)
        s.insert(QLatin1String(name), QColor(QStringLiteral("#") + QLatin1String(rgb)));
    return s;
}

// Parses six hex digits after a '#'; an empty or malformed value gives black, so callers always
// get a valid colour.
QColor Hex(const QString& rgb)
{
    const QColor c(QStringLiteral("#") + rgb);
    return c.isValid() ? c : QColor(Qt::black);
}

// A colour as the transforms work on it: red, green, blue and alpha from 0 to 1.
struct Rgba {
    // Starts as opaque black; Transformed fills it from the base colour before any transform runs.
    double r = 0, g = 0, b = 0, a = 1;
};

// Saturation and lightness run from 0 to 1; hue is kept in degrees so the hue transforms can add
// and scale it directly.
struct Hsl {
    double h = 0, s = 0, l = 0; // h in degrees
};

// Converts RGB to HSL. For pure red (1, 0, 0): mx 1, mn 0, l 0.5, d 1; l is not above 0.5, so s =
// 1 / 1 = 1, and h = fmod(0 + 6, 6) * 60 = 0 degrees. A grey (d near zero) returns early with hue
// and saturation 0.
Hsl ToHsl(const Rgba& c)
{
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsl out;
    out.l = (mx + mn) / 2;
    const double d = mx - mn;
    if (d <= 1e-12)
        return out;
    // Lightness picks the saturation formula, so s stays within 0 to 1 for both dark and light
    // colours.
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The +6 before fmod keeps the hue positive when blue exceeds green. For magenta (1, 0, 1): (0
    // - 1) / 1 + 6 = 5, so h = 300 degrees.
    if (mx == c.r)
        out.h = std::fmod((c.g - c.b) / d + 6, 6.0);
    else if (mx == c.g)
        out.h = (c.b - c.r) / d + 2;
    else
        out.h = (c.r - c.g) / d + 4;
    out.h *= 60;
    return out;
}

// Writes only r, g and b into `c`; its alpha is left as the caller had it.
void FromHsl(const Hsl& in, Rgba& c)
{
    // Wraps any hue, including negative ones or ones past 360 from hueOff, into [0, 1). For
    // example, -30 gives fmod(-30, 360) + 360 = 330, so h = 0.9167.
    const double h = std::fmod(std::fmod(in.h, 360.0) + 360.0, 360.0) / 360.0;
    // Saturation and lightness are clamped here because satOff, satMod, lumOff and lumMod can push
    // them outside 0 to 1.
    const double s = std::clamp(in.s, 0.0, 1.0), l = std::clamp(in.l, 0.0, 1.0);
    if (s <= 0) {
        c.r = c.g = c.b = l;
        return;
    }
    // q and p are the upper and lower channel values for this lightness. Each channel then runs
    // between them as a piecewise-linear function of its shifted hue.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    auto channel = [&](double t) {
        // Wraps the hue, shifted by a third either way, back into [0, 1] before it is placed on
        // the curve.
        t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 0.5)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // Red leads the hue by a third of the circle and blue trails it by a third, which places the
    // three channels 120 degrees apart.
    c.r = channel(h + 1.0 / 3);
    c.g = channel(h);
    c.b = channel(h - 1.0 / 3);
}

// These are the sRGB transfer curves, and each is the inverse of the other. ToLinear turns a
// stored value into linear light, and ToGamma turns it back.
double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double ToGamma(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

// Applies the transforms under a colour element, in their order.
QColor Transformed(QColor base, pugi::xml_node c)
{
    // All arithmetic below works on 0..1 doubles, starting from the base colour's alpha as well as
    // its channels.
    Rgba x{base.redF(), base.greenF(), base.blueF(), base.alphaF()};
    // Transforms are applied in document order, and that order changes the result. lumMod then
    // lumOff is not the same as lumOff then lumMod.
    for (pugi::xml_node m = c.first_child(); m; m = m.next_sibling()) {
        if (m.type() != pugi::node_element)
            continue;
        const char* n = pptx::LocalName(m.name());
        // Most transforms store `val` in 100000ths, so 75000 becomes 0.75. The hue and hueOff
        // transforms read the raw attribute again, because they use 60000ths of a degree.
        const double v = m.attribute("val").as_double() / 100000.0;
        // Each HSL transform makes its own round trip, converting the current RGB to HSL, changing
        // it and converting back. A later transform therefore sees the earlier one's result.
        auto hsl = [&](const std::function<void(Hsl&)>& change) {
            Hsl h = ToHsl(x);
            change(h);
            FromHsl(h, x);
        };
        // Tints and shades mix with white and black in linear light, as presentation programs do.
        if (!std::strcmp(n, "tint")) {
            // Blends toward white in linear light. For black (0) with val 40000: 1 - (1 - 0) * 0.4
            // = 0.6 linear, which is about 0.80 after ToGamma. A val of 100000 leaves the colour
            // unchanged and 0 gives white.
            auto tint = [&](double c) { return ToGamma(1 - (1 - ToLinear(c)) * v); };
            x.r = tint(x.r), x.g = tint(x.g), x.b = tint(x.b);
        } else if (!std::strcmp(n, "shade")) {
            // Scales linear light toward black. A val of 0 gives black and 100000 leaves the
            // colour unchanged.
            auto shade = [&](double c) { return ToGamma(ToLinear(c) * v); };
            x.r = shade(x.r), x.g = shade(x.g), x.b = shade(x.b);
        } else if (!std::strcmp(n, "comp")) {
            // Rotates the hue half a turn; FromHsl wraps any result past 360 degrees.
            hsl([](Hsl& h) { h.h += 180; });
        } else if (!std::strcmp(n, "inv")) {
            x.r = 1 - x.r, x.g = 1 - x.g, x.b = 1 - x.b;
        } else if (!std::strcmp(n, "gray")) {
            // Replaces all three channels with one weighted sum, in which green counts most and
            // blue least.
            x.r = x.g = x.b = 0.3 * x.r + 0.59 * x.g + 0.11 * x.b;
        } else if (!std::strcmp(n, "alpha")) {
            // alpha sets the value, alphaOff adds to it and alphaMod scales it. The clamp after
            // the chain keeps the result within 0 to 1.
            x.a = v;
        } else if (!std::strcmp(n, "alphaOff")) {
            x.a += v;
        } else if (!std::strcmp(n, "alphaMod")) {
            x.a *= v;
        } else if (!std::strcmp(n, "hue")) {
            // An absolute hue in 60000ths of a degree; 5400000 sets it to 90 degrees.
            hsl([&](Hsl& h) { h.h = m.attribute("val").as_double() / 60000.0; });
        } else if (!std::strcmp(n, "hueOff")) {
            hsl([&](Hsl& h) { h.h += m.attribute("val").as_double() / 60000.0; });
        } else if (!std::strcmp(n, "hueMod")) {
            // hueMod, unlike hue and hueOff, uses the 100000ths scale: 50000 halves the hue angle.
            hsl([&](Hsl& h) { h.h *= v; });
        } else if (!std::strcmp(n, "sat")) {
            hsl([&](Hsl& h) { h.s = v; });
        } else if (!std::strcmp(n, "satOff")) {
            hsl([&](Hsl& h) { h.s += v; });
        } else if (!std::strcmp(n, "satMod")) {
            hsl([&](Hsl& h) { h.s *= v; });
        } else if (!std::strcmp(n, "lum")) {
            hsl([&](Hsl& h) { h.l = v; });
        } else if (!std::strcmp(n, "lumOff")) {
            hsl([&](Hsl& h) { h.l += v; });
        } else if (!std::strcmp(n, "lumMod")) {
            hsl([&](Hsl& h) { h.l *= v; });
        } else if (!std::strcmp(n, "red")) {
            x.r = v;
        } else if (!std::strcmp(n, "redOff")) {
            x.r += v;
        } else if (!std::strcmp(n, "redMod")) {
            x.r *= v;
        } else if (!std::strcmp(n, "green")) {
            x.g = v;
        } else if (!std::strcmp(n, "greenOff")) {
            x.g += v;
        } else if (!std::strcmp(n, "greenMod")) {
            x.g *= v;
        } else if (!std::strcmp(n, "blue")) {
            x.b = v;
        } else if (!std::strcmp(n, "blueOff")) {
            x.b += v;
        } else if (!std::strcmp(n, "blueMod")) {
            x.b *= v;
        } else if (!std::strcmp(n, "gamma")) {
            // gamma moves the channels into linear light and invGamma moves them back. Each one
            // only makes sense next to the other, or next to a transform that expects that space.
            x.r = ToLinear(x.r), x.g = ToLinear(x.g), x.b = ToLinear(x.b);
        } else if (!std::strcmp(n, "invGamma")) {
            x.r = ToGamma(x.r), x.g = ToGamma(x.g), x.b = ToGamma(x.b);
        }
        // The clamp runs after every transform, not once at the end. With r = 0.8, redOff 50000
        // gives 1.0 (not 1.3), and a following redMod 50000 then gives 0.5 rather than 0.65.
        x.r = std::clamp(x.r, 0.0, 1.0), x.g = std::clamp(x.g, 0.0, 1.0), x.b = std::clamp(x.b, 0.0, 1.0);
        x.a = std::clamp(x.a, 0.0, 1.0);
    }
    return QColor::fromRgbF(float(x.r), float(x.g), float(x.b), float(x.a));
}

// Preset colour names: the file format's spell "dk", "lt" and "med" where the usual names have "dark",
// "light" and "medium".
QColor PresetColour(QString name)
{
    // Only the prefix is rewritten: "dkBlue" becomes "darkBlue" and "ltGray" becomes "lightGray".
    // The prefixes are tried in this order, and names without one pass through unchanged.
    if (name.startsWith(QLatin1String("dk")))
        name = QStringLiteral("dark") + name.mid(2);
    else if (name.startsWith(QLatin1String("lt")))
        name = QStringLiteral("light") + name.mid(2);
    else if (name.startsWith(QLatin1String("med")))
        name = QStringLiteral("medium") + name.mid(3);
    // The lower-cased name is looked up as a named colour; a name QColor does not know gives
    // black.
    const QColor c(name.toLower());
    return c.isValid() ? c : QColor(Qt::black);
}

// Resolves a scheme name through the theme. phClr is the only name that does not go through the
// colour map: it takes the caller's placeholder, or accent1 when there is none.
QColor SchemeColour(const Context& ctx, const QString& name, const QColor& placeholder)
{
    if (name == QLatin1String("phClr"))
        return placeholder.isValid() ? placeholder : ctx.theme->colours.value(QStringLiteral("accent1"), Qt::black);
    static const QHash<QString, QString> usual = {{QStringLiteral("tx1"), QStringLiteral("dk1")},
                                                  {QStringLiteral("bg1"), QStringLiteral("lt1")},
                                                  {QStringLiteral("tx2"), QStringLiteral("dk2")},
                                                  {QStringLiteral("bg2"), QStringLiteral("lt2")}};
    // The master's own colour map wins (for example bg1 mapped to lt1). Only when it lacks the
    // name does the built-in tx/bg mapping apply, and any other name (accent1, hlink) maps to
    // itself. A key the theme lacks yields black.
    QString key = ctx.theme->colourMap.value(name);
    if (key.isEmpty())
        key = usual.value(name, name);
    return ctx.theme->colours.value(key, QColor(Qt::black));
}

// ------------------------------------------------------------------ gradients, patterns, pictures

// The stops of a:gsLst, in order of position, with phClr standing for `placeholder`.
QGradientStops Stops(const Context& ctx, pugi::xml_node grad, const QColor& placeholder)
{
    // Each a:gs gives one stop. Its pos is in 100000ths and clamped to 0..1, and a stop with no
    // colour element gets an invalid QColor from ColourIn.
    QGradientStops stops;
    for (pugi::xml_node gs : Children(Child(grad, "gsLst"), "gs"))
        stops.append({std::clamp(gs.attribute("pos").as_double() / 100000.0, 0.0, 1.0), ColourIn(gs, ctx, nullptr, placeholder)});
    // A stable sort keeps document order among stops at the same position. The loop that follows
    // then nudges each later one forward: two stops at 0.5 become 0.5 and 0.500001. Stops at 1.0
    // cannot move past the end and stay equal.
    std::stable_sort(stops.begin(), stops.end(), [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    // Equal positions would make the later colour win at once; a hair apart keeps both.
    for (int i = 1; i < stops.size(); ++i)
        if (stops[i].first <= stops[i - 1].first)
            stops[i].first = std::min(1.0, stops[i - 1].first + 1e-6);
    return stops;
}

// A rectangle inset by an a:tileRect or a:fillToRect (thousandths of a percent of each side).
QRectF InsetBy(const QRectF& box, pugi::xml_node rect)
{
    // No rectangle element means no inset, so callers can pass a missing child directly.
    if (!rect)
        return box;
    // Real files reach a little past the box; a rectangle ten boxes away is a file's mistake.
    auto share = [&](const char* side) {
        // Each side is a share of the box's size, measured inward from that side. A value of 10000
        // moves the edge in by 10%, and a negative value moves it outward.
        const double v = rect.attribute(side).as_double() / 100000.0;
        return std::isfinite(v) ? std::clamp(v, -10.0, 10.0) : 0.0;
    };
    // For a box from (0,0) to (200,100) with l and r both 25000, the result runs from x 50 to x
    // 150 and keeps the full height.
    const double l = share("l"), t = share("t"), r = share("r"), b = share("b");
    return QRectF(QPointF(box.left() + l * box.width(), box.top() + t * box.height()),
                  QPointF(box.right() - r * box.width(), box.bottom() - b * box.height()));
}

// Builds a gradient brush over `box` from a:gradFill. It is linear unless an a:path child asks for
// a radial one.
QBrush GradientBrush(const Context& ctx, pugi::xml_node grad, const QRectF& box, const QColor& placeholder)
{
    const QGradientStops stops = Stops(ctx, grad, placeholder);
    // No stops gives an empty brush that paints nothing, and a single stop needs no gradient, so
    // it becomes a solid brush.
    if (stops.isEmpty())
        return QBrush();
    if (stops.size() == 1)
        return QBrush(stops.front().second);
    // The gradient is laid out over the tile rectangle (the whole box when there is no
    // a:tileRect), not over the path's own bounds.
    const QRectF tile = InsetBy(box, Child(grad, "tileRect"));
    const QString flip = AttrStr(grad, "flip");
    // A flip of "none" or no flip pads the end colours outward. Any other value reflects the
    // gradient back and forth.
    const QGradient::Spread spread = flip.isEmpty() || flip == QLatin1String("none") ? QGradient::PadSpread : QGradient::ReflectSpread;
    if (pugi::xml_node path = Child(grad, "path")) {
        // From the focus rectangle's centre out to the farthest corner of the tile.
        const QRectF focus = InsetBy(tile, Child(path, "fillToRect"));
        const QPointF c = focus.center();
        double radius = 0;
        // The circle's radius reaches the tile corner farthest from the focus centre, so the last
        // stop lands on the farthest corner.
        for (const QPointF& p : {tile.topLeft(), tile.topRight(), tile.bottomLeft(), tile.bottomRight()})
            radius = std::max(radius, std::hypot(p.x() - c.x(), p.y() - c.y()));
        // For any path other than a circle, the radius is the largest straight distance to a side.
        // For a 200 x 100 tile centred in the middle, that is 100 rather than the corner's 111.8,
        // so the colours reach the edge sooner.
        if (AttrStr(path, "path") != QLatin1String("circle")) {
            // A rectangle or the shape's outline grows as a box does: nearer the edge than a circle.
            radius = std::max(std::max(c.x() - tile.left(), tile.right() - c.x()), std::max(c.y() - tile.top(), tile.bottom() - c.y()));
        }
        // A tiny minimum keeps a focus rectangle that has collapsed onto a point from making a
        // zero-radius gradient.
        QRadialGradient g(c, std::max(radius, 1e-3));
        g.setStops(stops);
        g.setSpread(spread);
        return QBrush(g);
    }
    // Linear: the angle runs clockwise from the x axis; scaled angles are meant in a square that the
    // box then stretches.
    pugi::xml_node lin = Child(grad, "lin");
    // ang is in 60000ths of a degree. With y growing downward, 5400000 (90 degrees) runs the
    // gradient from top to bottom.
    const double degrees = std::fmod(lin.attribute("ang").as_double() / 60000.0, 360.0);
    const double angle = (std::isfinite(degrees) ? degrees : 0) * std::numbers::pi / 180.0;
    const QString scaledText = AttrStr(lin, "scaled");
    const bool scaled = scaledText == QLatin1String("1") || scaledText == QLatin1String("true");
    // With `scaled`, the line is laid out in a unit square that the brush transform later
    // stretches over the tile. Otherwise it is laid out in the tile's own pixels, so the angle is
    // kept as a true angle.
    const double w = scaled ? 1 : tile.width(), h = scaled ? 1 : tile.height();
    const double dx = std::cos(angle), dy = std::sin(angle);
    // The gradient line passes through the centre; the corners project onto its two ends.
    const double half = (std::fabs(w * dx) + std::fabs(h * dy)) / 2;
    QLinearGradient g(QPointF(w / 2 - dx * half, h / 2 - dy * half), QPointF(w / 2 + dx * half, h / 2 + dy * half));
    g.setStops(stops);
    g.setSpread(spread);
    QBrush brush(g);
    // The gradient was built with the tile's top-left at the origin. The brush transform moves it
    // onto the tile and, when the gradient is scaled, also stretches the unit square over the
    // tile.
    QTransform t;
    t.translate(tile.left(), tile.top());
    if (scaled)
        t.scale(tile.width(), tile.height());
    brush.setTransform(t);
    return brush;
}

// 8 x 8 bit patterns, one byte a row (the leftmost pixel in the highest bit).
using Bits = std::array<std::uint8_t, 8>;

// Builds an 8 x 8 pattern in which roughly `percent` of the 64 cells are set, using the rank of
// each cell in the table. pct25 gives count 16, so the 16 cells ranked below 16 are set.
Bits Percent(int percent)
{
    // A dispersed dot order spreads any share of set pixels evenly.
    static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
                                    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21}};
    Bits b{};
    const int count = percent * 64 / 100;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bayer[y][x] < count)
                b[size_t(y)] |= std::uint8_t(0x80 >> x);
    return b;
}

// "pct" names are computed from their number, and the other preset names come from the table. A
// name the table lacks falls back to the half-set pattern. A "pct" name without digits reads as 0,
// which gives a pattern with no bits set (all background).
Bits PatternBits(const QString& prst)
{
    static const QHash<QString, Bits> table = {
        {QStringLiteral("horz"), {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("ltHorz"), {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
        {QStringLiteral("narHorz"), {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}},
        {QStringLiteral("dkHorz"), {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}},
        {QStringLiteral("dashHorz"), {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}},
        {QStringLiteral("vert"), {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {QStringLiteral("ltVert"), {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
        {QStringLiteral("narVert"), {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {QStringLiteral("dkVert"), {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},
        {QStringLiteral("dashVert"), {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}},
        {QStringLiteral("dnDiag"), {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
        {QStringLiteral("ltDnDiag"), {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
        {QStringLiteral("dkDnDiag"), {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},
        {QStringLiteral("wdDnDiag"), {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1}},
        {QStringLiteral("dashDnDiag"), {0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0}},
        {QStringLiteral("upDiag"), {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {QStringLiteral("ltUpDiag"), {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
        {QStringLiteral("dkUpDiag"), {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}},
        {QStringLiteral("wdUpDiag"), {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83}},
        {QStringLiteral("dashUpDiag"), {0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0}},
        {QStringLiteral("cross"), {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {QStringLiteral("smGrid"), {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
        {QStringLiteral("lgGrid"), {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {QStringLiteral("dotGrid"), {0xAA, 0, 0x80, 0, 0x80, 0, 0x80, 0}},
        {QStringLiteral("diagCross"), {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
        {QStringLiteral("openDmnd"), {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
        {QStringLiteral("solidDmnd"), {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0}},
        {QStringLiteral("dotDmnd"), {0x80, 0, 0x22, 0, 0x08, 0, 0x22, 0}},
        {QStringLiteral("smCheck"), {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99}},
        {QStringLiteral("lgCheck"), {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
        {QStringLiteral("trellis"), {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},
        {QStringLiteral("zigZag"), {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}},
        {QStringLiteral("wave"), {0, 0x18, 0xA4, 0x03, 0, 0x18, 0xA4, 0x03}},
        {QStringLiteral("weave"), {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}},
        {QStringLiteral("plaid"), {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}},
        {QStringLiteral("divot"), {0, 0x08, 0x04, 0x08, 0, 0x80, 0x40, 0x80}},
        {QStringLiteral("shingle"), {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}},
        {QStringLiteral("sphere"), {0x77, 0x98, 0xF8, 0xF8, 0x77, 0x89, 0x8F, 0x8F}},
        {QStringLiteral("smConfetti"), {0x80, 0x04, 0x40, 0x02, 0x20, 0x01, 0x10, 0x08}},
        {QStringLiteral("lgConfetti"), {0xC1, 0x0C, 0x0C, 0x60, 0x06, 0x30, 0x03, 0x18}},
    };
    if (prst.startsWith(QLatin1String("pct")))
        return Percent(prst.mid(3).toInt());
    return table.value(prst, Percent(50));
}

// Builds a brush from a:pattFill. A missing foreground becomes black and a missing background
// becomes white. `found` is rewritten by each ColourIn call, so it can serve both checks.
QBrush PatternBrush(const Context& ctx, pugi::xml_node patt, const QColor& placeholder)
{
    bool found = false;
    QColor fg = ColourIn(Child(patt, "fgClr"), ctx, &found, placeholder);
    if (!found)
        fg = Qt::black;
    QColor bg = ColourIn(Child(patt, "bgClr"), ctx, &found, placeholder);
    if (!found)
        bg = Qt::white;
    const Bits bits = PatternBits(AttrStr(patt, "prst"));
    // Each cell of the 8 x 8 image tests one bit of its row byte, and x = 0 reads the highest bit.
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, (bits[size_t(y)] & (0x80 >> x)) ? fg : bg);
    QBrush brush(image);
    // A pattern's pixel is a pixel of a screen at 96 dots per inch.
    const double scale = std::max(0.25, ctx.pxPerPoint * 0.75);
    brush.setTransform(QTransform::fromScale(scale, scale));
    return brush;
}

// Loads a:blipFill's picture, applies its source crop and fixed alpha, and returns it. A copy of
// the context lets the relationship resolve in the fill's own part (theme or background) without
// changing the caller's context.
QImage FillPicture(Context& ctx, const Fill& fill)
{
    Context at = ctx;
    if (!fill.part.isEmpty())
        at.slidePart = fill.part;
    QString source;
    QImage image = PictureOf(at, Child(fill.node, "blip"), &source);
    if (image.isNull())
        return image;
    // a:srcRect crops the picture (thousandths of a percent from each side).
    if (pugi::xml_node src = Child(fill.node, "srcRect")) {
        // The crop is intersected with the image, so negative insets cannot reach outside the
        // picture. If less than one pixel would remain in either direction, the picture is used
        // uncropped.
        const QRectF keep = InsetBy(QRectF(image.rect()), src).intersected(QRectF(image.rect()));
        if (keep.width() >= 1 && keep.height() >= 1)
            image = image.copy(keep.toRect());
    }
    // amt is in 100000ths. Drawing the picture at that opacity onto a transparent image makes the
    // fade part of the returned picture.
    if (pugi::xml_node a = Descendant(Child(fill.node, "blip"), "alphaModFix")) {
        QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(std::clamp(a.attribute("amt").as_double() / 100000.0, 0.0, 1.0));
        p.drawImage(0, 0, image);
        p.end();
        image = faded;
    }
    return image;
}

// Paints a picture fill inside `path`, either tiled or stretched. The clip keeps a stretched
// picture, or a tile that overruns the path, within the shape.
void PaintPicture(Context& ctx, QPainter& painter, const QPainterPath& path, const Fill& fill, const QRectF& box)
{
    const QImage image = FillPicture(ctx, fill);
    if (image.isNull())
        return;
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (pugi::xml_node tile = Child(fill.node, "tile")) {
        // Tiles at their own size (scaled by sx, sy) from an offset, mirrored as asked.
        const double sx = tile.attribute("sx") ? tile.attribute("sx").as_double() / 100000.0 : 1;
        const double sy = tile.attribute("sy") ? tile.attribute("sy").as_double() / 100000.0 : 1;
        // Converts the image's stored dots per metre to dots per inch. An image with no resolution
        // is treated as 96 dpi.
        const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
        const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96;
        // The tile's size in pixels is the image's size in inches, times 72 points, times
        // pxPerPoint, times the scale. A 96-pixel-wide image at 96 dpi is 72 points, so at
        // pxPerPoint 2 and sx 1 it is 144 pixels wide.
        const double tw = image.width() / dpiX * 72 * ctx.pxPerPoint * sx, th = image.height() / dpiY * 72 * ctx.pxPerPoint * sy;
        // Tiles smaller than half a pixel are not drawn at all.
        if (tw >= 0.5 && th >= 0.5) {
            QImage cell = image;
            const QString flip = AttrStr(tile, "flip");
            // For a mirrored tile, one cell holds the picture together with its mirrored copies.
            // The brush repeats this whole cell, which makes the mirrored copies alternate. The
            // cell is still scaled per image pixel, so a cell twice as wide covers twice the
            // width.
            if (flip == QLatin1String("x") || flip == QLatin1String("y") || flip == QLatin1String("xy")) {
                const bool fx = flip.contains(u'x'), fy = flip.contains(u'y');
                cell = QImage(image.width() * (fx ? 2 : 1), image.height() * (fy ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
                QPainter p(&cell);
                for (int i = 0; i < (fx ? 2 : 1); ++i)
                    for (int j = 0; j < (fy ? 2 : 1); ++j)
                        p.drawImage(i * image.width(), j * image.height(),
                                    image.mirrored(i == 1, j == 1));
            }
            QBrush brush(cell);
            QTransform t;
            // The tile offsets tx and ty are in EMU, converted to pixels the same way as line
            // widths.
            const double ox = tile.attribute("tx").as_double() / kEmuPerPoint * ctx.pxPerPoint;
            const double oy = tile.attribute("ty").as_double() / kEmuPerPoint * ctx.pxPerPoint;
            t.translate(box.left() + ox, box.top() + oy);
            // The translation is set before the scale, so the offset is in pixels and the tiling
            // starts at the box's corner plus that offset.
            t.scale(tw / image.width(), th / image.height());
            brush.setTransform(t);
            painter.fillPath(path, brush);
        }
    } else {
        // A stretched picture fills the box, inset by a:fillRect when the markup has one. It is
        // scaled to that rectangle with no regard for its aspect ratio.
        const QRectF to = InsetBy(box, Descendant(Child(fill.node, "stretch"), "fillRect"));
        painter.drawImage(to, image);
    }
    painter.restore();
}

// The entry of a theme style list by a reference's index (1-based), or an empty node.
pugi::xml_node StyleEntry(pugi::xml_node list, int index)
{
    // Only element children are counted, so text between entries does not shift the index. An
    // index of 0 or below, or past the last entry, gives an empty node.
    int i = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (++i == index)
            return c;
    }
    return {};
}

// A fill the theme's style matrix gives a reference (a:fillRef, a:bgRef): the list entry with the
// reference's colour standing for phClr.
Fill StyleFill(const Context& ctx, pugi::xml_node ref)
{
    // Turns a fill or background reference into a Fill. The reference's own colour stands for
    // phClr inside the theme entry it picks.
    Fill f;
    const int idx = ref.attribute("idx").as_int();
    // idx 0 names no fill, so the shape is left unfilled rather than falling back to anything.
    if (idx == 0) {
        f.kind = Fill::None;
        return f;
    }
    bool found = false;
    f.placeholder = ColourIn(ref, ctx, &found);
    // Indices from 1001 up select the background list at idx - 1000, so 1002 is its second entry.
    // Smaller indices select the fill list.
    pugi::xml_node entry = idx >= 1001 ? StyleEntry(ctx.theme->backgroundStyles, idx - 1000) : StyleEntry(ctx.theme->fillStyles, idx);
    if (entry) {
        f.node = entry;
        const QString n = Str(pptx::LocalName(entry.name()));
        f.kind = n == QLatin1String("solidFill")  ? Fill::Solid
                 : n == QLatin1String("gradFill") ? Fill::Gradient
                 : n == QLatin1String("pattFill") ? Fill::Pattern
                 : n == QLatin1String("blipFill") ? Fill::Picture
                 : n == QLatin1String("noFill")   ? Fill::None
                                                  : Fill::Unset;
        // A picture fill taken from the theme resolves its relationship in the theme part, not in
        // the slide.
        f.part = ctx.theme->part;
        return f;
    }
    // A theme without the entry: the reference's own colour.
    f.kind = found ? Fill::Solid : Fill::None;
    f.node = ref;
    return f;
}

// The dash pattern of a preset name, in line widths.
QList<qreal> PresetDashes(const QString& name)
{
    // Dash and gap lengths are in multiples of the line width, the same unit QPen dash patterns
    // use.
    static const QHash<QString, QList<qreal>> table = {
        {QStringLiteral("dash"), {4, 3}},
        {QStringLiteral("dot"), {1, 3}},
        {QStringLiteral("lgDash"), {8, 3}},
        {QStringLiteral("dashDot"), {4, 3, 1, 3}},
        {QStringLiteral("lgDashDot"), {8, 3, 1, 3}},
        {QStringLiteral("lgDashDotDot"), {8, 3, 1, 3, 1, 3}},
        {QStringLiteral("sysDash"), {3, 1}},
        {QStringLiteral("sysDot"), {1, 1}},
        {QStringLiteral("sysDashDot"), {3, 1, 1, 1}},
        {QStringLiteral("sysDashDotDot"), {3, 1, 1, 1, 1, 1}},
    };
    // Names not in the table, "solid" among them, give an empty list, and an empty list means a
    // solid line.
    return table.value(name);
}

// "sm" is 2 line widths and "lg" is 5. "med" or a missing size is 3.
double EndSize(const QString& s) { return s == QLatin1String("sm") ? 2 : s == QLatin1String("lg") ? 5 : 3; }

// A missing end or a "none" type leaves the type empty, which StrokePath reads as no arrowhead.
LineEnd EndOf(pugi::xml_node end)
{
    LineEnd e;
    const QString type = AttrStr(end, "type");
    if (!end || type.isEmpty() || type == QLatin1String("none"))
        return e;
    e.type = type;
    e.width = EndSize(AttrStr(end, "w"));
    e.length = EndSize(AttrStr(end, "len"));
    return e;
}

// Lays what an a:ln states over a line (the theme's line first, then the shape's own).
void ApplyLn(const Context& ctx, Line& line, pugi::xml_node ln, const QColor& placeholder)
{
    // Only the attributes and children that the a:ln states are changed, so the theme's line
    // survives wherever the shape's own a:ln is silent.
    if (!ln)
        return;
    if (pugi::xml_attribute w = ln.attribute("w"))
    {
        // The file format's widest line is 1584 points; anything past it (or no number) is a mistake.
        const double emu = w.as_double();
        // For example, w = 12700 is one point, which gives pxPerPoint pixels. A width that is not
        // finite becomes 9525 EMU, which is 0.75 point. A missing w keeps the earlier width.
        line.widthPx = (std::isfinite(emu) ? std::clamp(emu, 0.0, 20116800.0) : 9525) / kEmuPerPoint * ctx.pxPerPoint;
    }
    // noFill turns the line off, and a fill that paints turns it on. An a:ln without a fill
    // element, or with a:grpFill, keeps the on/off state and colour already set.
    const Fill f = FillIn(ln);
    if (f.kind == Fill::None) {
        line.on = false;
    } else if (f.Paints()) {
        line.on = true;
        line.fill = f;
        // The placeholder is the style reference's colour. For the shape's own a:ln the caller
        // passes an invalid colour, so phClr there resolves to accent1.
        line.fill.placeholder = placeholder;
        // The pen draws with this single colour, so a gradient or pattern line is stroked with
        // FillColour's representative colour.
        line.colour = FillColour(ctx, line.fill);
    }
    const QString cap = AttrStr(ln, "cap");
    if (cap == QLatin1String("rnd"))
        line.cap = Qt::RoundCap;
    else if (cap == QLatin1String("sq"))
        line.cap = Qt::SquareCap;
    else if (cap == QLatin1String("flat"))
        line.cap = Qt::FlatCap;
    if (Child(ln, "round"))
        line.join = Qt::RoundJoin;
    else if (Child(ln, "bevel"))
        line.join = Qt::BevelJoin;
    else if (Child(ln, "miter"))
        line.join = Qt::MiterJoin;
    // custDash is read after prstDash and clears the list first, so it wins when both are present.
    if (pugi::xml_node dash = Child(ln, "prstDash"))
        line.dashes = PresetDashes(AttrStr(dash, "val"));
    if (pugi::xml_node cust = Child(ln, "custDash")) {
        line.dashes.clear();
        // d and sp are in 100000ths of a line width, so 300000 is 3 widths. The 0.01 floor keeps
        // any entry in the pen's dash pattern from being zero.
        for (pugi::xml_node ds : Children(cust, "ds"))
            line.dashes << std::max(0.01, ds.attribute("d").as_double() / 100000.0) << std::max(0.01, ds.attribute("sp").as_double() / 100000.0);
    }
    if (pugi::xml_node head = Child(ln, "headEnd"))
        line.head = EndOf(head);
    if (pugi::xml_node tail = Child(ln, "tailEnd"))
        line.tail = EndOf(tail);
}

// The outline of an arrowhead at `tip`, pointing along `dir` (a unit vector), and how far the line
// should stop short of the tip.
QPainterPath EndShape(const LineEnd& end, QPointF tip, QPointF dir, double lineWidth, double smallest, bool* filled, double* inset)
{
    // Thin lines get heads a person can see: sized as for a line of at least `smallest`.
    const double base = std::max(lineWidth, smallest);
    // Head sizes are multiples of the larger of the line width and `smallest`. A medium end (3) on
    // a 1-pixel line with `smallest` 3.33 is 10 pixels long.
    const double len = end.length * base, wid = end.width * base;
    // `n` is `dir` turned a quarter, and the head's width is laid out along it.
    const QPointF n(-dir.y(), dir.x());
    QPainterPath p;
    *filled = true;
    *inset = 0;
    // `back` is the base of the head, `len` behind the tip along the line.
    const QPointF back = tip - dir * len;
    // The stealth head is notched at 0.6 of its length. The line stops at the notch so that it
    // does not show through the hollow behind it.
    if (end.type == QLatin1String("stealth")) {
        p.moveTo(tip);
        p.lineTo(back + n * (wid / 2));
        p.lineTo(tip - dir * (len * 0.6));
        p.lineTo(back - n * (wid / 2));
        p.closeSubpath();
        *inset = len * 0.6;
    } else if (end.type == QLatin1String("diamond")) {
        // The diamond is centred on the tip and half of it reaches past the line's end. The inset
        // stays 0, so the line runs to the centre.
        p.moveTo(tip + dir * (len / 2));
        p.lineTo(tip + n * (wid / 2));
        p.lineTo(tip - dir * (len / 2));
        p.lineTo(tip - n * (wid / 2));
        p.closeSubpath();
    } else if (end.type == QLatin1String("oval")) {
        // This transform turns the x axis onto `dir` and moves the origin to the tip. The
        // ellipse's length lies along the line and it is centred on the end point.
        QTransform t(dir.x(), dir.y(), -dir.y(), dir.x(), tip.x(), tip.y());
        QPainterPath e;
        e.addEllipse(QPointF(0, 0), len / 2, wid / 2);
        p = t.map(e);
    } else if (end.type == QLatin1String("arrow")) {
        // The open arrow is two strokes meeting at the tip and is left unfilled. The line is
        // pulled back half a width from the tip.
        p.moveTo(back + n * (wid / 2));
        p.lineTo(tip);
        p.lineTo(back - n * (wid / 2));
        *filled = false;
        *inset = lineWidth / 2;
    } else { // triangle
        // Any other type, "triangle" included, draws a closed triangle. The line stops at 0.9 of
        // its length, inside the filled head.
        p.moveTo(tip);
        p.lineTo(back + n * (wid / 2));
        p.lineTo(back - n * (wid / 2));
        p.closeSubpath();
        *inset = len * 0.9;
    }
    return p;
}

// A zero-length vector has no direction, so it falls back to the x axis instead of dividing by
// zero.
QPointF Unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 1e-9 ? v / l : QPointF(1, 0);
}

} // namespace

// Recognises the six colour element kinds by local name. Non-element nodes (text, comments) are
// never colours.
bool IsColourElement(pugi::xml_node c)
{
    if (c.type() != pugi::node_element)
        return false;
    const char* n = pptx::LocalName(c.name());
    return !std::strcmp(n, "srgbClr") || !std::strcmp(n, "schemeClr") || !std::strcmp(n, "sysClr") || !std::strcmp(n, "prstClr") ||
           !std::strcmp(n, "scrgbClr") || !std::strcmp(n, "hslClr");
}

// Always returns a theme whose colours start from the defaults. A master with no theme, or a
// missing part, gives the defaults. A VbError partway through leaves whatever had already been
// read.
std::shared_ptr<const Theme> ThemeOf(pptx::Package& pkg, const QString& masterPart)
{
    auto theme = std::make_shared<Theme>();
    theme->colours = DefaultColours();
    try {
        if (masterPart.isEmpty() || !pkg.Has(masterPart))
            return theme;
        // The master's a:clrMap attributes are copied by name, for example bg1 mapped to lt1;
        // SchemeColour consults this map first.
        pugi::xml_node master = pptx::Root(pkg.Xml(masterPart));
        if (pugi::xml_node map = Child(master, "clrMap"))
            for (pugi::xml_attribute a : map.attributes())
                theme->colourMap.insert(Str(a.name()), Str(a.value()));
        const QString themePart = RelTargetOfType(pkg, masterPart, kThemeRel);
        if (themePart.isEmpty() || !pkg.Has(themePart))
            return theme;
        theme->part = themePart;
        pugi::xml_node root = pptx::Root(pkg.Xml(themePart));
        pugi::xml_node clr = Descendant(root, "clrScheme");
        // Each child of the colour scheme names a slot, and the colour element inside it sets that
        // slot. Children whose first node is neither srgbClr nor sysClr keep the default colour.
        for (pugi::xml_node c = clr.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString name = Str(pptx::LocalName(c.name()));
            pugi::xml_node v = c.first_child();
            if (Is(v, "srgbClr"))
                theme->colours.insert(name, Hex(AttrStr(v, "val")));
            else if (Is(v, "sysClr"))
                theme->colours.insert(name, Hex(AttrStr(v, "lastClr").isEmpty() ? (AttrStr(v, "val") == QLatin1String("window") ? QStringLiteral("FFFFFF") : QStringLiteral("000000")) : AttrStr(v, "lastClr")));
        }
        pugi::xml_node fonts = Descendant(root, "fontScheme");
        // Only the Latin typeface is read. An empty or missing one keeps the default fonts.
        if (const QString major = AttrStr(Child(Child(fonts, "majorFont"), "latin"), "typeface"); !major.isEmpty())
            theme->majorFont = major;
        if (const QString minor = AttrStr(Child(Child(fonts, "minorFont"), "latin"), "typeface"); !minor.isEmpty())
            theme->minorFont = minor;
        pugi::xml_node fmt = Descendant(root, "fmtScheme");
        theme->fillStyles = Child(fmt, "fillStyleLst");
        theme->effectStyles = Child(fmt, "effectStyleLst");
        theme->lineStyles = Child(fmt, "lnStyleLst");
        theme->backgroundStyles = Child(fmt, "bgFillStyleLst");
    } catch (const vb::VbError&) {
    }
    return theme;
}

// Reads the base colour from the element's kind and then applies its transforms. An unrecognised
// element, or a colour that did not parse, returns black without applying any transforms.
QColor ColourOf(pugi::xml_node c, const Context& ctx, const QColor& placeholder)
{
    QColor colour;
    if (Is(c, "srgbClr")) {
        colour = Hex(AttrStr(c, "val"));
    } else if (Is(c, "schemeClr")) {
        colour = SchemeColour(ctx, AttrStr(c, "val"), placeholder);
    } else if (Is(c, "sysClr")) {
        const QString last = AttrStr(c, "lastClr");
        colour = !last.isEmpty() ? Hex(last) : AttrStr(c, "val") == QLatin1String("window") ? QColor(Qt::white) : QColor(Qt::black);
    } else if (Is(c, "prstClr")) {
        colour = PresetColour(AttrStr(c, "val"));
    } else if (Is(c, "scrgbClr")) {
        // scRGB channels are linear light in 100000ths, clamped and then gamma-encoded. r = 50000
        // is 0.5 linear, which is about 0.735 in sRGB.
        auto ch = [&](const char* n) { return float(ToGamma(std::clamp(c.attribute(n).as_double() / 100000.0, 0.0, 1.0))); };
        colour = QColor::fromRgbF(ch("r"), ch("g"), ch("b"));
    } else if (Is(c, "hslClr")) {
        Rgba x;
        // The hue is in 60000ths of a degree, while saturation and luminance are in 100000ths.
        FromHsl({c.attribute("hue").as_double() / 60000.0, c.attribute("sat").as_double() / 100000.0,
                 c.attribute("lum").as_double() / 100000.0},
                x);
        colour = QColor::fromRgbF(float(x.r), float(x.g), float(x.b));
    }
    if (!colour.isValid())
        return QColor(Qt::black);
    return Transformed(colour, c);
}

// Only direct children are searched, and the first colour element wins. With none, it returns an
// invalid QColor and sets `found` to false, so callers can pick their own default.
QColor ColourIn(pugi::xml_node parent, const Context& ctx, bool* found, const QColor& placeholder)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (IsColourElement(c)) {
            if (found)
                *found = true;
            return ColourOf(c, ctx, placeholder);
        }
    }
    if (found)
        *found = false;
    return QColor();
}

// Returns the first child that is a fill element, skipping siblings such as a:xfrm or a:prstGeom.
// With none, it returns Unset with an empty node, which callers read as "not stated" rather than
// "no fill".
Fill FillIn(pugi::xml_node props)
{
    Fill f;
    for (pugi::xml_node c = props.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char* n = pptx::LocalName(c.name());
        Fill::Kind kind = Fill::Unset;
        if (!std::strcmp(n, "noFill"))
            kind = Fill::None;
        else if (!std::strcmp(n, "solidFill"))
            kind = Fill::Solid;
        else if (!std::strcmp(n, "gradFill"))
            kind = Fill::Gradient;
        else if (!std::strcmp(n, "pattFill"))
            kind = Fill::Pattern;
        else if (!std::strcmp(n, "blipFill"))
            kind = Fill::Picture;
        else if (!std::strcmp(n, "grpFill"))
            kind = Fill::Group;
        if (kind != Fill::Unset) {
            f.kind = kind;
            f.node = c;
            return f;
        }
    }
    return f;
}

Fill ShapeFill(const Context& ctx, pugi::xml_node shape)
{
    // The shape's own spPr is read first. The style's fill reference decides only when spPr states
    // no fill at all, so an explicit noFill is never overridden by the style.
    Fill f = FillIn(Child(shape, Is(shape, "pic") ? "spPr" : "spPr"));
    if (f.kind == Fill::Unset) {
        if (pugi::xml_node ref = Child(Child(shape, "style"), "fillRef"))
            f = StyleFill(ctx, ref);
    }
    // a:grpFill takes the fill of the enclosing group from the context. If the group's fill is
    // absent or paints nothing, the shape is unfilled. Its picture relationships resolve in the
    // group's part.
    if (f.kind == Fill::Group) {
        Fill g = FillIn(ctx.groupFill);
        g.part = ctx.groupFillPart;
        if (!g.Paints())
            g.kind = Fill::None;
        return g;
    }
    return f;
}

// Picks one colour for uses that cannot take a brush. A gradient gives its middle stop by index:
// with 3 stops that is index 1, and with 4 stops index 2. Picture, none and unset fills give
// black.
QColor FillColour(const Context& ctx, const Fill& fill)
{
    switch (fill.kind) {
    case Fill::Solid: return ColourIn(fill.node, ctx, nullptr, fill.placeholder);
    case Fill::Gradient: {
        const QGradientStops stops = Stops(ctx, fill.node, fill.placeholder);
        if (stops.isEmpty())
            return QColor(Qt::black);
        return stops[stops.size() / 2].second;
    }
    case Fill::Pattern: {
        bool found = false;
        const QColor c = ColourIn(Child(fill.node, "fgClr"), ctx, &found, fill.placeholder);
        return found ? c : QColor(Qt::black);
    }
    default: return QColor(Qt::black);
    }
}

// A picture fill becomes a brush stretched once over `box` rather than tiled. An empty box or a
// missing picture gives an empty brush.
QBrush BrushFor(Context& ctx, const Fill& fill, const QRectF& box)
{
    switch (fill.kind) {
    case Fill::Solid: return QBrush(ColourIn(fill.node, ctx, nullptr, fill.placeholder));
    case Fill::Gradient: return GradientBrush(ctx, fill.node, box, fill.placeholder);
    case Fill::Pattern: return PatternBrush(ctx, fill.node, fill.placeholder);
    case Fill::Picture: {
        const QImage image = FillPicture(ctx, fill);
        if (image.isNull() || box.isEmpty())
            return QBrush();
        QBrush brush(image);
        QTransform t;
        t.translate(box.left(), box.top());
        t.scale(box.width() / image.width(), box.height() / image.height());
        brush.setTransform(t);
        return brush;
    }
    default: return QBrush();
    }
}

// Picture fills go through PaintPicture, which handles their clip, tiling and stretch. Every other
// kind fills the path with a brush. Fills that do not paint, and the None mode, draw nothing.
void PaintFill(Context& ctx, QPainter& painter, const QPainterPath& path, const Fill& fill, const QRectF& box, PathFill mode)
{
    if (!fill.Paints() || mode == PathFill::None)
        return;
    if (fill.kind == Fill::Picture)
        PaintPicture(ctx, painter, path, fill, box);
    else
        painter.fillPath(path, BrushFor(ctx, fill, box));
    // The lighter and darker faces of a shape: white or black laid over its fill.
    QColor over;
    switch (mode) {
    // Alpha 102 is 40% and alpha 51 is 20%. The Normal mode leaves `over` invalid, so no overlay
    // is drawn.
    case PathFill::Lighten: over = QColor(255, 255, 255, 102); break;
    case PathFill::LightenLess: over = QColor(255, 255, 255, 51); break;
    case PathFill::Darken: over = QColor(0, 0, 0, 102); break;
    case PathFill::DarkenLess: over = QColor(0, 0, 0, 51); break;
    default: break;
    }
    if (over.isValid())
        painter.fillPath(path, over);
}

namespace {

// One pass of a box blur of radius r along the rows (or the columns) of a premultiplied image.
void BoxBlur(QImage& image, int r, bool rows)
{
    // Blurs each row (or each column) with a running sum over a window of 2r + 1 pixels, so the
    // cost does not depend on r.
    const int w = image.width(), h = image.height();
    const int lines = rows ? h : w, length = rows ? w : h;
    // The line is copied out first so that the blurred values written back in place never feed
    // into the running sum.
    std::vector<std::array<int, 4>> copy{size_t(length)};
    for (int l = 0; l < lines; ++l) {
        // `at` returns a reference into the image. For columns it steps from scanline to scanline
        // at a fixed x.
        auto at = [&](int i) -> QRgb& {
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) {
            const QRgb p = at(i);
            copy[size_t(i)] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
        }
        std::array<int, 4> sum{};
        // The first window covers -r..r. Positions outside the line add nothing, which counts them
        // as transparent, so edges fade out.
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < length)
                for (int c = 0; c < 4; ++c)
                    sum[size_t(c)] += copy[size_t(i)][size_t(c)];
        // The sum is always divided by the full window size, even near the edges, which darkens
        // nothing but lets the edges thin out toward transparent.
        const int n = 2 * r + 1;
        for (int i = 0; i < length; ++i) {
            // The copy holds alpha first, while qRgba takes it last, so the indices are reordered
            // here.
            at(i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
            // The window slides by dropping pixel i - r and adding pixel i + r + 1. With r = 1,
            // the sum at i = 0 is p0 + p1; after this step it is p0 + p1 + p2, the window for i =
            // 1.
            const int out = i - r, in = i + r + 1;
            for (int c = 0; c < 4; ++c) {
                if (out >= 0)
                    sum[size_t(c)] -= copy[size_t(out)][size_t(c)];
                if (in < length)
                    sum[size_t(c)] += copy[size_t(in)][size_t(c)];
            }
        }
    }
}

} // namespace

void PaintShadow(Context& ctx, QPainter& painter, pugi::xml_node shape, const std::vector<QPainterPath>& paths)
{
    // The shape's own effect list wins. If spPr has an a:effectDag but no a:effectLst, the style
    // is not consulted and `list` stays empty, so no shadow is drawn.
    pugi::xml_node list = Child(Child(shape, "spPr"), "effectLst");
    QColor placeholder;
    if (!list && !Child(Child(shape, "spPr"), "effectDag")) {
        pugi::xml_node ref = Child(Child(shape, "style"), "effectRef");
        const int idx = ref.attribute("idx").as_int();
        // An effect reference of 0 or below means no effect.
        if (idx <= 0)
            return;
        placeholder = ColourIn(ref, ctx);
        list = Child(StyleEntry(ctx.theme->effectStyles, idx), "effectLst");
    }
    // Only the outer shadow is drawn; other effects in the list are passed over.
    pugi::xml_node shadow = Child(list, "outerShdw");
    if (!shadow || paths.empty())
        return;
    QColor colour = ColourIn(shadow, ctx, nullptr, placeholder);
    if (!colour.isValid())
        colour = QColor(0, 0, 0, 128);
    // Distances in EMU, held to what a slide can show; the direction in 60000ths of a degree.
    auto emu = [&](const char* name) {
        const double v = shadow.attribute(name).as_double();
        // Distances are clamped to between 0 and 200 points and converted to pixels. A value that
        // is not finite counts as 0.
        return std::isfinite(v) ? std::clamp(v, 0.0, 12700.0 * 200) / kEmuPerPoint * ctx.pxPerPoint : 0.0;
    };
    const double distance = emu("dist"), blur = emu("blurRad");
    // The direction is in 60000ths of a degree, measured clockwise from the x axis as y grows
    // downward. 5400000 gives an offset of (0, distance), straight down.
    const double dirDegrees = std::fmod(shadow.attribute("dir").as_double() / 60000.0, 360.0);
    const double dir = (std::isfinite(dirDegrees) ? dirDegrees : 0) * std::numbers::pi / 180.0;
    const QPointF offset(distance * std::cos(dir), distance * std::sin(dir));
    QPainterPath all;
    for (const QPainterPath& p : paths)
        all.addPath(p);
    // The shadow is blurred in the pixels it lands on: drawn into a picture at the device's scale.
    const QRectF bounds = all.boundingRect();
    // The square root of the transform's determinant is its average scale: a painter scaled by 2
    // on both axes has determinant 4 and scale 2.
    double scale = std::sqrt(std::fabs(painter.transform().determinant()));
    if (!std::isfinite(scale) || scale <= 0 || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height()))
        return;
    // A large shadow is blurred at a coarser scale (it is soft anyway), so that its picture stays
    // within about two million pixels.
    const double reach = 3 * blur / 2 + 1;
    const double area = (bounds.width() + 2 * reach) * (bounds.height() + 2 * reach) * scale * scale;
    // For a 1000 x 1000 bound at scale 2 with no blur, the reach is 1 and the area is 1002 squared
    // times 4, about 4.02 million. The scale then shrinks by sqrt(2e6 / 4.02e6), about 0.706, to
    // roughly 1.41.
    if (area > 2e6)
        scale *= std::sqrt(2e6 / area);
    // Three box blurs of radius r spread as a Gaussian of deviation r does; the deviation is half the
    // blur's radius.
    const int radius = std::min(100, int(std::lround(blur * scale / 2)));
    // Each of the three passes spreads colour by up to r, so a margin of 3r + 1 keeps the blurred
    // edge inside the image.
    const int pad = 3 * radius + 1;
    const QSize size((bounds.size() * scale).toSize() + QSize(2 * pad, 2 * pad));
    // An empty size, or more than four million pixels, skips the shadow rather than allocating
    // that much.
    if (size.isEmpty() || qint64(size.width()) * size.height() > 4'000'000)
        return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // This painter ends at the closing brace, before the blur reads the image. The transforms
        // place the bounds' top-left at (pad, pad) in image pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(pad, pad);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.fillPath(all, colour);
    }
    // Each pass blurs rows and then columns. A radius of 0 skips the blur and leaves the hard
    // silhouette.
    for (int pass = 0; pass < 3 && radius > 0; ++pass) {
        BoxBlur(image, radius, true);
        BoxBlur(image, radius, false);
    }
    painter.save();
    // Undoes the image's scale, moves it by the shadow offset and draws it at -pad, so the
    // silhouette lands under the original paths, shifted by the offset.
    painter.translate(bounds.topLeft() + offset);
    painter.scale(1 / scale, 1 / scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(-pad, -pad), image);
    painter.restore();
}

// Builds a line from a bare a:ln (as in tables and charts) over the caller's colour and on/off
// state, starting at 0.75 point. There is no style placeholder, so phClr resolves to accent1.
Line LineFrom(const Context& ctx, pugi::xml_node ln, const QColor& fallback, bool fallbackOn)
{
    Line line;
    line.widthPx = 9525 / kEmuPerPoint * ctx.pxPerPoint;
    line.on = fallbackOn;
    line.colour = fallback;
    ApplyLn(ctx, line, ln, QColor());
    return line;
}

// Layers the line in three steps: a 0.75-point black default, then the theme line the style's
// lnRef names, then the shape's own spPr a:ln.
Line LineOf(const Context& ctx, pugi::xml_node shape, bool lineShape)
{
    Line line;
    line.widthPx = 9525 / kEmuPerPoint * ctx.pxPerPoint;
    line.colour = Qt::black;
    // Only a reference with idx above 0 consults the theme. idx 0, or no reference, means the
    // style gives no line.
    if (pugi::xml_node ref = Child(Child(shape, "style"), "lnRef"); ref && ref.attribute("idx").as_int() > 0) {
        bool found = false;
        const QColor colour = ColourIn(ref, ctx, &found);
        if (pugi::xml_node entry = StyleEntry(ctx.theme->lineStyles, ref.attribute("idx").as_int())) {
            ApplyLn(ctx, line, entry, colour);
        } else if (found) {
            line.on = true;
            line.colour = colour;
        }
    } else if (lineShape) {
        line.on = true;
    }
    ApplyLn(ctx, line, Child(Child(shape, "spPr"), "ln"), QColor());
    // A half-pixel floor keeps a zero-width line visible.
    line.widthPx = std::max(line.widthPx, 0.5);
    return line;
}

// Makes a pen from the line's colour, width, cap and join. Dashes are converted so that the dash
// lengths still match the markup with round or square caps.
QPen PenOf(const Line& line)
{
    QPen pen(line.colour, line.widthPx);
    pen.setCapStyle(line.cap);
    pen.setJoinStyle(line.join);
    if (!line.dashes.isEmpty()) {
        QList<qreal> pattern = line.dashes;
        // A round or square cap lengthens each dash by a line width; the gaps keep their length.
        if (line.cap != Qt::FlatCap)
            for (int i = 0; i < pattern.size(); ++i)
                pattern[i] = i % 2 == 0 ? std::max(0.01, pattern[i] - 1) : pattern[i] + 1;
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Strokes a copy of the path whose ends are pulled back under the arrowheads, then draws the heads
// at the original ends.
void StrokePath(Context& ctx, QPainter& painter, const QPainterPath& path, const Line& line, bool ends)
{
    if (!line.on || path.isEmpty())
        return;
    QPainterPath body = path;
    const QPen pen = PenOf(line);
    struct Head {
        QPainterPath shape;
        bool filled;
    };
    std::vector<Head> heads;
    // Heads are placed only when asked for, when an end type is set, and when the path has at
    // least two elements to take a direction from.
    if (ends && (!line.head.type.isEmpty() || !line.tail.type.isEmpty()) && body.elementCount() >= 2) {
        // Points the head along the line from a neighbouring element to the end. For a curve the
        // neighbour is its control point, so the head follows the curve's tangent at that end.
        auto place = [&](const LineEnd& end, int tipIndex, int nextIndex) {
            const QPointF tip = body.elementAt(tipIndex);
            QPointF other = body.elementAt(nextIndex);
            // Steps away from the end past any elements that sit on the tip, so a repeated point
            // does not leave the head without a direction.
            for (int i = nextIndex; std::hypot(other.x() - tip.x(), other.y() - tip.y()) < 1e-6;) {
                i += nextIndex > tipIndex ? 1 : -1;
                if (i < 0 || i >= body.elementCount())
                    break;
                other = body.elementAt(i);
            }
            const QPointF dir = Unit(tip - other);
            bool filled = true;
            double inset = 0;
            // Heads of thin lines are sized as for a line of 2.5 points.
            Head h{EndShape(end, tip, dir, line.widthPx, 2.5 * ctx.pxPerPoint, &filled, &inset), filled};
            // The end is pulled back by no more than 90% of the distance to its neighbour, so a
            // short segment does not flip direction. An inset of 10 with only 5 of room moves it
            // 4.5.
            const double room = std::hypot(other.x() - tip.x(), other.y() - tip.y());
            const QPointF moved = tip - dir * std::min(inset, room * 0.9);
            // Only the copy is moved. The head was already shaped at the original tip, so it still
            // reaches the true end.
            body.setElementPositionAt(tipIndex, moved.x(), moved.y());
            heads.push_back(h);
        };
        if (!line.head.type.isEmpty())
            place(line.head, 0, 1);
        // The tail works from the last element back to the one before it, just as the head works
        // forward from the first.
        if (!line.tail.type.isEmpty())
            place(line.tail, body.elementCount() - 1, body.elementCount() - 2);
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(body);
    for (const Head& h : heads) {
        // Heads take the line's colour with a solid pen, so a dashed line still gets solid
        // arrowheads. Open arrows are drawn as strokes only.
        QPen solid(line.colour, line.widthPx, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(solid);
        painter.setBrush(h.filled ? QBrush(line.colour) : QBrush(Qt::NoBrush));
        painter.drawPath(h.shape);
    }
    painter.restore();
}

// Looks for a stated background on the slide, then its layout, then its master, and the first one
// found wins. If none has one, the target is left white.
void DrawBackground(Context& ctx, QPainter& painter, const QRectF& target)
{
    pptx::Package& pkg = ctx.pres->Pkg();
    const QString parts[] = {ctx.slidePart, ctx.layoutPart, ctx.masterPart};
    for (const QString& part : parts) {
        if (part.isEmpty() || !pkg.Has(part))
            continue;
        pugi::xml_node bg = Child(Child(pptx::Root(pkg.Xml(part)), "cSld"), "bg");
        if (!bg)
            continue;
        Fill fill;
        // A:bgPr states the fill directly, while a:bgRef picks it from the theme's style lists.
        if (pugi::xml_node pr = Child(bg, "bgPr"))
            fill = FillIn(pr);
        else if (pugi::xml_node ref = Child(bg, "bgRef"))
            fill = StyleFill(ctx, ref);
        // A background element with no fill element falls through to the next part rather than
        // ending the search.
        if (fill.kind == Fill::Unset)
            continue;
        // A picture fill from bgPr resolves in the part that stated it. One from bgRef already
        // carries the theme's part.
        if (fill.part.isEmpty())
            fill.part = part;
        // White goes down first, so a partly transparent fill, or a noFill that paints nothing,
        // shows over white.
        painter.fillRect(target, Qt::white);
        QPainterPath path;
        path.addRect(target);
        PaintFill(ctx, painter, path, fill, target);
        return;
    }
    painter.fillRect(target, Qt::white);
}

} // namespace hostwindow::drawing
