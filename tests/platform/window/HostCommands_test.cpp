// The host window's own commands as a person reaches them, by keys and clicks: what works with no
// deck open, moving between slides, Insert > Picture linked to its file, Copy, the off-line copy's
// name and temporary file, and tooltips written like captions.
#include "platform/window/CommandBarView.h"
#include "platform/window/MainWindow.h"
#include "platform/window/SlideView.h"
#include "WindowTestSupport.h"
#include "support/WidgetSupport.h"

#include "platform/host/CommandBars.h"
#include "platform/host/Tags.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace windowtest;
using hostwindow::MainWindow;

namespace {

class HostCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // The temporary folder of this test alone: off-line copies are made there.
        ASSERT_TRUE(QDir().mkpath(config.file(QStringLiteral("tmp"))));
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(config.file(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        qunsetenv("XDG_CONFIG_HOME");
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    }

    std::shared_ptr<pptx::ApplicationImpl> app() { return deck.app; }
    std::unique_ptr<MainWindow> Open()
    {
        auto w = std::make_unique<MainWindow>(deck.app);
        w->warn = [this](const QString& text) { warnings << text; };
        EXPECT_TRUE(testsupport::ShowActive(*w));
        Settle(*w);
        return w;
    }
    void Settle(MainWindow& w)
    {
        app()->DoEvents();
        QCoreApplication::processEvents();
        w.Refresh();
    }
    std::vector<QString> Selected()
    {
        std::vector<QString> names;
        const auto selection = app()->ActiveWindow()->Selection();
        if (selection->Type() == host::ppSelectionShapes || selection->Type() == host::ppSelectionText)
            for (int i = 1; i <= selection->ShapeRange()->Count(); ++i)
                names.push_back(selection->ShapeRange()->Item(i)->Name());
        return names;
    }
    // Saves the deck under a name and closes it: the window opens it as a person does.
    QString SavedDeck(const QString& name)
    {
        const QString file = deck.dir.file(name);
        deck.pres->SaveAs(file);
        deck.pres->Close();
        deck.pres.reset();
        return file;
    }
    void ClickThumbnail(MainWindow& w, int slide)
    {
        QListWidget& list = w.SlideList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(slide - 1)).center());
        Settle(w);
    }

    testsupport::TempDir config;
    QByteArray oldTemp;
    DrawingDeck deck{3};
    QStringList warnings;
};

const QStringList kDeckCommands = {"FileSave",           "FileSaveAs",      "FileClose",       "EditCopy",
                                   "EditSelectAll",      "ViewNextSlide",   "ViewPreviousSlide", "ViewFirstSlide",
                                   "ViewLastSlide",      "InsertPicture",   "ViewShow",        "HideSlide",
                                   "SlideProperties"};

// A PNG of one colour whose resolution says how large it is printed.
QString WritePicture(const QString& path, const QSize& pixels, int dotsPerInch, const QColor& colour)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

