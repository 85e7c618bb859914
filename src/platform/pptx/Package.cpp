#include "platform/pptx/Package.h"

#include "platform/pptx/DocumentPages.h"
#include "platform/pptx/Strict.h"
#include "platform/pptx/Xml.h"
#include "platform/pptx/ZipWrite.h"
#include "platform/vb/BenchMarks.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QStringBuilder>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <zip.h>
#include <zlib.h>

namespace pptx {

namespace {

const char* kContentTypes = "[Content_Types].xml";

[[noreturn]] void Fail(const QString& fileName, const QString& problem)
{
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Presentations.Open"),
                      QStringLiteral("Cannot open \"%1\": %2.").arg(fileName, problem));
}

// A part read after opening that does not parse.
[[noreturn]] void NotWellFormed(const QString& part, const QString& problem)
{
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"),
                      QStringLiteral("The part %1 is not well-formed XML (%2).").arg(part, problem));
}

bool IsRelsName(const QString& name) { return name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive); }
bool IsXmlName(const QString& name) { return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive); }

// "ppt/slides/_rels/slide1.xml.rels" -> "ppt/slides/slide1.xml"; "_rels/.rels" -> "".
QString RelsSource(const QString& relsName)
{
    const int slash = relsName.lastIndexOf(QLatin1String("_rels/"));
    if (slash < 0)
        return QString();
    QString dir = relsName.left(slash);
    QString file = relsName.mid(slash + 6);
    file.chop(5); // ".rels"
    return dir + file;
}

// Drops empty and "." segments and applies ".." (never above the root), in one pass: every
// relationship of a deck is resolved through here when the deck is opened.
QString Normalize(QStringView path)
{
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0, n = path.size(); i <= n;) {
        qsizetype j = path.indexOf(u'/', i);
        if (j < 0)
            j = n;
        const QStringView seg = path.sliced(i, j - i);
        if (seg == u"..") {
            const qsizetype slash = out.lastIndexOf(u'/');
            out.truncate(slash < 0 ? 0 : slash);
        } else if (!seg.isEmpty() && seg != u".") {
            if (!out.isEmpty())
                out += u'/';
            out += seg;
        }
        i = j + 1;
    }
    return out;
}

QString DirOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Whether the host follows relationships of a type from a source part, so that their targets must
// be parts of the package. Hyperlinks (to a bookmark, another slide, a web page) and slide jumps
// are only kept; so are the relationships of content the host does not read, or reads only where
// it is there (pictures and themes are drawn when they are).
bool Followed(const QString& source, const QString& mainPart, const QString& type)
{
    static const char* const kFollowed[] = {reltype::OfficeDocument, reltype::SlideLayout, reltype::SlideMaster,
                                            reltype::Tags,           reltype::Chart,       reltype::Package,
                                            reltype::PresProps};
    if (type == QLatin1String(reltype::Slide))
        return source == mainPart;
    for (const char* followed : kFollowed)
        if (type == QLatin1String(followed))
            return true;
    return false;
}

// Relationship ids and types and content types repeat over the thousands of parts of a deck: equal
// texts share one string. The pool is bounded; a full pool starts again.
QString Shared(const char* text)
{
    thread_local QHash<QByteArray, QString> pool;
    const QByteArray key = QByteArray::fromRawData(text, qsizetype(std::strlen(text)));
    const auto it = pool.constFind(key);
    if (it != pool.constEnd())
        return it.value();
    if (pool.size() >= 256)
        pool.clear();
    const QString shared = Str(text);
    pool.insert(QByteArray(text), shared);
    return shared;
}


} // namespace

struct Package::Inflater {
    Inflater() { ok = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ok)
            inflateEnd(&z);
    }
    z_stream z{};
    bool ok = false;
};

namespace {
quint32 Le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 Le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}
} // namespace

