// "A failing statement is skipped and the rest goes on", held against a host that fails: the add-in
// is connected to the host through a decorator that makes the N-th call into the host fail, for every
// N along three operations on a small deck like the bundled example (a clock, values of a SQLite
// table and of a text file, a chart of the table):
//   fill  opening the deck, which fills its linked shapes (the value display);
//   save  saving it: the save preparation's blanks, the write, the refill;
//   tick  one tick of the show's data timer and one of its clock timer.
// A run without faults counts the calls K first; then each N in 1..K runs on a fresh host and add-in.
// For every N: nothing crashes; nothing is lost (the deck
// file keeps every byte, or a save wrote a whole package that opens with every tag and leaves no
// temporary file; the open deck's tags are those of the file); the failure is seen (with Debug on,
// the skipped statement's trace line with its call site, a handler's report, or the error reached
// whoever started the operation); and the show or the deck goes on: the next save or ticks without a
// fault do all of their work.
#include "addin/AddinState.h"
#include "addin/CommandInterface.h"
#include "addin/Connect.h"
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "runtime/FrmRuntimeTimer.h"
#include "runtime/InstallRuntime.h"
#include "runtime/clsRuntime.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include "support/FaultyHost.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>

using namespace grenlow;

namespace {

const QString DeckName = QStringLiteral("deck.pptx");

// Every tag of a presentation, its slides and their shapes (groups included), keyed by where it is.
std::map<QString, QString> AllTags(host::Presentation& pres)
{
    std::map<QString, QString> out;
    auto add = [&](const QString& where, host::Tags& tags) {
        for (int i = 1; i <= tags.Count(); ++i)
            out[where + u'/' + tags.Name(i)] = tags.Value(i);
    };
    add(QStringLiteral("presentation"), *pres.Tags());
    const auto slides = pres.Slides();
    for (int s = 1; s <= slides->Count(); ++s) {
        const auto slide = slides->Item(s);
        add(QStringLiteral("slide %1").arg(s), *slide->Tags());
        for (const auto& shape : host::AllShapes(*slide->Shapes()))
            add(QStringLiteral("slide %1 shape %2").arg(s).arg(shape->Name()), *shape->Tags());
    }
    return out;
}

// The texts of the shapes of a presentation that hold text, keyed by slide and name.
std::map<QString, QString> AllTexts(host::Presentation& pres)
{
    std::map<QString, QString> out;
    const auto slides = pres.Slides();
    for (int s = 1; s <= slides->Count(); ++s)
        for (const auto& shape : host::AllShapes(*slides->Item(s)->Shapes()))
            if (shape->HasTextFrame())
                out[QStringLiteral("slide %1 %2").arg(s).arg(shape->Name())] = shape->TextFrame()->TextRange()->Text();
    return out;
}

QString Text(host::Presentation& pres, int slide, const QString& name)
{
    for (const auto& shape : host::AllShapes(*pres.Slides()->Item(slide)->Shapes()))
        if (shape->Name() == name)
            return shape->TextFrame()->TextRange()->Text();
    return QStringLiteral("<no shape %1>").arg(name);
}

// The deck and its sources, written once: two slides like the bundled example's.
struct DeckFiles {
    QByteArray deck, database, prices;
};

void WriteDatabase(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("faults-deck"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const char* sql : {"CREATE TABLE Sales (Region TEXT, Revenue REAL)", "INSERT INTO Sales VALUES ('North', 1250.5)",
                                "INSERT INTO Sales VALUES ('South', 1630)"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("faults-deck"));
}

std::shared_ptr<host::Shape> Box(host::Slide& slide, const QString& name, double top, const QString& text)
{
    auto shape = slide.Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 40, top, 300, 40);
    shape->SetName(name);
    shape->TextFrame()->TextRange()->SetText(text);
    return shape;
}

void Field(host::Shape& shape, const QString& connection, const QString& column)
{
    shape.Tags()->Add(tagkey::ColumnType, QStringLiteral("2"));
    shape.Tags()->Add(tagkey::ColumnTag, connection);
    shape.Tags()->Add(tagkey::ColumnName, column);
    shape.Tags()->Add(tagkey::ColumnRow, QStringLiteral("1"));
}

const DeckFiles& Deck()
{
    static const DeckFiles files = [] {
        testsupport::TempDir dir;
        WriteDatabase(dir.file(QStringLiteral("sales.db")));
        testsupport::WriteFile(dir.file(QStringLiteral("prices.txt")), "Product\tPrice\r\nLamp\t49.90\r\nChair\t129.00\r\n");

        auto app = pptx::ApplicationImpl::Create();
        auto pres = app->Presentations()->Add(false);
        clsConnection sales;
        sales.SetConnectionType(clsConnection::Database);
        sales.SetConnectionDescription(QStringLiteral("Sales"));
        sales.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=sales.db"));
        sales.SetRecordsetSQL(QStringLiteral("SELECT Region, Revenue FROM Sales ORDER BY Region"));
        sales.SetRecordsetRefreshRate(10000);
        clsConnection prices;
        prices.SetConnectionType(clsConnection::TextFile);
        prices.SetConnectionDescription(QStringLiteral("Prices"));
        prices.SetConnectionFileString(QStringLiteral("prices.txt"));
        prices.SetConnectionFirstRowFieldNames(true);
        pres->Tags()->Add(tagkey::Version, QStringLiteral("1"));
        pres->Tags()->Add(tagkey::DisplayType, QStringLiteral("1"));
        pres->Tags()->Add(tagkey::Connection + QStringLiteral("001"), sales.TagString());
        pres->Tags()->Add(tagkey::Connection + QStringLiteral("002"), prices.TagString());

        auto first = pres->Slides()->Add(1, host::ppLayoutBlank);
        Box(*first, QStringLiteral("Title"), 20, QStringLiteral("Faults"));
        auto clock = Box(*first, QStringLiteral("Clock"), 70, QStringLiteral(" "));
        clock->Tags()->Add(tagkey::ColumnType, QStringLiteral("1"));
        clock->Tags()->Add(tagkey::ColumnDateFormat, QStringLiteral("Long Time"));
        Field(*Box(*first, QStringLiteral("Region"), 120, QStringLiteral(" ")), QStringLiteral("001"), QStringLiteral("Region"));
        Field(*Box(*first, QStringLiteral("Product"), 170, QStringLiteral(" ")), QStringLiteral("002"), QStringLiteral("Product"));

        auto second = pres->Slides()->Add(2, host::ppLayoutBlank);
        auto chart = second->Shapes()->AddOLEObject(40, 90, 400, 300, QStringLiteral("MSGraph.Chart.8"));
        chart->SetName(QStringLiteral("Chart"));
        chart->Tags()->Add(tagkey::ColumnType, QStringLiteral("4"));
        chart->Tags()->Add(tagkey::ColumnTag, QStringLiteral("001"));
        Field(*Box(*second, QStringLiteral("Price"), 20, QStringLiteral(" ")), QStringLiteral("002"), QStringLiteral("Price"));
        pres->SaveAs(dir.file(DeckName));
        pres->Close();
        return DeckFiles{testsupport::ReadFile(dir.file(DeckName)), testsupport::ReadFile(dir.file(QStringLiteral("sales.db"))),
                         testsupport::ReadFile(dir.file(QStringLiteral("prices.txt")))};
    }();
    return files;
}

// A private folder in memory where there is one (/dev/shm): a run writes and removes a dozen files,
// which on a disk that discards freed blocks costs more than the run itself.
class RunDir {
public:
    RunDir() : dir_(Base() + QStringLiteral("/grenlow-faults-XXXXXX")) {}
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    static QString Base()
    {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    }
    QTemporaryDir dir_;
};

// One run: a fresh folder with the deck, a fresh host and the add-in connected to it through the
// decorator, Debug on, the trace and error log in the folder.
class FaultRun {
public:
    testsupport::GlobalStateGuard globals;
    RunDir dir;
    shell::ScopedSettingsFolder settings{dir.file(QStringLiteral("settings"))};
    shell::ScriptedMessageBoxes boxes;
    ScopedNeighbours neighbours;
    vb::ScopedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0))};
    std::shared_ptr<pptx::ApplicationImpl> host;
    std::shared_ptr<faulty::Faults> faults = std::make_shared<faulty::Faults>();
    std::shared_ptr<faulty::Application> decorated;
    std::unique_ptr<Connect> connect;
    std::shared_ptr<host::Presentation> pres; // the host's own object, for the checks
    QString deck;

    FaultRun()
    {
        testsupport::WriteFile(dir.file(DeckName), Deck().deck);
        testsupport::WriteFile(dir.file(QStringLiteral("sales.db")), Deck().database);
        testsupport::WriteFile(dir.file(QStringLiteral("prices.txt")), Deck().prices);
        deck = dir.file(DeckName);
        EXPECT_TRUE(shell::SaveSetting(ProductTitle(), QStringLiteral("Info"), QStringLiteral("Debug"), QStringLiteral("1")));
        for (const char* key : {"HideProgressMeterOpen", "HideMsgBoxErrorsDuringPresentation"})
            EXPECT_TRUE(shell::SaveSetting(ProductTitle(), QStringLiteral("Info"), QLatin1String(key), QStringLiteral("1")));
        SetCurrentBuild(Build2003());
        SetAddinLibraryPath(dir.file(QStringLiteral("GL2003.so")));
        ResetLogFiles();
        InstallSkipTrace();
        InstallRuntime();
        // No meter windows: they take no part in what is tested and would only show.
        Neighbours::Instance().ProgressMeterOpenPresentation = [] { return nullptr; };
        Neighbours::Instance().ProgressMeter = [](const std::shared_ptr<AddinSession>&) { return nullptr; };
        host = pptx::ApplicationImpl::Create();
        decorated = faulty::Wrap(faults, host);
        connect = std::make_unique<Connect>();
        connect->OnConnection(decorated, host::ext_cm_Startup, CurrentBuild().progIdPrefix + QStringLiteral(".Connect"));
    }
    ~FaultRun()
    {
        faults->Disarm();
        if (pres)
            vb::Boundary([&] {
                if (auto window = pres->SlideShowWindow())
                    window->View()->Exit();
            });
        connect->OnDisconnection(host::ext_dm_HostShutdown);
        connect.reset();
        QCoreApplication::sendPostedEvents();
    }

    void Open() { pres = host->Presentations()->Open(deck); }
    std::shared_ptr<FrmRuntimeTimer> Form() const
    {
        auto runtime = std::static_pointer_cast<clsRuntimeImpl>(connect->CommandInterfaceObject()->SlideShowRuntime());
        return runtime ? runtime->TimerForm() : nullptr;
    }

    QString Log(const QString& name) const
    {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString Trace() const { return Log(DebugTraceName()); }
    QString Errors() const { return Log(QStringLiteral("errors.txt")); }
    int Reports() const
    {
        return int(Trace().count(QStringLiteral("Skipped statement at "))) + int(Errors().count(QStringLiteral("\r\n")))
            + boxes.Count();
    }
    // Save files left behind in the deck's folder.
    QStringList Leftovers() const
    {
        return QDir(dir.path()).entryList({QStringLiteral(".grenlow-save.*")}, QDir::Files | QDir::Hidden);
    }
};

