#include "runtime/clsRuntime.h"

#include "connections/DoEvents.h"
#include "connections/clsConnection.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/clsSlide.h"
#include "model/clsshape.h"
#include "platform/host/Application.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "runtime/FrmRuntimeTimer.h"
#include "services/Globals.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modGraph.h"
#include "services/ReleaseLate.h"

#include <QCoreApplication>
#include <cmath>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("clsRuntime");
const QString OpeningTemplate = QStringLiteral("Error while opening presentation. \r\n%1");
const QString TimersTemplate = QStringLiteral("Error while starting timer functions. \r\n%1");
constexpr int OpeningErrorNumber = 14;
constexpr int TimersErrorNumber = 25;

bool IsLinkedShapeType(int type) { return type == host::msoLinkedOLEObject || type == host::msoLinkedPicture; }
} // namespace

int ConnectionIndex(const QString& connectionTagNumber)
{
    const std::int32_t n = vb::CLng(QVariant(connectionTagNumber));
    if (n < 0 || n >= ConnectionSlots)
        throw vb::VbError(vb::err::SubscriptOutOfRange, Source, QStringLiteral("Subscript out of range"));
    return n;
}

QString ConnectionKey(const QString& connectionTagNumber)
{
    return ConnectionNumberText(ConnectionIndex(connectionTagNumber));
}

clsRuntimeImpl::clsRuntimeImpl() = default;

clsRuntimeImpl::~clsRuntimeImpl()
{
    vb::Steps s;
    auto hideMeter = [&] {
        if (openProgressMeter_) {
            s([&] { openProgressMeter_->Hide(); });
            s([&] { openProgressMeter_->SetRemainingTimerEnabled(false); });
        }
        openProgressMeter_.reset();
    };
    hideMeter();
    if (timerForm_) {
        s([&] { timerForm_->tmrConnections().SetEnabled(false); });
        s([&] { timerForm_->tmrData().SetEnabled(false); });
        s([&] { timerForm_->tmrClock().SetEnabled(false); });
        s([&] { timerForm_->tmrRefreshLinkedObjects().SetEnabled(false); });
        s([&] { timerForm_->Unload(); });
        ReleaseLate(std::move(timerForm_));
    }
    presentation_.reset();
    runtimeConnections_.reset();
    hideMeter();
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
        throw vb::WrapError(e, OpeningErrorNumber, OpeningTemplate);
    }
}

