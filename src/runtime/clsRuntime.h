#pragma once
// The slide-show runtime of one presentation. Assigning the presentation builds the runtime model
// from its tags once (records, connections opened in run mode, scroll settings, the intervals of
// the timers); StartTimers hands the model to the hidden timer form FrmRuntimeTimer, whose ticks
// keep the show current. The off-line copy uses two runtimes of its own that never start timers:
// SlideCount sizes its meter and CreateOfflinePPT converts the opened copy in place.
// The build, StartTimers and the conversion let pending events run; while one of them is on the stack
// the runtime holds itself, so that a show ended meanwhile never frees it under them, and its timer
// form is released late (after the current event) when the runtime goes.
#include "model/Neighbours.h"
#include "runtime/RuntimeRecords.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace host {
class Presentation;
class Slide;
class Slides;
class Shape;
class Tags;
} // namespace host

namespace grenlow {

class AddinSession;
class FrmRuntimeTimer;
class clsConnection;
struct ShapeLink;

// What the off-line conversion uses of the off-line meter.
class OfflineMeter {
public:
    virtual ~OfflineMeter() = default;
    virtual void SetStatusText(const QString& text) = 0;
    virtual std::int32_t Steps() const = 0;
    virtual void SetNewStepValue(std::int32_t value) = 0;
    virtual std::int32_t StepValue() const = 0;
};

class clsRuntimeImpl : public clsRuntime, public std::enable_shared_from_this<clsRuntimeImpl> {
public:
    // The session of the add-in connection the runtime serves (the show's flags, where failures go,
    // the presentation an off-line copy is made of).
    explicit clsRuntimeImpl(std::shared_ptr<AddinSession> session);
    ~clsRuntimeImpl() override;
    clsRuntimeImpl(const clsRuntimeImpl&) = delete;
    clsRuntimeImpl& operator=(const clsRuntimeImpl&) = delete;

    // Builds the model (nothing without the version tag). For a show a malformed shape tag or a
    // connection that cannot be set up or opened stops only that shape or connection: it is logged
    // once and the show goes on (such a connection is down until it answers). For an off-line copy
    // (OfflineBuild) every failure ends the build: an own error is raised unchanged, any other as
    // 0x80040000 + 14 "Error while opening presentation. \r\n%1"; the error is also kept as the
    // last error.
    void SetActivePresentation(std::shared_ptr<host::Presentation> presentation) override;
    // Set before the build for the off-line job: failures are raised, and the presentation's link
    // update modes are left as they are.
    bool OfflineBuild = false;
    std::shared_ptr<host::Presentation> ActivePresentation() const { return presentation_; }
    // Creates the timer form, hands it the model and the show window and makes the first refresh.
    // An own error is raised unchanged, any other as 0x80040000 + 25.
    void StartTimers() override;
    void SlideShowNextSlide(std::shared_ptr<host::SlideShowWindow> window) override;
    void UnSetLinkedObjects() override;

    // The number of slides the off-line copy will have; 0 when it cannot be counted.
    std::int32_t SlideCount(bool includeScrollSteps);
    // Converts the presentation in place: scroll steps become slides, values are written in,
    // slides without data set to hide are deleted, links are frozen and every tag of the system is
    // removed. Raises the first failure unchanged.
    void CreateOfflinePPT(OfflineMeter& meter);

