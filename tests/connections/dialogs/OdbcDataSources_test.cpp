// The data source names the connection dialog offers come from the ODBC driver manager, which the
// program loads only when the list is asked for.
#include "connections/dialogs/OdbcDataSources.h"
#include "support/OdbcSandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcDataSources, ListsTheDriverManagersDataSourcesSortedWithoutRegardToCase)
{
    auto& odbc = testsupport::SharedOdbcSandbox();
    ASSERT_TRUE(odbc.Ready()) << odbc.Error().toStdString();
    ASSERT_TRUE(odbc.AddSqliteDsn(QStringLiteral("Stock"), odbc.Folder() + QStringLiteral("/stock.db")));
    ASSERT_TRUE(odbc.AddSqliteDsn(QStringLiteral("sales"), odbc.Folder() + QStringLiteral("/sales.db")));
    const QStringList names = grenlow::OdbcDataSourceNames();
    EXPECT_TRUE(names.contains(QStringLiteral("sales"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Stock"))) << names.join(u',').toStdString();
    EXPECT_LT(names.indexOf(QStringLiteral("sales")), names.indexOf(QStringLiteral("Stock")));
}

} // namespace
