// Opening and saving through the window as a user does: a file that is no deck is named with the
// same sentence grenlow prints, Save As writes the kind of file its name asks for, and a save that
// fails says why once, whichever way the save was asked for.
#include "platform/pptx/PptxTestSupport.h"
#include "platform/window/MainWindow.h"
#include "WindowTestSupport.h"

#include "platform/pptx/Package.h"
#include "platform/vb/VbError.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <optional>
#include <sys/fsuid.h>
#include <unistd.h>

using hostwindow::MainWindow;

namespace {

// Opens a MainWindow on the fixture's own application and collects every warning the window gives
// through its warn hook.
class WindowFiles : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a fresh temporary folder, so any configuration the window keeps is
    // this test's alone.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    std::unique_ptr<MainWindow> Open()
    {
        auto w = std::make_unique<MainWindow>(app);
        // Warnings are gathered in `warnings`, so tests can check how many messages a user would
        // see and what they say.
        w->warn = [this](const QString& text) { warnings << text; };
        w->show();
        // The window must be exposed before the keys and clicks sent to it reach its shortcuts and
        // menus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // File > Open... by its shortcut, the dialog answered with `file`.
    void OpenByKeys(MainWindow& w, const QString& file)
    {
        // The file dialog is replaced by a lambda that captures `file` by value, so the lambda
        // stays valid after this call returns.
        w.askOpenFile = [file] { return file; };
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        // DoEvents lets the work started by the shortcut run before the test checks the result.
        app->DoEvents();
    }
    // File > Save As... clicked in the menu bar and its menu, the dialog answered with `file`.
    void SaveAsByMenu(MainWindow& w, const QString& file)
    {
        w.askSaveFile = [file](const QString&) { return file; };
        QMenu* menu = w.findChild<QMenu*>(QStringLiteral("FileMenu"));
        ASSERT_TRUE(menu);
        QMenuBar* bar = w.menuBar();
        // Clicks the File menu's title in the bar, then waits for the popup so that its action
        // geometry is known.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* saveAs = nullptr;
        // Finds the action by its object name; if several match, the last one wins, and if none
        // matches the test fails.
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
            // Opens the file through a separate application with no window; the description of the
            // VbError it throws is the expected sentence, and an empty string means the open
            // succeeded.
            pptx::ApplicationImpl::Create()->Presentations()->Open(file, true, false, false);
        } catch (const vb::VbError& e) {
            return e.Description();
        }
        return QString();
    }

    testsupport::TempDir config;
    testsupport::TempDir dir;
    // Shared with every window that Open creates, so tests can inspect its open presentations.
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    QStringList warnings;
};

