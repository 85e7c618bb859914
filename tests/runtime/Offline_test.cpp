// The off-line copy: the job on the meter's action timer and the conversion of the opened copy.
#include "RuntimeTestSupport.h"

#include "platform/pptx/Package.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/VbError.h"
#include "runtime/frmProgressMeter.h"
#include "support/LogSupport.h"

#include <QRegularExpression>

using namespace rttest;

namespace {
// Runs the modal meter by firing its action timer, as its event loop would.
struct FireActionWhenModal {
    FireActionWhenModal()
    {
        grenlow::frmProgressMeterWindow::SetModalRunner([this](grenlow::frmProgressMeterWindow& m) {
            ++shown;
            m.tmrAction().Fire();
        });
    }
    ~FireActionWhenModal() { grenlow::frmProgressMeterWindow::SetModalRunner(nullptr); }
    int shown = 0;
};

// Notes the permissions of every presentation file when it is opened.
struct OpenedFiles : host::ApplicationEvents {
    void PresentationOpen(const std::shared_ptr<host::Presentation>& pres) override
    {
        permissions << QFileInfo(pres->FullName()).permissions();
    }
    QList<QFileDevice::Permissions> permissions;
};

bool AnySystemTag(host::Tags& tags)
{
    for (int i = 1; i <= tags.Count(); ++i)
        if (tags.Name(i).startsWith(QStringLiteral("KELBRIN")))
            return true;
    return false;
}
} // namespace

TEST(OfflineCopy, ConvertsScrollStepsHiddenSlidesLinksAndTags)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    shell::ScriptedMessageBoxes boxes;
    FireActionWhenModal modal;

    ShowDeck d(3);
    d.Data("a.txt", Column(Rows(10)));
    d.Data("empty.txt", Column({}));
    d.Connection("001", "a.txt");
    d.Connection("002", "empty.txt");
    // Slide 1: a ticker over 10 records on rows 1..3 (8 steps), every 2 s.
    for (int row = 1; row <= 3; ++row)
        d.AddText(1, TextField("001", "Name", row));
    d.Scroll(1, 1, 1, 2000);
    // Slide 2: no data and set to hide: deleted.
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("002", "Name", 1));
    // Slide 3: a plain value and a visible linked picture.
    d.AddText(3, TextField("001", "Name", 2));
    d.AddLinkedPicture(3, "p.png");
    d.pres->Save();

    {
        grenlow::clsRuntimeImpl counter(d.session);
        counter.SetActivePresentation(d.pres);
        EXPECT_EQ(counter.SlideCount(true), 9);
        EXPECT_EQ(counter.SlideCount(false), 2);
    }

    const int before = d.app->Presentations()->Count();
    auto opened = std::make_shared<OpenedFiles>();
    d.app->Subscribe(opened);
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    meter->SetActivePresentation(d.pres);
    d.app->Unsubscribe(opened);
    EXPECT_EQ(modal.shown, 1); // 11 steps: shown modally
    EXPECT_TRUE(meter->JobDone());
    EXPECT_FALSE(d.session->CreatingOfflineCopy);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Off-line presentation is ready."));
    EXPECT_EQ(boxes.Last().style, shell::vbInformation);

    ASSERT_EQ(d.app->Presentations()->Count(), before + 1);
    const auto copy = d.app->Presentations()->Item(before + 1);
    // The temporary copy holds connection strings: its owner's only, from its first byte on.
    ASSERT_EQ(opened->permissions.size(), 1);
    EXPECT_EQ(int(opened->permissions[0] & 0xF0FF), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(QFileInfo::exists(meter->CopyFileName()));
    EXPECT_EQ(int(QFileInfo(meter->CopyFileName()).permissions() & 0xF0FF), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(QFileInfo(copy->FullName()).fileName().startsWith(QStringLiteral("TMP")));
    EXPECT_FALSE(copy->Saved());
    const auto slides = copy->Slides();
    ASSERT_EQ(slides->Count(), 9);
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        const auto shapes = slides->Item(step)->Shapes();
        EXPECT_EQ(shapes->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("r%1").arg(step));
        EXPECT_EQ(shapes->Item(3)->TextFrame()->TextRange()->Text(), QStringLiteral("r%1").arg(step + 2));
        const auto transition = slides->Item(step)->SlideShowTransition();
        EXPECT_TRUE(transition->AdvanceOnTime());
        EXPECT_FALSE(transition->AdvanceOnClick());
        EXPECT_DOUBLE_EQ(transition->AdvanceTime(), 2.0);
    }
    const auto last = slides->Item(9)->Shapes();
    EXPECT_EQ(last->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("r2"));
    EXPECT_EQ(last->Item(2)->Type(), host::msoPicture); // embedded at the linked one's place
    EXPECT_EQ(last->Item(2)->ZOrderPosition(), 2);

    EXPECT_FALSE(AnySystemTag(*copy->Tags()));
    for (int i = 1; i <= slides->Count(); ++i) {
        EXPECT_FALSE(AnySystemTag(*slides->Item(i)->Tags()));
        for (int j = 1; j <= slides->Item(i)->Shapes()->Count(); ++j)
            EXPECT_FALSE(AnySystemTag(*slides->Item(i)->Shapes()->Item(j)->Tags()));
    }
    // The source keeps its slides and tags.
    EXPECT_EQ(d.pres->Slides()->Count(), 3);
    EXPECT_TRUE(AnySystemTag(*d.pres->Tags()));
    copy->Close();
}

