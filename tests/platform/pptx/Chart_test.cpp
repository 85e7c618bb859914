/*
 * Tests charts added as embedded OLE objects with the chart ProgID. The datasheet, reached through
 * OLEFormat()->Object()->Application()->DataSheet(), is filled by Paste or SetValue and written
 * into the series caches of the chart part on save. Another session that opens the file reads the
 * sheet back from those caches. ChartDeck builds a presentation with one blank slide holding one
 * such chart, and CacheValues and SheetText turn cache points and whole sheets into lists that can
 * be compared. The tests cover the cache layout, round trips that must leave the file
 * byte-identical, caches edited by other programs, duplicated slides, and control characters kept
 * out of both the chart part and its embedded workbook.
 */
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// Gives one entry per pt point, in the order found, as the text written in the file, so numbers
// compare as they were serialised (for example "1.5", not 1.5).
std::vector<QString> CacheValues(pugi::xml_node cache)
{
    std::vector<QString> out;
    for (pugi::xml_node pt : pptx::Children(cache, "pt"))
        out.push_back(QString::fromUtf8(pptx::Child(pt, "v").text().get()));
    return out;
}

// Members are built in declaration order, so app exists before the constructor body uses it. They
// are destroyed in reverse, which releases the shapes and the app before the temporary folder.
struct ChartDeck {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
    std::shared_ptr<host::Shape> chart;
    ChartDeck()
    {
        pres = app->Presentations()->Add(true);
        chart = pres->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddOLEObject(10, 10, 300, 200,
                                                                                   QStringLiteral("MSGraph.Chart.8"));
    }
    // Walks from the shape to the chart's own application on every call instead of keeping the
    // sheet.
    std::shared_ptr<host::DataSheet> Sheet() { return chart->OLEFormat()->Object()->Application()->DataSheet(); }
};

TEST(PptxChart, GraphChartIsAnEmbeddedOleObjectWithTheGraphProgId)
{
    ChartDeck d;
    EXPECT_EQ(host::msoEmbeddedOLEObject, d.chart->Type());
    EXPECT_EQ(QStringLiteral("MSGraph.Chart.8"), d.chart->OLEFormat()->ProgID());
    EXPECT_FALSE(d.chart->HasTextFrame());
    // The blank chart's datasheet as read from its caches.
    auto sheet = d.Sheet();
    // Defaults of a blank chart: row 1 holds series names, column 1 holds category labels (here
    // the text "1"), value cells hold numbers, and the top-left cell is empty.
    EXPECT_EQ(QVariant(QStringLiteral("Series 1")), sheet->Cells(1, 2)->Value());
    EXPECT_EQ(QVariant(QStringLiteral("1")), sheet->Cells(2, 1)->Value());
    EXPECT_EQ(QVariant(2.0), sheet->Cells(3, 2)->Value());
    EXPECT_TRUE(sheet->Cells(1, 1)->Value().isNull());
    // A ProgID other than the chart one, here a workbook one, makes AddOLEObject throw.
    EXPECT_THROW(d.pres->Slides()->Item(1)->Shapes()->AddOLEObject(0, 0, 1, 1, QStringLiteral("Excel.Sheet.8")),
                 vb::VbError);
}

