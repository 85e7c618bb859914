#pragma once
// Error numbers and texts of the database layer. All numbers lie outside the system's own range.
#include "platform/vb/VbError.h"

#include <QString>

namespace ado {

namespace err {
constexpr std::int32_t ProviderFailure = static_cast<std::int32_t>(0x80004005u);   // the provider or driver failed
constexpr std::int32_t InvalidArgument = static_cast<std::int32_t>(0x800A0BB9u);   // 3001
constexpr std::int32_t ObjectClosed = static_cast<std::int32_t>(0x800A0E78u);      // 3704: connection not open
constexpr std::int32_t ProviderNotFound = static_cast<std::int32_t>(0x800A0E7Au);  // 3706
constexpr std::int32_t StillExecuting = static_cast<std::int32_t>(0x800A0E7Fu);    // 3711: a read is still running
constexpr std::int32_t TimeoutExpired = static_cast<std::int32_t>(0x800A0E80u);    // 3712: cancelled after its time-out
constexpr std::int32_t InvalidStatement = static_cast<std::int32_t>(0x800A0C93u);  // 3219: not one statement that may run
} // namespace err

// Removes secrets from a text: password keys of connection strings, and the given password
// wherever it stands (when it is long enough to be told apart from ordinary text).
QString ScrubSecrets(const QString& text, const QString& password = QString());

// "[provider] message" with secrets removed; source "ADODB.Connection" or the given one.
vb::VbError ProviderError(const QString& provider, const QString& message,
                          std::int32_t number = err::ProviderFailure, const QString& password = QString(),
                          const QString& source = QString());

} // namespace ado
