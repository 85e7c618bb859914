#include "model/clsPresentation.h"

#include "connections/DoEvents.h"
#include "connections/clsConnection.h"
#include "connections/modPaths.h"
#include "model/Neighbours.h"
#include "model/TagLayout.h"
#include "model/TagWalks.h"
#include "model/clsSlide.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/host/Presentation.h"
#include "platform/host/Shape.h"
#include "platform/host/Tags.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modGraph.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <set>

namespace grenlow {

namespace {

const QString Source = QStringLiteral("clsPresentation");

// A failure this class reports: its own error number and the message around the description.
struct Failure {
    int number;
    QString messageTemplate;
};

const Failure OpenFailure{14, QStringLiteral("Error while opening presentation. \r\n%1")};
const Failure FillFailure{13, QStringLiteral("Error while filling values. \r\n%1")};
const Failure ConnectionTagsFailure{20, QStringLiteral("Error while saving connection tags. \r\n%1")};
const Failure DistributionFailure{19, QStringLiteral("Error while saving distribution list tags. \r\n%1")};
const Failure SlideTagsFailure{21, QStringLiteral("Error while saving scroll step information. \r\n%1")};
const Failure VersionTagFailure{22, QStringLiteral("Error while saving the version tag. \r\n%1")};
const Failure DisplayTypeTagFailure{23, QStringLiteral("Error while saving the display type tag. \r\n%1")};
const Failure OfflineFailure{24, QStringLiteral("Error while creating off-line presentation. \r\n%1")};

// The hourglass while filling runs; Restore may be called early (at the first error).
class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            active_ = true;
        }
    }
    ~WaitCursor() { Restore(); }
    void Restore()
    {
        if (active_) {
            QGuiApplication::restoreOverrideCursor();
            active_ = false;
        }
    }

private:
    bool active_ = false;
};

// Reports a failure of a user command once: a message box outside a show (own errors with their
// description, foreign ones with the filled template), a log line during one.
int ReportCommandError(const AddinSession& session, const vb::VbError& e, const Failure& failure, int style = 48)
{
    vb::NoteLastError(e);
    const vb::VbError wrapped = vb::WrapError(e, failure.number, failure.messageTemplate);
    return session.ReportError(wrapped.Description(), wrapped.Number(), wrapped.Source(), style);
}

// A failing step of binding: reported as it is outside a show, with the opening message during one.
void ReportOpenError(const AddinSession& session, const vb::VbError& e)
{
    vb::NoteLastError(e);
    if (session.NotInSlideShow()) {
        session.ReportError(e.Description(), e.Number(), e.Source(), 48);
    } else {
        const vb::VbError wrapped = vb::WrapError(e, OpenFailure.number, OpenFailure.messageTemplate);
        session.ReportError(wrapped.Description(), wrapped.Number(), wrapped.Source(), 48);
    }
}

void TraceMissingWindow(const char* window)
{
    DebugLog(DebugInformation, Source, QStringLiteral("%1 is not available").arg(QLatin1String(window)));
}

// A window from its factory (a failing factory is skipped as a failing statement); when there is
// none, the trace says so and the caller gives up.
template <class Window>
std::shared_ptr<Window> NewWindow(vb::Steps& s, std::shared_ptr<Window> (*factory)(), const char* name)
{
    std::shared_ptr<Window> window;
    s([&] { window = factory(); });
    if (!window)
        TraceMissingWindow(name);
    return window;
}

// Whether a linked shape whose link already names `file` can show it: a relative path is taken as
// it is; an absolute one must be a file; a linked picture is loaded again from it when it changed
// (outside a show: during one the runtime updates links itself).
bool FollowLinkedFile(host::Shape& shape, const QString& file, bool inSlideShow)
{
    if (QDir::isAbsolutePath(file) && !QFileInfo(file).isFile())
        return false;
    if (inSlideShow || shape.Type() != host::msoLinkedPicture)
        return true;
    try {
        shape.LinkFormat()->Update();
        return true;
    } catch (const vb::VbError& e) {
        if (e.Number() == vb::err::FileNotFound)
            return false;
        throw;
    }
}

std::shared_ptr<host::TextRange> TextOf(const std::shared_ptr<host::Shape>& shape)
{
    return shape->TextFrame()->TextRange();
}

