#include "PptxTestSupport.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace pptxtest;
using testsupport::TempDir;

namespace {

struct Host {
    TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    Host() { app->Subscribe(log); }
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
    EXPECT_EQ(QStringList{"Open:deck.pptx"}, h.log->events);
    h.app->DoEvents();
    EXPECT_EQ(QStringList({"Open:deck.pptx", "Activate:deck.pptx"}), h.log->events);
    EXPECT_EQ(pres, h.app->ActivePresentation());
    EXPECT_EQ("11.0", h.app->Version());

    auto shape = pres->Slides()->Item(1)->Shapes()->Item(1);
    h.app->ActiveWindow()->SelectShapes({shape});
    h.app->DoEvents();
    EXPECT_EQ("Selection:2", h.log->events.last());
    auto sel = h.app->ActiveWindow()->Selection();
    EXPECT_EQ(shape, sel->ShapeRange()->Item(1));
    EXPECT_EQ(1, sel->SlideRange()->SlideIndex());
    h.app->ActiveWindow()->ClearSelection();
    EXPECT_THROW(h.app->ActiveWindow()->Selection()->ShapeRange(), vb::VbError);

    pres->Close();
    EXPECT_EQ("Close:deck.pptx", h.log->events.last());
    EXPECT_EQ(0, h.app->Presentations()->Count());
    EXPECT_THROW(h.app->ActivePresentation(), vb::VbError);
    EXPECT_THROW(pres->FullName(), vb::VbError);
}

TEST(PptxWindow, SelectionOfShapesOfDifferentKindsKeepsThemAll)
{
    Host h;
    const QString png = h.dir.file(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(png);
    auto pres = h.app->Presentations()->Open(h.DeckFile(2), false, false, true);
    auto shapes = pres->Slides()->Item(2)->Shapes();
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
    EXPECT_THROW(window->View()->Slide(), vb::VbError);
    EXPECT_EQ(2, window->Selection()->SlideRange()->SlideIndex()); // the selection still names its slides

    window->SetViewType(host::ppViewNormal);
    EXPECT_EQ(2, window->View()->Slide()->SlideIndex());
}

TEST(PptxEvents, ErrorOfTheOpenHandlerReachesTheCaller)
{
    Host h;
    const QString path = h.DeckFile(1);
    h.log->onOpen = [](const auto&) { throw vb::VbError(vb::OwnError(14), "Application", "load failed"); };
    try {
        h.app->Presentations()->Open(path, false, false, true);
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
    const auto modified = [&] { return QFileInfo(path).lastModified(); };
    const QByteArray original = FileBytes(path);

    // Unchanged and no handler action: nothing written.
    h.log->events.clear();
    pres->Save();
    EXPECT_EQ(QStringList{"Save:deck.pptx"}, h.log->events);
    EXPECT_EQ(original, FileBytes(path));

    // The handler changes the deck, saves it itself and marks it saved: one write, one event.
    int writes = 0;
    h.log->events.clear();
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
        EXPECT_EQ(QStringLiteral("Slide 1"), copy->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text());
    }

    // A changed deck whose handler does nothing is written after the event.
    h.log->onSave = nullptr;
    pres->Tags()->Add(QStringLiteral("X"), QStringLiteral("y"));
    pres->Save();
    EXPECT_TRUE(pres->Saved());
    auto other = pptx::ApplicationImpl::Create();
    EXPECT_EQ(QStringLiteral("y"), other->Presentations()->Open(path, true, false, false)->Tags()->Item("X"));

    // A handler that fails cancels the save: the error reaches the caller and the file stays.
    const QByteArray before = FileBytes(path);
    const auto stamp = modified();
    h.log->onSave = [](const auto&) { throw vb::VbError(vb::OwnError(3), "Application", "no"); };
    pres->Tags()->Add(QStringLiteral("X"), QStringLiteral("z"));
    EXPECT_THROW(pres->Save(), vb::VbError);
    EXPECT_FALSE(pres->Saved());
    EXPECT_EQ(before, FileBytes(path));
    EXPECT_EQ(stamp, modified());
}

TEST(PptxEvents, FailedWriteReportsAnErrorAndKeepsTheName)
{
    Host h;
    auto pres = h.app->Presentations()->Add(true);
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
    EXPECT_THROW(pres->SlideShowSettings()->Run(), vb::VbError); // one show at a time

    auto view = window->View();
    view->Next();
    EXPECT_EQ(3, view->CurrentShowPosition()); // slide 2 is hidden
    view->GotoSlide(2);                        // going there on purpose works
    EXPECT_EQ(2, view->Slide()->SlideIndex());
    view->Next();
    view->Next();
    EXPECT_EQ(4, view->CurrentShowPosition());
    view->Next(); // past the last slide: the show ends
    EXPECT_EQ(QStringList({"ShowBegin:deck.pptx", "NextSlide:1", "NextSlide:3", "NextSlide:2", "NextSlide:3",
                           "NextSlide:4", "ShowEnd:deck.pptx"}),
              h.log->events);
    EXPECT_EQ(host::ppSlideShowDone, view->State());
    EXPECT_THROW(pres->SlideShowWindow(), vb::VbError);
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
    auto window = std::dynamic_pointer_cast<pptx::SlideShowWindowImpl>(pres->SlideShowSettings()->Run());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->AdvancePending());
    EXPECT_EQ(3000, window->AdvanceInterval());
    window->FireAdvance();
    EXPECT_EQ(2, window->CurrentShowPosition());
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

TEST(PptxSlideShow, ClosingThePresentationEndsItsShow)
{
    Host h;
    const QString path = h.DeckFile(2);
    auto pres = h.app->Presentations()->Open(path, false, false, true);
    pres->SlideShowSettings()->Run();
    h.log->events.clear();
    pres->Close();
    EXPECT_EQ(QStringList({"ShowEnd:deck.pptx", "Close:deck.pptx"}), h.log->events);
}

} // namespace