TEST(PptxChart, PastedDatasheetRewritesTheChartCaches)
{
    ChartDeck d;
    auto sheet = d.Sheet();
    // Clearing first removes the default data, so only the pasted block remains.
    sheet->Cells()->ClearContents();
    EXPECT_TRUE(sheet->Cells(1, 2)->Value().isNull());
    // Tabs split columns and CRLF splits rows, giving a 3-row by 4-column block: "1.5" becomes the
    // number 1.5, while x and y stay text.
    sheet->Cells(1, 1)->Paste(QStringLiteral("Month\tSales\tCost\tNote\r\nJan\t1.5\t3\tx\r\nFeb\t2\t4\ty\r\n"));
    // With column 3 (Cost) left out, only Sales and Note become series.
    sheet->Columns(3)->SetInclude(false);
    sheet->Columns(2)->SetNumberFormat(QStringLiteral("0.00"));
    EXPECT_EQ(QVariant(1.5), sheet->Cells(2, 2)->Value());
    EXPECT_EQ(QVariant(QStringLiteral("Jan")), sheet->Cells(2, 1)->Value());
    // An explicit update before the save; the next test shows that a save alone also writes the
    // caches.
    d.chart->OLEFormat()->Object()->Application()->Update();
    const QString path = d.dir.file(QStringLiteral("chart.pptx"));
    d.pres->SaveAs(path);

    SavedPackage saved(path);
    QString chartPart;
    // Finds the chart part through the slide's relationships instead of assuming its name.
    for (const pptx::Rel& r : saved.pkg->Rels(QStringLiteral("ppt/slides/slide1.xml")))
        if (r.type == QLatin1String(pptx::reltype::Chart))
            chartPart = pptx::Package::ResolveTarget(QStringLiteral("ppt/slides/slide1.xml"), r.target);
    std::vector<pugi::xml_node> series = pptx::Descendants(saved.Root(chartPart), "ser");
    ASSERT_EQ(2u, series.size()); // Sales and Note; Cost is excluded
    // Series 0 is Sales: its name cache holds the header, and its category cache holds the first
    // column.
    EXPECT_EQ(std::vector<QString>{"Sales"}, CacheValues(pptx::Descendant(pptx::Child(series[0], "tx"), "strCache")));
    EXPECT_EQ((std::vector<QString>{"Jan", "Feb"}),
              CacheValues(pptx::Descendant(pptx::Child(series[0], "cat"), "strCache")));
    pugi::xml_node values = pptx::Descendant(pptx::Child(series[0], "val"), "numCache");
    EXPECT_EQ((std::vector<QString>{"1.5", "2"}), CacheValues(values));
    // The column's number format becomes the cache's formatCode, and ptCount counts both data
    // rows.
    EXPECT_STREQ("0.00", pptx::Child(values, "formatCode").text().get());
    EXPECT_STREQ("2", pptx::Child(values, "ptCount").attribute("val").value());
    // Note keeps a formula over column D, rows 2 to 3, but caches no numbers because x and y are
    // text.
    EXPECT_STREQ("Sheet1!$D$2:$D$3", pptx::Descendant(pptx::Child(series[1], "val"), "f").text().get());
    EXPECT_TRUE(CacheValues(pptx::Descendant(pptx::Child(series[1], "val"), "numCache")).empty()); // text only
    // Other programs resolve the chart reference only when its prefix is declared in scope.
    pugi::xml_node ref = pptx::Descendant(saved.Root(QStringLiteral("ppt/slides/slide1.xml")), "chart");
    bool declared = false;
    // Checks the chart reference element and each of its ancestors for an xmlns:c declaration.
    for (pugi::xml_node n = ref; n && !declared; n = n.parent())
        declared = bool(n.attribute("xmlns:c"));
    EXPECT_TRUE(declared);

    // Read back by another session: the datasheet comes from the caches.
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, true);
    auto again = pres->Slides()->Item(1)->Shapes()->Item(1)->OLEFormat()->Object()->Application()->DataSheet();
    EXPECT_EQ(QVariant(QStringLiteral("Sales")), again->Cells(1, 2)->Value());
    EXPECT_EQ(QVariant(2.0), again->Cells(3, 2)->Value());
    EXPECT_EQ(QVariant(QStringLiteral("Feb")), again->Cells(3, 1)->Value());
}

TEST(PptxChart, DatasheetWrittenWithoutUpdateReachesTheFileOnSave)
{
    ChartDeck d;
    d.Sheet()->Cells()->ClearContents();
    // LF row ends and an empty first cell paste as well: a header row ("", A) and one data row (x,
    // 7).
    d.Sheet()->Cells(1, 1)->Paste(QStringLiteral("\tA\nx\t7\n"));
    const QString path = d.dir.file(QStringLiteral("c.pptx"));
    d.pres->SaveAs(path);
    SavedPackage saved(path);
    // chart1.xml is the name the first chart gets; with no Update call, 7 still reaches its value
    // cache.
    pugi::xml_node ser = pptx::Descendant(saved.Root(QStringLiteral("ppt/charts/chart1.xml")), "ser");
    EXPECT_EQ(std::vector<QString>{"7"}, CacheValues(pptx::Descendant(pptx::Child(ser, "val"), "numCache")));
}

