// Decks written by LibreOffice (layouts with placeholders, a table, a group, a picture, notes, a
// chart, a hidden slide): the host keeps them byte for byte, and what the add-in fills and saves,
// and its off-line copy, LibreOffice reads back with the values in them.
#include "app/AppSupport.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Package.h"
#include "platform/pptx/PackageCheck.h"
#include "platform/pptx/PptxTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <utility>

namespace {

QString Fixture() { return testsupport::FixturePath(QStringLiteral("platform/pptx/fixtures/libreoffice-deck.pptx")); }

using apptest::Outcome;
using apptest::Program;

std::shared_ptr<host::Shape> Named(const std::shared_ptr<host::Presentation>& pres, int slide, const QString& name)
{
    auto shapes = pres->Slides()->Item(slide)->Shapes();
    for (int i = 1; i <= shapes->Count(); ++i)
        if (shapes->Item(i)->Name() == name)
            return shapes->Item(i);
    ADD_FAILURE() << "no shape " << name.toStdString() << " on slide " << slide;
    return nullptr;
}

void Tag(const std::shared_ptr<host::Shape>& shape, std::initializer_list<std::pair<const char*, const char*>> tags)
{
    for (const auto& [key, value] : tags)
        shape->Tags()->Add(QLatin1String(key), QLatin1String(value));
}

TEST(LibreOfficeDecks, RoundTripThroughTheHostByteForByte)
{
    testsupport::TempDir dir;
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(Fixture(), true);
    ASSERT_EQ(pres->Slides()->Count(), 3);
    EXPECT_TRUE(pres->Slides()->Item(3)->SlideShowTransition()->Hidden());
    // Every shape is read as the add-in reads it.
    for (int s = 1; s <= pres->Slides()->Count(); ++s) {
        auto shapes = pres->Slides()->Item(s)->Shapes();
        for (int i = 1; i <= shapes->Count(); ++i) {
            auto shape = shapes->Item(i);
            (void)shape->Type();
            (void)shape->Visible();
            (void)shape->Tags()->Count();
            if (shape->HasTextFrame())
                (void)shape->TextFrame()->TextRange()->Text();
        }
    }
    EXPECT_EQ(Named(pres, 2, QStringLiteral("Badge"))->Type(), host::msoGroup);
    EXPECT_EQ(Named(pres, 2, QStringLiteral("Price table"))->Type(), host::msoTable);
    EXPECT_EQ(Named(pres, 2, QStringLiteral("Photo"))->Type(), host::msoPicture);
    EXPECT_EQ(Named(pres, 2, QStringLiteral("Sales chart"))->OLEFormat()->ProgID(), QStringLiteral("MSGraph.Chart.8"));

    const QString copy = dir.file(QStringLiteral("copy.pptx"));
    pres->SaveCopyAs(copy);
    pres->SetSaved(false);
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    pres->SaveAs(saved);
    app->Quit();

    const auto before = pptx::Package::Load(testsupport::ReadFile(Fixture()), Fixture());
    for (const QString& file : {copy, saved}) {
        const auto after = pptx::Package::Load(testsupport::ReadFile(file), file);
        EXPECT_EQ(before->PartNames(), after->PartNames());
        for (const QString& part : before->PartNames())
            EXPECT_EQ(before->Read(part), after->Read(part)) << part.toStdString();
    }
}

TEST(LibreOfficeDecks, FilledSavedAndOfflineDecksShowTheirValuesInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is installed by scripts/setup.sh";
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is installed by scripts/setup.sh";

    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file(QStringLiteral("prices.txt")), "Item\tPrice\r\nKelbrin lamp\t12.5\r\nOak desk\t40\r\n");
    testsupport::WriteFile(dir.file(QStringLiteral("months.txt")), "Month\tSales\r\nQuintember\t7\r\nSextober\t9\r\n");

