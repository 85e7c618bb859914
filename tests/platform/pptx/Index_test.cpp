// What the host keeps indexed (relationships by id, a part's tags, a slide's shapes) follows every
// change made through the host and through the package.
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// A new presentation without slides, straight on its package.
struct EmptyDeck {
    // Each EmptyDeck owns its own application, and `pres` is declared after `app` so that `app` is
    // already built when the presentation is added.
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    // The cast reaches the implementation type, whose Pkg() gives the tests the package; if Add
    // returned any other type, `pres` would be null.
    std::shared_ptr<pptx::PresentationImpl> pres =
        std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
    // Every call goes through `pres`, so it only works while `pres` is set; the last tag case
    // resets it and never calls pkg() afterwards.
    pptx::Package& pkg() { return pres->Pkg(); }
};

TEST(PptxIndex, RelationshipsFollowEveryChangeOfTheirPart)
{
    EmptyDeck d;
    d.pres->Slides()->Add(1, host::ppLayoutBlank);
    const QString part = QStringLiteral("ppt/slides/slide1.xml");
    ASSERT_TRUE(d.pkg().Has(part));
    // AddRel returns the new id, and the target is relative to the slide's folder, so
    // "../media/a.png" from ppt/slides resolves to ppt/media/a.png.
    const QString a = d.pkg().AddRel(part, QLatin1String(pptx::reltype::Image), QStringLiteral("../media/a.png"));
    ASSERT_TRUE(d.pkg().FindRel(part, a));
    EXPECT_EQ(QStringLiteral("ppt/media/a.png"), d.pkg().RelPart(part, a));

    // The last argument marks the target as external, so RelPart has no package part to return and
    // gives an empty string.
    d.pkg().SetRelTarget(part, a, QStringLiteral("file:///tmp/b.png"), true);
    EXPECT_TRUE(d.pkg().FindRel(part, a)->external);
    EXPECT_EQ(QString(), d.pkg().RelPart(part, a)); // external: no part

    // Adding b before removing a checks that a removal leaves the lookup of the other ids intact.
    const QString b = d.pkg().AddRel(part, QLatin1String(pptx::reltype::Image), QStringLiteral("../media/c.png"));
    d.pkg().RemoveRel(part, a);
    EXPECT_FALSE(d.pkg().FindRel(part, a));
    EXPECT_EQ(QStringLiteral("ppt/media/c.png"), d.pkg().RelPart(part, b));

    // The relationships part edited in place and announced, then replaced as a whole.
    const QString rels = pptx::Package::RelsPartName(part);
    // Editing the relationships DOM directly goes round the package's own calls; only the Touch
    // below makes the index read the new Target, so RelPart(b) gives d.png.
    for (pugi::xml_node r : pptx::Children(pptx::Root(d.pkg().Xml(rels)), "Relationship"))
        if (pptx::AttrStr(r, "Id") == b)
            r.attribute("Target").set_value("../media/d.png");
    d.pkg().Touch(rels);
    EXPECT_EQ(QStringLiteral("ppt/media/d.png"), d.pkg().RelPart(part, b));
    // Writing the whole part drops every id the index knew, b included, and rId9's "x.xml"
    // resolves against ppt/slides to ppt/slides/x.xml.
    d.pkg().Write(rels, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId9\" Type=\"t\" Target=\"x.xml\"/></Relationships>");
    EXPECT_FALSE(d.pkg().FindRel(part, b));
    EXPECT_EQ(QStringLiteral("ppt/slides/x.xml"), d.pkg().RelPart(part, QStringLiteral("rId9")));
    ASSERT_EQ(1u, d.pkg().Rels(part).size());
    // With the relationships part removed, the slide has no relationships left at all.
    d.pkg().Remove(rels);
    EXPECT_TRUE(d.pkg().Rels(part).empty());
}

