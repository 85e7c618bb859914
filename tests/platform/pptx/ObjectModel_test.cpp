#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <sstream>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::FixturePath;
using testsupport::TempDir;

namespace {

QString Impress() { return FixturePath(QStringLiteral("platform/pptx/fixtures/impress-two-slides.pptx")); }

// A new text box on the slide whose text body holds <a:bodyPr/><a:lstStyle/> and then the given
// markup (prefixes a and x both name the drawing namespace); returns the body.
pugi::xml_node TextboxWithBody(host::Shapes& shapes, const char* markup, std::shared_ptr<host::Shape>& shape)
{
    shape = shapes.AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
    pugi::xml_node body = pptx::Child(std::dynamic_pointer_cast<pptx::ShapeImpl>(shape)->Content(), "txBody");
    while (body.first_child())
        body.remove_child(body.first_child());
    pugi::xml_document parsed;
    const QByteArray xml = QByteArray("<b xmlns:a=\"a\" xmlns:x=\"a\"><a:bodyPr/><a:lstStyle/>") + markup + "</b>";
    EXPECT_TRUE(parsed.load_buffer(xml.constData(), size_t(xml.size())));
    for (pugi::xml_node n = parsed.document_element().first_child(); n; n = n.next_sibling())
        body.append_copy(n);
    return body;
}

struct Opened {
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
    explicit Opened(const QString& path) { pres = app->Presentations()->Open(path, false, false, true); }
    std::shared_ptr<host::Shape> Shape(int slide, int index) { return pres->Slides()->Item(slide)->Shapes()->Item(index); }
};

QString Tag(pugi::xml_node list, const char* name)
{
    for (pugi::xml_node t : pptx::Children(list, "tag"))
        if (QString::fromUtf8(t.attribute("name").value()) == QLatin1String(name))
            return QString::fromUtf8(t.attribute("val").value());
    return QStringLiteral("<none>");
}

TEST(PptxObjectModel, ImpressDeckShapesAndText)
{
    Opened o(Impress());
    ASSERT_EQ(2, o.pres->Slides()->Count());
    auto value = o.Shape(1, 1), box = o.Shape(1, 2);
    EXPECT_EQ(QStringLiteral("Value box"), value->Name());
    EXPECT_EQ(host::msoTextBox, value->Type());
    EXPECT_EQ(host::msoAutoShape, box->Type());
    EXPECT_EQ(QStringLiteral("Old value"), value->TextFrame()->TextRange()->Text());
    EXPECT_EQ(2, box->ZOrderPosition());
    EXPECT_NEAR(720000 / 12700.0, value->Left(), 1e-9);
    EXPECT_TRUE(o.pres->Saved());
}

TEST(PptxObjectModel, SettingTextKeepsTheFirstRunsFormattingAndSplitsParagraphs)
{
    TempDir dir;
    Opened o(Impress());
    auto range = o.Shape(1, 1)->TextFrame()->TextRange();
    range->SetText(QStringLiteral("12.5\rsecond line"));
    EXPECT_EQ(QStringLiteral("12.5\rsecond line"), range->Text());
    EXPECT_FALSE(o.pres->Saved());
    const QString copy = dir.file(QStringLiteral("t.pptx"));
    o.pres->SaveCopyAs(copy);

    SavedPackage saved(copy);
    pugi::xml_node body = pptx::Descendant(saved.Root(QStringLiteral("ppt/slides/slide1.xml")), "txBody");
    std::vector<pugi::xml_node> paras = pptx::Children(body, "p");
    ASSERT_EQ(2u, paras.size());
    for (pugi::xml_node p : paras) {
        pugi::xml_node rPr = pptx::Child(pptx::Child(p, "r"), "rPr");
        EXPECT_STREQ("1", rPr.attribute("b").value());
        EXPECT_STREQ("2800", rPr.attribute("sz").value());
        EXPECT_STREQ("c00000", pptx::Descendant(rPr, "srgbClr").attribute("val").value());
    }
    // A single blank survives as text (the add-in blanks linked text this way before saving).
    range->SetText(QStringLiteral(" "));
    o.pres->SaveCopyAs(copy);
    Opened again(copy);
    EXPECT_EQ(QStringLiteral(" "), again.Shape(1, 1)->TextFrame()->TextRange()->Text());
}

// A text written into a text body gives the markup of new paragraphs made from the first paragraph's
// properties, the first run's character properties and the end mark, whatever the body held; a body
// of one plain paragraph takes a one-line text into its run. Temporary changes give the body back.
TEST(PptxObjectModel, WrittenTextHasTheMarkupOfNewParagraphs)
{
    const struct {
        const char* name;
        const char* body; // the paragraphs (and extensions) after <a:bodyPr/><a:lstStyle/>
        const char* text;
        const char* written;
    } cases[] = {
        {"plain run and end mark", "<a:p><a:r><a:t> </a:t></a:r><a:endParaRPr lang=\"en-US\"/></a:p>", "12.5",
         "<a:p><a:r><a:t>12.5</a:t></a:r><a:endParaRPr lang=\"en-US\"/></a:p>"},
        {"paragraph and run properties",
         "<a:p><a:pPr algn=\"r\"/><a:r><a:rPr b=\"1\"/><a:t>old</a:t></a:r><a:endParaRPr sz=\"900\"/></a:p>", "new",
         "<a:p><a:pPr algn=\"r\"/><a:r><a:rPr b=\"1\"/><a:t>new</a:t></a:r><a:endParaRPr sz=\"900\"/></a:p>"},
        {"run properties and no end mark", "<a:p><a:r><a:rPr b=\"1\"/><a:t>old</a:t></a:r></a:p>", "new",
         "<a:p><a:r><a:rPr b=\"1\"/><a:t>new</a:t></a:r><a:endParaRPr b=\"1\"/></a:p>"},
        {"no run properties and no end mark, extensions after", "<a:p><a:r><a:t>old</a:t></a:r></a:p><a:extLst/>", "new",
         "<a:p><a:r><a:t>new</a:t></a:r></a:p><a:extLst/>"},
        {"two runs", "<a:p><a:r><a:rPr b=\"1\"/><a:t>a</a:t></a:r><a:r><a:t>b</a:t></a:r><a:endParaRPr/></a:p>", "new",
         "<a:p><a:r><a:rPr b=\"1\"/><a:t>new</a:t></a:r><a:endParaRPr/></a:p>"},
        {"two paragraphs", "<a:p><a:r><a:t>a</a:t></a:r></a:p><a:p><a:r><a:t>b</a:t></a:r></a:p>", "new",
         "<a:p><a:r><a:t>new</a:t></a:r></a:p>"},
        {"run with an attribute", "<a:p><a:r xml:space=\"preserve\"><a:t>old</a:t></a:r></a:p>", "new",
         "<a:p><a:r><a:t>new</a:t></a:r></a:p>"},
        {"paragraph of another prefix", "<x:p><a:r><a:t>old</a:t></a:r></x:p>", "new", "<a:p><a:r><a:t>new</a:t></a:r></a:p>"},
        {"empty text element", "<a:p><a:r><a:t/></a:r></a:p>", "new", "<a:p><a:r><a:t>new</a:t></a:r></a:p>"},
        {"field", "<a:p><a:fld id=\"1\" type=\"slidenum\"><a:rPr b=\"1\"/><a:t>3</a:t></a:fld></a:p>", "new",
         "<a:p><a:r><a:rPr b=\"1\"/><a:t>new</a:t></a:r><a:endParaRPr b=\"1\"/></a:p>"},
        {"two lines and a line break", "<a:p><a:r><a:rPr b=\"1\"/><a:t>old</a:t></a:r><a:endParaRPr/></a:p>", "a\rb\x0B" "c",
         "<a:p><a:r><a:rPr b=\"1\"/><a:t>a</a:t></a:r><a:endParaRPr/></a:p><a:p><a:r><a:rPr b=\"1\"/><a:t>b</a:t></a:r>"
         "<a:br><a:rPr b=\"1\"/></a:br><a:r><a:rPr b=\"1\"/><a:t>c</a:t></a:r><a:endParaRPr/></a:p>"},
        {"empty text", "<a:p><a:pPr algn=\"r\"/><a:r><a:t>old</a:t></a:r><a:endParaRPr/></a:p>", "",
         "<a:p><a:pPr algn=\"r\"/><a:endParaRPr/></a:p>"},
    };
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    auto shapes = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<host::Shape> shape;
        pugi::xml_node body = TextboxWithBody(*shapes, c.body, shape);
        auto paragraphs = [&] {
            QString out;
            for (pugi::xml_node n = body.first_child(); n; n = n.next_sibling())
                if (!pptx::Is(n, "bodyPr") && !pptx::Is(n, "lstStyle")) {
                    std::ostringstream s;
                    n.print(s, "", pugi::format_raw);
                    out += QString::fromStdString(s.str());
                }
            return out;
        };
        const QString before = paragraphs();
        const QString text = QString::fromUtf8(c.text);
        shape->TextFrame()->TextRange()->SetText(text);
        EXPECT_EQ(paragraphs(), QString::fromUtf8(c.written));
        EXPECT_EQ(shape->TextFrame()->TextRange()->Text(), text);
        // Written again for one save: the body holds its markup again afterwards.
        const QString written = paragraphs();
        {
            host::TemporaryChanges temporary(*pres);
            shape->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
            shape->TextFrame()->TextRange()->SetText(QStringLiteral("other"));
        }
        EXPECT_EQ(paragraphs(), written);
        EXPECT_NE(before, written);
    }
}

