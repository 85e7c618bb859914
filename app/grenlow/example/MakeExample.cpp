// Writes the bundled example into a folder: "sales.db" (SQLite), "prices.txt" (tab-delimited) and
// "grenlow-example.pptx", whose shapes are linked to both with paths relative to the deck.
//   grenlow-make-example <folder>
#include "connections/clsConnection.h"
#include "model/TagLayout.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

using namespace grenlow;

namespace {

void WriteDatabase(const QString& path)
{
    // Removing an earlier file first means the CREATE TABLE below runs on an empty database, so a
    // second run into the same folder writes a fresh table instead of failing because Sales
    // already exists.
    QFile::remove(path);
    {
        // A named connection rather than the default one, so removeDatabase below drops exactly
        // this one; the inner braces end db and q before that call, so no handle still uses the
        // connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("example"));
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        const char* statements[] = {
            "CREATE TABLE Sales (Region TEXT NOT NULL, Revenue REAL NOT NULL, Units INTEGER NOT NULL)",
            "INSERT INTO Sales VALUES ('North', 1250.5, 310)",
            "INSERT INTO Sales VALUES ('East', 980.25, 242)",
            "INSERT INTO Sales VALUES ('South', 1630, 405)",
            "INSERT INTO Sales VALUES ('West', 720.75, 188)",
        };
        // Each statement runs on its own, and the first failure throws with the driver's message,
        // which main prints.
        for (const char* sql : statements)
            if (!q.exec(QLatin1String(sql)))
                throw std::runtime_error(q.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("example"));
}

void WriteTextFile(const QString& path)
{
    QFile f(path);
    // Truncate makes a rerun replace an older, longer file entirely.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // Tab between fields and CRLF line ends; the first row holds the column names, which the
    // Prices connection reads as names (SetConnectionFirstRowFieldNames(true)) and LinkField looks
    // up as "Product" and "Price".
    f.write("Product\tPrice\tStock\r\n"
            "Kelbrin lamp\t49.90\t12\r\n"
            "Grenlow chair\t129.00\t4\r\n"
            "Corlent table\t310.50\t2\r\n");
}

// Every box is 40 high and horizontal; the name is set before the text, and the shape is returned
// so callers can add tags to it.
std::shared_ptr<host::Shape> TextBox(host::Slide& slide, const QString& name, double top, const QString& text,
                                     double left = 40, double width = 600)
{
    auto shape = slide.Shapes()->AddTextbox(host::msoTextOrientationHorizontal, left, top, width, 40);
    shape->SetName(name);
    shape->TextFrame()->TextRange()->SetText(text);
    return shape;
}

// A text field: link kind 2, connection, column and row. A saved deck holds one blank in it.
void LinkField(host::Shape& shape, const QString& connection, const QString& column, int row)
{
    shape.Tags()->Add(tagkey::ColumnType, QStringLiteral("2"));
    shape.Tags()->Add(tagkey::ColumnTag, connection);
    shape.Tags()->Add(tagkey::ColumnName, column);
    shape.Tags()->Add(tagkey::ColumnRow, QString::number(row));
    shape.TextFrame()->TextRange()->SetText(QStringLiteral(" "));
}

void WriteDeck(const QString& path)
{
    // The deck is built entirely through the host's object model and written only by SaveAs at the
    // end.
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Add(false);

    // These connection objects are never opened here; they only produce the tag strings stored on
    // the presentation below.
    clsConnection sales;
    sales.SetConnectionType(clsConnection::Database);
    sales.SetConnectionDescription(QStringLiteral("Sales"));
    // The bare file names "sales.db" and "prices.txt" match the files main writes into the same
    // folder as the deck.
    sales.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=sales.db"));
    sales.SetRecordsetSQL(QStringLiteral("SELECT Region, Revenue, Units FROM Sales ORDER BY Region"));
    sales.SetRecordsetRefreshRate(10000);
    clsConnection prices;
    prices.SetConnectionType(clsConnection::TextFile);
    prices.SetConnectionDescription(QStringLiteral("Prices"));
    prices.SetConnectionFileString(QStringLiteral("prices.txt"));
    prices.SetConnectionFirstRowFieldNames(true);

    // Each connection is stored under the Connection key plus a three-digit suffix, and shapes
    // name their connection by that suffix through ColumnTag, so "001" and "002" here must match
    // the LinkField arguments.
    pres->Tags()->Add(tagkey::Version, QStringLiteral("1"));
    pres->Tags()->Add(tagkey::DisplayType, QStringLiteral("1"));
    pres->Tags()->Add(tagkey::Connection + QStringLiteral("001"), sales.TagString());
    pres->Tags()->Add(tagkey::Connection + QStringLiteral("002"), prices.TagString());

    // Slide 1: a clock and the first region of the database.
    auto first = pres->Slides()->Add(1, host::ppLayoutBlank);
    TextBox(*first, QStringLiteral("Title"), 30, QStringLiteral("Kelbrin Grenlow example"));
    // The clock gets kind "1" and a date format but no connection, column or row tag, unlike the
    // linked fields.
    auto clock = TextBox(*first, QStringLiteral("Clock"), 90, QStringLiteral(" "));
    clock->Tags()->Add(tagkey::ColumnType, QStringLiteral("1"));
    clock->Tags()->Add(tagkey::ColumnDateFormat, QStringLiteral("Long Date"));
    TextBox(*first, QStringLiteral("Region label"), 160, QStringLiteral("First region:"), 40, 200);
    auto region = TextBox(*first, QStringLiteral("Region"), 160, QString(), 250, 300);
    // Row 1 of connection 001: the query sorts North, East, South, West by Region into East,
    // North, South, West, so row 1 is East and the Revenue box shows 980.25.
    LinkField(*region, QStringLiteral("001"), QStringLiteral("Region"), 1);
    auto revenue = TextBox(*first, QStringLiteral("Revenue"), 210, QString(), 250, 300);
    LinkField(*revenue, QStringLiteral("001"), QStringLiteral("Revenue"), 1);

    // Slide 2: products from the text file.
    auto second = pres->Slides()->Add(2, host::ppLayoutBlank);
    TextBox(*second, QStringLiteral("Title"), 30, QStringLiteral("Price list"));
    // Rows 1 to 3 are the three data rows of prices.txt; top = 60 + 50 * row gives 110, 160 and
    // 210, below the title at 30, with the product at left 40 and the price at left 360.
    for (int row = 1; row <= 3; ++row) {
        auto product = TextBox(*second, QStringLiteral("Product %1").arg(row), 60 + 50 * row, QString(), 40, 300);
        LinkField(*product, QStringLiteral("002"), QStringLiteral("Product"), row);
        auto price = TextBox(*second, QStringLiteral("Price %1").arg(row), 60 + 50 * row, QString(), 360, 200);
        LinkField(*price, QStringLiteral("002"), QStringLiteral("Price"), row);
    }

    // Slide 3: a chart of the whole database table.
    auto third = pres->Slides()->Add(3, host::ppLayoutBlank);
    TextBox(*third, QStringLiteral("Title"), 30, QStringLiteral("Revenue by region"));
    // The chart is tagged with kind "4" and connection 001 only, with no column or row, so it is
    // linked to the whole query rather than one cell.
    auto chart = third->Shapes()->AddOLEObject(40, 90, 600, 380, QStringLiteral("MSGraph.Chart.8"));
    chart->SetName(QStringLiteral("Revenue chart"));
    chart->Tags()->Add(tagkey::ColumnType, QStringLiteral("4"));
    chart->Tags()->Add(tagkey::ColumnTag, QStringLiteral("001"));

    pres->SaveAs(path);
    pres->Close();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen only when the caller set none, and it has to be in the
    // environment before QGuiApplication is constructed, because the platform is picked then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QTextStream err(stderr);
    // Exit status 2 is a usage error, and 1 is a failure while writing.
    if (argc != 2) {
        err << "usage: grenlow-make-example <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        // The mkpath result is ignored; a folder that cannot be made shows up as the first file
        // that cannot be written.
        QDir().mkpath(folder.absolutePath());
        WriteDatabase(folder.filePath(QStringLiteral("sales.db")));
        WriteTextFile(folder.filePath(QStringLiteral("prices.txt")));
        WriteDeck(folder.filePath(QStringLiteral("grenlow-example.pptx")));
    } catch (const vb::VbError& e) {
        err << "grenlow-make-example: " << e.Description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "grenlow-make-example: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
