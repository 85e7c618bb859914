#include "connections/TextTable.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <QStringDecoder>
#include <QStringView>
#include <climits>
#include <cstdint>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The scan's steps are called once per value: inlined, the scan's state stays in registers instead of
// being written back around every call.
#if defined(__GNUC__)
#define KG_INLINE __attribute__((always_inline))
#else
#define KG_INLINE
#endif

namespace grenlow {

static_assert(MaxValueLength <= ado::TextRecords::MaxValue, "a kept value must fit the records' lengths");

namespace {

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes keep their Latin-1 code points.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t Cp1252(unsigned char b) { return (b >= 0x80 && b <= 0x9F) ? Cp1252High[b - 0x80] : b; }

// A byte of a run of plain text: not a TAB or line end, which split a table, and ASCII.
inline bool Plain(unsigned char c) { return c != '\t' && c != '\n' && c != '\r' && c < 0x80; }

#ifdef __SSE2__
// Bit k set where byte k of the sixteen is not plain.
inline unsigned NotPlain(__m128i v)
{
    const __m128i split = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(split, v))); // v's own top bits: not ASCII
}

inline __m128i Load16(const char* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
inline void Store16(char* d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v); }
inline void Store16(char16_t* d, __m128i v)
{
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
}
#endif

// Where the run of plain bytes from i ends.
qsizetype PlainEnd(const char* s, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16)
        if (const unsigned mask = NotPlain(Load16(s + i)))
            return i + __builtin_ctz(mask);
#endif
    while (i < n && Plain(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// Copies the run of plain bytes from i to d and moves d past it; returns where the run ends. Up to
// sixteen characters past the run may be written too: the caller has room for them.
template <class Out>
inline qsizetype CopyPlain(const char* s, qsizetype i, qsizetype n, Out*& d)
{
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16, d += 16) {
        const __m128i v = Load16(s + i);
        Store16(d, v);
        if (const unsigned mask = NotPlain(v)) {
            const int k = __builtin_ctz(mask);
            d += k;
            return i + k;
        }
    }
#endif
    for (; i < n && Plain(static_cast<unsigned char>(s[i])); ++i)
        *d++ = static_cast<Out>(s[i]);
    return i;
}

QString UniqueName(const ado::Recordset& rs, const QString& wanted)
{
    QString name = wanted;
    for (int n = 2; rs.HasField(name); ++n)
        name = wanted + u'_' + QString::number(n);
    return name;
}

} // namespace

QStringView TextDecoder::Decode(QByteArrayView bytes, bool last)
{
    QByteArray joined;
    QByteArrayView data = bytes;
    if (!pending_.isEmpty()) {
        joined = std::exchange(pending_, QByteArray());
        joined.append(bytes);
        data = joined;
    }
    if (!started_) {
        if (data.size() < 3 && !last) {
            pending_ = data.toByteArray();
            return {};
        }
        started_ = true;
        // A spreadsheet's "Unicode text" is UTF-16 with a byte order mark.
        if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
            utf16_ = true;
            littleEndian_ = data.startsWith("\xFF\xFE");
            data = data.sliced(2);
        } else if (data.startsWith("\xEF\xBB\xBF")) {
            data = data.sliced(3);
        }
    }
    if (utf16_) {
        // Whole code units only; an odd byte left at the end reads as a replacement character.
        const bool odd = data.size() % 2;
        if (odd) {
            if (!last)
                pending_ = data.last(1).toByteArray();
            data.chop(1);
        }
        QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
        if (utf16Started_)
            flags |= QStringDecoder::Flag::ConvertInitialBom;
        utf16Started_ = utf16Started_ || !data.isEmpty();
        QStringDecoder utf16(littleEndian_ ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, flags);
        out_ = utf16.decode(data);
        if (odd && last)
            out_ += QChar::ReplacementCharacter;
        return out_;
    }

    const qsizetype n = data.size();
    if (out_.size() < n)
        out_.resize(n);
    auto* d = reinterpret_cast<char16_t*>(out_.data());
    qsizetype w = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    if (windows1252_) {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = Cp1252(p[i]);
        return QStringView(d, n);
    }
    // Valid UTF-8 sequences are read as UTF-8 and every byte that starts none as Windows-1252.
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            d[w++] = b;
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
        if (length > 0 && i + length > n && !last) {
            pending_ = data.sliced(i).toByteArray(); // the next chunk may complete it
            break;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            if (code >= 0x10000) {
                d[w++] = QChar::highSurrogate(code);
                d[w++] = QChar::lowSurrogate(code);
            } else {
                d[w++] = static_cast<char16_t>(code);
            }
            ++multiByte_;
            i += length;
        } else {
            d[w++] = Cp1252(b);
            ++stray_;
            ++i;
        }
    }
    return QStringView(d, w);
}

