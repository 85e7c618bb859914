// Markup operations on small snippets: the XML going in, the operation, the exact XML coming out.
#include "platform/pptx/Package.h"
#include "platform/pptx/Xml.h"

#include <QStringList>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Parses the snippet, runs the operation on its root element and serializes the whole document
// again. Parse is expected to return empty text for every snippet, so a snippet that does not
// parse fails here, not as a puzzling mismatch later.
QString Apply(const char* in, const std::function<void(pugi::xml_node)>& operation)
{
    pugi::xml_document doc;
    EXPECT_TRUE(pptx::Parse(doc, QByteArray(in)).isEmpty());
    operation(pptx::Root(doc));
    return QString::fromUtf8(pptx::Serialize(doc));
}

// One insertion case: the parent markup, the qualified name of the child to add, and the exact
// markup expected afterwards.
struct InsertCase {
    const char* in;
    const char* child;
    const char* out;
};

// A new child lands where the schema wants it, whatever prefix the file uses; under a parent whose
// order is not known, or with nothing that must follow, it is appended.
TEST(PptxXmlSnippet, InsertChildPlacesTheChildBeforeWhatMustFollowIt)
{
    // Most cases put the child in front of the first sibling the schema orders after it, however
    // many siblings come before. Under the x prefix nothing present must follow, so the child goes
    // last. A second Default lands ahead of Override, so a repeated name is accepted. spPr goes
    // after the comment, right before extLst. spTree, whose order is not known, gets its child at
    // the end, as do sld and chartSpace when only earlier siblings exist.
    const InsertCase cases[] = {
        {"<p:presentation><p:sldSz/><p:extLst/></p:presentation>", "p:sldIdLst",
         "<p:presentation><p:sldIdLst/><p:sldSz/><p:extLst/></p:presentation>"},
        {"<p:presentation><p:sldIdLst/><p:notesSz/><p:defaultTextStyle/><p:extLst/></p:presentation>", "p:custDataLst",
         "<p:presentation><p:sldIdLst/><p:notesSz/><p:custDataLst/><p:defaultTextStyle/><p:extLst/></p:presentation>"},
        {"<x:presentation><x:sldIdLst/></x:presentation>", "p:custDataLst",
         "<x:presentation><x:sldIdLst/><p:custDataLst/></x:presentation>"},
        {"<p:cSld><p:spTree/><p:controls/></p:cSld>", "p:custDataLst",
         "<p:cSld><p:spTree/><p:custDataLst/><p:controls/></p:cSld>"},
        {"<p:nvPr><p:ph/><p:extLst/></p:nvPr>", "p:custDataLst", "<p:nvPr><p:ph/><p:custDataLst/><p:extLst/></p:nvPr>"},
        {"<p:sld><p:cSld/><p:clrMapOvr/><p:timing/></p:sld>", "p:transition",
         "<p:sld><p:cSld/><p:clrMapOvr/><p:transition/><p:timing/></p:sld>"},
        {"<p:sp><p:nvSpPr/><p:spPr/><p:extLst/></p:sp>", "p:txBody",
         "<p:sp><p:nvSpPr/><p:spPr/><p:txBody/><p:extLst/></p:sp>"},
        {"<Types><Default/><Override/></Types>", "Default", "<Types><Default/><Default/><Override/></Types>"},
        {"<c:ser><c:idx/><c:tx/><c:smooth/></c:ser>", "c:cat", "<c:ser><c:idx/><c:tx/><c:cat/><c:smooth/></c:ser>"},
        {"<c:ser><c:tx/><c:xVal/><c:bubbleSize/></c:ser>", "c:yVal",
         "<c:ser><c:tx/><c:xVal/><c:yVal/><c:bubbleSize/></c:ser>"},
        {"<p:sp><p:nvSpPr/><!-- note --><p:extLst/></p:sp>", "p:spPr",
         "<p:sp><p:nvSpPr/><!-- note --><p:spPr/><p:extLst/></p:sp>"},
        {"<p:spTree><p:extLst/></p:spTree>", "p:sp", "<p:spTree><p:extLst/><p:sp/></p:spTree>"},
        {"<p:sld><p:cSld/><p:clrMapOvr/></p:sld>", "p:extLst", "<p:sld><p:cSld/><p:clrMapOvr/><p:extLst/></p:sld>"},
        {"<c:chartSpace><c:chart/><c:externalData/></c:chartSpace>", "c:extLst",
         "<c:chartSpace><c:chart/><c:externalData/><c:extLst/></c:chartSpace>"},
    };
    // The failure message names the input and the child, so a failing case can be found among the
    // fourteen.
    for (const InsertCase& c : cases)
        EXPECT_EQ(Apply(c.in, [&](pugi::xml_node root) { pptx::InsertChild(root, c.child); }), QString::fromUtf8(c.out))
            << c.in << " + " << c.child;
}