// The whole datasheet as the chart filling compares it, with each column's settings.
QStringList SheetText(const std::shared_ptr<host::DataSheet>& sheet, int rows, int columns)
{
    // Each cell becomes type:value or <null>, so a value that reads back with another type (int
    // instead of double, or text instead of a number) shows as a difference.
    QStringList out;
    for (int r = 1; r <= rows; ++r) {
        QStringList line;
        for (int c = 1; c <= columns; ++c) {
            const QVariant v = sheet->Cells(r, c)->Value();
            line << (v.isNull() ? QStringLiteral("<null>") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
        }
        out << line.join(QLatin1Char('\t'));
    }
    // Column settings follow the cells, so a lost Include or NumberFormat also breaks equality.
    for (int c = 1; c <= columns; ++c)
        out << QStringLiteral("col %1 include %2 format %3")
                   .arg(c)
                   .arg(sheet->Columns(c)->Include())
                   .arg(sheet->Columns(c)->NumberFormat());
    return out;
}

std::shared_ptr<host::DataSheet> SheetOf(const std::shared_ptr<host::Presentation>& pres)
{
    return pres->Slides()->Item(1)->Shapes()->Item(1)->OLEFormat()->Object()->Application()->DataSheet();
}

// Neither the top-left cell, nor a column left out of the chart, nor a text in a value column has
// a place in the chart's caches; an unchanged chart must still read the same after a reopen, or the
// chart filling rewrites it every time.
TEST(PptxChart, DatasheetReadsTheSameAfterSaveAndReopen)
{
    ChartDeck d;
    auto sheet = d.Sheet();
    sheet->Cells()->ClearContents();
    // Feb leaves its Note cell empty, so row 3 ends with an empty cell.
    sheet->Cells(1, 1)->Paste(QStringLiteral("Month\tSales\tCost\tNote\r\nJan\t1.5\t3\tx\r\nFeb\t0.1\t4\t\r\n"));
    sheet->Columns(3)->SetInclude(false);
    sheet->Columns(2)->SetNumberFormat(QStringLiteral("0.00"));
    // Because SheetText compares type names, this integer 7 must already read as the double 7.0
    // before the save, as it does after the reopen.
    sheet->Cells(3, 3)->SetValue(QVariant(7)); // a whole number given as an integer is a number
    // Four rows and five columns also take in one empty row and one empty column beyond the pasted
    // 3 by 4 block.
    const QStringList before = SheetText(sheet, 4, 5);
    const QString path = d.dir.file(QStringLiteral("keep.pptx"));
    d.pres->SaveAs(path);

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(path, false, false, true);
    EXPECT_EQ(before, SheetText(SheetOf(pres), 4, 5));
    EXPECT_EQ(QVariant(7.0), SheetOf(pres)->Cells(3, 3)->Value());
    // Reading changes nothing, and a second save keeps it all.
    EXPECT_TRUE(pres->Saved());
    const QString again = d.dir.file(QStringLiteral("again.pptx"));
    pres->SaveCopyAs(again);
    // Identical bytes show that the reopened chart is written back exactly as it was read.
    EXPECT_EQ(FileBytes(path), FileBytes(again));
}

TEST(PptxChart, SeriesRewrittenByAnotherProgramAreReadFromTheCaches)
{
    ChartDeck d;
    d.Sheet()->Cells()->ClearContents();
    d.Sheet()->Cells(1, 1)->Paste(QStringLiteral("Month\tSales\r\nJan\t1\r\n"));
    const QString path = d.dir.file(QStringLiteral("kept.pptx"));
    d.pres->SaveAs(path);

    // Another program changes a value in the cache and leaves the rest of the part alone.
    auto pkg = pptx::Package::Load(FileBytes(path), path);
    QByteArray chart = pkg->Read(QStringLiteral("ppt/charts/chart1.xml"));
    // Makes sure the replace below hits the cached Sales value for Jan.
    ASSERT_TRUE(chart.contains("<c:v>1</c:v>"));
    chart.replace("<c:v>1</c:v>", "<c:v>42</c:v>");
    pkg->Write(QStringLiteral("ppt/charts/chart1.xml"), chart);
    const QString edited = d.dir.file(QStringLiteral("edited.pptx"));
    testsupport::WriteFile(edited, pkg->Save());

    auto app = pptx::ApplicationImpl::Create();
    auto sheet = SheetOf(app->Presentations()->Open(edited, false, false, true));
    EXPECT_EQ(QVariant(42.0), sheet->Cells(2, 2)->Value());
    EXPECT_EQ(QVariant(QStringLiteral("Jan")), sheet->Cells(2, 1)->Value());
    // Cell (1, 1) held Month, which the caches have no place for; once the caches no longer match
    // what was saved, it reads as empty.
    EXPECT_TRUE(sheet->Cells(1, 1)->Value().isNull()); // the kept copy no longer counts
}

TEST(PptxChart, DuplicatedSlideGetsItsOwnChart)
{
    ChartDeck d;
    // The copy must get its own chart: setting 99 on it leaves the original's default 1.0
    // unchanged.
    auto copy = d.pres->Slides()->Item(1)->Duplicate();
    auto copySheet = copy->Shapes()->Item(1)->OLEFormat()->Object()->Application()->DataSheet();
    copySheet->Cells(2, 2)->SetValue(99.0);
    EXPECT_EQ(QVariant(1.0), d.Sheet()->Cells(2, 2)->Value());
    EXPECT_EQ(QVariant(99.0), copySheet->Cells(2, 2)->Value());
}

} // namespace

