#include "runtime/FrmRuntimeTimer.h"

#include "connections/DoEvents.h"
#include "connections/clsConnection.h"
#include "connections/modPaths.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modGraph.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("frmRuntimeTimer");
const QString RequeryTemplate = QStringLiteral("Error while requerying data. \r\n%1");
constexpr int RequeryErrorNumber = 15;
constexpr int RefreshErrorNumber = 16;

void Trace(int level, const QString& text) { DebugLog(level, Source, text); }

QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString NumberText(double value) { return vb::NumberText(value); }

// A file's modification time as the regional general date text; "" when it cannot be read.
QString FileTimeText(const QString& path)
{
    const QFileInfo info(LocalFilePath(path));
    if (!info.exists())
        return QString();
    return vb::FormatNamed(info.lastModified(), QStringLiteral("General Date"));
}
} // namespace

// Runs the statements of one tick under the ticks' error policy: an error is reported once (unless
// the tick is silent) and the tick goes on with the next statement; once the show has ended under
// the tick, the tick ends.
class TickRunner {
public:
    TickRunner(FrmRuntimeTimer& form, bool report)
        : form_(form), report_(report), steps_([this](const vb::VbError& e) { Handle(e); })
    {
    }
    TickRunner(const TickRunner&) = delete;
    TickRunner& operator=(const TickRunner&) = delete;

    // The statement's own call site goes on to the skip trace.
    template <typename F>
    bool operator()(F&& statement, std::source_location where = std::source_location::current())
    {
        return !EndedNow() && steps_(std::forward<F>(statement), where);
    }

    template <typename F>
    bool If(F&& condition, std::source_location where = std::source_location::current())
    {
        return !EndedNow() && steps_.If(std::forward<F>(condition), where);
    }

    bool Ended() const { return ended_; }
    // A tick ends quietly once the show has ended under it (inside a pump of the event loop).
    bool EndedNow()
    {
        if (!ended_ && form_.ShowEnded())
            ended_ = true;
        return ended_;
    }

    void Handle(const vb::VbError& e)
    {
        vb::NoteLastError(e);
        if (EndedNow() || !report_)
            return;
        // No error stops the show's refreshing: it is logged once and the tick goes on.
        const bool own = e.IsOwn();
        const QString text = own ? e.Description() : vb::FillTemplate(RequeryTemplate, e.Description());
        if (!form_.loggedTickErrors_.insert(text).second)
            return;
        vb::Steps quiet;
        quiet([&] {
            form_.Session().ReportError(text, own ? e.Number() : vb::OwnError(RequeryErrorNumber), e.Source(), 48);
        });
    }

private:
    FrmRuntimeTimer& form_;
    bool report_;
    bool ended_ = false;
    vb::Steps steps_; // its handler refers to this runner: not copied
};

FrmRuntimeTimer::FrmRuntimeTimer(std::shared_ptr<AddinSession> session)
    : session_(session ? std::move(session) : std::make_shared<AddinSession>())
{
    setObjectName(QStringLiteral("FrmRuntimeTimer"));
    tmrRefreshLinkedObjects_ = new RuntimeTimer(this, QStringLiteral("tmrRefreshLinkedObjects"), 2500, false);
    tmrClock_ = new RuntimeTimer(this, QStringLiteral("tmrClock"), 50, false);
    tmrData_ = new RuntimeTimer(this, QStringLiteral("tmrData"), 100, true);
    tmrConnections_ = new RuntimeTimer(this, QStringLiteral("tmrConnections"), 100, false);
    tmrData_->OnTick([this] { tmrData_Timer(); });
    tmrData_->OnBusyTick([this] { tmrData_WhileReading(); });
    tmrConnections_->OnTick([this] { tmrConnections_Timer(); });
    tmrClock_->OnTick([this] { tmrClock_Timer(); });
    tmrRefreshLinkedObjects_->OnTick([this] { tmrRefreshLinkedObjects_Timer(); });
    for (RuntimeTimer* timer : {tmrRefreshLinkedObjects_, tmrClock_, tmrData_, tmrConnections_})
        timer->KeepOwnerAlive([this] { return std::shared_ptr<void>(weak_from_this().lock()); });
}

FrmRuntimeTimer::~FrmRuntimeTimer() { Unload(); }

