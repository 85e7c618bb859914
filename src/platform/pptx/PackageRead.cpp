// Reading a package: the zip directory, loading and checking every part, reading and parsing parts.
#include "platform/pptx/Package.h"

#include "platform/pptx/DocumentPages.h"
#include "platform/pptx/PackageShared.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <zip.h>
#include <zlib.h>

namespace pptx {

using namespace packagefiles;

namespace {

[[noreturn]] void Fail(const QString& fileName, const QString& problem)
{
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Presentations.Open"),
                      QStringLiteral("Cannot open \"%1\": %2.").arg(fileName, problem));
}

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
// The end record of a zip held in memory (searched back from the end, over at most the longest
// comment), or -1.
qint64 EndRecord(const char* data, qint64 size)
{
    for (qint64 i = size - 22; i >= 0 && i >= size - 22 - 65535; --i)
        if (Le32(data + i) == 0x06054b50)
            return i;
    return -1;
}

// One record of a zip's central directory, as it stands at its offset.
struct DirectoryRecord {
    quint16 flags = 0, method = 0, dosTime = 0, dosDate = 0;
    quint32 crc = 0, compressedSize = 0, size = 0;
    quint16 nameLength = 0, extraLength = 0, commentLength = 0, startDisk = 0;
    quint32 local = 0; // where its local header begins
    const char* name = nullptr;

    // The offset of the record after this one at `at`.
    qint64 Next(qint64 at) const { return at + 46 + nameLength + extraLength + commentLength; }
};

// The record at `at`; the caller has checked that its 46 fixed bytes lie within the directory.
DirectoryRecord ReadRecord(const char* data, qint64 at)
{
    DirectoryRecord r;
    r.flags = Le16(data + at + 8);
    r.method = Le16(data + at + 10);
    r.dosTime = Le16(data + at + 12);
    r.dosDate = Le16(data + at + 14);
    r.crc = Le32(data + at + 16);
    r.compressedSize = Le32(data + at + 20);
    r.size = Le32(data + at + 24);
    r.nameLength = Le16(data + at + 28);
    r.extraLength = Le16(data + at + 30);
    r.commentLength = Le16(data + at + 32);
    r.startDisk = Le16(data + at + 34);
    r.local = Le32(data + at + 42);
    r.name = data + at + 46;
    return r;
}

// Where the data of the entry whose local header begins at `local` starts, or -1 when the header does
// not end before `limit` or is not a local header.
qint64 DataStart(const char* data, quint32 local, qint64 limit)
{
    if (qint64(local) + 30 > limit || Le32(data + local) != 0x04034b50)
        return -1;
    return qint64(local) + 30 + Le16(data + local + 26) + Le16(data + local + 28);
}

// One entry of a zip directory read without libzip: its record and where its data begins.
struct PlainRecord : DirectoryRecord {
    qint64 dataOffset = 0;
};

// The extra fields of a directory record are well-formed and none of them changes what libzip would
// make of the entry (a zip64 size or offset, a Unicode name).
bool PlainExtra(const char* extra, quint16 length)
{
    for (quint16 at = 0; at < length;) {
        if (length - at < 4)
            return false;
        const quint16 id = Le16(extra + at), size = Le16(extra + at + 2);
        if (id == 0x0001 || id == 0x7075 || size > length - at - 4)
            return false;
        at = quint16(at + 4 + size);
    }
    return true;
}

// The directory of a plain archive, read straight from its bytes: one end record right at the end of
// the file (after it only its own comment), the directory right before it, and entries that are
// stored or deflated, not encrypted, named in ASCII, with no zip64 or Unicode-name fields, whose local
// headers are where the directory says and whose data lies before the directory. Such an archive
// reads the same through libzip, which then need not be loaded; anything else (false) is left to it,
// so that an unusual or damaged archive is read, and refused, as libzip reads it.
bool PlainDirectory(const QByteArray& bytes, std::vector<PlainRecord>& out)
{
    const char* data = bytes.constData();
    const qint64 size = bytes.size();
    const qint64 eocd = EndRecord(data, size);
    if (eocd < 0 || eocd + 22 + Le16(data + eocd + 20) != size)
        return false;
    const quint16 disk = Le16(data + eocd + 4), directoryDisk = Le16(data + eocd + 6);
    const quint16 onDisk = Le16(data + eocd + 8), count = Le16(data + eocd + 10);
    const qint64 directorySize = Le32(data + eocd + 12), directory = Le32(data + eocd + 16);
    if (disk != 0 || directoryDisk != 0 || onDisk != count || count == 0xFFFF || directory + directorySize != eocd)
        return false;
    out.clear();
    out.reserve(count);
    qint64 at = directory;
    for (int n = 0; n < count; ++n) {
        if (at + 46 > eocd || Le32(data + at) != 0x02014b50)
            return false;
        const DirectoryRecord d = ReadRecord(data, at);
        const qint64 next = d.Next(at);
        if (next > eocd || d.nameLength == 0 || d.startDisk != 0 || (d.flags & 0x2041) != 0 || (d.method != 0 && d.method != 8)
            || d.compressedSize == 0xFFFFFFFF || d.size == 0xFFFFFFFF || (d.method == 0 && d.compressedSize != d.size))
            return false;
        for (quint16 i = 0; i < d.nameLength; ++i)
            if (d.name[i] == 0 || static_cast<unsigned char>(d.name[i]) >= 0x80)
                return false;
        if (!PlainExtra(d.name + d.nameLength, d.extraLength))
            return false;
        PlainRecord r{d};
        r.dataOffset = DataStart(data, d.local, directory);
        if (r.dataOffset < 0 || r.dataOffset + qint64(r.compressedSize) > directory)
            return false;
        out.push_back(r);
        at = next;
    }
    return at == eocd;
}

} // namespace

