/*
 * Every member of every wrapper routes through Wrapper::Call, which asks the shared Faults whether
 * this call is the one to fail and only then forwards to the inner object. Members that return
 * host objects pass the result through Wrapped, so wrapping spreads to new objects as the code
 * under test reaches them, each new wrapper sharing the same Faults. Faults holds the call count,
 * the armed state and the name of the failed member, and any wrapper of one application can read
 * and change them. Application keeps one EventForwarder per subscriber and subscribes that
 * forwarder to the inner host, so event arguments arrive wrapped. Presentation and SlideShowWindow
 * answer Application() with the wrapper Wrap recorded in Faults, not with the inner host.
 */
#pragma once
// A decorator of the host interfaces that makes one chosen call into the host fail. It wraps an
// application and every object the application hands out (and what those hand out in turn), counts
// each call made through them while the counter is armed, and throws on the N-th call the error a
// real host failure throws (vb::VbError E_FAIL from "Interface.Member"), before the host sees it:
// the failing call changes nothing. Objects the host raises events with reach the subscribers
// wrapped as well, so that whatever an event handler calls is counted too. Objects handed back to
// the host (a selection, a sink) are unwrapped first.
//   auto faults = std::make_shared<faulty::Faults>();
//   auto app = faulty::Wrap(faults, realApp);   // hand `app` to the add-in
//   faults->Arm(0);  ... count the calls ...  faults->Disarm();
//   faults->Arm(n);  ... the n-th call fails ...
// Header-only: it needs the host interfaces and the error type only.
#include "platform/host/Application.h"
#include "platform/host/CommandBars.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace faulty {

// The counter every wrapper of one application shares.
class Faults {
public:
    // Counts from 0 again; the call numbered `failAt` fails (0: none fails).
    void Arm(int failAt)
    {
        // Resets the count and the failed member's name, so each Arm numbers calls from 1 again.
        // With failAt 0 no call ever matches, since the first counted call is 1.
        calls_ = 0;
        failAt_ = failAt;
        armed_ = true;
        failed_.clear();
    }
    // Stops counting but keeps calls_, so Calls() still reports the total of the run that was just
    // disarmed.
    void Disarm() { armed_ = false; }
    int Calls() const { return calls_; }
    // The member whose call failed ("" while none did).
    const QString& Failed() const { return failed_; }
    // The description of the error thrown at call `n`: tests look for it in traces and logs.
    static QString Description(int n) { return QStringLiteral("The host failed (fault at call %1).").arg(n); }

    // Does nothing while disarmed. Otherwise it counts and throws only when the count equals
    // failAt, so each Arm fails one call at most. With Arm(2), call 1 passes, call 2 throws, and
    // call 3 and later pass.
    void Enter(const char* member)
    {
        if (!armed_)
            return;
        ++calls_;
        if (calls_ != failAt_)
            return;
        // The member name is recorded before the throw so Failed() names it afterwards; it is also
        // the error's source.
        failed_ = QString::fromLatin1(member);
        throw vb::VbError(vb::err::Unspecified, failed_, Description(calls_));
    }

    // The decorated application (the one its presentations and shows answer with).
    std::weak_ptr<host::Application> application;

private:
    int calls_ = 0;
    int failAt_ = 0;
    bool armed_ = false;
    QString failed_;
};

// The base of every wrapper: the shared counter and the object it stands for.
template <class Interface>
class Wrapper : public Interface {
public:
    // The counter is shared with every other wrapper of the same application; `inner` is the host
    // object every call is forwarded to.
    Wrapper(std::shared_ptr<Faults> faults, std::shared_ptr<Interface> inner)
        : faults_(std::move(faults)), inner_(std::move(inner))
    {
    }
    // Gives Unwrap, and members that must not be counted, access to the host object without going
    // through Enter.
    const std::shared_ptr<Interface>& Inner() const { return inner_; }

protected:
    // Enter runs first, so when it throws, the inner object is never called and nothing changes.
    // The lambda's result is passed back as a value; for void members the result is void.
    template <class F>
    auto Call(const char* member, F&& call) const
    {
        faults_->Enter(member);
        return call(*inner_);
    }
    // A wrapper of the same counter around an object the inner one handed out (none for none).
    template <class W, class T>
    std::shared_ptr<W> Wrapped(std::shared_ptr<T> object) const
    {
        return object ? std::make_shared<W>(faults_, std::move(object)) : nullptr;
    }
    // Lets members build other wrappers on the same counter, or reach the recorded application.
    const std::shared_ptr<Faults>& FaultsOf() const { return faults_; }

private:
    std::shared_ptr<Faults> faults_;
    std::shared_ptr<Interface> inner_;
};

// The object behind a wrapper, or the object itself when it is none.
template <class Interface>
std::shared_ptr<Interface> Unwrap(const std::shared_ptr<Interface>& object)
{
    // Only a wrapper of exactly this interface is recognised, and only one layer is removed.
    // Objects from elsewhere and null are returned unchanged. Unwrapping makes no host call and is
    // never counted.
    if (const auto* w = dynamic_cast<const Wrapper<Interface>*>(object.get()))
        return w->Inner();
    return object;
}

// Declared ahead because the wrappers refer to one another in cycles, such as a shape's parent
// slide and a slide's shapes. Members that need a later class complete are defined out of class
// after that class.
class Application;
class Presentation;
class Slide;
class Shape;