// Notes where each plain entry's bytes lie, from the zip's central directory, so that parts are
// inflated straight from the package bytes with one inflate state. Anything unusual (zip64,
// encryption, other methods, names that differ from libzip's) is left to libzip.
void Package::ReadDirectory()
{
    const char* data = source_.constData();
    const qint64 size = source_.size();
    qint64 eocd = -1;
    for (qint64 i = size - 22; i >= 0 && i >= size - 22 - 65535; --i)
        if (Le32(data + i) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0)
        return;
    const quint16 count = Le16(data + eocd + 10);
    qint64 at = Le32(data + eocd + 16);
    const qint64 dirEnd = at + Le32(data + eocd + 12);
    if (count == 0xFFFF || dirEnd > eocd || at < 0)
        return;
    // The n-th record is libzip's n-th entry when the names agree (plain ASCII names compared as
    // they are); other names are looked up by their bytes.
    QHash<QByteArray, Entry*> byRawName;
    auto entryNamed = [&](int n, const char* name, quint16 length) -> Entry* {
        if (size_t(n) < entries_.size() && entries_[size_t(n)]->zipIndex == n) {
            Entry* e = entries_[size_t(n)].get();
            bool ascii = true;
            for (quint16 i = 0; i < length && ascii; ++i)
                ascii = static_cast<unsigned char>(name[i]) < 0x80;
            if (ascii && e->name == QLatin1String(name, length))
                return e;
        }
        if (byRawName.isEmpty())
            for (auto& e : entries_)
                if (e->zipIndex >= 0)
                    byRawName.insert(e->name.toUtf8(), e.get());
        return byRawName.value(QByteArray::fromRawData(name, length), nullptr);
    };
    for (int n = 0; n < count; ++n) {
        if (at + 46 > dirEnd || Le32(data + at) != 0x02014b50)
            return;
        const quint16 flags = Le16(data + at + 8), method = Le16(data + at + 10);
        const quint16 dosTime = Le16(data + at + 12), dosDate = Le16(data + at + 14);
        const quint32 crc = Le32(data + at + 16), csize = Le32(data + at + 20), usize = Le32(data + at + 24);
        const quint16 nameLen = Le16(data + at + 28), extraLen = Le16(data + at + 30), commentLen = Le16(data + at + 32);
        const quint32 local = Le32(data + at + 42);
        if (at + 46 + nameLen > dirEnd)
            return;
        Entry* e = entryNamed(n, data + at + 46, nameLen);
        at += 46 + nameLen + extraLen + commentLen;
        if (!e || (flags & 1) || (method != 0 && method != 8) || csize == 0xFFFFFFFF || usize == 0xFFFFFFFF)
            continue;
        if (qint64(local) + 30 > size || Le32(data + local) != 0x04034b50)
            continue;
        const qint64 start = qint64(local) + 30 + Le16(data + local + 26) + Le16(data + local + 28);
        if (start + qint64(csize) > size)
            continue;
        e->dataOffset = start;
        e->method = method;
        e->crc = crc;
        e->compressedSize = csize;
        e->size = usize;
        e->dosTime = dosTime;
        e->dosDate = dosDate;
    }
}

bool Package::DirectRead(const Entry& e, QByteArray* out) const
{
    if (e.dataOffset < 0 || e.size > quint64(kMaxPartSize))
        return false; // the careful way reports what is wrong
    const char* from = source_.constData() + e.dataOffset;
    if (e.method == 0) {
        if (e.compressedSize != e.size)
            return false;
        *out = QByteArray(from, qsizetype(e.size));
    } else {
        if (!inflater_ || !inflater_->ok || e.size > quint64(std::numeric_limits<int>::max()))
            return false;
        out->resize(qsizetype(e.size));
        z_stream& z = inflater_->z;
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(from));
        z.avail_in = uInt(e.compressedSize);
        z.next_out = reinterpret_cast<Bytef*>(out->data());
        z.avail_out = uInt(e.size);
        const int rc = inflate(&z, Z_FINISH);
        if (rc != Z_STREAM_END || z.avail_out != 0)
            return false;
    }
    return crc32(0, reinterpret_cast<const Bytef*>(out->constData()), uInt(out->size())) == e.crc;
}

