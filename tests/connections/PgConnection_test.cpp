/*
 * Runs a database connection against the shared test server. A good connection string reads a
 * two-row table. A wrong password makes the open raise the connection's own error 4, and the first
 * connection's data is unaffected.
 */
#include "ConnectionTestSupport.h"

#include "support/PgServer.h"

using namespace grenlow;
using namespace connectiontest;

TEST(PgConnection, ReadsAServerTableAndReportsARefusedLogin)
{
    auto& pg = testsupport::SharedPgServer();
    ASSERT_TRUE(pg.Started()) << pg.Error().toStdString();
    // The server is shared, so the table may already exist. DELETE resets it to exactly two rows,
    // one with a NULL price. Exec answers an empty string on success.
    ASSERT_EQ(pg.Exec("CREATE TABLE IF NOT EXISTS prices(item text, price numeric(8,2));"
                      "DELETE FROM prices; INSERT INTO prices VALUES ('A17', 1.5), ('B2', NULL);"),
              "");
    const QString cs = pg.ConnectionString();
    auto c = Make(QStringLiteral("1\tServer\t%1\tprices\t*\t0\t").arg(cs), "/tmp/talk.pptx");
    OpenAndRead(*c);
    EXPECT_EQ(c->RecordCount(), 2.0);
    // Field names match in any case: "ITEM" finds the item column.
    EXPECT_EQ(c->GetValueDatabase(1, "ITEM", DisplayType::Value), "A17");
    // With the fourth argument true, the NULL price reads as "[Empty]".
    EXPECT_EQ(c->GetValueDatabase(2, "price", DisplayType::Value, true), "[Empty]");

    QString wrong = cs;
    wrong.replace(pg.Password(), "not-" + pg.Password());
    auto refused = Make(QStringLiteral("1\tServer\t%1\tprices\t*\t0\t").arg(wrong), "/tmp/talk.pptx");
    const auto e = ExpectOwnError([&] { refused->OpenConnection(); }, 4, {"Error while opening database Server. \r\n"});
    // The error text must not repeat the password from the connection string.
    EXPECT_FALSE(e.Description().contains(pg.Password())) << e.Description().toStdString();
    // The first connection is untouched.
    EXPECT_EQ(c->GetValueDatabase(1, "item", DisplayType::Value), "A17");
}
