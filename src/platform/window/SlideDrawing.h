#pragma once
// Drawing slides of the host over .pptx: shape geometry, solid fills and lines, text with its size,
// weight, colour and alignment, pictures (embedded and linked), and charts from their cached values
// (column, bar, line and pie). Hidden shapes are not drawn. Every shape is clipped to its frame.
//
// It reads the slide's own markup (through the pptx classes) since the host object model offers
// only what the add-in needs; it changes nothing in the presentation.
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

namespace host {
class Presentation;
class Slide;
class Shape;
} // namespace host

namespace hostwindow {

// What one shape put on the page: its frame and, for text, the text drawn. Filled when asked for,
// by tests and by the show window.
struct DrawnShape {
    QString name;
    QRectF frame;      // in the target's pixels
    QString text;      // the text as drawn (paragraphs joined by "\n"), empty for shapes without text
    QString kind;      // "shape", "text", "picture", "chart", "object"
};

class SlideDrawing {
public:
    // The slide size of a presentation in points (720 x 540 when the file names none).
    static QSizeF SlideSize(host::Presentation& pres);

    // Draws a slide scaled into `target` (pixels; the caller keeps the aspect ratio). `drawn`, when
    // given, receives one entry per shape drawn, in z-order.
    static void DrawSlide(QPainter& painter, host::Slide& slide, const QRectF& target,
                          std::vector<DrawnShape>* drawn = nullptr);

    // Draws one shape as DrawSlide would, without the slide's background.
    static void DrawShape(QPainter& painter, host::Shape& shape, const QRectF& slideTarget,
                          std::vector<DrawnShape>* drawn = nullptr);

    // The frame of a shape in the pixels of a slide drawn into `slideTarget`.
    static QRectF ShapeFrame(host::Shape& shape, host::Slide& slide, const QRectF& slideTarget);

    // A slide as an image of the given width (thumbnails, screenshots).
    static QImage SlideImage(host::Slide& slide, int width);
};

} // namespace hostwindow
