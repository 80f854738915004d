// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the program's icon in every size the desktop asks for, and writes it as SVG, from one
// description on a 64 x 64 grid, so that the sizes and the scalable icon agree.
//   varimox-icons <folder>   writes <folder>/hicolor/<n>x<n>/apps/varimox.png and
//                            <folder>/hicolor/scalable/apps/varimox.svg
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

// The two ends of the background gradient, from top to bottom. Both the PNG painter and the SVG
// writer read these constants, so every size gets the same colours; the SVG takes them through
// name(), which gives #rrggbb.
const QColor kTop(40, 96, 160);
const QColor kBottom(20, 56, 110);
const QColor kFirstCurve(255, 255, 255);
const QColor kSecondCurve(255, 200, 80);
// The axis is white at alpha 160. The SVG writes this alpha as a separate stroke-opacity of
// 160/255, which prints as 0.627.
const QColor kAxis(255, 255, 255, 160);

// Two bell curves, slightly apart: two samples compared.
QList<QPointF> curve(int k)
{
    // The points lie on the 64-unit grid, where y grows downwards.
    QList<QPointF> points;
    // The peak sits at x 24 for k 0 and at x 40 for k 1, 16 units apart. Each curve has 53 points,
    // from x 6 to 58, peaking at y 20. At x 6 for k 0, z is about -2.57 and y is about 48.9, close
    // to the baseline at 50.
    const double centre = 24 + k * 16;
    for (int x = 6; x <= 58; ++x) {
        const double z = (x - centre) / 7.0;
        points << QPointF(x, 50 - 30 * std::exp(-z * z / 2));
    }
    return points;
}

// Small icons get thicker strokes so that the curves stay visible.
double curveWidth(int size)
{
    // The width is in grid units before scaling. Sizes 16, 22 and 24 get 5, size 32 gets 4, and
    // every larger size gets 3. At 16 px, 5 units scale by 0.25 to 1.25 px.
    return size <= 24 ? 5 : size <= 32 ? 4 : 3;
}

QImage png(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // The transparent fill keeps the corners outside the rounded rectangle see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything after this line is drawn on the 64-unit grid. For example, size 256 scales by 4.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, kTop);
    fill.setColorAt(1, kBottom);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // Without clearing the brush, the open curve paths would be filled with the gradient.
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 2; ++k) {
        const QList<QPointF> points = curve(k);
        // The loop below also adds the first point again, which gives a harmless zero-length
        // segment.
        QPainterPath path(points.front());
        for (const QPointF& point : points)
            path.lineTo(point);
        p.setPen(QPen(k == 0 ? kFirstCurve : kSecondCurve, curveWidth(size)));
        p.drawPath(path);
    }
    p.setPen(QPen(kAxis, 2));
    p.drawLine(QPointF(8, 51), QPointF(56, 51));
    return image;
}

QString svg()
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
         "viewBox=\"0 0 64 64\">\n"
      << "  <defs>\n"
      << "    <linearGradient id=\"fill\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
      << "      <stop offset=\"0\" stop-color=\"" << kTop.name() << "\"/>\n"
      << "      <stop offset=\"1\" stop-color=\"" << kBottom.name() << "\"/>\n"
      << "    </linearGradient>\n"
      << "  </defs>\n"
      << "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"12\" fill=\"url(#fill)\"/>\n";
    for (int k = 0; k < 2; ++k) {
        s << "  <path fill=\"none\" stroke=\"" << (k == 0 ? kFirstCurve : kSecondCurve).name()
          << "\" stroke-width=\"3\" d=\"";
        const QList<QPointF> points = curve(k);
        // The path data is one M for the first point and an L for each later point, with two
        // decimals each.
        for (qsizetype i = 0; i < points.size(); ++i)
            s << (i == 0 ? "M" : " L") << QString::number(points[i].x(), 'f', 2) << ','
              << QString::number(points[i].y(), 'f', 2);
        s << "\"/>\n";
    }
    s << "  <line x1=\"8\" y1=\"51\" x2=\"56\" y2=\"51\" stroke=\"#ffffff\" stroke-opacity=\""
      << QString::number(kAxis.alphaF(), 'f', 3) << "\" stroke-width=\"2\"/>\n"
      << "</svg>\n";
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        // The first failed folder or save stops the run with 1, and any sizes already written stay
        // on disk.
        if (!out.mkpath(folder) || !png(size).save(out.filePath(folder + "/varimox.png"))) return 1;
    }
    if (!out.mkpath("hicolor/scalable/apps")) return 1;
    QFile file(out.filePath("hicolor/scalable/apps/varimox.svg"));
    // Truncate keeps a longer earlier file from leaving trailing bytes behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    const QByteArray bytes = svg().toUtf8();
    // The exit code is 0 only when every byte was written and the flush succeeded.
    return file.write(bytes) == bytes.size() && file.flush() ? 0 : 1;
}
