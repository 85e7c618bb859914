// A linked picture loaded again from a file that changed: the copy it replaces leaves the package
// (part, relationship, content type) unless something else still uses it, so that a picture whose
// file changes keeps one copy however often it is loaded.
#include "PackageCheck.h"
#include "PptxTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

const QString kSlide1 = QStringLiteral("ppt/slides/slide1.xml");

QByteArray ImageBytes(QRgb colour, const char* format = "PNG")
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Deck {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<pptx::PresentationImpl> pres =
        std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
    QString file = dir.file(QStringLiteral("camera.png"));

    Deck()
    {
        testsupport::WriteFile(file, ImageBytes(0xff0000ff));
        pres->Slides()->Add(1, host::ppLayoutBlank);
    }
    pptx::Package& pkg() { return pres->Pkg(); }
    // A picture linked to `path` that keeps a copy in the package.
    std::shared_ptr<host::Shape> Picture(int slide, const QString& path)
    {
        return pres->Slides()->Item(slide)->Shapes()->AddPicture(path, true, true, 0, 0, 100, 100);
    }
    QStringList Media()
    {
        QStringList out;
        for (const QString& part : pkg().PartNames())
            if (part.startsWith(QLatin1String("ppt/media/")))
                out << part;
        return out;
    }
    // The bytes of the copy a picture shows.
    QByteArray Copy(const std::shared_ptr<host::Shape>& picture)
    {
        auto* shape = dynamic_cast<pptx::ShapeImpl*>(picture.get());
        pugi::xml_node blip = pptx::Descendant(shape->Content(), "blip");
        return pkg().Read(pkg().RelPart(shape->Slide()->Part(), QString::fromUtf8(pptx::RelAttr(blip, "embed").value())));
    }
    void Rewrite(QRgb colour, const char* format = "PNG") { testsupport::WriteFile(file, ImageBytes(colour, format)); }
};

struct Case {
    const char* name;
    std::function<std::vector<std::shared_ptr<host::Shape>>(Deck&)> make; // the pictures that follow the file
    int mediaAfter;                                                          // copies in the package at the end
};

// Each case makes its pictures, then the file changes twice and all links are brought up to date
// after each change.
const Case kCases[] = {
    {"one picture loaded again and again",
     [](Deck& d) { return std::vector{d.Picture(1, d.file)}; }, 1},
    {"two pictures linked to one file",
     [](Deck& d) { return std::vector{d.Picture(1, d.file), d.Picture(1, d.file)}; }, 2},
    {"its old copy shared with a duplicate of the slide",
     [](Deck& d) {
         auto picture = d.Picture(1, d.file);
         d.pres->Slides()->Item(1)->Duplicate();
         return std::vector{picture, d.pres->Slides()->Item(2)->Shapes()->Item(1)};
     },
     2},
    {"its old copy also filling another shape of the slide through the same relationship",
     [](Deck& d) {
         auto picture = d.Picture(1, d.file);
         auto box = d.pres->Slides()->Item(1)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 0, 0, 50, 50);
         auto* impl = dynamic_cast<pptx::ShapeImpl*>(box.get());
         pugi::xml_node spPr = pptx::Child(impl->Content(), "spPr");
         spPr.remove_child(pptx::Child(spPr, "noFill"));
         const char* rid = pptx::RelAttr(pptx::Descendant(dynamic_cast<pptx::ShapeImpl*>(picture.get())->Content(), "blip"), "embed").value();
         spPr.append_child("a:blipFill").append_child("a:blip").append_attribute("r:embed") = rid;
         impl->Changed();
         return std::vector{picture};
     },
     2},
    {"its old copy also used by the slide's layout",
     [](Deck& d) {
         auto picture = d.Picture(1, d.file);
         const QString layout = d.pkg().RelatedParts(kSlide1, QLatin1String(pptx::reltype::SlideLayout)).value(0);
         d.pkg().Relate(layout, QLatin1String(pptx::reltype::Image), d.Media().value(0));
         return std::vector{picture};
     },
     2},
};

TEST(LinkedPictureReload, TheReplacedCopyGoesUnlessSomethingElseUsesIt)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Deck d;
        const std::vector<std::shared_ptr<host::Shape>> pictures = c.make(d);
        for (QRgb colour : {0xff00ff00u, 0xffffff00u}) {
            d.Rewrite(colour);
            d.pres->UpdateLinks();
            for (const auto& picture : pictures)
                EXPECT_EQ(ImageBytes(colour), d.Copy(picture));
        }
        EXPECT_EQ(c.mediaAfter, d.Media().size()) << d.Media().join(u' ').toStdString();
        // What stayed in the package is still used, in the open deck and in the saved one.
        const QString path = d.dir.file(QStringLiteral("saved.pptx"));
        d.pres->SaveAs(path);
        EXPECT_EQ(QStringList(), NewPackageFaults(path));
        Deck again;
        EXPECT_EQ(d.pres->Slides()->Count(), again.app->Presentations()->Open(path, true, false, false)->Slides()->Count());
        SavedPackage package(path);
        QStringList media;
        for (const QString& part : package.pkg->PartNames())
            if (part.startsWith(QLatin1String("ppt/media/")))
                media << part;
        EXPECT_EQ(d.Media(), media);
    }
}

TEST(LinkedPictureReload, AnotherFormatTakesTheTypeOfTheOldCopyAlong)
{
    Deck d;
    auto picture = d.Picture(1, d.file);
    ASSERT_EQ(QStringList{QStringLiteral("ppt/media/image1.png")}, d.Media());
    d.Rewrite(0xff00ff00u, "JPEG");
    picture->LinkFormat()->Update();
    ASSERT_EQ(1, d.Media().size());
    const QString jpeg = d.Media().value(0);
    EXPECT_TRUE(jpeg.endsWith(QLatin1String(".jpeg"))) << jpeg.toStdString();
    EXPECT_EQ(QStringLiteral("image/jpeg"), d.pkg().ContentType(jpeg));
    // No picture of the first format is left, nor its type.
    const QString types = QString::fromUtf8(d.pkg().Read(QStringLiteral("[Content_Types].xml")));
    EXPECT_FALSE(types.contains(QLatin1String("Extension=\"png\""))) << types.toStdString();
    const QString path = d.dir.file(QStringLiteral("saved.pptx"));
    d.pres->SaveAs(path);
    EXPECT_EQ(QStringList(), NewPackageFaults(path));
}

} // namespace
