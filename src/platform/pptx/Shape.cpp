/*
 * Implements the shapes of a slide over the slide's XML: ShapeImpl reads and writes name, type,
 * visibility, z-order, and position and size in points, and hands out text, link, OLE and group
 * views that hold a shared_ptr to the shape and re-enter it through Node(), which raises an error
 * once the shape is deleted or its slide is gone. Each edit ends by reporting a change to the
 * slide, either through Changed or, for text and visibility, with ChangingWithin and ChangedWithin
 * around the elements touched. Positions pass through the offset and scale of every enclosing
 * group. Picture bytes are read and checked by PictureBytes, and relationships left without a user
 * after a link change, a picture update or a deletion are removed from the slide part. ShapesImpl
 * adds text boxes, pictures and charts as XML fragments appended to the slide's shape tree.
 */
#include "platform/pptx/Chart.h"
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pptx {

namespace {

// DrawingML stores lengths in EMU: 72 pt, one inch, is 914400 EMU.
constexpr double kEmuPerPoint = 12700.0;

// Picks the first element whose local name starts with "nv" (nvSpPr, nvPicPr, nvGraphicFramePr,
// nvGrpSpPr); an empty node when none is found.
pugi::xml_node NonVisual(const pugi::xml_node& content)
{
    for (pugi::xml_node c = content.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strncmp(LocalName(c.name()), "nv", 2) == 0)
            return c;
    return {};
}

// Only the exact strings "1" and "true" count; "True", "on" or an empty value are false.
bool IsTrue(const char* v) { return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0; }

// Returns the first of these four children found, in the order listed, or an empty node.
pugi::xml_node MediaNode(const pugi::xml_node& nvPr)
{
    for (const char* m : {"videoFile", "audioFile", "quickTimeFile", "wavAudioFile"})
        if (pugi::xml_node n = Child(nvPr, m))
            return n;
    return {};
}

// Every element a change must reach: the shape itself, or each branch of mc:AlternateContent.
std::vector<pugi::xml_node> Targets(const pugi::xml_node& node)
{
    // A plain shape is its own single target; for AlternateContent each branch (Choice, Fallback)
    // gives its first element child, and a branch without one gives nothing.
    if (!Is(node, "AlternateContent"))
        return {node};
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node branch = node.first_child(); branch; branch = branch.next_sibling())
        for (pugi::xml_node c = branch.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) {
                out.push_back(c);
                break;
            }
    return out;
}

// An absolute path becomes a fully encoded file: URL; a relative one is percent-encoded but keeps
// slashes, backslashes, colons, dots, underscores, dashes and tildes, so "pics/my pic.png" becomes
// "pics/my%20pic.png".
QString TargetFromPath(const QString& path)
{
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QString::fromUtf8(QUrl::toPercentEncoding(path, "/\\:._-~"));
}

// Reverses TargetFromPath. A file: target that QUrl cannot turn into a local path falls back to
// dropping its five leading characters and decoding the rest.
QString PathFromTarget(const QString& target)
{
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString local = QUrl(target).toLocalFile();
        if (!local.isEmpty())
            return local;
        return QUrl::fromPercentEncoding(target.mid(5).toUtf8());
    }
    return QUrl::fromPercentEncoding(target.toUtf8());
}

// Extensions not listed pass through lowered: "PNG" gives "image/png", "jpeg" gives "image/jpeg",
// "tif" gives "image/tiff".
QString ImageContentType(const QString& ext)
{
    const QString e = ext.toLower();
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (e == QLatin1String("emf"))
        return QStringLiteral("image/x-emf");
    if (e == QLatin1String("wmf"))
        return QStringLiteral("image/x-wmf");
    if (e == QLatin1String("svg"))
        return QStringLiteral("image/svg+xml");
    if (e == QLatin1String("tif"))
        return QStringLiteral("image/tiff");
    return QStringLiteral("image/") + e;
}

// The largest file the host copies into a package as a picture.
constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

