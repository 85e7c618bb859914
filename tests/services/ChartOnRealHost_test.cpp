// The chart filling against the host over a real package: a chart's datasheet read back after a
// fill compares equal to the data, under a decimal-point and a decimal-comma locale.
#include "services/modGraph.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/vb/Regional.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

namespace {
class Table : public GraphDataSource {
public:
    QStringList Columns() override { return {QString(), "Month", "Sales"}; }
    double ColumnCount() override { return 2; }
    double records = 2;
    double RecordCount() override { return records; }
    QString Value(double row, const QString& column) override
    {
        const QString sales = row == 1 ? QStringLiteral("1") + vb::Regional::DecimalSeparator() + "5" : QStringLiteral("2");
        return column == "Month" ? (row == 1 ? QStringLiteral("Jan") : QStringLiteral("Feb")) : sales;
    }
};
} // namespace

TEST(FillGraphDatasheetOnRealHost, RefillOfUnchangedDataLeavesTheChartAlone)
{
    for (const char* locale : {"en_US", "de_DE"}) {
        vb::ScopedLocale regional(locale);
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Add(false);
        auto slide = pres->Slides()->Add(1, host::ppLayoutBlank);
        auto chart = slide->Shapes()->AddOLEObject(10, 10, 300, 200, "MSGraph.Chart.8");
        Table data;
        FillGraphDatasheet(chart, data);
        auto sheet = chart->OLEFormat()->Object()->Application()->DataSheet();
        EXPECT_EQ(sheet->Cells(2, 2)->Value().toDouble(), 1.5) << locale;
        EXPECT_EQ(CurrentDatasheetText(*sheet, 3, 2), "Month\tSales\r\nJan\t1.5\r\nFeb\t2\r\n") << locale;

        // A cell right of the data is not compared and would be cleared by a rewrite.
        sheet->Cells(1, 4)->SetValue(QStringLiteral("note"));
        FillGraphDatasheet(chart, data);
        EXPECT_EQ(sheet->Cells(1, 4)->Value().toString(), "note") << locale;

        // A rewrite empties the rows of records that are gone and leaves the cells right of the data.
        sheet->Cells(5, 4)->SetValue(QStringLiteral("below"));
        data.records = 1;
        FillGraphDatasheet(chart, data);
        EXPECT_EQ(CurrentDatasheetText(*sheet, 3, 2), "Month\tSales\r\nJan\t1.5\r\n\t\r\n") << locale;
        EXPECT_EQ(sheet->Cells(1, 4)->Value().toString(), "note") << locale;
        EXPECT_EQ(sheet->Cells(5, 4)->Value().toString(), "below") << locale;
        FillGraphDatasheetRow(chart, data, 1);
        EXPECT_EQ(sheet->Cells(1, 4)->Value().toString(), "note") << locale;
        app->Quit();
    }
}
