/*
 * Turns shape geometry, written either in the preset table's text notation or as a custGeom
 * element, into a GeometryDef of numbered variable slots, guide formulas and path commands. It
 * then evaluates that definition at a given size into QPainterPaths and a text rectangle. Builder
 * gives every name a slot, built-ins first, so evaluation is a single ordered pass over a vector
 * of doubles. TableReader feeds Builder one statement at a time and links derived shapes by
 * pointer to earlier ones, and Presets reads the built-in table once. Evaluate fills the slots
 * through Variables and draws each path in EvaluateOwn, or, for a `like` definition, evaluates its
 * base and transforms the result.
 */
#include "platform/window/ShapeGeometry.h"

#include "platform/pptx/Xml.h"

#include <QHash>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <numbers>

namespace hostwindow {

namespace {

// Guide formulas: the operator and its arguments.
enum class Fn : std::uint8_t { MulDiv, AddSub, AddDiv, IfElse, Abs, At2, Cat2, Cos, Max, Min, Mod, Pin, Sat2, Sin, Sqrt, Tan, Val };

// An operator token, the Fn it selects, and how many arguments must follow it.
struct FnName {
    const char* name;
    Fn fn;
    int arity;
};

constexpr FnName kFunctions[] = {{"*/", Fn::MulDiv, 3}, {"+-", Fn::AddSub, 3}, {"+/", Fn::AddDiv, 3}, {"?:", Fn::IfElse, 3},
                                 {"abs", Fn::Abs, 1},   {"at2", Fn::At2, 2},   {"cat2", Fn::Cat2, 3},  {"cos", Fn::Cos, 2},
                                 {"max", Fn::Max, 2},   {"min", Fn::Min, 2},   {"mod", Fn::Mod, 3},    {"pin", Fn::Pin, 3},
                                 {"sat2", Fn::Sat2, 3}, {"sin", Fn::Sin, 2},   {"sqrt", Fn::Sqrt, 1},  {"tan", Fn::Tan, 2},
                                 {"val", Fn::Val, 1}};

// The guides every geometry may name, from the shape's size; angles in 60000ths of a degree.
enum Builtin : int { L, T, R, B, W, H, HC, VC, SS, LS, WD2, WD3, WD4, WD5, WD6, WD8, WD10, WD12, WD16, WD32,
                     HD2, HD3, HD4, HD5, HD6, HD8, HD10, HD12, HD16, HD32, SSD2, SSD4, SSD6, SSD8, SSD16, SSD32,
                     CD2, CD4, CD8, CD3_4, CD3_8, CD5_8, CD7_8, BuiltinCount };

// Indexed by Builtin, so this list, the enum and the value array in Variables must stay in the
// same order; Builder enters these names as slots 0 to BuiltinCount-1 before any other name.
constexpr const char* kBuiltinNames[BuiltinCount] = {
    "l",    "t",    "r",    "b",    "w",    "h",    "hc",   "vc",   "ss",   "ls",    "wd2",   "wd3",   "wd4",   "wd5",  "wd6",
    "wd8",  "wd10", "wd12", "wd16", "wd32", "hd2",  "hd3",  "hd4",  "hd5",  "hd6",   "hd8",   "hd10",  "hd12",  "hd16", "hd32",
    "ssd2", "ssd4", "ssd6", "ssd8", "ssd16", "ssd32", "cd2", "cd4", "cd8", "3cd4", "3cd8", "5cd8", "7cd8"};

constexpr double kAngleUnit = 60000.0; // per degree

// For example, 5400000 (90 degrees) gives pi/2.
double Radians(double angle) { return angle / kAngleUnit * std::numbers::pi / 180.0; }

// An argument: a variable's slot, or a number written in the formula.
struct Arg {
    // A slot of -1 marks a literal, so Get returns value instead of reading the vector.
    int slot = -1;
    double value = 0;
    // The slot must be below the size of v; Variables sizes v from the same definition's
    // slotCount, which every slot handed out stays below.
    double Get(const std::vector<double>& v) const { return slot >= 0 ? v[size_t(slot)] : value; }
};

// Writes Apply(fn, a[0], a[1], a[2]) into slot target; arguments the operator does not use stay
// literal 0 and are ignored.
struct Guide {
    int target = 0;
    Fn fn = Fn::Val;
    Arg a[3];
};

enum class Cmd : std::uint8_t { Move, Line, Arc, Cubic, Quad, Close };

// The arguments hold points as x, y pairs (Move 1, Quad 2, Cubic 3), or for Arc the radii, start
// angle and sweep; only the first CmdArity entries are filled.
struct PathCmd {
    Cmd cmd = Cmd::Close;
    Arg a[6];
};

struct PathDef {
    // The path's own coordinate space; 0 in either direction means that direction is already in
    // shape units and is not rescaled.
    double w = 0, h = 0;
    PathFill fill = PathFill::Normal;
    bool stroke = true;
    std::vector<PathCmd> cmds;
};

// The argument count each command takes, used both to split a table line and to check the points
// gathered from markup.
int CmdArity(Cmd c)
{
    switch (c) {
    case Cmd::Move:
    case Cmd::Line: return 2;
    case Cmd::Arc:
    case Cmd::Quad: return 4;
    case Cmd::Cubic: return 6;
    case Cmd::Close: return 0;
    }
    return 0;
}

double Apply(Fn fn, double x, double y, double z)
{
    switch (fn) {
    case Fn::MulDiv: return z == 0 ? 0 : x * y / z;
    case Fn::AddSub: return x + y - z;
    case Fn::AddDiv: return z == 0 ? 0 : (x + y) / z;
    case Fn::IfElse: return x > 0 ? y : z;
    case Fn::Abs: return std::fabs(x);
    case Fn::At2: return (x == 0 && y == 0) ? 0 : std::atan2(y, x) * 180.0 / std::numbers::pi * kAngleUnit;
    case Fn::Cat2: return x * std::cos(std::atan2(z, y));
    case Fn::Cos: return x * std::cos(Radians(y));
    case Fn::Max: return std::max(x, y);
    case Fn::Min: return std::min(x, y);
    case Fn::Mod: return std::sqrt(x * x + y * y + z * z);
    case Fn::Pin: return y < x ? x : (y > z ? z : y);
    case Fn::Sat2: return x * std::sin(std::atan2(z, y));
    case Fn::Sin: return x * std::sin(Radians(y));
    case Fn::Sqrt: return std::sqrt(std::max(x, 0.0));
    case Fn::Tan: return x * std::tan(Radians(y));
    case Fn::Val: return x;
    }
    return 0;
}

// Any other text, including a missing attribute, keeps the normal fill.
PathFill FillMode(const QString& s)
{
    if (s == QLatin1String("none"))
        return PathFill::None;
    if (s == QLatin1String("lighten"))
        return PathFill::Lighten;
    if (s == QLatin1String("lightenLess"))
        return PathFill::LightenLess;
    if (s == QLatin1String("darken"))
        return PathFill::Darken;
    if (s == QLatin1String("darkenLess"))
        return PathFill::DarkenLess;
    return PathFill::Normal;
}

} // namespace

// A compiled shape in which every variable is an index into one vector, so Variables can run the
// guides without any name lookups.
struct GeometryDef {
    QHash<QString, int> names; // variable name -> slot
    // Starts past the built-ins; each new name takes the next slot.
    int slotCount = BuiltinCount;
    // Slot and default for each adjust value in declaration order; only these slots accept a
    // caller's adjustment.
    std::vector<std::pair<int, double>> adjust; // adjust value slotCount and their defaults
    std::vector<Guide> guides;
    std::vector<PathDef> paths;
    bool hasTextRect = false;
    Arg textRect[4];
    // A definition drawn as another one turned about: its outline with x and y exchanged (evaluated
    // at h x w), then mirrored.
    const GeometryDef* like = nullptr;
    // Only one of like and paths is expected to be used: Evaluate ignores this definition's own
    // paths when like is set. like points into a definition owned elsewhere, which must outlive
    // this one.
    bool transpose = false, flipH = false, flipV = false;
};

namespace {

// Builds a definition from names and formula texts, as the table and the markup give them.
class Builder {
public:
    // The built-in names take slots 0 to BuiltinCount-1, matching the value array in Variables.
    Builder() : def_(std::make_shared<GeometryDef>())
    {
        for (int i = 0; i < BuiltinCount; ++i)
            def_->names.insert(QLatin1String(kBuiltinNames[i]), i);
    }