Package::~Package()
{
    if (archive_)
        zip_discard(archive_);
}

std::unique_ptr<Package> Package::Load(const QByteArray& zipBytes, const QString& fileName,
                                       const std::function<bool(const QString&)>& keep)
{
    std::unique_ptr<Package> pkg(new Package());
    pkg->source_ = zipBytes;
    pkg->fileName_ = fileName;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(pkg->source_.constData(), zip_uint64_t(pkg->source_.size()), 0, &error);
    if (!src)
        Fail(fileName, QStringLiteral("the file cannot be read"));
    pkg->archive_ = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!pkg->archive_) {
        zip_source_free(src);
        zip_error_fini(&error);
        Fail(fileName, QStringLiteral("the file is not a presentation package (no zip archive)"));
    }
    zip_error_fini(&error);

    // The sizes the zip directory states are checked before anything is inflated; reading checks
    // that every part holds what its entry says.
    std::vector<checkedzip::Entry> checked;
    try {
        checked = checkedzip::CheckedEntries(pkg->archive_, zipBytes.size());
    } catch (const checkedzip::Problem& problem) {
        Fail(fileName, problem.Text());
    }
    for (checkedzip::Entry& c : checked) {
        auto e = std::make_unique<Entry>();
        e->name = std::move(c.name);
        e->zipIndex = c.index;
        pkg->byName_.insert(e->name, e.get());
        pkg->entries_.push_back(std::move(e));
    }

    pkg->inflater_ = std::make_unique<Inflater>();
    pkg->ReadDirectory();
    if (!pkg->Has(QLatin1String(kContentTypes)))
        Fail(fileName, QStringLiteral("the package has no content types part"));
    // Every part must inflate to what its entry says. Only the parts opening needs are parsed here
    // (the content types and the relationships); other XML parts are parsed when first used.
    // The content types and the relationships parts are read into their indexes and not kept as
    // documents: most are never changed, and those that are get parsed again when the change comes.
    QByteArray scratch;
    for (auto& e : pkg->entries_) {
        QString problem;
        try {
            if (e->name == QLatin1String(kContentTypes))
                problem = pkg->IndexTypesEntry(*e);
            else if (IsRelsName(e->name))
                problem = pkg->IndexRelsEntry(*e);
            else if (pkg->Verify(*e, scratch) && keep && keep(e->name))
                // Taken over as it is unless it is much larger than the part (left by a larger one).
                e->kept = scratch.capacity() > 2 * scratch.size() + 4096 ? QByteArray(scratch.constData(), scratch.size())
                                                                         : std::exchange(scratch, QByteArray());
        } catch (const vb::VbError& error) {
            Fail(fileName, error.Description());
        }
        if (!problem.isEmpty())
            Fail(fileName, QStringLiteral("part %1 is not well-formed XML (%2)").arg(e->name, problem));
    }
    // The presentation part.
    QString main;
    if (pkg->Has(QStringLiteral("_rels/.rels"))) {
        const RelIndex& root = pkg->Relationships(QString());
        for (size_t i = 0; i < root.list.size(); ++i)
            if (root.list[i].type == QLatin1String(reltype::OfficeDocument) && !root.list[i].external)
                main = root.parts[i];
    }
    if (main.isEmpty() || !pkg->Has(main))
        Fail(fileName, QStringLiteral("the package has no presentation part"));
    pkg->strict_ = pkg->Relationships(QString()).strict;
    // Every relationship the host follows must point to a part that is there; an id names one
    // relationship.
    for (auto& e : pkg->entries_) {
        if (!IsRelsName(e->name))
            continue;
        const QString source = RelsSource(e->name);
        const RelIndex& rels = pkg->Relationships(source);
        for (size_t i = 0; i < rels.list.size(); ++i) {
            const Rel& r = rels.list[i];
            if (rels.byId.value(r.id) != int(i))
                Fail(fileName, QStringLiteral("relationship %1 of part %2 is there twice")
                                   .arg(r.id, source.isEmpty() ? QStringLiteral("/") : source));
            if (r.external || !Followed(source, main, r.type))
                continue;
            const QString& target = rels.parts[i];
            if (!pkg->Has(target))
                Fail(fileName, QStringLiteral("relationship %1 of part %2 points to the missing part %3")
                                   .arg(r.id, source.isEmpty() ? QStringLiteral("/") : source, target));
        }
    }
    const QSet<QString> reach = pkg->Reachable();
    for (auto& e : pkg->entries_)
        if (!reach.contains(e->name))
            pkg->unreachableAtLoad_.insert(e->name);
    // libzip's own table of the entries (a few hundred bytes an entry) is not needed while every part
    // is read straight from the package bytes; it is made again should a part ever need libzip.
    if (std::all_of(pkg->entries_.begin(), pkg->entries_.end(), [](const auto& e) { return e->dataOffset >= 0; })) {
        zip_discard(pkg->archive_);
        pkg->archive_ = nullptr;
    }
    return pkg;
}

