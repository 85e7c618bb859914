// Slides drawn as their authors drew them: preset outlines, gradient, pattern and picture fills,
// colour transforms, dashes and arrowheads, bullets and numbering by level (inherited from the
// master's text styles), strike-through, superscript, spacing, shrunk text, and bar charts with
// their category order, orientation and headroom.
#include "platform/window/DrawingContext.h"
#include "platform/window/SlideDrawing.h"
#include "WindowTestSupport.h"

#include "platform/host/Shape.h"

#include <QPainter>
#include <functional>

using namespace windowtest;
using hostwindow::SlideDrawing;

namespace {

constexpr int kWidth = 960; // a 720 x 540 point slide at 4/3 pixels a point
const QRectF kTarget(0, 0, kWidth, 720);
constexpr const char* kA = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

pugi::xml_node Content(host::Shape& shape) { return dynamic_cast<pptx::ShapeImpl*>(&shape)->Content(); }

// Replaces a child of a node by markup (a: prefixed), or adds it when the node has none.
void Put(pugi::xml_node parent, const char* child, const QString& xml)
{
    if (pugi::xml_node old = pptx::Child(parent, child))
        parent.remove_child(old);
    pugi::xml_document fragment;
    const QString wrapped = QStringLiteral("<r %1 xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">%2</r>")
                                .arg(QLatin1String(kA), xml);
    ASSERT_TRUE(fragment.load_string(wrapped.toUtf8().constData())) << xml.toStdString();
    for (pugi::xml_node n = fragment.first_child().first_child(); n; n = n.next_sibling())
        parent.append_copy(n);
}

// A shape of a preset (with its own fill and line markup) on the slide, as a text box turned into it.
std::shared_ptr<host::Shape> Preset(DrawingDeck& deck, const QString& prst, double x, double y, double w, double h,
                                    const QString& look = QStringLiteral("<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill><a:ln><a:noFill/></a:ln>"))
{
    auto shape = deck.Text(1, QString(), x, y, w, h);
    pugi::xml_node spPr = pptx::Child(Content(*shape), "spPr");
    for (const char* old : {"prstGeom", "noFill", "ln"})
        spPr.remove_child(pptx::Child(spPr, old));
    Put(spPr, "prstGeom", prst.startsWith(u'<') ? prst : QStringLiteral("<a:prstGeom prst=\"%1\"><a:avLst/></a:prstGeom>").arg(prst));
    Put(spPr, "look", look);
    dynamic_cast<pptx::ShapeImpl*>(shape.get())->Changed();
    return shape;
}

QImage Draw(DrawingDeck& deck, int slide = 1)
{
    QImage image(kWidth, 720, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SlideDrawing::DrawSlide(painter, *deck.Slide(slide), kTarget);
    return image;
}

QRectF FrameOf(DrawingDeck& deck, host::Shape& shape, int slide = 1) { return SlideDrawing::ShapeFrame(shape, *deck.Slide(slide), kTarget); }

QColor At(const QImage& image, const QRectF& frame, double fx, double fy)
{
    return image.pixelColor(QPointF(frame.left() + fx * frame.width(), frame.top() + fy * frame.height()).toPoint());
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The leftmost and rightmost columns, and the topmost row, of pixels near a colour inside a band of rows.
struct Extent {
    int left = -1, right = -1, top = -1, bottom = -1;
};
Extent InkOf(const QImage& image, const QColor& colour, const QRect& area, int tolerance = 60)
{
    Extent e;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(image.pixelColor(x, y), colour, tolerance)) {
                e.left = e.left < 0 ? x : std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = e.top < 0 ? y : std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Paragraphs for a text body: each (level, text, extra pPr markup).
struct Para {
    int level;
    QString text;
    QString pPr;
    QString rPr = QString();     // attributes of the run's properties
    QString rPrFill = QString(); // and their children
};
void SetParagraphs(host::Shape& shape, const std::vector<Para>& paras, const QString& bodyPr = QString(), const QString& lstStyle = QString())
{
    pugi::xml_node body = pptx::Child(Content(shape), "txBody");
    while (pugi::xml_node p = pptx::Child(body, "p"))
        body.remove_child(p);
    if (!bodyPr.isEmpty())
        Put(body, "bodyPr", bodyPr);
    if (!lstStyle.isEmpty()) {
        body.remove_child(pptx::Child(body, "lstStyle"));
        pugi::xml_node after = pptx::Child(body, "bodyPr");
        pugi::xml_document fragment;
        ASSERT_TRUE(fragment.load_string(QStringLiteral("<a:lstStyle %1>%2</a:lstStyle>").arg(QLatin1String(kA), lstStyle).toUtf8().constData()));
        body.insert_copy_after(fragment.first_child(), after).remove_attribute("xmlns:a");
    }
    for (const Para& p : paras)
        Put(body, "none", QStringLiteral("<a:p><a:pPr lvl=\"%1\">%2</a:pPr><a:r><a:rPr lang=\"en-US\" sz=\"2400\" %4>%5</a:rPr><a:t>%3</a:t></a:r></a:p>")
                              .arg(p.level)
                              .arg(p.pPr, p.text.toHtmlEscaped(), p.rPr, p.rPrFill));
    dynamic_cast<pptx::ShapeImpl*>(&shape)->Changed();
}

void FillChart(host::Shape& shape, const std::vector<std::vector<QVariant>>& rows)
{
    const auto sheet = shape.OLEFormat()->Object()->Application()->DataSheet();
    sheet->Cells()->ClearContents();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            sheet->Cells(int(r) + 1, int(c) + 1)->SetValue(rows[r][c]);
    shape.OLEFormat()->Object()->Application()->Update();
}

pugi::xml_node ChartRoot(host::Shape& shape)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    return pptx::Root(impl->Pres()->Pkg().Xml(impl->ChartPart()));
}

} // namespace

// Each preset fills its own outline: a point inside it is painted, a point of its frame outside it is
// not (beside an arrow's head, in a donut's hole, in a chevron's notch).
TEST(SlideDrawingLook, PresetsFillTheirOutline)
{
    const struct {
        const char* prst;
        QPointF in, out; // fractions of the frame
    } cases[] = {
        {"rightArrow", {0.93, 0.5}, {0.93, 0.1}}, {"rightArrow", {0.2, 0.5}, {0.2, 0.1}}, {"leftArrow", {0.07, 0.5}, {0.07, 0.1}},
        {"downArrow", {0.5, 0.93}, {0.1, 0.93}},  {"star5", {0.5, 0.5}, {0.1, 0.9}},      {"donut", {0.5, 0.05}, {0.5, 0.5}},
        {"chevron", {0.5, 0.5}, {0.05, 0.5}},     {"ellipse", {0.5, 0.5}, {0.03, 0.03}},  {"heart", {0.5, 0.6}, {0.5, 0.05}},
        {"flowChartDecision", {0.5, 0.5}, {0.1, 0.1}}, {"wedgeRectCallout", {0.5, 0.5}, {0.1, 1.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prst);
        DrawingDeck deck(1);
        auto shape = Preset(deck, QLatin1String(c.prst), 100, 100, 300, 200);
        const QImage image = Draw(deck);
        const QRectF frame = FrameOf(deck, *shape);
        EXPECT_TRUE(Near(At(image, frame, c.in.x(), c.in.y()), Qt::blue, 10));
        EXPECT_TRUE(Near(At(image, frame, c.out.x(), c.out.y()), Qt::white, 10));
    }
    // The adjust values a shape sets move its outline: a thin shaft leaves the middle of a tall
    // arrow's tail empty.
    DrawingDeck deck(1);
    auto thin = Preset(deck, QStringLiteral("<a:prstGeom prst=\"rightArrow\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 10000\"/></a:avLst></a:prstGeom>"),
                       100, 100, 300, 200);
    const QImage image = Draw(deck);
    EXPECT_TRUE(Near(At(image, FrameOf(deck, *thin), 0.2, 0.5), Qt::blue, 10));
    EXPECT_TRUE(Near(At(image, FrameOf(deck, *thin), 0.2, 0.4), Qt::white, 10));
}

// A custom geometry is drawn from its own guides and path; a path marked unfilled is only stroked.
TEST(SlideDrawingLook, CustomGeometry)
{
    DrawingDeck deck(1);
    auto shape = Preset(deck, QStringLiteral(
        "<a:custGeom><a:avLst/><a:gdLst><a:gd name=\"mid\" fmla=\"*/ w 1 2\"/></a:gdLst><a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/>"
        "<a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"100\"/></a:moveTo><a:lnTo><a:pt x=\"50\" y=\"0\"/></a:lnTo>"
        "<a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo><a:close/></a:path>"
        "<a:path fill=\"none\"><a:moveTo><a:pt x=\"l\" y=\"t\"/></a:moveTo><a:lnTo><a:pt x=\"mid\" y=\"t\"/></a:lnTo></a:path></a:pathLst></a:custGeom>"),
                        100, 100, 300, 200,
                        QStringLiteral("<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill><a:ln w=\"50800\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>"));
    const QImage image = Draw(deck);
    const QRectF frame = FrameOf(deck, *shape);
    EXPECT_TRUE(Near(At(image, frame, 0.5, 0.7), Qt::blue, 10));
    EXPECT_TRUE(Near(At(image, frame, 0.1, 0.5), Qt::white, 10)) << "outside the triangle";
    EXPECT_TRUE(Near(At(image, frame, 0.25, 0.0), Qt::red, 10)) << "the unfilled path is stroked";
    EXPECT_TRUE(Near(At(image, frame, 0.75, 0.02), Qt::white, 10)) << "and only as far as it goes";
}

// Gradients run from their first stop to their last along their angle (or out from their centre),
// the middle between them; on shapes and on the slide's background.
TEST(SlideDrawingLook, GradientFills)
{
    const QString stops = QStringLiteral("<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst>");
    const struct {
        const char* name;
        QString kind;
        QPointF first, last, middle; // where the first and the last stop's colour show, and halfway
    } cases[] = {
        {"linear, left to right", QStringLiteral("<a:lin ang=\"0\" scaled=\"1\"/>"), {0.02, 0.5}, {0.98, 0.5}, {0.5, 0.5}},
        {"linear, top to bottom", QStringLiteral("<a:lin ang=\"5400000\" scaled=\"0\"/>"), {0.5, 0.02}, {0.5, 0.98}, {0.5, 0.5}},
        {"linear, right to left", QStringLiteral("<a:lin ang=\"10800000\" scaled=\"1\"/>"), {0.98, 0.5}, {0.02, 0.5}, {0.5, 0.5}},
        {"radial from the centre", QStringLiteral("<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/></a:path>"),
         {0.5, 0.5}, {0.01, 0.01}, {0.25, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingDeck deck(1);
        auto shape = Preset(deck, QStringLiteral("rect"), 100, 100, 400, 200,
                            QStringLiteral("<a:gradFill rotWithShape=\"1\">%1%2</a:gradFill><a:ln><a:noFill/></a:ln>").arg(stops, c.kind));
        const QImage image = Draw(deck);
        const QRectF frame = FrameOf(deck, *shape);
        const QColor first = At(image, frame, c.first.x(), c.first.y()), last = At(image, frame, c.last.x(), c.last.y());
        const QColor middle = At(image, frame, c.middle.x(), c.middle.y());
        EXPECT_GT(first.red(), 220);
        EXPECT_LT(first.blue(), 35);
        EXPECT_GT(last.blue(), 200);
        EXPECT_LT(last.red(), 55);
        EXPECT_GT(middle.red(), 40);
        EXPECT_LT(middle.red(), 215);
        EXPECT_GT(middle.blue(), 40);
        EXPECT_LT(middle.blue(), 215);
    }
    // The slide's background.
    DrawingDeck deck(1);
    auto* slide = dynamic_cast<pptx::SlideImpl*>(deck.Slide(1).get());
    pugi::xml_node cSld = pptx::Child(pptx::Root(slide->Pres()->Pkg().Xml(slide->Part())), "cSld");
    pugi::xml_document fragment;
    ASSERT_TRUE(fragment.load_string(QStringLiteral("<p:bg xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" %1><p:bgPr>"
                                                    "<a:gradFill>%2<a:lin ang=\"0\"/></a:gradFill><a:effectLst/></p:bgPr></p:bg>")
                                         .arg(QLatin1String(kA), stops)
                                         .toUtf8()
                                         .constData()));
    cSld.prepend_copy(fragment.first_child());
    slide->Changed();
    const QImage image = Draw(deck);
    EXPECT_GT(image.pixelColor(5, 360).red(), 220);
    EXPECT_GT(image.pixelColor(955, 360).blue(), 220);
    EXPECT_TRUE(Near(image.pixelColor(480, 360), QColor(128, 0, 128), 20));
}

// Pattern fills show both their colours; picture fills show the picture, stretched or tiled.
TEST(SlideDrawingLook, PatternAndPictureFills)
{
    DrawingDeck deck(1);
    auto pattern = Preset(deck, QStringLiteral("rect"), 50, 50, 200, 100,
                          QStringLiteral("<a:pattFill prst=\"pct50\"><a:fgClr><a:srgbClr val=\"00FF00\"/></a:fgClr><a:bgClr><a:srgbClr val=\"000000\"/></a:bgClr></a:pattFill><a:ln><a:noFill/></a:ln>"));
    // A two-colour picture, embedded through a picture shape whose relationship the fills use.
    QImage halves(8, 4, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            halves.setPixelColor(x, y, Qt::yellow);
    const QString file = deck.dir.file(QStringLiteral("halves.png"));
    ASSERT_TRUE(halves.save(file));
    auto picture = deck.Slide(1)->Shapes()->AddPicture(file, false, true, 600, 400, 40, 20);
    const QString rid = pptx::AttrStr(pptx::Descendant(Content(*picture), "blip"), "r:embed");
    ASSERT_FALSE(rid.isEmpty());
    auto stretched = Preset(deck, QStringLiteral("ellipse"), 50, 250, 300, 150,
                            QStringLiteral("<a:blipFill><a:blip r:embed=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
                                           "<a:stretch><a:fillRect/></a:stretch></a:blipFill><a:ln><a:noFill/></a:ln>").arg(rid));
    auto tiled = Preset(deck, QStringLiteral("rect"), 400, 50, 200, 100,
                        QStringLiteral("<a:blipFill><a:blip r:embed=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
                                       "<a:tile tx=\"0\" ty=\"0\" sx=\"100000\" sy=\"100000\" flip=\"none\" algn=\"tl\"/></a:blipFill><a:ln><a:noFill/></a:ln>").arg(rid));
    const QImage image = Draw(deck);
    const QRect p = FrameOf(deck, *pattern).toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_GT(CountColour(image, Qt::green, p, 30), p.width() * p.height() / 4);
    EXPECT_GT(CountColour(image, Qt::black, p, 30), p.width() * p.height() / 4);
    const QRectF s = FrameOf(deck, *stretched);
    EXPECT_TRUE(Near(At(image, s, 0.25, 0.5), Qt::red, 20)) << "the picture's left half over the shape's left half";
    EXPECT_TRUE(Near(At(image, s, 0.75, 0.5), Qt::yellow, 20));
    EXPECT_TRUE(Near(At(image, s, 0.02, 0.05), Qt::white, 10)) << "clipped to the ellipse";
    // Tiled at the picture's own size (8 pixels at 96 dots per inch: 6 points), the colours alternate
    // many times across the shape.
    const QRectF t = FrameOf(deck, *tiled);
    int changes = 0;
    QColor last;
    for (int x = int(t.left()) + 2; x < int(t.right()) - 2; ++x) {
        const QColor c = image.pixelColor(x, int(t.center().y()));
        const QColor kind = Near(c, Qt::red, 40) ? QColor(Qt::red) : Near(c, Qt::yellow, 40) ? QColor(Qt::yellow) : QColor();
        if (kind.isValid() && last.isValid() && kind != last)
            ++changes;
        if (kind.isValid())
            last = kind;
    }
    EXPECT_GT(changes, 20);
}

// Colour transforms wherever a colour is read: the shape's fill here, through the theme and its
// colour map too.
TEST(SlideDrawingLook, ColourTransforms)
{
    const struct {
        const char* colour;
        QColor expected;
    } cases[] = {
        {"<a:srgbClr val=\"FF0000\"><a:lumMod val=\"50000\"/></a:srgbClr>", QColor(128, 0, 0)},
        {"<a:srgbClr val=\"0000FF\"><a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/></a:srgbClr>", QColor(102, 102, 255)},
        // Tints and shades mix in linear light: half of black and white is lighter than 128.
        {"<a:srgbClr val=\"000000\"><a:tint val=\"50000\"/></a:srgbClr>", QColor(188, 188, 188)},
        {"<a:srgbClr val=\"FFFFFF\"><a:shade val=\"25000\"/></a:srgbClr>", QColor(137, 137, 137)},
        {"<a:srgbClr val=\"FF0000\"><a:satMod val=\"0\"/></a:srgbClr>", QColor(128, 128, 128)},
        {"<a:srgbClr val=\"0000FF\"><a:alpha val=\"50000\"/></a:srgbClr>", QColor(128, 128, 255)},
        {"<a:srgbClr val=\"FF0000\"><a:comp/></a:srgbClr>", QColor(0, 255, 255)},
        {"<a:srgbClr val=\"FF0000\"><a:inv/></a:srgbClr>", QColor(0, 255, 255)},
        {"<a:srgbClr val=\"FF0000\"><a:hueOff val=\"7200000\"/></a:srgbClr>", QColor(0, 255, 0)},
        {"<a:schemeClr val=\"accent1\"/>", QColor(0x4F, 0x81, 0xBD)},
        {"<a:schemeClr val=\"tx1\"><a:lumMod val=\"100000\"/></a:schemeClr>", QColor(0, 0, 0)},
        {"<a:schemeClr val=\"bg1\"><a:lumMod val=\"50000\"/></a:schemeClr>", QColor(128, 128, 128)},
        {"<a:prstClr val=\"dkGreen\"/>", QColor(0, 100, 0)},
        {"<a:hslClr hue=\"7200000\" sat=\"100000\" lum=\"50000\"/>", QColor(0, 255, 0)},
        {"<a:scrgbClr r=\"100000\" g=\"0\" b=\"21404\"/>", QColor(255, 0, 128)},
        {"<a:sysClr val=\"windowText\" lastClr=\"112233\"/>", QColor(0x11, 0x22, 0x33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        DrawingDeck deck(1);
        auto shape = Preset(deck, QStringLiteral("rect"), 100, 100, 100, 100,
                            QStringLiteral("<a:solidFill>%1</a:solidFill><a:ln><a:noFill/></a:ln>").arg(QLatin1String(c.colour)));
        const QColor got = At(Draw(deck), FrameOf(deck, *shape), 0.5, 0.5);
        EXPECT_TRUE(Near(got, c.expected, 3)) << got.name().toStdString();
    }
}

// Lines with dashes have gaps along them, solid ones none; an arrowhead is wider than its line at
// the end it is put on, and the other end has none.
TEST(SlideDrawingLook, DashesAndArrowheads)
{
    auto gaps = [](const QImage& image, int y, int from, int to) {
        int gaps = 0;
        bool inGap = false;
        for (int x = from; x < to; ++x) {
            const bool ink = !Near(image.pixelColor(x, y), Qt::white, 60);
            if (!ink && !inGap)
                ++gaps;
            inGap = !ink;
        }
        return gaps;
    };
    DrawingDeck deck(1);
    const QString solid = QStringLiteral("<a:ln w=\"76200\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>%1</a:ln>");
    auto plain = Preset(deck, QStringLiteral("line"), 100, 100, 500, 0, solid.arg(QString()));
    auto dashed = Preset(deck, QStringLiteral("line"), 100, 200, 500, 0, solid.arg(QStringLiteral("<a:prstDash val=\"dash\"/>")));
    auto arrow = Preset(deck, QStringLiteral("line"), 100, 300, 500, 0, solid.arg(QStringLiteral("<a:tailEnd type=\"triangle\" w=\"lg\" len=\"lg\"/>")));
    const QImage image = Draw(deck);
    const QRectF p = FrameOf(deck, *plain), d = FrameOf(deck, *dashed), a = FrameOf(deck, *arrow);
    EXPECT_EQ(gaps(image, int(p.top()), int(p.left()) + 2, int(p.right()) - 2), 0);
    EXPECT_GE(gaps(image, int(d.top()), int(d.left()) + 2, int(d.right()) - 2), 10);
    // 6 points of line: 8 pixels high; a large head is five times as wide.
    const int lineHeight = InkOf(image, Qt::black, QRect(int(a.left()) + 20, int(a.top()) - 40, 10, 80)).bottom -
                           InkOf(image, Qt::black, QRect(int(a.left()) + 20, int(a.top()) - 40, 10, 80)).top;
    const Extent head = InkOf(image, Qt::black, QRect(int(a.right()) - 40, int(a.top()) - 40, 30, 80));
    EXPECT_LE(lineHeight, 10);
    EXPECT_GT(head.bottom - head.top, 3 * lineHeight);
}

// Bullets and numbers stand left of their paragraph's text, indented by level as the master's text
// styles say for a placeholder; numbering counts per level.
TEST(SlideDrawingLook, BulletsAndNumberingByLevel)
{
    DrawingDeck deck(0);
    deck.pres->Slides()->Add(1, host::ppLayoutText);
    auto* pres = dynamic_cast<pptx::PresentationImpl*>(deck.pres.get());
    pugi::xml_node master = pptx::Root(pres->Pkg().Xml(QStringLiteral("ppt/slideMasters/slideMaster1.xml")));
    pugi::xml_node body = pptx::Descendant(master, "bodyStyle");
    Put(body, "lvl1pPr", QStringLiteral("<a:lvl1pPr marL=\"342900\" indent=\"-342900\"><a:buClr><a:srgbClr val=\"FF0000\"/></a:buClr>"
                                        "<a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/></a:lvl1pPr>"));
    Put(body, "lvl2pPr", QStringLiteral("<a:lvl2pPr marL=\"1143000\" indent=\"-285750\"><a:buClr><a:srgbClr val=\"FF0000\"/></a:buClr>"
                                        "<a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8211;\"/></a:lvl2pPr>"));
    std::shared_ptr<host::Shape> placeholder;
    for (int i = 1; i <= deck.Slide(1)->Shapes()->Count(); ++i)
        if (pptx::AttrStr(pptx::Descendant(Content(*deck.Slide(1)->Shapes()->Item(i)), "ph"), "type").isEmpty())
            placeholder = deck.Slide(1)->Shapes()->Item(i);
    if (!placeholder) {
        // The layout's content placeholder on the slide, its frame and text styles taken from there.
        auto* slide = dynamic_cast<pptx::SlideImpl*>(deck.Slide(1).get());
        Put(slide->SpTree(), "none", QStringLiteral(
            "<p:sp><p:nvSpPr><p:cNvPr id=\"5\" name=\"Content\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph idx=\"1\"/>"
            "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p/></p:txBody></p:sp>"));
        slide->Changed();
        placeholder = deck.Slide(1)->Shapes()->Item(deck.Slide(1)->Shapes()->Count());
    }
    ASSERT_EQ(placeholder->Name(), QStringLiteral("Content"));
    SetParagraphs(*placeholder, {{0, QStringLiteral("First level"), QString()}, {1, QStringLiteral("Second level"), QString()}});
    QImage image = Draw(deck);
    const QRectF frame = FrameOf(deck, *placeholder);
    // Rows of the two paragraphs: the text is black, the bullets red.
    const Extent text = InkOf(image, Qt::black, frame.toAlignedRect());
    ASSERT_GE(text.top, 0);
    const int lineHeight = 40; // 24 points at 4/3 pixels a point, with some room
    const QRect first(int(frame.left()), text.top - 4, int(frame.width()), lineHeight);
    const QRect second(int(frame.left()), text.top - 4 + lineHeight, int(frame.width()), lineHeight);
    const Extent bullet1 = InkOf(image, Qt::red, first), text1 = InkOf(image, Qt::black, first);
    const Extent bullet2 = InkOf(image, Qt::red, second), text2 = InkOf(image, Qt::black, second);
    ASSERT_GE(bullet1.left, 0);
    ASSERT_GE(bullet2.left, 0);
    EXPECT_LT(bullet1.right, text1.left) << "the bullet left of its text";
    EXPECT_LT(bullet2.right, text2.left);
    EXPECT_GT(bullet2.left, bullet1.left + 40) << "level 2 further right";
    EXPECT_GT(text2.left, text1.left + 40);

    // Roman numbers per level: I., I., II. (the second level starts again), II. (the first goes on).
    const QString number = QStringLiteral("<a:buClr><a:srgbClr val=\"FF0000\"/></a:buClr><a:buAutoNum type=\"romanUcPeriod\"/>");
    SetParagraphs(*placeholder, {{0, QStringLiteral("one"), number}, {1, QStringLiteral("one"), number}, {1, QStringLiteral("two"), number},
                                 {0, QStringLiteral("two"), number}});
    image = Draw(deck);
    std::vector<int> widths;
    for (int row = 0; row < 4; ++row) {
        const Extent label = InkOf(image, Qt::red, QRect(int(frame.left()), text.top - 4 + row * lineHeight, int(frame.width() / 2), lineHeight));
        ASSERT_GE(label.left, 0) << "row " << row;
        widths.push_back(label.right - label.left);
    }
    EXPECT_NEAR(widths[0], widths[1], 2) << "I. and I.";
    EXPECT_GT(widths[2], widths[1] + 3) << "II. after I. on the second level";
    EXPECT_GT(widths[3], widths[0] + 3) << "II. on the first level, not III.";
}

TEST(SlideDrawingLook, AutoNumberLabels)
{
    const struct {
        const char* scheme;
        int n;
        const char* label;
    } cases[] = {
        {"arabicPeriod", 3, "3."},          {"arabicParenR", 12, "12)"},       {"arabicParenBoth", 2, "(2)"},
        {"arabicPlain", 7, "7"},            {"alphaLcPeriod", 1, "a."},        {"alphaUcPeriod", 28, "BB."},
        {"alphaLcParenR", 3, "c)"},         {"alphaUcParenBoth", 4, "(D)"},    {"romanLcPeriod", 4, "iv."},
        {"romanUcPeriod", 1994, "MCMXCIV."}, {"romanUcParenR", 9, "IX)"},      {"romanLcParenBoth", 40, "(xl)"},
        {"arabicDbPeriod", 5, "５．"},      {"arabicDbPlain", 10, "１０"},     {"circleNumDbPlain", 3, "③"},
        {"circleNumWdBlackPlain", 2, "❷"},  {"circleNumWdWhitePlain", 1, "①"}, {"ea1ChsPeriod", 12, "十二."},
        {"ea1JpnKorPlain", 3, "三"},         {"thaiAlphaPeriod", 2, "ข."},     {"thaiNumParenR", 3, "๓)"},
        {"hindiNumPeriod", 4, "४."},         {"hebrew2Minus", 1, "א-"},       {"arabic1Minus", 5, "5-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostwindow::drawing::AutoNumberLabel(QLatin1String(c.scheme), c.n), QString::fromUtf8(c.label)) << c.scheme;
}

// Run and paragraph properties as drawn: strike-through crosses the text, superscript stands higher,
// spacing before a paragraph and line spacing move lines down, a shrink factor makes text smaller.
TEST(SlideDrawingLook, TextProperties)
{
    struct Case {
        const char* name;
        std::vector<Para> plain, changed;
        QString bodyPr;
        std::function<void(const Extent& plain, const Extent& changed, int plainInk, int changedInk)> check;
    };
    const std::vector<Case> cases = {
        {"strike-through", {{0, QStringLiteral("Hamburg"), QString()}}, {{0, QStringLiteral("Hamburg"), QString(), QStringLiteral("strike=\"sngStrike\"")}}, QString(),
         [](const Extent&, const Extent&, int plainInk, int changedInk) { EXPECT_GT(changedInk, plainInk * 1.05); }},
        {"superscript", {{0, QStringLiteral("x"), QString()}}, {{0, QStringLiteral("x"), QString(), QStringLiteral("baseline=\"30000\"")}}, QString(),
         [](const Extent& plain, const Extent& changed, int, int) {
             EXPECT_LT(changed.top, plain.top - 3);
             EXPECT_LT(changed.bottom - changed.top, plain.bottom - plain.top);
         }},
        {"space before", {{0, QStringLiteral("one"), QString()}, {0, QStringLiteral("two"), QString()}},
         {{0, QStringLiteral("one"), QString()}, {0, QStringLiteral("two"), QStringLiteral("<a:spcBef><a:spcPts val=\"4800\"/></a:spcBef>")}}, QString(),
         [](const Extent& plain, const Extent& changed, int, int) { EXPECT_NEAR(changed.bottom - plain.bottom, 64, 4); }},
        {"double line spacing", {{0, QStringLiteral("one"), QString()}, {0, QStringLiteral("two"), QString()}},
         {{0, QStringLiteral("one"), QString()}, {0, QStringLiteral("two"), QStringLiteral("<a:lnSpc><a:spcPct val=\"200000\"/></a:lnSpc>")}}, QString(),
         [](const Extent& plain, const Extent& changed, int, int) { EXPECT_GT(changed.bottom - plain.bottom, 25); }},
        {"shrunk text", {{0, QStringLiteral("Hamburg"), QString()}}, {{0, QStringLiteral("Hamburg"), QString()}},
         QStringLiteral("<a:bodyPr wrap=\"square\"><a:normAutofit fontScale=\"50000\"/></a:bodyPr>"),
         [](const Extent& plain, const Extent& changed, int, int) {
             EXPECT_NEAR(double(changed.right - changed.left) / (plain.right - plain.left), 0.5, 0.08);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingDeck deck(1);
        auto plain = deck.Text(1, QString(), 50, 50, 300, 200);
        auto changed = deck.Text(1, QString(), 400, 50, 300, 200);
        SetParagraphs(*plain, c.plain);
        SetParagraphs(*changed, c.changed, c.bodyPr);
        const QImage image = Draw(deck);
        const QRect p = FrameOf(deck, *plain).toAlignedRect(), q = FrameOf(deck, *changed).toAlignedRect();
        const Extent pe = InkOf(image, Qt::black, p, 200), ce = InkOf(image, Qt::black, q, 200);
        ASSERT_GE(pe.top, 0);
        ASSERT_GE(ce.top, 0);
        c.check(pe, ce, CountColour(image, Qt::black, p, 200), CountColour(image, Qt::black, q, 200));
    }
}

// A horizontal bar chart puts its first category at the bottom (nearest the axis' origin) unless the
// category axis is reversed; the value axis leaves room above the largest value; data labels, an
// axis title and the legend are drawn where the chart part has them.
TEST(SlideDrawingLook, BarChartsAsStored)
{
    DrawingDeck deck(1);
    auto chart = deck.Slide(1)->Shapes()->AddOLEObject(40, 40, 640, 460, QStringLiteral("MSGraph.Chart.8"));
    FillChart(*chart, {{QString(), QStringLiteral("Revenue")}, {QStringLiteral("East"), 100.0}, {QStringLiteral("West"), 400.0}});
    pugi::xml_node root = ChartRoot(*chart);
    pugi::xml_node bar = pptx::Descendant(root, "barChart");
    ASSERT_TRUE(bar);
    pptx::Child(bar, "barDir").attribute("val").set_value("bar");
    const QColor series(0x4F, 0x81, 0xBD);
    const QRect frame = FrameOf(deck, *chart).toAlignedRect();
    // The two bars: the short one (East) and the long one (West), by their rows (left of the legend).
    auto bars = [&](const QImage& image) {
        std::vector<std::pair<int, int>> rows; // (row, bar length)
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            const int n = CountColour(image, series, QRect(frame.left(), y, frame.width() - 150, 1), 10);
            if (n > 5)
                rows.emplace_back(y, n);
        }
        return rows;
    };
    std::vector<std::pair<int, int>> rows = bars(Draw(deck));
    ASSERT_FALSE(rows.empty());
    const auto shortest = std::min_element(rows.begin(), rows.end(), [](auto a, auto b) { return a.second < b.second; });
    const auto longest = std::max_element(rows.begin(), rows.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_GT(shortest->first, longest->first) << "East, the first category, below West";
    EXPECT_NEAR(double(longest->second) / shortest->second, 4.0, 0.3);
    // Headroom: the longest bar stops well short of the chart's right side.
    const Extent west = InkOf(Draw(deck), series, QRect(frame.left(), longest->first, frame.width(), 1), 10);
    EXPECT_LT(west.right, frame.right() - 40);

    // Reversed category axis: East on top.
    pptx::Child(pptx::Child(pptx::Descendant(root, "catAx"), "scaling"), "orientation").attribute("val").set_value("maxMin");
    rows = bars(Draw(deck));
    const auto shortest2 = std::min_element(rows.begin(), rows.end(), [](auto a, auto b) { return a.second < b.second; });
    const auto longest2 = std::max_element(rows.begin(), rows.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_LT(shortest2->first, longest2->first);

    // Data labels and an axis title add text; the legend adds its swatch.
    const QImage before = Draw(deck);
    Put(bar, "dLbls", QStringLiteral("<c:dLbls xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:showVal val=\"1\"/></c:dLbls>"));
    const QImage labelled = Draw(deck);
    auto greyInk = [&](const QImage& image) {
        int n = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 200;
            }
        return n;
    };
    EXPECT_GT(greyInk(labelled), greyInk(before) + 20);
}

// Each axis of a column chart draws its line, with tick marks out from the plot (left of the value
// axis, below the category axis), into it or across the line as it states, and no line where its
// shape properties give it none.
TEST(SlideDrawingLook, AxisLinesAndTickMarks)
{
    DrawingDeck deck(1);
    auto chart = deck.Slide(1)->Shapes()->AddOLEObject(40, 40, 640, 460, QStringLiteral("MSGraph.Chart.8"));
    FillChart(*chart, {{QString(), QStringLiteral("Revenue")}, {QStringLiteral("East"), 100.0}, {QStringLiteral("West"), 400.0}});
    pugi::xml_node root = ChartRoot(*chart);
    const QRect frame = FrameOf(deck, *chart).toAlignedRect();
    const QString c = QStringLiteral("xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"");
    const QImage plain = Draw(deck);
    // Where a drawing differs from the plain one.
    auto changed = [&](const QImage& image) {
        Extent e;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                if (image.pixel(x, y) != plain.pixel(x, y)) {
                    e.left = e.left < 0 ? x : std::min(e.left, x);
                    e.right = std::max(e.right, x);
                    e.top = e.top < 0 ? y : std::min(e.top, y);
                    e.bottom = std::max(e.bottom, y);
                }
        return e;
    };
    auto withTicks = [&](const char* axis, const char* tick) {
        pugi::xml_node ax = pptx::Descendant(root, axis);
        Put(ax, "majorTickMark", QStringLiteral("<c:majorTickMark %1 val=\"%2\"/>").arg(c, QLatin1String(tick)));
        const Extent e = changed(Draw(deck));
        ax.remove_child(pptx::Child(ax, "majorTickMark"));
        return e;
    };
    for (const char* axis : {"valAx", "catAx"}) {
        SCOPED_TRACE(axis);
        EXPECT_LT(withTicks(axis, "none").left, 0) << "no tick marks";
        const Extent out = withTicks(axis, "out"), in = withTicks(axis, "in"), cross = withTicks(axis, "cross");
        ASSERT_GE(out.left, 0);
        ASSERT_GE(in.left, 0);
        if (std::string(axis) == "valAx") {
            // Short marks beside the vertical line at the plot's left, along the plot's height.
            EXPECT_LE(out.right, in.left) << "out: left of the line, in: right of it";
            EXPECT_LT(out.left + 2, in.right - 2);
            EXPECT_LE(out.right - out.left, 8);
            EXPECT_GT(out.bottom - out.top, 100);
        } else {
            EXPECT_LE(in.bottom, out.top) << "in: above the line, out: below it";
            EXPECT_LT(in.top + 2, out.bottom - 2);
            EXPECT_LE(out.bottom - out.top, 8);
            EXPECT_GT(out.right - out.left, 100);
        }
        EXPECT_LE(cross.left, std::min(out.left, in.left) + 1);
        EXPECT_GE(cross.bottom, std::max(out.bottom, in.bottom) - 1);
    }
    // The value axis' line: a vertical line, gone when its line has no fill.
    pugi::xml_node valAx = pptx::Descendant(root, "valAx");
    Put(valAx, "spPr", QStringLiteral("<c:spPr %1><a:ln><a:noFill/></a:ln></c:spPr>").arg(c));
    const Extent gone = changed(Draw(deck));
    ASSERT_GE(gone.left, 0);
    EXPECT_LE(gone.right - gone.left, 3);
    EXPECT_GT(gone.bottom - gone.top, 100);
}

// A shape casts its outer shadow toward the shadow's direction, at its distance, soft by its blur;
// an empty effect list casts none, even where the shape's style refers to a theme effect.
TEST(SlideDrawingLook, OuterShadows)
{
    const QString fill = QStringLiteral("<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill><a:ln><a:noFill/></a:ln>");
    auto shadow = [](const char* attributes) {
        return QStringLiteral("<a:effectLst><a:outerShdw %1><a:srgbClr val=\"000000\"><a:alpha val=\"60000\"/></a:srgbClr>"
                              "</a:outerShdw></a:effectLst>")
            .arg(QLatin1String(attributes));
    };
    struct Case {
        QString effect;
        int belowRight, aboveLeft, besideRight; // darkness (0 white) 6 px beyond each corner, 3 px right of the middle
    };
    // Darkness is checked as: 0 means below 8, 1 means some (8 or more), 2 means deep (above 60).
    const Case cases[] = {
        {shadow("blurRad=\"0\" dist=\"127000\" dir=\"2700000\""), 2, 0, 2},     // 10 pt down and right, sharp
        {shadow("blurRad=\"0\" dist=\"127000\" dir=\"13500000\""), 0, 2, 0},    // up and left
        {shadow("blurRad=\"254000\" dist=\"0\" dir=\"0\""), 1, 1, 1},           // all round, soft
        {QStringLiteral("<a:effectLst/>"), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect.toStdString());
        DrawingDeck deck(1);
        auto shape = Preset(deck, QStringLiteral("rect"), 100, 100, 200, 100, fill + c.effect);
        const QRectF frame = FrameOf(deck, *shape);
        const QImage image = Draw(deck);
        auto darkness = [&](QPointF at) { return 255 - image.pixelColor(at.toPoint()).lightness(); };
        auto level = [](int d) { return d < 8 ? 0 : d > 60 ? 2 : 1; };
        const int belowRight = darkness(frame.bottomRight() + QPointF(6, 6));
        const int aboveLeft = darkness(frame.topLeft() - QPointF(6, 6));
        const int besideRight = darkness(QPointF(frame.right() + 3, frame.center().y()));
        EXPECT_EQ(level(belowRight), c.belowRight) << belowRight;
        EXPECT_EQ(level(aboveLeft), c.aboveLeft) << aboveLeft;
        EXPECT_EQ(level(besideRight), c.besideRight) << besideRight;
        if (c.effect.contains(QLatin1String("254000")))
            EXPECT_LT(darkness(QPointF(frame.right() + 15, frame.center().y())), besideRight) << "the blur fades outward";
    }
}

// A shape mirrored left to right mirrors its outline (the arrow points the other way) but not its
// text, which reads as it does unmirrored; a connector mirrored top to bottom runs the other diagonal.
TEST(SlideDrawingLook, MirroredShapesKeepTheirTextReadable)
{
    auto draw = [](bool flip) {
        DrawingDeck deck(1);
        auto arrow = Preset(deck, QStringLiteral("rightArrow"), 100, 100, 300, 200);
        auto box = Preset(deck, QStringLiteral("rect"), 450, 100, 200, 100);
        SetParagraphs(*box, {{0, QStringLiteral("Ab"), QString()}}, QStringLiteral("<a:bodyPr anchor=\"ctr\"/>"),
                      QStringLiteral("<a:lvl1pPr algn=\"ctr\"/>"));
        auto line = Preset(deck, QStringLiteral("line"), 100, 400, 300, 100,
                           QStringLiteral("<a:ln w=\"38100\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>"));
        if (flip) {
            for (const auto& s : {arrow, box})
                pptx::Descendant(Content(*s), "xfrm").append_attribute("flipH").set_value("1");
            pptx::Descendant(Content(*line), "xfrm").append_attribute("flipV").set_value("1");
        }
        const QImage image = Draw(deck);
        return std::make_tuple(image, FrameOf(deck, *arrow), FrameOf(deck, *box), FrameOf(deck, *line));
    };
    const auto [plain, frame, boxFrame, lineFrame] = draw(false);
    const auto [flipped, sameFrame, sameBoxFrame, sameLineFrame] = draw(true);
    EXPECT_TRUE(Near(At(plain, frame, 0.93, 0.5), Qt::blue, 10));
    EXPECT_TRUE(Near(At(flipped, frame, 0.07, 0.5), Qt::blue, 10)) << "the head on the left";
    EXPECT_TRUE(Near(At(flipped, frame, 0.93, 0.1), Qt::white, 10));
    // The text of the box: the same pixels either way.
    const QRect text = boxFrame.toAlignedRect().adjusted(4, 4, -4, -4);
    EXPECT_GT(CountColour(plain, Qt::black, text, 120), 20);
    EXPECT_EQ(plain.copy(text), flipped.copy(text));
    EXPECT_TRUE(Near(At(plain, lineFrame, 0.1, 0.1), Qt::red, 60));
    EXPECT_TRUE(Near(At(flipped, lineFrame, 0.1, 0.9), Qt::red, 60)) << "from the bottom left";
    EXPECT_TRUE(Near(At(flipped, lineFrame, 0.1, 0.1), Qt::white, 10));
}

// Text filled with a gradient runs from its first colour at the left of its box to its last at the
// right.
TEST(SlideDrawingLook, TextWithAGradient)
{
    DrawingDeck deck(1);
    auto box = deck.Text(1, QString(), 50, 50, 600, 100);
    SetParagraphs(*box, {{0, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWW"), QString(), QStringLiteral("b=\"1\""),
                          QStringLiteral("<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\">"
                                         "<a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst><a:lin ang=\"0\"/></a:gradFill>")}});
    const QImage image = Draw(deck);
    const QRect frame = FrameOf(deck, *box).toAlignedRect();
    const QRect left(frame.left(), frame.top(), frame.width() / 6, frame.height());
    const QRect right(frame.right() - frame.width() / 2, frame.top(), frame.width() / 6, frame.height());
    EXPECT_GT(CountColour(image, QColor(230, 0, 25), left, 60), 30);
    EXPECT_EQ(CountColour(image, QColor(25, 0, 230), left, 60), 0);
    EXPECT_GT(CountColour(image, QColor(128, 0, 128), right, 90), 30) << "halfway across, half and half";
}
