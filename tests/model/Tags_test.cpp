/*
 * Tests the tag helpers: prefix matching of tag names against keys, the tab-joined value layouts,
 * connection numbering, locale-aware tag numbers, and the walks that find, write and delete tags
 * on a fake tag collection. A name matches a key when it begins with the key, case-sensitively,
 * and the rest of the name is its suffix. Numbers read from tag text raise vb::VbError with
 * TypeMismatch or SubscriptOutOfRange when the text is unusable. WriteTag is expected to delete
 * every tag matching its key and add one tag under the exact key, putting the old tags back if the
 * add throws.
 */
#include "model/TagLayout.h"
#include "model/TagWalks.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

TEST(TagPrefix, CaseSensitiveBeginningOfName)
{
    struct Case { const char* name; const QString& key; bool matches; const char* suffix; };
    // Each row gives a name, a key, whether the name begins with the key in the same case, and the
    // text after the key; a name that does not match gives an empty suffix, as does one equal to
    // the key.
    const Case cases[] = {
        {"KELBRIN VERSION", tagkey::Version, true, ""},
        {"KELBRIN VERSION2", tagkey::Version, true, "2"},
        {"Kelbrin Version", tagkey::Version, false, ""},
        {"KELBRIN VERSIO", tagkey::Version, false, ""},
        {"", tagkey::Version, false, ""},
        {"XKELBRIN VERSION", tagkey::Version, false, ""},
        {"KELBRIN CONNECTION001", tagkey::Connection, true, "001"},
        {"KELBRIN CONNECTION7", tagkey::Connection, true, "7"},
        {"KELBRIN SCROLLSTEP12", tagkey::ScrollStep, true, "12"},
        {"KELBRIN COLUMN TAG", tagkey::ColumnType, false, ""},
        {"KELBRIN COLUMN OBJECT EXTESION", tagkey::ColumnObjectExtension, true, ""},
        {"KELBRIN COLUMN OBJECT EXTENSION", tagkey::ColumnObjectExtension, false, ""},
    };
    for (const Case& c : cases) {
        // A name one letter short of the key, one with a leading extra character, or one in
        // another case does not match.
        EXPECT_EQ(TagMatches(c.name, c.key), c.matches) << c.name;
        EXPECT_EQ(TagSuffix(c.name, c.key), QString(c.suffix)) << c.name;
    }
    // Neither of the two presentation keys read on opening begins with the other.
    EXPECT_FALSE(TagMatches(tagkey::DisplayType, tagkey::Connection));
    EXPECT_FALSE(TagMatches(tagkey::Connection, tagkey::DisplayType));
}

