#pragma once
// The hidden timer form of a running slide show. It works only from the model the runtime built
// (records shared by reference, the runtime's own connections) and the show window, and does all
// its work in the ticks of four timers:
//   tmrData                  the main loop: reads the data of the shown and the next visible slide
//                            again (one-timer mode), refreshes both and keeps the deck marked saved;
//                            in the two-timer mode it refreshes and scrolls only; a tick that
//                            comes while the one before it waits for a read writes the slide
//                            shown now and the next visible one from the records held (the last
//                            complete read) without reading again;
//   tmrConnections           two-timer mode only: reads every used connection again and revisits
//                            the hidden slides;
//   tmrClock                 the clocks of the shown and the next visible slide, once a second;
//   tmrRefreshLinkedObjects  updates the deck's links when a watched source file changed.
// A tick never raises and no error stops the show's refreshing: a record that fails (its shape or
// connection gone, a malformed tag) is logged once with its connection, slide and shape and skipped;
// a source that fails keeps its last good values on screen, is retried when due and is logged once
// per outage; any other failure is logged once. Slides are always reached through the show window's
// own presentation. A tick keeps the deck's saved mark as it was before its own writes.
// A tick may let pending events run, and the show may end meanwhile (a host event, or the tick's own
// hiding of the last visible slide): each tick holds the form alive until it has returned and ends,
// writing nothing more, as soon as it finds the show ended or the form unloaded.
#include "runtime/RuntimeRecords.h"
#include "runtime/RuntimeTimer.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>
#include <set>

namespace host {
class Presentation;
class Slide;
class SlideShowWindow;
} // namespace host

namespace vb {
class VbError;
}

namespace grenlow {

class AddinSession;

class FrmRuntimeTimer : public QObject, public std::enable_shared_from_this<FrmRuntimeTimer> {
public:
    // The session of the add-in connection whose show this form keeps current: its saved mark at
    // show begin, the flag that tells the save handler a re-mark is no save, where failures go.
    explicit FrmRuntimeTimer(std::shared_ptr<AddinSession> session);
    ~FrmRuntimeTimer() override;

    // The hand-over.
    void SetActivePresentation(std::shared_ptr<host::SlideShowWindow> window);
    void SetSlideInfo(const SlideInfoList& value) { slideInfo_ = value; }
    void SetScrolling(bool scroll) { scrolling_ = scroll; }
    void SetSlideInfoShapes(const ShapeInfoList& value) { slideInfoShapes_ = value; }
    void SetSlideInfoClocks(const ClockInfoList& value) { slideInfoClocks_ = value; }
    void SetSlideInfoUsedConnections(const SlideConnectionMatrix& value) { slideInfoUsedConnections_ = value; }
    void SetSlideInfoConnections(const ConnectionFlags& value);
    void SetConnections(std::shared_ptr<ConnectionsByNumber> value) { connections_ = std::move(value); }
    void SetLinkedOLEObjects(const QStringList& value) { linkedOLEObjects_ = value; }
    // Connections whose source could not be opened when the show began: down until they answer.
    void SetConnectionsDown(const ConnectionFlags& value) { connectionDown_ = value; }
    const ConnectionFlags& ConnectionsDown() const { return connectionDown_; }
    // The slide after the given one becomes current (the shown one when none follows); the waits
    // of its scrolling records start again.
    void SetCurrentSlide(double value);

    void EnableTimer();
    void DisableTimer();
    // One tmrData tick.
    void RefreshData();
    // Writes the current values into the data shapes of one slide (advancing its scroll rows first
    // when it is the current slide) and hides or unhides it. An own error is raised unchanged, any
    // other as 0x80040000 + 16.
    void RefreshSlide(int slideIndex);
    // A slide that comes up between two ticks: written from the records the connections hold now
    // (nothing is read, no row steps), so it never shows the values of the tick before.
    void SlideCameUp(int slideIndex);
    void RefreshRange(int startSlide, int stopSlide);
    void HideUnhideSlides(int slideIndex);
    // Writes the clocks of one slide for the given time. Raises its first failure.
    void RefreshClocks(const std::shared_ptr<host::Slide>& slide, int slideNr, const QDateTime& time);