void FrmRuntimeTimer::Form_Load() { nextKeepSavedTime_ = vb::Now().addSecs(60 * 60); }

void FrmRuntimeTimer::Unload()
{
    unloaded_ = true;
    tmrConnections_->SetEnabled(false);
    tmrData_->SetEnabled(false);
    tmrClock_->SetEnabled(false);
    tmrRefreshLinkedObjects_->SetEnabled(false);
}

bool FrmRuntimeTimer::ShowEnded() const
{
    if (unloaded_ || !window_)
        return true;
    vb::Steps s;
    return s.Value([&] { return window_->View()->State() == host::ppSlideShowDone; }, true);
}

// ---- helpers -----------------------------------------------------------------------------------

std::shared_ptr<host::Presentation> FrmRuntimeTimer::Shown() const
{
    if (!window_)
        throw vb::ObjectVariableNotSetError(Source);
    return window_->Presentation();
}

int FrmRuntimeTimer::ShownSlideIndex() const
{
    if (!window_)
        throw vb::ObjectVariableNotSetError(Source);
    const auto view = window_->View();
    if (view->CurrentShowPosition() >= 1)
        return view->Slide()->SlideIndex();
    // The show has begun but shows no slide yet: it starts on the first slide that is not hidden.
    const auto slides = Shown()->Slides();
    for (int i = 1; i <= slides->Count(); ++i)
        if (!slides->Item(i)->SlideShowTransition()->Hidden())
            return i;
    return 1;
}

std::shared_ptr<host::Slide> FrmRuntimeTimer::SlideAt(int index) const { return Shown()->Slides()->Item(index); }

const ShapeInfoCollection* FrmRuntimeTimer::ShapesOf(int slideIndex) const
{
    if (slideIndex < 0 || slideIndex >= static_cast<int>(slideInfoShapes_.size()) || !slideInfoShapes_[slideIndex])
        throw vb::VbError(vb::err::SubscriptOutOfRange, Source, QStringLiteral("Subscript out of range"));
    return slideInfoShapes_[slideIndex].get();
}

// ---- hand-over -----------------------------------------------------------------------------------

void FrmRuntimeTimer::SetActivePresentation(std::shared_ptr<host::SlideShowWindow> window)
{
    vb::Steps s;
    window_ = std::move(window);
    s([&] { showSlideCount_ = Shown()->Slides()->Count(); });
    int count = 0;
    s([&] { count = Shown()->Slides()->Count(); });
    for (int k = 1; k <= count; ++k) {
        if (k >= static_cast<int>(slideInfoShapes_.size()) || !slideInfoShapes_[k])
            continue;
        std::shared_ptr<host::Slide> slide;
        s([&] { slide = SlideAt(k); });
        const auto records = *slideInfoShapes_[k];
        for (const auto& r : records) {
            std::shared_ptr<host::Shape> shape;
            s([&] { shape = ShapeAtPosition(*slide, static_cast<int>(r->ShapeNumber)); });
            if (r->SourceType == LinkKind::DataObject) {
                s([&] { shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionAutomatic); });
            } else if (s.If([&] {
                           const int type = shape->Type();
                           return type == host::msoLinkedPicture || type == host::msoLinkedOLEObject;
                       })) {
                s([&] { shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionAutomatic); });
            }
        }
    }
}

void FrmRuntimeTimer::SetSlideInfoConnections(const ConnectionFlags& value)
{
    slideInfoConnections_ = value;
    noDataSeen_.fill(false);
    for (int i = 1; i < ConnectionSlots; ++i)
        noDataSeen_[i] = !value[i];
}

void FrmRuntimeTimer::SetCurrentSlide(double value)
{
    // The refresh timers keep their countdown: a show whose slides change faster than the refresh
    // interval still refreshes. (Nothing here lets events run, so no tick can come in between.)
    vb::Steps s;
    currentSlide_ = value + 1;
    s([&] {
        if (currentSlide_ > Shown()->Slides()->Count())
            currentSlide_ = ShownSlideIndex();
    });
    s([&] {
        for (const auto& r : *ShapesOf(static_cast<int>(currentSlide_)))
            r->ScrollTotalWaited = 0;
    });
}

