/*
 * Decides whether the add-in can start. Is2003 and Is2000 choose which trace texts the running
 * build writes. InstallationOK first compares the host version's major part with the build's, then
 * tries the data access driver, and returns false at the first check that fails. DriverOverride
 * holds one process-wide driver name that SetDataAccessDriver sets; DataAccessDriver falls back to
 * QSQLITE while it is empty.
 */
#include "addin/InstallationCheck.h"

#include "addin/AddinState.h"
#include "platform/host/Application.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/Steps.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include <QSqlDatabase>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("modVersionSpecific");

QString& DriverOverride()
{
    // A function-local static, so there is one name for the whole process, empty until
    // SetDataAccessDriver sets it.
    static QString driver;
    return driver;
}

// Stands in for creating an "ADODB.Recordset": throws when the data access layer is missing.
void CreateDataAccessObject()
{
    const QString driver = DataAccessDriver();
    // Only asks whether the driver plugin is available; no database is opened.
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw vb::VbError(vb::err::CannotCreateObject, QStringLiteral("modVersionSpecific"),
                          QStringLiteral("The Qt SQL driver %1 is not available.").arg(driver));
}

bool Is2003() { return CurrentBuild().year == QStringLiteral("2003"); }
bool Is2000() { return CurrentBuild().year == QStringLiteral("2000"); }
} // namespace

QString DataAccessDriver() { return DriverOverride().isEmpty() ? QStringLiteral("QSQLITE") : DriverOverride(); }
void SetDataAccessDriver(const QString& driver) { DriverOverride() = driver; }

bool InstallationOK(host::Application& app)
{
    vb::Steps s;
    bool result = false;
    if (Is2003())
        DebugLog(DebugInformation, Source, QStringLiteral("Check installation"));
    else if (Is2000())
        DebugLog(DebugInformation, Source, QStringLiteral("InstallationOK"));

    QString version;
    s([&] { version = app.Version(); });
    // For "11.0", dot is 2 and major is "11". A version such as "11" with no dot fails even when
    // the number itself would match.
    const qsizetype dot = version.indexOf(u'.');
    // Without a "." the version counts as a wrong one; the trace then shows 0.
    const QString major = dot < 0 ? QStringLiteral("0") : version.left(dot);
    // The comparison is of strings, so "011" does not match "11".
    if (dot < 0 || major != CurrentBuild().hostMajor) {
        if (Is2003())
            DebugLog(DebugInformation, Source, QStringLiteral("Incorrect PPT version found. ") + major);
        else if (Is2000())
            DebugLog(DebugInformation, Source,
                     QStringLiteral("This version of Kelbrin Grenlow 2000 is not compatible with the installed "
                                    "version of Microsoft PowerPoint."));
        return false;
    }

    // This handler runs only when the data-access step fails, and gets that error. Under builds
    // other than 2003 and 2000, only the message box is shown.
    vb::Steps dataAccess([&](const vb::VbError& e) {
        if (Is2003())
            DebugLog(DebugInformation, Source, QStringLiteral("Couldn't create ADODB.recordset. ") + e.Description());
        else if (Is2000())
            DebugLog(DebugInformation, Source, DataAccessMissingText);
        s([&] { shell::MsgBox(DataAccessMissingText, shell::vbCritical | shell::vbOKOnly, ProductTitle()); });
    });
    // A failed driver check ends the check here, after the handler has traced it and shown the
    // box.
    if (!dataAccess([] { CreateDataAccessObject(); }))
        return false;

    // Reached only once both the version and the driver checks have passed.
    result = true;
    if (Is2003()) {
        DebugLog(DebugInformation, Source, QStringLiteral("Installation check completed."));
    } else if (Is2000()) {
        DebugLog(DebugVariable, Source, QStringLiteral("InstallationOK:True"));
        DebugLog(DebugVariable, Source, QStringLiteral("StartupFailure:False"));
    }
    return result;
}

} // namespace grenlow
