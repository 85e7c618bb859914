#pragma once
// The error log "errors.txt" and the debug trace ("<add-in file name>.dbg") in the add-in's folder,
// written by every layer. Each file is deleted the first time it is written after the add-in was
// loaded. (The rule by which an error is reported to a person, a message box outside a slide show and
// a log line during one, belongs to the add-in's session: AddinSession::ReportError.)
//
// Line format of both files: general date and time, ".", three millisecond digits, a blank, the text,
// CR LF. Passwords of connection strings are masked in every line.
//
// When the add-in's folder cannot be written (installed read-only), both files go to the per-user
// data folder instead ("<data>/Kelbrin Grenlow"); ShowErrorLog opens the file actually written.
#include <QString>
#include <cstdint>
#include <functional>

namespace grenlow {

// From the setting "Debug" at connection; the trace is written only while it is true.
extern bool DebugLogEnabled;
// Set once the error log / the debug trace has been deleted after loading; never reset.
extern bool ErrorLogCleared;
extern bool DebugTraceCleared;

// Appends the text as a line to the error log. Never fails toward the caller.
void LogError(const QString& text);
// The lines written to the error log since the process began (a show compares it at its end with
// the count at its start).
std::uint64_t ErrorLogLineCount();

// Debug-trace levels.
constexpr int DebugEvent = 0;
constexpr int DebugVariable = 1;
constexpr int DebugInformation = 2;
constexpr int DebugError = 3;

// Appends "<12-character level label> <message>" to the trace while DebugLogEnabled. The source
// names the caller and is not written.
void DebugLog(int level, const QString& source, const QString& message);

// Makes every statement a vb::Steps skips (also one its error callback reports) write an Error line
// to the trace while DebugLogEnabled: "Skipped statement at <file>:<line> (<function>): error
// <number>: <description>" (the file from its folder below src/).
void InstallSkipTrace();
// The trace line's text for a skipped statement.
QString SkipTraceText(std::int32_t number, const QString& description, const char* file, unsigned line,
                      const char* function);

// "Event       ", "Variable    ", "Information ", "Error       "; "" for any other level.
QString DebugLevelLabel(int level);

// Writes one stamped line (opened, appended, closed). False when the line could not be written.
bool AppendLogLine(const QString& path, const QString& text);

// Opens the error log with the program associated with text files; the result is not examined.
void ShowErrorLog();

// Where the files go: the add-in's folder while it can be written, otherwise the fallback folder.
QString LogFolder();
QString FallbackLogFolder();
void SetFallbackLogFolder(const QString& folder); // "" = "<data>/Kelbrin Grenlow"
// The test whether a folder can be written (default: an existing, writable folder).
void SetFolderWritableCheck(std::function<bool(const QString&)> check); // empty = the default

// The error log that ShowErrorLog opens: the one last written, else the one that would be written.
QString ErrorLogPath();
// The add-in's file name without extension, followed by ".dbg".
QString DebugTraceName();

// Forgets which files were deleted and written (tests: "as if the add-in was just loaded").
void ResetLogFiles();

} // namespace grenlow
