/*
 * Turns an Excel number format code into sections of tokens for the formatters. SplitSections cuts
 * the code at semicolons outside quotes, brackets and escapes, and ParseSection reads each piece
 * in one pass. When any date or time token appears, ParseSection then rewrites the list so that
 * "m", slashes, points and digits take their date meanings. ParsedSections keeps at most four
 * sections and caches them per thread, keyed by the exact code text, so a format used by many
 * cells is parsed once.
 */
#include "platform/excel/NumberFormatCode.h"

#include <QHash>
#include <cstring>
#include <optional>

namespace excel::formatcode {

namespace {

// Splits a format code at the ";" that separate its sections.
std::vector<QString> SplitSections(const QString& code)
{
    // Quoted text, bracket contents and the character after \, _ or * are copied untouched, so a
    // semicolon inside them never splits: 0;"a;b" gives two sections. The last piece is always
    // pushed, so an empty code gives one empty section and "0;" gives "0" and "".
    std::vector<QString> sections;
    QString current;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            current += c;
            if (c == u'"')
                quoted = false;
        } else if (bracket) {
            current += c;
            if (c == u']')
                bracket = false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            current += c;
            if (i + 1 < code.size())
                current += code[++i];
        } else if (c == u'"') {
            quoted = true;
            current += c;
        } else if (c == u'[') {
            bracket = true;
            current += c;
        } else if (c == u';') {
            sections.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    sections.push_back(current);
    return sections;
}

bool IsDateKind(Tok k)
{
    return k == Tok::Year || k == Tok::Month || k == Tok::Day || k == Tok::Hour || k == Tok::Minute ||
           k == Tok::Second || k == Tok::Elapsed || k == Tok::AmPm;
}

// Counts the characters from i on that equal lower in either case: "yYyy" at 0 gives 4.
int RunLength(const QString& s, qsizetype i, QChar lower)
{
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == lower)
        ++n;
    return n;
}

// The token of a date or time letter (lower case); "m" is read as the month until its neighbours
// make it a minute.
std::optional<Tok> DateCode(QChar lower)
{
    switch (lower.unicode()) {
    case u'y': return Tok::Year;
    case u'm': return Tok::Month;
    case u'd': return Tok::Day;
    case u'h': return Tok::Hour;
    case u's': return Tok::Second;
    default: return std::nullopt;
    }
}

// The condition of a bracket's contents ("<=100", "> -1.5", "<>0"); no condition (op None) for
// anything else, such as a colour.
Condition ParseCondition(const QString& inner)
{
    // The two-character operators come first so "<=5" is not read as "<" with the value "=5". The
    // first operator that matches decides, and if no number follows it there is no condition, so
    // [<x] is ignored like a colour.
    static const struct {
        const char* text;
        Condition::Op op;
    } ops[] = {{"<=", Condition::LessEqual}, {">=", Condition::GreaterEqual}, {"<>", Condition::NotEqual},
               {"<", Condition::Less},       {">", Condition::Greater},       {"=", Condition::Equal}};
    for (const auto& o : ops) {
        if (!inner.startsWith(QLatin1String(o.text)))
            continue;
        bool ok = false;
        const double value = QStringView(inner).mid(qsizetype(std::strlen(o.text))).trimmed().toDouble(&ok);
        return ok ? Condition{o.op, value} : Condition{};
    }
    return {};
}

Section ParseSection(const QString& code)
{
    Section section;
    // Set from the raw text, so a section holding only a colour such as [Red] is not empty though
    // it has no tokens.
    section.empty = code.isEmpty();
    auto& t = section.tokens;
    // True only while the last token pushed is a Slash, so a space or other literal after the
    // slash turns the digits that follow into literals.
    bool afterSlash = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the code as literal text and ends the loop.
            AddLiteral(t, code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1));
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < code.size())
                AddLiteral(t, QString(code[++i]));
        } else if (c == u'_') {
            ++i; // a space as wide as the next character
            AddLiteral(t, QStringLiteral(" "));
        } else if (c == u'*') {
            ++i; // fill character: there is no column width to fill
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
            i = end < 0 ? code.size() : end;
            const QString innerLower = inner.toLower();
            if (inner.startsWith(u'$')) { // currency and locale: [$€-407], [$-409]
                const qsizetype dash = inner.indexOf(u'-');
                // The text between $ and the first dash becomes a literal, or all of it when there
                // is no dash; an empty result, as for a locale alone, adds nothing.
                AddLiteral(t, inner.mid(1, dash < 0 ? -1 : dash - 1));
            } else if (const Condition c = ParseCondition(inner); c.op != Condition::None) {
                section.condition = c;
            } else if (!innerLower.isEmpty() &&
                       (innerLower.count(u'h') == innerLower.size() || innerLower.count(u'm') == innerLower.size() ||
                        innerLower.count(u's') == innerLower.size())) {
                // One letter repeated, in any case, is an elapsed count: [hh] gives text "h" and
                // count 2; any other bracket content adds nothing.
                t.push_back({Tok::Elapsed, QString(innerLower[0]), static_cast<int>(innerLower.size())});
            }
            // colours are ignored
        } else if (code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            t.push_back({Tok::General, {}, 0});
            i += 6;
        } else if (code.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            t.push_back({Tok::AmPm, code.mid(i, 5), 0});
            section.hasAmPm = true;
            i += 4;
        } else if (code.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            t.push_back({Tok::AmPm, code.mid(i, 3), 0});
            section.hasAmPm = true;
            i += 2;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            t.push_back({Tok::Digit, QString(c), 0});
        } else if (afterSlash && c >= u'1' && c <= u'9') {
            qsizetype j = i;
            while (j < code.size() && code[j].isDigit())
                ++j;
            t.push_back({Tok::Denominator, code.mid(i, j - i), 0});
            i = j - 1;
        } else if (c == u'.') {
            t.push_back({Tok::Point, {}, 0});
        } else if (c == u',') {
            t.push_back({Tok::Comma, {}, 0});
        } else if (c == u'%') {
            t.push_back({Tok::Percent, {}, 0});
        } else if (lower == u'e' && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            // The exponent text is normalised to a capital E: "0.0e-0" gives "E-".
            t.push_back({Tok::Exponent, QStringLiteral("E") + code[i + 1], 0});
            ++i;
        } else if (c == u'/') {
            t.push_back({Tok::Slash, {}, 0});
        } else if (c == u'@') {
            t.push_back({Tok::At, {}, 0});
            section.hasAt = true;
        } else if (c == u':') {
            // Count 2 marks a time separator, as count 1 marks the date slash below; a nonzero
            // count also keeps AddLiteral and the date rewrite from joining it to plain literals.
            t.push_back({Tok::Literal, QStringLiteral(":"), 2}); // the regional time separator in dates
        } else if (const std::optional<Tok> date = DateCode(lower)) {
            // A run of one date or time letter, any case: "yyyy", "mmm", "dd", "h", "ss".
            const int n = RunLength(code, i, lower);
            t.push_back({*date, {}, n});
            i += n - 1;
        } else {
            AddLiteral(t, QString(c));
        }
        afterSlash = !t.empty() && t.back().kind == Tok::Slash;
    }

    // Any date or time token makes the whole section a date section, even a lone AM/PM or an
    // elapsed bracket; other sections are returned as read.
    for (const Token& token : t)
        if (IsDateKind(token.kind))
            section.isDate = true;
    if (!section.isDate)
        return section;

    // In a date section: "m" or "mm" right after an hour or right before seconds is minutes; "/" and
    // digits are literals; a point followed by zeros after seconds gives fractions of a second.
    std::vector<Token> dated;
    for (std::size_t i = 0; i < t.size(); ++i) {
        Token token = t[i];
        // Only m and mm can become minutes. The nearest date token before decides first, then the
        // nearest after: "h:mm" and "mm:ss" give minutes, "yy-mm-dd" keeps months. The search runs
        // over the unrewritten tokens, where an earlier minute still reads as Month.
        if (token.kind == Tok::Month && token.count <= 2) {
            bool minute = false;
            for (std::size_t j = i; j-- > 0;) {
                if (IsDateKind(t[j].kind)) {
                    minute = t[j].kind == Tok::Hour || (t[j].kind == Tok::Elapsed && t[j].text == u"h");
                    break;
                }
            }
            for (std::size_t j = i + 1; !minute && j < t.size(); ++j) {
                if (IsDateKind(t[j].kind)) {
                    minute = t[j].kind == Tok::Second || (t[j].kind == Tok::Elapsed && t[j].text == u"s");
                    break;
                }
            }
            if (minute)
                token.kind = Tok::Minute;
        }
        if (token.kind == Tok::Point) {
            // "ss.00" gives a fraction of count 2; "ss.0000" gives 3 and consumes all four zeros.
            std::size_t j = i + 1;
            while (j < t.size() && t[j].kind == Tok::Digit && t[j].text == u"0")
                ++j;
            const bool afterSeconds = !dated.empty() &&
                                      (dated.back().kind == Tok::Second ||
                                       (dated.back().kind == Tok::Elapsed && dated.back().text == u"s"));
            if (j > i + 1 && afterSeconds) {
                dated.push_back({Tok::SecondFraction, {}, static_cast<int>(std::min<std::size_t>(j - i - 1, 3))});
                i = j - 1;
                continue;
            }
            token = {Tok::Literal, QStringLiteral("."), 0};
        } else if (token.kind == Tok::Slash) {
            token = {Tok::Literal, QStringLiteral("/"), 0};
            token.count = 1; // the regional date separator
        } else if (token.kind == Tok::Digit || token.kind == Tok::Comma || token.kind == Tok::Percent ||
                   token.kind == Tok::Denominator || token.kind == Tok::Exponent) {
            // Number codes mean nothing in a date and become literal text, so "0" prints as 0 and
            // a denominator as its digits.
            const QString text = token.kind == Tok::Digit       ? token.text
                                 : token.kind == Tok::Comma     ? QStringLiteral(",")
                                 : token.kind == Tok::Percent   ? QStringLiteral("%")
                                 : token.text;
            token = {Tok::Literal, text, 0};
        }
        // Merging here mirrors AddLiteral, so rewritten codes join neighbouring plain literals:
        // "d.0" ends as Day followed by the one literal ".0".
        if (token.kind == Tok::Literal && token.count == 0 && !dated.empty() &&
            dated.back().kind == Tok::Literal && dated.back().count == 0)
            dated.back().text += token.text;
        else
            dated.push_back(token);
    }
    section.tokens = std::move(dated);
    return section;
}

} // namespace

void AddLiteral(std::vector<Token>& tokens, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!tokens.empty() && tokens.back().kind == Tok::Literal && tokens.back().count == 0)
        tokens.back().text += text;
    else
        tokens.push_back({Tok::Literal, text, 0});
}

const std::vector<Section>& ParsedSections(const QString& code)
{
    // Each thread has its own cache. At 256 entries it is emptied before the next insert, which
    // ends every reference returned earlier on this thread, so a caller should finish with the
    // result before calling again.
    thread_local QHash<QString, std::vector<Section>> cache;
    const auto found = cache.constFind(code);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= 256)
        cache.clear();
    std::vector<Section> sections;
    const std::vector<QString> codes = SplitSections(code);
    // Sections past the fourth are dropped: "0;-0;0;@;x" keeps four.
    for (std::size_t i = 0; i < codes.size() && i < 4; ++i)
        sections.push_back(ParseSection(codes[i]));
    return *cache.insert(code, std::move(sections));
}

} // namespace excel::formatcode
