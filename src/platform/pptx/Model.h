#pragma once
// The host object model over a .pptx package: the classes behind the host interfaces. Private to
// the host: src/platform/pptx, the host's own window (src/platform/window), which draws from the
// parts, and the tests that look inside. Everything else includes platform/pptx/Host.h.
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/pptx/Package.h"

#include <QMap>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace host {
class AddinList;
class AddinLoader;
} // namespace host

namespace pptx {

class ApplicationImpl;
class PresentationImpl;
class SlideImpl;
class ShapeImpl;
class ChartData;
class SlideShowWindowImpl;

[[noreturn]] void HostError(const QString& source, const QString& text, std::int32_t number = 0);
// Raises "subscript out of range" from `source` unless 1 <= index <= count; `missing` is the
// message with %1 for the index.
void CheckIndex(int index, int count, const QString& source, const QString& missing);

// Removes the relationship `id` of `source` and leaves whatever in the source used it without a
// target: an entry of a slide list (the presentation's, a custom show's) goes, a hyperlink stays
// without a target (a jump to a slide jumps nowhere), any other use names no relationship.
void DropRelationship(Package& pkg, const QString& source, const QString& id);

// The element of `copy` at the place `node` has in its own document (an element of a slide, found in
// the slide's duplicate); a null node when the copy has no element there.
pugi::xml_node Twin(const pugi::xml_node& node, const pugi::xml_document& copy);

// The text node of a text body that holds one paragraph as writing a one-line text makes it (its
// properties, one run of its character properties and its text, its end mark, in that order and
// nothing else), or a null node. A one-line text is written into that node: the markup is the same
// as with a new paragraph, and the slide's tree takes no new elements (the memory of removed
// elements is not used again while anything else lives on its page).
pugi::xml_node PlainRunText(const pugi::xml_node& body);

// Reads a tags part into the index its tags are read from; returns the problem, naming the part,
// when it is not a tag list of named tags.
QString ReadTagsPart(Package& pkg, const QString& part);
// Reads the bytes of a tags part into its index while the package loads (Package::Taker); false when
// they are no tag list of named tags (the binding then reads the part and says what is wrong).
bool TakeTagsPart(Package& pkg, const QString& part, const QByteArray& bytes);

// Shape elements: those of a slide's tree or of a group (sp, grpSp, graphicFrame, cxnSp, pic,
// contentPart, or mc:AlternateContent holding one).
bool IsShapeElement(const pugi::xml_node& node);
// The shape elements directly under a shape tree or a group element, in z-order.
std::vector<pugi::xml_node> ShapeChildren(const pugi::xml_node& container);
// The element a shape element stands for: itself, or the chosen branch of mc:AlternateContent.
pugi::xml_node ContentOf(const pugi::xml_node& node);
// The shape element of the group a shape element is in; null for a shape of the slide's own tree.
pugi::xml_node GroupNodeOf(const pugi::xml_node& node);
// Groups inside groups are followed as deep as by the host's own walk (host::AllShapes).
using host::kMaxGroupDepth;

// ---------------------------------------------------------------------------------------------
// Tags kept in a tags part referenced from a p:custDataLst.
class TagsImpl : public host::Tags {
public:
    // Where the tags part of an owner was found: kept by the owner's slide (or the presentation) for
    // every tags object made for the owner, and good while the package has not changed since
    // (Package::Generation: every change that could move the owner's reference, the part or its
    // index moves the generation on).
    struct Lookup {
        const PartIndex* found = nullptr;
        std::uint64_t generation = 0;
        bool known = false;
    };
    // owner() gives the element under which p:custDataLst lives (throws when the object is gone).
    TagsImpl(std::weak_ptr<PresentationImpl> pres, QString ownerPart, std::function<pugi::xml_node()> owner,
             std::shared_ptr<Lookup> lookup = std::make_shared<Lookup>());
    int Count() const override;
    QString Name(int index) const override;
    QString Value(int index) const override;
    QString Item(const QString& name) const override;
    void Add(const QString& name, const QString& value) override;
    void Delete(const QString& name) override;

private:
    // The tags part, or empty when there is none (created when asked).
    QString Part(bool create) const;
    // The index of the tags part, or nullptr when there is none (see Lookup).
    const PartIndex* Found(Package& pkg) const;
    // The name or the value of a tag.
    QString At(int index, bool value) const;
    std::shared_ptr<PresentationImpl> Pres() const;
    // The presentation, there and open, for a read of the tags, without taking hold of it.
    PresentationImpl& Reading() const;

