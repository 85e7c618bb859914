#pragma once
// The error object every layer throws: a 32-bit signed number, the source that raised it and a
// description. Our own numbers run from 0x80040000 to 0x8004270F; platform stand-ins throw numbers
// outside that range, as the real platform would.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace vb {

constexpr std::int32_t OwnErrorFirst = static_cast<std::int32_t>(0x80040000u);
constexpr std::int32_t OwnErrorLast = static_cast<std::int32_t>(0x8004270Fu);

// 0x80040000 + n, the system's own error n.
constexpr std::int32_t OwnError(int n) { return OwnErrorFirst + n; }
constexpr bool IsOwnError(std::int32_t number) { return number >= OwnErrorFirst && number <= OwnErrorLast; }

// Common numbers of the platform stand-ins (outside the own range).
namespace err {
constexpr std::int32_t InvalidProcedureCall = 5;
constexpr std::int32_t Overflow = 6;
constexpr std::int32_t OutOfMemory = 7;
constexpr std::int32_t SubscriptOutOfRange = 9;
constexpr std::int32_t TypeMismatch = 13;
constexpr std::int32_t BadFileNameOrNumber = 52;
constexpr std::int32_t FileNotFound = 53;
constexpr std::int32_t FileAlreadyOpen = 55;
constexpr std::int32_t InputPastEndOfFile = 62;
constexpr std::int32_t PermissionDenied = 70;
constexpr std::int32_t PathFileAccessError = 75;
constexpr std::int32_t PathNotFound = 76;
constexpr std::int32_t ObjectVariableNotSet = 91;
constexpr std::int32_t InvalidPropertyValue = 380;
constexpr std::int32_t ObjectRequired = 424;
constexpr std::int32_t CannotCreateObject = 429;    // "ActiveX component can't create object"
constexpr std::int32_t KeyAlreadyInCollection = 457;
constexpr std::int32_t ItemNotFound = 3265;         // an item missing from a data collection
constexpr std::int32_t Unspecified = static_cast<std::int32_t>(0x80004005u); // E_FAIL
} // namespace err

class VbError : public std::exception {
public:
    VbError() = default;
    VbError(std::int32_t number, QString source, QString description);

    std::int32_t Number() const { return number_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }
    bool IsOwn() const { return IsOwnError(number_); }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_ = 0;
    QString source_;
    QString description_;
    std::string what_;
};

// Error 91 with its usual description "Object variable or With block variable not set".
VbError ObjectVariableNotSetError(const QString& source);

// Turns whatever was thrown inside a catch(...) block into a VbError (for use in catch handlers).
VbError CurrentError();

// Replaces "%1", "%2" and "%3" in a message template.
QString FillTemplate(const QString& messageTemplate, const QString& p1 = QString(),
                     const QString& p2 = QString(), const QString& p3 = QString());

// The error last caught by an error handler (process-wide, UI thread only).
extern double LastErrorNumber;
extern QString LastErrorSource;
extern QString LastErrorDescription;

// Copies a caught error into the last-error state; every handler does this first.
void NoteLastError(const VbError& e);

// The usual wrapping rule of a handler: an own error passes on unchanged; a foreign one gets the
// handler's template ("%1" = caught description, "%2"/"%3" as given) and its own number n
// (0x80040000 + n). With keepNumber the caught number stays. The source is always the caught one.
VbError WrapError(const VbError& caught, int ownNumber, const QString& messageTemplate,
                  const QString& p2 = QString(), const QString& p3 = QString(), bool keepNumber = false);

// The line written to the error log for an error: "<text> (<number>-<source>)".
QString LogText(const QString& text, std::int32_t number, const QString& source);

} // namespace vb