TEST(OfflineCopy, PagingStepCountsAndManualAdvance)
{
    ShowDeck d(1);
    d.Data("a.txt", Column(Rows(12)));
    d.Connection("001", "a.txt");
    for (int row = 1; row <= 5; ++row)
        d.AddText(1, TextField("001", "Name", row));
    d.Scroll(1, 1, 5, 3000);
    d.pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowManualAdvance);

    grenlow::clsRuntimeImpl rt(d.session);
    rt.SetActivePresentation(d.pres);
    ASSERT_EQ(rt.SlideCount(true), 3);

    struct Meter : grenlow::OfflineMeter {
        void SetStatusText(const QString& t) override { status = t; }
        std::int32_t Steps() const override { return 5; }
        void SetNewStepValue(std::int32_t v) override { value = v; }
        std::int32_t StepValue() const override { return value; }
        QString status;
        std::int32_t value = 0;
    } meter;
    rt.CreateOfflinePPT(meter);
    const auto slides = d.pres->Slides();
    ASSERT_EQ(slides->Count(), 3);
    const QStringList expected[] = {{"r1", "r2", "r3", "r4", "r5"}, {"r6", "r7", "r8", "r9", "r10"}, {"r11", "r12", " ", " ", " "}};
    for (int s = 1; s <= 3; ++s) {
        QStringList texts;
        for (int z = 1; z <= 5; ++z)
            texts << slides->Item(s)->Shapes()->Item(z)->TextFrame()->TextRange()->Text();
        EXPECT_EQ(texts, expected[s - 1]) << s;
        EXPECT_FALSE(slides->Item(s)->SlideShowTransition()->AdvanceOnTime()); // manual advance: no timings
    }
    EXPECT_EQ(meter.status, QStringLiteral("Publishing slides"));
    EXPECT_EQ(meter.value, 5);
}

TEST(OfflineCopy, AFailedSetUpIsRaisedAndClearsTheOfflineState)
{
    ShowDeck d(1);
    d.Connection("001", "missing.txt");
    d.AddText(1, TextField("001", "Name", 1));
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    try {
        meter->SetActivePresentation(d.pres);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::OwnError(3));
    }
    EXPECT_FALSE(d.session->CreatingOfflineCopy);
    EXPECT_FALSE(meter->tmrAction().Enabled());
    EXPECT_EQ(d.app->Presentations()->Count(), 1);
}

TEST(OfflineCopy, SmallDeckRunsHiddenOnTheFirstTickOnce)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    ASSERT_TRUE(shell::SaveSetting(QStringLiteral("Kelbrin Grenlow 2003"), QStringLiteral("Info"),
                                   QStringLiteral("HideMsgBoxOfflineGeneration"), QStringLiteral("1")));
    shell::ScriptedMessageBoxes boxes;
    FireActionWhenModal modal;
    ShowDeck d(1);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    meter->SetActivePresentation(d.pres);
    EXPECT_EQ(modal.shown, 0); // 3 steps: not shown
    EXPECT_EQ(meter->Steps(), 3);
    EXPECT_TRUE(d.session->CreatingOfflineCopy);
    EXPECT_TRUE(meter->tmrAction().Enabled());
    EXPECT_EQ(meter->tmrAction().Interval(), 100);
    meter->tmrAction().Fire();
    meter->tmrAction().Fire();
    EXPECT_EQ(d.app->Presentations()->Count(), 2); // one copy only
    EXPECT_FALSE(d.session->CreatingOfflineCopy);
    EXPECT_FALSE(meter->tmrAction().Enabled());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(d.app->Presentations()->Item(2)->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(),
              QStringLiteral("r1"));
}

