/*
 * Finds help pages by base name across a list of folders and opens them, or a web address, through
 * the shell. FindHelpFile builds the candidate folders from the add-in's folder and an optional
 * build-time folder, and asks HelpIn about each in turn. ShowHelp adds a context fragment to the
 * page it found. The requested name's extension is dropped, so a ".chm" name finds the ".html"
 * help.
 */
#include "services/modHelp.h"

#include "platform/shell/Shell.h"
#include "platform/vb/Steps.h"
#include "services/Product.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace grenlow {

namespace {
QString HelpBaseName(const QString& helpFile)
{
    // completeBaseName drops only the last suffix: "a.b.chm" gives "a.b".
    return QFileInfo(helpFile).completeBaseName();
}

// The help in one folder: <base>.html, or the folder <base> with its index.html.
QString HelpIn(const QString& folder, const QString& base)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QFileInfo page(dir.filePath(base + QStringLiteral(".html")));
    // A single page wins over a folder of the same base name.
    if (page.isFile())
        return page.absoluteFilePath();
    const QFileInfo index(dir.filePath(base + QStringLiteral("/index.html")));
    if (index.isFile())
        return index.absoluteFilePath();
    return QString();
}
} // namespace

QString FindHelpFile(const QString& helpFile)
{
    const QString base = HelpBaseName(helpFile);
    if (base.isEmpty())
        return QString();
    QStringList folders;
    const QString addinFolder = AddinFolder();
    if (!addinFolder.isEmpty()) {
        folders << addinFolder << QDir(addinFolder).filePath(QStringLiteral("help"));
        // An installed add-in keeps its help beside the library folder (share/.../help and the like).
        folders << QDir(addinFolder).filePath(QStringLiteral("../help"));
    }
#ifdef KG_HELP_DIR
    folders << QStringLiteral(KG_HELP_DIR);
#endif
    // Folders are tried in the order they were added, and the first hit ends the search. An empty
    // add-in folder leaves only the build-time folder, if one is defined.
    for (const QString& folder : folders) {
        const QString found = HelpIn(folder, base);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool ShowHelp(const QString& helpFile, std::optional<std::int32_t> contextId)
{
    const QString path = FindHelpFile(helpFile);
    if (path.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (contextId)
        url.setFragment(QStringLiteral("context-%1").arg(*contextId));
    // The fragment is carried only in the URL form; without a context id the plain path is handed
    // over.
    return shell::ShellOpen(contextId ? url.toString() : path);
}

QString WebAddress(const QString& address)
{
    if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("http://") + address;
}

void OpenWebPage(const QString& address)
{
    // A shell that cannot open the address shows nothing.
    vb::Steps s;
    s([&] { shell::ShellOpen(WebAddress(address)); });
}

} // namespace grenlow
