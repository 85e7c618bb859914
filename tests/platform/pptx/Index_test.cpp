// What the host keeps indexed (relationships by id, a part's tags, a slide's shapes) follows every
// change made through the host and through the package.
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// A new presentation without slides, straight on its package.
struct EmptyDeck {
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<pptx::PresentationImpl> pres =
        std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
    pptx::Package& pkg() { return pres->Pkg(); }
};

TEST(PptxIndex, RelationshipsFollowEveryChangeOfTheirPart)
{
    EmptyDeck d;
    d.pres->Slides()->Add(1, host::ppLayoutBlank);
    const QString part = QStringLiteral("ppt/slides/slide1.xml");
    ASSERT_TRUE(d.pkg().Has(part));
    const QString a = d.pkg().AddRel(part, QLatin1String(pptx::reltype::Image), QStringLiteral("../media/a.png"));
    ASSERT_TRUE(d.pkg().FindRel(part, a));
    EXPECT_EQ(QStringLiteral("ppt/media/a.png"), d.pkg().RelPart(part, a));

    d.pkg().SetRelTarget(part, a, QStringLiteral("file:///tmp/b.png"), true);
    EXPECT_TRUE(d.pkg().FindRel(part, a)->external);
    EXPECT_EQ(QString(), d.pkg().RelPart(part, a)); // external: no part

    const QString b = d.pkg().AddRel(part, QLatin1String(pptx::reltype::Image), QStringLiteral("../media/c.png"));
    d.pkg().RemoveRel(part, a);
    EXPECT_FALSE(d.pkg().FindRel(part, a));
    EXPECT_EQ(QStringLiteral("ppt/media/c.png"), d.pkg().RelPart(part, b));

    // The relationships part edited in place and announced, then replaced as a whole.
    const QString rels = pptx::Package::RelsPartName(part);
    for (pugi::xml_node r : pptx::Children(pptx::Root(d.pkg().Xml(rels)), "Relationship"))
        if (pptx::AttrStr(r, "Id") == b)
            r.attribute("Target").set_value("../media/d.png");
    d.pkg().Touch(rels);
    EXPECT_EQ(QStringLiteral("ppt/media/d.png"), d.pkg().RelPart(part, b));
    d.pkg().Write(rels, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId9\" Type=\"t\" Target=\"x.xml\"/></Relationships>");
    EXPECT_FALSE(d.pkg().FindRel(part, b));
    EXPECT_EQ(QStringLiteral("ppt/slides/x.xml"), d.pkg().RelPart(part, QStringLiteral("rId9")));
    ASSERT_EQ(1u, d.pkg().Rels(part).size());
    d.pkg().Remove(rels);
    EXPECT_TRUE(d.pkg().Rels(part).empty());
}

QString TagsPartOf(pptx::Package& pkg, const QString& source)
{
    for (const pptx::Rel& r : pkg.Rels(source))
        if (r.type == QLatin1String(pptx::reltype::Tags))
            return pptx::Package::ResolveTarget(source, r.target);
    return QString();
}