namespace {
struct CountingMeter : grenlow::OfflineMeter {
    void SetStatusText(const QString& t) override { status = t; }
    std::int32_t Steps() const override { return 1000; }
    void SetNewStepValue(std::int32_t v) override { value = v; }
    std::int32_t StepValue() const override { return value; }
    QString status;
    std::int32_t value = 0;
};

QString ShapeText(const std::shared_ptr<host::Slide>& slide, int z)
{
    return slide->Shapes()->Item(z)->TextFrame()->TextRange()->Text();
}
} // namespace

// How many slides a slide becomes, what each shows and when it advances, for set-ups of scrolling
// connections. The slide to convert is slide 1; a second slide may use the same connection.
TEST(OfflineCopy, StepCountsRowsAndAdvanceTimesFollowEachScrollingConnection)
{
    struct Shape {
        const char* connection;
        int row;
    };
    struct Scroll {
        int connection, step, ms;
    };
    struct Case {
        const char* name;
        int records1, records2;           // records of connections 001 and 002
        std::vector<Shape> shapes;        // slide 1, backmost first
        std::vector<Scroll> scrolls;      // slide 1
        int rowOnSlide2;                  // a plain field of 001 on slide 2 (0: none)
        int slides;                       // slide 1 becomes this many
        double advance;                   // seconds
        std::vector<QStringList> texts;   // per slide made, the shapes backmost first
    };
    const Case cases[] = {
        {"pages then ticker", 12, 4, {{"001", 1}, {"001", 2}, {"002", 1}, {"002", 2}, {"002", 3}},
         {{1, 2, 3000}, {2, 1, 1000}}, 0, 6, 3.0,
         {{"r1", "r2", "r1", "r2", "r3"}, {"r3", "r4", "r2", "r3", "r4"}, {"r5", "r6", "r1", "r2", "r3"},
          {"r7", "r8", "r2", "r3", "r4"}, {"r9", "r10", "r1", "r2", "r3"}, {"r11", "r12", "r2", "r3", "r4"}}},
        {"ticker then pages", 4, 12, {{"001", 1}, {"001", 2}, {"001", 3}, {"002", 1}, {"002", 2}},
         {{1, 1, 1000}, {2, 2, 3000}}, 0, 6, 3.0,
         {{"r1", "r2", "r3", "r1", "r2"}, {"r2", "r3", "r4", "r3", "r4"}, {"r1", "r2", "r3", "r5", "r6"},
          {"r2", "r3", "r4", "r7", "r8"}, {"r1", "r2", "r3", "r9", "r10"}, {"r2", "r3", "r4", "r11", "r12"}}},
        {"ticker counts only this slide's rows", 10, 1, {{"001", 1}, {"001", 2}, {"001", 3}}, {{1, 1, 2000}}, 9, 8,
         2.0, {}},
        {"step below 1 is a ticker", 5, 1, {{"001", 1}, {"001", 2}}, {{1, 0, 1500}}, 0, 4, 1.5,
         {{"r1", "r2"}, {"r2", "r3"}, {"r3", "r4"}, {"r4", "r5"}}},
        {"advance by the scrolling connection, not the topmost shape", 3, 2, {{"001", 1}, {"002", 1}},
         {{1, 1, 2500}}, 0, 3, 2.5, {{"r1", "r1"}, {"r2", "r1"}, {"r3", "r1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDeck d(2);
        d.Data("a.txt", Column(Rows(c.records1)));
        d.Data("b.txt", Column(Rows(c.records2)));
        d.Connection("001", "a.txt");
        d.Connection("002", "b.txt");
        for (const Shape& s : c.shapes)
            d.AddText(1, TextField(QLatin1String(s.connection), "Name", s.row));
        for (const Scroll& s : c.scrolls)
            d.Scroll(1, s.connection, s.step, s.ms);
        if (c.rowOnSlide2)
            d.AddText(2, TextField("001", "Name", c.rowOnSlide2));

        grenlow::clsRuntimeImpl rt(d.session);
        rt.OfflineBuild = true;
        rt.SetActivePresentation(d.pres);
        EXPECT_EQ(rt.SlideCount(true), c.slides + 1);
        CountingMeter meter;
        rt.CreateOfflinePPT(meter);
        const auto slides = d.pres->Slides();
        ASSERT_EQ(slides->Count(), c.slides + 1);
        for (int i = 1; i <= c.slides; ++i) {
            SCOPED_TRACE(i);
            const auto transition = slides->Item(i)->SlideShowTransition();
            EXPECT_TRUE(transition->AdvanceOnTime());
            EXPECT_DOUBLE_EQ(transition->AdvanceTime(), c.advance);
            if (c.texts.empty())
                continue;
            QStringList texts;
            for (int z = 1; z <= static_cast<int>(c.shapes.size()); ++z)
                texts << ShapeText(slides->Item(i), z);
            EXPECT_EQ(texts, c.texts[static_cast<std::size_t>(i - 1)]);
        }
    }
}

// The copy shows what the show would show: which slides stay, and what their data shapes say.
TEST(OfflineCopy, KeepsAndFillsSlidesAsTheShowWould)
{
    ShowDeck d(5);
    d.Data("a.txt", Column(Rows(2)));
    d.Data("empty.txt", Column({}));
    d.Connection("001", "a.txt");
    d.Connection("002", "empty.txt");
    // 1: clock only, set to hide: kept (the show never hides it).
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(1, Clock("Long Time"), QStringLiteral("clock"));
    // 2: its row lies beyond the data, set to hide: removed.
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("001", "Name", 5), QStringLiteral("old 2"));
    // 3: a connection without records, not set to hide: the blank the show writes.
    d.AddText(3, TextField("002", "Name", 1), QStringLiteral("old 3"));
    // 4: a graph only, set to hide: its records are data, it stays.
    d.SlideTag(4, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.NewChart(4, Graph("001"));
    // 5: fresh values.
    d.AddText(5, TextField("001", "Name", 2), QStringLiteral("old 5"));

    grenlow::clsRuntimeImpl rt(d.session);
    rt.OfflineBuild = true;
    rt.SetActivePresentation(d.pres);
    EXPECT_EQ(rt.SlideCount(true), 4);
    CountingMeter meter;
    rt.CreateOfflinePPT(meter);
    const auto slides = d.pres->Slides();
    ASSERT_EQ(slides->Count(), 4);
    EXPECT_EQ(ShapeText(slides->Item(1), 1), QStringLiteral("clock"));
    EXPECT_EQ(ShapeText(slides->Item(2), 1), QStringLiteral(" "));
    EXPECT_EQ(slides->Item(3)->Shapes()->Count(), 1); // the chart
    EXPECT_EQ(ShapeText(slides->Item(4), 1), QStringLiteral("r2"));
}

TEST(OfflineCopy, SetUpLeavesTheSourceLinkModesAndASecondJobIsRefused)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    shell::ScriptedMessageBoxes boxes;
    ShowDeck d(1);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "0\t1\t");
    const auto picture = d.AddLinkedPicture(1, "p.png");
    picture->LinkFormat()->SetAutoUpdate(host::ppUpdateOptionManual);

    auto first = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    first->SetActivePresentation(d.pres); // 3 steps: waits for its timer
    EXPECT_EQ(picture->LinkFormat()->AutoUpdate(), host::ppUpdateOptionManual);
    ASSERT_TRUE(d.session->CreatingOfflineCopy);

    auto second = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    EXPECT_NO_THROW(second->SetActivePresentation(d.pres));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("An off-line presentation is being created. Try again when it is ready."));
    EXPECT_TRUE(d.session->CreatingOfflineCopy) << "the waiting job keeps its state";
    EXPECT_FALSE(second->tmrAction().Enabled());

    first->tmrAction().Fire();
    EXPECT_TRUE(first->JobDone());
    EXPECT_FALSE(d.session->CreatingOfflineCopy);
    EXPECT_TRUE(first->CopyFileName().endsWith(QStringLiteral(".pptx")));
    EXPECT_TRUE(QFileInfo::exists(first->CopyFileName()));
    EXPECT_FALSE(QFileInfo::exists(first->CopyFileName().chopped(5) + QStringLiteral(".tmp"))) << "placeholder removed";
    d.app->Presentations()->Item(2)->Close();
}