    std::weak_ptr<PresentationImpl> pres_;
    PresentationImpl* presAtMaking_ = nullptr; // what pres_ pointed to when the tags were made
    QString ownerPart_;
    std::function<pugi::xml_node()> owner_;
    std::shared_ptr<Lookup> lookup_;
};

// ---------------------------------------------------------------------------------------------
class ShapeImpl : public host::Shape, public std::enable_shared_from_this<ShapeImpl> {
public:
    ShapeImpl(std::weak_ptr<SlideImpl> slide, pugi::xml_node node)
        : slide_(std::move(slide)), node_(node), slideAt_(slide_.lock().get())
    {
    }

    QString Name() const override;
    void SetName(const QString& name) override;
    int Type() const override;
    bool IsGroup() const override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    int ZOrderPosition() const override;
    void ZOrder(int command) override;
    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void SetLeft(double value) override;
    void SetTop(double value) override;
    void SetWidth(double value) override;
    void SetHeight(double value) override;
    bool HasTextFrame() const override;
    std::shared_ptr<host::TextFrame> TextFrame() override;
    std::shared_ptr<host::LinkFormat> LinkFormat() override;
    std::shared_ptr<host::OLEFormat> OLEFormat() override;
    std::shared_ptr<host::Tags> Tags() override;
    std::shared_ptr<host::Slide> Parent() override;
    void Delete() override;
    std::shared_ptr<host::GroupShapes> GroupItems() override;
    bool IsChild() const override;
    std::shared_ptr<host::Shape> ParentGroup() override;

    // Internals shared with the text, link and OLE objects.
    pugi::xml_node Node() const; // throws when the shape is gone
    pugi::xml_node Content() const; // the element itself, or the chosen branch of mc:AlternateContent
    std::shared_ptr<SlideImpl> Slide() const;
    std::shared_ptr<PresentationImpl> Pres() const;
    // Marks the slide changed where only the inside of the shape changed (not its place in the tree).
    void Changed() const;
    // Announces a change that stays inside `element` of the shape (see Package::ChangingWithin);
    // ChangedWithin marks the slide changed by it.
    void ChangingWithin(const pugi::xml_node& element) const;
    void ChangedWithin() const;
    void MarkDeleted() { deleted_ = true; }
    // The elements whose hidden mark a visibility change sets (the non-visual properties of each
    // branch); a null node where the shape has none.
    std::vector<pugi::xml_node> VisibilityElements() const;
    // The chart part of a Graph chart, "" for other shapes.
    QString ChartPart() const;
    // The relationship attribute of the linked source (blip r:link, media r:link, oleObj r:id).
    pugi::xml_attribute LinkAttr() const;

private:
    pugi::xml_node Xfrm(bool create) const;
    double Geometry(const char* child, const char* attr) const;
    void SetGeometry(const char* child, const char* attr, double points);
    // A position or length along one axis between the space of the shape's group (its child space)
    // and the slide, through every group the shape is in.
    double ToSlide(double emu, bool vertical, bool length) const;
    double FromSlide(double emu, bool vertical, bool length) const;

    std::weak_ptr<SlideImpl> slide_;
    pugi::xml_node node_;
    // The slide while slide_ has not expired: the host runs on one thread, so a slide that has not
    // expired is there, and a shape asked for its element (every read and change of the shape asks)
    // checks that without taking hold of the slide.
    SlideImpl* slideAt_ = nullptr;
    bool deleted_ = false;
};

class ShapesImpl : public host::Shapes {
public:
    explicit ShapesImpl(std::weak_ptr<SlideImpl> slide) : slide_(std::move(slide)) {}
    int Count() const override;
    std::shared_ptr<host::Shape> Item(int index) override;
    std::shared_ptr<host::Shape> AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument,
                                            double left, double top, double width, double height) override;
    std::shared_ptr<host::Shape> AddTextbox(int orientation, double left, double top, double width,
                                            double height) override;
    std::shared_ptr<host::Shape> AddOLEObject(double left, double top, double width, double height,
                                              const QString& className) override;

private:
    std::shared_ptr<SlideImpl> Slide() const;
    std::weak_ptr<SlideImpl> slide_;
};

