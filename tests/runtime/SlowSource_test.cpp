// A show whose database read blocks (the file locked by another writer): the slides that come up
// while the read waits show the last values read, and the tick that waited refreshes the slides
// shown once its read returns.
#include "RuntimeTestSupport.h"

#include "connections/DoEvents.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Clock.h"
#include "support/SqlSupport.h"

#include <QCoreApplication>

using namespace rttest;

namespace {

struct PumpHook {
    explicit PumpHook(std::function<void()> hook) { grenlow::SetDoEventsHook(std::move(hook)); }
    ~PumpHook() { grenlow::SetDoEventsHook({}); }
};

} // namespace

TEST(SlowSource, SlidesThatComeUpWhileAReadWaitsShowTheLastValuesRead)
{
    vb::ScopedClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)));
    ShowDeck d(4);
    const QString db = d.dir.file("shop.db");
    testsupport::RunSql(db, {"CREATE TABLE items (name TEXT)", "INSERT INTO items VALUES ('v1')"});
    d.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"),
                        QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\tSELECT name FROM items\t*\t5000\t"));
    for (int s = 1; s <= 4; ++s)
        d.AddText(s, TextField("001", "name", 1));
    d.Start(); // the one-timer mode: no slide scrolls
    ASSERT_FALSE(d.Form().Scrolling());
    ASSERT_EQ(d.Text(4, 1), QStringLiteral("v1"));

    // A read while slide 1 is shown: slides 1 and 2 show it, slides 3 and 4 still show the show start.
    testsupport::RunSql(db, {"UPDATE items SET name = 'v2'"});
    clock.Advance(10000);
    d.Form().tmrData().Fire();
    ASSERT_EQ(d.Text(2, 1), QStringLiteral("v2"));
    ASSERT_EQ(d.Text(3, 1), QStringLiteral("v1"));
    ASSERT_EQ(d.Text(4, 1), QStringLiteral("v1"));

    // The next read blocks on another writer's lock; meanwhile the show moves to slide 3 and the
    // data timer fires again.
    testsupport::RunSql(db, {"UPDATE items SET name = 'v3'"});
    clock.Advance(10000);
    WriteLock lock(db);
    int pumped = 0;
    QString nextWhileReading;
    QString shownWhileReading;
    PumpHook hook([&] {
        if (pumped++ > 0)
            return;
        d.window->View()->GotoSlide(3);
        d.runtime->SlideShowNextSlide(d.window);
        d.Form().tmrData().Fire();
        shownWhileReading = d.Text(3, 1);
        nextWhileReading = d.Text(4, 1);
        lock.Release();
    });
    d.Form().tmrData().Fire();

    ASSERT_GT(pumped, 0) << "the read did not wait";
    EXPECT_FALSE(d.Form().ConnectionsDown()[1]);
    EXPECT_EQ(shownWhileReading, QStringLiteral("v2"));
    EXPECT_EQ(nextWhileReading, QStringLiteral("v2")) << "the last values read, not those of show start";
    // The tick that waited refreshes the slides shown now with what it read.
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("v3"));
    EXPECT_EQ(d.Text(4, 1), QStringLiteral("v3"));
}

// The show ends (and the runtime is dropped) while the read waits: a data tick that comes then writes
// nothing and reports nothing, and the form goes only once the waiting tick has returned.
TEST(SlowSource, ATickWhileAReadWaitsAfterTheShowEndedWritesNothing)
{
    shell::ScriptedMessageBoxes boxes;
    vb::ScopedClock clock(QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0)));
    ShowDeck d(3);
    const QString db = d.dir.file("shop.db");
    testsupport::RunSql(db, {"CREATE TABLE items (name TEXT)", "INSERT INTO items VALUES ('v1')"});
    d.pres->Tags()->Add(QStringLiteral("KELBRIN CONNECTION001"),
                        QStringLiteral("1\tShop\tProvider=SQLite;Data Source=shop.db\tSELECT name FROM items\t*\t5000\t"));
    for (int s = 1; s <= 3; ++s)
        d.AddText(s, TextField("001", "name", 1));
    d.Start();
    testsupport::RunSql(db, {"UPDATE items SET name = 'v2'"});
    clock.Advance(10000);
    d.Form().tmrData().Fire(); // slides 1 and 2 show v2, slide 3 the show start
    ASSERT_EQ(d.Text(3, 1), QStringLiteral("v1"));
    testsupport::RunSql(db, {"UPDATE items SET name = 'v3'"});
    clock.Advance(10000);
    WriteLock lock(db);
    std::weak_ptr<grenlow::FrmRuntimeTimer> form = d.runtime->TimerForm();
    grenlow::FrmRuntimeTimer* raw = d.runtime->TimerForm().get();
    int pumped = 0;
    bool heldInside = false;
    PumpHook hook([&] {
        if (pumped++ > 0)
            return;
        d.window->View()->GotoSlide(2);
        d.window->View()->Exit();
        d.runtime.reset();
        raw->tmrData().Fire();
        heldInside = !form.expired();
        lock.Release();
    });
    raw->tmrData().Fire();

    ASSERT_GT(pumped, 0) << "the read did not wait";
    EXPECT_TRUE(heldInside);
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("v2"));
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("v1"));
    EXPECT_EQ(boxes.Count(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.expired());
}
