// Slides as the host's window draws them: every shape inside its frame, text with its colour, size and
// alignment, pictures embedded and linked, charts from their cached values, hidden shapes left out.
#include "platform/window/SlideDrawing.h"
#include "WindowTestSupport.h"

#include "platform/host/Shape.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QPainter>
#include <functional>
#include <limits>

using namespace windowtest;
using hostwindow::DrawnShape;
using hostwindow::SlideDrawing;

namespace {

constexpr int kWidth = 960; // a 720 x 540 point slide drawn at 4/3 pixels per point
const QRectF kTarget(0, 0, kWidth, 720);

// Replaces a shape's fill (the text box's noFill) and adds markup after it.
void Fill(host::Shape& shape, const QString& xml)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    pugi::xml_node spPr = pptx::Child(impl->Content(), "spPr");
    spPr.remove_child(pptx::Child(spPr, "noFill"));
    AddMarkup(shape, "spPr", xml);
}

QImage DrawAlone(host::Shape& shape, std::vector<DrawnShape>* drawn = nullptr)
{
    QImage image(kWidth, 720, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SlideDrawing::DrawShape(painter, shape, kTarget, drawn);
    return image;
}

QImage DrawWhole(host::Slide& slide, std::vector<DrawnShape>* drawn = nullptr)
{
    QImage image(kWidth, 720, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SlideDrawing::DrawSlide(painter, slide, kTarget, drawn);
    return image;
}

// The chart part of a chart shape, for changing its type the way another program would save it.
pugi::xml_node ChartGroup(host::Shape& shape)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    pugi::xml_document& doc = impl->Pres()->Pkg().Xml(impl->ChartPart());
    return pptx::Descendant(pptx::Root(doc), "barChart");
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

} // namespace

// Each kind of shape, drawn alone, puts pixels where presentation programs put them: inside its
// frame, an outline centred on the frame's edge (half of it outside), text that does not fit going on
// below its frame (wrapped) or past its right side (unwrapped), and nowhere else.
TEST(SlideDrawing, EveryShapeStaysWhereItsAuthorPutIt)
{
    DrawingDeck deck(1);
    const QString longText = QStringLiteral("A text far longer than its small box can hold, going on and on past every edge of it");
    // How far past each side of the frame (left, top, right, bottom, in pixels) a case may paint;
    // -1 for as far as the slide goes.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<host::Shape>()> make;
        QMarginsF beyond;
    };
    const double slack = 1; // antialiasing
    const std::vector<Case> cases = {
        {"overflowing text", [&] {
             auto s = deck.Text(1, longText, 100, 100, 120, 30);
             SetRun(*s, longText, QStringLiteral("sz=\"4000\" b=\"1\""));
             return s;
         }, QMarginsF(slack, slack, slack, -1)},
        {"unwrapped text", [&] {
             auto s = deck.Text(1, longText, 600, 300, 80, 40);
             pugi::xml_node body = pptx::Child(dynamic_cast<pptx::ShapeImpl*>(s.get())->Content(), "txBody");
             pptx::Child(body, "bodyPr").attribute("wrap").set_value("none");
             return s;
         }, QMarginsF(slack, slack, -1, slack)},
        {"filled rectangle with a thick outline", [&] {
             auto s = deck.Text(1, QString(), 50, 300, 200, 100);
             Fill(*s, QStringLiteral("<a:solidFill><a:srgbClr val=\"00B050\"/></a:solidFill><a:ln w=\"190500\"><a:solidFill>"
                                     "<a:srgbClr val=\"C00000\"/></a:solidFill></a:ln>"));
             return s;
         }, QMarginsF(10 + slack, 10 + slack, 10 + slack, 10 + slack)}, // half of 15 points at 4/3 pixels a point
        {"embedded picture", [&] {
             return deck.Slide(1)->Shapes()->AddPicture(deck.Picture(QStringLiteral("wide.png"), Qt::blue, QSize(400, 20)), false, true,
                                                         300, 50, 100, 100);
         }, QMarginsF(slack, slack, slack, slack)},
        {"linked picture whose file is gone", [&] {
             const QString path = deck.Picture(QStringLiteral("gone.png"), Qt::red);
             auto s = deck.Slide(1)->Shapes()->AddPicture(path, true, false, 400, 200, 60, 30);
             QFile::remove(path);
             return s;
         }, QMarginsF(slack, slack, slack, slack)},
        {"column chart with long labels", [&] {
             auto s = deck.Slide(1)->Shapes()->AddOLEObject(20, 400, 160, 90, QStringLiteral("MSGraph.Chart.8"));
             FillChart(*s, {{QString(), QStringLiteral("A series with a very long name indeed")},
                            {QStringLiteral("A category with a long long name"), 1250.5},
                            {QStringLiteral("Another very long category"), -320}});
             return s;
         }, QMarginsF(slack, slack, slack, slack)},
        {"chart with values no scale can hold", [&] {
             auto s = deck.Slide(1)->Shapes()->AddOLEObject(300, 400, 160, 90, QStringLiteral("MSGraph.Chart.8"));
             FillChart(*s, {{QString(), QStringLiteral("Wild")},
                            {QStringLiteral("a"), std::numeric_limits<double>::infinity()},
                            {QStringLiteral("b"), 1e308},
                            {QStringLiteral("c"), -1e308},
                            {QStringLiteral("d"), std::numeric_limits<double>::quiet_NaN()}});
             return s;
         }, QMarginsF(slack, slack, slack, slack)},
        {"pie chart", [&] {
             auto s = deck.Slide(1)->Shapes()->AddOLEObject(500, 400, 120, 60, QStringLiteral("MSGraph.Chart.8"));
             FillChart(*s, {{QString(), QStringLiteral("Share")}, {QStringLiteral("North"), 3.0}, {QStringLiteral("South"), 5.0}});
             ChartGroup(*s).set_name("c:pieChart");
             return s;
         }, QMarginsF(slack, slack, slack, slack)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        std::vector<DrawnShape> drawn;
        const QImage image = DrawAlone(*shape, &drawn);
        const QRectF frame = SlideDrawing::ShapeFrame(*shape, *deck.Slide(1), kTarget);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn.front().frame, frame);
        const QRect painted = PaintedRect(image, 0);
        ASSERT_FALSE(painted.isNull()) << "nothing drawn";
        auto limit = [](double margin, double edge, double slideEdge, int sign) { return margin < 0 ? slideEdge : edge + sign * margin; };
        const QRectF allowed(QPointF(limit(c.beyond.left(), frame.left(), kTarget.left(), -1), limit(c.beyond.top(), frame.top(), kTarget.top(), -1)),
                             QPointF(limit(c.beyond.right(), frame.right(), kTarget.right(), 1),
                                     limit(c.beyond.bottom(), frame.bottom(), kTarget.bottom(), 1)));
        EXPECT_TRUE(allowed.toAlignedRect().contains(painted))
            << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height() << " outside "
            << allowed.x() << "," << allowed.y() << " " << allowed.width() << "x" << allowed.height();
    }
}