// ---------------------------------------------------------------------------------------------
class SlideImpl : public host::Slide, public std::enable_shared_from_this<SlideImpl> {
public:
    SlideImpl(std::weak_ptr<PresentationImpl> pres, QString part) : pres_(std::move(pres)), part_(std::move(part)) {}

    int SlideIndex() const override;
    std::shared_ptr<host::Shapes> Shapes() override;
    std::shared_ptr<host::Tags> Tags() override;
    std::shared_ptr<host::SlideShowTransition> SlideShowTransition() override;
    std::shared_ptr<host::Slide> Duplicate() override;
    void Delete() override;
    std::shared_ptr<host::Presentation> Parent() override;

    std::shared_ptr<PresentationImpl> Pres() const; // throws when the slide or presentation is gone
    // Throws as Pres() does, without taking hold of the presentation: a slide is marked deleted when
    // it is removed and when its presentation closes or goes, so an unmarked slide of a presentation
    // that still exists is live.
    void CheckLive() const
    {
        if (deleted_ || pres_.expired())
            Pres();
    }
    const QString& Part() const { return part_; }
    pugi::xml_document& Doc() const;
    pugi::xml_node SpTree() const;
    // Marks the slide changed; shapesMoved unless only the inside of shapes changed; announced when
    // the change stayed inside elements announced before it (ShapeImpl::ChangingWithin).
    void Changed(bool shapesMoved = true, bool announced = false) const;
    // The shape elements of the tree in z-order. ShapeNodeList is kept until shapes are added,
    // removed or moved (Changed with shapesMoved); callers that change the slide while walking take
    // the copy ShapeNodes.
    std::vector<pugi::xml_node> ShapeNodes() const { return ShapeNodeList(); }
    const std::vector<pugi::xml_node>& ShapeNodeList() const;
    // Every shape element in z-order, each group followed by its members (kMaxGroupDepth deep), and
    // the 1-based place of an element in it (0 when it is not there); kept as ShapeNodeList is.
    const std::vector<pugi::xml_node>& AllShapeNodes() const;
    int PositionOf(pugi::xml_node node) const;
    std::shared_ptr<ShapeImpl> ShapeFor(pugi::xml_node node);
    void ForgetShape(pugi::xml_node node);
    // Where the tags of a shape element were found, kept for the shape objects made for it in turn.
    std::shared_ptr<TagsImpl::Lookup> TagsLookup(pugi::xml_node node);
    int NextShapeId() const;
    void MarkDeleted();
    bool Deleted() const { return deleted_; }
    double advanceTimeMemo = 0; // advance time kept while the slide does not advance on time
    // The update mode of a linked picture or clip of the slide, which the file has no place for: kept
    // with the slide while the presentation is open, so that it outlives the shape objects.
    int AutoUpdateOf(pugi::xml_node node) const;
    void SetAutoUpdateOf(pugi::xml_node node, int option);

private:
    std::weak_ptr<PresentationImpl> pres_;
    QString part_;
    bool deleted_ = false;
    std::unordered_map<pugi::xml_node_struct*, std::weak_ptr<ShapeImpl>> shapes_;
    std::unordered_map<pugi::xml_node_struct*, int> autoUpdate_;
    std::unordered_map<pugi::xml_node_struct*, std::shared_ptr<TagsImpl::Lookup>> tagsLookups_;
    std::shared_ptr<TagsImpl::Lookup> ownTags_ = std::make_shared<TagsImpl::Lookup>();
    mutable std::vector<pugi::xml_node> nodes_;
    mutable bool nodesKnown_ = false;
    mutable std::vector<pugi::xml_node> allNodes_;
    mutable std::unordered_map<pugi::xml_node_struct*, int> positions_;
    mutable bool allKnown_ = false;
    friend class PresentationImpl;
    mutable size_t position_ = 0; // where the presentation last found the slide in its list
    // The slide's entry in the presentation's slide list (p:sldId), set when the list is read and
    // when the slide is inserted; it lives as long as the slide does.
    pugi::xml_node entry_;
};

