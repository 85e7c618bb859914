// Drawing markup no program would write: a slide of many kinds of shapes (presets with adjust values,
// custom geometry, gradients, patterns, lines with heads, a shadow, bullets and numbering, a table, a chart),
// its numbers swapped for extreme ones and its elements dropped at random, is drawn without a crash,
// a hang or undefined behaviour (the sanitized build runs this too). The seed is fixed;
// GRENLOW_FUZZ_SEED and GRENLOW_FUZZ_SCALE (a factor on the rounds) vary a run, and a failing round is
// named (GRENLOW_FUZZ_TRACE prints each round as it starts) so it can be repeated.
#include "platform/window/SlideDrawing.h"
#include "WindowTestSupport.h"

#include "platform/vb/VbError.h"

#include <QPainter>
#include <QRandomGenerator>

using namespace windowtest;

namespace {

// Three shapes go onto the slide: a rotated, flipped preset with a gradient, a dashed line with
// heads, a shadow and shrunk text with bullets and numbering; a custom geometry of guides, curves
// and an arc with a tiled picture fill; and a table with cells merged across and down.
const char* const kShapes =
    "<p:sp><p:nvSpPr><p:cNvPr id=\"10\" name=\"a\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm rot=\"600000\" flipH=\"1\">"
    "<a:off x=\"100000\" y=\"100000\"/><a:ext cx=\"3000000\" cy=\"2000000\"/></a:xfrm><a:prstGeom prst=\"circularArrow\"><a:avLst>"
    "<a:gd name=\"adj1\" fmla=\"val 12500\"/><a:gd name=\"adj5\" fmla=\"val 20000\"/></a:avLst></a:prstGeom><a:gradFill flip=\"xy\">"
    "<a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr></a:gs><a:gs pos=\"100000\">"
    "<a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/></a:srgbClr></a:gs></a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" "
    "t=\"50000\" r=\"50000\" b=\"50000\"/></a:path><a:tileRect l=\"-10000\"/></a:gradFill><a:ln w=\"50800\"><a:solidFill>"
    "<a:srgbClr val=\"000000\"/></a:solidFill><a:prstDash val=\"dashDot\"/><a:headEnd type=\"stealth\" w=\"lg\"/><a:tailEnd type=\"oval\"/>"
    "</a:ln><a:effectLst><a:outerShdw blurRad=\"50800\" dist=\"38100\" dir=\"2700000\"><a:srgbClr val=\"000000\"><a:alpha val=\"40000\"/>"
    "</a:srgbClr></a:outerShdw></a:effectLst></p:spPr><p:txBody><a:bodyPr anchor=\"ctr\" lIns=\"91440\"><a:normAutofit fontScale=\"62500\" lnSpcReduction=\"20000\"/>"
    "</a:bodyPr><a:lstStyle><a:lvl2pPr marL=\"742950\" indent=\"-285750\"><a:buAutoNum type=\"romanUcPeriod\" startAt=\"3\"/></a:lvl2pPr>"
    "</a:lstStyle><a:p><a:pPr marL=\"342900\" indent=\"-342900\"><a:lnSpc><a:spcPct val=\"150000\"/></a:lnSpc><a:spcBef><a:spcPts val=\"600\"/>"
    "</a:spcBef><a:buFont typeface=\"Wingdings\"/><a:buChar char=\"n\"/></a:pPr><a:r><a:rPr lang=\"en-US\" sz=\"2400\" strike=\"sngStrike\" "
    "baseline=\"30000\" spc=\"100\"><a:pattFill prst=\"dkDnDiag\"><a:fgClr><a:srgbClr val=\"00FF00\"/></a:fgClr><a:bgClr>"
    "<a:prstClr val=\"black\"/></a:bgClr></a:pattFill></a:rPr><a:t>Text</a:t></a:r></a:p><a:p><a:pPr lvl=\"1\"/><a:r><a:rPr lang=\"en-US\"/>"
    "<a:t>More</a:t></a:r></a:p></p:txBody></p:sp>"
    "<p:sp><p:nvSpPr><p:cNvPr id=\"11\" name=\"b\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"4000000\" y=\"300000\"/>"
    "<a:ext cx=\"2000000\" cy=\"1500000\"/></a:xfrm><a:custGeom><a:avLst><a:gd name=\"adj\" fmla=\"val 30000\"/></a:avLst><a:gdLst>"
    "<a:gd name=\"g1\" fmla=\"*/ w adj 100000\"/><a:gd name=\"g2\" fmla=\"at2 w h\"/><a:gd name=\"g3\" fmla=\"sat2 h g1 g2\"/></a:gdLst>"
    "<a:rect l=\"g1\" t=\"t\" r=\"r\" b=\"g3\"/><a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"50\"/></a:moveTo>"
    "<a:cubicBezTo><a:pt x=\"20\" y=\"0\"/><a:pt x=\"80\" y=\"100\"/><a:pt x=\"100\" y=\"50\"/></a:cubicBezTo><a:quadBezTo>"
    "<a:pt x=\"50\" y=\"0\"/><a:pt x=\"0\" y=\"50\"/></a:quadBezTo><a:close/></a:path><a:path fill=\"darken\"><a:moveTo>"
    "<a:pt x=\"g1\" y=\"t\"/></a:moveTo><a:arcTo wR=\"g1\" hR=\"g3\" stAng=\"g2\" swAng=\"cd2\"/></a:path></a:pathLst></a:custGeom>"
    "<a:blipFill><a:blip r:embed=\"rId99\"/><a:tile tx=\"0\" ty=\"0\" sx=\"50000\" sy=\"50000\" flip=\"xy\" algn=\"ctr\"/></a:blipFill>"
    "</p:spPr></p:sp>"
    "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"12\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm>"
    "<a:off x=\"500000\" y=\"3500000\"/><a:ext cx=\"4000000\" cy=\"1000000\"/></p:xfrm><a:graphic><a:graphicData "
    "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"/><a:tblGrid>"
    "<a:gridCol w=\"2000000\"/><a:gridCol w=\"2000000\"/></a:tblGrid><a:tr h=\"500000\"><a:tc gridSpan=\"2\"><a:txBody><a:bodyPr/>"
    "<a:p><a:r><a:t>Merged</a:t></a:r></a:p></a:txBody><a:tcPr><a:lnB w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
    "</a:lnB></a:tcPr></a:tc><a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:p/></a:txBody><a:tcPr/></a:tc></a:tr><a:tr h=\"500000\">"
    "<a:tc rowSpan=\"3\"><a:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc><a:tc><a:txBody><a:bodyPr/>"
    "<a:p/></a:txBody><a:tcPr/></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>";

// Numbers swapped for ones no program writes, names for nonsense, elements dropped.
void Mutate(pugi::xml_node node, QRandomGenerator& random)
{
    // Replacement values: integer limits, numbers past any integer or finite double, non-finite
    // words, empty and non-numeric text, and guide names and formulas where plain numbers stand.
    static const char* const values[] = {"0", "-1", "2147483647", "-2147483648", "1e300", "-1e300", "nan", "inf", "", "x",
                                         "99999999999999999999", "-21600000", "cd4", "w", "*/ w h 0", "pin 0 1"};
    // Each attribute is replaced with a chance of one in six, by a value drawn evenly from the
    // table.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (random.bounded(6) == 0)
            a.set_value(values[random.bounded(int(std::size(values)))]);
    for (pugi::xml_node c = node.first_child(); c;) {
        // The next sibling is taken before c may be removed, because once c is gone it can no
        // longer lead to the rest of the list.
        pugi::xml_node next = c.next_sibling();
        // Only elements are dropped or descended into; text and other nodes are kept as they are.
        if (c.type() == pugi::node_element) {
            // One element in 25 is removed with its whole subtree; the others are mutated in turn,
            // so a deep node survives only if every ancestor did.
            if (random.bounded(25) == 0)
                node.remove_child(c);
            else
                Mutate(c, random);
        }
        c = next;
    }
}

} // namespace