    // The model (read-only views; ShapesInfo is a copy of the array).
    ShapeInfoList ShapesInfo() const { return shapesInfo_; }
    const SlideInfoList& SlidesInfo() const { return slidesInfo_; }
    const ClockInfoList& ClocksInfo() const { return clocksInfo_; }
    const ConnectionFlags& ConnectionUsed() const { return connectionUsed_; }
    const SlideConnectionMatrix& SlideConnections() const { return slideConnections_; }
    const QStringList& LinkedSources() const { return linkedSources_; }
    std::shared_ptr<ConnectionsByNumber> RuntimeConnections() const { return runtimeConnections_; }
    const ConnectionNumbers& MaxScrollRow() const { return maxScrollRow_; }
    // Connections of a show whose source could not be set up or opened.
    const ConnectionFlags& ConnectionsDown() const { return connectionDown_; }
    // The linked pictures the last conversion could not embed (they stay linked).
    const QStringList& PicturesNotEmbedded() const { return picturesNotEmbedded_; }
    // The records the last conversion skipped, one line each ("Connection 009, slide 2, shape 1: ...").
    const QStringList& SkippedRecords() const { return skippedRecords_; }
    double MinRefreshRate() const { return minRefreshRate_; }
    double MinScrollTime() const { return minScrollTime_; }
    bool AnyClocks() const { return anyClocks_; }
    bool AnyRefreshLinkedObjects() const { return anyRefreshLinkedObjects_; }
    bool RuntimeReady() const { return runtimeReady_; }
    std::shared_ptr<FrmRuntimeTimer> TimerForm() const { return timerForm_; }
    std::shared_ptr<frmProgressMeterOpenPresentation> OpenProgressMeter() const { return openProgressMeter_; }

private:
    // The build: one walk over the slides, one function per link kind for their shapes, then the
    // connections the records use and the records' scroll settings.
    void Build();
    void ShowOpeningMeter(host::Tags& presTags);
    void HideOpeningMeter(bool letEventsRun);
    // Inside a handler: an off-line build raises the failure again; a show logs it (the text after
    // `where`) and goes on without the part that failed.
    void ReportBuildFailure(const QString& where);
    void ReadSlide(int slideIndex, host::Slide& slide);
    void VisitShape(int slideIndex, const std::shared_ptr<host::Shape>& shape);
    void AddClock(int slideIndex, host::Shape& shape, const ShapeLink& link);
    void AddTextField(int slideIndex, host::Shape& shape, const ShapeLink& link);
    void AddDataObject(int slideIndex, host::Shape& shape, const ShapeLink& link);
    void AddGraph(int slideIndex, host::Shape& shape, const ShapeLink& link);
    static std::shared_ptr<clsRTShapeInfo> NewRecord(host::Shape& shape, LinkKind kind, const ShapeLink& link);
    // The record of a text field or linked data object; none without connection, column or row.
    std::shared_ptr<clsRTShapeInfo> NewValueRecord(host::Shape& shape, const ShapeLink& link, LinkKind kind);
    // A linked picture or object of a slide that refreshes linked objects: its source is watched.
    void WatchLinkedSource(host::Shape& shape);
    void AddDataRecord(int slideIndex, const std::shared_ptr<clsRTShapeInfo>& record);
    // Opens the connections the records use; true when one of them reads a file.
    bool OpenConnections(host::Tags& presTags);
    void ApplyScrollSettings(int slideIndex);
    // The scroll settings of one connection on one slide.
    struct ScrollSetting {
        bool enabled = false;
        std::int32_t step = 0; // rows per step; a step below 1 would never move and counts as 1
        std::int32_t time = 0; // milliseconds per step
    };
    // Reads a slide's scroll-step tags (connection part of the name, value), taken from the walk
    // over the slide's tags, into the slide's settings. Throws what a malformed tag throws.
    void ReadScrollSettings(int slideIndex, const std::vector<std::pair<QString, QString>>& scrollTags);
    ScrollSetting ScrollOf(int slideIndex, int connection) const;
    // The slides one slide becomes (0 or 1: itself), and the advance time in milliseconds of the
    // scrolling connection that needs the most steps.
    struct Steps {
        int count = 0;
        double time = 0;
    };
    // Per connection of a slide, in the order of the connections: the number of steps after which
    // it starts again (0: it does not scroll).
    std::vector<std::pair<int, int>> ScrollWraps(int slideIndex);
    Steps StepCount(int slideIndex, const std::vector<std::pair<int, int>>& wraps) const;
    int ConnectionSteps(int slideIndex, int connection, double records) const;
    // Whether a slide shows data as the show would find it: a text or linked object whose row
    // holds a value, or a graph whose connection holds records. Unknown: nothing found, and a
    // record failed (a record that fails never makes a slide go, as in the show).
    enum class SlideData { None, Found, Unknown };
    SlideData SlideShowsData(int slideIndex);
    // Inside a handler, while converting: the record is skipped; the line naming its connection,
    // slide and shape goes to the error log and to SkippedRecords, once per record.
    void ReportSkippedRecord(const clsRTShapeInfo& record, int slideIndex);
    // The off-line conversion: one slide at a time, then the links and the tags of the whole copy.
    struct OfflineConversion {
        OfflineMeter& meter;
        bool timed = false; // the show advances by the slides' timings
        int inserted = 0;   // duplicates inserted so far
        std::vector<std::shared_ptr<host::Slide>> deleteList; // slides without data that hide
        // Duplicates made once their slide's tags were gone, and those whose slide had no links:
        // the walks over the whole copy leave them alone, so they are never parsed again.
        std::unordered_set<const host::Slide*> untagged;
        std::unordered_set<const host::Slide*> linkFree;
    };
    void ConvertSlide(int slideIndex, host::Slides& slides, OfflineConversion& conversion);
    static bool HasLinks(host::Slide& slide);
    static void RemoveSlideTags(host::Slide& slide);
    // Writes a slide's records into one slide of the copy (at slideIndex) for one step; a record that
    // fails is skipped and reported under the slide it came from (sourceIndex).
    void WriteValues(const ShapeInfoCollection& records, const std::vector<std::pair<int, int>>& wraps, int step,
                     host::Slide& slide, int slideIndex, int sourceIndex);
    void FreezeLinks(host::Slides& slides, const std::unordered_set<const host::Slide*>& skip);
    void RemoveSystemTags(host::Slides& slides, const std::unordered_set<const host::Slide*>& skip);
    // One record's value written into its shape, one function per kind of shape.
    void WriteValue(const clsRTShapeInfo& record, std::int32_t row, const std::shared_ptr<host::Shape>& shape,
                    int slideIndex);
    void WriteText(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row, host::Shape& shape);
    void WriteLinkedObject(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row,
                           host::Shape& shape, int slideIndex);
    void WriteGraph(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row,
                    const std::shared_ptr<host::Shape>& shape);
    void EmbedLinkedPicture(const std::shared_ptr<host::Slide>& slide, const std::shared_ptr<host::Shape>& shape);

