/*
 * Reads, writes and deletes string values in one INI file per application name, opening a new
 * QSettings on each call. Section and key are matched in any case against what the file holds, so
 * a value saved again under another spelling keeps its first stored spelling. The folder is the
 * user's writable configuration location unless the override string, set through
 * ScopedSettingsFolder, is not empty.
 */
#include "platform/shell/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace shell {

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}

// The stored spelling of a key in the section, matched in any case; "" when absent.
QString StoredKey(QSettings& store, const QString& key)
{
    const QStringList keys = store.childKeys();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

// Falls back to the given spelling, so a new section is created as the caller wrote it.
QString StoredGroup(QSettings& store, const QString& section)
{
    const QStringList groups = store.childGroups();
    for (const QString& g : groups)
        if (g.compare(section, Qt::CaseInsensitive) == 0)
            return g;
    return section;
}
} // namespace

QString SettingsFolder()
{
    if (!Override().isEmpty())
        return Override();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kelbrin Grenlow");
}


QString SettingsFile(const QString& appName) { return SettingsFolder() + u'/' + appName + QStringLiteral(".ini"); }

QString GetSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings store(SettingsFile(appName), QSettings::IniFormat);
    store.beginGroup(StoredGroup(store, section));
    const QString stored = StoredKey(store, key);
    if (stored.isEmpty())
        return QString();
    const QVariant v = store.value(stored);
    // QSettings reads an unquoted INI value containing commas as a string list; joining with
    // commas gives back the text, so "a,b" reads as "a,b".
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(SettingsFolder());
    QSettings store(SettingsFile(appName), QSettings::IniFormat);
    store.beginGroup(StoredGroup(store, section));
    const QString stored = StoredKey(store, key);
    store.setValue(stored.isEmpty() ? key : stored, value);
    store.endGroup();
    // Syncing writes the file now, so the status reports whether the write worked.
    store.sync();
    return store.status() == QSettings::NoError;
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings store(SettingsFile(appName), QSettings::IniFormat);
    store.beginGroup(StoredGroup(store, section));
    const QString stored = StoredKey(store, key);
    if (!stored.isEmpty())
        store.remove(stored);
    store.endGroup();
    store.sync();
}

ScopedSettingsFolder::ScopedSettingsFolder(const QString& folder) : ScopedValue(Override(), folder) {}

} // namespace shell