// With no deck the commands that need one are off and their keys do nothing; a deck opened turns them
// on; keys move between slides and save under a new name; closing the deck turns them off again.
TEST_F(HostCommands, DeckCommandsFollowTheOpenDeckAndTheirKeysWork)
{
    const QString file = SavedDeck(QStringLiteral("deck.pptx"));
    auto w = Open();
    int asked = 0;
    QString askedWith;
    w->askSaveFile = [&](const QString& current) {
        ++asked;
        askedWith = current;
        return deck.dir.file(QStringLiteral("renamed.pptx"));
    };
    w->askOpenFile = [&] { return file; };
    for (const QString& name : kDeckCommands) {
        ASSERT_NE(w->Action(name), nullptr) << name.toStdString();
        EXPECT_FALSE(w->Action(name)->isEnabled()) << name.toStdString();
    }
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(w->CurrentShow(), nullptr);

    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    Settle(*w);
    ASSERT_EQ(app()->Presentations()->Count(), 1);
    for (const QString& name : kDeckCommands)
        EXPECT_TRUE(w->Action(name)->isEnabled()) << name.toStdString();

    // Keys on the slides: a click on the second thumbnail, then End, Home, Page Down.
    ClickThumbnail(*w, 2);
    EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("Slide 2 of 3"));
    const struct {
        Qt::Key key;
        const char* status;
    } keys[] = {{Qt::Key_End, "Slide 3 of 3"}, {Qt::Key_PageDown, "Slide 3 of 3"}, {Qt::Key_Home, "Slide 1 of 3"},
                {Qt::Key_PageUp, "Slide 1 of 3"}, {Qt::Key_PageDown, "Slide 2 of 3"}};
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key);
        Settle(*w);
        EXPECT_EQ(w->statusBar()->currentMessage(), QLatin1String(k.status)) << QKeySequence(k.key).toString().toStdString();
        EXPECT_EQ(w->SlideList().currentRow() + 1, QString::fromLatin1(k.status).section(u' ', 1, 1).toInt());
    }

    // Ctrl+Shift+S: Save As, starting from the deck's own file.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    Settle(*w);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedWith, file);
    EXPECT_TRUE(QFileInfo::exists(deck.dir.file(QStringLiteral("renamed.pptx"))));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("renamed.pptx - ")));

    QTest::keyClick(w.get(), Qt::Key_W, Qt::ControlModifier);
    Settle(*w);
    EXPECT_EQ(app()->Presentations()->Count(), 0);
    for (const QString& name : kDeckCommands)
        EXPECT_FALSE(w->Action(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// Insert > Picture: the picture at its own size by the resolution it carries (made smaller to fit the
// slide, never larger), in the middle of the current slide, selected; linked to its file or a copy in
// the deck as chosen; drawn, saved and read back as such.
TEST_F(HostCommands, InsertPictureAtItsOwnSizeLinkedOrEmbedded)
{
    const QSizeF page(720, 540); // a new deck's slide, in points
    const struct {
        const char* name;
        QSize pixels;
        int dpi;
        bool link;
        QSizeF points;
    } cases[] = {
        {"small.png", {200, 100}, 96, true, {150, 75}},
        {"fine.png", {200, 100}, 192, true, {75, 37.5}},
        {"wide.png", {3000, 300}, 96, true, {720, 72}},
        {"tall.png", {100, 1440}, 96, false, {37.5, 540}},
    };
    const QString file = SavedDeck(QStringLiteral("deck.pptx"));
    auto w = Open();
    ASSERT_TRUE(w->OpenDeck(file));
    Settle(*w);
    ClickThumbnail(*w, 2);
    auto pres = app()->ActivePresentation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString picture = WritePicture(deck.dir.file(QLatin1String(c.name)), c.pixels, c.dpi, QColor(0, 160, 0));
        w->askPicture = [&] { return MainWindow::PictureChoice{picture, c.link}; };
        const int before = pres->Slides()->Item(2)->Shapes()->Count();
        w->Action(QStringLiteral("InsertPicture"))->trigger();
        Settle(*w);
        const auto shapes = pres->Slides()->Item(2)->Shapes();
        ASSERT_EQ(shapes->Count(), before + 1);
        const auto shape = shapes->Item(shapes->Count());
        EXPECT_EQ(shape->Type(), c.link ? host::msoLinkedPicture : host::msoPicture);
        if (c.link)
            EXPECT_EQ(shape->LinkFormat()->SourceFullName(), picture);
        EXPECT_NEAR(shape->Width(), c.points.width(), 0.01);
        EXPECT_NEAR(shape->Height(), c.points.height(), 0.01);
        EXPECT_NEAR(shape->Left(), (page.width() - c.points.width()) / 2, 0.01);
        EXPECT_NEAR(shape->Top(), (page.height() - c.points.height()) / 2, 0.01);
        EXPECT_EQ(Selected(), std::vector<QString>{shape->Name()});
        EXPECT_GT(CountColour(w->View().grab().toImage(), QColor(0, 160, 0)), 0) << "the picture is not drawn";
        shape->Delete();
    }
    // One of each kept, saved, read back by another host.
    const QString linked = deck.dir.file(QStringLiteral("small.png"));
    const QString embedded = deck.dir.file(QStringLiteral("tall.png"));
    w->askPicture = [&] { return MainWindow::PictureChoice{linked, true}; };
    w->Action(QStringLiteral("InsertPicture"))->trigger();
    w->askPicture = [&] { return MainWindow::PictureChoice{embedded, false}; };
    w->Action(QStringLiteral("InsertPicture"))->trigger();
    Settle(*w);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    Settle(*w);
    ASSERT_TRUE(pres->Saved());
    auto other = pptx::ApplicationImpl::Create();
    auto reopened = other->Presentations()->Open(file, true, false, false);
    const auto shapes = reopened->Slides()->Item(2)->Shapes();
    ASSERT_EQ(shapes->Count(), 2);
    EXPECT_EQ(shapes->Item(1)->Type(), host::msoLinkedPicture);
    EXPECT_EQ(shapes->Item(1)->LinkFormat()->SourceFullName(), linked);
    EXPECT_NEAR(shapes->Item(1)->Width(), 150, 0.01);
    EXPECT_EQ(shapes->Item(2)->Type(), host::msoPicture);
    other->Quit();

    // What is not a picture is refused with a message, and nothing is added.
    const QString notPicture = deck.dir.file(QStringLiteral("notes.png"));
    testsupport::WriteFile(notPicture, "just text");
    w->askPicture = [&] { return MainWindow::PictureChoice{notPicture, true}; };
    w->Action(QStringLiteral("InsertPicture"))->trigger();
    Settle(*w);
    EXPECT_EQ(pres->Slides()->Item(2)->Shapes()->Count(), 2);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("notes.png")));
}

