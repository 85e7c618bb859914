// The minimal package behind Presentations.Add: a presentation part with one slide master, two
// layouts (title and text, blank) and a theme, no slides. Other programs open it as an empty deck.
#include "platform/pptx/Model.h"

namespace pptx {

namespace {

// XML declaration that X puts in front of every part of the package; it ends in CR LF.
const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// Declares the drawing (a), relationships (r) and presentation (p) prefixes. It is spliced through
// %1 into the root element of the presentation, master and layout parts. The theme part declares
// its own a prefix instead.
const char* kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Turns the markup of one part into the bytes that Package::Zip stores: the declaration followed
// by the body encoded as UTF-8.
QByteArray X(const QString& body) { return QByteArray(kDecl) + body.toUtf8(); }

// Builds a slide layout part. The type goes into the type attribute, the name into cSld, and the
// shapes go after the group shape properties in the shape tree. An empty shapes string gives a
// tree with only the root group, which is how the blank layout is made. masterClrMapping keeps the
// master's colour map unchanged.
QString Layout(const QString& type, const QString& name, const QString& shapes)
{
    // The root group shape takes id 1, so placeholders passed in must use other ids; here they use
    // 2 and 3.
    return QStringLiteral("<p:sldLayout %1 type=\"%2\" preserve=\"1\"><p:cSld name=\"%3\"><p:spTree>"
                          "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                          "<p:grpSpPr/>%4</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"
                          "</p:sldLayout>")
        .arg(QString::fromLatin1(kNs), type, name, shapes);
}

// Builds one placeholder shape with an id, a name, an offset and an extent in EMU. An empty type
// writes a bare <p:ph/>; "title" writes <p:ph type="title"/>. For example, x 457200 plus cx
// 8229600 gives 8686800, which stays inside the 9144000 slide width.
QString Placeholder(int id, const QString& name, const QString& type, int x, int y, int cx, int cy)
{
    // The arg chain fills the lowest free marker each time. .arg(id) fills %1, the two-string arg
    // fills %2 and %3 together, and the four ints fill %4 to %7 in order. The text body holds one
    // empty paragraph.
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/>"
                          "</p:cNvSpPr><p:nvPr><p:ph%3/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"%4\" y=\"%5\"/>"
                          "<a:ext cx=\"%6\" cy=\"%7\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>"
                          "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p></p:txBody></p:sp>")
        .arg(id)
        .arg(name, type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type))
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy);
}

// Builds the theme part: a colour scheme from the twelve name and value pairs, Arial as the latin
// major and minor font, and a format scheme.
QString Theme()
{
    QString colors;
    // names[i] pairs with values[i]. Both arrays must keep exactly twelve entries, because the
    // loop below counts to 12.
    const char* names[] = {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4",
                           "accent5", "accent6", "hlink", "folHlink"};
    const char* values[] = {"000000", "FFFFFF", "1F497D", "EEECE1", "4F81BD", "C0504D",
                            "9BBB59", "8064A2", "4BACC6", "F79646", "0000FF", "800080"};
    // Each pass writes one scheme slot, for example <a:dk1><a:srgbClr val="..."/></a:dk1>.
    for (int i = 0; i < 12; ++i)
        colors += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QString::fromLatin1(names[i]),
                                                                            QString::fromLatin1(values[i]));
    // Style entries use the phClr scheme colour, so they take their colour from whatever refers to
    // them.
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    const QString line = QStringLiteral("<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>");
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    // %2, %3 and %4 are each repeated three times, so the fill, line, effect and background fill
    // lists each get three entries. The master's background refers to bgRef idx 1001, which
    // resolves into the background fill list, so that list must not be empty.
    return QStringLiteral(
               "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
               "<a:themeElements><a:clrScheme name=\"Office\">%1</a:clrScheme>"
               "<a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
               "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/>"
               "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
               "<a:fmtScheme name=\"Office\"><a:fillStyleLst>%2%2%2</a:fillStyleLst><a:lnStyleLst>%3%3%3</a:lnStyleLst>"
               "<a:effectStyleLst>%4%4%4</a:effectStyleLst><a:bgFillStyleLst>%2%2%2</a:bgFillStyleLst></a:fmtScheme>"
               "</a:themeElements></a:theme>")
        .arg(colors, fill, line, effect);
}

} // namespace

