/*
 * Checks how a chart's datasheet is filled from a data source, against fake host objects. Table
 * stands in for a connection, with an empty first column name before the field names, records of
 * texts looked up by 1-based row and field name, a read counter and a HasData switch. SheetOf
 * reaches the sheet through the fake shape's OLE chain. The tests cover locale-independent cell
 * text, writing only the data's cells while keeping column settings and user cells, skipping a
 * rewrite when nothing changed, and passing errors through.
 */
#include "services/modGraph.h"
#include "platform/vb/Regional.h"

#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

namespace {
// A connection as the chart filling sees it: field names and records of texts.
class Table : public GraphDataSource {
public:
    Table(QStringList names, std::vector<QStringList> rows) : names_(std::move(names)), rows_(std::move(rows)) {}
    // The empty first entry matches the sheet's corner cell, and ColumnCount leaves it out.
    QStringList Columns() override { return QStringList{QString()} + names_; }
    double ColumnCount() override { return names_.size(); }
    double RecordCount() override { return double(rows_.size()); }
    QString Value(double row, const QString& column) override
    {
        ++reads;
        const int r = int(row);
        // Rows outside 1..count read as empty text instead of failing.
        if (r < 1 || r > int(rows_.size()))
            return QString();
        // An unknown column name gives index -1, which value() turns into empty text.
        return rows_[r - 1].value(names_.indexOf(column));
    }
    bool HasData() override { return hasData; }
    int reads = 0;
    bool hasData = true;

private:
    QStringList names_;
    std::vector<QStringList> rows_;
};

std::shared_ptr<fake::DataSheet> SheetOf(const std::shared_ptr<fake::Shape>& chart)
{
    return chart->ole->chart->app->sheet;
}
} // namespace

