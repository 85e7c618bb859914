#include "runtime/clsRuntime.h"

#include "connections/DoEvents.h"
#include "connections/clsConnection.h"
#include "connections/modPaths.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/clsSlide.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "runtime/FrmRuntimeTimer.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"
#include "services/modGraph.h"
#include "services/ReleaseLate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("clsRuntime");
const QString OpeningTemplate = QStringLiteral("Error while opening presentation. \r\n%1");
const QString TimersTemplate = QStringLiteral("Error while starting timer functions. \r\n%1");
constexpr int OpeningErrorNumber = 14;
constexpr int TimersErrorNumber = 25;
constexpr int RecordErrorNumber = 16; // a record that fails, as the show logs it

bool IsLinkedShapeType(int type) { return type == host::msoLinkedOLEObject || type == host::msoLinkedPicture; }

// The row a record shows at one step of the off-line copy (steps count from 1): a scrolling record
// moves by its step and starts again after its connection's count of steps (`wraps`).
std::int32_t ScrollRowAt(const clsRTShapeInfo& r, const std::vector<std::pair<int, int>>& wraps, int step)
{
    if (!r.IsScrolling)
        return static_cast<std::int32_t>(vb::RoundHalfEven(r.ScrollRow));
    int count = 0;
    for (const auto& [connection, steps] : wraps)
        if (connection == r.Connection)
            count = steps;
    const int s = count > 0 ? (step - 1) % count : 0;
    return static_cast<std::int32_t>(vb::RoundHalfEven(r.ScrollRow + std::max(1.0, r.ScrollStep) * s));
}

// Removes every tag of the system from one tag list.
void RemoveOwnTags(host::Tags& tags)
{
    for (int i = tags.Count(); i >= 1; --i) {
        const QString name = tags.Name(i);
        if (name.startsWith(tagkey::Prefix))
            tags.Delete(name);
        DoEvents();
    }
}
} // namespace

clsRuntimeImpl::clsRuntimeImpl(std::shared_ptr<AddinSession> session)
    : session_(session ? std::move(session) : std::make_shared<AddinSession>())
{
}

QString clsRuntimeImpl::DataPathBase() const
{
    if (session_->CreatingOfflineCopy && !session_->SourcePresentationName.isEmpty())
        return session_->SourcePresentationName;
    return presentation_->FullName();
}

clsRuntimeImpl::~clsRuntimeImpl()
{
    HideOpeningMeter(false);
    if (timerForm_) {
        vb::Steps s;
        s([&] { timerForm_->tmrConnections().SetEnabled(false); });
        s([&] { timerForm_->tmrData().SetEnabled(false); });
        s([&] { timerForm_->tmrClock().SetEnabled(false); });
        s([&] { timerForm_->tmrRefreshLinkedObjects().SetEnabled(false); });
        s([&] { timerForm_->Unload(); });
        ReleaseLate(std::move(timerForm_));
    }
    presentation_.reset();
    runtimeConnections_.reset();
    HideOpeningMeter(false);
}

// ---- model build ---------------------------------------------------------------------------------

void clsRuntimeImpl::SetActivePresentation(std::shared_ptr<host::Presentation> presentation)
{
    KeepAlive<clsRuntimeImpl> keep(this);
    presentation_ = std::move(presentation);
    minScrollTime_ = -1;
    try {
        Build();
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        // The meter of a failed build does not stay on screen.
        HideOpeningMeter(false);
        throw vb::WrapError(e, OpeningErrorNumber, OpeningTemplate);
    }
}

void clsRuntimeImpl::Build()
{
    if (!HasVersionTag(presentation_))
        return;

    const auto presTags = presentation_->Tags();
    if (ShowProgressMeter)
        ShowOpeningMeter(*presTags);

    const auto slides = presentation_->Slides();
    const int count = slides->Count();
    slidesInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    shapesInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    clocksInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    connectionUsed_.fill(false);
    slideConnections_.assign(static_cast<std::size_t>(count) + 1, ConnectionFlags{});
    scrollSettings_.assign(static_cast<std::size_t>(count) + 1, {});
    linkedSources_ = QStringList{QString()};

    // First pass: the records of every slide.
    for (int k = 1; k <= count; ++k)
        ReadSlide(k, *slides->Item(k));

    // Connection step: open exactly the connections that data shapes use.
    const bool fileConnectionOpened = OpenConnections(*presTags);

    // Second pass: the scroll settings of every record.
    maxScrollRow_.fill(0);
    if (runtimeConnections_->Count() > 0)
        for (int k = 1; k <= count; ++k)
            ApplyScrollSettings(k);

    if (fileConnectionOpened)
        minRefreshRate_ = 1000;
    if (minRefreshRate_ == 999999999)
        minRefreshRate_ = 1000;

    runtimeReady_ = true;
    HideOpeningMeter(true);
}