// Each member counts as one call, named "Tags." plus the member name, which is what Failed()
// reports when it is the one that fails.
class Tags : public Wrapper<host::Tags> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("Tags.Count", [](auto& t) { return t.Count(); }); }
    QString Name(int i) const override { return Call("Tags.Name", [&](auto& t) { return t.Name(i); }); }
    QString Value(int i) const override { return Call("Tags.Value", [&](auto& t) { return t.Value(i); }); }
    QString Item(const QString& n) const override { return Call("Tags.Item", [&](auto& t) { return t.Item(n); }); }
    void Add(const QString& n, const QString& v) override { Call("Tags.Add", [&](auto& t) { t.Add(n, v); }); }
    void Delete(const QString& n) override { Call("Tags.Delete", [&](auto& t) { t.Delete(n); }); }
};

class TextRange : public Wrapper<host::TextRange> {
public:
    using Wrapper::Wrapper;
    QString Text() const override { return Call("TextRange.Text", [](auto& r) { return r.Text(); }); }
    // Setters are named after their property with a trailing "=", so a failing read and a failing
    // write of the same property are told apart in Failed().
    void SetText(const QString& t) override { Call("TextRange.Text=", [&](auto& r) { r.SetText(t); }); }
};

class TextFrame : public Wrapper<host::TextFrame> {
public:
    using Wrapper::Wrapper;
    // Getting the range is one counted call; wrapping the result adds none.
    std::shared_ptr<host::TextRange> TextRange() override
    {
        return Wrapped<faulty::TextRange>(Call("TextFrame.TextRange", [](auto& f) { return f.TextRange(); }));
    }
};

// Update and BreakLink are counted like the property calls, so a fault can stop a link update
// before the host starts it.
class LinkFormat : public Wrapper<host::LinkFormat> {
public:
    using Wrapper::Wrapper;
    QString SourceFullName() const override
    {
        return Call("LinkFormat.SourceFullName", [](auto& l) { return l.SourceFullName(); });
    }
    void SetSourceFullName(const QString& p) override
    {
        Call("LinkFormat.SourceFullName=", [&](auto& l) { l.SetSourceFullName(p); });
    }
    int AutoUpdate() const override { return Call("LinkFormat.AutoUpdate", [](auto& l) { return l.AutoUpdate(); }); }
    void SetAutoUpdate(int o) override { Call("LinkFormat.AutoUpdate=", [&](auto& l) { l.SetAutoUpdate(o); }); }
    void Update() override { Call("LinkFormat.Update", [](auto& l) { l.Update(); }); }
    void BreakLink() override { Call("LinkFormat.BreakLink", [](auto& l) { l.BreakLink(); }); }
};

// Reads and writes of each column property are counted apart, as "DataSheetColumn.Include" and
// "DataSheetColumn.Include=".
class DataSheetColumn : public Wrapper<host::DataSheetColumn> {
public:
    using Wrapper::Wrapper;
    bool Include() const override { return Call("DataSheetColumn.Include", [](auto& c) { return c.Include(); }); }
    void SetInclude(bool v) override { Call("DataSheetColumn.Include=", [&](auto& c) { c.SetInclude(v); }); }
    QString NumberFormat() const override
    {
        return Call("DataSheetColumn.NumberFormat", [](auto& c) { return c.NumberFormat(); });
    }
    void SetNumberFormat(const QString& f) override
    {
        Call("DataSheetColumn.NumberFormat=", [&](auto& c) { c.SetNumberFormat(f); });
    }
};

// Paste and ClearContents are single counted calls, however many cells they touch in the host.
class DataSheetRange : public Wrapper<host::DataSheetRange> {
public:
    using Wrapper::Wrapper;
    QVariant Value() const override { return Call("DataSheetRange.Value", [](auto& r) { return r.Value(); }); }
    void SetValue(const QVariant& v) override { Call("DataSheetRange.Value=", [&](auto& r) { r.SetValue(v); }); }
    void ClearContents() override { Call("DataSheetRange.ClearContents", [](auto& r) { r.ClearContents(); }); }
    void Paste(const QString& t) override { Call("DataSheetRange.Paste", [&](auto& r) { r.Paste(t); }); }
};

class DataSheet : public Wrapper<host::DataSheet> {
public:
    using Wrapper::Wrapper;
    // Both Cells overloads count under the same name "DataSheet.Cells", so Failed() does not tell
    // the whole sheet from one cell.
    std::shared_ptr<host::DataSheetRange> Cells() override
    {
        return Wrapped<DataSheetRange>(Call("DataSheet.Cells", [](auto& d) { return d.Cells(); }));
    }
    std::shared_ptr<host::DataSheetRange> Cells(int row, int column) override
    {
        return Wrapped<DataSheetRange>(Call("DataSheet.Cells", [&](auto& d) { return d.Cells(row, column); }));
    }
    std::shared_ptr<host::DataSheetColumn> Columns(int column) override
    {
        return Wrapped<DataSheetColumn>(Call("DataSheet.Columns", [&](auto& d) { return d.Columns(column); }));
    }
};

class GraphApplication : public Wrapper<host::GraphApplication> {
public:
    using Wrapper::Wrapper;
    // The sheet comes back wrapped, so every range and column reached from it is counted too.
    std::shared_ptr<host::DataSheet> DataSheet() override
    {
        return Wrapped<faulty::DataSheet>(Call("GraphApplication.DataSheet", [](auto& g) { return g.DataSheet(); }));
    }
    void Update() override { Call("GraphApplication.Update", [](auto& g) { g.Update(); }); }
    void Quit() override { Call("GraphApplication.Quit", [](auto& g) { g.Quit(); }); }
};