// Every shape of every slide, the shapes inside groups too, with its wrapper bound, each step a
// statement of `s`: a slide or shape that cannot be reached is skipped and the walk goes on.
template <class Visit>
void ForEachShape(vb::Steps& s, const std::shared_ptr<host::Presentation>& presentation, Visit visit)
{
    std::shared_ptr<host::Slides> slides;
    s([&] { slides = presentation->Slides(); });
    for (int i = 1; slides && s.If([&] { return i <= slides->Count(); }); ++i) {
        std::vector<std::shared_ptr<host::Shape>> shapes;
        s([&] { shapes = host::AllShapes(*slides->Item(i)->Shapes()); });
        for (const auto& shape : shapes) {
            clsshape wrapper;
            s([&] { wrapper.SetShapeItem(shape); });
            visit(shape, wrapper);
        }
    }
}

QString DistributionTimeText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// A shape that shows data of a connection by its number: a text field, a linked object or a graph
// (a clock's stray number feeds nothing).
bool UsesConnectionNumber(const clsshape& wrapper)
{
    const LinkKind kind = wrapper.SourceType();
    return (kind == LinkKind::TextField || kind == LinkKind::DataObject || kind == LinkKind::Graph)
        && !wrapper.ConnectionTagNumber().isEmpty();
}

// ---- filling one linked shape -------------------------------------------------------------------

// One linked shape being filled. `current` and `newValue` belong to the walk: its error handler
// clears them, so a statement after a failing one sees them empty.
struct FillTarget {
    const AddinSession& session;
    const std::shared_ptr<host::Presentation>& presentation;
    std::shared_ptr<host::Slide> slide;
    int slideIndex;
    std::shared_ptr<host::Shape> shape;
    clsshape& wrapper;
    // The shape's connection number and its connection, open and ready; none for a clock.
    QString number;
    std::shared_ptr<clsConnection> connection;
    QString& current;
    QString& newValue;
};

// A text set only when it changed.
void SetTextIfChanged(vb::Steps& s, FillTarget& t)
{
    if (s.If([&] { return t.newValue != t.current; }))
        s([&] { TextOf(t.shape)->SetText(t.newValue); });
}

void FillClock(vb::Steps& s, FillTarget& t)
{
    s([&] { t.current = TextOf(t.shape)->Text(); });
    s([&] { t.newValue = FrameTextForm(GetValueClock(t.wrapper.DateFormat(), t.session.CurrentDisplayType)); });
    SetTextIfChanged(s, t);
}

void FillTextField(vb::Steps& s, FillTarget& t)
{
    s([&] { t.current = TextOf(t.shape)->Text(); });
    s([&] {
        t.newValue = t.connection->GetValueDatabase(t.wrapper.Row(), t.wrapper.ColumnName(), t.session.CurrentDisplayType, false);
    });
    s([&] {
        if (t.newValue.isEmpty())
            t.newValue = QStringLiteral(" ");
        t.newValue = FrameTextForm(t.newValue);
    });
    SetTextIfChanged(s, t);
}

void FillDataObject(vb::Steps& s, FillTarget& t)
{
    // The link's own source, compared with the resolved new one exactly: file names on this system
    // are case-sensitive, and an unchanged link is not set (and reloaded) again.
    s([&] { t.current = QDir::cleanPath(t.shape->LinkFormat()->SourceFullName()); });
    s([&] {
        t.newValue = t.connection->GetValueObject(t.wrapper.Row(), t.wrapper.ColumnName(), t.wrapper.ObjectFolder(),
                                                  t.wrapper.ObjectExtension(), grenlow::DisplayType::Value, false);
    });
    QString resolved;
    s([&] { resolved = LocalFilePath(ResolveDataPath(t.newValue, t.presentation->FullName())); });
    if (s.If([&] { return t.newValue.isEmpty() || QDir::cleanPath(resolved) != t.current; })) {
        // An empty value hides the shape and keeps its link; a new file is linked.
        s([&] { t.shape->SetVisible(!t.newValue.isEmpty()); });
        if (s.If([&] { return !t.newValue.isEmpty(); }))
            s([&] {
                SetLinkedObjectSource(t.presentation, t.presentation->FullName(), t.slideIndex,
                                      t.shape->ZOrderPosition(), t.newValue, t.session.InSlideShow,
                                      t.session.InSlideShow);
            });
    } else {
        // The same file: it is followed all the same. A missing one hides the shape; a picture whose
        // file changed is loaded again (the host leaves an unchanged one as it is); a file the host
        // will not take as a picture counts as missing.
        s([&] { t.shape->SetVisible(FollowLinkedFile(*t.shape, resolved, t.session.InSlideShow)); });
    }
}