void clsRuntimeImpl::ShowOpeningMeter(host::Tags& presTags)
{
    openProgressMeter_ = Neighbours::NewProgressMeterOpenPresentation();
    if (openProgressMeter_) {
        openProgressMeter_->SetVisible(false);
        openProgressMeter_->SetTitle(QStringLiteral("Opening presentation"));
    }
    connectionTagCount_ = 0;
    for (int i = 1; i <= presTags.Count(); ++i)
        if (TagMatches(presTags.Name(i), tagkey::Connection))
            ++connectionTagCount_;
    if (openProgressMeter_ && connectionTagCount_ > 1) {
        openProgressMeter_->SetSteps(connectionTagCount_);
        openProgressMeter_->SetNewStepValue(0);
        openProgressMeter_->Start();
        openProgressMeter_->ShowTopMost(0);
    }
}

void clsRuntimeImpl::HideOpeningMeter(bool letEventsRun)
{
    if (openProgressMeter_) {
        vb::Steps s;
        s([&] { openProgressMeter_->Hide(); });
        s([&] { openProgressMeter_->SetRemainingTimerEnabled(false); });
        if (letEventsRun)
            s([] { DoEvents(); });
    }
    openProgressMeter_.reset();
}

void clsRuntimeImpl::ReportBuildFailure(const QString& where)
{
    if (OfflineBuild)
        throw;
    const vb::VbError e = vb::CurrentError();
    vb::NoteLastError(e);
    vb::Steps quiet;
    quiet([&] {
        session_->ReportError(where + e.Description(), e.IsOwn() ? e.Number() : vb::OwnError(OpeningErrorNumber), Source, 48);
    });
}

void clsRuntimeImpl::ReadSlide(int k, host::Slide& slide)
{
    auto info = std::make_shared<clsRTSlideInfo>();
    info->SlideNumber = slide.SlideIndex();
    info->HiddenByAuthor = slide.SlideShowTransition()->Hidden();
    // One walk over the slide's tags: its properties, and the scroll-step tags read after it.
    const auto tags = slide.Tags();
    std::vector<std::pair<QString, QString>> scrollTags;
    const int tagCount = tags->Count();
    for (int i = 1; i <= tagCount; ++i) {
        const QString name = tags->Name(i);
        if (TagMatches(name, tagkey::ScrollStep))
            scrollTags.emplace_back(TagSuffix(name, tagkey::ScrollStep), tags->Value(i));
        if (!TagMatches(name, tagkey::SlideProperties))
            continue;
        clsSlide settings;
        settings.SetTagString(tags->Value(i));
        info->HideWhenNoData = settings.HideWhenNoData() != 0;
        info->RefreshLinkedObjects = settings.RefreshLinkedObjects() != 0;
        info->AllDataEOF = false;
        info->HasDataDefinitions = false;
        if (settings.RefreshLinkedObjects() != 0)
            anyRefreshLinkedObjects_ = true;
    }
    ReadScrollSettings(k, scrollTags);
    slidesInfo_[k] = info;
    shapesInfo_[k] = std::make_shared<ShapeInfoCollection>();
    clocksInfo_[k] = std::make_shared<ClockInfoCollection>();
    // From the front: every shape, those inside groups at any depth too.
    std::vector<std::shared_ptr<host::Shape>> shapes;
    try {
        shapes = host::AllShapes(*slide.Shapes());
    } catch (...) {
        ReportBuildFailure(QStringLiteral("Slide %1: ").arg(k));
    }
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        try {
            VisitShape(k, *it);
        } catch (...) {
            // A show skips a shape whose tags are malformed, and says so once.
            ReportBuildFailure(QStringLiteral("Slide %1, shape %2: ").arg(k).arg(int(shapes.rend() - it)));
        }
    }
}