// What one operation does, with its faults armed, and what it must keep.
struct Operation {
    const char* name;
    // Brings the run to where the operation starts (no faults).
    void (*prepare)(FaultRun&);
    // The operation; what it raises reaches the test.
    void (*act)(FaultRun&);
    // Checks after the faulty operation, then the same operation again without faults.
    void (*check)(FaultRun&, const QString& where);
};

// The deck as a host without the add-in opens it.
struct Plain {
    std::map<QString, QString> tags, texts;
};
Plain ReadPlain(const QString& file)
{
    auto app = pptx::ApplicationImpl::Create();
    auto pres = app->Presentations()->Open(file, true, false, false);
    Plain plain{AllTags(*pres), AllTexts(*pres)};
    pres->Close();
    return plain;
}

// The deck as written, read by a host without the add-in.
const Plain& Original()
{
    static const Plain plain = [] {
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.file(DeckName), Deck().deck);
        return ReadPlain(dir.file(DeckName));
    }();
    return plain;
}

// The values a fault-free open shows.
void ExpectFilled(host::Presentation& pres, const QString& where)
{
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Region")), QStringLiteral("North")) << where.toStdString();
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Product")), QStringLiteral("Lamp")) << where.toStdString();
    EXPECT_EQ(Text(pres, 2, QStringLiteral("Price")), QStringLiteral("49.90")) << where.toStdString();
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Clock")), QStringLiteral("09:30:00")) << where.toStdString();
}

