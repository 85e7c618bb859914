// What each add-in library holds beyond the common code: the combined text and date-time page,
// which nothing opens, belongs to the 2003 and 2002 builds and not to the 2000 one.
#include "support/TestSupport.h"

#include <QByteArray>
#include <gtest/gtest.h>

TEST(Builds, CombinedTextPageIsInThe2003And2002LibrariesOnly)
{
    const std::pair<const char*, bool> builds[] = {{"GL2003", true}, {"GL2002", true}, {"GL2000", false}};
    for (const auto& [library, holds] : builds) {
        const QByteArray bytes = testsupport::ReadFile(QStringLiteral(KG_BIN_DIR "/") + QLatin1String(library) + ".so");
        ASSERT_FALSE(bytes.isEmpty()) << library;
        // The forms' class names are in their meta-object data whenever their code is linked in.
        EXPECT_EQ(bytes.contains(QByteArray("grenlow::frmTextFieldPropertyPage1\0", 35)), holds) << library;
        EXPECT_EQ(bytes.contains(QByteArray("grenlow::frmTextFieldPropertyPage2\0", 35)), holds) << library;
    }
}
