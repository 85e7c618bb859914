#include "connections/modPaths.h"

#include "platform/ado/ConnectionString.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modDebug.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace grenlow {

namespace {

const QString Placeholder = QStringLiteral("[GRENLOWFOLDER]");
const QString Source = QStringLiteral("modGlobalFunctions");

bool StartsWithUpper(const QString& text, const QString& upperPrefix)
{
    return text.left(upperPrefix.size()).toUpper() == upperPrefix;
}

// One "key=value" part of a connection string as written: its text, its key (trimmed) and its value
// (trimmed, without the quotes or braces that hold it).
struct StringPart {
    QString text;
    QString key;
    QString value;
};

// Splits a connection string at every ";" that is not inside a quoted or braced value. A part
// without "=" has an empty key.
QList<StringPart> SplitConnectionString(const QString& text)
{
    QList<StringPart> parts;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        StringPart part;
        while (i < n && text[i] != u';' && text[i] != u'=')
            ++i;
        if (i < n && text[i] == u'=') {
            part.key = text.mid(start, i - start).trimmed();
            ++i;
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
                const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
                ++i;
                while (i < n) {
                    if (text[i] == close) {
                        if (i + 1 < n && text[i + 1] == close) {
                            part.value += close;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    part.value += text[i++];
                }
            }
            const qsizetype rest = i;
            while (i < n && text[i] != u';')
                ++i;
            if (part.value.isEmpty())
                part.value = text.mid(rest, i - rest).trimmed();
        }
        part.text = text.mid(start, i - start);
        parts.append(part);
        if (i >= n)
            break;
        ++i; // the ";"
    }
    return parts;
}

bool KeyIs(const StringPart& part, const char* key)
{
    return part.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

bool HasKey(const QList<StringPart>& parts, const char* key)
{
    return std::any_of(parts.begin(), parts.end(), [&](const StringPart& p) { return KeyIs(p, key); });
}

QString ValueOf(const QList<StringPart>& parts, const char* key)
{
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (KeyIs(*it, key))
            return it->value;
    return QString();
}

// A connection string rather than a path: one of its keys is one that names a database.
bool IsConnectionString(const QList<StringPart>& parts)
{
    for (const char* key : {"Provider", "Data Source", "DataSource", "DSN", "Driver", "FILEDSN"})
        if (HasKey(parts, key))
            return true;
    return false;
}

// Strings whose data source is a file that may be stored relative to the presentation: Jet or ACE
// OLE DB, SQLite, and a data source without a provider (the data layer opens a database file from
// it). ODBC strings (DSN, DRIVER or FILEDSN without a provider) name a driver or data source instead.
bool IsFileProviderString(const QList<StringPart>& parts)
{
    if (!HasKey(parts, "Provider"))
        return !HasKey(parts, "DSN") && !HasKey(parts, "Driver") && !HasKey(parts, "FILEDSN")
            && (HasKey(parts, "Data Source") || HasKey(parts, "DataSource"));
    const QString provider = ValueOf(parts, "Provider").toUpper();
    return provider.startsWith(u"MICROSOFT.JET.OLEDB") || provider.startsWith(u"MICROSOFT.ACE.OLEDB")
        || provider.startsWith(u"SQLITE");
}

// A data source that names a file relative to the presentation (not a SQLite memory database or URI).
bool IsRelativeFile(const QString& value)
{
    return !value.isEmpty() && !IsAbsolutePath(value) && value != u":memory:"
        && !value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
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

// The folders and file name of a path, split at every "\\" and "/" (empty parts kept). A regular
// expression did the same at the cost of compiling it in every process that reads a table.
QStringList SplitAtSeparators(const QString& path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u'\\' || path[i] == u'/') {
            parts << path.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << path.mid(start);
    return parts;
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
    QStringList parts;
    for (const StringPart& part : SplitConnectionString(connectionString)) {
        QString text = part.text;
        // Drive and network paths name files of another system; leave them for the data layer to refuse.
        const QString& value = part.value;
        if ((KeyIs(part, "Data Source") || KeyIs(part, "DataSource"))
            && !(value.startsWith(QStringLiteral("\\\\")) || (value.size() >= 2 && value[1] == u':'))) {
            const qsizetype eq = text.indexOf(u'=');
            text = text.left(eq + 1) + LocalFilePath(text.mid(eq + 1).trimmed());
        }
        parts << text;
    }
    return parts.join(u';');
}

QString ResolveRelativePath(const QString& relativePath, const QString& presentationName)
{
    vb::Steps s;
    return s.Value([&]() -> QString {
        const QStringList parts = SplitAtSeparators(relativePath);
        QStringList base = SplitAtSeparators(presentationName);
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
    }, QString());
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
        const QList<StringPart> parts = SplitConnectionString(storedValue);
        if (!IsConnectionString(parts)) {
            if (!IsAbsolutePath(storedValue))
                result = ResolveRelativePath(storedValue, presentationName);
            return;
        }
        // The SQLite ODBC driver opens its Database as a file: relative, it too belongs to the deck.
        const bool sqliteDriver = !HasKey(parts, "Provider") && ValueOf(parts, "Driver").contains(QLatin1String("SQLite"), Qt::CaseInsensitive);
        if (sqliteDriver) {
            QString rebuilt;
            for (const StringPart& part : parts) {
                if (KeyIs(part, "Database") && IsRelativeFile(part.value))
                    rebuilt += part.key + u'=' + ado::ConnectionString::BraceValue(ResolveRelativePath(part.value, presentationName)) + u';';
                else
                    rebuilt += part.text + u';';
            }
            rebuilt.chop(1);
            result = rebuilt;
            return;
        }
        if (!IsFileProviderString(parts))
            return;
        // Rebuild the string part by part; a relative data source resolves against the presentation
        // (never against the working folder), whatever its key's case, blanks or quotes.
        const bool sqlite = ValueOf(parts, "Provider").startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive);
        const bool hasDataSource = HasKey(parts, "Data Source") || HasKey(parts, "DataSource");
        QString rebuilt;
        for (const StringPart& part : parts) {
            const bool dataSource = KeyIs(part, "Data Source") || KeyIs(part, "DataSource")
                || (sqlite && !hasDataSource && KeyIs(part, "Database"));
            if (dataSource && IsRelativeFile(part.value))
                rebuilt += part.key.toUpper() + u'='
                    + ado::ConnectionString::QuoteValue(ResolveRelativePath(part.value, presentationName)) + u';';
            else
                rebuilt += part.text + u';';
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