void FillGraph(vb::Steps& s, FillTarget& t)
{
    if (s.If([&] { return SlideScrollEnabled(t.slide, t.number); }))
        s([&] { FillGraphDatasheetRow(t.shape, *t.connection, 1, t.session.InSlideShow, t.session.InSlideShow); });
    else
        s([&] { FillGraphDatasheet(t.shape, *t.connection, t.session.InSlideShow, t.session.InSlideShow); });
    s([&] { t.shape->SetVisible(true); });
}

// How each kind of link is filled; a kind not listed is left as it is.
struct LinkFiller {
    LinkKind kind;
    bool needsConnection;
    void (*fill)(vb::Steps&, FillTarget&);
};

constexpr LinkFiller LinkFillers[] = {
    {LinkKind::Clock, false, FillClock},
    {LinkKind::TextField, true, FillTextField},
    {LinkKind::DataObject, true, FillDataObject},
    {LinkKind::Graph, true, FillGraph},
};

const LinkFiller* FillerOf(LinkKind kind)
{
    for (const LinkFiller& filler : LinkFillers)
        if (filler.kind == kind)
            return &filler;
    return nullptr;
}

} // namespace

// ---- ConnectionCollection ---------------------------------------------------------------------

bool ConnectionCollection::Exists(const QString& key) const
{
    return byKey_.contains(key);
}

void ConnectionCollection::Add(const QString& key, std::shared_ptr<clsConnection> connection)
{
    if (Exists(key))
        throw vb::VbError(vb::err::KeyAlreadyInCollection, QStringLiteral("Collection"),
                          QStringLiteral("This key is already associated with an element of this collection"));
    byKey_.insert(key, connection);
    items_.emplace_back(key, std::move(connection));
}

std::shared_ptr<clsConnection> ConnectionCollection::Item(const QString& key) const
{
    const auto found = byKey_.constFind(key);
    if (found == byKey_.constEnd())
        throw vb::VbError(vb::err::InvalidProcedureCall, QStringLiteral("Collection"),
                          QStringLiteral("Invalid procedure call or argument"));
    return *found;
}

std::shared_ptr<clsConnection> ConnectionCollection::Item(int position) const
{
    if (position < 1 || position > Count())
        throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("Collection"),
                          QStringLiteral("Subscript out of range"));
    return items_[static_cast<std::size_t>(position - 1)].second;
}

QString ConnectionCollection::Key(int position) const
{
    if (position < 1 || position > Count())
        throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("Collection"),
                          QStringLiteral("Subscript out of range"));
    return items_[static_cast<std::size_t>(position - 1)].first;
}

void ConnectionCollection::Remove(const QString& key)
{
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == items_.end())
        throw vb::VbError(vb::err::InvalidProcedureCall, QStringLiteral("Collection"),
                          QStringLiteral("Invalid procedure call or argument"));
    byKey_.remove(key);
    items_.erase(it);
}

void ConnectionCollection::Remove(int position)
{
    if (position < 1 || position > Count())
        throw vb::VbError(vb::err::SubscriptOutOfRange, QStringLiteral("Collection"),
                          QStringLiteral("Subscript out of range"));
    byKey_.remove(items_[static_cast<std::size_t>(position - 1)].first);
    items_.erase(items_.begin() + (position - 1));
}

QStringList ConnectionCollection::Keys() const
{
    QStringList keys;
    for (const Entry& e : items_)
        keys << e.first;
    return keys;
}

// ---- binding ----------------------------------------------------------------------------------

clsPresentation::clsPresentation(std::shared_ptr<AddinSession> session)
    : session_(session ? std::move(session) : std::make_shared<AddinSession>()),
      connections_(std::make_shared<ConnectionCollection>())
{
}

clsPresentation::~clsPresentation() = default;