// The picture chooser by keyboard alone: Alt+I, P opens it, the file's name typed, "Link to file"
// (on by default) left as it is, Enter.
TEST_F(HostCommands, InsertPictureChooserByKeyboard)
{
    const QString file = SavedDeck(QStringLiteral("deck.pptx"));
    const QString picture = WritePicture(deck.dir.file(QStringLiteral("logo.png")), {80, 40}, 96, Qt::blue);
    auto w = Open();
    ASSERT_TRUE(w->OpenDeck(file));
    Settle(*w);
    bool linkShown = false, done = false;
    testsupport::WhenShown(QStringLiteral("InsertPicture"), [&](QWidget& dialog) {
        auto* link = dialog.findChild<QCheckBox*>(QStringLiteral("chkLinkToFile"));
        linkShown = link && link->isVisible() && link->isChecked() && link->text() == QStringLiteral("&Link to file");
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
        QWidget* focus = QApplication::focusWidget();
        const QString focusName = focus ? focus->objectName() : QStringLiteral("none");
        QTest::keyClicks(focus, picture);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "Enter did not take the file; the focus was on " << focusName.toStdString();
            dialog.close();
        }
        done = true;
    });
    QTest::keyClick(w.get(), Qt::Key_I, Qt::AltModifier);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+I opened no menu";
    QTest::keyClick(menu, Qt::Key_P);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    Settle(*w);
    EXPECT_TRUE(linkShown);
    const auto shapes = app()->ActivePresentation()->Slides()->Item(1)->Shapes();
    ASSERT_EQ(shapes->Count(), 1);
    EXPECT_EQ(shapes->Item(1)->Type(), host::msoLinkedPicture);
    EXPECT_EQ(shapes->Item(1)->LinkFormat()->SourceFullName(), picture);
    EXPECT_NEAR(shapes->Item(1)->Width(), 60, 0.01);
}

