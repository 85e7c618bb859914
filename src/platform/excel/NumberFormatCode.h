#pragma once
// The parsed form of an Excel number format code: its sections and their tokens (digit
// placeholders, literals, date and time codes). Used by the formatters of NumberFormat.cpp.
#include <QString>
#include <vector>

namespace excel::formatcode {

enum class Tok {
    Literal,
    Digit,      // text: '0', '#' or '?'
    Point,      // decimal point
    Comma,      // thousands separator or scaling
    Percent,
    Exponent,   // text: "E+" or "E-"
    Slash,      // fraction bar
    Denominator,// fixed denominator, text: its digits
    At,         // the text itself
    General,
    Year, Month, Day, Hour, Minute, Second,
    Elapsed,    // [h], [m], [s]: text is the letter, count its length
    SecondFraction, // count: number of digits
    AmPm,       // text: "AM/PM" or "A/P" as written
};

struct Token {
    Tok kind;
    QString text;
    int count = 0;
};

// A condition in brackets before a section, such as [>999] or [<=-1.5]: the section is for the
// numbers that meet it.
struct Condition {
    enum Op { None, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual } op = None;
    double value = 0;
};

struct Section {
    std::vector<Token> tokens;
    Condition condition;
    bool isDate = false;
    bool hasAmPm = false;
    bool hasAt = false;
    bool empty = true; // nothing at all was written in the section
};

// Appends literal text, joined to a literal just before it.
void AddLiteral(std::vector<Token>& tokens, const QString& text);

// The sections of a format code (at most four), parsed once: a workbook uses few formats many times.
const std::vector<Section>& ParsedSections(const QString& code);

} // namespace excel::formatcode
