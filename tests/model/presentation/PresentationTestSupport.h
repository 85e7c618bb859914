#pragma once
// Small decks for the presentation object's tests, built through the host over .pptx, with the data
// they link to next to them (a tab-delimited text file, a SQLite database), and scripted windows.
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Model.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/VbError.h"
#include "services/Globals.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace prestest {

using Tags = std::vector<std::pair<QString, QString>>;

// The text connection "001" reads prices.txt: Item, Price; row 2 has no price.
inline const QString PricesTag = QStringLiteral("0\tPrices\tprices.txt\t-1\t");
inline const QString PricesText = QStringLiteral("Item\tPrice\r\nA17\t1,50\r\nB2\t\r\n");

// Link tags of a text field, a linked data object, a graph and a clock.
inline Tags TextField(const QString& connection, const QString& column, const QString& row)
{
    return {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", connection},
            {"KELBRIN COLUMN COLUMNNAME", column}, {"KELBRIN COLUMN ROW", row}};
}
inline Tags DataObject(const QString& connection, const QString& column, const QString& row,
                       const QString& folder = QString(), const QString& extension = QString())
{
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", connection}, {"KELBRIN COLUMN COLUMNNAME", column},
            {"KELBRIN COLUMN ROW", row}, {"KELBRIN COLUMN OBJECT FOLDER", folder},
            {"KELBRIN COLUMN OBJECT EXTESION", extension}};
}
inline Tags Graph(const QString& connection)
{
    return {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", connection}};
}
inline Tags Clock(const QString& format)
{
    return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", format}};
}

inline void SetTags(host::Tags& tags, const Tags& values)
{
    for (const auto& [name, value] : values)
        tags.Add(name, value);
}

inline Tags AllTags(host::Tags& tags)
{
    Tags out;
    for (int i = 1; i <= tags.Count(); ++i)
        out.emplace_back(tags.Name(i), tags.Value(i));
    return out;
}

inline std::map<QString, QString> TagMap(host::Tags& tags)
{
    std::map<QString, QString> out;
    for (int i = 1; i <= tags.Count(); ++i)
        out[tags.Name(i)] = tags.Value(i);
    return out;
}

// Creates (or changes) a SQLite database file by running statements.
inline void RunSql(const QString& path, const QStringList& statements)
{
    static int counter = 0;
    const QString name = QStringLiteral("prestest%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A deck saved as deck.pptx in a private folder, open in a host with a window.
class Deck {
public:
    explicit Deck(int slides = 1)
    {
        testsupport::WriteFile(dir.file("prices.txt"), PricesText.toUtf8());
        pres = app->Presentations()->Add(true);
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
        pres->SaveAs(dir.file("deck.pptx"));
    }

    std::shared_ptr<host::Slide> Slide(int index) { return pres->Slides()->Item(index); }
    void Tag(const QString& name, const QString& value) { pres->Tags()->Add(name, value); }

    std::shared_ptr<host::Shape> AddText(int slide, const QString& text, const Tags& tags = {})
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        shape->TextFrame()->TextRange()->SetText(text);
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    // A picture linked to a file of the folder (created when missing).
    std::shared_ptr<host::Shape> AddLinkedPicture(int slide, const QString& file, const Tags& tags = {})
    {
        MakePicture(file);
        auto shape = Slide(slide)->Shapes()->AddPicture(dir.file(file), true, false, 10, 60, 40, 40);
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    std::shared_ptr<host::Shape> AddChart(int slide, const Tags& tags = {})
    {
        auto shape = Slide(slide)->Shapes()->AddOLEObject(10, 120, 200, 150, QStringLiteral("MSGraph.Chart"));
        SetTags(*shape->Tags(), tags);
        return shape;
    }
    void MakePicture(const QString& file)
    {
        if (QFile::exists(dir.file(file)))
            return;
        QDir().mkpath(QFileInfo(dir.file(file)).absolutePath());
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.file(file), "PNG"));
    }
    // shop.db: items(name, price, pic) with three rows.
    QString MakeShop()
    {
        const QString path = dir.file("shop.db");
        RunSql(path, {"CREATE TABLE items (name TEXT, price REAL, pic TEXT)",
                      "INSERT INTO items VALUES ('Apple', 0.5, 'apple')",
                      "INSERT INTO items VALUES ('Pear', 0.75, '')",
                      "INSERT INTO items VALUES ('Plum', 1.25, 'Plum')"});
        return QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\titems\t*\t0\t");
    }

    // Binds a new presentation object to the deck.
    std::shared_ptr<grenlow::clsPresentation> Bind(bool showProgressMeter = false)
    {
        auto p = std::make_shared<grenlow::clsPresentation>();
        p->ShowProgressMeter = showProgressMeter;
        p->SetActivePresentation(pres);
        return p;
    }

    testsupport::TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
};

inline QString TextOf(const std::shared_ptr<host::Shape>& shape)
{
    return shape->TextFrame()->TextRange()->Text();
}

// Resets the process-wide state the presentation object reads, scripts the message boxes and sends
// the error log to a private folder.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::CurrentDisplayType = 1;
        grenlow::CreatingOfflineCopy = false;
        grenlow::SourcePresentationName.clear();
        grenlow::InSlideShow = false;
        grenlow::JustConnected = false;
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
    }
    void TearDown() override
    {
        grenlow::CurrentDisplayType = 1;
        grenlow::CreatingOfflineCopy = false;
        grenlow::InSlideShow = false;
    }

    QStringList ErrorLogLines() const
    {
        QFile f(grenlow::ErrorLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& b : boxes.Boxes())
            texts << b.text;
        return texts;
    }

    testsupport::TempDir logDir;
    shell::ScriptedMessageBoxes boxes;
    grenlow::ScopedNeighbours neighbours;
};

} // namespace prestest