void clsRuntimeImpl::VisitShape(int k, const std::shared_ptr<host::Shape>& shape)
{
    // Linked pictures and objects follow their source files during the show.
    vb::Steps quiet;
    if (!OfflineBuild) {
        quiet([&] {
            if (IsLinkedShapeType(shape->Type()))
                shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionAutomatic);
        });
    }

    clsshape wrapper;
    wrapper.SetShapeItem(shape);
    if (!wrapper.GrenlowEnabled()) {
        if (slidesInfo_[k]->RefreshLinkedObjects)
            quiet([&] { WatchLinkedSource(*shape); });
        return;
    }
    const ShapeLink& link = wrapper.Link();
    switch (link.kind) {
    case LinkKind::Clock: AddClock(k, *shape, link); break;
    case LinkKind::TextField: AddTextField(k, *shape, link); break;
    case LinkKind::DataObject: AddDataObject(k, *shape, link); break;
    case LinkKind::Graph: AddGraph(k, *shape, link); break;
    default: break;
    }
}

void clsRuntimeImpl::AddClock(int k, host::Shape& shape, const ShapeLink& link)
{
    if (link.dateFormat.isEmpty())
        return;
    auto clock = std::make_shared<clsRTClockInfo>();
    clock->ShapeNumber = shape.ZOrderPosition();
    clock->SourceType = LinkKind::Clock;
    clock->DateFormat = link.dateFormat;
    slidesInfo_[k]->HasClocks = true;
    anyClocks_ = true;
    clocksInfo_[k]->push_back(clock);
}

std::shared_ptr<clsRTShapeInfo> clsRuntimeImpl::NewRecord(host::Shape& shape, LinkKind kind, const ShapeLink& link)
{
    auto r = std::make_shared<clsRTShapeInfo>();
    r->ShapeNumber = shape.ZOrderPosition();
    r->SourceType = kind;
    // A tag that names no connection fails the shape here, with the error its text gives.
    r->Connection = link.connection.Value();
    return r;
}

std::shared_ptr<clsRTShapeInfo> clsRuntimeImpl::NewValueRecord(host::Shape& shape, const ShapeLink& link, LinkKind kind)
{
    if (link.connectionTag.isEmpty() || link.column.isEmpty() || !(link.row > 0))
        return nullptr;
    auto r = NewRecord(shape, kind, link);
    r->Column = link.column;
    r->Row = link.row;
    r->HasTextFrame = shape.HasTextFrame();
    r->ScrollRow = r->Row;
    return r;
}

void clsRuntimeImpl::AddTextField(int k, host::Shape& shape, const ShapeLink& link)
{
    if (const auto r = NewValueRecord(shape, link, LinkKind::TextField))
        AddDataRecord(k, r);
}

void clsRuntimeImpl::AddDataObject(int k, host::Shape& shape, const ShapeLink& link)
{
    const auto r = NewValueRecord(shape, link, LinkKind::DataObject);
    if (!r)
        return;
    r->Folder = link.folder;
    r->Extension = link.extension;
    AddDataRecord(k, r);
}

void clsRuntimeImpl::AddGraph(int k, host::Shape& shape, const ShapeLink& link)
{
    if (link.connectionTag.isEmpty())
        return;
    const auto r = NewRecord(shape, LinkKind::Graph, link);
    r->Row = 1;
    r->ScrollRow = 1;
    AddDataRecord(k, r);
}

void clsRuntimeImpl::WatchLinkedSource(host::Shape& shape)
{
    const int type = shape.Type();
    if (!IsLinkedShapeType(type))
        return;
    const auto link = shape.LinkFormat();
    QString source = link->SourceFullName();
    if (source.isEmpty())
        return;
    const int bang = source.indexOf(u'!');
    if (bang >= 0)
        source = source.left(bang);
    linkedSources_.append(source);
    if (!OfflineBuild)
        link->SetAutoUpdate(type == host::msoLinkedPicture ? host::ppUpdateOptionManual : host::ppUpdateOptionAutomatic);
}

void clsRuntimeImpl::AddDataRecord(int k, const std::shared_ptr<clsRTShapeInfo>& record)
{
    const int n = record->Connection;
    connectionUsed_[n] = true;
    shapesInfo_[k]->push_back(record);
    slideConnections_[k][n] = true;
    slidesInfo_[k]->HasDataDefinitions = true;
}

