// A model-based random test of the host over .pptx. Seeded sequences of operations (tags, texts,
// visibility, shapes and slides added, deleted, duplicated and reordered, links reloaded, saves that
// work and saves that fail, a save's temporary changes, closing and opening again), each through
// fresh objects or objects kept from earlier steps, run against the host and against a shadow model
// of what the deck should hold. Before every step each kept object is read and compared with the
// model (or must fail when what it stands for is gone); after every step the open deck is compared
// with the model; after every save the saved file is opened again and compared too, and its package
// must hold no unreachable part and no dangling relationship. A failing run is shrunk to a shortest
// sequence that still fails, which the failure prints.
//
// KG_RANDOM_SEEDS (a number of seeds) and KG_RANDOM_STEPS (steps a seed) run it longer by hand.
#include "PackageCheck.h"
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>
#include <set>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// ---------------------------------------------------------------------------------------------
// The shadow model.

// Names and values as a tags part keeps them: without the characters XML cannot hold, names in
// upper case; names compare as their stored forms without case.
QString Clean(const QString& text)
{
    QString out;
    // Keeps a character when its code is 0x20 or above, or when it is a tab, line feed or carriage
    // return; every other control character is dropped. So "na\x01me" becomes "name" and
    // "\x01\x02" becomes empty.
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            out += c;
    return out;
}
// Upper-cases and then case-folds the cleaned name, so two spellings share a key when their stored
// upper-case forms fold alike. For example "KELBRIN VERSION" and "kelbrin version" give the same
// key and count as one tag.
QString TagKey(const QString& name) { return Clean(name).toUpper().toCaseFolded(); }

// One tag as the model stores it: Apply sets the name to its cleaned upper-case form and the value
// to its cleaned form.
struct TagM {
    QString name, value;
};
using TagsM = std::vector<TagM>;

// A linear search by key that returns the index of the first tag whose name has the same key as
// `name`, or -1 when none has. Apply uses it to decide whether an Add replaces a tag or appends
// one.
int FindTag(const TagsM& tags, const QString& name)
{
    const QString key = TagKey(name);
    for (size_t i = 0; i < tags.size(); ++i)
        if (TagKey(tags[i].name) == key)
            return int(i);
    return -1;
}

// The model of one shape. Compare checks it against the host's shape at the same index on the same
// slide, and CheckKept checks it against kept objects through its uid.
struct ShapeM {
    // Unique within a DeckM because it is taken from nextUid. Kept objects and jumps name shapes
    // by uid rather than by index, so a shape stays the same one when others are deleted or
    // reordered.
    int uid = 0;
    QString name;
    // A host shape type constant as Type() returns it. Compare requires an exact match, and
    // linked-picture handling keys on it.
    int type = 0;
    // Whether HasTextFrame() holds. The text is read and compared only when it is set, and SetText
    // through fresh objects is expected to fail without it.
    bool hasText = false;
    QString text;
    bool visible = true;
    TagsM tags;
    QString link;              // the linked file of a linked picture
    QByteArray copy;           // the bytes of a picture's copy in the package; empty: none
    // Compare checks the update mode only for linked pictures and only against the open deck. A
    // deck read from a file reports manual, and CloseAndOpen resets every shape to manual.
    int autoUpdate = host::ppUpdateOptionManual;
    std::set<int> jumps;       // the slides (uids) its hyperlinks jump to
    // When empty, neither Compare nor CheckKept compares a datasheet value for the shape.
    // ChartValue sets it at the snapshot and when a chart is added.
    std::optional<QVariant> value; // a chart's datasheet cell B2
    // Filled by host::GroupMembers at the snapshot only. CheckKept adds it to the place of every
    // later shape when it predicts ZOrderPosition.
    int members = 0;           // a group's shapes, at any depth: each takes a place in the z-order
};

// One slide of the model. `shapes` is in the host's Item order, which is also the z-order that
// ZOrder rearranges.
struct SlideM {
    int uid = 0;
    bool hidden = false;
    TagsM tags;
    std::vector<ShapeM> shapes;
};

// The whole shadow deck: deck tags, then slides in order. One counter hands out uids to slides and
// shapes alike, so no slide uid ever equals a shape uid.
struct DeckM {
    TagsM tags;
    std::vector<SlideM> slides;
    // Starts at 1, so uid 0 means "no slide or shape". KeptPlace and KeptObject use 0 for the
    // deck's own tags.
    int nextUid = 1;

    // A linear search by uid that returns the slide's 0-based index, or -1 once the slide is
    // deleted.
    int SlideAt(int uid) const
    {
        for (size_t i = 0; i < slides.size(); ++i)
            if (slides[i].uid == uid)
                return int(i);
        return -1;
    }
    // Returns the 0-based slide and shape indexes holding the uid, or {-1, -1}. A shape moved by
    // ZOrder is found at its new index.
    std::pair<int, int> ShapeAt(int uid) const
    {
        for (size_t i = 0; i < slides.size(); ++i)
            for (size_t j = 0; j < slides[i].shapes.size(); ++j)
                if (slides[i].shapes[j].uid == uid)
                    return {int(i), int(j)};
        return {-1, -1};
    }
    // The pointer goes into the slides' vectors, so any insertion or erase of a slide or shape
    // afterwards can invalidate it. Callers use it at once.
    ShapeM* Shape(int uid)
    {
        const auto [i, j] = ShapeAt(uid);
        return i < 0 ? nullptr : &slides[size_t(i)].shapes[size_t(j)];
    }
};

// ---------------------------------------------------------------------------------------------
// Operations as data.

enum class Do {
    // Describe indexes its names array by the enumerator's value, so that array must follow this
    // order. An operation is drawn only when it has a weight in Draw, and it acts only when it has
    // a case in Apply.
    AddTag,        // owner (0 deck, 1 slide, 2 shape), slide, shape, name, value; or a kept tags object
    DeleteTag,     // the same, without a value
    SetText,       // slide, shape, text; or a kept text
    SetVisible,    // slide, shape, visible; or a kept shape
    ZOrder,        // slide, shape, command; or a kept shape
    DeleteShape,   // slide, shape; or a kept shape
    AddTextbox,    // slide
    AddPicture,    // slide, file, how (0 linked and kept, 1 linked only, 2 kept only)
    AddChart,      // slide
    SetChartValue, // a kept datasheet, value
    SetAutoUpdate, // slide, shape, option; or a kept link
    Relink,        // slide, shape, file: the link set to the file and updated; or a kept link
    RewriteFile,   // file, colour: another program writes the file again
    UpdateLinks,   //
    AddSlide,      // index
    DeleteSlide,   // slide; or a kept slide
    DuplicateSlide, // slide; or a kept slide
    HideSlide,     // slide, hidden
    Keep,          // kind, slide, shape (owner for tags)
    Release,       // kept
    Save,          // how (0 Save, 1 SaveAs a new name)
    FailedSave,    //
    TemporarySave, // mask of shapes blanked or hidden, slide to duplicate meanwhile (0 none)
    CloseAndOpen,  //
};

// KeptKinds is the count of kinds. Keep and Describe reduce op.a modulo it, so op.a = 13 gives
// kind 13 % 6 = 1, a shape.
enum KeptKind { KeptSlide, KeptShape, KeptTags, KeptLink, KeptText, KeptSheet, KeptKinds };

// A step held as plain data, so a failing sequence can be replayed on a fresh Run and shrunk. Each
// step holds either 1-based indexes for fresh objects or the id of a kept object.
struct Op {
    Do what;
    int slide = 0, shape = 0;
    int kept = -1; // the kept object (by the id its Keep gave it) the step goes through; -1 fresh objects
    // Drawn from 0 up to 2^30 − 1, and each operation reduces them as it needs. For example a %
    // Count(kTexts) picks a text and a % 2 picks visibility, so one number means different things
    // to different operations.
    int a = 0, b = 0;
    int id = 0; // Keep: the id of what it keeps
};

// Tag names chosen to collide or clean away: pairs that differ only by case, a name with a control
// character, one of control characters only and an empty name. An Add whose name is empty after
// cleaning and trimming must fail.
const QString kNames[] = {QStringLiteral("KELBRIN VERSION"), QStringLiteral("kelbrin version"), QStringLiteral("Straße"),
                          QStringLiteral("STRASSE"), QStringLiteral("\uFB01"), QStringLiteral("FI"),
                          QStringLiteral("na\x01me"), QStringLiteral("\x01\x02"), QStringLiteral(""),
                          QStringLiteral("Ä b"), QStringLiteral("ä B"), QStringLiteral("T")};
// Tag values that test what survives the tags part and a save: an empty value, non-ASCII text, a
// tab, a CR LF pair, a control character, blanks only, and the XML markup characters. The model
// expects each value in its Clean form.
const QString kValues[] = {QString(), QStringLiteral("1"), QStringLiteral("ä€"), QStringLiteral("x\ty"),
                           QStringLiteral("a\r\nb"), QStringLiteral("\x01z"), QStringLiteral("  "),
                           QStringLiteral("<&\">")};
// Texts for SetText. They include a 0x0B character, a carriage return, a tab, markup characters
// and blanks, and the model expects Text() to return each one exactly as it was set.
const QString kTexts[] = {QString(), QStringLiteral("Value"), QStringLiteral("Two\rparagraphs"),
                          QStringLiteral("line") + QChar(0x0B) + QStringLiteral("break"), QStringLiteral("ünï €"),
                          QStringLiteral("<b>&amp;"), QStringLiteral(" spaced "), QStringLiteral("x\ty"),
                          QStringLiteral(" ")};