// Notes where each plain entry's bytes lie, from the zip's central directory, so that parts are
// inflated straight from the package bytes with one inflate state. Anything unusual (zip64,
// encryption, other methods, names that differ from libzip's) is left to libzip.
void Package::ReadDirectory()
{
    const char* data = source_.constData();
    const qint64 size = source_.size();
    const qint64 eocd = EndRecord(data, size);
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
        const DirectoryRecord d = ReadRecord(data, at);
        if (at + 46 + d.nameLength > dirEnd)
            return;
        Entry* e = entryNamed(n, d.name, d.nameLength);
        at = d.Next(at);
        if (!e || (d.flags & 1) || (d.method != 0 && d.method != 8) || d.compressedSize == 0xFFFFFFFF || d.size == 0xFFFFFFFF)
            continue;
        const qint64 start = DataStart(data, d.local, size);
        if (start < 0 || start + qint64(d.compressedSize) > size)
            continue;
        e->dataOffset = start;
        e->method = d.method;
        e->crc = d.crc;
        e->compressedSize = d.compressedSize;
        e->size = d.size;
        e->dosTime = d.dosTime;
        e->dosDate = d.dosDate;
    }
}

namespace {
// A fingerprint of stored bytes, to tell that a file still holds them: any change of one 8-byte
// word changes it, other changes almost surely. Four lanes, so that it keeps up with reading.
quint64 Fingerprint(const char* p, qint64 n)
{
    constexpr quint64 k = 0x9E3779B97F4A7C15ull;
    auto mix = [](quint64 h, quint64 w) {
        h = (h ^ w) * k;
        return h ^ (h >> 29);
    };
    quint64 h[4] = {quint64(n), k, k << 1, k << 2};
    qint64 i = 0;
    for (; n - i >= 32; i += 32)
        for (int j = 0; j < 4; ++j) {
            quint64 w;
            std::memcpy(&w, p + i + 8 * j, 8);
            h[j] = mix(h[j], w);
        }
    for (; i < n; i += 8) {
        quint64 w = 0;
        std::memcpy(&w, p + i, size_t(std::min<qint64>(n - i, 8)));
        h[0] = mix(h[0], w);
    }
    return mix(mix(mix(h[0], h[1]), h[2]), h[3]);
}
} // namespace

void Package::LeaveBytesInFile(std::unique_ptr<PackageFile> file)
{
    // libzip reads some part from the bytes (it was kept after loading only for them).
    if (!file || archive_ || file_ || source_.isEmpty() || file->Size() != source_.size() ||
        !std::all_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->dataOffset >= 0; }))
        return;
    for (auto& e : entries_)
        e->fingerprint = Fingerprint(source_.constData() + e->dataOffset, qint64(e->compressedSize));
    file_ = std::move(file);
    source_ = QByteArray();
}

const char* Package::StoredBytes(const Entry& e, qint64 ahead) const
{
    if (!file_)
        return source_.constData() + e.dataOffset;
    const char* bytes = file_->Read(e.dataOffset, qint64(e.compressedSize), ahead);
    if (!bytes || Fingerprint(bytes, qint64(e.compressedSize)) != e.fingerprint)
        throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"),
                          QStringLiteral("The file %1 was changed by another program after it was opened: its part %2 "
                                         "cannot be read from it.")
                              .arg(fileName_, e.name));
    return bytes;
}

void Package::ReleaseWindow() const
{
    if (file_)
        file_->Release();
}

