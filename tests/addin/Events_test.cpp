// The host's application events as the add-in handles them.
#include "AddinFixture.h"

#include <QCoreApplication>

#include "platform/shell/Shell.h"

namespace addintest {
namespace {

TEST_F(AddinTest, OpenedPresentationIsTrackedFilledAndCountsAsUnchanged)
{
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->ActivePresentation(), pres);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Plain")), QStringLiteral("plain"));
    EXPECT_TRUE(pres->Saved());
}

TEST_F(AddinTest, NewPresentationAsTheOnlyOneDropsEveryOldEntry)
{
    ConnectAddin();
    auto a = Open(MakeDeck(QStringLiteral("a.pptx")));
    // A second entry for the same presentation outlives its close (only the first match goes).
    Addin()->gppApp_PresentationOpen(a);
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 2u);
    a->Close();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);

    auto fresh = app->Presentations()->Add();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->ActivePresentation(), fresh);

    // With another presentation open the entries stay.
    app->Presentations()->Add();
    EXPECT_EQ(Addin()->TrackedPresentations().size(), 2u);
}

TEST_F(AddinTest, PresentationsOfAnOfflineCopyAreNotTrackedWhenNew)
{
    ConnectAddin();
    CreatingOfflineCopy = true;
    app->Presentations()->Add();
    CreatingOfflineCopy = false;
    EXPECT_TRUE(Addin()->TrackedPresentations().empty());
}

TEST_F(AddinTest, SaveWritesBlanksToTheFileAndRefillsTheShapes)
{
    ConnectAddin();
    const QString path = MakeDeck(QStringLiteral("a.pptx"));
    auto pres = Open(path);
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayIndex")).Click());
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayValue")).Click());
    pres->SetSaved(false);
    pres->Save();

    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
    EXPECT_TRUE(pres->Saved());

    auto reader = pptx::ApplicationImpl::Create();
    auto saved = reader->Presentations()->Open(path);
    EXPECT_EQ(Text(saved, 1, QStringLiteral("Field")), QStringLiteral(" "));
    EXPECT_EQ(Text(saved, 1, QStringLiteral("Plain")), QStringLiteral("plain"));
    EXPECT_EQ(saved->Tags()->Item(tagkey::DisplayType), QStringLiteral("1"));
}

TEST_F(AddinTest, APlainDeckSavesTheSameWithOrWithoutTheAddin)
{
    // A deck that never used the add-in: no version tag, no link tags.
    auto builder = pptx::ApplicationImpl::Create();
    auto plain = builder->Presentations()->Add();
    plain->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40)
        ->TextFrame()->TextRange()->SetText(QStringLiteral("mine"));
    const QString with = dir.file(QStringLiteral("with.pptx")), without = dir.file(QStringLiteral("without.pptx"));
    plain->SaveAs(with);
    plain->SaveCopyAs(without);
    plain->Close();

    auto other = pptx::ApplicationImpl::Create()->Presentations()->Open(without);
    other->SetSaved(false);
    other->Save();

    ConnectAddin();
    auto pres = Open(with);
    pres->SetSaved(false);
    pres->Save();
    EXPECT_EQ(pres->Tags()->Count(), 0);
    EXPECT_EQ(testsupport::ReadFile(with), testsupport::ReadFile(without));
}

TEST_F(AddinTest, SaveRunsTheHandlerOnceEvenWhenCalledFromOutsideTheHostsSave)
{
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    Addin()->gppApp_PresentationSave(pres);
    EXPECT_EQ(TraceLines().filter(QStringLiteral("gppApp_PresentationSave:")).size(), 1);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
}

struct SaveCase {
    const char* name;
    bool versionTag;
    bool offlineCopy;
    bool markingSaved;
    const char* fileText;       // what the saved file holds in the linked text
    const char* displayTypeTag; // the display-type tag in the file
};

class SaveRules : public AddinTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveRules, WhatTheFileHolds)
{
    const SaveCase& c = GetParam();
    ConnectAddin();
    const QString path = MakeDeck(QStringLiteral("a.pptx"), c.versionTag);
    auto pres = Open(path);
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayColumn")).Click());
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayValue")).Click());
    CreatingOfflineCopy = c.offlineCopy;
    MarkingSaved = c.markingSaved;
    pres->SetSaved(false);
    pres->Save();
    CreatingOfflineCopy = false;
    MarkingSaved = false;