    void Adjust(const QString& name, const QString& formula)
    {
        // Defaults are plain numbers ("val 50000"); anything else counts as 0.
        const QStringList parts = formula.split(u' ', Qt::SkipEmptyParts);
        double value = 0;
        // Accepts "val 50000" from markup and "50000" from the table; any other formula, or a
        // number that does not parse, gives 0.
        if (parts.size() == 2 && parts[0] == QLatin1String("val"))
            value = parts[1].toDouble();
        else if (parts.size() == 1)
            value = parts[0].toDouble();
        def_->adjust.emplace_back(SlotFor(name), value);
    }

    void AddGuide(const QString& name, const QString& formula) { AddGuide(name, formula.split(u' ', Qt::SkipEmptyParts)); }

    void AddGuide(const QString& name, const QStringList& parts)
    {
        if (parts.isEmpty()) {
            Problem(QStringLiteral("guide %1 has no formula").arg(name));
            return;
        }
        // Operator names are distinct, so at most one entry matches.
        const FnName* fn = nullptr;
        for (const FnName& f : kFunctions)
            if (parts[0] == QLatin1String(f.name))
                fn = &f;
        if (!fn || parts.size() != fn->arity + 1) {
            Problem(QStringLiteral("guide %1: formula \"%2\" does not parse").arg(name, parts.join(u' ')));
            return;
        }
        Guide g;
        g.fn = fn->fn;
        for (int i = 0; i < fn->arity; ++i)
            g.a[i] = ArgOf(parts[i + 1]);
        // Both SlotFor and ArgOf return an existing slot when the name is already known, so "gd x
        // +- x 0 1" reads and writes the same slot; the first use of x is still reported as
        // unknown.
        g.target = SlotFor(name); // after the arguments: a guide may use an earlier one of its name
        def_->guides.push_back(g);
    }

