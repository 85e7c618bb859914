// compare_slides: how alike two drawings of the same slide are (ours and another program's), for
// scripts/compare-drawing.py. For each pair of images it prints
//   OURS THEIRS similarity=S outline=D
// S: the mean structural similarity of the two pictures in grey (1 for equal pictures, 0 for
//    unrelated ones), over 8 x 8 windows of the pictures at half size.
// D: how far the drawn outlines differ: the larger of the shares of either picture's ink (pixels
//    darker than near-white) lying more than 3 pixels from any ink of the other (0 when every line
//    of each is within 3 pixels of one of the other).
// With --side-by-side FOLDER first, each pair is also written as one picture, ours on the left, into
// FOLDER/pair-N.png, for looking at them.
#include <QCoreApplication>
#include <QImage>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Grey values at half size.
std::vector<double> Grey(const QImage& image, int* w, int* h)
{
    *w = image.width() / 2;
    *h = image.height() / 2;
    std::vector<double> out(size_t(*w) * size_t(*h));
    for (int y = 0; y < *h; ++y) {
        const QRgb* rows[2] = {reinterpret_cast<const QRgb*>(image.constScanLine(2 * y)),
                               reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1))};
        for (int x = 0; x < *w; ++x) {
            double sum = 0;
            for (const QRgb* row : rows)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = row[2 * x + dx];
                    sum += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
                }
            out[size_t(y) * size_t(*w) + size_t(x)] = sum / 4;
        }
    }
    return out;
}

double Similarity(const QImage& a, const QImage& b)
{
    int w = 0, h = 0;
    const std::vector<double> ga = Grey(a, &w, &h), gb = Grey(b, &w, &h);
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double total = 0;
    int windows = 0;
    for (int y = 0; y + 8 <= h; y += 4)
        for (int x = 0; x + 8 <= w; x += 4) {
            double ma = 0, mb = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    ma += ga[size_t(y + j) * size_t(w) + size_t(x + i)];
                    mb += gb[size_t(y + j) * size_t(w) + size_t(x + i)];
                }
            ma /= 64, mb /= 64;
            double va = 0, vb = 0, cov = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const double da = ga[size_t(y + j) * size_t(w) + size_t(x + i)] - ma;
                    const double db = gb[size_t(y + j) * size_t(w) + size_t(x + i)] - mb;
                    va += da * da, vb += db * db, cov += da * db;
                }
            va /= 63, vb /= 63, cov /= 63;
            total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows ? total / windows : 1;
}

std::vector<bool> Ink(const QImage& image)
{
    std::vector<bool> ink(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink[size_t(y) * size_t(image.width()) + size_t(x)] = std::min({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) < 225;
    }
    return ink;
}

// Distances (3-4 chamfer, in thirds of a pixel) from every pixel to the nearest ink.
std::vector<int> Distances(const std::vector<bool>& ink, int w, int h)
{
    const int far = 1 << 28;
    std::vector<int> d(ink.size());
    for (size_t i = 0; i < ink.size(); ++i)
        d[i] = ink[i] ? 0 : far;
    auto at = [&](int x, int y) -> int& { return d[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = at(x, y);
            if (x > 0)
                v = std::min(v, at(x - 1, y) + 3);
            if (y > 0) {
                v = std::min(v, at(x, y - 1) + 3);
                if (x > 0)
                    v = std::min(v, at(x - 1, y - 1) + 4);
                if (x + 1 < w)
                    v = std::min(v, at(x + 1, y - 1) + 4);
            }
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = at(x, y);
            if (x + 1 < w)
                v = std::min(v, at(x + 1, y) + 3);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 3);
                if (x + 1 < w)
                    v = std::min(v, at(x + 1, y + 1) + 4);
                if (x > 0)
                    v = std::min(v, at(x - 1, y + 1) + 4);
            }
        }
    return d;
}

double OutlineDifference(const QImage& a, const QImage& b)
{
    const int w = a.width(), h = a.height();
    const std::vector<bool> ia = Ink(a), ib = Ink(b);
    const std::vector<int> da = Distances(ia, w, h), db = Distances(ib, w, h);
    auto share = [&](const std::vector<bool>& ink, const std::vector<int>& other) {
        size_t n = 0, off = 0;
        for (size_t i = 0; i < ink.size(); ++i)
            if (ink[i]) {
                ++n;
                if (other[i] > 9) // more than 3 pixels
                    ++off;
            }
        return n ? double(off) / double(n) : 0.0;
    };
    const bool noneA = std::find(ia.begin(), ia.end(), true) == ia.end();
    const bool noneB = std::find(ib.begin(), ib.end(), true) == ib.end();
    if (noneA != noneB)
        return 1;
    return std::max(share(ia, db), share(ib, da));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    QString sideBySide;
    if (args.size() >= 2 && args.front() == QStringLiteral("--side-by-side")) {
        sideBySide = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty() || args.size() % 2) {
        std::fprintf(stderr, "usage: compare_slides OURS.png THEIRS.png [OURS.png THEIRS.png ...]\n");
        return 2;
    }
    int status = 0;
    for (int i = 0; i < args.size(); i += 2) {
        QImage a(args[i]), b(args[i + 1]);
        if (a.isNull() || b.isNull()) {
            std::fprintf(stderr, "compare_slides: cannot read %s\n", qPrintable(a.isNull() ? args[i] : args[i + 1]));
            status = 1;
            continue;
        }
        a = a.convertToFormat(QImage::Format_RGB32);
        b = b.convertToFormat(QImage::Format_RGB32).scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out << args[i] << ' ' << args[i + 1] << " similarity=" << QString::number(Similarity(a, b), 'f', 4)
            << " outline=" << QString::number(OutlineDifference(a, b), 'f', 4) << '\n';
        out.flush();
        if (!sideBySide.isEmpty()) {
            QImage pair(a.width() * 2 + 8, a.height(), QImage::Format_RGB32);
            pair.fill(Qt::red);
            for (int y = 0; y < a.height(); ++y) {
                std::copy_n(reinterpret_cast<const QRgb*>(a.constScanLine(y)), a.width(), reinterpret_cast<QRgb*>(pair.scanLine(y)));
                std::copy_n(reinterpret_cast<const QRgb*>(b.constScanLine(y)), b.width(), reinterpret_cast<QRgb*>(pair.scanLine(y)) + a.width() + 8);
            }
            pair.save(QStringLiteral("%1/pair-%2.png").arg(sideBySide).arg(i / 2 + 1));
        }
    }
    return status;
}
