#pragma once
// Small decks for the settings windows' tests, built through the host over .pptx next to the data
// they read (a tab-delimited text file, a SQLite database), and scripted modal dialogs.
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Model.h"
#include "platform/shell/MessageBox.h"
#include "services/Globals.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "settings/SettingsSupport.h"

#include "support/TestSupport.h"
#include <QDialog>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace settingstest {

using Tags = std::vector<std::pair<QString, QString>>;

// Text connection over prices.txt: Item, Price; two records.
inline QString PricesTag(const QString& name = QStringLiteral("Prices"))
{
    return QStringLiteral("0\t%1\tprices.txt\t-1\t").arg(name);
}
inline const QString PricesText = QStringLiteral("Item\tPrice\r\nA17\t1,50\r\nB2\t2,25\r\n");

inline Tags TextField(const QString& connection, const QString& column, const QString& row)
{
    return {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", connection},
            {"KELBRIN COLUMN COLUMNNAME", column}, {"KELBRIN COLUMN ROW", row}};
}
inline Tags Graph(const QString& connection)
{
    return {{"KELBRIN COLUMN TYPE", "4"}, {"KELBRIN COLUMN TAG", connection}};
}
inline Tags Clock(const QString& connection)
{
    return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Long Time"},
            {"KELBRIN COLUMN TAG", connection}};
}

inline std::map<QString, QString> TagMap(host::Tags& tags)
{
    std::map<QString, QString> out;
    for (int i = 1; i <= tags.Count(); ++i)
        out[tags.Name(i)] = tags.Value(i);
    return out;
}

// Tags whose name begins with the prefix, in order, as "NAME=value".
inline QStringList TagsWith(host::Tags& tags, const QString& prefix)
{
    QStringList out;
    for (int i = 1; i <= tags.Count(); ++i)
        if (tags.Name(i).startsWith(prefix))
            out << tags.Name(i) + QLatin1Char('=') + tags.Value(i);
    return out;
}

inline void RunSql(const QString& path, const QStringList& statements)
{
    static int counter = 0;
    const QString name = QStringLiteral("settingstest%1").arg(++counter);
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

// A deck saved as deck.pptx in a private folder, with prices.txt beside it.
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

    std::shared_ptr<host::Shape> AddText(int slide, const Tags& tags = {}, const QString& text = QString())
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        shape->TextFrame()->TextRange()->SetText(text);
        for (const auto& [name, value] : tags)
            shape->Tags()->Add(name, value);
        return shape;
    }
    std::shared_ptr<host::Shape> AddChart(int slide, const Tags& tags = {})
    {
        auto shape = Slide(slide)->Shapes()->AddOLEObject(10, 120, 200, 150, QStringLiteral("MSGraph.Chart"));
        for (const auto& [name, value] : tags)
            shape->Tags()->Add(name, value);
        return shape;
    }
    // shop.db: items(name, price) with three rows; returns a tag value of a database connection.
    QString MakeShop(const QString& name = QStringLiteral("Shop"))
    {
        RunSql(dir.file("shop.db"), {"CREATE TABLE IF NOT EXISTS items (name TEXT, price REAL)",
                                     "DELETE FROM items", "INSERT INTO items VALUES ('Apple', 0.5)",
                                     "INSERT INTO items VALUES ('Pear', 0.75)",
                                     "INSERT INTO items VALUES ('Plum', 1.25)"});
        return QStringLiteral("1\t%1\tProvider=SQLite;Data Source=shop.db\titems\t*\t0\t").arg(name);
    }

    std::shared_ptr<grenlow::clsPresentation> Bind()
    {
        auto p = std::make_shared<grenlow::clsPresentation>();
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

template <typename T>
T* Control(QWidget& w, const QString& name)
{
    auto* c = w.findChild<T*>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

// Answers modal dialogs from a queue of scripts, in the order they are shown; a dialog shown with
// no script left is recorded and left unanswered (it stays cancelled).
class ModalScript {
public:
    using Script = std::function<void(QDialog&)>;

    ModalScript()
        : runner_([this](QDialog& dialog) {
              shown.push_back(dialog.objectName());
              if (scripts_.empty())
                  return;
              Script next = std::move(scripts_.front());
              scripts_.pop_front();
              next(dialog);
          })
    {
    }
    void Then(Script script) { scripts_.push_back(std::move(script)); }
    template <typename D>
    void Then(std::function<void(D&)> script)
    {
        scripts_.push_back([script](QDialog& d) {
            auto* typed = qobject_cast<D*>(&d);
            ASSERT_TRUE(typed) << "unexpected dialog " << d.objectName().toStdString();
            script(*typed);
        });
    }
    bool Done() const { return scripts_.empty(); }

    QStringList shown;

private:
    std::deque<Script> scripts_;
    grenlow::ScopedModalRunner runner_;
};

// Fixes the process-wide state the windows read, scripts message boxes, sends the error log to a
// private folder and restores the factory afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::SetCurrentBuild(grenlow::Build2003());
        grenlow::CurrentDisplayType = 1;
        grenlow::InSlideShow = false;
        grenlow::JustConnected = false;
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
    }
    void TearDown() override { grenlow::SetCurrentBuild(grenlow::Build2003()); }

    QStringList ErrorLogLines() const
    {
        QFile f(grenlow::ErrorLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    testsupport::TempDir logDir;
    shell::ScriptedMessageBoxes boxes;
    grenlow::ScopedNeighbours neighbours;
};

} // namespace settingstest