// Reaching a chart's data takes several counted calls: OLEFormat.Object, GraphChart.Application,
// GraphApplication.DataSheet, and then the DataSheet member itself.
class GraphChart : public Wrapper<host::GraphChart> {
public:
    using Wrapper::Wrapper;
    std::shared_ptr<host::GraphApplication> Application() override
    {
        return Wrapped<GraphApplication>(Call("GraphChart.Application", [](auto& g) { return g.Application(); }));
    }
};

class OLEFormat : public Wrapper<host::OLEFormat> {
public:
    using Wrapper::Wrapper;
    QString ProgID() const override { return Call("OLEFormat.ProgID", [](auto& o) { return o.ProgID(); }); }
    std::shared_ptr<host::GraphChart> Object() override
    {
        return Wrapped<GraphChart>(Call("OLEFormat.Object", [](auto& o) { return o.Object(); }));
    }
};

// Item is defined after Shape, because the shape it returns is wrapped as a faulty::Shape.
class GroupShapes : public Wrapper<host::GroupShapes> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("GroupShapes.Count", [](auto& g) { return g.Count(); }); }
    std::shared_ptr<host::Shape> Item(int i) override;
};

// Plain properties count one call each. Members returning parts of the shape count the getter and
// return a wrapped part whose own members are counted as well.
class Shape : public Wrapper<host::Shape> {
public:
    using Wrapper::Wrapper;
    QString Name() const override { return Call("Shape.Name", [](auto& s) { return s.Name(); }); }
    void SetName(const QString& n) override { Call("Shape.Name=", [&](auto& s) { s.SetName(n); }); }
    int Type() const override { return Call("Shape.Type", [](auto& s) { return s.Type(); }); }
    bool Visible() const override { return Call("Shape.Visible", [](auto& s) { return s.Visible(); }); }
    void SetVisible(bool v) override { Call("Shape.Visible=", [&](auto& s) { s.SetVisible(v); }); }
    int ZOrderPosition() const override { return Call("Shape.ZOrderPosition", [](auto& s) { return s.ZOrderPosition(); }); }
    void ZOrder(int c) override { Call("Shape.ZOrder", [&](auto& s) { s.ZOrder(c); }); }
    double Left() const override { return Call("Shape.Left", [](auto& s) { return s.Left(); }); }
    double Top() const override { return Call("Shape.Top", [](auto& s) { return s.Top(); }); }
    double Width() const override { return Call("Shape.Width", [](auto& s) { return s.Width(); }); }
    double Height() const override { return Call("Shape.Height", [](auto& s) { return s.Height(); }); }
    void SetLeft(double v) override { Call("Shape.Left=", [&](auto& s) { s.SetLeft(v); }); }
    void SetTop(double v) override { Call("Shape.Top=", [&](auto& s) { s.SetTop(v); }); }
    void SetWidth(double v) override { Call("Shape.Width=", [&](auto& s) { s.SetWidth(v); }); }
    void SetHeight(double v) override { Call("Shape.Height=", [&](auto& s) { s.SetHeight(v); }); }
    bool HasTextFrame() const override { return Call("Shape.HasTextFrame", [](auto& s) { return s.HasTextFrame(); }); }
    // A chain counts every step: shape->TextFrame()->TextRange()->Text() is three calls
    // (Shape.TextFrame, TextFrame.TextRange and TextRange.Text), so Arm(2) fails at
    // TextFrame.TextRange.
    std::shared_ptr<host::TextFrame> TextFrame() override
    {
        return Wrapped<faulty::TextFrame>(Call("Shape.TextFrame", [](auto& s) { return s.TextFrame(); }));
    }
    std::shared_ptr<host::LinkFormat> LinkFormat() override
    {
        return Wrapped<faulty::LinkFormat>(Call("Shape.LinkFormat", [](auto& s) { return s.LinkFormat(); }));
    }
    std::shared_ptr<host::OLEFormat> OLEFormat() override
    {
        return Wrapped<faulty::OLEFormat>(Call("Shape.OLEFormat", [](auto& s) { return s.OLEFormat(); }));
    }
    std::shared_ptr<host::Tags> Tags() override
    {
        return Wrapped<faulty::Tags>(Call("Shape.Tags", [](auto& s) { return s.Tags(); }));
    }
    // Defined after Slide, because the parent comes back wrapped as a faulty::Slide.
    std::shared_ptr<host::Slide> Parent() override;
    void Delete() override { Call("Shape.Delete", [](auto& s) { s.Delete(); }); }
    std::shared_ptr<host::GroupShapes> GroupItems() override
    {
        return Wrapped<faulty::GroupShapes>(Call("Shape.GroupItems", [](auto& s) { return s.GroupItems(); }));
    }
    bool IsChild() const override { return Call("Shape.IsChild", [](auto& s) { return s.IsChild(); }); }
    // The group comes back as a shape on the same counter, so climbing from a member to its group
    // is counted as well.
    std::shared_ptr<host::Shape> ParentGroup() override
    {
        return Wrapped<Shape>(Call("Shape.ParentGroup", [](auto& s) { return s.ParentGroup(); }));
    }
};

