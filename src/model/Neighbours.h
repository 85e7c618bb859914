#pragma once
// What the presentation object and the add-in shell need of the windows and objects of the slide-show
// runtime, the shape property pages and the settings windows, as small interfaces, and one
// process-wide factory that creates them. Each window is created for one use, shown modally (Show
// returns when the user closes it) and released afterwards.
//
// The interfaces carry the system's names; the classes that implement them take a name of their own
// (the opening meter's Qt window is frmProgressMeterOpenPresentationWindow, runtime/). A creator that
// is not set, or returns nullptr, means the window is not available: the caller then does nothing
// and writes a debug-trace line. Tests install scripted windows through the factory and call
// Neighbours::Reset() (or hold a ScopedNeighbours) afterwards.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace host {
class Presentation;
class SlideShowWindow;
} // namespace host

namespace grenlow {

class AddinSession;
class clsPresentation;
class ConnectionCollection;

// A window shown modally with Show(1); Show returns when the user has closed it.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    virtual void Show(int style = 1) = 0;
};

// --- Shape property pages ---------------------------------------------------------------------

// Links the selected shapes to a date and time format. OK writes their tags, sets their texts and
// fills the presentation; Cancel changes nothing.
class frmClockPropertyPage : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
    // After Show: whether the author closed the page with OK.
    virtual bool Accepted() const = 0;
};

// Links the selected shapes to a connection, column and row (or clears the link).
class frmTextFieldPropertyPage : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
};

// As the text field page, for linked data objects with folder and extension.
class frmObjectFieldPropertyPage : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
};

// Links the selected charts to a whole connection and fills their datasheets itself.
// The launcher sets Connections first, then ActivePresentation.
class frmGraphPropertyPage : public ModalWindow {
public:
    virtual void SetConnections(std::shared_ptr<ConnectionCollection> connections) = 0;
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
};

// --- Settings windows -------------------------------------------------------------------------

// The presentation's connection list. OK hands the whole working list to SetConnectionTags.
class frmSlideShowPropertyPage : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
};

// One slide's settings. OK calls SetSlideTags with the settings and the slide index.
class frmSlidePropertyPage : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
    virtual void SetConnections(std::shared_ptr<ConnectionCollection> connections) = 0;
    virtual void SetSlideIndex(double slideIndex) = 0;
};

// The distribution list. OK calls SetDistributionListTags.
class frmDistribution : public ModalWindow {
public:
    virtual void SetActivePresentation(std::shared_ptr<clsPresentation> presentation) = 0;
};

// The about window: product title and version; no failure of its own reaches the caller.
class frmAbout : public ModalWindow {};

// --- Slide-show runtime and progress meters ---------------------------------------------------

// The progress meter of opening a presentation. No member raises.
class frmProgressMeterOpenPresentation {
public:
    virtual ~frmProgressMeterOpenPresentation() = default;
    // false loads the window without showing it (centred on the screen).
    virtual void SetVisible(bool visible) = 0;
    // The caption becomes one blank followed by the text.
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // Minimum 0.0001; the maximum becomes the number when it is greater than 1.
    virtual void SetSteps(std::int32_t steps) = 0;
    // The maximum as a whole number; 0 when it cannot be read.
    virtual std::int32_t Steps() const = 0;
    // The value, at most the maximum; redraws and lets pending host events run.
    virtual void SetNewStepValue(std::int32_t value) = 0;
    virtual std::int32_t StepValue() const = 0;
    // Notes the start time and switches the remaining-time timer on (every 3000 ms); does not show.
    virtual void Start() = 0;
    // Shows the window through SetTopMost with the flag (0: not topmost, without taking the focus).
    virtual void ShowTopMost(std::int16_t flag) = 0;
    virtual void Hide() = 0;
    // Enabled state of the remaining-time timer tmrRemaining.
    virtual void SetRemainingTimerEnabled(bool enabled) = 0;
};