void clsPresentation::SetActivePresentation(std::shared_ptr<host::Presentation> presentation)
{
    // Every failing step is reported once and binding goes on with the next one.
    vb::Steps s([this](const vb::VbError& e) { ReportOpenError(*session_, e); });

    presentation_ = std::move(presentation);
    if (session_->CreatingOfflineCopy)
        return;

    if (s.If([&] { return ShowProgressMeter && HasVersionTag(presentation_); })) {
        s([&] {
            meter_ = Neighbours::NewProgressMeterOpenPresentation();
            if (!meter_)
                TraceMissingWindow("frmProgressMeterOpenPresentation");
        });
        if (meter_) {
            s([&] { meter_->SetVisible(false); });
            s([&] { meter_->SetTitle(QStringLiteral("Opening presentation")); });
        }
        s([&] {
            const auto tags = presentation_->Tags();
            for (int i = 1; i <= tags->Count(); ++i)
                if (IsConnectionTag(tags->Name(i)))
                    ++connectionTagCount_;
        });
        s([&] { slideCount_ = presentation_->Slides()->Count(); });
        if (meter_ && s.If([&] { return slideCount_ > 1 || connectionTagCount_ >= 2; })) {
            s([&] { meter_->SetSteps(slideCount_ + connectionTagCount_); });
            s([&] { meter_->SetNewStepValue(0); });
            s([&] { meter_->Start(); });
            s([&] { meter_->ShowTopMost(0); });
        }
    }

    ReadPresentationTags();

    s([&] { DebugLog(DebugInformation, Source, QStringLiteral("Start fill values")); });
    s([&] { FillValues(false); });
    s([&] { DebugLog(DebugInformation, Source, QStringLiteral("End fill values")); });

    if (meter_) {
        s([&] { meter_->Hide(); });
        s([&] { meter_->SetRemainingTimerEnabled(false); });
        meter_.reset();
    }
}

void clsPresentation::ReadPresentationTags()
{
    vb::Steps s([this](const vb::VbError& e) { ReportOpenError(*session_, e); });

    std::shared_ptr<host::Tags> tags;
    int count = 0;
    s([&] {
        tags = presentation_->Tags();
        count = tags->Count();
    });
    int ignored = 0; // connection tags whose numbers are above 999: no connections
    QString firstIgnored;
    for (int i = 1; i <= count; ++i) {
        if (session_->JustConnected) {
            session_->JustConnected = false;
            s([&] { DoEvents(); });
        }
        // A pumped event may have changed the tags: an index past the end fails like any statement.
        TagEntry tag;
        if (!ReadTagAt(s, *tags, i, &tag))
            continue;
        const QString& name = tag.name;
        const QString& value = tag.value;

        if (TagMatches(name, tagkey::DisplayType))
            s([&] { displayType_ = DisplayTypeFromNumber(vb::CLng(QVariant(value))); });

        if (TagMatches(name, tagkey::Connection) && !IsConnectionTag(name)) {
            if (ignored++ == 0)
                firstIgnored = name;
            continue;
        }
        if (TagMatches(name, tagkey::Connection)) {
            auto connection = std::make_shared<clsConnection>();
            s([&] { connection->SetActivePresentationName(presentation_->FullName()); });
            s([&] { connection->SetConnectionTagNumber(TagSuffix(name, tagkey::Connection)); });
            s([&] { connection->SetTagString(value); });
            s([&] { connection->SetDesignMode(true); });
            if (meter_)
                s([&] {
                    meter_->SetStatusText(
                        QStringLiteral("Opening connection %s").replace(QStringLiteral("%s"), connection->ConnectionDescription()));
                });
            s([&] { connection->OpenConnection(); });
            s([&] { connection->OpenRecordset(); });
            s([&] { connection->CloseConnection(); });
            s([&] { connections_->Add(connection->ConnectionTagNumber(), connection); });
            if (meter_)
                s([&] { meter_->SetNewStepValue(meter_->StepValue() + 1); });
        }
    }
    if (ignored > 0)
        LogError(QStringLiteral("%1 connection tag(s) ignored: a connection number is at most 999 (the first: %2).")
                     .arg(ignored)
                     .arg(firstIgnored));
}

// ---- display type -----------------------------------------------------------------------------

void clsPresentation::SetDisplayTypeValue(grenlow::DisplayType value)
{
    vb::Steps s;
    s([&] { displayType_ = value; });
    s([&] { session_->CurrentDisplayType = value; });
    s([&] { FillValues(false); });
}

bool clsPresentation::ConnectionExists(const QString& connectionNumber) const
{
    vb::Steps s;
    return s.If([&] {
        return !connectionNumber.isEmpty() && connections_ && connections_->Exists(connectionNumber)
            && connections_->Item(connectionNumber) != nullptr;
    });
}

// ---- filling ----------------------------------------------------------------------------------