TEST(PptxObjectModel, TagsRoundTripThroughTagsParts)
{
    TempDir dir;
    Opened o(Impress());
    o.pres->Tags()->Add(QStringLiteral("kelbrin version"), QStringLiteral("1"));
    o.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tText\tdata.txt\t-1\t"));
    o.pres->Tags()->Add(QStringLiteral("Kelbrin Version"), QStringLiteral("2")); // replaces
    o.pres->Slides()->Item(2)->Tags()->Add(QStringLiteral("KELBRIN SLIDE PROPERTIES"), QStringLiteral("1\t0\t"));
    auto shapeTags = o.Shape(1, 1)->Tags();
    shapeTags->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
    shapeTags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QStringLiteral("3"));
    shapeTags->Delete(QStringLiteral("kelbrin column row"));
    shapeTags->Delete(QStringLiteral("NOT THERE"));
    const QString path = dir.file(QStringLiteral("tags.pptx"));
    o.pres->SaveAs(path);

    SavedPackage saved(path);
    auto tagsOf = [&](const QString& part) {
        for (const pptx::Rel& r : saved.pkg->Rels(part))
            if (r.type == QLatin1String(pptx::reltype::Tags)) {
                const QString tp = pptx::Package::ResolveTarget(part, r.target);
                EXPECT_EQ(QLatin1String(pptx::ctype::Tags), saved.pkg->ContentType(tp));
                return saved.Root(tp);
            }
        return pugi::xml_node();
    };
    pugi::xml_node presTags = tagsOf(QStringLiteral("ppt/presentation.xml"));
    EXPECT_EQ(QStringLiteral("2"), Tag(presTags, "KELBRIN VERSION"));
    EXPECT_EQ(QStringLiteral("0\tText\tdata.txt\t-1\t"), Tag(presTags, "KELBRIN CONNECTION001"));
    EXPECT_EQ(QStringLiteral("1\t0\t"), Tag(tagsOf(QStringLiteral("ppt/slides/slide2.xml")), "KELBRIN SLIDE PROPERTIES"));
    pugi::xml_node slide1Tags = tagsOf(QStringLiteral("ppt/slides/slide1.xml"));
    EXPECT_EQ(QStringLiteral("2"), Tag(slide1Tags, "KELBRIN COLUMN TYPE"));
    EXPECT_EQ(QStringLiteral("<none>"), Tag(slide1Tags, "KELBRIN COLUMN ROW"));
    // Where the references sit.
    EXPECT_TRUE(pptx::Child(pptx::Child(saved.Root(QStringLiteral("ppt/presentation.xml")), "custDataLst"), "tags"));
    pugi::xml_node sp = pptx::Descendant(saved.Root(QStringLiteral("ppt/slides/slide1.xml")), "sp");
    EXPECT_TRUE(pptx::Child(pptx::Descendant(sp, "nvPr"), "custDataLst"));
    EXPECT_FALSE(pptx::Child(pptx::Child(saved.Root(QStringLiteral("ppt/slides/slide1.xml")), "cSld"), "custDataLst"));

    Opened again(path);
    auto tags = again.pres->Tags();
    ASSERT_EQ(2, tags->Count());
    EXPECT_EQ(QStringLiteral("KELBRIN VERSION"), tags->Name(1));
    EXPECT_EQ(QStringLiteral("2"), tags->Value(1));
    EXPECT_EQ(QStringLiteral("2"), again.Shape(1, 1)->Tags()->Item(QStringLiteral("kelbrin column type")));
    EXPECT_EQ(0, again.Shape(1, 2)->Tags()->Count());
    EXPECT_THROW(tags->Name(3), vb::VbError);
}

