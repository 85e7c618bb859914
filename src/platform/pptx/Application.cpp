/*
 * Implements the pptx host's document windows and the application object that owns them. A
 * DocumentWindowImpl keeps one selection (type, shapes, slides) and its view state; each Select
 * call replaces the whole selection, moves the view to the slide of its first item and posts
 * WindowSelectionChange. ApplicationImpl keeps the presentations, their windows, the active window
 * and the event sinks, the last two as weak references. Events reach the sinks either at once
 * through Raise or RaiseQuietly, or later through Post, whose queue is flushed on the next turn of
 * the Qt event loop or by DoEvents. StartAddins loads the add-ins; Quit and the destructor unload
 * them.
 */
#include "platform/host/Addins.h"
#include "platform/host/CommandBars.h"
#include "platform/pptx/Model.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <algorithm>

namespace pptx {

namespace {

// Holds the type and copies of the window's shape and slide lists taken when Selection() was
// called, so a later Select on the window does not change a selection already handed to a handler.
class SelectionImpl : public host::Selection {
public:
    SelectionImpl(int type, std::vector<std::shared_ptr<host::Shape>> shapes,
                  std::vector<std::shared_ptr<host::Slide>> slides)
        : type_(type), shapes_(std::move(shapes)), slides_(std::move(slides)) {}

