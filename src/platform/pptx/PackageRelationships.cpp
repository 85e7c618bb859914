// Relationships: read into an index per source part, resolved, added, removed and retargeted; part
// trees copied.
#include "platform/pptx/Package.h"

#include "platform/pptx/PackageShared.h"
#include "platform/pptx/Strict.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QStringBuilder>
#include <algorithm>

namespace pptx {

using namespace packagefiles;

namespace {

// Drops empty and "." segments and applies ".." (never above the root), in one pass: every
// relationship of a deck is resolved through here when the deck is opened.
QString Normalize(QStringView path)
{
    // Written into a string of the path's size, which the result never exceeds, one code unit at a
    // time: the tens of thousands of targets of a deck make no calls into Qt for their segments.
    const QChar* in = path.data();
    // The result is filled in place and counted by len. For "/ppt/./slides/../media/a.png", the
    // empty segment and "." are skipped, "slides" is written and then taken back by "..", and the
    // result is "ppt/media/a.png".
    const qsizetype n = path.size();
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype len = 0;
    // i runs up to n inclusive, so the text after the last slash is handled too, and so is a path
    // with no slash at all. Then i = j + 1 passes n and ends the loop.
    for (qsizetype i = 0; i <= n;) {
        qsizetype j = i;
        while (j < n && in[j] != u'/')
            ++j;
        const qsizetype seg = j - i;
        // ".." cuts back to the previous slash and then drops that slash. At len 0 there is
        // nothing to remove, so a ".." at the root is ignored: "../a" gives "a".
        if (seg == 2 && in[i] == u'.' && in[i + 1] == u'.') {
            while (len > 0 && o[len - 1] != u'/')
                --len;
            if (len > 0)
                --len; // the slash before the segment dropped
        } else if (seg > 0 && !(seg == 1 && in[i] == u'.')) {
            // A slash is written only between two kept segments. Leading, doubled and trailing
            // slashes in the input therefore leave none in the result.
            if (len > 0)
                o[len++] = u'/';
            std::copy(in + i, in + j, o + len);
            len += seg;
        }
        i = j + 1;
    }
    out.truncate(len);
    return out;
}

// Gives the folder of a part with its trailing slash: "ppt/slides/slide1.xml" gives "ppt/slides/".
// A name with no slash gives an empty string.
QString DirOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

} // namespace

// The source's relationships part sits in a "_rels" folder beside it, named after the source's
// file. For "ppt/slides/slide1.xml" the last slash is at 10, so file is 11 and the result is
// "ppt/slides/_rels/slide1.xml.rels". A name with no slash gives file 0 and "_rels/<name>.rels".
// The empty source stands for the package itself.
QString Package::RelsPartName(const QString& source)
{
    if (source.isEmpty())
        return QStringLiteral("_rels/.rels");
    // Built in one allocation: opening a deck names the relationships part of each of its parts.
    const QStringView s(source);
    const qsizetype file = s.lastIndexOf(u'/') + 1;
    return s.first(file) % QLatin1String("_rels/") % s.sliced(file) % QLatin1String(".rels");
}

namespace {
// The bytes of a relationships part that holds no relationship yet. RelsRoot and CopyPart start
// from it.
QByteArray EmptyRels()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships xmlns=\"") + kRelsNs
         + "\"/>";
}
const QString RelsContentType = QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");

// TargetMode is written only for an external target. An internal target is left to the attribute's
// default.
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

// With create false, a missing relationships part gives a null node and nothing is written. With
// create true, an empty part is written first, so the root returned always exists.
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
// The comparison ignores case, so "external" written in lower case also counts as external.
bool IsExternal(const pugi::xml_node& r)
{
    return QLatin1String(r.attribute("TargetMode").value()).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
}

// A relationship as the host sees it: a Strict type in its Transitional form (`strict` tells which
// form the part wrote).
Rel RelOf(const pugi::xml_node& r, bool* strict = nullptr)
{
    // The id and the type go through the shared pool, while the target is read as its own string.
    // The type is turned into its Transitional form here, so every lookup by type compares
    // Transitional names.
    QString type = Shared(r.attribute("Type").value());
    const bool strictType = IsStrictType(type);
    if (strictType)
        type = TransitionalType(type);
    if (strict)
        *strict = strictType;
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
    if (count >= RelIndex::HashFrom)
        index.byId.reserve(qsizetype(count));
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling())
        if (Is(r, "Relationship")) {
            bool strictType = false;
            Rel rel = RelOf(r, &strictType);
            index.strict = index.strict || strictType;
            index.Append(source, std::move(rel));
        }
    return index;
}