// The number of picture files, picture0.png to picture2.png, in the run's folder. The Run
// constructor writes them in the first three colours.
constexpr int kFiles = 3;
// RewriteFile picks any of the five colours by b % 5, so a file can be rewritten in a colour it
// never had at the start.
const QRgb kColours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00, 0xff00ffff};

// The element count of a C array as an int, so the modulo picks above use int arithmetic.
template <typename T, size_t N>
constexpr int Count(const T (&)[N])
{
    return int(N);
}

// A text to print: control characters as \xNN.
QString Escaped(const QString& text)
{
    // Control characters print as a backslash, an x and two hex digits, so "\x01z" prints as \x01z
    // and 0x0B prints as \x0b. Other characters print unchanged.
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

QString Describe(const Op& op)
{
    // Indexed by int(op.what), so it follows the order of enum Do.
    static const char* names[] = {"AddTag", "DeleteTag", "SetText", "SetVisible", "ZOrder", "DeleteShape",
                                  "AddTextbox", "AddPicture", "AddChart", "SetChartValue", "SetAutoUpdate",
                                  "Relink", "RewriteFile", "UpdateLinks", "AddSlide", "DeleteSlide",
                                  "DuplicateSlide", "HideSlide", "Keep", "Release", "Save", "FailedSave",
                                  "TemporarySave", "CloseAndOpen"};
    // Indexed by op.a % KeptKinds, in the order of KeptKind.
    static const char* kinds[] = {"slide", "shape", "tags", "link", "text", "datasheet"};
    // Names the target the way Apply chooses it: the kept id when a kept object is used, otherwise
    // the raw 1-based indexes as drawn, which may be out of range.
    const QString shape = op.kept >= 0 ? QStringLiteral("through kept #%1").arg(op.kept)
                                       : QStringLiteral("on slide %1 shape %2").arg(op.slide).arg(op.shape);
    const QString slide = op.kept >= 0 ? shape : QStringLiteral("on slide %1").arg(op.slide);
    QString out = QString::fromLatin1(names[int(op.what)]) + u' ';
    switch (op.what) {
    case Do::AddTag:
    case Do::DeleteTag:
        out += QStringLiteral("\"%1\"").arg(Escaped(kNames[op.b % Count(kNames)]));
        if (op.what == Do::AddTag)
            out += QStringLiteral(" = \"%1\"").arg(Escaped(kValues[op.a % Count(kValues)]));
        // Names the tag owner as Apply picks it: a kept object or a nonzero shape index means a
        // shape's tags or the kept tags, a nonzero slide index means that slide, and both zero
        // means the deck.
        out += u' ' + (op.kept >= 0 || op.shape ? shape : op.slide ? slide : QStringLiteral("of the deck"));
        break;
    case Do::SetText: out += QStringLiteral("\"%1\" %2").arg(Escaped(kTexts[op.a % Count(kTexts)]), shape); break;
    case Do::SetVisible: out += QStringLiteral("%1 %2").arg(op.a % 2 ? "true" : "false", shape); break;
    case Do::ZOrder: out += QStringLiteral("command %1 %2").arg(op.a % 4).arg(shape); break;
    case Do::SetAutoUpdate: out += QStringLiteral("%1 %2").arg(op.a % 2 ? "automatic" : "manual", shape); break;
    case Do::Relink: out += QStringLiteral("to picture %1 %2").arg(op.a % kFiles).arg(shape); break;
    case Do::DeleteShape: out += shape; break;
    case Do::AddTextbox: out += slide; break;
    case Do::AddPicture:
        out += QStringLiteral("%1 %2 %3").arg(op.a % kFiles).arg(op.b % 3 == 0 ? "linked with a copy" : op.b % 3 == 1 ? "linked" : "copied", slide);
        break;
    case Do::AddChart: out += slide; break;
    case Do::SetChartValue: out += QStringLiteral("%1 %2").arg(op.a).arg(shape); break;
    case Do::RewriteFile: out += QStringLiteral("picture %1 in colour %2").arg(op.a % kFiles).arg(op.b % 5); break;
    case Do::AddSlide: out += QStringLiteral("at %1").arg(op.a); break;
    case Do::DeleteSlide:
    case Do::DuplicateSlide: out += slide; break;
    case Do::HideSlide: out += QStringLiteral("%1 %2").arg(op.a % 2 ? "true" : "false", slide); break;
    case Do::Keep:
        out += QStringLiteral("#%1: %2 of ").arg(op.id).arg(kinds[op.a % KeptKinds]);
        out += op.slide == 0 ? QStringLiteral("the deck") : op.shape == 0 ? QStringLiteral("slide %1").arg(op.slide)
                                                           : QStringLiteral("slide %1 shape %2").arg(op.slide).arg(op.shape);
        break;
    case Do::Release: out += QStringLiteral("kept #%1").arg(op.kept); break;
    case Do::Save: out += op.a % 2 ? QStringLiteral("as a new file") : QStringLiteral("in place"); break;
    case Do::TemporarySave:
        out += QStringLiteral("blanking mask %1").arg(op.a, 0, 16);
        if (op.b)
            out += QStringLiteral(", duplicating slide %1").arg(op.b);
        break;
    default: break;
    }
    // Trimming drops the trailing space that operations without arguments, such as UpdateLinks,
    // leave after their name.
    return out.trimmed();
}

QByteArray Png(QRgb colour)
{
    // A 4×4 image of one colour, encoded as PNG in memory. Different colours give different bytes,
    // so a picture's copy in the package can be told apart after a rewrite or relink.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// A run: the host and the model side by side.

class Run {
public:
    // `start`: the deck the run begins with (copied into the run's folder).
    explicit Run(const QString& start)
    {
        // The picture files come first, so AddPicture and Relink find them. The start deck is
        // copied into the run's folder as deck0 with the deck's own suffix, and the owner is given
        // read and write permission on the copy, so that saves in place can write it whatever
        // permissions the source had.
        for (int f = 0; f < kFiles; ++f)
            testsupport::WriteFile(FilePath(f), Png(kColours[f]));
        suffix_ = QFileInfo(start).suffix();
        path_ = dir_.file(QStringLiteral("deck0.") + suffix_);
        QFile::copy(start, path_);
        QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The faults the starting package already has. Every later check of a saved package
        // receives them, so only faults beyond these count against the host.
        allowed_ = NewPackageFaults(path_);
        Open();
        // The model and the file model both start from what the host reads. The run therefore
        // tests the host's changes and saves, not its first reading of a deck from another
        // program.
        model_ = Snapshot();
        fileModel_ = model_;
    }

    // The mismatch the step shows, or an empty text.
    QString Step(const Op& op)
    {
        // Kept objects are checked first, so a kept object that went stale through the previous
        // step is blamed before the next step runs.
        QString problem = CheckKept();
        if (!problem.isEmpty())
            return QStringLiteral("before the step: ") + problem;
        // Kept objects by their place in the list from here on; one that is not there any more
        // (released, or its Keep kept nothing) is past the end.
        Op step = op;
        // From here the step holds kept_'s index instead of the Keep id. An id that is not found
        // maps to kept_.size(), which Apply and Find treat as nothing to go through. For example,
        // with ids {3, 7} kept, id 7 becomes 1 and id 5 becomes 2.
        if (op.kept >= 0) {
            step.kept = int(kept_.size());
            for (size_t k = 0; k < kept_.size(); ++k)
                if (kept_[k].id == op.kept)
                    step.kept = int(k);
        }
        // Apply passes the calls whose outcome it predicts through Expect. Any VbError that still
        // escapes is reported as a mismatch, not as a test crash.
        try {
            problem = Apply(step);
        } catch (const vb::VbError& e) {
            return QStringLiteral("unexpected error: %1 (%2)").arg(e.Description(), e.Source());
        }
        if (!problem.isEmpty())
            return problem;
        // Runs after every step that reports no problem, including steps that do nothing, so the
        // open deck never drifts from the model unnoticed.
        return Compare(*pres_, model_, false, QStringLiteral("the open deck"));
    }

    // Draw reads the model and the kept list to aim the next step at objects that exist.
    const DeckM& Model() const { return model_; }
    int Kept() const { return int(kept_.size()); }
    KeptKind KeptKindOf(int k) const { return kept_[size_t(k)].kind; }
    int KeptId(int k) const { return kept_[size_t(k)].id; }
    // Where what a kept object stands for is now: slide and shape, 1-based (shape 0 for a slide's
    // own), or {0, 0} when it is gone or is the deck.
    std::pair<int, int> KeptPlace(int k) const
    {
        const KeptObject& o = kept_[size_t(k)];
        // Kept objects of an earlier opening, and the deck's own tags (uid 0), have no place.
        if (o.opening != opening_ || o.uid == 0)
            return {0, 0};
        // Slides are searched first. Slide and shape uids come from one counter, so at most one
        // search can match.
        if (const int slide = model_.SlideAt(o.uid); slide >= 0)
            return {slide + 1, 0};
        const auto [i, j] = model_.ShapeAt(o.uid);
        return i < 0 ? std::pair{0, 0} : std::pair{i + 1, j + 1};
    }

private:
    QString FilePath(int f) const { return dir_.file(QStringLiteral("picture%1.png").arg(f)); }

    // Cast to the implementation type, because Jumps, CopyBytes and SaveAndCompare need
    // package-level access through Pkg and SlideList.
    void Open()
    {
        pres_ = std::dynamic_pointer_cast<pptx::PresentationImpl>(app_->Presentations()->Open(path_, false, false, false));
    }

    // Index is 1-based, as the host's Item takes it. The host decides what happens out of range,
    // and the model expects a failure there.
    std::shared_ptr<host::Slide> SlideOf(int index) { return pres_->Slides()->Item(index); }
    std::shared_ptr<host::Shape> ShapeOf(int slide, int shape) { return SlideOf(slide)->Shapes()->Item(shape); }

    // The slides a shape's own hyperlinks (those of the shape, not of its text) jump to, as indexes
    // of the deck's slides (-1 for a part that is no slide of the deck).
    static std::set<int> Jumps(pptx::PresentationImpl& pres, host::Shape& shape)
    {
        std::set<int> out;
        auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
        const QString part = impl->Slide()->Part();
        pptx::Package& pkg = pres.Pkg();
        std::vector<pugi::xml_node> stack{impl->Node()};
        while (!stack.empty()) {
            pugi::xml_node n = stack.back();
            stack.pop_back();
            // The prefix match accepts every element whose local name starts with "hlink", but
            // only when its parent is cNvPr, the shape's own properties.
            if (std::strncmp(pptx::LocalName(n.name()), "hlink", 5) == 0 && pptx::Is(n.parent(), "cNvPr"))
                if (pugi::xml_attribute id = pptx::RelAttr(n, "id"); id && *id.value())
                    if (const pptx::Rel* rel = pkg.FindRel(part, QString::fromUtf8(id.value()));
                        rel && !rel->external && rel->type == QLatin1String(pptx::reltype::Slide)) {
                        const QString target = pptx::Package::ResolveTarget(part, rel->target);
                        int index = -1;
                        // When several slides share the part, the last match wins. A target that
                        // is no slide of the deck leaves -1, so a jump left pointing at a deleted
                        // slide's part shows as -1 and differs from the model.
                        for (size_t i = 0; i < pres.SlideList().size(); ++i)
                            if (pres.SlideList()[i]->Part() == target)
                                index = int(i);
                        out.insert(index);
                    }
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && !pptx::Is(c, "txBody") && !pptx::Is(c, "spTree"))
                    stack.push_back(c);
        }
        return out;
    }

    // For a picture, this reads the part that its blip's r:embed relationship names. It returns
    // empty for a shape that is not a picture, for a link without a copy, and for a part the
    // package lacks. Callers compare the bytes exactly.
    static QByteArray CopyBytes(pptx::PresentationImpl& pres, host::Shape& shape)
    {
        auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
        pugi::xml_node content = impl->Content();
        if (!pptx::Is(content, "pic"))
            return {};
        pugi::xml_attribute embed = pptx::RelAttr(pptx::Descendant(content, "blip"), "embed");
        if (!embed || !*embed.value())
            return {};
        const QString part = pres.Pkg().RelPart(impl->Slide()->Part(), QString::fromUtf8(embed.value()));
        return pres.Pkg().Has(part) ? pres.Pkg().Read(part) : QByteArray();
    }

    // Cell B2 of a chart's datasheet; nothing for other shapes and charts whose datasheet cannot be read.
    static std::optional<QVariant> ChartValue(host::Shape& shape)
    {
        // Only embedded OLE objects whose ProgID starts with MSGraph are read. Any VbError on the
        // way gives nullopt, so a chart whose datasheet cannot be read is left out of later
        // comparisons.
        try {
            if (shape.Type() == host::msoEmbeddedOLEObject && shape.OLEFormat()->ProgID().startsWith(QLatin1String("MSGraph")))
                return shape.OLEFormat()->Object()->Application()->DataSheet()->Cells(2, 2)->Value();
        } catch (const vb::VbError&) {
        }
        return std::nullopt;
    }

    static TagsM ReadTags(host::Tags& tags)
    {
        TagsM out;
        // Tags are read by 1-based index in the host's order, and that order is what CompareTags
        // requires to match the model.
        for (int i = 1, n = tags.Count(); i <= n; ++i)
            out.push_back({tags.Name(i), tags.Value(i)});
        return out;
    }

    // Requires the same count, order and exact spelling of names and values. It then checks that a
    // lookup by the lower-case spelling returns the value of the first model tag with the same
    // key.
    static QString CompareTags(host::Tags& tags, const TagsM& model, const QString& where)
    {
        const TagsM read = ReadTags(tags);
        if (read.size() != model.size())
            return QStringLiteral("%1: %2 tags, the model %3").arg(where).arg(read.size()).arg(model.size());
        for (size_t i = 0; i < read.size(); ++i) {
            if (read[i].name != model[i].name || read[i].value != model[i].value)
                return QStringLiteral("%1: tag %2 is %3=%4, the model %5=%6")
                    .arg(where).arg(i + 1).arg(read[i].name, read[i].value, model[i].name, model[i].value);
            // Found by another spelling of the name: the first tag of its key.
            const QString other = model[i].name.toLower();
            const QString expected = model[size_t(FindTag(model, other))].value;
            if (tags.Item(other) != expected)
                return QStringLiteral("%1: Item(%2) is %3, the model %4").arg(where, other, tags.Item(other), expected);
        }
        return {};
    }

    // The model as the host reads a deck: where a run begins.
    DeckM Snapshot()
    {
        DeckM m;
        m.tags = ReadTags(*pres_->Tags());
        for (int i = 1, n = pres_->Slides()->Count(); i <= n; ++i) {
            auto slide = SlideOf(i);
            SlideM s;
            s.uid = m.nextUid++;
            s.hidden = slide->SlideShowTransition()->Hidden();
            s.tags = ReadTags(*slide->Tags());
            m.slides.push_back(s);
        }
        for (int i = 1, n = int(m.slides.size()); i <= n; ++i) {
            auto shapes = SlideOf(i)->Shapes();
            for (int j = 1, count = shapes->Count(); j <= count; ++j) {
                auto shape = shapes->Item(j);
                ShapeM s;
                s.uid = m.nextUid++;
                s.name = shape->Name();
                s.type = shape->Type();
                s.hasText = shape->HasTextFrame();
                if (s.hasText)
                    s.text = shape->TextFrame()->TextRange()->Text();
                s.visible = shape->Visible();
                s.tags = ReadTags(*shape->Tags());
                if (s.type == host::msoLinkedPicture)
                    s.link = shape->LinkFormat()->SourceFullName();
                // A picture's copy bytes as the package holds them now. They are compared byte for
                // byte against every later reading.
                s.copy = CopyBytes(*pres_, *shape);
                for (int index : Jumps(*pres_, *shape))
                    if (index >= 0)
                        s.jumps.insert(m.slides[size_t(index)].uid);
                s.value = ChartValue(*shape);
                s.members = int(host::GroupMembers(*shape).size());
                m.slides[size_t(i - 1)].shapes.push_back(s);
            }
        }
        return m;
    }

    // Compares a deck with the model; `reopened` for a deck read from a saved file, which keeps no
    // update modes.
    QString Compare(pptx::PresentationImpl& pres, const DeckM& model, bool reopened, const QString& which)
    {
        if (QString p = CompareTags(*pres.Tags(), model.tags, which + QStringLiteral(" tags")); !p.isEmpty())
            return p;
        auto slides = pres.Slides();
        if (slides->Count() != int(model.slides.size()))
            return QStringLiteral("%1: %2 slides, the model %3").arg(which).arg(slides->Count()).arg(model.slides.size());
        for (size_t i = 0; i < model.slides.size(); ++i) {
            const SlideM& sm = model.slides[i];
            auto slide = slides->Item(int(i) + 1);
            const QString where = QStringLiteral("%1 slide %2").arg(which).arg(i + 1);
            if (slide->SlideShowTransition()->Hidden() != sm.hidden)
                return where + QStringLiteral(": hidden is not %1").arg(sm.hidden);
            if (QString p = CompareTags(*slide->Tags(), sm.tags, where + QStringLiteral(" tags")); !p.isEmpty())
                return p;
            auto shapes = slide->Shapes();
            if (shapes->Count() != int(sm.shapes.size()))
                return where + QStringLiteral(": %1 shapes, the model %2").arg(shapes->Count()).arg(sm.shapes.size());
            for (size_t j = 0; j < sm.shapes.size(); ++j) {
                const ShapeM& m = sm.shapes[j];
                auto shape = shapes->Item(int(j) + 1);
                const QString at = where + QStringLiteral(" shape %1 (%2)").arg(j + 1).arg(m.name);
                if (shape->Name() != m.name || shape->Type() != m.type || shape->HasTextFrame() != m.hasText)
                    return at + QStringLiteral(": name, type or text frame %1 %2 %3").arg(shape->Name()).arg(shape->Type()).arg(shape->HasTextFrame());
                if (m.hasText && shape->TextFrame()->TextRange()->Text() != m.text)
                    return at + QStringLiteral(": text \"%1\", the model \"%2\"").arg(shape->TextFrame()->TextRange()->Text(), m.text);
                if (shape->Visible() != m.visible)
                    return at + QStringLiteral(": visible is not %1").arg(m.visible);
                if (QString p = CompareTags(*shape->Tags(), m.tags, at + QStringLiteral(" tags")); !p.isEmpty())
                    return p;
                if (m.type == host::msoLinkedPicture) {
                    auto link = shape->LinkFormat();
                    if (link->SourceFullName() != m.link)
                        return at + QStringLiteral(": linked to %1, the model %2").arg(link->SourceFullName(), m.link);
                    // A reopened deck is expected to report manual, whatever mode the model holds
                    // for the open deck.
                    const int mode = reopened ? host::ppUpdateOptionManual : m.autoUpdate;
                    if (link->AutoUpdate() != mode)
                        return at + QStringLiteral(": update mode %1, the model %2").arg(link->AutoUpdate()).arg(mode);
                }
                if (CopyBytes(pres, *shape) != m.copy)
                    return at + QStringLiteral(": the picture's copy differs");
                std::set<int> jumps;
                // The model keeps jumps as uids and they are turned into current indexes here.
                // DeleteSlideInModel removes deleted slides, so no -1 is ever expected.
                for (int uid : m.jumps)
                    jumps.insert(model.SlideAt(uid));
                if (Jumps(pres, *shape) != jumps)
                    return at + QStringLiteral(": its hyperlinks jump elsewhere");
                // The datasheet is compared only when the model holds a value for the shape, which
                // is set for charts whose datasheet could be read.
                if (m.value) {
                    const QVariant v = shape->OLEFormat()->Object()->Application()->DataSheet()->Cells(2, 2)->Value();
                    if (v != *m.value)
                        return at + QStringLiteral(": datasheet B2 is %1, the model %2").arg(v.toString(), m.value->toString());
                }
            }
        }
        return {};
    }

    // Reads every kept object: it agrees with the model, or fails when what it stands for is gone.
    QString CheckKept()
    {
        for (size_t k = 0; k < kept_.size(); ++k) {
            const KeptObject& o = kept_[k];
            const QString which = QStringLiteral("kept #%1").arg(k);
            // Kept slides and slide tags are looked up among slide uids, and all other kinds among
            // shape uids.
            const bool ofSlide = o.kind == KeptSlide || (o.kind == KeptTags && o.owner == 1);
            const int slideIndex = ofSlide ? model_.SlideAt(o.uid) : -1;
            const auto [si, sj] = model_.ShapeAt(o.uid);
            const bool live = o.opening == opening_ && (o.kind == KeptTags && o.owner == 0 ? true
                                                        : ofSlide                         ? slideIndex >= 0
                                                                                          : si >= 0);
            if (!live) {
                try {
                    Read(o);
                } catch (const vb::VbError&) {
                    continue;
                }
                // A datasheet whose chart went may still be read until a save drops the chart.
                if (o.kind != KeptSheet)
                    return which + QStringLiteral(": read although what it stands for is gone");
                continue;
            }
            try {
                switch (o.kind) {
                case KeptSlide:
                    // A kept slide must report its current 1-based index and its current shape
                    // count, so deletions, inserts and duplicates before it are reflected.
                    if (o.slide->SlideIndex() != slideIndex + 1 ||
                        o.slide->Shapes()->Count() != int(model_.slides[size_t(slideIndex)].shapes.size()))
                        return which + QStringLiteral(": the slide's index or shape count");
                    break;
                case KeptShape: {
                    const std::vector<ShapeM>& list = model_.slides[size_t(si)].shapes;
                    const ShapeM& m = list[size_t(sj)];
                    // Every shape before it takes a place, and so does every shape inside a group.
                    int place = sj + 1;
                    // For example, with shapes [text box, group with 3 members, picture], the
                    // picture has sj = 2. Its place is 3 + 0 + 3 = 6: the text box is at 1, the
                    // group at 2, its members at 3 to 5.
                    for (int k = 0; k < sj; ++k)
                        place += list[size_t(k)].members;
                    if (o.shape->Name() != m.name || o.shape->Visible() != m.visible || o.shape->ZOrderPosition() != place)
                        return which + QStringLiteral(": the shape's name, visibility or place");
                    if (m.hasText && o.shape->TextFrame()->TextRange()->Text() != m.text)
                        return which + QStringLiteral(": the shape's text");
                    break;
                }
                case KeptTags: {
                    const TagsM& m = o.owner == 0   ? model_.tags
                                     : o.owner == 1 ? model_.slides[size_t(slideIndex)].tags
                                                    : model_.slides[size_t(si)].shapes[size_t(sj)].tags;
                    if (QString p = CompareTags(*o.tags, m, which); !p.isEmpty())
                        return p;
                    break;
                }
                case KeptLink: {
                    const ShapeM& m = model_.slides[size_t(si)].shapes[size_t(sj)];
                    if (o.link->SourceFullName() != m.link || o.link->AutoUpdate() != m.autoUpdate)
                        return which + QStringLiteral(": the link's source or update mode");
                    break;
                }
                case KeptText:
                    if (o.text->Text() != model_.slides[size_t(si)].shapes[size_t(sj)].text)
                        return which + QStringLiteral(": the text");
                    break;
                case KeptSheet: {
                    const ShapeM& m = model_.slides[size_t(si)].shapes[size_t(sj)];
                    const QVariant v = o.sheet->Cells(2, 2)->Value();
                    // A datasheet is compared only when the model holds a value for the chart.
                    if (m.value && v != *m.value)
                        return which + QStringLiteral(": the datasheet");
                    break;
                }
                default:
                    break;
                }
            } catch (const vb::VbError& e) {
                return which + QStringLiteral(": unexpected error: ") + e.Description();
            }
        }
        return {};
    }

    // Only the pointer that matches `kind` is set; a slide's tags set both `slide` and `tags`.
    // `opening` is the run's opening count at the time of keeping, and `uid` is 0 for the deck's
    // tags.
    struct KeptObject {
        KeptKind kind;
        int id = 0;
        int owner = 0; // for tags: 0 deck, 1 slide, 2 shape
        int uid = 0;
        int opening = 0;
        std::shared_ptr<host::Slide> slide;
        std::shared_ptr<host::Shape> shape;
        std::shared_ptr<host::Tags> tags;
        std::shared_ptr<host::LinkFormat> link;
        std::shared_ptr<host::TextRange> text;
        std::shared_ptr<host::DataSheet> sheet;
    };

    // Reads a kept object once through each of its kinds' members.
    static void Read(const KeptObject& o)
    {
        switch (o.kind) {
        case KeptSlide: o.slide->SlideIndex(); break;
        case KeptShape: o.shape->Name(); break;
        case KeptTags: o.tags->Count(); break;
        case KeptLink: o.link->SourceFullName(); break;
        case KeptText: o.text->Text(); break;
        case KeptSheet: o.sheet->Cells(2, 2)->Value(); break;
        default: break;
        }
    }

    // Runs a host call the model expects to work (`ok`) or to fail.
    template <typename F>
    static QString Expect(bool ok, F&& call, const QString& what)
    {
        try {
            call();
        } catch (const vb::VbError& e) {
            return ok ? what + QStringLiteral(": unexpected error: ") + e.Description() : QString();
        }
        return ok ? QString() : what + QStringLiteral(": no error");
    }

    // The target of a step through a kept object: the model's slide and shape index (-1 when gone
    // or of an earlier opening), or through fresh objects by index.
    struct Target {
        int slide = -1, shape = -1;
        bool viaKept = false;
        const KeptObject* kept = nullptr;
    };
    // Through a kept object, the target is found by the kept object's uid; through fresh objects,
    // by the step's 1-based indexes. In both cases the result is 0-based model indexes, or -1 when
    // no such slide or shape exists.
    Target Find(const Op& op, KeptKind want)
    {
        Target t;
        if (op.kept >= 0) {
            // Without a fitting kept object, kept stays null and viaKept stays false. Callers
            // treat that as a step that does nothing.
            if (op.kept >= int(kept_.size()) || kept_[size_t(op.kept)].kind != want)
                return t; // nothing to go through: the step does nothing
            t.viaKept = true;
            t.kept = &kept_[size_t(op.kept)];
            // An object from before a close keeps slide -1, so Live is false and its calls are
            // expected to fail.
            if (t.kept->opening != opening_)
                return t;
            if (want == KeptSlide) {
                t.slide = model_.SlideAt(t.kept->uid);
            } else {
                const auto [i, j] = model_.ShapeAt(t.kept->uid);
                t.slide = i;
                t.shape = i < 0 ? -1 : j;
            }
            return t;
        }
        const int n = int(model_.slides.size());
        // Fresh indexes count from 1. An out-of-range shape also clears the slide, so Live reports
        // the target gone whether or not shapes are asked for.
        if (op.slide >= 1 && op.slide <= n) {
            t.slide = op.slide - 1;
            if (want != KeptSlide) {
                const int m = int(model_.slides[size_t(t.slide)].shapes.size());
                t.shape = op.shape >= 1 && op.shape <= m ? op.shape - 1 : -1;
                if (t.shape < 0)
                    t.slide = -1;
            }
        }
        return t;
    }
    bool Live(const Target& t, bool shape) const { return t.slide >= 0 && (!shape || t.shape >= 0); }

    // Uses the raw indexes from the step. When the target is not live, this call itself is
    // expected to throw inside Expect.
    std::shared_ptr<host::Shape> HostShape(const Op& op) { return ShapeOf(op.slide, op.shape); }

    // Besides removing the slide, this erases the slide's uid from every shape's jumps, so the
    // model expects no remaining shape to jump to a deleted slide.
    void DeleteSlideInModel(DeckM& m, int index)
    {
        const int uid = m.slides[size_t(index)].uid;
        m.slides.erase(m.slides.begin() + index);
        for (SlideM& s : m.slides)
            for (ShapeM& shape : s.shapes)
                shape.jumps.erase(uid);
    }

    // The copy goes right after the original. It takes fresh uids from firstUid, the slide first
    // and then its shapes in order, and its jumps keep the uids of their targets. For example, a
    // slide with 3 shapes and firstUid 40 gives slide 40 and shapes 41 to 43, and the caller then
    // advances nextUid to 44.
    void DuplicateInModel(DeckM& m, int index, int firstUid)
    {
        SlideM copy = m.slides[size_t(index)];
        int uid = firstUid;
        copy.uid = uid++;
        for (ShapeM& s : copy.shapes)
            s.uid = uid++;
        m.slides.insert(m.slides.begin() + index + 1, copy);
    }

    // After a save the deck must be marked saved, and the file must add no package faults. A
    // second copy is then opened from the file, compared as a reopened deck, and closed again.
    QString SaveAndCompare(const DeckM& expected)
    {
        if (!pres_->Saved())
            return QStringLiteral("the deck is not marked saved after saving");
        const QString file = pres_->FullName();
        if (QStringList faults = NewPackageFaults(file, allowed_); !faults.isEmpty())
            return QStringLiteral("the saved package: ") + faults.join(QStringLiteral("; "));
        auto copy = std::dynamic_pointer_cast<pptx::PresentationImpl>(app_->Presentations()->Open(file, true, false, false));
        const QString problem = Compare(*copy, expected, true, QStringLiteral("the saved deck"));
        copy->Close();
        return problem;
    }

    // deck1, deck2 and so on. names_ only grows, so a name is never reused within a run.
    QString NewName() { return dir_.file(QStringLiteral("deck%1.").arg(++names_) + suffix_); }

    // Saves (`as` a new name, or in place); a deck marked saved is written only by SaveAs. Compares
    // the file with what it must hold: `expected` when written, else what was written last.
    QString SaveAs(bool as, const DeckM& expected)
    {
        // Save on a deck that is marked saved writes nothing, so fileModel_ keeps what was last
        // written. That is what the file, and any later reopening, must show.
        const bool writes = as || !pres_->Saved();
        if (as)
            pres_->SaveAs(NewName());
        else
            pres_->Save();
        if (writes)
            fileModel_ = expected;
        return SaveAndCompare(fileModel_);
    }

    // Predicts each step's outcome from the model, makes the host call, and updates the model only
    // when the call was expected to work and did. It returns the first mismatch as text.
    QString Apply(const Op& op)
    {
        const int slides = int(model_.slides.size());
        switch (op.what) {
        case Do::AddTag:
        case Do::DeleteTag: {
            const bool add = op.what == Do::AddTag;
            const QString name = kNames[op.b % Count(kNames)];
            const QString value = kValues[op.a % Count(kValues)];
            std::shared_ptr<host::Tags> tags;
            TagsM* m = nullptr;
            bool live = true;
            // Through kept tags, the owner picks the model's list. A dead kept object leaves m
            // null, so the call is expected to fail.
            if (op.kept >= 0) {
                if (op.kept >= int(kept_.size()) || kept_[size_t(op.kept)].kind != KeptTags)
                    return {};
                const KeptObject& o = kept_[size_t(op.kept)];
                tags = o.tags;
                live = o.opening == opening_;
                if (live && o.owner == 0)
                    m = &model_.tags;
                else if (live && o.owner == 1)
                    m = model_.SlideAt(o.uid) >= 0 ? &model_.slides[size_t(model_.SlideAt(o.uid))].tags : nullptr;
                else if (live)
                    m = model_.Shape(o.uid) ? &model_.Shape(o.uid)->tags : nullptr;
                live = m != nullptr;
            } else if (op.shape == 0 && op.slide == 0) {
                tags = pres_->Tags();
                m = &model_.tags;
            } else {
                // Find runs only to check the indexes. Through fresh objects a missing slide or
                // shape means that asking for its tags must already throw.
                const Target t = Find(op, op.shape == 0 ? KeptSlide : KeptShape);
                if (!Live(t, op.shape != 0))
                    return Expect(false, [&] { op.shape == 0 ? SlideOf(op.slide)->Tags() : HostShape(op)->Tags(); },
                                  QStringLiteral("tags of a missing object"));
                tags = op.shape == 0 ? SlideOf(op.slide)->Tags() : HostShape(op)->Tags();
                m = op.shape == 0 ? &model_.slides[size_t(t.slide)].tags : &model_.slides[size_t(t.slide)].shapes[size_t(t.shape)].tags;
            }
            // An Add whose name is empty after cleaning and trimming, such as "" or "\x01\x02", is
            // expected to fail. A Delete of any name, even an absent one, is expected to work.
            const bool named = !Clean(name).trimmed().isEmpty();
            const bool ok = live && (!add || named);
            QString problem = Expect(ok, [&] { add ? tags->Add(name, value) : tags->Delete(name); }, QStringLiteral("tags"));
            if (!problem.isEmpty() || !ok)
                return problem;
            // Found by key, so adding "kelbrin version" replaces the tag stored as "KELBRIN
            // VERSION" in place, with the new spelling's cleaned upper-case form. A new key is
            // appended at the end, and a Delete of an absent key leaves the model unchanged.
            const int at = FindTag(*m, name);
            if (!add) {
                if (at >= 0)
                    m->erase(m->begin() + at);
            } else if (at >= 0) {
                (*m)[size_t(at)] = {Clean(name).toUpper(), Clean(value)};
            } else {
                m->push_back({Clean(name).toUpper(), Clean(value)});
            }
            return {};
        }
        case Do::SetText: {
            // Through a kept object, a step uses the text range when Draw picked one, otherwise
            // the kept shape. The model target is found by uid either way.
            const Target t = Find(op, op.kept >= 0 ? KeptText : KeptShape);
            if (op.kept >= 0 && !t.kept)
                return {};
            const QString text = kTexts[op.a % Count(kTexts)];
            ShapeM* m = Live(t, true) ? &model_.slides[size_t(t.slide)].shapes[size_t(t.shape)] : nullptr;
            // Works only for a shape that exists and has a text frame. The model stores the text
            // unchanged, so the host must give it back exactly.
            const bool ok = m && m->hasText;
            QString problem = Expect(ok, [&] {
                if (t.viaKept)
                    t.kept->text->SetText(text);
                else
                    HostShape(op)->TextFrame()->TextRange()->SetText(text);
            }, QStringLiteral("SetText"));
            if (ok)
                m->text = text;
            return problem;
        }
        case Do::SetVisible:
        case Do::ZOrder:
        case Do::DeleteShape: {
            // Visibility, z-order and deletion share one path: find the target, expect the host
            // call to work only for a live shape, then change the model's list.
            const Target t = Find(op, KeptShape);
            if (op.kept >= 0 && !t.kept)
                return {};
            const bool ok = Live(t, true);
            std::shared_ptr<host::Shape> shape;
            auto call = [&] {
                shape = t.viaKept ? t.kept->shape : HostShape(op);
                if (op.what == Do::SetVisible)
                    shape->SetVisible(op.a % 2 == 1);
                else if (op.what == Do::ZOrder)
                    shape->ZOrder(op.a % 4);
                else
                    shape->Delete();
            };
            QString problem = Expect(ok, call, Describe(op));
            if (!ok || !problem.isEmpty())
                return problem;
            std::vector<ShapeM>& list = model_.slides[size_t(t.slide)].shapes;
            const size_t j = size_t(t.shape);
            if (op.what == Do::SetVisible) {
                list[j].visible = op.a % 2 == 1;
            } else if (op.what == Do::DeleteShape) {
                list.erase(list.begin() + long(j));
            } else {
                // The shape is taken out and put back in. For example, with 4 shapes and j = 1,
                // BringForward gives to = min(3, 2) = 2, so the shape moves from index 1 to 2.
                // BringToFront gives to = 3, the end.
                ShapeM s = list[j];
                list.erase(list.begin() + long(j));
                size_t to = j;
                switch (op.a % 4) {
                case host::msoBringToFront: to = list.size(); break;
                case host::msoSendToBack: to = 0; break;
                case host::msoBringForward: to = std::min(list.size(), j + 1); break;
                case host::msoSendBackward: to = j == 0 ? 0 : j - 1; break;
                }
                list.insert(list.begin() + long(to), s);
            }
            return {};
        }
        case Do::AddTextbox:
        case Do::AddPicture:
        case Do::AddChart: {
            // A new shape is expected only on a slide in range. It is appended last in the model,
            // at the front of the z-order.
            const bool ok = op.slide >= 1 && op.slide <= slides;
            std::shared_ptr<host::Shape> shape;
            // The value of how decides the kind: 0 is linked with a copy, 1 is linked only, 2 is a
            // copy only. This is why AddPicture gets how != 2 as its link flag and how != 1 as its
            // copy flag.
            const int how = op.b % 3;
            QString problem = Expect(ok, [&] {
                auto shapes = SlideOf(op.slide)->Shapes();
                if (op.what == Do::AddTextbox)
                    shape = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 100, 30);
                else if (op.what == Do::AddPicture)
                    shape = shapes->AddPicture(FilePath(op.a % kFiles), how != 2, how != 1, 20, 20, 40, 40);
                else
                    shape = shapes->AddOLEObject(30, 30, 200, 150, QStringLiteral("MSGraph.Chart.8"));
            }, Describe(op));
            if (!ok || !problem.isEmpty())
                return problem;
            ShapeM s;
            s.uid = model_.nextUid++;
            s.name = shape->Name(); // named by the host
            if (op.what == Do::AddTextbox) {
                s.type = host::msoTextBox;
                s.hasText = true;
            } else if (op.what == Do::AddPicture) {
                s.type = how == 2 ? host::msoPicture : host::msoLinkedPicture;
                if (how != 2)
                    s.link = FilePath(op.a % kFiles);
                if (how != 1)
                    s.copy = testsupport::ReadFile(FilePath(op.a % kFiles));
            } else {
                s.type = host::msoEmbeddedOLEObject;
                // The value is read from the new chart itself, so the model takes whatever the
                // host's new datasheet starts with.
                s.value = ChartValue(*shape);
            }
            model_.slides[size_t(op.slide - 1)].shapes.push_back(s);
            return {};
        }
        case Do::SetChartValue: {
            // Only a kept datasheet is used. Draw turns this step into AddChart when no datasheet
            // is kept.
            const Target t = Find(op, KeptSheet);
            if (!t.kept)
                return {};
            // When the chart is gone or belongs to a closed deck, either outcome is accepted. The
            // model stays unchanged, so later comparisons check that the value shows nowhere.
            if (!Live(t, true)) {
                // Taken or refused: either way nothing of it may show, and saves go on working.
                try {
                    t.kept->sheet->Cells(2, 2)->SetValue(double(op.a));
                } catch (const vb::VbError&) {
                }
                return {};
            }
            t.kept->sheet->Cells(2, 2)->SetValue(double(op.a));
            model_.slides[size_t(t.slide)].shapes[size_t(t.shape)].value = QVariant(double(op.a));
            return {};
        }
        case Do::SetAutoUpdate:
        case Do::Relink: {
            const Target t = Find(op, op.kept >= 0 ? KeptLink : KeptShape);
            if (op.kept >= 0 && !t.kept)
                return {};
            ShapeM* m = Live(t, true) ? &model_.slides[size_t(t.slide)].shapes[size_t(t.shape)] : nullptr;
            // Through fresh objects, on a shape that is not a linked picture, LinkFormat is
            // expected to work only for linked OLE objects and media, and the step then ends
            // without change. A kept link is always of a linked picture, because Keep only keeps
            // one there.
            if (m && m->type != host::msoLinkedPicture && !t.viaKept)
                return Expect(m->type == host::msoLinkedOLEObject || m->type == host::msoMedia,
                              [&] { HostShape(op)->LinkFormat(); }, QStringLiteral("LinkFormat"));
            const bool ok = m != nullptr;
            // One op.a picks both the option, by parity, and the file, by a % 3.
            const int option = op.a % 2 == 0 ? host::ppUpdateOptionManual : host::ppUpdateOptionAutomatic;
            const QString file = FilePath(op.a % kFiles);
            QString problem = Expect(ok, [&] {
                auto link = t.viaKept ? t.kept->link : HostShape(op)->LinkFormat();
                if (op.what == Do::SetAutoUpdate) {
                    link->SetAutoUpdate(option);
                } else {
                    link->SetSourceFullName(file);
                    link->Update();
                }
            }, Describe(op));
            if (!ok || !problem.isEmpty())
                return problem;
            if (op.what == Do::SetAutoUpdate) {
                m->autoUpdate = option;
            } else {
                // Relinking changes the file and, only for a picture that has a copy, refreshes
                // the copy to the new file's bytes.
                m->link = file;
                if (!m->copy.isEmpty())
                    m->copy = testsupport::ReadFile(file);
            }
            return {};
        }
        case Do::RewriteFile:
            // Only the file changes, and the model stays as it is. Copies of linked pictures keep
            // their old bytes until UpdateLinks or Relink brings them in.
            testsupport::WriteFile(FilePath(op.a % kFiles), Png(kColours[op.b % Count(kColours)]));
            return {};
        case Do::UpdateLinks:
            // Refreshes the copies of linked pictures whose file exists and lies in the run's
            // folder. A picture linked elsewhere, such as one to the start deck's image, keeps the
            // copy it had.
            pres_->UpdateLinks();
            for (SlideM& s : model_.slides)
                for (ShapeM& m : s.shapes)
                    if (m.type == host::msoLinkedPicture && !m.copy.isEmpty() && QFile::exists(m.link) &&
                        m.link.startsWith(dir_.path()))
                        m.copy = testsupport::ReadFile(m.link);
            return {};
        case Do::AddSlide: {
            // Valid indexes run from 1 to slides + 1, the last meaning the end. Draw sometimes
            // picks beyond that, and then the host must refuse.
            const bool ok = op.a >= 1 && op.a <= slides + 1;
            QString problem = Expect(ok, [&] { pres_->Slides()->Add(op.a, host::ppLayoutBlank); }, Describe(op));
            if (ok && problem.isEmpty()) {
                SlideM s;
                s.uid = model_.nextUid++;
                model_.slides.insert(model_.slides.begin() + op.a - 1, s);
            }
            return problem;
        }
        case Do::DeleteSlide:
        case Do::DuplicateSlide:
        case Do::HideSlide: {
            const Target t = Find(op, KeptSlide);
            if (op.kept >= 0 && !t.kept)
                return {};
            const bool ok = Live(t, false);
            QString problem = Expect(ok, [&] {
                auto slide = t.viaKept ? t.kept->slide : SlideOf(op.slide);
                if (op.what == Do::DeleteSlide)
                    slide->Delete();
                else if (op.what == Do::DuplicateSlide)
                    slide->Duplicate();
                else
                    slide->SlideShowTransition()->SetHidden(op.a % 2 == 1);
            }, Describe(op));
            if (!ok || !problem.isEmpty())
                return problem;
            if (op.what == Do::DeleteSlide) {
                DeleteSlideInModel(model_, t.slide);
            } else if (op.what == Do::DuplicateSlide) {
                DuplicateInModel(model_, t.slide, model_.nextUid);
                // Moves the counter past the uids DuplicateInModel handed out: one for the slide
                // and one for each of its shapes.
                model_.nextUid += 1 + int(model_.slides[size_t(t.slide)].shapes.size());
            } else {
                model_.slides[size_t(t.slide)].hidden = op.a % 2 == 1;
            }
            return {};
        }
        case Do::Keep: {
            KeptObject o;
            o.id = op.id;
            o.kind = KeptKind(op.a % KeptKinds);
            o.opening = opening_;
            // Kind tags with slide 0 keeps the deck's tags. Any other kind with slide 0 fails the
            // range check below and keeps nothing, so later steps through that id do nothing.
            if (o.kind == KeptTags && op.slide == 0) {
                o.tags = pres_->Tags();
                kept_.push_back(o);
                return {};
            }
            if (op.slide < 1 || op.slide > slides)
                return {};
            const SlideM& s = model_.slides[size_t(op.slide - 1)];
            // A slide or a slide's own tags (shape 0) is kept with owner 1 and the slide's uid.
            // For tags, the slide handle is kept as well.
            if (o.kind == KeptSlide || (o.kind == KeptTags && op.shape == 0)) {
                o.owner = 1;
                o.uid = s.uid;
                o.slide = SlideOf(op.slide);
                if (o.kind == KeptTags)
                    o.tags = o.slide->Tags();
                kept_.push_back(o);
                return {};
            }
            if (op.shape < 1 || op.shape > int(s.shapes.size()))
                return {};
            const ShapeM& m = s.shapes[size_t(op.shape - 1)];
            o.owner = 2;
            o.uid = m.uid;
            auto shape = HostShape(op);
            switch (o.kind) {
            case KeptShape: o.shape = shape; break;
            case KeptTags: o.tags = shape->Tags(); break;
            case KeptLink:
                // A kind that does not fit the shape keeps nothing.
                if (m.type != host::msoLinkedPicture)
                    return {};
                o.link = shape->LinkFormat();
                break;
            case KeptText:
                if (!m.hasText)
                    return {};
                o.text = shape->TextFrame()->TextRange();
                break;
            case KeptSheet:
                // Datasheets are kept only for charts whose ProgID is exactly the one AddChart
                // uses.
                if (m.type != host::msoEmbeddedOLEObject || shape->OLEFormat()->ProgID() != QLatin1String("MSGraph.Chart.8"))
                    return {};
                o.sheet = shape->OLEFormat()->Object()->Application()->DataSheet();
                break;
            default: break;
            }
            kept_.push_back(o);
            return {};
        }
        case Do::Release:
            // op.kept is already a position in kept_, because Step mapped the id. Erasing moves
            // every later kept object down one place.
            if (op.kept >= 0 && op.kept < int(kept_.size()))
                kept_.erase(kept_.begin() + op.kept);
            return {};
        case Do::Save:
            return SaveAs(op.a % 2 == 1, model_);
        case Do::FailedSave: {
            // A save into a folder that does not exist must throw and must leave the deck's full
            // name as it was. The model is not changed.
            const QString before = pres_->FullName();
            QString problem = Expect(false, [&] { pres_->SaveAs(dir_.file(QStringLiteral("missing/folder/deck.pptx"))); },
                                     Describe(op));
            if (problem.isEmpty() && pres_->FullName() != before)
                problem = QStringLiteral("a failed save changed the deck's name");
            return problem;
        }
        case Do::TemporarySave: {
            // What the save preparation does: texts blanked and linked pictures hidden for one save,
            // maybe with a slide duplicated meanwhile.
            DeckM saved = model_;
            pres_->BeginTemporaryChanges();
            int bit = 0;
            for (size_t i = 0; i < saved.slides.size(); ++i)
                for (size_t j = 0; j < saved.slides[i].shapes.size(); ++j, ++bit) {
                    // Bits count shapes across all slides in order, modulo 30. For example, shape
                    // 31 of the deck uses bit 1, since op.a has 30 random bits.
                    if (!(op.a >> (bit % 30) & 1))
                        continue;
                    ShapeM& m = saved.slides[i].shapes[j];
                    auto shape = ShapeOf(int(i) + 1, int(j) + 1);
                    // Shapes with a text frame get a single space as text, and all others are
                    // hidden.
                    if (m.hasText) {
                        shape->TextFrame()->TextRange()->SetText(QStringLiteral(" "));
                        m.text = QStringLiteral(" ");
                    } else {
                        shape->SetVisible(false);
                        m.visible = false;
                    }
                }
            const int duplicate = op.b;
            // A duplicate made during the temporary changes goes into both models with the same
            // uids. It must stay after EndTemporaryChanges, holding the original texts and
            // visibility, while the saved copy holds the blanked ones.
            if (duplicate >= 1 && duplicate <= slides) {
                pres_->Slides()->Item(duplicate)->Duplicate();
                DuplicateInModel(saved, duplicate - 1, model_.nextUid);
                DuplicateInModel(model_, duplicate - 1, model_.nextUid);
                model_.nextUid += 1 + int(model_.slides[size_t(duplicate - 1)].shapes.size());
            }
            // Saves in place. fileModel_ becomes `saved` only when the save writes, and the
            // comparison runs before the changes end.
            QString problem = SaveAs(false, saved);
            pres_->EndTemporaryChanges();
            return problem;
        }
        case Do::CloseAndOpen: {
            // What the file holds is what opens again (a deck marked saved is closed unwritten).
            if (QString problem = SaveAs(false, model_); !problem.isEmpty())
                return problem;
            model_ = fileModel_;
            // SaveAs may have renamed the deck, so the next Open reads the file it was last saved
            // to.
            path_ = pres_->FullName();
            pres_->Close();
            ++opening_; // every kept object now stands for a closed deck
            // Every kept object is now of an earlier opening, so each must throw on reading,
            // except datasheets. After the check the list is emptied.
            if (QString problem = CheckKept(); !problem.isEmpty())
                return QStringLiteral("after closing: ") + problem;
            kept_.clear();
            pres_.reset();
            Open();
            for (SlideM& s : model_.slides)
                for (ShapeM& m : s.shapes)
                    m.autoUpdate = host::ppUpdateOptionManual; // the file keeps no update modes
            return {};
        }
        }
        return {};
    }

    // Declared first, so C++ destroys it after the host objects declared below.
    TempDir dir_;
    QString path_;
    QStringList allowed_;
    std::shared_ptr<pptx::ApplicationImpl> app_ = pptx::ApplicationImpl::Create();
    std::shared_ptr<pptx::PresentationImpl> pres_;
    DeckM model_;
    // Changed only by SaveAs when a save writes. CloseAndOpen turns it back into the model.
    DeckM fileModel_; // what the deck's file holds
    QString suffix_;
    // Held in the order of keeping. Steps name kept objects by Keep id, and Step maps each id to
    // its position here.
    std::vector<KeptObject> kept_;
    // Counts closings. Kept objects made with an earlier count stand for a closed deck and must
    // fail.
    int opening_ = 0;
    int names_ = 0;
};

