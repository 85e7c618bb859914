/*
 * Holds the running build's profile and the add-in's file path. Each sits in a function-local
 * static, created on first use.
 */
#include "services/Product.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace grenlow {

namespace {
BuildProfile& Current()
{
    // Starts as the 2003 build until SetCurrentBuild replaces it.
    static BuildProfile profile = Build2003();
    return profile;
}

QString& LibraryPath()
{
    static QString path;
    return path;
}

// The file (shared library or program) that holds this code.
QString LoadedFromPath()
{
    // dladdr on the address of this function names the file that holds it: the shared library when
    // loaded as one, otherwise the program.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadedFromPath), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QString();
}
} // namespace

BuildProfile Build2003() { return {QStringLiteral("11"), QStringLiteral("2003"), QStringLiteral("GL2003"), false}; }
BuildProfile Build2002() { return {QStringLiteral("10"), QStringLiteral("2002"), QStringLiteral("GL2002"), false}; }
BuildProfile Build2000() { return {QStringLiteral("9"), QStringLiteral("2000"), QStringLiteral("GL2000"), true}; }

const BuildProfile& CurrentBuild() { return Current(); }

void SetCurrentBuild(const BuildProfile& profile) { Current() = profile; }

// The fixed title followed by the current build's year, so after SetCurrentBuild(Build2002()) it
// ends in "2002".
QString ProductTitle() { return QStringLiteral("Kelbrin Grenlow ") + CurrentBuild().year; }

QString ProductEditionTitle() { return ProductTitle() + QStringLiteral(" - Corlent Edition"); }

// KG_VERSION must be defined as a string when the code is built.
QString AddinVersion() { return QStringLiteral(KG_VERSION); }

void SetAddinLibraryPath(const QString& path) { LibraryPath() = path; }

QString AddinLibraryPath()
{
    // Only a found path is cached. If dladdr fails, "" is returned and the lookup is tried again
    // on the next call.
    if (LibraryPath().isEmpty())
        LibraryPath() = LoadedFromPath();
    return LibraryPath();
}

QString AddinFolder()
{
    const QString path = AddinLibraryPath();
    // absolutePath drops the file name and leaves no trailing separator; an unknown library gives
    // "".
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace grenlow
