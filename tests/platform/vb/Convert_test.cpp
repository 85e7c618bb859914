/*
 * Checks the conversions under en_US and de_DE: CStr, CDbl, CLng, CInt, CBool and CDate, the named
 * and custom date formats, date serial numbers, and the injectable clock and regional settings.
 * ScopedLocale and ScopedClock change shared state for one scope and restore it on exit, so each
 * case sets its own locale inside the loop. Failures are read as VbError numbers through ErrorOf.
 */
#include "platform/vb/Clock.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace vb;

// Google Test uses this to print QDateTime values in failure output, as ISO text with
// milliseconds.
inline void PrintTo(const QDateTime& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}

namespace {

// Runs f and returns the number of the VbError it throws, or 0 when it returns normally; other
// exceptions are not caught here.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

struct TextCase {
    const char* locale;
    QVariant value;
    const char* expected;
};

} // namespace

TEST(CStr, NumbersBooleansAndTextUnderTwoLocales)
{
    // CStr keeps fifteen significant digits, so 0.1 + 0.2 prints as 0.3 and 1/3 as fifteen 3s.
    // 123456789012345 still prints plainly while 1E+15 switches to exponent form, and 0.0001 stays
    // plain while 0.00001 becomes 1E-05. Negative zero prints as 0, the locale's decimal separator
    // is used, and text passes through untouched, so "1.5" stays "1.5" under de_DE.
    const TextCase cases[] = {
        {"en_US", 1.5, "1.5"},
        {"de_DE", 1.5, "1,5"},
        {"en_US", 2500.0, "2500"},
        {"de_DE", 1234567.25, "1234567,25"},
        {"en_US", -0.25, "-0.25"},
        {"en_US", 0.1 + 0.2, "0.3"},
        {"en_US", 123456789012345.0, "123456789012345"},
        {"en_US", 1e15, "1E+15"},
        {"en_US", 1e16, "1E+16"},
        {"de_DE", 1.5e-7, "1,5E-07"},
        {"en_US", 0.0001, "0.0001"},
        {"en_US", 0.00001, "1E-05"},
        {"en_US", 1.0 / 3.0, "0.333333333333333"},
        {"en_US", -0.0, "0"},
        {"en_US", 42, "42"},
        {"de_DE", 0.1f, "0,1"},
        {"de_DE", qlonglong(-9000000000LL), "-9000000000"},
        {"en_US", true, "True"},
        {"de_DE", false, "False"},
        {"en_US", QString(""), ""},
        {"de_DE", QString("1.5"), "1.5"},
    };
    for (const auto& c : cases) {
        ScopedLocale l(c.locale);
        EXPECT_EQ(CStr(c.value), c.expected) << c.locale << " " << c.value.toString().toStdString();
    }
}

TEST(CStr, NullIsInvalidUse)
{
    // A null value raises 94 in each strict conversion, while IsNumeric and IsDate simply answer
    // false.
    EXPECT_EQ(ErrorOf([] { CStr(QVariant()); }), 94);
    EXPECT_EQ(ErrorOf([] { CDbl(QVariant()); }), 94);
    EXPECT_EQ(ErrorOf([] { CLng(QVariant()); }), 94);
    EXPECT_EQ(ErrorOf([] { CBool(QVariant()); }), 94);
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_FALSE(IsDate(QVariant()));
}

