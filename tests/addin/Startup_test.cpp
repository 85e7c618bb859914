// Start-up, the installation check of each build, shut-down and reconnection.
#include "AddinFixture.h"

#include "connections/modPaths.h"

namespace addintest {
namespace {

// One start-up case: the build profile, the host version string, whether the data-access driver is
// replaced by one that does not exist, whether the check passes, and the check's expected trace
// lines.
struct CheckCase {
    const char* name;
    BuildProfile (*build)();
    const char* hostVersion;
    bool driverMissing;
    bool passes;
    QStringList trace; // the installation check's own lines
};

class InstallationCheck : public AddinTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(InstallationCheck, ResultTraceAndMessageFollowTheBuild)
{
    const CheckCase& c = GetParam();
    SetCurrentBuild(c.build());
    // Debug "1" turns the trace on, so the check's lines can be read.
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    if (c.driverMissing)
        SetDataAccessDriver(QStringLiteral("QNOSUCHDRIVER"));
    StartHost(QLatin1String(c.hostVersion));
    ConnectAddin();

    // The add-in object, its command bar and its menu popup all exist exactly when the check
    // passes.
    EXPECT_EQ(Addin() != nullptr, c.passes);
    if (Addin())
        EXPECT_FALSE(Session().StartupFailure);
    EXPECT_EQ(app->CommandBars().Contains(ProductTitle()), c.passes);
    EXPECT_EQ(!Ctl(QStringLiteral("cbrMenuPopup")).IsNothing(), c.passes);
    if (Addin())
        EXPECT_TRUE(Session().JustConnected);

    // A message box is expected only when the driver is missing, the check fails, and the host
    // version begins with the build's own host major followed by a dot.
    if (c.driverMissing && c.passes == false && QString::fromLatin1(c.hostVersion).startsWith(c.build().hostMajor + u'.')) {
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Could not find Microsoft ActiveX Data Objects."));
        EXPECT_EQ(boxes.Last().style, shell::vbCritical);
        EXPECT_EQ(boxes.Last().title, ProductTitle());
    } else {
        EXPECT_EQ(boxes.Count(), 0);
    }

