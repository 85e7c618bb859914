#pragma once
// An OOXML package (zip) held in memory. Parts that are not changed are written back byte for byte
// (their compressed data is copied); XML parts are parsed with pugixml on first use and written
// again only when marked changed. Part names are zip entry names ("ppt/slides/slide1.xml").
#include "platform/pptx/FileWrite.h"
#include "platform/pptx/PackageFile.h"
#include "platform/zip/CheckedZip.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

struct zip;

namespace pptx {

namespace reltype {
inline constexpr const char* OfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* Slide = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr const char* SlideLayout =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr const char* SlideMaster =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr const char* Tags = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags";
inline constexpr const char* Chart = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr const char* Image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* Package = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/package";
inline constexpr const char* NotesSlide =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
inline constexpr const char* PresProps =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/presProps";
inline constexpr const char* Hyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
} // namespace reltype

namespace ctype {
inline constexpr const char* Slide = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline constexpr const char* Tags = "application/vnd.openxmlformats-officedocument.presentationml.tags+xml";
inline constexpr const char* Chart = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
inline constexpr const char* Xlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
} // namespace ctype

struct Rel {
    QString id;
    QString type; // in the Transitional form, also in a Strict package
    QString target;
    bool external = false;
};

// Something a part's owner derives from its parsed XML (an index over it). The package drops it when
// the part changes behind the owner's back: Write, Remove, or Touch without keepIndex.
struct PartIndex {
    virtual ~PartIndex() = default;
};

// Limits on what reading a package may cost: those of every zip the system reads (CheckedZip.h). A
// package breaking one is refused with an error naming the file and the part.
inline constexpr qint64 kMaxPackageFile = checkedzip::MaxArchiveFile;
inline constexpr qint64 kMaxPartSize = checkedzip::MaxEntrySize;

class Package {
public:
    // Reads a package; throws vb::VbError naming `fileName` and the problem when the bytes are no
    // zip, a part is damaged or missing, or the content types or a relationships part do not parse.
    // Every part is inflated once to check it; other XML parts are parsed when first used.
    // The checked bytes of the parts `keep` names are held until their first read, so that the
    // parts a caller reads right after loading are not inflated twice; DropKept frees the rest.
    // A kept part's checked bytes offered at loading (the content types read): true when the taker
    // made of them all that opening needs (a tags part read into its index), so that they are not
    // kept until the binding reads them.
    using Taker = std::function<bool(Package&, const QString& part, const QByteArray& bytes)>;
    static std::unique_ptr<Package> Load(const QByteArray& zipBytes, const QString& fileName,
                                         const std::function<bool(const QString&)>& keep = {},
                                         const Taker& take = {});
    void DropKept();
    // Drops the package's bytes, read from `file` under its lease, and reads what it needs of them
    // again from the file (a part first read later, the unchanged parts a save copies): a deck does
    // not hold its file's bytes for as long as it is open. Each part's bytes are fingerprinted
    // first, so that a save that finds other bytes there all the same fails naming the file instead
    // of copying them. Keeps the bytes (and lets the file go) when a part is not read straight from
    // them.
    void LeaveBytesInFile(std::unique_ptr<PackageFile> file);
    // Whether the package reads its parts' bytes from its file (for tests).
    bool BytesInFile() const { return file_ != nullptr; }
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool Has(const QString& part) const;
    QStringList PartNames() const;
    QByteArray Read(const QString& part) const;
    // The parsed part, parsed on first use; throws naming the part when it is not well-formed XML.
    pugi::xml_document& Xml(const QString& part);
    // Whether the part's XML has been parsed.
    bool Parsed(const QString& part) const;
    // Marks a parsed XML part as changed; keepIndex when the caller kept the part's index current.
    void Touch(const QString& part, bool keepIndex = false);
    // Announces that the change that follows stays inside `element` of a parsed part (its attributes
    // and what it holds, not the element itself: no relationship and no reference to a part moves);
    // TouchWithin then marks it made. While every change
    // of a part since loading was announced so, the part's announced elements are compared with what
    // they held when first announced, and a part whose elements all hold that again is saved as the
    // bytes it was loaded with, without being serialised: a fill whose values a save blanks again
    // writes only the parts whose bytes change. Any other change of the part (Touch, Write, Remove)
    // ends that for the part.
    void ChangingWithin(const QString& part, const pugi::xml_node& element);
    void TouchWithin(const QString& part);
    // Whether a save would write the part as the bytes it was loaded with.
    bool SavesAsLoaded(const QString& part) const;
    // The index kept for a part, or nullptr. An index may stand for a part that is not parsed.
    PartIndex* Index(const QString& part) const;
    void SetIndex(const QString& part, std::unique_ptr<PartIndex> index);
    // Moves on with every change that can alter what a part or a relationship resolves to (a part
    // written, removed or touched, an index set or dropped, a relationship added, removed or
    // retargeted): what a caller derived from the package stays good while it has not moved. A change
    // announced inside an element (ChangingWithin, TouchWithin) does not move it, nor a Touch with
    // keepIndex of a part that has an index.
    std::uint64_t Generation() const { return generation_; }
    // Adds or replaces a part with bytes (content type given for new parts).
    void Write(const QString& part, const QByteArray& bytes, const QString& contentType = QString());
    void Remove(const QString& part);
    QString ContentType(const QString& part);
    // Gives an existing part another content type.
    void SetContentType(const QString& part, const QString& contentType) { SetOverride(part, contentType); }
    // A part name not yet used: pattern with "%1" for a number from 1 up.
    QString UniqueName(const QString& pattern) const;

