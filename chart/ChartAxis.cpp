// SPDX-License-Identifier: GPL-3.0-or-later
// The y axis of the charts: ends, ticks and texts that hold at the edges of the doubles.
#include "chart/ChartAxis.h"

#include "chart/FigureStyle.h"
#include "stats/NumberText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr std::size_t kMaxTicks = 64;

// Distance to the next double away from zero; the smallest subnormal for 0.
double ulp(double x)
{
    x = std::fabs(x);
    if (!(x >= DBL_MIN)) return DBL_TRUE_MIN;
    return std::ldexp(1.0, std::ilogb(x) - DBL_MANT_DIG + 1);
}

double clampFinite(double x)
{
    return std::clamp(x, -DBL_MAX, DBL_MAX);
}

// Tick spacing of 1, 2 or 5 times a power of ten, at least raw (finite, positive).
double tickStep(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power * (1 + 1e-12) && std::isfinite(m * power)) return m * power;
    return 1e308; // raw is close to the largest double: ticks at 0 and +-1e308
}

} // namespace

double ChartAxis::share(double v) const
{
    return std::clamp((v * 0.5 - low * 0.5) / (high * 0.5 - low * 0.5), 0.0, 1.0);
}

QString ChartAxis::text(double v) const
{
    return withMinusSigns(QString::fromStdString(NumberText::tick(v, step, fixed)));
}

ChartAxis makeAxis(double low, double high, bool fromZero, bool margin)
{
    if (fromZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (low == high) {
        const double d = low == 0 ? 1 : std::fabs(low) / 10;
        low = clampFinite(low - d);
        high = clampFinite(high + d);
    }
    const double largest = std::max(std::fabs(low), std::fabs(high));
    // Halves first, so that the span of opposite extremes does not overflow.
    const double raw = (high * 0.5 - low * 0.5) * 0.4;
    ChartAxis axis;
    axis.step = tickStep(std::max({raw, 16 * ulp(largest), 1e-300}));
    // Forgiving the last bits of the division: 2e-5 / 5e-6 is 4.000000000000001.
    double first = std::floor(low / axis.step + 1e-9);
    double last = std::ceil(high / axis.step - 1e-9);
    if (last <= first) high > first* axis.step ? last = first + 1 : first = last - 1;
    const double half = margin ? 0.5 : 0;
    axis.low = clampFinite((first - half) * axis.step);
    axis.high = clampFinite((last + half) * axis.step);
    if (!(axis.high > axis.low)) {
        axis.low = clampFinite(axis.low - axis.step);
        axis.high = clampFinite(axis.high + axis.step);
    }
    for (double k = first; k <= last && axis.ticks.size() < kMaxTicks; ++k) {
        const double v = k * axis.step;
        if (std::isfinite(v) && v >= axis.low && v <= axis.high)
            axis.ticks.push_back(v == 0 ? 0 : v);
    }
    axis.fixed = std::max(std::fabs(axis.low), std::fabs(axis.high)) < 1e9 && axis.step >= 1e-4;
    return axis;
}

double tickTextWidth(const QFontMetricsF& metrics, const ChartAxis& axis)
{
    double width = 0;
    for (const double v : axis.ticks)
        width = std::max(width, metrics.horizontalAdvance(axis.text(v)));
    return width;
}

void paintAxisLabel(QPainter& painter, const QRectF& area, const QString& label)
{
    if (area.isEmpty() || label.isEmpty()) return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.save();
    painter.translate(area.left(), area.bottom());
    painter.rotate(-90);
    painter.drawText(QRectF(0, 0, area.height(), area.width()), Qt::AlignCenter,
                     metrics.elidedText(label, Qt::ElideRight, area.height()));
    painter.restore();
}