    // The check's lines stand between "InitHandler" and whatever follows it.
    QStringList lines = TraceLines();
    const qsizetype init = lines.indexOf(QStringLiteral("Information InitHandler"));
    ASSERT_GE(init, 0) << lines.join(u'\n').toStdString();
    QStringList check;
    for (qsizetype i = init + 1; i < lines.size() && lines[i] != QStringLiteral("Information Opening menu"); ++i)
        check << lines[i];
    // "%DRIVER%" in a case stands for the driver error text, which is filled in here before
    // comparing.
    QStringList expected = c.trace;
    for (QString& line : expected)
        if (line.contains(QStringLiteral("%DRIVER%")))
            line.replace(QStringLiteral("%DRIVER%"), QStringLiteral("The Qt SQL driver QNOSUCHDRIVER is not available."));
    EXPECT_EQ(check, expected);
}

// The 2002 build traces no check lines at all. The 2003 build reports the version as 0 when the
// host version has no dot, and reports the driver error text when the driver is missing.
const CheckCase CheckCases[] = {
    {"Build2003Passes", Build2003, "11.0", false, true,
     {QStringLiteral("Information Check installation"), QStringLiteral("Information Installation check completed.")}},
    {"Build2003InHost2002", Build2003, "10.0", false, false,
     {QStringLiteral("Information Check installation"), QStringLiteral("Information Incorrect PPT version found. 10")}},
    {"Build2003VersionWithoutDot", Build2003, "11", false, false,
     {QStringLiteral("Information Check installation"), QStringLiteral("Information Incorrect PPT version found. 0")}},
    {"Build2003WithoutDataAccess", Build2003, "11.0", true, false,
     {QStringLiteral("Information Check installation"), QStringLiteral("Information Couldn't create ADODB.recordset. %DRIVER%")}},
    {"Build2002Passes", Build2002, "10.0", false, true, {}},
    {"Build2002InHost2003", Build2002, "11.0", false, false, {}},
    {"Build2002WithoutDataAccess", Build2002, "10.0", true, false, {}},
    {"Build2000Passes", Build2000, "9.0", false, true,
     {QStringLiteral("Information InstallationOK"), QStringLiteral("Variable InstallationOK:True"),
      QStringLiteral("Variable StartupFailure:False")}},
    {"Build2000InHost2003", Build2000, "11.0", false, false,
     {QStringLiteral("Information InstallationOK"),
      QStringLiteral("Information This version of Kelbrin Grenlow 2000 is not compatible with the installed version of "
                     "Microsoft PowerPoint.")}},
    {"Build2000WithoutDataAccess", Build2000, "9.0", true, false,
     {QStringLiteral("Information InstallationOK"), QStringLiteral("Information Could not find Microsoft ActiveX Data Objects.")}},
};

// Each case's name becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Builds, InstallationCheck, ::testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddinTest, TraceOfAStartAndAShutDownInOrder)
{
    // The trace is turned on, so the whole start and shut-down can be compared line by line.
    Setting(QStringLiteral("Debug"), QStringLiteral("1"));
    ConnectAddin();
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    // Dropping the connection after the disconnection must add no trace lines of its own.
    connect.reset();
    const QStringList expected = {
        QStringLiteral("Event OnConnection"),
        QStringLiteral("Information Kelbrin Grenlow 2003 - Corlent Edition"),
        QStringLiteral("Information GL2003"),
        QStringLiteral("Information ") + dir.path(),
        QStringLiteral("Information ") + AddinVersion(),
        QStringLiteral("Information InitHandler"),
        QStringLiteral("Information Check installation"),
        QStringLiteral("Information Installation check completed."),
        QStringLiteral("Information Opening menu"),
        QStringLiteral("Event OnDisconnection"),
        QStringLiteral("Information UnInitHandler"),
        QStringLiteral("Information Program shut down."),
    };
    EXPECT_EQ(TraceLines(), expected);
}

TEST_F(AddinTest, NoTraceWithoutTheDebugSetting)
{
    ConnectAddin();
    // With no Debug setting, a flag that starts off stays off and nothing is traced.
    EXPECT_FALSE(DebugLogEnabled);
    EXPECT_TRUE(TraceLines().isEmpty());
}

// The Debug setting switches the trace on or off at each connection; one that is absent or reads as
// no truth value leaves the trace as it was.
struct DebugSettingCase {
    // before is the trace flag's value before connecting; after is its expected value once
    // connected.
    const char* name;
    const char* setting; // nullptr: no setting
    bool before;
    bool after;
};

class DebugSetting : public AddinTest, public ::testing::WithParamInterface<DebugSettingCase> {};

TEST_P(DebugSetting, SwitchesTheTraceOrLeavesIt)
{
    const DebugSettingCase& c = GetParam();
    if (c.setting)
        Setting(QStringLiteral("Debug"), QString::fromLatin1(c.setting));
    // The flag is set before connecting, so that an absent or unreadable setting can be seen to
    // leave it unchanged.
    DebugLogEnabled = c.before;
    ConnectAddin();
    EXPECT_EQ(DebugLogEnabled, c.after);
}

// Any number other than 0, such as "-2", turns the trace on; "yes" reads as no truth value and
// leaves the flag as it was.
const DebugSettingCase DebugSettingCases[] = {
    {"AbsentWhileOff", nullptr, false, false},
    {"AbsentWhileOn", nullptr, true, true},
    {"OneSwitchesOn", "1", false, true},
    {"OtherNumberSwitchesOn", "-2", false, true},
    {"TrueWordSwitchesOn", "True", false, true},
    {"ZeroSwitchesOff", "0", true, false},
    {"FalseWordSwitchesOff", "false", true, false},
    {"OtherWordLeavesItOn", "yes", true, true},
    {"OtherWordLeavesItOff", "yes", false, false},
};

INSTANTIATE_TEST_SUITE_P(Values, DebugSetting, ::testing::ValuesIn(DebugSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddinTest, HiddenUserInterfaceBuildsNoBarsButFollowsTheHost)
{
    // With the interface hidden, no bar or control is built, yet the display type still starts at
    // Value.
    Setting(QStringLiteral("HideUserInterface"), QStringLiteral("1"));
    const QString deck = MakeDeck(QStringLiteral("a.pptx"));
    ConnectAddin();
    ASSERT_TRUE(Addin());
    EXPECT_FALSE(app->CommandBars().Contains(ProductTitle()));
    for (const QString& name : CommandInterface::ControlNames())
        EXPECT_TRUE(Ctl(name).IsNothing()) << name.toStdString();
    EXPECT_EQ(Session().CurrentDisplayType, DisplayType::Value);

    // Presentations are still tracked and filled without the interface.
    auto pres = Open(deck);
    EXPECT_EQ(Addin()->TrackedPresentations().size(), 1u);
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
    // Shut-down finds nothing to delete and still ends cleanly.
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    // The command interface object is cleared after the shut-down.
    EXPECT_FALSE(connect->CommandInterfaceObject());
}

TEST_F(AddinTest, ShutDownRemovesEveryBarAndControlAndStopsFollowingTheHost)
{
    ConnectAddin();
    // The bar count is taken while connected, so the shut-down can be shown to remove exactly one
    // bar.
    const int barsWithAddin = app->CommandBars().Count();
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    EXPECT_EQ(app->CommandBars().Count(), barsWithAddin - 1);
    for (const QString& name : CommandInterface::ControlNames())
        EXPECT_TRUE(Ctl(name).IsNothing()) << name.toStdString();
    EXPECT_FALSE(connect->CommandInterfaceObject());

    // Events after the shut-down reach nobody.
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    // After the shut-down, an opened deck is no longer filled and keeps its stored text.
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("old"));
    connect.reset();
}

TEST_F(AddinTest, ReconnectionBuildsTheBarsAnew)
{
    ConnectAddin();
    connect->OnDisconnection(host::ext_dm_UserClosed);
    // The reconnection builds the bar and every control again and takes the same host application.
    connect->OnConnection(app, host::ext_cm_AfterStartup, QStringLiteral("GL2003.Connect"));
    ASSERT_TRUE(Addin());
    EXPECT_TRUE(app->CommandBars().Contains(ProductTitle()));
    for (const QString& name : CommandInterface::ControlNames())
        EXPECT_FALSE(Ctl(name).IsNothing()) << name.toStdString();
    EXPECT_EQ(Addin()->HostApplication(), std::static_pointer_cast<host::Application>(app));
    auto pres = Open(MakeDeck(QStringLiteral("a.pptx")));
    EXPECT_EQ(Text(pres, 1, QStringLiteral("Field")), QStringLiteral("Apple"));
}

TEST_F(AddinTest, FailedStartThenDisconnectionClearsTheHostReference)
{
    // The missing driver makes the start fail, so no add-in object is made.
    SetDataAccessDriver(QStringLiteral("QNOSUCHDRIVER"));
    ConnectAddin();
    EXPECT_FALSE(Addin());
    // A disconnection after the failed start still leaves no add-in object.
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    EXPECT_FALSE(Addin());
    connect.reset();
}

TEST_F(AddinTest, PresentationsOpenBeforeConnectionAreNeverTracked)
{
    // The host is started and a deck opened before the add-in connects.
    StartHost();
    auto before = Open(MakeDeck(QStringLiteral("a.pptx")));
    ConnectAddin();
    EXPECT_TRUE(Addin()->TrackedPresentations().empty());
    calls.clear();
    // With no tracked presentation the clock control is disabled, and calling its handler directly
    // makes no runtime calls.
    EXPECT_FALSE(Ctl(QStringLiteral("cbrClockProperties")).Enabled());
    bool cancel = false;
    host::CommandBarControl ctrl;
    Addin()->cbrClockProperties_Click(ctrl, cancel);
    EXPECT_TRUE(calls.empty());
}

// The shared workbook service: shut-down quits one the add-in started and never starts one itself.
struct CountingExcel : ExcelApplication {};

TEST_F(AddinTest, ShutDownQuitsOnlyAWorkbookServiceTheAddinStarted)
{
    int created = 0;
    std::shared_ptr<CountingExcel> last;
    // The factory counts every workbook instance created and keeps the last one, so the shut-down
    // can be checked against it.
    SetExcelFactory([&] {
        ++created;
        last = std::make_shared<CountingExcel>();
        return last;
    });
    ExcelStatus(false, true);

    ConnectAddin();
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    EXPECT_EQ(created, 0); // never probed nor started

    connect->OnConnection(app, host::ext_cm_AfterStartup, QStringLiteral("GL2003.Connect"));
    // The reconnection is expected to report status 3.
    ASSERT_EQ(ExcelStatus(true, false), 3);
    // The count after the start is kept, to show that the shut-down creates no further instance.
    const int afterStart = created;
    connect->OnDisconnection(host::ext_dm_HostShutdown);
    ASSERT_TRUE(last);
    // The instance the add-in started has quit, and no reference to it remains.
    EXPECT_TRUE(last->HasQuit());
    EXPECT_EQ(created, afterStart);
    EXPECT_FALSE(ExcelInstance());
    connect.reset();
    // The default factory is restored for later tests.
    ResetExcelFactory();
}

} // namespace
} // namespace addintest