    // Relationships of a part ("" for the package itself). Read once per part and kept indexed by id
    // until the relationships part changes (AddRel, RemoveRel, SetRelTarget, Write, Remove, Touch).
    std::vector<Rel> Rels(const QString& source);
    // The relationship of an id (a copy that stays until the next FindRel on this thread), or nullptr.
    const Rel* FindRel(const QString& source, const QString& id);
    // The part an internal relationship points to; empty when the id is unknown or external.
    QString RelPart(const QString& source, const QString& id);
    // The parts the internal relationships of a type point to, in the order of the relationships.
    QStringList RelatedParts(const QString& source, const QString& type);
    // Relates a part to a source with a new internal relationship of the type; returns its id.
    QString Relate(const QString& source, const QString& type, const QString& part);
    // The id of the first internal relationship of a source whose target is the given part; empty
    // when there is none.
    QString RelIdOf(const QString& source, const QString& part);
    // Every internal relationship of the package that points to a part: its source and its id.
    std::vector<std::pair<QString, QString>> RelsTo(const QString& part);
    QString AddRel(const QString& source, const QString& type, const QString& target, bool external = false,
                   const QString& id = QString());
    void RemoveRel(const QString& source, const QString& id);
    void SetRelTarget(const QString& source, const QString& id, const QString& target, bool external);
    // The part an internal target points to.
    static QString ResolveTarget(const QString& source, const QString& target);
    // The relative target from a source part to another part.
    static QString RelativeTarget(const QString& source, const QString& part);
    static QString RelsPartName(const QString& source);

    // What a part-tree copy does with the part one relationship points to: shares it (the copy's
    // relationship points to the same part), copies it under a fresh name from `pattern` (with
    // `contentType`, or the part's own when empty), or drops the relationship. The part of an
    // external relationship is always shared.
    struct PartCopy {
        enum Action { Share, Copy, Drop };
        Action action = Share;
        QString pattern;
        QString contentType;
    };
    using CopyRule = std::function<PartCopy(const QString& source, const Rel& rel)>;
    // Copies a part under a fresh name from `pattern` with its relationships, each handled as `rule`
    // says; a copied part's own relationships are handled the same way, and a part reached twice is
    // copied once. Relationship ids are kept and internal targets point from the copy. Returns the
    // name of the copy.
    QString CopyPartTree(const QString& part, const QString& pattern, const QString& contentType,
                         const CopyRule& rule);

    // Drops parts that deletions left unreachable (run before saving).
    void CollectGarbage();
    // Writes the package as zip bytes to `out`, part by part: a changed part is serialised and
    // compressed when its turn comes and dropped after it; an untouched part's compressed bytes are
    // copied as they are.
    void Save(const ByteSink& out);
    // The package as zip bytes.
    QByteArray Save();
    bool HasDeletions() const { return deletions_; }
    // Whether the package is in the ISO Strict form (its presentation part related by a Strict
    // type). Relationship types are seen in their Transitional form either way; what the host adds
    // to a Strict package is written in Strict names.
    bool Strict() const { return strict_; }