// Text is drawn in its colour and size, on the side its paragraph is aligned to, and bold text is
// heavier than plain text of the same size.
TEST(SlideDrawing, TextHasItsColourSizeWeightAndAlignment)
{
    DrawingDeck deck(1);
    const struct {
        const char* align;
        double from, to; // where in the frame's width the text lies
    } cases[] = {{"l", 0.0, 0.5}, {"ctr", 0.25, 0.75}, {"r", 0.5, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto shape = deck.Text(1, QString(), 60, 60, 600, 80);
        SetRun(*shape, QStringLiteral("Revenue"), QStringLiteral("sz=\"2400\""), QStringLiteral("<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"),
               QLatin1String(c.align));
        const QImage image = DrawAlone(*shape);
        const QRect red = PaintedRect(image, 0);
        ASSERT_FALSE(red.isNull());
        const QRectF frame = SlideDrawing::ShapeFrame(*shape, *deck.Slide(1), kTarget);
        EXPECT_GE(red.left(), frame.left() + c.from * frame.width() - 1);
        EXPECT_LE(red.right(), frame.left() + c.to * frame.width() + 1);
        EXPECT_GT(CountColour(image, Qt::red), 50);
        EXPECT_EQ(CountColour(image, Qt::black, QRect(), 60), 0) << "the run's colour, not the default";
        shape->Delete();
    }
    // Size: twice the points, about twice the height; weight: bold covers more pixels.
    auto measure = [&](const QString& attributes) {
        auto shape = deck.Text(1, QString(), 20, 20, 680, 200);
        SetRun(*shape, QStringLiteral("Hamburg"), attributes);
        const QImage image = DrawAlone(*shape);
        shape->Delete();
        return std::make_pair(PaintedRect(image, 0).height(), CountColour(image, Qt::black, QRect(), 200));
    };
    const auto small = measure(QStringLiteral("sz=\"2000\""));
    const auto large = measure(QStringLiteral("sz=\"4000\""));
    const auto bold = measure(QStringLiteral("sz=\"2000\" b=\"1\""));
    EXPECT_NEAR(double(large.first) / small.first, 2.0, 0.35);
    EXPECT_GT(bold.second, small.second * 1.15);
}

// Pictures show their own pixels, from the package or from the linked file; a linked picture follows
// its file when the file changes.
TEST(SlideDrawing, PicturesEmbeddedAndLinked)
{
    DrawingDeck deck(1);
    auto embedded = deck.Slide(1)->Shapes()->AddPicture(deck.Picture(QStringLiteral("e.png"), Qt::blue), false, true, 10, 10, 100, 50);
    const QString linkedFile = deck.Picture(QStringLiteral("l.png"), Qt::green);
    auto linked = deck.Slide(1)->Shapes()->AddPicture(linkedFile, true, false, 200, 10, 100, 50);
    QImage image = DrawWhole(*deck.Slide(1));
    const QRect e = SlideDrawing::ShapeFrame(*embedded, *deck.Slide(1), kTarget).toAlignedRect().adjusted(2, 2, -2, -2);
    const QRect l = SlideDrawing::ShapeFrame(*linked, *deck.Slide(1), kTarget).toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(CountColour(image, Qt::blue, e, 10), e.width() * e.height());
    EXPECT_EQ(CountColour(image, Qt::green, l, 10), l.width() * l.height());

    QImage yellow(40, 20, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    ASSERT_TRUE(yellow.save(linkedFile, "PNG"));
    testsupport::Touch(linkedFile, QDateTime::currentDateTime().addSecs(5));
    image = DrawWhole(*deck.Slide(1));
    EXPECT_EQ(CountColour(image, Qt::yellow, l, 10), l.width() * l.height());
}

// Charts come from the values cached in the chart part, as the datasheet writes them: a changed
// value changes the bars; bar, line and pie charts are drawn too.
TEST(SlideDrawing, ChartsFromTheirCachedValues)
{
    DrawingDeck deck(1);
    auto chart = deck.Slide(1)->Shapes()->AddOLEObject(40, 40, 640, 460, QStringLiteral("MSGraph.Chart.8"));
    FillChart(*chart, {{QString(), QStringLiteral("Revenue")}, {QStringLiteral("East"), 100.0}, {QStringLiteral("West"), 400.0}});
    const QColor seriesColour(0x4F, 0x81, 0xBD); // the first accent of the deck's theme
    std::vector<DrawnShape> drawn;
    QImage image = DrawAlone(*chart, &drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().kind, QStringLiteral("chart"));
    EXPECT_EQ(drawn.front().text, QStringLiteral("Revenue: 100, 400"));
    const QRect frame = SlideDrawing::ShapeFrame(*chart, *deck.Slide(1), kTarget).toAlignedRect();
    auto barPixels = [&](const QImage& img, bool leftHalf) {
        QRect half = frame;
        if (leftHalf)
            half.setRight(frame.center().x());
        else
            half.setLeft(frame.center().x());
        return CountColour(img, seriesColour, half, 10);
    };
    const int east = barPixels(image, true), west = barPixels(image, false);
    ASSERT_GT(east, 0);
    EXPECT_NEAR(double(west) / east, 4.0, 0.6);

    FillChart(*chart, {{QString(), QStringLiteral("Revenue")}, {QStringLiteral("East"), 400.0}, {QStringLiteral("West"), 100.0}});
    image = DrawAlone(*chart);
    EXPECT_GT(barPixels(image, true), barPixels(image, false) * 3);

    const struct {
        const char* element;
        const char* barDir;
    } kinds[] = {{"c:barChart", "bar"}, {"c:lineChart", nullptr}, {"c:pieChart", nullptr}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.element);
        pugi::xml_node group = ChartGroup(*chart);
        if (!group) {
            auto* impl = dynamic_cast<pptx::ShapeImpl*>(chart.get());
            pugi::xml_node plot = pptx::Descendant(pptx::Root(impl->Pres()->Pkg().Xml(impl->ChartPart())), "plotArea");
            for (pugi::xml_node c = plot.first_child(); c; c = c.next_sibling())
                if (QString::fromUtf8(c.name()).endsWith(QStringLiteral("Chart")))
                    group = c;
        }
        group.set_name(k.element);
        if (k.barDir)
            pptx::Child(group, "barDir").attribute("val").set_value(k.barDir);
        image = DrawAlone(*chart);
        EXPECT_GT(CountColour(image, seriesColour, frame, 10), 100);
    }
}

// Hidden shapes are not drawn and not reported.
TEST(SlideDrawing, HiddenShapesAreLeftOut)
{
    DrawingDeck deck(1);
    auto shown = deck.Text(1, QStringLiteral("shown"), 10, 10, 200, 40);
    auto hidden = deck.Text(1, QStringLiteral("hidden"), 10, 100, 200, 40);
    hidden->SetVisible(false);
    std::vector<DrawnShape> drawn;
    const QImage image = DrawWhole(*deck.Slide(1), &drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().text, QStringLiteral("shown"));
    const QRect hiddenFrame = SlideDrawing::ShapeFrame(*hidden, *deck.Slide(1), kTarget).toAlignedRect();
    EXPECT_EQ(CountColour(image, Qt::white, hiddenFrame, 0), hiddenFrame.width() * hiddenFrame.height());
}

// A group maps its children's space onto its own frame: a child filling the group's child extent
// fills the group's frame on the slide.
TEST(SlideDrawing, GroupsPlaceTheirChildren)
{
    DrawingDeck deck(1);
    auto* slide = dynamic_cast<pptx::SlideImpl*>(deck.Slide(1).get());
    ASSERT_NE(slide, nullptr);
    const auto emu = [](double points) { return QString::number(qint64(points * 12700)); };
    const QString xml = QStringLiteral(
        "<p:grpSp xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<p:nvGrpSpPr><p:cNvPr id=\"90\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"%1\" y=\"%1\"/><a:ext cx=\"%2\" cy=\"%3\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"%4\" cy=\"%2\"/></a:xfrm></p:grpSpPr>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"91\" name=\"Inner\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"%4\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
        "<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></p:spPr></p:sp></p:grpSp>")
                            .arg(emu(100), emu(200), emu(100), emu(400));
    pugi::xml_document fragment;
    ASSERT_TRUE(fragment.load_string(xml.toUtf8().constData()));
    pugi::xml_node group = slide->SpTree().append_copy(fragment.first_child());
    group.remove_attribute("xmlns:p");
    group.remove_attribute("xmlns:a");
    slide->Changed();
    std::vector<DrawnShape> drawn;
    const QImage image = DrawWhole(*deck.Slide(1), &drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().name, QStringLiteral("Inner"));
    const QRectF expected(100 * 4.0 / 3, 100 * 4.0 / 3, 200 * 4.0 / 3, 100 * 4.0 / 3);
    EXPECT_NEAR(drawn.front().frame.left(), expected.left(), 0.5);
    EXPECT_NEAR(drawn.front().frame.width(), expected.width(), 0.5);
    EXPECT_NEAR(drawn.front().frame.height(), expected.height(), 0.5);
    const QRect inside = expected.toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(CountColour(image, Qt::blue, inside, 10), inside.width() * inside.height());
    EXPECT_TRUE(expected.toAlignedRect().adjusted(-2, -2, 2, 2).contains(PaintedRect(image, QColor(Qt::white).rgba())));
}
