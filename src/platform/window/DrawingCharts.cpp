// Charts of drawn slides, from the values cached in their chart parts: column, bar, line, area,
// scatter and pie charts with the axes' direction and orientation as stored, scales with the
// headroom and round steps presentation programs choose, gridlines, data labels, axis titles and
// the legend where the chart has them.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"

#include <QFontMetricsF>
#include <QLocale>
#include <cmath>

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

// The kind is taken from the first chart group the plot area holds that ReadChart recognises. With
// None the model has no series, so DrawChart stops after any title and legend.
enum class Kind { None, Column, Bar, Line, Area, Scatter, Pie };

// `values` holds one entry per point index. `xs` is filled only for scatter charts. `pointColours`
// is either empty or holds one colour per value; when present, it takes the place of `colour` for
// that point.
struct Series {
    QString name;
    std::vector<double> values;
    std::vector<double> xs; // scatter
    QColor colour;
    std::vector<QColor> pointColours; // pie slices and bars with their own colour
    bool labels = false;
    bool marker = true;
};

// NaN in `min`, `max` or `major` leaves that value to AutoScale. `present` tells whether the plot
// area had such an axis at all. When the value axis is absent, gridlines are drawn without being
// asked for.
struct Axis {
    bool present = false, deleted = false, reversed = false, grid = false;
    QString title, format;
    double points = 0; // the size of its labels (0: the chart's)
    double min = NAN, max = NAN, major = NAN;
    QString tick;           // its major tick marks: "out", "in", "cross" ("" or "none": none)
    bool line = true;       // its line, unless its shape properties say it has none
    QColor lineColour;      // invalid: the usual grey
};

// `gapWidth` and `overlap` are percentages of one bar's width. `hole` is a fraction of the pie's
// diameter, and 0 gives a full pie. `firstAngle` is in degrees clockwise from the top. After
// ReadChart, `categories` has at least as many entries as the longest series.
struct ChartModel {
    Kind kind = Kind::None;
    bool stacked = false, percent = false;
    QString title;
    bool legend = false;
    QString legendPos = QStringLiteral("r");
    QStringList categories;
    std::vector<Series> series;
    Axis cat, val;
    double gapWidth = 150, overlap = 0, hole = 0, firstAngle = 0;
    bool labels = false, varyColours = false;
    double fontPoints = 10, titlePoints = 0; // 0: a fifth larger than the rest, in bold
    bool titleBold = true;
    QColor textColour = Qt::black, gridColour = QColor(0x86, 0x86, 0x86);
};

// Values of a cache (strCache, numCache or a literal) by point index.
QStringList CacheValues(pugi::xml_node ref)
{
    // The first cache found in this order is the one that is read.
    pugi::xml_node cache = Descendant(ref, "strCache");
    if (!cache)
        cache = Descendant(ref, "numCache");
    if (!cache)
        cache = Descendant(ref, "strLit");
    if (!cache)
        cache = Descendant(ref, "numLit");
    QStringList out;
    // ptCount gives the length even when trailing points are absent. For example, ptCount 4 with
    // points at idx 0 and 2 gives "a", "", "c", "".
    const int count = Child(cache, "ptCount").attribute("val").as_int();
    for (pugi::xml_node pt : Children(cache, "pt")) {
        const int idx = pt.attribute("idx").as_int();
        // Negative or very large indices are skipped, so a stray idx cannot grow the list without
        // bound.
        if (idx < 0 || idx > 100000)
            continue;
        // Gaps before a later index are filled with empty strings, so every value stays at its own
        // point index.
        while (out.size() <= idx)
            out << QString();
        out[idx] = Str(Child(pt, "v").text().get());
    }
    while (out.size() < count && count <= 100000)
        out << QString();
    return out;
}

// This reads an on/off element. When absent it gives `def`. When present without a val it counts
// as on. Otherwise only "1" and "true" count as on.
bool On(pugi::xml_node n, bool def = false)
{
    if (!n)
        return def;
    const QString v = AttrStr(n, "val");
    return v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true");
}

// A colour of the chart's default style: the theme's accents, darker and lighter in later rounds.
QColor AccentColour(const Context& ctx, int index)
{
    // Odd rounds darken the accent and even rounds lighten it, each pair of rounds one step
    // further. Index 7 is accent2 darker(140), index 13 is accent2 lighter(140), and index 19 is
    // accent2 darker(180).
    const QColor base = ctx.theme->colours.value(QStringLiteral("accent%1").arg(index % 6 + 1), Qt::gray);
    const int round = index / 6;
    if (round == 0)
        return base;
    return round % 2 ? base.darker(100 + 40 * ((round + 1) / 2)) : base.lighter(100 + 40 * (round / 2));
}

QString RichText(pugi::xml_node title)
{
    QStringList parts;
    // The runs of each paragraph are concatenated and the paragraphs are joined with a space, so a
    // title of two lines draws as one.
    for (pugi::xml_node p : pptx::Descendants(Child(Child(title, "tx"), "rich"), "p")) {
        QString line;
        for (pugi::xml_node t : pptx::Descendants(p, "t"))
            line += Str(t.text().get());
        parts << line;
    }
    QString text = parts.join(u' ').trimmed();
    // A title with no rich text falls back to the first cached value of its cell reference.
    if (text.isEmpty())
        text = CacheValues(Child(Child(title, "tx"), "strRef")).value(0);
    return text;
}

