// The show ending under the runtime's own code: inside a tick (through the tick's own slide hiding or
// a host event delivered by the event pump) and inside the model build. The runtime is dropped at the
// show end as harshly as possible (at once, inside the event); nothing may run on in freed memory
// (the sanitized build checks that), write into the deck after the show or report a false error.
#include "RuntimeTestSupport.h"

#include "connections/DoEvents.h"
#include "model/Neighbours.h"
#include "platform/shell/MessageBox.h"
#include "runtime/InstallRuntime.h"

#include <QCoreApplication>
#include <QTimer>

using namespace rttest;

namespace {

// Lets pending events run through the host, as the add-in installs it.
struct HostPump {
    explicit HostPump(const std::shared_ptr<pptx::ApplicationImpl>& app)
    {
        std::weak_ptr<pptx::ApplicationImpl> weak = app;
        grenlow::SetDoEventsHook([weak] {
            if (auto a = weak.lock())
                a->DoEvents();
        });
    }
    ~HostPump() { grenlow::SetDoEventsHook({}); }
};

// Drops the deck's runtime inside the show-end event.
struct DropRuntimeAtShowEnd : host::ApplicationEvents {
    explicit DropRuntimeAtShowEnd(ShowDeck& d) : deck(d) {}
    void SlideShowEnd(const std::shared_ptr<host::Presentation>&) override
    {
        ++ends;
        deck.session->InSlideShow = false;
        deck.runtime.reset();
    }
    ShowDeck& deck;
    int ends = 0;
};

enum class Ending { LastVisibleSlideHidesItself, HostEventInThePump };

struct EndCase {
    const char* name;
    Ending ending;
};

} // namespace

class ShowEndsInsideATick : public ::testing::TestWithParam<EndCase> {};

TEST_P(ShowEndsInsideATick, TheTickEndsQuietlyAndTheFormGoesAfterIt)
{
    shell::ScriptedMessageBoxes boxes;
    ShowDeck d(2);
    HostPump pump(d.app);
    auto sink = std::make_shared<DropRuntimeAtShowEnd>(d);
    d.app->Subscribe(sink);
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    // Slide 2, the last one, hides itself when its row has no data.
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("001", "Name", 2));
    d.Start();
    d.session->InSlideShow = true;
    d.window->View()->GotoSlide(2);
    std::weak_ptr<grenlow::FrmRuntimeTimer> form = d.runtime->TimerForm();
    std::weak_ptr<grenlow::clsRuntimeImpl> runtime = d.runtime;

    if (GetParam().ending == Ending::LastVisibleSlideHidesItself) {
        d.Data("a.txt", Column(Rows(1)));
        Touch(d.dir.file("a.txt"), 10);
    } else {
        auto window = d.window;
        QTimer::singleShot(0, [window] { window->View()->Exit(); });
    }
    // Fired as its timer fires it: nothing outside the tick holds the form.
    grenlow::FrmRuntimeTimer* raw = d.runtime->TimerForm().get();
    raw->tmrData().Fire();

    EXPECT_EQ(sink->ends, 1);
    EXPECT_TRUE(runtime.expired());
    ASSERT_FALSE(form.expired()) << "released late, not inside its own tick";
    EXPECT_TRUE(form.lock()->Unloaded());
    EXPECT_FALSE(form.lock()->tmrData().Enabled());
    EXPECT_EQ(boxes.Count(), 0) << "no error after the show";
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.expired());
    d.app->Unsubscribe(sink);
}

const EndCase EndCases[] = {{"LastVisibleSlideHidesItself", Ending::LastVisibleSlideHidesItself},
                            {"HostEventInThePump", Ending::HostEventInThePump}};
INSTANTIATE_TEST_SUITE_P(Endings, ShowEndsInsideATick, ::testing::ValuesIn(EndCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShowSafety, ShowEndingDuringTheModelBuildLeavesTheRuntimeUntilTheBuildReturned)
{
    grenlow::ScopedNeighbours neighbours;
    grenlow::InstallRuntime(); // the opening meter's window
    ShowDeck d(1);
    HostPump pump(d.app);
    auto sink = std::make_shared<DropRuntimeAtShowEnd>(d);
    d.app->Subscribe(sink);
    d.Data("a.txt", Column(Rows(2)));
    d.Data("b.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.Connection("002", "b.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.AddText(1, TextField("002", "Name", 1));
    d.window = d.pres->SlideShowSettings()->Run();
    d.runtime = std::make_shared<grenlow::clsRuntimeImpl>(d.session);
    d.runtime->ShowProgressMeter = true; // the meter lets pending events run during the build
    std::weak_ptr<grenlow::clsRuntimeImpl> runtime = d.runtime;
    auto window = d.window;
    QTimer::singleShot(0, [window] { window->View()->Exit(); });
    auto* raw = d.runtime.get();
    raw->SetActivePresentation(d.pres);
    EXPECT_EQ(sink->ends, 1);
    ASSERT_FALSE(runtime.expired()) << "held until its build returned";
    EXPECT_TRUE(raw->RuntimeReady());
    QCoreApplication::processEvents();
    EXPECT_TRUE(runtime.expired());
    d.app->Unsubscribe(sink);
}
