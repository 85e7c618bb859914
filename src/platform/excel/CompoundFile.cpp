/*
 * Parses a compound file held in memory once, in the constructor, and then serves streams from it.
 * The constructor checks the header, gathers the FAT's sector ids from the header and the DIFAT
 * chain, loads the FAT, reads every directory entry, and, when a mini FAT exists, loads it
 * together with the root's mini stream. RootStream then searches the root's children and reads a
 * match through the FAT (ReadChain) or, below the cutoff, through the mini FAT (ReadMini); both
 * follow sector lists built by Chain. Every problem ends in Damaged, which throws DamagedFile.
 */
#include "platform/excel/CompoundFile.h"

#include <cstring>

namespace excel {

namespace {

// Markers found in a chain's next-sector slot: EndOfChain ends Chain's walk, while FreeSector,
// like any id past the table, is reported as damage. NoStream marks an absent directory link.
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr std::size_t HeaderSize = 512;
constexpr std::size_t EntrySize = 128;

// Little-endian reads assembled one byte at a time, so alignment and host byte order don't matter;
// callers must already have checked that the bytes lie in range.
std::uint16_t U16(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

std::uint32_t U32(const char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

std::uint64_t U64(const char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// Every failure below goes through here, and it never returns, so code after a check may assume
// that the check passed.
[[noreturn]] void Damaged(const QString& detail)
{
    throw DamagedFile(QStringLiteral("the file is damaged (%1).").arg(detail));
}

} // namespace

CompoundFile::CompoundFile(QByteArray bytes) : bytes_(std::move(bytes))
{
    // The header needs its full 512 bytes before any of its fields are read.
    if (static_cast<std::size_t>(bytes_.size()) < HeaderSize)
        Damaged(QStringLiteral("it ends inside its header"));
    const char* h = bytes_.constData();
    if (std::memcmp(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
        Damaged(QStringLiteral("no compound file signature"));
    const std::uint16_t major = U16(h + 26);
    const std::uint16_t sectorShift = U16(h + 30);
    const std::uint16_t miniShift = U16(h + 32);
    // Only these two pairings are accepted, so sectorSize_ is either 512 or 4096.
    if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
        Damaged(QStringLiteral("unknown compound file version %1 with sectors of 2^%2 bytes").arg(major).arg(sectorShift));
    if (miniShift != 6)
        Damaged(QStringLiteral("mini sectors of 2^%1 bytes").arg(miniShift));
    sectorSize_ = 1u << sectorShift;
    miniSectorSize_ = 1u << miniShift;
    miniCutoff_ = U32(h + 56);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(bytes_.size());
    // The header takes one sector's room, so the file must reach past it. Sectors are then counted
    // rounding up: a 1,600-byte file with 512-byte sectors gives (1600 - 512 + 511) / 512 = 3, the
    // third holding only 64 bytes.
    if (fileSize <= sectorSize_)
        Damaged(QStringLiteral("it holds no sector"));
    // A last sector cut short still counts; reading past the file's end is refused when it happens.
    sectorCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        (fileSize - sectorSize_ + sectorSize_ - 1) / sectorSize_, 0xFFFFFFFAu));

    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    const std::uint32_t fatSectors = U32(h + 44);
    // A count of zero, or more FAT sectors than the file has, is refused; the check also bounds
    // the reserve below.
    if (fatSectors == 0 || fatSectors > sectorCount_)
        Damaged(QStringLiteral("it claims %1 allocation sectors in %2 sectors").arg(fatSectors).arg(sectorCount_));
    std::vector<std::uint32_t> fatIds;
    fatIds.reserve(fatSectors);
    for (std::uint32_t i = 0; i < 109 && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(U32(h + 76 + 4 * i));
    // Each DIFAT sector holds sector ids and, in its last word, the next DIFAT sector: 127 ids per
    // sector for 512-byte sectors, 1023 for 4096-byte ones.
    const std::uint32_t perDifat = sectorSize_ / 4 - 1;
    std::uint32_t difat = U32(h + 68);
    // seen catches a DIFAT list that comes back to a sector it has already read.
    std::vector<bool> seen(sectorCount_, false);
    while (fatIds.size() < fatSectors) {
        if (difat >= sectorCount_)
            Damaged(QStringLiteral("the allocation table's list ends early"));
        if (seen[difat])
            Damaged(QStringLiteral("the allocation table's list loops"));
        seen[difat] = true;
        // Sector n begins one sector past the file's start, because the header takes the first
        // slot: with 512-byte sectors, sector 3 begins at 2048.
        const std::uint64_t at = static_cast<std::uint64_t>(difat + 1) * sectorSize_;
        if (at + sectorSize_ > fileSize)
            Damaged(QStringLiteral("the allocation table's list lies past the end of the file"));
        const char* s = h + at;
        for (std::uint32_t i = 0; i < perDifat && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(U32(s + 4 * i));
        difat = U32(s + 4 * perDifat);
    }

    // The FAT is its sectors laid end to end, sectorSize_/4 entries each, in the order the header
    // and DIFAT list them.
    fat_.reserve(static_cast<std::size_t>(fatSectors) * (sectorSize_ / 4));
    for (const std::uint32_t id : fatIds) {
        const std::uint64_t at = static_cast<std::uint64_t>(id) * sectorSize_ + sectorSize_;
        if (id >= sectorCount_ || at + sectorSize_ > fileSize)
            Damaged(QStringLiteral("an allocation table sector lies outside the file"));
        for (std::uint32_t i = 0; i < sectorSize_ / 4; ++i)
            fat_.push_back(U32(h + at + 4 * i));
    }

    // The directory: its entries are read whole; names and links are checked when they are used.
    const std::vector<std::uint32_t> dir = Chain(U32(h + 48), fat_, "directory");
    if (dir.empty())
        Damaged(QStringLiteral("it has no directory"));
    for (const std::uint32_t sector : dir) {
        const std::uint64_t at = static_cast<std::uint64_t>(sector + 1) * sectorSize_;
        if (at + sectorSize_ > fileSize)
            Damaged(QStringLiteral("the directory lies past the end of the file"));
        // Each directory sector holds sectorSize_/128 entries (4 or 32); every slot is kept,
        // whatever its type.
        for (std::uint32_t off = 0; off < sectorSize_; off += EntrySize) {
            const char* e = h + at + off;
            Entry entry;
            // The stored length counts bytes including the closing null and is capped at 64: 18
            // bytes give 8 characters.
            const std::uint16_t nameBytes = std::min<std::uint16_t>(U16(e + 64), 64);
            const int chars = nameBytes >= 2 ? nameBytes / 2 - 1 : 0;
            for (int i = 0; i < chars; ++i)
                entry.name += QChar(U16(e + 2 * i));
            entry.type = static_cast<std::uint8_t>(e[66]);
            entry.left = U32(e + 68);
            entry.right = U32(e + 72);
            entry.child = U32(e + 76);
            entry.start = U32(e + 116);
            // Version 3 files only use the low half of the size; some writers leave garbage above it.
            entry.size = major == 3 ? U32(e + 120) : U64(e + 120);
            entries_.push_back(std::move(entry));
        }
    }
    // Entry 0 must be the root, since RootStream and the mini stream both start from it.
    if (entries_.front().type != 5)
        Damaged(QStringLiteral("its directory has no root"));

    const std::uint32_t miniFatStart = U32(h + 60);
    if (miniFatStart != EndOfChain && miniFatStart != FreeSector) {
        // The mini FAT has no byte size of its own, so it is read to the full length of its chain.
        const QByteArray table = ReadChain(miniFatStart, static_cast<std::uint64_t>(Chain(miniFatStart, fat_, "mini allocation table").size()) * sectorSize_,
                                           "mini allocation table");
        miniFat_.reserve(static_cast<std::size_t>(table.size()) / 4);
        for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
            miniFat_.push_back(U32(table.constData() + i));
        const Entry& root = entries_.front();
        // The mini stream lives in ordinary sectors, from the root entry's start sector, for the
        // root entry's size.
        miniStream_ = ReadChain(root.start, root.size, "mini stream");
    }
}

std::vector<std::uint32_t> CompoundFile::Chain(std::uint32_t start, const std::vector<std::uint32_t>& fat,
                                               const char* what) const
{
    std::vector<std::uint32_t> chain;
    // seen is sized to the table, so any id beyond it is refused before indexing and a repeated id
    // means a loop; a start of EndOfChain gives an empty chain.
    std::vector<bool> seen(fat.size(), false);
    for (std::uint32_t s = start; s != EndOfChain;) {
        if (s >= fat.size())
            Damaged(QStringLiteral("the %1 runs outside the file").arg(QLatin1String(what)));
        if (seen[s])
            Damaged(QStringLiteral("the %1 loops").arg(QLatin1String(what)));
        seen[s] = true;
        chain.push_back(s);
        s = fat[s];
    }
    return chain;
}

QByteArray CompoundFile::ReadChain(std::uint32_t start, std::uint64_t size, const char* what) const
{
    const std::vector<std::uint32_t> chain = Chain(start, fat_, what);
    // The chain must have room for the claimed size; reading then stops once size bytes are taken,
    // so surplus sectors are ignored.
    if (size > static_cast<std::uint64_t>(chain.size()) * sectorSize_)
        Damaged(QStringLiteral("the %1 is shorter than its size").arg(QLatin1String(what)));
    QByteArray out;
    out.reserve(static_cast<qsizetype>(size));
    const std::uint64_t fileSize = static_cast<std::uint64_t>(bytes_.size());
    for (const std::uint32_t s : chain) {
        // The last sector may be only partly used, and only the bytes wanted are checked against
        // the file's end: a 1,300-byte stream in 512-byte sectors takes 512, 512, then 276.
        const std::uint64_t want = std::min<std::uint64_t>(sectorSize_, size - static_cast<std::uint64_t>(out.size()));
        if (want == 0)
            break;
        const std::uint64_t at = static_cast<std::uint64_t>(s + 1) * sectorSize_;
        if (s >= sectorCount_ || at + want > fileSize)
            Damaged(QStringLiteral("the %1 lies past the end of the file").arg(QLatin1String(what)));
        out.append(bytes_.constData() + at, static_cast<qsizetype>(want));
    }
    return out;
}

QByteArray CompoundFile::ReadMini(std::uint32_t start, std::uint64_t size) const
{
    // Mini sector ids index the mini stream itself, 64 bytes apiece, with no header slot; with no
    // mini FAT loaded, every chain except an empty one is refused.
    const std::vector<std::uint32_t> chain = Chain(start, miniFat_, "mini stream chain");
    if (size > static_cast<std::uint64_t>(chain.size()) * miniSectorSize_)
        Damaged(QStringLiteral("a small stream is shorter than its size"));
    QByteArray out;
    out.reserve(static_cast<qsizetype>(size));
    for (const std::uint32_t s : chain) {
        const std::uint64_t want = std::min<std::uint64_t>(miniSectorSize_, size - static_cast<std::uint64_t>(out.size()));
        if (want == 0)
            break;
        const std::uint64_t at = static_cast<std::uint64_t>(s) * miniSectorSize_;
        if (at + want > static_cast<std::uint64_t>(miniStream_.size()))
            Damaged(QStringLiteral("a small stream lies past the end of the mini stream"));
        out.append(miniStream_.constData() + at, static_cast<qsizetype>(want));
    }
    return out;
}

std::optional<QByteArray> CompoundFile::RootStream(const QString& name) const
{
    // The root's children form a tree through their left and right links; walk it all.
    std::vector<bool> seen(entries_.size(), false);
    // Siblings are walked with an explicit stack; a storage's own children are never entered, so
    // only direct children of the root can match.
    std::vector<std::uint32_t> todo{entries_.front().child};
    while (!todo.empty()) {
        const std::uint32_t id = todo.back();
        todo.pop_back();
        if (id == NoStream)
            continue;
        // Id 0 is the root itself, so a link back to it is treated like a link to a missing entry.
        if (id >= entries_.size() || id == 0)
            Damaged(QStringLiteral("the directory links to an entry that is not there"));
        if (seen[id])
            Damaged(QStringLiteral("the directory loops"));
        seen[id] = true;
        const Entry& e = entries_[id];
        if (e.type == 2 && e.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The claimed size is checked against the whole file before either read reserves
            // memory for it.
            if (e.size > static_cast<std::uint64_t>(bytes_.size()))
                Damaged(QStringLiteral("the stream %1 claims more bytes than the file has").arg(e.name));
            // Streams below the cutoff (4096 unless the header gives another value) are read from
            // the mini stream.
            if (e.size < miniCutoff_)
                return ReadMini(e.start, e.size);
            return ReadChain(e.start, e.size, "workbook stream");
        }
        todo.push_back(e.left);
        todo.push_back(e.right);
    }
    return std::nullopt;
}

} // namespace excel