// The bytes of a picture file to be kept in the package, and the extension its format has. Only an
// image the host can decode, under the size limit, is taken: a link that names any other file (a
// key, a document) must never carry its bytes into the deck. Refused like a missing file.
QByteArray PictureBytes(const QFileInfo& info, const QString& who, QString* ext)
{
    // Checked on the size the file info reports before anything is read; the size is checked again
    // after reading, since the file can grow in between.
    if (info.size() > kMaxPictureBytes)
        HostError(who, QStringLiteral("\"%1\" is too large to be a picture.").arg(info.filePath()), vb::err::FileNotFound);
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        HostError(who, QStringLiteral("Cannot read \"%1\".").arg(info.filePath()), vb::err::PermissionDenied);
    // Read to its end but never past the limit, in a buffer of the file's own size: asking for the
    // limit at once sets that much memory aside for every picture loaded.
    QByteArray bytes = file.read(std::min(file.size(), kMaxPictureBytes) + 1);
    // Only a file that grew since its size was taken enters the loop, which reads in 1 MiB steps
    // and never asks for more than the limit plus one byte in total.
    while (bytes.size() <= kMaxPictureBytes && !file.atEnd()) {
        const QByteArray more = file.read(std::min<qint64>(1 << 20, kMaxPictureBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more; // the file grew while it was read
    }
    if (bytes.size() > kMaxPictureBytes)
        HostError(who, QStringLiteral("\"%1\" is too large to be a picture.").arg(info.filePath()), vb::err::FileNotFound);
    // The format is detected from the bytes, not the file name, so a JPEG named ".png" is stored
    // as "jpeg" with content type image/jpeg.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QImage image;
    // Both a recognised format and a full decode are needed: a file whose header matches but whose
    // data does not decode is refused.
    if (format.isEmpty() || !reader.read(&image) || image.isNull())
        HostError(who, QStringLiteral("\"%1\" is not a picture.").arg(info.filePath()), vb::err::FileNotFound);
    *ext = QString::fromLatin1(format).toLower();
    return bytes;
}

// How many attributes of a part's elements name the relationship `rid`.
int RelUses(const pugi::xml_document& doc, const QString& rid)
{
    // Counts every prefixed attribute (any name holding ':') whose value equals rid, walking the
    // tree with an explicit stack rather than recursion; two such attributes on one element count
    // twice.
    const std::string wanted = rid.toStdString();
    int users = 0;
    std::vector<pugi::xml_node> stack{Root(doc)};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (std::strchr(a.name(), ':') && wanted == a.value())
                ++users;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                stack.push_back(c);
    }
    return users;
}

// Appends an XML fragment (with the usual prefixes) to the shape tree, before its extLst.
pugi::xml_node AppendFragment(pugi::xml_node tree, const QString& xml)
{
    // The wrapper declares the four prefixes so the fragment parses on its own; parse_ws_pcdata
    // keeps whitespace-only text, so a run whose text is " " survives.
    pugi::xml_document frag;
    const QString wrapped = QStringLiteral(
                                "<w xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                                "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">%1</w>")
                                .arg(xml);
    frag.load_string(Utf8(wrapped).c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node src = frag.first_child().first_child();
    // The prefixes the fragment uses must be declared in the slide.
    pugi::xml_node root = tree.root().first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    // Only a, r and p are added to the slide root; a fragment using c: carries its own
    // declaration, as the chart fragment does on c:chart.
    for (const char* ns : {"xmlns:a", "xmlns:r", "xmlns:p"})
        if (root && !root.attribute(ns))
            root.append_attribute(ns) = frag.first_child().attribute(ns).value();
    pugi::xml_node ext = Child(tree, "extLst");
    // Placed before extLst so the extensions stay the last child of the tree.
    return ext ? tree.insert_copy_before(src, ext) : tree.append_copy(src);
}

// Rounds to the nearest EMU: 1.5 pt gives 19050.
long long Emu(double points) { return std::llround(points * kEmuPerPoint); }

// Relationship ids named by a node and its descendants (below, beside the deletion of shapes).
void CollectRelIds(const pugi::xml_node& node, std::vector<std::string>& ids);

// The prefix is "a" for the xfrm inside spPr and "p" for a graphic frame's own xfrm; XfrmXml("a",
// 72, 36, 144, 72) gives off 914400,457200 and ext 1828800,914400.
QString XfrmXml(const char* prefix, double left, double top, double width, double height)
{
    return QStringLiteral("<%1:xfrm><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></%1:xfrm>")
        .arg(QString::fromLatin1(prefix))
        .arg(Emu(left))
        .arg(Emu(top))
        .arg(Emu(width))
        .arg(Emu(height));
}

// The text of a text body: its paragraphs joined with paragraph signs (CR), each the texts of its runs
// and fields with line breaks as U+000B.
QString BodyText(const pugi::xml_node& body)
{
    QString out;
    bool first = true;
    for (pugi::xml_node p = body.first_child(); p; p = p.next_sibling()) {
        if (!Is(p, "p"))
            continue;
        // Every paragraph but the first is preceded by a CR.
        if (!std::exchange(first, false))
            out += QLatin1Char('\r');
        for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
            if (Is(c, "r") || Is(c, "fld"))
                out += QString::fromUtf8(Child(c, "t").text().get());
            else if (Is(c, "br"))
                out += QChar(0x0B);
        }
    }
    return out;
}

// A text as it reads back once set: line breaks (U+000B) kept, CR LF and LF made paragraph signs,
// characters XML cannot hold dropped.
QString ReadBack(const QString& text)
{
    // Text with no control character, surrogate, U+FFFE or U+FFFF is returned as it is; text
    // holding a surrogate pair, such as an emoji, takes the slower path.
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE) {
            plain = false;
            break;
        }
    if (plain)
        return text;
    // The line breaks are split out before XmlSafe and joined back, so each U+000B comes through
    // as a line break.
    QStringList pieces = text.split(QChar(0x0B));
    for (QString& piece : pieces)
        piece = XmlSafe(piece);
    QString normalized = pieces.join(QChar(0x0B));
    // CR LF is replaced first, so "a\r\nb" gives one paragraph sign, not two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return normalized;
}

// ---------------------------------------------------------------------------------------------

class TextRangeImpl : public host::TextRange, public host::TextFrame, public std::enable_shared_from_this<TextRangeImpl> {
public:
    // One object serves as both frame and range; TextRange() hands back this object itself, which
    // needs it to be owned by a shared_ptr, as TextFrame() makes it.
    explicit TextRangeImpl(std::shared_ptr<ShapeImpl> shape) : shape_(std::move(shape)) {}
    std::shared_ptr<host::TextRange> TextRange() override { return shared_from_this(); }

    QString Text() const override { return BodyText(Child(shape_->Content(), "txBody")); }

    void SetText(const QString& text) override
    {
        // Normalised first, so the comparisons below match what Text() would read back after the
        // change.
        const QString normalized = ReadBack(text);
        pugi::xml_node sp = shape_->Content();
        pugi::xml_node body = Child(sp, "txBody");
        // The same text again changes nothing: the runs keep their formatting and the deck stays
        // unchanged. A body of one plain run holds its whole text in the run's text node, read without
        // walking the body again; a one-line text goes into that node.
        if (pugi::xml_node run = PlainRunText(body)) {
            // Equal text returns before anything is recorded, so the deck stays unchanged.
            if (Str(run.value()) == normalized)
                return;
            // A one-line, non-empty text with no break changes only the text node, keeping every
            // element and attribute around it.
            if (!normalized.isEmpty() && !normalized.contains(u'\r') && !normalized.contains(QChar(0x0B))) {
                shape_->Pres()->KeepTextBeforeChange(shape_, run);
                shape_->ChangingWithin(body);
                run.set_value(normalized.toUtf8().constData());
                shape_->ChangedWithin();
                return;
            }
        } else if (body && BodyText(body) == normalized) {
            return;
        }
        // When the presentation returns a node here, the old paragraphs are moved into it below
        // instead of being deleted.
        pugi::xml_node aside = shape_->Pres()->SetAsideBeforeTextChange(shape_, body);
        // Without a body the whole shape is the changed element, since a body is inserted into it.
        shape_->ChangingWithin(body ? body : sp);
        if (!body) {
            body = InsertChild(sp, "p:txBody");
            body.append_child("a:bodyPr");
            body.append_child("a:lstStyle");
        }
        // The new paragraphs take the first paragraph's properties and the first run's character
        // properties, copied straight from the old paragraphs, which go once the new ones are made.
        pugi::xml_node pPr, rPr, endRPr;
        // Paragraph properties and the end mark come from the first paragraph only; character
        // properties come from the first run or field of any paragraph.
        std::vector<pugi::xml_node> paras = Children(body, "p");
        if (!paras.empty()) {
            pPr = Child(paras.front(), "pPr");
            endRPr = Child(paras.front(), "endParaRPr");
        }
        for (pugi::xml_node p : paras) {
            for (pugi::xml_node c = p.first_child(); c && !rPr; c = c.next_sibling())
                if (Is(c, "r") || Is(c, "fld"))
                    rPr = Child(c, "rPr");
            if (rPr)
                break;
        }
        pugi::xml_node anchor = Child(body, "extLst");
        // Each CR-separated line becomes a paragraph, with empty lines kept: "a\r\rb" makes three
        // paragraphs, the middle one without runs.
        for (const QStringView line : QStringView(normalized).tokenize(u'\r')) {
            pugi::xml_node p = anchor ? body.insert_child_before("a:p", anchor) : body.append_child("a:p");
            if (pPr)
                p.append_copy(pPr);
            bool first = true;
            for (const QStringView piece : line.tokenize(QChar(0x0B))) {
                if (!std::exchange(first, false)) {
                    pugi::xml_node br = p.append_child("a:br");
                    if (rPr)
                        br.append_copy(rPr);
                }
                if (piece.isEmpty())
                    continue;
                pugi::xml_node r = p.append_child("a:r");
                if (rPr)
                    r.append_copy(rPr);
                r.append_child("a:t").text().set(piece.toUtf8().constData());
            }
            if (endRPr) {
                p.append_copy(endRPr);
            } else if (rPr) {
                pugi::xml_node e = p.append_copy(rPr);
                e.set_name("a:endParaRPr");
            }
        }
        // The old paragraphs go only now, because pPr, rPr and endRPr are nodes inside them and
        // are copied from there while the new ones are built.
        for (pugi::xml_node p : paras) {
            if (aside)
                aside.append_move(p);
            else
                body.remove_child(p);
        }
        shape_->ChangedWithin();
    }

private:
    std::shared_ptr<ShapeImpl> shape_;
};