// Group members come back as wrapped shapes on the same counter, so walking into a group is
// counted like walking a slide's shapes.
inline std::shared_ptr<host::Shape> GroupShapes::Item(int i)
{
    return Wrapped<Shape>(Call("GroupShapes.Item", [&](auto& g) { return g.Item(i); }));
}

// When an Add call is the one that fails, Enter throws before the host adds anything, so the slide
// keeps its shapes unchanged.
class Shapes : public Wrapper<host::Shapes> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("Shapes.Count", [](auto& s) { return s.Count(); }); }
    std::shared_ptr<host::Shape> Item(int i) override
    {
        return Wrapped<Shape>(Call("Shapes.Item", [&](auto& s) { return s.Item(i); }));
    }
    std::shared_ptr<host::Shape> AddPicture(const QString& file, bool link, bool save, double left, double top,
                                            double width, double height) override
    {
        return Wrapped<Shape>(
            Call("Shapes.AddPicture", [&](auto& s) { return s.AddPicture(file, link, save, left, top, width, height); }));
    }
    std::shared_ptr<host::Shape> AddTextbox(int orientation, double left, double top, double width, double height) override
    {
        return Wrapped<Shape>(
            Call("Shapes.AddTextbox", [&](auto& s) { return s.AddTextbox(orientation, left, top, width, height); }));
    }
    std::shared_ptr<host::Shape> AddOLEObject(double left, double top, double width, double height,
                                              const QString& className) override
    {
        return Wrapped<Shape>(
            Call("Shapes.AddOLEObject", [&](auto& s) { return s.AddOLEObject(left, top, width, height, className); }));
    }
};

// Each transition property is counted as one call, with reads and writes under separate names.
class SlideShowTransition : public Wrapper<host::SlideShowTransition> {
public:
    using Wrapper::Wrapper;
    bool Hidden() const override { return Call("SlideShowTransition.Hidden", [](auto& t) { return t.Hidden(); }); }
    void SetHidden(bool v) override { Call("SlideShowTransition.Hidden=", [&](auto& t) { t.SetHidden(v); }); }
    bool AdvanceOnClick() const override
    {
        return Call("SlideShowTransition.AdvanceOnClick", [](auto& t) { return t.AdvanceOnClick(); });
    }
    void SetAdvanceOnClick(bool v) override
    {
        Call("SlideShowTransition.AdvanceOnClick=", [&](auto& t) { t.SetAdvanceOnClick(v); });
    }
    bool AdvanceOnTime() const override
    {
        return Call("SlideShowTransition.AdvanceOnTime", [](auto& t) { return t.AdvanceOnTime(); });
    }
    void SetAdvanceOnTime(bool v) override
    {
        Call("SlideShowTransition.AdvanceOnTime=", [&](auto& t) { t.SetAdvanceOnTime(v); });
    }
    double AdvanceTime() const override
    {
        return Call("SlideShowTransition.AdvanceTime", [](auto& t) { return t.AdvanceTime(); });
    }
    void SetAdvanceTime(double v) override
    {
        Call("SlideShowTransition.AdvanceTime=", [&](auto& t) { t.SetAdvanceTime(v); });
    }
};

// Everything a slide hands out, including a duplicate of itself, comes back wrapped on the same
// counter.
class Slide : public Wrapper<host::Slide> {
public:
    using Wrapper::Wrapper;
    int SlideIndex() const override { return Call("Slide.SlideIndex", [](auto& s) { return s.SlideIndex(); }); }
    std::shared_ptr<host::Shapes> Shapes() override
    {
        return Wrapped<faulty::Shapes>(Call("Slide.Shapes", [](auto& s) { return s.Shapes(); }));
    }
    std::shared_ptr<host::Tags> Tags() override
    {
        return Wrapped<faulty::Tags>(Call("Slide.Tags", [](auto& s) { return s.Tags(); }));
    }
    std::shared_ptr<host::SlideShowTransition> SlideShowTransition() override
    {
        return Wrapped<faulty::SlideShowTransition>(
            Call("Slide.SlideShowTransition", [](auto& s) { return s.SlideShowTransition(); }));
    }
    std::shared_ptr<host::Slide> Duplicate() override
    {
        return Wrapped<Slide>(Call("Slide.Duplicate", [](auto& s) { return s.Duplicate(); }));
    }
    void Delete() override { Call("Slide.Delete", [](auto& s) { s.Delete(); }); }
    std::shared_ptr<host::Presentation> Parent() override;
};

// Defined here, once Slide is complete, so the parent slide can be wrapped.
inline std::shared_ptr<host::Slide> Shape::Parent()
{
    return Wrapped<Slide>(Call("Shape.Parent", [](auto& s) { return s.Parent(); }));
}

// Slides added through this collection come back wrapped and are counted from then on.
class Slides : public Wrapper<host::Slides> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("Slides.Count", [](auto& s) { return s.Count(); }); }
    std::shared_ptr<host::Slide> Item(int i) override
    {
        return Wrapped<Slide>(Call("Slides.Item", [&](auto& s) { return s.Item(i); }));
    }
    std::shared_ptr<host::Slide> Add(int i, int layout) override
    {
        return Wrapped<Slide>(Call("Slides.Add", [&](auto& s) { return s.Add(i, layout); }));
    }
};

