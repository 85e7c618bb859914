#pragma once
// A zip archive written front to back into a sink, entry by entry: nothing but the central directory
// is held until the end, as the records it writes (a deck of 2,000 slides has 44,000 entries).
#include "platform/pptx/FileWrite.h"

#include <QByteArray>
#include <vector>
#include <zlib.h>

namespace pptx {

class ZipWriter {
public:
    explicit ZipWriter(ByteSink out);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Where an entry's bytes are already compressed (method 0 stored or 8 deflated), as a zip
    // directory states them; the DOS time and date are kept.
    struct Stored {
        quint16 method = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
    };
    // Adds an entry whose compressed bytes are copied as they are.
    void AddCompressed(const QByteArray& name, const Stored& stored, const char* data);
    // Adds an entry deflated at zlib's default level; stamped with the time the writer was made.
    void AddDeflated(const QByteArray& name, const QByteArray& bytes);
    // Writes the central directory (zip64 records when the entries or offsets need them).
    void Finish();

private:
    void Put(const char* data, qsizetype size);
    void WriteEntry(const QByteArray& name, const Stored& stored, const char* data);
    // Adds an entry's record to the central directory.
    void Record(const QByteArray& name, const Stored& stored, quint64 offset);

    ByteSink out_;
    quint64 written_ = 0;
    // The central directory's records so far, in blocks that are filled before the next is taken.
    std::vector<QByteArray> directory_;
    quint64 count_ = 0;
    quint16 nowTime_ = 0, nowDate_ = 0;
    z_stream z_{};
    bool deflating_ = false;
    QByteArray deflated_; // reused for every deflated entry
    QByteArray header_;   // reused for every entry's local header
};

} // namespace pptx
