#pragma once
// The file a deck was opened from, held open so that the package can read its parts' bytes again
// instead of holding them for as long as the deck is open.
//
// The bytes read again must be the ones opened: the descriptor keeps them when the file is replaced
// or removed, and a read lease keeps them when another program opens the file to write it or cuts
// it short. The kernel holds that program's open until the lease is given back; first a thread of
// our own, told by a signal, reads the whole file into memory. Where no lease can be had (a file on
// a network file system, or open for writing somewhere) the package keeps its bytes as before.
#include <QByteArray>
#include <memory>

namespace pptx {

class PackageFile {
public:
    // Takes a read lease on the open plain file `fd` (a duplicate of it, so that the caller may close
    // its own): null when none can be had. Take it before reading the bytes that the package is
    // loaded from, so that no writer can come in between.
    static std::unique_ptr<PackageFile> Lease(int fd);
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    qint64 Size() const { return size_; }
    // The bytes [at, at + n) of the file as it was when leased, read with at least `ahead` bytes from
    // `at` unless the last read holds them; nullptr when the file does not give them. Good until the
    // next Read or Release.
    const char* Read(qint64 at, qint64 n, qint64 ahead);
    // Forgets what the last Read read.
    void Release();
    // Whether the lease is still held (for tests): false once the whole file was taken into memory.
    bool Leased() const;

    struct Impl;

private:
    PackageFile() = default;
    std::unique_ptr<Impl> d_;
    qint64 size_ = 0;
};

} // namespace pptx