// The next step, drawn from the model's state: indexes mostly in range, now and then out of it.
Op Draw(std::mt19937& rng, const Run& run, int step)
{
    // Uniform in [0, n − 1]. For n of 0 or less it returns 0, so an empty range gives 0 and not an
    // error.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
    const DeckM& m = run.Model();
    const int slides = int(m.slides.size());
    Op op{Do::AddTag};
    // Usually a 1-based slide that exists. In an empty deck it is 1, already out of range, and one
    // time in 20 it is slides + 1.
    op.slide = slides ? 1 + pick(slides) : 1;
    if (pick(20) == 0)
        op.slide = slides + 1; // out of range
    // Zero when the slide is out of range, so the shape index is then 1 or, one time in 20, also
    // 1.
    const int shapes = op.slide <= slides ? int(m.slides[size_t(op.slide - 1)].shapes.size()) : 0;
    op.shape = shapes ? 1 + pick(shapes) : 1;
    if (pick(20) == 0)
        op.shape = shapes + 1;
    op.a = pick(1 << 30);
    op.b = pick(1 << 30);
    // The weights sum to 96, so each operation is chosen with probability weight / 96. For
    // example, AddTag is chosen 14 times in 96. An r of 15 passes AddTag's 14, leaving 1, which is
    // below DeleteTag's 6.
    static const std::pair<Do, int> weights[] = {
        {Do::AddTag, 14}, {Do::DeleteTag, 6}, {Do::SetText, 10}, {Do::SetVisible, 5}, {Do::ZOrder, 4},
        {Do::DeleteShape, 4}, {Do::AddTextbox, 5}, {Do::AddPicture, 3}, {Do::AddChart, 1},
        {Do::SetChartValue, 4}, {Do::SetAutoUpdate, 3}, {Do::Relink, 3}, {Do::RewriteFile, 2},
        {Do::UpdateLinks, 2}, {Do::AddSlide, 3}, {Do::DeleteSlide, 3}, {Do::DuplicateSlide, 3},
        {Do::HideSlide, 2}, {Do::Keep, 8}, {Do::Release, 2}, {Do::Save, 5}, {Do::FailedSave, 1},
        {Do::TemporarySave, 2}, {Do::CloseAndOpen, 1}};
    int total = 0;
    for (const auto& [what, weight] : weights)
        total += weight;
    int r = pick(total);
    for (const auto& [what, weight] : weights) {
        if (r < weight) {
            op.what = what;
            break;
        }
        r -= weight;
    }
    // Half of the steps that can go through a kept object of their kind do.
    auto throughKept = [&](KeptKind kind) {
        std::vector<int> fitting;
        for (int k = 0; k < run.Kept(); ++k)
            if (run.KeptKindOf(k) == kind)
                fitting.push_back(k);
        if (!fitting.empty() && pick(2) == 0)
            op.kept = run.KeptId(fitting[size_t(pick(int(fitting.size())))]);
    };
    // Null when the drawn slide or shape is out of range. Keep uses it to pick a kind that suits
    // the shape.
    const ShapeM* target = op.slide <= slides && op.shape <= shapes ? &m.slides[size_t(op.slide - 1)].shapes[size_t(op.shape - 1)] : nullptr;
    switch (op.what) {
    case Do::AddTag:
    case Do::DeleteTag:
        throughKept(KeptTags);
        // The owner: the deck, a slide or a shape.
        if (op.kept < 0) {
            // When no kept tags are used, a third of the steps go to the deck, a third to the
            // drawn slide and a third to the drawn shape.
            const int owner = pick(3);
            if (owner == 0)
                op.slide = op.shape = 0;
            else if (owner == 1)
                op.shape = 0;
        }
        break;
    case Do::SetText:
        // Prefers a kept text range, then a kept shape, then fresh indexes.
        throughKept(KeptText);
        if (op.kept < 0)
            throughKept(KeptShape);
        break;
    case Do::SetVisible:
    case Do::ZOrder:
    case Do::DeleteShape:
        throughKept(KeptShape);
        // Often the shape a kept object (its tags, link, text or datasheet) stands for.
        if (op.kept < 0 && run.Kept() && pick(2) == 0)
            if (const auto [slide, shape] = run.KeptPlace(pick(run.Kept())); shape > 0) {
                op.slide = slide;
                op.shape = shape;
            }
        break;
    case Do::SetAutoUpdate:
    case Do::Relink:
        throughKept(KeptLink);
        break;
    case Do::DeleteSlide:
    case Do::DuplicateSlide:
    case Do::HideSlide:
        throughKept(KeptSlide);
        if (op.kept < 0 && run.Kept() && pick(2) == 0)
            if (const int slide = run.KeptPlace(pick(run.Kept())).first; slide > 0)
                op.slide = slide;
        break;
    case Do::SetChartValue:
        throughKept(KeptSheet);
        // Without a kept datasheet the step becomes AddChart, which makes charts to keep later.
        if (op.kept < 0)
            op.what = Do::AddChart;
        break;
    case Do::AddSlide:
        // Usually 1 to slides + 1. One time in 20 it is pushed slides + 1 further out of range;
        // with 3 slides that gives 1 to 4, or 5 to 8.
        op.a = 1 + pick(slides + 1) + (pick(20) == 0 ? slides + 1 : 0);
        break;
    case Do::TemporarySave:
        // Half of the time no duplicate (0). Otherwise a slide from 1 to max(1, slides), which is
        // out of range in an empty deck.
        op.b = pick(2) ? 1 + pick(std::max(1, slides)) : 0;
        break;
    case Do::Keep:
        // The step number plus one, so each Keep's id is unique in a sequence and positive. Ids
        // stay fixed when Shrink drops steps.
        op.id = step + 1;
        // Mostly what suits the shape: its link, text or datasheet.
        if (target && pick(2) == 0)
            op.a = target->type == host::msoLinkedPicture      ? KeptLink
                   : target->type == host::msoEmbeddedOLEObject ? KeptSheet
                   : target->hasText                             ? KeptText
                                                                 : KeptShape;
        // Slide 0 is checked after shape 0 and wins, so a third of these keep the deck's tags
        // whatever the shape.
        if (pick(4) == 0)
            op.shape = 0; // a slide's own tags
        if (pick(6) == 0)
            op.slide = 0; // the deck's tags
        break;
    case Do::Release:
        if (run.Kept())
            op.kept = run.KeptId(pick(run.Kept()));
        else
            op.what = Do::UpdateLinks;
        break;
    default:
        break;
    }
    return op;
}

