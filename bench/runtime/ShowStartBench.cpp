// Show start on a deck of many slides with 20 linked text fields each (one text file of 200 rows,
// every slide scrolling its connection): the runtime built from the tags and its timers started,
// as the add-in does at show begin. Beside it, in the same run, the open of the same deck, as the
// reference: the show start is read as a ratio of the open.
#include "platform/pptx/Host.h"
#include "runtime/clsRuntime.h"
#include "services/AddinSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ShapesPerSlide = 20;
constexpr int Rows = 200;

// One deck per slide count, made once for the run.
QString Deck(int slides)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/deck%1.pptx").arg(slides);
    if (QFile::exists(path))
        return path;
    QByteArray rows("Name\r\n");
    for (int i = 1; i <= Rows; ++i)
        rows += "Record " + QByteArray::number(i) + "\r\n";
    QFile data(dir.path() + QStringLiteral("/data.txt"));
    if (!data.open(QIODevice::WriteOnly) || data.write(rows) != rows.size())
        return QString();
    data.close();
    const auto app = pptx::ApplicationImpl::Create();
    const auto pres = app->Presentations()->Add(false);
    const auto presTags = pres->Tags();
    presTags->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    presTags->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tdata\tdata.txt\t-1\t"));
    for (int s = 1; s <= slides; ++s) {
        auto slide = pres->Slides()->Add(s, host::ppLayoutBlank);
        slide->Tags()->Add(QStringLiteral("KELBRIN SCROLLSTEP1"), QStringLiteral("True\t1\t2000"));
        for (int i = 0; i < ShapesPerSlide; ++i) {
            auto box = slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10 + i * 20, 10 + i * 20, 200, 30);
            box->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
            auto tags = box->Tags();
            tags->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
            tags->Add(QStringLiteral("KELBRIN COLUMN TAG"), QStringLiteral("001"));
            tags->Add(QStringLiteral("KELBRIN COLUMN COLUMNNAME"), QStringLiteral("Name"));
            tags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QString::number((s * ShapesPerSlide + i) % Rows + 1));
        }
    }
    pres->SaveAs(path);
    app->Quit();
    return path;
}

// The deck of the benchmark's slide count; empty (and the benchmark skipped) when it cannot be made.
QString DeckFor(benchmark::State& state)
{
    const QString deck = Deck(static_cast<int>(state.range(0)));
    if (deck.isEmpty())
        state.SkipWithError("the data file cannot be written");
    return deck;
}

void BM_OpenDeck(benchmark::State& state)
{
    const QString deck = DeckFor(state);
    if (deck.isEmpty())
        return;
    for (auto _ : state) {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(deck, false, false, false);
        state.PauseTiming();
        pres->Close();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDeck)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_ShowStart(benchmark::State& state)
{
    const QString deck = DeckFor(state);
    if (deck.isEmpty())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(deck, false, false, false);
        const auto window = pres->SlideShowSettings()->Run();
        state.ResumeTiming();
        auto runtime = std::make_shared<grenlow::clsRuntimeImpl>(std::make_shared<grenlow::AddinSession>());
        runtime->SetActivePresentation(pres);
        runtime->StartTimers();
        state.PauseTiming();
        if (runtime->ShapesInfo().size() != static_cast<std::size_t>(state.range(0)) + 1)
            state.SkipWithError("wrong slide count");
        runtime.reset();
        window->View()->Exit();
        pres->Close();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowStart)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

} // namespace
