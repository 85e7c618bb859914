/*
 * Tests for turning a typed web address into one the shell can open, for handing it to the shell,
 * and for finding the HTML help. Each test builds a shell::ScriptedShell, whose Opened() list
 * records what would have been opened, so nothing is launched. The help test points the add-in
 * library path at a temporary directory and puts the old path back at the end.
 */
#include "services/modHelp.h"
#include "services/Product.h"
#include "platform/shell/Shell.h"

#include "support/TestSupport.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace grenlow;

TEST(WebAddress, SchemeKeptOrHttpPutInFront)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"www.kelbrin.com", "http://www.kelbrin.com"},
        {"http://www.kelbrin.com", "http://www.kelbrin.com"},
        {"HTTP://WWW.KELBRIN.COM", "HTTP://WWW.KELBRIN.COM"},
        {"HtTp://x", "HtTp://x"},
        {"https://www.kelbrin.com", "https://www.kelbrin.com"},
        {"HTTPS://x", "HTTPS://x"},
        {"ftp://x", "http://ftp://x"},
        {"file:///etc/passwd", "http://file:///etc/passwd"},
        {"", "http://"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddress(c.in), QString(c.out)) << c.in;
}

TEST(OpenWebPage, HandsTheAddressToTheShell)
{
    // The shell is never passed in: OpenWebPage is expected to reach the one built here, which
    // records the addresses in call order.
    shell::ScriptedShell shell;
    OpenWebPage("www.kelbrin.com");
    OpenWebPage("https://www.kelbrin.com");
    EXPECT_EQ(shell.Opened(), (QStringList{"http://www.kelbrin.com", "https://www.kelbrin.com"}));

    // A shell built with false refuses to open, and OpenWebPage must not let that refusal escape
    // as an exception.
    shell::ScriptedShell refusing(false);
    EXPECT_NO_THROW(OpenWebPage("x"));
}

TEST(ShowHelp, OpensTheHtmlHelpByTheHelpFilesBaseName)
{
    testsupport::TempDir dir;
    const QString previous = AddinLibraryPath();
    // Help next to the add-in is looked for in this path's directory; the library file itself is
    // never written.
    SetAddinLibraryPath(dir.file("libGL2003.so"));

    // Not next to the add-in: the source tree's help.
    {
        shell::ScriptedShell shell;
        ASSERT_TRUE(ShowHelp(HelpFileName));
        ASSERT_EQ(shell.Opened().size(), 1);
        EXPECT_EQ(QFileInfo(shell.Opened()[0]).fileName(), "Kelbrin_Grenlow_-_Corlent_Edition.html");
        // The fallback must name an existing file, not just a path built from the help file's base
        // name.
        EXPECT_TRUE(QFileInfo(shell.Opened()[0]).isFile());
    }
    // Next to the add-in, it wins; a context id opens its topic.
    testsupport::WriteFile(dir.file("help/Kelbrin_Grenlow_-_Corlent_Edition/index.html"), "<html></html>");
    {
        shell::ScriptedShell shell;
        ASSERT_TRUE(ShowHelp(HelpFileName));
        // With no context id, the index of the folder named after the help's base name is opened
        // as a plain absolute path.
        EXPECT_EQ(shell.Opened().value(0), QFileInfo(dir.file("help/Kelbrin_Grenlow_-_Corlent_Edition/index.html")).absoluteFilePath());
        ASSERT_TRUE(ShowHelp(HelpFileName, 27));
        EXPECT_TRUE(shell.Opened().value(1).startsWith("file://"));
        EXPECT_TRUE(shell.Opened().value(1).endsWith("index.html#context-27"));
    }
    // A help file that exists nowhere opens nothing.
    {
        shell::ScriptedShell shell;
        EXPECT_FALSE(ShowHelp("NoSuchHelp.chm"));
        EXPECT_TRUE(shell.Opened().isEmpty());
    }
    // Restoring the previous path keeps later tests from looking for help in this temporary
    // directory once it is gone.
    SetAddinLibraryPath(previous);
}
