// Packages written front to back: what the zip writer makes reads back with libzip exactly, and a
// file written through a producer that fails is never left behind half made.
#include "platform/pptx/FileWrite.h"
#include "platform/pptx/ZipWrite.h"
#include "platform/vb/VbError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

using testsupport::TempDir;

namespace {

// An archive read back through libzip: entry names in order and each entry's bytes and method.
struct ReadBack {
    explicit ReadBack(const QByteArray& bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        archive = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
        if (!archive && src)
            zip_source_free(src);
        zip_error_fini(&error);
    }
    ~ReadBack()
    {
        if (archive)
            zip_discard(archive);
    }
    qint64 Count() const { return archive ? zip_get_num_entries(archive, 0) : -1; }
    QByteArray Name(qint64 i) const { return zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW); }
    int Method(qint64 i) const
    {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        return st.comp_method;
    }
    // The entry's bytes; libzip checks the CRC when the entry is read to its end.
    QByteArray Bytes(qint64 i) const
    {
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f)
            return "<cannot open>";
        QByteArray out;
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            out.append(buffer, qsizetype(n));
        zip_fclose(f);
        return n < 0 ? QByteArray("<damaged>") : out;
    }
    zip_t* archive = nullptr;
};

QByteArray Random(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->generate());
    return bytes;
}

TEST(ZipWriter, EntriesReadBackAsWrittenAndWhatDoesNotShrinkIsStored)
{
    const struct {
        QByteArray name;
        QByteArray bytes;
        int method;
    } cases[] = {
        {"[Content_Types].xml", QByteArray("<Types>").repeated(2000), ZIP_CM_DEFLATE},
        {"ppt/slides/slide1.xml", "<p:sld/>", ZIP_CM_STORE},
        {"ppt/empty.xml", "", ZIP_CM_STORE},
        {"ppt/media/image1.png", Random(300000), ZIP_CM_STORE},
        {"ppt/media/bl\xc3\xbc" "te.xml", QByteArray("\xc3\xa4\xc3\xb6 ").repeated(5000), ZIP_CM_DEFLATE},
        {"ppt/slides/slide2.xml", QByteArray("<a:t>value</a:t>").repeated(400000), ZIP_CM_DEFLATE},
    };
    QByteArray archive;
    pptx::ZipWriter zip([&](const char* data, qsizetype size) { archive.append(data, size); });
    for (const auto& c : cases)
        zip.AddDeflated(c.name, c.bytes);
    zip.Finish();

    ReadBack back(archive);
    ASSERT_EQ(back.Count(), qint64(std::size(cases)));
    for (qint64 i = 0; i < back.Count(); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(back.Name(i), cases[i].name);
        EXPECT_EQ(back.Method(i), cases[i].method);
        EXPECT_EQ(back.Bytes(i), cases[i].bytes);
    }
}

// More entries than the zip's 16-bit count holds: the zip64 end records carry the count.
TEST(ZipWriter, SeventyThousandEntriesAreAllThere)
{
    constexpr int kEntries = 70000;
    QByteArray archive;
    pptx::ZipWriter zip([&](const char* data, qsizetype size) { archive.append(data, size); });
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray bytes = QByteArray::number(i);
        pptx::ZipWriter::Stored stored;
        stored.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        stored.size = stored.compressedSize = quint64(bytes.size());
        zip.AddCompressed("ppt/tags/tag" + bytes + ".xml", stored, bytes.constData());
    }
    zip.Finish();

    ReadBack back(archive);
    ASSERT_EQ(back.Count(), kEntries);
    for (const int i : {0, 65534, 65535, kEntries - 1}) {
        EXPECT_EQ(back.Name(i), "ppt/tags/tag" + QByteArray::number(i) + ".xml");
        EXPECT_EQ(back.Bytes(i), QByteArray::number(i));
    }
}

// A producer that fails after some bytes (none, a few, more than the writer buffers) leaves the
// target as it was, or absent, and no temporary file in the folder.
TEST(WriteFileSafely, AFailingProducerLeavesTheTargetAndNoTemporaryFile)
{
    for (const bool existed : {true, false})
        for (const qsizetype before : {qsizetype(0), qsizetype(100), qsizetype(3) << 20}) {
            SCOPED_TRACE(QStringLiteral("existed %1, bytes %2").arg(existed).arg(before).toStdString());
            TempDir dir;
            const QString target = dir.file(QStringLiteral("deck.pptx"));
            if (existed)
                testsupport::WriteFile(target, "old bytes");
            const QByteArray chunk(before, 'x');
            EXPECT_THROW(pptx::WriteFileSafely(
                             target,
                             [&](const pptx::ByteSink& out) {
                                 out(chunk.constData(), chunk.size());
                                 throw vb::VbError(vb::err::Unspecified, QStringLiteral("Package"), QStringLiteral("a part is damaged"));
                             },
                             QStringLiteral("Presentation.Save")),
                         vb::VbError);
            EXPECT_EQ(QFile::exists(target), existed);
            if (existed) {
                EXPECT_EQ(testsupport::ReadFile(target), QByteArray("old bytes"));
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), existed ? 1 : 0);
        }
}

// Many small pieces and pieces larger than the buffer arrive in the file in their order.
TEST(WriteFileSafely, PiecesOfEverySizeArriveInOrder)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("deck.pptx"));
    QByteArray expected;
    pptx::WriteFileSafely(
        target,
        [&](const pptx::ByteSink& out) {
            for (int i = 0; i < 20000; ++i) {
                const QByteArray piece = QByteArray::number(i) + ',';
                expected += piece;
                out(piece.constData(), piece.size());
                if (i % 5000 == 0) {
                    const QByteArray big = Random(700000);
                    expected += big;
                    out(big.constData(), big.size());
                }
            }
        },
        QStringLiteral("Presentation.Save"));
    EXPECT_EQ(testsupport::ReadFile(target), expected);
}

} // namespace