TEST(TagPrefix, ConnectionNumbersAbove999NameNoConnection)
{
    struct Case { const char* name; bool connection; };
    // A connection tag needs the key prefix; a suffix that is a whole number must be at most 999,
    // leading zeros allowed, while a non-numeric or empty suffix still counts.
    const Case cases[] = {
        {"KELBRIN CONNECTION001", true},      {"KELBRIN CONNECTION999", true},
        {"KELBRIN CONNECTION7", true},        {"KELBRIN CONNECTION0999", true},
        {"KELBRIN CONNECTION1000", false},    {"KELBRIN CONNECTION00001000", false},
        {"KELBRIN CONNECTION99999999999999999999", false},
        {"KELBRIN CONNECTIONabc", true},      {"KELBRIN CONNECTION", true}, // as they were always read
        {"KELBRIN DISPLAYTYPE", false},       {"Kelbrin Connection001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConnectionTag(c.name), c.connection) << c.name;
}

TEST(TagLayout, ClosedAndOpenValues)
{
    // The closed layout ends each value with a TAB, so two values give two TABs and an empty list
    // gives an empty string.
    EXPECT_EQ(JoinClosed({"1", "0"}), "1\t0\t");
    EXPECT_EQ(JoinClosed({}), "");
    // The open layout only separates values, with no TAB after the last.
    EXPECT_EQ(JoinOpen({"True", "2", "3000"}), "True\t2\t3000");
    EXPECT_EQ(SplitClosed("a\tb\t"), (QStringList{"a", "b"}));
    // Splitting accepts a closed value and one without its closing TAB alike.
    EXPECT_EQ(SplitClosed("a\tb"), (QStringList{"a", "b"}));
    EXPECT_EQ(DistributionComputerValue({"PC1", "PC2"}), "PC1\tPC2\t");
    EXPECT_EQ(DistributionComputerValue({}), "");
    EXPECT_EQ(ParseDistributionComputers("PC1\tPC2\t"), (QStringList{"PC1", "PC2"}));
}

TEST(TagLayout, ConnectionNumbersAreThreeDigitTexts)
{
    // Numbers are padded with zeros to three characters; 1000 keeps all four digits, and for -5
    // the sign takes one of the three places.
    EXPECT_EQ(ConnectionNumberText(0), "000");
    EXPECT_EQ(ConnectionNumberText(1), "001");
    EXPECT_EQ(ConnectionNumberText(40), "040");
    EXPECT_EQ(ConnectionNumberText(999), "999");
    EXPECT_EQ(ConnectionNumberText(1000), "1000");
    EXPECT_EQ(ConnectionNumberText(-5), "-05");
    EXPECT_EQ(NextConnectionNumber({}), "001");
    // The next number is one above the highest, not above the last or the count: 001, 007, 003
    // gives 008.
    EXPECT_EQ(NextConnectionNumber({"001", "007", "003"}), "008");
    // Scroll-step keys append the number unpadded, unlike connection numbers.
    EXPECT_EQ(ScrollStepKey(1), "KELBRIN SCROLLSTEP1");
    EXPECT_EQ(ScrollStepKey(30), "KELBRIN SCROLLSTEP30");
}

TEST(TagLayout, RowNumbersMoveBetweenLocales)
{
    {
        // Within each block the locale set by ScopedLocale decides the decimal separator used for
        // writing.
        vb::ScopedLocale german("de_DE");
        EXPECT_EQ(WriteTagNumber(3), "3");
        EXPECT_EQ(WriteTagNumber(2.5), "2,5");
        EXPECT_DOUBLE_EQ(ReadTagNumber("2,5"), 2.5);
        // Reading accepts either separator whatever the locale, so a value written under one
        // locale reads back under the other.
        EXPECT_DOUBLE_EQ(ReadTagNumber("2.5"), 2.5);  // written under a decimal-point locale
    }
    {
        vb::ScopedLocale english("en_US");
        EXPECT_EQ(WriteTagNumber(2.5), "2.5");
        EXPECT_DOUBLE_EQ(ReadTagNumber("2,5"), 2.5);  // written under a decimal-comma locale
        EXPECT_DOUBLE_EQ(ReadTagNumber(" 7 "), 7);
        EXPECT_DOUBLE_EQ(ReadTagNumber("-1"), -1);
        // Accepted forms include a leading sign, leading zeros, a missing integer or fraction
        // part, and surrounding whitespace.
        const std::pair<const char*, double> plain[] = {{"+4", 4}, {"007", 7}, {".5", 0.5}, {"5.", 5},
                                                        {"-,25", -0.25}, {"\t12\n", 12}};
        for (const auto& [text, value] : plain)
            EXPECT_DOUBLE_EQ(ReadTagNumber(text), value) << text;
        // Each of these, from the empty text to a doubled sign or separator, must raise
        // TypeMismatch rather than return a number.
        for (const char* bad : {"", "x", "3 rows", ",", "-", "1.2.3", "1,,2", "--1"}) {
            try {
                ReadTagNumber(bad);
                ADD_FAILURE() << "accepted " << bad;
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number(), vb::err::TypeMismatch) << bad;
            }
        }
    }
}

TEST(TagLayout, PlainWholeNumbersAreDigitsOnly)
{
    // Only bare digits are accepted: a space, sign, separator or letter gives nullopt, and so does
    // the ten-digit text even though its value fits in std::int32_t.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"001", 1}, {"999", 999}, {"0", 0}, {"123456789", 123456789}, {"1234567890", std::nullopt},
        {"", std::nullopt}, {" 1", std::nullopt}, {"-1", std::nullopt}, {"1.5", std::nullopt}, {"x1", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(PlainWholeNumber(QString::fromLatin1(text)), value) << text;
}

// A connection number is read once from its tag text; a text that names no connection keeps the
// error it gives, raised only where the number is taken.
TEST(TagLayout, ConnectionNumbersReadOnceKeepTheirError)
{
    struct Case { const char* text; int value; std::int32_t error; };
    // Each row is the text, the value expected from it and the error expected, 0 meaning none;
    // above 999 or below 0 gives SubscriptOutOfRange, and a non-number TypeMismatch.
    const Case cases[] = {
        {"001", 1, 0},  {"1", 1, 0},   {"0", 0, 0},    {"999", 999, 0}, {"0999", 999, 0},
        {"2.5", 2, 0}, // read as the whole-number conversion reads it, halves to the even number
        {"1000", -1, vb::err::SubscriptOutOfRange}, {"-1", -1, vb::err::SubscriptOutOfRange},
        {"x", -1, vb::err::TypeMismatch},           {"", -1, vb::err::TypeMismatch},
    };
    for (const Case& c : cases) {
        const ConnectionNumber n = ConnectionNumber::Read(QString::fromLatin1(c.text));
        // Valid reports up front whether the stored text named a connection, without raising the
        // kept error.
        EXPECT_EQ(n.Valid(), c.error == 0) << c.text;
        try {
            EXPECT_EQ(n.Value(), c.value) << c.text;
            EXPECT_EQ(c.error, 0) << c.text << " accepted";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.text;
        }
    }
    // A default-constructed number holds no connection and raises on Value.
    EXPECT_THROW(ConnectionNumber().Value(), vb::VbError);
}

TEST(TagWalks, FindInOrderAndFromTheEnd)
{
    fake::Tags tags{{"KELBRIN CONNECTION001", "a"}, {"KELBRIN DISPLAYTYPE", "2"},
                    {"KELBRIN CONNECTION002", "b"}, {"KELBRIN VERSION", "1"}, {"KELBRIN VERSION2", "2"}};
    // Returns every tag whose name begins with the key, in collection order.
    const auto connections = TagsWithKey(tags, tagkey::Connection);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].name, "KELBRIN CONNECTION001");
    EXPECT_EQ(connections[1].value, "b");

    TagEntry last;
    // Returns the last match, so the suffixed version tag written after the plain one wins.
    ASSERT_TRUE(FindLastTag(tags, tagkey::Version, &last));
    EXPECT_EQ(last.name, "KELBRIN VERSION2");
    EXPECT_EQ(last.value, "2");
    // With no match the result is false; the output argument may be left out.
    EXPECT_FALSE(FindLastTag(tags, tagkey::DistributionStart));
}