    int Type() const override { return type_; }
    std::shared_ptr<host::ShapeRange> ShapeRange() override;
    std::shared_ptr<host::SlideRange> SlideRange() override;

private:
    int type_;
    std::vector<std::shared_ptr<host::Shape>> shapes_;
    std::vector<std::shared_ptr<host::Slide>> slides_;
};

// The shapes or slides of a selection, fixed when it was taken; `Names` gives the source and the
// message for a position outside the range.
template <class Range, class Element, class Names>
class ListRange : public Range {
public:
    explicit ListRange(std::vector<std::shared_ptr<Element>> items) : items_(std::move(items)) {}
    int Count() const override { return int(items_.size()); }
    // Positions are 1-based: CheckIndex gets Count() and both names before items_ is read, and
    // index 1 maps to items_[0].
    std::shared_ptr<Element> Item(int index) override
    {
        CheckIndex(index, Count(), QLatin1String(Names::source), QLatin1String(Names::missing));
        return items_[size_t(index - 1)];
    }

protected:
    std::vector<std::shared_ptr<Element>> items_;
};

struct ShapeRangeNames {
    static constexpr const char* source = "ShapeRange.Item";
    static constexpr const char* missing = "Shape %1 is not in the range.";
};
struct SlideRangeNames {
    static constexpr const char* source = "SlideRange.Item";
    static constexpr const char* missing = "Slide %1 is not in the range.";
};

using ShapeRangeImpl = ListRange<host::ShapeRange, host::Shape, ShapeRangeNames>;

class SlideRangeImpl : public ListRange<host::SlideRange, host::Slide, SlideRangeNames> {
public:
    using ListRange::ListRange;
    int SlideIndex() const override { return items_.front()->SlideIndex(); }
};

std::shared_ptr<host::ShapeRange> SelectionImpl::ShapeRange()
{
    // A text selection carries the shape whose text is selected, so it yields a shape range just
    // as a shape selection does; slide and empty selections fail.
    if (type_ != host::ppSelectionShapes && type_ != host::ppSelectionText)
        HostError(QStringLiteral("Selection.ShapeRange"), QStringLiteral("Nothing appropriate is currently selected."));
    return std::make_shared<ShapeRangeImpl>(shapes_);
}

std::shared_ptr<host::SlideRange> SelectionImpl::SlideRange()
{
    // A slide selection gives its slides; a shape or text selection gives a range holding only the
    // slide of its first shape; anything else fails.
    if (type_ == host::ppSelectionSlides)
        return std::make_shared<SlideRangeImpl>(slides_);
    if ((type_ == host::ppSelectionShapes || type_ == host::ppSelectionText) && !shapes_.empty())
        return std::make_shared<SlideRangeImpl>(std::vector<std::shared_ptr<host::Slide>>{shapes_.front()->Parent()});
    HostError(QStringLiteral("Selection.SlideRange"), QStringLiteral("Nothing appropriate is currently selected."));
}

class PaneImpl : public host::Pane {
public:
    explicit PaneImpl(int viewType) : viewType_(viewType) {}
    int ViewType() const override { return viewType_; }

private:
    int viewType_;
};

class ViewImpl : public host::View {
public:
    // Keeps the window itself rather than a copy of its state, so Slide and GotoSlide read and
    // write the window's current viewSlide.
    explicit ViewImpl(std::shared_ptr<DocumentWindowImpl> window) : window_(std::move(window)) {}
    std::shared_ptr<host::Slide> Slide() override
    {
        auto pres = window_->Pres();
        // The slide sorter shows all slides and has no current one.
        if (window_->viewType == host::ppViewSlideSorter)
            HostError(QStringLiteral("View.Slide"), QStringLiteral("The slide sorter view has no current slide."));
        const int count = int(pres->SlideList().size());
        if (count == 0)
            HostError(QStringLiteral("View.Slide"), QStringLiteral("The presentation has no slides."));
        // viewSlide is clamped into 1..count on reading: a view left on slide 7 after the slides
        // went down to 5 answers slide 5.
        return pres->SlideList()[size_t(std::clamp(window_->viewSlide, 1, count) - 1)];
    }
    void GotoSlide(int index) override
    {
        auto pres = window_->Pres();
        // The index is checked against the slide count when it is stored, whereas Slide clamps
        // when it reads.
        CheckIndex(index, int(pres->SlideList().size()), QStringLiteral("View.GotoSlide"),
                   QStringLiteral("Slide %1 does not exist."));
        window_->viewSlide = index;
    }

private:
    std::shared_ptr<DocumentWindowImpl> window_;
};

class WindowsImpl : public host::DocumentWindows {
public:
    // Holds a copy of the application's window list taken when Windows() was called; windows
    // opened or closed afterwards are not seen.
    explicit WindowsImpl(std::vector<std::shared_ptr<DocumentWindowImpl>> windows) : windows_(std::move(windows)) {}
    int Count() const override { return int(windows_.size()); }
    std::shared_ptr<host::DocumentWindow> Item(int index) override
    {
        CheckIndex(index, Count(), QStringLiteral("Windows.Item"), QStringLiteral("Window %1 does not exist."));
        return windows_[size_t(index - 1)];
    }

private:
    std::vector<std::shared_ptr<DocumentWindowImpl>> windows_;
};

} // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<PresentationImpl> DocumentWindowImpl::Pres() const
{
    // Members that must fail once the window's presentation is closed call this first.
    return LivePresentation(pres_, QStringLiteral("DocumentWindow"), QStringLiteral("The window has been closed."));
}

std::shared_ptr<host::Presentation> DocumentWindowImpl::Presentation() { return Pres(); }

std::shared_ptr<host::Selection> DocumentWindowImpl::Selection()
{
    // Called only for its check; the presentation itself is not used.
    Pres();
    return std::make_shared<SelectionImpl>(selType_, shapes_, slides_);
}

// Each call makes a new pane with the view type of that moment; a later SetViewType does not
// change a pane already handed out.
std::shared_ptr<host::Pane> DocumentWindowImpl::ActivePane() { return std::make_shared<PaneImpl>(viewType); }

// shared_from_this needs the window to be owned by a shared_ptr, which AddPresentation gives it
// through make_shared.
std::shared_ptr<host::View> DocumentWindowImpl::View() { return std::make_shared<ViewImpl>(shared_from_this()); }

void DocumentWindowImpl::Activate()
{
    Pres();
    if (auto app = app_.lock())
        app->ActivateWindow(shared_from_this());
}

void DocumentWindowImpl::SetViewType(int type) { viewType = type; }

void DocumentWindowImpl::SelectionChanged()
{
    // The selection is copied now and the event is posted, so handlers run later but see the
    // selection as it was at this call, even if it has changed again since.
    auto selection = Selection();
    if (auto app = app_.lock())
        app->Post([selection](host::ApplicationEvents& e) { e.WindowSelectionChange(selection); });
}

void DocumentWindowImpl::SelectShapes(const std::vector<std::shared_ptr<host::Shape>>& shapes)
{
    Pres();
    // An empty list clears the selection instead of making an empty shape selection; the slide
    // list is always cleared, since a window holds one kind of selection at a time.
    selType_ = shapes.empty() ? host::ppSelectionNone : host::ppSelectionShapes;
    shapes_ = shapes;
    slides_.clear();
    // The view follows the first shape: selecting shapes of slide 3 while slide 1 is shown sets
    // viewSlide to 3.
    if (!shapes.empty())
        viewSlide = shapes.front()->Parent()->SlideIndex();
    SelectionChanged();
}

void DocumentWindowImpl::SelectText(const std::shared_ptr<host::Shape>& shape)
{
    Pres();
    // Checked before any state changes, so a refused call leaves the previous selection in place.
    if (!shape->HasTextFrame())
        HostError(QStringLiteral("DocumentWindow.SelectText"), QStringLiteral("The shape has no text."));
    selType_ = host::ppSelectionText;
    shapes_ = {shape};
    slides_.clear();
    viewSlide = shape->Parent()->SlideIndex();
    SelectionChanged();
}

void DocumentWindowImpl::SelectSlides(const std::vector<std::shared_ptr<host::Slide>>& slides)
{
    Pres();
    selType_ = slides.empty() ? host::ppSelectionNone : host::ppSelectionSlides;
    shapes_.clear();
    slides_ = slides;
    if (!slides.empty())
        viewSlide = slides.front()->SlideIndex();
    SelectionChanged();
}

void DocumentWindowImpl::ClearSelection()
{
    Pres();
    selType_ = host::ppSelectionNone;
    shapes_.clear();
    slides_.clear();
    SelectionChanged();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<ApplicationImpl> ApplicationImpl::Create(const QString& version)
{
    std::shared_ptr<ApplicationImpl> app(new ApplicationImpl());
    app->version_ = version;
    // Each application owns one CommandBars object for its whole life; CommandBars() hands out a
    // reference into it.
    app->commandBars_ = std::make_unique<host::CommandBars>();
    return app;
}

ApplicationImpl::~ApplicationImpl()
{
    if (addins_)
        addins_->UnloadAll();
}

std::shared_ptr<host::Presentations> ApplicationImpl::Presentations()
{
    // The collection holds the application only weakly and does not keep it alive.
    return std::make_shared<PresentationsImpl>(weak_from_this());
}

std::shared_ptr<host::DocumentWindow> ApplicationImpl::ActiveWindow()
{
    // active_ is weak; it is empty before the first window opens and after the active presentation
    // closes with no other window left.
    auto w = active_.lock();
    if (!w)
        HostError(QStringLiteral("Application.ActiveWindow"), QStringLiteral("No window is open."));
    return w;
}

std::shared_ptr<host::Presentation> ApplicationImpl::ActivePresentation()
{
    auto w = active_.lock();
    if (!w)
        HostError(QStringLiteral("Application.ActivePresentation"), QStringLiteral("No presentation is open."));
    return w->Presentation();
}

std::shared_ptr<host::DocumentWindows> ApplicationImpl::Windows() { return std::make_shared<WindowsImpl>(windows_); }

host::CommandBars& ApplicationImpl::CommandBars() { return *commandBars_; }

void ApplicationImpl::Subscribe(const std::shared_ptr<host::ApplicationEvents>& sink)
{
    // A sink already subscribed is not added twice, so it gets each event once; sinks are held
    // weakly and subscribing does not keep them alive.
    for (auto& w : sinks_)
        if (w.lock() == sink)
            return;
    sinks_.push_back(sink);
}

void ApplicationImpl::Unsubscribe(const std::shared_ptr<host::ApplicationEvents>& sink)
{
    // Also drops every sink that has expired.
    std::erase_if(sinks_, [&](const std::weak_ptr<host::ApplicationEvents>& w) {
        auto s = w.lock();
        return !s || s == sink;
    });
}

void ApplicationImpl::Raise(const Call& call) { Deliver(call, false); }

void ApplicationImpl::RaiseQuietly(const Call& call) { Deliver(call, true); }

void ApplicationImpl::Deliver(const Call& call, bool quietly)
{
    // Locks every sink first, so a handler that subscribes or unsubscribes during delivery does
    // not change the list being walked, and no sink dies mid-walk.
    std::vector<std::shared_ptr<host::ApplicationEvents>> live;
    for (auto& w : sinks_)
        if (auto s = w.lock())
            live.push_back(s);
    for (auto& s : live) {
        if (quietly) {
            // Quietly, the host goes on whatever a handler does.
            vb::Boundary([&] { call(*s); });
            continue;
        }
        // The first handler that throws ends the delivery; the sinks after it do not see the
        // event.
        try {
            call(*s);
        } catch (...) {
            throw vb::CurrentError(); // a handler's own error passes unchanged
        }
    }
}

void ApplicationImpl::Post(const Call& call)
{
    queue_.push_back(call);
    // Only the first Post since the last flush schedules one, so a burst of posts is flushed
    // together; without a QCoreApplication nothing is scheduled and the queue waits for DoEvents.
    if (flushScheduled_ || !QCoreApplication::instance())
        return;
    flushScheduled_ = true;
    // The queued call holds the application weakly, so a pending flush does not keep it alive;
    // once it is gone the call does nothing.
    std::weak_ptr<ApplicationImpl> weak = weak_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak]() {
            if (auto app = weak.lock()) {
                // Cleared before Flush, so a Post made by a handler during the flush schedules
                // another turn.
                app->flushScheduled_ = false;
                app->Flush();
            }
        },
        Qt::QueuedConnection);
}