// Ensure gives back the child that is already there or inserts one in schema order; either way the
// caller can add to the node it returns.
TEST(PptxXmlSnippet, EnsureKeepsAnExistingChildAndInsertsAMissingOneInOrder)
{
    // The existing child has prefix a, not p, yet it is reused with its attribute kept and no
    // second custDataLst is made, so the match ignores the prefix.
    EXPECT_EQ(Apply("<p:cSld><p:spTree/><a:custDataLst k=\"1\"/><p:extLst/></p:cSld>",
                    [](pugi::xml_node root) { pptx::Ensure(root, "p:custDataLst").append_child("p:tags"); }),
              QStringLiteral("<p:cSld><p:spTree/><a:custDataLst k=\"1\"><p:tags/></a:custDataLst><p:extLst/></p:cSld>"));
    // With no custDataLst present, one is made between spTree and extLst, the place InsertChild
    // picks for it.
    EXPECT_EQ(Apply("<p:cSld><p:spTree/><p:extLst/></p:cSld>",
                    [](pugi::xml_node root) { pptx::Ensure(root, "p:custDataLst").append_child("p:tags"); }),
              QStringLiteral("<p:cSld><p:spTree/><p:custDataLst><p:tags/></p:custDataLst><p:extLst/></p:cSld>"));
}

} // namespace

namespace {

const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
// Relationship types in RelsXml are this prefix followed by a short suffix such as slide or chart.
const char* kRelPrefix = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Builds a relationships part from rows of id, type suffix, target and an optional fourth entry.
// Only the row length is checked, so any fourth entry makes the target external. No XML
// declaration is written, which is why reads from the package compare against kDeclaration
// followed by this text.
QByteArray RelsXml(const QList<QStringList>& rels)
{
    QString xml = QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kRelsNs));
    for (const QStringList& r : rels)
        xml += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"%5/>")
                   .arg(r[0], QLatin1String(kRelPrefix), r[1], r[2],
                        r.size() > 3 ? QStringLiteral(" TargetMode=\"External\"") : QString());
    return (xml + QStringLiteral("</Relationships>")).toUtf8();
}

// A package with one slide that has a layout, a notes page, a chart with its workbook, and a link.
std::unique_ptr<pptx::Package> SlideWithChart()
{
    // Only chart7 has an Override; the workbook takes its type from the xlsx Default, and other
    // xml parts fall back to the xml Default.
    const QByteArray types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"xlsx\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\"/>"
        "<Override PartName=\"/ppt/charts/chart7.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/></Types>";
    // The slide's rId3 and rId5 both point at chart7, so the copy test can check that a part
    // reached twice is copied once. The chart in turn reaches the workbook and a theme override,
    // giving a tree two levels deep.
    const QByteArray bytes = pptx::Package::Zip({
        {QStringLiteral("[Content_Types].xml"), types},
        {QStringLiteral("_rels/.rels"), RelsXml({{"rId1", "officeDocument", "ppt/presentation.xml"}})},
        {QStringLiteral("ppt/presentation.xml"), "<p:presentation xmlns:p=\"p\"/>"},
        {QStringLiteral("ppt/_rels/presentation.xml.rels"), RelsXml({{"rId2", "slide", "slides/slide1.xml"}})},
        {QStringLiteral("ppt/slides/slide1.xml"), "<p:sld xmlns:p=\"p\"/>"},
        {QStringLiteral("ppt/slides/_rels/slide1.xml.rels"),
         RelsXml({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                  {"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"},
                  {"rId3", "chart", "../charts/chart7.xml"},
                  {"rId4", "hyperlink", "http://example.org/", "External"},
                  {"rId5", "chart", "../charts/chart7.xml"}})},
        {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), "<p:sldLayout xmlns:p=\"p\"/>"},
        {QStringLiteral("ppt/notesSlides/notesSlide1.xml"), "<p:notes xmlns:p=\"p\"/>"},
        {QStringLiteral("ppt/charts/chart7.xml"), "<c:chartSpace xmlns:c=\"c\"/>"},
        {QStringLiteral("ppt/charts/_rels/chart7.xml.rels"),
         RelsXml({{"rId1", "package", "../embeddings/book.xlsx"}, {"rId2", "themeOverride", "../theme/override1.xml"}})},
        {QStringLiteral("ppt/embeddings/book.xlsx"), "PK-workbook"},
        {QStringLiteral("ppt/theme/override1.xml"), "<a:themeOverride xmlns:a=\"a\"/>"},
    });
    return pptx::Package::Load(bytes, QStringLiteral("tree.pptx"));
}

