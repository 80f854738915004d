// SPDX-License-Identifier: GPL-3.0-or-later
// The paired and one-sample charts: pairs joined with their mean difference, values against the
// test value, on the shared axis and in the figure's style.
#include "chart/DesignChart.h"

#include "chart/ChartAxis.h"

#include "stats/NumberText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The range of the finite values given; false when there is none.
struct Range {
    // Starting low above high keeps any() false until the first finite value is taken.
    double low = DBL_MAX, high = -DBL_MAX;
    // NaN and infinities land here and are left out of low and high.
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

// What both charts share: the background, the title, the note of what was left out, the colours
// of the two groups, the band of the y axis's label and the lines under the plot.
struct Frame {
    QRectF rest; // below the title and the note, right of the axis label's band
    double lineHeight = 0;
    double unit = 1;
    QColor background, ink, colours[2];
    QString axisLabel;
    double labelLeft = 0; // the axis label's band, left of rest
    // Three lines (name, count, legend) when counts are shown, else two, plus 6 units of gap.
    double below = 0;     // the names, the counts and the legend under the plot
};

Frame beginFrame(QPainter& painter, const QRectF& area, const QString& title, int lost,
                 const QPalette& palette, const FigureStyle& style, bool counts)
{
    Frame f;
    f.background = palette.color(QPalette::Base);
    f.ink = palette.color(QPalette::Text);
    const bool dark = isDark(f.background);
    for (std::size_t g = 0; g < 2; ++g)
        f.colours[g] = groupColour(g, style.greyscale, dark);
    f.axisLabel = style.axisLabel;
    painter.fillRect(area, f.background);
    const QFontMetricsF metrics(painter.font(), painter.device());
    f.lineHeight = metrics.height();
    f.unit = std::max(0.5, f.lineHeight / 15);
    double top = area.top();
    painter.setPen(f.ink);
    // The title is bold, a quarter line down, and takes a line and a half; the plain font is put
    // back so later metrics measure plain text.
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
    // The plot area starts three quarters of a line below the texts: with 15-pixel lines, a title
    // and a note, rest begins 48.75 pixels below the area's top.
    f.rest = QRectF(area.left(), top + 0.75 * f.lineHeight, area.width(),
                    area.bottom() - top - 0.75 * f.lineHeight);
    f.labelLeft = area.left();
    // The rotated axis label gets a band one line wide plus 4 units, and rest moves right past it.
    if (!f.axisLabel.isEmpty()) f.rest.setLeft(area.left() + f.lineHeight + 4 * f.unit);
    f.below = (counts ? 3 : 2) * f.lineHeight + 6 * f.unit;
    return f;
}

// The grid and tick labels of an axis over plot, the labels between labelsLeft and labelsRight
// (left of the plot).
void paintAxis(QPainter& painter, const Frame& f, const QRectF& plot, const ChartAxis& axis,
               double labelsLeft, double labelsRight)
{
    // Grid lines are 15% of the ink over the background; each tick's text is right-aligned to end
    // at labelsRight and centred on its line.
    const QPen grid(blend(f.background, f.ink, 0.15), f.unit);
    for (const double v : axis.ticks) {
        const double y = plot.bottom() - axis.share(v) * plot.height();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(f.ink);
        painter.drawText(
            QRectF(labelsLeft, y - f.lineHeight / 2, labelsRight - labelsLeft, f.lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, axis.text(v));
    }
    // The two axis lines are drawn after the grid so they lie on top of it.
    painter.setPen(QPen(f.ink, f.unit));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

void paintName(QPainter& painter, const Frame& f, const QString& name, double centre, double width,
               double top)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.setPen(f.ink);
    // The text is elided 4 units short of the width so neighbouring names keep a gap.
    painter.drawText(QRectF(centre - width / 2, top, width, f.lineHeight), Qt::AlignCenter,
                     metrics.elidedText(name, Qt::ElideRight, std::max(0.0, width - 4 * f.unit)));
}

// A group's name under the plot and its n under the name.
void paintGroupName(QPainter& painter, const Frame& f, const QString& name, std::int64_t n,
                    double centre, double width, double plotBottom)
{
    paintName(painter, f, name, centre, width, plotBottom + 4 * f.unit);
    // The count row is drawn only for a positive n.
    if (n > 0)
        paintName(painter, f, countText(n), centre, width, plotBottom + 4 * f.unit + f.lineHeight);
}

// The axis label along the plot's left, and the legend on the chart's last line: the first of
// its wordings that fits a journal's column, the last cut short where none does.
void paintFrameTexts(QPainter& painter, const Frame& f, const QRectF& area, const QRectF& plot,
                     const QStringList& legends)
{
    painter.setPen(f.ink);
    if (!f.axisLabel.isEmpty())
        paintAxisLabel(painter, QRectF(f.labelLeft, plot.top(), f.lineHeight, plot.height()),
                       f.axisLabel);
    const QFontMetricsF metrics(painter.font(), painter.device());
    // legends.last() needs at least one wording; each caller passes one or more, longest first,
    // and the first that fits is used, elided in any case.
    QString legend = legends.last();
    for (const QString& wording : legends)
        if (metrics.horizontalAdvance(wording) <= area.width()) {
            legend = wording;
            break;
        }
    painter.drawText(QRectF(area.left(), area.bottom() - f.lineHeight, area.width(), f.lineHeight),
                     Qt::AlignCenter, metrics.elidedText(legend, Qt::ElideRight, area.width()));
}

} // namespace

void paintPairedChart(QPainter& painter, const QRectF& area, const PairedChart& chart,
                      const QPalette& palette, const FigureStyle& style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool showDifference = style.showDifference;
    // The difference range always holds 0, so the dashed zero line always lies on its axis.
    Range values, differences;
    for (const double v : chart.first)
        values.take(v);
    for (const double v : chart.second)
        values.take(v);
    differences.take(0);
    // A NaN or infinite mean difference is counted in lost.
    differences.take(chart.meanDifference);
    // An infinite bound of a one-sided interval is an arrow, not a lost value.
    for (const double b : {chart.low, chart.high})
        if (!std::isinf(b)) differences.take(b);
    // Losses among the differences are reported only when the difference panel is drawn.
    const int lost = values.lost + (showDifference ? differences.lost : 0);
    const Frame f =
        beginFrame(painter, area, chart.title, lost, palette, style, chart.n1 > 0 || chart.n2 > 0);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double u = f.unit;
    // With no finite value only the background, title and note are drawn.
    if (!values.any()) {
        painter.restore();
        return;
    }
    const ChartAxis left = makeAxis(values.low, values.high, chart.fromZero, false);
    const ChartAxis right = makeAxis(differences.low, differences.high, false, false);
    const double leftLabels = tickTextWidth(metrics, left);
    const double rightLabels = showDifference ? tickTextWidth(metrics, right) : 0;
    // Two thirds for the pairs, a third for the difference, each with its own axis.
    const double top = f.rest.top();
    const double bottom = f.rest.bottom() - f.below;
    // The pairs take 64% of the width when the difference is shown: with rest 600 wide the split
    // lies 384 to the right of its left edge.
    const double split = showDifference ? f.rest.left() + f.rest.width() * 0.64 : f.rest.right();
    // Each plot sits 8 units right of its tick texts; the pairs leave 16 units before the split
    // when the difference follows, else 8 before the right edge.
    const QRectF pairs(f.rest.left() + leftLabels + 8 * u, top,
                       split - f.rest.left() - leftLabels - (showDifference ? 16 : 8) * u,
                       bottom - top);
    const QRectF difference(split + rightLabels + 8 * u, top,
                            f.rest.right() - split - rightLabels - 16 * u, bottom - top);
    // If either plot would be under 8 units (or NaN) nothing more is drawn.
    if (!(pairs.width() >= 8 * u && pairs.height() >= 8 * u &&
          (!showDifference || difference.width() >= 8 * u))) {
        painter.restore();
        return;
    }
    paintAxis(painter, f, pairs, left, f.rest.left(), pairs.left() - 6 * u);
    if (showDifference) paintAxis(painter, f, difference, right, split, difference.left() - 6 * u);

    const double x1 = pairs.left() + pairs.width() * 0.25;
    const double x2 = pairs.left() + pairs.width() * 0.75;
    auto y = [&](const ChartAxis& axis, const QRectF& plot, double v) {
        return plot.bottom() - axis.share(v) * plot.height();
    };
    // Dots are a sixtieth of the pairs' width, kept between 2.5 and 5 units: with a unit of 1, a
    // width of 300 gives 5 and a width of 120 gives 2.5.
    const double radius = std::clamp(pairs.width() / 60, 2.5 * u, 5 * u);
    // Lines join only pairs with both values finite, up to the shorter list; unmatched finite
    // values still get their dots below.
    const std::size_t n = std::min(chart.first.size(), chart.second.size());
    // Lines are drawn before the dots so the dots cover their ends.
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
    // Each name gets half the plot's width, centred at its column, so the two names meet in the
    // middle.
    paintGroupName(painter, f, chart.name1, chart.n1, x1, pairs.width() / 2, pairs.bottom());
    paintGroupName(painter, f, chart.name2, chart.n2, x2, pairs.width() / 2, pairs.bottom());
    const QString meanDifference =
        "mean difference (first \u2212 second) with " + chart.intervalName;
    paintFrameTexts(painter, f, area, pairs,
                    showDifference
                        ? QStringList{"Pairs joined; " + meanDifference, "Pairs; " + meanDifference,
                                      "Mean difference with " + chart.intervalName}
                        : QStringList{"Pairs joined"});
    if (!showDifference) {
        painter.restore();
        return;
    }

    // The difference: 0 dashed, the mean as a dot, its interval as a bar with caps, an arrow
    // where a bound is infinite.
    const double xd = difference.center().x();
    const double zero = y(right, difference, 0);
    painter.setPen(QPen(f.ink, u, Qt::DashLine));
    painter.drawLine(QPointF(difference.left(), zero), QPointF(difference.right(), zero));
    const QColor line = blend(f.ink, f.colours[0], 0.5);
    // With a non-finite mean difference only the zero line and the panel's name are drawn.
    if (std::isfinite(chart.meanDifference)) {
        const double cap = std::min(difference.width() * 0.2, 10 * u);
        painter.setPen(QPen(line, 2 * u, Qt::SolidLine, Qt::FlatCap));
        // The bar is drawn only when neither bound is NaN; an infinite low runs to the plot's
        // bottom and an infinite high to its top.
        const bool lowKnown = !std::isnan(chart.low), highKnown = !std::isnan(chart.high);
        const double yLow =
            std::isinf(chart.low) ? difference.bottom() : y(right, difference, chart.low);
        const double yHigh =
            std::isinf(chart.high) ? difference.top() : y(right, difference, chart.high);
        if (lowKnown && highKnown) {
            painter.drawLine(QPointF(xd, yLow), QPointF(xd, yHigh));
            // At an infinite end two arms reach 0.6 caps sideways and 0.6 caps past the end, away
            // from the bar: below it at the low end, above it at the high end.
            for (const auto& [end, infinite, sign] : {std::tuple{yLow, std::isinf(chart.low), 1.0},
                                                      {yHigh, std::isinf(chart.high), -1.0}}) {
                if (infinite) {
                    painter.drawLine(QPointF(xd - cap * 0.6, end + sign * cap * 0.6),
                                     QPointF(xd, end));
                    painter.drawLine(QPointF(xd + cap * 0.6, end + sign * cap * 0.6),
                                     QPointF(xd, end));
                } else {
                    // A finite end gets a flat cap 1.2 caps wide.
                    painter.drawLine(QPointF(xd - cap * 0.6, end), QPointF(xd + cap * 0.6, end));
                }
            }
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(line);
        // The mean dot, 1.6 times the pairs' radius, is drawn after the bar so it sits on top.
        painter.drawEllipse(QPointF(xd, y(right, difference, chart.meanDifference)), 1.6 * radius,
                            1.6 * radius);
        painter.setBrush(Qt::NoBrush);
    }
    // The name spans the difference plot with its tick texts and gaps.
    paintName(painter, f, "Difference", xd, difference.width() + rightLabels + 16 * u,
              difference.bottom() + 4 * u);
    painter.restore();
}

void paintOneSampleChart(QPainter& painter, const QRectF& area, const OneSampleChart& chart,
                         const QPalette& palette, const FigureStyle& style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Both groups, both means and the test value share one axis, so all of them fit it; non-finite
    // means or a non-finite test value are counted in lost too.
    Range range;
    for (const double v : chart.values1)
        range.take(v);
    for (const double v : chart.values2)
        range.take(v);
    for (const double v : {chart.mean1, chart.mean2, chart.testValue})
        range.take(v);
    const Frame f = beginFrame(painter, area, chart.title, range.lost, palette, style,
                               chart.n1 > 0 || chart.n2 > 0);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double u = f.unit;
    if (!range.any()) {
        painter.restore();
        return;
    }
    const ChartAxis axis = makeAxis(range.low, range.high, chart.fromZero, false);
    const double labels = tickTextWidth(metrics, axis);
    const double bottom = f.rest.bottom() - f.below;
    const QRectF plot(f.rest.left() + labels + 8 * u, f.rest.top(),
                      f.rest.width() - labels - 16 * u, bottom - f.rest.top());
    if (!(plot.width() >= 8 * u && plot.height() >= 8 * u)) {
        painter.restore();
        return;
    }
    paintAxis(painter, f, plot, axis, f.rest.left(), plot.left() - 6 * u);
    auto y = [&](double v) { return plot.bottom() - axis.share(v) * plot.height(); };
    // A smaller dot than the pairs' chart uses: an eightieth of the plot's width, between 2.5 and
    // 5 units.
    const double radius = std::clamp(plot.width() / 80, 2.5 * u, 5 * u);
    for (int g = 0; g < 2; ++g) {
        const std::vector<double>& values = g == 0 ? chart.values1 : chart.values2;
        const double centre = plot.left() + plot.width() * (g == 0 ? 0.25 : 0.75);
        // Dots spread sideways where they would overlap.
        std::vector<double> ys;
        for (const double v : values)
            if (std::isfinite(v)) ys.push_back(y(v));
        // Sorting puts dots that would overlap next to each other.
        std::sort(ys.begin(), ys.end());
        QColor dot = f.colours[g];
        dot.setAlpha(170);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        const double reach = plot.width() * 0.18;
        // same counts the directly preceding dots closer than a diameter; odd counts go right,
        // even ones left, ceil(same/2) times 2.2 radii out, at most reach. With three equal values
        // and radius 4: offsets 0, +8.8 and -8.8.
        for (std::size_t k = 0; k < ys.size(); ++k) {
            int same = 0;
            for (std::size_t m = k; m-- > 0 && ys[k] - ys[m] < 2 * radius;)
                ++same;
            const double side = same % 2 ? 1 : -1;
            const double offset = std::min(reach, ((same + 1) / 2) * 2.2 * radius);
            // The dots sit 6% of the width left of the column's centre, leaving room for the mean
            // bar 12% right of it.
            painter.drawEllipse(QPointF(centre - plot.width() * 0.06 + side * offset, ys[k]),
                                radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
        const double mean = g == 0 ? chart.mean1 : chart.mean2;
        if (std::isfinite(mean)) {
            // The mean bar is lightened on a dark background and darkened on a light one, 3 units
            // thick and 20 units long.
            const QColor line =
                isDark(f.background) ? f.colours[g].lighter(115) : f.colours[g].darker(130);
            painter.setPen(QPen(line, 3 * u, Qt::SolidLine, Qt::FlatCap));
            const double x = centre + plot.width() * 0.12;
            painter.drawLine(QPointF(x - 10 * u, y(mean)), QPointF(x + 10 * u, y(mean)));
        }
        paintGroupName(painter, f, g == 0 ? chart.name1 : chart.name2, g == 0 ? chart.n1 : chart.n2,
                       centre, plot.width() / 2, plot.bottom());
    }
    if (std::isfinite(chart.testValue)) {
        const double at = y(chart.testValue);
        painter.setPen(QPen(f.ink, 1.5 * u, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
    // The test value's text is made even when it is not finite, but only the finite case puts it
    // in the legend.
    const QString testValue =
        withMinusSigns(QString::fromStdString(NumberText::readable(chart.testValue)));
    paintFrameTexts(painter, f, area, plot,
                    std::isfinite(chart.testValue)
                        ? QStringList{"Values and means; dashed: the test value " + testValue,
                                      "Dashed: the test value " + testValue}
                        : QStringList{"Values and means"});
    painter.restore();
}