void FrmRuntimeTimer::EnableTimer()
{
    tmrConnections_->SetEnabled(true);
    tmrData_->SetEnabled(true);
}

void FrmRuntimeTimer::DisableTimer()
{
    tmrConnections_->SetEnabled(false);
    tmrData_->SetEnabled(false);
}

void FrmRuntimeTimer::RefreshData() { tmrData_Timer(); }

// ---- data refresh loop ---------------------------------------------------------------------------

// Keeps the deck's saved mark as it was before a tick's own writes: a deck saved before the tick is
// marked saved again, one the user changed stays changed.
class SavedMark {
public:
    explicit SavedMark(FrmRuntimeTimer& form) : form_(form)
    {
        vb::Steps s;
        if (!s([&] {
                shown_ = form_.Shown();
                saved_ = shown_->Saved();
            }))
            shown_.reset();
    }
    ~SavedMark() { Restore(); }
    bool WasSaved() const { return shown_ && saved_; }
    void Restore()
    {
        if (!shown_ || !saved_)
            return;
        const auto shown = std::move(shown_);
        vb::Steps s;
        if (s.If([&] { return !shown->Saved(); })) {
            vb::ScopedFlag marking(form_.Session().MarkingSaved);
            s([&] { shown->SetSaved(true); });
        }
    }

private:
    FrmRuntimeTimer& form_;
    std::shared_ptr<host::Presentation> shown_;
    bool saved_ = false;
};

// The slide shown now and the next visible one; false when the tick has nothing to refresh.
bool FrmRuntimeTimer::FindShownSlides(TickRunner& tick, int& next)
{
    tick([&] { currentSlide_ = ShownSlideIndex(); });
    tick([&] { next = NextVisibleSlide(Shown(), static_cast<std::int16_t>(currentSlide_)); });
    return !(tick.If([&] { return currentSlide_ > showSlideCount_; }) || tick.Ended());
}

// Writes the slide shown now and, ahead of time, the next visible one.
void FrmRuntimeTimer::RefreshShownSlides(TickRunner& tick, int next)
{
    tick([&] { RefreshSlide(static_cast<int>(currentSlide_)); });
    if (tick.If([&] { return showSlideCount_ > 1 && currentSlide_ != next; })) {
        tick([&] { ResetScrolling(next); });
        tick([&] { RefreshSlide(next); });
    }
}

void FrmRuntimeTimer::tmrData_Timer()
{
    TickRunner tick(*this, true);
    SavedMark mark(*this);
    int next = 0;
    if (!FindShownSlides(tick, next))
        return;

    // One-timer mode: the slides hidden for lack of data are revisited here, as the connections
    // tick does in the two-timer mode, so that they come back with their data.
    std::vector<int> hiddenForData;
    if (!scrolling_) {
        // Read again the connections used from the shown slide to the next visible one, and those
        // of the slides hidden for lack of data.
        ConnectionFlags again{};
        std::vector<int> range;
        tick([&] {
            const int current = static_cast<int>(currentSlide_);
            if (current < next) {
                for (int i = current; i <= next; ++i)
                    range.push_back(i);
            } else {
                const int last = Shown()->Slides()->Count();
                for (int i = current; i <= last; ++i)
                    range.push_back(i);
                for (int i = 1; i <= next; ++i)
                    range.push_back(i);
            }
        });
        for (int k = 1; k < static_cast<int>(slideInfo_.size()) && k <= showSlideCount_; ++k) {
            const auto& info = slideInfo_[static_cast<std::size_t>(k)];
            if (info && info->HideWhenNoData && info->AllDataEOF && !info->HiddenByAuthor) {
                hiddenForData.push_back(k);
                range.push_back(k);
            }
        }
        for (int i : range) {
            if (i < 0 || i >= static_cast<int>(slideInfoUsedConnections_.size()))
                continue;
            for (int n = 1; n < ConnectionSlots; ++n)
                if (slideInfoUsedConnections_[static_cast<std::size_t>(i)][n])
                    again[n] = true;
        }
        dataTickReading_ = true;
        for (int n = 1; n < ConnectionSlots && !tick.EndedNow(); ++n)
            if (again[n])
                RequeryConnection(n);
        dataTickReading_ = false;
        // The show may have moved on while the reads waited: refresh what it shows now.
        if (!FindShownSlides(tick, next))
            return;
    }

    RefreshShownSlides(tick, next);
    for (int k : hiddenForData)
        if (k != currentSlide_ && k != next)
            tick([&] { RefreshSlide(k); });
    if (mark.WasSaved())
        tick([&] { KeepPresentationSaved(); });
    // The mark is set back before the pump: changes the user makes meanwhile are theirs.
    mark.Restore();
    tick([] { DoEvents(); });
}

