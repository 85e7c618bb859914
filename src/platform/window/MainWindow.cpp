/*
 * The main window of a presentation host: a slide list of thumbnails beside a slide view, with
 * File, Edit, View, Insert, Slide Show and Window menus whose actions work on the host's active
 * presentation. Menu actions and list signals lead into methods such as GoToSlide, SaveActive or
 * InsertPicture. These call the host API, catch its VbError, warn where needed and end in Refresh.
 * Refresh also runs every 250 ms and after each command-bar command. It compares the active
 * presentation, slide count, change count and current slide with the cached shown* fields and
 * rebuilds only what differs. A subscribed Events object repaints on selection changes, opens the
 * slide show's window and tracks temporary copies in copies_, whose files are removed when they
 * close or the window goes. Dialogs are reached through function members that are checked before
 * each call, so an empty one acts as a cancelled dialog.
 */
#include "platform/window/MainWindow.h"

#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/pptx/Model.h"
#include "platform/vb/VbError.h"
#include "platform/window/CommandBarView.h"
#include "platform/window/ShowWindow.h"
#include "platform/window/SlideDrawing.h"
#include "platform/window/SlideThumbnails.h"
#include "platform/window/SlideView.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QImageReader>
#include <QMimeData>
#include <QScreen>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace hostwindow {

namespace {

// Length cap of the Recent Files list: RememberFile drops the oldest entries beyond it.
constexpr int kMaxRecent = 8;

// Each call builds a new QSettings on the same INI file in the user's configuration folder, so
// RecentFiles and RememberFile share one store without keeping an object alive.
QSettings WindowSettings()
{
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/KelbrinGrenlow/host-window.ini"),
                     QSettings::IniFormat);
}

// The picture chooser of Insert > Picture: a file dialog with "Link to file" below its list.
MainWindow::PictureChoice AskPicture(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QObject::tr("Insert Picture"), folder);
    dialog.setObjectName(QStringLiteral("InsertPicture"));
    // The widget-based dialog is used so that layout() can hold the extra check box; the cast
    // below finds no grid otherwise.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QObject::tr("Pictures (*.png *.jpg *.jpeg *.gif *.bmp)"), QObject::tr("All files (*)")});
    auto* link = new QCheckBox(QObject::tr("&Link to file"), &dialog);
    link->setObjectName(QStringLiteral("chkLinkToFile"));
    link->setToolTip(QObject::tr("The deck keeps a link to the file instead of a copy of the picture"));
    // Linking is the default; if the layout is not a grid the box is never shown and the choice
    // stays "linked".
    link->setChecked(true);
    // Added as a new last row spanning every column, below the file list and filters.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(link, grid->rowCount(), 0, 1, grid->columnCount());
    // Cancel gives an empty PictureChoice, and callers test its file for emptiness.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().front(), link->isChecked()};
}

// Makes a shown top-level window small enough, and moves it far enough, for its frame (known once the
// window is shown) to lie on the free area of its screen.
void FitOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    if (free.contains(window.frameGeometry()))
        return;
    // Thickness of the window decorations: a 1290 x 890 frame around a 1280 x 860 window gives 10
    // x 30.
    const QSize frame = window.frameGeometry().size() - window.size();
    // Shrinks to the free area minus the decorations, but never below the minimum size, so a
    // window may still end up larger than the screen.
    window.resize(window.size().boundedTo(free.size() - frame).expandedTo(window.minimumSize()));
    const QRect now = window.frameGeometry();
    // Each coordinate is clamped into [free start, free end + 1 - frame length]. Example: free
    // right 1919, width 1000, x 1500 gives 920. The std::max keeps the upper bound at least the
    // lower one, so a frame wider than the area is pinned to its left edge instead of handing
    // std::clamp an empty range.
    window.move(std::clamp(now.x(), free.left(), std::max(free.left(), free.right() + 1 - now.width())),
                std::clamp(now.y(), free.top(), std::max(free.top(), free.bottom() + 1 - now.height())));
}

} // namespace

// The window's part in the host's events: the selection is redrawn, the show gets its window.
class MainWindow::Events : public host::ApplicationEvents {
public:
    // The QPointer becomes null when the window is destroyed, and the destructor also clears it,
    // so host events that arrive later do nothing.
    explicit Events(MainWindow* window) : window_(window) {}
    void WindowSelectionChange(const std::shared_ptr<host::Selection>&) override
    {
        if (window_)
            window_->view_->update();
    }
    void SlideShowBegin(const std::shared_ptr<host::SlideShowWindow>& show) override
    {
        if (!window_)
            return;
        // The show window is a child of the main window; RunShowFrom returns whatever this handler
        // has stored in show_ by the time the show has started.
        auto* w = new ShowWindow(show, window_);
        window_->show_ = w;
        // A show to be browsed by one person runs in a window as well.
        bool windowed = window_->showWindowed_;
        // If the settings cannot be read, the window's own showWindowed_ setting alone decides.
        try {
            windowed = windowed || show->Presentation()->SlideShowSettings()->ShowType() == host::ppShowTypeWindow;
        } catch (const vb::VbError&) {
        }
        if (windowed) {
            w->resize(960, 720);
            // The window is shown before FitOnScreen because its frame size is only known once it
            // is on screen.
            w->show();
            FitOnScreen(*w);
        } else {
            // Without a window manager a full-screen request alone leaves the window at its
            // minimum size: give it the whole screen of the main window first.
            if (QScreen* screen = window_->screen())
                w->setGeometry(screen->geometry());
            w->showFullScreen();
        }
        // Brought to the front and given keyboard focus so the show's keys reach it, not the main
        // window.
        w->raise();
        w->activateWindow();
        w->setFocus();
    }
    void SlideShowEnd(const std::shared_ptr<host::Presentation>&) override
    {
        // The show window is not closed here; RunShowFrom closes an ended one before it starts the
        // next show.
        if (window_ && window_->show_)
            window_->show_->Poll();
    }
    void PresentationOpen(const std::shared_ptr<host::Presentation>& pres) override
    {
        // Records the presentation if it is a temporary copy (see NoteOpened).
        if (window_)
            window_->NoteOpened(pres);
    }
    void PresentationClose(const std::shared_ptr<host::Presentation>& pres) override
    {
        // Deletes the temporary file of a closing copy (see NoteClosed).
        if (window_)
            window_->NoteClosed(pres);
    }
    QPointer<MainWindow> window_;
};