// parts stays parallel to list, one entry per relationship, and an external target gets an empty
// part name. Below HashFrom, ids are looked up by scanning the list. When the list reaches
// HashFrom, the hash is filled with all ids at once. After that, only an id not seen before is
// added, so both ways of lookup find the first relationship of a duplicated id.
void Package::RelIndex::Append(const QString& source, Rel rel)
{
    parts.push_back(rel.external ? QString() : ResolveTarget(source, rel.target));
    list.push_back(std::move(rel));
    if (list.size() == HashFrom)
        for (size_t i = list.size(); i-- > 0;)
            byId.insert(list[i].id, int(i)); // backwards: the first of an id stays
    else if (list.size() > HashFrom && !byId.contains(list.back().id))
        byId.insert(list.back().id, int(list.size() - 1));
}

// Gives the position of the first relationship with the id, or -1 when there is none. The scan and
// the hash agree on which relationship that is.
int Package::RelIndex::IdAt(const QString& id) const
{
    if (list.size() >= HashFrom)
        return byId.value(id, -1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return int(i);
    return -1;
}

Package::RelIndex& Package::IndexRels(const QString& source, const pugi::xml_node& root)
{
    RelIndex& index = rels_.emplace(source, ReadRels(source, root)).value();
    // The resolved targets that name parts of the package share the parts' names.
    for (QString& part : index.parts)
        if (const Entry* e = byName_.value(part, nullptr))
            part = e->name;
    return index;
}

// A parse failure is returned as text instead of thrown. An entry is indexed only when its own
// name is the relationships part name of the source derived from it. Other entries are parsed but
// left out. An empty string means success.
QString Package::IndexRelsEntry(Entry& e)
{
    pugi::xml_document doc;
    const QString problem = Parse(doc, RawRead(e));
    if (!problem.isEmpty())
        return problem;
    const QString source = RelsSource(e.name);
    if (RelsPartName(source) == e.name)
        IndexRels(source, Root(doc));
    return {};
}

// Indexes are cached per source until Changed drops them. A source with no relationships part gets
// an empty index that is stored too. A part that does not parse ends here in NotWellFormed, which
// does not return.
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
        return IndexRels(source, Root(*e->doc));
    // Read from a document dropped right after; a change parses the part again (RelsRoot).
    pugi::xml_document doc;
    const QString problem = Parse(doc, RawRead(*e));
    if (!problem.isEmpty())
        NotWellFormed(name, problem);
    return IndexRels(source, Root(doc));
}

// Every change bumps generation_ and clears the part's own index. A change to a relationships part
// also drops the cached RelIndex of its source, so the next Relationships call reads the part
// again.
void Package::Changed(const QString& part)
{
    ++generation_;
    if (Entry* e = byName_.value(part, nullptr))
        e->index.reset();
    if (IsRelsName(part))
        rels_.remove(RelsSource(part));
}

// Returns a copy of the list, so callers may change the package while they walk it.
std::vector<Rel> Package::Rels(const QString& source) { return Relationships(source).list; }

// The pointer refers to a single per-thread Rel that the next FindRel call on the same thread
// overwrites, so callers copy what they need first. nullptr means no relationship has the id.
const Rel* Package::FindRel(const QString& source, const QString& id)
{
    thread_local Rel found;
    const RelIndex& index = Relationships(source);
    const int at = index.IdAt(id);
    if (at < 0)
        return nullptr;
    found = index.list[size_t(at)];
    return &found;
}

// Empty when the id is unknown, and also for an external relationship, whose parts entry is empty.
QString Package::RelPart(const QString& source, const QString& id)
{
    const RelIndex& index = Relationships(source);
    const int at = index.IdAt(id);
    return at < 0 ? QString() : index.parts[size_t(at)];
}

// Results follow the order of the part, and external relationships are skipped. type must be given
// in Transitional form, because that is the form the index holds.
QStringList Package::RelatedParts(const QString& source, const QString& type)
{
    const RelIndex& index = Relationships(source);
    QStringList out;
    for (size_t i = 0; i < index.list.size(); ++i)
        if (!index.list[i].external && index.list[i].type == type)
            out << index.parts[i];
    return out;
}

