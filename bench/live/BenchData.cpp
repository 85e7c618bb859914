// Makes the decks and tables of the side-by-side bench command (grenlow-bench-read reads the tables).
//   grenlow-bench-data deck SLIDES FILE.pptx   a deck of SLIDES slides with 20 linked text fields
//                                               each, on the 200-row table "items" of shop.db next to it
//   grenlow-bench-data table DIR               DIR/table.txt and DIR/table.db: 100,000 rows of 10 columns
#include "platform/pptx/Host.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Every ROW tag below is (slide * ShapesPerSlide + index) % DeckRows + 1, so rows cycle every 10
// slides: slide 1, box 0 gets row 21, and slide 10, box 0 gets row 1.
constexpr int ShapesPerSlide = 20;
constexpr int DeckRows = 200;
constexpr int TableRows = 100000;
constexpr int TableColumns = 10;

// Prints the driver's error text to stderr on failure; callers feed the result into ok so that the
// first failed statement ends their insert loop.
bool Exec(QSqlQuery& q, const QString& sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "sqlite: %s\n", qPrintable(q.lastError().text()));
    return false;
}

bool MakeDeckDatabase(const QString& path)
{
    // The old file goes first so that CREATE TABLE meets an empty database rather than an existing
    // items table.
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("deck"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = Exec(q, QStringLiteral("CREATE TABLE items (name TEXT, price REAL)"));
            // All inserts share one transaction; commit runs even after a failed insert, keeping
            // the rows before it, while ok still reports the failure.
            db.transaction();
            for (int i = 1; ok && i <= DeckRows; ++i)
                ok = Exec(q, QStringLiteral("INSERT INTO items VALUES ('item %1', %2)").arg(i).arg(i * 0.25));
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("deck"));
    return ok;
}

// shop.db is written into the deck's own folder, matching the Data Source in the connection tag; a
// SLIDES argument that is not a number turns into 0 and gives a deck with no slides.
int MakeDeck(int slides, const QString& path)
{
    const QFileInfo info(path);
    if (!MakeDeckDatabase(info.absolutePath() + QStringLiteral("/shop.db")))
        return 1;
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"),
                      QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\titems\t*\t0\t"));
    for (int s = 1; s <= slides; ++s) {
        auto shapes = pres->Slides()->Add(s, host::ppLayoutBlank)->Shapes();
        for (int i = 0; i < ShapesPerSlide; ++i) {
            // Boxes step 20 points right and down per index, so box 19 sits at 390, 390.
            auto box = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10 + i * 20, 10 + i * 20, 200, 30);
            // Each box holds one space rather than a value.
            box->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
            auto tags = box->Tags();
            tags->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QStringLiteral("2"));
            tags->Add(QStringLiteral("KELBRIN COLUMN TAG"), QStringLiteral("001"));
            // Odd indexes link price and even ones link name.
            tags->Add(QStringLiteral("KELBRIN COLUMN COLUMNNAME"), i % 2 ? QStringLiteral("price") : QStringLiteral("name"));
            tags->Add(QStringLiteral("KELBRIN COLUMN ROW"), QString::number((s * ShapesPerSlide + i) % DeckRows + 1));
        }
    }
    pres->SaveAs(info.absoluteFilePath());
    app->Quit();
    return 0;
}

// Even columns hold text, odd ones whole numbers, in both sources alike.
QString Value(int row, int column)
{
    // Row 3 gives "r3c0" in column 0 and 31 in column 1; the same numbers go into both table.txt
    // and table.db.
    return column % 2 ? QString::number(row * TableColumns + column) : QStringLiteral("r%1c%2").arg(row).arg(column);
}

// Returns 1 when table.txt cannot be opened, and then no database is made; the whole text is built
// in memory and written at once.
int MakeTables(const QString& dir)
{
    QFile f(dir + QStringLiteral("/table.txt"));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    QStringList names;
    for (int c = 0; c < TableColumns; ++c)
        names << QStringLiteral("c%1").arg(c + 1);
    // The header is c1 to c10, separated by tabs; every line ends in CRLF.
    QByteArray out = names.join(u'\t').toUtf8() + "\r\n";
    for (int r = 0; r < TableRows; ++r) {
        for (int c = 0; c < TableColumns; ++c)
            out += (c ? "\t" : "") + Value(r, c).toUtf8();
        out += "\r\n";
    }
    f.write(out);
    f.close();

    const QString path = dir + QStringLiteral("/table.db");
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("table"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            QStringList defs;
            for (int c = 0; c < TableColumns; ++c)
                defs << names[c] + (c % 2 ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
            ok = Exec(q, QStringLiteral("CREATE TABLE t (%1)").arg(defs.join(u',')));
            db.transaction();
            // Prepared once with ten placeholders, one per TableColumns, and rebound by position
            // for every row.
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?)"));
            for (int r = 0; ok && r < TableRows; ++r) {
                for (int c = 0; c < TableColumns; ++c)
                    q.bindValue(c, c % 2 ? QVariant(r * TableColumns + c) : QVariant(Value(r, c)));
                ok = q.exec();
            }
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("table"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is built, so that it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    // mid(1) drops the program name.
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 3 && a[0] == QStringLiteral("deck"))
        return MakeDeck(a[1].toInt(), a[2]);
    if (a.size() == 2 && a[0] == QStringLiteral("table"))
        return MakeTables(a[1]);
    std::fprintf(stderr, "usage: grenlow-bench-data deck SLIDES FILE.pptx | table DIR\n");
    // Exit code 2 means bad usage and 1 means a failed make.
    return 2;
}
