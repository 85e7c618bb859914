// Opens and fills a generated deck of 500 slides with 20 linked text fields a slide, all reading one
// SQLite connection of 200 rows.
#include "model/clsPresentation.h"
#include "platform/pptx/Host.h"
#include "services/AddinSession.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Slides = 500;
constexpr int ShapesPerSlide = 20;
constexpr int Rows = 200;

// Statement results are not checked here; the folder is a fresh temporary one, so no old file is
// removed first.
void MakeDatabase(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE items (name TEXT, price REAL)"));
        db.transaction();
        for (int i = 1; i <= Rows; ++i)
            q.exec(QStringLiteral("INSERT INTO items VALUES ('item %1', %2)").arg(i).arg(i * 0.25));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

// shop.db sits beside big.pptx, as the Data Source in the connection tag names it; the boxes step
// one point per index.
QString MakeDeck(const QString& folder)
{
    MakeDatabase(folder + QStringLiteral("/shop.db"));
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"),
                      QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\titems\t*\t0\t"));
    for (int s = 1; s <= Slides; ++s) {
        auto shapes = pres->Slides()->Add(s, host::ppLayoutBlank)->Shapes();
        for (int i = 0; i < ShapesPerSlide; ++i) {
            auto box = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10 + i, 10 + i, 200, 30);
            box->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
            auto tags = box->Tags();
            tags->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
            tags->Add(QStringLiteral("KELBRIN COLUMN TAG"), QStringLiteral("001"));
            tags->Add(QStringLiteral("KELBRIN COLUMN COLUMNNAME"), i % 2 ? QStringLiteral("price") : QStringLiteral("name"));
            // Rows cycle every 10 slides: slide 10, box 0 gets row 1.
            tags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QString::number((s * ShapesPerSlide + i) % Rows + 1));
        }
    }
    const QString path = folder + QStringLiteral("/big.pptx");
    pres->SaveAs(path);
    return path;
}

// dir is built before the constructor body runs, so the deck goes into it; QTemporaryDir deletes
// the folder when the fixture is destroyed at exit.
struct Fixture {
    Fixture() { path = MakeDeck(dir.path()); }
    QTemporaryDir dir;
    QString path;
};

// A function-local static: the deck is made once, at the first call, and shared by all three
// benchmarks; each one calls it outside its timed loop.
Fixture& Deck()
{
    static Fixture fixture;
    return fixture;
}

// Open the file and bind it: every connection read, every text written (the deck holds blanks).
void BM_OpenAndFill(benchmark::State& state)
{
    const QString path = Deck().path;
    for (auto _ : state) {
        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Open(path, true, false, false);
        auto p = std::make_shared<grenlow::clsPresentation>(std::make_shared<grenlow::AddinSession>());
        // Only this benchmark turns on the progress meter.
        p->ShowProgressMeter = true;
        p->SetActivePresentation(pres);
        // DoNotOptimize keeps the result of the bind in use.
        benchmark::DoNotOptimize(p->Connections()->Count());
    }
}
BENCHMARK(BM_OpenAndFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filling a bound deck again: nothing changes, so nothing is written.
void BM_FillUnchanged(benchmark::State& state)
{
    // Opening and binding happen outside the loop, so only FillValues is timed, on a deck that is
    // already filled.
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(Deck().path, true, false, false);
    auto p = std::make_shared<grenlow::clsPresentation>(std::make_shared<grenlow::AddinSession>());
    p->SetActivePresentation(pres);
    for (auto _ : state)
        p->FillValues(false);
}
BENCHMARK(BM_FillUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3);

// The refresh command: the database read again, then filled.
void BM_FillWithRequery(benchmark::State& state)
{
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(Deck().path, true, false, false);
    auto p = std::make_shared<grenlow::clsPresentation>(std::make_shared<grenlow::AddinSession>());
    p->SetActivePresentation(pres);
    for (auto _ : state)
        p->FillValues(true);
}
BENCHMARK(BM_FillWithRequery)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, so that QApplication runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