TEST(CDbl, TextUnderTwoLocales)
{
    struct Case {
        const char* locale;
        const char* text;
        bool numeric;
        double value;
    };
    // Only the locale's decimal separator is accepted, grouping as in 1,000 is rejected,
    // surrounding spaces are trimmed, and an exponent needs its digits. Every rejected text makes
    // IsNumeric false and makes CDbl raise 13.
    const Case cases[] = {
        {"en_US", "1.5", true, 1.5},
        {"de_DE", "1,5", true, 1.5},
        {"de_DE", "2500,5", true, 2500.5},
        {"en_US", "  -3.25 ", true, -3.25},
        {"en_US", "+7", true, 7},
        {"en_US", ".5", true, 0.5},
        {"en_US", "5.", true, 5},
        {"en_US", "1E+16", true, 1e16},
        {"de_DE", "1,5E-07", true, 1.5e-7},
        {"en_US", "", false, 0},
        {"en_US", "   ", false, 0},
        {"en_US", "1,5", false, 0},
        {"de_DE", "1.5", false, 0},
        {"en_US", "1,000", false, 0},
        {"en_US", "12abc", false, 0},
        {"en_US", "-", false, 0},
        {"en_US", ".", false, 0},
        {"en_US", "1e", false, 0},
        {"en_US", "Jan", false, 0},
        // Each part in its place and nothing else: the exponent whole, one sign, ASCII digits only.
        {"en_US", "1e5", true, 1e5},
        {"en_US", "5.e2", true, 500},
        {"en_US", "-.5", true, -0.5},
        {"en_US", "-0", true, 0},
        {"de_DE", "-1,25e+2", true, -125},
        {"en_US", "1.5e", false, 0},
        {"en_US", "1.5E+", false, 0},
        {"en_US", "e5", false, 0},
        {"en_US", ".e5", false, 0},
        {"en_US", "1E5x", false, 0},
        {"en_US", "+-1", false, 0},
        {"en_US", "1.2.3", false, 0},
        {"en_US", "1 5", false, 0},
        {"en_US", "1e2.5", false, 0},
        {"en_US", "\u0661", false, 0},
    };
    for (const auto& c : cases) {
        ScopedLocale l(c.locale);
        EXPECT_EQ(IsNumeric(QString(c.text)), c.numeric) << c.locale << " '" << c.text << "'";
        if (c.numeric)
            EXPECT_DOUBLE_EQ(CDbl(QString(c.text)), c.value) << c.locale << " '" << c.text << "'";
        else
            EXPECT_EQ(ErrorOf([&] { CDbl(QString(c.text)); }), 13) << c.locale << " '" << c.text << "'";
    }
}