TEST(PptxObjectModel, HiddenShapesSlidesAndTimingsAreStoredInTheFile)
{
    TempDir dir;
    Opened o(Impress());
    o.Shape(1, 2)->SetVisible(false);
    auto transition = o.pres->Slides()->Item(2)->SlideShowTransition();
    transition->SetHidden(true);
    transition->SetAdvanceTime(2.5);
    transition->SetAdvanceOnTime(true);
    transition->SetAdvanceOnClick(false);
    const QString path = dir.file(QStringLiteral("h.pptx"));
    o.pres->SaveCopyAs(path);

    SavedPackage saved(path);
    pugi::xml_node slide2 = saved.Root(QStringLiteral("ppt/slides/slide2.xml"));
    EXPECT_STREQ("0", slide2.attribute("show").value());
    // Both branches of the alternate content carry the timing.
    std::vector<pugi::xml_node> transitions = pptx::Descendants(slide2, "transition");
    ASSERT_EQ(2u, transitions.size());
    for (pugi::xml_node t : transitions) {
        EXPECT_STREQ("2500", t.attribute("advTm").value());
        EXPECT_STREQ("0", t.attribute("advClick").value());
    }
    pugi::xml_node box = pptx::Descendants(saved.Root(QStringLiteral("ppt/slides/slide1.xml")), "cNvPr")[2];
    EXPECT_STREQ("1", box.attribute("hidden").value());

    Opened again(path);
    EXPECT_FALSE(again.Shape(1, 2)->Visible());
    EXPECT_TRUE(again.Shape(1, 1)->Visible());
    auto t2 = again.pres->Slides()->Item(2)->SlideShowTransition();
    EXPECT_TRUE(t2->Hidden());
    EXPECT_TRUE(t2->AdvanceOnTime());
    EXPECT_DOUBLE_EQ(2.5, t2->AdvanceTime());
    EXPECT_FALSE(t2->AdvanceOnClick());
    EXPECT_FALSE(again.pres->Slides()->Item(1)->SlideShowTransition()->Hidden());
}