bool clsRuntimeImpl::OpenConnections(host::Tags& presTags)
{
    runtimeConnections_ = std::make_shared<ConnectionsByNumber>();
    connectionDown_.fill(false);
    bool fileConnectionOpened = false;
    for (int i = 1; i <= presTags.Count(); ++i) {
        const QString name = presTags.Name(i);
        if (!TagMatches(name, tagkey::Connection))
            continue;
        const QString number = TagSuffix(name, tagkey::Connection);
        std::shared_ptr<clsConnection> connection;
        int n = 0;
        bool defined = false;
        try {
            n = ConnectionNumber::Read(number).Value();
            if (!connectionUsed_[n])
                continue;
            connection = std::make_shared<clsConnection>();
            connection->SetActivePresentationName(DataPathBase());
            connection->SetConnectionTagNumber(number);
            connection->SetTagString(presTags.Value(i));
            defined = true;
            if (openProgressMeter_)
                openProgressMeter_->SetStatusText(
                    QStringLiteral("Opening connection %s").replace(QStringLiteral("%s"), connection->ConnectionDescription()));
            connection->OpenConnection();
            connection->OpenRecordset();
            connection->CloseConnection();
        } catch (...) {
            // A show goes on without a connection that cannot be set up, and keeps trying one whose
            // source cannot be opened now: it is down until it answers.
            ReportBuildFailure(QStringLiteral("Connection ") + number + QStringLiteral(": "));
            if (!defined)
                continue;
            vb::Steps quiet;
            quiet([&] { connection->CloseConnection(); });
            connectionDown_[n] = true;
        }
        runtimeConnections_->Add(n, connection);
        if (connection->ConnectionType() == clsConnection::TextFile
            || connection->ConnectionType() == clsConnection::ExcelRange)
            fileConnectionOpened = true;
        // The smallest rate, made positive; a rate of 0 (read at every chance) sets no pace.
        const double rate = std::fabs(connection->RecordsetRefreshRate());
        if (rate > 0 && rate < minRefreshRate_)
            minRefreshRate_ = rate;
        if (openProgressMeter_)
            openProgressMeter_->SetNewStepValue(openProgressMeter_->StepValue() + 1);
    }
    return fileConnectionOpened;
}

void clsRuntimeImpl::ApplyScrollSettings(int k)
{
    for (const auto& r : *shapesInfo_[k]) {
        const int n = r->Connection;
        const ScrollSetting scroll = ScrollOf(k, n);
        r->IsScrolling = scroll.enabled;
        r->ScrollStep = scroll.step;
        r->ScrollTime = scroll.time;
        if (r->IsScrolling && r->ScrollTime > 0) {
            if (minScrollTime_ == -1)
                minScrollTime_ = r->ScrollTime;
            if (minScrollTime_ > r->ScrollTime)
                minScrollTime_ = r->ScrollTime;
        }
        if (r->ScrollRow > maxScrollRow_[n])
            maxScrollRow_[n] = static_cast<std::int32_t>(vb::RoundHalfEven(r->ScrollRow));
    }
}

