// The host's application events as the add-in handles them.
#include "AddinFixture.h"
#include "platform/pptx/Model.h"
#include "runtime/FrmRuntimeTimer.h"
#include "runtime/clsRuntime.h"

#include <QCoreApplication>
#include <QImage>
#include <map>

#include "platform/shell/Shell.h"
#include "support/DeckSupport.h"
#include "support/ZipEdit.h"

namespace addintest {
namespace {

// Opening a deck after connection gives exactly one tracked entry, and it points at that deck. The
// linked shape "Field" is filled with the first data value while "Plain" keeps its own text. The
// fill does not leave the deck marked as changed.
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
    // Closing removes just one of the two entries, so one entry for the closed deck is left
    // behind.
    a->Close();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);

    // A new presentation that is the only one open clears every entry, the stale one included, so
    // the count stays at one and that entry is the new deck.
    auto fresh = app->Presentations()->Add();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->ActivePresentation(), fresh);

    // With another presentation open the entries stay.
    app->Presentations()->Add();
    // The second Add keeps the existing entry and tracks the new deck beside it.
    EXPECT_EQ(Addin()->TrackedPresentations().size(), 2u);
}

TEST_F(AddinTest, PresentationsOfAnOfflineCopyAreNotTrackedWhenNew)
{
    ConnectAddin();
    // The offline-copy flag is set only around Add and cleared at once, so it reaches nothing
    // after this step.
    Session().CreatingOfflineCopy = true;
    app->Presentations()->Add();
    Session().CreatingOfflineCopy = false;
    EXPECT_TRUE(Addin()->TrackedPresentations().empty());
}

TEST_F(AddinTest, SaveWritesBlanksToTheFileAndRefillsTheShapes)
{
    ConnectAddin();
    const QString path = MakeDeck(QStringLiteral("a.pptx"));
    auto pres = Open(path);
    // The two clicks pick the display mode before the save; the file is expected to carry the
    // DisplayType tag "1" as a result.
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayIndex")).Click());
    ASSERT_TRUE(Ctl(QStringLiteral("cbrDisplayValue")).Click());
    // The deck is marked as changed so that Save goes through the add-in's save handling.
    pres->SetSaved(false);
    pres->Save();

    // After the save, the open deck shows its value again and still counts as saved.
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
    EXPECT_TRUE(pres->Saved());

    // A separate host application reads the file from disk, independent of the open deck: the
    // linked text was written as a single space, the plain text is untouched, and the tag records
    // the display type.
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
    // The deck is built and saved by a host with no add-in attached.
    auto plain = builder->Presentations()->Add();
    plain->Slides()->Add(1, host::ppLayoutBlank)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40)
        ->TextFrame()->TextRange()->SetText(QStringLiteral("mine"));
    const QString with = dir.file(QStringLiteral("with.pptx")), without = dir.file(QStringLiteral("without.pptx"));
    // One file is written with SaveAs and one with SaveCopyAs, so that both start from the same
    // content.
    plain->SaveAs(with);
    plain->SaveCopyAs(without);
    plain->Close();

    // A fresh host without the add-in gives the second file its own changed-and-saved round, so
    // both files pass through a host save.
    auto other = pptx::ApplicationImpl::Create()->Presentations()->Open(without);
    other->SetSaved(false);
    other->Save();

    ConnectAddin();
    auto pres = Open(with);
    pres->SetSaved(false);
    pres->Save();
    // The add-in writes no tags to a deck that carries no version tag.
    EXPECT_EQ(pres->Tags()->Count(), 0);
    // Byte for byte but for the entries' time stamps (a save stamps the parts it writes).
    EXPECT_EQ(testsupport::WithoutZipTimes(testsupport::ReadFile(with)), testsupport::WithoutZipTimes(testsupport::ReadFile(without)));
}

TEST_F(AddinTest, SaveRunsTheHandlerOnceEvenWhenCalledFromOutsideTheHostsSave)
{
    // Debug "1" turns the trace on, so the handler's calls can be counted.
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    // The save handler is called directly, with no host Save around it.
    Addin()->gppApp_PresentationSave(pres);
    // A single trace line shows the direct call did not set off a second run of the handler.
    EXPECT_EQ(TraceLines().filter(QStringLiteral("gppApp_PresentationSave:")).size(), 1);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
}