void OpenDeck(FaultRun& run)
{
    run.Open();
    run.host->DoEvents();
}

const Operation Operations[] = {
    {"fill", [](FaultRun&) {},
     [](FaultRun& run) {
         // The test holds the host's own presentation; the add-in sees it through the decorator.
         run.Open();
         run.host->DoEvents();
     },
     [](FaultRun& run, const QString& where) {
         if (!run.pres) {
             // The add-in's open handler failed and said so to the host, which keeps the deck open.
             ASSERT_EQ(run.host->Presentations()->Count(), 1) << where.toStdString();
             EXPECT_EQ(AllTags(*run.host->Presentations()->Item(1)), Original().tags) << where.toStdString();
             return;
         }
         EXPECT_EQ(AllTags(*run.pres), Original().tags) << where.toStdString();
         EXPECT_EQ(run.connect->CommandInterfaceObject()->TrackedPresentations().size(), 1u) << where.toStdString();
     }},
    {"save", OpenDeck, [](FaultRun& run) { run.pres->Save(); },
     [](FaultRun& run, const QString& where) {
         // The file is the one before the save, or a whole package that opens with every tag.
         Plain written;
         EXPECT_NO_THROW(written = ReadPlain(run.deck)) << where.toStdString();
         EXPECT_EQ(written.tags, Original().tags) << where.toStdString();
         EXPECT_TRUE(run.Leftovers().isEmpty()) << where.toStdString();
         EXPECT_EQ(AllTags(*run.pres), Original().tags) << where.toStdString();
         // The open deck keeps its values, whatever the save did.
         ExpectFilled(*run.pres, where);
         run.pres->Save();
         const Plain after = ReadPlain(run.deck);
         EXPECT_EQ(after.tags, Original().tags) << where.toStdString();
         EXPECT_EQ(after.texts.at(QStringLiteral("slide 1 Region")), QStringLiteral(" ")) << where.toStdString();
         ExpectFilled(*run.pres, where);
     }},
    {"tick", [](FaultRun& run) {
         OpenDeck(run);
         run.pres->SlideShowSettings()->Run();
         run.host->DoEvents();
         ASSERT_NE(run.Form(), nullptr);
         // New data and a new second: both ticks have something to write.
         testsupport::WriteFile(run.dir.file(QStringLiteral("prices.txt")), "Product\tPrice\r\nDesk\t210.00\r\n");
         testsupport::Touch(run.dir.file(QStringLiteral("prices.txt")), QDateTime::currentDateTime().addSecs(10));
         run.clock.Advance(1000);
     },
     [](FaultRun& run) {
         const auto form = run.Form();
         form->tmrData().Fire();
         form->tmrClock().Fire();
     },
     [](FaultRun& run, const QString& where) {
         EXPECT_EQ(AllTags(*run.pres), Original().tags) << where.toStdString();
         const auto form = run.Form();
         ASSERT_NE(form, nullptr) << where.toStdString() << ": the show ended";
         run.clock.Advance(1000);
         form->tmrData().Fire();
         form->tmrClock().Fire();
         EXPECT_EQ(Text(*run.pres, 1, QStringLiteral("Product")), QStringLiteral("Desk")) << where.toStdString();
         EXPECT_EQ(Text(*run.pres, 1, QStringLiteral("Region")), QStringLiteral("North")) << where.toStdString();
         EXPECT_EQ(Text(*run.pres, 1, QStringLiteral("Clock")), QStringLiteral("09:30:02")) << where.toStdString();
     }},
};

