#include "ConnectionTestSupport.h"
#include "connections/TextTable.h"

#include <QDir>
#include <sys/stat.h>

using namespace grenlow;
using namespace connectiontest;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const QDateTime T1(QDate(2024, 5, 1), QTime(10, 0, 0));
const QDateTime T2(QDate(2024, 5, 1), QTime(10, 5, 0));

class TextConnection : public ::testing::Test {
    testsupport::GlobalStateGuard globals;
protected:
    void SetUp() override
    {
        presentation = dir.file("talk.pptx");
        WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nA17\t1,50\r\nB2\t\r\n");
        Touch(dir.file("prices.txt"), T1);
    }
    std::shared_ptr<clsConnection> Prices(bool designMode = true)
    {
        return Make("0\tPrices\tprices.txt\t-1\t", presentation, designMode);
    }

    TempDir dir;
    QString presentation;
};

} // namespace

TEST_F(TextConnection, ReadsTheFileNextToThePresentation)
{
    auto c = Prices();
    OpenAndRead(*c);
    EXPECT_TRUE(c->IsOpen());
    EXPECT_TRUE(c->ConnectionReady());
    EXPECT_EQ(c->RecordCount(), 2.0);
    EXPECT_EQ(c->ColumnCount(), 2.0);
    EXPECT_EQ(c->Columns(), QStringList({"", "Item", "Price"}));
    EXPECT_EQ(c->GetValueDatabase(1, "price", DisplayType::Value), "1,50"); // field names in any case
    EXPECT_EQ(c->FileDate(), T1);
}

TEST_F(TextConnection, WithoutHeaderEveryLineIsARecordAndFieldsAreNumbered)
{
    WriteFile(dir.file("three.txt"), "a\tb\tc");
    auto c = Make("0\tThree\tthree.txt\t0\t", presentation);
    OpenAndRead(*c);
    EXPECT_EQ(c->Columns(), QStringList({"", "1", "2", "3"}));
    EXPECT_EQ(c->GetValueDatabase(1, "3", DisplayType::Value), "c");
}

TEST_F(TextConnection, AMissingFileFailsToOpenAndAnswersNothing)
{
    auto c = Make("0\tGone\tnothing-here.txt\t-1\t", presentation);
    ExpectOwnError([&] { c->OpenConnection(); }, 3, {"Error while opening file Gone. \r\n", "File not found",
                                                       "nothing-here.txt"});
    EXPECT_FALSE(c->IsOpen());
    c->OpenRecordset(); // reads nothing, raises nothing
    EXPECT_EQ(c->RecordCount(), 0.0);
    bool eof = false;
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value, true, &eof), "");
    EXPECT_FALSE(eof); // left as the caller set it
}

TEST_F(TextConnection, AnUnreadableFileSaysSo)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not apply to root";
    WriteFile(dir.file("locked.txt"), "a");
    QFile::setPermissions(dir.file("locked.txt"), QFileDevice::WriteOwner);
    auto c = Make("0\tLocked\tlocked.txt\t-1\t", presentation);
    ExpectOwnError([&] { c->OpenConnection(); }, 3, {"Permission denied"});
}

TEST_F(TextConnection, RequeryReadsOnlyWhenTheFileChangedOrWhenForced)
{
    auto c = Prices(false);
    OpenAndRead(*c);
    ASSERT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "A17");

    // New content, same modification time: not read.
    WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nC3\t9\r\n");
    Touch(dir.file("prices.txt"), T1);
    c->Requery();
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "A17");

    c->Requery(true);
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "C3");
    EXPECT_EQ(c->RecordCount(), 1.0);

    WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nD4\t1\r\n");
    Touch(dir.file("prices.txt"), T2);
    c->Requery();
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "D4");
    EXPECT_EQ(c->FileDate(), T2);
}

TEST_F(TextConnection, AFileThatBecameEmptyShowsNoRecords)
{
    auto c = Prices(false);
    OpenAndRead(*c);
    WriteFile(dir.file("prices.txt"), "");
    Touch(dir.file("prices.txt"), T2);
    c->Requery();
    EXPECT_EQ(c->RecordCount(), 0.0);
    bool eof = false;
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value, false, &eof), "");
    EXPECT_TRUE(eof);
}

TEST_F(TextConnection, RequeryOfADeletedFileFailsAndTheNextCallTriesAgain)
{
    auto c = Prices(false);
    OpenAndRead(*c);
    ASSERT_TRUE(QFile::remove(dir.file("prices.txt")));
    ExpectOwnError([&] { c->Requery(); }, 7, {"Error requerying file Prices. \r\n", "File not found"});
    EXPECT_EQ(c->FileDate(), T1);

    WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nE5\t2\r\n");
    Touch(dir.file("prices.txt"), T1); // the same time as the last read: still read, the last try failed
    EXPECT_TRUE(c->Requery());
    EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "E5");
    EXPECT_FALSE(c->Requery()); // read once: nothing is due any more
}