MainWindow::MainWindow(std::shared_ptr<host::Application> app, QWidget* parent) : QMainWindow(parent), app_(std::move(app))
{
    setObjectName(QStringLiteral("HostMainWindow"));
    // 1280 x 860, or what the screen has room for (at a scale factor of 2 that is much less).
    QSize size(1280, 860);
    // Bounded by the primary screen's free area only; FitOnScreen corrects for the frame once the
    // window is first shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("SlideList"));
    // Icon mode with a top-to-bottom flow and no wrapping gives a single column of thumbnails;
    // Static stops items from being dragged.
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(false);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setSpacing(4);
    list_->setIconSize(QSize(160, 120));
    // Maps the list's 0-based row to the 1-based slide: row 0 gives Item(1). Rows past the slide
    // count, which a stale list can still paint, give null.
    thumbnails_ = new SlideThumbnails(
        [this](int row) -> std::shared_ptr<host::Slide> {
            const auto pres = Active();
            return pres && row < pres->Slides()->Count() ? pres->Slides()->Item(row + 1) : nullptr;
        },
        list_->iconSize(), list_);
    list_->setItemDelegate(thumbnails_);
    list_->setMinimumWidth(200);
    list_->setMaximumWidth(260);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_ = new SlideView(app_);
    auto* splitter = new QSplitter;
    splitter->addWidget(list_);
    splitter->addWidget(view_);
    // Extra width goes to the slide view, not to the list.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    // Only rows the user picks lead to GoToSlide. Refresh sets rows with signals blocked, and the
    // shownSlide_ check also skips the slide already shown; row -1, from a cleared list, is
    // ignored.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row + 1 != shownSlide_)
            GoToSlide(row + 1);
    });
    // A right click on an item first moves to that slide, then opens the slide's menu (null
    // shape); a click on empty space opens nothing.
    connect(list_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QListWidgetItem* item = list_->itemAt(pos)) {
            GoToSlide(list_->row(item) + 1);
            OpenContextMenu(nullptr, list_->viewport()->mapToGlobal(pos));
        }
    });
    view_->contextMenu = [this](std::shared_ptr<host::Shape> shape, const QPoint& pos) { OpenContextMenu(shape, pos); };

    // Builds the menus first, so the members HostMenu returns already exist when the command bars
    // are created.
    BuildMenus();
    bars_ = new CommandBarView(app_->CommandBars(), *this, [this](const QString& caption) { return HostMenu(caption); });
    bars_->afterCommand = [this] { Refresh(); };
    // Of the host's built-in commands only "Copy" is bound, to the Edit menu's action; any other
    // caption gets null.
    bars_->hostCommands = [this](const QString& caption) {
        return caption == QLatin1String("Copy") ? Action(QStringLiteral("EditCopy")) : nullptr;
    };

    askOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("Open"), QString(), tr("Presentations (*.pptx *.ppsx);;All files (*)"));
    };
    askSaveFile = [this](const QString& current) {
        return QFileDialog::getSaveFileName(this, tr("Save As"), current,
                                            tr("Presentations (*.pptx *.pptm *.ppsx *.potx);;All files (*)"));
    };
    // Pictures are looked for beside the deck first.
    askPicture = [this] {
        const auto pres = Active();
        return AskPicture(this, pres && !pres->Path().isEmpty() ? pres->Path() : QString());
    };
    // Returns the QMessageBox button: CloseActive compares it with Yes and Cancel, and Yes is the
    // default.
    askSaveChanges = [this](const QString& name) {
        return QMessageBox::question(this, windowTitle(), tr("Do you want to save the changes you made to %1?").arg(name),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    };

    warn = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
    // True only for Yes; No is the default, so Enter keeps the macros by not saving.
    askDropMacros = [this](const QString& name, const QString& file) {
        return QMessageBox::question(this, windowTitle(),
                                     tr("%1 holds macros, which %2 cannot keep: its kind of file holds none. Save it "
                                        "without them? (Save it as .pptm to keep them.)")
                                         .arg(name, file),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    // The window subscribes its events object; the timer polls the host four times a second
    // through Refresh.
    events_ = std::make_shared<Events>(this);
    app_->Subscribe(events_);
    poll_.setInterval(250);
    connect(&poll_, &QTimer::timeout, this, &MainWindow::Refresh);
    poll_.start();
    // A first Refresh sets the title, the status text and which deck actions are enabled.
    Refresh();
}

MainWindow::~MainWindow()
{
    // Cleared before unsubscribing so no event reaches a window being destroyed.
    events_->window_ = nullptr;
    app_->Unsubscribe(events_);
    // The program ends: temporary copies still open go with it.
    for (const auto& [pres, copy] : copies_)
        QFile::remove(copy.file);
}

void MainWindow::BuildMenus()
{
    fileMenu_ = new QMenu(tr("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    // An empty function or a cancelled dialog gives an empty name, and then nothing is opened.
    QAction* open = fileMenu_->addAction(tr("&Open..."), this, [this] {
        const QString file = askOpenFile ? askOpenFile() : QString();
        if (!file.isEmpty())
            OpenDeck(file);
    });
    open->setShortcut(QKeySequence::Open);
    open->setObjectName(QStringLiteral("FileOpen"));
    QAction* save = fileMenu_->addAction(tr("&Save"), this, [this] { SaveActive(); });
    save->setShortcut(QKeySequence::Save);
    save->setObjectName(QStringLiteral("FileSave"));
    QAction* saveAs = fileMenu_->addAction(tr("Save &As..."), this, [this] {
        const auto pres = Active();
        if (!pres)
            return;
        // The dialog starts from SaveAsStart: for a temporary copy that is the source's folder,
        // otherwise the deck's own file or name.
        const QString file = askSaveFile ? askSaveFile(SaveAsStart(pres)) : QString();
        if (!file.isEmpty())
            SaveActiveAs(file);
    });
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAs->setObjectName(QStringLiteral("FileSaveAs"));
    QAction* close = fileMenu_->addAction(tr("&Close"), this, [this] { CloseActive(); });
    // Ctrl+W as presentation programs have it, whatever the desktop's own binding is.
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    close->setObjectName(QStringLiteral("FileClose"));
    fileMenu_->addSeparator();
    recentMenu_ = fileMenu_->addMenu(tr("Recent &Files"));
    recentMenu_->setObjectName(QStringLiteral("RecentFiles"));
    fileMenu_->addSeparator();
    // Exit closes the window, which runs closeEvent and asks about each unsaved presentation.
    QAction* quit = fileMenu_->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    // Filled now that recentMenu_ exists; RememberFile fills it again after each open or save.
    FillRecentMenu();

    editMenu_ = new QMenu(tr("&Edit"), this);
    QAction* copy = editMenu_->addAction(tr("&Copy"), this, [this] { CopySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setObjectName(QStringLiteral("EditCopy"));
    QAction* all = editMenu_->addAction(tr("Select &All"), this, [this] { view_->SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setObjectName(QStringLiteral("EditSelectAll"));

    viewMenu_ = new QMenu(tr("&View"), this);
    // GoToSlide ignores indexes out of range, so PageDown on the last slide does nothing, and with
    // no slide shown (-1) the target 0 is ignored too.
    QAction* next = viewMenu_->addAction(tr("&Next Slide"), this, [this] { GoToSlide(shownSlide_ + 1); });
    next->setShortcut(Qt::Key_PageDown);
    next->setObjectName(QStringLiteral("ViewNextSlide"));
    QAction* previous = viewMenu_->addAction(tr("&Previous Slide"), this, [this] { GoToSlide(shownSlide_ - 1); });
    previous->setShortcut(Qt::Key_PageUp);
    previous->setObjectName(QStringLiteral("ViewPreviousSlide"));
    QAction* first = viewMenu_->addAction(tr("&First Slide"), this, [this] { GoToEnd(false); });
    first->setShortcut(Qt::Key_Home);
    first->setObjectName(QStringLiteral("ViewFirstSlide"));
    QAction* last = viewMenu_->addAction(tr("&Last Slide"), this, [this] { GoToEnd(true); });
    last->setShortcut(Qt::Key_End);
    last->setObjectName(QStringLiteral("ViewLastSlide"));

    insertMenu_ = new QMenu(tr("&Insert"), this);
    QAction* picture = insertMenu_->addAction(tr("&Picture..."), this, [this] {
        const PictureChoice choice = askPicture ? askPicture() : PictureChoice{};
        if (!choice.file.isEmpty())
            InsertPicture(choice.file, choice.link);
    });
    picture->setObjectName(QStringLiteral("InsertPicture"));

    showMenu_ = new QMenu(tr("Sli&de Show"), this);
    QAction* run = showMenu_->addAction(tr("&View Show"), this, [this] { RunShow(); });
    run->setShortcut(Qt::Key_F5);
    run->setObjectName(QStringLiteral("ViewShow"));
    QAction* runHere = showMenu_->addAction(tr("From &Current Slide"), this, [this] { RunShowFromCurrentSlide(); });
    runHere->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    runHere->setObjectName(QStringLiteral("ViewShowFromCurrentSlide"));
    hideAction_ = showMenu_->addAction(tr("&Hide Slide"), this, [this] { ToggleHideSlide(); });
    hideAction_->setCheckable(true);
    hideAction_->setObjectName(QStringLiteral("HideSlide"));
    QAction* props = showMenu_->addAction(tr("Slide &Properties..."), this, [this] { ShowSlideProperties(); });
    props->setObjectName(QStringLiteral("SlideProperties"));

    windowMenu_ = new QMenu(tr("&Window"), this);
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::FillWindowMenu);

    // The shortcuts work whatever the menu bar holds; those that move between slides where the
    // slides are (a show's window has its own keys).
    addActions({open, save, saveAs, close, quit, copy, all, run, runHere});
    for (QAction* a : {next, previous, first, last}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        centralWidget()->addAction(a);
    }
    // Refresh enables these only while a presentation is active; Open and Exit are left out so
    // they stay usable with no deck open.
    deckActions_ = {save, saveAs, close, copy, all, next, previous, first, last, picture, run, runHere, hideAction_, props};
}

QAction* MainWindow::Action(const QString& name) const
{
    // Looks in the deck actions first, then in the window's own actions (which also holds Open and
    // Exit); the first action with the name wins, and null means none.
    for (QAction* a : deckActions_)
        if (a->objectName() == name)
            return a;
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Maps a command bar's English caption to the menu built here; any other caption gets null.
QMenu* MainWindow::HostMenu(const QString& caption)
{
    if (caption == QLatin1String("File"))
        return fileMenu_;
    if (caption == QLatin1String("Edit"))
        return editMenu_;
    if (caption == QLatin1String("View"))
        return viewMenu_;
    if (caption == QLatin1String("Insert"))
        return insertMenu_;
    if (caption == QLatin1String("Slide Show"))
        return showMenu_;
    if (caption == QLatin1String("Window"))
        return windowMenu_;
    return nullptr;
}

std::shared_ptr<host::Presentation> MainWindow::Active() const
{
    // No document window means no active presentation, whatever ActivePresentation would report; a
    // host error also counts as none.
    try {
        if (app_->Windows()->Count() == 0)
            return nullptr;
        return app_->ActivePresentation();
    } catch (const vb::VbError&) {
        return nullptr;
    }
}

std::uint64_t MainWindow::ChangeCount() const
{
    // Only the pptx implementation keeps a change count; any other presentation gives 0, so
    // Refresh's change test never fires for it.
    if (auto* pres = dynamic_cast<pptx::PresentationImpl*>(Active().get()))
        return pres->ChangeCount();
    return 0;
}

void MainWindow::Warn(const QString& text)
{
    if (warn)
        warn(text);
}

bool MainWindow::OpenDeck(const QString& fileName)
{
    // Made absolute, so the same file is remembered under one spelling.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // The host's own sentence says which file and why, as grenlow does: it is shown as it stands.
    if (RunFileCommand([&] { app_->Presentations()->Open(path); }, QString(), QDir::toNativeSeparators(path), path)) {
        // A slide-show file is opened to be shown.
        if (QFileInfo(path).suffix().compare(QLatin1String("ppsx"), Qt::CaseInsensitive) == 0)
            RunShow();
        return true;
    }
    // Whatever the failed open left behind is shown.
    app_->DoEvents();
    Refresh();
    return false;
}

bool MainWindow::SaveActive()
{
    const auto pres = Active();
    if (!pres)
        return false;
    // A deck without a file, or a temporary copy, is saved where the author says.
    if (pres->Path().isEmpty() || CopyOf(pres.get())) {
        const QString file = askSaveFile ? askSaveFile(SaveAsStart(pres)) : QString();
        return !file.isEmpty() && SaveActiveAs(file);
    }
    return RunFileCommand([&] { pres->Save(); }, tr("Cannot save %1: %2"), pres->Name(), pres->FullName());
}

bool MainWindow::SaveActiveAs(const QString& fileName)
{
    const auto pres = Active();
    if (!pres)
        return false;
    QString path = QFileInfo(fileName).absoluteFilePath();
    // A name without a suffix gets .pptx: "report" becomes "report.pptx", so the host has a kind
    // of file to write.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pptx");
    // The host writes the kind of file the name asks for; one that holds no macros loses them.
    if (pptx::SaveDropsMacros(*pres, path) &&
        !(askDropMacros && askDropMacros(pres->Name(), QFileInfo(path).fileName())))
        return false;
    if (!RunFileCommand([&] { pres->SaveAs(path); }, tr("Cannot save %1: %2"), QDir::toNativeSeparators(path), path))
        return false;
    // A temporary copy saved as the author's own deck is one from now on; its temporary file goes.
    if (const auto it = copies_.find(pres.get()); it != copies_.end()) {
        if (QFileInfo(it->second.file) != QFileInfo(path))
            QFile::remove(it->second.file);
        copies_.erase(it);
        Refresh();
    }
    return true;
}

void MainWindow::NoteOpened(const std::shared_ptr<host::Presentation>& pres)
{
    // Only a pptx presentation that names a source through CopyOf counts.
    const auto* impl = dynamic_cast<pptx::PresentationImpl*>(pres.get());
    if (!impl || impl->CopyOf().isEmpty())
        return;
    const QFileInfo file(pres->FullName());
    // The file must lie directly in the system temporary folder; a subfolder of it does not count.
    if (file.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath())
        return;
    // Keyed by the raw presentation pointer; the entry holds the temporary file and the source it
    // was copied from.
    copies_[pres.get()] = {file.absoluteFilePath(), impl->CopyOf()};
}

void MainWindow::NoteClosed(const std::shared_ptr<host::Presentation>& pres)
{
    const auto it = copies_.find(pres.get());
    if (it == copies_.end())
        return;
    // The temporary file goes with the closing copy; presentations that are not copies are left
    // alone.
    QFile::remove(it->second.file);
    copies_.erase(it);
}

const MainWindow::TemporaryCopy* MainWindow::CopyOf(const host::Presentation* pres) const
{
    const auto it = copies_.find(pres);
    // The pointer points into copies_ and is valid only until that entry is erased.
    return it == copies_.end() ? nullptr : &it->second;
}

QString MainWindow::ShownName(const std::shared_ptr<host::Presentation>& pres) const
{
    if (const TemporaryCopy* copy = CopyOf(pres.get()))
        return tr("%1 (off-line)").arg(QFileInfo(copy->source).completeBaseName());
    return pres->Name();
}

QString MainWindow::SaveAsStart(const std::shared_ptr<host::Presentation>& pres) const
{
    if (const TemporaryCopy* copy = CopyOf(pres.get()))
        return QFileInfo(copy->source).dir().filePath(ShownName(pres) + QStringLiteral(".pptx"));
    // An unsaved deck has only a name; a saved one starts from its full path.
    return pres->Path().isEmpty() ? pres->Name() : pres->FullName();
}

bool MainWindow::RunFileCommand(const std::function<void()>& command, const QString& failure, const QString& subject,
                         const QString& file)
{
    try {
        command();
    } catch (const vb::VbError& e) {
        // The host's own sentence ("Cannot save "…": the cause") already names the file: it stands as
        // it is, not inside a second sentence that says the same again.
        const QString text = e.Description();
        // The template's text before "%1", trimmed: "Cannot save %1: %2" gives "Cannot save". A
        // description that already starts with it (any case) is shown alone; otherwise it fills %2
        // after the subject.
        const QString opening = failure.section(QStringLiteral("%1"), 0, 0).trimmed();
        Warn(text.startsWith(opening, Qt::CaseInsensitive) ? text : failure.arg(subject, text));
        return false;
    }
    // Only on success: pending host events run, the file moves to the top of Recent Files and the
    // window refreshes.
    app_->DoEvents();
    RememberFile(file);
    Refresh();
    return true;
}

bool MainWindow::CloseActive()
{
    const auto pres = Active();
    // Nothing to close counts as closed.
    if (!pres)
        return true;
    if (!pres->Saved()) {
        // With no question function the answer is No, and the deck closes without saving.
        const int answer = askSaveChanges ? askSaveChanges(pres->Name()) : QMessageBox::No;
        if (answer == QMessageBox::Cancel)
            return false;
        // Yes saves first; a failed or cancelled save keeps the deck open.
        if (answer == QMessageBox::Yes && !SaveActive())
            return false;
    }
    try {
        // A failing Close is reported but still returns true; closeEvent notices a deck that stays
        // active.
        pres->Close();
    } catch (const vb::VbError& e) {
        Warn(e.Description());
    }
    app_->DoEvents();
    Refresh();
    return true;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first time only: afterwards the window is where the person put it.
    if (!event->spontaneous() && !fitted_) {
        fitted_ = true;
        FitOnScreen(*this);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every open presentation in turn, each asking about its changes.
    while (Active()) {
        const auto before = Active();
        if (!CloseActive()) {
            // A cancel or failed save keeps the whole window open.
            event->ignore();
            return;
        }
        // If the same deck is still active after a close, the loop stops rather than asking
        // forever, and the window closes anyway.
        if (Active() == before)
            break;
    }
    if (show_)
        show_->close();
    event->accept();
}

ShowWindow* MainWindow::CurrentShow() const { return show_; }

ShowWindow* MainWindow::RunShow() { return RunShowFrom(1); }

// With no slide shown (-1) the show starts at slide 1.
ShowWindow* MainWindow::RunShowFromCurrentSlide() { return RunShowFrom(std::max(shownSlide_, 1)); }

ShowWindow* MainWindow::RunShowFrom(int index)
{
    const auto pres = Active();
    if (!pres)
        return nullptr;
    // A running show is brought to the front, not started again, whatever index was asked for.
    if (show_ && !show_->Ended()) {
        show_->raise();
        return show_;
    }
    // An ended show window is still open; it is closed before the next show opens its own.
    if (show_)
        show_->close(); // the end screen of the show before
    // A deck without a slide to show starts no show (and no add-in hears of one).
    bool anyShown = false;
    // Stops at the first slide not hidden. If reading fails, anyShown stays false and the warning
    // below is shown.
    try {
        const auto slides = pres->Slides();
        for (int i = 1; i <= slides->Count() && !anyShown; ++i)
            anyShown = !slides->Item(i)->SlideShowTransition()->Hidden();
    } catch (const vb::VbError&) {
    }
    if (!anyShown) {
        Warn(tr("There is no slide to show."));
        return nullptr;
    }
    try {
        // The index is passed on unchecked; a host error is reported and gives null.
        pres->SlideShowSettings()->RunFromSlide(index);
    } catch (const vb::VbError& e) {
        Warn(tr("The slide show cannot start: %1").arg(e.Description()));
        return nullptr;
    }
    return show_;
}

void MainWindow::GoToSlide(int index)
{
    try {
        const auto pres = Active();
        // Indexes outside 1..count are ignored; Refresh still runs.
        if (!pres || index < 1 || index > pres->Slides()->Count())
            return;
        const auto window = app_->ActiveWindow();
        window->View()->GotoSlide(index);
        // Moves the view and selects the slide, so the host's selection follows the list.
        window->SelectSlides({pres->Slides()->Item(index)});
    } catch (const vb::VbError&) {
    }
    Refresh();
}

void MainWindow::EditCurrentSlide(const std::function<bool(const std::shared_ptr<host::Slide>&)>& edit)
{
    const auto slide = view_->CurrentSlide();
    if (!slide)
        return;
    try {
        // An edit that returns false, such as a cancelled dialog, ends without a Refresh; a host
        // error is reported and the window is refreshed.
        if (!edit(slide))
            return;
    } catch (const vb::VbError& e) {
        Warn(e.Description());
    }
    Refresh();
}

void MainWindow::GoToEnd(bool last)
{
    try {
        if (const auto pres = Active())
            GoToSlide(last ? pres->Slides()->Count() : 1);
    } catch (const vb::VbError&) {
    }
}

bool MainWindow::InsertPicture(const QString& fileName, bool link)
{
    const auto slide = view_->CurrentSlide();
    const auto pres = Active();
    if (!slide || !pres)
        return false;
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // The file is read first, both to reject what is not a picture and to learn its size and
    // resolution.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        Warn(tr("Cannot insert %1: %2").arg(QDir::toNativeSeparators(path), reader.errorString()));
        return false;
    }
    // The picture's own size in points (by the resolution it carries, in whole dots to the inch as
    // files store it per metre, else 96 pixels to the inch), made smaller to fit the slide, in the
    // middle of the slide.
    auto inches = [](int pixels, int dotsPerMeter) {
        // Files store resolution per metre; rounding gives whole dots per inch. Example: 3780 per
        // metre is 96.012, which rounds to 96. A missing resolution (0) falls back to 96.
        const double dpi = std::round(dotsPerMeter * 0.0254);
        return pixels / (dpi > 0 ? dpi : 96.0);
    };
    QSizeF size(inches(image.width(), image.dotsPerMeterX()) * 72, inches(image.height(), image.dotsPerMeterY()) * 72);
    const QSizeF page = SlideDrawing::SlideSize(*pres);
    // Example: 1920 x 1080 pixels at 96 dpi is 20 x 11.25 inches, so 1440 x 810 points; on a 960 x
    // 540 slide it is scaled to 960 x 540 and centred at 0, 0. A smaller picture keeps its size.
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    std::shared_ptr<host::Shape> shape;
    try {
        // The link flag and its negation are passed, so exactly one of the two flags is set. The
        // picture is centred on the slide.
        shape = slide->Shapes()->AddPicture(path, link, !link, (page.width() - size.width()) / 2,
                                            (page.height() - size.height()) / 2, size.width(), size.height());
        // The new picture becomes the selection.
        app_->ActiveWindow()->SelectShapes({shape});
    } catch (const vb::VbError& e) {
        Warn(tr("Cannot insert %1: %2").arg(QDir::toNativeSeparators(path), e.Description()));
        // Refresh still runs after the failure.
        Refresh();
        return false;
    }
    app_->DoEvents();
    Refresh();
    return true;
}

void MainWindow::CopySelection()
{
    const auto slide = view_->CurrentSlide();
    const auto pres = Active();
    if (!slide || !pres)
        return;
    // Drawn at twice the points' size: sharp enough to paste into a document.
    constexpr double kScale = 2.0;
    // Points times two: a 960 x 540 slide becomes a 1920 x 1080 image.
    const QSizeF page = SlideDrawing::SlideSize(*pres) * kScale;
    const QRectF target(QPointF(0, 0), page);
    std::vector<std::shared_ptr<host::Shape>> shapes;
    try {
        const auto selection = app_->ActiveWindow()->Selection();
        // Only shape or text selections give shapes; any other selection, or a host error, leaves
        // the list empty, and the whole slide is copied.
        if (selection->Type() == host::ppSelectionShapes || selection->Type() == host::ppSelectionText) {
            const auto range = selection->ShapeRange();
            for (int i = 1; i <= range->Count(); ++i)
                shapes.push_back(range->Item(i));
        }
    } catch (const vb::VbError&) {
    }
    auto* data = new QMimeData;
    try {
        if (shapes.empty()) {
            QImage image(page.toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            SlideDrawing::DrawSlide(painter, *slide, target);
            painter.end();
            data->setImageData(image);
        } else {
            // The selected shapes on a clear ground, cut to the frames they cover, and their text.
            QRectF covered;
            QStringList texts;
            for (const auto& shape : shapes) {
                covered |= SlideDrawing::ShapeFrame(*shape, *slide, target);
                if (shape->HasTextFrame()) {
                    const QString text = shape->TextFrame()->TextRange()->Text();
                    if (!text.isEmpty())
                        texts << QString(text).replace(u'\r', u'\n');
                }
            }
            const QRect area = covered.toAlignedRect().intersected(target.toAlignedRect());
            // Selected shapes lying wholly off the slide give no image, but their text is still
            // copied.
            if (!area.isEmpty()) {
                QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                // Shifts drawing so the area's top-left corner lands at the image's origin.
                painter.translate(-area.topLeft());
                for (const auto& shape : shapes)
                    SlideDrawing::DrawShape(painter, *shape, target);
                painter.end();
                data->setImageData(image);
            }
            if (!texts.isEmpty())
                data->setText(texts.join(u'\n'));
        }
    } catch (const vb::VbError& e) {
        // The clipboard has not taken the data, so it is deleted here; setMimeData below takes
        // ownership of it.
        delete data;
        Warn(tr("Cannot copy: %1").arg(e.Description()));
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::ToggleHideSlide()
{
    // Always returns true, so the list and the Hide Slide check mark are refreshed.
    EditCurrentSlide([](const std::shared_ptr<host::Slide>& slide) {
        const auto transition = slide->SlideShowTransition();
        transition->SetHidden(!transition->Hidden());
        return true;
    });
}

void MainWindow::ShowSlideProperties()
{
    EditCurrentSlide([this](const std::shared_ptr<host::Slide>& slide) {
        const auto t = slide->SlideShowTransition();
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("HostSlideProperties"));
        dialog.setWindowTitle(tr("Slide %1 properties").arg(slide->SlideIndex()));
        auto* form = new QFormLayout(&dialog);
        // A shape counts as linked when it carries the column-type tag with a value other than
        // empty or "0".
        int linked = 0;
        // Every shape counts, those inside groups too.
        const auto shapes = host::AllShapes(*slide->Shapes());
        for (const auto& shape : shapes) {
            const QString kind = shape->Tags()->Item(QStringLiteral("KELBRIN COLUMN TYPE"));
            if (!kind.isEmpty() && kind != QLatin1String("0"))
                ++linked;
        }
        // For example "3 of 12": the slide's index and the count of its presentation's slides.
        form->addRow(tr("Slide:"), new QLabel(tr("%1 of %2").arg(slide->SlideIndex()).arg(slide->Parent()->Slides()->Count())));
        form->addRow(tr("Shapes:"), new QLabel(tr("%1 (%2 linked)").arg(int(shapes.size())).arg(linked)));
        auto* hidden = new QCheckBox(tr("Hidden in the slide show"));
        hidden->setObjectName(QStringLiteral("chkHidden"));
        hidden->setChecked(t->Hidden());
        form->addRow(hidden);
        auto* onClick = new QCheckBox(tr("Advance on mouse click"));
        onClick->setObjectName(QStringLiteral("chkAdvanceOnClick"));
        onClick->setChecked(t->AdvanceOnClick());
        form->addRow(onClick);
        auto* onTime = new QCheckBox(tr("Advance automatically after"));
        onTime->setObjectName(QStringLiteral("chkAdvanceOnTime"));
        onTime->setChecked(t->AdvanceOnTime());
        auto* seconds = new QDoubleSpinBox;
        seconds->setObjectName(QStringLiteral("txtAdvanceTime"));
        // Zero to one day in seconds, to a tenth of a second.
        seconds->setRange(0, 86400);
        seconds->setDecimals(1);
        seconds->setSuffix(tr(" s"));
        seconds->setValue(t->AdvanceTime());
        form->addRow(onTime, seconds);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        // Cancel returns false, so nothing is written and no Refresh follows.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Only values the dialog changed are written back, so an unchanged dialog makes no host
        // call that sets anything.
        if (hidden->isChecked() != t->Hidden())
            t->SetHidden(hidden->isChecked());
        if (onClick->isChecked() != t->AdvanceOnClick())
            t->SetAdvanceOnClick(onClick->isChecked());
        if (seconds->value() != t->AdvanceTime())
            t->SetAdvanceTime(seconds->value());
        if (onTime->isChecked() != t->AdvanceOnTime())
            t->SetAdvanceOnTime(onTime->isChecked());
        return true;
    });
}

void MainWindow::OpenContextMenu(const std::shared_ptr<host::Shape>& shape, const QPoint& globalPos)
{
    // The add-in sets its commands from the selection event: let it run first.
    app_->DoEvents();
    bars_->Sync();
    QMenu* menu = nullptr;
    if (shape) {
        QString bar = QStringLiteral("Shapes");
        try {
            // Pictures and media get the pictures menu, OLE objects their own, everything else
            // "Shapes"; a host error also leaves "Shapes".
            switch (shape->Type()) {
            case host::msoPicture:
            case host::msoLinkedPicture:
            case host::msoMedia:
                bar = QStringLiteral("Pictures Context Menu");
                break;
            case host::msoEmbeddedOLEObject:
            case host::msoLinkedOLEObject:
                bar = QStringLiteral("OLE Object");
                break;
            default:
                break;
            }
        } catch (const vb::VbError&) {
        }
        menu = bars_->ContextMenu(bar, this);
    }
    // No shape, or no command bar menu for it, gives the slide's own menu, which deletes itself
    // once closed.
    if (!menu) {
        // The slide's own menu: the host's slide commands.
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("Slide"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The same action objects as in the Slide Show menu, so their enabled and checked states
        // match.
        menu->addAction(hideAction_);
        for (QAction* a : showMenu_->actions())
            if (a->objectName() == QLatin1String("SlideProperties"))
                menu->addAction(a);
    }
    // Remembers the last menu opened.
    contextMenu_ = menu;
    menu->popup(globalPos);
}

QStringList MainWindow::RecentFiles() const { return WindowSettings().value(QStringLiteral("RecentFiles")).toStringList(); }

void MainWindow::RememberFile(const QString& fileName)
{
    QStringList files = RecentFiles();
    // Moves the file to the front with no duplicate: [a, b, c] with b remembered gives [b, a, c].
    // Strings are compared exactly.
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > kMaxRecent)
        files.removeLast();
    QSettings settings = WindowSettings();
    settings.setValue(QStringLiteral("RecentFiles"), files);
    FillRecentMenu();
}

void MainWindow::FillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // Entries are numbered from 1 as mnemonics; each captures its own path.
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)),
                                            this, [this, file] { OpenDeck(file); });
        // Files that no longer exist stay listed but disabled.
        a->setEnabled(QFileInfo::exists(file));
    }
    // An empty list disables the submenu.
    recentMenu_->setEnabled(!files.isEmpty());
}

// Rebuilt each time the menu is about to show, so it lists the host's current windows.
void MainWindow::FillWindowMenu()
{
    windowMenu_->clear();
    try {
        const auto windows = app_->Windows();
        std::shared_ptr<host::DocumentWindow> active;
        // The active window is asked for only when one exists; a host error leaves the menu as far
        // as it was filled.
        if (windows->Count() > 0)
            active = app_->ActiveWindow();
        for (int i = 1; i <= windows->Count(); ++i) {
            const auto window = windows->Item(i);
            QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i).arg(ShownName(window->Presentation())), this, [this, window] {
                try {
                    window->Activate();
                } catch (const vb::VbError&) {
                }
                app_->DoEvents();
                Refresh();
            });
            a->setCheckable(true);
            // Only the active window's entry is checked.
            a->setChecked(window == active);
        }
    } catch (const vb::VbError&) {
    }
}

void MainWindow::Refresh()
{
    const auto pres = Active();
    // Every deck action follows whether a presentation is active.
    for (QAction* a : deckActions_)
        a->setEnabled(pres != nullptr);
    if (!pres) {
        // The list is cleared only once, when the last deck goes; later polls with no deck skip
        // it.
        if (shownPresentation_ || shownSlides_ != 0) {
            list_->clear();
            shownPresentation_ = nullptr;
            shownSlides_ = 0;
            shownSlide_ = -1;
            view_->update();
        }
        setWindowTitle(tr("Kelbrin Grenlow host"));
        statusBar()->showMessage(tr("No presentation is open"));
        return;
    }
    int count = 0, current = 0;
    bool hidden = false;
    try {
        count = pres->Slides()->Count();
        if (const auto slide = view_->CurrentSlide()) {
            current = slide->SlideIndex();
            hidden = slide->SlideShowTransition()->Hidden();
        }
    } catch (const vb::VbError&) {
    }
    const std::uint64_t change = ChangeCount();
    // While a show runs its window has the values; the thumbnails catch up when it ends.
    const bool showing = show_ && !show_->Ended();
    // Rebuilds on a new presentation, a new slide count, or new changes while no show runs. Items
    // are recreated only when the count differs, their texts always. The signal blocker keeps the
    // rebuild from calling GoToSlide through currentRowChanged.
    if (pres.get() != shownPresentation_ || count != shownSlides_ || (change != shownChange_ && !showing)) {
        const QSignalBlocker block(list_);
        if (list_->count() != count) {
            list_->clear();
            for (int i = 1; i <= count; ++i)
                list_->addItem(QString::number(i));
        }
        // The thumbnails are drawn as their items are painted.
        thumbnails_->Forget();
        for (int i = 1; i <= count; ++i) {
            try {
                const bool h = pres->Slides()->Item(i)->SlideShowTransition()->Hidden();
                QListWidgetItem* item = list_->item(i - 1);
                item->setText(h ? tr("%1 (hidden)").arg(i) : QString::number(i));
                item->setData(SlideThumbnails::HiddenRole, h);
            } catch (const vb::VbError&) {
            }
        }
        list_->viewport()->update();
        shownPresentation_ = pres.get();
        shownChange_ = change;
        shownSlides_ = count;
        // Forces the current row to be set again below, since the items may be new.
        shownSlide_ = -1;
        view_->update();
    }
    if (current != shownSlide_) {
        const QSignalBlocker block(list_);
        // With no current slide, current is 0 and row -1 clears the selection.
        list_->setCurrentRow(current - 1);
        shownSlide_ = current;
        view_->update();
    }
    hideAction_->setChecked(hidden);
    // An asterisk after the name marks unsaved changes.
    setWindowTitle(QStringLiteral("%1%2 - Kelbrin Grenlow host").arg(ShownName(pres), pres->Saved() ? QString() : QStringLiteral("*")));
    statusBar()->showMessage(count == 0 ? tr("No slides")
                                        : tr("Slide %1 of %2%3").arg(current).arg(count).arg(hidden ? tr(" (hidden)") : QString()));
}

} // namespace hostwindow
