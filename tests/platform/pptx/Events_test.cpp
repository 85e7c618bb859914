/*
 * Tests the application's events, windows and slide shows through an EventLog subscribed to a
 * fresh application: each test opens a deck written by MakeDeck, drives the object model and
 * compares the event strings the log collected. Open raises its event at once, but activation and
 * selection changes arrive only after DoEvents. Save raises its event before any write, and the
 * handler may save, change or cancel. Shows raise ShowBegin, one NextSlide per slide with its
 * index, and ShowEnd. The SlideShowWindowImpl tests fire the advance timer by hand instead of
 * waiting, and the settings tests check what is written into the presentation properties part.
 */
#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

// Members are destroyed in reverse order, so the application goes before the temporary folder; the
// log is subscribed from construction on.
struct Host {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    Host() { app->Subscribe(log); }
    // Unsubscribes while the deck is built, so none of the events that building raises reach the
    // log, then subscribes again. Every call rewrites the same deck.pptx.
    QString DeckFile(int slides)
    {
        const QString path = dir.file(QStringLiteral("deck.pptx"));
        app->Unsubscribe(log);
        MakeDeck(app, path, slides);
        app->Subscribe(log);
        return path;
    }
};

TEST(PptxEvents, OpenRaisesOpenAndQueuesWindowActivation)
{
    Host h;
    const QString path = h.DeckFile(1);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    // Only Open so far: activation is queued and delivered by DoEvents.
    EXPECT_EQ(QStringList{"Open:deck.pptx"}, h.log->events);
    h.app->DoEvents();
    EXPECT_EQ(QStringList({"Open:deck.pptx", "Activate:deck.pptx"}), h.log->events);
    EXPECT_EQ(pres, h.app->ActivePresentation());
    EXPECT_EQ("11.0", h.app->Version());

    auto shape = pres->Slides()->Item(1)->Shapes()->Item(1);
    h.app->ActiveWindow()->SelectShapes({shape});
    h.app->DoEvents();
    // The selection change is also reported only after DoEvents.
    EXPECT_EQ("Selection:2", h.log->events.last());
    auto sel = h.app->ActiveWindow()->Selection();
    EXPECT_EQ(shape, sel->ShapeRange()->Item(1));
    EXPECT_EQ(1, sel->SlideRange()->SlideIndex());
    h.app->ActiveWindow()->ClearSelection();
    // With nothing selected, asking for a shape range throws.
    EXPECT_THROW(h.app->ActiveWindow()->Selection()->ShapeRange(), vb::VbError);

    pres->Close();
    EXPECT_EQ("Close:deck.pptx", h.log->events.last());
    EXPECT_EQ(0, h.app->Presentations()->Count());
    EXPECT_THROW(h.app->ActivePresentation(), vb::VbError);
    // After Close, even FullName of the old object throws.
    EXPECT_THROW(pres->FullName(), vb::VbError);
}