class LinkFormatImpl : public host::LinkFormat {
public:
    explicit LinkFormatImpl(std::shared_ptr<ShapeImpl> shape) : shape_(std::move(shape)) {}

    // The relationship's target decoded back to a path; an empty string when the relationship is
    // missing.
    QString SourceFullName() const override
    {
        const Rel* rel = Rel_();
        return rel ? PathFromTarget(rel->target) : QString();
    }

    void SetSourceFullName(const QString& path) override
    {
        // Raises an error when the shape is not linked.
        pugi::xml_attribute attr = Attr();
        auto slide = shape_->Slide();
        Package& pkg = slide->Pres()->Pkg();
        const QString rid = Str(attr.value());
        // A relationship that other elements of the slide use too is left to them.
        const int users = RelUses(slide->Doc(), rid);
        const Rel* rel = pkg.FindRel(slide->Part(), rid);
        // Retargeted in place when nothing else uses it; otherwise a new external relationship of
        // the same type, or of the image type when none was found, is made and this attribute
        // alone is pointed at it.
        if (rel && users <= 1) {
            pkg.SetRelTarget(slide->Part(), rid, TargetFromPath(path), true);
        } else {
            const QString type = rel ? rel->type : QLatin1String(reltype::Image);
            attr.set_value(Utf8(pkg.AddRel(slide->Part(), type, TargetFromPath(path), true)).c_str());
            // The slide's XML changed too, since the attribute now names another relationship.
            slide->Changed();
        }
        shape_->Changed();
    }

    int AutoUpdate() const override
    {
        // An OLE link keeps its option in updateAutomatic; any other link asks the slide for the
        // option it holds for this shape.
        if (pugi::xml_node link = OleLink())
            return IsTrue(link.attribute("updateAutomatic").value()) ? host::ppUpdateOptionAutomatic
                                                                    : host::ppUpdateOptionManual;
        return shape_->Slide()->AutoUpdateOf(shape_->Node());
    }

    void SetAutoUpdate(int option) override
    {
        if (option != host::ppUpdateOptionManual && option != host::ppUpdateOptionAutomatic)
            HostError(QStringLiteral("LinkFormat.AutoUpdate"), QStringLiteral("%1 is no update option.").arg(option),
                      vb::err::InvalidProcedureCall);
        // Called only for its error when the shape is not linked.
        Attr(); // must be a link
        if (pugi::xml_node link = OleLink()) {
            // Every oleObj under the shape node is changed, which reaches each branch of an
            // AlternateContent; manual removes the attribute, which reads back as manual through
            // IsTrue.
            for (pugi::xml_node ole : Descendants(shape_->Node(), "oleObj"))
                if (pugi::xml_node l = Child(ole, "link")) {
                    pugi::xml_attribute a = l.attribute("updateAutomatic");
                    if (option == host::ppUpdateOptionAutomatic)
                        (a ? a : l.append_attribute("updateAutomatic")).set_value("1");
                    else if (a)
                        l.remove_attribute(a);
                }
            shape_->Changed();
            return;
        }
        shape_->Slide()->SetAutoUpdateOf(shape_->Node(), option);
    }

    void Update() override
    {
        const QString path = SourceFullName();
        const QFileInfo info(path);
        // Only an absolute path is checked here; a relative one that names no file here passes and
        // then returns at the next check without an error.
        if (path.isEmpty() || (info.isAbsolute() && !info.isFile()))
            HostError(QStringLiteral("LinkFormat.Update"), QStringLiteral("The linked file \"%1\" is not there.").arg(path),
                      vb::err::FileNotFound);
        // A linked picture that also keeps a copy gets the copy renewed. Linked OLE objects and media
        // clips stay links: their files are never copied in (a clip's picture is its poster frame).
        pugi::xml_node content = shape_->Content();
        pugi::xml_node blip = Descendant(content, "blip");
        pugi::xml_attribute embed = blip ? RelAttr(blip, "embed") : pugi::xml_attribute();
        // Nothing to renew unless the shape is a picture, not a media clip, with an embedded copy
        // and a file to read.
        if (!embed || !info.isFile() || !Is(content, "pic") || MediaNode(Child(NonVisual(content), "nvPr")))
            return;
        QString ext;
        const QByteArray bytes = PictureBytes(info, QStringLiteral("LinkFormat.Update"), &ext);
        auto slide = shape_->Slide();
        Package& pkg = slide->Pres()->Pkg();
        const QString rid = Str(embed.value());
        // An embed that names no part present in the package is treated as having no copy.
        QString old = pkg.RelPart(slide->Part(), rid);
        if (!pkg.Has(old))
            old.clear();
        // The same file as the copy: nothing changes.
        if (!old.isEmpty() && pkg.Read(old) == bytes)
            return;
        // The copy a picture replaces goes, so that a picture whose file changes keeps one copy in the
        // package however often it is loaded again. A copy that nothing else uses (no other element
        // of the slide through the same relationship, no other relationship of the package) takes
        // the new bytes in place when their type is the same.
        const bool own = !old.isEmpty() && RelUses(slide->Doc(), rid) <= 1;
        // An overwrite in place also needs the part to have no other relationship and the same
        // content type: a PNG copy renewed from a PNG file is rewritten, while a JPEG file gets a
        // new media part.
        if (own && pkg.RelsTo(old).size() == 1 && pkg.ContentType(old) == ImageContentType(ext)) {
            pkg.Write(old, bytes);
            shape_->Changed();
            return;
        }
        const QString media = pkg.UniqueName(QStringLiteral("ppt/media/image%1.") + ext);
        pkg.Write(media, bytes, ImageContentType(ext));
        // An own relationship is retargeted to the new part; a shared one is left to its other
        // users and this blip gets a new relationship.
        if (own)
            pkg.SetRelTarget(slide->Part(), rid, Package::RelativeTarget(slide->Part(), media), false);
        else
            embed.set_value(Utf8(pkg.Relate(slide->Part(), QLatin1String(reltype::Image), media)).c_str());
        // The old copy is removed only when no relationship of the package still points at it.
        if (!old.isEmpty() && pkg.RelsTo(old).empty())
            pkg.Remove(old);
        shape_->Changed();
    }