TEST(PastedNumber, TrimmedCellsWithAPoint)
{
    struct Case {
        const char* cell;
        bool numeric;
        double value;
    };
    // PastedNumber gives an empty optional instead of raising, and it trims spaces and accepts
    // leading zeros, so " 01 " gives 1.
    const Case cases[] = {
        {"1.5", true, 1.5}, {" 01 ", true, 1},   {"-2e3", true, -2000}, {"", false, 0},
        {"  ", false, 0},   {"Sales", false, 0}, {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        // "." is read whatever the regional settings say.
        ScopedLocale l("de_DE");
        const auto d = PastedNumber(QString(c.cell));
        EXPECT_EQ(d.has_value(), c.numeric) << "'" << c.cell << "'";
        if (d && c.numeric)
            EXPECT_DOUBLE_EQ(*d, c.value) << "'" << c.cell << "'";
    }
}

TEST(CDbl, OtherKinds)
{
    // True converts to -1. 1900-01-01 at noon is two and a half days after ZeroDate, giving 2.5.
    EXPECT_EQ(CDbl(true), -1.0);
    EXPECT_EQ(CDbl(false), 0.0);
    EXPECT_EQ(CDbl(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    // 1E+400 is beyond the range of a double, so CDbl raises 6 and IsNumeric answers false.
    EXPECT_EQ(ErrorOf([] { CDbl(QString("1E+400")); }), 6);
    EXPECT_FALSE(IsNumeric(QString("1E+400")));
    EXPECT_TRUE(IsNumeric(true));
    EXPECT_TRUE(IsNumeric(3));
    EXPECT_FALSE(IsNumeric(QDateTime(QDate(2004, 1, 3), QTime(0, 0))));
}

TEST(CLng, RoundsHalfToEvenAndOverflows)
{
    ScopedLocale l("en_US");
    struct Case {
        QVariant value;
        std::int32_t expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 2147483647.4
    // rounds down into range, while 2147483647.5 rounds to 2147483648 and overflows below.
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {QString("3.5"), 4}, {QString(" 4.5 "), 4}, {true, -1},
        {2147483647.0, 2147483647}, {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
        {2147483647.4, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLng(c.value), c.expected) << c.value.toString().toStdString();

    EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), 6);
    EXPECT_EQ(ErrorOf([] { CLng(-2147483649.0); }), 6);
    // An integer of 2 to the 40th overflows the same way a double out of range does.
    EXPECT_EQ(ErrorOf([] { CLng(qlonglong(1) << 40); }), 6);
    EXPECT_EQ(ErrorOf([] { CLng(QString("abc")); }), 13);
    // Under en_US the comma is not a decimal separator, so "1,5" is a mismatch, not 1.5 or 15.
    EXPECT_EQ(ErrorOf([] { CLng(QString("1,5")); }), 13);
}

TEST(CInt, RangeOfSixteenBits)
{
    ScopedLocale l("de_DE");
    // Under de_DE "2,5" is 2.5, which rounds to the even 2. -32768.5 rounds to the even -32768 and
    // stays in range, while 32767.5 rounds to 32768 and overflows.
    EXPECT_EQ(CInt(QString("2,5")), 2);
    EXPECT_EQ(CInt(32767.49), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(40000); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(-32769); }), 6);
}

TEST(CBool, TextNumbersAndMismatch)
{
    ScopedLocale l("de_DE");
    // True and False match as text in any case, and other text must be numeric. Under de_DE "0,5"
    // is 0.5, which is nonzero and so True, while "yes" and the empty text raise 13.
    EXPECT_TRUE(CBool(QString("True")));
    EXPECT_TRUE(CBool(QString("tRUE")));
    EXPECT_FALSE(CBool(QString("FALSE")));
    EXPECT_FALSE(CBool(QString("0")));
    EXPECT_TRUE(CBool(QString("-1")));
    EXPECT_TRUE(CBool(QString("0,5")));
    EXPECT_TRUE(CBool(2));
    EXPECT_FALSE(CBool(0.0));
    EXPECT_EQ(ErrorOf([] { CBool(QString("yes")); }), 13);
    EXPECT_EQ(ErrorOf([] { CBool(QString("")); }), 13);
}

TEST(NamedFormats, BothLocales)
{
    const QDateTime afternoon(QDate(2004, 1, 3), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2004, 1, 3), QTime(0, 0));
    const QDateTime timeOnly(ZeroDate(), QTime(7, 30, 0));
    const QDateTime zero(ZeroDate(), QTime(0, 0));
    struct Case {
        const char* locale;
        QDateTime value;
        const char* format;
        const char* expected;
    };
    // General Date leaves out the time at midnight and the date on ZeroDate, so a bare ZeroDate
    // shows 00:00:00. Format names match in any case, and en_US Short Time uses 24 hours.
    const Case cases[] = {
        {"en_US", afternoon, "General Date", "1/3/2004 2:05:09 PM"},
        {"de_DE", afternoon, "General Date", "03.01.2004 14:05:09"},
        {"en_US", midnight, "General Date", "1/3/2004"},
        {"de_DE", midnight, "general date", "03.01.2004"},
        {"de_DE", timeOnly, "General Date", "07:30:00"},
        {"en_US", timeOnly, "General Date", "7:30:00 AM"},
        {"de_DE", zero, "General Date", "00:00:00"},
        {"en_US", afternoon, "Long Date", "Saturday, January 3, 2004"},
        {"de_DE", afternoon, "Long Date", "Samstag, 3. Januar 2004"},
        {"en_US", afternoon, "Short Date", "1/3/2004"},
        {"de_DE", afternoon, "Short Date", "03.01.2004"},
        {"en_US", afternoon, "Long Time", "2:05:09 PM"},
        {"de_DE", afternoon, "Long Time", "14:05:09"},
        {"en_US", afternoon, "Short Time", "14:05"},
        {"de_DE", QDateTime(QDate(2004, 1, 3), QTime(7, 5)), "Short Time", "07:05"},
    };
    for (const auto& c : cases) {
        ScopedLocale l(c.locale);
        EXPECT_EQ(FormatNamed(c.value, c.format), c.expected) << c.locale << " " << c.format;
    }
    ScopedLocale l("en_US");
    EXPECT_EQ(CStr(afternoon), "1/3/2004 2:05:09 PM");
    // Milliseconds are not shown, so half a second past midnight still formats as a date alone.
    EXPECT_EQ(CStr(QDateTime(QDate(2004, 1, 3), QTime(0, 0, 0, 500))), "1/3/2004");
}