TEST(SlideDrawingFuzz, MutatedMarkupIsDrawnSafely)
{
    DrawingDeck deck(1);
    // A chart object, so that a chart part is drawn and mutated as well as the slide.
    auto chart = deck.Slide(1)->Shapes()->AddOLEObject(400, 300, 200, 150, QStringLiteral("MSGraph.Chart.8"));
    auto* slide = dynamic_cast<pptx::SlideImpl*>(deck.Slide(1).get());
    auto* chartShape = dynamic_cast<pptx::ShapeImpl*>(chart.get());
    pugi::xml_document fragment;
    const QString wrapped = QStringLiteral("<r xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">%1</r>")
                                .arg(QLatin1String(kShapes));
    // The wrapper element only declares the a, p and r prefixes; its children are what is copied
    // into the slide's shape tree.
    ASSERT_TRUE(fragment.load_string(wrapped.toUtf8().constData()));
    pugi::xml_document original, originalChart;
    for (pugi::xml_node n = fragment.first_child().first_child(); n; n = n.next_sibling())
        slide->SpTree().append_copy(n);
    slide->Changed();
    // These are the package's own documents, not copies: rewriting them changes what the drawing
    // reads.
    pugi::xml_document& slideDoc = slide->Pres()->Pkg().Xml(slide->Part());
    pugi::xml_document& chartDoc = chartShape->Pres()->Pkg().Xml(chartShape->ChartPart());
    // Snapshots of the unmutated slide and chart, put back at the start of each round so that
    // mutations never pile up from one round to the next.
    original.reset(slideDoc);
    originalChart.reset(chartDoc);
    const QByteArray seed = qgetenv("GRENLOW_FUZZ_SEED"), scale = qgetenv("GRENLOW_FUZZ_SCALE");
    // Seed 29 unless one is given; text that does not parse as a number gives 0, so such a run
    // uses seed 0.
    QRandomGenerator random(seed.isEmpty() ? 29u : seed.toUInt());
    // 300 rounds times the factor, at least one: a factor of 0.1 gives 30, and 0 or text that does
    // not parse gives 1.
    const int rounds = std::max(1, int(300 * (scale.isEmpty() ? 1.0 : scale.toDouble())));
    // Every drawing leaves the painter as it found it, also when it refuses a slide.
    static bool unbalanced = false;
    // A function without captures is needed to fit QtMessageHandler, hence the static flag; it
    // looks for the warning QPainter gives when painting ends with states still saved, and passes
    // no message on to the previous handler.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        unbalanced = unbalanced || text.contains(QLatin1String("saved states"));
    });
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < rounds; ++round) {
        slideDoc.reset(original);
        chartDoc.reset(originalChart);
        // One generator feeds both documents and every round, so a round's markup depends on all
        // draws before it: repeating it needs the same seed and scale, run again from round 0.
        Mutate(pptx::Root(slideDoc), random);
        Mutate(pptx::Root(chartDoc), random);
        // The slide is marked changed after each rewrite, as after the shapes were first appended.
        slide->Changed();
        image.fill(Qt::white);
        if (qEnvironmentVariableIsSet("GRENLOW_FUZZ_TRACE"))
            fprintf(stderr, "round %d\n", round);
        {
            // The painter lives only in this block, so painting has ended, and any warning about
            // saved states has been given, before the check below.
            QPainter painter(&image);
            try {
                // A quarter of the slide's 160 by 120 size keeps each round cheap; the image is
                // refilled white first.
                hostwindow::SlideDrawing::DrawSlide(painter, *deck.Slide(1), QRectF(0, 0, 160, 120));
            } catch (const vb::VbError&) {
                // A slide the host no longer reads may refuse to be drawn; it must not crash.
            }
        }
        // The round number in the failure lets a trace run find where it started.
        EXPECT_FALSE(unbalanced) << "round " << round;
        unbalanced = false;
    }
    qInstallMessageHandler(previous);
}