// One row of the save table: whether the deck carries the version tag, the two session flags held
// during Save, and what the file must contain afterwards.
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
    // The session flags are set only around Save and reset right after, so the read-back and later
    // tests see them cleared.
    Session().CreatingOfflineCopy = c.offlineCopy;
    Session().MarkingSaved = c.markingSaved;
    pres->SetSaved(false);
    pres->Save();
    Session().CreatingOfflineCopy = false;
    Session().MarkingSaved = false;

    // The file is read back through a fresh host, not through the open deck.
    auto saved = pptx::ApplicationImpl::Create()->Presentations()->Open(path);
    EXPECT_EQ(Text(saved, 1, QStringLiteral("Field")), QString::fromUtf8(c.fileText));
    EXPECT_EQ(saved->Tags()->Item(tagkey::DisplayType), QString::fromUtf8(c.displayTypeTag));
}

// Only the first row, with the version tag and neither flag set, writes blanks and the tag "1".
// Every other row leaves "Apple" in the file and no DisplayType tag.
const SaveCase SaveCases[] = {
    {"OfTheSystem", true, false, false, " ", "1"},
    {"WithoutVersionTag", false, false, false, "Apple", ""}, // a deck not of the add-in stays unmarked
    {"DuringAnOfflineCopy", true, true, false, "Apple", ""},
    {"WhileTheRuntimeMarksSaved", true, false, true, "Apple", ""},
};
// Each row's name becomes the test's name suffix, for example
// Save/SaveRules.WhatTheFileHolds/OfTheSystem.
INSTANTIATE_TEST_SUITE_P(Save, SaveRules, ::testing::ValuesIn(SaveCases), [](const auto& i) { return std::string(i.param.name); });

// Every part of the open deck as it would be written (charts flushed first).
std::map<QString, QByteArray> Parts(const std::shared_ptr<host::Presentation>& pres, const QString& scratch)
{
    // Writing a scratch copy first makes the in-memory package hold what a save would write.
    pres->SaveCopyAs(scratch);
    // The cast reaches the model's package; the open deck has to be a pptx model presentation.
    auto impl = std::dynamic_pointer_cast<pptx::PresentationImpl>(pres);
    std::map<QString, QByteArray> parts;
    // A std::map keyed by part name makes the comparison independent of part order, and equality
    // checks every name and every byte.
    for (const QString& name : impl->Pkg().PartNames())
        parts[name] = impl->Pkg().Read(name);
    return parts;
}

std::map<QString, QByteArray> FileParts(const QString& path)
{
    // The package is loaded from the file on disk, so a saved file can be compared part by part
    // with another.
    auto pkg = pptx::Package::Load(testsupport::ReadFile(path), path);
    std::map<QString, QByteArray> parts;
    for (const QString& name : pkg->PartNames())
        parts[name] = pkg->Read(name);
    return parts;
}

