#pragma once
// A read-only compound file (the OLE2 container of .xls workbooks): header, FAT and DIFAT, directory,
// mini stream. The whole file is held in memory and every read is bounded by it; sector chains that
// loop or leave the file, and sizes the file cannot hold, are reported as damage, never followed.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace excel {

// Damage found in a compound file or in the workbook it holds; what() is a sentence for users.
class DamagedFile : public std::runtime_error {
public:
    explicit DamagedFile(const QString& problem) : std::runtime_error(problem.toStdString()), problem_(problem) {}
    const QString& Problem() const { return problem_; }

private:
    QString problem_;
};

class CompoundFile {
public:
    // Reads the container's structure from the bytes of a file; throws DamagedFile.
    explicit CompoundFile(QByteArray bytes);

    // The bytes of a stream that is a direct child of the root storage, its name in any letter case;
    // nullopt when there is none. Throws DamagedFile when the stream cannot be read whole.
    std::optional<QByteArray> RootStream(const QString& name) const;

private:
    struct Entry {
        QString name;
        std::uint8_t type = 0; // 1 storage, 2 stream, 5 root
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& fat, const char* what) const;
    QByteArray ReadChain(std::uint32_t start, std::uint64_t size, const char* what) const;
    QByteArray ReadMini(std::uint32_t start, std::uint64_t size) const;

    QByteArray bytes_;
    std::uint32_t sectorSize_ = 512;
    std::uint32_t miniSectorSize_ = 64;
    std::uint32_t miniCutoff_ = 4096;
    std::uint32_t sectorCount_ = 0; // sectors present in the file after the header
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> entries_;
    QByteArray miniStream_;
};

} // namespace excel