// The first character XML 1.0 forbids in an XML text, written raw or as a character reference;
// 0 when there is none.
uint FirstForbiddenXmlChar(const QString& xml)
{
    auto allowed = [](uint c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
            || (c >= 0x10000 && c <= 0x10FFFF);
    };
    for (uint c : xml.toUcs4())
        if (!allowed(c))
            return c;
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    for (auto it = ref.globalMatch(xml); it.hasNext();) {
        const QString n = it.next().captured(1);
        const uint c = n.startsWith(u'x') ? n.mid(1).toUInt(nullptr, 16) : n.toUInt();
        if (!allowed(c))
            return c;
    }
    return 0;
}

TEST(PptxObjectModel, CharactersXmlForbidsAreDroppedFromTextNamesAndTags)
{
    TempDir dir;
    Opened o(Impress());
    auto shape = o.Shape(1, 1);
    const QString bad = QStringLiteral("a\x01" "b\x1F" "c") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("\tz");
    shape->TextFrame()->TextRange()->SetText(bad + QStringLiteral("\rline") + QChar(0x0B) + QStringLiteral("two"));
    shape->SetName(bad);
    shape->Tags()->Add(QStringLiteral("KELBRIN COLUMN COLUMNNAME"), bad);
    o.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), bad + QStringLiteral("\r\n"));
    const QString path = dir.file(QStringLiteral("x.pptx"));
    o.pres->SaveCopyAs(path);

    SavedPackage saved(path);
    for (const QString& part : saved.pkg->PartNames())
        if (part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels"))) {
            EXPECT_EQ(0u, FirstForbiddenXmlChar(saved.Text(part))) << part.toStdString();
        }

    const QString kept = QStringLiteral("abc\tz");
    Opened again(path);
    auto s = again.Shape(1, 1);
    EXPECT_EQ((kept + QStringLiteral("\rline") + QChar(0x0B) + QStringLiteral("two")).toUcs4(),
              s->TextFrame()->TextRange()->Text().toUcs4());
    EXPECT_EQ(kept, s->Name());
    EXPECT_EQ(kept, s->Tags()->Item(QStringLiteral("KELBRIN COLUMN COLUMNNAME")));
    EXPECT_EQ(kept + QStringLiteral("\r\n"), again.pres->Tags()->Item(QStringLiteral("KELBRIN CONNECTION001")));
    // A character outside the basic plane is kept whole.
    EXPECT_EQ(QStringLiteral("x\U0001F600y"), pptx::XmlSafe(QStringLiteral("x\U0001F600y")));
}