TEST_F(AddinTest, SaveWritesWhatThePreparationAsksAndTheDeckKeepsShowingItsValues)
{
    ConnectAddin();
    // Each pass, first Save and then SaveAs to a new file, builds its deck afresh through
    // MakeDeck.
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "SaveAs" : "Save");
        const QString path = MakeDeck(QStringLiteral("a.pptx"));
        {
            // Beside the text field: a second one, a graph and a linked picture of a missing
            // connection (the fill leaves it alone, the preparation hides it).
            auto builder = pptx::ApplicationImpl::Create();
            auto deck = builder->Presentations()->Open(path);
            auto shapes = deck->Slides()->Item(1)->Shapes();
            // A second linked text field, which must show "2.5" once the add-in fills it.
            auto price = shapes->AddTextbox(host::msoTextOrientationHorizontal, 10, 110, 200, 40);
            price->SetName(QStringLiteral("Price"));
            testsupport::SetTags(*price->Tags(), testsupport::TextField(QStringLiteral("001"), QStringLiteral("Price"),
                                                                        QStringLiteral("2")));
            // An embedded graph tagged as linked, which the saved file must show hidden.
            testsupport::SetTags(*shapes->AddOLEObject(10, 160, 200, 150, QStringLiteral("MSGraph.Chart"))->Tags(),
                                 testsupport::Graph(QStringLiteral("001")));
            // A 4-by-4 red PNG is written to disk so that it can be inserted as a linked picture.
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(dir.file(QStringLiteral("a.png")), "PNG"));
            auto picture = shapes->AddPicture(dir.file(QStringLiteral("a.png")), true, false, 10, 320, 40, 40);
            picture->SetName(QStringLiteral("Picture"));
            testsupport::SetTags(*picture->Tags(), {{tagkey::ColumnType, QStringLiteral("3")},
                                                    {tagkey::ColumnTag, QStringLiteral("002")}});
            deck->Save();
            deck->Close();
        }
        auto pres = Open(path);
        // This confirms the fill reached the new field before the deck is snapshotted.
        ASSERT_EQ(Text(pres, 1, QStringLiteral("Price")), QStringLiteral("2.5"));
        // The display type is set before the snapshot, so both the snapshot and the later state
        // include whatever it writes.
        Addin()->TrackedPresentations().back()->SetDisplayType();
        // This is the snapshot of every part of the open deck, taken before saving.
        const auto before = Parts(pres, dir.file(QStringLiteral("scratch.pptx")));
        pres->SetSaved(false);
        const QString target = saveAs ? dir.file(QStringLiteral("b.pptx")) : path;
        // SaveAs points the file at a new path, and the same rules must hold as for Save.
        if (saveAs)
            pres->SaveAs(target);
        else
            pres->Save();

        // The open deck: every part as before, values and visibility included.
        EXPECT_TRUE(pres->Saved());
        EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
        EXPECT_TRUE(ShapeNamed(pres, 1, QStringLiteral("Picture"))->Visible());
        // Whatever the preparation changed for writing has been taken back, down to the last byte
        // of every part.
        EXPECT_TRUE(Parts(pres, dir.file(QStringLiteral("scratch.pptx"))) == before);

        // The file: blanks, hidden picture and graph, tags as they were.
        auto saved = pptx::ApplicationImpl::Create()->Presentations()->Open(target);
        EXPECT_EQ(Text(saved, 1, QStringLiteral("Field")), QStringLiteral(" "));
        EXPECT_EQ(Text(saved, 1, QStringLiteral("Price")), QStringLiteral(" "));
        EXPECT_EQ(Text(saved, 1, QStringLiteral("Plain")), QStringLiteral("plain"));
        EXPECT_FALSE(ShapeNamed(saved, 1, QStringLiteral("Picture"))->Visible());
        // The graph was added without a name, so it is reached by index; this relies on the shape
        // order of the deck MakeDeck builds.
        EXPECT_FALSE(saved->Slides()->Item(1)->Shapes()->Item(4)->Visible());
        // The link tags are written unchanged even though the text was blanked.
        EXPECT_EQ(ShapeNamed(saved, 1, QStringLiteral("Field"))->Tags()->Item(tagkey::ColumnName),
                  QStringLiteral("Name"));

        // The same as a deck prepared and written without taking anything back.
        Addin()->TrackedPresentations().back()->PrepareSave();
        pres->SaveCopyAs(dir.file(QStringLiteral("reference.pptx")));
        EXPECT_TRUE(FileParts(target) == FileParts(dir.file(QStringLiteral("reference.pptx"))));
        // The deck is closed so that the next pass opens its file again.
        pres->Close();
    }
}

TEST_F(AddinTest, FailingSaveReachesTheCallerAndLeavesTheDeckAndTheFileAsTheyWere)
{
    ConnectAddin();
    const QString path = MakeDeck(QStringLiteral("a.pptx"));
    // The file's bytes are read before opening, to prove later that the failed save did not touch
    // them.
    const QByteArray bytes = testsupport::ReadFile(path);
    auto pres = Open(path);
    pres->SetSaved(false);
    {
        // The size limit holds only inside this block; 64 bytes is too small for the deck, so the
        // write fails and Save throws.
        testsupport::FileSizeLimit full(64);
        EXPECT_THROW(pres->Save(), vb::VbError);
    }
    // After the failure the open deck shows its value again and still counts as changed.
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
    EXPECT_FALSE(pres->Saved());
    EXPECT_EQ(testsupport::ReadFile(path), bytes);
}

