// Reading a 100,000-row, 10-column table into memory through each kind of connection, then looking
// up every value once; beside it the sqlite3 shell reading the same table to /dev/null.
#include "connections/clsConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// ReadAndLookUp checks RecordCount against Rows, and each iteration counts Rows * Columns =
// 1,000,000 values as processed.
constexpr int Rows = 100000;
constexpr int Columns = 10;

// Owned by the one Fixture object: the temporary folder holding all three files, their paths, and
// the column names c1 to c10.
struct Data {
    QTemporaryDir dir;
    QString text, db, xlsx;
    QStringList names;
};

// Even columns hold text, odd ones numbers, in all three sources alike.
QString Value(int row, int column)
{
    // For example, row 2 column 3 gives "23" (2 * 10 + 3) and row 2 column 4 gives "r2c4", so
    // every cell's value is distinct.
    return column % 2 ? QString::number(row * Columns + column) : QStringLiteral("r%1c%2").arg(row).arg(column);
}

Data& Fixture()
{
    // The lambda runs on the first call only, so the files are written once for all benchmarks;
    // each benchmark calls Fixture before its timed loop, so this cost stays outside the timing.
    static Data* data = [] {
        auto* d = new Data;
        for (int c = 0; c < Columns; ++c)
            d->names << QStringLiteral("c%1").arg(c + 1);

        d->text = d->dir.filePath("table.txt");
        QFile f(d->text);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        // The whole file, a header of names and then tab-separated rows with CRLF ends, is built
        // in one string and written as UTF-8 in a single write.
        QString out = d->names.join(u'\t') + QStringLiteral("\r\n");
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c)
                out += (c ? QStringLiteral("\t") : QString()) + Value(r, c);
            out += QStringLiteral("\r\n");
        }
        f.write(out.toUtf8());
        f.close();

        d->db = d->dir.filePath("table.db");
        {
            // A named connection again, with db and q ending at the closing brace before
            // removeDatabase drops it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
            db.setDatabaseName(d->db);
            if (!db.open())
                std::abort();
            QSqlQuery q(db);
            QStringList defs;
            for (int c = 0; c < Columns; ++c)
                defs << d->names[c] + (c % 2 ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
            q.exec(QStringLiteral("CREATE TABLE t (%1)").arg(defs.join(u',')));
            // One transaction around all 100,000 inserts commits them once, and the prepared
            // statement is reused for every row.
            db.transaction();
            // The ten placeholders match Columns, so changing Columns needs this list changed too.
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?)"));
            for (int r = 0; r < Rows; ++r) {
                for (int c = 0; c < Columns; ++c)
                    q.bindValue(c, c % 2 ? QVariant(r * Columns + c) : QVariant(Value(r, c)));
                q.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));

        d->xlsx = d->dir.filePath("table.xlsx");
        // An external script writes the workbook from the path, row count and column count; a
        // nonzero exit only prints a note, and BM_Xlsx then skips when the file is absent.
        const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                         {QStringLiteral(KG_SOURCE_DIR "/bench/connections/make_table.py"), d->xlsx,
                                          QString::number(Rows), QString::number(Columns)});
        if (rc != 0)
            std::fprintf(stderr, "could not write the workbook (python3-openpyxl): the .xlsx case is skipped\n");
        return d;
    }();
    return *data;
}

void ReadAndLookUp(benchmark::State& state, const QString& tag, bool lookUp = true)
{
    Data& d = Fixture();
    for (auto _ : state) {
        grenlow::clsConnection c;
        // A presentation path inside the fixture folder; the tag strings name bare file names,
        // which resolve against it.
        c.SetActivePresentationName(d.dir.filePath("talk.pptx"));
        c.SetTagString(tag);
        c.OpenConnection();
        c.OpenRecordset();
        // The connection is closed before the lookups, so RecordCount and GetValueDatabase are
        // served from the rows already read into memory.
        c.CloseConnection();
        if (c.RecordCount() != Rows)
            state.SkipWithError("wrong record count");
        qsizetype chars = 0;
        // Rows are counted from 1, and every column is looked up by name; with lookUp false, only
        // the read is timed.
        for (int r = 1; lookUp && r <= Rows; ++r)
            for (const QString& name : d.names)
                chars += c.GetValueDatabase(r, name, grenlow::DisplayType::Value).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

void BM_TextFile(benchmark::State& state) { ReadAndLookUp(state, "0\tTable\ttable.txt\t-1\t"); }
void BM_SQLite(benchmark::State& state) { ReadAndLookUp(state, "1\tTable\tProvider=SQLite;Data Source=table.db\tt\t*\t0\t"); }

void BM_Xlsx(benchmark::State& state)
{
    if (!QFile::exists(Fixture().xlsx)) {
        state.SkipWithError("no workbook");
        return;
    }
    // Rows + 1 = 100001, so A1:J100001 covers the header row plus 100,000 rows over ten columns;
    // state.range(0) is the Arg value, 1 for lookups or 0 for the read only.
    ReadAndLookUp(state, QStringLiteral("2\tTable\ttable.xlsx\tData\t-1\tA1:J%1\t").arg(Rows + 1), state.range(0));
}

// The reads alone (argument 0) show what the lookups add.
void BM_TextFileRead(benchmark::State& state) { ReadAndLookUp(state, "0\tTable\ttable.txt\t-1\t", false); }
void BM_SQLiteRead(benchmark::State& state) { ReadAndLookUp(state, "1\tTable\tProvider=SQLite;Data Source=table.db\tt\t*\t0\t", false); }

// The sqlite3 shell reading the same table to /dev/null: the floor of what a database read costs.
void BM_Sqlite3Shell(benchmark::State& state)
{
    // Fixture() builds the data here, outside the loop; the path is wrapped in single quotes for
    // the shell.
    const QByteArray command = "sqlite3 '" + Fixture().db.toUtf8() + "' 'SELECT * FROM t' > /dev/null";
    for (auto _ : state)
        if (std::system(command.constData()) != 0)
            state.SkipWithError("sqlite3 failed");
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

} // namespace

// Each run is fixed at three iterations instead of the library's adaptive count.
BENCHMARK(BM_TextFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
// The workbook case runs twice, with lookups (Arg 1) and as a read only (Arg 0).
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0);
BENCHMARK(BM_TextFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLiteRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sqlite3Shell)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Created before any benchmark uses QSqlDatabase or QProcess, which expect an application
    // object to exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