zip* Package::Archive() const
{
    if (!archive_) {
        // The same bytes give the same entries in the same order.
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* src = zip_source_buffer_create(source_.constData(), zip_uint64_t(source_.size()), 0, &error);
        if (src && !(archive_ = zip_open_from_source(src, ZIP_RDONLY, &error)))
            zip_source_free(src);
        zip_error_fini(&error);
        if (!archive_)
            throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"), QStringLiteral("The package %1 cannot be read again.").arg(fileName_));
    }
    return archive_;
}

Package::Entry* Package::Find(const QString& part)
{
    Entry* e = byName_.value(part, nullptr);
    return e && !e->removed ? e : nullptr;
}

const Package::Entry* Package::Find(const QString& part) const
{
    Entry* e = byName_.value(part, nullptr);
    return e && !e->removed ? e : nullptr;
}

bool Package::Has(const QString& part) const { return Find(part) != nullptr; }

QStringList Package::PartNames() const
{
    QStringList out;
    for (const auto& e : entries_)
        if (!e->removed)
            out << e->name;
    return out;
}

QByteArray Package::RawRead(const Entry& e) const
{
    if (e.replaced || e.zipIndex < 0)
        return e.data;
    if (!e.kept.isNull())
        return std::exchange(e.kept, QByteArray());
    QByteArray direct;
    if (DirectRead(e, &direct))
        return direct;
    return Inflate(e, true);
}

QByteArray Package::Inflate(const Entry& e, bool keep) const
{
    try {
        return checkedzip::Inflate(Archive(), e.zipIndex, e.name, keep);
    } catch (const checkedzip::Problem& problem) {
        throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"), problem.Text());
    }
}

QByteArray Package::Read(const QString& part) const
{
    const Entry* e = Find(part);
    if (!e)
        throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Package"), QStringLiteral("The part %1 is missing.").arg(part));
    if (e->dirty && e->doc)
        return Serialize(*e->doc);
    return RawRead(*e);
}

bool Package::Verify(const Entry& e, QByteArray& scratch) const
{
    if (e.replaced || e.zipIndex < 0)
        return false;
    // Straight from the package bytes into a buffer used again for every part; libzip otherwise
    // (it also says what is wrong).
    if (DirectRead(e, &scratch))
        return true;
    Inflate(e, false);
    return false;
}

void Package::DropKept()
{
    for (auto& e : entries_)
        e->kept = QByteArray();
}

QString Package::ParseEntry(Entry& e) const
{
    auto doc = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = RawRead(e);
    // A part of this size fills at least a page of its document (a slide of 20 text boxes, 9.7 KB,
    // fills one and a fifth).
    std::optional<LargeDocument> large;
    if (bytes.size() >= 8192)
        large.emplace();
    const QString problem = Parse(*doc, bytes);
    if (problem.isEmpty())
        e.doc = std::move(doc);
    return problem;
}