TEST_F(AddinTest, OpenFailureIsKeptAndRaisedAgain)
{
    ConnectAddin();
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    // Closing first makes the open handler fail when it is called on this deck.
    pres->Close();
    try {
        Addin()->gppApp_PresentationOpen(pres);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        // The thrown error's number and description are also kept in vb's last-error values.
        EXPECT_EQ(vb::LastErrorNumber, e.Number());
        EXPECT_EQ(vb::LastErrorDescription, e.Description());
    }
    // The failed open leaves no entry behind.
    EXPECT_TRUE(Addin()->TrackedPresentations().empty());
}

TEST_F(AddinTest, CloseRemovesOnlyTheFirstMatchingEntry)
{
    ConnectAddin();
    auto a = Open(MakeDeck(QStringLiteral("a.pptx")));
    auto b = Open(MakeDeck(QStringLiteral("b.pptx")));
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 2u);
    // Closing the first deck removes its own entry and leaves the second one at index 0.
    a->Close();
    ASSERT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Addin()->TrackedPresentations()[0]->ActivePresentation(), b);
}

// One build profile with the host version it runs in and the alert level expected after printing.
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
    // Alerts are set to none first, so that a change made during PrintOut shows.
    app->SetDisplayAlerts(host::ppAlertsNone);
    app->PrintOut(pres);
    EXPECT_EQ(app->DisplayAlerts(), GetParam().alerts);
}
// The 2003 and 2002 builds turn alerts back to all; the 2000 build leaves them at none.
const PrintCase PrintCases[] = {{"Build2003", Build2003, "11.0", host::ppAlertsAll},
                                {"Build2002", Build2002, "10.0", host::ppAlertsAll},
                                {"Build2000", Build2000, "9.0", host::ppAlertsNone}};
INSTANTIATE_TEST_SUITE_P(Builds, Print, ::testing::ValuesIn(PrintCases), [](const auto& i) { return std::string(i.param.name); });

// --- Slide shows --------------------------------------------------------------------------------

class Show : public AddinTest {
protected:
    // With versionTag false the deck lacks the version tag, which marks it as outside the system.
    std::shared_ptr<host::Presentation> OpenShowDeck(bool versionTag = true)
    {
        ConnectAddin();
        return Open(MakeDeck(QStringLiteral("show.pptx"), versionTag, true, 3, true));
    }
    // i is the slide's 1-based index in the deck.
    static bool HiddenSlide(const std::shared_ptr<host::Presentation>& p, int i)
    {
        return p->Slides()->Item(i)->SlideShowTransition()->Hidden();
    }
};

