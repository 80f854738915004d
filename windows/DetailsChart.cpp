/*
 * Draws a chart of groups into any painter: each group's values as dots spread sideways where they
 * coincide, its mean as a thick line and its error bar as a capped line beside them. paintChart
 * takes the y range from every finite value, mean and bar end, stretches it to take in zero when
 * asked, and rounds it out to whole tick steps before drawing gridlines, tick labels, axes and one
 * equal slot per group. The widget keeps what setGroups gives it and repaints through paintInto,
 * which draws the same chart into any other painter.
 */
#include "windows/DetailsChart.h"

#include "stats/NumberText.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Tick spacing of 1, 2 or 5 times a power of ten giving about five ticks.
double tickStep(double span)
{
    // Five ticks over the span, raised to the next 1, 2 or 5 step: a span of 12 gives raw 2.4 and
    // a step of 5, a span of 37 gives raw 7.4 and a step of 10.
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

QString tickText(double v, double step)
{
    // Rounded to the step so that 0.30000000000000004 reads 0.3.
    const double rounded = std::round(v / step) * step;
    // A value within a millionth of a step of zero prints as 0, so rounding leftovers such as
    // -1e-17 show no sign; the text is cut to 10 characters, the width the left margin is measured
    // for.
    return QString::fromStdString(NumberText::plain(std::fabs(rounded) < step / 1e6 ? 0 : rounded))
        .left(10);
}

} // namespace

void paintChart(QPainter& painter, const QRectF& area, const std::vector<ChartGroup>& groups,
                const QString& barLabel, bool fromZero)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);

    // Bounds start infinite so that the first finite value replaces them; if no value is finite,
    // low stays infinite and nothing is drawn.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const ChartGroup& g : groups) {
        for (const double v : g.values)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        // The mean and both bar ends count too, so that the whole error bar stays inside the plot.
        for (const double v : {g.mean - g.bar, g.mean + g.bar, g.mean})
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    }
    const QFontMetricsF metrics(painter.font());
    if (!std::isfinite(low) || groups.empty()) {
        painter.drawText(area, Qt::AlignCenter, "Nothing to draw");
        painter.restore();
        return;
    }
    if (fromZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    // All values equal would make the span zero and divide by it in y; widening by 1 each way
    // gives the scale room.
    if (high - low < 1e-300) {
        low -= 1;
        high += 1;
    }
    const double step = tickStep(high - low);
    // Low 3.2 and high 9.7 give span 6.5, step 2, then low 2 and high 10; fitted, not from zero,
    // half a step more each way gives 1 and 11, keeping the extreme dots off the axes.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    if (!fromZero) {
        low -= step / 2;
        high += step / 2;
    }

    // The margin fits the widest tick text allowed by tickText, plus a gap.
    const double left = area.left() + metrics.horizontalAdvance("-0.0000000") + 8;
    const QRectF plot(left, area.top() + metrics.height(), area.right() - left - 10,
                      area.height() - 3 * metrics.height() - 6);
    auto y = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };

    painter.setPen(QPen(QColor(225, 225, 225), 0));
    // The bound goes half a step past high, so the top tick still draws when adding the step many
    // times leaves v a little above high.
    for (double v = low; v <= high + step / 2; v += step) {
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y(v) - metrics.height() / 2, left - area.left() - 6,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tickText(v, step));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    // Each group gets an equal share of the width; groups is not empty here, so there is no
    // division by zero.
    const double slot = plot.width() / double(groups.size());
    const QColor colours[] = {QColor(40, 96, 160), QColor(214, 120, 30)};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const ChartGroup& g = groups[i];
        const double centre = plot.left() + slot * (double(i) + 0.5);
        // Neighbouring groups alternate between the two colours.
        const QColor colour = colours[i % 2];
        // Values as dots, spread sideways where they repeat.
        painter.setPen(Qt::NoPen);
        QColor dot = colour;
        dot.setAlpha(150);
        painter.setBrush(dot);
        const double radius = std::clamp(slot / 40, 2.5, 6.0);
        std::vector<double> sorted = g.values;
        std::sort(sorted.begin(), sorted.end());
        // Dots go in sorted order, each counting the earlier dots that would overlap it
        // vertically; the count picks the offset: 0 stays put, 1 moves right by 2.2 radii, 2 moves
        // left by 2.2, 3 moves right by 4.4, and so on.
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            int same = 0;
            for (std::size_t m = 0; m < k; ++m)
                same += std::fabs(y(sorted[m]) - y(sorted[k])) < radius * 2;
            const double offset = (same % 2 ? 1 : -1) * ((same + 1) / 2) * radius * 2.2;
            painter.drawEllipse(QPointF(centre - slot * 0.15 + offset, y(sorted[k])), radius,
                                radius);
        }
        // Mean and error bar.
        const double barX = centre + (g.values.empty() ? 0 : slot * 0.15);
        const double halfCap = std::min(slot * 0.12, 18.0);
        painter.setPen(QPen(colour.darker(130), 2));
        // A zero, negative or non-finite half-width draws no bar; only a finite mean draws its
        // line.
        if (std::isfinite(g.bar) && g.bar > 0) {
            painter.drawLine(QPointF(barX, y(g.mean - g.bar)), QPointF(barX, y(g.mean + g.bar)));
            for (const double end : {g.mean - g.bar, g.mean + g.bar})
                painter.drawLine(QPointF(barX - halfCap * 0.6, y(end)),
                                 QPointF(barX + halfCap * 0.6, y(end)));
        }
        if (std::isfinite(g.mean)) {
            painter.setPen(QPen(colour.darker(130), 3));
            painter.drawLine(QPointF(barX - halfCap, y(g.mean)),
                             QPointF(barX + halfCap, y(g.mean)));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(centre - slot / 2, plot.bottom() + 4, slot, metrics.height()),
                         Qt::AlignCenter, g.name);
    }
    painter.drawText(
        QRectF(area.left(), area.bottom() - metrics.height(), area.width(), metrics.height()),
        Qt::AlignCenter, "Mean with " + barLabel);
    painter.restore();
}

DetailsChart::DetailsChart(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(240, 200);
}

void DetailsChart::setGroups(std::vector<ChartGroup> groups, const QString& barLabel, bool fromZero)
{
    m_groups = std::move(groups);
    m_barLabel = barLabel;
    m_fromZero = fromZero;
    update();
}

void DetailsChart::paintInto(QPainter& painter, const QRectF& area) const
{
    paintChart(painter, area, m_groups, m_barLabel, m_fromZero);
}

void DetailsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInto(painter, rect());
}