    // Each side may be a number or a variable name and is resolved like a guide argument.
    void TextRect(const QString& l, const QString& t, const QString& r, const QString& b)
    {
        def_->hasTextRect = true;
        def_->textRect[0] = ArgOf(l);
        def_->textRect[1] = ArgOf(t);
        def_->textRect[2] = ArgOf(r);
        def_->textRect[3] = ArgOf(b);
    }

    // Commands added after this go into this path, until the next NewPath.
    void NewPath(double w, double h, PathFill fill, bool stroke)
    {
        PathDef p;
        p.w = w;
        p.h = h;
        p.fill = fill;
        p.stroke = stroke;
        def_->paths.push_back(std::move(p));
    }

    void Command(Cmd cmd, const QStringList& args)
    {
        // Problems are recorded and the statement skipped, so a bad command never aborts the rest
        // of the definition.
        if (def_->paths.empty()) {
            Problem(QStringLiteral("a path command outside a path"));
            return;
        }
        if (args.size() != CmdArity(cmd)) {
            Problem(QStringLiteral("a path command with %1 arguments").arg(args.size()));
            return;
        }
        PathCmd c;
        c.cmd = cmd;
        for (int i = 0; i < args.size(); ++i)
            c.a[i] = ArgOf(args[i]);
        def_->paths.back().cmds.push_back(c);
    }

    // Starts from the adjust values, guides and text rectangle of another definition.
    void UseGuidesOf(const GeometryDef& base)
    {
        def_->names = base.names;
        def_->slotCount = base.slotCount;
        def_->adjust = base.adjust;
        def_->guides = base.guides;
        def_->hasTextRect = base.hasTextRect;
        std::copy(std::begin(base.textRect), std::end(base.textRect), std::begin(def_->textRect));
    }

    // Adds the paths of another definition, their names resolved among this one's guides.
    void AddPathsOf(const GeometryDef& base)
    {
        // Slot numbers differ between definitions, so each argument is mapped back to its name in
        // the base and resolved again here. A name this definition lacks gets a new slot and is
        // listed as unknown.
        QHash<int, QString> nameOf;
        for (auto it = base.names.constBegin(); it != base.names.constEnd(); ++it)
            nameOf.insert(it.value(), it.key());
        for (PathDef p : base.paths) {
            for (PathCmd& c : p.cmds)
                for (Arg& a : c.a)
                    if (a.slot >= 0)
                        a = ArgOf(nameOf.value(a.slot));
            def_->paths.push_back(std::move(p));
        }
    }

    GeometryDef& Def() { return *def_; }
    // Afterwards def_ is empty, so Def, Take and the adders must not be called again.
    std::shared_ptr<GeometryDef> Take() { return std::move(def_); }
    // Filled by ArgOf; TableReader turns each entry into a problem line.
    QStringList unknown;   // names used before any guide gave them a value
    QStringList problems;