// A failing job leaves no half-converted copy: it is closed unsaved and its files are removed. During
// a show the failure goes to the error log instead of a box over the show.
TEST(OfflineCopy, AFailedJobLeavesNoCopyBehind)
{
    for (const bool inShow : {false, true}) {
        SCOPED_TRACE(inShow ? "during a show" : "no show");
        testsupport::TempDir settings;
        shell::ScopedSettingsFolder store(settings.path());
        shell::ScriptedMessageBoxes boxes;
        ShowDeck d(1);
        LogFolder logs(d.dir.path());
        d.Data("a.txt", Column(Rows(1)));
        d.Connection("001", "a.txt");
        d.AddText(1, TextField("001", "Name", 1));
        auto meter = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
        meter->SetActivePresentation(d.pres);
        // The source goes before the job reads it for the copy.
        ASSERT_TRUE(QFile::remove(d.dir.file("a.txt")));
        d.session->InSlideShow = inShow;
        meter->tmrAction().Fire();
        d.session->InSlideShow = false;
        EXPECT_TRUE(meter->JobDone());
        EXPECT_EQ(d.app->Presentations()->Count(), 1);
        EXPECT_FALSE(QFileInfo::exists(meter->CopyFileName()));
        EXPECT_FALSE(d.session->CreatingOfflineCopy);
        const QString log = testsupport::ErrorLogLines().join(u'\n');
        if (inShow) {
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_TRUE(log.contains(QStringLiteral("Error while creating off-line presentation. "))) << log.toStdString();
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error while creating off-line presentation. \r\n")));
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

// Every linked picture of the copy is embedded, hidden ones too, keeping its name, place and
// visibility, once its embedded copy is in place; one whose file is missing stays linked and is
// listed. A picture whose value names no file is hidden with the file it had, and embedded so. The
// replaced links leave no relationship naming their files.
TEST(OfflineCopy, EveryLinkedPictureIsEmbeddedWithItsNameOrListed)
{
    struct Picture {
        const char* file;
        bool visible;
        bool present;
    };
    const Picture pictures[] = {
        {"shown.png", true, true}, {"veiled.png", false, true}, {"missing.png", true, false}, {"missing-hidden.png", false, false}};
    ShowDeck d(1);
    for (const Picture& p : pictures) {
        const auto shape = d.AddLinkedPicture(1, QLatin1String(p.file));
        shape->SetName(QStringLiteral("Picture of ") + QLatin1String(p.file));
        shape->SetVisible(p.visible);
        if (!p.present)
            ASSERT_TRUE(QFile::remove(d.dir.file(p.file)));
    }
    // A picture whose file a value names: the value names a file that is not there.
    d.Data("a.txt", Column({"nothing.png"}));
    d.Connection("001", "a.txt");
    d.NewLinkedPicture(1, "value.png", {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"},
                                        {"KELBRIN COLUMN COLUMNNAME", "Name"}, {"KELBRIN COLUMN ROW", "1"}});
    grenlow::clsRuntimeImpl rt(d.session);
    rt.OfflineBuild = true;
    rt.SetActivePresentation(d.pres);
    CountingMeter meter;
    rt.CreateOfflinePPT(meter);

    const auto shapes = d.pres->Slides()->Item(1)->Shapes();
    ASSERT_EQ(shapes->Count(), 5);
    for (int i = 0; i < 4; ++i) {
        const Picture& p = pictures[i];
        SCOPED_TRACE(p.file);
        const auto shape = shapes->Item(i + 1); // in the linked one's place
        EXPECT_EQ(shape->Name(), QStringLiteral("Picture of ") + QLatin1String(p.file));
        EXPECT_EQ(shape->Visible(), p.visible);
        EXPECT_EQ(shape->Type(), p.present ? host::msoPicture : host::msoLinkedPicture);
    }
    EXPECT_EQ(shapes->Item(5)->Type(), host::msoPicture);
    EXPECT_FALSE(shapes->Item(5)->Visible());
    EXPECT_EQ(rt.PicturesNotEmbedded(), (QStringList{d.dir.file("missing.png"), d.dir.file("missing-hidden.png")}));

    const QString saved = d.dir.file("copy.pptx");
    d.pres->SaveCopyAs(saved);
    const auto package = pptx::Package::Load(testsupport::ReadFile(saved), saved);
    QStringList targets;
    for (const QString& part : package->PartNames())
        if (part.endsWith(QStringLiteral(".rels")))
            targets << QString::fromUtf8(package->Read(part));
    const QString all = targets.join(u'\n');
    for (const char* embedded : {"shown.png", "veiled.png", "value.png"})
        EXPECT_FALSE(all.contains(QLatin1String(embedded))) << embedded << "\n" << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("missing.png")));
}

// A record naming a connection the deck does not define: the copy is made as the show goes on, the
// record skipped and left as it was; the line naming its connection, slide and shape goes to the
// error log and into the job's message. As in the show, a record that fails never makes its slide go
// for lack of data.
TEST(OfflineCopy, ADanglingRecordIsSkippedAndNamedInTheMessage)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    shell::ScriptedMessageBoxes boxes;
    FireActionWhenModal modal;
    ShowDeck d(2);
    LogFolder logs(d.dir.path());
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t"); // hidden when it has no data
    d.AddText(2, TextField("009", "Name", 1));            // shape 1: connection 009 is not defined
    d.AddText(2, TextField("001", "Name", 5));            // shape 2: there is no row 5
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>(d.session);
    meter->SetActivePresentation(d.pres);
    meter->tmrAction().Fire();

    ASSERT_TRUE(meter->JobDone());
    ASSERT_EQ(d.app->Presentations()->Count(), 2) << "no copy was made";
    const auto copy = d.app->Presentations()->Item(2);
    ASSERT_EQ(copy->Slides()->Count(), 2);
    EXPECT_EQ(ShapeText(copy->Slides()->Item(1), 1), QStringLiteral("r1"));
    EXPECT_EQ(ShapeText(copy->Slides()->Item(2), 1), QStringLiteral("-"));
    EXPECT_EQ(ShapeText(copy->Slides()->Item(2), 2), QStringLiteral(" "));
    const QString line = QStringLiteral("Connection 009, slide 2, shape 1: ");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Off-line presentation is ready."))) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().text.count(line), 1) << boxes.Last().text.toStdString();
    const QString log = testsupport::ErrorLogLines().join(u'\n');
    EXPECT_EQ(log.count(line), 1) << log.toStdString();
    copy->Close();
}