    auto saved = pptx::ApplicationImpl::Create()->Presentations()->Open(path);
    EXPECT_EQ(Text(saved, 1, QStringLiteral("Field")), QString::fromUtf8(c.fileText));
    EXPECT_EQ(saved->Tags()->Item(tagkey::DisplayType), QString::fromUtf8(c.displayTypeTag));
}

const SaveCase SaveCases[] = {
    {"OfTheSystem", true, false, false, " ", "1"},
    {"WithoutVersionTag", false, false, false, "Apple", ""}, // a deck not of the add-in stays unmarked
    {"DuringAnOfflineCopy", true, true, false, "Apple", ""},
    {"WhileTheRuntimeMarksSaved", true, false, true, "Apple", ""},
};
INSTANTIATE_TEST_SUITE_P(Save, SaveRules, ::testing::ValuesIn(SaveCases), [](const auto& i) { return std::string(i.param.name); });

TEST_F(AddinTest, FailingSaveReachesTheCallerAndLeavesTheShapesBlanked)
{
    ConnectAddin();
    const QString folder = dir.file(QStringLiteral("gone"));
    QDir().mkpath(folder);
    auto pres = Open(MakeDeck(QStringLiteral("gone/a.pptx")));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    pres->SetSaved(false);
    EXPECT_THROW(pres->Save(), vb::VbError);
    // The steps after the failing save do not run: the values return with the next fill.
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral(" "));
    EXPECT_FALSE(pres->Saved());
}

TEST_F(AddinTest, OpenFailureIsKeptAndRaisedAgain)
{
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    pres->Close();
    try {
        Addin()->gppApp_PresentationOpen(pres);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(vb::LastErrorNumber, e.Number());
        EXPECT_EQ(vb::LastErrorDescription, e.Description());
    }
    EXPECT_TRUE(Addin()->TrackedPresentations().empty());
}

TEST_F(AddinTest, CloseRemovesOnlyTheFirstMatchingEntry)
{
    ConnectAddin();
    auto a = Open(MakeDeck(QStringLiteral("a.pptx")));
    auto b = Open(MakeDeck(QStringLiteral("b.pptx")));
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 2u);
    a->Close();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->ActivePresentation(), b);
}

struct PrintCase {
    const char* name;
    BuildProfile (*build)();
    const char* hostVersion;
    int alerts;
};
class Print : public AddinTest, public ::testing::WithParamInterface<PrintCase> {};
TEST_P(Print, AlertLevelFromPowerPoint2002On)
{
    SetCurrentBuild(GetParam().build());
    StartHost(QLatin1String(GetParam().hostVersion));
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    app->SetDisplayAlerts(host::ppAlertsNone);
    app->PrintOut(pres);
    EXPECT_EQ(app->DisplayAlerts(), GetParam().alerts);
}
const PrintCase PrintCases[] = {{"Build2003", Build2003, "11.0", host::ppAlertsAll},
                                {"Build2002", Build2002, "10.0", host::ppAlertsAll},
                                {"Build2000", Build2000, "9.0", host::ppAlertsNone}};
INSTANTIATE_TEST_SUITE_P(Builds, Print, ::testing::ValuesIn(PrintCases), [](const auto& i) { return std::string(i.param.name); });

// --- Slide shows --------------------------------------------------------------------------------

class Show : public AddinTest {
protected:
    std::shared_ptr<host::Presentation> OpenShowDeck(bool versionTag = true)
    {
        ConnectAddin();
        return Open(MakeDeck(QStringLiteral("show.pptx"), versionTag, true, 3, true));
    }
    static bool HiddenSlide(const std::shared_ptr<host::Presentation>& p, int i)
    {
        return p->Slides()->Item(i)->SlideShowTransition()->Hidden();
    }
};