void FrmRuntimeTimer::tmrConnections_Timer()
{
    TickRunner tick(*this, true);
    SavedMark mark(*this);
    tick([] { Trace(DebugVariable, QStringLiteral("Refresh connections")); });
    RequeryConnections(tick);
    if (tick.EndedNow())
        return;
    for (int i = 1; i < ConnectionSlots; ++i)
        noDataSeen_[i] = true;
    for (int i = 1; tick.If([&] { return i <= showSlideCount_; }); ++i) {
        if (HiddenByAuthor(i))
            continue; // never shown: nothing to bring back
        if (tick.If([&] { return SlideAt(i)->SlideShowTransition()->Hidden(); }))
            tick([&] { RefreshSlide(i); });
    }
}

// A tmrData tick that comes while the one before it waits for a read (the pump of that wait runs
// it): the show may have moved on meanwhile, so the slide shown now and the next visible one are
// written from the records the connections hold, the last complete read, without reading again.
void FrmRuntimeTimer::tmrData_WhileReading()
{
    if (!dataTickReading_)
        return;
    TickRunner tick(*this, true);
    SavedMark mark(*this);
    int next = 0;
    if (!FindShownSlides(tick, next))
        return;
    RefreshShownSlides(tick, next);
}

// Reads every used connection again (each only when due); a failing one does not keep the others
// from being read.
void FrmRuntimeTimer::RequeryConnections(TickRunner& tick)
{
    for (int i = 1; i < ConnectionSlots && !tick.EndedNow(); ++i)
        if (slideInfoConnections_[i])
            RequeryConnection(i);
}