void clsPresentation::FillValues(bool requery)
{
    WaitCursor cursor;
    bool cancelled = false;
    QString current;
    QString newValue;

    vb::Steps s([&](const vb::VbError& e) {
        vb::NoteLastError(e);
        cursor.Restore();
        if (session_->NotInSlideShow()) {
            if (!cancelled) {
                const int answer = shell::MsgBox(vb::FillTemplate(FillFailure.messageTemplate, e.Description()),
                                                 shell::vbOKCancel | shell::vbExclamation, ProductTitle());
                cancelled = answer == shell::vbCancel;
            }
        } else {
            LogError(vb::LogText(e.Description(), e.IsOwn() ? e.Number() : vb::OwnError(FillFailure.number), e.Source()));
        }
        current.clear();
        newValue.clear();
    });

    if (requery) {
        // The collection may be replaced by a pumped event: keep the one being walked alive.
        const std::shared_ptr<ConnectionCollection> connections = connections_;
        for (int i = 1; i <= connections->Count(); ++i)
            s([&] { connections->Item(i)->Requery(true); });
    }

    std::shared_ptr<host::Slides> slides;
    s([&] { slides = presentation_->Slides(); });
    for (int slideIndex = 1; slides && s.If([&] { return slideIndex <= slides->Count(); }); ++slideIndex) {
        std::shared_ptr<host::Slide> slide;
        s([&] { slide = slides->Item(slideIndex); });
        s([&] { DebugLog(DebugInformation, Source, QStringLiteral("FillingValues:New slide:%1").arg(slideIndex)); });
        if (meter_)
            s([&] {
                meter_->SetStatusText(QStringLiteral("\r\nPopulating slide %i").replace(QStringLiteral("%i"), QString::number(slideIndex)));
            });

        // Every shape of the slide, those inside groups at any depth too.
        std::vector<std::shared_ptr<host::Shape>> shapes;
        if (slide)
            s([&] { shapes = host::AllShapes(*slide->Shapes()); });
        for (const auto& shape : shapes) {
            s([&] { DebugLog(DebugInformation, Source, QStringLiteral("FillingValues:New shape:") + shape->Name()); });
            // A shape whose tags could not all be read is left as it is: half its tags would fill
            // it wrongly (a clock without its format shows the date).
            clsshape wrapper;
            if (!s([&] { wrapper.SetShapeItem(shape); }))
                continue;
            if (!s.If([&] { return wrapper.GrenlowEnabled() && wrapper.SourceType() >= LinkKind::Clock; }))
                continue;

            current.clear();
            newValue.clear();
            const LinkFiller* filler = FillerOf(wrapper.SourceType());
            if (!filler)
                continue;
            FillTarget target{*session_, presentation_, slide, slideIndex, shape, wrapper, QString(), nullptr, current, newValue};
            if (filler->needsConnection) {
                target.number = wrapper.ConnectionTagNumber();
                if (!s.If([&] {
                        if (!ConnectionExists(target.number))
                            return false;
                        target.connection = connections_->Item(target.number);
                        return target.connection->ConnectionReady();
                    }))
                    continue;
            }
            filler->fill(s, target);
        }

        if (meter_)
            s([&] { meter_->SetNewStepValue(meter_->StepValue() + 1); });
    }

    if (meter_)
        s([&] { meter_->SetNewStepValue(meter_->Steps()); });
}

// ---- tag writers ------------------------------------------------------------------------------

void clsPresentation::DeleteVersionTag()
{
    vb::Steps s;
    s([&] { DeleteTagsWithKey(*presentation_->Tags(), tagkey::Version); });
}

void clsPresentation::SetVersionTag()
{
    // A presentation whose version tag is not written would lose its links on the next save
    // preparation without a word: the failure is reported like the other tag writes'.
    vb::Steps s([this](const vb::VbError& e) { ReportCommandError(*session_, e, VersionTagFailure); });
    s([&] { WriteTag(*presentation_->Tags(), tagkey::Version, QStringLiteral("1")); });
}

void clsPresentation::EnsureVersionTag()
{
    vb::Steps s;
    if (s.If([&] { return !HasVersionTag(presentation_); }))
        s([&] { SetVersionTag(); });
}

void clsPresentation::DeleteDisplayTypeTag()
{
    vb::Steps s;
    s([&] { DeleteTagsWithKey(*presentation_->Tags(), tagkey::DisplayType); });
}

void clsPresentation::SetDisplayType()
{
    // Only a presentation that uses the add-in is marked: a plain deck saves as it would without it.
    vb::Steps s;
    if (!s.If([&] { return HasVersionTag(presentation_); }))
        return;
    vb::Steps writing([this](const vb::VbError& e) { ReportCommandError(*session_, e, DisplayTypeTagFailure); });
    // The tag written fails as a whole: a failure keeps the one the deck had.
    writing([&] {
        WriteTag(*presentation_->Tags(), tagkey::DisplayType, QString::number(DisplayTypeNumber(displayType_)));
    });
}