pugi::xml_document& Package::Xml(const QString& part)
{
    Entry* e = Find(part);
    if (!e)
        throw vb::VbError(vb::err::FileNotFound, QStringLiteral("Package"), QStringLiteral("The part %1 is missing.").arg(part));
    if (!e->doc) {
        const QString problem = ParseEntry(*e);
        if (!problem.isEmpty())
            NotWellFormed(part, problem);
    }
    return *e->doc;
}

bool Package::Parsed(const QString& part) const
{
    const Entry* e = Find(part);
    return e && e->doc;
}

void Package::Touch(const QString& part, bool keepIndex)
{
    ++generation_;
    if (Entry* e = Find(part)) {
        e->dirty = e->doc != nullptr;
        e->confined = false;
        e->regions.reset();
    }
    if (!keepIndex)
        Changed(part);
}

struct Package::Entry::Regions {
    struct Region {
        pugi::xml_node_struct* element;
        size_t offset, size; // of its markup in `markup`
    };
    std::vector<Region> list;
    std::string markup;
};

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
        for (const Entry::Regions::Region& region : r.list)
            if (region.element == n.internal_object())
                return;
    const size_t offset = r.markup.size();
    PrintElement(element, &r.markup);
    r.list.push_back({element.internal_object(), offset, r.markup.size() - offset});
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
    for (const Entry::Regions::Region& region : e.regions->list) {
        now.clear();
        PrintElement(pugi::xml_node(region.element), &now);
        if (now.size() != region.size || std::memcmp(now.data(), e.regions->markup.data() + region.offset, region.size) != 0)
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
    if (overrides_.remove((QLatin1Char('/') + part).toLower())) {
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

void Package::ReadTypes()
{
    if (!typesRead_)
        ReadTypes(Root(Xml(QLatin1String(kContentTypes))));
}

void Package::ReadTypes(const pugi::xml_node& types)
{
    for (pugi::xml_node c = types.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "Override"))
            overrides_.insert(AttrStr(c, "PartName").toLower(), Shared(c.attribute("ContentType").value()));
        else if (Is(c, "Default"))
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
    auto it = overrides_.constFind((QLatin1Char('/') + part).toLower());
    if (it != overrides_.constEnd())
        return it.value();
    return defaults_.value(QFileInfo(part).suffix().toLower());
}

void Package::SetOverride(const QString& part, const QString& contentType)
{
    ReadTypes();
    pugi::xml_node types = Root(Xml(QLatin1String(kContentTypes)));
    const QString key = (QLatin1Char('/') + part).toLower();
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

QString Package::RelsPartName(const QString& source)
{
    if (source.isEmpty())
        return QStringLiteral("_rels/.rels");
    const QString dir = DirOf(source);
    return dir + QStringLiteral("_rels/") + source.mid(dir.size()) + QStringLiteral(".rels");
}

namespace {
QByteArray EmptyRels()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships xmlns=\"") + kRelsNs
         + "\"/>";
}
const QString RelsContentType = QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");

pugi::xml_node AppendRel(pugi::xml_node root, const QString& id, const QString& type, const QString& target, bool external)
{
    pugi::xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = Utf8(id).c_str();
    r.append_attribute("Type") = Utf8(type).c_str();
    r.append_attribute("Target") = Utf8(target).c_str();
    if (external)
        r.append_attribute("TargetMode") = "External";
    return r;
}
} // namespace

pugi::xml_node Package::RelsRoot(const QString& source, bool create)
{
    const QString name = RelsPartName(source);
    if (!Has(name)) {
        if (!create)
            return {};
        Write(name, EmptyRels(), RelsContentType);
    }
    return Root(Xml(name));
}

namespace {
bool IsExternal(const pugi::xml_node& r)
{
    return QLatin1String(r.attribute("TargetMode").value()).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
}

// A relationship as the host sees it: a Strict type in its Transitional form.
Rel RelOf(const pugi::xml_node& r)
{
    QString type = Shared(r.attribute("Type").value());
    if (IsStrictType(type))
        type = TransitionalType(type);
    return Rel{Shared(r.attribute("Id").value()), type, AttrStr(r, "Target"), IsExternal(r)};
}
} // namespace