    void Problem(const QString& p) { problems << p; }

private:
    // Returns the existing slot for a known name, otherwise appends one, so each name has exactly
    // one slot.
    int SlotFor(const QString& name)
    {
        auto it = def_->names.constFind(name);
        if (it != def_->names.constEnd())
            return *it;
        const int slot = def_->slotCount++;
        def_->names.insert(name, slot);
        return slot;
    }

    // A token that parses as a number becomes a literal; anything else is a variable name, which
    // gets a slot even if no guide ever writes it, and then reads 0.
    Arg ArgOf(const QString& token)
    {
        Arg a;
        bool number = false;
        const double v = token.toDouble(&number);
        if (number) {
            a.value = v;
            return a;
        }
        if (!def_->names.contains(token))
            unknown << token;
        a.slot = SlotFor(token);
        return a;
    }

    std::shared_ptr<GeometryDef> def_;
};

// Fills the slots in a fixed order: built-ins from the size, adjust defaults, the caller's
// adjustments, then each guide in declaration order. A guide can therefore only see guides
// declared before it.
std::vector<double> Variables(const GeometryDef& def, double w, double h, const Adjustments& adjust)
{
    // Slots that nothing writes, such as names only used, stay 0.
    std::vector<double> v(size_t(def.slotCount), 0.0);
    const double ss = std::min(w, h), ls = std::max(w, h);
    const double builtins[BuiltinCount] = {0, 0, w, h, w, h, w / 2, h / 2, ss, ls,
                                           w / 2, w / 3, w / 4, w / 5, w / 6, w / 8, w / 10, w / 12, w / 16, w / 32,
                                           h / 2, h / 3, h / 4, h / 5, h / 6, h / 8, h / 10, h / 12, h / 16, h / 32,
                                           ss / 2, ss / 4, ss / 6, ss / 8, ss / 16, ss / 32,
                                           10800000, 5400000, 2700000, 16200000, 8100000, 13500000, 18900000};
    std::copy(std::begin(builtins), std::end(builtins), v.begin());
    for (const auto& [slot, value] : def.adjust)
        v[size_t(slot)] = value;
    // A caller's value is used only for names the definition declares as adjust values. For
    // example, {"adj", 25000} overrides a default of 50000, while {"wd2", 7} or an unknown name is
    // skipped.
    for (const auto& [name, value] : adjust) {
        auto it = def.names.constFind(name);
        if (it == def.names.constEnd())
            continue;
        for (const auto& [slot, ignored] : def.adjust)
            if (slot == *it)
                v[size_t(slot)] = value;
    }
    for (const Guide& g : def.guides) {
        const double r = Apply(g.fn, g.a[0].Get(v), g.a[1].Get(v), g.a[2].Get(v));
        // Infinity or NaN is stored as 0, so later guides and path points always read a number.
        v[size_t(g.target)] = std::isfinite(r) ? r : 0;
    }
    return v;
}

// The parametric angle (radians) of the point an elliptic arc's angle (60000ths of a degree, seen from
// the centre) points at.
double ParametricAngle(double wR, double hR, double angle)
{
    // Converts the screen angle to the ellipse parameter through tan t = wR tan a / hR; for a
    // circle the two are equal, and for wR 2, hR 1 at 45 degrees the parameter is about 63.4
    // degrees.
    const double a = Radians(angle);
    return std::atan2(wR * std::sin(a), hR * std::cos(a));
}

// An arc of the ellipse with radii wR, hR from the current point, which lies on it at angle `start`,
// turning by `sweep` (clockwise on screen for positive values), as cubic curves of at most 90 degrees.
void ArcTo(QPainterPath& path, double wR, double hR, double start, double sweep)
{
    // More than a full turn draws nothing more; a file's absurd sweep is held to one.
    sweep = std::clamp(sweep, -21600000.0, 21600000.0);
    // Zero sweep, or a start that is no number, adds nothing and leaves the current point where it
    // is.
    if (sweep == 0 || !std::isfinite(start))
        return;
    // Wraps the start into one turn on either side of zero before the trigonometry.
    start = std::fmod(start, 21600000.0);
    const QPointF p = path.currentPosition();
    const double t0 = ParametricAngle(wR, hR, start);
    const double sw = Radians(sweep);
    // Parametric angles come from atan2 and are known only modulo a full turn, so d is shifted by
    // whole turns until it lies within pi of the screen sweep. For a full circle, d starts at 0
    // with sw 2pi, and one shift makes it 2pi.
    double d = ParametricAngle(wR, hR, start + sweep) - t0;
    while (d - sw > std::numbers::pi)
        d -= 2 * std::numbers::pi;
    while (sw - d > std::numbers::pi)
        d += 2 * std::numbers::pi;
    // The current point is taken to lie on the ellipse at t0, which places the centre.
    const double cx = p.x() - wR * std::cos(t0), cy = p.y() - hR * std::sin(t0);
    // Splits the arc into pieces of at most 90 degrees; the 1e-9 keeps an exact quarter turn from
    // rounding up to two pieces. A full circle gives 4.
    const int pieces = std::max(1, int(std::ceil(std::fabs(d) / (std::numbers::pi / 2) - 1e-9)));
    const double step = d / pieces;
    // Control distance along the tangent for a cubic that follows an arc of this step; for 90
    // degrees it is about 0.5523 of the radius.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = t0;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        const QPointF p0(cx + wR * std::cos(a), cy + hR * std::sin(a));
        const QPointF p3(cx + wR * std::cos(b), cy + hR * std::sin(b));
        const QPointF c1 = p0 + QPointF(-wR * std::sin(a), hR * std::cos(a)) * k;
        const QPointF c2 = p3 - QPointF(-wR * std::sin(b), hR * std::cos(b)) * k;
        path.cubicTo(c1, c2, p3);
        a = b;
    }
}

// Produces one OutlinePath per PathDef in the same order, plus the text rectangle, all in shape
// coordinates.
Outline EvaluateOwn(const GeometryDef& def, double w, double h, const Adjustments& adjust)
{
    Outline out;
    const std::vector<double> v = Variables(def, w, h, adjust);
    for (const PathDef& pd : def.paths) {
        OutlinePath op;
        op.fill = pd.fill;
        op.stroke = pd.stroke;
        QPainterPath& path = op.path;
        path.setFillRule(Qt::OddEvenFill);
        // closed ends up true only when at least one figure was started and every figure was
        // closed by Z before the next M and at the end. "M L L Z M L Z" counts as closed, while "M
        // L L" does not.
        bool open = false, anyFigure = false, allClosed = true;
        for (const PathCmd& c : pd.cmds) {
            auto pt = [&](int i) { return QPointF(c.a[i].Get(v), c.a[i + 1].Get(v)); };
            switch (c.cmd) {
            case Cmd::Move:
                if (open)
                    allClosed = false;
                path.moveTo(pt(0));
                open = true;
                anyFigure = true;
                break;
            case Cmd::Line:
                path.lineTo(pt(0));
                open = true;
                break;
            case Cmd::Arc:
                ArcTo(path, c.a[0].Get(v), c.a[1].Get(v), c.a[2].Get(v), c.a[3].Get(v));
                open = true;
                break;
            case Cmd::Cubic:
                path.cubicTo(pt(0), pt(2), pt(4));
                open = true;
                break;
            case Cmd::Quad:
                path.quadTo(pt(0), pt(2));
                open = true;
                break;
            case Cmd::Close:
                path.closeSubpath();
                open = false;
                break;
            }
        }
        if (open)
            allClosed = false;
        op.closed = anyFigure && allClosed;
        // A path of its own size is stretched over the shape.
        const double sx = pd.w > 0 ? w / pd.w : 1, sy = pd.h > 0 ? h / pd.h : 1;
        // A path declared with w=21600 on a shape 100 wide scales x by 100/21600; paths without a
        // size are left as they are.
        if (sx != 1 || sy != 1)
            path = QTransform::fromScale(sx, sy).map(path);
        // Points far past any drawable size (a file's mistake or mischief) are held to a bound a
        // million shapes away, and ones that are no number to the origin.
        const double bound = 1e6 * std::max({w, h, 1.0});
        // With w 100 and h 50 the bound is 1e8; points within it are left as they are.
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (std::isfinite(e.x) && std::isfinite(e.y) && std::fabs(e.x) <= bound && std::fabs(e.y) <= bound)
                continue;
            auto held = [&](double x) { return std::isfinite(x) ? std::clamp(x, -bound, bound) : 0.0; };
            path.setElementPositionAt(i, held(e.x), held(e.y));
        }
        out.paths.push_back(std::move(op));
    }
    if (def.hasTextRect) {
        const double bound = 1e6 * std::max({w, h, 1.0});
        auto side = [&](int i) { return std::clamp(def.textRect[i].Get(v), -bound, bound); };
        const double l = side(0), t = side(1), r = side(2), b = side(3);
        // normalized swaps sides when a guide puts left past right or top below bottom.
        out.textRect = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
    } else {
        // Without a rect statement or element, text uses the whole shape.
        out.textRect = QRectF(0, 0, w, h);
    }
    return out;
}

