#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "platform/shell/MessageBox.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace grenlow;

// What the user sees of a build: the title of every message box, and the name of the debug trace
// when the library's own file name gives none (the 2003 build's unless another is set).
TEST(Product, EachBuildTitlesItsMessagesAndNamesItsTrace)
{
    testsupport::GlobalStateGuard globals;
    shell::ScriptedMessageBoxes boxes;
    const AddinSession session; // no show runs: errors are boxed
    SetAddinLibraryPath("/opt/grenlow/lib/");

    struct Case {
        const char* name;
        BuildProfile (*build)();
        const char* title;
        const char* trace;
    };
    const Case cases[] = {
        {"default", nullptr, "Kelbrin Grenlow 2003", "GL2003.dbg"},
        {"2003", Build2003, "Kelbrin Grenlow 2003", "GL2003.dbg"},
        {"2002", Build2002, "Kelbrin Grenlow 2002", "GL2002.dbg"},
        {"2000", Build2000, "Kelbrin Grenlow 2000", "GL2000.dbg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.build)
            SetCurrentBuild(c.build());
        session.ReportError(QStringLiteral("Error while requerying data."), 5, QStringLiteral("clsPresentation"));
        ASSERT_GT(boxes.Count(), 0);
        EXPECT_EQ(boxes.Last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(DebugTraceName(), QString::fromUtf8(c.trace));
    }
}

TEST(Product, AddinFileAndFolder)
{
    // Unset: the file this code was loaded from (here the test program).
    SetAddinLibraryPath(QString());
    const QString own = AddinLibraryPath();
    EXPECT_TRUE(QFileInfo(own).isFile()) << own.toStdString();
    EXPECT_EQ(AddinFolder(), QFileInfo(own).absolutePath());

    SetAddinLibraryPath("/opt/grenlow/lib/libGL2003.so");
    EXPECT_EQ(AddinFolder(), "/opt/grenlow/lib");
    SetAddinLibraryPath(QString());
}
