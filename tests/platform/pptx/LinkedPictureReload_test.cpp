// A linked picture loaded again from a file that changed: the copy it replaces leaves the package
// (part, relationship, content type) unless something else still uses it, so that a picture whose
// file changes keeps one copy however often it is loaded.
#include "PackageCheck.h"
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QFileInfo>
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

// The bytes of the copy a picture shows.
QByteArray CopyOf(pptx::Package& pkg, const std::shared_ptr<host::Shape>& picture)
{
    auto* shape = dynamic_cast<pptx::ShapeImpl*>(picture.get());
    pugi::xml_node blip = pptx::Descendant(shape->Content(), "blip");
    return pkg.Read(pkg.RelPart(shape->Slide()->Part(), QString::fromUtf8(pptx::RelAttr(blip, "embed").value())));
}

// The linked pictures of a presentation, slide by slide.
std::vector<std::shared_ptr<host::Shape>> LinkedPictures(host::Presentation& pres)
{
    std::vector<std::shared_ptr<host::Shape>> out;
    for (int s = 1; s <= pres.Slides()->Count(); ++s)
        for (int i = 1; i <= pres.Slides()->Item(s)->Shapes()->Count(); ++i)
            if (auto shape = pres.Slides()->Item(s)->Shapes()->Item(i); shape->Type() == host::msoLinkedPicture)
                out.push_back(shape);
    return out;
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
    QByteArray Copy(const std::shared_ptr<host::Shape>& picture) { return CopyOf(pkg(), picture); }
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
        // Opened again, every picture that follows the file shows its last bytes.
        Deck again;
        auto reopened = std::dynamic_pointer_cast<pptx::PresentationImpl>(again.app->Presentations()->Open(path, true, false, false));
        EXPECT_EQ(d.pres->Slides()->Count(), reopened->Slides()->Count());
        const auto linked = LinkedPictures(*reopened);
        EXPECT_EQ(pictures.size(), linked.size());
        for (const auto& picture : linked)
            EXPECT_EQ(ImageBytes(0xffffff00u), CopyOf(reopened->Pkg(), picture));
        SavedPackage package(path);
        QStringList media;
        for (const QString& part : package.pkg->PartNames())
            if (part.startsWith(QLatin1String("ppt/media/")))
                media << part;
        EXPECT_EQ(d.Media(), media);
    }
}

// A signage deck whose pictures follow files rewritten again and again: however often they change,
// the saved deck holds one copy a picture and grows no larger.
TEST(LinkedPictureReload, AThousandChangesLeaveOneCopyAPicture)
{
    Deck d;
    const QString other = d.dir.file(QStringLiteral("chart.png"));
    testsupport::WriteFile(other, ImageBytes(0xff000000));
    d.Picture(1, d.file);
    d.Picture(1, other);
    d.pres->Slides()->Item(1)->Duplicate();
    const QString path = d.dir.file(QStringLiteral("signage.pptx"));
    // Written over in place: emptied first, each file would be flushed to the disk on every close.
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(bytes.size(), f.write(bytes));
        ASSERT_TRUE(f.resize(bytes.size()));
    };
    qint64 firstSize = 0;
    for (int change = 1; change <= 1000; ++change) {
        const QRgb colour = qRgb(change % 256, change / 256, 7);
        overwrite(d.file, ImageBytes(colour));
        overwrite(other, ImageBytes(~colour | 0xff000000));
        d.pres->UpdateLinks();
        if (change == 1) {
            d.pres->SaveAs(path);
            firstSize = QFileInfo(path).size();
        }
    }
    const auto pictures = LinkedPictures(*d.pres);
    ASSERT_EQ(4u, pictures.size());
    EXPECT_EQ(4, d.Media().size()) << d.Media().join(u' ').toStdString();
    d.pres->Save();
    EXPECT_EQ(QStringList(), NewPackageFaults(path));
    EXPECT_LT(QFileInfo(path).size(), firstSize + 1024);
    Deck again;
    auto reopened = std::dynamic_pointer_cast<pptx::PresentationImpl>(again.app->Presentations()->Open(path, true, false, false));
    const auto saved = LinkedPictures(*reopened);
    ASSERT_EQ(4u, saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(testsupport::ReadFile(i % 2 == 0 ? d.file : other), CopyOf(reopened->Pkg(), saved[i]));
}

// A file that is no longer a picture the host takes: the picture keeps its copy, and the package
// gains nothing.
TEST(LinkedPictureReload, AFileThatCannotBeLoadedLeavesThePictureAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
    };
    const Case cases[] = {
        {"not a picture", [](const QString& f) { testsupport::WriteFile(f, "key=secret"); }},
        {"gone", [](const QString& f) { QFile::remove(f); }},
        {"larger than a picture may be", [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
             ASSERT_TRUE(file.resize(qint64(33) << 20)); // sparse: no disk written
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deck d;
        auto picture = d.Picture(1, d.file);
        const QStringList media = d.Media();
        const QByteArray shown = d.Copy(picture);
        c.spoil(d.file);
        EXPECT_THROW(picture->LinkFormat()->Update(), vb::VbError);
        d.pres->UpdateLinks(); // which passes over it
        EXPECT_EQ(media, d.Media());
        EXPECT_EQ(shown, d.Copy(picture));
        const QString path = d.dir.file(QStringLiteral("saved.pptx"));
        d.pres->SaveAs(path);
        EXPECT_EQ(QStringList(), NewPackageFaults(path));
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