    // The full name relative data paths resolve against: the presentation's own, or while the
    // off-line copy is converted, the presentation being copied (the copy lives in the temporary folder).
    QString DataPathBase() const;

    std::shared_ptr<AddinSession> session_;
    std::shared_ptr<host::Presentation> presentation_;
    double minRefreshRate_ = 999999999;
    double minScrollTime_ = 0;
    bool anyClocks_ = false;
    bool anyRefreshLinkedObjects_ = false;
    std::int32_t connectionTagCount_ = 0;
    std::shared_ptr<frmProgressMeterOpenPresentation> openProgressMeter_;
    bool runtimeReady_ = false;
    std::shared_ptr<FrmRuntimeTimer> timerForm_;

    SlideInfoList slidesInfo_;
    ShapeInfoList shapesInfo_;
    ClockInfoList clocksInfo_;
    ConnectionFlags connectionUsed_{};
    SlideConnectionMatrix slideConnections_;
    QStringList linkedSources_;
    std::shared_ptr<ConnectionsByNumber> runtimeConnections_;
    // Per slide (index 0 empty), the connections its scroll-step tags name, with their settings.
    std::vector<std::vector<std::pair<int, ScrollSetting>>> scrollSettings_;
    ConnectionNumbers maxScrollRow_{};
    ConnectionFlags connectionDown_{};
    QStringList picturesNotEmbedded_;
    QStringList skippedRecords_;
    std::set<const clsRTShapeInfo*> skippedRecordsSeen_;
    bool converting_ = false;
};

} // namespace grenlow
