// A deck made in LibreOffice taken through the whole story in the host's window with the real add-in,
// by one person with the mouse and by another with the keyboard: define a connection, link a text
// box, a clock, a chart and a picture inserted linked to its file, set scrolling, save, show, make the
// off-line copy and save it beside the deck; then the tags are read back from the saved package.
#include "app/AppSupport.h"
#include "platform/host/Addins.h"
#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/host/Tags.h"
#include "platform/pptx/Host.h"
#include "platform/window/CommandBarView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideView.h"
#include "support/TestSupport.h"
#include "support/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

using testsupport::WhenShown;

namespace {

enum class Hand { Mouse, Keyboard };

std::shared_ptr<host::Shape> ShapeWithText(host::Slide& slide, const QString& text)
{
    const auto shapes = slide.Shapes();
    for (int i = 1; i <= shapes->Count(); ++i) {
        const auto shape = shapes->Item(i);
        if (shape->HasTextFrame() && shape->TextFrame()->TextRange()->Text() == text)
            return shape;
    }
    return nullptr;
}

std::shared_ptr<host::Shape> ShapeOfType(host::Slide& slide, int type)
{
    const auto shapes = slide.Shapes();
    for (int i = 1; i <= shapes->Count(); ++i)
        if (shapes->Item(i)->Type() == type)
            return shapes->Item(i);
    return nullptr;
}

std::map<QString, QString> Tags(host::Tags& tags)
{
    std::map<QString, QString> map;
    for (int i = 1; i <= tags.Count(); ++i)
        map[tags.Name(i)] = tags.Value(i);
    return map;
}

// The story, one step at a time, by the hand the test is run with.
class Story {
public:
    Story(Hand hand, hostwindow::MainWindow& window, std::shared_ptr<pptx::ApplicationImpl> app)
        : hand_(hand), window_(window), app_(std::move(app))
    {
    }

    void Settle()
    {
        app_->DoEvents();
        QCoreApplication::processEvents();
        window_.Bars().Sync();
        window_.Refresh();
    }