    void BreakLink() override
    {
        pugi::xml_node content = shape_->Content();
        // Only a still picture's blip inside blipFill is looked at; media clips and OLE objects
        // raise the error below.
        pugi::xml_node blip = Is(content, "pic") && !MediaNode(Child(NonVisual(content), "nvPr"))
                                  ? Descendant(Child(content, "blipFill"), "blip")
                                  : pugi::xml_node();
        pugi::xml_attribute link = blip ? RelAttr(blip, "link") : pugi::xml_attribute();
        if (!link)
            HostError(QStringLiteral("LinkFormat.BreakLink"),
                      QStringLiteral("Only a linked picture can keep a copy of its file."), vb::err::InvalidProcedureCall);
        const QFileInfo info(SourceFullName());
        if (!info.isFile())
            HostError(QStringLiteral("LinkFormat.BreakLink"),
                      QStringLiteral("The linked file \"%1\" is not there.").arg(info.filePath()), vb::err::FileNotFound);
        QString ext;
        const QByteArray bytes = PictureBytes(info, QStringLiteral("LinkFormat.BreakLink"), &ext);
        auto slide = shape_->Slide();
        Package& pkg = slide->Pres()->Pkg();
        const QString media = pkg.UniqueName(QStringLiteral("ppt/media/image%1.") + ext);
        pkg.Write(media, bytes, ImageContentType(ext));
        const QString rid = pkg.Relate(slide->Part(), QLatin1String(reltype::Image), media);
        // The picture's copy and link relationships go unless another element of the slide uses them.
        std::vector<QString> old{Str(link.value())};
        pugi::xml_attribute embed = RelAttr(blip, "embed");
        if (embed)
            old.push_back(Str(embed.value()));
        else
            embed = blip.prepend_attribute("r:embed");
        embed.set_value(Utf8(rid).c_str());
        blip.remove_attribute(link);
        std::vector<std::string> used;
        // Collected after the blip now names only the new relationship, so the old ids appear only
        // where other elements still use them.
        CollectRelIds(Root(slide->Doc()), used);
        for (const QString& id : old)
            if (std::find(used.begin(), used.end(), id.toStdString()) == used.end() && pkg.FindRel(slide->Part(), id))
                pkg.RemoveRel(slide->Part(), id);
        shape_->Changed();
    }

private:
    // Raises an error without a specific code when the shape has no link attribute.
    pugi::xml_attribute Attr() const
    {
        pugi::xml_attribute a = shape_->LinkAttr();
        if (!a)
            HostError(QStringLiteral("LinkFormat"), QStringLiteral("The shape is not linked."));
        return a;
    }
    // Null when the attribute names no relationship of the slide part.
    const Rel* Rel_() const
    {
        pugi::xml_attribute a = Attr();
        auto slide = shape_->Slide();
        return slide->Pres()->Pkg().FindRel(slide->Part(), Str(a.value()));
    }
    // The link child of the first oleObj found under the shape's content, or an empty node.
    pugi::xml_node OleLink() const
    {
        pugi::xml_node ole = Descendant(shape_->Content(), "oleObj");
        return ole ? Child(ole, "link") : pugi::xml_node();
    }

    std::shared_ptr<ShapeImpl> shape_;
};

class OLEFormatImpl : public host::OLEFormat {
public:
    explicit OLEFormatImpl(std::shared_ptr<ShapeImpl> shape) : shape_(std::move(shape)) {}
    QString ProgID() const override
    {
        // Any chart frame reports this fixed ProgID, whatever its chart part holds.
        if (!shape_->ChartPart().isEmpty())
            return QStringLiteral("MSGraph.Chart.8");
        return AttrStr(Descendant(shape_->Content(), "oleObj"), "progId");
    }
    std::shared_ptr<host::GraphChart> Object() override
    {
        const QString part = shape_->ChartPart();
        // Only charts have an object here; any other OLE object raises an error naming its ProgID.
        if (part.isEmpty())
            HostError(QStringLiteral("OLEFormat.Object"),
                      QStringLiteral("The server of \"%1\" is not available.").arg(ProgID()));
        return MakeGraphChart(shape_->Pres()->Chart(part));
    }

private:
    std::shared_ptr<ShapeImpl> shape_;
};

} // namespace

