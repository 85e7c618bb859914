// The off-line conversion of a scrolling slide: a deck whose one slide shows a 3-row ticker over
// steps + 2 records of a text file becomes a copy of `steps` slides (the runtime built on the deck,
// CreateOfflinePPT, the copy saved), for several step counts, so that the time per slide made can be
// compared. Beside it, in the same run, LibreOffice's headless round trip of the 2,000-slide copy
// (open it and save it as .pptx again), as the reference for what handling such a copy costs.
#include "platform/pptx/DocumentPages.h"
#include "platform/pptx/Host.h"
#include "platform/vb/ProcessHeap.h"
#include "runtime/clsRuntime.h"
#include "services/AddinSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct NullMeter : grenlow::OfflineMeter {
    void SetStatusText(const QString&) override {}
    std::int32_t Steps() const override { return 0; }
    void SetNewStepValue(std::int32_t v) override { value = v; }
    std::int32_t StepValue() const override { return value; }
    std::int32_t value = 0;
};

QString MakeDeck(const QString& folder, int steps)
{
    QFile data(folder + QStringLiteral("/data.txt"));
    data.open(QIODevice::WriteOnly);
    data.write("Name\r\n");
    for (int i = 1; i <= steps + 2; ++i)
        data.write(QStringLiteral("Record %1\r\n").arg(i).toUtf8());
    data.close();

    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"), QStringLiteral("0\tdata\tdata.txt\t-1\t"));
    auto slide = pres->Slides()->Add(1, host::ppLayoutBlank);
    slide->Tags()->Add(QStringLiteral("KELBRIN SCROLLSTEP1"), QStringLiteral("True\t1\t2000"));
    for (int row = 1; row <= 3; ++row) {
        auto box = slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 20, 40.0 * row, 300, 30);
        box->TextFrame()->TextRange()->SetText(QStringLiteral("-"));
        box->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
        box->Tags()->Add(QStringLiteral("KELBRIN COLUMN TAG"), QStringLiteral("001"));
        box->Tags()->Add(QStringLiteral("KELBRIN COLUMN COLUMNNAME"), QStringLiteral("Name"));
        box->Tags()->Add(QStringLiteral("KELBRIN COLUMN ROW"), QString::number(row));
    }
    const QString path = folder + QStringLiteral("/deck.pptx");
    pres->SaveAs(path);
    pres->Close();
    return path;
}

// Opens the deck, converts it and saves the copy; returns the copy's slide count.
int Convert(const QString& deck, const QString& copy)
{
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(deck, false, false, false);
    auto runtime = std::make_shared<grenlow::clsRuntimeImpl>(std::make_shared<grenlow::AddinSession>());
    runtime->OfflineBuild = true;
    runtime->SetActivePresentation(pres);
    NullMeter meter;
    runtime->CreateOfflinePPT(meter);
    pres->SaveCopyAs(copy);
    const int slides = pres->Slides()->Count();
    pres->Close();
    return slides;
}

void BM_OfflineTicker(benchmark::State& state)
{
    QTemporaryDir dir;
    const int steps = static_cast<int>(state.range(0));
    const QString deck = MakeDeck(dir.path(), steps);
    int slides = 0;
    for (auto _ : state)
        slides = Convert(deck, dir.path() + QStringLiteral("/copy.pptx"));
    if (slides != steps)
        state.SkipWithError("wrong slide count");
    state.counters["slides"] = slides;
    state.counters["per_slide_ms"] = benchmark::Counter(slides, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_OfflineTicker)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibreOfficeRoundTrip(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice is not installed");
        return;
    }
    QTemporaryDir dir;
    const int steps = static_cast<int>(state.range(0));
    const QString copy = dir.path() + QStringLiteral("/copy.pptx");
    Convert(MakeDeck(dir.path(), steps), copy);
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    for (auto _ : state) {
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profile"),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pptx"),
                          QStringLiteral("--outdir"), out, copy});
        if (!p.waitForFinished(1800000) || p.exitCode() != 0 || !QFile::exists(out + QStringLiteral("/copy.pptx")))
            state.SkipWithError("LibreOffice failed");
    }
}
BENCHMARK(BM_LibreOfficeRoundTrip)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    vb::PrepareProcessHeap(); // the heap and document pages grenlow runs with
    pptx::PrepareDocumentPages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