    // Waits until a page or dialog is the active window, so that keys reach it.
    static void Active(QWidget& w)
    {
        // A window manager gives the focus back to the window under a dialog that closed; the
        // off-screen platform has none, so the window left on top is activated here as it would be.
        if (!QApplication::activeWindow() && QApplication::activeModalWidget() == &w)
            w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }))
            << w.objectName().toStdString() << " is not active but "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"));
    }

    // A button: clicked, or reached by Tab from wherever the focus is and pressed with Space.
    void Press(QWidget& w, const QString& name)
    {
        auto* button = w.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        if (hand_ == Hand::Mouse) {
            testsupport::ClickControl(button);
            return;
        }
        Active(w);
        TabTo(w, button);
        QTest::keyClick(button, Qt::Key_Space);
    }
    // A box: clicked into, or reached by Tab; what it holds is replaced by the text.
    void Type(QWidget& w, const QString& name, const QString& text)
    {
        auto* box = w.findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        if (hand_ == Hand::Mouse) {
            QTest::mouseClick(box, Qt::LeftButton);
        } else {
            Active(w);
            TabTo(w, box);
        }
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // A drop-down entry: clicked in the opened list, or chosen with the arrow keys.
    void Choose(QWidget& w, const QString& name, const QString& entry)
    {
        auto* combo = w.findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name.toStdString();
        if (hand_ == Hand::Mouse) {
            testsupport::ClickChoice(combo, entry);
            return;
        }
        Active(w);
        TabTo(w, combo);
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), entry);
    }
    // An entry of a list: clicked, or reached with the arrow keys.
    void Pick(QWidget& w, const QString& name, const QString& entry)
    {
        auto* list = w.findChild<QListWidget*>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        Pick(w, name, list->row(found.front()));
    }
    void Pick(QWidget& w, const QString& name, int row)
    {
        auto* list = w.findChild<QListWidget*>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        ASSERT_LT(row, list->count());
        if (hand_ == Hand::Mouse) {
            testsupport::ClickEntry(list, row);
            return;
        }
        Active(w);
        TabTo(w, list);
        QTest::keyClick(list, Qt::Key_Home);
        if (row == 0 && !list->item(0)->isSelected())
            QTest::keyClick(list, Qt::Key_Space);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_TRUE(list->item(row)->isSelected());
    }
    // A check box or a tab: clicked, or reached by Tab and toggled with Space.
    void Tick(QWidget& w, const QString& name) { Press(w, name); }
    void Tab(QWidget& w, const QString& barName, int index)
    {
        auto* bar = w.findChild<QTabBar*>(barName);
        ASSERT_NE(bar, nullptr);
        if (hand_ == Hand::Mouse) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        } else {
            Active(w);
            // Alt and the tab's underlined letter.
            const QString text = bar->tabText(index);
            const int amp = text.indexOf(u'&');
            ASSERT_GE(amp, 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(text.at(amp + 1).toUpper().unicode()), Qt::AltModifier);
        }
        ASSERT_EQ(bar->currentIndex(), index);
    }

    // Selects a shape: a click on it, or (keyboard) Tab on the slide until it is the selected one.
    void Select(const std::shared_ptr<host::Shape>& shape)
    {
        ASSERT_TRUE(shape);
        auto& view = window_.View();
        // The slide first: a click on its thumbnail, or the thumbnail reached with the keys.
        const int slide = shape->Parent()->SlideIndex();
        QListWidget& list = window_.SlideList();
        if (hand_ == Hand::Mouse) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(slide - 1)).center());
            Settle();
            QTest::mouseClick(&view, Qt::LeftButton, {}, view.FrameOf(*shape).center().toPoint());
        } else {
            QTest::keyClick(&list, Qt::Key_Home);
            for (int i = 1; i < slide; ++i)
                QTest::keyClick(&list, Qt::Key_Down);
            Settle();
            ASSERT_EQ(window_.View().CurrentSlide()->SlideIndex(), slide);
            for (int i = 0; i < 20 && Selected() != shape->Name(); ++i) {
                QTest::keyClick(&view, Qt::Key_Tab);
                app_->DoEvents();
            }
        }
        Settle();
        ASSERT_EQ(Selected(), shape->Name());
    }
    QString Selected()
    {
        const auto selection = app_->ActiveWindow()->Selection();
        if (selection->Type() != host::ppSelectionShapes || selection->ShapeRange()->Count() != 1)
            return QString();
        return selection->ShapeRange()->Item(1)->Name();
    }

    // A command of the add-in: its toolbar button clicked, or its entry in the "GRENLOW" menu by keys.
    void Command(const char* toolTag, Qt::Key menuLetter)
    {
        Settle();
        if (hand_ == Hand::Mouse) {
            QToolBar* toolbar = window_.Bars().ToolBar(QStringLiteral("Kelbrin Grenlow 2003"));
            ASSERT_NE(toolbar, nullptr);
            QWidget* button = nullptr;
            for (QAction* a : toolbar->actions())
                if (a->objectName() == QLatin1String(toolTag))
                    button = toolbar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << toolTag;
            ASSERT_TRUE(button->isEnabled()) << toolTag;
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            MenuByKeys(Qt::Key_R, menuLetter);
        }
    }
    // A command in the shape's context menu: a right click on the shape, then the add-in's submenu
    // and the entry (the keyboard opens the same menu with Shift+F10 and walks it with the keys).
    void ContextCommand(const std::shared_ptr<host::Shape>& shape, const QString& entryName)
    {
        if (hand_ == Hand::Keyboard) {
            // The keyboard has the same commands in the "GRENLOW" menu.
            return;
        }
        QTest::mouseClick(&window_.View(), Qt::RightButton, {}, window_.View().FrameOf(*shape).center().toPoint());
        QMenu* menu = window_.LastContextMenu();
        ASSERT_NE(menu, nullptr);
        // The add-in's submenu is the one that holds the entry.
        QMenu* sub = nullptr;
        QAction* entry = nullptr;
        for (QMenu* m : menu->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->objectName() == entryName) {
                    sub = m;
                    entry = a;
                }
        ASSERT_NE(entry, nullptr) << entryName.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }));
        ASSERT_TRUE(entry->isEnabled()) << entryName.toStdString();
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(entry).center());
    }
    // A host menu: its title clicked in the menu bar and then the entry, or Alt and their letters.
    void Menu(const QString& title, const QString& entryName, Qt::Key titleLetter, Qt::Key entryLetter)
    {
        Settle();
        if (hand_ == Hand::Keyboard) {
            MenuByKeys(titleLetter, entryLetter);
            return;
        }
        QMenuBar* bar = window_.menuBar();
        QAction* titleAction = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == title)
                titleAction = a;
        ASSERT_NE(titleAction, nullptr) << title.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(titleAction).center());
        QMenu* menu = titleAction->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == entryName)
                entry = a;
        ASSERT_NE(entry, nullptr) << entryName.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

