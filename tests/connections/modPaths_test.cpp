#include "connections/modPaths.h"
#include "services/Product.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

namespace {

// The add-in's folder for "[GRENLOWFOLDER]" comes from the library path.
class AddinAt {
public:
    explicit AddinAt(const QString& library) : previous_(AddinLibraryPath()) { SetAddinLibraryPath(library); }
    ~AddinAt() { SetAddinLibraryPath(previous_); }

private:
    QString previous_;
};

struct PathCase {
    const char* stored;
    const char* presentation;
    const char* expected;
};

} // namespace

TEST(ResolveDataPath, ResolvesPlaceholdersUrlsRelativePathsAndProviderStrings)
{
    AddinAt addin(QStringLiteral("/opt/grenlow/libGL2003.so"));
    const PathCase cases[] = {
        {"", "C:\\Talks\\q1.ppt", ""},
        {"[GRENLOWFOLDER]\\prices.txt", "C:\\Talks\\q1.ppt", "/opt/grenlow\\prices.txt"},
        {"[grenlowfolder]/prices.txt", "/home/u/q1.pptx", "/opt/grenlow/prices.txt"},
        // Mixed case is no placeholder: it is an ordinary relative path.
        {"[GrenlowFolder]\\p.txt", "C:\\Talks\\q1.ppt", "C:\\Talks\\[GrenlowFolder]\\p.txt"},
        {"Provider=SQLite;Data Source=[GRENLOWFOLDER]\\x.db", "/home/u/q1.pptx",
         "Provider=SQLite;Data Source=/opt/grenlow\\x.db"},
        {"http://example.org/a.txt", "C:\\Talks\\q1.ppt", "http://example.org/a.txt"},
        {"FILE:///tmp/a.txt", "C:\\Talks\\q1.ppt", "FILE:///tmp/a.txt"},
        {"data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\Talks\\2005\\data.txt"},
        {"..\\data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\Talks\\data.txt"},
        {"sub/data.txt", "/home/u/talks/q1.pptx", "/home/u/talks/sub/data.txt"},
        {"C:\\Data\\x.txt", "/home/u/q1.pptx", "C:\\Data\\x.txt"},
        {"/srv/data/x.txt", "/home/u/q1.pptx", "/srv/data/x.txt"},
        {"\\\\server\\share\\x.txt", "C:\\Talks\\q1.ppt", "\\\\server\\share\\x.txt"},
        // A root-relative Windows path is not absolute: it lands below the presentation's folder.
        {"\\data\\x.txt", "C:\\Talks\\q1.ppt", "C:\\Talks\\\\data\\x.txt"},
        // Jet strings: a relative data source resolves; every part gets its ";".
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=sales.mdb", "C:\\Talks\\q1.ppt",
         "Provider=Microsoft.Jet.OLEDB.4.0;DATA SOURCE=C:\\Talks\\sales.mdb;"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\db\\sales.mdb;", "C:\\Talks\\q1.ppt",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\db\\sales.mdb;;"},
        {"Provider=SQLite;Data Source=data/shop.db", "/home/u/talks/q1.pptx",
         "Provider=SQLite;DATA SOURCE=/home/u/talks/data/shop.db;"},
        {"Data Source=shop.sqlite", "/home/u/talks/q1.pptx", "DATA SOURCE=/home/u/talks/shop.sqlite;"},
        // Strings without a provider name a driver or data source, never a path.
        {"DSN=Sales;", "C:\\Talks\\q1.ppt", "DSN=Sales;"},
        {"Driver={PostgreSQL Unicode};Server=db;Database=shop", "/home/u/q1.pptx",
         "Driver={PostgreSQL Unicode};Server=db;Database=shop"},
        {"FILEDSN=x.dsn", "/home/u/q1.pptx", "FILEDSN=x.dsn"},
        // Keys in any case, with blanks around ";" and "=", quoted values, anywhere in the string.
        {"Provider=SQLite; Data Source=shop.db", "/home/u/talks/q1.pptx",
         "Provider=SQLite;DATA SOURCE=/home/u/talks/shop.db;"},
        {"provider = sqlite ;  data source = 'my shop.db' ; Mode=Read", "/home/u/talks/q1.pptx",
         "provider = sqlite ;DATA SOURCE=/home/u/talks/my shop.db; Mode=Read;"},
        {"Data Source=\"a;b.db\";Provider=SQLite", "/home/u/talks/q1.pptx",
         "DATA SOURCE=\"/home/u/talks/a;b.db\";Provider=SQLite;"},
        {"Provider=SQLite;Database=shop.db", "/home/u/talks/q1.pptx", "Provider=SQLite;DATABASE=/home/u/talks/shop.db;"},
        {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=sales.accdb", "C:\\Talks\\q1.ppt",
         "Provider=Microsoft.ACE.OLEDB.12.0;DATA SOURCE=C:\\Talks\\sales.accdb;"},
        {"Provider=SQLite;Data Source=:memory:", "/home/u/q1.pptx", "Provider=SQLite;Data Source=:memory:;"},
        // An ODBC string names its driver or data source anywhere, not only first.
        {"UID=ann;DSN=Sales", "C:\\Talks\\q1.ppt", "UID=ann;DSN=Sales"},
        {"Database=shop; driver = {PostgreSQL Unicode}", "/home/u/q1.pptx", "Database=shop; driver = {PostgreSQL Unicode}"},
        {"PWD=x;FileDSN=x.dsn", "/home/u/q1.pptx", "PWD=x;FileDSN=x.dsn"},
        // The SQLite ODBC driver's database is a file: a relative one belongs to the deck.
        {"Driver={SQLite3};Database=data/shop.db", "/home/u/talks/q1.pptx", "Driver={SQLite3};Database=/home/u/talks/data/shop.db"},
        {"Driver=SQLite3; Database = /srv/shop.db", "/home/u/talks/q1.pptx", "Driver=SQLite3; Database = /srv/shop.db"},
        // Another provider's string stays as it is.
        {"Provider=SQLOLEDB;Data Source=srv;Initial Catalog=x", "C:\\Talks\\q1.ppt",
         "Provider=SQLOLEDB;Data Source=srv;Initial Catalog=x"},
        {"Data Source=srv; Provider=SQLOLEDB", "C:\\Talks\\q1.ppt", "Data Source=srv; Provider=SQLOLEDB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveDataPath(QString::fromUtf8(c.stored), QString::fromUtf8(c.presentation)),
                  QString::fromUtf8(c.expected))
            << c.stored;
}

