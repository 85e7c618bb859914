#pragma once
// Small decks for the settings windows' tests, built through the host over .pptx next to the data
// they read (a tab-delimited text file, a SQLite database), and scripted modal dialogs.
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "platform/shell/MessageBox.h"
#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "settings/SettingsSupport.h"

#include "support/DeckSupport.h"
#include "support/GlobalState.h"
#include "support/LogSupport.h"
#include "support/SqlSupport.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"
#include <QDialog>
#include <QFile>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace settingstest {

using testsupport::Control;
using testsupport::Graph;
using testsupport::PricesConnectionTag;
using testsupport::RunSql;
using testsupport::TagMap;
using testsupport::Tags;
using testsupport::TextField;
using testsupport::TextOf;

// prices.txt: Item, Price; two records, both priced.
inline const QString FullPricesText = QStringLiteral("Item\tPrice\r\nA17\t1,50\r\nB2\t2,25\r\n");

// A clock whose tags also name a connection (which a clock never uses).
inline Tags ClockWithConnection(const QString& connection)
{
    return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", "Long Time"},
            {"KELBRIN COLUMN TAG", connection}};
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

// A deck whose connections and slide settings the windows edit: saved as deck.pptx in a private
// folder, with prices.txt beside it and a SQLite shop on request.
class ConnectionsDeck : public testsupport::DeckBase {
public:
    explicit ConnectionsDeck(int slides = 1) : DeckBase(slides)
    {
        testsupport::WriteFile(dir.file("prices.txt"), FullPricesText.toUtf8());
        Save();
    }

    void Tag(const QString& name, const QString& value) { pres->Tags()->Add(name, value); }

    std::shared_ptr<host::Shape> AddText(int slide, const Tags& tags = {}, const QString& text = QString())
    {
        return NewText(slide, text, tags);
    }
    std::shared_ptr<host::Shape> AddChart(int slide, const Tags& tags = {}) { return NewChart(slide, tags); }
    // shop.db: items(name, price) with three rows; returns a tag value of a database connection.
    QString MakeShop(const QString& name = QStringLiteral("Shop"))
    {
        RunSql(dir.file("shop.db"), {"CREATE TABLE IF NOT EXISTS items (name TEXT, price REAL)",
                                     "DELETE FROM items", "INSERT INTO items VALUES ('Apple', 0.5)",
                                     "INSERT INTO items VALUES ('Pear', 0.75)",
                                     "INSERT INTO items VALUES ('Plum', 1.25)"});
        return QStringLiteral("1\t%1\tProvider=SQLite;Data Source=shop.db\titems\t*\t0\t").arg(name);
    }
};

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

// Fixes the running build, scripts message boxes, sends the error log to a private folder and
// restores the factory afterwards. (Each deck binds its presentations with a fresh session.)
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::SetCurrentBuild(grenlow::Build2003());
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
    }

    QStringList ErrorLogLines() const { return testsupport::ErrorLogLines(); }

    testsupport::GlobalStateGuard globals;
    testsupport::TempDir logDir;
    shell::ScriptedMessageBoxes boxes;
    grenlow::ScopedNeighbours neighbours;
};

} // namespace settingstest
