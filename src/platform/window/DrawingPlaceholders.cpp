// The placeholders of a slide's layout and master that a placeholder of the slide takes after.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Descendant;
using pptx::Is;
using pptx::Str;

namespace {

QString TypeOf(pugi::xml_node ph)
{
    const QString type = AttrStr(ph, "type");
    return type.isEmpty() ? QStringLiteral("body") : type;
}

// The placeholder of a layout or master that one of type `type` and index `idx` takes after: the same
// index first, then the same type (a centred title after a title, a subtitle or an object after the
// body).
pugi::xml_node MatchingPlaceholder(pptx::Package& pkg, const QString& part, const QString& type, const QString& idx)
{
    if (part.isEmpty() || !pkg.Has(part))
        return {};
    pugi::xml_node tree = Descendant(pptx::Root(pkg.Xml(part)), "spTree");
    pugi::xml_node byType, byAlias;
    for (pugi::xml_node sp : Children(tree, "sp")) {
        pugi::xml_node other = PlaceholderOf(sp);
        if (!other)
            continue;
        if (!idx.isEmpty() && AttrStr(other, "idx") == idx && TypeOf(other) != QLatin1String("title"))
            return sp;
        const QString otherType = TypeOf(other);
        if (otherType == type && !byType)
            byType = sp;
        const bool alias = (type == QLatin1String("ctrTitle") && otherType == QLatin1String("title")) ||
                           ((type == QLatin1String("subTitle") || type == QLatin1String("obj") || type == QLatin1String("tbl") ||
                             type == QLatin1String("chart") || type == QLatin1String("pic") || type == QLatin1String("dgm") ||
                             type == QLatin1String("media") || type == QLatin1String("clipArt")) &&
                            otherType == QLatin1String("body"));
        if (alias && !byAlias)
            byAlias = sp;
    }
    return byType ? byType : byAlias;
}

} // namespace

Inherited InheritedOf(const Context& ctx, pugi::xml_node shape)
{
    Inherited out;
    pugi::xml_node ph = PlaceholderOf(shape);
    if (!ph)
        return out;
    out.placeholder = true;
    out.type = TypeOf(ph);
    pptx::Package& pkg = ctx.pres->Pkg();
    const QString idx = AttrStr(ph, "idx");
    const QString own = ctx.slidePart;
    if (own == ctx.masterPart)
        return out;
    if (own != ctx.layoutPart)
        out.layout = MatchingPlaceholder(pkg, ctx.layoutPart, out.type, idx);
    // The master is matched by type alone: its placeholders carry no index a slide's refers to.
    QString masterType = out.type;
    if (out.layout)
        masterType = TypeOf(PlaceholderOf(out.layout));
    out.master = MatchingPlaceholder(pkg, ctx.masterPart, masterType, QString());
    return out;
}

} // namespace hostwindow::drawing