class SlidesImpl : public host::Slides {
public:
    explicit SlidesImpl(std::weak_ptr<PresentationImpl> pres) : pres_(std::move(pres)) {}
    int Count() const override;
    std::shared_ptr<host::Slide> Item(int index) override;
    std::shared_ptr<host::Slide> Add(int index, int layout) override;

private:
    std::weak_ptr<PresentationImpl> pres_;
};

// ---------------------------------------------------------------------------------------------
class SlideShowSettingsImpl : public host::SlideShowSettings {
public:
    explicit SlideShowSettingsImpl(std::weak_ptr<PresentationImpl> pres) : pres_(std::move(pres)) {}
    std::shared_ptr<host::SlideShowWindow> Run() override;
    std::shared_ptr<host::SlideShowWindow> RunFromSlide(int index) override;
    int AdvanceMode() const override;
    void SetAdvanceMode(int mode) override;
    int ShowType() const override;
    void SetShowType(int type) override;
    bool LoopUntilStopped() const override;
    void SetLoopUntilStopped(bool loop) override;

private:
    // The presentation; raises when it has been closed.
    std::shared_ptr<PresentationImpl> Pres() const;
    std::weak_ptr<PresentationImpl> pres_;
};

class SlideShowWindowImpl : public host::SlideShowWindow,
                            public host::SlideShowView,
                            public std::enable_shared_from_this<SlideShowWindowImpl> {
public:
    explicit SlideShowWindowImpl(std::weak_ptr<PresentationImpl> pres);
    ~SlideShowWindowImpl() override;

    std::shared_ptr<host::SlideShowView> View() override { return shared_from_this(); }
    std::shared_ptr<host::Presentation> Presentation() override;
    std::shared_ptr<host::Application> Application() override;

    int CurrentShowPosition() const override;
    std::shared_ptr<host::Slide> Slide() override;
    void GotoSlide(int index) override;
    void Next() override;
    void Exit() override;
    int PointerType() const override { return pointerType_; }
    void SetPointerType(int type) override { pointerType_ = type; }
    int State() const override { return state_; }
    void SetState(int state) override;

    // Starts the show at the first slide from `from` on that is not hidden (raises SlideShowBegin).
    void Start(int from = 1);
    bool Running() const { return state_ != host::ppSlideShowDone; }
    // Whether the show starts again after its last slide: the presentation loops or is a kiosk show.
    bool Loops() const;
    // Every slide advances after `ms` milliseconds, whatever the slides' timings and the show's
    // advance mode say (0: as they say). The front end's fixed pace.
    void SetAdvanceEvery(int ms);
    // Whether the current slide advances by itself, and after how many milliseconds.
    bool AdvancePending() const;
    int AdvanceInterval() const;
    // What the advance timer does when it fires (tests call it directly).
    void FireAdvance();
    // The show ran past its last slide (rather than being stopped): a show on screen says so.
    bool EndedAfterLastSlide() const { return endedAfterLast_; }

private:
    void Show(int index);
    void Schedule();
    // The first slide from `from` to `to` that is not hidden; 0 when there is none.
    int FirstShown(int from, int to) const;
    std::shared_ptr<PresentationImpl> Pres() const;

    std::weak_ptr<PresentationImpl> pres_;
    int current_ = 0;
    int advanceEvery_ = 0;
    bool endedAfterLast_ = false;
    int pointerType_ = host::ppSlideShowPointerArrow;
    int state_ = host::ppSlideShowRunning;
    std::unique_ptr<QTimer> timer_;
};

// ---------------------------------------------------------------------------------------------
class PresentationImpl : public host::Presentation, public std::enable_shared_from_this<PresentationImpl> {
public:
    PresentationImpl(std::weak_ptr<ApplicationImpl> app, std::unique_ptr<Package> pkg, QString fullName,
                     bool untitled, bool readOnly);
    ~PresentationImpl() override;

