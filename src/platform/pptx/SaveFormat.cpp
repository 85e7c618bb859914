/*
 * Maps a file name's extension to one of six presentation kinds and converts an open package to
 * that kind before it is written. FormatOfName looks the suffix up, ignoring case, in a fixed
 * table of extension, content type of the presentation part, and whether macros are kept.
 * PackageHoldsMacros scans the presentation part's relationships for the VBA project type.
 * NeedsConversion makes the same two checks that ConvertPackage acts on, so it is true exactly
 * when ConvertPackage would change the package. SaveDropsMacros tells beforehand whether saving a
 * presentation under a name would lose its macros.
 */
#include "platform/pptx/SaveFormat.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Package.h"

#include <QFileInfo>

namespace pptx {

namespace {

const char* kVbaProject = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";

// Only the second, fourth and sixth entries keep macros; each other entry names a kind whose
// package must lose its VBA project.
const SaveFormat kFormats[] = {
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml", false},
    {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml", true},
    {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml", false},
    {"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml", true},
    {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml", false},
    {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.main+xml", true},
};

} // namespace

const SaveFormat* FormatOfName(const QString& fileName)
{
    // QFileInfo::suffix takes the text after the last dot, so "deck.v2.PPTM" matches "pptm", while
    // a name without a dot gives an empty suffix and so nullptr.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const SaveFormat& format : kFormats)
        if (suffix.compare(QLatin1String(format.extension), Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

bool PackageHoldsMacros(Package& pkg, const QString& mainPart)
{
    for (const Rel& rel : pkg.Rels(mainPart))
        if (rel.type == QLatin1String(kVbaProject))
            return true;
    return false;
}

bool NeedsConversion(Package& pkg, const QString& mainPart, const SaveFormat& format)
{
    // A macro-free package saved as "pptm" converts for its content type alone; a ".pptx" package
    // that holds a VBA project and is saved as "pptx" converts only to drop the project.
    return pkg.ContentType(mainPart) != QLatin1String(format.mainType) ||
           (!format.macros && PackageHoldsMacros(pkg, mainPart));
}

void ConvertPackage(Package& pkg, const QString& mainPart, const SaveFormat& format)
{
    if (pkg.ContentType(mainPart) != QLatin1String(format.mainType))
        pkg.SetContentType(mainPart, QLatin1String(format.mainType));
    // Kinds that keep macros keep any VBA project untouched.
    if (format.macros)
        return;
    // The project goes with its relationship; what only it used goes when the package is saved.
    for (const Rel& rel : pkg.Rels(mainPart))
        if (rel.type == QLatin1String(kVbaProject)) {
            // An external target has no part inside the package, so only its relationship is
            // removed.
            const QString part = rel.external ? QString() : Package::ResolveTarget(mainPart, rel.target);
            pkg.RemoveRel(mainPart, rel.id);
            if (!part.isEmpty())
                pkg.Remove(part);
        }
}

bool SaveDropsMacros(host::Presentation& pres, const QString& fileName)
{
    // A presentation of any other implementation fails the cast and gives false.
    auto* impl = dynamic_cast<PresentationImpl*>(&pres);
    const SaveFormat* format = FormatOfName(fileName);
    return impl && format && !format->macros && PackageHoldsMacros(impl->Pkg(), impl->MainPart());
}

} // namespace pptx