TEST(FormatDate, PatternsWithRegionalSeparators)
{
    const QDateTime v(QDate(2004, 3, 1), QTime(14, 5, 9));
    ScopedLocale l("en_US");
    // mm after an hour token means minutes and elsewhere means the month, and nn gives minutes.
    // AM/PM turns hh into 12-hour form, so 14 becomes 02. Quoted text and a backslash-escaped
    // letter are literal, and q is the quarter, 1 for March. A format name that is not known, like
    // yyyy/mm/dd, is read as a pattern.
    EXPECT_EQ(FormatDate(v, "mm-dd-yyyy hh:nn:ss"), "03-01-2004 14:05:09");
    EXPECT_EQ(FormatDate(v, "d.m.yy h:mm"), "1.3.04 14:05");
    EXPECT_EQ(FormatDate(v, "dddd d mmmm"), "Monday 1 March");
    EXPECT_EQ(FormatDate(v, "hh:mm AM/PM"), "02:05 PM");
    EXPECT_EQ(FormatDate(v, "\"Q\"q \\d"), "Q1 d");
    EXPECT_EQ(FormatNamed(v, "yyyy/mm/dd"), "2004/03/01");
}

TEST(DateText, ParsesRegionalAndIsoForms)
{
    // The clock is fixed in 2010, so a date written without a year takes 2010.
    ScopedClock clock(QDateTime(QDate(2010, 6, 15), QTime(9, 0)));
    struct Case {
        const char* locale;
        const char* text;
        QDateTime expected; // invalid = not a date
    };
    // Two-digit years below 30 go to the 2000s and 30 and above to the 1900s, and a time alone
    // lands on ZeroDate. ISO forms are read under de_DE as well as en_US. An impossible day, hour
    // 25, a bare year and text with leading words are not dates.
    const Case cases[] = {
        {"en_US", "1/3/2004", QDateTime(QDate(2004, 1, 3), QTime(0, 0))},
        {"de_DE", "03.01.2004 14:05:00", QDateTime(QDate(2004, 1, 3), QTime(14, 5))},
        {"de_DE", "3.1.04", QDateTime(QDate(2004, 1, 3), QTime(0, 0))},
        {"en_US", "1/3/2004 2:05:09 PM", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 9))},
        {"en_US", "12:30 AM", QDateTime(ZeroDate(), QTime(0, 30))},
        {"de_DE", "14:05", QDateTime(ZeroDate(), QTime(14, 5))},
        {"en_US", "Saturday, January 3, 2004", QDateTime(QDate(2004, 1, 3), QTime(0, 0))},
        {"de_DE", "Samstag, 3. Januar 2004", QDateTime(QDate(2004, 1, 3), QTime(0, 0))},
        {"de_DE", "2004-01-03", QDateTime(QDate(2004, 1, 3), QTime(0, 0))},
        {"en_US", "2004-01-03T14:05:09", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 9))},
        {"en_US", "2004-01-03 14:05:09.5", QDateTime(QDate(2004, 1, 3), QTime(14, 5, 9, 500))},
        {"en_US", "1/3", QDateTime(QDate(2010, 1, 3), QTime(0, 0))},
        {"en_US", "1/3/29", QDateTime(QDate(2029, 1, 3), QTime(0, 0))},
        {"en_US", "1/3/30", QDateTime(QDate(1930, 1, 3), QTime(0, 0))},
        {"en_US", "2/30/2004", QDateTime()},
        {"en_US", "25:00", QDateTime()},
        {"en_US", "2004", QDateTime()},
        {"en_US", "1.5x", QDateTime()},
        {"en_US", "", QDateTime()},
        {"de_DE", "Jan", QDateTime()},
        {"de_DE", "1,5", QDateTime()},
        {"en_US", "hello 1/3/2004", QDateTime()},
    };
    for (const auto& c : cases) {
        ScopedLocale l(c.locale);
        const bool isDate = c.expected.isValid();
        EXPECT_EQ(IsDate(QString(c.text)), isDate) << c.locale << " '" << c.text << "'";
        if (isDate)
            EXPECT_EQ(CDate(QString(c.text)), c.expected) << c.locale << " '" << c.text << "'";
        else
            EXPECT_EQ(ErrorOf([&] { CDate(QString(c.text)); }), 13) << c.locale << " '" << c.text << "'";
    }
}

