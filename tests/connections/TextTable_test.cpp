#include "connections/TextTable.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

TEST(DecodeTextFile, ReadsUtf16AndUtf8ByTheirMarksAndFallsBackToWindows1252ByteByByte)
{
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {QByteArray("Gr\xC3\xBC\xC3\x9F" "e"), QString::fromUtf8("Grüße")},
        {QByteArray("\xEF\xBB\xBF" "a\tb"), QStringLiteral("a\tb")},
        // Not valid UTF-8: every byte is a Windows-1252 character, including the 0x80..0x9F block.
        {QByteArray("Gr\xFC\xDF" "e \x80 \x93q\x94"), QString::fromUtf8("Grüße € “q”")},
        {QByteArray(), QString()},
        // UTF-16 with its byte order mark, as a spreadsheet's "Unicode text" export writes it.
        {QByteArray("\xFF\xFE" "K\0\xF6\0l\0n\0\t\0\xAC\x20", 14), QString::fromUtf8("Köln\t€")},
        {QByteArray("\xFE\xFF" "\0K\0\xF6\0l\0n\0\t\x20\xAC", 14), QString::fromUtf8("Köln\t€")},
        // UTF-8 with one stray byte: only that byte falls back.
        {QByteArray("Gr\xC3\xBC\xC3\x9F" "e \x80 Stra\xC3\x9F" "e"), QString::fromUtf8("Grüße € Straße")},
        // Overlong and surrogate encodings are not UTF-8.
        {QByteArray("\xC3\xA4\xC3\xA4\xC0\xAF"), QString::fromUtf8("ääÀ¯")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTextFile(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}

TEST(SplitLines, EveryLineEndEndsALineAndNothingIsDropped)
{
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

namespace {

QStringList Names(const ado::Recordset& rs) { return rs.FieldNames(); }

QVariant V(const ado::Recordset& rs, int record, int field) { return rs.Value(record, field); }

} // namespace

TEST(ReadTextTable, HeaderRowNamesTheFieldsAndRecordsFollow)
{
    const auto with = ReadTextTable("a\tb\r\nc\td\r\n", true);
    EXPECT_EQ(Names(*with), QStringList({"a", "b"}));
    ASSERT_EQ(with->RecordCount(), 1);
    EXPECT_EQ(V(*with, 0, 1), QVariant(QString("d")));

    const auto without = ReadTextTable("a\tb\r\nc\td\r\n", false);
    EXPECT_EQ(Names(*without), QStringList({"1", "2"}));
    EXPECT_EQ(without->RecordCount(), 2);
}

TEST(ReadTextTable, UnusableHeaderNamesTakeTheirPositionWithoutShiftingValues)
{
    // "b" twice (the second in another case) and an empty name; the longest line has five values,
    // the header four: the fifth value has no field.
    const auto rs = ReadTextTable("a\tb\tB\t\r\n1\t2\t3\t4\t5\r\n", true);
    EXPECT_EQ(Names(*rs), QStringList({"a", "b", "3", "4"}));
    ASSERT_EQ(rs->RecordCount(), 1);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(V(*rs, 0, f), QVariant(QString::number(f + 1))) << f;

    // A position name that a header already uses is made unique.
    EXPECT_EQ(Names(*ReadTextTable("2\t\r\nx\ty", true)), QStringList({"2", "2_2"}));
}

TEST(ReadTextTable, MissingValuesAreNullPresentEmptyValuesAreText)
{
    const auto rs = ReadTextTable("x\t\tz\n\nonly\n", false);
    ASSERT_EQ(rs->FieldCount(), 3);
    ASSERT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(V(*rs, 0, 1), QVariant(QString(""))); // between two TABs: empty text
    EXPECT_FALSE(V(*rs, 0, 1).isNull());
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(V(*rs, 1, f).isNull()) << "empty line, field " << f;
    EXPECT_EQ(V(*rs, 2, 0), QVariant(QString("only")));
    EXPECT_TRUE(V(*rs, 2, 1).isNull());
}

TEST(ReadTextTable, LongValuesAreCutAndQuotesAreOrdinary)
{
    const QString longValue(5000, u'x');
    const auto rs = ReadTextTable(QStringLiteral("\"a b\"\t") + longValue, false);
    EXPECT_EQ(V(*rs, 0, 0), QVariant(QString("\"a b\"")));
    EXPECT_EQ(V(*rs, 0, 1).toString().size(), MaxValueLength);
}

TEST(ReadTextTable, AnEmptyTextGivesAnEmptyTable)
{
    for (bool header : {true, false}) {
        const auto rs = ReadTextTable(QString(), header);
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->FieldCount(), 0);
        EXPECT_EQ(rs->RecordCount(), 0);
    }
    // A header alone: fields, no records.
    const auto header = ReadTextTable("a\tb\r\n", true);
    EXPECT_EQ(header->FieldCount(), 2);
    EXPECT_EQ(header->RecordCount(), 0);
}

TEST(ReadTextTable, MoreRecordsThanTheLimitAreRefused)
{
    const QString atLimit = QStringLiteral("v\n").repeated(MaxTextRecords);
    EXPECT_EQ(ReadTextTable(atLimit, false)->RecordCount(), MaxTextRecords);
    try {
        ReadTextTable(QStringLiteral("Name\n") + atLimit + QStringLiteral("v\n"), true);
        ADD_FAILURE() << "read more than the limit";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("more than the %1").arg(MaxTextRecords))) << e.Description().toStdString();
    }
}