    // The LibreOffice deck with links added: a text field, a chart, and a text field on the hidden slide.
    const QString linked = dir.file(QStringLiteral("linked.pptx"));
    const QString ours = dir.file(QStringLiteral("ours.pptx"));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(Fixture(), true);
        pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tPrices\tprices.txt\t-1\t"));
        pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION002"), QStringLiteral("0\tMonths\tmonths.txt\t-1\t"));
        Tag(Named(pres, 1, QStringLiteral("Value box")), {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "001"},
                                                          {"KELBRIN COLUMN COLUMNNAME", "Item"}, {"KELBRIN COLUMN ROW", "1"}});
        Tag(Named(pres, 2, QStringLiteral("Sales chart")), {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", "002"}});
        Tag(Named(pres, 3, QStringLiteral("Hidden box")), {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", "001"},
                                                           {"KELBRIN COLUMN COLUMNNAME", "Item"}, {"KELBRIN COLUMN ROW", "2"}});
        pres->SaveAs(linked);
        // The same deck marked as one of the add-in's: only such a deck gets an off-line copy.
        pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
        pres->SaveAs(ours);
        app->Quit();
    }

    const QString grenlow = QStringLiteral(KG_BIN_DIR "/grenlow");
    const QStringList config{QStringLiteral("--config-dir"), dir.file(QStringLiteral("config"))};
    ASSERT_EQ(Program(grenlow, QStringList{QStringLiteral("register")} + config, 60000).status, 0);
    const QString filled = dir.file(QStringLiteral("filled.pptx"));
    const Outcome open = Program(grenlow, QStringList{QStringLiteral("open"), linked, QStringLiteral("--print"),
                                                  QStringLiteral("--save-as"), filled} + config, 60000);
    ASSERT_EQ(open.status, 0) << open.err.toStdString();
    EXPECT_TRUE(open.out.contains(QStringLiteral("1\tValue box\t2\tKelbrin lamp\n"))) << open.out.toStdString();
    EXPECT_TRUE(open.out.contains(QStringLiteral("3\tHidden box\t2\tOak desk\n"))) << open.out.toStdString();
    const QString offline = dir.file(QStringLiteral("offline.pptx"));
    const Outcome copy = Program(grenlow, QStringList{QStringLiteral("offline"), ours, QStringLiteral("--out"), offline} + config, 120000);
    ASSERT_EQ(copy.status, 0) << copy.err.toStdString();
    // A deck of the add-in saved: the file holds the blanks and the hidden chart of the preparation.
    const QString saved = dir.file(QStringLiteral("saved.pptx"));
    const Outcome save = Program(
        grenlow,
        QStringList{QStringLiteral("open"), ours, QStringLiteral("--print"), QStringLiteral("--save-as"), saved} +
            config,
        60000);
    ASSERT_EQ(save.status, 0) << save.err.toStdString();
    EXPECT_TRUE(save.out.contains(QStringLiteral("1\tValue box\t2\tKelbrin lamp\n"))) << save.out.toStdString();

    // LibreOffice, with a profile of its own, converts both to PDF, and to its own format to show
    // the chart data it read (a chart's labels are drawn, not written as text, in the PDF).
    const QString pdfs = dir.file(QStringLiteral("pdf")), own = dir.file(QStringLiteral("odp"));
    for (const auto& [format, folder] : {std::pair{QStringLiteral("pdf"), pdfs}, std::pair{QStringLiteral("fodp"), own}}) {
        const Outcome convert =
            Program(soffice,
                    {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("lo-profile")),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                     format, QStringLiteral("--outdir"), folder, filled, offline, saved},
                    240000);
        ASSERT_EQ(convert.status, 0) << convert.err.toStdString();
    }
    for (const char* name : {"filled", "offline"}) {
        SCOPED_TRACE(name);
        const QString pdf = pdfs + u'/' + QLatin1String(name) + QStringLiteral(".pdf");
        ASSERT_TRUE(QFile::exists(pdf));
        const Outcome text = Program(pdftotext, {pdf, QStringLiteral("-")}, 60000);
        ASSERT_EQ(text.status, 0) << text.err.toStdString();
        // The filled text field and LibreOffice's own shapes are drawn; the old value is gone.
        for (const char* expected : {"Kelbrin lamp", "Quarterly figures", "old price", "old badge"})
            EXPECT_TRUE(text.out.contains(QLatin1String(expected))) << expected << "\n" << text.out.toStdString();
        EXPECT_FALSE(text.out.contains(QStringLiteral("old value"))) << text.out.toStdString();

        // The chart holds the new data.
        const QString document = QString::fromUtf8(testsupport::ReadFile(own + u'/' + QLatin1String(name) + QStringLiteral(".fodp")));
        ASSERT_FALSE(document.isEmpty());
        for (const char* expected : {"Quintember", "Sextober", "Kelbrin lamp"})
            EXPECT_TRUE(document.contains(QLatin1String(expected))) << expected;
        EXPECT_FALSE(document.contains(QStringLiteral(">Feb<"))) << "the chart kept its old categories";
    }
    const Outcome text = Program(pdftotext, {pdfs + QStringLiteral("/saved.pdf"), QStringLiteral("-")}, 60000);
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    for (const char* expected : {"Quarterly figures", "old price", "old badge"})
        EXPECT_TRUE(text.out.contains(QLatin1String(expected))) << expected << "\n" << text.out.toStdString();
    for (const char* gone : {"Kelbrin lamp", "old value"})
        EXPECT_FALSE(text.out.contains(QLatin1String(gone))) << gone << "\n" << text.out.toStdString();
}

