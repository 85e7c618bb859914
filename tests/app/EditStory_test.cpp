// An author's whole story in the host's window with the real add-in loaded: open the example, define a
// connection on the slide-show page, select a linked text box, open its page from the toolbar and
// from its context menu, link it to the new connection, see the value, run the show while the data
// changes, save, and find the link in the saved file's tags.
#include "app/AppSupport.h"
#include "platform/host/Addins.h"
#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/host/Tags.h"
#include "platform/pptx/Host.h"
#include "platform/window/CommandBarView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideDrawing.h"
#include "platform/window/SlideView.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

using testsupport::WhenShown;

// Finds the button by object name anywhere under the window and clicks it. It must exist and be
// enabled, so a command left disabled fails here instead of becoming a click that does nothing. A
// failed ASSERT returns from this helper only.
void ClickButton(QWidget& window, const QString& name)
{
    auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Selects an entry by its exact, case-sensitive text, and findText gives -1 when the entry is
// absent. setCurrentIndex emits currentIndexChanged but not activated.
void Choose(QWidget& window, const QString& comboName, const QString& entry)
{
    auto* combo = window.findChild<QComboBox*>(comboName);
    ASSERT_NE(combo, nullptr) << comboName.toStdString();
    const int index = combo->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    combo->setCurrentIndex(index);
}

// Writes a tab-separated table with CRLF line ends: a header row and one data row. It then sets
// the file's modification time. With count 7 the text is "Item\tCount\r\nLamps\t7\r\n". The test
// writes 7 with a time a minute before the start and 8 with a time a minute after, so the second
// write always carries a newer time than the first.
void WriteStock(const QString& path, int count, const QDateTime& time)
{
    testsupport::WriteFile(path, QStringLiteral("Item\tCount\r\nLamps\t%1\r\n").arg(count).toUtf8());
    testsupport::Touch(path, time);
}

// Walks the slide's shapes, numbered from 1 to Count(), and returns the first whose name matches,
// or nullptr when none does.
std::shared_ptr<host::Shape> ShapeNamed(host::Slide& slide, const QString& name)
{
    const auto shapes = slide.Shapes();
    for (int i = 1; i <= shapes->Count(); ++i)
        if (shapes->Item(i)->Name() == name)
            return shapes->Item(i);
    return nullptr;
}

// Returns the text recorded for the first drawn shape with that name. The "<not drawn>" marker
// lets a failed comparison tell a shape that was never drawn from one drawn with empty text.
QString DrawnText(const std::vector<hostwindow::DrawnShape>& drawn, const QString& name)
{
    for (const auto& d : drawn)
        if (d.name == name)
            return d.text;
    return QStringLiteral("<not drawn>");
}

} // namespace