private:
    void MenuByKeys(Qt::Key titleLetter, Qt::Key entryLetter)
    {
        // (A closed menu can stay the active window there as well.)
        QWidget* active = QApplication::activeWindow();
        if ((!active || !active->isVisible()) && !QApplication::activeModalWidget())
            window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window_; }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"));
        QTest::keyClick(&window_, titleLetter, Qt::AltModifier);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt and the letter opened no menu";
        QPointer<QMenu> open = menu;
        QTest::keyClick(menu, entryLetter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); })) << "the letter left the menu open";
    }
    static void TabTo(QWidget& w, QWidget* control)
    {
        for (int i = 0; i < 60 && QApplication::focusWidget() != control; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString() << " is not reached by Tab";
    }

    Hand hand_;
    hostwindow::MainWindow& window_;
    std::shared_ptr<pptx::ApplicationImpl> app_;
};

class ByHandStory : public ::testing::TestWithParam<Hand> {};

} // namespace

TEST_P(ByHandStory, ALibreOfficeDeckThroughTheWholeStory)
{
    testsupport::TempDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file(QStringLiteral("config"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp"))));
    const QString deck = dir.file(QStringLiteral("Sales.pptx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KG_SOURCE_DIR "/tests/platform/pptx/fixtures/libreoffice-deck.pptx"), deck));
    QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner);
    const QString stock = dir.file(QStringLiteral("stock.txt"));
    testsupport::WriteFile(stock, "Item\tCount\tPicture\r\nLamps\t7\tlamp.png\r\nDesks\t3\tdesk.png\r\n");
    for (const char* name : {"lamp.png", "logo.png"}) {
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(QLatin1String(name) == QLatin1String("lamp.png") ? Qt::green : Qt::blue);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        ASSERT_TRUE(image.save(dir.file(QLatin1String(name)), "PNG"));
    }

    host::AddinList list(dir.file(QStringLiteral("registry.ini")));
    apptest::RegisterAddin(list);
    auto app = pptx::ApplicationImpl::Create();
    ASSERT_EQ(app->StartAddins(list), QStringList{QStringLiteral("GL2003.Connect")});
    QStringList warnings;
    QString valueName;
    const QString besideDeck = dir.file(QStringLiteral("Sales (off-line).pptx"));
    {
        hostwindow::MainWindow window(app);
        window.warn = [&](const QString& text) { warnings << text; };
        window.SetShowWindowed(true);
        ASSERT_TRUE(testsupport::ShowActive(window));
        ASSERT_TRUE(window.OpenDeck(deck));
        Story story(GetParam(), window, app);
        story.Settle();
        const auto pres = app->ActivePresentation();
        const auto slide1 = pres->Slides()->Item(1);
        const auto slide2 = pres->Slides()->Item(2);

        // The connection "Stock", a text file whose first row names the fields.
        bool defined = false;
        WhenShown(QStringLiteral("frmSlideShowPropertyPage"), [&](QWidget& page) {
            WhenShown(QStringLiteral("frmTextFileConnection"), [&](QWidget& dialog) {
                story.Type(dialog, QStringLiteral("txtConnectionName"), QStringLiteral("Stock"));
                story.Type(dialog, QStringLiteral("txtFilename"), stock);
                story.Tick(dialog, QStringLiteral("chkFirstRowFieldNames"));
                story.Press(dialog, QStringLiteral("cmdClose"));
            });
            story.Press(page, QStringLiteral("cmdNew(1)"));
            story.Press(page, QStringLiteral("cmdClose"));
            defined = true;
        });
        story.Command("cmbSlideShowProperties", Qt::Key_S);
        ASSERT_TRUE(QTest::qWaitFor([&] { return defined; }, 30000));
        story.Settle();

        // The text box "old value" shows the count of row 1.
        const auto value = ShapeWithText(*slide1, QStringLiteral("old value"));
        story.Select(value);
        bool linked = false;
        WhenShown(QStringLiteral("frmTextFieldPropertyPage"), [&](QWidget& page) {
            story.Choose(page, QStringLiteral("cmbActiveConnection"), QStringLiteral("Stock"));
            story.Choose(page, QStringLiteral("cmbColumns"), QStringLiteral("Count"));
            story.Type(page, QStringLiteral("txtRowIndex"), QStringLiteral("1"));
            story.Press(page, QStringLiteral("cmdClose"));
            linked = true;
        });
        story.Command("cmbDataFieldProperties", Qt::Key_T);
        ASSERT_TRUE(QTest::qWaitFor([&] { return linked; }, 30000));
        story.Settle();
        EXPECT_EQ(value->TextFrame()->TextRange()->Text(), QStringLiteral("7"));
        valueName = value->Name();

        // The subtitle becomes a clock with the short date, from its context menu (the keyboard's
        // from the menu).
        const auto clock = ShapeWithText(*slide1, QStringLiteral("old subtitle"));
        story.Select(clock);
        bool clocked = false;
        WhenShown(QStringLiteral("frmClockPropertyPage"), [&](QWidget& page) {
            // The formats are listed as they show the date: "Short Date" is the third.
            story.Pick(page, QStringLiteral("lstDatetimeFormats"), 2);
            story.Press(page, QStringLiteral("cmdClose"));
            clocked = true;
        });
        if (GetParam() == Hand::Mouse)
            story.ContextCommand(clock, QStringLiteral("cbrShapesPopupClockProperties"));
        else
            story.Command("cmbClockProperties", Qt::Key_C);
        ASSERT_TRUE(QTest::qWaitFor([&] { return clocked; }, 30000));
        story.Settle();

        // The chart on slide 2 is filled from the connection.
        const auto chart = ShapeOfType(*slide2, host::msoEmbeddedOLEObject);
        story.Select(chart);
        bool graphed = false;
        WhenShown(QStringLiteral("frmGraphPropertyPage"), [&](QWidget& page) {
            story.Pick(page, QStringLiteral("lstConnectionList"), QStringLiteral("Stock"));
            story.Press(page, QStringLiteral("cmdClose"));
            graphed = true;
        });
        story.Command("cmbGraphProperties", Qt::Key_N);
        ASSERT_TRUE(QTest::qWaitFor([&] { return graphed; }, 30000));
        story.Settle();

        // A picture inserted on slide 2, linked to its file: double-clicked in the chooser, which
        // opens beside the deck, or its name typed there.
        const QString logo = dir.file(QStringLiteral("logo.png"));
        bool chosen = false;
        WhenShown(QStringLiteral("InsertPicture"), [&](QWidget& w) {
            auto& dialog = static_cast<QFileDialog&>(w);
            Story::Active(dialog);
            if (GetParam() == Hand::Mouse) {
                auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
                ASSERT_NE(view, nullptr);
                auto* model = qobject_cast<QFileSystemModel*>(view->model());
                ASSERT_NE(model, nullptr);
                QModelIndex index;
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    index = model->index(logo);
                    return index.isValid() && view->visualRect(index).isValid();
                }));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            } else {
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("logo.png"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the chooser did not take the picture";
                dialog.reject();
            }
            chosen = true;
        });
        story.Select(chart); // the slide of the chart is the current one
        story.Menu(QStringLiteral("&Insert"), QStringLiteral("InsertPicture"), Qt::Key_I, Qt::Key_P);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }, 30000));
        story.Settle();
        const auto picture = ShapeOfType(*slide2, host::msoLinkedPicture);
        ASSERT_TRUE(picture) << "no linked picture was inserted";
        EXPECT_EQ(picture->LinkFormat()->SourceFullName(), logo);

        // The picture follows the file its row names: "lamp.png", beside the deck.
        story.Select(picture);
        bool pointed = false;
        WhenShown(QStringLiteral("frmObjectFieldPropertyPage"), [&](QWidget& page) {
            story.Choose(page, QStringLiteral("cmbActiveConnection"), QStringLiteral("Stock"));
            story.Choose(page, QStringLiteral("cmbColumns"), QStringLiteral("Picture"));
            story.Type(page, QStringLiteral("txtRowIndex"), QStringLiteral("1"));
            story.Press(page, QStringLiteral("cmdClose"));
            pointed = true;
        });
        if (GetParam() == Hand::Mouse)
            story.ContextCommand(picture, QStringLiteral("cbrPicturePopupDataObjectProperties"));
        else
            story.Command("cmbDataObjectProperties", Qt::Key_L);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pointed; }, 30000));
        story.Settle();
        EXPECT_EQ(picture->LinkFormat()->SourceFullName(), dir.file(QStringLiteral("lamp.png")));

        // Scrolling of "Stock" on slide 1.
        story.Select(value);
        bool scrolled = false;
        WhenShown(QStringLiteral("frmSlidePropertyPage"), [&](QWidget& page) {
            story.Tab(page, QStringLiteral("TabStrip1"), 1);
            story.Pick(page, QStringLiteral("ConnectionList"), QStringLiteral("Stock"));
            story.Tick(page, QStringLiteral("chkScrollingEnabled"));
            story.Press(page, QStringLiteral("cmdClose"));
            scrolled = true;
        });
        story.Command("cmbSlideProperties", Qt::Key_I);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scrolled; }, 30000));
        story.Settle();

        // Save, then the show from the first slide, ended with Escape.
        story.Menu(QStringLiteral("&File"), QStringLiteral("FileSave"), Qt::Key_F, Qt::Key_S);
        story.Settle();
        EXPECT_TRUE(pres->Saved());
        story.Menu(QStringLiteral("Sli&de Show"), QStringLiteral("ViewShow"), Qt::Key_D, Qt::Key_V);
        story.Settle();
        hostwindow::ShowWindow* show = window.CurrentShow();
        ASSERT_NE(show, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == show; }));
        QTest::keyClick(show, Qt::Key_Escape);
        EXPECT_TRUE(show->Ended());
        story.Settle();

        // The off-line copy, saved beside the deck under the name the window proposes.
        const int before = app->Presentations()->Count();
        story.Command("cmbCreateOfflinePPT", Qt::Key_O);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->Presentations()->Count() > before; }, 30000));
        story.Settle();
        EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Sales (off-line)")));
        QString proposed;
        window.askSaveFile = [&](const QString& current) {
            proposed = current;
            return current;
        };
        story.Menu(QStringLiteral("&File"), QStringLiteral("FileSave"), Qt::Key_F, Qt::Key_S);
        story.Settle();
        EXPECT_EQ(proposed, besideDeck);
        EXPECT_TRUE(QFileInfo::exists(besideDeck));
        window.askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        window.close();
    }
    app->Quit();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("tmp"))).entryList(QDir::Files).isEmpty()) << "a temporary copy stayed";
    if (oldTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);

    // What the saved deck holds, read by another host.
    auto other = pptx::ApplicationImpl::Create();
    auto saved = other->Presentations()->Open(deck, true, false, false);
    std::shared_ptr<host::Shape> value;
    const auto shapesOf1 = saved->Slides()->Item(1)->Shapes();
    for (int i = 1; i <= shapesOf1->Count(); ++i)
        if (shapesOf1->Item(i)->Name() == valueName)
            value = shapesOf1->Item(i);
    ASSERT_TRUE(value) << valueName.toStdString();
    auto tags = Tags(*value->Tags());
    EXPECT_EQ(tags["KELBRIN COLUMN TYPE"], QStringLiteral("2"));
    EXPECT_EQ(tags["KELBRIN COLUMN COLUMNNAME"], QStringLiteral("Count"));
    EXPECT_EQ(tags["KELBRIN COLUMN ROW"], QStringLiteral("1"));
    const QString number = tags["KELBRIN COLUMN TAG"];
    EXPECT_TRUE(saved->Tags()->Item(QStringLiteral("KELBRIN CONNECTION") + number).contains(QStringLiteral("stock.txt")));
    bool clockFound = false;
    const auto shapes1 = saved->Slides()->Item(1)->Shapes();
    for (int i = 1; i <= shapes1->Count(); ++i) {
        auto t = Tags(*shapes1->Item(i)->Tags());
        if (t["KELBRIN COLUMN TYPE"] == QLatin1String("1")) {
            clockFound = true;
            EXPECT_EQ(t["KELBRIN COLUMN DATE FORMAT"], QStringLiteral("Short Date"));
        }
    }
    EXPECT_TRUE(clockFound);
    const auto chart = ShapeOfType(*saved->Slides()->Item(2), host::msoEmbeddedOLEObject);
    ASSERT_TRUE(chart);
    EXPECT_EQ(Tags(*chart->Tags())["KELBRIN COLUMN TYPE"], QStringLiteral("4"));
    const auto picture = ShapeOfType(*saved->Slides()->Item(2), host::msoLinkedPicture);
    ASSERT_TRUE(picture);
    tags = Tags(*picture->Tags());
    EXPECT_EQ(tags["KELBRIN COLUMN TYPE"], QStringLiteral("3"));
    EXPECT_EQ(tags["KELBRIN COLUMN COLUMNNAME"], QStringLiteral("Picture"));
    EXPECT_EQ(picture->LinkFormat()->SourceFullName(), dir.file(QStringLiteral("lamp.png")));
    bool scrolling = false;
    for (const auto& [name, v] : Tags(*saved->Slides()->Item(1)->Tags()))
        scrolling = scrolling || name.startsWith(QStringLiteral("KELBRIN SCROLLSTEP"));
    EXPECT_TRUE(scrolling) << "no scrolling stored on slide 1";
    other->Quit();

    // The off-line copy beside the deck: the values written in, no links.
    auto copy = other->Presentations()->Open(besideDeck, true, false, false);
    EXPECT_TRUE(ShapeWithText(*copy->Slides()->Item(1), QStringLiteral("7")));
    EXPECT_FALSE(ShapeOfType(*copy->Slides()->Item(2), host::msoLinkedPicture)) << "the copy keeps a linked picture";
    qunsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Hands, ByHandStory, ::testing::Values(Hand::Mouse, Hand::Keyboard),
                         [](const ::testing::TestParamInfo<Hand>& info) {
                             return info.param == Hand::Mouse ? std::string("Mouse") : std::string("Keyboard");
                         });