// Returns the text node of a body that SetText would rebuild exactly as it is, or an empty node,
// so a one-line text can be written into that node instead.
pugi::xml_node PlainRunText(const pugi::xml_node& body)
{
    // Exactly the elements a new paragraph of one run is made of: the paragraph's properties (copied),
    // the run ("a:r", its character properties copied, "a:t"), the end mark (copied, or made from the
    // run's properties: then it is not there yet and a new paragraph would differ).
    auto bare = [](const pugi::xml_node& n, const char* name) {
        // Bare means the exact prefixed name and no attributes, since attributes would not be
        // copied into a new paragraph.
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0 && !n.first_attribute();
    };
    pugi::xml_node p;
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling())
        if (Is(c, "p")) {
            // A second paragraph already rules the body out.
            if (p)
                return {};
            p = c;
        }
    // New paragraphs go before the body's extensions, or at its end.
    if (!bare(p, "a:p") || p.next_sibling() != Child(body, "extLst"))
        return {};
    pugi::xml_node c = p.first_child();
    if (Is(c, "pPr"))
        c = c.next_sibling();
    pugi::xml_node r = c;
    if (!bare(r, "a:r"))
        return {};
    c = c.next_sibling();
    // A run with rPr but no end mark is refused, because SetText would add an end mark made from
    // rPr and the body would differ.
    if (Is(c, "endParaRPr"))
        c = c.next_sibling();
    else if (Child(r, "rPr"))
        return {};
    if (c)
        return {};
    pugi::xml_node t = r.first_child();
    if (Is(t, "rPr"))
        t = t.next_sibling();
    if (!bare(t, "a:t") || t.next_sibling())
        return {};
    pugi::xml_node text = t.first_child();
    // An a:t without text, or with text split around a comment or CDATA, is refused, so such a
    // body takes the full rebuild.
    if (text.type() != pugi::node_pcdata || text.next_sibling())
        return {};
    return text;
}

// ---------------------------------------------------------------------------------------------

pugi::xml_node ShapeImpl::Node() const
{
    // Every accessor passes through here, so a deleted shape or one whose slide is gone raises
    // this error instead of touching stale XML.
    if (deleted_ || slide_.expired())
        HostError(QStringLiteral("Shape"), QStringLiteral("The shape has been deleted."));
    slideAt_->CheckLive();
    return node_;
}

pugi::xml_node ShapeImpl::Content() const { return ContentOf(Node()); }

std::shared_ptr<SlideImpl> ShapeImpl::Slide() const
{
    // Called only for the check it makes.
    Node();
    return slide_.lock();
}

std::shared_ptr<PresentationImpl> ShapeImpl::Pres() const
{
    Node();
    return slideAt_->Pres();
}

void ShapeImpl::Changed() const { Slide()->Changed(false); }

void ShapeImpl::ChangingWithin(const pugi::xml_node& element) const
{
    Node();
    slideAt_->Pres()->Pkg().ChangingWithin(slideAt_->Part(), element);
}

void ShapeImpl::ChangedWithin() const
{
    Node();
    slideAt_->Changed(false, true);
}

QString ShapeImpl::Name() const { return AttrStr(Child(NonVisual(Content()), "cNvPr"), "name"); }

void ShapeImpl::SetName(const QString& name)
{
    // Every target gets the name, so both branches of an AlternateContent stay alike; the
    // attribute is made when cNvPr lacks it.
    for (pugi::xml_node t : Targets(Node())) {
        pugi::xml_node c = Child(NonVisual(t), "cNvPr");
        (c.attribute("name") ? c.attribute("name") : c.append_attribute("name")).set_value(Utf8(name).c_str());
    }
    Changed();
}

int ShapeImpl::Type() const
{
    pugi::xml_node c = Content();
    pugi::xml_node nv = NonVisual(c);
    // Within sp, a placeholder mark outranks the text box flag, and anything else is an AutoShape.
    if (Is(c, "sp")) {
        if (Child(Child(nv, "nvPr"), "ph"))
            return host::msoPlaceholder;
        if (IsTrue(Child(nv, "cNvSpPr").attribute("txBox").value()))
            return host::msoTextBox;
        return host::msoAutoShape;
    }
    if (Is(c, "pic")) {
        if (MediaNode(Child(nv, "nvPr")))
            return host::msoMedia;
        pugi::xml_node blip = Descendant(Child(c, "blipFill"), "blip");
        return blip && RelAttr(blip, "link") ? host::msoLinkedPicture : host::msoPicture;
    }
    if (Is(c, "graphicFrame")) {
        // A chart counts as an embedded OLE object before any oleObj test; a graphic frame that is
        // neither OLE nor table is reported as SmartArt.
        if (!ChartPart().isEmpty())
            return host::msoEmbeddedOLEObject;
        if (pugi::xml_node ole = Descendant(c, "oleObj"))
            return Child(ole, "link") ? host::msoLinkedOLEObject : host::msoEmbeddedOLEObject;
        const QString uri = AttrStr(Descendant(c, "graphicData"), "uri");
        if (uri.endsWith(QLatin1String("/table")))
            return host::msoTable;
        return host::msoSmartArt;
    }
    if (Is(c, "grpSp"))
        return host::msoGroup;
    if (Is(c, "cxnSp"))
        return host::msoLine;
    return host::msoAutoShape;
}

bool ShapeImpl::IsGroup() const { return Is(Content(), "grpSp"); }

bool ShapeImpl::Visible() const { return !IsTrue(Child(NonVisual(Content()), "cNvPr").attribute("hidden").value()); }

void ShapeImpl::SetVisible(bool visible)
{
    // No change is recorded when the shape is already as asked.
    if (visible == Visible())
        return;
    Pres()->KeepBeforeVisibilityChange(shared_from_this());
    const std::vector<pugi::xml_node> elements = VisibilityElements();
    // Every element is announced before any is changed; empty elements are skipped there, while
    // the loop below still iterates over them.
    for (const pugi::xml_node& c : elements)
        if (c)
            ChangingWithin(c);
    for (pugi::xml_node c : elements) {
        if (visible)
            c.remove_attribute("hidden");
        else
            (c.attribute("hidden") ? c.attribute("hidden") : c.append_attribute("hidden")).set_value("1");
    }
    ChangedWithin();
}

std::vector<pugi::xml_node> ShapeImpl::VisibilityElements() const
{
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node t : Targets(Node()))
        elements.push_back(Child(NonVisual(t), "cNvPr"));
    return elements;
}

int ShapeImpl::ZOrderPosition() const
{
    pugi::xml_node n = Node();
    // A position of 0 means the slide did not find the node, and that raises the error.
    if (const int position = slide_.lock()->PositionOf(n))
        return position;
    HostError(QStringLiteral("Shape.ZOrderPosition"), QStringLiteral("The shape is not on its slide."));
}

