#include "model/TagLayout.h"
#include "model/clsshape.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;
using TagMap = std::map<QString, QString>;

namespace {
// A text-field shape of connection "001", column Price, row 3.
std::shared_ptr<fake::Shape> TextField()
{
    return fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"},
                          {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}});
}
} // namespace

TEST(clsshape, BindingReadsColumnTags)
{
    clsshape plain;
    plain.SetShapeItem(fake::TextBox({{"OTHER", "x"}}));
    EXPECT_FALSE(plain.GrenlowEnabled());
    EXPECT_EQ(plain.SourceType(), 0);
    EXPECT_EQ(plain.ConnectionTagNumber(), "");
    EXPECT_EQ(plain.Row(), 0);

    clsshape cleared;
    cleared.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "0"}}));
    EXPECT_TRUE(cleared.GrenlowEnabled());
    EXPECT_EQ(cleared.SourceType(), 0);

    clsshape object;
    object.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "3"}, {tagkey::ColumnTag, "002"},
                                       {tagkey::ColumnName, "File"}, {tagkey::ColumnRow, "4"},
                                       {tagkey::ColumnObjectFolder, "/pics"},
                                       {tagkey::ColumnObjectExtension, "jpg"}}));
    EXPECT_TRUE(object.GrenlowEnabled());
    EXPECT_EQ(object.SourceType(), 3);
    EXPECT_EQ(object.ConnectionTagNumber(), "002");
    EXPECT_EQ(object.ColumnName(), "File");
    EXPECT_EQ(object.Row(), 4);
    EXPECT_EQ(object.ObjectFolder(), "/pics");
    EXPECT_EQ(object.ObjectExtension(), "jpg");
}

TEST(clsshape, BindingRowWrittenUnderAnotherLocale)
{
    vb::ScopedLocale english("en_US");
    clsshape s;
    s.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnRow, "2,0"}}));
    EXPECT_EQ(s.Row(), 2);
}

TEST(clsshape, BindingFailures)
{
    for (const auto& tags : {std::initializer_list<std::pair<QString, QString>>{{tagkey::ColumnRow, "three"}},
                             std::initializer_list<std::pair<QString, QString>>{{tagkey::ColumnType, "text"}}}) {
        clsshape s;
        try {
            s.SetShapeItem(fake::TextBox(tags));
            ADD_FAILURE() << "accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::OwnError(9));
            EXPECT_EQ(e.Description(), "Error setting shape information.");
        }
    }
    clsshape none;
    EXPECT_THROW(none.SetShapeItem(nullptr), vb::VbError);
}

TEST(clsshape, PendingValuesMarkTheShapeLinked)
{
    struct Case { const char* what; std::function<void(clsshape&)> set; bool enabled; };
    const Case cases[] = {
        {"kind 0", [](clsshape& s) { s.SetSourceType(0); }, true},
        {"connection", [](clsshape& s) { s.SetNewConnectionTagNumber("001"); }, true},
        {"empty folder", [](clsshape& s) { s.SetNewObjectFolder(""); }, false},
        {"withdrawn", [](clsshape& s) { s.SetNewColumnName("-1"); }, false},
        {"row 0", [](clsshape& s) { s.SetNewRow(0); }, false},
        {"row 2", [](clsshape& s) { s.SetNewRow(2); }, true},
    };
    for (const Case& c : cases) {
        clsshape s;
        s.SetShapeItem(fake::TextBox());
        c.set(s);
        EXPECT_EQ(s.GrenlowEnabled(), c.enabled) << c.what;
    }
}