TEST(PptxObjectModel, PicturesLinkedOrEmbeddedAndLinkTargets)
{
    TempDir dir;
    const QString png = dir.file(QStringLiteral("my pic.png"));
    QImage(40, 20, QImage::Format_RGB32).save(png);
    const QString other = dir.file(QStringLiteral("other.png"));
    QImage(4, 4, QImage::Format_RGB32).save(other);

    Opened o(Impress());
    auto shapes = o.pres->Slides()->Item(1)->Shapes();
    auto linked = shapes->AddPicture(png, true, false, 10, 20);
    auto embedded = shapes->AddPicture(png, false, true, 10, 20, 100, 50);
    EXPECT_EQ(host::msoLinkedPicture, linked->Type());
    EXPECT_EQ(host::msoPicture, embedded->Type());
    EXPECT_DOUBLE_EQ(30.0, linked->Width()); // 40 px at 96 dpi
    EXPECT_EQ(4, embedded->ZOrderPosition());
    EXPECT_EQ(png, linked->LinkFormat()->SourceFullName());
    EXPECT_THROW(embedded->LinkFormat(), vb::VbError);
    EXPECT_THROW(o.Shape(1, 1)->OLEFormat(), vb::VbError);

    linked->LinkFormat()->SetSourceFullName(other);
    const QString path = dir.file(QStringLiteral("pics.pptx"));
    o.pres->SaveCopyAs(path);

    SavedPackage saved(path);
    QStringList externals;
    for (const pptx::Rel& r : saved.pkg->Rels(QStringLiteral("ppt/slides/slide1.xml")))
        if (r.external)
            externals << r.target;
    EXPECT_EQ(QStringList{QUrl::fromLocalFile(other).toString(QUrl::FullyEncoded)}, externals);

    Opened again(path);
    EXPECT_EQ(other, again.Shape(1, 3)->LinkFormat()->SourceFullName());
    EXPECT_EQ(host::msoPicture, again.Shape(1, 4)->Type());
    // A missing source: Update fails, the link stays.
    again.Shape(1, 3)->LinkFormat()->SetSourceFullName(dir.file(QStringLiteral("gone.png")));
    EXPECT_THROW(again.Shape(1, 3)->LinkFormat()->Update(), vb::VbError);
    EXPECT_EQ(dir.file(QStringLiteral("gone.png")), again.Shape(1, 3)->LinkFormat()->SourceFullName());
}

