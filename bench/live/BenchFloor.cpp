// The floor of an open, fill and save of a deck, as a whole process to be timed beside grenlow's:
// every part of the deck inflated and its CRC checked (what opening must read), and every part of the
// saved deck whose bytes differ from the deck's deflated at zlib's default level (what the save must
// write). It links only zlib; the work's own time goes to stderr.
//   grenlow-bench-floor DECK SAVED
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

struct Entry {
    std::uint16_t method;
    std::uint32_t crc, compressed, size;
    const unsigned char* data;
};

// The entries of a zip of plain (stored or deflated) entries, by name; false when it is not one.
bool Entries(const std::string& zip, std::map<std::string, Entry>* out)
{
    const auto* d = reinterpret_cast<const unsigned char*>(zip.data());
    const size_t size = zip.size();
    size_t eocd = 0;
    bool found = false;
    for (size_t i = size >= 22 ? size - 22 : 0; i + 22 <= size && i + 65557 >= size; --i) {
        if (Le32(d + i) == 0x06054b50) {
            eocd = i;
            found = true;
            break;
        }
        if (i == 0)
            break;
    }
    if (!found)
        return false;
    size_t at = Le32(d + eocd + 16);
    for (unsigned n = Le16(d + eocd + 10); n > 0; --n) {
        if (at + 46 > size || Le32(d + at) != 0x02014b50)
            return false;
        const std::uint16_t nameLen = Le16(d + at + 28);
        const size_t local = Le32(d + at + 42);
        if (local + 30 > size)
            return false;
        Entry e{Le16(d + at + 10), Le32(d + at + 16), Le32(d + at + 20), Le32(d + at + 24), nullptr};
        const size_t start = local + 30 + Le16(d + local + 26) + Le16(d + local + 28);
        if (start + e.compressed > size)
            return false;
        e.data = d + start;
        (*out)[std::string(reinterpret_cast<const char*>(d + at + 46), nameLen)] = e;
        at += 46 + nameLen + Le16(d + at + 30) + Le16(d + at + 32);
    }
    return true;
}

bool Inflate(const Entry& e, std::vector<unsigned char>* out)
{
    out->resize(e.size);
    if (e.method == 0) {
        if (e.compressed != e.size)
            return false;
        std::memcpy(out->data(), e.data, e.size);
    } else {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        z.next_in = const_cast<unsigned char*>(e.data);
        z.avail_in = e.compressed;
        z.next_out = out->data();
        z.avail_out = e.size;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || z.avail_out != 0)
            return false;
    }
    return crc32(0, out->data(), uInt(out->size())) == e.crc;
}

bool ReadFile(const char* path, std::string* out)
{
    std::ifstream f(path, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return bool(f) || f.eof();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: grenlow-bench-floor DECK SAVED\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string deck, saved;
    std::map<std::string, Entry> before, after;
    if (!ReadFile(argv[1], &deck) || !Entries(deck, &before)) {
        std::fprintf(stderr, "%s is not a plain zip\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    for (const auto& [name, e] : before)
        if (!Inflate(e, &bytes)) {
            std::fprintf(stderr, "%s: %s is damaged\n", argv[1], name.c_str());
            return 1;
        }
    // The saved deck's changed parts are taken out of it before the clock runs on: only their
    // deflating is the save's floor.
    const auto read = std::chrono::steady_clock::now();
    if (!ReadFile(argv[2], &saved) || !Entries(saved, &after)) {
        std::fprintf(stderr, "%s is not a plain zip\n", argv[2]);
        return 1;
    }
    std::vector<std::vector<unsigned char>> changed;
    for (const auto& [name, e] : after) {
        const auto it = before.find(name);
        if (it != before.end() && it->second.crc == e.crc && it->second.size == e.size)
            continue;
        changed.emplace_back();
        if (!Inflate(e, &changed.back())) {
            std::fprintf(stderr, "%s: %s is damaged\n", argv[2], name.c_str());
            return 1;
        }
    }
    const auto write = std::chrono::steady_clock::now();
    std::vector<unsigned char> out;
    for (const auto& part : changed) {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        out.resize(deflateBound(&z, uLong(part.size())));
        z.next_in = const_cast<unsigned char*>(part.data());
        z.avail_in = uInt(part.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        deflateEnd(&z);
        crc32(0, part.data(), uInt(part.size()));
    }
    const auto end = std::chrono::steady_clock::now();
    const double work = std::chrono::duration<double>(read - start).count() + std::chrono::duration<double>(end - write).count();
    std::fprintf(stderr, "read %.6f s\n", work);
    std::fprintf(stderr, "parts inflated %zu, deflated %zu\n", before.size(), changed.size());
    return 0;
}
