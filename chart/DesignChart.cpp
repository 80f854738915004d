// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/DesignChart.h"

#include "stats/NumberText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kMaxTicks = 64;

double clampFinite(double x)
{
    return std::clamp(x, -DBL_MAX, DBL_MAX);
}

// A y axis over low .. high (finite, low <= high): ends on whole ticks of 1, 2 or 5 times a power
// of ten, computed in halves so that the span of opposite extremes does not overflow, with the
// step kept above the values' own rounding so that the ticks stay distinct.
struct Axis {
    double low = 0, high = 1, step = 1;
    std::vector<double> ticks;
    bool fixed = true;

    // Where v lies along the axis, 0 at low, 1 at high.
    double share(double v) const
    {
        return std::clamp((v * 0.5 - low * 0.5) / (high * 0.5 - low * 0.5), 0.0, 1.0);
    }
};

Axis makeAxis(double low, double high)
{
    if (low == high) {
        const double d = low == 0 ? 1 : std::fabs(low) / 10;
        low = clampFinite(low - d);
        high = clampFinite(high + d);
    }
    const double largest = std::max(std::fabs(low), std::fabs(high));
    const double raw =
        std::max({(high * 0.5 - low * 0.5) * 0.4, 16 * largest * DBL_EPSILON, 1e-300});
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    Axis axis;
    axis.step = 1e308;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power * (1 + 1e-12) && std::isfinite(m * power)) {
            axis.step = m * power;
            break;
        }
    double first = std::floor(low / axis.step + 1e-9);
    double last = std::ceil(high / axis.step - 1e-9);
    if (last <= first) last = first + 1;
    axis.low = clampFinite(first * axis.step);
    axis.high = clampFinite(last * axis.step);
    if (!(axis.high > axis.low)) {
        axis.low = -DBL_MAX;
        axis.high = DBL_MAX;
    }
    for (double k = first; k <= last && axis.ticks.size() < kMaxTicks; ++k) {
        const double v = k * axis.step;
        if (std::isfinite(v) && v >= axis.low && v <= axis.high)
            axis.ticks.push_back(v == 0 ? 0 : v);
    }
    axis.fixed = largest < 1e9 && axis.step >= 1e-4;
    return axis;
}

// The range of the finite values given; false when there is none.
struct Range {
    double low = DBL_MAX, high = -DBL_MAX;
    int lost = 0;
    void take(double v)
    {
        if (!std::isfinite(v)) {
            ++lost;
            return;
        }
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool any() const { return low <= high; }
};

QColor blend(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

// What both charts share: the background, the title, the note of what was left out, the colours
// of the two groups.
struct Frame {
    QRectF rest; // below the title and the note
    double lineHeight = 0;
    double unit = 1;
    QColor background, ink, colours[2];
};

Frame beginFrame(QPainter& painter, const QRectF& area, const QString& title, int lost,
                 const QPalette& palette)
{
    Frame f;
    f.background = palette.color(QPalette::Base);
    f.ink = palette.color(QPalette::Text);
    const bool dark = f.background.lightnessF() < 0.5;
    f.colours[0] = dark ? QColor(110, 170, 240) : QColor(40, 96, 160);
    f.colours[1] = dark ? QColor(245, 165, 85) : QColor(214, 120, 30);
    painter.fillRect(area, f.background);
    const QFontMetricsF metrics(painter.font(), painter.device());
    f.lineHeight = metrics.height();
    f.unit = std::max(0.5, f.lineHeight / 15);
    double top = area.top();
    painter.setPen(f.ink);
    if (!title.isEmpty()) {
        QFont bold = painter.font();
        bold.setBold(true);
        const QFont plain = painter.font();
        painter.setFont(bold);
        const QFontMetricsF boldMetrics(bold, painter.device());
        painter.drawText(QRectF(area.left(), top + 0.25 * f.lineHeight, area.width(), f.lineHeight),
                         Qt::AlignCenter,
                         boldMetrics.elidedText(title, Qt::ElideRight, area.width()));
        painter.setFont(plain);
        top += 1.5 * f.lineHeight;
    }
    if (lost > 0) {
        const QString note = "Not drawn (not a finite number): " +
                             QString::fromStdString(NumberText::integer(lost)) +
                             (lost == 1 ? " value" : " values");
        painter.drawText(QRectF(area.left(), top, area.width(), f.lineHeight), Qt::AlignCenter,
                         metrics.elidedText(note, Qt::ElideRight, area.width()));
        top += f.lineHeight;
    }
    f.rest = QRectF(area.left(), top + 0.75 * f.lineHeight, area.width(),
                    area.bottom() - top - 0.75 * f.lineHeight);
    return f;
}

double labelWidth(const QFontMetricsF& metrics, const Axis& axis)
{
    double width = 0;
    for (const double v : axis.ticks)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(
                                    NumberText::tick(v, axis.step, axis.fixed))));
    return width;
}

