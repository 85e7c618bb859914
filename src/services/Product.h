#pragma once
// The build profile (the three builds differ only in this data) and the add-in's own file.
#include <QString>

namespace grenlow {

struct BuildProfile {
    QString hostMajor;    // the host major version the build accepts: "11", "10", "9"
    QString year;         // the year in the product title
    QString progIdPrefix; // type-library name that begins the ProgIDs: "GL2003", ...
    bool pasteFaces;      // button faces go through the clipboard (2000 build)
};

BuildProfile Build2003();
BuildProfile Build2002();
BuildProfile Build2000();

// The profile of the running build (the 2003 build unless the build's entry file sets another).
const BuildProfile& CurrentBuild();
void SetCurrentBuild(const BuildProfile& profile);

// "Kelbrin Grenlow 2003": message-box titles and the application name of the per-user settings.
QString ProductTitle();
// "Kelbrin Grenlow 2003 - Corlent Edition" (the build's year).
QString ProductEditionTitle();
// The add-in's version: major, minor and revision joined by ".".
QString AddinVersion();

// Full path of the add-in's own library file; when never set, the file this code was loaded from.
void SetAddinLibraryPath(const QString& path);
QString AddinLibraryPath();
// The folder of that file (also what "[GRENLOWFOLDER]" stands for), without a trailing separator.
QString AddinFolder();

} // namespace grenlow