TEST(PptxIndex, TagsFollowAddsDeletesAndTheTagsPartReplaced)
{
    TempDir dir;
    EmptyDeck d;
    auto shape = d.pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddTextbox(1, 0, 0, 10, 10);
    auto tags = shape->Tags();
    tags->Add(QStringLiteral("Kelbrin Column Type"), QStringLiteral("2"));
    tags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QStringLiteral("3"));
    tags->Add(QStringLiteral("kelbrin column type"), QStringLiteral("4")); // the same tag, any case
    ASSERT_EQ(2, tags->Count());
    EXPECT_EQ(QStringLiteral("KELBRIN COLUMN TYPE"), tags->Name(1));
    EXPECT_EQ(QStringLiteral("4"), shape->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")));
    EXPECT_EQ(QStringLiteral("3"), tags->Value(2));

    // Another program wrote the same name twice: the first one counts until it is deleted.
    const QString part = TagsPartOf(d.pkg(), QStringLiteral("ppt/slides/slide1.xml"));
    ASSERT_FALSE(part.isEmpty());
    d.pkg().Write(part, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:tagLst "
                        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                        "<p:tag name=\"A\" val=\"first\"/><p:tag name=\"B\" val=\"b\"/><p:tag name=\"a\" val=\"second\"/>"
                        "</p:tagLst>");
    ASSERT_EQ(3, tags->Count());
    EXPECT_EQ(QStringLiteral("first"), tags->Item(QStringLiteral("a")));
    EXPECT_EQ(QString(), tags->Item(QStringLiteral("KELBRIN COLUMN TYPE")));
    tags->Delete(QStringLiteral("A"));
    ASSERT_EQ(2, tags->Count());
    EXPECT_EQ(QStringLiteral("second"), tags->Item(QStringLiteral("A")));
    tags->Add(QStringLiteral("a"), QStringLiteral("third"));
    tags->Add(QStringLiteral("C"), QStringLiteral("c"));
    EXPECT_EQ(QStringLiteral("B"), tags->Name(1));
    EXPECT_EQ(QStringLiteral("A"), tags->Name(2));
    EXPECT_EQ(QStringLiteral("third"), tags->Value(2));
    EXPECT_EQ(QStringLiteral("C"), tags->Name(3));
    EXPECT_THROW(tags->Name(4), vb::VbError);

    // A long list, searched through its hash: the same rules.
    for (int i = 0; i < 20; ++i)
        tags->Add(QStringLiteral("T%1").arg(i), QString::number(i));
    EXPECT_EQ(QStringLiteral("third"), tags->Item(QStringLiteral("A")));
    EXPECT_EQ(QStringLiteral("19"), tags->Item(QStringLiteral("t19")));
    QByteArray longList = "<?xml version=\"1.0\"?><p:tagLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
    for (int i = 0; i < 20; ++i)
        longList += "<p:tag name=\"T" + QByteArray::number(i) + "\" val=\"" + QByteArray::number(i) + "\"/>";
    longList += "<p:tag name=\"t5\" val=\"later\"/></p:tagLst>";
    d.pkg().Write(part, longList);
    EXPECT_EQ(QStringLiteral("5"), tags->Item(QStringLiteral("T5")));
    tags->Delete(QStringLiteral("T5"));
    EXPECT_EQ(QStringLiteral("later"), tags->Item(QStringLiteral("T5")));
    EXPECT_EQ(20, tags->Count());
    tags->Add(QStringLiteral("t5"), QStringLiteral("again"));
    EXPECT_EQ(20, tags->Count());
    for (int i = 0; i < 20; ++i)
        if (i != 5)
            tags->Delete(QStringLiteral("T%1").arg(i));
    tags->Add(QStringLiteral("a"), QStringLiteral("third"));
    tags->Add(QStringLiteral("B"), QStringLiteral("b"));
    tags->Add(QStringLiteral("C"), QStringLiteral("c"));
    tags->Delete(QStringLiteral("t5"));

    const QString path = dir.file(QStringLiteral("tags.pptx"));
    d.pres->SaveAs(path);
    auto again = d.app->Presentations()->Open(path, true, false, false);
    auto reread = again->Slides()->Item(1)->Shapes()->Item(1)->Tags();
    ASSERT_EQ(3, reread->Count());
    EXPECT_EQ(QStringLiteral("third"), reread->Item(QStringLiteral("a")));
    EXPECT_EQ(QStringLiteral("c"), reread->Item(QStringLiteral("c")));
}

TEST(PptxIndex, ShapesOfASlideFollowAddsDeletesAndZOrder)
{
    EmptyDeck d;
    auto shapes = d.pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes();
    for (int i = 1; i <= 3; ++i)
        shapes->AddTextbox(1, i, i, 10, 10)->SetName(QStringLiteral("s%1").arg(i));
    auto names = [&] {
        QStringList out;
        for (int i = 1; i <= shapes->Count(); ++i)
            out << shapes->Item(i)->Name();
        return out.join(u',');
    };
    EXPECT_EQ(QStringLiteral("s1,s2,s3"), names());
    shapes->Item(1)->ZOrder(host::msoBringToFront);
    EXPECT_EQ(QStringLiteral("s2,s3,s1"), names());
    EXPECT_EQ(3, shapes->Item(3)->ZOrderPosition());
    shapes->Item(2)->Delete();
    EXPECT_EQ(QStringLiteral("s2,s1"), names());
    shapes->AddTextbox(1, 0, 0, 10, 10)->SetName(QStringLiteral("s4"));
    EXPECT_EQ(QStringLiteral("s2,s1,s4"), names());
    EXPECT_THROW(shapes->Item(4), vb::VbError);
}

} // namespace
