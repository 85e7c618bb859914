// The shape guide evaluator and the preset table: every operator of the guide formulas, arcs measured
// by the angle seen from the centre, paths stretched by their own size, and every preset shape of the
// file format present, parsed without a problem and drawn inside reach of its frame.
#include "platform/window/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <numbers>

using namespace hostwindow;

namespace {

// A custom geometry with one guide `g` and a path that moves to (g, 0): the guide's value.
double GuideValue(const QString& formula, double w = 200, double h = 100, const QString& adjust = QString())
{
    const QString xml = QStringLiteral("<a:custGeom xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                                       "<a:avLst>%1</a:avLst><a:gdLst><a:gd name=\"g\" fmla=\"%2\"/></a:gdLst><a:pathLst><a:path>"
                                       "<a:moveTo><a:pt x=\"g\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"r\" y=\"b\"/></a:lnTo>"
                                       "</a:path></a:pathLst></a:custGeom>")
                            .arg(adjust, formula);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.toUtf8().constData()));
    const Outline o = Evaluate(*CustomGeometry(doc.first_child()), w, h);
    EXPECT_EQ(o.paths.size(), 1u);
    return o.paths.empty() ? NAN : o.paths.front().path.elementAt(0).x;
}

} // namespace

TEST(ShapeGeometry, EveryFormulaOperator)
{
    const struct {
        const char* formula;
        double expected;
    } cases[] = {
        {"*/ w 3 4", 150},           {"+- w 10 30", 180},       {"+/ w 100 3", 100},         {"?: 1 7 9", 7},
        {"?: 0 7 9", 9},             {"?: -2 7 9", 9},          {"abs -42", 42},             {"at2 0 10", 5400000},
        {"at2 -10 0", 10800000},     {"cat2 10 3 4", 6},        {"cos 10 5400000", 0},       {"cos 10 0", 10},
        {"max 3 -8", 3},             {"min 3 -8", -8},          {"mod 3 4 12", 13},          {"pin 10 5 20", 10},
        {"pin 10 25 20", 20},        {"pin 10 15 20", 15},      {"sat2 10 3 4", 8},          {"sin 10 5400000", 10},
        {"sqrt 144", 12},            {"tan 10 2700000", 10},    {"val 17", 17},              {"*/ ss 1 2", 50},
        {"+- ls 0 hc", 100},         {"*/ hd4 cd4 5400000", 25}, {"*/ wd8 1 1", 25},          {"+- 3cd4 0 cd2", 5400000},
        {"*/ w 0 0", 0},             // a division by zero gives 0 rather than a number nothing can draw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_NEAR(GuideValue(QString::fromLatin1(c.formula)), c.expected, 1e-6 * std::max(1.0, std::fabs(c.expected)));
    }
    // Adjust values: the shape's own over the definition's default.
    EXPECT_NEAR(GuideValue(QStringLiteral("*/ w adj 100000"), 200, 100, QStringLiteral("<a:gd name=\"adj\" fmla=\"val 25000\"/>")), 50, 1e-9);
}