// Copy (Ctrl+C, and "Copy" in a shape's context menu): the selected shapes as a picture with their
// text, the whole slide as a picture when nothing is selected. Cut and Paste are not offered.
TEST_F(HostCommands, CopyPutsTheSelectionOrTheSlideOnTheClipboard)
{
    auto text = deck.Text(1, QStringLiteral("Hello"), 100, 100, 200, 50);
    AddMarkup(*text, "spPr", QStringLiteral("<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"), true);
    auto w = Open();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    QTest::mouseClick(&w->View(), Qt::LeftButton, {}, w->View().FrameOf(*text).center().toPoint());
    Settle(*w);
    ASSERT_EQ(Selected(), std::vector<QString>{text->Name()});
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("Hello"));
    QImage image = clipboard->image();
    ASSERT_FALSE(image.isNull());
    // The shape alone, at two pixels to the point: 400 x 100, red nearly everywhere.
    EXPECT_NEAR(image.width(), 400, 2);
    EXPECT_NEAR(image.height(), 100, 2);
    EXPECT_GT(CountColour(image, Qt::red), image.width() * image.height() / 2);

    // Nothing selected (a click beside the shapes): the whole slide, no text.
    clipboard->clear();
    const QRectF slide = w->View().SlideRect();
    QTest::mouseClick(&w->View(), Qt::LeftButton, {}, (slide.bottomRight() - QPointF(10, 10)).toPoint());
    Settle(*w);
    ASSERT_TRUE(Selected().empty());
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    image = clipboard->image();
    EXPECT_EQ(image.size(), QSize(1440, 1080));
    EXPECT_TRUE(clipboard->text().isEmpty());

    // The shape's context menu: Copy is there and works, Cut and Paste are not offered.
    clipboard->clear();
    QTest::mouseClick(&w->View(), Qt::RightButton, {}, w->View().FrameOf(*text).center().toPoint());
    QMenu* menu = w->LastContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAction* copy = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        entries << a->text();
        if (a->objectName() == QLatin1String("EditCopy"))
            copy = a;
    }
    EXPECT_FALSE(entries.contains(QStringLiteral("Cu&t"))) << entries.join(u',').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("&Paste"))) << entries.join(u',').toStdString();
    ASSERT_NE(copy, nullptr) << entries.join(u',').toStdString();
    ASSERT_TRUE(copy->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Hello"));
}

// An off-line copy that the add-in wrote into the temporary folder and opened: titled after its source,
// saved beside the source under that name, and its temporary file removed when it is saved elsewhere,
// closed, or the window goes.
TEST_F(HostCommands, OfflineCopyIsNamedAfterItsSourceAndItsTemporaryFileGoes)
{
    const QString source = SavedDeck(QStringLiteral("Sales.pptx"));
    const QString temp = config.file(QStringLiteral("tmp"));
    auto w = Open();
    ASSERT_TRUE(w->OpenDeck(source));
    Settle(*w);
    int copies = 0;
    // What the off-line command does: a copy written into the temporary folder, opened, unsaved.
    auto makeCopy = [&] {
        const QString path = QDir(temp).filePath(QStringLiteral("TMP%1abc.pptx").arg(++copies));
        app()->Presentations()->Item(1)->SaveCopyAs(path, host::ppSaveAsDefault, host::msoTriStateMixed);
        auto copy = app()->Presentations()->Open(path, false, false, true);
        copy->SetSaved(false);
        Settle(*w);
        return path;
    };
    auto menuTitles = [&] {
        QStringList titles;
        QMenu* windowMenu = nullptr;
        for (QAction* a : w->menuBar()->actions())
            if (a->text() == QStringLiteral("&Window"))
                windowMenu = a->menu();
        if (!windowMenu)
            return titles;
        emit windowMenu->aboutToShow();
        for (QAction* a : windowMenu->actions())
            titles << a->text();
        return titles;
    };

    // Saved with Ctrl+S: asked where, starting beside the source under the copy's name.
    const QString first = makeCopy();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales (off-line)* - Kelbrin Grenlow host"));
    EXPECT_EQ(menuTitles(), (QStringList{"&1 Sales.pptx", "&2 Sales (off-line)"}));
    QString start;
    const QString beside = deck.dir.file(QStringLiteral("Sales (off-line).pptx"));
    w->askSaveFile = [&](const QString& current) {
        start = current;
        return current;
    };
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    Settle(*w);
    EXPECT_EQ(start, beside);
    EXPECT_TRUE(QFileInfo::exists(beside));
    EXPECT_FALSE(QFileInfo::exists(first)) << "the temporary file stayed";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales (off-line).pptx - Kelbrin Grenlow host"));
    // From now on it is the author's own deck: Ctrl+S saves it where it is.
    start.clear();
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(start.isEmpty());
    ASSERT_TRUE(w->CloseActive());

    // Closed without saving: the temporary file goes.
    const QString second = makeCopy();
    ASSERT_TRUE(QFileInfo::exists(second));
    w->askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
    QTest::keyClick(w.get(), Qt::Key_W, Qt::ControlModifier);
    Settle(*w);
    EXPECT_EQ(app()->Presentations()->Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(second));

    // Still open when the program ends: the temporary file goes with the window.
    const QString third = makeCopy();
    ASSERT_TRUE(QFileInfo::exists(third));
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(third));
    EXPECT_TRUE(QFileInfo::exists(source));

    // A deck in the temporary folder that is no copy keeps its own name and file.
    const QString plain = QDir(temp).filePath(QStringLiteral("plain.pptx"));
    ASSERT_TRUE(QFile::copy(source, plain));
    w = Open();
    ASSERT_TRUE(w->OpenDeck(plain));
    Settle(*w);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("plain.pptx - ")));
    ASSERT_TRUE(w->CloseActive());
    EXPECT_TRUE(QFileInfo::exists(plain));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// Tooltips are plain text: the add-in's tooltips and captions written with mnemonic marks show without