TEST_F(TextConnection, RelativePathsResolveAgainstTheNameTheConnectionIsGivenOnly)
{
    // An off-line copy lives in another folder that has no data file: its runtime gives its
    // connections the name of the presentation being copied. Open and requery both go by that name.
    TempDir copyDir;
    {
        auto c = Make("0\tPrices\tprices.txt\t-1\t", presentation);
        OpenAndRead(*c);
        EXPECT_EQ(c->GetValueDatabase(2, "Item", DisplayType::Value), "B2");
        WriteFile(dir.file("prices.txt"), "Item\tPrice\r\nC3\t2\r\n");
        Touch(dir.file("prices.txt"), T2);
        EXPECT_TRUE(c->Requery());
        EXPECT_EQ(c->GetValueDatabase(1, "Item", DisplayType::Value), "C3");
    }
    {
        auto c = Make("0\tPrices\tprices.txt\t-1\t", copyDir.file("TMP1.pptx"));
        ExpectOwnError([&] { c->OpenConnection(); }, 3, {"File not found"});
        ExpectOwnError([&] { c->Requery(); }, 7, {"File not found"});
    }
}

TEST_F(TextConnection, LinesEndingsAndEncodingsOfRealFiles)
{
    // Windows-1252 text with bare CR line ends and no end on the last line.
    WriteFile(dir.file("cp.txt"), QByteArray("Name\tCity\rJ\xFCrgen\tK\xF6ln\rAnna\tWien"));
    auto c = Make("0\tPeople\tcp.txt\t-1\t", presentation);
    OpenAndRead(*c);
    ASSERT_EQ(c->RecordCount(), 2.0);
    EXPECT_EQ(c->GetValueDatabase(1, "City", DisplayType::Value), QString::fromUtf8("Köln"));
    EXPECT_EQ(c->GetValueDatabase(2, "Name", DisplayType::Value), "Anna");
}

TEST_F(TextConnection, AFileOfManyChunksReadsAsTheWholeText)
{
    // Multi-byte characters and CR LF pairs fall on every kind of chunk boundary; the stray bytes
    // of the first file are few, those of the second many (it is read again as Windows-1252).
    QByteArray utf8("Name\tCity\r\n"), cp1252("Name\tCity\r\n");
    for (int i = 0; i < 12000; ++i) {
        utf8 += QByteArray::number(i) + "\tK\xC3\xB6ln \xF0\x9F\x98\x80" + (i % 97 ? "" : "\x80") + "\r\n";
        cp1252 += QByteArray::number(i) + "\tK\xF6ln\r\n";
    }
    cp1252 += "last\t\xC3\xB6";
    for (const QByteArray& bytes : {utf8, cp1252}) {
        WriteFile(dir.file("many.txt"), bytes);
        auto c = Make("0\tMany\tmany.txt\t-1\t", presentation);
        OpenAndRead(*c);
        const auto expected = ReadTextTable(DecodeTextFile(bytes), true);
        ASSERT_EQ(c->RecordCount(), expected->RecordCount());
        for (int r : {0, 4095, 4096, 8191, expected->RecordCount() - 1})
            for (const char* field : {"Name", "City"})
                EXPECT_EQ(c->GetValueDatabase(r + 1, field, DisplayType::Value), expected->Value(r, expected->FieldIndex(field)).toString())
                    << r << field;
    }
}

TEST_F(TextConnection, UnicodeTextOfASpreadsheetIsRead)
{
    // UTF-16 LE with its mark and CR LF line ends; the NUL bytes belong to the encoding.
    const QString text = QString::fromUtf8("Name\tCity\r\nJürgen\tKöln\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar ch : text) {
        bytes.append(static_cast<char>(ch.unicode() & 0xFF));
        bytes.append(static_cast<char>(ch.unicode() >> 8));
    }
    WriteFile(dir.file("unicode.txt"), bytes);
    auto c = Make("0\tPeople\tunicode.txt\t-1\t", presentation);
    OpenAndRead(*c);
    ASSERT_EQ(c->RecordCount(), 1.0);
    EXPECT_EQ(c->GetValueDatabase(1, "City", DisplayType::Value), QString::fromUtf8("Köln"));
    EXPECT_EQ(c->GetValueDatabase(1, "Name", DisplayType::Value), QString::fromUtf8("Jürgen"));
}

TEST_F(TextConnection, OnlyPlainFilesAreSources)
{
    const QString fifo = dir.file("pipe.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        auto c = Make("0\tOdd\t" + path + "\t-1\t", presentation);
        ExpectOwnError([&] { c->OpenConnection(); }, 3, {"is not a plain file", path});
        EXPECT_FALSE(c->IsOpen());
    }
}

