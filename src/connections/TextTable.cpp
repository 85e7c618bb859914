#include "connections/TextTable.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <QStringDecoder>
#include <QStringView>
#include <vector>

namespace grenlow {

namespace {

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes keep their Latin-1 code points.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

// Splits a line at TAB into views; an empty line has no values.
void SplitValues(QStringView line, std::vector<QStringView>& values)
{
    values.clear();
    if (line.isEmpty())
        return;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\t') {
            values.push_back(line.mid(start, i - start));
            start = i + 1;
        }
    }
    values.push_back(line.mid(start));
}

QString UniqueName(const ado::Recordset& rs, const QString& wanted)
{
    QString name = wanted;
    for (int n = 2; rs.HasField(name); ++n)
        name = wanted + u'_' + QString::number(n);
    return name;
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    // A spreadsheet's "Unicode text" is UTF-16 with a byte order mark.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        const bool little = data.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return utf16.decode(data.sliced(2));
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);

    // Valid UTF-8 sequences are read as UTF-8 and every byte that starts none as Windows-1252. A file
    // with more stray bytes than UTF-8 characters is taken for a Windows-1252 file as a whole.
    QString text;
    text.reserve(data.size());
    qsizetype multiByte = 0;
    qsizetype stray = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            text += QChar(b);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, code = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07, least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            text += QString::fromUcs4(&code, 1);
            ++multiByte;
            i += length;
        } else {
            text += DecodeCp1252(data.sliced(i, 1));
            ++stray;
            ++i;
        }
    }
    if (stray > multiByte)
        return DecodeCp1252(data);
    return text;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

std::shared_ptr<ado::Recordset> ReadTextTable(const QString& text, bool firstRowFieldNames)
{
    auto rs = std::make_shared<ado::Recordset>();
    const QStringList lines = SplitLines(text);
    if (lines.isEmpty())
        return rs;

    std::vector<QStringView> values;
    int fieldCount = 0;
    for (const QString& line : lines) {
        SplitValues(line, values);
        fieldCount = std::max(fieldCount, static_cast<int>(values.size()));
    }

    qsizetype first = 0;
    if (firstRowFieldNames) {
        SplitValues(lines.first(), values);
        const int named = std::min(fieldCount, static_cast<int>(values.size()));
        for (int i = 0; i < named; ++i) {
            QString name = values[static_cast<size_t>(i)].toString();
            // An unusable name must not shift the later columns: the field takes its position instead.
            if (name.isEmpty() || rs->HasField(name))
                name = UniqueName(*rs, QString::number(i + 1));
            rs->AppendField(name);
        }
        first = 1;
    } else {
        for (int i = 0; i < fieldCount; ++i)
            rs->AppendField(QString::number(i + 1));
    }

    if (lines.size() - first > MaxTextRecords)
        throw vb::VbError(7, QStringLiteral("clsConnection"),
                          QStringLiteral("The text holds %1 records, more than the %2 a text source may hold.")
                              .arg(lines.size() - first).arg(MaxTextRecords));
    const int width = rs->FieldCount();
    rs->Reserve(static_cast<int>(lines.size() - first));
    std::vector<QVariant> record;
    for (qsizetype l = first; l < lines.size(); ++l) {
        SplitValues(lines[l], values);
        record.assign(static_cast<size_t>(width), QVariant());
        const int count = std::min(width, static_cast<int>(values.size()));
        for (int i = 0; i < count; ++i)
            record[static_cast<size_t>(i)] = values[static_cast<size_t>(i)].left(MaxValueLength).toString();
        rs->AddRecord(std::move(record));
    }
    return rs;
}

} // namespace grenlow