TEST(TagWalks, WriteDeletesEveryMatchThenAddsOne)
{
    struct Case {
        std::vector<std::pair<QString, QString>> before;
        QString key;
        QString value;
        std::map<QString, QString> after;
    };
    const Case cases[] = {
        // Both version tags go; one "KELBRIN VERSION" with "1" stays.
        {{{"KELBRIN VERSION", "2"}, {"OTHER", "x"}, {"KELBRIN VERSION2", "3"}},
         tagkey::Version, "1",
         {{"KELBRIN VERSION", "1"}, {"OTHER", "x"}}},
        // Adjacent matches at the end and the start are all visited.
        {{{"KELBRIN DISPLAYTYPE", "1"}, {"KELBRIN DISPLAYTYPEX", "1"}, {"KELBRIN DISPLAYTYPE9", "4"}},
         tagkey::DisplayType, "3",
         {{"KELBRIN DISPLAYTYPE", "3"}}},
        // A lower-case name is not one of the key's tags.
        {{{"kelbrin version", "1"}}, tagkey::Version, "1",
         {{"kelbrin version", "1"}, {"KELBRIN VERSION", "1"}}},
    };
    for (const Case& c : cases) {
        fake::Tags tags;
        tags.items = c.before;
        WriteTag(tags, c.key, c.value);
        // Compared as maps, so the check covers names and values but not the order tags end up in.
        EXPECT_EQ(tags.Map(), c.after) << c.key.toStdString();
    }
}

// A write whose add fails once the old tags are deleted puts them back: the deck keeps the value it had.
TEST(TagWalks, AWriteThatFailsKeepsTheTagsItWouldReplace)
{
    // The first Add throws and every later one goes through, so WriteTag's restore of the deleted
    // tags can succeed.
    struct AddFailsOnce : fake::Tags {
        using fake::Tags::Tags;
        bool failed = false;
        void Add(const QString& name, const QString& value) override
        {
            if (!failed) {
                failed = true;
                throw fake::Fail("add");
            }
            fake::Tags::Add(name, value);
        }
    };
    AddFailsOnce tags{{"KELBRIN DISPLAYTYPE", "2"}, {"OTHER", "x"}};
    // The host failure from Add reaches the caller as vb::VbError.
    EXPECT_THROW(WriteTag(tags, tagkey::DisplayType, "3"), vb::VbError);
    EXPECT_EQ(tags.Map(), (std::map<QString, QString>{{"KELBRIN DISPLAYTYPE", "2"}, {"OTHER", "x"}}));
}

TEST(TagWalks, DeleteSeveralKeysTogether)
{
    fake::Tags tags{{"KELBRIN SLIDE PROPERTIES", "1\t0\t"}, {"KELBRIN SCROLLSTEP1", "True\t1\t100"},
                    {"OTHER", "x"}, {"KELBRIN SCROLLSTEP3", "False\t1\t100"}};
    // Every tag matching either key goes, including numbered scroll-step tags; other tags stay.
    DeleteTagsWithKeys(tags, {tagkey::SlideProperties, tagkey::ScrollStep});
    EXPECT_EQ(tags.Map(), (std::map<QString, QString>{{"OTHER", "x"}}));
}