// Runs the steps on a fresh run of the deck; returns the failing step and its mismatch, or -1.
std::pair<int, QString> Replay(const QString& deck, const std::vector<Op>& ops)
{
    // Each replay builds a fresh Run, which copies the start deck again, so no state of an earlier
    // replay carries over.
    Run run(deck);
    for (size_t i = 0; i < ops.size(); ++i) {
        const QString problem = run.Step(ops[i]);
        if (!problem.isEmpty())
            return {int(i), problem};
    }
    return {-1, QString()};
}

// A short sequence that still fails: steps after the failing one are dropped, then blocks of steps,
// halving the block, as long as the rest still fails; single steps until none can go.
std::vector<Op> Shrink(const QString& deck, std::vector<Op> ops, int failing)
{
    // Steps after the failing one cannot change its outcome. `budget` caps the number of replays
    // at 600.
    ops.resize(size_t(failing) + 1);
    int budget = 600;
    size_t block = std::max<size_t>(1, ops.size() / 2);
    // Passes continue until blocks are one step long and a full pass removes nothing, or until the
    // budget runs out.
    for (bool removed = true; budget > 0 && (block > 1 || removed);) {
        removed = false;
        for (size_t at = 0; at < ops.size() && budget > 0;) {
            std::vector<Op> fewer = ops;
            // Drops one block. If what is left still fails, even with another mismatch, it is kept
            // and cut after its failing step, and `at` stays where it is. Otherwise the block
            // stays and the search moves past it.
            fewer.erase(fewer.begin() + long(at), fewer.begin() + long(std::min(ops.size(), at + block)));
            --budget;
            const auto [step, problem] = Replay(deck, fewer);
            if (step >= 0) {
                fewer.resize(size_t(step) + 1);
                ops = fewer;
                removed = true;
            } else {
                at += block;
            }
        }
        // Halves the block for the next pass, never below one step. For example, 40 steps try
        // blocks of 20, 10, 5, 2 and 1.
        block = std::max<size_t>(1, block / 2);
    }
    return ops;
}