    // A zip of the given files, in the given order.
    static QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& files);

private:
    Package() = default;
    struct Entry {
        QString name;
        qint64 zipIndex = -1; // entry in the source archive, -1 for new parts
        // Where the stored bytes of a plain (stored or deflated) entry lie in the source, read
        // straight from the zip directory; dataOffset -1 when libzip must read it.
        qint64 dataOffset = -1;
        quint32 method = 0, crc = 0;
        quint64 compressedSize = 0, size = 0;
        quint16 dosTime = 0, dosDate = 0;
        quint64 fingerprint = 0; // of the stored bytes, when they are read again from the file
        bool removed = false;
        bool replaced = false; // data holds the bytes
        bool dirty = false;    // doc must be serialised
        QByteArray data;
        mutable QByteArray kept; // checked archive bytes held from loading until the first read
        std::unique_ptr<pugi::xml_document> doc;
        std::unique_ptr<PartIndex> index;
        // While every change of the document since loading stayed inside announced elements
        // (ChangingWithin): those elements and their markup when first announced. Null before the
        // first announcement; `confined` false once a change was not announced.
        struct Regions;
        std::unique_ptr<Regions> regions;
        bool confined = true;
        // Drops the document and what was noted about its changes.
        void DropDoc();
    };
    // Whether an entry's document holds what the archive does (see ChangingWithin).
    bool AsLoaded(const Entry& e) const;
    Entry* Find(const QString& part);
    const Entry* Find(const QString& part) const;
    Entry& NewEntry(const QString& part);
    QByteArray RawRead(const Entry& e) const;
    // Inflates an archive entry within the limits, checking its size and CRC; keeps the bytes only
    // when `keep`. Throws naming the part.
    QByteArray Inflate(const Entry& e, bool keep) const;
    bool DirectRead(const Entry& e, QByteArray* out) const;
    // Checks that an archive entry inflates to what it states (scratch: a buffer to inflate into);
    // true when scratch then holds the entry's bytes.
    bool Verify(const Entry& e, QByteArray& scratch) const;
    // Parses an entry's XML into its document; returns the problem when it is not well-formed.
    QString ParseEntry(Entry& e) const;
    void ReadDirectory();
    // Checks what loading checks once the entries are known: every part inflates to what its entry
    // says, the content types and relationships parse, the presentation part and every followed
    // relationship's target are there. Throws naming the file.
    void CheckParts(const std::function<bool(const QString&)>& keep, const Taker& take);
    struct Inflater;
    std::unique_ptr<Inflater> inflater_; // one inflate state for every part read
    pugi::xml_node RelsRoot(const QString& source, bool create);
    // The relationships of one source part, kept in step with its relationships part by the
    // changes made through the package; the part itself is parsed only for a change.
    struct RelIndex {
        static constexpr size_t HashFrom = 32; // shorter lists are searched in order
        std::vector<Rel> list;
        std::vector<QString> parts; // resolved internal targets, beside `list`
        QHash<QString, int> byId;   // first relationship of each id, in a list of HashFrom or more
        bool strict = false;        // some type is in the Strict form
        void Append(const QString& source, Rel rel);
        // The position of the first relationship of an id, or -1.
        int IdAt(const QString& id) const;
    };
    // Indexes the relationships of `source` read from its relationships part's root (kept in rels_);
    // the resolved targets that name parts of the package share the parts' names.
    RelIndex& IndexRels(const QString& source, const pugi::xml_node& root);
    static RelIndex ReadRels(const QString& source, const pugi::xml_node& root);
    // Checks a relationships part at load and indexes it without keeping its document; returns
    // the problem when it is not well-formed.
    QString IndexRelsEntry(Entry& e);
    RelIndex& Relationships(const QString& source);
    void Changed(const QString& part); // drops what was derived from the part
    QString CopyPart(const QString& part, const QString& pattern, const QString& contentType, const CopyRule& rule,
                     QHash<QString, QString>& copies);
    void SetOverride(const QString& part, const QString& contentType);
    QSet<QString> Reachable();

    QByteArray source_;
    // The file the package's bytes are read from again once source_ is dropped (LeaveBytesInFile).
    std::unique_ptr<PackageFile> file_;
    // The stored bytes of an entry whose place is known; from the file, read `ahead` bytes at a time
    // and checked against the entry's fingerprint (throws naming the file when they differ).
    const char* StoredBytes(const Entry& e, qint64 ahead) const;
    // Forgets what was read from the file for the last part.
    void ReleaseWindow() const;
    // libzip's view of source_, for what is not read straight from the bytes; dropped after loading
    // when nothing needs it (Archive makes it again).
    mutable zip* archive_ = nullptr;
    zip* Archive() const;
    QString fileName_;
    std::vector<std::unique_ptr<Entry>> entries_;
    QHash<QString, Entry*> byName_;
    QSet<QString> unreachableAtLoad_;
    // Content types by lower-case part name ("/" prefixed) and by extension, kept in step with the
    // content types part.
    QHash<QString, QString> overrides_; // by the part's name in lower case (OverrideKey)
    QHash<QString, QString> defaults_;
    bool typesRead_ = false;
    void ReadTypes();
    void ReadTypes(const pugi::xml_node& types);
    // Checks the content types part at load and reads it without keeping its document.
    QString IndexTypesEntry(Entry& e);
    mutable QHash<QString, int> nextNumber_;
    bool deletions_ = false;
    bool strict_ = false;
    std::uint64_t generation_ = 0;
    QHash<QString, RelIndex> rels_; // by source part
    // The sources of the relationships parts, found when first asked for after one was added.
    std::vector<QString> relSources_;
};

} // namespace pptx