TEST_F(Show, RuntimeRunsTheShowAndTheDeckIsRestoredAfterIt)
{
    auto pres = OpenShowDeck();
    for (const bool savedBefore : {true, false}) {
        SCOPED_TRACE(savedBefore);
        calls.clear();
        pres->SetSaved(savedBefore);
        auto window = pres->SlideShowSettings()->Run();
        EXPECT_TRUE(InSlideShow);
        ASSERT_TRUE(Addin()->SlideShowRuntime());
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], QStringLiteral("ActivePresentation+meter"));
        EXPECT_EQ(calls[1], QStringLiteral("StartTimers"));

        // The runtime hides a slide without data and changes the deck.
        pres->Slides()->Item(3)->SlideShowTransition()->SetHidden(true);
        pres->SetSaved(false);
        window->View()->Exit();

        EXPECT_FALSE(InSlideShow);
        EXPECT_FALSE(Addin()->SlideShowRuntime());
        // Released late, once the event that ended the show has been handled.
        EXPECT_NE(calls.back(), QStringLiteral("released"));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls.back(), QStringLiteral("released"));
        EXPECT_NE(std::find(calls.begin(), calls.end(), QStringLiteral("UnSetLinkedObjects")), calls.end());
        EXPECT_FALSE(HiddenSlide(pres, 3));
        EXPECT_TRUE(HiddenSlide(pres, 2)) << "the author hid it";
        EXPECT_EQ(pres->Saved(), savedBefore);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Show, ProgressMeterSettingAndKioskPointer)
{
    Setting(QStringLiteral("HideProgressMeterOpen"), QStringLiteral("1"));
    auto pres = OpenShowDeck();
    pres->SlideShowSettings()->SetShowType(host::ppShowTypeKiosk);
    auto window = pres->SlideShowSettings()->Run();
    EXPECT_EQ(calls.front(), QStringLiteral("ActivePresentation"));
    EXPECT_EQ(window->View()->PointerType(), host::ppSlideShowPointerAlwaysHidden);
    window->View()->Exit();
}

TEST_F(Show, PresentationOutsideTheSystemGetsNoRuntimeAndIsLeftAlone)
{
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    auto pres = OpenShowDeck(false);
    auto window = pres->SlideShowSettings()->Run();
    EXPECT_TRUE(InSlideShow);
    EXPECT_FALSE(Addin()->SlideShowRuntime());
    EXPECT_TRUE(calls.empty());
    pres->Slides()->Item(3)->SlideShowTransition()->SetHidden(true);
    window->View()->Exit();
    EXPECT_FALSE(InSlideShow);
    EXPECT_TRUE(HiddenSlide(pres, 3));
    EXPECT_TRUE(TraceLines().contains(QStringLiteral("Variable PresentationGrenlowEnabled:0")));
}

TEST_F(Show, RuntimeFailuresGoToTheErrorLogAndTheQuestionFollowsTheShow)
{
    runtimeFailsStart = true;
    runtimeFailsNext = true;
    auto pres = OpenShowDeck();
    shell::ScriptedShell shellOpen;
    auto window = pres->SlideShowSettings()->Run();
    EXPECT_TRUE(Addin()->SlideShowRuntime()) << "kept until the show ends";
    window->View()->Next();
    EXPECT_EQ(boxes.Count(), 0);
    boxes.Answer(shell::vbYes);
    window->View()->Exit();

    const QString log = QString::fromUtf8(testsupport::ReadFile(ErrorLogPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("Error while starting timer functions. (%1-clsRuntime)").arg(vb::OwnError(25))));
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid procedure call (5-FrmRuntimeTimer)")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("There were errors encountered during the presentation. Do you want to open the log file?"));
    EXPECT_EQ(boxes.Last().style, shell::vbYesNo | shell::vbExclamation);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Kelbrin Grenlow 2003"));
    EXPECT_EQ(shellOpen.Opened().size(), 1);
}

TEST_F(Show, NoQuestionWhenTheSettingHidesIt)
{
    Setting(QStringLiteral("HideMsgBoxErrorsDuringPresentation"), QStringLiteral("1"));
    runtimeFailsStart = true;
    auto pres = OpenShowDeck();
    auto window = pres->SlideShowSettings()->Run();
    window->View()->Exit();
    EXPECT_TRUE(ErrorsOccurred);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
} // namespace addintest
