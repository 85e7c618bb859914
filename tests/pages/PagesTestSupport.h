#pragma once
// Small decks for the shape pages' tests: a .pptx saved in a private folder and opened in a host
// with a window, two text-file connections beside it, and helpers that find and drive a page's
// controls by name.
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "pages/InstallPages.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Model.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Regional.h"
#include "services/Globals.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "support/TestSupport.h"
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

using Tags = std::vector<std::pair<QString, QString>>;

// "001" Prices (prices.txt: Item, Price; B2 has no price), "002" Stock (stock.txt: Item, Count).
inline const QString PricesTag = QStringLiteral("0\tPrices\tprices.txt\t-1\t");
inline const QString StockTag = QStringLiteral("0\tStock\tstock.txt\t-1\t");

inline Tags TextField(const QString& connection, const QString& column, const QString& row)
{
    return {{"KELBRIN COLUMN TYPE", "2"}, {"KELBRIN COLUMN TAG", connection},
            {"KELBRIN COLUMN COLUMNNAME", column}, {"KELBRIN COLUMN ROW", row}};
}
inline Tags Clock(const QString& format)
{
    return {{"KELBRIN COLUMN TYPE", "1"}, {"KELBRIN COLUMN DATE FORMAT", format}};
}

inline std::map<QString, QString> TagMap(host::Shape& shape)
{
    std::map<QString, QString> out;
    auto tags = shape.Tags();
    for (int i = 1; i <= tags->Count(); ++i)
        out[tags->Name(i)] = tags->Value(i);
    return out;
}

inline QString TextOf(const std::shared_ptr<host::Shape>& shape)
{
    return shape->TextFrame()->TextRange()->Text();
}

class Deck {
public:
    explicit Deck(bool withConnections = true, int slides = 1)
    {
        testsupport::WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nA17\t1.50\r\nB2\t\r\n");
        testsupport::WriteFile(dir.file("stock.txt"), "Item\tCount\r\nA17\t5\r\nC3\t7\r\n");
        pres = app->Presentations()->Add(true);
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
        if (withConnections) {
            pres->Tags()->Add("KELBRIN CONNECTION001", PricesTag);
            pres->Tags()->Add("KELBRIN CONNECTION002", StockTag);
        }
        pres->SaveAs(dir.file("deck.pptx"));
    }

    std::shared_ptr<host::Slide> Slide(int index) { return pres->Slides()->Item(index); }
    static void SetTags(host::Shape& shape, const Tags& tags)
    {
        for (const auto& [name, value] : tags)
            shape.Tags()->Add(name, value);
    }
    std::shared_ptr<host::Shape> AddText(const QString& text, const Tags& tags = {}, int slide = 1)
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        shape->TextFrame()->TextRange()->SetText(text);
        SetTags(*shape, tags);
        return shape;
    }
    std::shared_ptr<host::Shape> AddLinkedPicture(const QString& file, const Tags& tags = {}, int slide = 1)
    {
        MakePicture(file);
        auto shape = Slide(slide)->Shapes()->AddPicture(dir.file(file), true, false, 10, 60, 40, 40);
        SetTags(*shape, tags);
        return shape;
    }
    std::shared_ptr<host::Shape> AddChart(const Tags& tags = {}, int slide = 1)
    {
        auto shape = Slide(slide)->Shapes()->AddOLEObject(10, 120, 200, 150, QStringLiteral("MSGraph.Chart"));
        SetTags(*shape, tags);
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
    void Select(const std::vector<std::shared_ptr<host::Shape>>& shapes) { app->ActiveWindow()->SelectShapes(shapes); }

    // A presentation object bound to the deck (its connections read in design mode).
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

// Finds a control of a page by its name; fails the test when there is none.
template <class W>
W* Control(QWidget& page, const char* name)
{
    W* w = page.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The focus leaves a box for another control of its window: its validation runs.
inline void LeaveFocus(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

// Process-wide state the pages read, reset around every test.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grenlow::CurrentDisplayType = 1;
        grenlow::NoPreview = false;
        grenlow::InSlideShow = false;
        grenlow::SetAddinLibraryPath(logDir.file("GL2003.so"));
        grenlow::ResetLogFiles();
        grenlow::InstallPages();
    }
    void TearDown() override
    {
        grenlow::CurrentDisplayType = 1;
        grenlow::NoPreview = false;
    }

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
