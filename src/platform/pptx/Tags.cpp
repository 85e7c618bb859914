#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace pptx {

namespace {

// A tag name as a tags part stores it: upper case, without the characters XML cannot hold.
QString StoredName(const QString& name) { return XmlSafe(name).toUpper(); }

// A stored tag name folded for comparing without case; names of plain ASCII, which tags almost always
// have, without the general folding.
QString FoldedKey(const QString& name)
{
    bool upper = false;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return name.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    if (!upper)
        return name;
    QString key = name;
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    return key;
}

// A tag's name as read and folded for comparing without case: one for all the tags of that name.
struct TagName : QSharedData {
    QString text, key;
};
using NameRef = QExplicitlySharedDataPointer<TagName>;
NameRef MakeName(const QString& text, const QString& key)
{
    NameRef name(new TagName);
    name->text = text;
    name->key = key;
    return name;
}

// Names and short values repeat over the thousands of tags parts of a deck: equal texts read share
// one string, and the tags of a name one name. They are looked up by their UTF-8 bytes, so that a
// text seen before costs neither a conversion nor a fold. The pool is bounded; a full pool starts
// again.
struct Pooled {
    QString text;
    NameRef name; // for names
};
Pooled Pool(std::string_view utf8, bool name)
{
    thread_local QHash<QByteArray, Pooled> pool;
    const auto it = pool.constFind(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size())));
    if (it != pool.constEnd() && (!name || it->name))
        return *it;
    if (pool.size() >= 4096)
        pool.clear();
    Pooled pooled{QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), {}};
    if (name)
        pooled.name = MakeName(pooled.text, FoldedKey(StoredName(pooled.text)));
    pool.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), pooled);
    return pooled;
}

// The tags of a tags part written as the host and the usual programs write one, read straight from
// its bytes: the XML declaration, the tag list element with its attributes (namespaces), and only
// empty tag elements of a name and a value, nothing between them but white space. Any other markup
// (comments, references, text, other elements or attributes, another declaration or quoting, a
// character that XML reads otherwise in a value) gives false, and the part is parsed as XML: what
// is read here is what the parser would read.
class PlainTags {
public:
    using Tag = std::pair<std::string_view, std::string_view>;
    static bool Read(const QByteArray& bytes, std::vector<Tag>& out)
    {
        PlainTags r(bytes);
        return r.ReadAll(out);
    }

private:
    explicit PlainTags(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    static constexpr std::string_view kHostNamespaces =
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
    const char* p_;
    const char* end_;

    bool Take(std::string_view text)
    {
        if (size_t(end_ - p_) < text.size() || std::memcmp(p_, text.data(), text.size()) != 0)
            return false;
        p_ += text.size();
        return true;
    }
    void SkipSpace()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n'))
            ++p_;
    }
    static bool NameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_' ||
               c == '-' || c == '.';
    }
    // A name of ASCII letters, digits and "_:-." that begins as XML lets a name begin; empty when
    // there is none.
    std::string_view Name()
    {
        const char* from = p_;
        if (p_ == end_ || !NameChar(*p_) || (*p_ >= '0' && *p_ <= '9') || *p_ == '-' || *p_ == '.')
            return {};
        while (p_ < end_ && NameChar(*p_))
            ++p_;
        return {from, size_t(p_ - from)};
    }
    // name="value" after one space; a value of bytes XML reads as they are.
    bool Attribute(std::string_view& name, std::string_view& value)
    {
        if (!Take(" "))
            return false;
        name = Name();
        if (name.empty() || !Take("=\""))
            return false;
        const char* from = p_;
        const auto* close = static_cast<const char*>(std::memchr(p_, '"', size_t(end_ - p_)));
        if (!close)
            return false;
        bool plain = true;
        for (const char* c = from; c < close; ++c)
            plain &= static_cast<unsigned char>(*c) >= 0x20 && *c != '<' && *c != '&';
        if (!plain)
            return false;
        value = {from, size_t(close - from)};
        p_ = close + 1;
        return true;
    }
    static std::string_view Local(std::string_view name)
    {
        const size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    bool ReadAll(std::vector<Tag>& out)
    {
        if (!Take("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"))
            return false;
        SkipSpace();
        if (!Take("<"))
            return false;
        const std::string_view list = Name();
        if (Local(list) != "tagLst")
            return false;
        std::string_view name, value;
        // The namespaces the host declares, in its order, are compared at once.
        if (!(list == "p:tagLst" && Take(kHostNamespaces))) {
            while (p_ < end_ && *p_ == ' ')
                if (!Attribute(name, value))
                    return false;
            if (!Take(">"))
                return false;
        }
        for (;;) {
            SkipSpace();
            if (!Take("<"))
                return false;
            if (Take("/"))
                break;
            if (Local(Name()) != "tag")
                return false;
            std::string_view tagName, tagValue;
            bool named = false, valued = false;
            while (p_ < end_ && *p_ == ' ') {
                if (!Attribute(name, value))
                    return false;
                if (name == "name" && !named) {
                    tagName = value;
                    named = true;
                } else if (name == "val" && !valued) {
                    tagValue = value;
                    valued = true;
                } else {
                    return false;
                }
            }
            if (!named || tagName.empty() || !Take("/>"))
                return false;
            out.emplace_back(tagName, tagValue);
        }
        if (Name() != list || !Take(">"))
            return false;
        SkipSpace();
        return p_ == end_;
    }
};

