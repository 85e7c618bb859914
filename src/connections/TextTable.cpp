#include "connections/TextTable.h"

#include "platform/ado/Recordset.h"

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
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return DecodeCp1252(data);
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
