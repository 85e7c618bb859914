#include "services/Globals.h"
#include "services/Product.h"

#include "support/TestSupport.h"
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace grenlow;

TEST(Product, ProfilesAndTitles)
{
    struct Case {
        BuildProfile profile;
        const char* hostMajor;
        const char* prefix;
        bool pasteFaces;
        const char* title;
    };
    const Case cases[] = {
        {Build2003(), "11", "GL2003", false, "Kelbrin Grenlow 2003"},
        {Build2002(), "10", "GL2002", false, "Kelbrin Grenlow 2002"},
        {Build2000(), "9", "GL2000", true, "Kelbrin Grenlow 2000"},
    };
    EXPECT_EQ(ProductTitle(), "Kelbrin Grenlow 2003");
    for (const auto& c : cases) {
        SetCurrentBuild(c.profile);
        EXPECT_EQ(CurrentBuild().hostMajor, c.hostMajor);
        EXPECT_EQ(CurrentBuild().progIdPrefix, c.prefix);
        EXPECT_EQ(CurrentBuild().pasteFaces, c.pasteFaces);
        EXPECT_EQ(ProductTitle(), c.title);
    }
    SetCurrentBuild(Build2003());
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

TEST(Globals, StartValues)
{
    EXPECT_EQ(CurrentDisplayType, DisplayType::Value);
    EXPECT_FALSE(CreatingOfflineCopy);
    EXPECT_FALSE(JustConnected);
}