    // The index of the slide the show window's view shows (before the show reaches its first
    // slide: the first slide that is not hidden).
    int ShownSlideIndex() const;

    // Load: NextKeepSavedTime one hour from now.
    void Form_Load();
    // Unload: switches every timer off; a tick still on the stack ends at its next step. The window
    // and the connections are dropped when the form goes.
    void Unload();
    bool Unloaded() const { return unloaded_; }
    // The form was unloaded, or the show window's show has ended.
    bool ShowEnded() const;

    // The timers (tests fire their ticks directly).
    RuntimeTimer& tmrData() { return *tmrData_; }
    RuntimeTimer& tmrConnections() { return *tmrConnections_; }
    RuntimeTimer& tmrClock() { return *tmrClock_; }
    RuntimeTimer& tmrRefreshLinkedObjects() { return *tmrRefreshLinkedObjects_; }

    AddinSession& Session() const { return *session_; }

    // State (tests).
    double CurrentSlide() const { return currentSlide_; }
    double ShowSlideCount() const { return showSlideCount_; }
    bool Scrolling() const { return scrolling_; }
    const ConnectionFlags& NoDataSeen() const { return noDataSeen_; }
    const QStringList& LinkedOLEObjects() const { return linkedOLEObjects_; }
    const QDateTime& NextKeepSavedTime() const { return nextKeepSavedTime_; }

private:
    void tmrData_Timer();
    void tmrData_WhileReading();
    void tmrConnections_Timer();
    void tmrClock_Timer();
    void tmrRefreshLinkedObjects_Timer();
    void RequeryConnections(class TickRunner& tick);
    bool FindShownSlides(class TickRunner& tick, int& next);
    void RefreshShownSlides(class TickRunner& tick, int next);
    friend class SavedMark;
    void KeepPresentationSaved();
    void RefreshSlide(int slideIndex, bool scroll);
    void RefreshSlideBody(int slideIndex, bool scroll);
    bool HiddenByAuthor(int slideIndex) const;
    void RefreshRecord(int slideIndex, clsRTShapeInfo& record, const std::shared_ptr<host::Slide>& slide,
                       const std::shared_ptr<host::Presentation>& shown, bool& found, bool& linkChanged);
    void ReportRecordFailure(int slideIndex, const clsRTShapeInfo& record, const vb::VbError& e);
    // Reads one connection again when it is due. A failure marks the connection down (its shapes keep
    // their last good values) and is logged once per outage; the first good read ends the outage.
    void RequeryConnection(int number);
    void CalcScrollIndexes();
    void ResetScrolling(int slideIndex);

    std::shared_ptr<host::Presentation> Shown() const;
    std::shared_ptr<host::Slide> SlideAt(int index) const;
    const ShapeInfoCollection* ShapesOf(int slideIndex) const;

    std::shared_ptr<AddinSession> session_;
    std::shared_ptr<host::SlideShowWindow> window_;
    SlideInfoList slideInfo_;
    ShapeInfoList slideInfoShapes_;
    ClockInfoList slideInfoClocks_;
    ConnectionFlags slideInfoConnections_{};
    SlideConnectionMatrix slideInfoUsedConnections_;
    std::shared_ptr<ConnectionsByNumber> connections_;
    QStringList linkedOLEObjects_;
    bool scrolling_ = false;
    double currentSlide_ = 0;
    double showSlideCount_ = 0;
    ConnectionFlags noDataSeen_{};
    QDateTime nextKeepSavedTime_;
    QDateTime lastClockTime_;
    bool unloaded_ = false;
    bool dataTickReading_ = false; // a tmrData tick waits for its connections' reads
    ConnectionFlags connectionDown_{};          // the source failed its last read
    std::set<const clsRTShapeInfo*> failedRecords_; // records whose failure was logged
    std::set<QString> loggedTickErrors_;             // other failures of the ticks, logged once

    RuntimeTimer* tmrRefreshLinkedObjects_;
    RuntimeTimer* tmrClock_;
    RuntimeTimer* tmrData_;
    RuntimeTimer* tmrConnections_;
    friend class TickRunner;
};

} // namespace grenlow