    QString FullName() const override;
    QString Name() const override;
    QString Path() const override;
    bool Saved() const override { return saved_; }
    void SetSaved(bool saved) override { saved_ = saved; }
    void Save() override;
    void SaveAs(const QString& fileName) override;
    void SaveCopyAs(const QString& fileName, int fileFormat, int embedTrueTypeFonts) override;
    void BeginTemporaryChanges() override;
    void EndTemporaryChanges() override;
    void Close() override;
    void UpdateLinks() override;
    std::shared_ptr<host::Slides> Slides() override;
    std::shared_ptr<host::Tags> Tags() override;
    std::shared_ptr<host::SlideShowSettings> SlideShowSettings() override;
    std::shared_ptr<host::SlideShowWindow> SlideShowWindow() override;
    std::shared_ptr<host::Application> Application() override;

    // Internals.
    void Bind(); // reads the slide list; called once after construction
    void CheckOpen() const;
    Package& Pkg() { return *pkg_; }
    const QString& MainPart() const { return main_; }
    pugi::xml_node PresentationNode();
    std::vector<std::shared_ptr<SlideImpl>>& SlideList() { return slides_; }
    int IndexOf(const SlideImpl* slide) const;
    void Changed()
    {
        saved_ = false;
        ++changes_;
    }
    // Counts every change of the content since opening (the host's window redraws when it moves).
    std::uint64_t ChangeCount() const { return changes_; }
    // A number no other presentation of the process has had or will have (an address is used
    // again): what is kept for a presentation outside it is kept under this number.
    std::uint64_t Serial() const { return serial_; }
    // Adds what is called with a presentation's serial when it closes or goes (the host's window
    // drops the pictures it decoded for it).
    static void OnClosed(std::function<void(std::uint64_t serial)> observer);
    std::shared_ptr<ApplicationImpl> App() const { return app_.lock(); }
    // The full name of the presentation whose SaveCopyAs wrote the file this one was opened from
    // (the host's window titles and saves such a copy after it); empty for any other.
    const QString& CopyOf() const { return copyOf_; }
    void SetCopyOf(const QString& source) { copyOf_ = source; }
    std::shared_ptr<ChartData> Chart(const QString& part);
    void FlushChart(const QString& part);
    // Inserts a slide part at a 0-based index of the slide list. With `original`, the slide that a
    // duplicate copies, the new slide's entry goes right after the original's, in the slide list and
    // in every section list that holds it.
    std::shared_ptr<SlideImpl> InsertSlidePart(const QString& part, int index, const SlideImpl* original = nullptr);
    void RemoveSlide(SlideImpl* slide);
    std::shared_ptr<SlideShowWindowImpl> Show() const { return show_.lock(); }
    void SetShow(const std::shared_ptr<SlideShowWindowImpl>& show) { show_ = show; }
    // The show settings, read from the presentation properties; SetShowSettings writes them back.
    int advanceMode = host::ppSlideShowUseSlideTimings;
    int showType = host::ppShowTypeSpeaker;
    bool loop = false;
    void SetShowSettings(int mode, int type, bool loops);
    void MarkClosed() // as Close does: its slides are gone with it (SlideImpl::CheckLive)
    {
        closed_ = true;
        for (auto& s : slides_)
            s->MarkDeleted();
    }
    bool Closed() const { return closed_; }
    // Called before a shape's visibility changes: while temporary changes are recorded, the hidden
    // marks the change replaces are kept to be put back.
    void KeepBeforeVisibilityChange(const std::shared_ptr<ShapeImpl>& shape)
    {
        if (temporary_)
            KeepMarks(shape);
    }
    // Called before a shape's text changes (`body` its text body, null when it has none): while
    // temporary changes are recorded, returns where the change moves the paragraphs it replaces, to
    // be moved back at the end; a null node otherwise (the paragraphs are simply removed).
    pugi::xml_node SetAsideBeforeTextChange(const std::shared_ptr<ShapeImpl>& shape, pugi::xml_node body);
    // Called before a text is written into the text node of a plain paragraph (PlainRunText): while
    // temporary changes are recorded, the text it held is kept to be put back at the end.
    void KeepTextBeforeChange(const std::shared_ptr<ShapeImpl>& shape, pugi::xml_node text);
    // Called when a slide is duplicated: while temporary changes are recorded, the copy's twins of
    // the original's changed shapes are taken back at the end as the original's are, so that the
    // copy, too, holds the texts and marks of before the changes.
    void KeepTemporaryChangesOfCopy(const SlideImpl& original, const std::shared_ptr<SlideImpl>& copy);

private:
    QString copyOf_;
    void Write(const QString& path); // the package into a file, through a temporary file
    void RaiseSaveThenWrite(const QString& path);
    void KeepMarks(const std::shared_ptr<ShapeImpl>& shape);
    void NoteSavedWhileTemporary();
    struct Temporary;
    std::shared_ptr<Temporary> temporary_; // while temporary changes are recorded