Package::RelIndex Package::ReadRels(const QString& source, const pugi::xml_node& root)
{
    RelIndex index;
    size_t count = 0;
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling())
        count += Is(r, "Relationship");
    index.list.reserve(count);
    index.parts.reserve(count);
    index.byId.reserve(qsizetype(count));
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling())
        if (Is(r, "Relationship")) {
            index.strict = index.strict || IsStrictType(Str(r.attribute("Type").value()));
            index.Append(source, RelOf(r));
        }
    return index;
}

void Package::RelIndex::Append(const QString& source, Rel rel)
{
    parts.push_back(rel.external ? QString() : ResolveTarget(source, rel.target));
    if (!byId.contains(rel.id))
        byId.insert(rel.id, int(list.size()));
    list.push_back(std::move(rel));
}

QString Package::IndexRelsEntry(Entry& e)
{
    pugi::xml_document doc;
    const QString problem = Parse(doc, RawRead(e));
    if (!problem.isEmpty())
        return problem;
    const QString source = RelsSource(e.name);
    if (RelsPartName(source) == e.name)
        rels_.emplace(source, ReadRels(source, Root(doc)));
    return {};
}

Package::RelIndex& Package::Relationships(const QString& source)
{
    auto it = rels_.find(source);
    if (it != rels_.end())
        return it.value();
    const QString name = RelsPartName(source);
    Entry* e = Find(name);
    if (!e)
        return rels_.emplace(source).value();
    if (e->doc)
        return rels_.emplace(source, ReadRels(source, Root(*e->doc))).value();
    // Read from a document dropped right after; a change parses the part again (RelsRoot).
    pugi::xml_document doc;
    const QString problem = Parse(doc, RawRead(*e));
    if (!problem.isEmpty())
        NotWellFormed(name, problem);
    return rels_.emplace(source, ReadRels(source, Root(doc))).value();
}

void Package::Changed(const QString& part)
{
    ++generation_;
    if (Entry* e = byName_.value(part, nullptr))
        e->index.reset();
    if (IsRelsName(part))
        rels_.remove(RelsSource(part));
}

std::vector<Rel> Package::Rels(const QString& source) { return Relationships(source).list; }

const Rel* Package::FindRel(const QString& source, const QString& id)
{
    thread_local Rel found;
    const RelIndex& index = Relationships(source);
    const auto it = index.byId.constFind(id);
    if (it == index.byId.constEnd())
        return nullptr;
    found = index.list[size_t(it.value())];
    return &found;
}

QString Package::RelPart(const QString& source, const QString& id)
{
    const RelIndex& index = Relationships(source);
    const auto it = index.byId.constFind(id);
    return it == index.byId.constEnd() ? QString() : index.parts[size_t(it.value())];
}

QStringList Package::RelatedParts(const QString& source, const QString& type)
{
    const RelIndex& index = Relationships(source);
    QStringList out;
    for (size_t i = 0; i < index.list.size(); ++i)
        if (!index.list[i].external && index.list[i].type == type)
            out << index.parts[i];
    return out;
}

QString Package::Relate(const QString& source, const QString& type, const QString& part)
{
    return AddRel(source, type, RelativeTarget(source, part));
}

QString Package::CopyPartTree(const QString& part, const QString& pattern, const QString& contentType,
                              const CopyRule& rule)
{
    QHash<QString, QString> copies;
    return CopyPart(part, pattern, contentType, rule, copies);
}

