/*
 * Test fixture that connects the add-in to a host over real .pptx files. Each test gets guarded
 * globals, a temporary folder holding the settings store, library path and trace, and Neighbours
 * factories whose runtime and property pages only record calls into one shared vector.
 * ConnectAddin starts the host when needed and connects through Connect with the current build's
 * prog id, so builds and settings must be set before it. The deck helpers build files in a
 * separate host without the add-in, then reopen them in the add-in's host. TearDown disconnects as
 * a host shutdown and flushes posted events before the record goes.
 */
#pragma once
// A host over real .pptx files with the add-in connected through its entry object, a private settings
// store and log folder, recorded message boxes and scripted neighbouring windows.
#include "addin/AddinState.h"
#include "addin/CommandInterface.h"
#include "addin/Connect.h"
#include "addin/InstallationCheck.h"
#include "connections/clsConnection.h"
#include "model/Neighbours.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/pptx/Host.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/VbError.h"
#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <memory>

namespace addintest {

using namespace grenlow;

// A runtime that records what the show handlers ask of it.
struct ScriptedRuntime : clsRuntime {
    // Points at the fixture's vector, which the runtime does not own; the destructor still writes
    // to it.
    std::vector<QString>* calls;
    bool failStart = false;
    bool failNext = false;
    explicit ScriptedRuntime(std::vector<QString>* c) : calls(c) {}
    // Recording the release lets tests see when the add-in let the runtime go.
    ~ScriptedRuntime() override { calls->push_back(QStringLiteral("released")); }
    void SetActivePresentation(std::shared_ptr<host::Presentation>) override
    {
        // The suffix shows whether ShowProgressMeter was already set when the presentation was
        // handed over.
        calls->push_back(QStringLiteral("ActivePresentation") + (ShowProgressMeter ? QStringLiteral("+meter") : QString()));
    }
    void StartTimers() override
    {
        calls->push_back(QStringLiteral("StartTimers"));
        // The call is recorded before the throw, so a failing start still appears in the record.
        if (failStart)
            throw vb::VbError(vb::OwnError(25), QStringLiteral("clsRuntime"), QStringLiteral("Error while starting timer functions."));
    }
    void SlideShowNextSlide(std::shared_ptr<host::SlideShowWindow>) override
    {
        calls->push_back(QStringLiteral("NextSlide"));
        if (failNext)
            throw vb::VbError(5, QStringLiteral("FrmRuntimeTimer"), QStringLiteral("Invalid procedure call"));
    }
    void UnSetLinkedObjects() override { calls->push_back(QStringLiteral("UnSetLinkedObjects")); }
};

// A modal window that records each Show.
struct ScriptedPage : frmClockPropertyPage, frmTextFieldPropertyPage, frmObjectFieldPropertyPage, frmSlideShowPropertyPage,
                      frmAbout {
    // One type answers all five page factories; the name tells which factory made it.
    std::vector<QString>* calls;
    QString name;
    ScriptedPage(std::vector<QString>* c, QString n) : calls(c), name(std::move(n)) {}
    // Showing only records the name and returns at once, ignoring the style, so a modal page never
    // blocks the test.
    void Show(int) override { calls->push_back(name); }
    void SetActivePresentation(std::shared_ptr<clsPresentation>) override {}
    // Always accepted, so callers take the path that follows an OK.
    bool Accepted() const override { return true; }
};

struct ScriptedSlidePage : frmSlidePropertyPage {
    std::vector<QString>* calls;
    double index = 0;
    explicit ScriptedSlidePage(std::vector<QString>* c) : calls(c) {}
    // Records the index set before Show: SetSlideIndex(2) then Show records "SlidePage 2".
    void Show(int) override { calls->push_back(QStringLiteral("SlidePage %1").arg(index)); }
    void SetActivePresentation(std::shared_ptr<clsPresentation>) override {}
    void SetConnections(std::shared_ptr<ConnectionCollection>) override {}
    void SetSlideIndex(double slideIndex) override { index = slideIndex; }
};

struct ScriptedGraphPage : frmGraphPropertyPage {
    std::vector<QString>* calls;
    explicit ScriptedGraphPage(std::vector<QString>* c) : calls(c) {}
    void Show(int) override { calls->push_back(QStringLiteral("GraphPage")); }
    void SetConnections(std::shared_ptr<ConnectionCollection>) override {}
    void SetActivePresentation(std::shared_ptr<clsPresentation>) override {}
};

class AddinTest : public ::testing::Test {
protected:
    testsupport::GlobalStateGuard globals;
    testsupport::TempDir dir;
    // Built from dir, which is declared first, so the folder exists before the settings use it and
    // is destroyed after them.
    shell::ScopedSettingsFolder settings{dir.file(QStringLiteral("settings"))};
    shell::ScriptedMessageBoxes boxes;
    ScopedNeighbours neighbours;
    // Declared before app and connect, so it is destroyed after them and the runtime's release can
    // still be recorded.
    std::vector<QString> calls; // what scripted neighbours were asked
    // Read when the runtime factory runs, so they must be set before the add-in creates its
    // runtime.
    bool runtimeFailsStart = false;
    bool runtimeFailsNext = false;
    std::shared_ptr<pptx::ApplicationImpl> app;
    std::unique_ptr<Connect> connect;