// Reads the notation of the preset table: one statement a line, `#` starts a comment.
//   shape NAME                     starts a definition
//   like NAME [transpose] [fliph] [flipv]    (a NAME beginning with "_" is a part, not a preset)
//   use NAME                       the adjust values, guides and text rectangle of an earlier shape
//   paths NAME                     the paths of an earlier shape, added where the statement stands
//   av NAME VALUE                  an adjust value and its default
//   gd NAME OP ARG...              a guide (the operators of the file format: */ +- +/ ?: abs at2 ...)
//   rect L T R B                   the text rectangle
//   path [w=N] [h=N] [fill=MODE] [stroke=0]
//   M x y  L x y  A wR hR st sw  C x1 y1 x2 y2 x3 y3  Q x1 y1 x2 y2  Z   (several on a line)
struct TableReader {
    // Definitions in table order; byName holds raw pointers to the same objects, which stay valid
    // while defs owns them.
    std::vector<std::pair<QString, std::shared_ptr<GeometryDef>>> defs;
    QHash<QString, const GeometryDef*> byName;
    QStringList problems;

    // Moves the builder's problems into the reader's list under the shape's name and registers the
    // definition, so later lines can refer to it. A definition with neither paths nor like is
    // still kept, but is reported.
    void Finish(QString& name, std::unique_ptr<Builder>& b)
    {
        if (!b)
            return;
        for (const QString& u : b->unknown)
            problems << QStringLiteral("%1: %2 is used before it has a value").arg(name, u);
        for (const QString& p : b->problems)
            problems << QStringLiteral("%1: %2").arg(name, p);
        if (b->Def().paths.empty() && !b->Def().like)
            problems << QStringLiteral("%1 has no path").arg(name);
        auto def = b->Take();
        byName.insert(name, def.get());
        defs.emplace_back(name, std::move(def));
        b.reset();
    }