QString Package::CopyPart(const QString& part, const QString& pattern, const QString& contentType,
                          const CopyRule& rule, QHash<QString, QString>& copies)
{
    const QString copy = UniqueName(pattern);
    copies.insert(part, copy);
    Write(copy, Read(part), contentType.isEmpty() ? ContentType(part) : contentType);
    // The copy's relationships are written as bytes, as the part itself: a part copied thousands of
    // times (the slides of an off-line copy) keeps no parsed document until something reads it.
    pugi::xml_document rels;
    Parse(rels, EmptyRels());
    const pugi::xml_node root = Root(rels);
    QSet<QString> ids;
    for (const Rel& rel : Rels(part)) {
        const PartCopy what = rule(part, rel);
        if (what.action == PartCopy::Drop)
            continue;
        QString target = rel.target;
        // A target that is no part (a bookmark, a slide jump that goes nowhere) is kept as written.
        if (!rel.external && Has(ResolveTarget(part, rel.target))) {
            QString to = ResolveTarget(part, rel.target);
            if (what.action == PartCopy::Copy) {
                const auto done = copies.constFind(to);
                to = done != copies.constEnd() ? done.value() : CopyPart(to, what.pattern, what.contentType, rule, copies);
            }
            target = RelativeTarget(copy, to);
        }
        QString id = rel.id;
        for (int n = int(ids.size()) + 1; id.isEmpty() || ids.contains(id); ++n)
            id = QStringLiteral("rId%1").arg(n);
        ids.insert(id);
        AppendRel(root, id, strict_ ? StrictType(rel.type) : rel.type, target, rel.external);
    }
    if (!ids.isEmpty())
        Write(RelsPartName(copy), Serialize(rels), RelsContentType);
    return copy;
}

QString Package::RelIdOf(const QString& source, const QString& part)
{
    // Targets are compared as written (the usual relative form) first, then resolved.
    const RelIndex& index = Relationships(source);
    const QString relative = RelativeTarget(source, part);
    for (const Rel& r : index.list)
        if (!r.external && r.target == relative)
            return r.id;
    for (size_t i = 0; i < index.list.size(); ++i)
        if (!index.list[i].external && index.parts[i] == part)
            return index.list[i].id;
    return QString();
}

std::vector<std::pair<QString, QString>> Package::RelsTo(const QString& part)
{
    if (relSources_.empty())
        for (const auto& e : entries_)
            if (!e->removed && IsRelsName(e->name))
                if (const QString source = RelsSource(e->name); RelsPartName(source) == e->name)
                    relSources_.push_back(source);
    std::vector<std::pair<QString, QString>> out;
    for (const QString& source : relSources_) {
        if (!source.isEmpty() && !Has(source))
            continue; // gone, with its relationships
        const RelIndex& index = Relationships(source);
        for (size_t i = 0; i < index.list.size(); ++i)
            if (!index.list[i].external && index.parts[i] == part)
                out.emplace_back(source, index.list[i].id);
    }
    return out;
}

QString Package::AddRel(const QString& source, const QString& type, const QString& target, bool external,
                        const QString& wantedId)
{
    pugi::xml_node root = RelsRoot(source, true);
    RelIndex& index = Relationships(source);
    QString id = wantedId;
    if (id.isEmpty() || index.byId.contains(id)) {
        for (int n = int(index.list.size()) + 1;; ++n) {
            id = QStringLiteral("rId%1").arg(n);
            if (!index.byId.contains(id))
                break;
        }
    }
    const pugi::xml_node r = AppendRel(root, id, strict_ ? StrictType(type) : type, target, external);
    // The index follows the element just added.
    index.Append(source, RelOf(r));
    Touch(RelsPartName(source), true);
    return id;
}

void Package::RemoveRel(const QString& source, const QString& id)
{
    pugi::xml_node root = RelsRoot(source, false);
    const std::string wanted = Utf8(id);
    for (pugi::xml_node r : Children(root, "Relationship"))
        if (wanted == r.attribute("Id").value()) {
            root.remove_child(r);
            Touch(RelsPartName(source)); // read again: a later relationship of the id comes forward
            deletions_ = true;
            return;
        }
}

