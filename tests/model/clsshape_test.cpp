/*
 * Tests clsshape, which binds to a host shape through SetShapeItem, reads its column tags into a
 * ShapeLink, and collects pending new values that SetShapeTags writes back to the tags. Getters
 * report the bound values until a commit; after SetShapeTags they report only values set as
 * pending again, and the kind reads None when none is pending. A failed read raises vb::VbError
 * with own error 9 and a fixed description and leaves the shape's tags untouched; a failed commit
 * raises own error 10. RemoveGrenlow deletes the kind tag and every column tag holding a value,
 * leaving other tags.
 */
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
    // The baseline for the commit tests: a text-field kind with connection, column and row tags
    // that each case compares against after SetShapeTags.
    return fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"},
                          {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}});
}
} // namespace

TEST(clsshape, BindingReadsColumnTags)
{
    // A shape with no kind tag is not linked and reads an empty connection and row 0.
    clsshape plain;
    plain.SetShapeItem(fake::TextBox({{"OTHER", "x"}}));
    EXPECT_FALSE(plain.GrenlowEnabled());
    EXPECT_EQ(plain.SourceType(), LinkKind::None);
    EXPECT_EQ(plain.ConnectionTagNumber(), "");
    EXPECT_EQ(plain.Row(), 0);

    clsshape cleared;
    // The kind tag being present marks the shape linked, even when its value is 0.
    cleared.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "0"}}));
    EXPECT_TRUE(cleared.GrenlowEnabled());
    EXPECT_EQ(cleared.SourceType(), LinkKind::None);

    clsshape object;
    // Kind 3 reads as DataObject, with the folder and extension tags exposed.
    object.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "3"}, {tagkey::ColumnTag, "002"},
                                       {tagkey::ColumnName, "File"}, {tagkey::ColumnRow, "4"},
                                       {tagkey::ColumnObjectFolder, "/pics"},
                                       {tagkey::ColumnObjectExtension, "jpg"}}));
    EXPECT_TRUE(object.GrenlowEnabled());
    EXPECT_EQ(object.SourceType(), LinkKind::DataObject);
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
    // The comma form is read under en_US too, so a row written under a decimal-comma locale still
    // reads 2.
    s.SetShapeItem(fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnRow, "2,0"}}));
    EXPECT_EQ(s.Row(), 2);
}

TEST(clsshape, BindingFailures)
{
    // A non-numeric row and a non-numeric kind each make binding fail with the same error.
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
    // Binding to no shape also raises.
    EXPECT_THROW(none.SetShapeItem(nullptr), vb::VbError);
}

