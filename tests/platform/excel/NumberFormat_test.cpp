#include "platform/excel/NumberFormat.h"
#include "platform/vb/Regional.h"

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct FormatCase {
    QVariant value;
    const char* format;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.format << " on ";
    ::PrintTo(c.value, os);
}

// 14 March 2005 (a Monday) at noon.
constexpr double Monday = 38425.5;

class FormatPoint : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatPoint, DisplaysLikeExcel)
{
    vb::ScopedLocale locale(QStringLiteral("en_US"));
    EXPECT_EQ(excel::FormatValue(GetParam().value, QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatPoint,
    testing::Values(
        FormatCase{0.0, "General", "0"}, FormatCase{1234.5, "General", "1234.5"}, FormatCase{-1234.5, "", "-1234.5"},
        FormatCase{1.0 / 3, "General", "0.33333333333"}, FormatCase{0.1 + 0.2, "General", "0.3"},
        FormatCase{12345678901.0, "General", "12345678901"}, FormatCase{123456789012.0, "General", "1.23457E+11"},
        FormatCase{1e-10, "General", "1E-10"}, FormatCase{42, "General", "42"},
        FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"}, FormatCase{1.005, "0.00", "1.01"},
        FormatCase{1234567.0, "#,##0", "1,234,567"}, FormatCase{-1234.4, "#,##0", "-1,234"},
        FormatCase{0.0, "#,##0", "0"}, FormatCase{1234.5, "#,##0.00", "1,234.50"},
        FormatCase{5.0, "0,000", "0,005"},
        FormatCase{0.256, "0%", "26%"}, FormatCase{0.12345, "0.00%", "12.35%"},
        FormatCase{12345.0, "0.00E+00", "1.23E+04"}, FormatCase{0.00012, "0.00E+00", "1.20E-04"},
        FormatCase{0.0, "0.00E+00", "0.00E+00"}, FormatCase{9.999, "0.00E+00", "1.00E+01"},
        FormatCase{12345.0, "##0.0E+0", "12.3E+3"},
        FormatCase{1.5, "# ?/?", "1 1/2"}, FormatCase{2.0, "# ?/?", "2    "}, FormatCase{0.75, "?/?", "3/4"},
        FormatCase{0.3, "# ?/8", " 2/8"},
        FormatCase{42, "\"No. \"000", "No. 042"}, FormatCase{3.14, "0.0 \"kg\"", "3.1 kg"},
        FormatCase{5, "\\$0.00", "$5.00"}, FormatCase{-5, "0.00;(0.00)", "(5.00)"},
        FormatCase{0, "0;-0;\"zero\"", "zero"}, FormatCase{0, "0;-0;;@", ""},
        FormatCase{-1.5, "[Red]0.00;[Blue]-0.00", "-1.50"}, FormatCase{150, "[>100]0;0.0", "150"},
        FormatCase{1234567.0, "#,##0,", "1,235"}, FormatCase{1234567.0, "0.0,,", "1.2"},
        FormatCase{1234.5, "[$\u20ac-407] #,##0.00", "\u20ac 1,234.50"},
        FormatCase{1234, "_(* #,##0_)", " 1,234 "}, FormatCase{-1234, "_(* #,##0_);_(* \\(#,##0\\)", " (1,234)"},
        FormatCase{0.5, "#.##", ".5"}, FormatCase{1.0, "#.##", "1."}, FormatCase{1.5, "0.0#", "1.5"},
        FormatCase{1.234, "0.0#", "1.23"}, FormatCase{1.5, "0.??", "1.5 "},
        FormatCase{123456, "000-000", "123-456"}, FormatCase{-7, "\"x\"", "-x"},
        FormatCase{12.5, "@", "12.5"}, FormatCase{QString("text"), "@", "text"},
        FormatCase{QString("x"), "0;-0;0;\"Text: \"@", "Text: x"}, FormatCase{QString("plain"), "0.00", "plain"},
        FormatCase{true, "0.00", "TRUE"}, FormatCase{false, "General", "FALSE"}, FormatCase{QVariant(), "0", ""}));

INSTANTIATE_TEST_SUITE_P(
    Dates, FormatPoint,
    testing::Values(
        FormatCase{Monday, "m/d/yyyy", "3/14/2005"}, FormatCase{Monday, "d-mmm-yy", "14-Mar-05"},
        FormatCase{Monday, "dddd, mmmm d, yyyy", "Monday, March 14, 2005"}, FormatCase{Monday, "ddd dd", "Mon 14"},
        FormatCase{Monday, "mmmmm yy", "M 05"}, FormatCase{Monday, "h:mm AM/PM", "12:00 PM"},
        FormatCase{38425.25, "h:mm AM/PM", "6:00 AM"}, FormatCase{38425.75, "hh:mm a/p", "06:00 p"},
        FormatCase{38425.0 + 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400, "yyyy-mm-dd hh:mm:ss", "2005-03-14 13:05:09"},
        FormatCase{38425.0 + 1.0 / 86400 - 1e-7, "hh:mm:ss", "00:00:01"}, // rounds to the second
        FormatCase{0.5 + 1.5 / 86400, "h:mm:ss.0", "12:00:01.5"},
        FormatCase{1.5, "[h]:mm", "36:00"}, FormatCase{1.0 / 1440, "mm:ss", "01:00"},
        FormatCase{1.0 / 1440 + 0.5 / 86400, "mmss.0", "0100.5"},
        FormatCase{60.0, "yyyy-mm-dd", "1900-02-29"}, FormatCase{0.0, "m/d/yyyy", "1/0/1900"},
        FormatCase{61.0, "dddd", "Thursday"},
        FormatCase{-1.0, "m/d/yyyy", "-1"}, FormatCase{3e6, "m/d/yyyy", "3000000"},
        FormatCase{QDateTime(QDate(2005, 3, 14), QTime(12, 0)), "yyyy-mm-dd hh:mm", "2005-03-14 12:00"},
        FormatCase{QDate(1900, 1, 1), "m/d/yyyy", "1/1/1900"},
        FormatCase{QDateTime(QDate(2005, 3, 14), QTime(12, 0)), "General", "38425.5"}));

// Conditions in brackets choose the section: two conditions and the rest, or one condition and the
// rest. A first section writes the minus sign of its numbers unless its condition is [<0]; a second
// section whose condition only negative numbers meet leaves it out, as the negative section does.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FormatPoint,
    testing::Values(
        FormatCase{1, "[>999999]#,,\"M\";[>999]#,\"K\";#", "1"},
        FormatCase{102, "[>999999]#,,\"M\";[>999]#,\"K\";#", "102"},
        FormatCase{1021, "[>999999]#,,\"M\";[>999]#,\"K\";#", "1K"},
        FormatCase{1234567, "[>999999]#,,\"M\";[>999]#,\"K\";#", "1M"},
        FormatCase{0, "[>999999]#,,\"M\";[>999]#,\"K\";#", ""},
        FormatCase{10210.21, "[>999999]#.000,,\"M\";[>999]#.000,\"K\";#", "10.210K"},
        FormatCase{5000, "[>=1000]#,##0,\"K\";0", "5K"}, FormatCase{999, "[>=1000]#,##0,\"K\";0", "999"},
        FormatCase{-5000, "[>=1000]#,##0,\"K\";0", "-5000"},
        FormatCase{-5000, "[>=1000]#,##0,\"K\";[<=-1000]-#,##0,\"K\";0", "-5K"},
        FormatCase{-5, "[>=1000]#,##0,\"K\";[<=-1000]-#,##0,\"K\";0", "-5"},
        FormatCase{-3, "[<0]\"neg\";[>0]\"pos\";\"zero\"", "neg"},
        FormatCase{3, "[<0]\"neg\";[>0]\"pos\";\"zero\"", "pos"},
        FormatCase{0, "[<0]\"neg\";[>0]\"pos\";\"zero\"", "zero"},
        FormatCase{2, "[=1]\"one\";[=2]\"two\";0", "two"}, FormatCase{3, "[=1]\"one\";[=2]\"two\";0", "3"},
        FormatCase{-5, "[Red][<=100]0;[Blue][>100]0.0", "-5"}, FormatCase{150, "[Red][<=100]0;[Blue][>100]0.0", "150.0"},
        FormatCase{0.25, "[< 0.5]\"low\";\"high\"", "low"}, FormatCase{0.5, "[<0.5]\"low\";\"high\"", "high"},
        FormatCase{0, "[<>0]0.0;\"none\"", "none"}, FormatCase{50, "[>100]0;0.0", "50.0"},
        FormatCase{5, "[>100]0", "5"}, // no section for it: General
        FormatCase{-11, "[<-10]0\" low\"", "-11 low"}, FormatCase{-10, "[<=-10]0\" low\"", "-10 low"},
        FormatCase{-10, "[=-10]0\" low\"", "-10 low"}, FormatCase{-9, "[<-10]0\" low\"", "-9"},
        FormatCase{-11, "[<-5]0.0;0", "-11.0"}, FormatCase{-5000, "[<=-1000]0,\"K\";0", "-5K"}));

// Fractions: the nearest fraction whose denominator has at most as many digits as the format gives
// (or the fixed denominator), found without trying every denominator.
INSTANTIATE_TEST_SUITE_P(
    Fractions, FormatPoint,
    testing::Values(
        FormatCase{3.14159265358979, "?/?", "22/7"}, FormatCase{3.14159265358979, "??/??", "311/99"},
        FormatCase{3.14159265358979, "???/???", "355/113"}, FormatCase{3.14159265358979, "# ????/????", "3   16/113 "},
        FormatCase{3.14159265358979, "?????/?????", "312689/99532"},
        FormatCase{0.1, "# ??/?????????", "  1/10       "}, FormatCase{1.0 / 1048576, "?/?????????", "1/1048576  "},
        FormatCase{1.0 / 3, "?/?????????", "1/3        "}, FormatCase{10210.21, "# ??/?????????", "10210 21/100      "},
        FormatCase{2.96, "?/?", "3/1"}, FormatCase{0.0, "?/?", "0/1"}, FormatCase{1.5, "?/?", "3/2"},
        FormatCase{1.3, "?/8", "10/8"}, FormatCase{0.99999, "?/8", "8/8"}, FormatCase{0.05, "# ?/?", "0    "},
        FormatCase{1e-12, "# ??/?????????", "0             "}, FormatCase{-2.25, "# ?/?", "-2 1/4"},
        // pi's fraction by every width of denominator up to nine digits
        FormatCase{3.14159265358979, "# ?/?", "3 1/7"}, FormatCase{3.14159265358979, "# ??/??", "3 14/99"},
        FormatCase{3.14159265358979, "# ???/???", "3  16/113"}, FormatCase{3.14159265358979, "# ?????/?????", "3 14093/99532"},
        FormatCase{3.14159265358979, "# ??????/??????", "3 140914/995207"},
        FormatCase{3.14159265358979, "# ???????/???????", "3  244252/1725033"},
        FormatCase{3.14159265358979, "# ????????/????????", "3  6491466/45846065"},
        FormatCase{3.14159265358979, "# ?????????/?????????", "3  64670408/456735617"},
        // e as its 15 digits 2.71828182845905: the nearest fraction needs only eight digits
        FormatCase{2.718281828459045, "# ?????????/?????????", "2  66600017/92721289 "},
        FormatCase{2.718281828459045, "# ????????/????????", "2 66600017/92721289"}));

class FormatComma : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatComma, UsesTheRegionalSeparators)
{
    vb::ScopedLocale locale(QStringLiteral("de_DE"));
    EXPECT_EQ(excel::FormatValue(GetParam().value, QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    German, FormatComma,
    testing::Values(FormatCase{1234.5, "General", "1234,5"}, FormatCase{1234.5, "#,##0.00", "1.234,50"},
                    FormatCase{0.12345, "0.00%", "12,35%"}, FormatCase{12345.0, "0.00E+00", "1,23E+04"},
                    FormatCase{123456789012.0, "General", "1,23457E+11"},
                    FormatCase{Monday, "m/d/yyyy h:mm", "3.14.2005 12:00"},
                    FormatCase{0.5 + 1.5 / 86400, "h:mm:ss.0", "12:00:01,5"}));

// The nearest fraction with a denominator of up to six digits, against trying every denominator:
// the numerator/denominator the format shows for spread values, small, large and close to fractions.
TEST(FractionFormats, AreTheNearestFractionOfEveryDenominator)
{
    vb::ScopedLocale locale(QStringLiteral("en_US"));
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int digits = 1; digits <= 6; ++digits) {
        const int maxDen = int(std::lround(std::pow(10.0, digits))) - 1;
        const QString format = QStringLiteral("?/") + QString(digits, u'?');
        for (int i = 0; i < (digits <= 4 ? 400 : 40); ++i) {
            double x = unit(random);
            if (i % 4 == 1)
                x *= 1e-3;
            else if (i % 4 == 2)
                x = (1 + std::floor(unit(random) * 50)) / (1 + std::floor(unit(random) * maxDen)) + (unit(random) - 0.5) * 1e-9;
            x -= std::floor(x);
            long long bestNum = 0, bestDen = 1;
            double bestError = x;
            for (long long den = 1; den <= maxDen; ++den) {
                const long long num = std::llround(x * double(den));
                const double error = std::fabs(std::fma(x, double(den), -double(num))) / double(den);
                if (num > 0 && error < bestError) { // 0/1 stands for every zero numerator
                    bestError = error;
                    bestNum = num;
                    bestDen = den;
                }
            }
            const QString expected = QStringLiteral("%1/%2").arg(bestNum).arg(QString::number(bestDen).leftJustified(digits, u' '));
            EXPECT_EQ(excel::FormatValue(x, format), expected) << format.toStdString() << " on " << x;
        }
    }
}

TEST(ColumnLetters, CoversThreeLetterColumns)
{
    const std::pair<int, const char*> cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"}, {52, "AZ"},
                                                 {53, "BA"},   {256, "IV"},   {702, "ZZ"}, {703, "AAA"},
                                                 {16384, "XFD"}, {0, ""},    {16385, ""}, {-3, ""}};
    for (const auto& [n, letters] : cases) {
        EXPECT_EQ(excel::ColumnLetters(n), QString(letters)) << n;
        if (*letters) {
            EXPECT_EQ(excel::ColumnNumber(QString(letters).toLower()), n) << letters;
        }
    }
    EXPECT_EQ(excel::ColumnNumber("XFE"), 0);
    EXPECT_EQ(excel::ColumnNumber("A1"), 0);
}