// The progress meter of the off-line copy. Setting the presentation starts the copy job; with more
// than four steps it shows itself modally and returns when the job has ended. Any failure of its
// start is raised (vb::VbError) with the caught number, source and description.
class frmProgressMeter {
public:
    virtual ~frmProgressMeter() = default;
    virtual void SetActivePresentation(std::shared_ptr<host::Presentation> presentation) = 0;
};

// The slide-show runtime of one presentation. Releasing it (its destruction) unloads its meter,
// stops its timers and releases its presentation and connections, skipping every failing step.
class clsRuntime {
public:
    virtual ~clsRuntime() = default;
    // When true, setting the presentation shows the opening meter while connections open.
    bool ShowProgressMeter = false;
    // Builds the model from the presentation's tags (nothing without the version tag). Raises
    // 0x80040000 + 14 "Error while opening presentation. \r\n%1" for a foreign error.
    virtual void SetActivePresentation(std::shared_ptr<host::Presentation> presentation) = 0;
    // Starts the timer form and makes the first refresh. Raises 0x80040000 + 25 "Error while
    // starting timer functions. \r\n%1" for a foreign error.
    virtual void StartTimers() = 0;
    // Hands the slide now shown to the timer form; never raises.
    virtual void SlideShowNextSlide(std::shared_ptr<host::SlideShowWindow> window) = 0;
    // Sets every linked picture and linked object back to manual update; never raises.
    virtual void UnSetLinkedObjects() = 0;
};

// --- The factory ------------------------------------------------------------------------------

class Neighbours {
public:
    template <class T>
    using Creator = std::function<std::shared_ptr<T>()>;
    // The runtime and the off-line meter work for one connection of the add-in: they are made with
    // its session.
    template <class T>
    using SessionCreator = std::function<std::shared_ptr<T>(const std::shared_ptr<AddinSession>&)>;

    Creator<frmClockPropertyPage> ClockPropertyPage;
    Creator<frmTextFieldPropertyPage> TextFieldPropertyPage;
    Creator<frmObjectFieldPropertyPage> ObjectFieldPropertyPage;
    Creator<frmGraphPropertyPage> GraphPropertyPage;
    Creator<frmSlideShowPropertyPage> SlideShowPropertyPage;
    Creator<frmSlidePropertyPage> SlidePropertyPage;
    Creator<frmDistribution> Distribution;
    Creator<frmAbout> About;
    Creator<frmProgressMeterOpenPresentation> ProgressMeterOpenPresentation;
    SessionCreator<frmProgressMeter> ProgressMeter;
    SessionCreator<clsRuntime> Runtime;

    // The process-wide factory.
    static Neighbours& Instance();
    // Back to no creators (InstallRuntime, InstallPages and InstallSettings register the windows).
    static void Reset();

    // Call the creator; nullptr when it is not set or creates nothing. Errors of a creator pass.
    static std::shared_ptr<frmClockPropertyPage> NewClockPropertyPage();
    static std::shared_ptr<frmTextFieldPropertyPage> NewTextFieldPropertyPage();
    static std::shared_ptr<frmObjectFieldPropertyPage> NewObjectFieldPropertyPage();
    static std::shared_ptr<frmGraphPropertyPage> NewGraphPropertyPage();
    static std::shared_ptr<frmSlideShowPropertyPage> NewSlideShowPropertyPage();
    static std::shared_ptr<frmSlidePropertyPage> NewSlidePropertyPage();
    static std::shared_ptr<frmDistribution> NewDistribution();
    static std::shared_ptr<frmAbout> NewAbout();
    static std::shared_ptr<frmProgressMeterOpenPresentation> NewProgressMeterOpenPresentation();
    static std::shared_ptr<frmProgressMeter> NewProgressMeter(const std::shared_ptr<AddinSession>& session);
    static std::shared_ptr<clsRuntime> NewRuntime(const std::shared_ptr<AddinSession>& session);
};

// Resets the factory when it goes out of scope (tests).
class ScopedNeighbours {
public:
    ScopedNeighbours() = default;
    ~ScopedNeighbours() { Neighbours::Reset(); }
    ScopedNeighbours(const ScopedNeighbours&) = delete;
    ScopedNeighbours& operator=(const ScopedNeighbours&) = delete;
};

} // namespace grenlow
