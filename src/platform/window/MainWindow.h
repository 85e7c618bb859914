#pragma once
// The host's main window: the slide list (thumbnails, hidden slides marked) and the current slide of
// the host's active document window, the host's command bars made real (CommandBarView), the File
// menu (open, save, save as, close, recent files), hiding a slide and its properties, and the slide
// show on screen (F5, Shift+F5 from the current slide). The window shows the host's model and drives the host through its object
// model only; what the add-in does with the events is the add-in's business.
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QListWidget;
class QMenu;

namespace host {
class Application;
class Presentation;
class Shape;
class Slide;
} // namespace host

namespace hostwindow {

class CommandBarView;
class ShowWindow;
class SlideThumbnails;
class SlideView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::shared_ptr<host::Application> app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a deck in the host; false (and a message) when it cannot be opened.
    bool OpenDeck(const QString& fileName);
    // Saves the active presentation (under a new name when it never had one); false when not saved.
    bool SaveActive();
    bool SaveActiveAs(const QString& fileName);
    // Closes the active presentation, asking first to save changes; false when the user cancelled.
    bool CloseActive();

    // Starts the show of the active presentation and opens its window; nullptr when it did not start
    // (the user is told when there is no slide to show). Opening a slide-show file (.ppsx) starts
    // its show.
    ShowWindow* RunShow();
    // The same from the slide the window shows.
    ShowWindow* RunShowFromCurrentSlide();
    // Show windows are full screen unless windowed.
    void SetShowWindowed(bool windowed) { showWindowed_ = windowed; }
    ShowWindow* CurrentShow() const;

    // Adds a picture to the current slide at its own size (made smaller to fit the slide when it is
    // larger), in the middle of the slide, and selects it; `link` keeps it a link to the file
    // instead of a copy in the deck. False (and a message) when it cannot be added.
    bool InsertPicture(const QString& fileName, bool link);
    // Puts the selected shapes on the clipboard, as a picture and with the text they hold, or the
    // current slide as a picture when no shape is selected.
    void CopySelection();

    // Hides or shows the current slide again.
    void ToggleHideSlide();
    // The slide properties window of the current slide (modal).
    void ShowSlideProperties();

    // Brings the slide list, the slide and the title up to date with the host (done on a timer).
    void Refresh();

    CommandBarView& Bars() const { return *bars_; }
    SlideView& View() const { return *view_; }
    QListWidget& SlideList() const { return *list_; }
    // The slide list's thumbnails, drawn as their items are painted.
    SlideThumbnails& Thumbnails() const { return *thumbnails_; }
    // The context menu opened last (while it is open).
    QMenu* LastContextMenu() const { return contextMenu_; }
    // Opens the context menu of a shape, or of the slide when shape is nullptr, at a screen point.
    void OpenContextMenu(const std::shared_ptr<host::Shape>& shape, const QPoint& globalPos);
    // The files opened or saved last, newest first.
    QStringList RecentFiles() const;
    // The actions that work on an open deck (disabled while none is open), by name.
    QAction* Action(const QString& name) const;

    // The file dialogs can be replaced (tests): they return the chosen file or "" for cancel.
    std::function<QString()> askOpenFile;
    std::function<QString(const QString& current)> askSaveFile;
    // The picture to insert and whether to link it ("" for cancel).
    struct PictureChoice {
        QString file;
        bool link = true;
    };
    std::function<PictureChoice()> askPicture;
    // The save question on close: QMessageBox::Yes, No or Cancel.
    std::function<int(const QString& name)> askSaveChanges;
    // Asked before a presentation with macros is saved as a kind of file that holds none: true to
    // save it without them.
    std::function<bool(const QString& name, const QString& file)> askDropMacros;
    // Tells the user what failed (a warning box).
    std::function<void(const QString& text)> warn;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs `edit` on the current slide, if there is one, showing a host error; refreshes the window
    // after unless `edit` returns false (cancelled: nothing changed).
    void EditCurrentSlide(const std::function<bool(const std::shared_ptr<host::Slide>&)>& edit);
    class Events;
    void BuildMenus();
    QMenu* HostMenu(const QString& caption);
    void RememberFile(const QString& fileName);
    // Runs an open or save of the host; afterwards the file is remembered and the window refreshed, or
    // the failure is shown (`failure` with the subject as %1 and the host's description as %2; the
    // description as it is when `failure` is empty or the description opens with the same words).
    bool RunFileCommand(const std::function<void()>& command, const QString& failure, const QString& subject,
                        const QString& file);
    void FillRecentMenu();
    void FillWindowMenu();
    void Warn(const QString& text);
    std::shared_ptr<host::Presentation> Active() const;
    // A copy of a deck that SaveCopyAs wrote into the temporary folder (the off-line copy): shown
    // under its source's name, saved beside its source, and its file removed when it closes.
    struct TemporaryCopy {
        QString file;   // the temporary file
        QString source; // the source deck's full name
    };
    void NoteOpened(const std::shared_ptr<host::Presentation>& pres);
    void NoteClosed(const std::shared_ptr<host::Presentation>& pres);
    const TemporaryCopy* CopyOf(const host::Presentation* pres) const;
    // The name the window shows for a presentation, and where Save As starts for it.
    QString ShownName(const std::shared_ptr<host::Presentation>& pres) const;
    QString SaveAsStart(const std::shared_ptr<host::Presentation>& pres) const;
    void GoToEnd(bool last);
    void GoToSlide(int index);
    ShowWindow* RunShowFrom(int index);
    std::uint64_t ChangeCount() const;

    std::shared_ptr<host::Application> app_;
    std::shared_ptr<Events> events_;
    SlideView* view_ = nullptr;
    QListWidget* list_ = nullptr;
    SlideThumbnails* thumbnails_ = nullptr;
    CommandBarView* bars_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* showMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* insertMenu_ = nullptr;
    QAction* hideAction_ = nullptr;
    // Enabled only while a deck is open.
    std::vector<QAction*> deckActions_;
    std::map<const host::Presentation*, TemporaryCopy> copies_;
    QPointer<QMenu> contextMenu_;
    QPointer<ShowWindow> show_;
    bool showWindowed_ = false;
    bool fitted_ = false; // the first show has fitted the window on its screen
    QTimer poll_;
    // What the slide list and the slide show now.
    const void* shownPresentation_ = nullptr;
    std::uint64_t shownChange_ = ~0ull;
    int shownSlides_ = -1;
    int shownSlide_ = -1;
};

} // namespace hostwindow