void clsPresentation::DeleteConnectionTags()
{
    vb::Steps s;
    s([&] { DeleteTagsWithKey(*presentation_->Tags(), tagkey::Connection); });
    s([&] {
        for (int i = connections_->Count(); i >= 1; --i)
            connections_->Remove(i);
    });
}

bool clsPresentation::SetConnectionTags(const ConnectionCollection& newList,
                                        const std::map<QString, QString>& storedValues)
{
    // A copy: the caller may hand over the very collection that is replaced below.
    const ConnectionCollection value = newList;
    EnsureVersionTag();
    vb::Steps s;

    // Every tag value is made before any tag is touched, and a write that fails puts the old tags
    // back: the deck keeps its connections and its links as they were, and the caller keeps its list.
    vb::Steps writing([this](const vb::VbError& e) { ReportCommandError(*session_, e, ConnectionTagsFailure); });
    const bool written = writing([&] {
        std::vector<TagEntry> fresh;
        for (const auto& [key, connection] : value) {
            if (!connection)
                continue;
            // A connection nobody changed goes back exactly as it was read.
            const auto stored = storedValues.find(key);
            fresh.push_back({tagkey::Connection + connection->ConnectionTagNumber(),
                             stored != storedValues.end() ? stored->second : connection->TagString()});
        }
        ReplaceTagsWithKeys(*presentation_->Tags(), {tagkey::Connection}, fresh);
    });
    if (!written)
        return false;

    connections_ = std::make_shared<ConnectionCollection>();
    for (const auto& [key, connection] : value) {
        if (!connection)
            continue;
        s([&] { connections_->Add(connection->ConnectionTagNumber(), connection); });
        // A source that cannot be read now is still the presentation's connection.
        s([&] { connection->OpenConnection(); });
        s([&] { connection->OpenRecordset(); });
        s([&] { connection->CloseConnection(); });
    }

    // Shapes linked to a connection that is gone lose their link and their text.
    ForEachShape(s, presentation_, [&](const std::shared_ptr<host::Shape>& shape, clsshape& wrapper) {
        if (!UsesConnectionNumber(wrapper))
            return;
        const bool kept = std::any_of(value.begin(), value.end(), [&](const ConnectionCollection::Entry& e) {
            return e.second && e.second->ConnectionTagNumber() == wrapper.ConnectionTagNumber();
        });
        if (!kept) {
            s([&] { wrapper.RemoveGrenlow(); });
            s([&] { TextOf(shape)->SetText(QString()); });
        }
    });
    return true;
}

clsPresentation::LinkedShapes clsPresentation::ShapesLinkedTo(const QString& connectionNumber) const
{
    vb::Steps s;
    LinkedShapes found;
    std::set<int> slides;
    ForEachShape(s, presentation_, [&](const std::shared_ptr<host::Shape>& shape, clsshape& wrapper) {
        if (!UsesConnectionNumber(wrapper) || wrapper.ConnectionTagNumber() != connectionNumber)
            return;
        ++found.shapes;
        s([&] { slides.insert(shape->Parent()->SlideIndex()); });
    });
    found.slides = static_cast<int>(slides.size());
    return found;
}

void clsPresentation::DeleteSlideTags(std::int16_t slideIndex)
{
    vb::Steps s;
    s([&] {
        DeleteTagsWithKeys(*presentation_->Slides()->Item(slideIndex)->Tags(),
                           {tagkey::SlideProperties, tagkey::ScrollStep});
    });
}

bool clsPresentation::SetSlideTags(const clsSlide& slideProp, std::int16_t slideIndex)
{
    EnsureVersionTag();
    vb::Steps writing([this](const vb::VbError& e) { ReportCommandError(*session_, e, SlideTagsFailure); });
    return writing([&] {
        // Everything is built before anything is deleted, so a value that cannot be built leaves
        // the slide's settings as they were.
        const std::shared_ptr<host::Tags> tags = presentation_->Slides()->Item(slideIndex)->Tags();
        std::vector<TagEntry> fresh;
        fresh.push_back({tagkey::SlideProperties, slideProp.TagString()});
        for (int n = 1; n <= MaxConnections; ++n) {
            const QString number = QString::number(n);
            if (slideProp.ScrollTime(number) > 0) {
                fresh.push_back({ScrollStepKey(n), JoinOpen({BoolWord(slideProp.ScrollEnabled(number)),
                                                              QString::number(slideProp.ScrollStep(number)),
                                                              QString::number(slideProp.ScrollTime(number))})});
            }
        }
        ReplaceTagsWithKeys(*tags, {tagkey::SlideProperties, tagkey::ScrollStep}, fresh);
    });
}