    void Read(const char* text)
    {
        QString name;
        std::unique_ptr<Builder> b;
        // Read line by line; a definition runs from its shape line to the next one or to the end
        // of the text.
        const QStringList lines = QString::fromLatin1(text).split(u'\n');
        for (int n = 0; n < lines.size(); ++n) {
            QString line = lines[n];
            if (const int hash = line.indexOf(u'#'); hash >= 0)
                line.truncate(hash);
            const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
            if (tokens.isEmpty())
                continue;
            const QString& key = tokens[0];
            if (key == QLatin1String("shape")) {
                Finish(name, b);
                name = tokens.value(1);
                b = std::make_unique<Builder>();
                continue;
            }
            if (!b) {
                problems << QStringLiteral("line %1: a statement before any shape").arg(n + 1);
                continue;
            }
            if (key == QLatin1String("like")) {
                // The base must appear earlier in the text; when it is missing the problem is
                // recorded and like stays null.
                const GeometryDef* base = byName.value(tokens.value(1));
                if (!base)
                    problems << QStringLiteral("%1: no shape %2 before it").arg(name, tokens.value(1));
                b->Def().like = base;
                // The flags may appear in any order after the name.
                b->Def().transpose = tokens.contains(QStringLiteral("transpose"));
                b->Def().flipH = tokens.contains(QStringLiteral("fliph"));
                b->Def().flipV = tokens.contains(QStringLiteral("flipv"));
            } else if (key == QLatin1String("use")) {
                if (const GeometryDef* base = byName.value(tokens.value(1)))
                    b->UseGuidesOf(*base);
                else
                    problems << QStringLiteral("%1: no shape %2 before it").arg(name, tokens.value(1));
            } else if (key == QLatin1String("paths")) {
                // The copied paths are added at this point, after any paths already declared.
                if (const GeometryDef* base = byName.value(tokens.value(1)))
                    b->AddPathsOf(*base);
                else
                    problems << QStringLiteral("%1: no shape %2 before it").arg(name, tokens.value(1));
            } else if (key == QLatin1String("av") && tokens.size() == 3) {
                b->Adjust(tokens[1], tokens[2]);
            } else if (key == QLatin1String("gd") && tokens.size() >= 3) {
                // The operator's argument count is checked in AddGuide.
                b->AddGuide(tokens[1], tokens.mid(2));
            } else if (key == QLatin1String("rect") && tokens.size() == 5) {
                b->TextRect(tokens[1], tokens[2], tokens[3], tokens[4]);
            } else if (key == QLatin1String("path")) {
                double w = 0, h = 0;
                PathFill fill = PathFill::Normal;
                bool stroke = true;
                for (const QString& t : tokens.mid(1)) {
                    if (t.startsWith(QLatin1String("w=")))
                        w = t.mid(2).toDouble();
                    else if (t.startsWith(QLatin1String("h=")))
                        h = t.mid(2).toDouble();
                    else if (t.startsWith(QLatin1String("fill=")))
                        fill = FillMode(t.mid(5));
                    else if (t == QLatin1String("stroke=0"))
                        stroke = false;
                    else
                        problems << QStringLiteral("%1: path option %2").arg(name, t);
                }
                b->NewPath(w, h, fill, stroke);
            } else if (key.size() == 1 && QStringLiteral("MLACQZ").contains(key[0])) {
                for (int i = 0; i < tokens.size();) {
                    const QChar c = tokens[i][0];
                    const Cmd cmd = c == u'M'   ? Cmd::Move
                                    : c == u'L' ? Cmd::Line
                                    : c == u'A' ? Cmd::Arc
                                    : c == u'C' ? Cmd::Cubic
                                    : c == u'Q' ? Cmd::Quad
                                                : Cmd::Close;
                    // A token that is not one of the letters, for example a stray number like "0",
                    // maps to Close here; the check reports it and drops the rest of the line.
                    if (tokens[i].size() != 1 || (cmd == Cmd::Close && c != u'Z')) {
                        problems << QStringLiteral("%1: line %2: %3 is not a path command").arg(name).arg(n + 1).arg(tokens[i]);
                        break;
                    }
                    const int arity = CmdArity(cmd);
                    // mid returns fewer tokens when the line ends early; Command then reports the
                    // count and skips the command.
                    b->Command(cmd, tokens.mid(i + 1, arity));
                    i += 1 + arity;
                }
            } else {
                // Any other statement is reported, including av, gd or rect with the wrong number
                // of tokens.
                problems << QStringLiteral("%1: line %2 does not parse: %3").arg(name).arg(n + 1).arg(line.trimmed());
            }
        }
        Finish(name, b);
    }
};

