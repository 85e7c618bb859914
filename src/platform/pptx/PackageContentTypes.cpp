// The content types part, read into tables by part name and by extension and kept in step with them.
#include "platform/pptx/Package.h"

#include "platform/pptx/PackageShared.h"
#include "platform/pptx/Xml.h"

#include <QFileInfo>

namespace pptx {

using namespace packagefiles;

void Package::ReadTypes()
{
    if (!typesRead_)
        ReadTypes(Root(Xml(QLatin1String(kContentTypes))));
}

void Package::ReadTypes(const pugi::xml_node& types)
{
    for (pugi::xml_node c = types.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "Override")) {
            // A part name begins with a slash; an override of another name applies to no part.
            const char* partName = c.attribute("PartName").value();
            if (*partName != '/')
                continue;
            QString key = OverrideKey(Str(partName + 1));
            // A deck has an override for nearly every part: the key shares the part's name.
            if (const Entry* e = byName_.value(key, nullptr))
                key = e->name;
            overrides_.insert(key, Shared(c.attribute("ContentType").value()));
        } else if (Is(c, "Default"))
            defaults_.insert(AttrStr(c, "Extension").toLower(), Shared(c.attribute("ContentType").value()));
    }
    typesRead_ = true;
}

QString Package::IndexTypesEntry(Entry& e)
{
    pugi::xml_document doc;
    const QString problem = Parse(doc, RawRead(e));
    if (problem.isEmpty())
        ReadTypes(Root(doc));
    return problem;
}

QString Package::ContentType(const QString& part)
{
    ReadTypes();
    auto it = overrides_.constFind(OverrideKey(part));
    if (it != overrides_.constEnd())
        return it.value();
    return defaults_.value(QFileInfo(part).suffix().toLower());
}

void Package::SetOverride(const QString& part, const QString& contentType)
{
    ReadTypes();
    pugi::xml_node types = Root(Xml(QLatin1String(kContentTypes)));
    const QString key = OverrideKey(part);
    const bool known = overrides_.contains(key);
    overrides_.insert(key, contentType);
    if (known)
        for (pugi::xml_node o : Children(types, "Override"))
            if (AttrStr(o, "PartName").compare(QLatin1Char('/') + part, Qt::CaseInsensitive) == 0) {
                o.attribute("ContentType").set_value(Utf8(contentType).c_str());
                Touch(QLatin1String(kContentTypes));
                return;
            }
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = Utf8(QLatin1Char('/') + part).c_str();
    o.append_attribute("ContentType") = Utf8(contentType).c_str();
    Touch(QLatin1String(kContentTypes));
}

} // namespace pptx