TEST(PptxObjectModel, OnlyPicturesAreCopiedIntoThePackage)
{
    TempDir dir;
    const QString png = dir.file(QStringLiteral("pic.png"));
    QImage(4, 4, QImage::Format_RGB32).save(png);
    const QString key = dir.file(QStringLiteral("id_rsa"));
    const QByteArray secret("-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
    testsupport::WriteFile(key, secret);

    Opened o(Impress());
    auto shapes = o.pres->Slides()->Item(1)->Shapes();
    try {
        shapes->AddPicture(key, false, true, 10, 20, 10, 10);
        ADD_FAILURE() << "a key file was embedded as a picture";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(vb::err::FileNotFound, e.Number());
    }
    auto linked = shapes->AddPicture(png, true, true, 10, 20);
    o.pres->SetSaved(true);
    linked->LinkFormat()->Update(); // the same file: nothing changes
    EXPECT_TRUE(o.pres->Saved());

    linked->LinkFormat()->SetSourceFullName(key);
    try {
        linked->LinkFormat()->Update();
        ADD_FAILURE() << "a key file was taken as a picture";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(vb::err::FileNotFound, e.Number());
    }
    const QString path = dir.file(QStringLiteral("p.pptx"));
    o.pres->SaveCopyAs(path);
    SavedPackage saved(path);
    for (const QString& part : saved.pkg->PartNames())
        EXPECT_NE(secret, saved.pkg->Read(part)) << part.toStdString();
}

TEST(PptxObjectModel, ZOrderAndDeleteKeepHandlesSafe)
{
    Opened o(Impress());
    auto first = o.Shape(1, 1), second = o.Shape(1, 2);
    first->ZOrder(host::msoBringToFront);
    EXPECT_EQ(2, first->ZOrderPosition());
    EXPECT_EQ(1, second->ZOrderPosition());
    first->ZOrder(host::msoSendBackward);
    EXPECT_EQ(1, first->ZOrderPosition());
    second->Delete();
    EXPECT_THROW(second->Name(), vb::VbError);
    EXPECT_THROW(second->Tags()->Count(), vb::VbError);
    EXPECT_EQ(1, o.pres->Slides()->Item(1)->Shapes()->Count());
    EXPECT_EQ(QStringLiteral("Value box"), first->Name());
}

// The text a body already holds, written again, changes neither the body nor the presentation,
// whether the body is one plain run or more.
TEST(PptxObjectModel, TheTextABodyHoldsWrittenAgainChangesNothing)
{
    const struct {
        const char* name;
        const char* body; // the paragraphs after <a:bodyPr/><a:lstStyle/>
        const char* text;
    } cases[] = {
        {"plain run", "<a:p><a:r><a:t>12.5</a:t></a:r><a:endParaRPr lang=\"en-US\"/></a:p>", "12.5"},
        {"plain run of properties", "<a:p><a:pPr algn=\"r\"/><a:r><a:rPr b=\"1\"/><a:t>old</a:t></a:r></a:p>", "old"},
        {"two runs", "<a:p><a:r><a:t>a</a:t></a:r><a:r><a:t>b</a:t></a:r></a:p>", "ab"},
        {"two paragraphs", "<a:p><a:r><a:t>a</a:t></a:r></a:p><a:p><a:r><a:t>b</a:t></a:r></a:p>", "a\rb"},
        {"a line break", "<a:p><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r></a:p>", "a\x0B" "b"},
        {"not UTF-16 alike", "<a:p><a:r><a:t>\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x88</a:t></a:r></a:p>",
         "\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x88"},
    };
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    auto shapes = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<host::Shape> shape;
        pugi::xml_node body = TextboxWithBody(*shapes, c.body, shape);
        auto printed = [&] {
            std::ostringstream s;
            body.print(s, "", pugi::format_raw);
            return s.str();
        };
        const std::string before = printed();
        pres->SetSaved(true);
        shape->TextFrame()->TextRange()->SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(before, printed());
        EXPECT_TRUE(pres->Saved());
    }
}