struct PresetTable {
    std::vector<std::pair<QString, std::shared_ptr<GeometryDef>>> defs;
    QHash<QString, const GeometryDef*> byName;
};

const PresetTable& Presets()
{
    // A function-local static, so the built-in table is parsed once, on first use. Moving the
    // vector keeps byName's pointers valid, because the shared_ptrs still own the same objects.
    static const PresetTable table = [] {
        TableReader reader;
        reader.Read(PresetShapeTable());
        PresetTable t;
        t.defs = std::move(reader.defs);
        t.byName = std::move(reader.byName);
        return t;
    }();
    return table;
}

// The adjust values of an a:avLst (or a:gdLst) as "val N" guides give them.
Adjustments AdjustmentsOf(pugi::xml_node list)
{
    // Only plain "val N" entries are taken; an entry with any other formula is dropped, so that
    // adjust value keeps its default.
    Adjustments out;
    for (pugi::xml_node gd : pptx::Children(list, "gd")) {
        const QStringList parts = pptx::AttrStr(gd, "fmla").split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 2 && parts[0] == QLatin1String("val"))
            out.emplace_back(pptx::AttrStr(gd, "name"), parts[1].toDouble());
    }
    return out;
}

} // namespace

// Definitions whose names begin with "_" are parts other presets are made from, not presets.
const GeometryDef* PresetGeometry(const QString& name) { return name.startsWith(u'_') ? nullptr : Presets().byName.value(name); }

// In table order, leaving out the parts whose names begin with "_".
QStringList PresetNames()
{
    QStringList names;
    for (const auto& d : Presets().defs)
        if (!d.first.startsWith(u'_'))
            names << d.first;
    return names;
}

// The like pointers inside the returned definitions point at other entries of the same vector, so
// the whole vector must be kept alive together.
std::vector<std::pair<QString, std::shared_ptr<GeometryDef>>> ParseGeometryTable(const char* text, QStringList* problems)
{
    TableReader reader;
    reader.Read(text);
    if (problems)
        *problems = reader.problems;
    return std::move(reader.defs);
}

