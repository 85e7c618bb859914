#pragma once
// Decks for the window tests, made through the host over .pptx, with the look of shapes (fills, lines,
// text properties) written into their markup the way a presentation program writes it.
#include "platform/host/Application.h"
#include "platform/host/Constants.h"
#include "platform/pptx/Model.h"
#include "platform/pptx/Xml.h"
#include "support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace windowtest {

// Adds markup (with the a: prefix) under a child of the shape: "spPr", "txBody" ... The fragment's
// elements go first when `front`, as schema order wants for fills before a:ln.
inline void AddMarkup(host::Shape& shape, const char* child, const QString& xml, bool front = false)
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    ASSERT_NE(impl, nullptr);
    pugi::xml_node parent = pptx::Child(impl->Content(), child);
    ASSERT_TRUE(parent) << child;
    pugi::xml_document fragment;
    const QString wrapped = QStringLiteral("<r xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">%1</r>").arg(xml);
    ASSERT_TRUE(fragment.load_string(wrapped.toUtf8().constData()));
    for (pugi::xml_node n = fragment.first_child().first_child(); n; n = n.next_sibling()) {
        if (front && parent.first_child())
            parent.insert_copy_before(n, parent.first_child());
        else
            parent.append_copy(n);
    }
    impl->Changed();
}

// Replaces the runs of a text box's first paragraph by one run with the given properties.
inline void SetRun(host::Shape& shape, const QString& text, const QString& rPrAttributes, const QString& rPrChildren = QString(),
                   const QString& align = QString())
{
    auto* impl = dynamic_cast<pptx::ShapeImpl*>(&shape);
    ASSERT_NE(impl, nullptr);
    pugi::xml_node body = pptx::Child(impl->Content(), "txBody");
    for (pugi::xml_node p = pptx::Child(body, "p"); p; p = pptx::Child(body, "p"))
        body.remove_child(p);
    const QString xml = QStringLiteral("<a:p xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">%1<a:r><a:rPr lang=\"en-US\" %2>%3</a:rPr>"
                                       "<a:t>%4</a:t></a:r></a:p>")
                            .arg(align.isEmpty() ? QString() : QStringLiteral("<a:pPr algn=\"%1\"/>").arg(align), rPrAttributes,
                                 rPrChildren, text.toHtmlEscaped());
    pugi::xml_document fragment;
    ASSERT_TRUE(fragment.load_string(xml.toUtf8().constData()));
    pugi::xml_node p = body.append_copy(fragment.first_child());
    p.remove_attribute("xmlns:a");
    impl->Changed();
}

// The smallest rectangle holding every pixel that is not `background`; null when there is none.
inline QRect PaintedRect(const QImage& image, QRgb background)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == background)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Pixels close to a colour (transparent ones never count).
inline int CountColour(const QImage& image, const QColor& colour, const QRect& area = QRect(), int tolerance = 40)
{
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// A host over .pptx with one new presentation of blank slides in a private folder, for text boxes and
// pictures placed where a drawing test looks for them.
struct DrawingDeck {
    explicit DrawingDeck(int slides)
    {
        pres = app->Presentations()->Add(true);
        for (int i = 1; i <= slides; ++i)
            pres->Slides()->Add(i, host::ppLayoutBlank);
    }
    std::shared_ptr<host::Slide> Slide(int index) { return pres->Slides()->Item(index); }
    std::shared_ptr<host::Shape> Text(int slide, const QString& text, double left, double top, double width, double height)
    {
        auto shape = Slide(slide)->Shapes()->AddTextbox(host::msoTextOrientationHorizontal, left, top, width, height);
        shape->TextFrame()->TextRange()->SetText(text);
        return shape;
    }
    QString Picture(const QString& name, const QColor& colour, const QSize& size = QSize(40, 20))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.file(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    testsupport::TempDir dir;
    std::shared_ptr<pptx::ApplicationImpl> app = pptx::ApplicationImpl::Create();
    std::shared_ptr<host::Presentation> pres;
};

} // namespace windowtest
