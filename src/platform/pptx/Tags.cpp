#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

namespace pptx {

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
                   std::vector<const char*> before)
    : pres_(std::move(pres)), ownerPart_(std::move(ownerPart)), owner_(std::move(owner)), before_(std::move(before))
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
        if (const Rel* rel = pkg.FindRel(ownerPart_, Str(RelAttr(tags, "id").value())))
            if (!rel->external) {
                const QString part = Package::ResolveTarget(ownerPart_, rel->target);
                if (pkg.Has(part)) {
                    if (partName)
                        *partName = part;
                    return Root(pkg.Xml(part));
                }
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
    if (!custData) {
        pugi::xml_node at;
        for (pugi::xml_node c = owner.first_child(); c && !at; c = c.next_sibling())
            for (const char* b : before_)
                if (Is(c, b)) {
                    at = c;
                    break;
                }
        custData = at ? owner.insert_child_before("p:custDataLst", at) : owner.append_child("p:custDataLst");
    }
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
    pugi::xml_node list = List(false);
    int i = 0;
    if (list)
        for (pugi::xml_node t : Children(list, "tag"))
            if (++i == index)
                return t;
    HostError(QStringLiteral("Tags"), QStringLiteral("Index %1 is out of range.").arg(index), vb::err::SubscriptOutOfRange);
}

int TagsImpl::Count() const
{
    pugi::xml_node list = List(false);
    return list ? int(Children(list, "tag").size()) : 0;
}

QString TagsImpl::Name(int index) const { return AttrStr(At(index), "name"); }
QString TagsImpl::Value(int index) const { return AttrStr(At(index), "val"); }

QString TagsImpl::Item(const QString& name) const
{
    pugi::xml_node list = List(false);
    if (list)
        for (pugi::xml_node t : Children(list, "tag"))
            if (AttrStr(t, "name").compare(name, Qt::CaseInsensitive) == 0)
                return AttrStr(t, "val");
    return QString();
}

void TagsImpl::Add(const QString& name, const QString& value)
{
    if (name.trimmed().isEmpty())
        HostError(QStringLiteral("Tags.Add"), QStringLiteral("A tag needs a name."), vb::err::InvalidProcedureCall);
    QString part;
    pugi::xml_node list = List(true, &part);
    const QString upper = name.toUpper();
    pugi::xml_node tag;
    for (pugi::xml_node t : Children(list, "tag"))
        if (AttrStr(t, "name").compare(upper, Qt::CaseInsensitive) == 0) {
            tag = t;
            break;
        }
    if (!tag) {
        tag = list.append_child("p:tag");
        tag.append_attribute("name") = Utf8(upper).c_str();
        tag.append_attribute("val");
    } else {
        tag.attribute("name").set_value(Utf8(upper).c_str());
    }
    pugi::xml_attribute val = tag.attribute("val");
    if (!val)
        val = tag.append_attribute("val");
    val.set_value(Utf8(value).c_str());
    auto pres = Pres();
    pres->Pkg().Touch(part);
    pres->Changed();
}

void TagsImpl::Delete(const QString& name)
{
    QString part;
    pugi::xml_node list = List(false, &part);
    if (!list)
        return;
    for (pugi::xml_node t : Children(list, "tag"))
        if (AttrStr(t, "name").compare(name, Qt::CaseInsensitive) == 0) {
            list.remove_child(t);
            auto pres = Pres();
            pres->Pkg().Touch(part);
            pres->Changed();
            return;
        }
}

} // namespace pptx