TEST(DateText, GeneralDateReadsBack)
{
    // Whatever each locale's General Date writes, CDate reads back to the same value, including a
    // time alone on ZeroDate.
    for (const char* name : {"en_US", "de_DE", "en_GB", "fr_FR"}) {
        ScopedLocale l(name);
        for (const QDateTime& v : {QDateTime(QDate(2004, 11, 23), QTime(17, 45, 12)),
                                   QDateTime(QDate(1999, 2, 1), QTime(0, 0)),
                                   QDateTime(ZeroDate(), QTime(23, 59, 59))}) {
            EXPECT_EQ(CDate(CStr(v)), v) << name << " " << CStr(v).toStdString();
        }
    }
}

TEST(DateSerial, BothDirectionsAndRange)
{
    struct Case {
        double serial;
        QDateTime date;
    };
    // The whole part counts days from ZeroDate and the fraction is the time of day, so 38000.75
    // ends at 18:00. For -1.5 the day goes back one while the fraction still adds half a day
    // forward, giving 29 December 1899 at noon.
    const Case cases[] = {
        {0, QDateTime(ZeroDate(), QTime(0, 0))},
        {38000.75, QDateTime(QDate(2004, 1, 14), QTime(18, 0))},
        {-1.5, QDateTime(QDate(1899, 12, 29), QTime(12, 0))},
        {2958465, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialToDate(c.serial), c.date) << c.serial;
        EXPECT_DOUBLE_EQ(DateToSerial(c.date), c.serial);
    }
    EXPECT_EQ(CDate(38000.75), cases[1].date);
    // Both serials lie outside the range of dates, so each raises 6.
    EXPECT_EQ(ErrorOf([] { CDate(3e6); }), 6);
    EXPECT_EQ(ErrorOf([] { SerialToDate(-700000); }), 6);
}

TEST(Clock, InjectedReadingsAndRestore)
{
    const QDateTime t(QDate(2004, 1, 3), QTime(10, 0, 1, 5));
    {
        ScopedClock clock(t);
        EXPECT_EQ(Now(), t);
        // Timer counts seconds since midnight: 10:00:01.005 gives 36000 + 1.005 = 36001.005.
        EXPECT_DOUBLE_EQ(Timer(), 36001.005);
        // Advance moves the injected time forward by milliseconds, here one second.
        clock.Advance(1000);
        EXPECT_EQ(Now(), t.addMSecs(1000));
        {
            // A nested clock may be given as a function; when it ends, the outer clock returns
            // with its advance kept.
            ScopedClock inner([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
            EXPECT_EQ(Now().date().year(), 2000);
        }
        EXPECT_EQ(Now(), t.addMSecs(1000));
    }
    // Once the last scope has ended, Now reads the real clock again.
    EXPECT_GT(Now().date().year(), 2020);
}

TEST(Regional, ScopedLocaleRestoresAndSeparators)
{
    // Inside the scope de_DE supplies the separators and patterns; on leaving it, the earlier
    // locale returns.
    const QLocale before = Regional::Locale();
    {
        ScopedLocale l("de_DE");
        EXPECT_EQ(Regional::DecimalSeparator(), ",");
        EXPECT_EQ(Regional::DateSeparator(), ".");
        EXPECT_EQ(Regional::TimeSeparator(), ":");
        EXPECT_EQ(Regional::ShortDatePattern(), "dd.MM.yyyy");
        EXPECT_EQ(Regional::LongTimePattern(), "HH:mm:ss");
    }
    EXPECT_EQ(Regional::Locale(), before);
}