void clsRuntimeImpl::ReadScrollSettings(int slideIndex,
                                       const std::vector<std::pair<QString, QString>>& scrollTags)
{
    auto& found = scrollSettings_.at(static_cast<std::size_t>(slideIndex));
    found.clear();
    if (scrollTags.empty())
        return;
    // A later tag for the same connection overrides an earlier one.
    clsSlide settings;
    std::vector<int> numbers;
    for (const auto& [part, value] : scrollTags) {
        settings.AddScrollInfo(part, value);
        numbers.push_back(ConnectionNumber::Read(part).Value());
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    static_assert(ConnectionSlots <= clsSlide::Size);
    for (const int n : numbers) {
        if (n < 1) // connection 0 never scrolls
            continue;
        found.emplace_back(n, ScrollSetting{settings.ScrollEnabledAt(n), std::max<std::int32_t>(1, settings.ScrollStepAt(n)),
                                            settings.ScrollTimeAt(n)});
    }
}

clsRuntimeImpl::ScrollSetting clsRuntimeImpl::ScrollOf(int slideIndex, int connection) const
{
    if (connection < 1)
        return {};
    for (const auto& [n, setting] : scrollSettings_.at(static_cast<std::size_t>(slideIndex)))
        if (n == connection)
            return setting;
    // No tag: no scrolling, one row per step.
    return ScrollSetting{false, 1, 0};
}

// ---- lifecycle -----------------------------------------------------------------------------------

void clsRuntimeImpl::StartTimers()
{
    KeepAlive<clsRuntimeImpl> keep(this);
    try {
        auto form = std::make_shared<FrmRuntimeTimer>(session_);
        timerForm_ = form;
        form->SetConnections(runtimeConnections_);
        form->SetSlideInfo(slidesInfo_);
        form->SetSlideInfoConnections(connectionUsed_);
        form->SetSlideInfoShapes(shapesInfo_);
        form->SetSlideInfoClocks(clocksInfo_);
        form->SetSlideInfoUsedConnections(slideConnections_);
        form->SetConnectionsDown(connectionDown_);
        form->SetActivePresentation(presentation_->SlideShowWindow());
        if (minScrollTime_ != -1) {
            form->SetScrolling(true);
            form->tmrConnections().SetInterval(minRefreshRate_);
            form->tmrConnections().SetEnabled(true);
            form->tmrData().SetInterval(minScrollTime_ < minRefreshRate_ ? minScrollTime_ : minRefreshRate_);
        } else {
            form->SetScrolling(false);
            form->tmrData().SetInterval(minRefreshRate_);
            form->tmrConnections().SetEnabled(false);
        }
        if (form->tmrData().Interval() == 0)
            form->tmrData().SetInterval(1000);
        if (anyClocks_) {
            form->tmrClock().SetInterval(50);
            form->tmrClock().SetEnabled(true);
        }
        if (anyRefreshLinkedObjects_) {
            form->tmrRefreshLinkedObjects().SetEnabled(true);
            form->SetLinkedOLEObjects(linkedSources_);
        }
        form->Form_Load();
        // The first refresh writes values: a deck that was saved stays marked saved.
        bool savedBefore = false;
        {
            vb::Steps quiet;
            quiet([&] { savedBefore = presentation_->Saved(); });
        }
        struct KeepMark {
            std::shared_ptr<host::Presentation> pres;
            bool saved;
            AddinSession& session;
            ~KeepMark()
            {
                vb::Steps quiet;
                if (saved && !quiet.Value([&] { return pres->Saved(); }, true)) {
                    vb::ScopedFlag marking(session.MarkingSaved);
                    quiet([&] { pres->SetSaved(true); });
                }
            }
        } keepMark{presentation_, savedBefore, *session_};
        form->SetCurrentSlide(form->ShownSlideIndex());
        form->RefreshClocks(presentation_->Slides()->Item(1), 1, vb::Now());
        // A first refresh can end the show (hiding the only slide with data); the rest then stops.
        if (!form->ShowEnded())
            form->RefreshSlide(form->ShownSlideIndex());
        if (!form->ShowEnded())
            form->RefreshRange(1, presentation_->Slides()->Count());
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        throw vb::WrapError(e, TimersErrorNumber, TimersTemplate);
    }
}

void clsRuntimeImpl::SlideShowNextSlide(std::shared_ptr<host::SlideShowWindow> window)
{
    if (!runtimeReady_ || !window)
        return;
    KeepAlive<clsRuntimeImpl> keep(this);
    vb::Steps s;
    s([&] {
        DebugLog(DebugInformation, Source,
                 QStringLiteral("Next slide: ") + QString::number(window->View()->CurrentShowPosition()));
    });
    const auto form = timerForm_;
    if (!form)
        return;
    int shown = 0;
    s([&] { shown = window->View()->Slide()->SlideIndex(); });
    if (shown < 1)
        return;
    s([&] { form->SetCurrentSlide(shown); });
    // The slide on screen shows the records held now, whenever the last tick was.
    s([&] { form->SlideCameUp(shown); });
}

void clsRuntimeImpl::UnSetLinkedObjects()
{
    vb::Steps s;
    if (!presentation_)
        return;
    std::shared_ptr<host::Slides> slides;
    s([&] { slides = presentation_->Slides(); });
    if (!slides)
        return;
    const int count = s.Value([&] { return slides->Count(); }, 0);
    for (int k = 1; k <= count; ++k) {
        std::vector<std::shared_ptr<host::Shape>> shapes;
        s([&] { shapes = host::AllShapes(*slides->Item(k)->Shapes()); });
        for (const auto& shape : shapes)
            s([&] {
                if (IsLinkedShapeType(shape->Type()))
                    shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual);
            });
    }
}

// ---- off-line conversion -------------------------------------------------------------------------