// The stored target is written relative to the source's folder, as RelativeTarget builds it.
QString Package::Relate(const QString& source, const QString& type, const QString& part)
{
    return AddRel(source, type, RelativeTarget(source, part));
}

// Each call starts a new map, so a part reached twice within one tree is copied once, and the
// second relationship points at that same copy.
QString Package::CopyPartTree(const QString& part, const QString& pattern, const QString& contentType,
                              const CopyRule& rule)
{
    QHash<QString, QString> copies;
    return CopyPart(part, pattern, contentType, rule, copies);
}

QString Package::CopyPart(const QString& part, const QString& pattern, const QString& contentType,
                          const CopyRule& rule, QHash<QString, QString>& copies)
{
    // The original is mapped to its copy before its relationships are followed. A relationship
    // that leads back to a part already in the map reuses that copy instead of recursing again.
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
        // The rule decides for each relationship whether it is dropped, whether its target is
        // copied, or whether it keeps pointing at the original part.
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
            // Whether the target was copied or kept, it is written relative to the copy's folder.
            // For example, a copy in "ppt/slides/" that points to "ppt/media/a.png" gets
            // "../media/a.png".
            target = RelativeTarget(copy, to);
        }
        QString id = rel.id;
        // The original id is kept when it is free. An empty or repeated id becomes the first free
        // "rIdN" counting from the number of ids so far plus one: with rId1 and rId2 taken, a
        // second rId1 becomes rId3.
        for (int n = int(ids.size()) + 1; id.isEmpty() || ids.contains(id); ++n)
            id = QStringLiteral("rId%1").arg(n);
        ids.insert(id);
        // Types are held in Transitional form and written back as Strict when the package is
        // Strict.
        AppendRel(root, id, strict_ ? StrictType(rel.type) : rel.type, target, rel.external);
    }
    // A copy whose relationships were all dropped, or that had none, gets no relationships part.
    if (!ids.isEmpty())
        Write(RelsPartName(copy), Serialize(rels), RelsContentType);
    return copy;
}

// Internal relationships only. The first match wins, and an empty string means the part is not
// related.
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
    // The list of sources is filled only on the first call that finds it empty. Later calls reuse
    // it.
    if (relSources_.empty())
        for (const auto& e : entries_)
            if (!e->removed && IsRelsName(e->name))
                if (const QString source = RelsSource(e->name); RelsPartName(source) == e->name)
                    relSources_.push_back(source);
    std::vector<std::pair<QString, QString>> out;
    for (const QString& source : relSources_) {
        // The empty source stands for the package itself, which has no part of its own and so is
        // never skipped here.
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
    // The relationships part is created, if needed, before the index is asked for, so the index is
    // read from the part the new element goes into.
    pugi::xml_node root = RelsRoot(source, true);
    RelIndex& index = Relationships(source);
    QString id = wantedId;
    // A wanted id that is empty or already used is replaced. Numbering starts at the count plus
    // one: with three relationships the first try is rId4, then rId5, and so on until one is free.
    if (id.isEmpty() || index.IdAt(id) >= 0) {
        for (int n = int(index.list.size()) + 1;; ++n) {
            id = QStringLiteral("rId%1").arg(n);
            if (index.IdAt(id) < 0)
                break;
        }
    }
    const pugi::xml_node r = AppendRel(root, id, strict_ ? StrictType(type) : type, target, external);
    // The index follows the element just added.
    index.Append(source, RelOf(r));
    Touch(RelsPartName(source), true);
    return id;
}

// Only the first element with the id is removed. When the source has no relationships part,
// nothing is created.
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

// The first element with the id gets the new target. TargetMode is added, set or removed to match
// external. The cached index entry is updated in place and its part re-resolved. An id with no
// element raises a VbError.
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
            const int at = index.IdAt(id);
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

// A target that starts with a slash is taken from the package root. Any other target is resolved
// against the source's folder: "ppt/slides/slide1.xml" with "../media/a.png" gives
// "ppt/slides/../media/a.png", which normalizes to "ppt/media/a.png". A source with no slash
// resolves the target on its own.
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

// The result is the inverse of ResolveTarget. From "ppt/slides/slide1.xml" to "ppt/media/a.png":
// the source folders are [ppt, slides], common is 1, so the result is one "../" followed by
// "media/a.png". The part's file name is never counted as a common folder. An empty source gives
// the part's own path.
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

} // namespace pptx
