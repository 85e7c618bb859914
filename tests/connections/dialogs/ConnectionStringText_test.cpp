#include "connections/dialogs/ConnectionStringText.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace grenlow;

TEST(ConnectionStringText, OnePropertyALineAndBack)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"Provider=SQLite;Data Source=/data/x.db", "Provider=SQLite;\nData Source=/data/x.db"},
        {"DSN=Sales;", "DSN=Sales;\n"},
        {"a=1;;b=2", "a=1;\n;\nb=2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionStringLines(c.stored), QString(c.shown)) << c.stored;
        EXPECT_EQ(ConnectionStringFromLines(c.shown), QString(c.stored)) << c.stored;
    }
}

TEST(ConnectionStringText, ReadingRemovesOnlyBreaksAfterSemicolons)
{
    EXPECT_EQ(ConnectionStringFromLines("a=1;\r\nb=2;\rc=3;\nd=4"), "a=1;b=2;c=3;d=4");
    // A break elsewhere is the user's own text and stays.
    EXPECT_EQ(ConnectionStringFromLines("a=1\nb=2; \nc=3"), "a=1\nb=2; \nc=3");
}

TEST(ConnectionStringText, MaskedPasswordsReadBackAsTheRealOnes)
{
    const QString real = "Provider=PostgreSQL;Host=db;Password='p;w';User ID=ann;PWD=second";
    const QString shown = MaskedConnectionString(real);
    EXPECT_FALSE(shown.contains("p;w"));
    EXPECT_FALSE(shown.contains("second"));
    EXPECT_EQ(RestoreMaskedPasswords(shown, real), real);

    // Edits elsewhere keep the password; a password typed over the mask is taken as typed.
    QString edited = shown;
    edited.replace("Host=db", "Host=other");
    EXPECT_EQ(RestoreMaskedPasswords(edited, real), "Provider=PostgreSQL;Host=other;Password='p;w';User ID=ann;PWD=second");
    edited.replace("PWD=***", "PWD=new");
    EXPECT_EQ(RestoreMaskedPasswords(edited, real), "Provider=PostgreSQL;Host=other;Password='p;w';User ID=ann;PWD=new");

    // Across the line breaks of the box, and with the key in another case.
    EXPECT_EQ(ConnectionStringFromLines(RestoreMaskedPasswords("DSN=x;\npassword=***;\n", "DSN=x;Password=s3cret;")),
              "DSN=x;password=s3cret;");
    // Nothing to restore from: the mask stays.
    EXPECT_EQ(RestoreMaskedPasswords("Pwd=***", "DSN=x"), "Pwd=***");
}

TEST(ConnectionStringText, EveryQuotingFormOfAPasswordComesBackWhole)
{
    // The doubled closing character stands for itself inside each form; the box shows the string one
    // property a line, and reading it back must give the stored string exactly.
    const char* const stored[] = {
        R"(Provider=PostgreSQL;Host=db;Password="a""b;c";User ID=ann)",
        R"(DSN=Sales;PWD={a}}b};UID=ann)",
        R"(Provider=PostgreSQL;Password='it''s';Database=shop)",
        R"(Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password="x;""y""";Data Source=a.mdb)",
    };
    for (const char* s : stored) {
        const QString real = QString::fromUtf8(s);
        const QString box = ConnectionStringLines(MaskedConnectionString(real));
        EXPECT_FALSE(box.contains("b;c") || box.contains("}}b") || box.contains("it''s") || box.contains("\"y\""))
            << box.toStdString();
        EXPECT_EQ(RestoreMaskedPasswords(ConnectionStringFromLines(box), real), real) << s;
    }
}