// The tags of one tags part in file order: names, values and names folded for comparing without
// case; a long list also gets a hash of the first tag of each name. Built when the part is first
// read, from its parsed XML or, when nothing has parsed it, from a document dropped right after,
// so that the thousands of small tags parts of a deck are not kept as documents. The elements of
// the tags are found when a change needs them; Add and Delete keep the index current.
struct TagIndex : PartIndex {
    static constexpr size_t HashFrom = 16; // shorter lists are searched in order
    // A deck holds tens of thousands of tags (four to a linked shape): each is its name, shared with
    // the other tags of that name, and its value.
    struct Tag {
        NameRef name;
        QString value;
        const QString& Key() const { return name->key; }
    };
    // A name as a tags part stores it: upper case, without the characters XML cannot hold.
    static QString Stored(const QString& name) { return StoredName(name); }
    // The key names are compared by, made from the stored form: a name is found by any spelling
    // that is stored the same ("straße" and "STRASSE"), before and after the deck is saved.
    static QString Key(const QString& name) { return FoldedKey(StoredName(name)); }
    // Empty `problem` when the list is a tag list of named tags.
    void Read(pugi::xml_node list, QString* problem)
    {
        if (!Is(list, "tagLst")) {
            *problem = QStringLiteral("it holds no tag list");
            return;
        }
        for (pugi::xml_node t = list.first_child(); t; t = t.next_sibling()) {
            if (!Is(t, "tag"))
                continue;
            const char* name = t.attribute("name").value();
            if (!*name) {
                *problem = QStringLiteral("a tag has no name");
                return;
            }
            const char* value = t.attribute("val").value();
            Append(Pool(name, true).name, std::strlen(value) <= 16 ? Pool(value, false).text : Str(value));
        }
    }
    // From a tags part's bytes when they are plainly written (PlainTags); false leaves the index
    // empty, for the part to be parsed.
    bool ReadPlain(const QByteArray& bytes)
    {
        thread_local std::vector<PlainTags::Tag> plain;
        plain.clear();
        if (!PlainTags::Read(bytes, plain))
            return false;
        tags.reserve(plain.size());
        for (const auto& [name, value] : plain)
            Append(Pool(name, true).name, value.size() <= 16
                                              ? Pool(value, false).text
                                              : QString::fromUtf8(value.data(), qsizetype(value.size())));
        return true;
    }
    void Append(NameRef name, const QString& value)
    {
        tags.push_back({std::move(name), value});
        const QString& key = tags.back().Key();
        if (tags.size() == HashFrom)
            for (size_t i = tags.size(); i-- > 0;)
                byName.insert(tags[i].Key(), int(i)); // backwards: the first of a name stays
        else if (tags.size() > HashFrom && !byName.contains(key))
            byName.insert(key, int(tags.size() - 1));
    }
    // The position of the first tag of a name, or -1; a later tag of the same name stays behind it.
    int Find(const QString& key) const
    {
        if (tags.size() >= HashFrom)
            return byName.value(key, -1);
        for (size_t i = 0; i < tags.size(); ++i)
            if (tags[i].Key() == key)
                return int(i);
        return -1;
    }
    // The elements of the tags in the parsed part, beside `tags`.
    std::vector<pugi::xml_node>& Nodes(pugi::xml_node list)
    {
        if (nodes.size() != tags.size())
            nodes = Children(list, "tag");
        return nodes;
    }
    std::vector<Tag> tags;
    QHash<QString, int> byName;
    std::vector<pugi::xml_node> nodes; // empty until a change needs them
};