    void SetUp() override
    {
        // The 2003 build is the default; tests that need another build set it before connecting.
        SetCurrentBuild(Build2003());
        SetAddinLibraryPath(dir.file(QStringLiteral("GL2003.so")));
        ResetLogFiles();
        SetDataAccessDriver(QString());
        DebugLogEnabled = false;
        // Each runtime copies the fail flags at creation, so changing them later does not affect a
        // runtime that already exists.
        Neighbours::Instance().Runtime = [this](const std::shared_ptr<AddinSession>&) {
            auto runtime = std::make_shared<ScriptedRuntime>(&calls);
            runtime->failStart = runtimeFailsStart;
            runtime->failNext = runtimeFailsNext;
            return runtime;
        };
        auto page = [this](const char* n) { return std::make_shared<ScriptedPage>(&calls, QLatin1String(n)); };
        Neighbours::Instance().ClockPropertyPage = [page] { return page("ClockPage"); };
        Neighbours::Instance().TextFieldPropertyPage = [page] { return page("TextFieldPage"); };
        Neighbours::Instance().ObjectFieldPropertyPage = [page] { return page("ObjectPage"); };
        Neighbours::Instance().SlideShowPropertyPage = [page] { return page("SlideShowPage"); };
        Neighbours::Instance().About = [page] { return page("About"); };
        Neighbours::Instance().SlidePropertyPage = [this] { return std::make_shared<ScriptedSlidePage>(&calls); };
        Neighbours::Instance().GraphPropertyPage = [this] { return std::make_shared<ScriptedGraphPage>(&calls); };
        // No progress meter window is offered for opening a presentation.
        Neighbours::Instance().ProgressMeterOpenPresentation = [] { return nullptr; };
    }

    void TearDown() override
    {
        // Disconnects as a host shutdown only when a connection exists, then drops the entry
        // object before the posted events are flushed.
        if (connect)
            connect->OnDisconnection(host::ext_dm_HostShutdown);
        connect.reset();
        // A runtime that the show's end released late goes now, while the record it writes to lives.
        QCoreApplication::sendPostedEvents();
        // The driver is global, so it is reset again for the next test.
        SetDataAccessDriver(QString());
    }

    void Setting(const QString& key, const QString& value)
    {
        // A fatal assertion in a helper returns only from the helper, so the test carries on after
        // a failed save.
        ASSERT_TRUE(shell::SaveSetting(ProductTitle(), QStringLiteral("Info"), key, value));
    }