namespace {

// Every field name and value of a table, nulls marked, for comparing two reads of one text.
QStringList Dump(const ado::Recordset& rs)
{
    QStringList out = rs.FieldNames();
    out << QString::number(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int f = 0; f < rs.FieldCount(); ++f)
            out << (rs.Value(r, f).isNull() ? QStringLiteral("<null>") : rs.Value(r, f).toString());
    return out;
}

QByteArray Utf16(const QString& text, bool little)
{
    QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar ch : text) {
        const char lo = static_cast<char>(ch.unicode() & 0xFF), hi = static_cast<char>(ch.unicode() >> 8);
        bytes.append(little ? lo : hi).append(little ? hi : lo);
    }
    return bytes;
}

} // namespace

TEST(TextTableBuilder, ChunksOfAnySizeGiveTheTableOfTheWholeText)
{
    // Sequences, marks and line ends split across chunks must read as if the text came whole.
    const QByteArray cases[] = {
        QByteArray("Name\tCity\r\nJ\xC3\xBCrgen\tK\xC3\xB6ln\r\n\xF0\x9F\x98\x80\t\xE2\x82\xAC\r\nx"),
        QByteArray("\xEF\xBB\xBF" "a\tb\rc\n\rd\r\n\r\n"),
        QByteArray("J\xFCrgen\tK\xF6ln\r\nZ\xFCrich\t\x80"),         // Windows-1252 throughout
        QByteArray("Stra\xC3\x9F" "e \x80\t\xC3\xA4\n"),               // UTF-8 with one stray byte
        QByteArray("cut \xE2\x82"),                                     // a sequence the text ends inside
        Utf16(QString::fromUtf8("Name\tCity\r\nJürgen\t😀€\r\n"), true),
        Utf16(QString::fromUtf8("a\tb\nc"), false),
        Utf16(QStringLiteral("a\tb"), true) + "x",                      // an odd byte at the end
        QByteArray("\xFF\xFE"),
        QByteArray("ab"),
        QByteArray("plain\tascii\r\nrun\t\xC3\xA4\xC3\xB6 then ascii\t\xE2\x82\xAC\n\xF0\x9F\x98\x80x"),
        // Windows-1252 letters that start UTF-8 sequences, followed by ASCII: no sequence to wait for.
        QByteArray("caf\xE9\tna\xEFve\r\n\xC3" "b\t\xF0\x9F" "c"),
    };
    for (const QByteArray& bytes : cases) {
        const QString whole = DecodeTextFile(bytes);
        for (bool header : {true, false}) {
            const QStringList expected = Dump(*ReadTextTable(whole, header));
            for (qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), bytes.size()}) {
                SCOPED_TRACE(bytes.toHex().toStdString() + " in chunks of " + std::to_string(size)
                             + (header ? " with header" : ""));
                TextDecoder decoder;
                TextTableBuilder builder(header);
                // The same chunks decoded straight into a table (ASCII runs as they stand).
                TextDecoder direct;
                TextTableBuilder directTable(header);
                QString decoded;
                for (qsizetype at = 0; at < bytes.size(); at += size) {
                    const QByteArrayView chunk = QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at));
                    const QStringView part = decoder.Decode(chunk, false);
                    decoded += part;
                    builder.Add(part);
                    direct.DecodeInto(chunk, false, directTable);
                }
                const QStringView end = decoder.Decode({}, true);
                decoded += end;
                builder.Add(end);
                direct.DecodeInto({}, true, directTable);
                EXPECT_EQ(direct.MostlyStray(), decoder.MostlyStray());
                if (!direct.MostlyStray()) {
                    EXPECT_EQ(Dump(*directTable.Finish()), expected);
                }
                if (decoder.MostlyStray()) {
                    // The caller reads such a text again as Windows-1252.
                    TextDecoder again(true);
                    decoded = again.Decode(bytes, true).toString();
                    TextTableBuilder rebuilt(header);
                    rebuilt.Add(decoded);
                    EXPECT_EQ(Dump(*rebuilt.Finish()), expected);
                } else {
                    EXPECT_EQ(Dump(*builder.Finish()), expected);
                }
                EXPECT_EQ(decoded, whole);
            }
        }
    }
}

