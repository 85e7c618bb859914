#pragma once
// The user's regional settings: one process-wide locale (the system's by default) from which every
// conversion takes its decimal sign, date order and date and time patterns.
#include <QLocale>
#include <QString>

namespace vb {

class Regional {
public:
    static QLocale Locale();
    static void SetLocale(const QLocale& locale);

    static QString DecimalSeparator();
    static QString TimeSeparator();
    static QString DateSeparator();

    // Patterns in QDateTime::toString notation, shaped like the desktop's regional settings: the short
    // date always has a four-digit year, the long time carries seconds and no time zone.
    static QString ShortDatePattern();
    static QString LongDatePattern();
    static QString LongTimePattern();
};

// Fixes the regional settings for the lifetime of the object (tests), then restores the earlier ones.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    explicit ScopedLocale(const QString& name) : ScopedLocale(QLocale(name)) {}
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale previous_;
};

} // namespace vb
