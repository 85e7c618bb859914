/*
 * Tests for ado::Recordset and the ado::TextRecords buffer it can be built from. Field names match
 * without regard to case. Records are padded with null or cut to the field count, and reads out of
 * range throw vb::VbError. TextRecords is filled by Append, EndValue and EndRecord calls in that
 * order and then moved into a Recordset. That Recordset must keep every earlier value once
 * SetValue or AddRecord changes it.
 */
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

TEST(Recordset, FieldsMatchAnyCaseAndRefuseDuplicates)
{
    ado::Recordset rs;
    rs.AppendField("Name");
    // A name that differs only in case counts as a duplicate and is refused.
    EXPECT_THROW(rs.AppendField("NAME"), vb::VbError);
    EXPECT_THROW(rs.AppendField(""), vb::VbError);
    rs.AppendField("Value");
    EXPECT_EQ(rs.FieldIndex("name"), 0);
    EXPECT_EQ(rs.FieldIndex("VALUE"), 1);
    // An unknown name gives -1 rather than throwing.
    EXPECT_EQ(rs.FieldIndex("other"), -1);
}

TEST(Recordset, RecordsPadWithNullAndTruncate)
{
    ado::Recordset rs;
    rs.AppendField("a");
    rs.AppendField("b");
    rs.AddRecord({QString("x")});
    // The third value has no field, so it is dropped rather than stored.
    rs.AddRecord({QString("y"), QString(""), QString("dropped")});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Value(0, 1).isNull());
    EXPECT_FALSE(rs.Value(1, 1).isNull());
    EXPECT_EQ(rs.Value(1, 1).toString(), "");
    // Record 2 and field 2 are each one past the end, so both reads throw.
    EXPECT_THROW(rs.Value(2, 0), vb::VbError);
    EXPECT_THROW(rs.Value(0, 2), vb::VbError);
    // A field added after the records exist reads null in every record and leaves earlier values
    // in place.
    rs.AppendField("c");
    EXPECT_EQ(rs.Value(1, 0).toString(), "y");
    EXPECT_TRUE(rs.Value(1, 2).isNull());
    rs.Truncate(1);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST(Recordset, TextRecordsAnswerLikeCellsAndTurnIntoCellsWhenChanged)
{
    // Latin-1 values first, then one beyond it: the earlier values must survive the switch.
    ado::TextRecords text;
    for (const QString& v : {QString("x"), QString("")}) {
        text.Append(v);
        text.EndValue();
    }
    text.EndRecord();
    // This record has no values, so each of its fields reads null.
    text.EndRecord(); // a record without values
    text.Append(QString::fromUtf8("K\u00f6"));
    text.Append(QString::fromUtf8("ln \u20ac"));
    text.EndValue();
    text.EndRecord();

    ado::Recordset rs(std::move(text));
    rs.AppendField("a");
    rs.AppendField("b");
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(0, 0), QVariant(QString("x")));
    EXPECT_FALSE(rs.Value(0, 1).isNull());
    EXPECT_EQ(rs.Value(0, 1).toString(), "");
    EXPECT_TRUE(rs.Value(1, 0).isNull());
    EXPECT_EQ(rs.Value(2, 0).toString(), QString::fromUtf8("Köln €"));
    EXPECT_TRUE(rs.Value(2, 1).isNull());
    EXPECT_THROW(rs.Value(3, 0), vb::VbError);
    EXPECT_THROW(rs.Value(0, 2), vb::VbError);

    rs.Truncate(2);
    ASSERT_EQ(rs.RecordCount(), 2);
    // Record 1 is the empty record, so after this change its field 0 must still read null.
    rs.SetValue(1, 1, 7);
    rs.AddRecord({QString("y")});
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(0, 0).toString(), "x");
    EXPECT_EQ(rs.Value(1, 1).toInt(), 7);
    EXPECT_TRUE(rs.Value(1, 0).isNull());
    EXPECT_EQ(rs.Value(2, 0).toString(), "y");
}

TEST(Recordset, TextRecordsFindEveryValueAfterTruncationAndRefuseOneTooLong)
{
    // Records of different lengths and value counts; each value is found from its record's start.
    const QList<QStringList> records = {{"abc", "", "de"}, {}, {QString(ado::TextRecords::MaxValue, u'L'), "z"}, {"", ""}, {"last"}};
    ado::TextRecords text;
    for (const QStringList& values : records) {
        for (const QString& v : values) {
            text.Append(v);
            text.EndValue();
        }
        text.EndRecord();
    }
    // Of five records only the one holding "last" is removed, so the record added next becomes
    // index 4.
    text.Truncate(4); // the text of the last record goes; a record added after it starts there
    text.Append(QStringLiteral("new"));
    text.EndValue();
    text.EndRecord();
    for (int r = 0; r < 5; ++r) {
        const QStringList expected = r < 4 ? records[r] : QStringList{"new"};
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(text.Value(r, f), f < expected.size() ? QVariant(expected[f]) : QVariant()) << r << ", " << f;
    }

    // The value is one character over the limit; the error comes from EndValue, not from Append.
    text.Append(QString(ado::TextRecords::MaxValue + 1, u'x'));
    try {
        text.EndValue();
        ADD_FAILURE() << "a value longer than the records hold was ended";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.Description().contains(QString::number(ado::TextRecords::MaxValue))) << e.Description().toStdString();
    }
}

TEST(Recordset, EveryValueComesBackWithItsType)
{
    // Texts, whole numbers and doubles are held compactly, the rest as they are: all must read back
    // as they were given, text beyond Latin-1 included, also after a value is replaced.
    const QVariant values[] = {
        QVariant(QString("plain")), QVariant(QString::fromUtf8("K\u00f6ln \u20ac")), QVariant(QString("")),
        QVariant(qlonglong(-9000000000000000000LL)), QVariant(2.5), QVariant(7), QVariant(true),
        QVariant(QByteArray("\x00\xff", 2)), QVariant(QDate(2005, 4, 1)), QVariant(QDateTime(QDate(2005, 3, 1), QTime(10, 30))),
        QVariant(),
    };
    ado::Recordset rs;
    rs.AppendField("v");
    for (const QVariant& v : values)
        rs.AddRecord({v});
    rs.SetValue(0, 0, QString::fromUtf8("\u00e4 replaced"));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QVariant expected = r == 0 ? QVariant(QString::fromUtf8("\u00e4 replaced")) : values[r];
        const QVariant got = rs.Value(r, 0);
        // Types are compared as well as values, because two QVariants of different types can still
        // compare equal.
        EXPECT_EQ(got.typeId(), expected.typeId()) << r;
        EXPECT_EQ(got, expected) << r;
        EXPECT_EQ(got.isNull(), expected.isNull()) << r;
    }
}