    // Defaults to the 2003 host version, which matches the default build.
    void StartHost(const QString& version = QStringLiteral("11.0")) { app = pptx::ApplicationImpl::Create(version); }

    // Connects the add-in to the host (started when none is).
    void ConnectAddin()
    {
        if (!app)
            StartHost();
        connect = std::make_unique<Connect>();
        // The prog id is the current build's prefix plus ".Connect", so SetCurrentBuild must come
        // first.
        connect->OnConnection(app, host::ext_cm_Startup, CurrentBuild().progIdPrefix + QStringLiteral(".Connect"));
    }

    // Null when not connected; Session() dereferences it, so call Session() only while connected.
    std::shared_ptr<CommandInterface> Addin() const { return connect ? connect->CommandInterfaceObject() : nullptr; }
    // The session of the add-in's connection (while it is connected).
    AddinSession& Session() const { return Addin()->Session(); }
    host::CommandBarControl Ctl(const QString& name) const { return app->CommandBars().FindControl(name); }

    QStringList TraceLines() const
    {
        QFile f(dir.file(DebugTraceName()));
        // A missing trace reads as no lines, not as a failure.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // "<date> <time>.<ms> <12-character label> <text>": kept as "<label> <text>". The stamp of
            // midnight itself has no time part, so the milliseconds are what marks the stamp's end.
            static const QRegularExpression stampEnd(QStringLiteral("\\.\\d{3} "));
            // A line with no millisecond match is kept whole. Otherwise the 12 characters after
            // the stamp are trimmed to the label and the separator at position 12 is dropped.
            // "Event" padded to 12, then a space and "cbrX_Click", becomes "Event cbrX_Click".
            const QRegularExpressionMatch end = stampEnd.match(line);
            const QString rest = end.hasMatch() ? line.mid(end.capturedEnd()) : line;
            lines << rest.left(12).trimmed() + u' ' + rest.mid(13);
        }
        return lines;
    }

    // The data file of the decks: Name and Price of two fruits.
    QString DataFile()
    {
        const QString path = dir.file(QStringLiteral("prices.txt"));
        // Written once per test folder; later calls return the same file, whose header row names
        // the columns.
        if (!QFile::exists(path))
            testsupport::WriteFile(path, "Name\tPrice\r\nApple\t1.25\r\nPear\t2.5\r\n");
        return path;
    }