// Values with characters XML forbids reach neither the chart part nor its embedded workbook, which
// other programs would then refuse to read.
TEST(PptxChart, ForbiddenCharactersReachNoPartOfTheChart)
{
    TempDir dir;
    const QString first = dir.file(QStringLiteral("first.pptx"));
    {
        ChartDeck d;
        // No ClearContents here: the paste lands over the default data.
        d.Sheet()->Cells(1, 1)->Paste(QStringLiteral("\tA\nx\t7\n"));
        d.pres->SaveAs(first);
    }
    // The chart gets an embedded workbook, as charts made by office programs have.
    const QString second = dir.file(QStringLiteral("second.pptx"));
    {
        auto pkg = pptx::Package::Load(FileBytes(first), first);
        const QString chart = QStringLiteral("ppt/charts/chart1.xml");
        ASSERT_TRUE(pkg->Has(chart));
        // Writes a zip holding only x.txt as the embedded workbook and links it from the chart
        // part with a package relationship.
        pkg->Write(QStringLiteral("ppt/embeddings/book1.xlsx"), pptx::Package::Zip({{QStringLiteral("x.txt"), "x"}}),
                   QLatin1String(pptx::ctype::Xlsx));
        pkg->AddRel(chart, QLatin1String(pptx::reltype::Package), QStringLiteral("../embeddings/book1.xlsx"));
        testsupport::WriteFile(second, pkg->Save());
    }
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(second, false, false, false);
    // Control characters 0x01, 0x02 and 0x1F sit inside Sales, Jan and Feb. The "b" is a separate
    // literal because a hex escape would otherwise absorb it as a digit.
    SheetOf(pres)->Cells(1, 1)->Paste(QStringLiteral("\tSa\x01les\nJa\x02n\t7\nFe\x1F" "b\t8\n"));
    const QString third = dir.file(QStringLiteral("third.pptx"));
    pres->SaveAs(third);
    pres->Close();

    SavedPackage saved(third);
    const QByteArray chartXml = saved.pkg->Read(QStringLiteral("ppt/charts/chart1.xml"));
    EXPECT_TRUE(chartXml.contains("Sales"));
    // Reading sheet1.xml expects the save to have rebuilt the embedded workbook from the
    // datasheet, since the zip written above held only x.txt.
    const auto book = pptx::Package::Load(saved.pkg->Read(QStringLiteral("ppt/embeddings/book1.xlsx")), QStringLiteral("book1.xlsx"));
    const QByteArray sheetXml = book->Read(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheetXml.contains("Jan")) << sheetXml.toStdString();
    EXPECT_TRUE(sheetXml.contains("Feb")) << sheetXml.toStdString();
    // Checks every control character below 0x20 except tab, LF and CR, both as a raw byte and as a
    // decimal character reference.
    for (const QByteArray& bytes : {chartXml, sheetXml})
        for (char c = 1; c < 0x20; ++c)
            if (c != '\t' && c != '\n' && c != '\r') {
                EXPECT_FALSE(bytes.contains(c) || bytes.contains("&#" + QByteArray::number(int(c)) + ';')) << int(c);
            }
}
