// Opening and saving through the window as a user does: a file that is no deck is named with the
// same sentence grenlow prints, and Save As writes the kind of file its name asks for.
#include "platform/window/MainWindow.h"
#include "WindowTestSupport.h"

#include "platform/pptx/Package.h"
#include "platform/vb/VbError.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

using hostwindow::MainWindow;

namespace {

class WindowFiles : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    std::unique_ptr<MainWindow> Open()
    {
        auto w = std::make_unique<MainWindow>(app);
        w->warn = [this](const QString& text) { warnings << text; };
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // File > Open... by its shortcut, the dialog answered with `file`.
    void OpenByKeys(MainWindow& w, const QString& file)
    {
        w.askOpenFile = [file] { return file; };
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        app->DoEvents();
    }
    // File > Save As... clicked in the menu bar and its menu, the dialog answered with `file`.
    void SaveAsByMenu(MainWindow& w, const QString& file)
    {
        w.askSaveFile = [file](const QString&) { return file; };
        QMenu* menu = w.findChild<QMenu*>(QStringLiteral("FileMenu"));
        ASSERT_TRUE(menu);
        QMenuBar* bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* saveAs = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("FileSaveAs"))
                saveAs = a;
        ASSERT_TRUE(saveAs);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(saveAs).center());
        app->DoEvents();
    }
    // What the host says when it cannot open the file: the sentence grenlow prints too.
    QString HostSentence(const QString& file)
    {
        try {
            pptx::ApplicationImpl::Create()->Presentations()->Open(file, true, false, false);
        } catch (const vb::VbError& e) {
            return e.Description();
        }
        return QString();
    }

    testsupport::TempDir config;
    testsupport::TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    QStringList warnings;
};

TEST_F(WindowFiles, AFileThatIsNoDeckIsNamedWithTheSentenceGrenlowPrints)
{
    testsupport::WriteFile(dir.file(QStringLiteral("empty.pptx")), QByteArray());
    QByteArray odp("PK\x03\x04", 4);
    odp += QByteArray(26, '\0') + "mimetypeapplication/vnd.oasis.opendocument.presentation";
    testsupport::WriteFile(dir.file(QStringLiteral("talk.odp")), odp);
    auto w = Open();
    const std::pair<const char*, const char*> cases[] = {{"empty.pptx", "the file is empty"},
                                                         {"talk.odp", "OpenDocument file (.odp"}};
    for (const auto& [name, words] : cases) {
        SCOPED_TRACE(name);
        warnings.clear();
        const QString file = dir.file(QLatin1String(name));
        OpenByKeys(*w, file);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings.first(), HostSentence(file));
        EXPECT_TRUE(warnings.first().contains(QLatin1String(words))) << warnings.first().toStdString();
        EXPECT_EQ(warnings.first().count(file), 1) << warnings.first().toStdString();
        EXPECT_EQ(app->Presentations()->Count(), 0);
    }
}

TEST_F(WindowFiles, SaveAsPptxOfAMacroDeckAsksAndThenLeavesTheMacrosOut)
{
    const QString deck = dir.file(QStringLiteral("macros.pptm"));
    {
        auto maker = pptx::ApplicationImpl::Create();
        auto pres = maker->Presentations()->Add(false);
        pres->Slides()->Add(1, host::ppLayoutBlank);
        pres->SaveAs(dir.file(QStringLiteral("plain.pptx")));
        auto pkg = pptx::Package::Load(testsupport::ReadFile(dir.file(QStringLiteral("plain.pptx"))), deck);
        pkg->Write(QStringLiteral("ppt/vbaProject.bin"), QByteArray("project"), QStringLiteral("application/vnd.ms-office.vbaProject"));
        pkg->AddRel(QStringLiteral("ppt/presentation.xml"), QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/vbaProject"),
                    QStringLiteral("vbaProject.bin"));
        pkg->SetContentType(QStringLiteral("ppt/presentation.xml"),
                            QStringLiteral("application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"));
        testsupport::WriteFile(deck, pkg->Save());
    }
    auto w = Open();
    OpenByKeys(*w, deck);
    ASSERT_EQ(app->Presentations()->Count(), 1) << warnings.join(u'\n').toStdString();

    QStringList asked;
    bool answer = false;
    w->askDropMacros = [&](const QString& name, const QString& file) {
        asked << name + u'>' + file;
        return answer;
    };
    // Saved as .pptm the macros stay, and nothing is asked.
    const QString kept = dir.file(QStringLiteral("again.pptm"));
    SaveAsByMenu(*w, kept);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(pptx::Package::Load(testsupport::ReadFile(kept), kept)->Has(QStringLiteral("ppt/vbaProject.bin")));

    const QString target = dir.file(QStringLiteral("plain-copy.pptx"));
    SaveAsByMenu(*w, target);
    EXPECT_EQ(asked, QStringList{QStringLiteral("again.pptm>plain-copy.pptx")});
    EXPECT_FALSE(QFile::exists(target));

    answer = true;
    SaveAsByMenu(*w, target);
    EXPECT_EQ(asked.size(), 2);
    ASSERT_TRUE(QFile::exists(target));
    const auto saved = pptx::Package::Load(testsupport::ReadFile(target), target);
    EXPECT_FALSE(saved->Has(QStringLiteral("ppt/vbaProject.bin")));
    EXPECT_EQ(saved->ContentType(QStringLiteral("ppt/presentation.xml")),
              QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