    // A deck file of the system: a text field linked to Name of row `row` (slide 1, "Field"), a plain
    // text box ("Plain") and, with a second slide, a hidden one. Built without the add-in.
    QString MakeDeck(const QString& fileName, bool versionTag = true, bool connection = true, int slides = 1,
                     bool secondSlideHidden = false)
    {
        // A separate host builds the deck, so the add-in under test never sees it being made.
        auto builder = pptx::ApplicationImpl::Create();
        auto pres = builder->Presentations()->Add();
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
        auto field = pres->Slides()->Item(1)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 10, 200, 40);
        field->SetName(QStringLiteral("Field"));
        field->TextFrame()->TextRange()->SetText(QStringLiteral("old"));
        field->Tags()->Add(tagkey::ColumnType, QStringLiteral("2"));
        // "001" matches the suffix of the connection tag key written below, which links the field
        // to that connection.
        field->Tags()->Add(tagkey::ColumnTag, QStringLiteral("001"));
        field->Tags()->Add(tagkey::ColumnName, QStringLiteral("Name"));
        field->Tags()->Add(tagkey::ColumnRow, QStringLiteral("1"));
        auto plain = pres->Slides()->Item(1)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, 10, 60, 200, 40);
        plain->SetName(QStringLiteral("Plain"));
        plain->TextFrame()->TextRange()->SetText(QStringLiteral("plain"));
        if (versionTag)
            pres->Tags()->Add(tagkey::Version, QStringLiteral("1"));
        if (connection) {
            clsConnection c;
            c.SetConnectionType(clsConnection::TextFile);
            c.SetConnectionDescription(QStringLiteral("Prices"));
            c.SetConnectionFileString(DataFile());
            c.SetConnectionFirstRowFieldNames(true);
            // The presentation tag key is the Connection prefix plus the number, and its value is
            // the connection's TagString.
            pres->Tags()->Add(tagkey::Connection + QStringLiteral("001"), c.TagString());
        }
        // A hidden slide needs a second slide to exist; with one slide the flag is ignored.
        if (secondSlideHidden && slides > 1)
            pres->Slides()->Item(2)->SlideShowTransition()->SetHidden(true);
        const QString path = dir.file(fileName);
        // Saved and closed, so Open reads the deck from disk in the add-in's host.
        pres->SaveAs(path);
        pres->Close();
        return path;
    }

    std::shared_ptr<host::Presentation> Open(const QString& path) { return app->Presentations()->Open(path); }

    // Adds to slide 1 a clock ("Clock"), a picture linked to Name of row 1 ("LinkedPicture"), a linked
    // picture without tags ("PlainLinkedPicture"), a graph ("Graph") and a chart without tags
    // ("PlainChart").
    void AddShapes(const std::shared_ptr<host::Presentation>& pres)
    {
        auto shapes = pres->Slides()->Item(1)->Shapes();
        const QString png = dir.file(QStringLiteral("pic.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The picture file is written into the test folder before the pictures link to it.
        image.save(png);
        auto tagged = [](const std::shared_ptr<host::Shape>& shape, const QString& name,
                         std::initializer_list<std::pair<QString, QString>> tags) {
            shape->SetName(name);
            for (const auto& [key, value] : tags)
                shape->Tags()->Add(key, value);
        };
        tagged(shapes->AddTextbox(host::msoTextOrientationHorizontal, 10, 100, 100, 20), QStringLiteral("Clock"),
               {{tagkey::ColumnType, QStringLiteral("1")}, {tagkey::ColumnDateFormat, QStringLiteral("Long Time")}});
        tagged(shapes->AddPicture(png, true, false, 10, 130, 20, 20), QStringLiteral("LinkedPicture"),
               {{tagkey::ColumnType, QStringLiteral("3")}, {tagkey::ColumnTag, QStringLiteral("001")},
                {tagkey::ColumnName, QStringLiteral("Name")}, {tagkey::ColumnRow, QStringLiteral("1")}});
        tagged(shapes->AddPicture(png, true, false, 40, 130, 20, 20), QStringLiteral("PlainLinkedPicture"), {});
        // The graph names the connection only, with no column or row tags.
        tagged(shapes->AddOLEObject(10, 160, 100, 80, QStringLiteral("MSGraph.Chart.8")), QStringLiteral("Graph"),
               {{tagkey::ColumnType, QStringLiteral("4")}, {tagkey::ColumnTag, QStringLiteral("001")}});
        tagged(shapes->AddOLEObject(120, 160, 100, 80, QStringLiteral("MSGraph.Chart.8")), QStringLiteral("PlainChart"), {});
    }

    static QString Text(const std::shared_ptr<host::Presentation>& pres, int slide, const QString& name)
    {
        auto shapes = pres->Slides()->Item(slide)->Shapes();
        for (int i = 1; i <= shapes->Count(); ++i)
            if (shapes->Item(i)->Name() == name)
                return shapes->Item(i)->TextFrame()->TextRange()->Text();
        return QStringLiteral("<no shape>");
    }
    static std::shared_ptr<host::Shape> ShapeNamed(const std::shared_ptr<host::Presentation>& pres, int slide, const QString& name)
    {
        auto shapes = pres->Slides()->Item(slide)->Shapes();
        for (int i = 1; i <= shapes->Count(); ++i)
            if (shapes->Item(i)->Name() == name)
                return shapes->Item(i);
        // Null when no shape on the slide has the name.
        return nullptr;
    }
};

} // namespace addintest