void Package::SetRelTarget(const QString& source, const QString& id, const QString& target, bool external)
{
    pugi::xml_node root = RelsRoot(source, false);
    const std::string wanted = Utf8(id);
    for (pugi::xml_node r : Children(root, "Relationship"))
        if (wanted == r.attribute("Id").value()) {
            r.attribute("Target").set_value(Utf8(target).c_str());
            pugi::xml_attribute mode = r.attribute("TargetMode");
            if (external && !mode)
                r.append_attribute("TargetMode") = "External";
            else if (external)
                mode.set_value("External");
            else if (mode)
                r.remove_attribute(mode);
            // The first element of an id is the one the index holds for it.
            RelIndex& index = Relationships(source);
            const int at = index.byId.value(id, -1);
            if (at >= 0) {
                Rel& rel = index.list[size_t(at)];
                rel.target = AttrStr(r, "Target");
                rel.external = external;
                index.parts[size_t(at)] = external ? QString() : ResolveTarget(source, rel.target);
            }
            Touch(RelsPartName(source), at >= 0);
            return;
        }
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"),
                      QStringLiteral("The relationship %1 of %2 is missing.").arg(id, source));
}

QString Package::ResolveTarget(const QString& source, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return Normalize(target);
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return Normalize(target);
    const QString path = QStringView(source).first(slash + 1) % target;
    return Normalize(path);
}

QString Package::RelativeTarget(const QString& source, const QString& part)
{
    QStringList from = DirOf(source).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList to = part.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int common = 0;
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QString out;
    for (int i = common; i < from.size(); ++i)
        out += QLatin1String("../");
    for (int i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? QStringLiteral("/") : QString());
    return out;
}

QSet<QString> Package::Reachable()
{
    QSet<QString> seen;
    seen.insert(QLatin1String(kContentTypes));
    QStringList queue{QString()};
    while (!queue.isEmpty()) {
        const QString source = queue.takeFirst();
        const QString rels = RelsPartName(source);
        if (!Has(rels))
            continue;
        seen.insert(rels);
        const RelIndex& index = Relationships(source);
        for (size_t i = 0; i < index.list.size(); ++i) {
            if (index.list[i].external)
                continue;
            const QString& t = index.parts[i];
            if (Has(t) && !seen.contains(t)) {
                seen.insert(t);
                queue << t;
            }
        }
    }
    return seen;
}

void Package::CollectGarbage()
{
    if (!deletions_)
        return;
    const QSet<QString> reach = Reachable();
    for (auto& e : entries_) {
        if (e->removed || reach.contains(e->name) || unreachableAtLoad_.contains(e->name))
            continue;
        if (e->name.endsWith(QLatin1Char('/')))
            continue;
        Remove(e->name);
    }
}

void Package::Save(const ByteSink& out)
{
    CollectGarbage();
    ZipWriter zip(out);
    zip.Reserve(entries_.size());
    qsizetype parts = 0, serialised = 0;
    for (auto& e : entries_) {
        if (e->removed)
            continue;
        ++parts;
        const QByteArray name = e->name.toUtf8();
        const bool untouched = AsLoaded(*e);
        serialised += !untouched && e->dirty && e->doc;
        if (untouched && e->dataOffset >= 0) {
            zip.AddCompressed(name, {quint16(e->method), e->crc, e->compressedSize, e->size, e->dosTime, e->dosDate},
                              source_.constData() + e->dataOffset);
            continue;
        }
        if (strict_ && e->dirty && e->doc)
            MakeStrict(*e->doc);
        // Serialised (or read) when its turn comes and dropped right after.
        zip.AddDeflated(name, untouched ? RawRead(*e) : e->dirty && e->doc ? Serialize(*e->doc) : e->data);
    }
    zip.Finish();
    vb::BenchNote(QStringLiteral("saved %1 parts, %2 serialised").arg(parts).arg(serialised));
}

QByteArray Package::Save()
{
    QByteArray bytes;
    Save([&](const char* data, qsizetype size) { bytes.append(data, size); });
    return bytes;
}

QByteArray Package::Zip(const std::vector<std::pair<QString, QByteArray>>& files)
{
    QByteArray bytes;
    ZipWriter zip([&](const char* data, qsizetype size) { bytes.append(data, size); });
    for (const auto& [name, data] : files)
        zip.AddDeflated(name.toUtf8(), data);
    zip.Finish();
    return bytes;
}

} // namespace pptx