// An arc's angles are the directions seen from the ellipse's centre: an arc of a wide ellipse from 0
// to 45 degrees ends on the diagonal through its centre, and a full turn comes back to its start.
TEST(ShapeGeometry, ArcsAndStretchedPaths)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<a:custGeom xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:pathLst>"
                                "<a:path><a:moveTo><a:pt x=\"r\" y=\"vc\"/></a:moveTo><a:arcTo wR=\"wd2\" hR=\"hd2\" stAng=\"0\" swAng=\"2700000\"/></a:path>"
                                "<a:path><a:moveTo><a:pt x=\"l\" y=\"vc\"/></a:moveTo><a:arcTo wR=\"wd2\" hR=\"hd2\" stAng=\"cd2\" swAng=\"21600000\"/><a:close/></a:path>"
                                "<a:path w=\"2\" h=\"4\" fill=\"none\" stroke=\"false\"><a:moveTo><a:pt x=\"1\" y=\"2\"/></a:moveTo><a:lnTo><a:pt x=\"2\" y=\"4\"/></a:lnTo></a:path>"
                                "</a:pathLst></a:custGeom>"));
    const Outline o = Evaluate(*CustomGeometry(doc.first_child()), 200, 100);
    ASSERT_EQ(o.paths.size(), 3u);
    const QPointF end = o.paths[0].path.currentPosition();
    EXPECT_NEAR(end.x() - 100, end.y() - 50, 1e-6) << "on the diagonal";
    EXPECT_GT(end.y(), 50) << "clockwise: downwards from the right";
    EXPECT_NEAR(std::pow((end.x() - 100) / 100, 2) + std::pow((end.y() - 50) / 50, 2), 1, 1e-6) << "on the ellipse";
    const QRectF full = o.paths[1].path.boundingRect();
    EXPECT_NEAR(full.width(), 200, 0.5);
    EXPECT_NEAR(full.height(), 100, 0.5);
    EXPECT_TRUE(o.paths[1].closed);
    EXPECT_FALSE(o.paths[0].closed);
    // A path of its own size (2 x 4) is stretched over the shape; its modes stay as stated.
    EXPECT_EQ(o.paths[2].path.elementAt(0), QPointF(100, 50));
    EXPECT_EQ(o.paths[2].path.elementAt(1), QPointF(200, 100));
    EXPECT_EQ(o.paths[2].fill, PathFill::None);
    EXPECT_FALSE(o.paths[2].stroke);
}