// them ("&&" is one "&").
TEST_F(HostCommands, TooltipsShowNoMnemonicMarks)
{
    host::CommandBars& bars = app()->CommandBars();
    host::CommandBar bar = bars.Add(QStringLiteral("Marks"), host::msoBarTop, true);
    const struct {
        const char* tag;
        const char* caption;
        const char* tooltip;
        const char* shown;
    } cases[] = {
        {"offline", "Create &off-line presentation", "Create &off-line presentation", "Create off-line presentation"},
        {"refresh", "&Refresh data now", "", "Refresh data now"},
        {"both", "Save && &close", "", "Save & close"},
        {"plain", "&Help", "Help on this page", "Help on this page"},
    };
    for (const auto& c : cases) {
        host::CommandBarControl b = bar.Controls().Add(host::msoControlButton, 0, true);
        b.SetCaption(QLatin1String(c.caption));
        b.SetTooltipText(QLatin1String(c.tooltip));
        b.SetTag(QLatin1String(c.tag));
    }
    bar.SetVisible(true);
    auto w = Open();
    QToolBar* toolbar = w->Bars().ToolBar(QStringLiteral("Marks"));
    ASSERT_NE(toolbar, nullptr);
    for (const auto& c : cases) {
        QAction* a = nullptr;
        for (QAction* each : toolbar->actions())
            if (each->objectName() == QLatin1String(c.tag))
                a = each;
        ASSERT_NE(a, nullptr) << c.tag;
        EXPECT_EQ(a->toolTip(), QLatin1String(c.shown)) << c.tag;
    }
}

// The slide by keyboard: Tab and Shift+Tab step through the visible shapes round the slide, Escape
// selects none, Shift+F10 opens the selected shape's context menu.
TEST_F(HostCommands, ShapesAreSelectedByKeyboard)
{
    auto a = deck.Text(1, QStringLiteral("A"), 40, 40, 100, 40);
    auto b = deck.Text(1, QStringLiteral("B"), 200, 40, 100, 40);
    auto hidden = deck.Text(1, QStringLiteral("H"), 40, 200, 100, 40);
    auto c = deck.Text(1, QStringLiteral("C"), 200, 200, 100, 40);
    hidden->SetVisible(false);
    auto w = Open();
    auto& view = w->View();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<QString> selected;
    } steps[] = {
        {Qt::Key_Tab, {}, {a->Name()}},          {Qt::Key_Tab, {}, {b->Name()}},
        {Qt::Key_Tab, {}, {c->Name()}},          {Qt::Key_Tab, {}, {a->Name()}},
        {Qt::Key_Backtab, Qt::ShiftModifier, {c->Name()}}, {Qt::Key_Escape, {}, {}},
        {Qt::Key_Backtab, Qt::ShiftModifier, {c->Name()}},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&view, step.key, step.modifiers);
        app()->DoEvents();
        EXPECT_EQ(Selected(), step.selected) << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = w->LastContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("Shapes"));
    menu->close();
}