// A ticker of pictures: each step's slide shows its own record's picture, embedded, and the copy
// keeps no link to any of them.
TEST(OfflineCopy, ATickerOfPicturesEmbedsEachStepsOwnPicture)
{
    ShowDeck d(1);
    QStringList files;
    for (int i = 1; i <= 3; ++i) {
        files << QStringLiteral("p%1.png").arg(i);
        QImage image(i + 3, i + 3, QImage::Format_RGB32); // a file of its own size each
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(d.dir.file(files.last()), "PNG"));
    }
    d.Data("a.txt", Column(files));
    d.Connection("001", "a.txt");
    d.NewLinkedPicture(1, "p1.png", {{"KELBRIN COLUMN TYPE", "3"}, {"KELBRIN COLUMN TAG", "001"},
                                     {"KELBRIN COLUMN COLUMNNAME", "Name"}, {"KELBRIN COLUMN ROW", "1"}});
    d.Scroll(1, 1, 1, 1000);
    grenlow::clsRuntimeImpl rt(d.session);
    rt.OfflineBuild = true;
    rt.SetActivePresentation(d.pres);
    CountingMeter meter;
    rt.CreateOfflinePPT(meter);
    ASSERT_EQ(d.pres->Slides()->Count(), 3);
    EXPECT_TRUE(rt.PicturesNotEmbedded().isEmpty());

    const QString saved = d.dir.file("copy.pptx");
    d.pres->SaveCopyAs(saved);
    const auto package = pptx::Package::Load(testsupport::ReadFile(saved), saved);
    for (int step = 1; step <= 3; ++step)
        EXPECT_EQ(d.pres->Slides()->Item(step)->Shapes()->Item(1)->Type(), host::msoPicture) << step;
    // The slides in their order in the list, each with the file its picture's image holds.
    const QString main = QStringLiteral("ppt/presentation.xml");
    const QString list = QString::fromUtf8(package->Read(main)).section(QStringLiteral("sldIdLst"), 1, 1);
    QStringList shown;
    for (const auto& m : QRegularExpression(QStringLiteral("r:id=\"([^\"]+)\"")).globalMatch(list)) {
        const QString slide = package->RelPart(main, m.captured(1));
        QString file = QStringLiteral("(none)");
        for (const auto& r : package->Rels(slide)) {
            EXPECT_FALSE(r.external) << r.target.toStdString();
            if (!r.external && r.type.endsWith(QStringLiteral("/image")))
                for (const QString& f : files)
                    if (package->Read(pptx::Package::ResolveTarget(slide, r.target)) == testsupport::ReadFile(d.dir.file(f)))
                        file = f;
        }
        shown << file;
    }
    EXPECT_EQ(shown, files);
}