TEST(PptxWindow, SelectionOfShapesOfDifferentKindsKeepsThemAll)
{
    Host h;
    const QString png = h.dir.file(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(png);
    auto pres = h.app->Presentations()->Open(h.DeckFile(2), false, false, true);
    auto shapes = pres->Slides()->Item(2)->Shapes();
    // A linked picture, a text box, a chart and an embedded picture, in mixed order; the range
    // must keep both the order and the identity of each shape.
    std::vector<std::shared_ptr<host::Shape>> picked{
        shapes->AddPicture(png, true, false, 0, 0), shapes->Item(1),
        shapes->AddOLEObject(0, 0, 50, 50, QStringLiteral("MSGraph.Chart.8")),
        shapes->AddPicture(png, false, true, 0, 0)};
    h.app->ActiveWindow()->SelectShapes(picked);
    h.app->DoEvents();
    EXPECT_EQ("Selection:2", h.log->events.last());

    auto range = h.app->ActiveWindow()->Selection()->ShapeRange();
    ASSERT_EQ(4, range->Count());
    std::vector<int> types;
    for (int i = 1; i <= range->Count(); ++i) {
        EXPECT_EQ(picked[size_t(i - 1)], range->Item(i));
        types.push_back(range->Item(i)->Type());
    }
    EXPECT_EQ((std::vector<int>{host::msoLinkedPicture, host::msoTextBox, host::msoEmbeddedOLEObject, host::msoPicture}),
              types);
    // Selecting shapes on slide 2 also makes it the view's current slide.
    EXPECT_EQ(2, h.app->ActiveWindow()->View()->Slide()->SlideIndex());
}

// The slide sorter has no current slide: reading the view's slide fails there, as commands that
// need one rely on.
TEST(PptxWindow, ViewSlideFailsInTheSlideSorter)
{
    Host h;
    auto pres = h.app->Presentations()->Open(h.DeckFile(3), false, false, true);
    auto window = h.app->ActiveWindow();
    window->View()->GotoSlide(3);
    EXPECT_EQ(3, window->View()->Slide()->SlideIndex());

    window->SetViewType(host::ppViewSlideSorter);
    window->SelectSlides({pres->Slides()->Item(2)});
    EXPECT_EQ(host::ppViewSlideSorter, window->ActivePane()->ViewType());
    // The slide sorter has no current slide, though the selection still names one.
    EXPECT_THROW(window->View()->Slide(), vb::VbError);
    EXPECT_EQ(2, window->Selection()->SlideRange()->SlideIndex()); // the selection still names its slides

    window->SetViewType(host::ppViewNormal);
    // Back in normal view the selected slide 2 becomes current, not the 3 shown before.
    EXPECT_EQ(2, window->View()->Slide()->SlideIndex());
}

TEST(PptxEvents, ErrorOfTheOpenHandlerReachesTheCaller)
{
    Host h;
    const QString path = h.DeckFile(1);
    // The handler throws from inside Open, and the error must reach the caller of Open with its
    // number unchanged.
    h.log->onOpen = [](const auto&) { throw vb::VbError(vb::OwnError(14), "Application", "load failed"); };
    try {
        h.app->Presentations()->Open(path, false, false, true);
        // Reaching this line means Open did not pass the handler's error on.
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(vb::OwnError(14), e.Number());
    }
}

// The save rules: the event comes first; a save inside it writes once; afterwards the host writes
// only while the presentation is not marked saved.
TEST(PptxEvents, SaveRules)
{
    Host h;
    const QString path = h.DeckFile(1);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    // The modification time lets the cancelled save below show that no write happened, not even
    // one of identical bytes.
    const auto modified = [&] { return QFileInfo(path).lastModified(); };
    const QByteArray original = FileBytes(path);

    // Unchanged and no handler action: nothing written.
    h.log->events.clear();
    pres->Save();
    EXPECT_EQ(QStringList{"Save:deck.pptx"}, h.log->events);
    // An unchanged deck still raises Save, but its file keeps the same bytes.
    EXPECT_EQ(original, FileBytes(path));

    // The handler changes the deck, saves it itself and marks it saved: one write, one event.
    int writes = 0;
    h.log->events.clear();
    // Inside the event the handler adds a tag, saves (the one write), changes the text and marks
    // the deck saved, so the outer Save must not write again. The file then holds the tag but not
    // the text.
    h.log->onSave = [&](const std::shared_ptr<host::Presentation>& p) {
        p->Tags()->Add(QStringLiteral("KELBRIN DISPLAYTYPE"), QStringLiteral("1"));
        p->Save();
        ++writes;
        p->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("on screen"));
        p->SetSaved(true);
    };
    pres->Save();
    EXPECT_EQ(QStringList{"Save:deck.pptx"}, h.log->events);
    EXPECT_EQ(1, writes);
    {
        auto other = pptx::ApplicationImpl::Create();
        auto copy = other->Presentations()->Open(path, true, false, false);
        EXPECT_EQ(QStringLiteral("1"), copy->Tags()->Item(QStringLiteral("KELBRIN DISPLAYTYPE")));
        // The text set after the inner save never reached the file, which still has the deck's
        // original text.
        EXPECT_EQ(QStringLiteral("Slide 1"), copy->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text());
    }

    // A changed deck whose handler does nothing is written after the event.
    h.log->onSave = nullptr;
    pres->Tags()->Add(QStringLiteral("X"), QStringLiteral("y"));
    pres->Save();
    // A changed deck with no handler action is written after the event and then counts as saved.
    EXPECT_TRUE(pres->Saved());
    auto other = pptx::ApplicationImpl::Create();
    EXPECT_EQ(QStringLiteral("y"), other->Presentations()->Open(path, true, false, false)->Tags()->Item("X"));

    // A handler that fails cancels the save: the error reaches the caller and the file stays.
    const QByteArray before = FileBytes(path);
    const auto stamp = modified();
    h.log->onSave = [](const auto&) { throw vb::VbError(vb::OwnError(3), "Application", "no"); };
    pres->Tags()->Add(QStringLiteral("X"), QStringLiteral("z"));
    EXPECT_THROW(pres->Save(), vb::VbError);
    // A save cancelled by the handler leaves the deck unsaved and the file's bytes and time
    // unchanged.
    EXPECT_FALSE(pres->Saved());
    EXPECT_EQ(before, FileBytes(path));
    EXPECT_EQ(stamp, modified());
}

