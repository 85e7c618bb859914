#pragma once
// Shared procedures of the data connections: resolving stored paths and connection strings, and the
// one workbook service of the process ("the hidden Excel instance") with its state.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace excel {
class Workbook;
}

namespace grenlow {

// Turns a stored path or connection string into the one to use: "[GRENLOWFOLDER]" (or its lower-case
// form) becomes the add-in's folder; web and file URLs stay; connection strings without a provider
// that hold DSN, DRIVER or FILEDSN anywhere stay; a relative path resolves against the presentation's
// folder; a file-based provider string (Jet or ACE OLE DB, SQLite, or a data source without provider)
// gets its relative data source resolved, its keys found in any case and with blanks around "=" and
// ";", a quoted value read without its quotes; anything else comes back unchanged. Never throws.
QString ResolveDataPath(const QString& storedValue, const QString& presentationName);

// Resolves a relative path ("\" and "/" both separate) against the folder of a presentation's full
// name: a leading "." is skipped, each leading ".." goes up one folder (never above the root).
// The result uses the presentation's own separator. Never throws; a failure gives "".
QString ResolveRelativePath(const QString& relativePath, const QString& presentationName);

// True when a path begins with "/", "\\" or a drive ("X:\" or "X:/").
bool IsAbsolutePath(const QString& path);

// A resolved path as this system's file functions take it: "\" becomes "/".
QString LocalFilePath(const QString& path);

// A resolved connection string as the data layer takes it: the "\" separators of a file named by
// "Data Source=" (for instance after the folder placeholder) become "/". Other parts stay as they are.
QString LocalConnectionString(const QString& connectionString);

// Whether a provider may be asked to run a statement asynchronously / open a table directly.
bool SupportsAsyncOpen(const QString& connectString);

// The process-wide workbook service through which every workbook is opened. It stands in for the
// hidden spreadsheet application: nobody can see it unless Visible is set.
class ExcelApplication {
public:
    virtual ~ExcelApplication() = default;
    // Opens a workbook read-only. Throws vb::VbError naming the file and the problem.
    virtual std::shared_ptr<excel::Workbook> OpenWorkbook(const QString& path);

    bool Visible = false;
    bool IgnoreRemoteRequests = false;
    void Quit() { quit_ = true; }
    bool HasQuit() const { return quit_; }

private:
    bool quit_ = false;
};

// The instance the add-in started (state 3), else null.
std::shared_ptr<ExcelApplication> ExcelInstance();

// Probes (state 0 -> 1 or 2), starts (2 -> 3) or shuts down (any -> 0) the shared instance and
// returns the state after the call: 0 not probed / shut down, 1 cannot be created, 2 can be created
// but not started, 3 started and held in ExcelInstance(). Never throws.
int ExcelStatus(bool startExcel, bool shutdown);

// How the instance is created; a factory returning null (or throwing) means "cannot be created".
// For tests; ResetExcelFactory() restores the in-process reader.
void SetExcelFactory(std::function<std::shared_ptr<ExcelApplication>()> factory);
void ResetExcelFactory();

} // namespace grenlow