void clsPresentation::DeleteDistributionListTags()
{
    vb::Steps s;
    s([&] {
        DeleteTagsWithKeys(*presentation_->Tags(),
                           {tagkey::DistributionStart, tagkey::DistributionStop, tagkey::DistributionComputer});
    });
}

bool clsPresentation::SetDistributionListTags(const QDateTime& timeStart, const QDateTime& timeStop,
                                              const QStringList& value)
{
    EnsureVersionTag();
    vb::Steps writing([this](const vb::VbError& e) { ReportCommandError(*session_, e, DistributionFailure); });
    return writing([&] {
        // One form that reads back the same under every regional setting (ISO 8601, local time);
        // the dialog also reads the regional form that older decks hold.
        const QString start = DistributionTimeText(timeStart);
        const QString stop = DistributionTimeText(timeStop);
        const QString computers = DistributionComputerValue(value);
        std::vector<TagEntry> fresh{{tagkey::DistributionStart, start}, {tagkey::DistributionStop, stop}};
        if (!computers.isEmpty())
            fresh.push_back({tagkey::DistributionComputer, computers});
        ReplaceTagsWithKeys(*presentation_->Tags(),
                            {tagkey::DistributionStart, tagkey::DistributionStop, tagkey::DistributionComputer}, fresh);
    });
}

// ---- saving -----------------------------------------------------------------------------------

void clsPresentation::PrepareSave()
{
    vb::Steps s;
    if (!s.If([&] { return HasVersionTag(presentation_); }))
        return;

    ForEachShape(s, presentation_, [&](const std::shared_ptr<host::Shape>& shape, clsshape& wrapper) {
        if (!s.If([&] {
                return wrapper.GrenlowEnabled() && wrapper.SourceType() >= LinkKind::Clock && wrapper.SourceType() <= LinkKind::Graph;
            }))
            return;
        // The shape's text and kind are read once for the tests below (hiding a shape changes neither).
        std::shared_ptr<host::TextRange> text;
        if (s.If([&] {
                if (!shape->HasTextFrame())
                    return false;
                text = TextOf(shape);
                return !text->Text().isEmpty();
            }))
            s([&] { text->SetText(QStringLiteral(" ")); });
        std::optional<int> type;
        auto kind = [&] {
            if (!type)
                type = shape->Type();
            return *type;
        };
        if (s.If([&] {
                return (kind() == host::msoLinkedPicture || kind() == host::msoLinkedOLEObject)
                    && !shape->LinkFormat()->SourceFullName().isEmpty();
            }))
            s([&] { shape->SetVisible(false); });
        if (s.If([&] {
                return kind() == host::msoEmbeddedOLEObject
                    && shape->OLEFormat()->ProgID().startsWith(QStringLiteral("MSGraph.Chart"));
            }))
            s([&] { shape->SetVisible(false); });
    });
}

// ---- page launchers ---------------------------------------------------------------------------

bool clsPresentation::SelectionHoldsShapes() const
{
    vb::Steps s;
    return s.If([&] {
        return presentation_->Application()->ActiveWindow()->Selection()->Type() == host::ppSelectionShapes;
    });
}

namespace {
// Creates the page, hands it what it needs (`give`) and shows it; nullptr when it is not available.
template <class Page, class Give>
std::shared_ptr<Page> OpenPage(vb::Steps& s, std::shared_ptr<Page> (*factory)(), const char* name, Give give)
{
    const auto page = NewWindow(s, factory, name);
    if (!page)
        return nullptr;
    give(*page);
    s([&] { page->Show(1); });
    return page;
}
} // namespace

