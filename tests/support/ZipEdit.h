#pragma once
// Editing the headers of a zip archive in place, to make damaged and lying packages: the central
// directory entry and the local header of a named entry can be given other sizes or another CRC.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <vector>

namespace testsupport {

struct ZipEntryHeaders {
    QString name;
    qsizetype central = -1; // offset of the central directory header
    qsizetype local = -1;   // offset of the local header
};

// The entries of a zip's central directory; empty when there is none to be found.
inline std::vector<ZipEntryHeaders> ZipEntries(const QByteArray& zip)
{
    std::vector<ZipEntryHeaders> out;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    qsizetype end = zip.size() - 22;
    while (end >= 0 && u32(end) != 0x06054b50u)
        --end;
    if (end < 0)
        return out;
    qsizetype at = qsizetype(u32(end + 16));
    for (int i = 0, n = u16(end + 10); i < n && at + 46 <= zip.size() && u32(at) == 0x02014b50u; ++i) {
        const int nameLength = u16(at + 28);
        if (at + 46 + nameLength > zip.size())
            break;
        out.push_back({QString::fromUtf8(zip.constData() + at + 46, nameLength), at, qsizetype(u32(at + 42))});
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return out;
}

enum class ZipField { Crc, CompressedSize, Size };

// Sets a field of the named entry in both its headers; false when the entry is not there.
inline bool SetZipField(QByteArray& zip, const QString& name, ZipField field, quint32 value)
{
    const int central = field == ZipField::Crc ? 16 : field == ZipField::CompressedSize ? 20 : 24;
    for (const ZipEntryHeaders& e : ZipEntries(zip))
        if (e.name == name) {
            qToLittleEndian<quint32>(value, zip.data() + e.central + central);
            if (e.local >= 0 && e.local + 30 <= zip.size())
                qToLittleEndian<quint32>(value, zip.data() + e.local + central - 2);
            return true;
        }
    return false;
}

// The archive with every entry's modification time and date zeroed in both its headers: two saves
// of the same content made a moment apart compare equal byte for byte.
inline QByteArray WithoutZipTimes(QByteArray zip)
{
    for (const ZipEntryHeaders& e : ZipEntries(zip)) {
        qToLittleEndian<quint32>(0, zip.data() + e.central + 12);
        if (e.local >= 0 && e.local + 30 <= zip.size())
            qToLittleEndian<quint32>(0, zip.data() + e.local + 10);
    }
    return zip;
}

} // namespace testsupport
