// Text bodies of drawn slides: paragraph and run properties inherited through the placeholder's
// layout and master, the master's text styles and the presentation's defaults; bullets and automatic
// numbering; indents, alignment, line spacing and space around paragraphs; shrinking text.
#include "platform/window/DrawingContext.h"

#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <cstring>

namespace hostwindow::drawing {

using pptx::AttrStr;
using pptx::Child;
using pptx::Children;
using pptx::Is;
using pptx::Str;

namespace {

// Only "1" and "true" count as set; any other value, "on" included, reads as false.
bool Flag(pugi::xml_attribute a) { return !std::strcmp(a.value(), "1") || !std::strcmp(a.value(), "true"); }

// One run's resolved look, built up by ApplyRun over successive sources; size is in points before
// any autofit scale.
struct RunStyle {
    double size = 18; // points
    bool bold = false, italic = false, underline = false, strike = false;
    double baseline = 0; // percent of the size, up
    double spacing = 0;  // points between characters
    QString caps;        // "all", "small" or ""
    QString family;      // as written ("+mn-lt" for the theme's minor font)
    Fill fill;           // unset: the colour below
    QColor colour = Qt::black;
    QColor highlight;
};

// What a:rPr (or a:defRPr, a:endParaRPr) states, over a style.
void ApplyRun(const Context& ctx, pugi::xml_node rPr, RunStyle& s)
{
    if (!rPr)
        return;
    // sz is in hundredths of a point: 2400 gives 24.
    if (pugi::xml_attribute a = rPr.attribute("sz"))
        s.size = a.as_double() / 100.0;
    if (pugi::xml_attribute a = rPr.attribute("b"))
        s.bold = Flag(a);
    if (pugi::xml_attribute a = rPr.attribute("i"))
        s.italic = Flag(a);
    if (pugi::xml_attribute a = rPr.attribute("u"))
        s.underline = std::strcmp(a.value(), "none") != 0;
    if (pugi::xml_attribute a = rPr.attribute("strike"))
        s.strike = std::strcmp(a.value(), "noStrike") != 0;
    // baseline is in thousandths of a percent: 30000 gives 30, a raised run; a negative value
    // lowers it.
    if (pugi::xml_attribute a = rPr.attribute("baseline"))
        s.baseline = a.as_double() / 1000.0;
    // spc is in hundredths of a point between characters.
    if (pugi::xml_attribute a = rPr.attribute("spc"))
        s.spacing = a.as_double() / 100.0;
    // cap none clears an inherited small or all caps.
    if (pugi::xml_attribute a = rPr.attribute("cap"))
        s.caps = Str(a.value()) == QLatin1String("none") ? QString() : Str(a.value());
    const Fill f = FillIn(rPr);
    // A solid fill becomes a plain colour and clears any earlier fill; other paints are kept as
    // the fill with a colour as fallback, noFill as transparent; unset and group fills change
    // nothing.
    if (f.kind == Fill::Solid) {
        s.fill = Fill();
        s.colour = FillColour(ctx, f);
    } else if (f.kind != Fill::Unset && f.kind != Fill::Group) {
        s.fill = f;
        s.colour = f.kind == Fill::None ? QColor(Qt::transparent) : FillColour(ctx, f);
    }
    if (pugi::xml_node h = Child(rPr, "highlight"))
        s.highlight = ColourIn(h, ctx);
    // Only a non-empty Latin typeface replaces the family.
    if (pugi::xml_node latin = Child(rPr, "latin"); latin && !AttrStr(latin, "typeface").isEmpty())
        s.family = AttrStr(latin, "typeface");
}

// Unset means no source stated a bullet; like None, it draws none.
enum class BulletKind { Unset, None, Char, Number };

// One paragraph's resolved properties: margins in EMU, line spacing as a fraction of single (1 is
// single) or in points, and the default run its text starts from.
struct ParaStyle {
    double marL = 0, indent = 0; // EMU
    QString align;
    double lineSpacingPct = 1, lineSpacingPts = 0; // one of them
    double spaceBeforePts = 0, spaceBeforePct = 0, spaceAfterPts = 0, spaceAfterPct = 0;
    BulletKind bullet = BulletKind::Unset;
    QString bulletChar, numberScheme;
    int startAt = 1;
    QString bulletFont;      // "" follows the text
    double bulletSizePct = 1, bulletSizePts = 0;
    QColor bulletColour;     // invalid follows the text
    double defaultTab = 914400;
    RunStyle run;
};

// What an a:pPr (or a list style's level) states, over a style.
void ApplyPara(const Context& ctx, pugi::xml_node pPr, ParaStyle& s)
{
    if (!pPr)
        return;
    if (pugi::xml_attribute a = pPr.attribute("marL"))
        s.marL = a.as_double();
    if (pugi::xml_attribute a = pPr.attribute("indent"))
        s.indent = a.as_double();
    if (pugi::xml_attribute a = pPr.attribute("algn"))
        s.align = Str(a.value());
    if (pugi::xml_attribute a = pPr.attribute("defTabSz"))
        s.defaultTab = a.as_double();
    // Reads spcPct or spcPts into one of the pair and zeroes the other: spcPct 150000 gives 1.5
    // lines, spcPts 1200 gives 12 points. It returns true whenever the element exists.
    auto spacing = [](pugi::xml_node n, double& pct, double& pts) {
        if (!n)
            return false;
        if (pugi::xml_node p = Child(n, "spcPct")) {
            pct = p.attribute("val").as_double() / 100000.0;
            pts = 0;
        } else if (pugi::xml_node p = Child(n, "spcPts")) {
            pts = p.attribute("val").as_double() / 100.0;
            pct = 0;
        }
        return true;
    };
    double pct = 0, pts = 0;
    // Line spacing goes through locals so that both fields change only when lnSpc is present.
    if (spacing(Child(pPr, "lnSpc"), pct, pts)) {
        s.lineSpacingPct = pct;
        s.lineSpacingPts = pts;
    }
    spacing(Child(pPr, "spcBef"), s.spaceBeforePct, s.spaceBeforePts);
    spacing(Child(pPr, "spcAft"), s.spaceAfterPct, s.spaceAfterPts);
    // Children are read in order, so a later bullet element overrides an earlier one within the
    // same pPr.
    for (pugi::xml_node c = pPr.first_child(); c; c = c.next_sibling()) {
        const char* n = pptx::LocalName(c.name());
        if (!std::strcmp(n, "buNone")) {
            s.bullet = BulletKind::None;
        } else if (!std::strcmp(n, "buChar")) {
            s.bullet = BulletKind::Char;
            s.bulletChar = AttrStr(c, "char");
        } else if (!std::strcmp(n, "buAutoNum")) {
            s.bullet = BulletKind::Number;
            s.numberScheme = AttrStr(c, "type");
            // A startAt below 1 is raised to 1; without it numbering starts at 1.
            s.startAt = c.attribute("startAt") ? std::max(1, c.attribute("startAt").as_int()) : 1;
        } else if (!std::strcmp(n, "buBlip")) {
            // A picture bullet is drawn as a character bullet with a square glyph.
            s.bullet = BulletKind::Char;
            s.bulletChar = QString(QChar(0x25A0));
        } else if (!std::strcmp(n, "buFont")) {
            s.bulletFont = AttrStr(c, "typeface");
        } else if (!std::strcmp(n, "buFontTx")) {
            s.bulletFont.clear();
        } else if (!std::strcmp(n, "buSzPct")) {
            s.bulletSizePct = c.attribute("val").as_double() / 100000.0;
            s.bulletSizePts = 0;
        } else if (!std::strcmp(n, "buSzPts")) {
            // buSzPts leaves the percentage, but a positive point size is used before it when the
            // bullet is sized.
            s.bulletSizePts = c.attribute("val").as_double() / 100.0;
        } else if (!std::strcmp(n, "buSzTx")) {
            s.bulletSizePct = 1;
            s.bulletSizePts = 0;
        } else if (!std::strcmp(n, "buClr")) {
            s.bulletColour = ColourIn(c, ctx);
        } else if (!std::strcmp(n, "buClrTx")) {
            // An invalid colour means the bullet follows the first run's colour.
            s.bulletColour = QColor();
        } else if (!std::strcmp(n, "defRPr")) {
            // defRPr sets the paragraph's default run, over what earlier sources gave.
            ApplyRun(ctx, c, s.run);
        }
    }
}

// The level's properties of a list style (a:lstStyle, p:titleStyle ...): its default, then the level.
void ApplyList(const Context& ctx, pugi::xml_node list, int level, ParaStyle& s)
{
    if (!list)
        return;
    // The list's default first, then the level's own, so the level wins.
    ApplyPara(ctx, Child(list, "defPPr"), s);
    // Level 0 reads lvl1pPr, level 8 lvl9pPr.
    const std::string name = "lvl" + std::to_string(level + 1) + "pPr";
    ApplyPara(ctx, Child(list, name.c_str()), s);
}

// ------------------------------------------------------------------ numbering

QString Roman(int n, bool upper)
{
    // Greedy over subtractive pairs: 1994 gives m, cm, xc, iv, so mcmxciv; adding stops once the
    // label reaches 40 characters.
    static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                                                        {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"},
                                                        {1, "i"}};
    QString out;
    for (const auto& [value, text] : parts)
        while (n >= value && out.size() < 40) {
            out += QLatin1String(text);
            n -= value;
        }
    return upper ? out.toUpper() : out;
}

// Letters as presentation programs count with them: a .. z, then aa .. zz, aaa ...
QString Letters(int n, bool upper)
{
    // n = 28 gives index 1 and times 2, so bb; the letter repeats at most 20 times.
    const int index = (n - 1) % 26, times = (n - 1) / 26 + 1;
    return QString(std::min(times, 20), QChar((upper ? u'A' : u'a') + index));
}

// Each decimal digit is shifted from the ASCII zero to the given zero, so a script's ten
// consecutive digits replace 0 to 9.
QString DigitsFrom(int n, char16_t zero)
{
    QString out;
    for (QChar c : QString::number(n))
        out += QChar(char16_t(zero + (c.unicode() - u'0')));
    return out;
}

// Chinese and Japanese numerals up to 99.
QString CjkNumber(int n)
{
    // 10 gives 十, 25 gives 二十五; from 100 on, plain digits.
    static const char16_t digits[] = {u'〇', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};
    if (n < 10)
        return QString(QChar(digits[n]));
    if (n < 100) {
        QString out;
        if (n / 10 > 1)
            out += QChar(digits[n / 10]);
        out += QChar(u'十');
        if (n % 10)
            out += QChar(digits[n % 10]);
        return out;
    }
    return QString::number(n);
}

QString FromAlphabet(int n, const char16_t* letters, int count)
{
    // Like Letters, over any alphabet: with 22 letters, n = 23 gives the first letter twice.
    const int index = (n - 1) % count, times = (n - 1) / count + 1;
    return QString(std::min(times, 20), QChar(letters[index]));
}

} // namespace

// The scheme's start picks the numeral, its end the punctuation: romanUcParenR with 4 gives IV),
// alphaLcPeriod with 28 gives bb., an unknown scheme plain digits.
QString AutoNumberLabel(const QString& scheme, int n)
{
    static const char16_t thai[] = {u'ก', u'ข', u'ฃ', u'ค', u'ฅ', u'ฆ', u'ง', u'จ', u'ฉ', u'ช', u'ซ', u'ฌ', u'ญ', u'ฎ', u'ฏ', u'ฐ',
                                    u'ฑ', u'ฒ', u'ณ', u'ด', u'ต', u'ถ', u'ท', u'ธ', u'น', u'บ', u'ป', u'ผ', u'ฝ', u'พ', u'ฟ', u'ภ',
                                    u'ม', u'ย', u'ร', u'ล', u'ว', u'ศ', u'ษ', u'ส', u'ห', u'ฬ', u'อ', u'ฮ'};
    static const char16_t hindi[] = {u'क', u'ख', u'ग', u'घ', u'ङ', u'च', u'छ', u'ज', u'झ', u'ञ', u'ट', u'ठ', u'ड', u'ढ', u'ण', u'त',
                                     u'थ', u'द', u'ध', u'न', u'प', u'फ', u'ब', u'भ', u'म', u'य', u'र', u'ल', u'व', u'श', u'ष', u'स', u'ह'};
    static const char16_t hindiVowels[] = {u'अ', u'आ', u'इ', u'ई', u'उ', u'ऊ', u'ऋ', u'ए', u'ऐ', u'ओ', u'औ'};
    static const char16_t hebrew[] = {u'א', u'ב', u'ג', u'ד', u'ה', u'ו', u'ז', u'ח', u'ט', u'י', u'כ',
                                      u'ל', u'מ', u'נ', u'ס', u'ע', u'פ', u'צ', u'ק', u'ר', u'ש', u'ת'};
    static const char16_t arabic[] = {u'أ', u'ب', u'ت', u'ث', u'ج', u'ح', u'خ', u'د', u'ذ', u'ر', u'ز', u'س', u'ش', u'ص',
                                      u'ض', u'ط', u'ظ', u'ع', u'غ', u'ف', u'ق', u'ك', u'ل', u'م', u'ن', u'ه', u'و', u'ي'};
    QString body;
    const QString s = scheme;
    // Prefix tests run in order, so hindiAlpha1 is checked before hindiAlpha, which it also starts
    // with; circled numbers outside their range fall back to plain digits.
    if (s.startsWith(QLatin1String("alphaLc")))
        body = Letters(n, false);
    else if (s.startsWith(QLatin1String("alphaUc")))
        body = Letters(n, true);
    else if (s.startsWith(QLatin1String("romanLc")))
        body = Roman(n, false);
    else if (s.startsWith(QLatin1String("romanUc")))
        body = Roman(n, true);
    else if (s.startsWith(QLatin1String("arabicDb")))
        body = DigitsFrom(n, u'０');
    else if (s == QLatin1String("circleNumDbPlain") || s == QLatin1String("circleNumWdWhitePlain"))
        body = n >= 1 && n <= 20 ? QString(QChar(char16_t(0x2460 + n - 1))) : QString::number(n);
    else if (s == QLatin1String("circleNumWdBlackPlain"))
        body = n >= 1 && n <= 10 ? QString(QChar(char16_t(0x2776 + n - 1)))
               : n <= 20         ? QString(QChar(char16_t(0x24EB + n - 11)))
                                 : QString::number(n);
    else if (s.startsWith(QLatin1String("ea1")))
        body = CjkNumber(n);
    else if (s.startsWith(QLatin1String("thaiAlpha")))
        body = FromAlphabet(n, thai, int(std::size(thai)));
    else if (s.startsWith(QLatin1String("thaiNum")))
        body = DigitsFrom(n, u'๐');
    else if (s.startsWith(QLatin1String("hindiAlpha1")))
        body = FromAlphabet(n, hindiVowels, int(std::size(hindiVowels)));
    else if (s.startsWith(QLatin1String("hindiAlpha")))
        body = FromAlphabet(n, hindi, int(std::size(hindi)));
    else if (s.startsWith(QLatin1String("hindiNum")))
        body = DigitsFrom(n, u'०');
    else if (s.startsWith(QLatin1String("hebrew2")))
        body = FromAlphabet(n, hebrew, int(std::size(hebrew)));
    else if (s.startsWith(QLatin1String("arabic2")))
        body = FromAlphabet(n, arabic, int(std::size(arabic)));
    else
        body = QString::number(n);

    // DbPeriod is tested before Period, which it also ends with.
    if (s.endsWith(QLatin1String("ParenBoth")))
        return u'(' + body + u')';
    if (s.endsWith(QLatin1String("ParenR")))
        return body + u')';
    if (s.endsWith(QLatin1String("DbPeriod")))
        return body + QChar(u'．');
    if (s.endsWith(QLatin1String("Period")))
        return body + u'.';
    if (s.endsWith(QLatin1String("Minus")))
        return s.startsWith(QLatin1String("arabic2")) || s.startsWith(QLatin1String("hebrew2")) ? body + u'-' : body + u'-';
    if (s.endsWith(QLatin1String("Comma")))
        return body + QChar(u'、');
    return body;
}

namespace {

// Symbol fonts this system rarely has: their letters drawn as the pictures they stand for.
QString BulletGlyph(const QString& text, const QString& font)
{
    // An empty bullet character falls back to the same default glyph as an unmapped symbol letter.
    if (text.isEmpty())
        return QString(QChar(0x2022));
    const QString f = font.toLower();
    // Other fonts keep their character as written; only fonts starting with wingdings and the one
    // named symbol are remapped, by their first character.
    if (!f.startsWith(QLatin1String("wingdings")) && f != QLatin1String("symbol"))
        return text;
    static const QHash<QChar, QChar> wingdings = {
        {u'l', QChar(0x25CF)}, {u'n', QChar(0x25A0)}, {u'q', QChar(0x2751)}, {u'u', QChar(0x25C6)}, {u'v', QChar(0x2756)},
        {u'§', QChar(0x25AA)}, {u'Ø', QChar(0x27A2)}, {u'ü', QChar(0x2714)}, {u'ð', QChar(0x21E8)}, {u'Ÿ', QChar(0x2022)},
        {u'o', QChar(0x25A1)}, {u'p', QChar(0x25A1)}, {u'w', QChar(0x2B25)}, {u'è', QChar(0x2794)}, {u'à', QChar(0x2192)}};
    static const QHash<QChar, QChar> symbol = {{QChar(0xB7), QChar(0x2022)}, {u'-', QChar(0x2212)}};
    const QHash<QChar, QChar>& map = f == QLatin1String("symbol") ? symbol : wingdings;
    return QString(map.value(text[0], QChar(0x2022)));
}

// ------------------------------------------------------------------ sources of inherited properties

struct Sources {
    pugi::xml_node presentationDefaults; // p:defaultTextStyle
    pugi::xml_node masterStyle;          // p:titleStyle, p:bodyStyle or p:otherStyle
    pugi::xml_node masterList, layoutList, ownList; // a:lstStyle of the master's, the layout's and the shape's body
    pugi::xml_node fontRef;
    std::vector<pugi::xml_node> bodyProps; // a:bodyPr, the shape's first
};

Sources SourcesOf(const Context& ctx, pugi::xml_node shape, pugi::xml_node body)
{
    Sources s;
    s.presentationDefaults = Child(ctx.pres->PresentationNode(), "defaultTextStyle");
    const Inherited inh = InheritedOf(ctx, shape);
    // A shape that is not a placeholder gets no master text style.
    if (inh.placeholder && !ctx.masterPart.isEmpty() && ctx.pres->Pkg().Has(ctx.masterPart)) {
        pugi::xml_node styles = Child(pptx::Root(ctx.pres->Pkg().Xml(ctx.masterPart)), "txStyles");
        // The master's text style follows the placeholder type: title and ctrTitle use titleStyle;
        // dt, ftr, sldNum and hdr use otherStyle; any other type bodyStyle.
        const char* which = (inh.type == QLatin1String("title") || inh.type == QLatin1String("ctrTitle")) ? "titleStyle"
                            : (inh.type == QLatin1String("dt") || inh.type == QLatin1String("ftr") || inh.type == QLatin1String("sldNum") ||
                               inh.type == QLatin1String("hdr"))
                                ? "otherStyle"
                                : "bodyStyle";
        s.masterStyle = Child(styles, which);
    }
    s.ownList = Child(body, "lstStyle");
    s.layoutList = Child(Child(inh.layout, "txBody"), "lstStyle");
    s.masterList = Child(Child(inh.master, "txBody"), "lstStyle");
    s.fontRef = Child(Child(shape, "style"), "fontRef");
    // The shape's bodyPr first, then the layout's and the master's placeholder's, the order
    // BodyAttr searches.
    s.bodyProps.push_back(Child(body, "bodyPr"));
    s.bodyProps.push_back(Child(Child(inh.layout, "txBody"), "bodyPr"));
    s.bodyProps.push_back(Child(Child(inh.master, "txBody"), "bodyPr"));
    return s;
}

// An attribute of the body properties, the shape's own before its placeholders'.
pugi::xml_attribute BodyAttr(const Sources& s, const char* name)
{
    // The first bodyPr that has the attribute wins, even with an empty value.
    for (pugi::xml_node b : s.bodyProps)
        if (pugi::xml_attribute a = b.attribute(name))
            return a;
    return {};
}

// Sources from least to most particular, each over the last: presentation defaults, master text
// style, the master's and the layout's placeholder lists, the shape style's fontRef, the table
// style's text defaults, the shape's own list and the paragraph's pPr.
ParaStyle ParaStyleOf(const Context& ctx, const Sources& s, const TextDefaults& defaults, int level, pugi::xml_node pPr)
{
    ParaStyle style;
    // The caller's size and colour are the base any source may override.
    style.run.size = defaults.size;
    style.run.colour = defaults.colour;
    ApplyList(ctx, s.presentationDefaults, level, style);
    ApplyList(ctx, s.masterStyle, level, style);
    ApplyList(ctx, s.masterList, level, style);
    ApplyList(ctx, s.layoutList, level, style);
    // A fontRef colour clears any inherited non-solid fill so the colour shows; its idx picks the
    // theme's major or minor font.
    if (s.fontRef) {
        bool found = false;
        const QColor c = ColourIn(s.fontRef, ctx, &found);
        if (found) {
            style.run.colour = c;
            style.run.fill = Fill();
        }
        const QString idx = AttrStr(s.fontRef, "idx");
        if (idx == QLatin1String("major"))
            style.run.family = QStringLiteral("+mj-lt");
        else if (idx == QLatin1String("minor"))
            style.run.family = QStringLiteral("+mn-lt");
    }
    // Table style text defaults go after the placeholder lists but before the shape's own list and
    // pPr, which can still override them.
    if (defaults.styleColour.isValid())
        style.run.colour = defaults.styleColour;
    if (defaults.styleBold >= 0)
        style.run.bold = defaults.styleBold == 1;
    if (defaults.styleItalic >= 0)
        style.run.italic = defaults.styleItalic == 1;
    ApplyList(ctx, s.ownList, level, style);
    ApplyPara(ctx, pPr, style);
    return style;
}

QString FamilyOf(const Context& ctx, const QString& family)
{
    // +mj names take the theme's major font; +mn names and an empty family take the minor one.
    if (family.startsWith(QLatin1String("+mj")))
        return ctx.theme->majorFont;
    if (family.startsWith(QLatin1String("+mn")) || family.isEmpty())
        return ctx.theme->minorFont;
    return family;
}

QFont RunFont(const Context& ctx, const RunStyle& r, double scale)
{
    // A raised or lowered run is drawn at two thirds of its size: 18 points at baseline 30 gives
    // 12.
    const bool shifted = std::fabs(r.baseline) > 1e-6;
    QFont font = FontFor(ctx, r.size * scale * (shifted ? 2.0 / 3.0 : 1.0), r.bold, r.italic, r.underline, FamilyOf(ctx, r.family));
    font.setStrikeOut(r.strike);
    if (r.caps == QLatin1String("small"))
        font.setCapitalization(QFont::SmallCaps);
    else if (r.caps == QLatin1String("all"))
        font.setCapitalization(QFont::AllUppercase);
    if (r.spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, r.spacing * ctx.pxPerPoint * scale);
    return font;
}

// One laid-out paragraph, kept until every paragraph's height is known and the anchor can place
// the block.
struct LaidPara {
    std::unique_ptr<QTextLayout> layout;
    double top = 0;    // from the top of the text block
    double height = 0;
    QString bullet;
    QFont bulletFont;
    QColor bulletColour;
    double bulletX = 0; // from the area's left
    QString text;
};

} // namespace

// Returns the visible text, paragraphs joined by newlines; with paint false, or when the text is
// blank, it lays out and measures but draws nothing.
QString DrawText(Context& ctx, QPainter& painter, pugi::xml_node shape, const QRectF& frame, const QRectF& textRect,
                 const TextDefaults& defaults, double* height, bool paint)
{
    pugi::xml_node body = Child(shape, "txBody");
    if (!body)
        return QString();
    const Sources src = SourcesOf(ctx, shape, body);
    // Table cells keep their margins on the cell's properties.
    pugi::xml_node tcPr = Is(shape, "tc") ? Child(shape, "tcPr") : pugi::xml_node();
    // Insets come from the cell's marL, marT, marR and marB for table cells, from the body
    // properties otherwise, with the given EMU defaults when absent.
    auto inset = [&](const char* bodyName, const char* cellName, double def) {
        if (tcPr) {
            pugi::xml_attribute a = tcPr.attribute(cellName);
            return (a ? a.as_double() : def) / kEmuPerPoint * ctx.pxPerPoint;
        }
        pugi::xml_attribute a = BodyAttr(src, bodyName);
        return (a ? a.as_double() : def) / kEmuPerPoint * ctx.pxPerPoint;
    };
    const QRectF area = textRect.adjusted(inset("lIns", "marL", 91440), inset("tIns", "marT", 45720), -inset("rIns", "marR", 91440),
                                          -inset("bIns", "marB", 45720));
    // Only wrap none turns wrapping off; an absent attribute wraps.
    const bool wrap = Str(BodyAttr(src, "wrap").value()) != QLatin1String("none");
    double fontScale = 1, spacingReduction = 0;
    // normAutofit is read only from the shape's own bodyPr: fontScale 62500 gives 0.625, clamped
    // to 0.01..1; lnSpcReduction 20000 gives 0.2, at most 0.9.
    if (pugi::xml_node fit = Child(Child(body, "bodyPr"), "normAutofit")) {
        if (fit.attribute("fontScale"))
            fontScale = std::clamp(fit.attribute("fontScale").as_double() / 100000.0, 0.01, 1.0);
        spacingReduction = std::clamp(fit.attribute("lnSpcReduction").as_double() / 100000.0, 0.0, 0.9);
    }
    // Without wrapping lines get a width far beyond any slide, so they never break.
    const double width = wrap ? std::max(area.width(), 1.0) : 1e6;
    const double emuToPx = ctx.pxPerPoint / kEmuPerPoint;

    std::vector<LaidPara> paras;
    QStringList texts;
    double y = 0;
    // One counter and scheme per level, 0 to 8, matching the clamp on lvl below.
    std::array<int, 9> counters{};
    std::array<QString, 9> counterSchemes;
    bool first = true;
    for (pugi::xml_node p : Children(body, "p")) {
        pugi::xml_node pPr = Child(p, "pPr");
        const int level = std::clamp(pPr.attribute("lvl").as_int(), 0, 8);
        const ParaStyle ps = ParaStyleOf(ctx, src, defaults, level, pPr);

        QString text;
        QList<QTextLayout::FormatRange> formats;
        RunStyle firstRun = ps.run;
        bool haveRun = false;
        double largest = 0;
        // Only runs, fields and line breaks contribute; a break adds a line separator so it stays
        // within the paragraph.
        for (pugi::xml_node r = p.first_child(); r; r = r.next_sibling()) {
            const bool isRun = Is(r, "r") || Is(r, "fld");
            if (!isRun && !Is(r, "br"))
                continue;
            RunStyle rs = ps.run;
            pugi::xml_node rPr = Child(r, "rPr");
            ApplyRun(ctx, rPr, rs);
            // A link shows in the theme's link colour, underlined, unless the run has its own colour.
            if (Child(rPr, "hlinkClick") && !FillIn(rPr).Paints()) {
                // The fallback colour is used when the theme has no hlink.
                rs.colour = ctx.theme->colours.value(QStringLiteral("hlink"), QColor(0x05, 0x63, 0xC1));
                rs.underline = true;
            }
            // The first real run, not a break, sets the bullet's look and the font of the
            // paragraph's end.
            if (isRun && !haveRun) {
                firstRun = rs;
                haveRun = true;
            }
            // The largest run size sizes spacing given in percent of lines.
            largest = std::max(largest, rs.size);
            QString piece = isRun ? Str(Child(r, "t").text().get()) : QString(QChar::LineSeparator);
            if (rs.caps == QLatin1String("all"))
                piece = piece.toUpper();
            QTextCharFormat format;
            format.setFont(RunFont(ctx, rs, fontScale));
            if (rs.baseline != 0)
                format.setBaselineOffset(rs.baseline * 1.5);
            // Non-solid paints become a brush made for the whole frame.
            if (rs.fill.Paints() && rs.fill.kind != Fill::Solid)
                format.setForeground(BrushFor(ctx, rs.fill, frame));
            else
                format.setForeground(rs.colour);
            if (rs.highlight.isValid())
                format.setBackground(rs.highlight);
            // Each range starts at the text gathered so far and covers the piece's length.
            formats.append({static_cast<int>(text.size()), static_cast<int>(piece.size()), format});
            text += piece;
        }
        // A paragraph with runs ends in its first run's look; one without takes the paragraph's
        // run over endParaRPr.
        RunStyle end = haveRun ? firstRun : ps.run;
        if (!haveRun)
            ApplyRun(ctx, Child(p, "endParaRPr"), end);
        if (largest <= 0)
            largest = end.size;
        const QFont endFont = RunFont(ctx, end, fontScale);

        // Numbering counts the numbered paragraphs of a level since the last one above it.
        for (int l = level + 1; l < 9; ++l)
            counters[size_t(l)] = 0;
        LaidPara lp;
        // Blank paragraphs get no bullet and leave their own level's counter as it is.
        const bool empty = text.trimmed().isEmpty();
        if (!empty && ps.bullet == BulletKind::Char) {
            lp.bullet = BulletGlyph(ps.bulletChar, ps.bulletFont);
        } else if (!empty && ps.bullet == BulletKind::Number) {
            // A changed scheme restarts the count: three arabicPeriod paragraphs at level 0
            // starting at 1 read 1., 2., 3., and a level 1 paragraph between them does not reset
            // them.
            if (counterSchemes[size_t(level)] != ps.numberScheme)
                counters[size_t(level)] = 0;
            counterSchemes[size_t(level)] = ps.numberScheme;
            lp.bullet = AutoNumberLabel(ps.numberScheme, ps.startAt + counters[size_t(level)]++);
        } else if (!empty) {
            // A non-empty paragraph without a bullet restarts its level's count; a character
            // bullet does not.
            counters[size_t(level)] = 0;
        }
        double bulletWidth = 0;
        if (!lp.bullet.isEmpty()) {
            // The bullet drops shift, underline and strike from the first run; buSzPct 75000 on a
            // 24 point run gives 18 points, and a positive point size overrides.
            RunStyle b = firstRun;
            b.baseline = 0;
            b.underline = false;
            b.strike = false;
            b.size = ps.bulletSizePts > 0 ? ps.bulletSizePts : firstRun.size * ps.bulletSizePct;
            // The bullet font applies only to an unmapped character; a remapped glyph is drawn in
            // the text's family.
            if (!ps.bulletFont.isEmpty() && ps.bullet == BulletKind::Char && lp.bullet == ps.bulletChar)
                b.family = ps.bulletFont;
            lp.bulletFont = RunFont(ctx, b, fontScale);
            lp.bulletColour = ps.bulletColour.isValid() ? ps.bulletColour : firstRun.colour;
            bulletWidth = QFontMetricsF(lp.bulletFont, ctx.device).horizontalAdvance(lp.bullet);
        }

        const double marL = ps.marL * emuToPx, indent = ps.indent * emuToPx;
        // The bullet sits at marL + indent, never left of the area.
        lp.bulletX = std::max(0.0, marL + indent);
        double firstX = std::max(0.0, marL + indent);
        // A hanging indent puts the first line at marL, or just past a wider bullet: marL 40,
        // indent -20 and a bullet 10 wide give bulletX 20 and text at 40. Otherwise the text
        // follows the bullet after a quarter of its width.
        if (!lp.bullet.isEmpty())
            firstX = indent < 0 ? std::max(marL, lp.bulletX + bulletWidth) : lp.bulletX + bulletWidth + 0.25 * bulletWidth;

        // endFont is the layout's base font; the run formats override it piece by piece.
        auto layout = std::make_unique<QTextLayout>(text, endFont, ctx.device);
        QTextOption option;
        Qt::Alignment alignment = Qt::AlignLeft;
        if (ps.align == QLatin1String("ctr"))
            alignment = Qt::AlignHCenter;
        else if (ps.align == QLatin1String("r"))
            alignment = Qt::AlignRight;
        else if (ps.align == QLatin1String("just") || ps.align == QLatin1String("dist"))
            alignment = Qt::AlignJustify;
        option.setAlignment(alignment);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setTabStopDistance(std::max(1.0, ps.defaultTab * emuToPx));
        layout->setTextOption(option);
        layout->setFormats(formats);
        layout->setCacheEnabled(true);

        // Space before a paragraph (never above the first), in points or in lines of its text.
        const double lineOfText = largest * fontScale * 1.2 * ctx.pxPerPoint;
        // A point value wins when positive; otherwise a share of one line of the largest run: 20
        // percent before at 20 points is 4.8 points, in pixels.
        double before = ps.spaceBeforePts > 0 ? ps.spaceBeforePts * ctx.pxPerPoint : ps.spaceBeforePct * lineOfText;
        double after = ps.spaceAfterPts > 0 ? ps.spaceAfterPts * ctx.pxPerPoint : ps.spaceAfterPct * lineOfText;
        // Autofit's line spacing reduction shrinks the space around paragraphs too.
        before *= (1 - spacingReduction);
        after *= (1 - spacingReduction);
        if (!first)
            y += before;
        lp.top = y;
        double py = 0;
        // Percent line spacing has a floor of 0.1 after the reduction; with point spacing it is
        // unused.
        const double pct = ps.lineSpacingPts > 0 ? 0 : std::max(0.1, ps.lineSpacingPct * (1 - spacingReduction));
        layout->beginLayout();
        for (bool firstLine = true;; firstLine = false) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            // Only the first line starts after the bullet; later lines start at marL, and each
            // line is narrowed by its start.
            const double x = firstLine ? firstX : marL;
            line.setLineWidth(std::max(1.0, width - x));
            const double h = line.height();
            // Extra spacing goes above the line: a 20 pixel line at 1.5 spacing advances 30 and
            // sits 10 below py.
            const double advance = ps.lineSpacingPts > 0 ? ps.lineSpacingPts * ctx.pxPerPoint * fontScale : h * pct;
            line.setPosition(QPointF(x, py + (advance - h)));
            py += advance;
        }
        layout->endLayout();
        // An empty paragraph is one line of its end font high, spaced like any other line.
        if (text.isEmpty()) {
            const double h = QFontMetricsF(endFont, ctx.device).height();
            py = ps.lineSpacingPts > 0 ? ps.lineSpacingPts * ctx.pxPerPoint * fontScale : h * pct;
        }
        lp.height = py;
        // Space after is added after the last paragraph too, so it counts in the total.
        y += py + after;
        lp.layout = std::move(layout);
        lp.text = text;
        texts << text;
        paras.push_back(std::move(lp));
        first = false;
    }
    // Paragraphs are joined by newlines and line breaks become newlines too.
    QString shown = texts.join(u'\n');
    shown.replace(QChar::LineSeparator, u'\n');
    const double total = y;
    // The reported height adds the top and bottom insets, so a table row measured with it holds
    // the whole cell.
    if (height)
        *height = total + (area.top() - textRect.top()) + (textRect.bottom() - area.bottom());
    if (shown.trimmed().isEmpty() || !paint)
        return shown;