void clsRuntimeImpl::Build()
{
    if (!HasVersionTag(presentation_))
        return;

    const auto presTags = presentation_->Tags();
    if (ShowProgressMeter) {
        openProgressMeter_ = Neighbours::NewProgressMeterOpenPresentation();
        if (openProgressMeter_) {
            openProgressMeter_->SetVisible(false);
            openProgressMeter_->SetTitle(QStringLiteral("Opening presentation"));
        }
        connectionTagCount_ = 0;
        for (int i = 1; i <= presTags->Count(); ++i)
            if (TagMatches(presTags->Name(i), tagkey::Connection))
                ++connectionTagCount_;
        if (openProgressMeter_ && connectionTagCount_ > 1) {
            openProgressMeter_->SetSteps(connectionTagCount_);
            openProgressMeter_->SetNewStepValue(0);
            openProgressMeter_->Start();
            openProgressMeter_->ShowTopMost(0);
        }
    }

    const auto slides = presentation_->Slides();
    const int count = slides->Count();
    slidesInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    shapesInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    clocksInfo_.assign(static_cast<std::size_t>(count) + 1, nullptr);
    connectionUsed_.fill(false);
    slideConnections_.assign(static_cast<std::size_t>(count) + 1, ConnectionFlags{});
    linkedSources_ = QStringList{QString()};

    // First pass: the records of every slide.
    for (int k = 1; k <= count; ++k) {
        const auto slide = slides->Item(k);
        auto info = std::make_shared<clsRTSlideInfo>();
        info->SlideNumber = slide->SlideIndex();
        clsSlide settings;
        const auto tags = slide->Tags();
        for (int i = 1; i <= tags->Count(); ++i) {
            if (!TagMatches(tags->Name(i), tagkey::SlideProperties))
                continue;
            settings.SetTagString(tags->Value(i));
            info->HideWhenNoData = settings.HideWhenNoData() != 0;
            info->RefreshLinkedObjects = settings.RefreshLinkedObjects() != 0;
            info->AllDataEOF = false;
            info->HasDataDefinitions = false;
            if (settings.RefreshLinkedObjects() != 0)
                anyRefreshLinkedObjects_ = true;
        }
        ReadScrollSettings(k);
        slidesInfo_[k] = info;
        shapesInfo_[k] = std::make_shared<ShapeInfoCollection>();
        clocksInfo_[k] = std::make_shared<ClockInfoCollection>();
        const auto shapes = slide->Shapes();
        for (int j = shapes->Count(); j >= 1; --j)
            VisitShape(k, shapes->Item(j));
    }

    // Connection step: open exactly the connections that data shapes use.
    runtimeConnections_ = std::make_shared<ConnectionCollection>();
    bool fileConnectionOpened = false;
    for (int i = 1; i <= presTags->Count(); ++i) {
        const QString name = presTags->Name(i);
        if (!TagMatches(name, tagkey::Connection))
            continue;
        const QString number = TagSuffix(name, tagkey::Connection);
        const int n = ConnectionIndex(number);
        if (!connectionUsed_[n])
            continue;
        auto connection = std::make_shared<clsConnection>();
        connection->SetActivePresentationName(presentation_->FullName());
        connection->SetConnectionTagNumber(number);
        connection->SetTagString(presTags->Value(i));
        if (openProgressMeter_)
            openProgressMeter_->SetStatusText(QStringLiteral("Opening connection %s")
                                                  .replace(QStringLiteral("%s"), connection->ConnectionDescription()));
        connection->OpenConnection();
        connection->OpenRecordset();
        connection->CloseConnection();
        runtimeConnections_->Add(ConnectionKey(number), connection);
        if (connection->ConnectionType() == clsConnection::TextFile
            || connection->ConnectionType() == clsConnection::ExcelRange)
            fileConnectionOpened = true;
        if (connection->RecordsetRefreshRate() < minRefreshRate_)
            minRefreshRate_ = connection->RecordsetRefreshRate();
        if (openProgressMeter_)
            openProgressMeter_->SetNewStepValue(openProgressMeter_->StepValue() + 1);
    }

    // Second pass: the scroll settings of every record.
    maxScrollRow_.fill(0);
    if (runtimeConnections_->Count() > 0) {
        for (int k = 1; k <= count; ++k) {
            ReadScrollSettings(k);
            for (const auto& r : *shapesInfo_[k]) {
                const int n = ConnectionIndex(r->ConnectionTagNumber);
                r->IsScrolling = scrollEnabledByConnection_[n];
                r->ScrollStep = scrollStepByConnection_[n];
                r->ScrollTime = scrollTimeByConnection_[n];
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
    }

    minRefreshRate_ = fileConnectionOpened ? 1000 : std::fabs(minRefreshRate_);
    if (minRefreshRate_ == 999999999)
        minRefreshRate_ = 1000;

    runtimeReady_ = true;
    if (openProgressMeter_) {
        vb::Steps s;
        s([&] { openProgressMeter_->Hide(); });
        s([&] { openProgressMeter_->SetRemainingTimerEnabled(false); });
        s([] { DoEvents(); });
        openProgressMeter_.reset();
    }
}

void clsRuntimeImpl::VisitShape(int k, const std::shared_ptr<host::Shape>& shape)
{
    // Linked pictures and objects follow their source files during the show.
    vb::Steps quiet;
    quiet([&] {
        if (IsLinkedShapeType(shape->Type()))
            shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionAutomatic);
    });

    clsshape wrapper;
    wrapper.SetShapeItem(shape);
    const auto& info = slidesInfo_[k];
    if (wrapper.GrenlowEnabled()) {
        const int kind = wrapper.SourceType();
        if (kind == LinkClock) {
            if (wrapper.DateFormat().isEmpty())
                return;
            auto clock = std::make_shared<clsRTClockInfo>();
            clock->ShapeNumber = shape->ZOrderPosition();
            clock->SourceType = LinkClock;
            clock->DateFormat = wrapper.DateFormat();
            info->HasClocks = true;
            anyClocks_ = true;
            clocksInfo_[k]->push_back(clock);
        } else if (kind == LinkTextField || kind == LinkDataObject) {
            if (wrapper.ConnectionTagNumber().isEmpty() || wrapper.ColumnName().isEmpty() || !(wrapper.Row() > 0))
                return;
            auto r = std::make_shared<clsRTShapeInfo>();
            r->ShapeNumber = shape->ZOrderPosition();
            r->SourceType = kind;
            r->ConnectionTagNumber = wrapper.ConnectionTagNumber();
            r->Column = wrapper.ColumnName();
            r->Row = wrapper.Row();
            r->HasTextFrame = shape->HasTextFrame();
            r->ScrollRow = r->Row;
            if (kind == LinkDataObject) {
                r->Folder = wrapper.ObjectFolder();
                r->Extension = wrapper.ObjectExtension();
            }
            AddDataRecord(k, r);
        } else if (kind == LinkGraph) {
            if (wrapper.ConnectionTagNumber().isEmpty())
                return;
            auto r = std::make_shared<clsRTShapeInfo>();
            r->ShapeNumber = shape->ZOrderPosition();
            r->SourceType = LinkGraph;
            r->ConnectionTagNumber = wrapper.ConnectionTagNumber();
            r->Row = 1;
            r->ScrollRow = 1;
            AddDataRecord(k, r);
        }
        return;
    }
    if (!info->RefreshLinkedObjects)
        return;
    quiet([&] {
        const int type = shape->Type();
        if (!IsLinkedShapeType(type))
            return;
        const auto link = shape->LinkFormat();
        QString source = link->SourceFullName();
        if (source.isEmpty())
            return;
        const int bang = source.indexOf(u'!');
        if (bang >= 0)
            source = source.left(bang);
        linkedSources_.append(source);
        link->SetAutoUpdate(type == host::msoLinkedPicture ? host::ppUpdateOptionManual
                                                          : host::ppUpdateOptionAutomatic);
    });
}

void clsRuntimeImpl::AddDataRecord(int k, const std::shared_ptr<clsRTShapeInfo>& record)
{
    const int n = ConnectionIndex(record->ConnectionTagNumber);
    connectionUsed_[n] = true;
    shapesInfo_[k]->push_back(record);
    slideConnections_[k][n] = true;
    slidesInfo_[k]->HasDataDefinitions = true;
}

void clsRuntimeImpl::ReadScrollSettings(int slideIndex)
{
    clsSlide settings;
    for (int n = 1; n < ConnectionSlots; ++n) {
        scrollEnabledByConnection_[n] = false;
        scrollStepByConnection_[n] = 0;
        scrollTimeByConnection_[n] = 0;
    }
    const auto tags = presentation_->Slides()->Item(slideIndex)->Tags();
    for (int i = 1; i <= tags->Count(); ++i) {
        const QString name = tags->Name(i);
        if (TagMatches(name, tagkey::ScrollStep))
            settings.AddScrollInfo(TagSuffix(name, tagkey::ScrollStep), tags->Value(i));
    }
    for (int n = 1; n < ConnectionSlots; ++n) {
        const QString number = QString::number(n);
        scrollEnabledByConnection_[n] = settings.ScrollEnabled(number);
        scrollStepByConnection_[n] = settings.ScrollStep(number);
        scrollTimeByConnection_[n] = settings.ScrollTime(number);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------------

void clsRuntimeImpl::StartTimers()
{
    KeepAlive<clsRuntimeImpl> keep(this);
    try {
        auto form = std::make_shared<FrmRuntimeTimer>();
        timerForm_ = form;
        form->SetConnections(runtimeConnections_);
        form->SetSlideInfo(slidesInfo_);
        form->SetSlideInfoConnections(connectionUsed_);
        form->SetSlideInfoShapes(shapesInfo_);
        form->SetSlideInfoClocks(clocksInfo_);
        form->SetSlideInfoUsedConnections(slideConnections_);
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
    vb::Steps s;
    s([&] {
        DebugLog(DebugInformation, Source,
                 QStringLiteral("Next slide: ") + QString::number(window->View()->CurrentShowPosition()));
    });
    s([&] {
        if (timerForm_)
            timerForm_->SetCurrentSlide(window->View()->Slide()->SlideIndex());
    });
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
        std::shared_ptr<host::Shapes> shapes;
        s([&] { shapes = slides->Item(k)->Shapes(); });
        if (!shapes)
            continue;
        const int shapeCount = s.Value([&] { return shapes->Count(); }, 0);
        for (int j = 1; j <= shapeCount; ++j) {
            s([&] {
                const auto shape = shapes->Item(j);
                if (IsLinkedShapeType(shape->Type()))
                    shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual);
            });
        }
    }
}

// ---- off-line conversion -------------------------------------------------------------------------

bool clsRuntimeImpl::SlideHasRecords(int k)
{
    for (const auto& entry : *runtimeConnections_) {
        const int n = ConnectionIndex(entry.second->ConnectionTagNumber());
        if (slideConnections_.at(static_cast<std::size_t>(k))[n] && entry.second->RecordCount() > 0)
            return true;
    }
    return false;
}

int clsRuntimeImpl::StepCount(int k)
{
    int count = 0;
    for (const auto& entry : *runtimeConnections_) {
        const auto& connection = entry.second;
        const int n = ConnectionIndex(connection->ConnectionTagNumber());
        const double records = connection->RecordCount();
        if (slideConnections_.at(static_cast<std::size_t>(k))[n] && records > 0 && scrollEnabledByConnection_[n]
            && scrollStepByConnection_[n] > 0) {
            if (scrollStepByConnection_[n] == 1) {
                count = records > maxScrollRow_[n] ? static_cast<int>(records - maxScrollRow_[n] + 1) : 1;
            } else {
                const int pages = static_cast<int>(std::floor(records / scrollStepByConnection_[n] + 0.9999999));
                if (pages > count)
                    count = pages;
            }
        }
        DoEvents();
    }
    return count;
}

std::int32_t clsRuntimeImpl::SlideCount(bool includeScrollSteps)
{
    try {
        std::int32_t total = presentation_->Slides()->Count();
        for (std::size_t k = 1; k < slidesInfo_.size(); ++k) {
            const auto& info = slidesInfo_[k];
            if (!info)
                continue;
            if (info->HideWhenNoData && !SlideHasRecords(static_cast<int>(k)))
                --total;
            if (includeScrollSteps) {
                ReadScrollSettings(static_cast<int>(info->SlideNumber));
                const int steps = StepCount(static_cast<int>(k));
                if (steps >= 1)
                    total += steps - 1;
            }
        }
        return total;
    } catch (...) {
        return 0;
    }
}

void clsRuntimeImpl::CreateOfflinePPT(OfflineMeter& meter)
{
    KeepAlive<clsRuntimeImpl> keep(this);
    const auto slides = presentation_->Slides();
    int position = 0;
    int inserted = 0;
    std::vector<bool> deleteList;
    bool anyMarked = false;

    for (std::size_t k = 1; k < slidesInfo_.size(); ++k) {
        const auto& info = slidesInfo_[k];
        if (!info)
            continue;
        ++position;
        int insertedHere = 0;

        // Data test.
        info->AllDataEOF = true;
        for (const auto& entry : *runtimeConnections_) {
            const int n = ConnectionIndex(entry.second->ConnectionTagNumber());
            if (slideConnections_.at(k)[n] && entry.second->RecordCount() > 0)
                info->AllDataEOF = false;
            DoEvents();
        }
        if (info->AllDataEOF) {
            if (info->HideWhenNoData) {
                if (deleteList.size() <= static_cast<std::size_t>(position))
                    deleteList.resize(static_cast<std::size_t>(position) + 1, false);
                deleteList[static_cast<std::size_t>(position)] = true;
                anyMarked = true;
            }
            continue;
        }

        const int slideNumber = static_cast<int>(info->SlideNumber);
        ReadScrollSettings(slideNumber + inserted);
        const int steps = StepCount(static_cast<int>(k));
        const ShapeInfoCollection records = *shapesInfo_[k];
        // The slide keeps its place; every duplicate goes directly behind it, so the duplicates end
        // in ascending step order.
        const int own = slideNumber + inserted;
        for (int i = steps; i >= 2; --i) {
            const auto duplicate = slides->Item(own)->Duplicate();
            ++position;
            ++inserted;
            ++insertedHere;
            bool first = true;
            for (const auto& r : records) {
                if (first && presentation_->SlideShowSettings()->AdvanceMode() != host::ppSlideShowManualAdvance) {
                    for (const auto& target : {slides->Item(own), duplicate}) {
                        const auto transition = target->SlideShowTransition();
                        transition->SetAdvanceOnClick(false);
                        transition->SetAdvanceOnTime(true);
                        transition->SetAdvanceTime(r->ScrollTime / 1000.0);
                    }
                }
                first = false;
                const double row = r->IsScrolling ? r->ScrollStep * (i - 1) + r->ScrollRow : r->ScrollRow;
                WriteValue(*r, static_cast<std::int32_t>(vb::RoundHalfEven(row)),
                           duplicate->Shapes()->Item(static_cast<int>(r->ShapeNumber)), duplicate->SlideIndex());
                DoEvents();
            }
            meter.SetNewStepValue(meter.StepValue() + 1);
            DoEvents();
        }
        // Every slide with data gets its values written in, scrolled or not: the copy then shows
        // values whatever the display type the source was shown with.
        const auto self = slides->Item(own);
        for (const auto& r : records) {
            WriteValue(*r, static_cast<std::int32_t>(vb::RoundHalfEven(r->ScrollRow)),
                       self->Shapes()->Item(static_cast<int>(r->ShapeNumber)), own);
            DoEvents();
        }
    }

    if (anyMarked) {
        for (int p = static_cast<int>(deleteList.size()) - 1; p >= 1; --p)
            if (deleteList[static_cast<std::size_t>(p)])
                slides->Item(p)->Delete();
    }

    // Freeze links: linked objects stop updating, visible linked pictures are embedded. The walk
    // takes each slide's shapes before it changes any, so every picture is replaced once.
    for (int k = 1; k <= slides->Count(); ++k) {
        const auto slide = slides->Item(k);
        const auto shapes = slide->Shapes();
        std::vector<std::shared_ptr<host::Shape>> snapshot;
        for (int j = 1; j <= shapes->Count(); ++j)
            snapshot.push_back(shapes->Item(j));
        for (const auto& shape : snapshot) {
            const int type = shape->Type();
            if (type == host::msoLinkedOLEObject) {
                vb::Steps quiet;
                quiet([&] { shape->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual); });
            } else if (type == host::msoLinkedPicture && shape->Visible()) {
                EmbedLinkedPicture(slide, shape);
            }
        }
    }

    meter.SetStatusText(QStringLiteral("Publishing slides"));

    auto removeTags = [](host::Tags& tags) {
        for (int i = tags.Count(); i >= 1; --i) {
            const QString name = tags.Name(i);
            if (name.startsWith(tagkey::Prefix))
                tags.Delete(name);
            DoEvents();
        }
    };
    removeTags(*presentation_->Tags());
    for (int k = 1; k <= slides->Count(); ++k) {
        const auto slide = slides->Item(k);
        removeTags(*slide->Tags());
        const auto shapes = slide->Shapes();
        for (int j = 1; j <= shapes->Count(); ++j) {
            removeTags(*shapes->Item(j)->Tags());
            DoEvents();
        }
        DoEvents();
    }
    meter.SetNewStepValue(meter.Steps());
}

void clsRuntimeImpl::WriteValue(const clsRTShapeInfo& record, std::int32_t row,
                                const std::shared_ptr<host::Shape>& shape, int slideIndex)
{
    const auto connection = runtimeConnections_->Item(ConnectionKey(record.ConnectionTagNumber));
    if (shape->HasTextFrame()) {
        QString text = connection->GetValueDatabase(row, record.Column, 1, false);
        if (text.isEmpty())
            text = QStringLiteral(" ");
        const auto range = shape->TextFrame()->TextRange();
        if (range->Text() != text)
            range->SetText(text);
        return;
    }
    const int type = shape->Type();
    if (IsLinkedShapeType(type)) {
        const QString current = shape->Visible() ? shape->LinkFormat()->SourceFullName().toUpper() : QString();
        const QString value =
            connection->GetValueObject(row, record.Column, record.Folder, record.Extension, 1, false);
        if (current != value) {
            const QString base = SourcePresentationName.isEmpty() ? presentation_->FullName() : SourcePresentationName;
            SetLinkedObjectSource(presentation_, base, slideIndex, shape->ZOrderPosition(), value, true, true);
        }
        return;
    }
    if (record.SourceType == LinkGraph) {
        if (record.IsScrolling)
            FillGraphDatasheetRow(shape, *connection, row, true, true);
        else
            FillGraphDatasheet(shape, *connection, true, true);
    }
}

void clsRuntimeImpl::EmbedLinkedPicture(const std::shared_ptr<host::Slide>& slide,
                                        const std::shared_ptr<host::Shape>& shape)
{
    try {
        if (shape->Type() != host::msoLinkedPicture)
            return;
        const QString source = shape->LinkFormat()->SourceFullName();
        const double height = shape->Height();
        const double width = shape->Width();
        const double top = shape->Top();
        const double left = shape->Left();
        const int z = shape->ZOrderPosition();
        shape->Delete();
        const auto picture = slide->Shapes()->AddPicture(source, false, true, left, top, width, height);
        while (picture->ZOrderPosition() > z)
            picture->ZOrder(host::msoSendBackward);
    } catch (...) {
    }
}

} // namespace grenlow