Axis AxisOf(const Context& ctx, pugi::xml_node ax)
{
    Axis a;
    if (!ax)
        return a;
    a.present = true;
    // A deleted axis still shapes the scale. Only its labels, its line and its tick marks are left
    // out when drawing.
    a.deleted = On(Child(ax, "delete"));
    pugi::xml_node scaling = Child(ax, "scaling");
    // The "maxMin" orientation flips the axis. valuePos and slotStart in DrawChart read
    // `reversed`.
    a.reversed = AttrStr(Child(scaling, "orientation"), "val") == QLatin1String("maxMin");
    if (pugi::xml_node m = Child(scaling, "max"))
        a.max = m.attribute("val").as_double();
    if (pugi::xml_node m = Child(scaling, "min"))
        a.min = m.attribute("val").as_double();
    // A major unit of zero or below is ignored, which leaves the step to NiceStep.
    if (pugi::xml_node m = Child(ax, "majorUnit"); m && m.attribute("val").as_double() > 0)
        a.major = m.attribute("val").as_double();
    a.grid = static_cast<bool>(Child(ax, "majorGridlines"));
    if (pugi::xml_node t = Child(ax, "title"))
        a.title = RichText(t);
    a.format = AttrStr(Child(ax, "numFmt"), "formatCode");
    a.tick = AttrStr(Child(ax, "majorTickMark"), "val");
    // An outline whose fill is None hides the axis line. An outline that paints sets the line's
    // colour. Otherwise DrawChart's default grey is used.
    if (pugi::xml_node ln = Child(Child(ax, "spPr"), "ln")) {
        const Fill f = FillIn(ln);
        if (f.kind == Fill::None)
            a.line = false;
        else if (f.Paints())
            a.lineColour = FillColour(ctx, f);
    }
    // Sizes are in hundredths of a point, so sz="1200" gives 12 points.
    if (pugi::xml_node def = Descendant(Child(ax, "txPr"), "defRPr"); def && def.attribute("sz"))
        a.points = def.attribute("sz").as_double() / 100.0;
    return a;
}

ChartModel ReadChart(Context& ctx, const QString& part)
{
    ChartModel m;
    pptx::Package& pkg = ctx.pres->Pkg();
    // A part that is not in the package yields an empty model: Kind::None and no series.
    if (!pkg.Has(part))
        return m;
    pugi::xml_node space = pptx::Root(pkg.Xml(part));
    pugi::xml_node chart = Child(space, "chart");
    pugi::xml_node plot = Child(chart, "plotArea");
    // The chart-wide default run properties set the size for all labels, and the text colour when
    // their fill is solid.
    if (pugi::xml_node def = Descendant(Child(space, "txPr"), "defRPr")) {
        if (def.attribute("sz"))
            m.fontPoints = def.attribute("sz").as_double() / 100.0;
        if (const Fill f = FillIn(def); f.kind == Fill::Solid)
            m.textColour = FillColour(ctx, f);
    }
    pugi::xml_node group;
    // Only the first recognised chart group is read, so later groups of a combined chart are not
    // drawn. Radar and stock groups are drawn as lines, bubble groups as scatter, and doughnut and
    // of-pie groups as pies.
    for (pugi::xml_node c = plot.first_child(); c && !group; c = c.next_sibling()) {
        const QString n = Str(pptx::LocalName(c.name()));
        if (n == QLatin1String("barChart") || n == QLatin1String("bar3DChart")) {
            m.kind = AttrStr(Child(c, "barDir"), "val") == QLatin1String("bar") ? Kind::Bar : Kind::Column;
            if (pugi::xml_node g = Child(c, "gapWidth"))
                m.gapWidth = g.attribute("val").as_double();
            if (pugi::xml_node o = Child(c, "overlap"))
                m.overlap = o.attribute("val").as_double();
        } else if (n == QLatin1String("lineChart") || n == QLatin1String("line3DChart") || n == QLatin1String("radarChart") ||
                   n == QLatin1String("stockChart")) {
            m.kind = Kind::Line;
        } else if (n == QLatin1String("areaChart") || n == QLatin1String("area3DChart")) {
            m.kind = Kind::Area;
        } else if (n == QLatin1String("scatterChart") || n == QLatin1String("bubbleChart")) {
            m.kind = Kind::Scatter;
        } else if (n == QLatin1String("pieChart") || n == QLatin1String("pie3DChart") || n == QLatin1String("doughnutChart") ||
                   n == QLatin1String("ofPieChart")) {
            m.kind = Kind::Pie;
            if (n == QLatin1String("doughnutChart"))
                m.hole = (Child(c, "holeSize") ? Child(c, "holeSize").attribute("val").as_double() : 50) / 100.0;
            // An absent firstSliceAng reads as 0, so the first slice then starts at the top.
            m.firstAngle = Child(c, "firstSliceAng").attribute("val").as_double();
        } else {
            continue;
        }
        group = c;
    }
    if (!group)
        return m;
    const QString grouping = AttrStr(Child(group, "grouping"), "val");
    // Both stacked groupings stack. percentStacked also scales each category's stack to 0..1 in
    // DrawChart.
    m.stacked = grouping == QLatin1String("stacked") || grouping == QLatin1String("percentStacked");
    m.percent = grouping == QLatin1String("percentStacked");
    m.varyColours = On(Child(group, "varyColors")) && m.kind == Kind::Pie;
    // These group-level label flags apply to every series that has no dLbls element of its own.
    m.labels = On(Child(Child(group, "dLbls"), "showVal")) || On(Child(Child(group, "dLbls"), "showPercent"));
    int index = 0;
    for (pugi::xml_node ser : Children(group, "ser")) {
        Series s;
        // The name comes from the cached text. Failing that, it comes from a literal value under
        // tx, and failing both it is "Series n", counting from 1.
        s.name = CacheValues(Child(ser, "tx")).value(0);
        if (s.name.isEmpty())
            s.name = Str(Descendant(Child(ser, "tx"), "v").text().get());
        if (s.name.isEmpty())
            s.name = QStringLiteral("Series %1").arg(index + 1);
        pugi::xml_node cat = Child(ser, "cat");
        // Scatter series keep their x values under xVal rather than cat. Only the first series'
        // list becomes the chart's categories.
        if (!cat)
            cat = Child(ser, "xVal");
        const QStringList cats = CacheValues(cat);
        if (m.categories.isEmpty())
            m.categories = cats;
        // Scatter x values are parsed as numbers. Text that does not parse becomes 0.
        if (m.kind == Kind::Scatter)
            for (const QString& c : cats)
                s.xs.push_back(c.toDouble());
        pugi::xml_node val = Child(ser, "val");
        if (!val)
            val = Child(ser, "yVal");
        // Values that cannot be drawn (infinite, not a number, beyond any scale) count as 0.
        for (const QString& v : CacheValues(val)) {
            const double d = v.toDouble();
            s.values.push_back(std::isfinite(d) && std::fabs(d) < 1e300 ? d : 0);
        }
        const Fill own = FillIn(Child(ser, "spPr"));
        // A series' own fill takes the place of the theme accent for its position in the series
        // order.
        s.colour = own.Paints() ? FillColour(ctx, own) : AccentColour(ctx, index);
        // Line and scatter series take their outline colour instead. A marker symbol of "none"
        // turns off the dots on a line.
        if (m.kind == Kind::Line || m.kind == Kind::Scatter) {
            const Fill line = FillIn(Child(Child(ser, "spPr"), "ln"));
            if (line.Paints())
                s.colour = FillColour(ctx, line);
            s.marker = AttrStr(Child(Child(ser, "marker"), "symbol"), "val") != QLatin1String("none");
        }
        // Each pie point gets an accent by point index. Under varyColors, points of other kinds
        // start with the series colour, so only the dPt entries below make them differ.
        if (m.kind == Kind::Pie || On(Child(group, "varyColors"))) {
            for (size_t i = 0; i < s.values.size(); ++i)
                s.pointColours.push_back(m.kind == Kind::Pie ? AccentColour(ctx, int(i)) : s.colour);
        }
        for (pugi::xml_node dpt : Children(ser, "dPt")) {
            const int idx = Child(dpt, "idx").attribute("val").as_int();
            const Fill f = FillIn(Child(dpt, "spPr"));
            if (idx >= 0 && idx < int(s.values.size()) && f.Paints()) {
                // The first dPt override on a series without point colours fills the whole list
                // with the series colour first, so the other points keep it.
                if (s.pointColours.size() < s.values.size())
                    s.pointColours.assign(s.values.size(), s.colour);
                s.pointColours[size_t(idx)] = FillColour(ctx, f);
            }
        }
        if (pugi::xml_node d = Child(ser, "dLbls"))
            s.labels = On(Child(d, "showVal")) || On(Child(d, "showPercent"));
        else
            s.labels = m.labels;
        m.series.push_back(s);
        ++index;
    }
    // Categories are padded with their one-based numbers up to the longest series. Categories "A"
    // and "B" with a series of four values give "A", "B", "3", "4".
    size_t points = size_t(m.categories.size());
    for (const Series& s : m.series)
        points = std::max(points, s.values.size());
    while (static_cast<size_t>(m.categories.size()) < points)
        m.categories << QString::number(m.categories.size() + 1);
    if (pugi::xml_node title = Child(chart, "title")) {
        m.title = RichText(title);
        // A title element without text over a single series shows that series' name.
        if (m.title.isEmpty() && m.series.size() == 1)
            m.title = m.series.front().name;
        // The size comes from the first of defRPr and rPr that states one. Boldness comes from the
        // last of them that states b.
        for (const char* props : {"defRPr", "rPr"}) {
            pugi::xml_node r = Descendant(title, props);
            if (r && r.attribute("sz") && m.titlePoints == 0)
                m.titlePoints = r.attribute("sz").as_double() / 100.0;
            if (r && r.attribute("b"))
                m.titleBold = AttrStr(r, "b") == QLatin1String("1");
        }
    } else if (!On(Child(chart, "autoTitleDeleted")) && m.series.size() == 1 && m.kind == Kind::Pie) {
        // Without a title element, a pie with a single series still shows the series name unless
        // autoTitleDeleted is on.
        m.title = m.series.front().name;
    }
    if (pugi::xml_node legend = Child(chart, "legend")) {
        m.legend = true;
        if (const QString pos = AttrStr(Child(legend, "legendPos"), "val"); !pos.isEmpty())
            m.legendPos = pos;
    }
    // A chart stating 10-point text thus gets a 12-point title.
    if (m.titlePoints == 0)
        m.titlePoints = m.fontPoints * 1.2;
    // The first valAx becomes the value axis, and the first catAx or dateAx becomes the category
    // axis. A later valAx reaches only the last branch, because the first branch needs `val` to be
    // unset. That later axis counts only for a scatter chart.
    for (pugi::xml_node c = plot.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "valAx") && !m.val.present) {
            m.val = AxisOf(ctx, c);
            // The gridline colour comes from the outline of the value axis' majorGridlines
            // element.
            if (const Fill f = FillIn(Child(Child(Child(c, "majorGridlines"), "spPr"), "ln")); f.Paints())
                m.gridColour = FillColour(ctx, f);
        }
        else if ((Is(c, "catAx") || Is(c, "dateAx")) && !m.cat.present)
            m.cat = AxisOf(ctx, c);
        else if (Is(c, "valAx") && m.kind == Kind::Scatter)
            m.cat = std::exchange(m.val, AxisOf(ctx, c)); // the first value axis of a scatter chart runs along x
    }
    return m;
}

