/*
 * Writes a zip archive in one forward pass into a ByteSink: each entry's local header and data go
 * out as soon as it is added, while its central directory record waits in memory blocks that
 * Finish writes at the end. Sizes or offsets that reach the 32-bit limit are written as
 * 0xFFFFFFFF, with the real values in zip64 extra fields, and Finish adds the zip64 end records
 * when needed. Every byte must go through Put, because written_ is the offset each directory
 * record stores for its entry's header.
 */
#include "platform/pptx/ZipWrite.h"

#include "platform/vb/VbError.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace pptx {

namespace {

// The 32-bit fields' limit: a size or offset at or above it is written as this value and carried
// in a zip64 extra field instead.
constexpr quint64 k32 = 0xFFFFFFFFu;
// General purpose flag bit 11, set on an entry whose name holds any byte at or above 0x80 so that
// readers take the name as UTF-8.
constexpr quint16 kUtf8Name = 1 << 11;

void Le(QByteArray& to, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to.append(char((value >> (8 * i)) & 0xFF));
}

// Writes little-endian fields one after the other into memory the record already has: the two
// records of each of a deck's tens of thousands of entries are filled in place, not appended to
// byte by byte.
struct Fields {
    char* at;
    Fields& Le(quint64 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            *at++ = char((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Fields& Bytes(const QByteArray& bytes)
    {
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        at += bytes.size();
        return *this;
    }
};

bool NonAscii(const QByteArray& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

[[noreturn]] void Fail(const QString& what)
{
    throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"), what);
}

} // namespace

ZipWriter::ZipWriter(ByteSink out) : out_(std::move(out))
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // DOS time packs the hour in bits 11-15, the minute in bits 5-10 and the seconds halved in
    // bits 0-4, so 14:37:58 gives 28672 + 1184 + 29 = 29885.
    nowTime_ = quint16(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    // DOS date packs the years since 1980 in bits 9-15, the month in 5-8 and the day in 0-4; a
    // clock before 1980 gives year 0.
    nowDate_ = quint16(std::max(0, d.year() - 1980) << 9 | d.month() << 5 | d.day());
}

ZipWriter::~ZipWriter()
{
    if (deflating_)
        deflateEnd(&z_);
}

// written_ stays equal to the offset of the next byte in the archive, which WriteEntry passes to
// Record as the entry's offset.
void ZipWriter::Put(const char* data, qsizetype size)
{
    out_(data, size);
    written_ += quint64(size);
}

void ZipWriter::WriteEntry(const QByteArray& name, const Stored& stored, const char* data)
{
    if (name.size() > 0xFFFF)
        Fail(QStringLiteral("The part name %1 is too long for a package.").arg(QString::fromUtf8(name.left(80))));
    // An entry is zip64 when either size reaches the limit. Both 32-bit size fields then hold
    // 0xFFFFFFFF, the version needed becomes 45, and a 20-byte extra field follows the name (2
    // bytes id, 2 bytes length, 8 bytes size, 8 bytes compressed size).
    const bool big = stored.size >= k32 || stored.compressedSize >= k32;
    QByteArray& header = header_;
    header.resize(30 + name.size() + (big ? 20 : 0));
    Fields f{header.data()};
    f.Le(0x04034b50, 4)
        .Le(big ? 45 : 20, 2)
        .Le(NonAscii(name) ? kUtf8Name : 0, 2)
        .Le(stored.method, 2)
        .Le(stored.dosTime, 2)
        .Le(stored.dosDate, 2)
        .Le(stored.crc, 4)
        .Le(big ? k32 : stored.compressedSize, 4)
        .Le(big ? k32 : stored.size, 4)
        .Le(quint64(name.size()), 2)
        .Le(big ? 20 : 0, 2)
        .Bytes(name);
    if (big)
        f.Le(0x0001, 2).Le(16, 2).Le(stored.size, 8).Le(stored.compressedSize, 8);
    // Recorded before the header goes out, so the offset is where this header starts.
    Record(name, stored, written_);
    Put(header.constData(), header.size());
    Put(data, qsizetype(stored.compressedSize));
}

void ZipWriter::AddCompressed(const QByteArray& name, const Stored& stored, const char* data)
{
    WriteEntry(name, stored, data);
}

void ZipWriter::AddDeflated(const QByteArray& name, const QByteArray& bytes)
{
    if (!deflating_) {
        // Negative window bits give raw deflate without zlib's header or trailer, which is the
        // form a zip entry holds; one stream is then reset and reused for every entry.
        if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            Fail(QStringLiteral("Out of memory."));
        deflating_ = true;
    } else {
        deflateReset(&z_);
    }
    Stored stored;
    stored.size = quint64(bytes.size());
    stored.crc = quint32(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), z_size_t(bytes.size())));
    stored.dosTime = nowTime_;
    stored.dosDate = nowDate_;
    const quint64 bound = deflateBound(&z_, uLong(bytes.size()));
    deflated_.resize(qsizetype(bound));
    auto* in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    auto* out = reinterpret_cast<Bytef*>(deflated_.data());
    quint64 inLeft = stored.size, outLeft = bound;
    constexpr quint64 kChunk = quint64(1) << 30; // what one call of zlib takes
    for (;;) {
        // zlib's counters are unsigned ints, so both sides go in pieces of at most 2^30 bytes. A 3
        // GiB part takes three calls, and only the last, whose input piece is all that is left,
        // asks for Z_FINISH.
        const uInt inChunk = uInt(std::min(inLeft, kChunk)), outChunk = uInt(std::min(outLeft, kChunk));
        z_.next_in = in;
        z_.avail_in = inChunk;
        z_.next_out = out;
        z_.avail_out = outChunk;
        const int rc = deflate(&z_, inChunk == inLeft ? Z_FINISH : Z_NO_FLUSH);
        const quint64 took = inChunk - z_.avail_in, gave = outChunk - z_.avail_out;
        in += took;
        inLeft -= took;
        out += gave;
        outLeft -= gave;
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means no progress was possible on this call and is tolerated; a call
        // that neither took nor gave a byte would repeat forever, so it fails instead.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || (took == 0 && gave == 0))
            Fail(QStringLiteral("The part %1 cannot be compressed.").arg(QString::fromUtf8(name)));
    }
    stored.compressedSize = bound - outLeft;
    stored.method = 8;
    // What deflate cannot make smaller (a picture, say) is stored as it is.
    if (stored.compressedSize >= stored.size) {
        stored.method = 0;
        stored.compressedSize = stored.size;
        WriteEntry(name, stored, bytes.constData());
        return;
    }
    WriteEntry(name, stored, deflated_.constData());
    // Buffers over 4 MiB (1 << 22) are released after use; smaller ones are kept for the next
    // entry.
    if (deflated_.size() > (qsizetype(1) << 22))
        deflated_ = QByteArray(); // a large part's buffer is not kept for the small ones after it
}

void ZipWriter::Record(const QByteArray& name, const Stored& stored, quint64 offset)
{
    // Only the values that reach the limit go into the extra field, in the order size, compressed
    // size, offset. An entry placed past 4 GiB with small sizes gets id 1, length 8 and the offset
    // alone.
    QByteArray extra;
    if (stored.size >= k32)
        Le(extra, stored.size, 8);
    if (stored.compressedSize >= k32)
        Le(extra, stored.compressedSize, 8);
    if (offset >= k32)
        Le(extra, offset, 8);
    if (!extra.isEmpty()) {
        QByteArray field;
        Le(field, 0x0001, 2);
        Le(field, quint64(extra.size()), 2);
        extra.prepend(field);
    }
    // A first small block for the archives of a few entries, then larger ones.
    const qsizetype length = 46 + name.size() + extra.size();
    // A record is never split across blocks: a new block is reserved when the current one lacks
    // room, with 16 KiB for the first block, 256 KiB for later ones, or the record's length if
    // that is larger.
    if (directory_.empty() || directory_.back().capacity() - directory_.back().size() < length) {
        directory_.emplace_back();
        directory_.back().reserve(
            std::max(length, directory_.size() == 1 ? qsizetype(16) << 10 : qsizetype(256) << 10));
    }
    QByteArray& dir = directory_.back();
    const quint16 version = extra.isEmpty() ? 20 : 45;
    const qsizetype at = dir.size();
    dir.resize(at + length); // within the block's capacity
    Fields{dir.data() + at}
        .Le(0x02014b50, 4)
        .Le(version, 2) // made by: MS-DOS attributes
        .Le(version, 2)
        .Le(NonAscii(name) ? kUtf8Name : 0, 2)
        .Le(stored.method, 2)
        .Le(stored.dosTime, 2)
        .Le(stored.dosDate, 2)
        .Le(stored.crc, 4)
        .Le(std::min(stored.compressedSize, k32), 4)
        .Le(std::min(stored.size, k32), 4)
        .Le(quint64(name.size()), 2)
        .Le(quint64(extra.size()), 2)
        .Le(0, 2) // comment
        .Le(0, 2) // disk
        .Le(0, 2) // internal attributes
        .Le(0, 4) // external attributes
        .Le(std::min(offset, k32), 4)
        .Bytes(name)
        .Bytes(extra);
    ++count_;
}

void ZipWriter::Finish()
{
    const quint64 start = written_;
    for (const QByteArray& block : directory_)
        Put(block.constData(), block.size());
    directory_.clear();
    const quint64 size = written_ - start, count = count_;
    QByteArray end;
    // The zip64 end record and locator are added when the count reaches 0xFFFF or the directory's
    // offset or size reaches the 32-bit limit.
    if (count >= 0xFFFF || start >= k32 || size >= k32) {
        const quint64 at = written_;
        Le(end, 0x06064b50, 4);
        // 44 is the record's length after this size field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8.
        Le(end, 44, 8);
        Le(end, 45, 2);
        Le(end, 45, 2);
        Le(end, 0, 4);
        Le(end, 0, 4);
        Le(end, count, 8);
        Le(end, count, 8);
        Le(end, size, 8);
        Le(end, start, 8);
        Le(end, 0x07064b50, 4);
        Le(end, 0, 4);
        Le(end, at, 8);
        Le(end, 1, 4);
    }
    // The classic end record always closes the archive; its clamped fields send readers to the
    // zip64 values, and its comment length is 0.
    Le(end, 0x06054b50, 4);
    Le(end, 0, 2);
    Le(end, 0, 2);
    Le(end, std::min<quint64>(count, 0xFFFF), 2);
    Le(end, std::min<quint64>(count, 0xFFFF), 2);
    Le(end, std::min(size, k32), 4);
    Le(end, std::min(start, k32), 4);
    Le(end, 0, 2);
    Put(end.constData(), end.size());
    count_ = 0;
}

} // namespace pptx
