// Markup operations on small snippets: the XML going in, the operation, the exact XML coming out.
#include "platform/pptx/Xml.h"

#include <gtest/gtest.h>

namespace {

QString Apply(const char* in, const std::function<void(pugi::xml_node)>& operation)
{
    pugi::xml_document doc;
    EXPECT_TRUE(pptx::Parse(doc, QByteArray(in)).isEmpty());
    operation(pptx::Root(doc));
    return QString::fromUtf8(pptx::Serialize(doc));
}

struct InsertCase {
    const char* in;
    const char* child;
    const char* out;
};

// A new child lands where the schema wants it, whatever prefix the file uses; under a parent whose
// order is not known, or with nothing that must follow, it is appended.
TEST(PptxXmlSnippet, InsertChildPlacesTheChildBeforeWhatMustFollowIt)
{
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
    for (const InsertCase& c : cases)
        EXPECT_EQ(Apply(c.in, [&](pugi::xml_node root) { pptx::InsertChild(root, c.child); }), QString::fromUtf8(c.out))
            << c.in << " + " << c.child;
}

TEST(PptxXmlSnippet, EnsureKeepsAnExistingChildAndInsertsAMissingOneInOrder)
{
    EXPECT_EQ(Apply("<p:cSld><p:spTree/><a:custDataLst k=\"1\"/><p:extLst/></p:cSld>",
                    [](pugi::xml_node root) { pptx::Ensure(root, "p:custDataLst").append_child("p:tags"); }),
              QStringLiteral("<p:cSld><p:spTree/><a:custDataLst k=\"1\"><p:tags/></a:custDataLst><p:extLst/></p:cSld>"));
    EXPECT_EQ(Apply("<p:cSld><p:spTree/><p:extLst/></p:cSld>",
                    [](pugi::xml_node root) { pptx::Ensure(root, "p:custDataLst").append_child("p:tags"); }),
              QStringLiteral("<p:cSld><p:spTree/><p:custDataLst><p:tags/></p:custDataLst><p:extLst/></p:cSld>"));
}

} // namespace