    std::weak_ptr<ApplicationImpl> app_;
    std::unique_ptr<Package> pkg_;
    QString fullName_;
    bool untitled_;
    bool readOnly_;
    bool saved_ = true;
    bool closed_ = false;
    bool inSaveEvent_ = false;
    bool wroteInEvent_ = false;
    bool forceWrite_ = false; // SaveAs writes even an unchanged presentation
    std::uint64_t changes_ = 0;
    std::uint64_t serial_;
    void RaiseClosed() const;
    unsigned maxSlideId_ = 0; // the largest p:sldId id in use (0: not read yet)
    QString main_;
    std::vector<std::shared_ptr<SlideImpl>> slides_;
    std::map<QString, std::shared_ptr<ChartData>> charts_;
    std::weak_ptr<SlideShowWindowImpl> show_;
    std::shared_ptr<TagsImpl::Lookup> tagsLookup_ = std::make_shared<TagsImpl::Lookup>();
};

// The presentation an object of it holds weakly; released or closed, it is the host error `source`
// raises with `text`.
std::shared_ptr<PresentationImpl>
LivePresentation(const std::weak_ptr<PresentationImpl>& pres, const QString& source,
                 const QString& text = QStringLiteral("The presentation has been closed."));

class PresentationsImpl : public host::Presentations {
public:
    explicit PresentationsImpl(std::weak_ptr<ApplicationImpl> app) : app_(std::move(app)) {}
    int Count() const override;
    std::shared_ptr<host::Presentation> Item(int index) override;
    std::shared_ptr<host::Presentation> Add(bool withWindow) override;
    std::shared_ptr<host::Presentation> Open(const QString& fileName, bool readOnly, bool untitled,
                                             bool withWindow) override;

private:
    std::shared_ptr<ApplicationImpl> App() const;
    std::weak_ptr<ApplicationImpl> app_;
};

// ---------------------------------------------------------------------------------------------
class DocumentWindowImpl : public host::DocumentWindow, public std::enable_shared_from_this<DocumentWindowImpl> {
public:
    DocumentWindowImpl(std::weak_ptr<ApplicationImpl> app, std::weak_ptr<PresentationImpl> pres)
        : app_(std::move(app)), pres_(std::move(pres)) {}
    std::shared_ptr<host::Presentation> Presentation() override;
    std::shared_ptr<host::Selection> Selection() override;
    std::shared_ptr<host::Pane> ActivePane() override;
    std::shared_ptr<host::View> View() override;
    void Activate() override;
    void SetViewType(int viewType) override;
    void SelectShapes(const std::vector<std::shared_ptr<host::Shape>>& shapes) override;
    void SelectText(const std::shared_ptr<host::Shape>& shape) override;
    void SelectSlides(const std::vector<std::shared_ptr<host::Slide>>& slides) override;
    void ClearSelection() override;

    int viewType = host::ppViewNormal;
    int viewSlide = 1;
    std::shared_ptr<PresentationImpl> Pres() const;
    std::shared_ptr<PresentationImpl> Owner() const { return pres_.lock(); }

private:
    void SelectionChanged();
    std::weak_ptr<ApplicationImpl> app_;
    std::weak_ptr<PresentationImpl> pres_;
    int selType_ = host::ppSelectionNone;
    std::vector<std::shared_ptr<host::Shape>> shapes_;
    std::vector<std::shared_ptr<host::Slide>> slides_;
};

} // namespace pptx
