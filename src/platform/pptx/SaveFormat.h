#pragma once
// The kind of presentation file a name asks for: a presentation, a show, a template, each with or
// without macros. Saving under a name writes the kind its extension names, as presentation programs
// do: the presentation part's content type, and macros only where the kind can hold them.
#include <QString>

namespace pptx {

class Package;

struct SaveFormat {
    const char* extension; // lower case, without the dot
    const char* mainType;  // the content type of the presentation part
    bool macros;           // whether a file of this kind keeps its macros
};

// The kind an extension names (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm); nullptr for any other
// name, which is written as the package is.
const SaveFormat* FormatOfName(const QString& fileName);
// Whether the package holds macros (a VBA project related to its presentation part).
bool PackageHoldsMacros(Package& pkg, const QString& mainPart);
// Whether writing the package as `format` changes it.
bool NeedsConversion(Package& pkg, const QString& mainPart, const SaveFormat& format);
// Makes the package one of `format`: the presentation part's content type, and no VBA project when
// the kind keeps no macros.
void ConvertPackage(Package& pkg, const QString& mainPart, const SaveFormat& format);

} // namespace pptx