TEST(PptxEvents, FailedWriteReportsAnErrorAndKeepsTheName)
{
    Host h;
    auto pres = h.app->Presentations()->Add(true);
    // The folder does not exist, so the write fails; the presentation keeps its default name and
    // no folder is created.
    EXPECT_THROW(pres->SaveAs(h.dir.file(QStringLiteral("no/such/folder/x.pptx"))), vb::VbError);
    EXPECT_EQ(QStringLiteral("Presentation1"), pres->FullName());
    EXPECT_FALSE(QFileInfo::exists(h.dir.file(QStringLiteral("no"))));
}

TEST(PptxSlideShow, EventsHiddenSlidesAndEnd)
{
    Host h;
    const QString path = h.DeckFile(4);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    pres->Slides()->Item(2)->SlideShowTransition()->SetHidden(true);
    h.log->events.clear();
    auto window = pres->SlideShowSettings()->Run();
    EXPECT_EQ(QStringList({"ShowBegin:deck.pptx", "NextSlide:1"}), h.log->events);
    EXPECT_EQ(window, pres->SlideShowWindow());
    // Only one show may run at a time, so a second Run throws.
    EXPECT_THROW(pres->SlideShowSettings()->Run(), vb::VbError); // one show at a time

    auto view = window->View();
    view->Next();
    // Next from slide 1 skips hidden slide 2 and lands on 3.
    EXPECT_EQ(3, view->CurrentShowPosition()); // slide 2 is hidden
    // GotoSlide can reach a hidden slide, and from there Next moves to 3 and then 4 in order.
    view->GotoSlide(2);                        // going there on purpose works
    EXPECT_EQ(2, view->Slide()->SlideIndex());
    view->Next();
    view->Next();
    EXPECT_EQ(4, view->CurrentShowPosition());
    // Next past the last slide ends the show: ShowEnd is logged, the state becomes done and the
    // show window is gone.
    view->Next(); // past the last slide: the show ends
    EXPECT_EQ(QStringList({"ShowBegin:deck.pptx", "NextSlide:1", "NextSlide:3", "NextSlide:2", "NextSlide:3",
                           "NextSlide:4", "ShowEnd:deck.pptx"}),
              h.log->events);
    EXPECT_EQ(host::ppSlideShowDone, view->State());
    EXPECT_THROW(pres->SlideShowWindow(), vb::VbError);
    // A new show can start once the previous one has ended.
    EXPECT_NO_THROW(pres->SlideShowSettings()->Run()->View()->Exit());
}

TEST(PptxSlideShow, SlidesThatAdvanceOnTimeMoveOnWhenTheTimerFires)
{
    Host h;
    const QString path = h.DeckFile(3);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    auto t1 = pres->Slides()->Item(1)->SlideShowTransition();
    t1->SetAdvanceOnTime(true);
    t1->SetAdvanceTime(3);
    // Cast to the implementation so the test can inspect and fire the advance timer directly.
    auto window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->Run());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->AdvancePending());
    // A 3-second advance time becomes a 3000 ms interval.
    EXPECT_EQ(3000, window->AdvanceInterval());
    window->FireAdvance();
    EXPECT_EQ(2, window->CurrentShowPosition());
    // Slide 2 has no timing, so no advance is armed, and firing anyway leaves the position at 2.
    EXPECT_FALSE(window->AdvancePending()); // slide 2 waits for a click
    window->FireAdvance();
    EXPECT_EQ(2, window->CurrentShowPosition());
    window->Exit();

    // With manual advance set for the show, timings are ignored.
    pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowManualAdvance);
    auto manual = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->Run());
    EXPECT_FALSE(manual->AdvancePending());
    manual->Exit();
}

