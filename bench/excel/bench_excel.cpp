// Reading a large worksheet: open the package, read the sheet part, display every cell.
#include "platform/excel/NumberFormat.h"
#include "platform/excel/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <string>

#include <sys/resource.h>

namespace {

const char* Rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet "S" with `rows` rows of a text, a number, a percentage and a date.
QString MakeWorkbook(const QString& folder, int rows)
{
    std::string sheet = std::string("<worksheet xmlns=\"") + Main + "\"><sheetData>";
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Item " + n + "</t></is></c>"
                 "<c r=\"B" + n + "\" s=\"1\"><v>" + std::to_string(r * 12.345) + "</v></c>"
                 "<c r=\"C" + n + "\" s=\"2\"><v>0." + n + "</v></c>"
                 "<c r=\"D" + n + "\" s=\"3\"><v>" + std::to_string(38000 + r % 3000) + ".25</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    const std::pair<std::string, std::string> parts[] = {
        {"xl/workbook.xml", std::string("<workbook xmlns=\"") + Main + "\" xmlns:r=\"" + Rels +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"") + Rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"" + Rels + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", std::string("<styleSheet xmlns=\"") + Main + "\"><cellXfs><xf numFmtId=\"0\"/>"
                              "<xf numFmtId=\"4\"/><xf numFmtId=\"10\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    const QString path = folder + "/big.xlsx";
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : parts)
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), 0);
    zip_close(zip);
    return path;
}

// The process's peak resident memory so far, in MB.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A stored range written far wider than the sheet ("A1:XFD600" on 600 rows of four columns) read as
// a connection reads it, beside the same sheet read by its used range. Registered first, so that the
// peak memory counter of the process shows what the wide read needed.
void BM_ReadRangeWiderThanTheSheet(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path(), 600);
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto wb = excel::Workbook::Open(path);
        cells = wb->Range("S", "A1:XFD600").size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ReadRangeWiderThanTheSheet)->Unit(benchmark::kMillisecond);

void BM_ReadUsedRangeReference(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path(), 600);
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto wb = excel::Workbook::Open(path);
        cells = wb->Range("S", "A1:D600").size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ReadUsedRangeReference)->Unit(benchmark::kMillisecond);

void BM_ReadSheet(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = MakeWorkbook(dir.path(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto wb = excel::Workbook::Open(path);
        benchmark::DoNotOptimize(wb->Range("S", "A:D"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_ReadSheet)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_FormatValue(benchmark::State& state)
{
    const QString formats[] = {"General", "#,##0.00", "0.00%", "m/d/yyyy h:mm", "0.00E+00"};
    double v = 1234.5678;
    for (auto _ : state)
        for (const QString& f : formats)
            benchmark::DoNotOptimize(excel::FormatValue(v += 0.25, f));
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatValue);

} // namespace

BENCHMARK_MAIN();