void ShapeImpl::ZOrder(int command)
{
    pugi::xml_node n = Node();
    auto slide = slide_.lock();
    // A shape moves among the shapes beside it: those of the slide, or of its group.
    pugi::xml_node tree = n.parent();
    std::vector<pugi::xml_node> nodes = ShapeChildren(tree);
    // The 1-based position among its siblings: with A, B, C and the shape B at 2, BringForward
    // moves it after C, giving A, C, B; SendBackward moves it before A, giving B, A, C.
    const int pos = int(std::find(nodes.begin(), nodes.end(), n) - nodes.begin()) + 1;
    switch (command) {
    case host::msoBringToFront:
        // The last shape coming to the front, or the first going to the back, stays where it is.
        if (pos < int(nodes.size()))
            tree.insert_move_after(n, nodes.back());
        break;
    case host::msoSendToBack:
        if (pos > 1)
            tree.insert_move_before(n, nodes.front());
        break;
    case host::msoBringForward:
        if (pos < int(nodes.size()))
            tree.insert_move_after(n, nodes[size_t(pos)]);
        break;
    case host::msoSendBackward:
        if (pos > 1)
            tree.insert_move_before(n, nodes[size_t(pos - 2)]);
        break;
    default:
        HostError(QStringLiteral("Shape.ZOrder"), QStringLiteral("%1 is no z-order command.").arg(command),
                  vb::err::InvalidProcedureCall);
    }
    slide->Changed(); // the order of the shapes changed
}

pugi::xml_node ShapeImpl::Xfrm(bool create) const
{
    pugi::xml_node c = Content();
    if (Is(c, "graphicFrame")) {
        // A graphic frame carries p:xfrm directly after its non-visual part; other shapes carry
        // a:xfrm first in spPr or grpSpPr.
        pugi::xml_node x = Child(c, "xfrm");
        if (!x && create)
            x = c.insert_child_after("p:xfrm", NonVisual(c));
        return x;
    }
    pugi::xml_node pr = Is(c, "grpSp") ? Child(c, "grpSpPr") : Child(c, "spPr");
    pugi::xml_node x = Child(pr, "xfrm");
    // With no spPr or grpSpPr there is nothing to put it in, and the empty node is returned.
    if (!x && create && pr)
        x = pr.prepend_child("a:xfrm");
    return x;
}

double ShapeImpl::Geometry(const char* child, const char* attr) const
{
    // A missing xfrm or attribute reads as 0 EMU.
    const double emu = double(Child(Xfrm(false), child).attribute(attr).as_llong());
    const bool vertical = std::strcmp(attr, "y") == 0 || std::strcmp(attr, "cy") == 0;
    // Sizes are only scaled by the groups, while offsets are also shifted.
    return ToSlide(emu, vertical, std::strcmp(child, "ext") == 0) / kEmuPerPoint;
}

namespace {
// How a group maps its child space onto its own frame along one axis: slide = off + (child - chOff) * scale.
struct GroupAxis {
    double off = 0, chOff = 0, scale = 1;
};

std::vector<GroupAxis> GroupAxes(pugi::xml_node node, bool vertical)
{
    std::vector<GroupAxis> axes; // innermost group first
    int depth = 0;
    // Stops after kMaxGroupDepth levels of groups, even if the nesting goes deeper.
    for (pugi::xml_node g = GroupNodeOf(node); g && depth < kMaxGroupDepth; g = GroupNodeOf(g), ++depth) {
        pugi::xml_node x = Child(Child(ContentOf(g), "grpSpPr"), "xfrm");
        const char* pos = vertical ? "y" : "x";
        const char* len = vertical ? "cy" : "cx";
        GroupAxis a;
        a.off = double(Child(x, "off").attribute(pos).as_llong());
        a.chOff = double(Child(x, "chOff").attribute(pos).as_llong());
        const double ext = double(Child(x, "ext").attribute(len).as_llong());
        const double chExt = double(Child(x, "chExt").attribute(len).as_llong());
        // A missing or zero chExt leaves the scale at 1 instead of dividing by it.
        a.scale = chExt > 0 ? ext / chExt : 1;
        axes.push_back(a);
    }
    return axes;
}
} // namespace

double ShapeImpl::ToSlide(double emu, bool vertical, bool length) const
{
    // Applied from the innermost group outwards, so an inner child's position passes through each
    // group frame in turn.
    for (const GroupAxis& a : GroupAxes(Node(), vertical))
        emu = length ? emu * a.scale : a.off + (emu - a.chOff) * a.scale;
    return emu;
}

double ShapeImpl::FromSlide(double emu, bool vertical, bool length) const
{
    const std::vector<GroupAxis> axes = GroupAxes(Node(), vertical);
    // The inverse of ToSlide, outermost group first: 2000 in the example above gives 0 + (2000 -
    // 1000) / 2 = 500.
    for (auto a = axes.rbegin(); a != axes.rend(); ++a) {
        // A zero scale is taken as 1 so the division stays defined.
        const double scale = a->scale != 0 ? a->scale : 1;
        emu = length ? emu / scale : a->chOff + (emu - a->off) / scale;
    }
    return emu;
}

void ShapeImpl::SetGeometry(const char* child, const char* attr, double points)
{
    // Creates the xfrm when missing; only a shape without spPr or grpSpPr has none.
    pugi::xml_node x = Xfrm(true);
    if (!x)
        HostError(QStringLiteral("Shape"), QStringLiteral("The shape has no position."));
    pugi::xml_node off = Child(x, "off");
    if (!off) {
        // Missing off and ext are made with zeros so the result keeps off before ext; setting Left
        // alone on a shape without xfrm gives off x, 0 and ext 0, 0.
        off = x.prepend_child("a:off");
        off.append_attribute("x") = 0;
        off.append_attribute("y") = 0;
    }
    pugi::xml_node ext = Child(x, "ext");
    if (!ext) {
        ext = x.insert_child_after("a:ext", off);
        ext.append_attribute("cx") = 0;
        ext.append_attribute("cy") = 0;
    }
    pugi::xml_node target = Child(x, child);
    const bool vertical = std::strcmp(attr, "y") == 0 || std::strcmp(attr, "cy") == 0;
    // Points become EMU on the slide, then coordinates inside the enclosing groups, and are
    // rounded when stored.
    const double emu = FromSlide(points * kEmuPerPoint, vertical, std::strcmp(child, "ext") == 0);
    (target.attribute(attr) ? target.attribute(attr) : target.append_attribute(attr)).set_value(std::llround(emu));
    Changed();
}

double ShapeImpl::Left() const { return Geometry("off", "x"); }
double ShapeImpl::Top() const { return Geometry("off", "y"); }
double ShapeImpl::Width() const { return Geometry("ext", "cx"); }
double ShapeImpl::Height() const { return Geometry("ext", "cy"); }
void ShapeImpl::SetLeft(double v) { SetGeometry("off", "x", v); }
void ShapeImpl::SetTop(double v) { SetGeometry("off", "y", v); }
void ShapeImpl::SetWidth(double v) { SetGeometry("ext", "cx", v); }
void ShapeImpl::SetHeight(double v) { SetGeometry("ext", "cy", v); }