// The copy of a slide gets fresh names for what is copied, keeps every id, points its
// relationships from where the copy lives, shares the rest and leaves out what is dropped; a part
// reached twice is copied once.
TEST(PptxXmlSnippet, PartTreeCopyRewritesTheRelationshipsOfEveryCopy)
{
    auto pkg = SlideWithChart();
    using Copy = pptx::Package::PartCopy;
    // The second argument is the name pattern of the copy, with %1 filled by a number. The
    // callback decides for each relationship, the slide's and those of every part it copies,
    // whether the target is dropped, copied under a new pattern, or shared when a default PartCopy
    // is returned.
    const QString copy = pkg->CopyPartTree(
        QStringLiteral("ppt/slides/slide1.xml"), QStringLiteral("ppt/slides/slide%1.xml"), QString(),
        [](const QString&, const pptx::Rel& rel) {
            if (rel.type.endsWith(QLatin1String("/notesSlide")))
                return Copy{Copy::Drop, {}, {}};
            if (rel.type.endsWith(QLatin1String("/chart")))
                return Copy{Copy::Copy, QStringLiteral("ppt/charts/chart%1.xml"), QString()};
            if (rel.type.endsWith(QLatin1String("/package")))
                return Copy{Copy::Copy, QStringLiteral("ppt/embeddings/sheet%1.xlsx"), QString()};
            return Copy{};
        });
    // slide1 is taken, so the first free number gives slide2.
    EXPECT_EQ(copy, QStringLiteral("ppt/slides/slide2.xml"));
    // rId2 to the notes page is gone while the other ids are kept as they were. Both chart
    // relationships point to the single copy chart1, the layout is shared unchanged, and the
    // external link is carried over as it stood.
    EXPECT_EQ(QString::fromUtf8(pkg->Read(QStringLiteral("ppt/slides/_rels/slide2.xml.rels"))),
              kDeclaration + QString::fromUtf8(RelsXml({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                         {"rId3", "chart", "../charts/chart1.xml"},
                                         {"rId4", "hyperlink", "http://example.org/", "External"},
                                         {"rId5", "chart", "../charts/chart1.xml"}})));
    // The copied chart's own relationships pass through the same callback: the workbook is copied
    // to sheet1, and the theme override, which falls to the default, is shared.
    EXPECT_EQ(QString::fromUtf8(pkg->Read(QStringLiteral("ppt/charts/_rels/chart1.xml.rels"))),
              kDeclaration + QString::fromUtf8(RelsXml({{"rId1", "package", "../embeddings/sheet1.xlsx"},
                                         {"rId2", "themeOverride", "../theme/override1.xml"}})));
    // Content is copied byte for byte; only names and relationships change.
    EXPECT_EQ(pkg->Read(QStringLiteral("ppt/charts/chart1.xml")), pkg->Read(QStringLiteral("ppt/charts/chart7.xml")));
    EXPECT_EQ(pkg->Read(QStringLiteral("ppt/embeddings/sheet1.xlsx")), QByteArray("PK-workbook"));
    // Copies take the content type of their original.
    EXPECT_EQ(pkg->ContentType(QStringLiteral("ppt/charts/chart1.xml")),
              QStringLiteral("application/vnd.openxmlformats-officedocument.drawingml.chart+xml"));
    // rId5 reaches chart7 a second time, and no chart2 is made for it.
    EXPECT_FALSE(pkg->Has(QStringLiteral("ppt/charts/chart2.xml")));
    // The dropped notes page is not copied.
    EXPECT_FALSE(pkg->Has(QStringLiteral("ppt/notesSlides/notesSlide2.xml")));
}

TEST(PptxXmlSnippet, RelationshipHelpersFindAndAddRelatedParts)
{
    auto pkg = SlideWithChart();
    const QString slide = QStringLiteral("ppt/slides/slide1.xml");
    const QString chartType = QString::fromLatin1(kRelPrefix) + QStringLiteral("chart");
    // Each relationship of the type gives one entry, so chart7 appears twice, resolved from the
    // slide's folder to its package path.
    EXPECT_EQ(pkg->RelatedParts(slide, chartType),
              QStringList({QStringLiteral("ppt/charts/chart7.xml"), QStringLiteral("ppt/charts/chart7.xml")}));
    // The only hyperlink is external, and external targets are not parts, so nothing is returned.
    EXPECT_EQ(pkg->RelatedParts(slide, QString::fromLatin1(kRelPrefix) + QStringLiteral("hyperlink")), QStringList());
    EXPECT_EQ(pkg->RelPart(slide, QStringLiteral("rId2")), QStringLiteral("ppt/notesSlides/notesSlide1.xml"));
    // An external relationship and an unknown id both give the empty text.
    EXPECT_EQ(pkg->RelPart(slide, QStringLiteral("rId4")), QString());
    EXPECT_EQ(pkg->RelPart(slide, QStringLiteral("rId9")), QString());
    // Relate adds a relationship with the next id after rId5 and does not check that the type fits
    // the target. The target is written relative to the slide's folder, as the check below shows.
    EXPECT_EQ(pkg->Relate(slide, chartType, QStringLiteral("ppt/theme/override1.xml")), QStringLiteral("rId6"));
    EXPECT_TRUE(QString::fromUtf8(pkg->Read(QStringLiteral("ppt/slides/_rels/slide1.xml.rels")))
                    .endsWith(QStringLiteral("<Relationship Id=\"rId6\" Type=\"%1\" Target=\"../theme/override1.xml\"/>"
                                             "</Relationships>")
                                  .arg(chartType)));
}

} // namespace