// Reads a tags part into an index; on a part that is no tag list of named tags, `problem` says so.
std::unique_ptr<TagIndex> ReadIndex(Package& pkg, const QString& part, QString* problem)
{
    auto index = std::make_unique<TagIndex>();
    QString why;
    if (pkg.Parsed(part)) {
        index->Read(Root(pkg.Xml(part)), &why);
    } else {
        const QByteArray bytes = pkg.Read(part);
        if (index->ReadPlain(bytes))
            return index;
        pugi::xml_document doc;
        const QString xml = Parse(doc, bytes);
        if (!xml.isEmpty()) {
            *problem = QStringLiteral("part %1 is not well-formed XML (%2)").arg(part, xml);
            return nullptr;
        }
        index->Read(Root(doc), &why);
    }
    if (!why.isEmpty()) {
        *problem = QStringLiteral("the tags part %1 is broken (%2)").arg(part, why);
        return nullptr;
    }
    return index;
}

// The index of a tags part, built on first use; throws naming the part when it is no tag list.
TagIndex& IndexOf(Package& pkg, const QString& part)
{
    if (auto* index = dynamic_cast<TagIndex*>(pkg.Index(part)))
        return *index;
    QString problem;
    std::unique_ptr<TagIndex> index = ReadIndex(pkg, part, &problem);
    if (!index)
        HostError(QStringLiteral("Tags"), problem);
    TagIndex& out = *index;
    pkg.SetIndex(part, std::move(index));
    return out;
}

} // namespace

[[noreturn]] void HostError(const QString& source, const QString& text, std::int32_t number)
{
    throw vb::VbError(number ? number : vb::err::Unspecified, source, text);
}

void CheckIndex(int index, int count, const QString& source, const QString& missing)
{
    if (index < 1 || index > count)
        HostError(source, missing.arg(index), vb::err::SubscriptOutOfRange);
}

TagsImpl::TagsImpl(std::weak_ptr<PresentationImpl> pres, QString ownerPart, std::function<pugi::xml_node()> owner,
                   std::shared_ptr<Lookup> lookup)
    : pres_(std::move(pres)), ownerPart_(std::move(ownerPart)), owner_(std::move(owner)), lookup_(std::move(lookup))
{
    presAtMaking_ = pres_.lock().get();
}

std::shared_ptr<PresentationImpl> TagsImpl::Pres() const { return LivePresentation(pres_, QStringLiteral("Tags")); }

PresentationImpl& TagsImpl::Reading() const
{
    // A fill and a save read the tags of every bound shape, a quarter of a million reads at 500
    // slides: each checks that the presentation is still there and open without taking hold of it
    // (two atomic operations on its count). The host's objects live on one thread, and nothing a
    // read does releases or closes the presentation.
    if (pres_.expired() || !presAtMaking_ || presAtMaking_->Closed())
        HostError(QStringLiteral("Tags"), QStringLiteral("The presentation has been closed."));
    return *presAtMaking_;
}

QString ReadTagsPart(Package& pkg, const QString& part)
{
    if (dynamic_cast<TagIndex*>(pkg.Index(part)))
        return {};
    QString problem;
    if (std::unique_ptr<TagIndex> index = ReadIndex(pkg, part, &problem))
        pkg.SetIndex(part, std::move(index));
    return problem;
}

bool TakeTagsPart(Package& pkg, const QString& part, const QByteArray& bytes)
{
    if (pkg.ContentType(part) != QLatin1String(ctype::Tags))
        return false;
    if (auto index = std::make_unique<TagIndex>(); index->ReadPlain(bytes)) {
        pkg.SetIndex(part, std::move(index));
        return true;
    }
    pugi::xml_document doc;
    if (!Parse(doc, bytes).isEmpty())
        return false;
    auto index = std::make_unique<TagIndex>();
    QString why;
    index->Read(Root(doc), &why);
    if (!why.isEmpty())
        return false;
    pkg.SetIndex(part, std::move(index));
    return true;
}

QString TagsImpl::Part(bool create) const
{
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    pugi::xml_node owner = owner_();
    pugi::xml_node custData = Child(owner, "custDataLst");
    if (pugi::xml_node tags = custData ? Child(custData, "tags") : pugi::xml_node()) {
        const QString part = pkg.RelPart(ownerPart_, Str(RelAttr(tags, "id").value()));
        if (!part.isEmpty() && pkg.Has(part))
            return part;
        if (!create)
            return {};
        custData.remove_child(tags); // a dangling reference is replaced by a working one
    }
    if (!create)
        return {};
    const QString part = pkg.UniqueName(QStringLiteral("ppt/tags/tag%1.xml"));
    pkg.Write(part,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<p:tagLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>",
              QLatin1String(ctype::Tags));
    const QString rid = pkg.Relate(ownerPart_, QLatin1String(reltype::Tags), part);
    if (!custData)
        custData = InsertChild(owner, "p:custDataLst");
    pugi::xml_node tags = custData.append_child("p:tags");
    tags.append_attribute("r:id") = Utf8(rid).c_str();
    pugi::xml_node root = owner.root().first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (root && !root.attribute("xmlns:r"))
        root.append_attribute("xmlns:r") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    pkg.Touch(ownerPart_);
    return part;
}