// Each call on the view is counted, including navigation such as GotoSlide, Next and Exit.
class SlideShowView : public Wrapper<host::SlideShowView> {
public:
    using Wrapper::Wrapper;
    int CurrentShowPosition() const override
    {
        return Call("SlideShowView.CurrentShowPosition", [](auto& v) { return v.CurrentShowPosition(); });
    }
    std::shared_ptr<host::Slide> Slide() override
    {
        return Wrapped<faulty::Slide>(Call("SlideShowView.Slide", [](auto& v) { return v.Slide(); }));
    }
    void GotoSlide(int i) override { Call("SlideShowView.GotoSlide", [&](auto& v) { v.GotoSlide(i); }); }
    void Next() override { Call("SlideShowView.Next", [](auto& v) { v.Next(); }); }
    void Exit() override { Call("SlideShowView.Exit", [](auto& v) { v.Exit(); }); }
    int PointerType() const override { return Call("SlideShowView.PointerType", [](auto& v) { return v.PointerType(); }); }
    void SetPointerType(int t) override { Call("SlideShowView.PointerType=", [&](auto& v) { v.SetPointerType(t); }); }
    int State() const override { return Call("SlideShowView.State", [](auto& v) { return v.State(); }); }
    void SetState(int s) override { Call("SlideShowView.State=", [&](auto& v) { v.SetState(s); }); }
};

class SlideShowWindow : public Wrapper<host::SlideShowWindow> {
public:
    using Wrapper::Wrapper;
    std::shared_ptr<host::SlideShowView> View() override
    {
        return Wrapped<SlideShowView>(Call("SlideShowWindow.View", [](auto& w) { return w.View(); }));
    }
    std::shared_ptr<host::Presentation> Presentation() override;
    // Counted as a call, but the inner object is not asked. The answer is the decorated
    // application recorded by Wrap, so code that goes from a show back to its application stays
    // inside the wrappers.
    std::shared_ptr<host::Application> Application() override
    {
        Call("SlideShowWindow.Application", [](auto&) {});
        return FaultsOf()->application.lock();
    }
};

class SlideShowSettings : public Wrapper<host::SlideShowSettings> {
public:
    using Wrapper::Wrapper;
    // The window of a started show comes back wrapped, so what a running show is asked is counted
    // too.
    std::shared_ptr<host::SlideShowWindow> Run() override
    {
        return Wrapped<SlideShowWindow>(Call("SlideShowSettings.Run", [](auto& s) { return s.Run(); }));
    }
    std::shared_ptr<host::SlideShowWindow> RunFromSlide(int i) override
    {
        return Wrapped<SlideShowWindow>(Call("SlideShowSettings.RunFromSlide", [&](auto& s) { return s.RunFromSlide(i); }));
    }
    int AdvanceMode() const override { return Call("SlideShowSettings.AdvanceMode", [](auto& s) { return s.AdvanceMode(); }); }
    void SetAdvanceMode(int m) override { Call("SlideShowSettings.AdvanceMode=", [&](auto& s) { s.SetAdvanceMode(m); }); }
    int ShowType() const override { return Call("SlideShowSettings.ShowType", [](auto& s) { return s.ShowType(); }); }
    void SetShowType(int t) override { Call("SlideShowSettings.ShowType=", [&](auto& s) { s.SetShowType(t); }); }
    bool LoopUntilStopped() const override
    {
        return Call("SlideShowSettings.LoopUntilStopped", [](auto& s) { return s.LoopUntilStopped(); });
    }
    void SetLoopUntilStopped(bool v) override
    {
        Call("SlideShowSettings.LoopUntilStopped=", [&](auto& s) { s.SetLoopUntilStopped(v); });
    }
};

// Every member but EndTemporaryChanges goes through Call.
class Presentation : public Wrapper<host::Presentation> {
public:
    using Wrapper::Wrapper;
    QString FullName() const override { return Call("Presentation.FullName", [](auto& p) { return p.FullName(); }); }
    QString Name() const override { return Call("Presentation.Name", [](auto& p) { return p.Name(); }); }
    QString Path() const override { return Call("Presentation.Path", [](auto& p) { return p.Path(); }); }
    bool Saved() const override { return Call("Presentation.Saved", [](auto& p) { return p.Saved(); }); }
    void SetSaved(bool v) override { Call("Presentation.Saved=", [&](auto& p) { p.SetSaved(v); }); }
    void Save() override { Call("Presentation.Save", [](auto& p) { p.Save(); }); }
    void SaveAs(const QString& f) override { Call("Presentation.SaveAs", [&](auto& p) { p.SaveAs(f); }); }
    void SaveCopyAs(const QString& f, int format, int embed) override
    {
        Call("Presentation.SaveCopyAs", [&](auto& p) { p.SaveCopyAs(f, format, embed); });
    }
    // Counted and able to fail like any other call, unlike EndTemporaryChanges below.
    void BeginTemporaryChanges() override
    {
        Call("Presentation.BeginTemporaryChanges", [](auto& p) { p.BeginTemporaryChanges(); });
    }
    // Not made to fail: it runs from a destructor (host::TemporaryChanges), and the host's own takes
    // back what it can without failing.
    void EndTemporaryChanges() override { Inner()->EndTemporaryChanges(); }
    void Close() override { Call("Presentation.Close", [](auto& p) { p.Close(); }); }
    void UpdateLinks() override { Call("Presentation.UpdateLinks", [](auto& p) { p.UpdateLinks(); }); }
    std::shared_ptr<host::Slides> Slides() override
    {
        return Wrapped<faulty::Slides>(Call("Presentation.Slides", [](auto& p) { return p.Slides(); }));
    }
    std::shared_ptr<host::Tags> Tags() override
    {
        return Wrapped<faulty::Tags>(Call("Presentation.Tags", [](auto& p) { return p.Tags(); }));
    }
    std::shared_ptr<host::SlideShowSettings> SlideShowSettings() override
    {
        return Wrapped<faulty::SlideShowSettings>(
            Call("Presentation.SlideShowSettings", [](auto& p) { return p.SlideShowSettings(); }));
    }
    std::shared_ptr<host::SlideShowWindow> SlideShowWindow() override
    {
        return Wrapped<faulty::SlideShowWindow>(
            Call("Presentation.SlideShowWindow", [](auto& p) { return p.SlideShowWindow(); }));
    }
    // As with SlideShowWindow, only the call is counted; the result is the recorded decorated
    // application, never the inner one.
    std::shared_ptr<host::Application> Application() override
    {
        Call("Presentation.Application", [](auto&) {});
        return FaultsOf()->application.lock();
    }
};