// Assembles the empty deck. It writes the content types, the root relationships, and the
// presentation, master, layout and theme parts, each with a relationship part linking it to the
// others. The zipped bytes come back from Package::Zip.
QByteArray BlankPackage()
{
    // Only the rels and xml extensions have defaults. Every part listed here needs its own
    // Override with its content type, and any part added to the package needs a matching entry.
    const QString ct = QStringLiteral(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout2.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
        "</Types>");
    // The package root has one relationship, rId1, to the presentation part.
    const QString rootRels = QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>");
    // r:id rId1 must name the master in presRels. The slide size 9144000 by 6858000 EMU is 10 by
    // 7.5 inches at 914400 EMU per inch, which matches screen4x3. The notes size swaps the two.
    // There is no slide id list, so the deck opens with no slides.
    const QString pres = QStringLiteral(
        "<p:presentation %1 saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
        "</p:sldMasterIdLst><p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/>"
        "<p:notesSz cx=\"6858000\" cy=\"9144000\"/><p:defaultTextStyle/></p:presentation>")
        .arg(QString::fromLatin1(kNs));
    // rId1 and rId2 here are what the presentation part refers to; rId1 must stay the master.
    const QString presRels = QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "slideMaster\" Target=\"slideMasters/slideMaster1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "theme\" Target=\"theme/theme1.xml\"/></Relationships>");
    // The master carries the title and body placeholders and maps bg1/tx1/bg2/tx2 onto the theme's
    // lt and dk slots. The layout ids continue from the master id (2147483648, then 2147483649 and
    // 2147483650) so that none repeat. Their r:ids must agree with masterRels.
    const QString master = QStringLiteral(
        "<p:sldMaster %1><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg><p:spTree>"
        "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>%2%3"
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
        "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
        "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
        "<p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/></p:sldLayoutIdLst><p:txStyles><p:titleStyle/>"
        "<p:bodyStyle/><p:otherStyle/></p:txStyles></p:sldMaster>")
        .arg(QString::fromLatin1(kNs), Placeholder(2, QStringLiteral("Title Placeholder 1"), QStringLiteral("title"),
                                                   457200, 274638, 8229600, 1143000),
             Placeholder(3, QStringLiteral("Text Placeholder 2"), QStringLiteral("body"), 457200, 1600200, 8229600,
                         4525963));
    // Targets are relative to ppt/slideMasters/, hence the ../ prefix. rId1 and rId2 must stay in
    // the order of sldLayoutIdLst.
    const QString masterRels = QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "slideLayout\" Target=\"../slideLayouts/slideLayout2.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
    // Each layout only points back to the master, so the same relationship bytes are stored under
    // both layout names.
    const QString layoutRels = QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>");
    // The title and text layout repeats the master's placeholder geometry. Its content placeholder
    // has an empty type, so it is written as a bare ph.
    const QString textLayout =
        Layout(QStringLiteral("obj"), QStringLiteral("Title and Text"),
               Placeholder(2, QStringLiteral("Title 1"), QStringLiteral("title"), 457200, 274638, 8229600, 1143000) +
                   Placeholder(3, QStringLiteral("Content Placeholder 2"), QString(), 457200, 1600200, 8229600, 4525963));
    // The blank layout has no shapes besides the root group.
    const QString blankLayout = Layout(QStringLiteral("blank"), QStringLiteral("Blank"), QString());
    // Each path must match a PartName Override above, less its leading slash, and each
    // relationship Target must resolve to one of these paths.
    return Package::Zip({
        {QStringLiteral("[Content_Types].xml"), X(ct)},
        {QStringLiteral("_rels/.rels"), X(rootRels)},
        {QStringLiteral("ppt/presentation.xml"), X(pres)},
        {QStringLiteral("ppt/_rels/presentation.xml.rels"), X(presRels)},
        {QStringLiteral("ppt/slideMasters/slideMaster1.xml"), X(master)},
        {QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"), X(masterRels)},
        {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), X(textLayout)},
        {QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"), X(layoutRels)},
        {QStringLiteral("ppt/slideLayouts/slideLayout2.xml"), X(blankLayout)},
        {QStringLiteral("ppt/slideLayouts/_rels/slideLayout2.xml.rels"), X(layoutRels)},
        {QStringLiteral("ppt/theme/theme1.xml"), X(Theme())},
    });
}

} // namespace pptx