// Returns the first tags target of `source` resolved to a part name, or an empty string when there
// is none; callers assert that it is not empty.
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
    // Adding the first tag below gives the slide a tags relationship, which TagsPartOf finds
    // further down.
    auto shape = d.pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddTextbox(1, 0, 0, 10, 10);
    auto tags = shape->Tags();
    tags->Add(QStringLiteral("Kelbrin Column Type"), QStringLiteral("2"));
    tags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QStringLiteral("3"));
    // Names match without regard to case, so this overwrites the first tag with "4" instead of
    // adding a third, and Name(1) reads back in capitals.
    tags->Add(QStringLiteral("kelbrin column type"), QStringLiteral("4")); // the same tag, any case
    ASSERT_EQ(2, tags->Count());
    EXPECT_EQ(QStringLiteral("KELBRIN COLUMN TYPE"), tags->Name(1));
    EXPECT_EQ(QStringLiteral("4"), shape->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")));
    EXPECT_EQ(QStringLiteral("3"), tags->Value(2));

    // Another program wrote the same name twice: the first one counts until it is deleted.
    const QString part = TagsPartOf(d.pkg(), QStringLiteral("ppt/slides/slide1.xml"));
    ASSERT_FALSE(part.isEmpty());
    // Replacing the part also replaces what the tags object already held: the raw "A" and "a" both
    // count (3 entries), Item takes the first in document order, and the box's earlier tags are
    // gone.
    d.pkg().Write(part, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:tagLst "
                        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                        "<p:tag name=\"A\" val=\"first\"/><p:tag name=\"B\" val=\"b\"/><p:tag name=\"a\" val=\"second\"/>"
                        "</p:tagLst>");
    ASSERT_EQ(3, tags->Count());
    EXPECT_EQ(QStringLiteral("first"), tags->Item(QStringLiteral("a")));
    EXPECT_EQ(QString(), tags->Item(QStringLiteral("KELBRIN COLUMN TYPE")));
    // Delete removes only the first match, which brings out "second"; Add on "a" then overwrites
    // that entry at position 2, and "C" goes to the end at 3.
    tags->Delete(QStringLiteral("A"));
    ASSERT_EQ(2, tags->Count());
    EXPECT_EQ(QStringLiteral("second"), tags->Item(QStringLiteral("A")));
    tags->Add(QStringLiteral("a"), QStringLiteral("third"));
    tags->Add(QStringLiteral("C"), QStringLiteral("c"));
    EXPECT_EQ(QStringLiteral("B"), tags->Name(1));
    EXPECT_EQ(QStringLiteral("A"), tags->Name(2));
    EXPECT_EQ(QStringLiteral("third"), tags->Value(2));
    EXPECT_EQ(QStringLiteral("C"), tags->Name(3));
    // Positions run from 1 to Count, so 4 is out of range and throws.
    EXPECT_THROW(tags->Name(4), vb::VbError);

    // A long list, searched through its hash: the same rules.
    for (int i = 0; i < 20; ++i)
        tags->Add(QStringLiteral("T%1").arg(i), QString::number(i));
    EXPECT_EQ(QStringLiteral("third"), tags->Item(QStringLiteral("A")));
    EXPECT_EQ(QStringLiteral("19"), tags->Item(QStringLiteral("t19")));
    // The list ends with a second "t5": Item finds the first "T5" ("5"), deleting that one brings
    // out "later", and the count goes from 21 to 20.
    QByteArray longList = "<?xml version=\"1.0\"?><p:tagLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
    for (int i = 0; i < 20; ++i)
        longList += "<p:tag name=\"T" + QByteArray::number(i) + "\" val=\"" + QByteArray::number(i) + "\"/>";
    longList += "<p:tag name=\"t5\" val=\"later\"/></p:tagLst>";
    d.pkg().Write(part, longList);
    EXPECT_EQ(QStringLiteral("5"), tags->Item(QStringLiteral("T5")));
    tags->Delete(QStringLiteral("T5"));
    EXPECT_EQ(QStringLiteral("later"), tags->Item(QStringLiteral("T5")));
    EXPECT_EQ(20, tags->Count());
    // The name is already there, so this overwrites "later" and the count stays at 20.
    tags->Add(QStringLiteral("t5"), QStringLiteral("again"));
    EXPECT_EQ(20, tags->Count());
    // Deleting every Tn but T5, adding a, B and C, then deleting t5 leaves three tags, which the
    // reopened copy must hold.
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

// The tags of a slide and of its two text boxes, the first box and the slide tagged; each tags
// object is read once before a change, so that whatever it found is kept when the change comes.
struct TaggedSlide {
    // Members are built in the order they are declared; `slide` uses `d`, and the boxes use
    // `slide`, so this order has to stay.
    TempDir dir;
    EmptyDeck d;
    std::shared_ptr<host::Slide> slide = d.pres->Slides()->Add(1, host::ppLayoutBlank);
    std::shared_ptr<host::Shape> first = slide->Shapes()->AddTextbox(1, 0, 0, 10, 10);
    std::shared_ptr<host::Shape> second = slide->Shapes()->AddTextbox(1, 0, 20, 10, 10);
    std::shared_ptr<host::Tags> firstTags, secondTags, slideTags;
    const QString slidePart = QStringLiteral("ppt/slides/slide1.xml");

    TaggedSlide()
    {
        // Only the first box and the slide get tags; the second box has no tags part yet, which
        // the "made for the first time" case relies on.
        first->Tags()->Add(QStringLiteral("A"), QStringLiteral("1"));
        slide->Tags()->Add(QStringLiteral("S"), QStringLiteral("s"));
        firstTags = first->Tags();
        secondTags = second->Tags();
        slideTags = slide->Tags();
        // Each kept object is read once here, so the cases test objects that have already loaded
        // their tags before the change.
        for (const auto& tags : {firstTags, secondTags, slideTags})
            Read(*tags);
    }
    // "NAME=value;..." in order, what Item finds for each name, or "gone" when the owner is gone.
    static QString Read(host::Tags& tags)
    {
        // Gives an empty string for no tags, and "(Item differs)" when Item(name) finds another
        // value than position i, as it does for a duplicate name that is not the first; any
        // VbError reads as "gone".
        try {
            QStringList out;
            for (int i = 1; i <= tags.Count(); ++i) {
                const QString name = tags.Name(i);
                out << name + u'=' + tags.Value(i);
                if (tags.Item(name) != tags.Value(i))
                    out << QStringLiteral("(Item differs)");
            }
            return out.join(u';');
        } catch (const vb::VbError&) {
            return QStringLiteral("gone");
        }
    }
    // The tags part of the first box (the slide's own tags part is the other one).
    QString FirstTagsPart()
    {
        // The first sp in spTree is the first box; its nvSpPr tags element holds the relationship
        // id, which resolves through the slide's relationships to the tags part.
        pugi::xml_node sp = pptx::Children(pptx::Child(pptx::Child(pptx::Root(d.pkg().Xml(slidePart)), "cSld"), "spTree"), "sp")[0];
        pugi::xml_node ref = pptx::Descendant(pptx::Child(sp, "nvSpPr"), "tags");
        return d.pkg().RelPart(slidePart, pptx::Str(pptx::RelAttr(ref, "id").value()));
    }
    void FailedSave()
    {
        const QString target = dir.file(QStringLiteral("full.pptx"));
        // SaveAs must throw while this object is in scope; the cases that use it check that the
        // failed save leaves the tags as they were.
        testsupport::FileSizeLimit full(64);
        EXPECT_THROW(d.pres->SaveAs(target), vb::VbError);
    }
};

TEST(PptxIndex, KeptTagsReadWhatEachChangeLeft)
{
    const QByteArray replaced = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:tagLst "
                                "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                                "<p:tag name=\"X\" val=\"9\"/></p:tagLst>";
    struct Case {
        const char* change;
        std::function<void(TaggedSlide&)> make;
        // An empty string means an empty list, and "gone" means that reading threw.
        const char* first; // what the kept tags objects read right after the change
        const char* second;
        const char* slide;
    };
    const Case cases[] = {
        {"a tag written through another object",
         [](TaggedSlide& t) { t.first->Tags()->Add(QStringLiteral("a"), QStringLiteral("2")); }, "A=2", "", "S=s"},
        {"a tag deleted through another object",
         [](TaggedSlide& t) { t.first->Tags()->Delete(QStringLiteral("A")); }, "", "", "S=s"},
        {"a tag added through another object",
         [](TaggedSlide& t) { t.first->Tags()->Add(QStringLiteral("B"), QStringLiteral("b")); }, "A=1;B=b", "", "S=s"},
        {"a tag written through the kept object",
         [](TaggedSlide& t) { t.slideTags->Add(QStringLiteral("S"), QStringLiteral("t")); }, "A=1", "", "S=t"},
        {"a shape's tags part made for the first time",
         [](TaggedSlide& t) { t.second->Tags()->Add(QStringLiteral("C"), QStringLiteral("c")); }, "A=1", "C=c", "S=s"},
        {"the tags part replaced in the package",
         [&](TaggedSlide& t) { t.d.pkg().Write(t.FirstTagsPart(), replaced); }, "X=9", "", "S=s"},
        {"the tags part removed from the package",
         [](TaggedSlide& t) { t.d.pkg().Remove(t.FirstTagsPart()); }, "", "", "S=s"},
        {"the slide's relationship to the tags part removed",
         [](TaggedSlide& t) {
             // Only the slide's relationship goes; the box's tags read empty even though the tags
             // part is left in the package.
             pptx::Package& pkg = t.d.pkg();
             pkg.RemoveRel(t.slidePart, pkg.RelIdOf(t.slidePart, t.FirstTagsPart()));
         },
         "", "", "S=s"},
        {"the shape brought to the front",
         [](TaggedSlide& t) { t.first->ZOrder(host::msoBringToFront); }, "A=1", "", "S=s"},
        {"the shape deleted", [](TaggedSlide& t) { t.first->Delete(); }, "gone", "", "S=s"},
        {"the slide duplicated and the copy's tags changed",
         [](TaggedSlide& t) {
             // The copy's tags are changed through the copy's own objects, and none of that may
             // reach the original slide or boxes.
             auto copy = t.slide->Duplicate();
             copy->Shapes()->Item(1)->Tags()->Add(QStringLiteral("A"), QStringLiteral("copy"));
             copy->Shapes()->Item(2)->Tags()->Add(QStringLiteral("C"), QStringLiteral("copy"));
             copy->Tags()->Delete(QStringLiteral("S"));
         },
         "A=1", "", "S=s"},
        {"the slide deleted", [](TaggedSlide& t) { t.slide->Delete(); }, "gone", "gone", "gone"},
        {"a failed save with a preparation's changes",
         [](TaggedSlide& t) {
             // The preparation's changes and the failed save come inside the TemporaryChanges
             // scope; the kept tags must read as before.
             host::TemporaryChanges temporary(*t.d.pres);
             t.first->TextFrame()->TextRange()->SetText(QStringLiteral("blank"));
             t.second->SetVisible(false);
             t.FailedSave();
         },
         "A=1", "", "S=s"},
        {"a failed save after a tagged slide was deleted",
         [](TaggedSlide& t) {
             // A tagged slide is added and deleted before the failed save, so its tags are not in
             // the package when the save fails.
             auto other = t.d.pres->Slides()->Add(2, host::ppLayoutBlank);
             other->Shapes()->AddTextbox(1, 0, 0, 10, 10)->Tags()->Add(QStringLiteral("O"), QStringLiteral("o"));
             other->Delete();
             t.FailedSave();
         },
         "A=1", "", "S=s"},
        {"the presentation closed", [](TaggedSlide& t) { t.d.pres->Close(); }, "gone", "gone", "gone"},
        {"the presentation closed and released",
         [](TaggedSlide& t) {
             t.d.pres->Close();
             // With the test's reference released too, the kept tags objects must still answer
             // "gone".
             t.d.pres.reset();
         },
         "gone", "gone", "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh deck for each case, so that no case sees what another one changed.
        TaggedSlide t;
        c.make(t);
        EXPECT_EQ(TaggedSlide::Read(*t.firstTags), QLatin1String(c.first));
        EXPECT_EQ(TaggedSlide::Read(*t.secondTags), QLatin1String(c.second));
        EXPECT_EQ(TaggedSlide::Read(*t.slideTags), QLatin1String(c.slide));
        // When the kept tags read "gone", the shape they belong to must throw too.
        if (std::string(c.first) == "gone") {
            EXPECT_THROW(t.first->Name(), vb::VbError); // the shape itself is gone too
        } else {
            EXPECT_NO_THROW(t.first->Name());
        }
        // Fresh objects are only checked while the deck is open with exactly one slide, so the
        // duplicate, deleted, closed and released cases skip this; the null check comes first and
        // stops the rest.
        if (t.d.pres && !t.d.pres->Closed() && t.d.pres->SlideList().size() == 1) {
            // Fresh objects read the same.
            EXPECT_EQ(TaggedSlide::Read(*t.slide->Tags()), QLatin1String(c.slide));
            if (std::string(c.first) != "gone") {
                EXPECT_EQ(TaggedSlide::Read(*t.first->Tags()), QLatin1String(c.first));
            }
        }
    }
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
    // Item order runs from back to front, so bringing s1 to the front moves it to the end, where
    // its ZOrderPosition is 3.
    shapes->Item(1)->ZOrder(host::msoBringToFront);
    EXPECT_EQ(QStringLiteral("s2,s3,s1"), names());
    EXPECT_EQ(3, shapes->Item(3)->ZOrderPosition());
    // By now Item(2) is s3, which leaves s2,s1.
    shapes->Item(2)->Delete();
    EXPECT_EQ(QStringLiteral("s2,s1"), names());
    // A new shape goes to the front, so it is added at the end of the order.
    shapes->AddTextbox(1, 0, 0, 10, 10)->SetName(QStringLiteral("s4"));
    EXPECT_EQ(QStringLiteral("s2,s1,s4"), names());
    // After the add there are three shapes, so Item(4) is out of range and throws.
    EXPECT_THROW(shapes->Item(4), vb::VbError);
}

} // namespace
