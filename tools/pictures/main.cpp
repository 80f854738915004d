// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the pictures that the program ships, so that anyone can make them again.
#include "app/Version.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The icon is painted at 64 px only, with a fixed stroke width of 3.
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
            // The first x starts the subpath, and each later x extends it.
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

// A piece of formula text: normal, subscript or superscript, in the formula's serif font.
struct Piece {
    // The text is drawn in a single run at one of two sizes, chosen by kind.
    QString text;
    enum Kind { Normal, Sub, Sup } kind = Normal;
    // A stacked piece starts where the previous non-stacked piece started, not after it.
    bool stacked = false; // drawn above the subscript before it, as in SD with 1 and 2
};

// FormulaPainter lays out lists of pieces with the caller's painter at base pixel size m_size.
// width measures exactly what draw advances, so callers can centre a list before drawing it.
class FormulaPainter {
public:
    FormulaPainter(QPainter& p, int size)
        : m_p(p)
        , m_size(size)
    {
    }

    QFont font(Piece::Kind kind) const
    {
        QFont f("DejaVu Serif");
        // Subscripts and superscripts use two thirds of the base size. At size 22 this is 44/3,
        // which integer division makes 14 px.
        f.setPixelSize(kind == Piece::Normal ? m_size : m_size * 2 / 3);
        return f;
    }

    // A stacked piece adds only the amount by which it is wider than the last non-stacked piece. A
    // superscript 2 above a subscript 1 of the same font adds nothing.
    double width(const QList<Piece>& pieces) const
    {
        double w = 0;
        double previous = 0;
        for (const Piece& piece : pieces) {
            const double advance = QFontMetricsF(font(piece.kind)).horizontalAdvance(piece.text);
            if (piece.stacked) {
                w += std::max(0.0, advance - previous);
                continue;
            }
            w += advance;
            previous = advance;
        }
        return w;
    }

    // Draws the pieces from x on the baseline; returns the x after them.
    double draw(const QList<Piece>& pieces, double x, double baseline)
    {
        // start remembers where the last non-stacked piece began, so a stacked piece is drawn at
        // that x.
        double start = x;
        double previous = 0;
        for (const Piece& piece : pieces) {
            m_p.setFont(font(piece.kind));
            // At size 22, a subscript drops 6.6 px below the baseline and a superscript rises 9.9
            // px above it.
            const double shift = piece.kind == Piece::Sub   ? m_size * 0.3
                                 : piece.kind == Piece::Sup ? -m_size * 0.45
                                                            : 0;
            const double advance = QFontMetricsF(font(piece.kind)).horizontalAdvance(piece.text);
            if (piece.stacked) {
                m_p.drawText(QPointF(start, baseline + shift), piece.text);
                // x moves only if the stacked piece reaches past the piece below it, which matches
                // what width counts.
                x = std::max(x, start + advance);
                continue;
            }
            m_p.drawText(QPointF(x, baseline + shift), piece.text);
            start = x;
            previous = advance;
            x += advance;
        }
        (void)previous;
        return x;
    }

    // A fraction whose bar lies at barY; returns the x after it.
    double fraction(const QList<Piece>& top, const QList<Piece>& bottom, double x, double barY,
                    double gap)
    {
        // The bar is as wide as the wider part plus 0.4 of the size, which is 8.8 px at 22, and
        // both parts are centred on it. The top baseline sits gap above the bar, and the bottom
        // baseline sits gap plus 0.75 of the size below it.
        const double w = std::max(width(top), width(bottom)) + m_size * 0.4;
        draw(top, x + (w - width(top)) / 2, barY - gap);
        draw(bottom, x + (w - width(bottom)) / 2, barY + gap + m_size * 0.75);
        m_p.setPen(QPen(Qt::black, 1.6));
        m_p.drawLine(QPointF(x, barY), QPointF(x + w, barY));
        return x + w;
    }

    void line(QPointF a, QPointF b, double width = 1.6)
    {
        // Round caps and joins let the separate segments of the root sign meet without notches.
        m_p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.drawLine(a, b);
    }

private:
    // The reference means the painter must outlive this object.
    QPainter& m_p;
    int m_size;
};

