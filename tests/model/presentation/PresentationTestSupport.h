#pragma once
// Small decks for the presentation object's tests, built through the host over .pptx, with the data
// they link to next to them (a tab-delimited text file, a SQLite database), and scripted windows.
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "support/DeckSupport.h"
#include "support/GlobalState.h"
#include "support/LogSupport.h"
#include "support/SqlSupport.h"
#include "support/TestSupport.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace prestest {

using testsupport::Clock;
using testsupport::Graph;
using testsupport::PricesConnectionTag;
using testsupport::RunSql;
using testsupport::SetTags;
using testsupport::TagMap;
using testsupport::Tags;
using testsupport::TextField;
using testsupport::TextOf;

// prices.txt: Item, Price; row 2 has no price (the decimal comma as the file has it).
inline const QString PricesWithGapText = QStringLiteral("Item\tPrice\r\nA17\t1,50\r\nB2\t\r\n");

inline Tags AllTags(host::Tags& tags)
{
    Tags out;
    for (int i = 1; i <= tags.Count(); ++i)
        out.emplace_back(tags.Name(i), tags.Value(i));
    return out;
}

// Link tags of a linked data object.
inline Tags DataObject(const QString& connection, const QString& column, const QString& row,
                       const QString& folder = QString(), const QString& extension = QString())
{
    return {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", connection}, {"KELBRIN COLUMN COLUMNNAME", column},
            {"KELBRIN COLUMN ROW", row}, {"KELBRIN COLUMN OBJECT FOLDER", folder},
            {"KELBRIN COLUMN OBJECT EXTESION", extension}};
}

// A deck for linked shapes of every kind (texts, pictures, charts) that a presentation object binds:
// saved as deck.pptx in a private folder, open in a host with a window, prices.txt beside it.
class LinkedShapesDeck : public testsupport::DeckBase {
public:
    explicit LinkedShapesDeck(int slides = 1) : DeckBase(slides)
    {
        testsupport::WriteFile(dir.file("prices.txt"), PricesWithGapText.toUtf8());
        Save();
    }

    void Tag(const QString& name, const QString& value) { pres->Tags()->Add(name, value); }

    std::shared_ptr<host::Shape> AddText(int slide, const QString& text, const Tags& tags = {})
    {
        return NewText(slide, text, tags);
    }
    // A picture linked to a file of the folder (created when missing).
    std::shared_ptr<host::Shape> AddLinkedPicture(int slide, const QString& file, const Tags& tags = {})
    {
        return NewLinkedPicture(slide, file, tags);
    }
    std::shared_ptr<host::Shape> AddChart(int slide, const Tags& tags = {}) { return NewChart(slide, tags); }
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
};

// Scripts the message boxes and sends the error log to a private folder. (Each deck binds its
// presentations with a fresh session of its own.)
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
    }

    QStringList ErrorLogLines() const { return testsupport::ErrorLogLines(); }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& b : boxes.Boxes())
            texts << b.text;
        return texts;
    }

    testsupport::GlobalStateGuard globals;
    testsupport::TempDir logDir;
    shell::ScriptedMessageBoxes boxes;
    grenlow::ScopedNeighbours neighbours;
};

} // namespace prestest
