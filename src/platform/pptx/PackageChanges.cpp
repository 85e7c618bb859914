// Changes of parts: touched, changed inside announced elements, written, removed, and their indexes.
#include "platform/pptx/Package.h"

#include "platform/pptx/PackageShared.h"
#include "platform/pptx/Strict.h"
#include "platform/pptx/Xml.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pptx {

using namespace packagefiles;

namespace {
bool IsXmlName(const QString& name) { return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); }
} // namespace

void Package::Touch(const QString& part, bool keepIndex)
{
    Entry* e = Find(part);
    // A part whose index its owner kept current (a tags part after a tag was written) resolves as
    // before: what was derived from it goes through that index.
    if (!keepIndex || !e || !e->index)
        ++generation_;
    if (e) {
        e->dirty = e->doc != nullptr;
        e->confined = false;
        e->regions.reset();
    }
    if (!keepIndex)
        Changed(part);
}

void Package::Entry::DropDoc()
{
    doc.reset();
    regions.reset();
    confined = false;
}

namespace {
struct AppendWriter : pugi::xml_writer {
    std::string* out;
    explicit AppendWriter(std::string* to) : out(to) {}
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

// An element's markup as a part's serialisation holds it.
void PrintElement(const pugi::xml_node& element, std::string* out)
{
    AppendWriter w(out);
    element.print(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
}
} // namespace

void Package::ChangingWithin(const QString& part, const pugi::xml_node& element)
{
    Entry* e = Find(part);
    if (!e || !e->confined)
        return;
    if (!e->doc || !element || element.root() != e->doc->root()) {
        Touch(part, true); // not an element of the part: no longer known to hold what it was loaded with
        return;
    }
    if (!e->regions)
        e->regions = std::make_unique<Entry::Regions>();
    Entry::Regions& r = *e->regions;
    // An element inside one announced before is covered by it (and may be one a change made, which a
    // later change may remove again).
    for (pugi::xml_node n = element; n; n = n.parent())
        for (const Entry::Regions::Region* region = r.first; region; region = region->next)
            if (region->element == n.internal_object())
                return;
    thread_local std::string markup;
    markup.clear();
    PrintElement(element, &markup);
    r.Add(element.internal_object(), markup);
}

void Package::Entry::Regions::Add(pugi::xml_node_struct* element, const std::string& markup)
{
    void* block = std::malloc(sizeof(Region) + markup.size());
    if (!block)
        throw std::bad_alloc();
    Region* region = new (block) Region{first, element, markup.size()};
    std::memcpy(region->Markup(), markup.data(), markup.size());
    first = region;
}

Package::Entry::Regions::~Regions()
{
    while (first) {
        Region* next = first->next;
        std::free(first);
        first = next;
    }
}

void Package::TouchWithin(const QString& part)
{
    // What is derived from the part stays good: an announced change stays inside an element, so it
    // moves no relationship and no reference to a part.
    if (Entry* e = Find(part))
        e->dirty = e->doc != nullptr;
}

bool Package::AsLoaded(const Entry& e) const
{
    if (e.replaced || e.zipIndex < 0)
        return false;
    if (!e.dirty || !e.doc)
        return true;
    if (!e.confined || !e.regions)
        return false;
    std::string now;
    for (const Entry::Regions::Region* region = e.regions->first; region; region = region->next) {
        now.clear();
        PrintElement(pugi::xml_node(region->element), &now);
        if (now.size() != region->size || std::memcmp(now.data(), region->Markup(), region->size) != 0)
            return false;
    }
    return true;
}

bool Package::SavesAsLoaded(const QString& part) const
{
    const Entry* e = Find(part);
    return e && AsLoaded(*e);
}

PartIndex* Package::Index(const QString& part) const
{
    const Entry* e = Find(part);
    return e ? e->index.get() : nullptr;
}

void Package::SetIndex(const QString& part, std::unique_ptr<PartIndex> index)
{
    ++generation_;
    if (Entry* e = Find(part))
        e->index = std::move(index);
}

Package::Entry& Package::NewEntry(const QString& part)
{
    if (IsRelsName(part))
        relSources_.clear();
    if (Entry* old = byName_.value(part, nullptr)) {
        // A part that was removed and is now written again.
        old->removed = false;
        old->zipIndex = -1;
        old->DropDoc();
        old->dirty = false;
        Changed(part);
        return *old;
    }
    auto e = std::make_unique<Entry>();
    e->name = part;
    Entry* raw = e.get();
    byName_.insert(part, raw);
    entries_.push_back(std::move(e));
    return *raw;
}

void Package::Write(const QString& part, const QByteArray& bytes, const QString& contentType)
{
    Entry* e = Find(part);
    if (!e)
        e = &NewEntry(part);
    Changed(part);
    // What the host writes whole is in Transitional names; a Strict package keeps its own form.
    e->data = strict_ && IsXmlName(part) ? MakeStrict(bytes) : bytes;
    e->kept = QByteArray();
    e->replaced = true;
    e->dirty = false;
    e->DropDoc();
    if (!contentType.isEmpty() && ContentType(part) != contentType) {
        const QString ext = QFileInfo(part).suffix().toLower();
        pugi::xml_node types = Root(Xml(QLatin1String(kContentTypes)));
        ReadTypes();
        const bool hasDefault = defaults_.contains(ext);
        if (!hasDefault && ext != QLatin1String("xml") && !ext.isEmpty()) {
            pugi::xml_node d = InsertChild(types, "Default");
            d.append_attribute("Extension") = Utf8(ext).c_str();
            d.append_attribute("ContentType") = Utf8(contentType).c_str();
            defaults_.insert(ext, contentType);
            Touch(QLatin1String(kContentTypes));
        } else {
            SetOverride(part, contentType);
        }
    }
}

void Package::Remove(const QString& part)
{
    Entry* e = Find(part);
    if (!e)
        return;
    e->removed = true;
    e->DropDoc();
    e->data.clear();
    e->kept = QByteArray();
    Changed(part);
    deletions_ = true;
    ReadTypes();
    if (overrides_.remove(OverrideKey(part))) {
        pugi::xml_node types = Root(Xml(QLatin1String(kContentTypes)));
        for (pugi::xml_node o : Children(types, "Override"))
            if (AttrStr(o, "PartName").compare(QLatin1Char('/') + part, Qt::CaseInsensitive) == 0) {
                types.remove_child(o);
                Touch(QLatin1String(kContentTypes));
            }
    } else if (const QString ext = QFileInfo(part).suffix().toLower();
               defaults_.contains(ext) && ext != QLatin1String("xml") && ext != QLatin1String("rels")) {
        // The type of the last part of an extension (a picture format no picture has any more) goes too.
        const QString dotExt = QLatin1Char('.') + ext;
        const bool used = std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& other) {
            return !other->removed && other->name.endsWith(dotExt, Qt::CaseInsensitive);
        });
        if (!used) {
            defaults_.remove(ext);
            pugi::xml_node types = Root(Xml(QLatin1String(kContentTypes)));
            for (pugi::xml_node d : Children(types, "Default"))
                if (AttrStr(d, "Extension").compare(ext, Qt::CaseInsensitive) == 0) {
                    types.remove_child(d);
                    Touch(QLatin1String(kContentTypes));
                }
        }
    }
    if (!IsRelsName(part))
        Remove(RelsPartName(part));
}

QString Package::UniqueName(const QString& pattern) const
{
    int& next = nextNumber_[pattern];
    for (int n = std::max(next, 1);; ++n) {
        const QString name = pattern.arg(n);
        if (!byName_.contains(name)) {
            next = n + 1;
            return name;
        }
    }
}

} // namespace pptx
