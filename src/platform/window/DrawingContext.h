#pragma once
// What the parts of SlideDrawing share: the drawing context of a slide, the theme it draws with, and
// the pieces each part offers the others (colours and fills, lines, text bodies, charts). Private to
// the window's drawing: SlideDrawing.h is the interface.
#include "platform/window/ShapeGeometry.h"
#include "platform/window/SlideDrawing.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace pptx {
class PresentationImpl;
class Package;
} // namespace pptx

namespace hostwindow::drawing {

constexpr double kEmuPerPoint = 12700.0;

// The theme of a slide's master: its colours by scheme name, its fonts, and its style matrix (the
// fills, lines and backgrounds that style references of shapes point at).
struct Theme {
    QHash<QString, QColor> colours;
    QString majorFont = QStringLiteral("Calibri Light"), minorFont = QStringLiteral("Calibri");
    pugi::xml_node fillStyles, lineStyles, backgroundStyles, effectStyles;
    // The colour map of the master (bg1 -> lt1 ...), over the usual one.
    QHash<QString, QString> colourMap;
    QString part; // the theme's part, where the relationships of its picture fills resolve
};

struct Context {
    pptx::PresentationImpl* pres = nullptr;
    QString slidePart;  // the part whose relationships the drawn markup's ids resolve in
    QString layoutPart; // the slide's layout and master ("" when there is none)
    QString masterPart;
    std::shared_ptr<const Theme> theme;
    QTransform emuToPx; // EMU of the slide (or of a group's children) to target pixels
    double pxPerPoint = 1;
    QPaintDevice* device = nullptr;
    std::vector<DrawnShape>* drawn = nullptr;
    int groupDepth = 0;
    // The fill of the group a shape with a:grpFill lies in.
    pugi::xml_node groupFill;
    QString groupFillPart;
};

// ------------------------------------------------------------------ parts and shapes (SlideDrawing.cpp)
QString RelTargetOfType(pptx::Package& pkg, const QString& part, const char* type);
pugi::xml_node NonVisual(pugi::xml_node shape);
QString NameOf(pugi::xml_node shape);
pugi::xml_node PlaceholderOf(pugi::xml_node shape);
// An attribute that is on ("1" or "true").
bool IsFlag(pugi::xml_node n, const char* attr);
void Log(Context& ctx, const QString& name, const QRectF& frame, const QString& text, const char* kind);
QFont FontFor(const Context& ctx, double points, bool bold, bool italic, bool underline, const QString& family);

// ------------------------------------------------------------------ placeholders (DrawingPlaceholders.cpp)
// The placeholders of the layout and the master a slide's placeholder takes what it does not state
// from (empty nodes for a shape that is no placeholder), and the placeholder's type ("body" when
// the markup names none).
struct Inherited {
    pugi::xml_node layout, master;
    QString type;
    bool placeholder = false;
};
Inherited InheritedOf(const Context& ctx, pugi::xml_node shape);

// ------------------------------------------------------------------ pictures (DrawingPictures.cpp)
// A picture a blip names (embedded or linked), decoded once; `source` receives the part or file.
QImage PictureOf(Context& ctx, pugi::xml_node blip, QString* source);

// ------------------------------------------------------------------ tables (DrawingTables.cpp)
// A table: its grid, the fills and borders of its cells and their text; `texts` receives each cell's text.
void DrawTable(Context& ctx, QPainter& painter, pugi::xml_node tbl, const QRectF& frame, QStringList* texts);

// ------------------------------------------------------------------ colours and fills (DrawingFills.cpp)
std::shared_ptr<const Theme> ThemeOf(pptx::Package& pkg, const QString& masterPart);
// A colour element (a:srgbClr, a:schemeClr ...) with its transforms; `placeholder` stands for phClr.
QColor ColourOf(pugi::xml_node c, const Context& ctx, const QColor& placeholder = QColor());
// The first colour element under a node; `found` tells whether there was one.
QColor ColourIn(pugi::xml_node parent, const Context& ctx, bool* found = nullptr, const QColor& placeholder = QColor());
bool IsColourElement(pugi::xml_node node);

// A fill as markup states it: which kind, its element, and the colour phClr stands for inside it.
struct Fill {
    enum Kind { Unset, None, Solid, Gradient, Pattern, Picture, Group } kind = Unset;
    pugi::xml_node node;  // a:solidFill, a:gradFill, a:pattFill, a:blipFill
    QColor placeholder;   // the colour of a style reference
    QString part;         // the part a picture fill's relationship resolves in ("" for the slide's)
    bool Paints() const { return kind == Solid || kind == Gradient || kind == Pattern || kind == Picture; }
};
// The fill element among the children of a property list (spPr, bgPr, rPr, tcPr ...).
Fill FillIn(pugi::xml_node props);
// A shape's own fill, or the one its style's fill reference names in the theme.
Fill ShapeFill(const Context& ctx, pugi::xml_node shape);
// The one colour that best stands for a fill (a gradient's middle stop, a pattern's foreground).
QColor FillColour(const Context& ctx, const Fill& fill);
// Paints a path with a fill laid over `box` (pixels); `mode` lightens or darkens it.
void PaintFill(Context& ctx, QPainter& painter, const QPainterPath& path, const Fill& fill, const QRectF& box,
               PathFill mode = PathFill::Normal);
// A brush for a fill laid over `box`, as text and charts use it.
QBrush BrushFor(Context& ctx, const Fill& fill, const QRectF& box);

// A line as a:ln (with the style's line reference) describes it.
struct LineEnd {
    QString type; // "" for none, "triangle", "stealth", "diamond", "oval", "arrow"
    double width = 3, length = 3; // in line widths
};
struct Line {
    bool on = false;
    Fill fill;
    QColor colour;
    double widthPx = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    QList<qreal> dashes; // in line widths; empty for solid
    LineEnd head, tail;
};
Line LineOf(const Context& ctx, pugi::xml_node shape, bool lineShape);
Line LineFrom(const Context& ctx, pugi::xml_node ln, const QColor& fallback, bool fallbackOn);
QPen PenOf(const Line& line);
// Strokes a path with a line, its ends with their arrowheads.
void StrokePath(Context& ctx, QPainter& painter, const QPainterPath& path, const Line& line, bool ends);

// The outer shadow a shape casts (its own a:effectLst, or the theme's effect style its style refers
// to), laid under the paths it fills; nothing when it casts none.
void PaintShadow(Context& ctx, QPainter& painter, pugi::xml_node shape, const std::vector<QPainterPath>& paths);

// The slide's background: its own, its layout's or its master's, drawn into `target`.
void DrawBackground(Context& ctx, QPainter& painter, const QRectF& target);

// ------------------------------------------------------------------ text (DrawingText.cpp)
struct TextDefaults {
    double size = 18;
    QColor colour = Qt::black;
    // What a table style says of its cells' text, over the inherited styles (unset: nothing).
    QColor styleColour;
    int styleBold = -1, styleItalic = -1;
};
// Draws a shape's (or table cell's) text body into `frame` (pixels); `textRect` is the area the
// geometry leaves for text. Returns the text drawn, paragraphs joined by "\n". `height`, when given,
// receives the height the text needs with its insets; with `paint` false nothing is drawn.
QString DrawText(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame, const QRectF& textRect,
                 const TextDefaults& defaults, double* height = nullptr, bool paint = true);

// The label of number n in an automatic numbering scheme (a:buAutoNum's type): "3." for
// arabicPeriod, "(c)" for alphaLcParenBoth, "IV." for romanUcPeriod ...
QString AutoNumberLabel(const QString& scheme, int n);

// ------------------------------------------------------------------ charts (DrawingCharts.cpp)
QString ChartPartOf(Context& ctx, pugi::xml_node frame);
// Draws a chart part into a frame; returns its series as "name: v1, v2" lines.
QString DrawChart(Context& ctx, QPainter& painter, const QString& chartPart, const QRectF& frame);

} // namespace hostwindow::drawing