// The calls of a long operation are shared among several cases, which ctest runs side by side: a
// case takes every N with N % shards == shard.
struct Case {
    const Operation* op;
    int shard;
    int shards;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.op->name << ' ' << c.shard + 1 << '/' << c.shards; }

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Operation& op : Operations) {
        const int shards = QLatin1String(op.name) == QLatin1String("tick") ? 4 : 1;
        for (int shard = 0; shard < shards; ++shard)
            cases.push_back({&op, shard, shards});
    }
    return cases;
}

class HostFaults : public ::testing::TestWithParam<Case> {};

TEST_P(HostFaults, EveryFailingHostCallIsSkippedSeenAndLosesNothing)
{
    const Operation& op = *GetParam().op;
    int calls = 0;
    int reports = 0; // what the run without faults reports: skip lines, error log lines, messages
    {
        FaultRun run;
        op.prepare(run);
        ASSERT_FALSE(HasFailure());
        run.faults->Arm(0);
        ASSERT_NO_THROW(op.act(run));
        run.faults->Disarm();
        calls = run.faults->Calls();
        reports = run.Reports();
        ASSERT_GT(calls, 0);
    }
    RecordProperty("calls", calls);
    for (int n = 1; n <= calls; ++n) {
        if (n % GetParam().shards != GetParam().shard)
            continue;
        FaultRun run;
        op.prepare(run);
        const QByteArray file = testsupport::ReadFile(run.deck);
        run.faults->Arm(n);
        std::optional<vb::VbError> raised;
        try {
            op.act(run);
        } catch (const vb::VbError& e) {
            raised = e;
        }
        run.faults->Disarm();
        const QString where = QStringLiteral("%1: call %2 of %3 (%4) failed").arg(QLatin1String(op.name)).arg(n).arg(calls).arg(run.faults->Failed());
        // The number of calls varies a little from run to run (a database read lets events run
        // while it waits, as often as the wait takes): a run that made fewer calls than N failed
        // nowhere, and everything but the report is checked all the same.
        const bool failed = !run.faults->Failed().isEmpty();

        // Seen: the skipped statement's trace line with its call site, a handler's report (the error
        // log, a message outside a show) or the error raised to the caller. Some handlers wrap the
        // host's error in one of their own numbers and drop its text: then the run reports more
        // than the run without faults did.
        const QString description = faulty::Faults::Description(n);
        const bool reached = raised && raised->Description().contains(description);
        const bool seen = reached || run.Trace().contains(description) || run.Errors().contains(description)
            || std::any_of(run.boxes.Boxes().begin(), run.boxes.Boxes().end(),
                           [&](const shell::RecordedMessageBox& box) { return box.text.contains(description); })
            || run.Reports() > reports;
        EXPECT_TRUE(seen || !failed) << where.toStdString() << ": nobody saw the failure\n"
                          << run.Trace().toStdString() << run.Errors().toStdString();
        // Nothing lost: the deck's file keeps every byte unless a save wrote it whole.
        if (QLatin1String(op.name) != QLatin1String("save")) {
            EXPECT_EQ(testsupport::ReadFile(run.deck), file) << where.toStdString();
        }
        op.check(run, where);
        if (HasFailure())
            break; // one failing call is enough to look into
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, HostFaults, ::testing::ValuesIn(Cases()), [](const auto& info) {
    const Case& c = info.param;
    return c.shards == 1 ? std::string(c.op->name) : std::string(c.op->name) + "_" + std::to_string(c.shard + 1);
});

} // namespace
