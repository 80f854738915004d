// Paints the pictures that the program ships, so that anyone can make them again.
#include <QDir>
#include <cmath>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage icon()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, QColor(40, 96, 160));
    fill.setColorAt(1, QColor(20, 56, 110));
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // Two bell curves, slightly apart: two samples compared.
    for (int k = 0; k < 2; ++k) {
        QPainterPath curve;
        const double centre = 24 + k * 16;
        for (int x = 6; x <= 58; ++x) {
            const double z = (x - centre) / 7.0;
            const double y = 50 - 30 * std::exp(-z * z / 2);
            x == 6 ? curve.moveTo(x, y) : curve.lineTo(x, y);
        }
        p.setPen(QPen(k == 0 ? QColor(255, 255, 255) : QColor(255, 200, 80), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    }
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.drawLine(8, 51, 56, 51);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    return icon().save(out.filePath("varimox.png")) ? 0 : 1;
}