// A round step for a value axis: the smallest of 1, 2 or 5 times a power of ten that divides the range
// into at most `steps` steps.
double NiceStep(double range, int steps)
{
    // A range of zero, below zero or NaN returns 1. Written as `!(range > 0)`, the test also
    // catches NaN.
    if (!(range > 0))
        return 1;
    const double raw = range / std::max(1, steps);
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    // For a range of 87 in 10 steps: raw is 8.7, the magnitude is 1, and norm 8.7 rounds up to 10,
    // giving a step of 10. For a range of 230: raw is 23 and norm 2.3 rounds up to 5, giving 50.
    // Since the step is never below raw, the range never takes more than `steps` steps. The small
    // epsilon keeps an exact 2.0 at 2 despite rounding in log10 and pow.
    const double step = norm <= 1 + 1e-9 ? 1 : norm <= 2 + 1e-9 ? 2 : norm <= 5 + 1e-9 ? 5 : 10;
    return step * mag;
}

// `lo` and `hi` are whole multiples of `step` unless the axis states them.
struct Scale {
    double lo = 0, hi = 1, step = 1;
};

// The automatic scale of a value axis: from 0 (or a round value below the lowest) to a round value
// that leaves some room above the highest, as presentation programs choose it.
Scale AutoScale(double lo, double hi, const Axis& axis)
{
    Scale s;
    // For values 90..100, 90 is above 100 * 5/6, so the low end becomes 85. Other all-positive
    // data starts at 0, and all-negative data ends at 0 through the next test.
    if (lo > 0 && hi > 0 && lo > hi * 5 / 6)
        lo = lo - (hi - lo) / 2; // values far from zero: the axis starts near them
    else if (lo > 0)
        lo = 0;
    if (hi < 0)
        hi = 0;
    if (!std::isnan(axis.min))
        lo = axis.min;
    if (!std::isnan(axis.max))
        hi = axis.max;
    if (hi <= lo)
        hi = lo + 1;
    // Headroom: the highest value keeps a twentieth of the range above it.
    const double room = std::isnan(axis.max) ? (hi - lo) * 0.05 : 0;
    // For values 3..47: lo becomes 0, room is 2.35, the step is NiceStep(49.35, 10) = 5, and hi is
    // ceil(9.87) * 5 = 50. For 90..100: lo is 85, room is 0.75, the step is 2, and the scale runs
    // 84..102.
    s.step = !std::isnan(axis.major) ? axis.major : NiceStep(hi + room - lo, 10);
    // A stated major unit that would give more than 200 steps is replaced by an automatic one,
    // which keeps the tick loops bounded.
    if (!std::isnan(axis.major) && (hi - lo) / s.step > 200)
        s.step = NiceStep(hi - lo, 10);
    s.hi = std::isnan(axis.max) ? std::ceil((hi + room) / s.step - 1e-9) * s.step : hi;
    s.lo = std::isnan(axis.min) ? std::floor(lo / s.step + 1e-9) * s.step : lo;
    // One more step is added when the lowest value, less a twentieth of the range, falls below the
    // rounded bottom. For -9.5..20 the step is 5 and the bottom is -10. Since -9.5 - 1.475 is
    // below -10, the bottom moves to -15.
    if (s.lo < 0 && lo - (hi - lo) * 0.05 < s.lo && std::isnan(axis.min))
        s.lo -= s.step;
    // This ensures the scale spans at least one step.
    if (s.hi <= s.lo)
        s.hi = s.lo + s.step;
    return s;
}