// Defined after Presentation, so the parent comes back wrapped.
inline std::shared_ptr<host::Presentation> Slide::Parent()
{
    return Wrapped<Presentation>(Call("Slide.Parent", [](auto& s) { return s.Parent(); }));
}

// Defined here, once Presentation is complete, so a show's presentation comes back wrapped.
inline std::shared_ptr<host::Presentation> SlideShowWindow::Presentation()
{
    return Wrapped<faulty::Presentation>(Call("SlideShowWindow.Presentation", [](auto& w) { return w.Presentation(); }));
}

// Presentations from Item, Add and Open come back wrapped, so all later work on them is counted.
class Presentations : public Wrapper<host::Presentations> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("Presentations.Count", [](auto& p) { return p.Count(); }); }
    std::shared_ptr<host::Presentation> Item(int i) override
    {
        return Wrapped<Presentation>(Call("Presentations.Item", [&](auto& p) { return p.Item(i); }));
    }
    std::shared_ptr<host::Presentation> Add(bool withWindow) override
    {
        return Wrapped<Presentation>(Call("Presentations.Add", [&](auto& p) { return p.Add(withWindow); }));
    }
    std::shared_ptr<host::Presentation> Open(const QString& file, bool readOnly, bool untitled, bool withWindow) override
    {
        return Wrapped<Presentation>(
            Call("Presentations.Open", [&](auto& p) { return p.Open(file, readOnly, untitled, withWindow); }));
    }
};

// Shapes in a selection come back wrapped like those reached from a slide.
class ShapeRange : public Wrapper<host::ShapeRange> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("ShapeRange.Count", [](auto& r) { return r.Count(); }); }
    std::shared_ptr<host::Shape> Item(int i) override
    {
        return Wrapped<Shape>(Call("ShapeRange.Item", [&](auto& r) { return r.Item(i); }));
    }
};

class SlideRange : public Wrapper<host::SlideRange> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("SlideRange.Count", [](auto& r) { return r.Count(); }); }
    std::shared_ptr<host::Slide> Item(int i) override
    {
        return Wrapped<Slide>(Call("SlideRange.Item", [&](auto& r) { return r.Item(i); }));
    }
    int SlideIndex() const override { return Call("SlideRange.SlideIndex", [](auto& r) { return r.SlideIndex(); }); }
};

// Both ranges come back wrapped, so a walk through the selection is counted like a walk through
// the slides.
class Selection : public Wrapper<host::Selection> {
public:
    using Wrapper::Wrapper;
    int Type() const override { return Call("Selection.Type", [](auto& s) { return s.Type(); }); }
    std::shared_ptr<host::ShapeRange> ShapeRange() override
    {
        return Wrapped<faulty::ShapeRange>(Call("Selection.ShapeRange", [](auto& s) { return s.ShapeRange(); }));
    }
    std::shared_ptr<host::SlideRange> SlideRange() override
    {
        return Wrapped<faulty::SlideRange>(Call("Selection.SlideRange", [](auto& s) { return s.SlideRange(); }));
    }
};

class Pane : public Wrapper<host::Pane> {
public:
    using Wrapper::Wrapper;
    int ViewType() const override { return Call("Pane.ViewType", [](auto& p) { return p.ViewType(); }); }
};

// The view's slide comes back wrapped on the same counter.
class View : public Wrapper<host::View> {
public:
    using Wrapper::Wrapper;
    std::shared_ptr<host::Slide> Slide() override
    {
        return Wrapped<faulty::Slide>(Call("View.Slide", [](auto& v) { return v.Slide(); }));
    }
    void GotoSlide(int i) override { Call("View.GotoSlide", [&](auto& v) { v.GotoSlide(i); }); }
};

