// Reading the same workbook as .xls and as .xlsx: LibreOffice's files of the reader tests, whose
// "Strings" sheet holds 600 rows of shared strings and "Formats" numbers under many formats. The
// .xlsx figures are the reference for the .xls ones in the same run.
#include "platform/excel/Workbook.h"

#include <benchmark/benchmark.h>

namespace {

void ReadWhole(benchmark::State& state, const char* file)
{
    const QString path = QStringLiteral(KG_SOURCE_DIR "/tests/platform/excel/") + QLatin1String(file);
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto wb = excel::Workbook::Open(path);
        for (const char* sheet : {"Formats", "Strings"}) {
            const auto range = wb->Range(QLatin1String(sheet), QStringLiteral("A:E"));
            cells += range.size();
            benchmark::DoNotOptimize(range);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(cells));
}

void BM_ReadXls(benchmark::State& state) { ReadWhole(state, "formats.xls"); }
void BM_ReadXlsxReference(benchmark::State& state) { ReadWhole(state, "formats.xlsx"); }
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsxReference)->Unit(benchmark::kMillisecond);

} // namespace