TEST_F(WindowFiles, AFileThatIsNoDeckIsNamedWithTheSentenceGrenlowPrints)
{
    // An empty file that has a deck's extension.
    testsupport::WriteFile(dir.file(QStringLiteral("empty.pptx")), QByteArray());
    // Raw bytes that make talk.odp look like an OpenDocument presentation, with no real content
    // after them.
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
        // The window's warning is the same text the host gives, with the file named exactly once
        // and the words that state the cause.
        EXPECT_EQ(warnings.first(), HostSentence(file));
        EXPECT_TRUE(warnings.first().contains(QLatin1String(words))) << warnings.first().toStdString();
        EXPECT_EQ(warnings.first().count(file), 1) << warnings.first().toStdString();
        // A failed open leaves no presentation behind.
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
        pptxtest::AddMacros(*pkg);
        testsupport::WriteFile(deck, pkg->Save());
    }
    auto w = Open();
    OpenByKeys(*w, deck);
    ASSERT_EQ(app->Presentations()->Count(), 1) << warnings.join(u'\n').toStdString();

    QStringList asked;
    bool answer = false;
    // askDropMacros receives the deck's current name and the target file name; its answer decides
    // whether the save goes ahead without the macros.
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
    // The question names the deck by the name it took from the last save, again.pptm, together
    // with the target; answering no writes nothing.
    EXPECT_EQ(asked, QStringList{QStringLiteral("again.pptm>plain-copy.pptx")});
    EXPECT_FALSE(QFile::exists(target));

    answer = true;
    SaveAsByMenu(*w, target);
    EXPECT_EQ(asked.size(), 2);
    ASSERT_TRUE(QFile::exists(target));
    const auto saved = pptx::Package::Load(testsupport::ReadFile(target), target);
    // Saved as .pptx, the deck drops its macro project, and the main part takes the plain
    // presentation content type.
    EXPECT_FALSE(saved->Has(QStringLiteral("ppt/vbaProject.bin")));
    EXPECT_EQ(saved->ContentType(QStringLiteral("ppt/presentation.xml")),
              QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"));
    // Neither the question nor the saves produce a warning.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// Every way the window saves, into a place where no file can be written: one message, naming the file
// and the cause once, and the deck stays open with its changes.
enum class Route { Save, SaveAs, OfflineCopy, CloseWithChanges };
// Where the target is spoilt: a folder without write rights, a directory standing at the file's
// path, or a folder that was removed.
enum class Place { ReadOnlyFolder, Directory, MissingFolder };
// One case: its test name, how the save is asked for, where it is written, and a piece of the
// expected reason.
struct FailedSave {
    const char* name;
    Route route;
    Place place;
    const char* cause;
};
// Lets googletest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const FailedSave& c, std::ostream* os) { *os << c.name; }

class FailedSaves : public WindowFiles, public ::testing::WithParamInterface<FailedSave> {
protected:
    void SetUp() override
    {
        WindowFiles::SetUp();
        // Off-line copies are made in this test's own temporary folder.
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
        // Qt's temporary path on Unix follows TMPDIR, so the off-line copy lands under the test's
        // own directory; the old value is kept so TearDown can restore it.
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        // Gives the locked folder its rights back so the temporary directory can be removed; this
        // runs even when the test never made that folder.
        QFile::setPermissions(dir.file(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // An old value that was empty is treated as unset.
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
        WindowFiles::TearDown();
    }
    // Makes `path` a place where no file can be written, as the case says.
    void Spoil(const QString& path)
    {
        const QFileInfo info(path);
        switch (GetParam().place) {
        case Place::ReadOnlyFolder:
            ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
            // Read and search rights only, for owner and others: the folder can be listed, but no
            // file can be created in it.
            ASSERT_TRUE(QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                                       QFile::ExeOther));
            break;
        case Place::Directory:
            // The file is removed and a directory with the same path is made in its place.
            QFile::remove(path);
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Place::MissingFolder:
            // Removes the whole folder the target would go into, together with anything already in
            // it, such as the deck itself when the target is the deck.
            ASSERT_TRUE(QDir(info.absolutePath()).removeRecursively());
            break;
        }
    }
    QByteArray oldTemp;
};

// Root writes into any folder: while it lives, files are reached with the rights of an ordinary user
// (for this thread only), so that a read-only folder stops root's saves as it stops anyone's.
class OrdinaryUser {
public:
    OrdinaryUser()
    {
        // Only root is switched; setfsuid returns the previous file-system id, which is kept to
        // put back. Other users already meet the folder's rights.
        if (::geteuid() == 0)
            old_ = ::setfsuid(65534);
    }
    ~OrdinaryUser()
    {
        // old_ stays -1 when nothing was switched, so the destructor then changes nothing.
        if (old_ >= 0)
            ::setfsuid(uid_t(old_));
    }

private:
    int old_ = -1;
};

TEST_P(FailedSaves, SayWhyOnceAndKeepTheDeckOpen)
{
    const FailedSave& c = GetParam();
    // The folders on the way stay open to an ordinary user; only the spoilt place refuses.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther);
    // Save and Close with changes write back to the deck's own path, so the deck is placed inside
    // the folder that will be spoilt; Save As and the off-line copy write a new file there
    // instead.
    const bool ownPlace = c.route == Route::Save || c.route == Route::CloseWithChanges;
    const QString deck = dir.file(ownPlace ? QStringLiteral("locked/Sales.pptx") : QStringLiteral("Sales.pptx"));
    {
        auto maker = pptx::ApplicationImpl::Create();
        auto pres = maker->Presentations()->Add(false);
        pres->Slides()->Add(1, host::ppLayoutBlank);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(deck).absolutePath()));
        // The deck is made by a separate application and only then opened through the window, as a
        // user would open it.
        pres->SaveAs(deck);
    }
    // Any user may write the deck file itself, so under the ordinary user only the folder's rights
    // can stop the save.
    QFile::setPermissions(deck, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    auto w = Open();
    OpenByKeys(*w, deck);
    ASSERT_EQ(app->Presentations()->Count(), 1) << warnings.join(u'\n').toStdString();
    if (c.route == Route::OfflineCopy) {
        // What the off-line command leaves: a copy in the temporary folder, open and unsaved.
        const QString copy = QDir(QDir::tempPath()).filePath(QStringLiteral("TMP1abc.pptx"));
        app->ActivePresentation()->SaveCopyAs(copy, host::ppSaveAsDefault, host::msoTriStateMixed);
        app->Presentations()->Open(copy, false, false, true);
        app->DoEvents();
    }
    const auto pres = app->ActivePresentation();
    // Adding a textbox leaves the deck unsaved, so every route has changes to lose.
    pres->Slides()->Item(1)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 100, 20);
    ASSERT_FALSE(pres->Saved());

    const QString target = ownPlace ? deck : dir.file(QStringLiteral("locked/Sales copy.pptx"));
    // Spoilt before the old contents are read: for the directory place the deck file is gone, so
    // `before` stays empty.
    Spoil(target);
    int asked = 0;
    w->askSaveFile = [&](const QString&) {
        ++asked;
        return target;
    };
    // The question about unsaved changes is answered Yes, so closing turns into a save.
    w->askSaveChanges = [](const QString&) { return int(QMessageBox::Yes); };
    const QByteArray before = QFileInfo(target).isFile() ? testsupport::ReadFile(target) : QByteArray();
    warnings.clear();
    {
        // The file-system user is switched only for the read-only folder and only around the key
        // press, so setup and the checks run as the real user.
        std::optional<OrdinaryUser> user;
        if (c.place == Place::ReadOnlyFolder)
            user.emplace();
        switch (c.route) {
        case Route::Save:
        case Route::OfflineCopy:
            QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Route::SaveAs:
            QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Route::CloseWithChanges:
            QTest::keyClick(w.get(), Qt::Key_W, Qt::ControlModifier);
            break;
        }
        app->DoEvents();
    }
    // Refresh is called so the title matches the deck's state before it is checked.
    w->Refresh();
    // Only Save As and the off-line copy need a file name from the dialog.
    EXPECT_EQ(asked, ownPlace ? 0 : 1);
    ASSERT_EQ(warnings.size(), 1);
    const QString text = warnings.first();
    // "Cannot save" and the target path must each appear exactly once in the message, so a text
    // that repeats either one fails here.
    EXPECT_EQ(text.count(QStringLiteral("Cannot save"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_EQ(text.count(QDir::toNativeSeparators(target)), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(c.cause))) << text.toStdString();
    // Nothing was lost: the deck is still open, with its changes, under its own name.
    ASSERT_EQ(app->ActivePresentation(), pres);
    EXPECT_FALSE(pres->Saved());
    EXPECT_TRUE(w->windowTitle().contains(u'*')) << w->windowTitle().toStdString();
    // A target that existed keeps its old bytes, and a place that had no file still has none.
    if (before.isEmpty())
        EXPECT_FALSE(QFileInfo(target).isFile());
    else
        EXPECT_EQ(testsupport::ReadFile(target), before);
}

// Every route is paired with every place, twelve cases, each test named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Saves, FailedSaves,
    ::testing::Values(FailedSave{"SaveInAReadOnlyFolder", Route::Save, Place::ReadOnlyFolder, "Permission denied"},
                      FailedSave{"SaveOverADirectory", Route::Save, Place::Directory, "not a plain file"},
                      FailedSave{"SaveInAFolderThatIsGone", Route::Save, Place::MissingFolder, "No such file"},
                      FailedSave{"SaveAsInAReadOnlyFolder", Route::SaveAs, Place::ReadOnlyFolder, "Permission denied"},
                      FailedSave{"SaveAsOverADirectory", Route::SaveAs, Place::Directory, "not a plain file"},
                      FailedSave{"SaveAsInAMissingFolder", Route::SaveAs, Place::MissingFolder, "No such file"},
                      FailedSave{"OfflineCopyInAReadOnlyFolder", Route::OfflineCopy, Place::ReadOnlyFolder, "Permission denied"},
                      FailedSave{"OfflineCopyOverADirectory", Route::OfflineCopy, Place::Directory, "not a plain file"},
                      FailedSave{"OfflineCopyInAMissingFolder", Route::OfflineCopy, Place::MissingFolder, "No such file"},
                      FailedSave{"CloseWithChangesInAReadOnlyFolder", Route::CloseWithChanges, Place::ReadOnlyFolder,
                                 "Permission denied"},
                      FailedSave{"CloseWithChangesOverADirectory", Route::CloseWithChanges, Place::Directory, "not a plain file"},
                      FailedSave{"CloseWithChangesInAFolderThatIsGone", Route::CloseWithChanges, Place::MissingFolder,
                                 "No such file"}),
    [](const ::testing::TestParamInfo<FailedSave>& info) { return std::string(info.param.name); });

} // namespace
