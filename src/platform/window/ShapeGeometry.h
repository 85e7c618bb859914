#pragma once
// The outline of a drawn shape from its geometry: one evaluator of shape guides (adjust values, guide
// formulas, paths of moves, lines, elliptic arcs, cubic and quadratic curves) serves both the preset
// shapes, kept as a table of definitions (PresetShapes.cpp), and the custom geometry a file spells out.
//
// Coordinates come out in the shape's own space: (0, 0) at its top left, (w, h) at its bottom right,
// in the unit w and h were given in (EMU for shapes of a slide).
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>
#include <utility>
#include <vector>

namespace hostwindow {

// How a path of a geometry is filled: not at all, with the shape's fill, or with a lighter or darker
// version of it (the faces of a cube, the inside of a can's lid).
enum class PathFill { None, Normal, Lighten, LightenLess, Darken, DarkenLess };

struct OutlinePath {
    QPainterPath path;
    PathFill fill = PathFill::Normal;
    bool stroke = true;
    bool closed = false; // every figure of the path is closed
};

struct Outline {
    std::vector<OutlinePath> paths;
    QRectF textRect; // where text goes, in the shape's space
    bool empty() const { return paths.empty(); }
};

// Adjust values a shape sets over its geometry's defaults, by name ("adj", "adj1" ...).
using Adjustments = std::vector<std::pair<QString, double>>;

struct GeometryDef; // a compiled definition

// The compiled definition of a preset by its name ("rightArrow"), or nullptr for a name not in the table.
const GeometryDef* PresetGeometry(const QString& name);
// Every preset's name, in table order.
QStringList PresetNames();

// A definition from the markup of a custom geometry (an a:custGeom element).
std::shared_ptr<GeometryDef> CustomGeometry(pugi::xml_node custGeom);

// The outline of a definition for a shape of w x h, with adjust values over the defaults.
Outline Evaluate(const GeometryDef& def, double w, double h, const Adjustments& adjust = {});

// The outline a shape property list (a:spPr or the like) gives: its preset (with the adjust values of
// its a:avLst) or its custom geometry; a rectangle when it names neither or a preset not known.
Outline OutlineOf(pugi::xml_node spPr, double w, double h);

// The table of preset definitions (PresetShapes.cpp), in the notation ParseGeometryTable reads.
const char* PresetShapeTable();

// Parses a table of definitions in the notation PresetShapes.cpp uses; the problems found (a line
// that does not parse, a definition without a path) go to `problems`.
std::vector<std::pair<QString, std::shared_ptr<GeometryDef>>> ParseGeometryTable(const char* text, QStringList* problems = nullptr);

} // namespace hostwindow