QString AxisNumber(double v, const QString& format, double step)
{
    // A sum like lo + t * step can land a hair away from zero. Snapping it stops the label from
    // coming out as a tiny 'g' number.
    if (std::fabs(v) < step * 1e-9)
        v = 0;
    // Percent formats multiply by 100 and keep as many decimals as there are zeros after the
    // point. With "0.0%", 0.25 shows as "25.0%".
    if (format.contains(u'%')) {
        const int decimals = format.contains(u'.') ? int(format.section(u'.', 1).count(u'0')) : 0;
        return QString::number(v * 100, 'f', decimals) + u'%';
    }
    int decimals = 0;
    if (format.contains(u'.'))
        decimals = int(format.section(u'.', 1).count(u'0'));
    else if (step < 1)
        decimals = std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    // Values of a billion or more, and non-zero values below 0.0001, switch to three significant
    // digits.
    if (std::fabs(v) >= 1e9 || (std::fabs(v) < 1e-4 && v != 0))
        return QString::number(v, 'g', 3);
    QString text = QString::number(v, 'f', decimals);
    // A grouping format uses English separators, so 12500 becomes "12,500".
    if (format.contains(QLatin1String("#,##")))
        text = QLocale(QLocale::English).toString(v, 'f', decimals);
    return text;
}

QString LabelNumber(double v)
{
    // Whole numbers print without decimals, so 12 becomes "12". Other values print with up to six
    // significant digits, so 1/3 becomes "0.333333".
    return v == std::floor(v) && std::fabs(v) < 1e15 ? QString::number(v, 'f', 0) : QString::number(v, 'g', 6);
}

} // namespace

// Returns an empty string for a frame whose graphic is not a chart, or whose relationship is
// missing or external. Otherwise it returns the chart part's name, resolved against the slide's
// part.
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