TEST(DateSerial, FollowsTheNineteenHundredSystem)
{
    const std::pair<double, QDateTime> cases[] = {
        {1.0, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {59.0, QDateTime(QDate(1900, 2, 28), QTime(0, 0))},
        {61.0, QDateTime(QDate(1900, 3, 1), QTime(0, 0))},
        {Monday, QDateTime(QDate(2005, 3, 14), QTime(12, 0))},
        {0.25, QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
    };
    for (const auto& [serial, when] : cases) {
        EXPECT_EQ(excel::DateTimeFromSerial(serial), when) << serial;
        EXPECT_DOUBLE_EQ(excel::SerialFromDateTime(when), serial) << serial;
    }
}

TEST(DateFormats, AreToldFromNumberFormats)
{
    for (const char* f : {"m/d/yyyy", "h:mm", "[h]:mm:ss", "dddd", "mmss.0", "[$-409]d-mmm-yy;@"})
        EXPECT_TRUE(excel::IsDateFormat(f)) << f;
    for (const char* f : {"General", "0.00", "#,##0", "\"day\" 0", "0.00E+00", "@", ""})
        EXPECT_FALSE(excel::IsDateFormat(f)) << f;
    EXPECT_EQ(excel::BuiltInNumberFormat(14), "m/d/yyyy");
    EXPECT_EQ(excel::BuiltInNumberFormat(49), "@");
    EXPECT_EQ(excel::BuiltInNumberFormat(30), "");
}

} // namespace