bool ShapeImpl::HasTextFrame() const
{
    pugi::xml_node c = Content();
    if (!Is(c, "sp"))
        return false;
    // The geometry is a child of the shape properties; a deeper one is looked for only without it.
    const pugi::xml_node spPr = Child(c, "spPr");
    // Without a direct prstGeom the first one deeper in spPr is used; with none at all the preset
    // reads as an empty string and the shape has a text frame.
    pugi::xml_node prstGeom = Child(spPr, "prstGeom");
    if (!prstGeom)
        prstGeom = Descendant(spPr, "prstGeom");
    const char* geom = prstGeom.attribute("prst").value();
    // Only lines and straight connectors are refused; every other preset, and a custom geometry,
    // counts as having a frame.
    return !(std::strcmp(geom, "line") == 0 || std::strncmp(geom, "straightConnector", 17) == 0);
}

std::shared_ptr<host::TextFrame> ShapeImpl::TextFrame()
{
    if (!HasTextFrame())
        HostError(QStringLiteral("Shape.TextFrame"), QStringLiteral("The shape \"%1\" has no text frame.").arg(Name()));
    // Each call makes a new view; views share nothing but the shape.
    return std::make_shared<TextRangeImpl>(shared_from_this());
}

pugi::xml_attribute ShapeImpl::LinkAttr() const
{
    pugi::xml_node c = Content();
    if (Is(c, "pic")) {
        // A media clip's link is on its media element, a still picture's on its blip; an OLE
        // object counts as linked only when its oleObj has a link child, and then its r:id is the
        // link.
        if (pugi::xml_node media = MediaNode(Child(NonVisual(c), "nvPr")))
            return RelAttr(media, "link");
        if (pugi::xml_node blip = Descendant(Child(c, "blipFill"), "blip"))
            return RelAttr(blip, "link");
        return {};
    }
    if (Is(c, "graphicFrame"))
        if (pugi::xml_node ole = Descendant(c, "oleObj"))
            if (Child(ole, "link"))
                return RelAttr(ole, "id");
    return {};
}

std::shared_ptr<host::LinkFormat> ShapeImpl::LinkFormat()
{
    if (!LinkAttr())
        HostError(QStringLiteral("Shape.LinkFormat"), QStringLiteral("The shape \"%1\" is not linked.").arg(Name()));
    return std::make_shared<LinkFormatImpl>(shared_from_this());
}

QString ShapeImpl::ChartPart() const
{
    pugi::xml_node c = Content();
    if (!Is(c, "graphicFrame"))
        return QString();
    pugi::xml_node data = Descendant(c, "graphicData");
    // Only graphic data whose uri ends in "/chart" names a chart; the part comes from the chart
    // element's r:id relationship of the slide part.
    if (!AttrStr(data, "uri").endsWith(QLatin1String("/chart")))
        return QString();
    pugi::xml_node chart = Child(data, "chart");
    auto slide = slide_.lock();
    return slide->Pres()->Pkg().RelPart(slide->Part(), Str(RelAttr(chart, "id").value()));
}

std::shared_ptr<host::OLEFormat> ShapeImpl::OLEFormat()
{
    if (ChartPart().isEmpty() && !Descendant(Content(), "oleObj"))
        HostError(QStringLiteral("Shape.OLEFormat"), QStringLiteral("The shape \"%1\" is no OLE object.").arg(Name()));
    return std::make_shared<OLEFormatImpl>(shared_from_this());
}

std::shared_ptr<host::Tags> ShapeImpl::Tags()
{
    auto slide = Slide();
    // The capture keeps the shape alive as long as the tags are kept.
    auto self = shared_from_this(); // the tags keep their shape
    return std::make_shared<TagsImpl>(
        slide->Pres(), slide->Part(),
        [self]() {
            auto s = self;
            pugi::xml_node nv = NonVisual(s->Content());
            pugi::xml_node nvPr = Child(nv, "nvPr");
            // p:nvPr is created when the non-visual properties lack it, so tags always have a
            // place.
            if (!nvPr)
                nvPr = nv.append_child("p:nvPr");
            return nvPr;
        },
        slide->TagsLookup(node_));
}

std::shared_ptr<host::Slide> ShapeImpl::Parent() { return Slide(); }

namespace {
// Relationship ids named by a node and its descendants (attributes of the "r:" prefix).
void CollectRelIds(const pugi::xml_node& node, std::vector<std::string>& ids)
{
    // Unlike RelUses, only attributes with the exact prefix "r:" and a non-empty value are taken,
    // collected once per attribute.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strncmp(a.name(), "r:", 2) == 0 && *a.value())
            ids.emplace_back(a.value());
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        CollectRelIds(c, ids);
}
} // namespace

namespace {
class GroupShapesImpl : public host::GroupShapes {
public:
    explicit GroupShapesImpl(std::shared_ptr<ShapeImpl> group) : group_(std::move(group)) {}
    int Count() const override { return int(ShapeChildren(group_->Content()).size()); }
    std::shared_ptr<host::Shape> Item(int index) override
    {
        const std::vector<pugi::xml_node> nodes = ShapeChildren(group_->Content());
        // Items are 1-based, as the host's collections are.
        CheckIndex(index, int(nodes.size()), QStringLiteral("GroupShapes.Item"), QStringLiteral("Shape %1 is not in the group."));
        return group_->Slide()->ShapeFor(nodes[size_t(index - 1)]);
    }

private:
    std::shared_ptr<ShapeImpl> group_;
};
} // namespace

std::shared_ptr<host::GroupShapes> ShapeImpl::GroupItems()
{
    if (!Is(Content(), "grpSp"))
        HostError(QStringLiteral("Shape.GroupItems"), QStringLiteral("The shape \"%1\" is no group.").arg(Name()));
    return std::make_shared<GroupShapesImpl>(shared_from_this());
}

bool ShapeImpl::IsChild() const { return bool(GroupNodeOf(Node())); }

std::shared_ptr<host::Shape> ShapeImpl::ParentGroup()
{
    pugi::xml_node group = GroupNodeOf(Node());
    if (!group)
        HostError(QStringLiteral("Shape.ParentGroup"), QStringLiteral("The shape \"%1\" is in no group.").arg(Name()));
    return Slide()->ShapeFor(group);
}


