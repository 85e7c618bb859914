/*
 * Reads the product's web address and its per-user "Info" settings, kept under the running build's
 * title.
 */
#include "addin/AddinState.h"

#include "platform/shell/Settings.h"
#include "services/Product.h"

namespace grenlow {

QString WebSiteAddress() { return QStringLiteral("https://www.kelbrin.example/grenlow"); }

QString InfoSetting(const QString& key) { return shell::GetSetting(ProductTitle(), QStringLiteral("Info"), key); }

} // namespace grenlow