void ApplicationImpl::Flush()
{
    // Keeps the application alive through the flush, since a handler may drop the last other
    // reference.
    auto self = shared_from_this();
    while (!queue_.empty()) {
        // Each call leaves the queue before it runs, so events a handler posts are appended and
        // delivered by this same loop, in order.
        Call call = std::move(queue_.front());
        queue_.pop_front();
        RaiseQuietly(call);
    }
}

void ApplicationImpl::DoEvents()
{
    // Posted events reach the handlers before Qt processes its own pending events.
    Flush();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void ApplicationImpl::PrintOut(const std::shared_ptr<host::Presentation>& pres)
{
    // PrintOut only raises PresentationPrint, quietly; no output is produced here.
    RaiseQuietly([&](host::ApplicationEvents& e) { e.PresentationPrint(pres); });
}

void ApplicationImpl::Quit()
{
    // Order matters: add-ins unload while presentations and the show still exist, then the show
    // ends, then the presentations close, and the queue is dropped last so events posted during
    // the shutdown are never delivered.
    auto self = shared_from_this();
    if (addins_)
        addins_->UnloadAll();
    if (show_)
        show_->Exit();
    // Walks a copy, so the loop stays valid if a close changes presentations_.
    for (auto& p : std::vector<std::shared_ptr<PresentationImpl>>(presentations_))
        if (!p->Closed())
            p->Close();
    queue_.clear();
}

QStringList ApplicationImpl::StartAddins(const host::AddinList& list)
{
    // The loader is built from the first list only; later calls reuse it and ignore the list they
    // pass.
    if (!addins_)
        addins_ = std::make_unique<host::AddinLoader>(list);
    return addins_->LoadAll(shared_from_this());
}

bool ApplicationImpl::HasEventSubscribers() const
{
    // Counts only sinks still alive; expired ones can stay in sinks_ until the next Unsubscribe.
    return std::any_of(sinks_.begin(), sinks_.end(), [](const std::weak_ptr<host::ApplicationEvents>& w) { return !w.expired(); });
}

void ApplicationImpl::AddPresentation(const std::shared_ptr<PresentationImpl>& pres, bool withWindow)
{
    presentations_.push_back(pres);
    // Without a window the presentation is listed but never becomes active.
    if (!withWindow)
        return;
    auto window = std::make_shared<DocumentWindowImpl>(weak_from_this(), pres);
    windows_.push_back(window);
    // A new window becomes active at once and posts WindowActivate.
    ActivateWindow(window);
}

void ApplicationImpl::RemovePresentation(PresentationImpl* pres)
{
    std::erase_if(presentations_, [&](const std::shared_ptr<PresentationImpl>& p) { return p.get() == pres; });
    auto active = active_.lock();
    // Decided before the windows are erased. When the active window goes, the last remaining one
    // takes over: with windows A, B and C, C active, closing C's presentation activates B.
    const bool wasActive = active && active->Owner().get() == pres;
    std::erase_if(windows_, [&](const std::shared_ptr<DocumentWindowImpl>& w) {
        // Also removes any window whose presentation is already gone.
        auto p = w->Owner();
        return !p || p.get() == pres;
    });
    if (wasActive) {
        active_.reset();
        if (!windows_.empty())
            ActivateWindow(windows_.back());
    }
}

void ApplicationImpl::ActivateWindow(const std::shared_ptr<DocumentWindowImpl>& window)
{
    // active_ changes at once but the event is posted; the posted call holds the window weakly and
    // skips the event if the window is gone before the flush.
    active_ = window;
    std::weak_ptr<DocumentWindowImpl> weak = window;
    Post([weak](host::ApplicationEvents& e) {
        if (auto w = weak.lock())
            e.WindowActivate(w->Presentation(), w);
    });
}

// The counter only grows, so names run Presentation1, Presentation2 and so on, and are not reused
// after a close.
QString ApplicationImpl::NextUntitledName() { return QStringLiteral("Presentation%1").arg(++untitledCounter_); }

} // namespace pptx
