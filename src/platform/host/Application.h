#pragma once
// The host application: presentations, document windows with their selection, the application
// events and the command bars. Objects are held by std::shared_ptr; indexes are 1-based;
// failures throw vb::VbError.
#include "platform/host/Constants.h"
#include "platform/host/Presentation.h"
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"

#include <QString>
#include <memory>
#include <vector>

namespace host {

class CommandBars; // platform/host/CommandBars.h

class ShapeRange {
public:
    virtual ~ShapeRange() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Shape> Item(int index) = 0;
};

class SlideRange {
public:
    virtual ~SlideRange() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<Slide> Item(int index) = 0;
    virtual int SlideIndex() const = 0; // of the first slide
};

class Selection {
public:
    virtual ~Selection() = default;
    virtual int Type() const = 0; // ppSelectionNone, ppSelectionSlides, ppSelectionShapes, ppSelectionText
    // The selected shapes (for a text selection, the shape holding the text); fails otherwise.
    virtual std::shared_ptr<host::ShapeRange> ShapeRange() = 0;
    // The selected slides, or the slide holding the selected shapes; fails with nothing selected.
    virtual std::shared_ptr<host::SlideRange> SlideRange() = 0;
};

class Pane {
public:
    virtual ~Pane() = default;
    virtual int ViewType() const = 0;
};

class View {
public:
    virtual ~View() = default;
    virtual std::shared_ptr<host::Slide> Slide() = 0; // the slide shown; fails when there is none
    virtual void GotoSlide(int index) = 0;
};

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    virtual std::shared_ptr<host::Presentation> Presentation() = 0;
    virtual std::shared_ptr<host::Selection> Selection() = 0;
    virtual std::shared_ptr<Pane> ActivePane() = 0;
    virtual std::shared_ptr<host::View> View() = 0;
    // Makes this the active window. WindowActivate is queued: DoEvents (or the Qt event loop)
    // delivers it.
    virtual void Activate() = 0;

    // Driving the window (tests, the front end). Each change queues WindowSelectionChange, which
    // DoEvents (or the Qt event loop) delivers.
    virtual void SetViewType(int viewType) = 0;
    virtual void SelectShapes(const std::vector<std::shared_ptr<Shape>>& shapes) = 0;
    virtual void SelectText(const std::shared_ptr<Shape>& shape) = 0;
    virtual void SelectSlides(const std::vector<std::shared_ptr<Slide>>& slides) = 0;
    virtual void ClearSelection() = 0;
};

class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<DocumentWindow> Item(int index) = 0;
};

// The application events. Presentation and slide-show events are raised synchronously by the
// host call that causes them; window activation and selection changes are queued. Every handler may throw vb::VbError: an error from PresentationSave
// cancels the save and reaches the caller of Save; one from PresentationOpen reaches the caller
// of Open (the presentation stays open); errors of other handlers are dropped by the host.
class ApplicationEvents {
public:
    virtual ~ApplicationEvents() = default;
    virtual void NewPresentation(const std::shared_ptr<Presentation>& pres) {}
    virtual void PresentationOpen(const std::shared_ptr<Presentation>& pres) {}
    virtual void PresentationClose(const std::shared_ptr<Presentation>& pres) {}
    virtual void PresentationSave(const std::shared_ptr<Presentation>& pres) {}
    virtual void PresentationPrint(const std::shared_ptr<Presentation>& pres) {}
    virtual void SlideShowBegin(const std::shared_ptr<SlideShowWindow>& window) {}
    virtual void SlideShowNextSlide(const std::shared_ptr<SlideShowWindow>& window) {}
    virtual void SlideShowEnd(const std::shared_ptr<Presentation>& pres) {}
    virtual void WindowActivate(const std::shared_ptr<Presentation>& pres,
                                const std::shared_ptr<DocumentWindow>& window) {}
    virtual void WindowSelectionChange(const std::shared_ptr<Selection>& selection) {}
};

class Application {
public:
    virtual ~Application() = default;

    virtual QString Version() const = 0; // "11.0" unless the starter set another one
    virtual std::shared_ptr<host::Presentations> Presentations() = 0;
    virtual std::shared_ptr<Presentation> ActivePresentation() = 0; // fails when no window is open
    virtual std::shared_ptr<DocumentWindow> ActiveWindow() = 0;     // fails when no window is open
    virtual std::shared_ptr<DocumentWindows> Windows() = 0;
    virtual int DisplayAlerts() const = 0;
    virtual void SetDisplayAlerts(int value) = 0;
    virtual host::CommandBars& CommandBars() = 0;

    // Sinks are held weakly: a sink that is gone is skipped. Subscribing twice has no effect.
    virtual void Subscribe(const std::shared_ptr<ApplicationEvents>& sink) = 0;
    virtual void Unsubscribe(const std::shared_ptr<ApplicationEvents>& sink) = 0;

    // Lets pending host events run: delivers queued host events, then runs the Qt event loop once.
    virtual void DoEvents() = 0;
    // Prints a presentation (raises PresentationPrint; nothing is printed).
    virtual void PrintOut(const std::shared_ptr<Presentation>& pres) = 0;
    // Closes every presentation and stops the add-ins.
    virtual void Quit() = 0;
};

} // namespace host