void TextDecoder::DecodeInto(QByteArrayView bytes, bool last, TextTableBuilder& table)
{
    // ASCII reads alike in UTF-8 and Windows-1252, and no sequence runs across an ASCII byte: once
    // the start is past and nothing is pending, each ASCII run goes in as it stands and only the
    // bytes up to the next ASCII byte are decoded. The start is decoded alone, for its byte order
    // mark; UTF-16 is decoded whole.
    while (!bytes.isEmpty()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const qsizetype n = bytes.size();
        qsizetype i = 0;
        if (started_ && !utf16_ && pending_.isEmpty())
            i = table.AddAscii(bytes, windows1252_ ? nullptr : &multiByte_);
        qsizetype j = i;
        if (!started_) {
            j = std::min<qsizetype>(n, 3);
        } else if (utf16_) {
            j = n;
        } else {
            while (j < n && p[j] >= 0x80)
                ++j;
            // A sequence left open that the next byte, ASCII, cannot complete is decoded with that
            // byte (as Windows-1252 bytes) rather than waited for.
            if (j == i && !pending_.isEmpty())
                j = i + 1;
        }
        if (j > i)
            table.Add(Decode(bytes.sliced(i, j - i), false));
        bytes = bytes.sliced(j);
    }
    if (last)
        table.Add(Decode({}, true));
}

QString DecodeTextFile(const QByteArray& bytes)
{
    // A file with more stray bytes than UTF-8 characters is taken for a Windows-1252 file as a whole.
    TextDecoder decoder;
    QString text = decoder.Decode(bytes, true).toString();
    if (!decoder.MostlyStray())
        return text;
    TextDecoder windows1252(true);
    return windows1252.Decode(bytes, true).toString();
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

TextTableBuilder::TextTableBuilder(bool firstRowFieldNames) : header_(firstRowFieldNames), inHeader_(firstRowFieldNames) {}

void TextTableBuilder::Add(QStringView text)
{
    Scan<char16_t, QStringView>(text.utf16(), text.size());
    if (expected_ > 0)
        EstimateValues(text.size());
}

void TextTableBuilder::Reserve(qsizetype characters)
{
    // Sixteen characters more for the ASCII scan's writes past a run. The values and records are
    // reserved once the first part of the text has shown how many there are to a character.
    records_.Reserve(characters + 16);
    expected_ = characters;
}

void TextTableBuilder::EstimateValues(qsizetype scanned)
{
    // The rate of the first 64 KiB, and a sixteenth more; a text that turns denser still grows its
    // offsets, room never used costs little, and memory first touched is dear.
    constexpr qsizetype Sample = 64 << 10;
    scanned_ += scanned;
    if (scanned_ < Sample)
        return;
    const auto estimate = [&](qsizetype counted) {
        return qsizetype(double(counted) * double(expected_) / double(scanned_) * (17.0 / 16.0)) + 256;
    };
    records_.ReserveValues(estimate(records_.ValueCount()), std::min<qsizetype>(estimate(records_.RecordCount()), MaxTextRecords + 1));
    expected_ = 0;
}

qsizetype TextTableBuilder::AddAscii(QByteArrayView bytes, qsizetype* latin1Pairs)
{
    const char* s = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) {
        if (!inHeader_ && Keeping()) {
            i = records_.Wide() ? ScanAscii<char16_t>(s, i, n, latin1Pairs) : ScanAscii<char>(s, i, n, latin1Pairs);
        } else {
            // The header, values beyond the header's names, records past the limit: the general
            // scan, up to and with the next TAB or line end.
            qsizetype j = PlainEnd(s, i, n);
            if (j < n && static_cast<unsigned char>(s[j]) < 0x80)
                ++j;
            Scan<char, QLatin1StringView>(s + i, j - i);
            i = j;
        }
    }
    if (expected_ > 0)
        EstimateValues(i);
    return i;
}