TEST_F(TextConnection, AFileAboveTheSizeLimitIsRefusedWithoutBeingRead)
{
    // A sparse file: the size counts, not what is on the disk.
    QFile big(dir.file("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(MaxTextFileSize + 1));
    big.close();
    auto c = Make("0\tBig\tbig.txt\t-1\t", presentation);
    c->OpenConnection();
    ExpectOwnError([&] { c->OpenRecordset(); }, 6, {"more than the 134217728 bytes a text source may hold", "big.txt"});
    EXPECT_EQ(c->RecordCount(), 0.0);
}

TEST_F(TextConnection, ANulByteInsideAValueKeepsTheRestOfIt)
{
    static const char bytes[] = "Name\tCity\r\nab\0cd\tWien\r\n";
    WriteFile(dir.file("nul.txt"), QByteArray(bytes, sizeof bytes - 1));
    auto c = Make("0\tNul\tnul.txt\t-1\t", presentation);
    OpenAndRead(*c);
    EXPECT_EQ(c->GetValueDatabase(1, "Name", DisplayType::Value), QString::fromUtf8("ab\0cd", 5));
    EXPECT_EQ(c->GetValueDatabase(1, "City", DisplayType::Value), "Wien");
}

TEST_F(TextConnection, ReadsAlikeWhateverFallsOnTheEndOfAReadChunk)
{
    // The file is read TextReadChunk bytes at a time: a CR LF pair, UTF-8 sequences, a TAB, a value
    // longer than the longest kept and a stray byte each straddle or end a chunk.
    QByteArray bytes("Name\tCity\r\n");
    auto fillTo = [&](qsizetype at) { // lines of filler up to `at`, then a value left open
        while (at - bytes.size() > 64)
            bytes += "row " + QByteArray::number(bytes.size() % 1000) + "\tplain text\r\n";
        bytes += "last\t" + QByteArray(at - bytes.size() - 5, 'p');
    };
    const qsizetype chunk = TextReadChunk;
    fillTo(chunk - 1);
    bytes += "\r\n";
    fillTo(2 * chunk - 1);
    bytes += "\xC3\xB6\r\n";
    fillTo(3 * chunk - 1);
    bytes += "\tdropped\r\n";
    fillTo(4 * chunk - 2000);
    bytes += QByteArray(5000, 'L') + "\r\n";
    fillTo(5 * chunk - 2);
    bytes += "\xF0\x9F\x98\x80\r\n";
    fillTo(6 * chunk - 1); // a Windows-1252 letter that starts UTF-8 sequences, then ASCII
    bytes += "\xE9\tdropped\r\nend\tx";
    WriteFile(dir.file("chunks.txt"), bytes);
    auto c = Make("0\tChunks\tchunks.txt\t-1\t", presentation);
    OpenAndRead(*c);
    const auto expected = ReadTextTable(DecodeTextFile(bytes), true);
    const auto read = c->DataRecordset();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->RecordCount(), expected->RecordCount());
    ASSERT_EQ(read->FieldNames(), expected->FieldNames());
    for (int r = 0; r < expected->RecordCount(); ++r)
        for (int f = 0; f < expected->FieldCount(); ++f)
            ASSERT_EQ(read->Value(r, f), expected->Value(r, f)) << "record " << r << ", field " << f;
    EXPECT_EQ(c->GetValueDatabase(expected->RecordCount(), "City", DisplayType::Value), "x");
    EXPECT_TRUE(c->GetValueDatabase(expected->RecordCount() - 1, "City", DisplayType::Value).endsWith(QString::fromUtf8("p\u00E9")));
}

TEST_F(TextConnection, AFileCutShortBeforeItIsReadGivesWhatItStillHolds)
{
    // Another program rewrites the file between the open and the read: the read takes the bytes the
    // file holds then.
    WriteFile(dir.file("cut.txt"), QByteArray("Name\tCity\r\n") + QByteArray("Anna\tWien\r\n").repeated(200000));
    auto c = Make("0\tCut\tcut.txt\t-1\t", presentation);
    c->OpenConnection();
    ASSERT_TRUE(QFile::resize(dir.file("cut.txt"), 11 + 11 * 3 + 4));
    c->OpenRecordset();
    c->CloseConnection();
    ASSERT_EQ(c->RecordCount(), 4.0);
    EXPECT_EQ(c->GetValueDatabase(3, "City", DisplayType::Value), "Wien");
    EXPECT_EQ(c->GetValueDatabase(4, "Name", DisplayType::Value), "Anna");
    EXPECT_EQ(c->GetValueDatabase(4, "City", DisplayType::Value), "");
}