clsRuntimeImpl::SlideData clsRuntimeImpl::SlideShowsData(int k)
{
    SlideData result = SlideData::None;
    for (const auto& r : *shapesInfo_.at(static_cast<std::size_t>(k))) {
        try {
            const auto& connection = runtimeConnections_->Item(r->Connection);
            if (r->SourceType == LinkKind::Graph) {
                if (connection->RecordCount() > 0)
                    return SlideData::Found;
                continue;
            }
            if (!(r->ScrollRow > 0))
                continue;
            bool eof = true;
            connection->GetValueDatabase(r->ScrollRow, r->Column, DisplayType::Value, false, &eof);
            if (!eof)
                return SlideData::Found;
        } catch (...) {
            // As in the show: a record that fails tells nothing, so it never makes a slide go.
            ReportSkippedRecord(*r, k);
            result = SlideData::Unknown;
        }
    }
    return result;
}

void clsRuntimeImpl::ReportSkippedRecord(const clsRTShapeInfo& record, int slideIndex)
{
    const vb::VbError e = vb::CurrentError();
    vb::NoteLastError(e);
    if (!converting_ || !skippedRecordsSeen_.insert(&record).second)
        return; // reported once, and only by the conversion itself
    const QString text = RecordFailureText(record, slideIndex, e.Description());
    skippedRecords_ << text;
    vb::Steps quiet;
    quiet([&] { LogError(vb::LogText(text, e.IsOwn() ? e.Number() : vb::OwnError(RecordErrorNumber), Source)); });
}

int clsRuntimeImpl::ConnectionSteps(int k, int n, double records) const
{
    const ScrollSetting scroll = ScrollOf(k, n);
    if (!scroll.enabled || !(records > 0))
        return 0;
    const std::int32_t step = scroll.step;
    if (step > 1)
        return static_cast<int>(std::floor(records / step + 0.9999999));
    // A ticker runs until the last record reaches the highest row this connection uses on this
    // slide.
    double highest = 0;
    for (const auto& r : *shapesInfo_.at(static_cast<std::size_t>(k)))
        if (r->Connection == n)
            highest = std::max(highest, r->Row);
    return records > highest ? static_cast<int>(records - highest + 1) : 1;
}

std::vector<std::pair<int, int>> clsRuntimeImpl::ScrollWraps(int k)
{
    std::vector<std::pair<int, int>> wraps;
    for (const auto& [n, connection] : *runtimeConnections_) {
        if (slideConnections_.at(static_cast<std::size_t>(k))[n])
            wraps.emplace_back(n, ConnectionSteps(k, n, connection->RecordCount()));
        DoEvents();
    }
    return wraps;
}

clsRuntimeImpl::Steps clsRuntimeImpl::StepCount(int k, const std::vector<std::pair<int, int>>& wraps) const
{
    // The slide needs as many steps as its most demanding scrolling connection, whatever their order.
    Steps steps;
    for (const auto& [n, count] : wraps) {
        if (count > steps.count) {
            steps.count = count;
            steps.time = ScrollOf(k, n).time;
        }
    }
    return steps;
}

std::int32_t clsRuntimeImpl::SlideCount(bool includeScrollSteps)
{
    vb::Steps s;
    return s.Value([&]() -> std::int32_t {
        std::int32_t total = presentation_->Slides()->Count();
        for (std::size_t k = 1; k < slidesInfo_.size(); ++k) {
            const auto& info = slidesInfo_[k];
            if (!info || !info->HasDataDefinitions)
                continue;
            const bool data = SlideShowsData(static_cast<int>(k)) != SlideData::None;
            if (!data && info->HideWhenNoData)
                --total;
            if (data && includeScrollSteps) {
                const int steps = StepCount(static_cast<int>(k), ScrollWraps(static_cast<int>(k))).count;
                if (steps >= 1)
                    total += steps - 1;
            }
        }
        return total;
    }, 0);
}

void clsRuntimeImpl::CreateOfflinePPT(OfflineMeter& meter)
{
    KeepAlive<clsRuntimeImpl> keep(this);
    const auto slides = presentation_->Slides();
    const bool timed = presentation_->SlideShowSettings()->AdvanceMode() != host::ppSlideShowManualAdvance;
    OfflineConversion conversion{meter, timed, 0, {}, {}, {}};
    picturesNotEmbedded_.clear();
    skippedRecords_.clear();
    skippedRecordsSeen_.clear();
    vb::ScopedFlag converting(converting_);

    for (std::size_t k = 1; k < slidesInfo_.size(); ++k)
        ConvertSlide(static_cast<int>(k), *slides, conversion);
    for (auto it = conversion.deleteList.rbegin(); it != conversion.deleteList.rend(); ++it)
        (*it)->Delete();

    FreezeLinks(*slides, conversion.linkFree);
    meter.SetStatusText(QStringLiteral("Publishing slides"));
    RemoveSystemTags(*slides, conversion.untagged);
    meter.SetNewStepValue(meter.Steps());
}