// t = (mean1 - mean2) / sqrt( ((n1-1) SD1^2 + (n2-1) SD2^2) / (n1 + n2 - 2) x (1/n1 + 1/n2) )
// Painted at scale 1 for ordinary screens and at scale 2 for screens scaled to 200 %.
QImage formula(int scale)
{
    // The layout below is written in 1183 × 123 logical pixels. p.scale lets the same numbers fill
    // the scale-2 image.
    QImage image(1183 * scale, 123 * scale, QImage::Format_RGB32);
    // The image has no alpha channel and is filled white, because it is saved as JPEG.
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    FormulaPainter f(p, 22);
    const auto S = Piece::Sub;
    const auto U = Piece::Sup;
    const QList<Piece> pooledTop = {
        {"(n"},      {"1", S}, {" \u2212 1) SD"}, {"1", S}, {"2", U, true},
        {"  +  (n"}, {"2", S}, {" \u2212 1) SD"}, {"2", S}, {"2", U, true}};
    const QList<Piece> pooledBottom = {{"n"}, {"1", S}, {" + n"}, {"2", S}, {" \u2212 2"}};
    const QList<Piece> difference = {{"mean"}, {"1", S}, {"  \u2212  mean"}, {"2", S}};

    // Measure the denominator: root sign, pooled fraction, times, (1/n1 + 1/n2).
    const double innerGap = 7;
    // This repeats the width rule of fraction, including 22 × 0.4, so the measured width matches
    // the drawn one.
    const double pooledWidth = std::max(f.width(pooledTop), f.width(pooledBottom)) + 22 * 0.4;
    // Each 1/n fraction is counted as the width of n₁ plus 9, which approximates its 8.8 px
    // padding. The n₂ fraction is also measured with n₁.
    const double rest = f.width({{"  \u00d7  (  "}}) + 2 * (f.width({{"n"}, {"1", S}}) + 9) +
                        f.width({{"  +  "}}) + f.width({{"  )"}});
    const double rootWidth = 28;
    // The extra 10 leaves a margin after the closing parenthesis, under the end of the root's
    // overline.
    const double denominatorWidth = rootWidth + pooledWidth + rest + 10;
    const double lead = f.width({{"t  =  "}});
    // This centres the lead "t = " plus the denominator across the 1183-pixel width.
    const double x0 = (1183 - lead - denominatorWidth) / 2;
    const double mainBar = 40;

    // The lead's baseline sits 8 below the main bar, so it lines up with the bar. The numerator's
    // baseline sits 9 above the bar, centred over the denominator's width.
    f.draw({{"t  =  "}}, x0, mainBar + 8);
    const double left = x0 + lead;
    f.draw(difference, left + (denominatorWidth - f.width(difference)) / 2, mainBar - 9);
    f.line({left, mainBar}, {left + denominatorWidth, mainBar});

    // The square root sign over the whole denominator.
    const double innerBar = 84;
    const double rootTop = 50;
    const double rootBottom = 118;
    // The root sign is a small tick up to (8, 84), a thicker stroke down to 118, a rise to 50, and
    // an overline at 50 along the full denominator width.
    f.line({left + 2, innerBar + 4}, {left + 8, innerBar});
    f.line({left + 8, innerBar}, {left + 16, rootBottom}, 2.2);
    f.line({left + 16, rootBottom}, {left + rootWidth, rootTop});
    f.line({left + rootWidth, rootTop}, {left + denominatorWidth, rootTop});

    // The inner fraction starts 4 past the root's rise. Each later call continues from the x that
    // the previous one returned.
    double x = f.fraction(pooledTop, pooledBottom, left + rootWidth + 4, innerBar, innerGap);
    x = f.draw({{"  \u00d7  (  "}}, x, innerBar + 8);
    x = f.fraction({{"1"}}, {{"n"}, {"1", S}}, x, innerBar, innerGap) + 0;
    x = f.draw({{"  +  "}}, x, innerBar + 8);
    x = f.fraction({{"1"}}, {{"n"}, {"2", S}}, x, innerBar, innerGap);
    f.draw({{"  )"}}, x, innerBar + 8);
    return image;
}

QImage splash(int scale)
{
    // No fill is needed, because fillRect below covers the whole 282 × 174 logical area.
    QImage image(282 * scale, 174 * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 174);
    fill.setColorAt(0, QColor(32, 84, 148));
    fill.setColorAt(1, QColor(14, 40, 84));
    p.fillRect(QRect(0, 0, 282, 174), fill);
    // Two overlapping bell curves along the bottom.
    for (int k = 0; k < 2; ++k) {
        QPainterPath curve;
        // The centres are 116 and 168, with a spread of 30 and a height of 56. Each path runs
        // along the bottom edge and is closed there, so the area under the curve is filled. The
        // translucent fills let the overlap show both curves.
        const double centre = 116 + k * 52;
        curve.moveTo(0, 174);
        for (int x = 0; x <= 282; ++x) {
            const double z = (x - centre) / 30.0;
            curve.lineTo(x, 174 - 56 * std::exp(-z * z / 2));
        }
        curve.lineTo(282, 174);
        curve.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(k == 0 ? QColor(255, 255, 255, 46) : QColor(255, 200, 80, 70));
        p.drawPath(curve);
    }
    p.setPen(Qt::white);
    QFont title("DejaVu Sans");
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(0, 22, 282, 50), Qt::AlignHCenter | Qt::AlignVCenter, "VarimoX");
    QFont small("DejaVu Sans");
    small.setPixelSize(12);
    p.setFont(small);
    // The text is joined to the macro at compile time, so VARIMOX_VERSION must be a string
    // literal.
    p.drawText(QRectF(0, 70, 282, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               "Version " VARIMOX_VERSION);
    p.setPen(QColor(220, 230, 245));
    p.drawText(QRectF(0, 92, 282, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               "Student's t-test for two samples");
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    // The && chain stops at the first failed save. The formula is saved at JPEG quality 95 and the
    // splash at 92.
    const bool ok = icon().save(out.filePath("varimox.png")) &&
                    formula(1).save(out.filePath("formula.jpg"), "JPG", 95) &&
                    formula(2).save(out.filePath("formula@2x.jpg"), "JPG", 95) &&
                    splash(1).save(out.filePath("Splash.jpg"), "JPG", 92) &&
                    splash(2).save(out.filePath("Splash@2x.jpg"), "JPG", 92);
    return ok ? 0 : 1;
}