bool Package::DirectRead(const Entry& e, QByteArray* out) const
{
    if (e.dataOffset < 0 || e.size > quint64(kMaxPartSize))
        return false; // the careful way reports what is wrong
    const char* from = StoredBytes(e, 0);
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
                                       const std::function<bool(const QString&)>& keep, const Taker& take)
{
    std::unique_ptr<Package> pkg(new Package());
    pkg->source_ = zipBytes;
    pkg->fileName_ = fileName;
    if (std::vector<PlainRecord> plain; PlainDirectory(pkg->source_, plain)) {
        // The same checks as for what libzip reads, in the same order.
        checkedzip::EntryChecks checks(zipBytes.size());
        for (size_t n = 0; n < plain.size(); ++n) {
            const PlainRecord& r = plain[n];
            auto e = std::make_unique<Entry>();
            e->name = QString::fromLatin1(r.name, r.nameLength);
            e->zipIndex = qint64(n);
            e->dataOffset = r.dataOffset;
            e->method = r.method;
            e->crc = r.crc;
            e->compressedSize = r.compressedSize;
            e->size = r.size;
            e->dosTime = r.dosTime;
            e->dosDate = r.dosDate;
            try {
                checks.Check({e->name, e->zipIndex, e->size, e->compressedSize});
            } catch (const checkedzip::Problem& problem) {
                Fail(fileName, problem.Text());
            }
            pkg->byName_.insert(e->name, e.get());
            pkg->entries_.push_back(std::move(e));
        }
        pkg->inflater_ = std::make_unique<Inflater>();
        pkg->CheckParts(keep, take);
        return pkg;
    }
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
    pkg->CheckParts(keep, take);
    // libzip's own table of the entries (a few hundred bytes an entry) is not needed while every part
    // is read straight from the package bytes; it is made again should a part ever need libzip.
    if (std::all_of(pkg->entries_.begin(), pkg->entries_.end(), [](const auto& e) { return e->dataOffset >= 0; })) {
        zip_discard(pkg->archive_);
        pkg->archive_ = nullptr;
    }
    return pkg;
}

void Package::CheckParts(const std::function<bool(const QString&)>& keep, const Taker& take)
{
    if (!Has(QLatin1String(kContentTypes)))
        Fail(fileName_, QStringLiteral("the package has no content types part"));
    // Every part must inflate to what its entry says. Only the parts opening needs are parsed here
    // (the content types and the relationships); other XML parts are parsed when first used.
    // The content types and the relationships parts are read into their indexes and not kept as
    // documents: most are never changed, and those that are get parsed again when the change comes.
    QByteArray scratch;
    for (auto& e : entries_) {
        QString problem;
        try {
            if (e->name == QLatin1String(kContentTypes))
                problem = IndexTypesEntry(*e);
            else if (IsRelsName(e->name))
                problem = IndexRelsEntry(*e);
            else if (Verify(*e, scratch) && keep && keep(e->name) && !(typesRead_ && take && take(*this, e->name, scratch)))
                // Taken over as it is unless it is much larger than the part (left by a larger one).
                e->kept = scratch.capacity() > 2 * scratch.size() + 4096 ? QByteArray(scratch.constData(), scratch.size())
                                                                         : std::exchange(scratch, QByteArray());
        } catch (const vb::VbError& error) {
            Fail(fileName_, error.Description());
        }
        if (!problem.isEmpty())
            Fail(fileName_, QStringLiteral("part %1 is not well-formed XML (%2)").arg(e->name, problem));
    }
    // The presentation part.
    QString main;
    if (Has(QStringLiteral("_rels/.rels"))) {
        const RelIndex& root = Relationships(QString());
        for (size_t i = 0; i < root.list.size(); ++i)
            if (root.list[i].type == QLatin1String(reltype::OfficeDocument) && !root.list[i].external)
                main = root.parts[i];
    }
    if (main.isEmpty() || !Has(main))
        Fail(fileName_, QStringLiteral("the package has no presentation part"));
    strict_ = Relationships(QString()).strict;
    // Every relationship the host follows must point to a part that is there; an id names one
    // relationship.
    for (auto& e : entries_) {
        if (!IsRelsName(e->name))
            continue;
        const QString source = RelsSource(e->name);
        const RelIndex& rels = Relationships(source);
        for (size_t i = 0; i < rels.list.size(); ++i) {
            const Rel& r = rels.list[i];
            if (rels.IdAt(r.id) != int(i))
                Fail(fileName_, QStringLiteral("relationship %1 of part %2 is there twice")
                                   .arg(r.id, source.isEmpty() ? QStringLiteral("/") : source));
            if (r.external || !Followed(source, main, r.type))
                continue;
            const QString& target = rels.parts[i];
            if (!Has(target))
                Fail(fileName_, QStringLiteral("relationship %1 of part %2 points to the missing part %3")
                                   .arg(r.id, source.isEmpty() ? QStringLiteral("/") : source, target));
        }
    }
    const QSet<QString> reach = Reachable();
    for (auto& e : entries_)
        if (!reach.contains(e->name))
            unreachableAtLoad_.insert(e->name);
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
    const bool read = DirectRead(e, &direct);
    ReleaseWindow();
    if (read)
        return direct;
    if (file_) // libzip reads from the bytes the package no longer holds
        throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"),
                          QStringLiteral("The part %1 of %2 cannot be read.").arg(e.name, fileName_));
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
    // fills one and a fifth); a smaller one (a tags part) uses a few hundred bytes of its page.
    std::optional<LargeDocument> large;
    std::optional<SmallDocument> small;
    if (bytes.size() >= 8192)
        large.emplace();
    else
        small.emplace();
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

} // namespace pptx
