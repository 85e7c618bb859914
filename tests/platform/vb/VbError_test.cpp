/*
 * Checks how errors are numbered and rendered, how Steps swallows and counts failures, and how
 * passwords are masked out of text. Own error numbers are a fixed range starting at OwnError(0).
 * Texts carry the number and source in parentheses, and placeholder filling never reprocesses what
 * it inserts. WrapError keeps errors already in the own range and rewrites foreign ones through a
 * template. The masking tests are tables of input and expected output, and each mismatch prints
 * its input.
 */
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vb;

TEST(OwnErrorRange, EdgesAndSignedRendering)
{
    // OwnError(n) is OwnError(0) plus n: 14 gives -2147221504 + 14 = -2147221490, and 9999 gives
    // -2147211505.
    EXPECT_EQ(OwnError(0), -2147221504);
    EXPECT_EQ(OwnError(14), -2147221490);
    EXPECT_EQ(OwnError(9999), -2147211505);
    // The own range is exactly 0 to 9999: one below OwnError(0), OwnError(10000) and a plain
    // number such as 53 all fall outside.
    EXPECT_TRUE(IsOwnError(OwnError(0)));
    EXPECT_TRUE(IsOwnError(OwnError(9999)));
    EXPECT_FALSE(IsOwnError(OwnError(0) - 1));
    EXPECT_FALSE(IsOwnError(OwnError(10000)));
    EXPECT_FALSE(IsOwnError(53));
    // The number is written signed, as the negative value, and joined to the source by a hyphen.
    EXPECT_EQ(LogText("Bad", OwnError(14), "clsRuntime"), "Bad (-2147221490-clsRuntime)");
}

TEST(LogText, PlaceholdersInsideTheTextStayAsTheyAre)
{
    // Percent signs in the text or source are not taken as placeholders; LogText and what() copy
    // them as given.
    EXPECT_EQ(LogText("Cannot read \"a%2b%1.txt\"", 53, "src%3"), "Cannot read \"a%2b%1.txt\" (53-src%3)");
    EXPECT_EQ(QString::fromStdString(VbError(53, "fs", "100%2 done").what()), "100%2 done (53-fs)");
}

TEST(FillTemplate, ReplacesEachPlaceholderOnce)
{
    // Values are filled in one pass, so the "%3" given as the second value is not replaced again,
    // while %1, used twice, is filled both times.
    EXPECT_EQ(FillTemplate("A %1 B %2 C %3 %1", "x", "%3", "z"), "A x B %3 C z x");
    // A percent sign with no digit after it stays as it is.
    EXPECT_EQ(FillTemplate("100%", "x"), "100%");
}

TEST(WrapError, OwnPassesForeignWrapped)
{
    const VbError own(OwnError(3), "src", "own text");
    // An error already in the own range passes unchanged: its number and description are kept and
    // the template is not used.
    const VbError w1 = WrapError(own, 14, "T %1");
    EXPECT_EQ(w1.Number(), own.Number());
    EXPECT_EQ(w1.Description(), "own text");

    const VbError foreign(53, "fs", "File not found");
    // A foreign error gets OwnError of the given number and keeps its source; its description
    // fills %1 and the extra value fills %2.
    const VbError w2 = WrapError(foreign, 14, "Error while opening. %1 in %2", "conn");
    EXPECT_EQ(w2.Number(), OwnError(14));
    EXPECT_EQ(w2.Source(), "fs");
    EXPECT_EQ(w2.Description(), "Error while opening. File not found in conn");
    // With the last argument true, the foreign number is kept instead of replaced.
    EXPECT_EQ(WrapError(foreign, 14, "%1", {}, {}, true).Number(), 53);
}

TEST(Steps, SkipsFailingStatementsAndFailedConditionsAreNotMet)
{
    int reported = 0;
    // Every skip reaches the handler, four here, the same count that Failures returns.
    Steps s([&](const VbError&) { ++reported; });
    int ran = 0;
    EXPECT_FALSE(s([&] { throw VbError(5, "x", "boom"); }));
    EXPECT_TRUE(s([&] { ++ran; }));
    EXPECT_FALSE(s([&] { throw std::runtime_error("std"); }));
    EXPECT_FALSE(s.If([&]() -> bool { throw VbError(9, "x", "cond"); }));
    EXPECT_TRUE(s.If([] { return true; }));
    EXPECT_EQ(s.Value([]() -> int { throw VbError(9, "x", "v"); }, 42), 42);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(reported, 4);
    EXPECT_EQ(s.Failures(), 4);
    // LastFailure holds the most recent skip, the one from Value.
    EXPECT_EQ(s.LastFailure().Description(), "v");
}

#include "platform/vb/Secrets.h"

TEST(MaskPasswords, HidesPasswordValuesOnly)
{
    struct Case { const char* in; const char* out; };
    // Only the value after a password key becomes ***; quotes, braces and doubled closing
    // characters decide where that value ends.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=a.db", "Provider=SQLite;Data Source=a.db"},
        {"DSN=x;UID=bob;PWD=secret;", "DSN=x;UID=bob;PWD=***;"},
        {"Driver={PG};Password=\"a;b\";Server=h", "Driver={PG};Password=***;Server=h"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=s3;Data Source=x.mdb",
         "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=***;Data Source=x.mdb"},
        // An unquoted value runs to the end of the line: masking too much beats leaking.
        {"Cannot open 'pwd = abc' for user\nnext", "Cannot open 'pwd = ***\nnext"},
        {"User ID=a; password={x;y}", "User ID=a; password=***"},
        // Doubled closing characters inside a quoted or braced value belong to the value.
        {"Driver={PG};PWD={a}}b;c};Server=h", "Driver={PG};PWD=***;Server=h"},
        {"Password=\"a\"\"b;c'\";Server=h", "Password=***;Server=h"},
        {"Pwd='it''s;x';UID=u", "Pwd=***;UID=u"},
        // Wherever the key stands, and however malformed the string around it.
        {"/deck/folder/Password=secret;;;=;Provider", "/deck/folder/Password=***;;;=;Provider"},
        {"OldPassword=secret;x=y", "OldPassword=***;x=y"},
        {"Password='never closed;Data Source=x", "Password=***"},
        {"PWD={a}}b;Server=h", "PWD=***"},
        {"Password=\"a\"\"b;c", "Password=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::MaskPasswords(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MaskConnectionString, HidesPasswordValuesAndPartsWithoutEquals)
{
    struct Case { const char* in; const char* out; };
    // Besides password values, any part between semicolons with nothing before an equals sign is
    // masked too; empty parts and a trailing blank stay.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=a.db", "Provider=SQLite;Data Source=a.db"},
        {"DSN=x;UID=bob;PWD=secret;", "DSN=x;UID=bob;PWD=***;"},
        // A password typed without its key, or with the key but no "=".
        {"Driver={PG};Server=h;s3cret;UID=u", "Driver={PG};Server=h;***;UID=u"},
        {"DSN=x;Password s3cret", "DSN=x;***"},
        {"DSN=x;;UID=u; ", "DSN=x;;UID=u; "},
        {"DSN=x;=s3cret;UID=u", "DSN=x;***;UID=u"},
        {"/deck/folder/Password=secret;;;=;Provider", "/deck/folder/Password=***;;;***;***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::MaskConnectionString(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