// The tags a shape carries are read once into its link; written back with nothing new pending, they
// come back as they were stored, odd ones too ("1" stays "1"), and a broken one loses nothing.
TEST(clsshape, StoredTagsAreReadIntoTheLinkAndComeBackAsTheyWere)
{
    struct Case {
        const char* what;
        TagMap tags;
        LinkKind kind;
        int connection; // -1: the tag names no connection
    };
    // Rows cover unpadded and out-of-range connection tags, a non-numeric one, a kind value with
    // no named enumerator kept as LinkKind{7}, and a clock with only a date format.
    const Case cases[] = {
        {"three digits", {{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}},
         LinkKind::TextField, 1},
        {"no leading zeros", {{tagkey::ColumnType, "3"}, {tagkey::ColumnTag, "7"}, {tagkey::ColumnName, "File"}, {tagkey::ColumnRow, "1"},
                              {tagkey::ColumnObjectFolder, ""}, {tagkey::ColumnObjectExtension, "png"}},
         LinkKind::DataObject, 7},
        {"graph without a connection", {{tagkey::ColumnType, "4"}}, LinkKind::Graph, -1},
        {"connection no number", {{tagkey::ColumnType, "4"}, {tagkey::ColumnTag, "abc"}}, LinkKind::Graph, -1},
        {"connection above 999", {{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "1000"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "1"}},
         LinkKind::TextField, -1},
        {"kind of no meaning", {{tagkey::ColumnType, "7"}, {tagkey::ColumnTag, "002"}}, LinkKind{7}, 2},
        {"clock", {{tagkey::ColumnType, "1"}, {tagkey::ColumnDateFormat, "Long Time"}}, LinkKind::Clock, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = fake::TextBox();
        shape->tags->items.assign(c.tags.begin(), c.tags.end());
        clsshape s;
        s.SetShapeItem(shape);
        const ShapeLink& link = s.Link();
        EXPECT_EQ(link.kind, c.kind);
        // Valid follows whether the stored tag names a connection; where it does not, Value raises
        // the kept error.
        EXPECT_EQ(link.connection.Valid(), c.connection >= 0);
        if (c.connection >= 0)
            EXPECT_EQ(link.connection.Value(), c.connection);
        else
            EXPECT_THROW(link.connection.Value(), vb::VbError);
        const auto stored = c.tags.find(tagkey::ColumnTag);
        // The raw stored text is kept alongside the number, empty when there is no connection tag.
        EXPECT_EQ(link.connectionTag, stored == c.tags.end() ? QString() : stored->second);

        // A page that keeps the kind and changes nothing writes the same tags back.
        s.SetSourceType(link.kind);
        s.SetShapeTags();
        // Only the kind is pending, so every stored tag, odd texts included, comes back unchanged.
        EXPECT_EQ(shape->tags->Map(), c.tags);
    }

    // A new connection is read as it is committed.
    clsshape s;
    s.SetShapeItem(TextField());
    s.SetSourceType(LinkKind::TextField);
    // The committed text 005 is read into the link, giving 5.
    s.SetNewConnectionTagNumber("005");
    s.SetShapeTags();
    EXPECT_EQ(s.Link().connection.Value(), 5);

    // A broken value: the same error as ever, and every tag stays as it was.
    const TagMap broken{{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnRow, "three"}, {"OTHER", "kept"}};
    auto shape = fake::TextBox();
    shape->tags->items.assign(broken.begin(), broken.end());
    clsshape b;
    try {
        b.SetShapeItem(shape);
        ADD_FAILURE() << "accepted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::OwnError(9));
        EXPECT_EQ(e.Description(), "Error setting shape information.");
    }
    EXPECT_EQ(shape->tags->Map(), broken);
}

TEST(clsshape, PendingValuesMarkTheShapeLinked)
{
    // A pending kind, even None, a pending connection and row 2 mark the shape linked; an empty
    // folder, the column name -1 and row 0 do not.
    struct Case { const char* what; std::function<void(clsshape&)> set; bool enabled; };
    const Case cases[] = {
        {"kind 0", [](clsshape& s) { s.SetSourceType(LinkKind::None); }, true},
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
    // Each case sets pending values on the baseline and gives the full tag map expected after one
    // commit; tags without pending values keep their stored text.
    const Case cases[] = {
        {"kind 2, only the row",
         [](clsshape& s) { s.SetSourceType(LinkKind::TextField); s.SetNewRow(5); },
         {{tagkey::ColumnType, "2"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "5"}}},
        {"cleared (kind 0, nothing pending)",
         [](clsshape& s) { s.SetSourceType(LinkKind::None); },
         {{tagkey::ColumnType, "0"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"no kind pending",
         [](clsshape&) {},
         {{tagkey::ColumnType, "0"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"kind 4 with a new connection",
         [](clsshape& s) { s.SetSourceType(LinkKind::Graph); s.SetNewConnectionTagNumber("002"); },
         {{tagkey::ColumnType, "4"}, {tagkey::ColumnTag, "002"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"}}},
        {"kind 1: a pending column outside the kind is deleted, not written",
         [](clsshape& s) { s.SetSourceType(LinkKind::Clock); s.SetNewDateFormat("Long Time"); s.SetNewColumnName("Qty"); },
         {{tagkey::ColumnType, "1"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnRow, "3"},
          {tagkey::ColumnDateFormat, "Long Time"}}},
        {"kind 3 with an empty folder and extension",
         [](clsshape& s) { s.SetSourceType(LinkKind::DataObject); s.SetNewObjectFolder(""); s.SetNewObjectExtension("png"); },
         {{tagkey::ColumnType, "3"}, {tagkey::ColumnTag, "001"}, {tagkey::ColumnName, "Price"}, {tagkey::ColumnRow, "3"},
          {tagkey::ColumnObjectFolder, ""}, {tagkey::ColumnObjectExtension, "png"}}},
    };
    for (const Case& c : cases) {
        auto shape = TextField();
        // An unrelated tag is added so every case also checks it survives the commit.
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
    s.SetSourceType(LinkKind::TextField);
    s.SetNewRow(5);
    // After this commit only the kind and the row were pending, so the connection and the column
    // name now read empty.
    s.SetShapeTags();
    EXPECT_EQ(s.SourceType(), LinkKind::TextField);
    EXPECT_EQ(s.ConnectionTagNumber(), "");
    EXPECT_EQ(s.ColumnName(), "");
    EXPECT_EQ(s.Row(), 5);

    // A second commit without new values rewrites only the kind ("0": none pending any more).
    s.SetShapeTags();
    // The second commit writes kind 0 because nothing is pending any more.
    EXPECT_EQ(s.SourceType(), LinkKind::None);
}

TEST(clsshape, RowIsWrittenInTheRegionalFormat)
{
    vb::ScopedLocale german("de_DE");
    auto shape = fake::TextBox();
    clsshape s;
    s.SetShapeItem(shape);
    s.SetSourceType(LinkKind::TextField);
    // 2.5 under de_DE is written with the comma, as 2,5.
    s.SetNewRow(2.5);
    s.SetShapeTags();
    EXPECT_EQ(shape->tags->Item(tagkey::ColumnRow), "2,5");
}

TEST(clsshape, SetShapeTagsWrapsFailures)
{
    clsshape s;
    try {
        // With no shape bound the commit fails; only the fixed start of the description and its
        // CRLF are checked.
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
    // The four column tags all hold values and are deleted; the unrelated tag stays.
    EXPECT_EQ(shape->tags->Map(), (TagMap{{"OTHER", "kept"}}));

    // A row of 0 and an empty column name hold no value and stay.
    auto zero = fake::TextBox({{tagkey::ColumnType, "2"}, {tagkey::ColumnRow, "0"}, {tagkey::ColumnName, ""}});
    clsshape z;
    z.SetShapeItem(zero);
    z.RemoveGrenlow();
    EXPECT_EQ(zero->tags->Map(), (TagMap{{tagkey::ColumnRow, "0"}, {tagkey::ColumnName, ""}}));

    clsshape unbound;
    // With no shape bound there is nothing to delete and no error.
    EXPECT_NO_THROW(unbound.RemoveGrenlow());
}