// Every preset of the file format's list is in the table, the table reads without a problem, and
// each preset draws something, in reach of its frame (callouts point outside it, nothing goes far).
TEST(ShapeGeometry, EveryPresetOfTheFileFormat)
{
    QStringList problems;
    ParseGeometryTable(PresetShapeTable(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const QString all = QStringLiteral(
        "line lineInv triangle rtTriangle rect diamond parallelogram trapezoid nonIsoscelesTrapezoid pentagon hexagon heptagon "
        "octagon decagon dodecagon star4 star5 star6 star7 star8 star10 star12 star16 star24 star32 roundRect round1Rect "
        "round2SameRect round2DiagRect snipRoundRect snip1Rect snip2SameRect snip2DiagRect plaque ellipse teardrop homePlate "
        "chevron pieWedge pie blockArc donut noSmoking rightArrow leftArrow upArrow downArrow stripedRightArrow "
        "notchedRightArrow bentUpArrow leftRightArrow upDownArrow leftUpArrow leftRightUpArrow quadArrow leftArrowCallout "
        "rightArrowCallout upArrowCallout downArrowCallout leftRightArrowCallout upDownArrowCallout quadArrowCallout bentArrow "
        "uturnArrow circularArrow leftCircularArrow leftRightCircularArrow curvedRightArrow curvedLeftArrow curvedUpArrow "
        "curvedDownArrow swooshArrow cube can lightningBolt heart sun moon smileyFace irregularSeal1 irregularSeal2 "
        "foldedCorner bevel frame halfFrame corner diagStripe chord arc leftBracket rightBracket leftBrace rightBrace "
        "bracketPair bracePair straightConnector1 bentConnector2 bentConnector3 bentConnector4 bentConnector5 "
        "curvedConnector2 curvedConnector3 curvedConnector4 curvedConnector5 callout1 callout2 callout3 accentCallout1 "
        "accentCallout2 accentCallout3 borderCallout1 borderCallout2 borderCallout3 accentBorderCallout1 "
        "accentBorderCallout2 accentBorderCallout3 wedgeRectCallout wedgeRoundRectCallout wedgeEllipseCallout cloudCallout "
        "cloud ribbon ribbon2 ellipseRibbon ellipseRibbon2 leftRightRibbon verticalScroll horizontalScroll wave doubleWave "
        "plus flowChartProcess flowChartDecision flowChartInputOutput flowChartPredefinedProcess flowChartInternalStorage "
        "flowChartDocument flowChartMultidocument flowChartTerminator flowChartPreparation flowChartManualInput "
        "flowChartManualOperation flowChartConnector flowChartPunchedCard flowChartPunchedTape flowChartSummingJunction "
        "flowChartOr flowChartCollate flowChartSort flowChartExtract flowChartMerge flowChartOfflineStorage "
        "flowChartOnlineStorage flowChartMagneticTape flowChartMagneticDisk flowChartMagneticDrum flowChartDisplay "
        "flowChartDelay flowChartAlternateProcess flowChartOffpageConnector actionButtonBlank actionButtonHome "
        "actionButtonHelp actionButtonInformation actionButtonForwardNext actionButtonBackPrevious actionButtonEnd "
        "actionButtonBeginning actionButtonReturn actionButtonDocument actionButtonSound actionButtonMovie gear6 gear9 "
        "funnel mathPlus mathMinus mathMultiply mathDivide mathEqual mathNotEqual cornerTabs squareTabs plaqueTabs chartX "
        "chartStar chartPlus");
    const QStringList names = all.split(u' ');
    ASSERT_EQ(names.size(), 187);
    EXPECT_EQ(PresetNames().size(), 187);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const GeometryDef* def = PresetGeometry(name);
        ASSERT_NE(def, nullptr);
        for (const QSizeF size : {QSizeF(300, 200), QSizeF(100, 400)}) {
            const Outline o = Evaluate(*def, size.width(), size.height());
            ASSERT_FALSE(o.empty());
            QRectF box;
            for (const OutlinePath& p : o.paths)
                box = box.united(p.path.controlPointRect());
            EXPECT_GT(box.width() + box.height(), 10);
            const QRectF reach = QRectF(QPointF(0, 0), size).adjusted(-size.width(), -size.height(), size.width(), size.height());
            EXPECT_TRUE(reach.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            EXPECT_TRUE(o.textRect.isValid() || o.textRect.isNull());
        }
    }
}

// A custom geometry with absurd values (sweeps of many turns, numbers past any size, divisions by
// zero, names nobody defined) is drawn at once and stays finite.
TEST(ShapeGeometry, AbsurdValuesStayFinite)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<a:custGeom xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:gdLst>"
                                "<a:gd name=\"huge\" fmla=\"*/ 1e150 1e150 1\"/><a:gd name=\"nan\" fmla=\"sqrt -1\"/>"
                                "<a:gd name=\"zero\" fmla=\"+/ w h 0\"/><a:gd name=\"odd\" fmla=\"max nobody 3\"/></a:gdLst><a:pathLst><a:path>"
                                "<a:moveTo><a:pt x=\"huge\" y=\"nan\"/></a:moveTo>"
                                "<a:arcTo wR=\"wd2\" hR=\"hd2\" stAng=\"huge\" swAng=\"999999999999999\"/>"
                                "<a:lnTo><a:pt x=\"zero\" y=\"odd\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>"));
    const Outline o = Evaluate(*CustomGeometry(doc.first_child()), 200, 100);
    ASSERT_EQ(o.paths.size(), 1u);
    const QPainterPath& p = o.paths.front().path;
    EXPECT_LE(p.elementCount(), 20) << "one turn at the most";
    for (int i = 0; i < p.elementCount(); ++i) {
        EXPECT_TRUE(std::isfinite(p.elementAt(i).x) && std::isfinite(p.elementAt(i).y)) << i;
        EXPECT_LE(std::fabs(p.elementAt(i).x), 2e12);
    }
    bool lineToZero = false;
    for (int i = 1; i < p.elementCount(); ++i)
        lineToZero = lineToZero || (p.elementAt(i).x == 0 && p.elementAt(i).y == 3);
    EXPECT_TRUE(lineToZero) << "a division by zero gives 0, a name nobody gave a value is 0";
}