// A shape and its text range kept after what holds the shape went: every read and change says so,
// none reaches into the slide or presentation that went.
TEST(PptxObjectModel, HandlesOfAShapeWhoseSlideOrPresentationWentSaySo)
{
    struct Case {
        const char* name;
        void (*end)(Opened&);
    };
    const Case cases[] = {
        {"its slide deleted", [](Opened& o) { o.pres->Slides()->Item(1)->Delete(); }},
        {"the presentation closed", [](Opened& o) { o.pres->Close(); }},
        {"the presentation closed and dropped", [](Opened& o) {
             o.pres->Close();
             o.pres.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(Impress());
        auto shape = o.Shape(1, 1);
        auto text = shape->TextFrame()->TextRange();
        c.end(o);
        EXPECT_THROW(shape->Name(), vb::VbError);
        EXPECT_THROW(shape->Visible(), vb::VbError);
        EXPECT_THROW(shape->SetVisible(false), vb::VbError);
        EXPECT_THROW(text->Text(), vb::VbError);
        EXPECT_THROW(text->SetText(QStringLiteral("new")), vb::VbError);
        EXPECT_THROW(shape->Tags()->Count(), vb::VbError);
    }
}

TEST(PptxObjectModel, DuplicatedSlideHasItsOwnTagsAndDeletedSlideLeavesThePackage)
{
    TempDir dir;
    Opened o(Impress());
    auto slide1 = o.pres->Slides()->Item(1);
    slide1->Tags()->Add(QStringLiteral("KELBRIN SCROLLSTEP1"), QStringLiteral("True\t2\t3000"));
    auto copy = slide1->Duplicate();
    EXPECT_EQ(2, copy->SlideIndex());
    EXPECT_EQ(3, o.pres->Slides()->Count());
    copy->Tags()->Delete(QStringLiteral("KELBRIN SCROLLSTEP1"));
    copy->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("copy"));
    EXPECT_EQ(1, slide1->Tags()->Count());
    EXPECT_EQ(QStringLiteral("Old value"), slide1->Shapes()->Item(1)->TextFrame()->TextRange()->Text());

    auto last = o.pres->Slides()->Item(3);
    last->Delete();
    EXPECT_THROW(last->SlideIndex(), vb::VbError);
    const QString path = dir.file(QStringLiteral("dup.pptx"));
    o.pres->SaveAs(path);

    SavedPackage saved(path);
    EXPECT_FALSE(saved.pkg->Has(QStringLiteral("ppt/slides/slide2.xml"))); // the deleted second slide
    Opened again(path);
    ASSERT_EQ(2, again.pres->Slides()->Count());
    EXPECT_EQ(QStringLiteral("copy"), again.Shape(2, 1)->TextFrame()->TextRange()->Text());
    EXPECT_EQ(0, again.pres->Slides()->Item(2)->Tags()->Count());
    EXPECT_EQ(1, again.pres->Slides()->Item(1)->Tags()->Count());
}

// A duplicate takes a fresh id and its place right after its slide, in the slide list and in the
// section that holds the slide; a deleted slide leaves both. What the list says is what the host
// shows and what opens again.
TEST(PptxObjectModel, DuplicatesJoinTheSectionOfTheirSlide)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sections.pptx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Add(false);
        for (int i = 1; i <= 3; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank)
                ->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 100, 20)
                ->TextFrame()->TextRange()->SetText(QStringLiteral("s%1").arg(i));
        pres->SaveAs(path);
        pres->Close();
    }
    {
        // Two sections: the first two slides, then the third.
        auto pkg = pptx::Package::Load(FileBytes(path), path);
        const QString main = QStringLiteral("ppt/presentation.xml");
        pugi::xml_node root = pptx::Root(pkg->Xml(main));
        const auto ids = pptx::Children(pptx::Child(root, "sldIdLst"), "sldId");
        ASSERT_EQ(ids.size(), 3u);
        auto id = [&](int i) { return std::string(ids[size_t(i)].attribute("id").value()); };
        const std::string sections =
            "<p:extLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:ext "
            "uri=\"{521415D9-36F7-43E2-AB2F-B90AF26B5E84}\"><p14:sectionLst "
            "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"><p14:section name=\"A\" "
            "id=\"{00000000-0000-0000-0000-00000000000A}\"><p14:sldIdLst><p14:sldId id=\"" + id(0) + "\"/><p14:sldId id=\"" +
            id(1) + "\"/></p14:sldIdLst></p14:section><p14:section name=\"B\" id=\"{00000000-0000-0000-0000-00000000000B}\">"
            "<p14:sldIdLst><p14:sldId id=\"" + id(2) + "\"/></p14:sldIdLst></p14:section></p14:sectionLst></p:ext></p:extLst>";
        ASSERT_TRUE(root.append_buffer(sections.data(), sections.size()));
        pkg->Touch(main);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(pkg->Save());
    }
    Opened o(path);
    auto first = o.pres->Slides()->Item(1), second = o.pres->Slides()->Item(2), third = o.pres->Slides()->Item(3);
    first->Duplicate();
    first->Duplicate();
    third->Duplicate();
    second->Delete();
    auto texts = [](const std::shared_ptr<host::Presentation>& pres) {
        QStringList out;
        for (int i = 1; i <= pres->Slides()->Count(); ++i)
            out << pres->Slides()->Item(i)->Shapes()->Item(1)->TextFrame()->TextRange()->Text();
        return out;
    };
    EXPECT_EQ(texts(o.pres), (QStringList{"s1", "s1", "s1", "s3", "s3"}));
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    o.pres->SaveAs(saved);

    SavedPackage pkg(saved);
    const pugi::xml_node root = pkg.Root(QStringLiteral("ppt/presentation.xml"));
    auto idsOf = [](pugi::xml_node list) {
        QStringList out;
        for (pugi::xml_node i : pptx::Children(list, "sldId"))
            out << QString::fromUtf8(i.attribute("id").value());
        return out;
    };
    const QStringList list = idsOf(pptx::Child(root, "sldIdLst"));
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), 5) << list.join(u' ').toStdString();
    QStringList inSections;
    for (pugi::xml_node section : pptx::Descendants(root, "section"))
        inSections << idsOf(pptx::Child(section, "sldIdLst")).join(u',');
    // A: the first slide and its duplicates (the newest next to it), B: the third and its duplicate.
    EXPECT_EQ(inSections, (QStringList{QStringList(list.mid(0, 3)).join(u','), QStringList(list.mid(3, 2)).join(u',')}));
    Opened again(saved);
    EXPECT_EQ(texts(again.pres), (QStringList{"s1", "s1", "s1", "s3", "s3"}));
}