void clsRuntimeImpl::ConvertSlide(int k, host::Slides& slides, OfflineConversion& conversion)
{
    const auto& info = slidesInfo_[static_cast<std::size_t>(k)];
    if (!info)
        return;
    // The slide itself stands at its first index plus the duplicates inserted before it.
    const int own = static_cast<int>(info->SlideNumber) + conversion.inserted;
    // A slide without data shapes (clocks only, or nothing of the system) stays as it was copied.
    if (!info->HasDataDefinitions)
        return;

    // The data test is the show's own: what the slide's records find on their rows.
    const bool data = SlideShowsData(k) != SlideData::None;
    info->AllDataEOF = !data;
    DoEvents();
    if (!data && info->HideWhenNoData) {
        conversion.deleteList.push_back(slides.Item(own));
        return;
    }

    // Each scrolling connection steps by its own step and starts again after its own count.
    const auto wraps = data ? ScrollWraps(k) : std::vector<std::pair<int, int>>{};
    const Steps steps = StepCount(k, wraps);
    const ShapeInfoCollection records = *shapesInfo_[static_cast<std::size_t>(k)];
    if (steps.count > 1 && conversion.timed) {
        // The slide and its duplicates advance after the scrolling connection's own time.
        const auto transition = slides.Item(own)->SlideShowTransition();
        transition->SetAdvanceOnClick(false);
        transition->SetAdvanceOnTime(true);
        transition->SetAdvanceTime(steps.time / 1000.0);
    }
    if (steps.count > 1) {
        // Each step is written into the slide itself, which is then duplicated: a duplicate is made
        // finished (its tags gone, its values in) and stays as its bytes, so that a copy of thousands
        // of slides holds no parsed slide but the one being stepped. Every duplicate goes directly
        // behind the slide, so the duplicates end in ascending order.
        const auto slide = slides.Item(own);
        RemoveSlideTags(*slide);
        const bool links = HasLinks(*slide);
        for (int i = steps.count; i >= 2; --i) {
            WriteValues(records, wraps, i, *slide, own, k);
            const auto duplicate = slide->Duplicate();
            ++conversion.inserted;
            conversion.untagged.insert(duplicate.get());
            if (!links)
                conversion.linkFree.insert(duplicate.get());
            conversion.meter.SetNewStepValue(conversion.meter.StepValue() + 1);
            DoEvents();
        }
    }
    // Every slide with data shapes gets what the show would write: its values, or blanks.
    WriteValues(records, wraps, 1, *slides.Item(own), own, k);
}

void clsRuntimeImpl::WriteValues(const ShapeInfoCollection& records, const std::vector<std::pair<int, int>>& wraps,
                                 int step, host::Slide& slide, int slideIndex, int sourceIndex)
{
    for (const auto& r : records) {
        try {
            WriteValue(*r, ScrollRowAt(*r, wraps, step), ShapeAtPosition(slide, static_cast<int>(r->ShapeNumber)), slideIndex);
        } catch (...) {
            // The copy does what the show does: the record is skipped, said once, and the rest goes on.
            ReportSkippedRecord(*r, sourceIndex);
        }
        DoEvents();
    }
}

bool clsRuntimeImpl::HasLinks(host::Slide& slide)
{
    for (const auto& shape : host::AllShapes(*slide.Shapes()))
        if (IsLinkedShapeType(shape->Type()))
            return true;
    return false;
}

// Freezes links: linked objects stop updating, linked pictures are embedded, hidden ones too (they
// stay hidden), so that the copy holds no link into the author's folders but those it lists. The
// walk takes each slide's shapes before it changes any, so every picture is replaced once.
void clsRuntimeImpl::FreezeLinks(host::Slides& slides, const std::unordered_set<const host::Slide*>& skip)
{
    for (int k = 1; k <= slides.Count(); ++k) {
        const auto slide = slides.Item(k);
        if (skip.count(slide.get()))
            continue;
        const std::vector<std::shared_ptr<host::Shape>> snapshot = host::AllShapes(*slide->Shapes());
        for (const auto& shape : snapshot) {
            const int type = shape->Type();
            if (type == host::msoLinkedOLEObject) {
                vb::Steps quiet;
                quiet([&] { shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual); });
            } else if (type == host::msoLinkedPicture) {
                EmbedLinkedPicture(slide, shape);
            }
        }
    }
}