namespace {

// n ASCII letters and digits, each unlike its neighbours.
QByteArray Letters(int n)
{
    static const QByteArray alphabet("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QByteArray run;
    for (int i = 0; i < n; ++i)
        run += alphabet[i % alphabet.size()];
    return run;
}

// The table of bytes given to DecodeInto in chunks of one size.
std::shared_ptr<ado::Recordset> ReadInChunks(const QByteArray& bytes, bool header, qsizetype size)
{
    TextDecoder decoder;
    TextTableBuilder table(header);
    table.Reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += size)
        decoder.DecodeInto(QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at)), false, table);
    decoder.DecodeInto({}, true, table);
    EXPECT_FALSE(decoder.MostlyStray());
    return table.Finish();
}

} // namespace

TEST(TextTableBuilder, LongRunsReadAlikeWhereverTheChunksEnd)
{
    // ASCII runs are split sixteen bytes at a time: values, line ends and other bytes fall on every
    // place of such a block and of a chunk.
    QByteArray widths("Name\tCity\tMore\r\n");
    for (int k = 0; k <= 40; ++k)
        widths += Letters(k) + (k % 3 ? "\t" : "\r\n");
    // UTF-8 pairs of Latin-1 letters at every place of a block, among lead bytes that start no pair.
    QByteArray pairs("Name\tCity\n");
    for (int k = 0; k <= 400; ++k)
        pairs += Letters(k % 61) + (k % 4 ? "\xC3\xA4" : "\xC2\xA0") + (k % 5 ? "" : "\t") + (k % 7 ? "" : "\r\n")
                 + (k % 23 ? "" : "\xC3(\xC2\xC3\xBF");
    const QByteArray cases[] = {
        widths,
        pairs,
        // Values longer than the longest kept, across chunks; in the header too.
        QByteArray("a\t") + QByteArray(4100, 'h') + "\r\n" + QByteArray(5000, 'y') + "\t" + QByteArray(4001, 'z')
            + "\r\nshort\tv\r\n" + QByteArray(3999, 'w') + "\t" + QByteArray(4000, 'x'),
        // Values past the longest kept where the ASCII scan stops in them (at a character beyond
        // Latin-1, the last one at the end of the text), and one that Latin-1 pairs carry past it.
        QByteArray("a\tb\n") + QByteArray(4100, 'p') + "\xC3\xA4" + QByteArray(10, 'q') + "\xE2\x82\xAC" + "r\tend\n"
            + QByteArray(3999, 's') + "\xC3\xA4\xC3\xB6" + QByteArray(30, 't') + "\t\xC3\xA4\n" + QByteArray(4100, 'u')
            + "\xE2\x82\xAC",
        // Non-ASCII after long ASCII runs; a character beyond Latin-1 widens the text, the runs after it
        // are still read as runs.
        QByteArray("Name\tCity\n") + Letters(40) + "\xC3\xA4" + Letters(20) + "\t" + Letters(33) + "\xC3\xB6\n\xE2\x82\xAC" + Letters(37)
            + "\t" + Letters(18) + "\r\n" + Letters(16) + "\t\r\n" + Letters(70) + "\n",
        // Lines with more values than the header names: the rest of the line is dropped.
        QByteArray("a\tb\n") + QByteArray(20, 'x') + "\t" + QByteArray(20, 'y') + "\t" + QByteArray(35, 'd') + "\t"
            + QByteArray(40, 'e') + "\r\n" + QByteArray(17, 'q') + "\t\t\t\t\n" + QByteArray(19, 'r') + "\n",
        // Bare CR and LF CR line ends after long runs; control bytes other than TAB, CR and LF are text.
        QByteArray(17, 's') + "\r" + QByteArray(15, 't') + "\n\r" + "abc\x0B\x0C" "defghijklmnopqrstu\x01vw\tx\r\r\n\n",
    };
    for (const QByteArray& bytes : cases) {
        for (bool header : {true, false}) {
            const QStringList expected = Dump(*ReadTextTable(DecodeTextFile(bytes), header));
            for (qsizetype size : {qsizetype(7), qsizetype(16), qsizetype(17), qsizetype(31), qsizetype(4096), bytes.size()}) {
                SCOPED_TRACE(bytes.left(48).toStdString() + "... in chunks of " + std::to_string(size)
                             + (header ? " with header" : ""));
                EXPECT_EQ(Dump(*ReadInChunks(bytes, header, size)), expected);
            }
        }
    }
}

TEST(TextTableBuilder, RecordsUpToTheLimitAreReadAndMoreAreRefused)
{
    for (bool header : {false, true}) {
        SCOPED_TRACE(header ? "with header" : "without header");
        const QByteArray atLimit = (header ? QByteArray("Name\n") : QByteArray()) + QByteArray("v\n").repeated(MaxTextRecords);
        const auto rs = ReadInChunks(atLimit, header, TextReadChunk);
        ASSERT_EQ(rs->RecordCount(), MaxTextRecords);
        EXPECT_EQ(rs->Value(MaxTextRecords - 1, 0), QVariant(QStringLiteral("v")));
        try {
            ReadInChunks(atLimit + "a long last value\tand another\r\n", header, TextReadChunk);
            ADD_FAILURE() << "read more than the limit";
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("more than the %1").arg(MaxTextRecords))) << e.Description().toStdString();
        }
    }
}