void ShapeImpl::Delete()
{
    // Checked before anything changes, so deleting a shape twice raises the deleted-shape error.
    pugi::xml_node n = Node();
    auto slide = slide_.lock();
    // Keeps this object alive for the rest of the method whatever ForgetShape releases.
    auto self = shared_from_this();
    std::vector<std::string> ids;
    // The ids are gathered while the node is still in the slide.
    CollectRelIds(n, ids);
    slide->ForgetShape(n);
    // Set before the node is removed, so any later access through Node() raises the error.
    deleted_ = true;
    n.parent().remove_child(n);
    // A relationship that only the deleted shape used goes with it: a deleted linked picture leaves
    // nothing behind that still names its source file.
    if (!ids.empty()) {
        std::vector<std::string> still;
        CollectRelIds(slide->Doc().document_element(), still);
        Package& pkg = slide->Pres()->Pkg();
        // Each id is kept if any remaining element of the slide still names it; an id gathered
        // twice is removed once, since FindRel then no longer finds it.
        for (const std::string& id : ids)
            if (std::find(still.begin(), still.end(), id) == still.end() && pkg.FindRel(slide->Part(), QString::fromStdString(id)))
                pkg.RemoveRel(slide->Part(), QString::fromStdString(id));
    }
    slide->Changed();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<host::Shape> ShapesImpl::AddTextbox(int orientation, double left, double top, double width,
                                                    double height)
{
    auto slide = Slide();
    // The shape's name uses the id minus one, so id 5 gives "TextBox 4".
    const int id = slide->NextShapeId();
    const QString xml =
        QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"TextBox %2\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
                       "</p:nvSpPr><p:spPr>%3<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>"
                       "<p:txBody><a:bodyPr wrap=\"square\"%4><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p>"
                       "<a:endParaRPr lang=\"en-US\"/></a:p></p:txBody></p:sp>")
            .arg(id)
            .arg(id - 1)
            .arg(XfrmXml("a", left, top, width, height),
                 orientation == host::msoTextOrientationHorizontal ? QString() : QStringLiteral(" vert=\"vert\""));
    pugi::xml_node node = AppendFragment(slide->SpTree(), xml);
    slide->Changed();
    return slide->ShapeFor(node);
}

std::shared_ptr<host::Shape> ShapesImpl::AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument,
                                                    double left, double top, double width, double height)
{
    auto slide = Slide();
    const QFileInfo info(fileName);
    if (!info.isFile())
        HostError(QStringLiteral("Shapes.AddPicture"), QStringLiteral("The picture \"%1\" is not there.").arg(fileName),
                  vb::err::FileNotFound);
    if (!linkToFile && !saveWithDocument)
        HostError(QStringLiteral("Shapes.AddPicture"),
                  QStringLiteral("A picture must be linked or saved with the document."), vb::err::InvalidProcedureCall);
    // A negative size asks for the image's own: pixels at 0.75 pt, so 400 by 300 px gives 300 by
    // 225 pt; with width 150 and height -1 the height follows the aspect, 150 * 225 / 300 = 112.5.
    // An unreadable size counts as 100 pt.
    if (width < 0 || height < 0) {
        QImageReader reader(info.absoluteFilePath());
        const QSize px = reader.size();
        const double w = px.isValid() ? px.width() * 0.75 : 100.0, h = px.isValid() ? px.height() * 0.75 : 100.0;
        if (width < 0 && height < 0) {
            width = w;
            height = h;
        } else if (width < 0) {
            width = h > 0 ? height * w / h : w;
        } else {
            height = w > 0 ? width * h / w : h;
        }
    }
    Package& pkg = slide->Pres()->Pkg();
    QString blip;
    // A picture may be both embedded and linked; then the blip carries both attributes and reads
    // back as a linked picture.
    if (saveWithDocument) {
        QString ext;
        const QByteArray bytes = PictureBytes(info, QStringLiteral("Shapes.AddPicture"), &ext);
        const QString media = pkg.UniqueName(QStringLiteral("ppt/media/image%1.") + ext);
        pkg.Write(media, bytes, ImageContentType(ext));
        blip += QStringLiteral(" r:embed=\"%1\"")
                    .arg(pkg.Relate(slide->Part(), QLatin1String(reltype::Image), media));
    }
    if (linkToFile)
        blip += QStringLiteral(" r:link=\"%1\"")
                    .arg(pkg.AddRel(slide->Part(), QLatin1String(reltype::Image),
                                    TargetFromPath(info.absoluteFilePath()), true));
    const int id = slide->NextShapeId();
    const QString xml =
        QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"Picture %2\" descr=\"%3\"/><p:cNvPicPr>"
                       "<a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip%4/>"
                       "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>%5<a:prstGeom prst=\"rect\">"
                       "<a:avLst/></a:prstGeom></p:spPr></p:pic>")
            .arg(id)
            .arg(id - 1)
            .arg(info.fileName().toHtmlEscaped(), blip, XfrmXml("a", left, top, width, height));
    pugi::xml_node node = AppendFragment(slide->SpTree(), xml);
    slide->Changed();
    return slide->ShapeFor(node);
}

std::shared_ptr<host::Shape> ShapesImpl::AddOLEObject(double left, double top, double width, double height,
                                                      const QString& className)
{
    auto slide = Slide();
    // Only names starting with MSGraph.Chart, in any case, are accepted; every other class raises
    // the server error.
    if (!className.startsWith(QLatin1String("MSGraph.Chart"), Qt::CaseInsensitive))
        HostError(QStringLiteral("Shapes.AddOLEObject"), QStringLiteral("The server of \"%1\" is not available.").arg(className));
    Package& pkg = slide->Pres()->Pkg();
    const QString part = pkg.UniqueName(QStringLiteral("ppt/charts/chart%1.xml"));
    // The new chart part starts from the blank chart XML and is related to the slide before the
    // frame refers to it.
    pkg.Write(part, BlankChartXml(), QLatin1String(ctype::Chart));
    const QString rid =
        pkg.Relate(slide->Part(), QLatin1String(reltype::Chart), part);
    const int id = slide->NextShapeId();
    const QString xml =
        QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"Chart %2\"/><p:cNvGraphicFramePr/>"
                       "<p:nvPr/></p:nvGraphicFramePr>%3<a:graphic><a:graphicData "
                       "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"%4\"/>"
                       "</a:graphicData></a:graphic></p:graphicFrame>")
            .arg(id)
            .arg(id - 1)
            .arg(XfrmXml("p", left, top, width, height), rid);
    pugi::xml_node node = AppendFragment(slide->SpTree(), xml);
    slide->Changed();
    return slide->ShapeFor(node);
}

} // namespace pptx