// Objects passed back to the host here are unwrapped before the host sees them.
class DocumentWindow : public Wrapper<host::DocumentWindow> {
public:
    using Wrapper::Wrapper;
    std::shared_ptr<host::Presentation> Presentation() override
    {
        return Wrapped<faulty::Presentation>(Call("DocumentWindow.Presentation", [](auto& w) { return w.Presentation(); }));
    }
    std::shared_ptr<host::Selection> Selection() override
    {
        return Wrapped<faulty::Selection>(Call("DocumentWindow.Selection", [](auto& w) { return w.Selection(); }));
    }
    std::shared_ptr<host::Pane> ActivePane() override
    {
        return Wrapped<Pane>(Call("DocumentWindow.ActivePane", [](auto& w) { return w.ActivePane(); }));
    }
    std::shared_ptr<host::View> View() override
    {
        return Wrapped<faulty::View>(Call("DocumentWindow.View", [](auto& w) { return w.View(); }));
    }
    void Activate() override { Call("DocumentWindow.Activate", [](auto& w) { w.Activate(); }); }
    void SetViewType(int t) override { Call("DocumentWindow.ViewType=", [&](auto& w) { w.SetViewType(t); }); }
    // The shapes are unwrapped before Enter; unwrapping makes no call and is not counted. If the
    // call fails, the host is never given the list.
    void SelectShapes(const std::vector<std::shared_ptr<host::Shape>>& shapes) override
    {
        std::vector<std::shared_ptr<host::Shape>> inner;
        for (const auto& s : shapes)
            inner.push_back(Unwrap(s));
        Call("DocumentWindow.SelectShapes", [&](auto& w) { w.SelectShapes(inner); });
    }
    // Unwrap runs inside the lambda, so it happens only after Enter has let the call through.
    void SelectText(const std::shared_ptr<host::Shape>& shape) override
    {
        Call("DocumentWindow.SelectText", [&](auto& w) { w.SelectText(Unwrap(shape)); });
    }
    void SelectSlides(const std::vector<std::shared_ptr<host::Slide>>& slides) override
    {
        std::vector<std::shared_ptr<host::Slide>> inner;
        for (const auto& s : slides)
            inner.push_back(Unwrap(s));
        Call("DocumentWindow.SelectSlides", [&](auto& w) { w.SelectSlides(inner); });
    }
    void ClearSelection() override { Call("DocumentWindow.ClearSelection", [](auto& w) { w.ClearSelection(); }); }
};

// Each window from Item comes back wrapped, so whatever is reached through it is counted.
class DocumentWindows : public Wrapper<host::DocumentWindows> {
public:
    using Wrapper::Wrapper;
    int Count() const override { return Call("DocumentWindows.Count", [](auto& w) { return w.Count(); }); }
    std::shared_ptr<host::DocumentWindow> Item(int i) override
    {
        return Wrapped<DocumentWindow>(Call("DocumentWindows.Item", [&](auto& w) { return w.Item(i); }));
    }
};

// Hands the host's events on to one subscriber with every object wrapped. Delivering an event is
// the host calling out, so it is not counted.
class EventForwarder : public host::ApplicationEvents {
public:
    // The sink is held weakly, so the forwarder does not keep its subscriber alive; once the
    // subscriber is gone, its events are dropped.
    EventForwarder(std::shared_ptr<Faults> faults, std::weak_ptr<host::ApplicationEvents> sink)
        : faults_(std::move(faults)), sink_(std::move(sink))
    {
    }
    // Application looks forwarders up by this when it subscribes or unsubscribes a sink.
    const std::weak_ptr<host::ApplicationEvents>& Sink() const { return sink_; }

    using Pres = std::shared_ptr<host::Presentation>;
    using Show = std::shared_ptr<host::SlideShowWindow>;
    // Each event is passed on with its argument in a new wrapper on the same counter; building the
    // wrapper makes no counted call.
    void NewPresentation(const Pres& p) override { Forward(&host::ApplicationEvents::NewPresentation, W(p)); }
    void PresentationOpen(const Pres& p) override { Forward(&host::ApplicationEvents::PresentationOpen, W(p)); }
    void PresentationClose(const Pres& p) override { Forward(&host::ApplicationEvents::PresentationClose, W(p)); }
    void PresentationSave(const Pres& p) override { Forward(&host::ApplicationEvents::PresentationSave, W(p)); }
    void PresentationPrint(const Pres& p) override { Forward(&host::ApplicationEvents::PresentationPrint, W(p)); }
    void SlideShowBegin(const Show& w) override { Forward(&host::ApplicationEvents::SlideShowBegin, W(w)); }
    void SlideShowNextSlide(const Show& w) override { Forward(&host::ApplicationEvents::SlideShowNextSlide, W(w)); }
    void SlideShowEnd(const Pres& p) override { Forward(&host::ApplicationEvents::SlideShowEnd, W(p)); }
    // Has two arguments, so it is passed on directly rather than through Forward, with both
    // wrapped.
    void WindowActivate(const Pres& p, const std::shared_ptr<host::DocumentWindow>& w) override
    {
        if (auto sink = sink_.lock())
            sink->WindowActivate(W(p), W(w));
    }
    void WindowSelectionChange(const std::shared_ptr<host::Selection>& s) override
    {
        Forward(&host::ApplicationEvents::WindowSelectionChange, W(s));
    }

private:
    // Locks the sink once per event and calls the given member on it; a sink that is gone receives
    // nothing.
    template <class Member, class Arg>
    void Forward(Member member, const Arg& arg)
    {
        if (auto sink = sink_.lock())
            ((*sink).*member)(arg);
    }
    // W is the wrapper type to build, and the result is returned as the interface pointer T; null
    // stays null.
    template <class W, class T>
    std::shared_ptr<T> Make(const std::shared_ptr<T>& object) const
    {
        return object ? std::make_shared<W>(faults_, object) : nullptr;
    }
    // Overloads picked by the argument's type choose the matching wrapper for each event argument.
    Pres W(const Pres& p) const { return Make<Presentation>(p); }
    Show W(const Show& w) const { return Make<SlideShowWindow>(w); }
    std::shared_ptr<host::DocumentWindow> W(const std::shared_ptr<host::DocumentWindow>& w) const
    {
        return Make<DocumentWindow>(w);
    }
    std::shared_ptr<host::Selection> W(const std::shared_ptr<host::Selection>& s) const { return Make<Selection>(s); }