QString DrawChart(Context& ctx, QPainter& painter, const QString& chartPart, const QRectF& frame)
{
    // The returned text lists each series as "name: v1, v2" on its own line, however much gets
    // drawn. Every return below restores the painter before handing the text back.
    const ChartModel m = ReadChart(ctx, chartPart);
    QStringList summary;
    for (const Series& s : m.series) {
        QStringList v;
        for (double d : s.values)
            v << QString::number(d);
        summary << s.name + QStringLiteral(": ") + v.join(QStringLiteral(", "));
    }

    painter.save();
    // The clip keeps overflowing labels and legend entries inside the frame.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Margins and gaps below are given in points and multiplied by `unit`.
    const double unit = ctx.pxPerPoint;
    const QFont font = FontFor(ctx, m.fontPoints, false, false, false, ctx.theme->minorFont);
    const QFont titleFont = FontFor(ctx, m.titlePoints, m.titleBold, false, false, ctx.theme->minorFont);
    const QFontMetricsF fm(font, ctx.device);
    const QColor textColour = m.textColour;
    painter.setFont(font);
    // The chart keeps a 6-point margin inside its frame.
    QRectF area = frame.adjusted(6 * unit, 6 * unit, -6 * unit, -6 * unit);
    const QRectF whole = area; // a legend beside the plot stands in the middle of the whole chart

    if (!m.title.isEmpty()) {
        const QFontMetricsF tfm(titleFont, ctx.device);
        painter.setFont(titleFont);
        painter.setPen(textColour);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), tfm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         tfm.elidedText(m.title, Qt::ElideRight, area.width()));
        // The title's line and a 4-point gap are taken off the top of the area.
        area.setTop(area.top() + tfm.height() + 4 * unit);
        painter.setFont(font);
    }
    const bool pie = m.kind == Kind::Pie;
    // The legend: series names, or the categories of a pie.
    QStringList legendNames;
    std::vector<QColor> legendColours;
    if (m.legend) {
        // A pie's legend uses the point colours of its first series, falling back to the accents.
        if (pie && !m.series.empty()) {
            for (int i = 0; i < m.categories.size(); ++i) {
                legendNames << m.categories[i];
                legendColours.push_back(size_t(i) < m.series.front().pointColours.size() ? m.series.front().pointColours[size_t(i)]
                                                                                        : AccentColour(ctx, i));
            }
        } else {
            for (const Series& s : m.series) {
                legendNames << s.name;
                legendColours.push_back(s.colour);
            }
        }
    }
    if (!legendNames.isEmpty()) {
        const double box = fm.height() * 0.6;
        const bool across = m.legendPos == QLatin1String("t") || m.legendPos == QLatin1String("b");
        painter.setPen(textColour);
        if (across) {
            double total = 0;
            std::vector<double> widths;
            for (const QString& n : legendNames) {
                // Each entry's width is the swatch, 4 points, the name, and a 10-point gap before
                // the next entry.
                widths.push_back(box + 4 * unit + fm.horizontalAdvance(n) + 10 * unit);
                total += widths.back();
            }
            const double y = m.legendPos == QLatin1String("t") ? area.top() : area.bottom() - fm.height();
            // The row is centred. A row wider than the area starts at the area's left edge.
            double x = area.center().x() - std::min(total, area.width()) / 2;
            for (int i = 0; i < legendNames.size(); ++i) {
                painter.fillRect(QRectF(x, y + (fm.height() - box) / 2, box, box), legendColours[size_t(i)]);
                painter.drawText(QRectF(x + box + 4 * unit, y, widths[size_t(i)], fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 legendNames[i]);
                x += widths[size_t(i)];
            }
            if (m.legendPos == QLatin1String("t"))
                area.setTop(area.top() + fm.height() + 4 * unit);
            else
                area.setBottom(area.bottom() - fm.height() - 4 * unit);
        } else {
            double widest = 0;
            for (const QString& n : legendNames)
                widest = std::max(widest, fm.horizontalAdvance(n));
            // A side legend takes the widest name plus the swatch and padding, but no more than
            // 35% of the area. Longer names are elided.
            const double legendWidth = std::min(widest + box + 10 * unit, area.width() * 0.35);
            const bool left = m.legendPos == QLatin1String("l");
            QRectF legend(left ? area.left() : area.right() - legendWidth, area.top(), legendWidth, area.height());
            // A "tr" legend starts at the top. Otherwise the column is centred on the whole chart
            // rather than on the area left below the title.
            double y = m.legendPos == QLatin1String("tr") ? legend.top() : whole.center().y() - legendNames.size() * fm.height() / 2;
            for (int i = 0; i < legendNames.size(); ++i) {
                const QRectF swatch(legend.left() + 4 * unit, y + (fm.height() - box) / 2, box, box);
                painter.fillRect(swatch, legendColours[size_t(i)]);
                const QRectF textRect(swatch.right() + 4 * unit, y, legend.right() - swatch.right() - 4 * unit, fm.height());
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(legendNames[i], Qt::ElideRight, textRect.width()));
                y += fm.height();
            }
            if (left)
                area.setLeft(legend.right() + 4 * unit);
            else
                area.setRight(legend.left() - 4 * unit);
        }
    }
    // With almost no room or no series, nothing more is drawn.
    if (area.width() < 4 || area.height() < 4 || m.series.empty()) {
        painter.restore();
        return summary.join(u'\n');
    }

    if (pie) {
        const Series& s = m.series.front();
        double sum = 0;
        // Negative values get no slice, and a pie whose sum is not positive draws nothing.
        for (double v : s.values)
            sum += std::max(v, 0.0);
        const double d = std::min(area.width(), area.height());
        const QRectF circle(area.center().x() - d / 2, area.center().y() - d / 2, d, d);
        if (sum > 0) {
            // QPainter measures angles in sixteenths of a degree, counterclockwise from 3 o'clock.
            // Using 90 - firstAngle puts angle 0 at 12 o'clock, and the negative spans run
            // clockwise. Values 1, 1, 2 give spans of -90, -90 and -180 degrees.
            double start = (90 - m.firstAngle) * 16;
            for (size_t i = 0; i < s.values.size(); ++i) {
                const double span = -std::max(s.values[i], 0.0) / sum * 360 * 16;
                painter.setBrush(i < s.pointColours.size() ? s.pointColours[i] : AccentColour(ctx, int(i)));
                painter.setPen(QPen(Qt::white, std::max(unit, 0.5)));
                painter.drawPie(circle.adjusted(1, 1, -1, -1), int(std::lround(start)), int(std::lround(span)));
                if (s.labels && s.values[i] > 0) {
                    const double mid = (start + span / 2) / 16 * M_PI / 180;
                    // Labels sit at 65% of the radius. For a doughnut they sit midway across the
                    // ring, so a hole of 0.5 puts them at 75%.
                    const double r = d / 2 * (m.hole > 0 ? (1 + m.hole) / 2 : 0.65);
                    const QPointF at(circle.center().x() + r * std::cos(mid), circle.center().y() - r * std::sin(mid));
                    painter.setPen(Qt::black);
                    const QString label = LabelNumber(s.values[i]);
                    painter.drawText(QRectF(at.x() - 40 * unit, at.y() - fm.height() / 2, 80 * unit, fm.height()), Qt::AlignCenter, label);
                }
                start += span;
            }
            // The hole is painted white over the centre of the slices.
            if (m.hole > 0) {
                const double hd = d * m.hole;
                painter.setBrush(Qt::white);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRectF(circle.center().x() - hd / 2, circle.center().y() - hd / 2, hd, hd));
            }
        }
        painter.restore();
        return summary.join(u'\n');
    }

    const bool horizontal = m.kind == Kind::Bar;
    const size_t points = static_cast<size_t>(m.categories.size());
    double lo = 0, hi = 0;
    bool any = false;
    // Without stacking, the range is the minimum and maximum of all values, seeded from the first.
    // With stacking, it uses each category's sum of positives and sum of negatives, so 3, -2 and 4
    // give 7 and -2. Missing points count as 0.
    for (size_t p = 0; p < points; ++p) {
        double pos = 0, neg = 0;
        for (const Series& s : m.series) {
            const double v = p < s.values.size() ? s.values[p] : 0;
            if (m.stacked) {
                (v >= 0 ? pos : neg) += v;
            } else {
                hi = any ? std::max(hi, v) : v;
                lo = any ? std::min(lo, v) : v;
                any = true;
            }
        }
        if (m.stacked) {
            hi = any ? std::max(hi, pos) : pos;
            lo = any ? std::min(lo, neg) : neg;
            any = true;
        }
    }
    // Percent stacks always use 0 to 1 in tenths, which the "0%" format shows as 0% to 100%.
    Scale scale = m.percent ? Scale{0, 1, 0.1} : AutoScale(lo, hi, m.val);
    // Drawing stops before the tick loops when the scale is not finite or would take more than
    // 1000 steps.
    if (!std::isfinite(scale.step) || !std::isfinite(scale.hi - scale.lo) || scale.step <= 0 || (scale.hi - scale.lo) / scale.step > 1000) {
        painter.restore();
        return summary.join(u'\n');
    }
    // A scatter chart's x axis is a value axis too.
    Scale xScale;
    if (m.kind == Kind::Scatter) {
        double xlo = 0, xhi = 0;
        bool anyX = false;
        for (const Series& s : m.series)
            for (double x : s.xs) {
                xlo = anyX ? std::min(xlo, x) : x;
                xhi = anyX ? std::max(xhi, x) : x;
                anyX = true;
            }
        // With no x values, the x scale covers 0 up to the number of points.
        if (!anyX)
            xhi = double(points);
        xScale = AutoScale(xlo, xhi, m.cat);
    }
    const QString valueFormat = m.percent ? QStringLiteral("0%") : m.val.format;
    // Each axis' labels in their own size where the axis states one.
    const QFont valFont = m.val.points > 0 ? FontFor(ctx, m.val.points, false, false, false, ctx.theme->minorFont) : font;
    const QFont catFont = m.cat.points > 0 ? FontFor(ctx, m.cat.points, false, false, false, ctx.theme->minorFont) : font;
    const QFontMetricsF vfm(valFont, ctx.device), cfm(catFont, ctx.device);
    // A scale of 0..50 in steps of 5 gives 11 ticks, counting both ends.
    const int ticks = std::min(200, int(std::lround((scale.hi - scale.lo) / scale.step)) + 1);
    const bool showValueAxis = !m.val.deleted;
    const bool showCategoryAxis = !m.cat.deleted;
    double valueLabelWidth = 0;
    if (showValueAxis)
        for (int t = 0; t < ticks; ++t)
            valueLabelWidth = std::max(valueLabelWidth, vfm.horizontalAdvance(AxisNumber(scale.lo + t * scale.step, valueFormat, scale.step)));
    double categoryLabelWidth = 0;
    if (showCategoryAxis)
        for (const QString& c : m.categories)
            categoryLabelWidth = std::max(categoryLabelWidth, cfm.horizontalAdvance(c));
    // Category labels wider than their slot stand slanted under a column chart.
    const double roughSlot = area.width() / double(std::max<size_t>(points, 1));
    // Only column, line and area charts slant their labels, and only when the widest label exceeds
    // 95% of a slot.
    const bool slanted = !horizontal && m.kind != Kind::Scatter && showCategoryAxis && categoryLabelWidth > roughSlot * 0.95;
    // At 45 degrees a label rises by about 0.71 of its width plus its height. The band is capped
    // at 40% of the area's height.
    const double categoryBand = slanted ? std::min(area.height() * 0.4, (categoryLabelWidth + cfm.height()) * 0.71) : cfm.height();

    // Axis titles take a line beside their axis.
    const QString& leftTitle = horizontal ? m.cat.title : m.val.title;
    const QString& bottomTitle = horizontal ? m.val.title : m.cat.title;
    QRectF plot = area;
    if (!leftTitle.isEmpty())
        plot.setLeft(plot.left() + fm.height() + 4 * unit);
    if (!bottomTitle.isEmpty())
        plot.setBottom(plot.bottom() - fm.height() - 4 * unit);
    const QRectF titled = plot;
    if (horizontal) {
        // For horizontal bars, the categories go on the left (at most 30% of the area) and the
        // value labels go below. Half the top value label's width is kept on the right, because
        // that label is centred on the plot's right edge.
        plot.setLeft(plot.left() + (showCategoryAxis ? std::min(categoryLabelWidth + 2, area.width() * 0.3) + 4 * unit : 0));
        plot.setBottom(plot.bottom() - (showValueAxis ? vfm.height() + 2 * unit : 0));
        plot.setRight(plot.right() - vfm.horizontalAdvance(AxisNumber(scale.hi, valueFormat, scale.step)) / 2);
        plot.setTop(plot.top() + cfm.height() / 2);
    } else {
        // For columns, the value labels go on the left and the category band goes below. Half a
        // label's height is kept at the top so the top value label, centred on its tick, stays
        // inside.
        plot.setLeft(plot.left() + (showValueAxis ? valueLabelWidth + 4 * unit : 0));
        plot.setBottom(plot.bottom() - (showCategoryAxis ? categoryBand + 2 * unit : 0));
        plot.setTop(plot.top() + vfm.height() / 2);
        plot.setRight(plot.right() - 4 * unit);
    }
    // If the axes and titles leave no room for a plot, drawing stops.
    if (plot.width() < 4 || plot.height() < 4) {
        painter.restore();
        return summary.join(u'\n');
    }
    // Where the axis is too short for a label at every step, every second (third ...) step has one.
    int labelEvery = 1;
    {
        const double length = horizontal ? plot.width() : plot.height();
        const double room = horizontal ? valueLabelWidth * 1.3 : vfm.height() * 1.2;
        // A plot 100 px tall with 11 ticks leaves 10 px per step. With 14.4 px of room needed, the
        // loop stops at 2 and labels every second tick. Gridlines are still drawn at every tick.
        while (labelEvery < ticks && length / std::max(1, ticks - 1) * labelEvery < room)
            ++labelEvery;
    }
    painter.setPen(textColour);
    if (!leftTitle.isEmpty()) {
        painter.save();
        // The left title is turned a quarter turn counterclockwise and centred on the plot's
        // height.
        painter.translate(area.left() + fm.height() / 2, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-plot.height() / 2, -fm.height() / 2, plot.height(), fm.height()), Qt::AlignCenter, leftTitle);
        painter.restore();
    }
    if (!bottomTitle.isEmpty())
        painter.drawText(QRectF(plot.left(), titled.bottom() + 4 * unit, plot.width(), fm.height()), Qt::AlignCenter, bottomTitle);

    // Where a value lies along the value axis, as its orientation has it.
    auto valuePos = [&](double v) {
        // On a 0..50 scale, 10 gives 0.2 of the axis length from the origin, or 0.8 when the axis
        // is reversed.
        double f = (v - scale.lo) / (scale.hi - scale.lo);
        if (m.val.reversed)
            f = 1 - f;
        return horizontal ? plot.left() + f * plot.width() : plot.bottom() - f * plot.height();
    };
    const double slot = (horizontal ? plot.height() : plot.width()) / double(std::max<size_t>(points, 1));
    // Where a category's slot starts: columns run left to right, bars bottom to top (the first
    // category nearest the axis' origin), each reversed by a maxMin orientation.
    auto slotStart = [&](size_t p) {
        // For bars, a slot's start is its top edge, one slot above the bottom for the first
        // category. A reversed axis counts the categories from the other end.
        const size_t i = m.cat.reversed ? points - 1 - p : p;
        return horizontal ? plot.bottom() - slot * double(i + 1) : plot.left() + slot * double(i);
    };
    auto xPos = [&](double x) { return plot.left() + (x - xScale.lo) / (xScale.hi - xScale.lo) * plot.width(); };

    // Gridlines and value labels.
    const double thin = std::max(unit * 0.75, 0.5);
    for (int t = 0; t < ticks; ++t) {
        const double v = scale.lo + t * scale.step;
        const double pos = valuePos(v);
        const QString label = AxisNumber(v, valueFormat, scale.step);
        // Gridlines are drawn when asked for, and also when the plot area has no value axis at
        // all.
        if (m.val.grid || !m.val.present) {
            painter.setPen(QPen(m.gridColour, thin));
            if (horizontal)
                painter.drawLine(QPointF(pos, plot.top()), QPointF(pos, plot.bottom()));
            else
                painter.drawLine(QPointF(plot.left(), pos), QPointF(plot.right(), pos));
        }
        if (!showValueAxis || t % labelEvery != 0)
            continue;
        painter.setPen(textColour);
        painter.setFont(valFont);
        if (horizontal) {
            const double w = vfm.horizontalAdvance(label);
            painter.drawText(QRectF(pos - w / 2, plot.bottom() + 2 * unit, w, vfm.height()), Qt::AlignCenter, label);
        } else {
            painter.drawText(QRectF(plot.left() - valueLabelWidth - 4 * unit, pos - vfm.height() / 2, valueLabelWidth, vfm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }
    // Category labels (or the x values of a scatter chart).
    painter.setPen(textColour);
    painter.setFont(catFont);
    if (m.kind == Kind::Scatter) {
        // The x values of a scatter chart are labelled at each step of the x scale, centred under
        // their positions.
        const int xticks = std::min(200, int(std::lround((xScale.hi - xScale.lo) / xScale.step)) + 1);
        for (int t = 0; t < xticks && showCategoryAxis; ++t) {
            const double x = xScale.lo + t * xScale.step;
            const QString label = AxisNumber(x, m.cat.format, xScale.step);
            const double w = cfm.horizontalAdvance(label);
            painter.drawText(QRectF(xPos(x) - w / 2, plot.bottom() + 2 * unit, w, cfm.height()), Qt::AlignCenter, label);
        }
    } else if (showCategoryAxis) {
        for (size_t p = 0; p < points; ++p) {
            if (horizontal) {
                // Bar categories are right-aligned in the band between the area's left edge and
                // the plot, and elided to fit.
                const QRectF r(area.left(), slotStart(p), plot.left() - area.left() - 4 * unit, slot);
                painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, cfm.elidedText(m.categories[int(p)], Qt::ElideRight, r.width()));
            } else if (slanted) {
                // Ending under the middle of its slot, rising to the left.
                const QString label = cfm.elidedText(m.categories[int(p)], Qt::ElideRight, categoryBand / 0.71);
                const double w = cfm.horizontalAdvance(label);
                painter.save();
                // The label is rotated about the point under its slot's middle. Right-aligned in
                // the rotated box, its text ends at that point.
                painter.translate(slotStart(p) + slot / 2, plot.bottom() + 2 * unit);
                painter.rotate(-45);
                painter.drawText(QRectF(-w, 0, w, cfm.height()), Qt::AlignRight | Qt::AlignTop, label);
                painter.restore();
            } else {
                const QRectF r(slotStart(p), plot.bottom() + 2 * unit, slot, cfm.height());
                painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop, cfm.elidedText(m.categories[int(p)], Qt::ElideRight, r.width()));
            }
        }
    }

    painter.setFont(font);
    // With `above`, the label stands just above the point. Otherwise it is centred on the point
    // vertically.
    auto drawLabel = [&](const QPointF& at, double v, bool above) {
        const QString text = LabelNumber(v);
        const double w = fm.horizontalAdvance(text) + 2;
        painter.setPen(textColour);
        painter.drawText(QRectF(at.x() - w / 2, above ? at.y() - fm.height() - 2 * unit : at.y() - fm.height() / 2, w, fm.height()),
                         Qt::AlignCenter, text);
    };

    if (m.kind == Kind::Line || m.kind == Kind::Area || m.kind == Kind::Scatter) {
        // When stacking, `base` carries each category's running total, so each series draws over
        // the ones before it. The data labels still show the series' own value.
        std::vector<double> base(points, 0);
        for (const Series& s : m.series) {
            QPolygonF line;
            // A series shorter than the categories ends early. A scatter point without an x value
            // falls back to the middle of its slot.
            for (size_t p = 0; p < points && p < s.values.size(); ++p) {
                double v = s.values[p];
                if (m.stacked)
                    v = base[p] += v;
                const double x = m.kind == Kind::Scatter && p < s.xs.size() ? xPos(s.xs[p]) : slotStart(p) + slot / 2;
                line << QPointF(x, valuePos(v));
            }
            if (m.kind == Kind::Area && !line.isEmpty()) {
                QPolygonF poly = line;
                // The area is closed down to the value-0 line, running from its last point back to
                // its first.
                poly << QPointF(line.back().x(), valuePos(0)) << QPointF(line.front().x(), valuePos(0));
                painter.setPen(Qt::NoPen);
                painter.setBrush(s.colour);
                painter.drawPolygon(poly);
            } else {
                painter.setPen(QPen(s.colour, std::max(2.25 * unit, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(Qt::NoBrush);
                // Scatter series draw only dots, without a connecting line, and show them even
                // when the marker symbol is none.
                if (m.kind != Kind::Scatter)
                    painter.drawPolyline(line);
                if (s.marker || m.kind == Kind::Scatter) {
                    painter.setBrush(s.colour);
                    for (const QPointF& pt : line)
                        painter.drawEllipse(pt, 2.5 * unit, 2.5 * unit);
                }
            }
            if (s.labels)
                for (size_t p = 0; p < size_t(line.size()); ++p)
                    drawLabel(line[int(p)], s.values[p], true);
        }
    } else {
        const size_t n = m.series.size();
        // Gap width is the gap between groups in percent of one bar; overlap moves bars together.
        const double overlap = m.stacked ? 1.0 : std::clamp(m.overlap / 100.0, -1.0, 1.0);
        const double barsAcross = m.stacked ? 1.0 : double(n) - overlap * double(n - 1);
        // Take two series, no overlap, a gap width of 150 and a 100 px slot. The group is 2 bars
        // wide, each bar 100 / 3.5 ≈ 28.6 px, so the group is 57.1 px. The first bar starts 21.4
        // px into the slot and the second 28.6 px later. An overlap of 100 puts both bars in the
        // same place.
        const double barWidth = slot / (barsAcross + m.gapWidth / 100.0);
        const double groupWidth = barWidth * barsAcross;
        std::vector<double> pos(points, 0), neg(points, 0);
        for (size_t i = 0; i < n; ++i) {
            const Series& s = m.series[i];
            for (size_t p = 0; p < points; ++p) {
                const double v = p < s.values.size() ? s.values[p] : 0;
                double from = 0, to = v;
                if (m.stacked) {
                    // Positive values stack up from zero on `pos` and negative ones stack down on
                    // `neg`, separately for each category.
                    double& base = v >= 0 ? pos[p] : neg[p];
                    from = base;
                    to = base + v;
                    base = to;
                }
                if (m.percent) {
                    // Both ends are divided by the sum of absolute values in this category, so
                    // each stack fits the fixed 0..1 percent scale.
                    double total = 0;
                    for (const Series& t : m.series)
                        total += p < t.values.size() ? std::fabs(t.values[p]) : 0;
                    if (total > 0)
                        from /= total, to /= total;
                }
                const double a = valuePos(from), b = valuePos(to);
                // Within a group the first series lies nearest the category axis' origin.
                const size_t order = horizontal ? n - 1 - i : i;
                const double offset = (slot - groupWidth) / 2 + (m.stacked ? 0 : barWidth * (1 - overlap) * double(order));
                const double start = slotStart(p);
                const QRectF bar = horizontal ? QRectF(QPointF(std::min(a, b), start + offset), QSizeF(std::fabs(b - a), barWidth))
                                              : QRectF(QPointF(start + offset, std::min(a, b)), QSizeF(barWidth, std::fabs(b - a)));
                // A point colour from the pie, varyColors or dPt handling takes the place of the
                // series colour.
                painter.fillRect(bar, p < s.pointColours.size() ? s.pointColours[p] : s.colour);
                if (s.labels) {
                    // Unstacked labels sit just beyond the bar's end; which end depends on the
                    // value's sign and the axis orientation. Stacked labels are centred in their
                    // segment.
                    const bool outside = !m.stacked;
                    QPointF at = bar.center();
                    if (outside && horizontal)
                        at = QPointF((v >= 0) != m.val.reversed ? bar.right() + fm.horizontalAdvance(LabelNumber(v)) / 2 + 3 * unit
                                                                : bar.left() - fm.horizontalAdvance(LabelNumber(v)) / 2 - 3 * unit,
                                     bar.center().y());
                    drawLabel(outside && !horizontal ? QPointF(bar.center().x(), (v >= 0) != m.val.reversed ? bar.top() : bar.bottom() + fm.height() + 2 * unit) : at,
                              v, outside && !horizontal);
                }
            }
        }
    }
    // Axis lines with their tick marks, out from the plot, into it or across the line. The category
    // axis crosses the value axis at zero; the value axis lies along the first category's side.
    const double tickLength = 4 * unit;
    // Axes without a stated colour use a light grey.
    auto axisPen = [&](const Axis& a) { return QPen(a.lineColour.isValid() ? a.lineColour : QColor(191, 191, 191), thin, Qt::SolidLine, Qt::FlatCap); };
    auto outward = [&](const Axis& a) { return a.tick == QLatin1String("out") || a.tick == QLatin1String("cross") ? tickLength : 0.0; };
    auto inward = [&](const Axis& a) { return a.tick == QLatin1String("in") || a.tick == QLatin1String("cross") ? tickLength : 0.0; };
    // A tick across a horizontal (or vertical) axis line at `along`, reaching `out` below (left of)
    // it and `in` above (right of) it.
    auto tick = [&](bool acrossHorizontal, double along, double at, double out, double in) {
        if (out <= 0 && in <= 0)
            return;
        if (acrossHorizontal)
            painter.drawLine(QPointF(along, at - in), QPointF(along, at + out));
        else
            painter.drawLine(QPointF(at - out, along), QPointF(at + in, along));
    };
    if (!m.cat.deleted && m.cat.line) {
        // The category axis lies at value 0, clamped into the scale. On an 84..102 scale it lies
        // at 84, the plot's bottom edge.
        const double zero = valuePos(std::clamp(0.0, scale.lo, scale.hi));
        painter.setPen(axisPen(m.cat));
        if (horizontal)
            painter.drawLine(QPointF(zero, plot.top()), QPointF(zero, plot.bottom()));
        else
            painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
        // Ticks stand at each slot boundary, one more than the number of points. Scatter charts
        // get none here.
        if (m.kind != Kind::Scatter)
            for (size_t b = 0; b <= points; ++b)
                tick(!horizontal, horizontal ? plot.bottom() - slot * double(b) : plot.left() + slot * double(b), zero, outward(m.cat),
                     inward(m.cat));
    }
    if (m.val.present && !m.val.deleted && m.val.line) {
        painter.setPen(axisPen(m.val));
        // Below the bars (left of the columns), or on the other side when the categories run backwards.
        const double edge = horizontal ? (m.cat.reversed ? plot.top() : plot.bottom()) : (m.cat.reversed ? plot.right() : plot.left());
        // When the categories are reversed, the value axis sits on the far side. The tick lengths
        // change sign there, so "out" still points away from the plot.
        const double out = m.cat.reversed ? -outward(m.val) : outward(m.val), in = m.cat.reversed ? -inward(m.val) : inward(m.val);
        if (horizontal)
            painter.drawLine(QPointF(plot.left(), edge), QPointF(plot.right(), edge));
        else
            painter.drawLine(QPointF(edge, plot.top()), QPointF(edge, plot.bottom()));
        // The value axis ticks follow the gridline positions, one per step of the scale.
        for (int t = 0; t < ticks; ++t)
            tick(horizontal, valuePos(scale.lo + t * scale.step), edge, out, in);
    }
    painter.restore();
    return summary.join(u'\n');
}

} // namespace hostwindow::drawing
