/*
 * Checks the per-application settings store under a redirected folder. Saved values read back,
 * section and key ignore case, and absent entries read as the empty text. The redirection lasts
 * only as long as its ScopedSettingsFolder.
 */
#include "platform/shell/Settings.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace shell;

TEST(Settings, StoredValuesReadBackAbsentReadsEmpty)
{
    testsupport::TempDir dir;
    ScopedSettingsFolder redirect(dir.path());
    const QString app = "Kelbrin Grenlow 2003";

    EXPECT_EQ(GetSetting(app, "Info", "Debug"), "");
    ASSERT_TRUE(SaveSetting(app, "Info", "Debug", "1"));
    ASSERT_TRUE(SaveSetting(app, "Info", "HideUserInterface", "a, b; c=d"));
    EXPECT_EQ(GetSetting(app, "Info", "Debug"), "1");
    // Section and key match without regard to case, and a later save in other case overwrites the
    // same entry.
    EXPECT_EQ(GetSetting(app, "info", "DEBUG"), "1");
    EXPECT_EQ(GetSetting(app, "Info", "HideUserInterface"), "a, b; c=d");
    // Another build's title is another store; another section is another set of keys.
    EXPECT_EQ(GetSetting("Kelbrin Grenlow 2002", "Info", "Debug"), "");
    EXPECT_EQ(GetSetting(app, "Other", "Debug"), "");

    ASSERT_TRUE(SaveSetting(app, "INFO", "debug", "0"));
    EXPECT_EQ(GetSetting(app, "Info", "Debug"), "0");
    DeleteSetting(app, "Info", "Debug");
    EXPECT_EQ(GetSetting(app, "Info", "Debug"), "");
    // The store's file lies under the redirected folder, so the test does not touch the usual
    // settings.
    EXPECT_TRUE(SettingsFile(app).startsWith(dir.path()));
}

TEST(Settings, RedirectionEndsWithItsScope)
{
    const QString before = SettingsFolder();
    {
        testsupport::TempDir dir;
        ScopedSettingsFolder redirect(dir.path());
        EXPECT_EQ(SettingsFolder(), dir.path());
    }
    EXPECT_EQ(SettingsFolder(), before);
}
