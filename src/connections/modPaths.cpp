#include "connections/modPaths.h"

#include "platform/excel/Workbook.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include <QRegularExpression>
#include <QStringList>

namespace grenlow {

namespace {

const QString Placeholder = QStringLiteral("[GRENLOWFOLDER]");
const QString Source = QStringLiteral("modGlobalFunctions");

bool StartsWithUpper(const QString& text, const QString& upperPrefix)
{
    return text.left(upperPrefix.size()).toUpper() == upperPrefix;
}

// ODBC strings name a driver or data source, never a file path of their own.
bool IsDriverString(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(DSN|DRIVER|FILEDSN)\s*=)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// Provider strings whose data source is a file that may be stored relative to the presentation:
// Jet OLE DB, SQLite, and a bare data source (the data layer opens a database file from it).
bool IsFileProviderString(const QString& text)
{
    return StartsWithUpper(text, QStringLiteral("PROVIDER=MICROSOFT.JET.OLEDB"))
        || StartsWithUpper(text, QStringLiteral("PROVIDER=SQLITE"))
        || StartsWithUpper(text, QStringLiteral("DATA SOURCE="));
}

bool IsRoot(const QString& part)
{
    return part.isEmpty() || (part.size() == 2 && part[1] == u':');
}

QChar SeparatorOf(const QString& text)
{
    for (const QChar c : text)
        if (c == u'\\' || c == u'/')
            return c;
    return QChar();
}

std::function<std::shared_ptr<ExcelApplication>()>& Factory()
{
    static std::function<std::shared_ptr<ExcelApplication>()> factory;
    return factory;
}

std::shared_ptr<ExcelApplication> CreateExcel()
{
    if (Factory())
        return Factory()();
    return std::make_shared<ExcelApplication>();
}

int excelState = 0;
std::shared_ptr<ExcelApplication> excelInstance;

QString Word(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

bool IsAbsolutePath(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(QStringLiteral("\\\\")))
        return true;
    return path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

QString LocalFilePath(const QString& path)
{
    QString out = path;
    out.replace(u'\\', u'/');
    return out;
}

QString LocalConnectionString(const QString& connectionString)
{
    if (!connectionString.contains(u'\\'))
        return connectionString;
    QStringList parts = connectionString.split(u';');
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0 || part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = part.mid(eq + 1).trimmed();
        // Drive and network paths name files of another system; leave them for the data layer to refuse.
        if (value.startsWith(QStringLiteral("\\\\")) || (value.size() >= 2 && value[1] == u':'))
            continue;
        part = part.left(eq + 1) + LocalFilePath(value);
    }
    return parts.join(u';');
}

QString ResolveRelativePath(const QString& relativePath, const QString& presentationName)
{
    try {
        static const QRegularExpression seps(QStringLiteral(R"([\\/])"));
        const QStringList parts = relativePath.split(seps);
        QStringList base = presentationName.split(seps);
        base.removeLast(); // the presentation's own file name
        QChar sep = SeparatorOf(presentationName);
        if (sep.isNull())
            sep = SeparatorOf(relativePath);
        if (sep.isNull())
            sep = u'\\';

        // The root ("" before a leading separator, or a drive) is never climbed above.
        const qsizetype keep = (!base.isEmpty() && IsRoot(base.first())) ? 1 : 0;
        qsizetype next = 0;
        if (!parts.isEmpty() && parts.first() == u'.') {
            next = 1;
        } else {
            while (next < parts.size() && parts[next] == QStringLiteral("..")) {
                if (base.size() > keep)
                    base.removeLast();
                ++next;
            }
        }
        QString out;
        for (const QString& folder : base)
            out += folder + sep;
        out += parts.mid(next).join(sep);
        return out;
    } catch (...) {
        return QString();
    }
}

QString ResolveDataPath(const QString& storedValue, const QString& presentationName)
{
    if (storedValue.isEmpty())
        return QString();
    QString result = storedValue;
    vb::Steps s;
    s([&] {
        if (storedValue.contains(Placeholder)) {
            result.replace(Placeholder, AddinFolder());
            return;
        }
        const QString lower = Placeholder.toLower();
        if (storedValue.contains(lower)) {
            result.replace(lower, AddinFolder());
            return;
        }
        for (const char* scheme : {"HTTP://", "HTTPS://", "FTP://", "FILE://"})
            if (StartsWithUpper(storedValue, QString::fromLatin1(scheme)))
                return;
        if (IsDriverString(storedValue))
            return;

        const bool fileProvider = IsFileProviderString(storedValue);
        const bool provider = StartsWithUpper(storedValue, QStringLiteral("PROVIDER="));
        if (!fileProvider && !provider && !IsAbsolutePath(storedValue)) {
            result = ResolveRelativePath(storedValue, presentationName);
            return;
        }
        if (!fileProvider)
            return;
        // Rebuild the string part by part; a relative data source resolves against the presentation.
        const QString key = QStringLiteral("DATA SOURCE=");
        QString rebuilt;
        for (const QString& part : storedValue.split(u';')) {
            if (StartsWithUpper(part, key) && !IsAbsolutePath(part.mid(key.size())))
                rebuilt += key + ResolveRelativePath(part.mid(key.size()), presentationName) + u';';
            else
                rebuilt += part + u';';
        }
        result = rebuilt;
    });
    return result;
}

bool SupportsAsyncOpen(const QString& connectString)
{
    return !connectString.contains(QStringLiteral("Microsoft.Project.OLEDB."));
}

std::shared_ptr<excel::Workbook> ExcelApplication::OpenWorkbook(const QString& path)
{
    return excel::Workbook::Open(LocalFilePath(path));
}

std::shared_ptr<ExcelApplication> ExcelInstance() { return excelInstance; }

int ExcelStatus(bool startExcel, bool shutdown)
{
    vb::Steps s;
    s([&] { DebugLog(2, Source, QStringLiteral("ExcelStatus:%1 %2").arg(Word(startExcel), Word(shutdown))); });
    if (shutdown) {
        s([&] { DebugLog(2, Source, QStringLiteral("shutdown")); });
        if (excelInstance) {
            excelInstance->IgnoreRemoteRequests = false;
            if (!excelInstance->Visible)
                excelInstance->Quit();
        }
        excelInstance.reset();
        excelState = 0;
        return excelState;
    }
    if (excelState == 0) {
        s([&] { DebugLog(2, Source, QStringLiteral("unknown")); });
        const bool created = s.Value([] { return CreateExcel() != nullptr; }, false);
        if (!created) {
            s([&] { DebugLog(2, Source, QStringLiteral("excelunavailable")); });
            excelState = 1;
        } else {
            s([&] { DebugLog(2, Source, QStringLiteral("excelnotrunning")); });
            excelState = 2;
        }
    }
    if (excelState == 2 && startExcel) {
        s([&] { DebugLog(2, Source, QStringLiteral("starting excel")); });
        auto instance = s.Value([] { return CreateExcel(); }, std::shared_ptr<ExcelApplication>());
        if (instance) {
            excelInstance = std::move(instance);
            s([&] { DebugLog(2, Source, QStringLiteral("excel started")); });
            excelInstance->IgnoreRemoteRequests = true;
            excelState = 3;
        }
    }
    return excelState;
}

void SetExcelFactory(std::function<std::shared_ptr<ExcelApplication>()> factory) { Factory() = std::move(factory); }

void ResetExcelFactory() { Factory() = nullptr; }

} // namespace grenlow