    // Anchor ctr centres the block and b bottoms it, both against the inset area; other values
    // keep it at the top. A block taller than the area then reaches past it.
    const QString anchor = Str(BodyAttr(src, "anchor").value());
    double top = area.top();
    if (anchor == QLatin1String("ctr"))
        top = area.top() + (area.height() - total) / 2;
    else if (anchor == QLatin1String("b"))
        top = area.bottom() - total;
    // Text that does not fit shows beyond its frame, as presentation programs show it.
    painter.save();
    for (LaidPara& para : paras) {
        QPointF origin(area.left(), top + para.top);
        if (!wrap && para.layout->lineCount()) {
            // Without wrapping, alignment works against the area's width.
            const QTextLine line = para.layout->lineAt(0);
            // Each line is narrowed to its own natural width, so the alignment comes from moving
            // the origin by the first line's extent instead.
            const double natural = line.naturalTextWidth() + line.x();
            const Qt::Alignment a = para.layout->textOption().alignment();
            for (int i = 0; i < para.layout->lineCount(); ++i)
                para.layout->lineAt(i).setLineWidth(std::max(1.0, para.layout->lineAt(i).naturalTextWidth()));
            if (a & Qt::AlignHCenter)
                origin.rx() = area.left() + (area.width() - natural) / 2;
            else if (a & Qt::AlignRight)
                origin.rx() = area.right() - natural;
        }
        para.layout->draw(&painter, origin);
        // The bullet is drawn on the first line's baseline at bulletX, in its own font and colour.
        if (!para.bullet.isEmpty() && para.layout->lineCount()) {
            const QTextLine line = para.layout->lineAt(0);
            painter.setFont(para.bulletFont);
            painter.setPen(para.bulletColour);
            painter.drawText(QPointF(origin.x() + para.bulletX, origin.y() + line.y() + line.ascent()), para.bullet);
        }
    }
    painter.restore();
    return shown;
}

} // namespace hostwindow::drawing
