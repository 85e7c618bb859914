/*
 * Implements the presentation object on top of its package. Opening checks the file, leases it,
 * loads the package and then binds. Binding finds the presentation part, checks each slide named
 * in its slide id list, and reads the show settings. PresentationImpl holds the package, the main
 * part's name, the slide objects in slide id list order, and one ChartData per chart part. Adding
 * and removing slides edits that list, its section extensions and the relationships together. The
 * Slides, SlideShowSettings and SlideShowWindow objects hold weak pointers and check on each call
 * that the presentation is still there. Bind must run after construction before the object is
 * used.
 */
#include "platform/pptx/Chart.h"
#include "platform/pptx/FileWrite.h"
#include "platform/pptx/Model.h"
#include "platform/pptx/SaveFormat.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sys/stat.h>

namespace pptx {

namespace {
// A new slide's markup: a shape tree holding only the group's own properties, and a colour map
// taken from the master.
const char* kSlideXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree><p:nvGrpSpPr>"
    "<p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>"
    "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";

const char* kPresPropsType = "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml";
// A presentation properties part with no children. SetShowSettings adds showPr to it when it is
// first needed.
const char* kPresPropsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<p:presentationPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";

// xsd:boolean values.
bool IsTrueValue(const char* v) { return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0; }
// Any other value, including the empty text of a missing attribute, is neither true nor false.
// Bind then leaves the advance mode as it was.
bool IsFalseValue(const char* v) { return std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0; }

// The show types and the element of the show properties that stands for each.
const char* ShowTypeElement(int type)
{
    // Every type other than kiosk and window maps to "present".
    return type == host::ppShowTypeKiosk ? "kiosk" : type == host::ppShowTypeWindow ? "browse" : "present";
}
} // namespace

namespace {
// A single list for all presentations. Every observer hears every closing serial, and observers
// are never removed.
std::vector<std::function<void(std::uint64_t)>>& ClosedObservers()
{
    static std::vector<std::function<void(std::uint64_t)>> observers;
    return observers;
}
} // namespace

PresentationImpl::PresentationImpl(std::weak_ptr<ApplicationImpl> app, std::unique_ptr<Package> pkg, QString fullName,
                                   bool untitled, bool readOnly)
    : app_(std::move(app)), pkg_(std::move(pkg)), fullName_(std::move(fullName)), untitled_(untitled), readOnly_(readOnly)
{
    // The counter is atomic and incremented before use, so serials start at 1 and no two
    // presentations share one.
    static std::atomic<std::uint64_t> next{0};
    serial_ = ++next;
}

PresentationImpl::~PresentationImpl()
{
    for (auto& s : slides_)
        s->MarkDeleted();
    RaiseClosed();
}

void PresentationImpl::OnClosed(std::function<void(std::uint64_t)> observer)
{
    ClosedObservers().push_back(std::move(observer));
}

void PresentationImpl::RaiseClosed() const
{
    for (const auto& observer : ClosedObservers())
        observer(serial_);
}

// The package root's officeDocument relationship names the main part; with several, the loop keeps
// the last. Then each sldId's r:id must resolve through the main part's relationships to a part
// whose root is a slide with a shape tree. Any failure raises a HostError that Open rewords.
void PresentationImpl::Bind()
{
    for (const QString& part : pkg_->RelatedParts(QString(), QLatin1String(reltype::OfficeDocument)))
        main_ = part;
    pugi::xml_node pres = Root(pkg_->Xml(main_));
    if (!Is(pres, "presentation"))
        HostError(QStringLiteral("Presentations.Open"), QStringLiteral("the presentation part holds no presentation"));
    // Tags parts must be tag lists with named tags; each is read into the compact index its tags
    // are read from, not kept as a document.
    for (const QString& part : pkg_->PartNames()) {
        if (pkg_->ContentType(part) != QLatin1String(ctype::Tags))
            continue;
        const QString problem = ReadTagsPart(*pkg_, part);
        if (!problem.isEmpty())
            HostError(QStringLiteral("Presentations.Open"), problem);
    }
    if (pugi::xml_node list = Child(pres, "sldIdLst"))
        for (pugi::xml_node id : Children(list, "sldId")) {
            const QString part = pkg_->RelPart(main_, Str(RelAttr(id, "id").value()));
            if (part.isEmpty())
                HostError(QStringLiteral("Presentations.Open"),
                          QStringLiteral("slide %1 has no slide part").arg(AttrStr(id, "id")));
            if (!Is(Root(pkg_->Xml(part)), "sld"))
                HostError(QStringLiteral("Presentations.Open"), QStringLiteral("the part %1 holds no slide").arg(part));
            if (!Child(Child(Root(pkg_->Xml(part)), "cSld"), "spTree"))
                HostError(QStringLiteral("Presentations.Open"), QStringLiteral("the slide %1 has no shape tree").arg(part));
            slides_.push_back(std::make_shared<SlideImpl>(weak_from_this(), part));
            // The sldId element is remembered, so inserting a duplicate or removing the slide
            // finds it without searching the list.
            slides_.back()->entry_ = id;
        }
    pkg_->DropKept(); // parts kept for binding that it did not read
    // Show settings from the presentation properties.
    for (const QString& props : pkg_->RelatedParts(main_, QLatin1String(reltype::PresProps))) {
        pugi::xml_node showPr = Child(Root(pkg_->Xml(props)), "showPr");
        if (!showPr)
            continue;
        // Only an explicit false sets manual advance, while loop is read as false whenever the
        // attribute is not true. When several properties parts are related, the last one read sets
        // the values.
        if (IsFalseValue(showPr.attribute("useTimings").value()))
            advanceMode = host::ppSlideShowManualAdvance;
        loop = IsTrueValue(showPr.attribute("loop").value());
        if (Child(showPr, "kiosk"))
            showType = host::ppShowTypeKiosk;
        else if (Child(showPr, "browse"))
            showType = host::ppShowTypeWindow;
    }
}

void PresentationImpl::SetShowSettings(int mode, int type, bool loops)
{
    CheckOpen();
    // Both ranges are checked before anything is written, so an invalid argument leaves the part
    // and the fields unchanged.
    if (mode < host::ppSlideShowManualAdvance || mode > host::ppSlideShowRehearseNewTimings)
        HostError(QStringLiteral("SlideShowSettings.AdvanceMode"), QStringLiteral("%1 is no advance mode.").arg(mode),
                  vb::err::InvalidProcedureCall);
    if (type < host::ppShowTypeSpeaker || type > host::ppShowTypeKiosk)
        HostError(QStringLiteral("SlideShowSettings.ShowType"), QStringLiteral("%1 is no show type.").arg(type),
                  vb::err::InvalidProcedureCall);
    // Nothing changes, so no properties part is created and nothing is touched.
    if (mode == advanceMode && type == showType && loops == loop)
        return;
    QString part = pkg_->RelatedParts(main_, QLatin1String(reltype::PresProps)).value(0);
    if (part.isEmpty()) {
        // The plain name is used unless that part already exists without being related, in which
        // case a numbered unique name is taken.
        part = pkg_->Has(QStringLiteral("ppt/presProps.xml")) ? pkg_->UniqueName(QStringLiteral("ppt/presProps%1.xml"))
                                                              : QStringLiteral("ppt/presProps.xml");
        pkg_->Write(part, QByteArray(kPresPropsXml), QLatin1String(kPresPropsType));
        pkg_->Relate(main_, QLatin1String(reltype::PresProps), part);
    }
    pugi::xml_node root = Root(pkg_->Xml(part));
    // New elements take the prefix the writer of the part gave its root.
    const std::string name = root.name();
    // New elements get the root's prefix: a root named "p:presentationPr" gives "p:", and an
    // unprefixed root gives none.
    const std::string prefix = name.find(':') == std::string::npos ? std::string() : name.substr(0, name.find(':') + 1);
    pugi::xml_node showPr = Ensure(root, (prefix + "showPr").c_str());
    auto setFlag = [&](const char* attribute, bool on, const char* value) {
        // The attribute is removed before it is set, so it never appears twice, and an off flag
        // leaves no attribute at all.
        showPr.remove_attribute(attribute);
        if (on)
            showPr.append_attribute(attribute).set_value(value);
    };
    setFlag("loop", loops, "1");
    // useTimings is written, as "0", only for manual advance. Its absence means the slides' own
    // timings are used.
    setFlag("useTimings", mode == host::ppSlideShowManualAdvance, "0");
    // Compared with the old showType, which is updated only at the end. Every present, browse and
    // kiosk child goes before the new one is inserted.
    if (type != showType) {
        for (const char* kind : {"present", "browse", "kiosk"})
            while (pugi::xml_node old = Child(showPr, kind))
                showPr.remove_child(old);
        InsertChild(showPr, (prefix + ShowTypeElement(type)).c_str());
    }
    pkg_->Touch(part);
    // The fields change only after the part is written, so a throw above leaves them matching the
    // part.
    advanceMode = mode;
    showType = type;
    loop = loops;
    Changed();
}

void PresentationImpl::CheckOpen() const
{
    if (closed_)
        HostError(QStringLiteral("Presentation"), QStringLiteral("The presentation has been closed."));
}

QString PresentationImpl::FullName() const
{
    CheckOpen();
    return fullName_;
}

QString PresentationImpl::Name() const
{
    CheckOpen();
    // An untitled presentation's full name is its bare name, with no path.
    return untitled_ ? fullName_ : QFileInfo(fullName_).fileName();
}

QString PresentationImpl::Path() const
{
    CheckOpen();
    // An untitled presentation has no folder, so its path is empty.
    return untitled_ ? QString() : QDir::toNativeSeparators(QFileInfo(fullName_).absolutePath());
}

pugi::xml_node PresentationImpl::PresentationNode()
{
    CheckOpen();
    return Root(pkg_->Xml(main_));
}

// Returns a 1-based position, or 0 when the slide is no longer in the list. A miss in the cached
// position is repaired by a scan.
int PresentationImpl::IndexOf(const SlideImpl* slide) const
{
    // Asked once per shape while the runtime is built: the place found last time is tried first.
    if (slide->position_ < slides_.size() && slides_[slide->position_].get() == slide)
        return int(slide->position_) + 1;
    for (size_t i = 0; i < slides_.size(); ++i)
        if (slides_[i].get() == slide) {
            slide->position_ = i;
            return int(i) + 1;
        }
    return 0;
}

void PresentationImpl::Write(const QString& path)
{
    // The datasheet of a chart that was deleted (its part dropped by an earlier save) has nowhere to go.
    for (auto it = charts_.begin(); it != charts_.end();) {
        // A chart entry whose part is still there is flushed, so its data is in the package before
        // it is saved.
        if (!pkg_->Has(it->first)) {
            it = charts_.erase(it);
            continue;
        }
        it->second->Flush();
        ++it;
    }
    const SaveFormat* format = FormatOfName(path);
    // Without a known format, or when the format needs no conversion, the package is saved as it
    // is. Otherwise a copy loaded from its saved bytes is converted and written, and pkg_ stays
    // unchanged.
    if (!format || !NeedsConversion(*pkg_, main_, *format)) {
        WriteFileSafely(path, [&](const ByteSink& out) { pkg_->Save(out); }, QStringLiteral("Presentation.Save"));
        return;
    }
    // Another kind of file: a copy of the package is made that kind and written; the presentation
    // itself changes only once the file is there (SaveAs).
    auto copy = Package::Load(pkg_->Save(), path);
    ConvertPackage(*copy, main_, *format);
    WriteFileSafely(path, [&](const ByteSink& out) { copy->Save(out); }, QStringLiteral("Presentation.Save"));
}

void PresentationImpl::RaiseSaveThenWrite(const QString& path)
{
    // self keeps the object alive while event handlers run, since a handler may close the
    // presentation.
    auto self = shared_from_this();
    // This is a Save from inside a save handler. It writes to fullName_ and notes wroteInEvent_,
    // so the outer call knows a handler has already written.
    if (inSaveEvent_) {
        // A save made by a handler of the save event: write now, no second event.
        Write(fullName_);
        saved_ = true;
        NoteSavedWhileTemporary();
        wroteInEvent_ = true;
        return;
    }
    wroteInEvent_ = false;
    {
        vb::ScopedFlag inEvent(inSaveEvent_);
        if (auto app = app_.lock())
            app->Raise([&](host::ApplicationEvents& e) { e.PresentationSave(self); });
    }
    // The outer call writes only when saved_ is still false after the event, or when SaveAs forces
    // a write that no handler has made.
    if (!saved_ || (forceWrite_ && !wroteInEvent_)) {
        Write(path);
        saved_ = true;
        NoteSavedWhileTemporary();
    }
}

void PresentationImpl::Save()
{
    CheckOpen();
    // Inside a save handler, the untitled and read-only checks are skipped, and the write happens
    // at once.
    if (inSaveEvent_) {
        RaiseSaveThenWrite(fullName_);
        return;
    }
    if (untitled_)
        HostError(QStringLiteral("Presentation.Save"),
                  QStringLiteral("\"%1\" has never been saved; save it under a file name.").arg(fullName_));
    if (readOnly_)
        HostError(QStringLiteral("Presentation.Save"),
                  QStringLiteral("Cannot save \"%1\": it was opened read-only; save it under another name.").arg(fullName_),
                  vb::err::PermissionDenied);
    RaiseSaveThenWrite(fullName_);
}

void PresentationImpl::SaveAs(const QString& fileName)
{
    CheckOpen();
    // A relative name is made absolute, and a name without an extension gets ".pptx".
    QString path = QFileInfo(fileName).absoluteFilePath();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pptx");
    const QString oldName = fullName_;
    const bool oldUntitled = untitled_, oldReadOnly = readOnly_;
    // The new name is set before the event, so handlers see it. The catch restores all four fields
    // if the event or the write throws.
    fullName_ = path;
    untitled_ = false;
    readOnly_ = false;
    forceWrite_ = true;
    try {
        RaiseSaveThenWrite(path);
    } catch (...) {
        forceWrite_ = false;
        fullName_ = oldName;
        untitled_ = oldUntitled;
        readOnly_ = oldReadOnly;
        throw;
    }
    forceWrite_ = false;
    // The presentation is now the kind of file it was saved as (a template saved as .pptx is a
    // presentation; a presentation saved as .pptx has no macros any more).
    if (const SaveFormat* format = FormatOfName(path); format && NeedsConversion(*pkg_, main_, *format))
        ConvertPackage(*pkg_, main_, *format);
}

// The last two arguments are ignored. The presentation keeps its name, and the app records the
// copy's path against it.
void PresentationImpl::SaveCopyAs(const QString& fileName, int, int)
{
    CheckOpen();
    QString path = QFileInfo(fileName).absoluteFilePath();
    // A name without an extension gets the default format's ".ppt", which callers rely on to open
    // the copy again; the content is the same package whatever the name says.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ppt");
    Write(path);
    if (auto app = app_.lock())
        app->NoteCopy(path, fullName_);
}

void PresentationImpl::Close()
{
    CheckOpen();
    // self is needed because RemovePresentation may drop the last other reference before this
    // method returns.
    auto self = shared_from_this();
    if (auto show = Show())
        show->Exit();
    auto app = app_.lock();
    if (app)
        app->RaiseQuietly([&](host::ApplicationEvents& e) { e.PresentationClose(self); });
    // The presentation is marked closed only after the close event, so handlers can still use it.
    // Observers are told once the slides are marked deleted.
    closed_ = true;
    for (auto& s : slides_)
        s->MarkDeleted();
    RaiseClosed();
    if (app)
        app->RemovePresentation(this);
}

void PresentationImpl::UpdateLinks()
{
    CheckOpen();
    // Both the slide list and the shape nodes are copied, because updating a link may change the
    // presentation while the loops run.
    for (auto& slide : std::vector<std::shared_ptr<SlideImpl>>(slides_))
        for (pugi::xml_node node : std::vector<pugi::xml_node>(slide->AllShapeNodes())) {
            auto shape = slide->ShapeFor(node);
            if (!shape->LinkAttr())
                continue;
            try {
                shape->LinkFormat()->Update();
            } catch (const vb::VbError&) {
                // A link whose source is gone keeps what it showed.
            }
        }
}

std::shared_ptr<host::Slides> PresentationImpl::Slides()
{
    CheckOpen();
    return std::make_shared<SlidesImpl>(weak_from_this());
}

std::shared_ptr<host::Tags> PresentationImpl::Tags()
{
    CheckOpen();
    std::weak_ptr<PresentationImpl> weak = weak_from_this();
    // The getter holds only a weak pointer and raises "closed" when called after the presentation
    // is gone.
    return std::make_shared<TagsImpl>(
        weak, main_,
        [weak]() {
            auto p = weak.lock();
            if (!p)
                HostError(QStringLiteral("Tags"), QStringLiteral("The presentation has been closed."));
            return p->PresentationNode();
        },
        tagsLookup_);
}

std::shared_ptr<host::SlideShowSettings> PresentationImpl::SlideShowSettings()
{
    CheckOpen();
    return std::make_shared<SlideShowSettingsImpl>(weak_from_this());
}

std::shared_ptr<host::SlideShowWindow> PresentationImpl::SlideShowWindow()
{
    CheckOpen();
    auto show = Show();
    if (!show || !show->Running())
        HostError(QStringLiteral("Presentation.SlideShowWindow"), QStringLiteral("No slide show is running."));
    return show;
}

std::shared_ptr<host::Application> PresentationImpl::Application()
{
    auto app = app_.lock();
    if (!app)
        HostError(QStringLiteral("Presentation.Application"), QStringLiteral("The application has ended."));
    return app;
}

std::shared_ptr<ChartData> PresentationImpl::Chart(const QString& part)
{
    // One ChartData per chart part, created on the first request and shared by every later caller.
    auto& c = charts_[part];
    if (!c)
        c = std::make_shared<ChartData>(weak_from_this(), part);
    return c;
}

void PresentationImpl::FlushChart(const QString& part)
{
    auto it = charts_.find(part);
    if (it != charts_.end())
        it->second->Flush();
}

std::shared_ptr<SlideImpl> PresentationImpl::InsertSlidePart(const QString& part, int index, const SlideImpl* original)
{
    // Nothing here walks the slide list when a duplicate is inserted: the thousands of slides of an
    // off-line copy are added in linear time.
    pugi::xml_node pres = PresentationNode();
    pugi::xml_node list = Child(pres, "sldIdLst");
    if (!list)
        list = InsertChild(pres, "p:sldIdLst");
    // The highest id is found once and then counted up. The floor of 255 makes the first new id at
    // least 256: with ids 256 and 300 present, the new slide gets 301.
    if (maxSlideId_ == 0) {
        maxSlideId_ = 255;
        for (pugi::xml_node id : Children(list, "sldId"))
            maxSlideId_ = std::max(maxSlideId_, id.attribute("id").as_uint());
    }
    const unsigned newId = ++maxSlideId_;
    const QString rid = pkg_->Relate(main_, QLatin1String(reltype::Slide), part);
    // A duplicate whose original is still in this list goes right after it. Any other slide goes
    // before the index-th sldId, or at the end when index is past the last.
    const pugi::xml_node after = original && original->entry_.parent() == list ? original->entry_ : pugi::xml_node();
    pugi::xml_node entry;
    if (after) {
        entry = list.insert_child_after("p:sldId", after);
    } else {
        std::vector<pugi::xml_node> ids = Children(list, "sldId");
        entry = index < int(ids.size()) ? list.insert_child_before("p:sldId", ids[size_t(index)]) : list.append_child("p:sldId");
    }
    entry.append_attribute("id") = newId;
    entry.append_attribute("r:id") = Utf8(rid).c_str();
    // Section lists (in the extensions) name their slides by id: a duplicate joins the section of
    // its original.
    if (after)
        if (pugi::xml_node extensions = Child(pres, "extLst")) {
            const std::string originalId = after.attribute("id").value();
            for (pugi::xml_node s : Descendants(extensions, "sldId"))
                if (originalId == s.attribute("id").value()) {
                    pugi::xml_node copy = s.parent().insert_child_after(s.name(), s);
                    copy.append_attribute("id") = newId;
                }
        }
    pkg_->Touch(main_);
    auto slide = std::make_shared<SlideImpl>(weak_from_this(), part);
    slide->entry_ = entry;
    // slides_ is kept in list order by the caller's index, and position_ primes IndexOf's cache.
    slides_.insert(slides_.begin() + index, slide);
    slide->position_ = size_t(index);
    Changed();
    return slide;
}

void PresentationImpl::RemoveSlide(SlideImpl* slide)
{
    pugi::xml_node pres = PresentationNode();
    pugi::xml_node list = Child(pres, "sldIdLst");
    // The slide's own entry goes (and only it: another slide's entry stays whatever it names).
    const std::vector<pugi::xml_node> entries =
        slide->entry_.parent() == list ? std::vector<pugi::xml_node>{slide->entry_} : Children(list, "sldId");
    for (pugi::xml_node id : entries) {
        const QString rid = Str(RelAttr(id, "id").value());
        if (pkg_->RelPart(main_, rid) != slide->Part())
            continue;
        const QString sldId = AttrStr(id, "id");
        list.remove_child(id);
        slide->entry_ = pugi::xml_node();
        // Its place in the section lists (in the extensions) goes with it.
        for (pugi::xml_node s : Descendants(Child(pres, "extLst"), "sldId"))
            if (AttrStr(s, "id") == sldId)
                s.parent().remove_child(s);
        break;
    }
    pkg_->Touch(main_);
    // Every relationship to the slide goes with it, from the presentation (its slide list, custom
    // shows) and from other slides (a hyperlink that jumps to it stays as text without a target).
    for (const auto& [source, rid] : pkg_->RelsTo(slide->Part()))
        if (source != slide->Part())
            DropRelationship(*pkg_, source, rid);
    pkg_->Remove(slide->Part());
    for (auto it = slides_.begin(); it != slides_.end(); ++it)
        if (it->get() == slide) {
            slides_.erase(it);
            break;
        }
    Changed();
}

// ---------------------------------------------------------------------------------------------

int SlidesImpl::Count() const
{
    // Each call locks the weak pointer and checks the presentation is open before reading the
    // list.
    auto p = pres_.lock();
    if (!p)
        HostError(QStringLiteral("Slides"), QStringLiteral("The presentation has been closed."));
    p->CheckOpen();
    return int(p->SlideList().size());
}

std::shared_ptr<host::Slide> SlidesImpl::Item(int index)
{
    auto p = pres_.lock();
    if (!p)
        HostError(QStringLiteral("Slides"), QStringLiteral("The presentation has been closed."));
    p->CheckOpen();
    // Indices are 1-based, so Item(1) is the first slide.
    CheckIndex(index, int(p->SlideList().size()), QStringLiteral("Slides.Item"),
               QStringLiteral("Slide %1 does not exist."));
    return p->SlideList()[size_t(index - 1)];
}

std::shared_ptr<host::Slide> SlidesImpl::Add(int index, int layout)
{
    auto p = pres_.lock();
    if (!p)
        HostError(QStringLiteral("Slides"), QStringLiteral("The presentation has been closed."));
    p->CheckOpen();
    // The bound is count plus one, so a slide may be appended after the last.
    CheckIndex(index, int(p->SlideList().size()) + 1, QStringLiteral("Slides.Add"),
               QStringLiteral("Index %1 is out of range."));
    Package& pkg = p->Pkg();
    // The layout: the first of the first master whose type suits, else its first layout.
    QString layoutPart, firstLayout;
    // ppLayoutBlank looks for a layout of type "blank", and any other layout looks for "obj".
    const QString wanted = layout == host::ppLayoutBlank ? QStringLiteral("blank") : QStringLiteral("obj");
    for (const QString& master : pkg.RelatedParts(p->MainPart(), QLatin1String(reltype::SlideMaster))) {
        for (const QString& part : pkg.RelatedParts(master, QLatin1String(reltype::SlideLayout))) {
            if (firstLayout.isEmpty())
                firstLayout = part;
            if (layoutPart.isEmpty() && AttrStr(Root(pkg.Xml(part)), "type") == wanted)
                layoutPart = part;
        }
        // Only the first master is searched. With no matching layout, its first layout is used,
        // and with no layout at all the new slide gets no layout relationship.
        break;
    }
    if (layoutPart.isEmpty())
        layoutPart = firstLayout;
    const QString part = pkg.UniqueName(QStringLiteral("ppt/slides/slide%1.xml"));
    pkg.Write(part, QByteArray(kSlideXml), QLatin1String(ctype::Slide));
    if (!layoutPart.isEmpty())
        pkg.Relate(part, QLatin1String(reltype::SlideLayout), layoutPart);
    return p->InsertSlidePart(part, index - 1);
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<ApplicationImpl> PresentationsImpl::App() const
{
    auto app = app_.lock();
    if (!app)
        HostError(QStringLiteral("Presentations"), QStringLiteral("The application has ended."));
    return app;
}

int PresentationsImpl::Count() const { return int(App()->PresentationList().size()); }

std::shared_ptr<host::Presentation> PresentationsImpl::Item(int index)
{
    auto app = App();
    CheckIndex(index, int(app->PresentationList().size()), QStringLiteral("Presentations.Item"),
               QStringLiteral("Presentation %1 does not exist."));
    return app->PresentationList()[size_t(index - 1)];
}

std::shared_ptr<host::Presentation> PresentationsImpl::Add(bool withWindow)
{
    auto app = App();
    const QString name = app->NextUntitledName();
    // A new presentation is untitled and not read-only. It is bound before it is added, so the
    // NewPresentation handlers see its slides.
    auto pres = std::make_shared<PresentationImpl>(app, Package::Load(BlankPackage(), name), name, true, false);
    pres->Bind();
    app->AddPresentation(pres, withWindow);
    app->RaiseQuietly([&](host::ApplicationEvents& e) { e.NewPresentation(pres); });
    return pres;
}

namespace {

// The sentence every failure to open a file is reported with, wherever it is shown: the file named
// once, as it was given, and the cause.
[[noreturn]] void OpenFailure(const QString& fileName, const QString& cause, std::int32_t number = 0)
{
    // Open's catch passes on a message that already starts with "Cannot open" as it is, so a file
    // is never named twice.
    HostError(QStringLiteral("Presentations.Open"), QStringLiteral("Cannot open \"%1\": %2.").arg(fileName, cause), number);
}

// What a file is when its bytes are no package a presentation can be in; empty when they may be one.
QString NotAPackage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("the file is empty, not a presentation");
    // A compound file is told apart by its leading signature. The marker is searched anywhere in
    // the file to tell a password-protected package from an old binary format.
    if (bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        // A compound file: a password-protected package keeps its encrypted parts in one.
        const QByteArray encrypted = QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        if (bytes.contains(encrypted))
            return QStringLiteral("it is protected by a password; remove the password in the program that set it and "
                                  "open it again");
        return QStringLiteral("it is an old binary file (.ppt or another Office format); save it as .pptx first");
    }
    // OpenDocument keeps its media type first, uncompressed, in an entry named "mimetype".
    if (bytes.startsWith("PK\x03\x04") && bytes.left(100).contains("mimetypeapplication/vnd.oasis.opendocument"))
        return QStringLiteral("it is an OpenDocument file (.odp or similar); save it as .pptx first");
    // An empty result does not prove the bytes are a package; loading decides that.
    return {};
}

} // namespace

std::shared_ptr<host::Presentation> PresentationsImpl::Open(const QString& fileName, bool readOnly, bool untitled,
                                                            bool withWindow)
{
    auto app = App();
    const QFileInfo info(fileName);
    // The file checks run in order: folder, existence, a regular file by name, readable, and then
    // a regular file again on the opened handle. The second type check covers a name replaced
    // between stat and open.
    if (info.isDir())
        OpenFailure(fileName, QStringLiteral("it is a folder, not a presentation"), vb::err::FileNotFound);
    if (!info.exists())
        OpenFailure(fileName, QStringLiteral("the file does not exist"), vb::err::FileNotFound);
    // Only a plain file of bounded size is read: a pipe or a device could block or never end.
    struct stat st {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        OpenFailure(fileName, QStringLiteral("it is not a plain file"), vb::err::FileNotFound);
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        OpenFailure(fileName, QStringLiteral("it cannot be read (%1)").arg(file.errorString().toLower()),
                    vb::err::PermissionDenied);
    if (::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        OpenFailure(fileName, QStringLiteral("it is not a plain file"), vb::err::FileNotFound);
    if (st.st_size > kMaxPackageFile)
        OpenFailure(fileName, QStringLiteral("the file is larger than %1 bytes").arg(kMaxPackageFile));
    // Leased before it is read: the package reads its parts from the file again instead of keeping
    // its bytes, and no other program writes it meanwhile.
    std::unique_ptr<PackageFile> leased = PackageFile::Lease(file.handle());
    // Read into a buffer of the file's size (the package keeps it when there is no lease): one byte
    // more tells a file that grew meanwhile. QIODevice::read(max) would grow its buffer by doubling
    // instead.
    QByteArray bytes(st.st_size + 1, Qt::Uninitialized);
    qint64 got = 0;
    // The loop reads until the buffer is full or read returns 0 or -1. A file that grew fills the
    // extra byte, and one that shrank stops short. Either way the size check below fails.
    for (qint64 n; got < bytes.size() && (n = file.read(bytes.data() + got, bytes.size() - got)) > 0;)
        got += n;
    bytes.truncate(got);
    if (bytes.size() != st.st_size)
        OpenFailure(fileName, QStringLiteral("the file changed while it was read"), vb::err::PermissionDenied);
    file.close();
    if (const QString what = NotAPackage(bytes); !what.isEmpty())
        OpenFailure(fileName, what);
    std::shared_ptr<PresentationImpl> pres;
    try {
        QString name = info.absoluteFilePath();
        if (untitled)
            name = app->NextUntitledName();
        // Binding reads every slide and tags part right away: their checked bytes are kept from loading.
        auto keep = [](const QString& part) {
            return part.startsWith(QLatin1String("ppt/slides/")) || part.startsWith(QLatin1String("ppt/tags/"));
        };
        // A tags part is read into its index as soon as it is checked: the thousands of a deck are
        // not all held as bytes at once.
        auto pkg = Package::Load(bytes, fileName, keep, TakeTagsPart);
        pkg->LeaveBytesInFile(std::move(leased));
        // The bytes are released once the package holds them or leans on the lease.
        bytes = QByteArray();
        pres = std::make_shared<PresentationImpl>(app, std::move(pkg), name, untitled, readOnly);
        pres->Bind();
    } catch (const vb::VbError& e) {
        if (e.Description().startsWith(QLatin1String("Cannot open")))
            throw;
        // A load or bind error becomes the cause in the open sentence. The final period is
        // dropped, and the first letter is lowered unless the second is also upper case, so "The
        // part x is missing." becomes "the part x is missing" while "XML ..." stays.
        QString problem = e.Description();
        if (problem.endsWith(QLatin1Char('.')))
            problem.chop(1);
        if (!problem.isEmpty() && problem.at(0).isUpper() && (problem.size() < 2 || !problem.at(1).isUpper()))
            problem[0] = problem.at(0).toLower(); // "The part ... is missing" inside the sentence
        OpenFailure(fileName, problem, e.Number());
    }
    // Only a titled presentation asks whether its file was saved as a copy of another
    // presentation.
    if (!untitled)
        pres->SetCopyOf(app->CopySource(info.absoluteFilePath()));
    app->AddPresentation(pres, withWindow);
    app->Raise([&](host::ApplicationEvents& e) { e.PresentationOpen(pres); });
    return pres;
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<host::SlideShowWindow> SlideShowSettingsImpl::Run() { return RunFromSlide(1); }

std::shared_ptr<host::SlideShowWindow> SlideShowSettingsImpl::RunFromSlide(int index)
{
    auto pres = pres_.lock();
    if (!pres)
        HostError(QStringLiteral("SlideShowSettings.Run"), QStringLiteral("The presentation has been closed."));
    pres->CheckOpen();
    auto app = pres->App();
    if (!app)
        HostError(QStringLiteral("SlideShowSettings.Run"), QStringLiteral("The application has ended."));
    // An application runs one show at a time.
    if (auto running = app->RunningShow(); running && running->Running())
        HostError(QStringLiteral("SlideShowSettings.Run"), QStringLiteral("A slide show is running already."));
    const int count = int(pres->SlideList().size());
    // With no slides the index is not checked. Start then finds nothing to show and exits.
    if (count > 0)
        CheckIndex(index, count, QStringLiteral("SlideShowSettings.Run"), QStringLiteral("Slide %1 does not exist."));
    auto window = std::make_shared<SlideShowWindowImpl>(pres);
    // The show is registered before Start, so SlideShowBegin handlers find it running.
    app->SetRunningShow(window);
    pres->SetShow(window);
    window->Start(index);
    return window;
}

std::shared_ptr<PresentationImpl> SlideShowSettingsImpl::Pres() const
{
    auto pres = pres_.lock();
    if (!pres)
        HostError(QStringLiteral("SlideShowSettings"), QStringLiteral("The presentation has been closed."));
    return pres;
}

int SlideShowSettingsImpl::AdvanceMode() const { return Pres()->advanceMode; }

void SlideShowSettingsImpl::SetAdvanceMode(int mode)
{
    auto pres = Pres();
    // Each setter passes the other two settings unchanged, so SetShowSettings writes only what
    // differs.
    pres->SetShowSettings(mode, pres->showType, pres->loop);
}

int SlideShowSettingsImpl::ShowType() const { return Pres()->showType; }

void SlideShowSettingsImpl::SetShowType(int type)
{
    auto pres = Pres();
    pres->SetShowSettings(pres->advanceMode, type, pres->loop);
}

bool SlideShowSettingsImpl::LoopUntilStopped() const { return Pres()->loop; }

void SlideShowSettingsImpl::SetLoopUntilStopped(bool loop)
{
    auto pres = Pres();
    pres->SetShowSettings(pres->advanceMode, pres->showType, loop);
}

// ---------------------------------------------------------------------------------------------

SlideShowWindowImpl::SlideShowWindowImpl(std::weak_ptr<PresentationImpl> pres) : pres_(std::move(pres)) {}
SlideShowWindowImpl::~SlideShowWindowImpl() = default;

// A presentation that is gone or closed raises a HostError with the given source and text.
std::shared_ptr<PresentationImpl> LivePresentation(const std::weak_ptr<PresentationImpl>& pres, const QString& source,
                                                   const QString& text)
{
    auto p = pres.lock();
    if (!p || p->Closed())
        HostError(source, text);
    return p;
}

std::shared_ptr<PresentationImpl> SlideShowWindowImpl::Pres() const
{
    return LivePresentation(pres_, QStringLiteral("SlideShowWindow"));
}

std::shared_ptr<host::Presentation> SlideShowWindowImpl::Presentation() { return Pres(); }

std::shared_ptr<host::Application> SlideShowWindowImpl::Application() { return Pres()->Application(); }

int SlideShowWindowImpl::CurrentShowPosition() const
{
    if (!Running())
        HostError(QStringLiteral("SlideShowView"), QStringLiteral("The slide show has ended."));
    // current_ is a 1-based slide number.
    return current_;
}

std::shared_ptr<host::Slide> SlideShowWindowImpl::Slide()
{
    const int index = CurrentShowPosition();
    return Pres()->Slides()->Item(index);
}

static bool SlideHidden(const std::shared_ptr<PresentationImpl>& pres, int index)
{
    return pres->SlideList()[size_t(index - 1)]->SlideShowTransition()->Hidden();
}

int SlideShowWindowImpl::FirstShown(int from, int to) const
{
    auto pres = Pres();
    // The range is clamped to 1 through the slide count. The result is the first slide in it that
    // is not hidden, or 0 when all of them are hidden.
    to = std::min(to, int(pres->SlideList().size()));
    for (int i = std::max(from, 1); i <= to; ++i)
        if (!SlideHidden(pres, i))
            return i;
    return 0;
}

bool SlideShowWindowImpl::Loops() const
{
    auto pres = pres_.lock();
    // A kiosk show always loops.
    return pres && (pres->loop || pres->showType == host::ppShowTypeKiosk);
}

void SlideShowWindowImpl::Start(int from)
{
    auto self = shared_from_this();
    auto pres = Pres();
    if (auto app = pres->App())
        app->RaiseQuietly([&](host::ApplicationEvents& e) { e.SlideShowBegin(self); });
    // A SlideShowBegin handler may end the show, and then nothing is shown.
    if (!Running())
        return;
    const int count = int(pres->SlideList().size());
    int first = FirstShown(from, count);
    // A looping show wraps to the slides before from. With five slides, from at 4, and slides 4
    // and 5 hidden, the search covers 1 through 3.
    if (first == 0 && Loops())
        first = FirstShown(1, from - 1);
    if (first != 0)
        Show(first);
    else
        Exit(); // nothing to show
}

void SlideShowWindowImpl::SetAdvanceEvery(int ms)
{
    // A negative value becomes 0, which turns the fixed interval off.
    advanceEvery_ = std::max(ms, 0);
    if (Running())
        Schedule();
}

void SlideShowWindowImpl::Show(int index)
{
    auto self = shared_from_this();
    current_ = index;
    if (timer_)
        timer_->stop();
    if (auto app = Pres()->App())
        app->RaiseQuietly([&](host::ApplicationEvents& e) { e.SlideShowNextSlide(self); });
    // A SlideShowNextSlide handler may end the show or go to another slide. The timer is set only
    // when this slide is still current.
    if (Running() && current_ == index)
        Schedule();
}

void SlideShowWindowImpl::GotoSlide(int index)
{
    auto pres = Pres();
    if (!Running())
        HostError(QStringLiteral("SlideShowView.GotoSlide"), QStringLiteral("The slide show has ended."));
    CheckIndex(index, int(pres->SlideList().size()), QStringLiteral("SlideShowView.GotoSlide"),
               QStringLiteral("Slide %1 does not exist."));
    // GotoSlide goes to hidden slides too, since Show does not check them.
    Show(index);
}

void SlideShowWindowImpl::Next()
{
    auto pres = Pres();
    if (!Running())
        HostError(QStringLiteral("SlideShowView.Next"), QStringLiteral("The slide show has ended."));
    const int count = int(pres->SlideList().size());
    int next = FirstShown(current_ + 1, count);
    // A looping show starts again at its first slide that is not hidden (the one it shows, when
    // every other is hidden).
    if (next == 0 && Loops())
        next = FirstShown(1, current_);
    if (next != 0) {
        Show(next);
        return;
    }
    // The show ended by running past its last visible slide, rather than by Exit.
    endedAfterLast_ = true;
    Exit();
}

void SlideShowWindowImpl::Exit()
{
    if (!Running())
        return;
    auto self = shared_from_this();
    // The show is marked done first, so calls made from the end event see it ended, and a second
    // Exit returns at once.
    state_ = host::ppSlideShowDone;
    if (timer_)
        timer_->stop();
    auto pres = pres_.lock();
    if (!pres)
        return;
    auto app = pres->App();
    // The app's running show is cleared only when it is this window, so a newer show stays
    // registered.
    if (app && app->RunningShow() == self)
        app->SetRunningShow(nullptr);
    if (app)
        app->RaiseQuietly([&](host::ApplicationEvents& e) { e.SlideShowEnd(pres); });
}

void SlideShowWindowImpl::SetState(int state)
{
    if (!Running())
        HostError(QStringLiteral("SlideShowView.State"), QStringLiteral("The slide show has ended."));
    if (state == host::ppSlideShowDone) {
        Exit();
        return;
    }
    // Any state other than done is stored, and the timer is set again. Schedule starts it only in
    // the running state.
    state_ = state;
    Schedule();
}

bool SlideShowWindowImpl::AdvancePending() const
{
    if (state_ != host::ppSlideShowRunning)
        return false;
    auto pres = pres_.lock();
    if (!pres || pres->Closed() || current_ < 1 || current_ > int(pres->SlideList().size()))
        return false;
    // A fixed interval advances even a show set to manual advance. Without it, manual advance
    // stops here, and otherwise the current slide's own timing decides.
    if (advanceEvery_ > 0)
        return true;
    if (pres->advanceMode == host::ppSlideShowManualAdvance)
        return false;
    return pres->SlideList()[size_t(current_ - 1)]->SlideShowTransition()->AdvanceOnTime();
}

int SlideShowWindowImpl::AdvanceInterval() const
{
    if (advanceEvery_ > 0)
        return advanceEvery_;
    auto pres = pres_.lock();
    if (!pres || current_ < 1 || current_ > int(pres->SlideList().size()))
        return 0;
    // Seconds become milliseconds, rounded: 2.5 s gives 2500, and 0.0004 s gives 0.
    return int(pres->SlideList()[size_t(current_ - 1)]->SlideShowTransition()->AdvanceTime() * 1000.0 + 0.5);
}

void SlideShowWindowImpl::Schedule()
{
    if (timer_)
        timer_->stop();
    if (!AdvancePending())
        return;
    // The single-shot timer is made once and restarted on each call. Its slot holds only a weak
    // pointer, so a timeout after the window is gone does nothing.
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        std::weak_ptr<SlideShowWindowImpl> weak = weak_from_this();
        QObject::connect(timer_.get(), &QTimer::timeout, [weak]() {
            if (auto self = weak.lock())
                self->FireAdvance();
        });
    }
    timer_->start(AdvanceInterval());
}

void SlideShowWindowImpl::FireAdvance()
{
    // The checks are repeated because the show or the settings may have changed between scheduling
    // and the timeout.
    if (!Running() || !AdvancePending())
        return;
    try {
        Next();
    } catch (const vb::VbError&) {
        // The presentation went away under the show.
    }
}

} // namespace pptx