// The scan of Scan() for ASCII bytes while values are kept, in one pass: each run is copied into the
// text as it is found, values and records end in place. Whatever decides the keeping (the values of
// a line, the records read) is checked only where it changes; the scan stops when it no longer
// keeps, at a byte of 0x80 or more that is not a pair it may take, or at the end, and returns where
// it stopped.
template <class Out>
qsizetype TextTableBuilder::ScanAscii(const char* s, qsizetype i, const qsizetype n, qsizetype* latin1Pairs)
{
    Out* const base = records_.template Room<Out>(n - i + 16);
    Out* d = base + records_.TextSize();
    Out* value = base + records_.LastEnd(); // where the value being written starts
    const int keep = keep_ < 0 ? INT_MAX : keep_;
    qint64 recordsLeft = MaxTextRecords - (lines_ - (header_ ? 1 : 0));
    int lineValues = lineValues_;
    bool lineStarted = lineStarted_;
    bool afterCR = afterCR_;
    // A run of plain bytes has been copied up to d.
    const auto ran = [&]() KG_INLINE {
        lineStarted = true;
        afterCR = false;
    };
    // A value longer than the longest kept is cut where it ends (or where the scan stops in it): its
    // runs are copied whole meanwhile, into room the input's length reserves.
    const auto cut = [&]() KG_INLINE {
        if (d - value > MaxValueLength)
            d = value + MaxValueLength;
    };
    // The Latin-1 letter of a UTF-8 pair at p, when it is one that may be taken here.
    const auto pair = [&](const char* p, Out& letter) KG_INLINE {
        const auto lead = static_cast<unsigned char>(p[0]), next = static_cast<unsigned char>(p[1]);
        if (!latin1Pairs || (lead != 0xC2 && lead != 0xC3) || (next & 0xC0) != 0x80)
            return false;
        letter = static_cast<Out>(((lead & 0x1F) << 6) | (next & 0x3F));
        ++*latin1Pairs;
        return true;
    };
    // A TAB or line end; true when the values are no longer kept after it.
    const auto split = [&](char c) KG_INLINE {
        if (c == '\t') {
            lineStarted = true;
            afterCR = false;
            cut();
            records_.EndValueAt(d - base);
            value = d;
            return ++lineValues >= keep;
        }
        if (c == '\n' && afterCR) {
            afterCR = false; // CR LF ends one line
            return false;
        }
        // An empty line has no values at all; any other has one more than it has TABs.
        if (lineStarted) {
            cut();
            records_.EndValueAt(d - base);
            value = d;
            ++lineValues;
        }
        fieldCount_ = std::max(fieldCount_, lineValues);
        records_.EndRecord();
        ++lines_;
        lineValues = 0;
        lineStarted = false;
        afterCR = c == '\r';
        return --recordsLeft == 0;
    };
    bool stopped = false;
#ifdef __SSE2__
    // Sixty-four bytes at a time: the places of the TABs, line ends and other bytes of a block are
    // found at once and the runs between them copied sixteen bytes at a time, so that finding the
    // end of a value does not wait for the end of the one before it. Reads stay within the bytes.
    // A run's first sixteen bytes are copied whatever its length (the room has sixteen characters
    // to spare past the text), so that a short value costs one copy and no loop.
    const auto copy = [&](qsizetype from, qsizetype to) KG_INLINE {
        Store16(d, Load16(s + from));
        for (qsizetype k = 16; k < to - from; k += 16)
            Store16(d + k, Load16(s + from + k));
        d += to - from;
    };
    while (!stopped && i + 64 + 16 <= n) {
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k)
            mask |= std::uint64_t(NotPlain(Load16(s + i + 16 * k))) << (16 * k);
        qsizetype run = i; // where the run being read starts
        for (; mask; mask &= mask - 1) {
            const qsizetype at = i + __builtin_ctzll(mask);
            if (at > run) {
                copy(run, at);
                ran();
            }
            if (static_cast<unsigned char>(s[at]) >= 0x80) {
                // A pair whose second byte is in this block (and so the next bit of the mask).
                if (at + 1 < i + 64 && pair(s + at, *d)) {
                    ++d;
                    ran();
                    mask &= mask - 1;
                    run = at + 2;
                    continue;
                }
                i = at;
                stopped = true;
                break;
            }
            run = at + 1;
            if (split(s[at])) {
                i = run;
                stopped = true;
                break;
            }
        }
        if (stopped)
            break;
        if (i + 64 > run) {
            copy(run, i + 64);
            ran();
        }
        i += 64;
    }