void FrmRuntimeTimer::RequeryConnection(int number)
{
    const auto connections = connections_;
    if (!connections)
        return;
    if (!connections->Exists(number))
        return; // no connection tag: its records report themselves
    try {
        // Only a read that succeeded ends an outage: a call that found nothing due read nothing.
        if (connections->Item(number)->Requery() && connectionDown_[number]) {
            connectionDown_[number] = false;
            Trace(DebugInformation, QStringLiteral("Connection answers again: ") + ConnectionNumberText(number));
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        if (ShowEnded() || connectionDown_[number])
            return; // logged once per outage
        connectionDown_[number] = true;
        const bool own = e.IsOwn();
        const QString text = own ? e.Description() : vb::FillTemplate(RequeryTemplate, e.Description());
        vb::Steps quiet;
        quiet([&] { session_->ReportError(text, own ? e.Number() : vb::OwnError(RequeryErrorNumber), e.Source(), 48); });
    }
}

void FrmRuntimeTimer::KeepPresentationSaved()
{
    vb::Steps s;
    if (!session_->SavedAtShowBegin)
        return;
    if (vb::Now() > nextKeepSavedTime_) {
        {
            vb::ScopedFlag marking(session_->MarkingSaved);
            s([&] { Shown()->SetSaved(true); });
        }
        nextKeepSavedTime_ = vb::Now().addSecs(60 * 60);
    }
}

// ---- slide refresh, scrolling and hiding ------------------------------------------------------

void FrmRuntimeTimer::RefreshSlide(int slideIndex) { RefreshSlide(slideIndex, true); }

void FrmRuntimeTimer::SlideCameUp(int slideIndex)
{
    TickRunner tick(*this, true);
    SavedMark mark(*this);
    tick([&] { RefreshSlide(slideIndex, false); });
}

bool FrmRuntimeTimer::HiddenByAuthor(int slideIndex) const
{
    return slideIndex >= 1 && slideIndex < static_cast<int>(slideInfo_.size()) && slideInfo_[slideIndex]
        && slideInfo_[slideIndex]->HiddenByAuthor;
}

void FrmRuntimeTimer::RefreshSlide(int slideIndex, bool scroll)
{
    if (ShowEnded())
        return;
    try {
        RefreshSlideBody(slideIndex, scroll);
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        if (e.IsOwn())
            throw e;
        throw vb::VbError(vb::OwnError(RefreshErrorNumber), Source, e.Description());
    }
}

void FrmRuntimeTimer::RefreshSlideBody(int n, bool scroll)
{
    Trace(DebugInformation, QStringLiteral("RefreshSlide:") + QString::number(n));
    bool allDataAtEnd = true;
    bool skipped = false; // a record was left as it was (its source is down, or it failed)
    bool linkChanged = false;
    const auto slide = SlideAt(n);
    const auto shown = Shown();
    // Only a tick's refresh of the current slide steps its rows and counts its waits.
    const bool stepping = scroll && n == currentSlide_;
    if (stepping) {
        Trace(DebugInformation, QStringLiteral("start calc indexes"));
        CalcScrollIndexes();
        Trace(DebugInformation, QStringLiteral("end calc indexes"));
    }
    const ShapeInfoCollection records = *ShapesOf(n);
    for (const auto& r : records) {
        try {
            const int c = r->Connection;
            if (connectionDown_[c]) {
                // The source is down: its last good values stay on screen.
                skipped = true;
                continue;
            }
            bool found = false;
            RefreshRecord(n, *r, slide, shown, found, linkChanged);
            if (found) {
                allDataAtEnd = false;
                noDataSeen_[c] = false;
            }
            if (stepping && r->IsScrolling)
                r->ScrollTotalWaited += tmrData_->Interval();
        } catch (...) {
            const vb::VbError e = vb::CurrentError();
            vb::NoteLastError(e);
            if (ShowEnded())
                return;
            skipped = true;
            ReportRecordFailure(n, *r, e);
        }
        // A value lookup may have let pending events run, and the show may have ended meanwhile.
        if (ShowEnded())
            return;
    }
    if (linkChanged) {
        vb::Steps s;
        for (const auto& r : records) {
            if (r->SourceType != LinkKind::DataObject)
                continue;
            s([&] { ShapeAtPosition(*slide, static_cast<int>(r->ShapeNumber))->SetVisible(r->ValidLinkedObject); });
        }
    }
    // A slide is hidden for lack of data only on what its records really found: a record left as it
    // was tells nothing, so it can bring a slide back but never hide one.
    if (skipped && allDataAtEnd)
        return;
    const auto& info = slideInfo_.at(static_cast<std::size_t>(n));
    if (info && info->HasDataDefinitions && info->AllDataEOF != allDataAtEnd) {
        info->AllDataEOF = allDataAtEnd;
        HideUnhideSlides(n);
    }
}

// Writes one record's value into its shape; `found` tells whether the lookup found data (a graph:
// whether its connection holds records).
void FrmRuntimeTimer::RefreshRecord(int n, clsRTShapeInfo& r, const std::shared_ptr<host::Slide>& slide,
                                    const std::shared_ptr<host::Presentation>& shown, bool& found, bool& linkChanged)
{
    if (!connections_)
        throw vb::ObjectVariableNotSetError(Source);
    const auto& connection = connections_->Item(r.Connection);
    const double row = r.IsScrolling ? r.ScrollRow : r.Row;
    const auto shape = ShapeAtPosition(*slide, static_cast<int>(r.ShapeNumber));
    bool eof = true;
    if (shape->HasTextFrame()) {
        const auto range = shape->TextFrame()->TextRange();
        if (row == 0) {
            if (!range->Text().isEmpty())
                range->SetText(QString());
            return;
        }
        QString value = connection->GetValueDatabase(row, r.Column, DisplayType::Value, false, &eof);
        if (value.isEmpty())
            value = QStringLiteral(" ");
        if (value != range->Text()) {
            Trace(DebugVariable, QStringLiteral("Column:") + r.Column + QStringLiteral(":Rownbr:") + NumberText(row)
                                     + QStringLiteral(":Value:") + value);
            range->SetText(value);
        }
        found = !eof;
        return;
    }
    const int type = shape->Type();
    if (type == host::msoLinkedPicture || type == host::msoLinkedOLEObject || type == host::msoMedia) {
        const int z = shape->ZOrderPosition();
        if (row == 0) {
            SetLinkedObjectSource(shown, shown->FullName(), n, z, QString(), true, false);
            return;
        }
        const QString current = shape->Visible() ? r.CurrentValue : QString();
        const QString value = ResolveDataPath(
            connection->GetValueObject(row, r.Column, r.Folder, r.Extension, DisplayType::Value, false, &eof), shown->FullName());
        // Paths are compared exactly as stored: an unchanged path is never set again.
        if (value != current) {
            Trace(DebugVariable, QStringLiteral("Column:") + r.Column + QStringLiteral(":Rownbr:") + NumberText(row)
                                     + QStringLiteral(":Value:") + value);
            linkChanged = true;
            r.ValidLinkedObject = SetLinkedObjectSource(shown, shown->FullName(), n, z, value, true, true);
            r.CurrentValue = value;
        }
        found = !eof;
        return;
    }
    if (r.SourceType == LinkKind::Graph) {
        if (r.IsScrolling)
            FillGraphDatasheetRow(shape, *connection, static_cast<std::int32_t>(vb::RoundHalfEven(r.ScrollRow)),
                                  session_->InSlideShow, session_->InSlideShow);
        else
            FillGraphDatasheet(shape, *connection, session_->InSlideShow, session_->InSlideShow);
        // A graph shows data whenever its connection holds records.
        found = connection->RecordCount() > 0;
    }
}

void FrmRuntimeTimer::ReportRecordFailure(int slideIndex, const clsRTShapeInfo& r, const vb::VbError& e)
{
    if (!failedRecords_.insert(&r).second)
        return; // logged once; the record is tried again at every refresh
    const QString text = RecordFailureText(r, slideIndex, e.Description());
    vb::Steps quiet;
    quiet([&] { session_->ReportError(text, e.IsOwn() ? e.Number() : vb::OwnError(RefreshErrorNumber), Source, 48); });
}

void FrmRuntimeTimer::CalcScrollIndexes()
{
    // Each scrolling connection of the slide steps by its own step when its own time has passed, and
    // wraps on its own records: a ticker goes on at its first row, pages start again once all its
    // rows are past the end, and a connection whose records all fit stays on its rows.
    const ShapeInfoCollection records = *ShapesOf(static_cast<int>(currentSlide_));
    std::map<int, std::vector<std::shared_ptr<clsRTShapeInfo>>> groups;
    for (const auto& r : records) {
        if (!r->IsScrolling)
            continue;
        groups[r->Connection].push_back(r);
    }
    for (auto& [c, group] : groups) {
        if (connectionDown_[c])
            continue;
        std::shared_ptr<clsConnection> connection;
        vb::Steps s;
        s([&] { connection = connections_ ? connections_->Item(c) : nullptr; });
        if (!connection)
            continue; // dangling: the records' refresh reports it
        const double count = connection->RecordCount();
        double first = group.front()->Row;
        double last = group.front()->Row;
        bool due = false;
        for (const auto& r : group) {
            first = std::min(first, r->Row);
            last = std::max(last, r->Row);
            if (r->ScrollTotalWaited >= r->ScrollTime)
                due = true;
        }
        if (!due)
            continue;
        if (last >= count) {
            for (const auto& r : group) {
                r->ScrollRow = r->Row;
                r->ScrollTotalWaited = 0;
            }
            continue;
        }
        bool allPastEnd = true;
        for (const auto& r : group) {
            const double step = std::max(1.0, r->ScrollStep);
            if (r->ScrollRow == -1) {
                r->ScrollRow = r->Row;
            } else {
                r->ScrollRow += step;
                if (r->ScrollRow > count && step == 1)
                    r->ScrollRow = first;
            }
            if (r->ScrollRow <= count)
                allPastEnd = false;
            r->ScrollTotalWaited = 0;
        }
        if (allPastEnd)
            for (const auto& r : group)
                r->ScrollRow = r->Row;
    }
}

void FrmRuntimeTimer::ResetScrolling(int slideIndex)
{
    vb::Steps s;
    s([&] {
        for (const auto& r : *ShapesOf(slideIndex)) {
            if (r->IsScrolling) {
                r->ScrollTotalWaited = 0;
                r->ScrollRow = r->Row;
            }
        }
    });
}

void FrmRuntimeTimer::RefreshRange(int startSlide, int stopSlide)
{
    for (int i = startSlide; i <= stopSlide && !ShowEnded(); ++i)
        RefreshSlide(i);
}

void FrmRuntimeTimer::HideUnhideSlides(int slideIndex)
{
    vb::Steps s;
    std::shared_ptr<clsRTSlideInfo> info;
    s([&] { info = slideInfo_.at(static_cast<std::size_t>(slideIndex)); });
    // A slide its author hid stays hidden: the show never brings it up.
    if (!info || !info->HideWhenNoData || info->HiddenByAuthor)
        return;
    s([&] {
        Trace(DebugVariable, QStringLiteral("Set Hide of slide:") + QString::number(slideIndex) + QStringLiteral(":")
                                 + BoolText(info->AllDataEOF));
    });
    if (info->AllDataEOF) {
        s([&] { SlideAt(slideIndex)->SlideShowTransition()->SetHidden(true); });
        if (s.If([&] { return slideIndex == ShownSlideIndex(); }))
            s([&] { window_->View()->Next(); });
    } else {
        s([&] { SlideAt(slideIndex)->SlideShowTransition()->SetHidden(false); });
    }
}

// ---- clocks and linked objects -------------------------------------------------------------------

void FrmRuntimeTimer::RefreshClocks(const std::shared_ptr<host::Slide>& slide, int slideNr, const QDateTime& time)
{
    if (slideNr < 0 || slideNr >= static_cast<int>(slideInfoClocks_.size()) || !slideInfoClocks_[slideNr])
        throw vb::VbError(vb::err::SubscriptOutOfRange, Source, QStringLiteral("Subscript out of range"));
    const ClockInfoCollection clocks = *slideInfoClocks_[slideNr];
    for (const auto& clock : clocks) {
        const auto range = ShapeAtPosition(*slide, static_cast<int>(clock->ShapeNumber))->TextFrame()->TextRange();
        const QString text = GetValueClock(clock->DateFormat, DisplayType::Value, time);
        if (text != range->Text()) {
            Trace(DebugVariable, QStringLiteral("RefreshClocks:") + text);
            range->SetText(text);
        }
    }
}

void FrmRuntimeTimer::tmrClock_Timer()
{
    TickRunner tick(*this, false);
    QDateTime now = vb::Now();
    now = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (now == lastClockTime_)
        return;
    tick([&] { currentSlide_ = ShownSlideIndex(); });
    if (tick.If([&] { return currentSlide_ > showSlideCount_; }) || tick.Ended())
        return;
    const int current = static_cast<int>(currentSlide_);
    tick([&] { RefreshClocks(SlideAt(current), current, now); });
    if (tick.If([&] { return showSlideCount_ > 1; })) {
        int next = 0;
        tick([&] { next = NextVisibleSlide(Shown(), static_cast<std::int16_t>(current)); });
        if (tick.If([&] { return next != current; }))
            tick([&] { RefreshClocks(SlideAt(next), next, now); });
    }
    if (!tick.Ended())
        lastClockTime_ = now;
}

void FrmRuntimeTimer::tmrRefreshLinkedObjects_Timer()
{
    vb::Steps s;
    if (ShowEnded())
        return;
    s([] { Trace(DebugInformation, QStringLiteral("Start refresh linked objects")); });
    bool changed = false;
    QString lastElement;
    for (int i = 1; i < linkedOLEObjects_.size(); ++i) {
        s([&] {
            const QString element = linkedOLEObjects_[i];
            const int tab = element.indexOf(u'\t');
            const QString path = tab >= 0 ? element.left(tab) : element;
            const QString time = FileTimeText(path);
            // A file whose time cannot be read records no time; it counts as changed when it
            // disappears or comes back, not at every tick.
            if (tab < 0 || element.mid(tab + 1) != time)
                changed = true;
            linkedOLEObjects_[i] = path + u'\t' + time;
            lastElement = linkedOLEObjects_[i];
        });
    }
    if (changed) {
        s([&] { Trace(DebugInformation, QStringLiteral("Refresh linked object: ") + lastElement); });
        s([&] { Shown()->UpdateLinks(); });
    }
    s([] { Trace(DebugInformation, QStringLiteral("Stop refresh linked objects")); });
}

} // namespace grenlow