TEST(ResolveRelativePath, WalksDotsAgainstThePresentationFolder)
{
    const PathCase cases[] = {
        {"data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\Talks\\2005\\data.txt"},
        {".\\data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\Talks\\2005\\data.txt"},
        {"..\\..\\x\\data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\x\\data.txt"},
        {"sub\\data.txt", "C:\\Talks\\2005\\q1.ppt", "C:\\Talks\\2005\\sub\\data.txt"},
        // Only a leading "." is skipped; a ".." after it stays.
        {".\\..\\x.txt", "C:\\Talks\\q1.ppt", "C:\\Talks\\..\\x.txt"},
        // More ".." than folders: the root stays.
        {"..\\..\\..\\..\\x.txt", "C:\\Talks\\q1.ppt", "C:\\x.txt"},
        {"../../../x.txt", "/home/q1.pptx", "/x.txt"},
        // A presentation never saved has no folder: the path comes back as it was.
        {"sub\\data.txt", "Presentation1", "sub\\data.txt"},
        {"sub\\data.txt", "/home/u/q1.pptx", "/home/u/sub/data.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveRelativePath(QString::fromUtf8(c.stored), QString::fromUtf8(c.presentation)),
                  QString::fromUtf8(c.expected))
            << c.stored << " against " << c.presentation;
}

TEST(LocalConnectionString, TurnsBackslashesOfALocalDataSourceOnly)
{
    EXPECT_EQ(LocalConnectionString("Provider=SQLite;Data Source=/opt/g\\sub\\x.db;Mode=Read"),
              "Provider=SQLite;Data Source=/opt/g/sub/x.db;Mode=Read");
    EXPECT_EQ(LocalConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\x.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\x.mdb");
    EXPECT_EQ(LocalConnectionString("Driver={X};Pwd=a\\b"), "Driver={X};Pwd=a\\b");
    // A quoted data source is one value, whatever it holds.
    EXPECT_EQ(LocalConnectionString("Provider=SQLite; Data Source = \"/opt/g\\a;b.db\""),
              "Provider=SQLite; Data Source =\"/opt/g/a;b.db\"");
}

TEST(SupportsAsyncOpen, OnlyTheProjectProviderSaysNo)
{
    EXPECT_TRUE(SupportsAsyncOpen("Provider=SQLite;Data Source=x.db"));
    EXPECT_FALSE(SupportsAsyncOpen("Provider=Microsoft.Project.OLEDB.11.0;Project Name=x.mpp"));
    EXPECT_TRUE(SupportsAsyncOpen("Provider=microsoft.project.oledb.11.0")); // exact letter case only
}

namespace {

// Each test starts from a shut-down state and the default reader, and leaves it so.
class ExcelStatusTest : public ::testing::Test {
protected:
    void SetUp() override { ExcelStatus(false, true); }
    void TearDown() override
    {
        ResetExcelFactory();
        ExcelStatus(false, true);
    }
};

} // namespace

TEST_F(ExcelStatusTest, ProbesStartsAndShutsDown)
{
    EXPECT_EQ(ExcelStatus(false, false), 2); // probed, not started
    EXPECT_EQ(ExcelInstance(), nullptr);
    EXPECT_EQ(ExcelStatus(true, false), 3);
    const auto instance = ExcelInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IgnoreRemoteRequests);
    EXPECT_EQ(ExcelStatus(true, false), 3);
    EXPECT_EQ(ExcelInstance(), instance); // the same shared instance

    EXPECT_EQ(ExcelStatus(false, true), 0);
    EXPECT_EQ(ExcelInstance(), nullptr);
    EXPECT_FALSE(instance->IgnoreRemoteRequests);
    EXPECT_TRUE(instance->HasQuit());
}

TEST_F(ExcelStatusTest, AVisibleInstanceIsReleasedButNotQuit)
{
    ASSERT_EQ(ExcelStatus(true, false), 3);
    const auto instance = ExcelInstance();
    instance->Visible = true;
    EXPECT_EQ(ExcelStatus(false, true), 0);
    EXPECT_FALSE(instance->HasQuit());
    EXPECT_EQ(ExcelInstance(), nullptr);
}

TEST_F(ExcelStatusTest, UnavailableStaysUnavailableUntilShutDown)
{
    int created = 0;
    SetExcelFactory([&] { ++created; return std::shared_ptr<ExcelApplication>(); });
    EXPECT_EQ(ExcelStatus(true, false), 1);
    EXPECT_EQ(ExcelStatus(true, false), 1);
    EXPECT_EQ(created, 1); // the probe is not repeated
    ResetExcelFactory();
    EXPECT_EQ(ExcelStatus(true, false), 1);
    EXPECT_EQ(ExcelStatus(false, true), 0);
    EXPECT_EQ(ExcelStatus(true, false), 3);
}

TEST_F(ExcelStatusTest, AFailedStartStaysAtTwoAndIsTriedAgain)
{
    int calls = 0;
    SetExcelFactory([&]() -> std::shared_ptr<ExcelApplication> {
        // The probe succeeds, the first start fails.
        if (++calls == 2)
            throw std::runtime_error("cannot start");
        return std::make_shared<ExcelApplication>();
    });
    EXPECT_EQ(ExcelStatus(true, false), 2);
    EXPECT_EQ(ExcelInstance(), nullptr);
    EXPECT_EQ(ExcelStatus(true, false), 3);
}