// Settings set through the object model are written into the presentation properties and read
// back from them; a part another program wrote keeps what the host does not set.
TEST(PptxSlideShow, ShowSettingsAreKeptInThePresentation)
{
    struct Case {
        int mode;
        int type;
        bool loop;
        // Attribute name=value pairs, a |, then child names, all joined with commas as written
        // builds them.
        const char* showPr; // the attributes and children written
    };
    const Case cases[] = {
        {host::ppSlideShowUseSlideTimings, host::ppShowTypeSpeaker, true, "loop=1|"},
        {host::ppSlideShowManualAdvance, host::ppShowTypeWindow, false, "useTimings=0|p:browse"},
        {host::ppSlideShowUseSlideTimings, host::ppShowTypeKiosk, false, "|p:kiosk"},
    };
    // Flattens showPr to "a=v,...|child,..." in document order; an empty or missing showPr gives
    // "|".
    auto written = [](pugi::xml_node showPr) {
        QStringList attributes, children;
        for (pugi::xml_attribute a : showPr.attributes())
            attributes << QStringLiteral("%1=%2").arg(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        for (pugi::xml_node c : showPr.children())
            children << QString::fromUtf8(c.name());
        return attributes.join(u',') + u'|' + children.join(u',');
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showPr);
        Host h;
        const QString path = h.DeckFile(1);
        auto pres = h.app->Presentations()->Open(path);
        const auto settings = pres->SlideShowSettings();
        settings->SetAdvanceMode(c.mode);
        settings->SetShowType(c.type);
        settings->SetLoopUntilStopped(c.loop);
        // Changing a setting marks the presentation as changed, so the Save below writes.
        EXPECT_FALSE(pres->Saved());
        pres->Save();
        pres->Close();
        auto again = std::dynamic_pointer_cast<pptx::PresentationImpl>(h.app->Presentations()->Open(path));
        EXPECT_EQ(again->SlideShowSettings()->AdvanceMode(), c.mode);
        EXPECT_EQ(again->SlideShowSettings()->ShowType(), c.type);
        EXPECT_EQ(again->SlideShowSettings()->LoopUntilStopped(), c.loop);
        // Exactly one properties part, related from the main part, with the presentation
        // properties content type.
        const QStringList parts = again->Pkg().RelatedParts(again->MainPart(), QLatin1String(pptx::reltype::PresProps));
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(again->Pkg().ContentType(parts.first()),
                  QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presProps+xml"));
        const QString showPr = written(pptx::Child(pptx::Root(again->Pkg().Xml(parts.first())), "showPr"));
        EXPECT_EQ(showPr, QString::fromLatin1(c.showPr));
        // Both setters reject these values with a VB error.
        EXPECT_THROW(again->SlideShowSettings()->SetShowType(4), vb::VbError);
        EXPECT_THROW(again->SlideShowSettings()->SetAdvanceMode(0), vb::VbError);
    }

    // Properties of another program: no prefix, a kiosk show that restarts after a pause, all
    // slides, a pen colour.
    Host h;
    const QString path = h.DeckFile(1);
    {
        auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(h.app->Presentations()->Open(path));
        pptx::Package& pkg = pres->Pkg();
        // Properties as another program might write them: the default namespace with no prefix,
        // true and false as words, a kiosk with a restart attribute, and sldAll and penClr
        // children.
        pkg.Write(QStringLiteral("ppt/presProps.xml"),
                  "<presentationPr xmlns=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                  "<showPr loop=\"true\" useTimings=\"false\"><kiosk restart=\"300000\"/><sldAll/><penClr/></showPr>"
                  "</presentationPr>",
                  QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presProps+xml"));
        pkg.Relate(pres->MainPart(), QLatin1String(pptx::reltype::PresProps), QStringLiteral("ppt/presProps.xml"));
        // Marks the deck as changed so that Save writes the package instead of skipping it.
        pres->Changed();
        pres->Save();
        pres->Close();
    }
    auto pres = std::dynamic_pointer_cast<pptx::PresentationImpl>(h.app->Presentations()->Open(path));
    // loop="true" reads as looping, useTimings="false" as manual advance, and the kiosk child as
    // the kiosk type.
    EXPECT_TRUE(pres->SlideShowSettings()->LoopUntilStopped());
    EXPECT_EQ(pres->SlideShowSettings()->AdvanceMode(), host::ppSlideShowManualAdvance);
    EXPECT_EQ(pres->SlideShowSettings()->ShowType(), host::ppShowTypeKiosk);
    // Switching to slide timings drops useTimings, writes loop as 1 and keeps every child in place
    // without a prefix.
    pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowUseSlideTimings);
    EXPECT_EQ(written(pptx::Child(pptx::Root(pres->Pkg().Xml(QStringLiteral("ppt/presProps.xml"))), "showPr")),
              QStringLiteral("loop=1|kiosk,sldAll,penClr"));
    // The window type replaces kiosk with browse in the same position, dropping its restart
    // attribute; sldAll and penClr stay.
    pres->SlideShowSettings()->SetShowType(host::ppShowTypeWindow);
    EXPECT_EQ(written(pptx::Child(pptx::Root(pres->Pkg().Xml(QStringLiteral("ppt/presProps.xml"))), "showPr")),
              QStringLiteral("loop=1|browse,sldAll,penClr"));
}

// A looping show starts again at its first slide that is not hidden, round after round; a show
// that does not loop ends after its last, and says it ran past it. A show may start at a later slide.
TEST(PptxSlideShow, LoopingAndStartingLater)
{
    Host h;
    const QString path = h.DeckFile(4);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    const auto slides = pres->Slides();
    slides->Item(1)->SlideShowTransition()->SetHidden(true);
    slides->Item(3)->SlideShowTransition()->SetHidden(true);
    h.log->events.clear();

    // Slide 3 is hidden, so a show started there first shows slide 4.
    auto window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->RunFromSlide(3));
    ASSERT_TRUE(window);
    window->View()->Next(); // slide 4 is the last one: no loop, the end
    // This tells an end by running past the last slide apart from an end by Exit.
    EXPECT_TRUE(window->EndedAfterLastSlide());
    EXPECT_EQ(QStringList({"ShowBegin:deck.pptx", "NextSlide:4", "ShowEnd:deck.pptx"}), h.log->events);
    // The deck has four slides, so starting at 5 throws.
    EXPECT_THROW(pres->SlideShowSettings()->RunFromSlide(5), vb::VbError);

    pres->SlideShowSettings()->SetLoopUntilStopped(true);
    h.log->events.clear();
    window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->Run());
    // Four Nexts go 4, 2, 4, 2: each round restarts at slide 2, the first slide not hidden.
    for (int i = 0; i < 4; ++i)
        window->View()->Next();
    // The slide the show comes back to is hidden from now on: the next round skips it.
    slides->Item(2)->SlideShowTransition()->SetHidden(true);
    window->View()->Next();
    window->View()->Next();
    EXPECT_TRUE(window->Running());
    window->View()->Exit();
    // Ending by Exit does not count as running past the last slide.
    EXPECT_FALSE(window->EndedAfterLastSlide());
    EXPECT_EQ(QStringList({"ShowBegin:deck.pptx", "NextSlide:2", "NextSlide:4", "NextSlide:2", "NextSlide:4",
                           "NextSlide:2", "NextSlide:4", "NextSlide:4", "ShowEnd:deck.pptx"}),
              h.log->events);

    // A kiosk show loops whatever the loop setting says; the only slide shown comes again.
    pres->SlideShowSettings()->SetLoopUntilStopped(false);
    pres->SlideShowSettings()->SetShowType(host::ppShowTypeKiosk);
    window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->RunFromSlide(4));
    // A kiosk show loops with LoopUntilStopped false, so Next from slide 4 comes back to 4.
    EXPECT_TRUE(window->Loops());
    window->View()->Next();
    EXPECT_EQ(4, window->CurrentShowPosition());
    EXPECT_TRUE(window->Running());
    window->View()->Exit();
}