// Builds in document order: adjust values from avLst (formulas that are not plain values default
// to 0), guides from gdLst, the optional text rectangle, then each path with its commands. Unknown
// child elements are skipped.
std::shared_ptr<GeometryDef> CustomGeometry(pugi::xml_node custGeom)
{
    Builder b;
    for (pugi::xml_node gd : pptx::Children(pptx::Child(custGeom, "avLst"), "gd"))
        b.Adjust(pptx::AttrStr(gd, "name"), pptx::AttrStr(gd, "fmla"));
    for (pugi::xml_node gd : pptx::Children(pptx::Child(custGeom, "gdLst"), "gd"))
        b.AddGuide(pptx::AttrStr(gd, "name"), pptx::AttrStr(gd, "fmla"));
    if (pugi::xml_node rect = pptx::Child(custGeom, "rect"))
        b.TextRect(pptx::AttrStr(rect, "l"), pptx::AttrStr(rect, "t"), pptx::AttrStr(rect, "r"), pptx::AttrStr(rect, "b"));
    for (pugi::xml_node path : pptx::Children(pptx::Child(custGeom, "pathLst"), "path")) {
        const QString stroke = pptx::AttrStr(path, "stroke");
        // A missing w or h reads as 0, which leaves the path unscaled; stroke is turned off only
        // by "0" or "false".
        b.NewPath(path.attribute("w").as_double(), path.attribute("h").as_double(), FillMode(pptx::AttrStr(path, "fill")),
                  stroke != QLatin1String("0") && stroke != QLatin1String("false"));
        for (pugi::xml_node c = path.first_child(); c; c = c.next_sibling()) {
            QStringList args;
            // Collects every pt child; mid then trims the list to the command's count, and a
            // command with too few points is skipped by Command.
            for (pugi::xml_node pt : pptx::Children(c, "pt"))
                args << pptx::AttrStr(pt, "x") << pptx::AttrStr(pt, "y");
            if (pptx::Is(c, "moveTo"))
                b.Command(Cmd::Move, args.mid(0, 2));
            else if (pptx::Is(c, "lnTo"))
                b.Command(Cmd::Line, args.mid(0, 2));
            else if (pptx::Is(c, "cubicBezTo"))
                b.Command(Cmd::Cubic, args.mid(0, 6));
            else if (pptx::Is(c, "quadBezTo"))
                b.Command(Cmd::Quad, args.mid(0, 4));
            else if (pptx::Is(c, "arcTo"))
                b.Command(Cmd::Arc, {pptx::AttrStr(c, "wR"), pptx::AttrStr(c, "hR"), pptx::AttrStr(c, "stAng"), pptx::AttrStr(c, "swAng")});
            else if (pptx::Is(c, "close"))
                b.Command(Cmd::Close, {});
        }
    }
    return b.Take();
}

Outline Evaluate(const GeometryDef& def, double w, double h, const Adjustments& adjust)
{
    // A like chain is followed recursively until a definition draws its own paths; the caller's
    // adjustments are passed down unchanged and resolved by name in each base.
    if (!def.like)
        return EvaluateOwn(def, w, h, adjust);
    // A transposed shape evaluates its base at h x w, so after x and y are exchanged the result
    // fills w x h.
    Outline out = Evaluate(*def.like, def.transpose ? h : w, def.transpose ? w : h, adjust);
    QTransform map;
    if (def.transpose)
        map = QTransform(0, 1, 1, 0, 0, 0);
    if (def.flipH)
        map = map * QTransform(-1, 0, 0, 1, w, 0);
    if (def.flipV)
        map = map * QTransform(1, 0, 0, -1, 0, h);
    for (OutlinePath& p : out.paths)
        p.path = map.map(p.path);
    // The rectangle's image under these exchanges and mirrors is again an axis-aligned rectangle,
    // so mapRect returns it exactly.
    out.textRect = map.mapRect(out.textRect);
    return out;
}

// A custom geometry is used when it yields at least one path; otherwise the preset named by
// prstGeom is drawn with its avLst values.
Outline OutlineOf(pugi::xml_node spPr, double w, double h)
{
    if (pugi::xml_node cust = pptx::Child(spPr, "custGeom")) {
        const auto def = CustomGeometry(cust);
        if (!def->paths.empty())
            return Evaluate(*def, w, h);
    }
    pugi::xml_node prst = pptx::Child(spPr, "prstGeom");
    const GeometryDef* def = PresetGeometry(pptx::AttrStr(prst, "prst"));
    // An unknown preset name, or one naming a "_" part, falls back to the plain rectangle preset.
    if (!def)
        def = PresetGeometry(QStringLiteral("rect"));
    return Evaluate(*def, w, h, AdjustmentsOf(pptx::Child(prst, "avLst")));
}

} // namespace hostwindow
