#pragma once
// Presentations, slides and the slide show. Objects are held by std::shared_ptr; indexes are
// 1-based; failures throw vb::VbError.
#include <QString>
#include <memory>

namespace host {

class Application;
class Shapes;
class Tags;
class Presentation;
class SlideShowWindow;

class SlideShowTransition {
public:
    virtual ~SlideShowTransition() = default;
    virtual bool Hidden() const = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool AdvanceOnClick() const = 0;
    virtual void SetAdvanceOnClick(bool value) = 0;
    virtual bool AdvanceOnTime() const = 0;
    virtual void SetAdvanceOnTime(bool value) = 0;
    virtual double AdvanceTime() const = 0; // seconds
    virtual void SetAdvanceTime(double seconds) = 0;
};

class Slide {
public:
    virtual ~Slide() = default;
    virtual int SlideIndex() const = 0;
    virtual std::shared_ptr<host::Shapes> Shapes() = 0;
    virtual std::shared_ptr<host::Tags> Tags() = 0;
    virtual std::shared_ptr<host::SlideShowTransition> SlideShowTransition() = 0;
    // Inserts a copy directly after this slide (own tags, charts and embedded workbooks) and
    // returns it.
    virtual std::shared_ptr<Slide> Duplicate() = 0;
    virtual void Delete() = 0;
    virtual std::shared_ptr<host::Presentation> Parent() = 0;
};

class Slides {
public:
    virtual ~Slides() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Slide> Item(int index) = 0; // 1..Count()
    // Inserts a new slide at that index (1..Count()+1) with one of the presentation's layouts.
    virtual std::shared_ptr<Slide> Add(int index, int layout) = 0;
};

// The view of a running show.
class SlideShowView {
public:
    virtual ~SlideShowView() = default;
    // Index of the slide shown.
    virtual int CurrentShowPosition() const = 0;
    virtual std::shared_ptr<host::Slide> Slide() = 0;
    virtual void GotoSlide(int index) = 0;
    // On to the next slide that is not hidden; after the last one the show starts again at the first
    // slide that is not hidden when it loops (SlideShowSettings::LoopUntilStopped), else it ends.
    virtual void Next() = 0;
    virtual void Exit() = 0;
    virtual int PointerType() const = 0;
    virtual void SetPointerType(int type) = 0;
    virtual int State() const = 0; // ppSlideShowRunning .. ppSlideShowDone
    virtual void SetState(int state) = 0;
};

class SlideShowWindow {
public:
    virtual ~SlideShowWindow() = default;
    virtual std::shared_ptr<SlideShowView> View() = 0;
    virtual std::shared_ptr<host::Presentation> Presentation() = 0;
    virtual std::shared_ptr<host::Application> Application() = 0;
};

class SlideShowSettings {
public:
    virtual ~SlideShowSettings() = default;
    // Starts the show at the first slide that is not hidden. One show runs at a time: a second Run
    // while one runs fails.
    virtual std::shared_ptr<SlideShowWindow> Run() = 0;
    // The same, starting at the first slide from `index` on that is not hidden.
    virtual std::shared_ptr<SlideShowWindow> RunFromSlide(int index) = 0;
    // The settings are the presentation's own: setting one changes the presentation.
    virtual int AdvanceMode() const = 0; // ppSlideShowManualAdvance, ppSlideShowUseSlideTimings
    virtual void SetAdvanceMode(int mode) = 0;
    virtual int ShowType() const = 0; // ppShowTypeSpeaker, ppShowTypeWindow, ppShowTypeKiosk
    virtual void SetShowType(int type) = 0;
    // Whether the show starts again after the last slide until it is stopped; a kiosk show always does.
    virtual bool LoopUntilStopped() const = 0;
    virtual void SetLoopUntilStopped(bool loop) = 0;
};

class Presentation {
public:
    virtual ~Presentation() = default;

    // Path and file name; a presentation that was never saved has its name only ("Presentation1").
    virtual QString FullName() const = 0;
    virtual QString Name() const = 0;
    virtual QString Path() const = 0; // "" when never saved
    virtual bool Saved() const = 0;
    virtual void SetSaved(bool saved) = 0;

    // Raises PresentationSave first; writes afterwards only when not marked saved. A Save made
    // inside that event writes at once and raises no second event. Every write goes to a
    // temporary file in the target folder that replaces the target only once complete.
    virtual void Save() = 0;
    // Save under a new name, which becomes the presentation's name.
    virtual void SaveAs(const QString& fileName) = 0;
    // Writes a copy; the presentation keeps its name and Saved state. A name without an
    // extension gets ".ppt" (the default format's extension; the content is a .pptx package).
    virtual void SaveCopyAs(const QString& fileName, int fileFormat = 11, int embedTrueTypeFonts = -2) = 0;
    // Changes of shape texts and visibility made after BeginTemporaryChanges are taken back by
    // EndTemporaryChanges: a save in between writes them, the open presentation shows afterwards
    // what it showed before (also when the save failed). Saved stays as the save left it, or as it was
    // at the beginning when nothing was saved. A host that keeps no such record does nothing.
    virtual void BeginTemporaryChanges() {}
    virtual void EndTemporaryChanges() {}
    virtual void Close() = 0;
    // Brings every link of every slide up to date.
    virtual void UpdateLinks() = 0;

    virtual std::shared_ptr<host::Slides> Slides() = 0;
    virtual std::shared_ptr<host::Tags> Tags() = 0;
    virtual std::shared_ptr<host::SlideShowSettings> SlideShowSettings() = 0;
    // The window of this presentation's running show; fails when none runs.
    virtual std::shared_ptr<host::SlideShowWindow> SlideShowWindow() = 0;
    virtual std::shared_ptr<host::Application> Application() = 0;
};

// Temporary changes for the life of a scope (see Presentation::BeginTemporaryChanges).
class TemporaryChanges {
public:
    explicit TemporaryChanges(Presentation& pres) : pres_(pres) { pres_.BeginTemporaryChanges(); }
    ~TemporaryChanges() { pres_.EndTemporaryChanges(); }
    TemporaryChanges(const TemporaryChanges&) = delete;
    TemporaryChanges& operator=(const TemporaryChanges&) = delete;

private:
    Presentation& pres_;
};

class Presentations {
public:
    virtual ~Presentations() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Presentation> Item(int index) = 0; // 1..Count()
    // A new presentation from a blank package the host builds itself (no slides).
    virtual std::shared_ptr<Presentation> Add(bool withWindow = true) = 0;
    // Opens a .pptx file; a file that cannot be read fails with an error naming the file and
    // the problem, and nothing is written anywhere. With untitled the presentation has no file
    // name until saved under one.
    virtual std::shared_ptr<Presentation> Open(const QString& fileName, bool readOnly = false,
                                               bool untitled = false, bool withWindow = true) = 0;
};

} // namespace host