// The grid and tick labels of an axis over plot, the labels right of labelsRight (left of the
// plot) or, with onRight, left-aligned beyond the plot's right edge.
void paintAxis(QPainter& painter, const Frame& f, const QRectF& plot, const Axis& axis,
               double labelsLeft, double labelsRight, bool onRight)
{
    const QPen grid(blend(f.background, f.ink, 0.15), f.unit);
    for (const double v : axis.ticks) {
        const double y = plot.bottom() - axis.share(v) * plot.height();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(f.ink);
        painter.drawText(
            QRectF(labelsLeft, y - f.lineHeight / 2, labelsRight - labelsLeft, f.lineHeight),
            (onRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
            QString::fromStdString(NumberText::tick(v, axis.step, axis.fixed)));
    }
    painter.setPen(QPen(f.ink, f.unit));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

void paintName(QPainter& painter, const Frame& f, const QString& name, double centre, double width,
               double top)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.setPen(f.ink);
    painter.drawText(QRectF(centre - width / 2, top, width, f.lineHeight), Qt::AlignCenter,
                     metrics.elidedText(name, Qt::ElideRight, std::max(0.0, width - 4 * f.unit)));
}

} // namespace

void paintPairedChart(QPainter& painter, const QRectF& area, const PairedChart& chart,
                      const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Range values, differences;
    for (const double v : chart.first)
        values.take(v);
    for (const double v : chart.second)
        values.take(v);
    differences.take(0);
    differences.take(chart.meanDifference);
    // An infinite bound of a one-sided interval is an arrow, not a lost value.
    for (const double b : {chart.low, chart.high})
        if (!std::isinf(b)) differences.take(b);
    const int lost = values.lost + differences.lost;
    const Frame f = beginFrame(painter, area, chart.title, lost, palette);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double u = f.unit;
    if (!values.any()) {
        painter.restore();
        return;
    }
    const Axis left = makeAxis(values.low, values.high);
    const Axis right = makeAxis(differences.low, differences.high);
    const double leftLabels = labelWidth(metrics, left);
    const double rightLabels = labelWidth(metrics, right);
    // Two thirds for the pairs, a third for the difference, each with its own axis.
    const double top = f.rest.top();
    const double bottom = f.rest.bottom() - 2 * f.lineHeight - 6 * u;
    const double split = f.rest.left() + f.rest.width() * 0.64;
    const QRectF pairs(f.rest.left() + leftLabels + 8 * u, top,
                       split - f.rest.left() - leftLabels - 16 * u, bottom - top);
    const QRectF difference(split + rightLabels + 8 * u, top,
                            f.rest.right() - split - rightLabels - 16 * u, bottom - top);
    if (!(pairs.width() >= 8 * u && pairs.height() >= 8 * u && difference.width() >= 8 * u)) {
        painter.restore();
        return;
    }
    paintAxis(painter, f, pairs, left, f.rest.left(), pairs.left() - 6 * u, false);
    paintAxis(painter, f, difference, right, split, difference.left() - 6 * u, false);

    const double x1 = pairs.left() + pairs.width() * 0.25;
    const double x2 = pairs.left() + pairs.width() * 0.75;
    auto y = [&](const Axis& axis, const QRectF& plot, double v) {
        return plot.bottom() - axis.share(v) * plot.height();
    };
    const double radius = std::clamp(pairs.width() / 60, 2.5 * u, 5 * u);
    const std::size_t n = std::min(chart.first.size(), chart.second.size());
    painter.setPen(QPen(blend(f.background, f.ink, 0.45), u));
    for (std::size_t i = 0; i < n; ++i)
        if (std::isfinite(chart.first[i]) && std::isfinite(chart.second[i]))
            painter.drawLine(QPointF(x1, y(left, pairs, chart.first[i])),
                             QPointF(x2, y(left, pairs, chart.second[i])));
    painter.setPen(Qt::NoPen);
    for (int g = 0; g < 2; ++g) {
        QColor dot = f.colours[g];
        dot.setAlpha(190);
        painter.setBrush(dot);
        for (const double v : g == 0 ? chart.first : chart.second)
            if (std::isfinite(v))
                painter.drawEllipse(QPointF(g == 0 ? x1 : x2, y(left, pairs, v)), radius, radius);
    }
    painter.setBrush(Qt::NoBrush);
    paintName(painter, f, chart.name1, x1, pairs.width() / 2, pairs.bottom() + 4 * u);
    paintName(painter, f, chart.name2, x2, pairs.width() / 2, pairs.bottom() + 4 * u);

    // The difference: 0 dashed, the mean as a dot, its interval as a bar with caps, an arrow
    // where a bound is infinite.
    const double xd = difference.center().x();
    const double zero = y(right, difference, 0);
    painter.setPen(QPen(f.ink, u, Qt::DashLine));
    painter.drawLine(QPointF(difference.left(), zero), QPointF(difference.right(), zero));
    const QColor line = blend(f.ink, f.colours[0], 0.5);
    if (std::isfinite(chart.meanDifference)) {
        const double cap = std::min(difference.width() * 0.2, 10 * u);
        painter.setPen(QPen(line, 2 * u, Qt::SolidLine, Qt::FlatCap));
        const bool lowKnown = !std::isnan(chart.low), highKnown = !std::isnan(chart.high);
        const double yLow =
            std::isinf(chart.low) ? difference.bottom() : y(right, difference, chart.low);
        const double yHigh =
            std::isinf(chart.high) ? difference.top() : y(right, difference, chart.high);
        if (lowKnown && highKnown) {
            painter.drawLine(QPointF(xd, yLow), QPointF(xd, yHigh));
            for (const auto& [end, infinite, sign] : {std::tuple{yLow, std::isinf(chart.low), 1.0},
                                                      {yHigh, std::isinf(chart.high), -1.0}}) {
                if (infinite) {
                    painter.drawLine(QPointF(xd - cap * 0.6, end + sign * cap * 0.6),
                                     QPointF(xd, end));
                    painter.drawLine(QPointF(xd + cap * 0.6, end + sign * cap * 0.6),
                                     QPointF(xd, end));
                } else {
                    painter.drawLine(QPointF(xd - cap * 0.6, end), QPointF(xd + cap * 0.6, end));
                }
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(line);
        painter.drawEllipse(QPointF(xd, y(right, difference, chart.meanDifference)), 1.6 * radius,
                            1.6 * radius);
        painter.setBrush(Qt::NoBrush);
    }
    paintName(painter, f, "Difference", xd, difference.width() + rightLabels + 16 * u,
              difference.bottom() + 4 * u);
    painter.setPen(f.ink);
    painter.drawText(QRectF(area.left(), area.bottom() - f.lineHeight, area.width(), f.lineHeight),
                     Qt::AlignCenter,
                     "Pairs joined; mean difference (first - second) with " + chart.intervalName);
    painter.restore();
}

void paintOneSampleChart(QPainter& painter, const QRectF& area, const OneSampleChart& chart,
                         const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Range range;
    for (const double v : chart.values1)
        range.take(v);
    for (const double v : chart.values2)
        range.take(v);
    for (const double v : {chart.mean1, chart.mean2, chart.testValue})
        range.take(v);
    const Frame f = beginFrame(painter, area, chart.title, range.lost, palette);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double u = f.unit;
    if (!range.any()) {
        painter.restore();
        return;
    }
    const Axis axis = makeAxis(range.low, range.high);
    const double labels = labelWidth(metrics, axis);
    const double bottom = f.rest.bottom() - 2 * f.lineHeight - 6 * u;
    const QRectF plot(f.rest.left() + labels + 8 * u, f.rest.top(),
                      f.rest.width() - labels - 16 * u, bottom - f.rest.top());
    if (!(plot.width() >= 8 * u && plot.height() >= 8 * u)) {
        painter.restore();
        return;
    }
    paintAxis(painter, f, plot, axis, f.rest.left(), plot.left() - 6 * u, false);
    auto y = [&](double v) { return plot.bottom() - axis.share(v) * plot.height(); };
    const double radius = std::clamp(plot.width() / 80, 2.5 * u, 5 * u);
    for (int g = 0; g < 2; ++g) {
        const std::vector<double>& values = g == 0 ? chart.values1 : chart.values2;
        const double centre = plot.left() + plot.width() * (g == 0 ? 0.25 : 0.75);
        // Dots spread sideways where they would overlap.
        std::vector<double> ys;
        for (const double v : values)
            if (std::isfinite(v)) ys.push_back(y(v));
        std::sort(ys.begin(), ys.end());
        QColor dot = f.colours[g];
        dot.setAlpha(170);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        const double reach = plot.width() * 0.18;
        for (std::size_t k = 0; k < ys.size(); ++k) {
            int same = 0;
            for (std::size_t m = k; m-- > 0 && ys[k] - ys[m] < 2 * radius;)
                ++same;
            const double side = same % 2 ? 1 : -1;
            const double offset = std::min(reach, ((same + 1) / 2) * 2.2 * radius);
            painter.drawEllipse(QPointF(centre - plot.width() * 0.06 + side * offset, ys[k]),
                                radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
        const double mean = g == 0 ? chart.mean1 : chart.mean2;
        if (std::isfinite(mean)) {
            const QColor line = f.background.lightnessF() < 0.5 ? f.colours[g].lighter(115)
                                                                : f.colours[g].darker(130);
            painter.setPen(QPen(line, 3 * u, Qt::SolidLine, Qt::FlatCap));
            const double x = centre + plot.width() * 0.12;
            painter.drawLine(QPointF(x - 10 * u, y(mean)), QPointF(x + 10 * u, y(mean)));
        }
        paintName(painter, f, g == 0 ? chart.name1 : chart.name2, centre, plot.width() / 2,
                  plot.bottom() + 4 * u);
    }
    if (std::isfinite(chart.testValue)) {
        const double at = y(chart.testValue);
        painter.setPen(QPen(f.ink, 1.5 * u, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
    painter.setPen(f.ink);
    painter.drawText(QRectF(area.left(), area.bottom() - f.lineHeight, area.width(), f.lineHeight),
                     Qt::AlignCenter,
                     std::isfinite(chart.testValue)
                         ? "Values and means; dashed: the test value " +
                               QString::fromStdString(NumberText::readable(chart.testValue))
                         : QString("Values and means"));
    painter.restore();
}
