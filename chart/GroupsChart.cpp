// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/GroupsChart.h"

#include "stats/NumberText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

GroupsChart::GroupsChart()
{
    setMinimumSize(260, 200);
    setAccessibleName("Chart of the groups");
}

void GroupsChart::setGroups(std::vector<GroupsChartGroup> groups)
{
    m_groups = std::move(groups);
    update();
}

void GroupsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintInto(painter, rect(), palette());
}

namespace {

// A step of 1, 2 or 5 times a power of ten giving about five ticks over the span.
double tickStep(double span)
{
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

} // namespace

void GroupsChart::paintInto(QPainter& painter, const QRectF& area, const QPalette& palette) const
{
    painter.save();
    painter.fillRect(area, palette.color(QPalette::Base));
    const QColor ink = palette.color(QPalette::Text);
    painter.setPen(ink);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (m_groups.empty()) {
        painter.drawText(area, Qt::AlignCenter, "Check two or more groups");
        painter.restore();
        return;
    }
    // The range of everything drawn: values, means and bar ends that are finite.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    for (const auto& g : m_groups) {
        for (const double v : g.values)
            take(v);
        take(g.mean);
        if (std::isfinite(g.bar)) {
            take(g.mean - g.bar);
            take(g.mean + g.bar);
        }
    }
    if (!std::isfinite(low)) {
        painter.drawText(area, Qt::AlignCenter, "Nothing to draw");
        painter.restore();
        return;
    }
    if (low == high) {
        low -= 1;
        high += 1;
    }
    // Room above the data for the letters.
    const double span = high - low;
    double step = tickStep(std::isfinite(span) ? span : high / 2 - low / 2);
    if (!std::isfinite(step) || step <= 0) step = 1;
    const double first = std::floor(low / step) * step;
    const double last = std::ceil(high / step) * step;
    std::vector<QString> labels;
    double labelWidth = 0;
    for (double v = first; v <= last + step / 2; v += step) {
        labels.push_back(QString::fromStdString(NumberText::tick(v, step, true)));
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(labels.back()));
    }
    const QRectF plot(area.left() + labelWidth + line, area.top() + 2 * line,
                      area.width() - labelWidth - 1.5 * line, area.height() - 4.5 * line);
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return;
    }
    auto yOf = [&](double v) {
        return plot.bottom() - (v - first) / (last - first) * plot.height();
    };
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double y = yOf(first + step * static_cast<double>(i));
        painter.drawLine(QPointF(plot.left() - line / 4, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(area.left(), y - line / 2, labelWidth + line / 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, labels[i]);
    }
    const double slot = plot.width() / static_cast<double>(m_groups.size());
    const double radius = std::max(1.5, std::min(line / 5, slot / 12));
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const auto& g = m_groups[i];
        const double centre = plot.left() + slot * (static_cast<double>(i) + 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Dots spread sideways a little by their order, so that equal values stay apart.
        for (std::size_t j = 0; j < g.values.size(); ++j) {
            if (!std::isfinite(g.values[j])) continue;
            const double offset = (static_cast<double>(j % 5) - 2) * radius * 1.2 - slot * 0.15;
            painter.drawEllipse(QPointF(centre + offset, yOf(g.values[j])), radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, std::max(1.0, line / 12)));
        const double barX = centre + slot * 0.2;
        const double half = std::min(slot * 0.15, line);
        if (std::isfinite(g.mean)) {
            painter.drawLine(QPointF(barX - half, yOf(g.mean)), QPointF(barX + half, yOf(g.mean)));
            if (std::isfinite(g.bar) && g.bar > 0) {
                const double top = yOf(g.mean + g.bar), bottom = yOf(g.mean - g.bar);
                painter.drawLine(QPointF(barX, top), QPointF(barX, bottom));
                painter.drawLine(QPointF(barX - half / 2, top), QPointF(barX + half / 2, top));
                painter.drawLine(QPointF(barX - half / 2, bottom),
                                 QPointF(barX + half / 2, bottom));
            }
        }
        painter.drawText(QRectF(centre - slot / 2, area.top(), slot, 1.8 * line),
                         Qt::AlignHCenter | Qt::AlignBottom, g.letters);
        const QString name = metrics.elidedText(g.name, Qt::ElideRight, slot - 2);
        painter.drawText(QRectF(centre - slot / 2, plot.bottom() + line / 4, slot, 1.2 * line),
                         Qt::AlignHCenter | Qt::AlignTop, name);
    }
    painter.restore();
}
