#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

namespace pptx {

namespace {

// The tags of one tags part in file order with their names folded for comparing without case;
// a long list also gets a hash of the first tag of each name. Built when the part is first read;
// Add and Delete keep it current.
struct TagIndex : PartIndex {
    static constexpr size_t HashFrom = 16; // shorter lists are searched in order
    explicit TagIndex(pugi::xml_node list)
    {
        for (pugi::xml_node t : Children(list, "tag"))
            Append(t, Key(AttrStr(t, "name")));
    }
    static QString Key(const QString& name) { return name.toCaseFolded(); }
    void Append(pugi::xml_node tag, const QString& key)
    {
        tags.push_back(tag);
        keys.push_back(key);
        if (tags.size() == HashFrom)
            for (size_t i = tags.size(); i-- > 0;)
                byName.insert(keys[i], tags[i]); // backwards: the first of a name stays
        else if (tags.size() > HashFrom && !byName.contains(key))
            byName.insert(key, tag);
    }
    // The first tag of a name; a later tag of the same name stays behind it.
    pugi::xml_node Find(const QString& key) const
    {
        if (tags.size() >= HashFrom)
            return byName.value(key);
        for (size_t i = 0; i < tags.size(); ++i)
            if (keys[i] == key)
                return tags[i];
        return {};
    }
    std::vector<pugi::xml_node> tags;
    std::vector<QString> keys;
    QHash<QString, pugi::xml_node> byName;
};

TagIndex& IndexOf(Package& pkg, const QString& part, pugi::xml_node list)
{
    if (auto* index = dynamic_cast<TagIndex*>(pkg.Index(part)))
        return *index;
    auto index = std::make_unique<TagIndex>(list);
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

TagsImpl::TagsImpl(std::weak_ptr<PresentationImpl> pres, QString ownerPart, std::function<pugi::xml_node()> owner)
    : pres_(std::move(pres)), ownerPart_(std::move(ownerPart)), owner_(std::move(owner))
{
}

std::shared_ptr<PresentationImpl> TagsImpl::Pres() const
{
    auto p = pres_.lock();
    if (!p || p->Closed())
        HostError(QStringLiteral("Tags"), QStringLiteral("The presentation has been closed."));
    return p;
}

pugi::xml_node TagsImpl::List(bool create, QString* partName) const
{
    auto pres = Pres();
    Package& pkg = pres->Pkg();
    pugi::xml_node owner = owner_();
    pugi::xml_node custData = Child(owner, "custDataLst");
    if (pugi::xml_node tags = custData ? Child(custData, "tags") : pugi::xml_node()) {
        const QString part = pkg.RelPart(ownerPart_, Str(RelAttr(tags, "id").value()));
        if (!part.isEmpty() && pkg.Has(part)) {
            if (partName)
                *partName = part;
            return Root(pkg.Xml(part));
        }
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
    const QString rid = pkg.AddRel(ownerPart_, QLatin1String(reltype::Tags), Package::RelativeTarget(ownerPart_, part));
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
    if (partName)
        *partName = part;
    return Root(pkg.Xml(part));
}

pugi::xml_node TagsImpl::At(int index) const
{
    QString part;
    pugi::xml_node list = List(false, &part);
    if (list) {
        const TagIndex& tags = IndexOf(Pres()->Pkg(), part, list);
        if (index >= 1 && size_t(index) <= tags.tags.size())
            return tags.tags[size_t(index - 1)];
    }
    HostError(QStringLiteral("Tags"), QStringLiteral("Index %1 is out of range.").arg(index), vb::err::SubscriptOutOfRange);
}

int TagsImpl::Count() const
{
    QString part;
    pugi::xml_node list = List(false, &part);
    return list ? int(IndexOf(Pres()->Pkg(), part, list).tags.size()) : 0;
}

QString TagsImpl::Name(int index) const { return AttrStr(At(index), "name"); }
QString TagsImpl::Value(int index) const { return AttrStr(At(index), "val"); }

QString TagsImpl::Item(const QString& name) const
{
    QString part;
    pugi::xml_node list = List(false, &part);
    if (!list)
        return QString();
    const TagIndex& tags = IndexOf(Pres()->Pkg(), part, list);
    return AttrStr(tags.Find(TagIndex::Key(name)), "val");
}

void TagsImpl::Add(const QString& name, const QString& value)
{
    if (name.trimmed().isEmpty())
        HostError(QStringLiteral("Tags.Add"), QStringLiteral("A tag needs a name."), vb::err::InvalidProcedureCall);
    QString part;
    pugi::xml_node list = List(true, &part);
    auto pres = Pres();
    TagIndex& tags = IndexOf(pres->Pkg(), part, list);
    const QString upper = name.toUpper();
    const QString key = TagIndex::Key(name);
    pugi::xml_node tag = tags.Find(key);
    if (!tag) {
        tag = list.append_child("p:tag");
        tag.append_attribute("name") = Utf8(upper).c_str();
        tag.append_attribute("val");
        tags.Append(tag, key);
    } else {
        tag.attribute("name").set_value(Utf8(upper).c_str());
    }
    pugi::xml_attribute val = tag.attribute("val");
    if (!val)
        val = tag.append_attribute("val");
    val.set_value(Utf8(value).c_str());
    pres->Pkg().Touch(part, true);
    pres->Changed();
}

void TagsImpl::Delete(const QString& name)
{
    QString part;
    pugi::xml_node list = List(false, &part);
    if (!list)
        return;
    auto pres = Pres();
    const TagIndex& tags = IndexOf(pres->Pkg(), part, list);
    pugi::xml_node tag = tags.Find(TagIndex::Key(name));
    if (!tag)
        return;
    list.remove_child(tag);
    pres->Pkg().Touch(part); // the index is built again: a later tag of the name comes forward
    pres->Changed();
}

} // namespace pptx
