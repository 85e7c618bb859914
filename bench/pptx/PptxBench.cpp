// Opens a generated 500-slide deck with 20 shapes a slide, changes one text on every slide and
// saves it.
#include "platform/pptx/Host.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every box gets its own text, such as "Shape 3 of slide 7", and only a TYPE tag; the deck has no
// connection tag.
QString MakeDeck(const QString& folder, int slides, int shapesPerSlide)
{
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    for (int s = 1; s <= slides; ++s) {
        auto shapes = pres->Slides()->Add(s, host::ppLayoutBlank)->Shapes();
        for (int i = 0; i < shapesPerSlide; ++i) {
            auto box = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10 + i, 10 + i, 200, 30);
            box->TextFrame()->TextRange()->SetText(QStringLiteral("Shape %1 of slide %2").arg(i + 1).arg(s));
            box->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
        }
    }
    const QString path = folder + QStringLiteral("/big.pptx");
    pres->SaveAs(path);
    return path;
}

void BM_OpenChangeSave(benchmark::State& state)
{
    // The deck is made before the loop and saved over in place, so every iteration after the first
    // opens the previous iteration's save.
    QTemporaryDir dir;
    const QString path = MakeDeck(dir.path(), 500, 20);
    for (auto _ : state) {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(path, false, false, false);
        auto slides = pres->Slides();
        // Slides and shapes are indexed from 1; only the first shape of each slide is changed.
        for (int s = 1; s <= slides->Count(); ++s)
            slides->Item(s)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("value %1").arg(s));
        pres->Save();
        pres->Close();
    }
}
BENCHMARK(BM_OpenChangeSave)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = MakeDeck(dir.path(), 500, 20);
    // Each iteration uses a fresh application, and the presentation is never closed explicitly.
    for (auto _ : state) {
        auto app = pptx::ApplicationImpl::Create();
        benchmark::DoNotOptimize(app->Presentations()->Open(path, true, false, false)->Slides()->Count());
    }
}
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, so that the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