// A fixed pace moves every slide on after the same time, timings or not, by hand or not.
TEST(PptxSlideShow, FixedPaceOverridesTheSlidesTimings)
{
    Host h;
    const QString path = h.DeckFile(3);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    auto t2 = pres->Slides()->Item(2)->SlideShowTransition();
    t2->SetAdvanceOnTime(true);
    t2->SetAdvanceTime(5);
    pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowManualAdvance);
    auto window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->Run());
    // Manual mode, and slide 1 has no timing anyway: nothing is pending.
    EXPECT_FALSE(window->AdvancePending());
    // A fixed pace arms a 250 ms advance whatever the mode or timings, and re-arms it on each
    // slide after moving on.
    window->SetAdvanceEvery(250);
    EXPECT_TRUE(window->AdvancePending());
    EXPECT_EQ(250, window->AdvanceInterval());
    window->FireAdvance();
    EXPECT_EQ(2, window->CurrentShowPosition());
    EXPECT_EQ(250, window->AdvanceInterval());
    // With the fixed pace turned off, manual mode leaves slide 2's timing unused.
    window->SetAdvanceEvery(0); // back to the deck's own: by hand
    EXPECT_FALSE(window->AdvancePending());
    // Changing the mode while the show runs re-arms the timer from slide 2's 5 seconds, giving
    // 5000 ms.
    pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowUseSlideTimings);
    EXPECT_TRUE(window->AdvancePending());
    EXPECT_EQ(5000, window->AdvanceInterval());
    window->Exit();
}

TEST(PptxSlideShow, ClosingThePresentationEndsItsShow)
{
    Host h;
    const QString path = h.DeckFile(2);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    pres->SlideShowSettings()->Run();
    h.log->events.clear();
    pres->Close();
    // Closing with a show running ends the show first, then raises Close.
    EXPECT_EQ(QStringList({"ShowEnd:deck.pptx", "Close:deck.pptx"}), h.log->events);
}

} // namespace