void clsPresentation::ShowPage(PageKind kind, double slideIndex)
{
    if ((kind == PageKind::LinkedObject || kind == PageKind::Graph) && !SelectionHoldsShapes())
        return;
    vb::Steps s;
    const auto presentation = [&](auto& page) { s([&] { page.SetActivePresentation(shared_from_this()); }); };
    switch (kind) {
    case PageKind::SlideShow:
        OpenPage(s, &Neighbours::NewSlideShowPropertyPage, "frmSlideShowPropertyPage", presentation);
        return;
    case PageKind::Slide:
        OpenPage(s, &Neighbours::NewSlidePropertyPage, "frmSlidePropertyPage", [&](frmSlidePropertyPage& page) {
            presentation(page);
            s([&] { page.SetConnections(connections_); });
            s([&] { page.SetSlideIndex(slideIndex); });
        });
        return;
    case PageKind::Clock: {
        const auto page = OpenPage(s, &Neighbours::NewClockPropertyPage, "frmClockPropertyPage", presentation);
        // Closed with OK: the presentation is one of ours from now on. Cancel leaves it untouched.
        if (!page || !s.If([&] { return page->Accepted(); }))
            return;
        EnsureVersionTag();
        return;
    }
    case PageKind::TextField:
        OpenPage(s, &Neighbours::NewTextFieldPropertyPage, "frmTextFieldPropertyPage", presentation);
        return;
    case PageKind::LinkedObject:
        OpenPage(s, &Neighbours::NewObjectFieldPropertyPage, "frmObjectFieldPropertyPage", presentation);
        return;
    case PageKind::Graph:
        OpenPage(s, &Neighbours::NewGraphPropertyPage, "frmGraphPropertyPage", [&](frmGraphPropertyPage& page) {
            s([&] { page.SetConnections(connections_); });
            presentation(page);
        });
        return;
    }
}

void clsPresentation::SetDistributionList()
{
    vb::Steps s;
    const auto page = NewWindow(s, &Neighbours::NewDistribution, "frmDistribution");
    if (!page)
        return;
    s([&] { page->SetActivePresentation(shared_from_this()); });
    s([&] { page->Show(1); });
}

// ---- off-line copy and distribution -------------------------------------------------------------

void clsPresentation::CreateOfflinePPT()
{
    if (!HasVersionTag(presentation_))
        return;
    std::shared_ptr<frmProgressMeter> meter;
    try {
        DoEvents();
        meter = Neighbours::NewProgressMeter(session_);
        if (!meter) {
            TraceMissingWindow("frmProgressMeter");
            return;
        }
        meter->SetActivePresentation(presentation_);
        DoEvents();
        meter.reset();
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        session_->CreatingOfflineCopy = false;
        session_->SourcePresentationName.clear();
        meter.reset();
        // Said as the copy's failure, whatever the error: its cause (a source that cannot be read, say)
        // was already shown once when the deck was opened.
        const vb::VbError wrapped = vb::WrapError(e, OfflineFailure.number, OfflineFailure.messageTemplate);
        session_->ReportError(vb::FillTemplate(OfflineFailure.messageTemplate, e.Description()), wrapped.Number(), wrapped.Source());
    }
}

void clsPresentation::SendPresentation()
{
    SetDisplayType();
    PrepareSave();
    if (GetDistributionFolder().isEmpty())
        shell::MsgBox(QStringLiteral("Distribution folder not specified in Grenlow.INI file."), shell::vbExclamation,
                      ProductTitle());
}

// ---- members nothing in the add-in calls ------------------------------------------------------

QString clsPresentation::GrenlowVersion() const
{
    vb::Steps s;
    return s.Value([&]() -> QString {
        TagEntry found;
        if (FindLastTag(*presentation_->Tags(), tagkey::Version, &found))
            return found.value;
        return QString();
    }, QString());
}

QString clsPresentation::NewConnectionTagNumber() const
{
    vb::Steps s;
    return s.Value([&] { return NextConnectionNumber(connections_->Keys()); }, QString());
}

void clsPresentation::RemoveGrenlow()
{
    vb::Steps s;
    s([&] { DeleteVersionTag(); });
    s([&] { DeleteConnectionTags(); });
    s([&] { DeleteDistributionListTags(); });
    s([&] { DeleteDisplayTypeTag(); });
    ForEachShape(s, presentation_, [&](const std::shared_ptr<host::Shape>&, clsshape& wrapper) {
        s([&] { wrapper.RemoveGrenlow(); });
    });
}

bool clsPresentation::SlideHasConnections(std::int16_t index) const
{
    vb::Steps s;
    return s.If([&] {
        for (const auto& shape : host::AllShapes(*presentation_->Slides()->Item(index)->Shapes())) {
            clsshape wrapper;
            wrapper.SetShapeItem(shape);
            if (wrapper.GrenlowEnabled() && !wrapper.ConnectionTagNumber().isEmpty() && !wrapper.ColumnName().isEmpty()
                && wrapper.Row() > 0)
                return true;
        }
        return false;
    });
}

} // namespace grenlow
