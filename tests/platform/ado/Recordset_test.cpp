#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

TEST(Recordset, FieldsMatchAnyCaseAndRefuseDuplicates)
{
    ado::Recordset rs;
    rs.AppendField("Name");
    EXPECT_THROW(rs.AppendField("NAME"), vb::VbError);
    EXPECT_THROW(rs.AppendField(""), vb::VbError);
    rs.AppendField("Value");
    EXPECT_EQ(rs.FieldIndex("name"), 0);
    EXPECT_EQ(rs.FieldIndex("VALUE"), 1);
    EXPECT_EQ(rs.FieldIndex("other"), -1);
}

TEST(Recordset, RecordsPadWithNullAndTruncate)
{
    ado::Recordset rs;
    rs.AppendField("a");
    rs.AppendField("b");
    rs.AddRecord({QString("x")});
    rs.AddRecord({QString("y"), QString(""), QString("dropped")});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Value(0, 1).isNull());
    EXPECT_FALSE(rs.Value(1, 1).isNull());
    EXPECT_EQ(rs.Value(1, 1).toString(), "");
    EXPECT_THROW(rs.Value(2, 0), vb::VbError);
    EXPECT_THROW(rs.Value(0, 2), vb::VbError);
    rs.AppendField("c");
    EXPECT_EQ(rs.Value(1, 0).toString(), "y");
    EXPECT_TRUE(rs.Value(1, 2).isNull());
    rs.Truncate(1);
    EXPECT_EQ(rs.RecordCount(), 1);
}