const PartIndex* TagsImpl::Found(Package& pkg) const
{
    Lookup& lookup = *lookup_;
    if (lookup.known && lookup.generation == pkg.Generation())
        return lookup.found;
    lookup.known = false;
    const QString part = Part(false);
    lookup.found = part.isEmpty() ? nullptr : &IndexOf(pkg, part);
    lookup.generation = pkg.Generation(); // after the index was built, which moves it
    lookup.known = true;
    return lookup.found;
}

QString TagsImpl::At(int index, bool value) const
{
    if (const auto* tags = static_cast<const TagIndex*>(Found(Reading().Pkg()))) {
        if (index >= 1 && size_t(index) <= tags->tags.size()) {
            const TagIndex::Tag& tag = tags->tags[size_t(index - 1)];
            return value ? tag.value : tag.name->text;
        }
    }
    HostError(QStringLiteral("Tags"), QStringLiteral("Index %1 is out of range.").arg(index), vb::err::SubscriptOutOfRange);
}

int TagsImpl::Count() const
{
    const auto* tags = static_cast<const TagIndex*>(Found(Reading().Pkg()));
    return tags ? int(tags->tags.size()) : 0;
}

QString TagsImpl::Name(int index) const { return At(index, false); }
QString TagsImpl::Value(int index) const { return At(index, true); }

QString TagsImpl::Item(const QString& name) const
{
    const auto* tags = static_cast<const TagIndex*>(Found(Reading().Pkg()));
    if (!tags)
        return QString();
    const int at = tags->Find(TagIndex::Key(name));
    return at < 0 ? QString() : tags->tags[size_t(at)].value;
}

void TagsImpl::Add(const QString& name, const QString& value)
{
    const QString upper = TagIndex::Stored(name);
    if (name.trimmed().isEmpty())
        HostError(QStringLiteral("Tags.Add"), QStringLiteral("A tag needs a name."), vb::err::InvalidProcedureCall);
    // What a file cannot hold is left out of a stored name: a name of nothing else would be saved
    // without a name, and such a deck does not open again.
    if (upper.trimmed().isEmpty())
        HostError(QStringLiteral("Tags.Add"),
                  QStringLiteral("A tag name of control characters only cannot be saved."), vb::err::InvalidProcedureCall);
    const QString part = Part(true);
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    TagIndex& tags = IndexOf(pkg, part);
    pugi::xml_node list = Root(pkg.Xml(part));
    std::vector<pugi::xml_node>& nodes = tags.Nodes(list);
    const QString key = TagIndex::Key(name);
    int at = tags.Find(key);
    pugi::xml_node tag;
    if (at < 0) {
        tag = list.append_child("p:tag");
        tag.append_attribute("name") = Utf8(upper).c_str();
        tag.append_attribute("val");
        tags.Append(MakeName(AttrStr(tag, "name"), key), QString());
        nodes.push_back(tag);
        at = int(tags.tags.size()) - 1;
    } else {
        tag = nodes[size_t(at)];
        tag.attribute("name").set_value(Utf8(upper).c_str());
        tags.tags[size_t(at)].name = MakeName(AttrStr(tag, "name"), key);
    }
    pugi::xml_attribute val = tag.attribute("val");
    if (!val)
        val = tag.append_attribute("val");
    val.set_value(Utf8(value).c_str());
    tags.tags[size_t(at)].value = Str(val.value());
    pkg.Touch(part, true);
    pres->Changed();
}

void TagsImpl::Delete(const QString& name)
{
    const QString part = Part(false);
    if (part.isEmpty())
        return;
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    TagIndex& tags = IndexOf(pkg, part);
    const int at = tags.Find(TagIndex::Key(name));
    if (at < 0)
        return;
    pugi::xml_node list = Root(pkg.Xml(part));
    list.remove_child(tags.Nodes(list)[size_t(at)]);
    if (!Child(list, "tag")) {
        // The last tag went: the part is kept as its bytes, not as a document. Removing every tag of
        // thousands of parts (the off-line copy does) then holds one parsed part at a time.
        pkg.Write(part, Serialize(pkg.Xml(part)));
    } else {
        pkg.Touch(part); // the index is built again: a later tag of the name comes forward
    }
    pres->Changed();
}

} // namespace pptx