// One seeded run over a deck; fails the test with the shrunk sequence on a mismatch.
void RunSeed(const QString& deck, unsigned seed, int steps)
{
    std::mt19937 rng(seed);
    std::vector<Op> ops;
    QString problem;
    {
        // Steps are drawn one at a time from the current model and recorded, because the model
        // depends on names the host gives. A replay must therefore reuse the recorded steps rather
        // than draw again.
        Run run(deck);
        for (int i = 0; i < steps && problem.isEmpty(); ++i) {
            ops.push_back(Draw(rng, run, i));
            problem = run.Step(ops.back());
        }
    }
    if (problem.isEmpty())
        return;
    const std::vector<Op> shortest = Shrink(deck, ops, int(ops.size()) - 1);
    // Replayed once more to print the mismatch of the shortened sequence, which may differ from
    // the first one.
    const auto [step, why] = Replay(deck, shortest);
    QString listing;
    for (size_t i = 0; i < shortest.size(); ++i)
        listing += QStringLiteral("  %1. %2\n").arg(i + 1).arg(Describe(shortest[i]));
    ADD_FAILURE() << "seed " << seed << " on " << deck.toStdString() << ": " << problem.toStdString() << "\n"
                  << "shortest failing sequence (" << shortest.size() << " steps, fails with: "
                  << (step >= 0 ? why : QStringLiteral("no failure on replay")).toStdString() << "):\n"
                  << listing.toStdString();
}

