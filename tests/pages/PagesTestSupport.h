#pragma once
// Small decks for the shape pages' tests: a .pptx saved in a private folder and opened in a host
// with a window, two text-file connections beside it, and helpers that find and drive a page's
// controls by name.
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "pages/InstallPages.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Host.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Regional.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "support/DeckSupport.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QDialog>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace pagetest {

using testsupport::Clock;
using testsupport::Control;
using testsupport::PricesConnectionTag;
using testsupport::Tags;
using testsupport::TextField;
using testsupport::TextOf;

// "001" Prices (prices.txt: Item, Price; B2 has no price), "002" Stock (stock.txt: Item, Count).
inline const QString StockTag = QStringLiteral("0\tStock\tstock.txt\t-1\t");

inline std::map<QString, QString> TagMap(host::Shape& shape)
{
    return testsupport::TagMap(*shape.Tags());
}

// A deck saved as deck.pptx with prices.txt and stock.txt beside it, their connections in place
// unless asked otherwise; a presentation object bound to it reads them in design mode.
class PricesAndStockDeck : public testsupport::DeckBase {
public:
    explicit PricesAndStockDeck(bool withConnections = true, int slides = 1) : DeckBase(slides)
    {
        testsupport::WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nA17\t1.50\r\nB2\t\r\n");
        testsupport::WriteFile(dir.file("stock.txt"), "Item\tCount\r\nA17\t5\r\nC3\t7\r\n");
        if (withConnections) {
            pres->Tags()->Add("KELBRIN CONNECTION001", PricesConnectionTag());
            pres->Tags()->Add("KELBRIN CONNECTION002", StockTag);
        }
        Save();
    }

    static void SetTags(host::Shape& shape, const Tags& tags) { testsupport::SetTags(*shape.Tags(), tags); }
    std::shared_ptr<host::Shape> AddText(const QString& text, const Tags& tags = {}, int slide = 1)
    {
        return NewText(slide, text, tags);
    }
    std::shared_ptr<host::Shape> AddLinkedPicture(const QString& file, const Tags& tags = {}, int slide = 1)
    {
        return NewLinkedPicture(slide, file, tags);
    }
    std::shared_ptr<host::Shape> AddChart(const Tags& tags = {}, int slide = 1) { return NewChart(slide, tags); }
    void Select(const std::vector<std::shared_ptr<host::Shape>>& shapes) { app->ActiveWindow()->SelectShapes(shapes); }
};

// The focus leaves a box for another control of its window: its validation runs.
inline void LeaveFocus(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

// The pages' own windows, the log in a private folder, scripted message boxes. (Each deck binds its
// presentations with a fresh session of its own: the display type and the "No preview" choice.)
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
        grenlow::InstallPages();
    }

    testsupport::GlobalStateGuard globals;
    testsupport::TempDir logDir;
    vb::ScopedLocale locale{QStringLiteral("en_US")};
    grenlow::ScopedNeighbours neighbours;
    shell::ScriptedMessageBoxes boxes;
};

// A page from the factory, seen as the window it is.
template <class Page>
QWidget& Window(const std::shared_ptr<Page>& page)
{
    return *dynamic_cast<QWidget*>(page.get());
}

} // namespace pagetest