    std::shared_ptr<Faults> faults_;
    std::weak_ptr<host::ApplicationEvents> sink_;
};

class Application : public Wrapper<host::Application> {
public:
    using Wrapper::Wrapper;
    // Unsubscribes every forwarder from the host directly, not through Call, so destroying the
    // wrapper never counts or throws. After that, the host no longer calls forwarders that
    // belonged to this wrapper.
    ~Application() override
    {
        for (const auto& forwarder : forwarders_)
            Inner()->Unsubscribe(forwarder);
    }
    QString Version() const override { return Call("Application.Version", [](auto& a) { return a.Version(); }); }
    std::shared_ptr<host::Presentations> Presentations() override
    {
        return Wrapped<faulty::Presentations>(Call("Application.Presentations", [](auto& a) { return a.Presentations(); }));
    }
    std::shared_ptr<host::Presentation> ActivePresentation() override
    {
        return Wrapped<Presentation>(Call("Application.ActivePresentation", [](auto& a) { return a.ActivePresentation(); }));
    }
    std::shared_ptr<host::DocumentWindow> ActiveWindow() override
    {
        return Wrapped<DocumentWindow>(Call("Application.ActiveWindow", [](auto& a) { return a.ActiveWindow(); }));
    }
    std::shared_ptr<host::DocumentWindows> Windows() override
    {
        return Wrapped<DocumentWindows>(Call("Application.Windows", [](auto& a) { return a.Windows(); }));
    }
    int DisplayAlerts() const override { return Call("Application.DisplayAlerts", [](auto& a) { return a.DisplayAlerts(); }); }
    void SetDisplayAlerts(int v) override { Call("Application.DisplayAlerts=", [&](auto& a) { a.SetDisplayAlerts(v); }); }
    // The command bars are the host's own tree (no interface): the call is counted, the tree is the host's.
    host::CommandBars& CommandBars() override
    {
        // Call returns its result by value, so the lambda returns a pointer, which is dereferenced
        // here. This hands back the host's own command bars, not a copy.
        return *Call("Application.CommandBars", [](auto& a) { return &a.CommandBars(); });
    }
    void Subscribe(const std::shared_ptr<host::ApplicationEvents>& sink) override
    {
        // Counted first, so when this call fails no forwarder is created and the sink stays
        // unsubscribed.
        Call("Application.Subscribe", [](auto&) {});
        // A null sink, or one that already has a forwarder, is ignored, so each sink has one
        // forwarder and gets each event once.
        if (!sink || Forwarder(sink) != forwarders_.end())
            return;
        auto forwarder = std::make_shared<EventForwarder>(FaultsOf(), sink);
        // The forwarder is subscribed to the host before it is recorded, so it is recorded only
        // after the host has accepted it.
        Inner()->Subscribe(forwarder);
        forwarders_.push_back(std::move(forwarder));
    }
    void Unsubscribe(const std::shared_ptr<host::ApplicationEvents>& sink) override
    {
        // Counted even for a sink that was never subscribed; such a sink then changes nothing.
        Call("Application.Unsubscribe", [](auto&) {});
        const auto it = Forwarder(sink);
        if (it == forwarders_.end())
            return;
        Inner()->Unsubscribe(*it);
        forwarders_.erase(it);
    }
    void DoEvents() override { Call("Application.DoEvents", [](auto& a) { a.DoEvents(); }); }
    void PrintOut(const std::shared_ptr<host::Presentation>& pres) override
    {
        // The presentation is unwrapped only after Enter has let the call through, so the host is
        // given its own object.
        Call("Application.PrintOut", [&](auto& a) { a.PrintOut(Unwrap(pres)); });
    }
    void Quit() override { Call("Application.Quit", [](auto& a) { a.Quit(); }); }

private:
    // Finds a forwarder by comparing its live sink with `sink`. A forwarder whose sink is gone
    // locks to null and matches nothing but a null sink.
    std::vector<std::shared_ptr<EventForwarder>>::iterator Forwarder(const std::shared_ptr<host::ApplicationEvents>& sink)
    {
        return std::find_if(forwarders_.begin(), forwarders_.end(),
                            [&](const auto& f) { return f->Sink().lock() == sink; });
    }
    // Owns the forwarders; the host also holds them while they stay subscribed.
    std::vector<std::shared_ptr<EventForwarder>> forwarders_;
};

// The decorated application over `inner`, counting into `faults`.
inline std::shared_ptr<Application> Wrap(const std::shared_ptr<Faults>& faults, std::shared_ptr<host::Application> inner)
{
    // Records the new wrapper in the counter so Application() on presentations and windows answers
    // with it. The record is weak, so the caller must keep the returned pointer for those answers
    // to stay non-null.
    auto app = std::make_shared<Application>(faults, std::move(inner));
    faults->application = app;
    return app;
}

} // namespace faulty