TEST_F(Show, RuntimeRunsTheShowAndTheDeckIsRestoredAfterIt)
{
    auto pres = OpenShowDeck();
    // The show is run twice, starting once from a saved deck and once from a changed one, to check
    // that each state comes back afterwards.
    for (const bool savedBefore : {true, false}) {
        SCOPED_TRACE(savedBefore);
        // The call record is cleared each pass, so the order checks below see only this show's
        // calls.
        calls.clear();
        pres->SetSaved(savedBefore);
        auto window = pres->SlideShowSettings()->Run();
        EXPECT_TRUE(Session().InSlideShow);
        ASSERT_TRUE(Addin()->SlideShowRuntime());
        ASSERT_GE(calls.size(), 2u);
        // The runtime receives the presentation, with the progress meter, before its timers start.
        EXPECT_EQ(calls[0], QStringLiteral("ActivePresentation+meter"));
        EXPECT_EQ(calls[1], QStringLiteral("StartTimers"));

        // The runtime hides a slide without data, shows one the author hid, and changes the deck.
        pres->Slides()->Item(3)->SlideShowTransition()->SetHidden(true);
        pres->Slides()->Item(2)->SlideShowTransition()->SetHidden(false);
        pres->SetSaved(false);
        window->View()->Exit();

        // Ending the show clears the session flag and drops the runtime reference at once.
        EXPECT_FALSE(Session().InSlideShow);
        EXPECT_FALSE(Addin()->SlideShowRuntime());
        // Released late, once the event that ended the show has been handled.
        EXPECT_NE(calls.back(), QStringLiteral("released"));
        // The event loop has to run before the deferred release happens.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls.back(), QStringLiteral("released"));
        // The linked objects are unset at some point during the teardown.
        EXPECT_NE(std::find(calls.begin(), calls.end(), QStringLiteral("UnSetLinkedObjects")), calls.end());
        // The slide the runtime hid is shown again, and the one the author hid is hidden again.
        EXPECT_FALSE(HiddenSlide(pres, 3));
        EXPECT_TRUE(HiddenSlide(pres, 2)) << "the author hid it";
        // The saved state is put back to what it was before the show, in both passes.
        EXPECT_EQ(pres->Saved(), savedBefore);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// A slide its author hid, set to hide when it has no data, whose data arrives during the show (with
// the add-in's own runtime): the show never brings it up, and it ends the show hidden, in the deck
// and in the saved file.
// The add-in disconnected during a show and connected again: the new connection's session knows of
// no show (its errors are shown to the author, not only logged) until the next one begins.
TEST_F(Show, AConnectionMadeDuringAShowStartsOutsideIt)
{
    auto pres = OpenShowDeck();
    auto window = pres->SlideShowSettings()->Run();
    ASSERT_TRUE(Session().InSlideShow);
    // Disconnecting and reconnecting in the middle of a show gives the add-in a new session.
    connect->OnDisconnection(host::ext_dm_UserClosed);
    connect->OnConnection(app, host::ext_cm_AfterStartup, QStringLiteral("GL2003.Connect"));
    ASSERT_TRUE(Addin());
    EXPECT_FALSE(Session().InSlideShow);
    EXPECT_FALSE(Addin()->SlideShowRuntime());
    // Ending the old show after reconnecting does not set the new session's flag.
    window->View()->Exit();
    EXPECT_FALSE(Session().InSlideShow);

    // The next show is seen normally and gets a runtime.
    window = pres->SlideShowSettings()->Run();
    EXPECT_TRUE(Session().InSlideShow);
    EXPECT_TRUE(Addin()->SlideShowRuntime());
    window->View()->Exit();
}

TEST_F(Show, AnAuthorsHiddenSlideStaysHiddenWhenItsDataArrives)
{
    // This factory makes the add-in create clsRuntimeImpl, with its timer form, for the show.
    Neighbours::Instance().Runtime = [](const std::shared_ptr<AddinSession>& session) {
        return std::make_shared<clsRuntimeImpl>(session);
    };
    const QString path = MakeDeck(QStringLiteral("hidden.pptx"), true, true, 3, true);
    {
        auto builder = pptx::ApplicationImpl::Create();
        auto deck = builder->Presentations()->Open(path);
        auto slide = deck->Slides()->Item(2);
        slide->Tags()->Add(tagkey::SlideProperties, QStringLiteral("1\t0\t")); // hidden when it has no data
        auto field = slide->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        // The field reads Name from row 3, which the current data does not yet hold, so the slide
        // starts hidden for lack of data.
        testsupport::SetTags(*field->Tags(), testsupport::TextField(QStringLiteral("001"), QStringLiteral("Name"), QStringLiteral("3")));
        deck->Save();
        deck->Close();
    }
    ConnectAddin();
    auto pres = Open(path);
    auto window = pres->SlideShowSettings()->Run();
    // The cast reaches the runtime's timer form so that its timers can be fired by hand.
    const auto runtime = std::dynamic_pointer_cast<clsRuntimeImpl>(Addin()->SlideShowRuntime());
    ASSERT_TRUE(runtime && runtime->TimerForm());
    EXPECT_TRUE(HiddenSlide(pres, 2));

    // Row 3 arrives; both refresh ticks revisit the slides hidden for lack of data.
    testsupport::WriteFile(DataFile(), "Name\tPrice\r\nApple\t1.25\r\nPear\t2.5\r\nPlum\t3\r\n");
    // Moving the file's time 10 seconds ahead makes the data timer see the rewritten file as
    // changed.
    testsupport::Touch(DataFile(), QDateTime::currentDateTime().addSecs(10));
    runtime->TimerForm()->tmrData().Fire();
    runtime->TimerForm()->tmrConnections().Fire();
    // Both ticks have run and the slide is still hidden, because its author hid it.
    EXPECT_TRUE(HiddenSlide(pres, 2));
    // Next from slide 1 skips the hidden slide 2 and lands on 3.
    window->View()->Next();
    EXPECT_EQ(window->View()->Slide()->SlideIndex(), 3) << "the show brought up the slide its author hid";
    window->View()->Exit();
    // The event loop runs the deferred release.
    QCoreApplication::processEvents();

    EXPECT_TRUE(HiddenSlide(pres, 2));
    EXPECT_FALSE(HiddenSlide(pres, 3));
    // Saving and reading the file back shows that the same visibility was written to disk.
    pres->Save();
    auto reader = pptx::ApplicationImpl::Create();
    auto saved = reader->Presentations()->Open(path);
    EXPECT_TRUE(HiddenSlide(saved, 2));
    EXPECT_FALSE(HiddenSlide(saved, 3));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Show, ProgressMeterSettingAndKioskPointer)
{
    // This setting drops the meter, so the first call is the presentation alone.
    Setting(QStringLiteral("HideProgressMeterOpen"), QStringLiteral("1"));
    auto pres = OpenShowDeck();
    // Kiosk show type makes the runtime keep the pointer hidden.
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
    EXPECT_TRUE(Session().InSlideShow);
    EXPECT_FALSE(Addin()->SlideShowRuntime());
    // A deck without the version tag makes no runtime calls at all.
    EXPECT_TRUE(calls.empty());
    pres->Slides()->Item(3)->SlideShowTransition()->SetHidden(true);
    window->View()->Exit();
    EXPECT_FALSE(Session().InSlideShow);
    // A slide hidden during the show stays hidden, because nothing restores this deck.
    EXPECT_TRUE(HiddenSlide(pres, 3));
    // The trace records the deck's system variable as 0.
    EXPECT_TRUE(TraceLines().contains(QStringLiteral("Variable PresentationGrenlowEnabled:0")));
}

TEST_F(Show, RuntimeFailuresGoToTheErrorLogAndTheQuestionFollowsTheShow)
{
    // Both flags make the runtime fail, once at start and once on advancing.
    runtimeFailsStart = true;
    runtimeFailsNext = true;
    auto pres = OpenShowDeck();
    // The scripted shell records what the answer to the question opens.
    shell::ScriptedShell shellOpen;
    auto window = pres->SlideShowSettings()->Run();
    EXPECT_TRUE(Addin()->SlideShowRuntime()) << "kept until the show ends";
    window->View()->Next();
    // During the show the failures are only logged, and no box is shown.
    EXPECT_EQ(boxes.Count(), 0);
    // The Yes answer is queued before the show ends, for the question that follows it.
    boxes.Answer(shell::vbYes);
    window->View()->Exit();

    const QString log = QString::fromUtf8(testsupport::ReadFile(ErrorLogPath()));
    // The log holds the start failure under the add-in's own error number and the timer form's
    // procedure-call error.
    EXPECT_TRUE(log.contains(QStringLiteral("Error while starting timer functions. (%1-clsRuntime)").arg(vb::OwnError(25))));
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid procedure call (5-FrmRuntimeTimer)")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("There were errors encountered during the presentation. Do you want to open the log file?"));
    EXPECT_EQ(boxes.Last().style, shell::vbYesNo | shell::vbExclamation);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Kelbrin Grenlow 2003"));
    // Answering Yes opens a single file through the shell.
    EXPECT_EQ(shellOpen.Opened().size(), 1);
}

TEST_F(Show, NoQuestionWhenTheSettingHidesIt)
{
    // With this setting the question is never asked, though the errors are still counted as logged
    // during the show.
    Setting(QStringLiteral("HideMsgBoxErrorsDuringPresentation"), QStringLiteral("1"));
    runtimeFailsStart = true;
    auto pres = OpenShowDeck();
    auto window = pres->SlideShowSettings()->Run();
    window->View()->Exit();
    EXPECT_TRUE(Session().ErrorsLoggedDuringShow());
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
} // namespace addintest