TEST(clsshape, SetShapeTagsRewritesOnlyPendingFields)
{
    struct Case {
        const char* what;
        std::function<void(clsshape&)> pending;
        TagMap after;
    };
    const Case cases[] = {
        {"kind 2, only the row",
         [](clsshape& s) { s.SetSourceType(2); s.SetNewRow(5); },
         {{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "5"}}},
        {"cleared (kind 0, nothing pending)",
         [](clsshape& s) { s.SetSourceType(0); },
         {{tagkey::ColumnType, "0"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"no kind pending",
         [](clsshape&) {},
         {{tagkey::ColumnType, "0"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"kind 4 with a new connection",
         [](clsshape& s) { s.SetSourceType(4); s.SetNewConnectionTagNumber("002"); },
         {{tagkey::ColumnType, "4"}, {tagkey::ColumnTag, "002"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"kind 1: a pending column outside the kind is deleted, not written",
         [](clsshape& s) { s.SetSourceType(1); s.SetNewDateFormat("Long Time"); s.SetNewColumnName("Qty"); },
         {{tagkey::ColumnType, "1"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnRow, "3"},
          {tagkey::ColumnDateFormat, "Long Time"}}},
        {"kind 3 with an empty folder and extension",
         [](clsshape& s) { s.SetSourceType(3); s.SetNewObjectFolder(""); s.SetNewObjectExtension("png"); },
         {{tagkey::ColumnType, "3"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"},
          {tagkey::ColumnObjectFolder, ""}, {tagkey::ColumnObjectExtension, "png"}}},
    };
    for (const Case& c : cases) {
        auto shape = TextField();
        shape->tags->items.emplace_back("OTHER", "kept");
        clsshape s;
        s.SetShapeItem(shape);
        c.pending(s);
        s.SetShapeTags();
        TagMap expected = c.after;
        expected["OTHER"] = "kept";
        EXPECT_EQ(shape->tags->Map(), expected) << c.what;
    }
}

TEST(clsshape, AfterCommitFieldsWithoutPendingValuesReadEmpty)
{
    clsshape s;
    s.SetShapeItem(TextField());
    s.SetSourceType(2);
    s.SetNewRow(5);
    s.SetShapeTags();
    EXPECT_EQ(s.SourceType(), 2);
    EXPECT_EQ(s.ConnectionTagNumber(), "");
    EXPECT_EQ(s.ColumnName(), "");
    EXPECT_EQ(s.Row(), 5);

    // A second commit without new values rewrites only the kind ("0": none pending any more).
    s.SetShapeTags();
    EXPECT_EQ(s.SourceType(), 0);
}

TEST(clsshape, RowIsWrittenInTheRegionalFormat)
{
    vb::ScopedLocale german("de_DE");
    auto shape = fake::TextBox();
    clsshape s;
    s.SetShapeItem(shape);
    s.SetSourceType(2);
    s.SetNewRow(2.5);
    s.SetShapeTags();
    EXPECT_EQ(shape->tags->Item(tagkey::ColumnRow), "2,5");
}

TEST(clsshape, SetShapeTagsWrapsFailures)
{
    clsshape s;
    try {
        s.SetShapeTags();
        ADD_FAILURE() << "no shape accepted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::OwnError(10));
        EXPECT_TRUE(e.Description().startsWith("Error saving shape tags. \r\n"));
    }
}

TEST(clsshape, RemoveGrenlowDeletesKindAndFieldsWithValues)
{
    auto shape = TextField();
    shape->tags->items.emplace_back("OTHER", "kept");
    clsshape s;
    s.SetShapeItem(shape);
    s.RemoveGrenlow();
    EXPECT_EQ(shape->tags->Map(), (TagMap{{"OTHER", "kept"}}));

    // A row of 0 and an empty column name hold no value and stay.
    auto zero = fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnRow, "0"}, {tagkey::ColumnName, ""}});
    clsshape z;
    z.SetShapeItem(zero);
    z.RemoveGrenlow();
    EXPECT_EQ(zero->tags->Map(), (TagMap{{tagkey::ColumnRow, "0"}, {tagkey::ColumnName, ""}}));

    clsshape unbound;
    EXPECT_NO_THROW(unbound.RemoveGrenlow());
}