void clsRuntimeImpl::RemoveSlideTags(host::Slide& slide)
{
    RemoveOwnTags(*slide.Tags());
    for (const auto& shape : host::AllShapes(*slide.Shapes())) {
        RemoveOwnTags(*shape->Tags());
        DoEvents();
    }
}

void clsRuntimeImpl::RemoveSystemTags(host::Slides& slides, const std::unordered_set<const host::Slide*>& skip)
{
    RemoveOwnTags(*presentation_->Tags());
    for (int k = 1; k <= slides.Count(); ++k) {
        const auto slide = slides.Item(k);
        if (!skip.count(slide.get()))
            RemoveSlideTags(*slide);
        DoEvents();
    }
}

void clsRuntimeImpl::WriteValue(const clsRTShapeInfo& record, std::int32_t row,
                                const std::shared_ptr<host::Shape>& shape, int slideIndex)
{
    const auto& connection = runtimeConnections_->Item(record.Connection);
    if (shape->HasTextFrame())
        WriteText(*connection, record, row, *shape);
    else if (IsLinkedShapeType(shape->Type()))
        WriteLinkedObject(*connection, record, row, *shape, slideIndex);
    else if (record.SourceType == LinkKind::Graph)
        WriteGraph(*connection, record, row, shape);
}

void clsRuntimeImpl::WriteText(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row,
                               host::Shape& shape)
{
    QString text = row > 0 ? connection.GetValueDatabase(row, record.Column, DisplayType::Value, false) : QString();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    const auto range = shape.TextFrame()->TextRange();
    if (range->Text() != text)
        range->SetText(text);
}

void clsRuntimeImpl::WriteLinkedObject(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row,
                                       host::Shape& shape, int slideIndex)
{
    const QString base = DataPathBase();
    const QString current = shape.Visible() ? shape.LinkFormat()->SourceFullName() : QString();
    const QString value =
        row > 0 ? connection.GetValueObject(row, record.Column, record.Folder, record.Extension, DisplayType::Value, false) : QString();
    // Paths are compared exactly as stored.
    if (value.isEmpty() || current != ResolveDataPath(value, base))
        SetLinkedObjectSource(presentation_, base, slideIndex, shape.ZOrderPosition(), value, true, true);
}

void clsRuntimeImpl::WriteGraph(clsConnection& connection, const clsRTShapeInfo& record, std::int32_t row,
                                const std::shared_ptr<host::Shape>& shape)
{
    if (record.IsScrolling)
        FillGraphDatasheetRow(shape, connection, row, true, true);
    else
        FillGraphDatasheet(shape, connection, true, true);
}

// Replaces a linked picture by an embedded copy of its file at the same place, size and stacking
// position, with the same name and visibility. The new picture is added first; the linked one goes
// only once that succeeded. A picture whose file is missing, or that cannot be added, stays as it was
// and is listed.
void clsRuntimeImpl::EmbedLinkedPicture(const std::shared_ptr<host::Slide>& slide,
                                        const std::shared_ptr<host::Shape>& shape)
{
    QString source;
    vb::Steps s([&](const vb::VbError&) { picturesNotEmbedded_ << source; });
    s([&] {
        if (shape->Type() != host::msoLinkedPicture)
            return;
        source = shape->LinkFormat()->SourceFullName();
        if (!QFileInfo(LocalFilePath(source)).isFile()) {
            picturesNotEmbedded_ << source;
            return;
        }
        // A picture inside a group keeps its place there: it takes a copy of its file where it is.
        if (shape->IsChild()) {
            shape->LinkFormat()->BreakLink();
            return;
        }
        const double height = shape->Height();
        const double width = shape->Width();
        const double top = shape->Top();
        const double left = shape->Left();
        const int z = shape->ZOrderPosition();
        const QString name = shape->Name();
        const bool visible = shape->Visible();
        const auto picture = slide->Shapes()->AddPicture(source, false, true, left, top, width, height);
        try {
            picture->SetName(name);
            picture->SetVisible(visible);
            shape->Delete();
        } catch (...) {
            vb::Steps quiet;
            quiet([&] { picture->Delete(); });
            throw;
        }
        while (picture->ZOrderPosition() > z)
            picture->ZOrder(host::msoSendBackward);
    });
}

} // namespace grenlow