// A deck after what used to leave the saved file at odds with the open deck: a slide deleted while
// others jump to it, linked pictures whose file changed twice (two linked to one file, and their old
// copies shared with a duplicate of the slide), a tag name outside plain ASCII, a chart deleted while
// its datasheet was kept, saved twice. The host and LibreOffice both open the file and show the same
// slides with the newest picture.
TEST(LibreOfficeDecks, DecksSavedAfterDeletesAndChangedPicturesOpenInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is installed by scripts/setup.sh";
    ASSERT_FALSE(pdftoppm.isEmpty() || pdftotext.isEmpty()) << "poppler-utils is installed by scripts/setup.sh";

    testsupport::TempDir dir;
    const QString camera = dir.file(QStringLiteral("camera.png"));
    const auto paint = [&](QRgb colour) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(camera, "PNG"));
    };
    const QRgb last = qRgb(250, 220, 0);
    paint(qRgb(230, 0, 0));
    // Pictures at these places of a 720 by 540 point slide.
    const QRectF places[] = {{40, 140, 280, 280}, {400, 140, 280, 280}};

    const QString path = dir.file(QStringLiteral("changed.pptx"));
    const QStringList words{QStringLiteral("Amberfield"), QStringLiteral("Birchmoor"), QStringLiteral("Cobaltine")};
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
        for (int i = 1; i <= 3; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 400, 40)
                ->TextFrame()->TextRange()->SetText(words[i - 1]);
        for (int from : {0, 2})
            pptxtest::LinkToSlide(pres->Pkg(), pres->SlideList()[size_t(from)]->Part(), pres->SlideList()[1]->Part());
        for (const QRectF& r : places)
            pres->Slides()->Item(1)->Shapes()->AddPicture(camera, true, true, r.x(), r.y(), r.width(), r.height());
        pres->Slides()->Item(1)->Duplicate();
        pres->Tags()->Add(QStringLiteral("straße"), QStringLiteral("v"));
        auto chart = pres->Slides()->Item(4)->Shapes()->AddOLEObject(400, 300, 200, 150, QStringLiteral("MSGraph.Chart.8"));
        auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
        sheet->Cells(2, 2)->SetValue(5.0);
        chart->Delete();
        for (QRgb colour : {qRgb(0, 200, 0), last}) {
            paint(colour);
            pres->UpdateLinks();
        }
        pres->Slides()->Item(3)->Delete(); // the slide the others jump to
        pres->SaveAs(path);
        pres->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(words[0] + QStringLiteral(" again"));
        pres->Save();
        app->Quit();
    }
    // The host: the package holds what the slides use, at most one copy a picture.
    EXPECT_EQ(QStringList(), pptxtest::NewPackageFaults(path));
    {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(path, true, false, false);
        ASSERT_EQ(3, pres->Slides()->Count());
        EXPECT_EQ(QStringLiteral("v"), pres->Tags()->Item(QStringLiteral("straße")));
        const auto package = pptx::Package::Load(testsupport::ReadFile(path), path);
        EXPECT_LE(package->PartNames().filter(QStringLiteral("ppt/media/")).size(), 4);
        app->Quit();
    }

    // LibreOffice: three pages, the texts of the slides kept, and the newest picture in each place.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("lo-profile"));
    const Outcome convert = Program(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                              QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                              dir.path(), path},
                                    240000);
    ASSERT_EQ(convert.status, 0) << convert.err.toStdString();
    const QString pdf = dir.file(QStringLiteral("changed.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << convert.out.toStdString() << convert.err.toStdString();
    const Outcome text = Program(pdftotext, {pdf, QStringLiteral("-")}, 60000);
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_EQ(2, text.out.count(words[0])) << text.out.toStdString();
    EXPECT_EQ(1, text.out.count(words[0] + QStringLiteral(" again"))) << text.out.toStdString();
    EXPECT_EQ(0, text.out.count(words[1])) << text.out.toStdString();
    EXPECT_EQ(1, text.out.count(words[2])) << text.out.toStdString();
    const Outcome pages = Program(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                             dir.file(QStringLiteral("page"))},
                                  60000);
    ASSERT_EQ(pages.status, 0) << pages.err.toStdString();
    ASSERT_EQ(3, QDir(dir.path()).entryList({QStringLiteral("page-*.png")}).size());
    for (int page : {1, 2}) {
        const QImage image(dir.file(QStringLiteral("page-%1.png").arg(page)));
        ASSERT_FALSE(image.isNull());
        for (const QRectF& r : places) {
            const QRgb seen = image.pixel(int(r.center().x() / 720 * image.width()), int(r.center().y() / 540 * image.height()));
            SCOPED_TRACE(QStringLiteral("page %1 at %2: %3").arg(page).arg(r.x()).arg(seen, 8, 16).toStdString());
            EXPECT_LT(std::abs(qRed(seen) - qRed(last)) + std::abs(qGreen(seen) - qGreen(last)) + std::abs(qBlue(seen) - qBlue(last)), 60);
        }
    }
}

} // namespace