#endif
    while (!stopped) {
        const qsizetype j = CopyPlain(s, i, n, d);
        if (j > i) {
            ran();
            i = j;
        }
        if (i == n)
            break;
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            if (i + 1 == n || !pair(s + i, *d))
                break;
            ++d;
            ran();
            i += 2;
            continue;
        }
        stopped = split(s[i++]);
    }
    cut();
    records_.SetTextSize(d - base);
    lineValues_ = lineValues;
    lineStarted_ = lineStarted;
    afterCR_ = afterCR;
    return i;
}

// Splits text into values and lines: TAB ends a value, CR LF, LF and CR a line.
template <class Char, class View>
void TextTableBuilder::Scan(const Char* s, qsizetype n)
{
    auto ordinary = [](Char c) { return c > Char('\r') || (c != Char('\t') && c != Char('\n') && c != Char('\r')); };
    for (qsizetype i = 0; i < n;) {
        const Char c = s[i];
        if (ordinary(c)) {
            qsizetype j = i + 1;
            while (j < n && ordinary(s[j]))
                ++j;
            afterCR_ = false;
            lineStarted_ = true;
            AppendToValue(View(s + i, j - i));
            i = j;
            continue;
        }
        ++i;
        if (c == Char('\t')) {
            afterCR_ = false;
            lineStarted_ = true;
            EndValue();
        } else if (c == Char('\n') && afterCR_) {
            afterCR_ = false; // CR LF ends one line
        } else {
            EndLine();
            afterCR_ = c == Char('\r');
        }
    }
}

bool TextTableBuilder::Keeping() const
{
    // Values beyond the header's last name are dropped; records past the limit are only counted.
    return (keep_ < 0 || lineValues_ < keep_) && lines_ - (header_ ? 1 : 0) < MaxTextRecords;
}

template <class View>
void TextTableBuilder::AppendToValue(View text)
{
    if (inHeader_) {
        name_ += text;
    } else if (Keeping()) {
        const qsizetype room = MaxValueLength - records_.ValueLength();
        if (room > 0)
            records_.Append(text.left(room));
    }
}

void TextTableBuilder::EndValue()
{
    if (inHeader_)
        names_.append(std::exchange(name_, QString()));
    else if (Keeping())
        records_.EndValue();
    ++lineValues_;
}

void TextTableBuilder::EndLine()
{
    // An empty line has no values at all; any other has one more than it has TABs.
    if (lineStarted_)
        EndValue();
    fieldCount_ = std::max(fieldCount_, lineValues_);
    if (inHeader_) {
        inHeader_ = false;
        keep_ = static_cast<int>(names_.size());
    } else if (lines_ - (header_ ? 1 : 0) < MaxTextRecords) {
        records_.EndRecord();
    }
    ++lines_;
    lineValues_ = 0;
    lineStarted_ = false;
}

std::shared_ptr<ado::Recordset> TextTableBuilder::Finish()
{
    // A last line without an end counts when it is not empty.
    if (lineStarted_)
        EndLine();
    if (lines_ == 0)
        return std::make_shared<ado::Recordset>();
    const qint64 count = lines_ - (header_ ? 1 : 0);
    if (count > MaxTextRecords)
        throw vb::VbError(vb::err::OutOfMemory, QStringLiteral("clsConnection"),
                          QStringLiteral("The text holds %1 records, more than the %2 a text source may hold.")
                              .arg(count)
                              .arg(MaxTextRecords));
    auto rs = std::make_shared<ado::Recordset>(std::move(records_));
    if (header_) {
        for (int i = 0; i < names_.size(); ++i) {
            QString name = names_[i];
            // An unusable name must not shift the later columns: the field takes its position instead.
            if (name.isEmpty() || rs->HasField(name))
                name = UniqueName(*rs, QString::number(i + 1));
            rs->AppendField(name);
        }
    } else {
        for (int i = 0; i < fieldCount_; ++i)
            rs->AppendField(QString::number(i + 1));
    }
    return rs;
}

std::shared_ptr<ado::Recordset> ReadTextTable(const QString& text, bool firstRowFieldNames)
{
    TextTableBuilder builder(firstRowFieldNames);
    builder.Reserve(text.size());
    builder.Add(text);
    return builder.Finish();
}

} // namespace grenlow