int Setting(const char* name, int fallback)
{
    bool ok = false;
    // Only a positive integer overrides the default, so an unset, non-numeric or zero setting
    // gives the fallback.
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The deck the seeds start from: slides with text boxes, tags, a linked picture with its copy, a
// chart, a hidden slide and hyperlinks that jump between slides.
QString StartDeck(const TempDir& dir)
{
    const QString path = dir.file(QStringLiteral("start.pptx"));
    const QString png = dir.file(QStringLiteral("start.png"));
    testsupport::WriteFile(png, Png(0xff808080));
    auto app = pptx::ApplicationImpl::Create();
    auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(app->Presentations()->Add(false));
    // Four blank slides, each with a text box holding its number, a tag on the box and a tag on
    // the slide.
    for (int i = 1; i <= 4; ++i) {
        auto slide = pres->Slides()->Add(i, host::ppLayoutBlank);
        auto box = slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        box->TextFrame()->TextRange()->SetText(QStringLiteral("Slide %1").arg(i));
        box->Tags()->Add(QStringLiteral("KELBRIN COLUMN TYPE"), QString::number(i));
        slide->Tags()->Add(QStringLiteral("KELBRIN SLIDE PROPERTIES"), QStringLiteral("x"));
    }
    pres->Tags()->Add(QStringLiteral("KELBRIN VERSION"), QStringLiteral("1"));
    // Slide 2 gets a picture that is both linked and copied. Slides 1 and 3 get charts, and slide
    // 4 is hidden.
    pres->Slides()->Item(2)->Shapes()->AddPicture(png, true, true, 50, 50, 40, 40);
    for (int slide : {1, 3})
        pres->Slides()->Item(slide)->Shapes()->AddOLEObject(30, 30, 200, 150, QStringLiteral("MSGraph.Chart.8"));
    pres->Slides()->Item(4)->SlideShowTransition()->SetHidden(true);
    // Hyperlinks of shapes: slide 1 to 3, slide 3 to 2, slide 4 to 1; one of a text run, slide 2 to 4.
    pptx::Package& pkg = pres->Pkg();
    // A slide relationship is added from the source slide to the target. The link from slide 2
    // goes on a text run, which Jumps leaves out; the others go on the first shape's cNvPr.
    for (const auto& [from, to] : {std::pair{1, 3}, std::pair{3, 2}, std::pair{4, 1}, std::pair{2, 4}}) {
        const QString source = pres->SlideList()[size_t(from - 1)]->Part();
        const QString rid = pkg.Relate(source, QLatin1String(pptx::reltype::Slide), pres->SlideList()[size_t(to - 1)]->Part());
        pugi::xml_node root = pptx::Root(pkg.Xml(source));
        pugi::xml_node link = from == 2 ? pptx::Descendant(root, "r").prepend_child("a:rPr").append_child("a:hlinkClick")
                                        : pptx::Descendant(pptx::Descendant(root, "sp"), "cNvPr").append_child("a:hlinkClick");
        link.append_attribute("r:id") = pptx::Utf8(rid).c_str();
        link.append_attribute("action") = "ppaction://hlinksldjump";
        pkg.Touch(source);
    }
    pres->SaveAs(path);
    pres->Close();
    return path;
}

TEST(RandomHost, SeededSequencesKeepTheOpenAndTheSavedDeckInAgreement)
{
    TempDir dir;
    const QString deck = StartDeck(dir);
    // The starting package must have no faults at all, so later checks compare against a
    // known-clean start.
    ASSERT_EQ(QStringList(), NewPackageFaults(deck));
    // The defaults are 4 seeds of 200 steps. Seeds run from 1, so every run repeats the same
    // sequences.
    const int seeds = Setting("KG_RANDOM_SEEDS", 4), steps = Setting("KG_RANDOM_STEPS", 200);
    for (int seed = 1; seed <= seeds; ++seed)
        RunSeed(deck, unsigned(seed), steps);
}

TEST(RandomHost, DecksOfOtherProgramsKeepTheOpenAndTheSavedDeckInAgreement)
{
    const QStringList decks = CorpusDecks();
    if (decks.isEmpty())
        GTEST_SKIP() << "the corpus of decks is not there";
    const int steps = Setting("KG_RANDOM_STEPS", 60);
    for (const QString& deck : decks) {
        SCOPED_TRACE(deck.toStdString());
        // A deck the host does not open is no matter of this test.
        try {
            pptx::ApplicationImpl::Create()->Presentations()->Open(deck, true, false, false);
        } catch (const vb::VbError& e) {
            std::cout << "not opened: " << e.Description().toStdString() << "\n";
            continue;
        }
        // The seed comes from the deck's file name, so each deck gets the same seed however the
        // corpus folder is laid out.
        RunSeed(deck, unsigned(qHash(QFileInfo(deck).fileName())), steps);
    }
}

} // namespace