// The off-line copy saves under a temporary name without an extension and opens that name with
// ".ppt" again.
TEST(PptxObjectModel, CopyUnderANameWithoutExtensionGetsPpt)
{
    TempDir dir;
    Opened o(Impress());
    o.Shape(1, 1)->TextFrame()->TextRange()->SetText(QStringLiteral("copied"));
    const QString name = dir.file(QStringLiteral("TMP1A2B"));
    o.pres->SaveCopyAs(name, host::ppSaveAsDefault, host::msoTriStateMixed);
    EXPECT_FALSE(o.pres->Saved());
    EXPECT_EQ(Impress(), o.pres->FullName());

    auto copy = o.app->Presentations()->Open(name + QStringLiteral(".ppt"), false, false, true);
    EXPECT_EQ(QStringLiteral("TMP1A2B.ppt"), copy->Name());
    EXPECT_EQ(QStringLiteral("copied"), copy->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text());
}

TEST(PptxObjectModel, NewPresentationFromTheBlankPackage)
{
    TempDir dir;
    auto app = pptx::ApplicationImpl::Create();
    auto log = std::make_shared<EventLog>();
    app->Subscribe(log);
    auto pres = app->Presentations()->Add(true);
    EXPECT_EQ(QStringLiteral("Presentation1"), pres->FullName());
    EXPECT_EQ(QString(), pres->Path());
    EXPECT_EQ(0, pres->Slides()->Count());
    EXPECT_THROW(pres->Save(), vb::VbError); // never saved: needs a name
    pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 1, 2, 3, 4);
    const QString path = dir.file(QStringLiteral("new.pptx"));
    pres->SaveAs(path);
    EXPECT_EQ(path, pres->FullName());
    EXPECT_EQ(QStringList({"New:Presentation1", "Save:new.pptx"}), log->events);
    Opened again(path);
    EXPECT_EQ(host::msoTextBox, again.Shape(1, 1)->Type());
}

} // namespace