// Each step waits for the page it opened before going on. The window lives in an inner scope so it
// is destroyed before the application quits and a second application reads the saved file.
TEST(EditStory, AnAuthorLinksShowsAndSavesTheExampleInTheWindow)
{
    testsupport::TempDir dir;
    // Points the configuration folder into the temporary directory so the window's settings stay
    // out of the user's home. It is unset at the end of the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file(QStringLiteral("config"))));
    // The deck and both data files it reads are copied side by side, so the test changes and saves
    // only copies.
    for (const char* name : {"grenlow-example.pptx", "sales.db", "prices.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/examples/") + QLatin1String(name), dir.file(QLatin1String(name))));
    const QString deck = dir.file(QStringLiteral("grenlow-example.pptx"));
    const QString stock = dir.file(QStringLiteral("stock.txt"));
    const QDateTime start = QDateTime::currentDateTime();
    // The stock file starts at 7, with a time in the past.
    WriteStock(stock, 7, start.addSecs(-60));

    host::AddinList list(dir.file(QStringLiteral("registry.ini")));
    apptest::RegisterAddin(list);
    auto app = pptx::ApplicationImpl::Create();
    // StartAddins returns the ids it started, and exactly one, the registered build, must load.
    ASSERT_EQ(app->StartAddins(list), QStringList{QStringLiteral("GL2003.Connect")});
    // Collects each warning the window would show. The list must be empty once the window has
    // closed.
    QStringList warnings;
    {
        hostwindow::MainWindow window(app);
        window.warn = [&](const QString& text) { warnings << text; };
        window.SetShowWindowed(true);
        window.show();
        // Clicks sent before the window is exposed could miss it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.OpenDeck(deck));
        // Sync brings the toolbars up to date with the opened deck before the add-in's toolbar is
        // looked up by its caption.
        window.Bars().Sync();
        QToolBar* toolbar = window.Bars().ToolBar(QStringLiteral("Kelbrin Grenlow 2003"));
        ASSERT_NE(toolbar, nullptr);
        // Looks up a toolbar action by object name and returns the widget that shows it. The cast
        // gives both returns the type QWidget*, since a lambda's return statements must deduce one
        // type.
        auto toolButton = [&](const char* tag) {
            for (QAction* a : toolbar->actions())
                if (a->objectName() == QLatin1String(tag))
                    return toolbar->widgetForAction(a);
            return static_cast<QWidget*>(nullptr);
        };

        // The slide-show page: a new text-file connection "Stock".
        bool defined = false;
        // The callback is registered before the click that opens the page, so it is in place when
        // the page appears. Inside it, a second callback is registered for the connection dialog
        // before New is clicked. That dialog is filled in and closed, and only then is the page's
        // Close clicked.
        WhenShown(QStringLiteral("frmSlideShowPropertyPage"), [&](QWidget& page) {
            WhenShown(QStringLiteral("frmTextFileConnection"), [&](QWidget& dialog) {
                testsupport::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtConnectionName")), QStringLiteral("Stock"));
                testsupport::Retype(dialog.findChild<QLineEdit*>(QStringLiteral("txtFilename")), stock);
                // With the first row taken as field names, "Item" and "Count" become column names
                // and "Lamps" is row 1.
                dialog.findChild<QCheckBox*>(QStringLiteral("chkFirstRowFieldNames"))->setChecked(true);
                ClickButton(dialog, QStringLiteral("cmdClose"));
            });
            ClickButton(page, QStringLiteral("cmdNew(1)"));
            ClickButton(page, QStringLiteral("cmdClose"));
            defined = true;
        });
        QWidget* slideShowButton = toolButton("cmbSlideShowProperties");
        ASSERT_NE(slideShowButton, nullptr);
        QTest::mouseClick(slideShowButton, Qt::LeftButton);
        // defined is set only at the end of the callback, so this waits up to 30 seconds for the
        // whole page round trip.
        ASSERT_TRUE(QTest::qWaitFor([&] { return defined; }, 30000));
        QCoreApplication::processEvents();
        const auto pres = app->ActivePresentation();
        QString stockNumber;
        // Connections are kept as presentation tags whose name is the fixed prefix followed by a
        // number. A tag named "KELBRIN CONNECTION3" whose value mentions Stock gives stockNumber
        // "3". When several match, the last one wins.
        for (int i = 1; i <= pres->Tags()->Count(); ++i)
            if (pres->Tags()->Name(i).startsWith(QStringLiteral("KELBRIN CONNECTION")) && pres->Tags()->Value(i).contains(QStringLiteral("Stock")))
                stockNumber = pres->Tags()->Name(i).mid(QStringLiteral("KELBRIN CONNECTION").size());
        ASSERT_FALSE(stockNumber.isEmpty()) << "no connection named Stock";

        // Select the linked text box "Region" on slide 1 with a click: the text command comes on.
        const auto slide = pres->Slides()->Item(1);
        // The shape is looked up in the model so its frame in the view can be computed.
        const auto region = ShapeNamed(*slide, QStringLiteral("Region"));
        ASSERT_TRUE(region);
        // The centre of the shape's frame in view coordinates. The same point is used later for
        // the right click.
        const QPoint centre = window.View().FrameOf(*region).center().toPoint();
        QTest::mouseClick(&window.View(), Qt::LeftButton, {}, centre);
        // DoEvents lets the selection change be handled, and Sync then refreshes which toolbar
        // commands are enabled, so the state is read after the click took effect.
        app->DoEvents();
        window.Bars().Sync();
        QWidget* textButton = toolButton("cmbDataFieldProperties");
        ASSERT_NE(textButton, nullptr);
        EXPECT_TRUE(textButton->isEnabled());

        // The toolbar button opens the text page: link to Stock, Count, row 1.
        bool linked = false;
        // Stock, column Count, row 1 traces to the Lamps row, whose count was written as 7.
        WhenShown(QStringLiteral("frmTextFieldPropertyPage"), [&](QWidget& page) {
            Choose(page, QStringLiteral("cmbActiveConnection"), QStringLiteral("Stock"));
            Choose(page, QStringLiteral("cmbColumns"), QStringLiteral("Count"));
            testsupport::Retype(page.findChild<QLineEdit*>(QStringLiteral("txtRowIndex")), QStringLiteral("1"));
            ClickButton(page, QStringLiteral("cmdClose"));
            linked = true;
        });
        QTest::mouseClick(textButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return linked; }, 30000));
        QCoreApplication::processEvents();
        // The link applies at once: the shape's text in the model is now 7.
        EXPECT_EQ(region->TextFrame()->TextRange()->Text(), QStringLiteral("7"));
        {
            // Draws slide 1 off screen into a 960 by 720 image and records each shape's drawn
            // text, so the value is checked in the drawing as well as in the model.
            QImage image(960, 720, QImage::Format_ARGB32);
            QPainter painter(&image);
            std::vector<hostwindow::DrawnShape> drawn;
            hostwindow::SlideDrawing::DrawSlide(painter, *slide, QRectF(0, 0, 960, 720), &drawn);
            EXPECT_EQ(DrawnText(drawn, QStringLiteral("Region")), QStringLiteral("7"));
        }

        // The shape's context menu opens the same page, which shows the new link.
        QString shownConnection;
        bool reopened = false;
        // Cancel closes the page without changes; the callback only records what the connection
        // box showed.
        WhenShown(QStringLiteral("frmTextFieldPropertyPage"), [&](QWidget& page) {
            shownConnection = page.findChild<QComboBox*>(QStringLiteral("cmbActiveConnection"))->currentText();
            ClickButton(page, QStringLiteral("cmdCancel"));
            reopened = true;
        });
        // The right click on the same point opens the shapes' context menu, which the window keeps
        // for inspection.
        QTest::mouseClick(&window.View(), Qt::RightButton, {}, centre);
        QMenu* menu = window.LastContextMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("Shapes"));
        // The entry is found by object name among the menu's actions; if several match, the last
        // one is used.
        QAction* entry = nullptr;
        for (QAction* a : menu->findChildren<QAction*>(QStringLiteral("cbrShapesPopupDataFieldProperties")))
            entry = a;
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        // trigger runs the entry's command without hovering the menu, and the menu is closed
        // afterwards.
        entry->trigger();
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reopened; }, 30000));
        EXPECT_EQ(shownConnection, QStringLiteral("Stock"));

        // The show in a window, while the stock changes: the drawn value follows.
        hostwindow::ShowWindow* show = window.RunShow();
        ASSERT_NE(show, nullptr);
        // grab() paints the show window, which refreshes LastDrawn before the Region text is read.
        auto shownRegion = [&] {
            show->grab();
            return DrawnText(show->LastDrawn(), QStringLiteral("Region"));
        };
        // The show must first draw 7. On failure the message prints what it drew instead.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownRegion() == QStringLiteral("7"); }, 10000)) << shownRegion().toStdString();
        // Rewrites the file with 8 and a newer time. The drawn value has to follow within 15
        // seconds with no other action.
        WriteStock(stock, 8, start.addSecs(60));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownRegion() == QStringLiteral("8"); }, 15000)) << shownRegion().toStdString();
        // Escape ends the show, and Ended() confirms the show window handled the key.
        QTest::keyClick(show, Qt::Key_Escape);
        EXPECT_TRUE(show->Ended());
        app->DoEvents();

        // Save: the file keeps the link and the connection.
        ASSERT_TRUE(window.SaveActive());
        // After saving, the presentation reports no unsaved changes.
        EXPECT_TRUE(pres->Saved());

        // An off-line copy from the toolbar holds the value written in.
        const int before = app->Presentations()->Count();
        window.Bars().Sync();
        QWidget* offline = toolButton("cmbCreateOfflinePPT");
        ASSERT_NE(offline, nullptr);
        ASSERT_TRUE(offline->isEnabled());
        QTest::mouseClick(offline, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->Presentations()->Count() > before; }, 30000));
        app->DoEvents();
        const auto copy = app->Presentations()->Item(app->Presentations()->Count());
        const auto copied = ShapeNamed(*copy->Slides()->Item(1), QStringLiteral("Region"));
        ASSERT_TRUE(copied);
        // The copy holds 8, the value read last, and its Region carries no column-type tag.
        EXPECT_EQ(copied->TextFrame()->TextRange()->Text(), QStringLiteral("8"));
        EXPECT_TRUE(copied->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE")).isEmpty());
        // The unsaved copy would make closing ask whether to save. Answering No lets the window
        // close without a dialog.
        window.askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        window.close();
    }
    app->Quit();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();

    // A fresh application reads the deck from disk, so the checks see what was written to the
    // file, not the first application's state.
    auto other = pptx::ApplicationImpl::Create();
    auto saved = other->Presentations()->Open(deck, true, false, false);
    const auto region = ShapeNamed(*saved->Slides()->Item(1), QStringLiteral("Region"));
    ASSERT_TRUE(region);
    const auto tags = region->Tags();
    EXPECT_EQ(tags->Item(QStringLiteral("KELBRIN COLUMN TYPE")), QStringLiteral("2"));
    EXPECT_EQ(tags->Item(QStringLiteral("KELBRIN COLUMN COLUMNNAME")), QStringLiteral("Count"));
    EXPECT_EQ(tags->Item(QStringLiteral("KELBRIN COLUMN ROW")), QStringLiteral("1"));
    // The shape's tag holds the connection number. The presentation tag built from the prefix and
    // that number must name the stock file.
    const QString number = tags->Item(QStringLiteral("KELBRIN COLUMN TAG"));
    EXPECT_TRUE(saved->Tags()->Item(QStringLiteral("KELBRIN CONNECTION") + number).contains(QStringLiteral("stock.txt")));
    other->Quit();
    qunsetenv("XDG_CONFIG_HOME");
}