TEST(DatasheetText, NumbersDatesAndTexts)
{
    vb::ScopedLocale german("de_DE");
    struct Case { const char* value; const char* text; };
    // Under de_DE, comma decimals become points, and a date with a time is rewritten month-first
    // with dashes.
    const Case cases[] = {
        {"1,5", "1.5"},
        {"2", "2"},
        {"-0,25", "-0.25"},
        {"03.01.2004 14:05:00", "01-03-2004 14:05:00"},
        {"14:05", "14:05"},          // a time without a date (year 1899) stays as it is
        {"Jan", "Jan"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatasheetValueText(c.value), QString(c.text)) << c.value;
}

TEST(DatasheetText, HeaderAndRecordLines)
{
    vb::ScopedLocale german("de_DE");
    Table sales({"Month", "Sales"}, {{"Jan", "1,5"}, {"Feb", "2"}});
    EXPECT_EQ(DatasheetText(sales, 1, 2), "Month\tSales\r\nJan\t1.5\r\nFeb\t2\r\n");
    Table empty({"Month", "Sales"}, {});
    // With no records only the header line remains.
    EXPECT_EQ(DatasheetText(empty, 1, 0), "Month\tSales\r\n");
}

TEST(FillGraphDatasheet, WritesKeepsSettingsAndUpdates)
{
    vb::ScopedLocale german("de_DE");
    auto chart = fake::Ole("MSGraph.Chart.8");
    chart->visible = false;
    auto sheet = SheetOf(chart);
    sheet->Set(1, 1, "old");
    sheet->Set(7, 1, "left over");
    sheet->Set(1, 3, "mine"); // right of the data: the user's
    sheet->Columns(1)->SetInclude(false);
    sheet->Columns(1)->SetNumberFormat("0.0");
    sheet->Columns(2)->SetNumberFormat(";;");
    // Reset after setup, so the count shows only writes made by the fill.
    sheet->columns[2]->formatWrites = 0;

    Table sales({"Month", "Sales"}, {{"Jan", "1,5"}, {"Feb", "2"}});
    FillGraphDatasheet(chart, sales);

    EXPECT_TRUE(chart->visible);
    // The stale row 7 is emptied cell by cell rather than by clearing the sheet.
    EXPECT_EQ(sheet->clears, 0); // never the whole sheet
    EXPECT_EQ(CurrentDatasheetText(*sheet, 3, 2), "Month\tSales\r\nJan\t1.5\r\nFeb\t2\r\n");
    EXPECT_FALSE(sheet->Cells(7, 1)->Value().isValid());
    EXPECT_EQ(sheet->Cells(1, 3)->Value().toString(), "mine");
    EXPECT_FALSE(sheet->Columns(1)->Include());
    EXPECT_EQ(sheet->Columns(1)->NumberFormat(), "0.0");
    EXPECT_EQ(sheet->columns[2]->formatWrites, 0);  // ";;" is not set back
    EXPECT_EQ(chart->ole->chart->app->updates, 1);
}

TEST(FillGraphDatasheet, UnchangedChartIsLeftAlone)
{
    for (const char* locale : {"en_US", "de_DE"}) {
        vb::ScopedLocale regional(locale);
        auto chart = fake::Ole("MSGraph.Chart.8");
        auto sheet = SheetOf(chart);
        Table sales({"Month", "Sales"}, {{"Jan", vb::Regional::DecimalSeparator() == "," ? "1,5" : "1.5"}, {"Feb", "2"}});
        FillGraphDatasheet(chart, sales);
        ASSERT_EQ(sheet->pastes, 1) << locale;
        FillGraphDatasheet(chart, sales);
        EXPECT_EQ(sheet->pastes, 1) << locale;   // non-integral numbers compare equal too
        EXPECT_EQ(chart->ole->chart->app->updates, 1) << locale;

        // Extra columns to the right are not compared; an extra row below is.
        sheet->Set(1, 3, "extra");
        FillGraphDatasheet(chart, sales);
        EXPECT_EQ(sheet->pastes, 1) << locale;
        // A value in row 4, just below the two records, makes the sheet differ, so it is pasted
        // again.
        sheet->Set(4, 1, "extra");
        FillGraphDatasheet(chart, sales);
        EXPECT_EQ(sheet->pastes, 2) << locale;
    }
}

TEST(FillGraphDatasheet, OtherShapesAreNoFailure)
{
    Table sales({"Month"}, {{"Jan"}});
    // Neither a non-chart OLE shape nor a text box is filled or made visible, and the source is
    // never read.
    for (const auto& shape : {fake::Ole("Excel.Sheet.8"), fake::TextBox()}) {
        shape->visible = false;
        EXPECT_NO_THROW(FillGraphDatasheet(shape, sales));
        EXPECT_NO_THROW(FillGraphDatasheetRow(shape, sales, 1));
        EXPECT_FALSE(shape->visible);
    }
    EXPECT_EQ(sales.reads, 0);
}

TEST(FillGraphDatasheetRow, WritesOneRecordAlwaysAndQuits)
{
    auto chart = fake::Ole("MSGraph.Chart.8");
    auto sheet = SheetOf(chart);
    sheet->Columns(2)->SetInclude(false);
    sheet->Columns(2)->SetNumberFormat("0%");
    Table sales({"Month", "Sales"}, {{"Jan", "1"}, {"Feb", "2"}, {"Mar", "3"}});
    // Record 3 lands in the first data row and the row below is emptied. Each call pastes again
    // even when nothing changed, and tells the chart server to update and quit.
    FillGraphDatasheetRow(chart, sales, 3);
    EXPECT_EQ(CurrentDatasheetText(*sheet, 3, 2), "Month\tSales\r\nMar\t3\r\n\t\r\n");
    FillGraphDatasheetRow(chart, sales, 3);
    EXPECT_EQ(sheet->pastes, 2);
    EXPECT_FALSE(sheet->Columns(2)->Include());
    EXPECT_EQ(chart->ole->chart->app->updates, 2);
    EXPECT_EQ(chart->ole->chart->app->quits, 2);
}

TEST(FillGraphDatasheet, FailuresReachTheCallerUnchanged)
{
    auto chart = fake::Ole("MSGraph.Chart.8");
    // Without a chart object the fake raises error 5 from its own source, and the fill lets it
    // through as it is.
    chart->ole->chart = nullptr;  // the chart server cannot be reached
    Table sales({"Month"}, {{"Jan"}});
    try {
        FillGraphDatasheet(chart, sales);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 5);
        EXPECT_EQ(e.Source(), "fake host");
    }

    // No shape at all is an error for the caller, not a crash.
    for (const auto& fill : std::initializer_list<std::function<void()>>{
             [&] { FillGraphDatasheet(nullptr, sales); }, [&] { FillGraphDatasheetRow(nullptr, sales, 1); }}) {
        try {
            fill();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::ObjectRequired);
        }
    }
    // No failure path reads the source.
    EXPECT_EQ(sales.reads, 0);
}

TEST(DatasheetText, TabsAndLineBreaksStayInsideTheirCell)
{
    Table odd({"Mon\tth", "Sa\r\nles"}, {{"Jan\tFeb", "x\ny"}, {"Mar\r", "3"}});
    // Each tab or line-break character inside a value becomes one blank, so a CRLF gives two.
    EXPECT_EQ(DatasheetText(odd, 1, 2), "Mon th\tSa  les\r\nJan Feb\tx y\r\nMar \t3\r\n");
}

TEST(FillGraphDatasheet, ASourceThatWasNeverReadLeavesTheChartAsItWas)
{
    for (const bool oneRow : {false, true}) {
        auto chart = fake::Ole("MSGraph.Chart.8");
        auto sheet = SheetOf(chart);
        sheet->Set(1, 1, "Month");
        sheet->Set(2, 1, "Jan");
        Table unread({}, {});
        // With HasData false both fills stop before touching the sheet, and the old cells stay.
        unread.hasData = false;
        if (oneRow)
            FillGraphDatasheetRow(chart, unread, 1);
        else
            FillGraphDatasheet(chart, unread);
        EXPECT_EQ(sheet->clears, 0);
        EXPECT_EQ(sheet->pastes, 0);
        EXPECT_EQ(sheet->Cells(2, 1)->Value(), QVariant("Jan"));
    }
}
