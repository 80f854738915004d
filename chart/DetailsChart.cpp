// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of independent groups side by side (also the several groups' one): where its dots,
// means, bars, bracket, letters and labels go, and their painting.
#include "chart/DetailsChart.h"

#include "chart/ChartAxis.h"

#include "stats/NumberText.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Upper bound on how many difference ticks are built, so that loop stays bounded even when the
// step is tiny next to the span it has to cover.
constexpr std::size_t kMaxTicks = 64;

// Builds a count for the "Not drawn" note, such as "3 values" or "1 mean": the number as
// NumberText writes it, then the singular word only when n is exactly 1.
QString counted(qsizetype n, const char* one, const char* many)
{
    return QString::fromStdString(NumberText::integer(n)) + ' ' +
           QLatin1String(n == 1 ? one : many);
}

} // namespace

// Works out every position of the chart without painting anything, so paintChart only draws what
// it returns. When there is nothing finite to show, or the area is too small, it returns early
// with just the title and note set and the plot left unset, which paintChart reads as nothing more
// to draw.
ChartLayout chartLayout(const QRectF& area, const QFontMetricsF& metrics,
                        const std::vector<ChartGroup>& groups, bool fromZero,
                        const ChartMarks& marks, const FigureStyle& style)
{
    ChartLayout layout;
    const double lineHeight = metrics.height();
    layout.unit = std::max(0.5, lineHeight / 15);
    const double u = layout.unit;
    // The note sits at the very top, or one and a half lines lower when a title takes the first
    // line.
    layout.noteTop = area.top();
    if (!marks.title.isEmpty()) {
        layout.titleArea =
            QRectF(area.left(), area.top() + 0.25 * lineHeight, area.width(), lineHeight);
        layout.noteTop += 1.5 * lineHeight;
    }

    // What can be drawn, and the range it spans.
    double low = DBL_MAX;
    // The range starts inverted (low DBL_MAX, high -DBL_MAX), so if nothing finite is taken, low
    // stays above high and the check below reports nothing to draw.
    double high = -DBL_MAX;
    auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    // A group whose mean is not finite loses its error bar as well (counted only when the bar is
    // non-zero), and its bar ends are never looked at.
    qsizetype lostValues = 0, lostMeans = 0, lostBars = 0;
    for (const ChartGroup& g : groups) {
        for (const double v : g.values)
            std::isfinite(v) ? take(v) : void(++lostValues);
        if (!std::isfinite(g.mean)) {
            ++lostMeans;
            if (g.bar != 0) ++lostBars;
            continue;
        }
        take(g.mean);
        // The bar's sign is ignored, and both ends must stay finite: a mean of 1e308 with a bar of
        // 1e308 overflows at the top, so the mean is kept and the bar is counted as lost.
        const double bar = std::fabs(g.bar);
        if (std::isfinite(g.mean - bar) && std::isfinite(g.mean + bar)) {
            take(g.mean - bar);
            take(g.mean + bar);
        } else {
            ++lostBars;
        }
    }
    // The estimation plot puts the difference on an axis whose zero is the first group's mean,
    // so the main axis reaches the first mean plus each end of the interval.
    const double firstMean = groups.empty() ? 0 : groups.front().mean;
    // The difference needs the style's switch, at least two groups and finite numbers throughout,
    // including the sums with the first mean, which catch an overflow that the parts alone would
    // not show.
    const bool difference =
        style.showDifference && groups.size() >= 2 && std::isfinite(firstMean) &&
        std::isfinite(marks.difference) && std::isfinite(marks.differenceLow) &&
        std::isfinite(marks.differenceHigh) && std::isfinite(firstMean + marks.differenceLow) &&
        std::isfinite(firstMean + marks.differenceHigh);
    if (difference) {
        take(firstMean + marks.differenceLow);
        take(firstMean + marks.differenceHigh);
    }
    QStringList lost;
    if (lostValues) lost << counted(lostValues, "value", "values");
    if (lostMeans) lost << counted(lostMeans, "mean", "means");
    if (lostBars) lost << counted(lostBars, "error bar", "error bars");
    if (!lost.isEmpty()) layout.note = "Not drawn (not a finite number): " + lost.join(", ");
    // Either no groups or no finite number at all; an existing "Not drawn" note already explains
    // why, so it is kept.
    if (groups.empty() || low > high) {
        if (layout.note.isEmpty()) layout.note = QStringLiteral("Nothing to draw");
        return layout;
    }

    const ChartAxis axis = makeAxis(low, high, fromZero, !fromZero);
    for (const double v : axis.ticks)
        layout.ticks.push_back({0, axis.text(v)});
    // The widest tick text, which sets how far the plot starts from the left edge.
    const double labelWidth = tickTextWidth(metrics, axis);
    // The difference's ticks: the main axis's step, counted from the first mean.
    std::vector<double> differenceValues;
    double differenceLabelWidth = 0;
    if (difference) {
        // The whole steps k for which firstMean + k·step lies on the main axis; the 1e-9 slack
        // keeps a tick that falls on an end despite rounding. Axis 0..10, step 2, first mean 3
        // gives k from -1 to 3, so differences -2, 0, 2, 4 and 6 at heights 1, 3, 5, 7 and 9.
        const double first = std::ceil((axis.low - firstMean) / axis.step - 1e-9);
        const double last = std::floor((axis.high - firstMean) / axis.step + 1e-9);
        for (double k = first; k <= last && differenceValues.size() < kMaxTicks; ++k) {
            const double v = k * axis.step;
            // std::ceil can return -0.0 (for example ceil(-0.5)), so the zero is stored and
            // labelled as a positive zero.
            differenceValues.push_back(v == 0 ? 0 : v);
            layout.differenceTicks.push_back({0, axis.text(v)});
            differenceLabelWidth =
                std::max(differenceLabelWidth,
                         metrics.horizontalAdvance(layout.differenceTicks.back().text));
        }
    }
    // Any group with a count adds a line under the names for "n = ...".
    layout.hasCounts =
        std::any_of(groups.begin(), groups.end(), [](const ChartGroup& g) { return g.n > 0; });

    const bool letters = std::any_of(groups.begin(), groups.end(),
                                     [](const ChartGroup& g) { return !g.letters.isEmpty(); });
    // Below the note (or right below the title) sits a gap of three quarters of a line, or a full
    // extra line when there is a note, and then a row for the letters when any group has them.
    const double top = layout.noteTop + (layout.note.isEmpty() ? 0.75 : 1.75) * lineHeight +
                       (letters ? lineHeight + 2 * u : 0);
    // A strip one line wide plus 4u at the left edge, only when the style names the axis.
    const double labelBand = style.axisLabel.isEmpty() ? 0 : lineHeight + 4 * u;
    const double left = area.left() + labelBand + labelWidth + 8 * u;
    // The difference's column is as wide as two thirds of a group's, its axis and labels right
    // of it.
    const double rightAxis = difference ? differenceLabelWidth + 12 * u : 0;
    const double available = area.right() - 8 * u - left - rightAxis;
    const double differenceWidth =
        difference ? available * (2.0 / 3) / (double(groups.size()) + 2.0 / 3) : 0;
    // Lines under the plot: the names, the bottom caption, and a third for counts or for the
    // difference's group names.
    const double lines = layout.hasCounts || difference ? 3 : 2;
    const QRectF plot(left, top, available - differenceWidth,
                      area.bottom() - lines * lineHeight - 6 * u - top);
    // Written as a negation so that a NaN size also counts as too small; the ticks are cleared so
    // that nothing of the axis is drawn.
    if (!(plot.width() >= 8 * u && plot.height() >= 8 * u)) {
        layout.ticks.clear();
        layout.differenceTicks.clear();
        return layout;
    }
    layout.lettersY = plot.top() - lineHeight - 2 * u;
    if (labelBand > 0)
        layout.axisLabelArea = QRectF(area.left(), plot.top(), lineHeight, plot.height());
    layout.plot = plot;
    auto share = [&](double v) { return axis.share(v); };
    // The bracket, its legs and its text above the highest value: where the data leave them too
    // little room, the values are drawn in a lower part of the plot, as if the axis reached
    // higher (which it cannot always do near the largest double).
    const bool bracket = !marks.comparison.isEmpty() && groups.size() >= 2;
    const double headroom = lineHeight + 12 * u;
    double reach = plot.height();
    if (bracket && headroom < 0.8 * plot.height() && share(high) > 0 &&
        (1 - share(high)) * plot.height() < headroom)
        reach = (plot.height() - headroom) / share(high);
    // Screen y grows downward, so larger values sit higher.
    auto y = [&](double v) { return plot.bottom() - share(v) * reach; };
    for (std::size_t i = 0; i < axis.ticks.size(); ++i)
        layout.ticks[i].y = y(axis.ticks[i]);
    if (difference) {
        layout.hasDifference = true;
        layout.differenceLeft = plot.right();
        layout.differenceRight = plot.right() + differenceWidth;
        layout.differenceX = (layout.differenceLeft + layout.differenceRight) / 2;
        layout.differenceAxisX = layout.differenceRight + 4 * u;
        // Labelled as the second group minus the first, with a typographic minus sign (U+2212).
        layout.differenceName = groups[1].name + QString(" \u2212 ") + groups[0].name;
        // The difference's zero lies level with the first group's mean, so every difference is
        // drawn at firstMean + d on the main scale.
        layout.differenceZeroY = y(firstMean);
        layout.differenceY = y(firstMean + marks.difference);
        layout.differenceTop = y(firstMean + marks.differenceHigh);
        layout.differenceBottom = y(firstMean + marks.differenceLow);
        for (std::size_t i = 0; i < differenceValues.size(); ++i)
            layout.differenceTicks[i].y = y(firstMean + differenceValues[i]);
    }

    const double slot = plot.width() / double(groups.size());
    // Dot radius is slot/40, kept between 2.5u and 6u but never more than a tenth of the slot:
    // with u = 1, a slot of 20 gives 2.
    layout.radius = std::min(std::clamp(slot / 40, 2.5 * u, 6 * u), slot * 0.1);
    const double r = layout.radius;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const ChartGroup& g = groups[i];
        ChartLayout::Column c;
        c.name = g.name;
        c.letters = g.letters;
        c.left = plot.left() + slot * double(i);
        c.right = c.left + slot;
        const double centre = c.left + slot / 2;

        // Values as dots in the left part of the slot, spread sideways where they would
        // overlap, and pressed closer together where the part is too narrow for them all.
        std::vector<double> ys;
        for (const double v : g.values)
            if (std::isfinite(v)) ys.push_back(y(v));
        std::sort(ys.begin(), ys.end());
        // same[k] counts the dots just below k in the sorted list (the ones higher on screen) that
        // lie less than one diameter above it; the inner loop stops at the first gap, because the
        // sorted order means every dot before that gap is farther still. most is the largest such
        // count.
        std::vector<int> same(ys.size(), 0);
        int most = 0;
        for (std::size_t k = 0; k < ys.size(); ++k) {
            for (std::size_t m = k; m-- > 0 && ys[k] - ys[m] < 2 * r;)
                ++same[k];
            most = std::max(most, same[k]);
        }
        // The dots keep to the left part of the slot: their zone is centred 0.225 of a slot left
        // of the centre, and this inner reach shadows the vertical one above.
        const double zoneCentre = centre - slot * 0.225;
        const double reach = slot * 0.2 - r; // farthest a dot's centre may lie from zoneCentre
        // Offsets alternate around the zone centre: same 0 stays in the middle, 1 goes one step
        // right, 2 one step left, 3 two steps right. The step is 2.2 radii, shrunk when perSide
        // steps would pass reach.
        const int perSide = (most + 1) / 2;
        const double spacing = perSide == 0 ? 0 : std::min(2.2 * r, reach / perSide);
        for (std::size_t k = 0; k < ys.size(); ++k) {
            const double side = same[k] % 2 ? 1 : -1;
            c.dots.emplace_back(zoneCentre + side * ((same[k] + 1) / 2) * spacing, ys[k]);
        }

        // Mean and error bar, right of the dots.
        c.barX = centre + (g.values.empty() ? 0 : slot * 0.2);
        c.halfCap = std::min(slot * 0.12, 18 * u);
        c.hasMean = std::isfinite(g.mean);
        if (c.hasMean) c.meanY = y(g.mean);
        const double bar = std::fabs(g.bar);
        // A zero bar draws nothing, just like a missing or overflowing one.
        c.hasBar =
            c.hasMean && bar > 0 && std::isfinite(g.mean - bar) && std::isfinite(g.mean + bar);
        if (c.hasBar) {
            c.barTop = y(g.mean + bar);
            c.barBottom = y(g.mean - bar);
        }
        layout.columns.push_back(std::move(c));
    }

    // Clear of the highest dot, error bar or mean of either group; nothing to compare without
    // a mean.
    double highest = plot.bottom();
    for (std::size_t i = 0; bracket && i < 2; ++i) {
        const ChartLayout::Column& c = layout.columns[i];
        for (const QPointF& d : c.dots)
            highest = std::min(highest, d.y() - r);
        if (c.hasBar) highest = std::min(highest, c.barTop);
        if (c.hasMean) highest = std::min(highest, c.meanY - 1.5 * u);
    }
    // The legs end 4u above that point and the bar is 6u above the legs, but never closer to the
    // plot top than a line plus 2u, so the text fits. The legs' bottom is then kept at least 2u
    // below the bar, so a leg never points upward.
    if (bracket && layout.columns[0].hasMean && layout.columns[1].hasMean) {
        layout.hasBracket = true;
        layout.legBottom = highest - 4 * u;
        layout.bracketY = std::max(layout.legBottom - 6 * u, plot.top() + lineHeight + 2 * u);
        layout.legBottom = std::max(layout.legBottom, layout.bracketY + 2 * u);
        const ChartLayout::Column& a = layout.columns[0];
        const ChartLayout::Column& b = layout.columns[1];
        layout.bracketLeft = (a.left + a.right) / 2;
        layout.bracketRight = (b.left + b.right) / 2;
        layout.comparisonArea =
            QRectF(a.left, layout.bracketY - 2 * u - lineHeight, b.right - a.left, lineHeight);
    }
    return layout;
}

// Everything runs inside save and restore, so the caller's painter comes back unchanged. The order
// is: background, title, note, and then, only when there is a plot, the grid, axes, columns,
// difference, bracket and caption.
void paintChart(QPainter& painter, const QRectF& area, const std::vector<ChartGroup>& groups,
                const QString& barLabel, bool fromZero, const QPalette& palette,
                const ChartMarks& marks, const FigureStyle& style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::Text);
    painter.fillRect(area, background);
    // The metrics come from the painter's device, so sizes match where the chart is painted, be it
    // the screen, a page or a picture.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const ChartLayout layout = chartLayout(area, metrics, groups, fromZero, marks, style);
    const double u = layout.unit;
    const double lineHeight = metrics.height();

    painter.setPen(ink);
    if (!layout.titleArea.isEmpty()) {
        // The title is set in bold and the plain font is restored right after, because all later
        // text is placed with the plain metrics.
        const QFont plain = painter.font();
        QFont bold = plain;
        bold.setBold(true);
        painter.setFont(bold);
        const QFontMetricsF boldMetrics(bold, painter.device());
        painter.drawText(layout.titleArea, Qt::AlignCenter,
                         boldMetrics.elidedText(marks.title, Qt::ElideRight, area.width()));
        painter.setFont(plain);
    }
    if (!layout.note.isEmpty())
        painter.drawText(QRectF(area.left(), layout.noteTop, area.width(), lineHeight),
                         Qt::AlignCenter,
                         metrics.elidedText(layout.note, Qt::ElideRight, area.width()));
    const QRectF plot = layout.plot;
    // Without a plot, the title and note are all that is drawn: no axes and no caption.
    if (plot.isEmpty()) {
        painter.restore();
        return;
    }

    const QPen grid(blend(background, ink, 0.15), u);
    // The pen changes for each tick, because the grid line and its text use different pens.
    for (const ChartLayout::Tick& tick : layout.ticks) {
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), tick.y), QPointF(plot.right(), tick.y));
        painter.setPen(ink);
        painter.drawText(QRectF(area.left(), tick.y - lineHeight / 2,
                                plot.left() - area.left() - 6 * u, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }
    painter.setPen(QPen(ink, u));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    paintAxisLabel(painter, layout.axisLabelArea, style.axisLabel);

    // On a dark background the lines are lightened rather than darkened; dots get alpha 150 of
    // 255, so overlapping dots show through one another.
    const bool dark = isDark(background);
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const ChartLayout::Column& c = layout.columns[i];
        const QColor colour = groupColour(i, style.greyscale, dark);
        QColor dot = colour;
        dot.setAlpha(150);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        for (const QPointF& p : c.dots)
            painter.drawEllipse(p, layout.radius, layout.radius);
        const QColor line = dark ? colour.lighter(115) : colour.darker(130);
        if (c.hasBar) {
            painter.setPen(QPen(line, 2 * u, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(c.barX, c.barTop), QPointF(c.barX, c.barBottom));
            // The bar's caps take 0.6 of the mean line's half width, so the mean stays the widest
            // mark.
            for (const double end : {c.barTop, c.barBottom})
                painter.drawLine(QPointF(c.barX - c.halfCap * 0.6, end),
                                 QPointF(c.barX + c.halfCap * 0.6, end));
        }
        if (c.hasMean) {
            painter.setPen(QPen(line, 3 * u, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(c.barX - c.halfCap, c.meanY),
                             QPointF(c.barX + c.halfCap, c.meanY));
        }
        painter.setPen(ink);
        const double width = c.right - c.left;
        // Cut short of the column's edges, so that two long names never touch.
        const double room = std::max(0.0, width - 12 * u);
        if (!c.letters.isEmpty())
            painter.drawText(QRectF(c.left, layout.lettersY, width, lineHeight), Qt::AlignCenter,
                             metrics.elidedText(c.letters, Qt::ElideRight, width));
        painter.drawText(QRectF(c.left, plot.bottom() + 4 * u, width, lineHeight), Qt::AlignCenter,
                         metrics.elidedText(c.name, Qt::ElideRight, room));
        // A count is shown only for a group with n above 0.
        if (i < groups.size() && groups[i].n > 0)
            painter.drawText(QRectF(c.left, plot.bottom() + 4 * u + lineHeight, width, lineHeight),
                             Qt::AlignCenter,
                             metrics.elidedText(countText(groups[i].n), Qt::ElideRight, room));
    }
    if (layout.hasDifference) {
        // The zero of the difference, from the first mean across to its axis, dashed.
        painter.setPen(QPen(blend(background, ink, 0.5), u, Qt::DashLine, Qt::FlatCap));
        // The dashed zero runs from the right end of the first group's mean line to the difference
        // axis.
        const double from = layout.columns.empty()
                                ? plot.left()
                                : layout.columns[0].barX + layout.columns[0].halfCap;
        painter.drawLine(QPointF(from, layout.differenceZeroY),
                         QPointF(layout.differenceAxisX, layout.differenceZeroY));
        painter.setPen(QPen(ink, u));
        double axisTop = layout.differenceZeroY, axisBottom = layout.differenceZeroY;
        for (const ChartLayout::Tick& tick : layout.differenceTicks) {
            // A tick more than half a unit above the plot is neither drawn nor allowed to stretch
            // the axis. The axis starts at the zero, so it always covers it.
            if (tick.y < plot.top() - 0.5) continue;
            axisTop = std::min(axisTop, tick.y);
            axisBottom = std::max(axisBottom, tick.y);
            painter.drawLine(QPointF(layout.differenceAxisX, tick.y),
                             QPointF(layout.differenceAxisX + 3 * u, tick.y));
            painter.drawText(QRectF(layout.differenceAxisX + 6 * u, tick.y - lineHeight / 2,
                                    area.right() - layout.differenceAxisX - 6 * u, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, tick.text);
        }
        painter.drawLine(QPointF(layout.differenceAxisX, axisTop),
                         QPointF(layout.differenceAxisX, axisBottom));
        painter.setPen(QPen(ink, 2 * u, Qt::SolidLine, Qt::FlatCap));
        // The interval is drawn as a thick line and the mean difference as a filled dot 1.4 times
        // a value's radius.
        painter.drawLine(QPointF(layout.differenceX, layout.differenceTop),
                         QPointF(layout.differenceX, layout.differenceBottom));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(layout.differenceX, layout.differenceY), 1.4 * layout.radius,
                            1.4 * layout.radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(ink);
        // "Difference" may spill 8u into the gap before the axis.
        const double width = layout.differenceRight - layout.differenceLeft + 8 * u;
        painter.drawText(QRectF(layout.differenceLeft, plot.bottom() + 4 * u, width, lineHeight),
                         Qt::AlignCenter, metrics.elidedText("Difference", Qt::ElideRight, width));
        // The names may take the room of the axis's labels too.
        const double nameWidth = area.right() - layout.differenceLeft;
        painter.drawText(QRectF(layout.differenceLeft, plot.bottom() + 4 * u + lineHeight,
                                nameWidth, lineHeight),
                         Qt::AlignCenter,
                         metrics.elidedText(layout.differenceName, Qt::ElideRight, nameWidth));
    }
    if (layout.hasBracket) {
        painter.setPen(QPen(ink, u, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF bracket[] = {{layout.bracketLeft, layout.legBottom},
                                   {layout.bracketLeft, layout.bracketY},
                                   {layout.bracketRight, layout.bracketY},
                                   {layout.bracketRight, layout.legBottom}};
        painter.drawPolyline(bracket, 4);
        painter.setPen(ink);
        painter.drawText(
            layout.comparisonArea, Qt::AlignCenter,
            metrics.elidedText(marks.comparison, Qt::ElideRight, layout.comparisonArea.width()));
    }
    // The caption at the bottom tells what the bars show, for example "Mean with 95% CI".
    painter.drawText(QRectF(area.left(), area.bottom() - lineHeight, area.width(), lineHeight),
                     Qt::AlignCenter, "Mean with " + barLabel);
    painter.restore();
}

DetailsChart::DetailsChart(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(240, 200);
}

// Each setter stores its input and calls update(), which schedules a repaint rather than painting
// at once.
void DetailsChart::setGroups(std::vector<ChartGroup> groups, const QString& barLabel, bool fromZero)
{
    m_groups = std::move(groups);
    m_barLabel = barLabel;
    m_fromZero = fromZero;
    update();
}

void DetailsChart::setMarks(const ChartMarks& marks)
{
    m_marks = marks;
    update();
}

// A set painting replaces the chart entirely; paintInto calls it instead of paintChart.
void DetailsChart::setPainting(Painting painting)
{
    m_painting = std::move(painting);
    update();
}

void DetailsChart::setStyle(const FigureStyle& style)
{
    m_style = style;
    update();
}

void DetailsChart::paintInto(QPainter& painter, const QRectF& area, const QPalette& palette) const
{
    if (m_painting)
        m_painting(painter, area, palette);
    else
        paintChart(painter, area, m_groups, m_barLabel, m_fromZero, palette, m_marks, m_style);
}

void DetailsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A width that is zero, negative or NaN means no journal width, so the chart fills the widget.
    if (!(m_style.widthMm > 0)) {
        paintInto(painter, rect(), palette());
        return;
    }
    // At a journal's width the figure is shown as it will be saved, in points: its proportions,
    // its 8 pt text and its tenth of an inch of margin, scaled to fit.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Millimetres to points: 85 mm is 85 / 25.4 inches × 72 ≈ 241 pt.
    const double width = m_style.widthMm / 25.4 * 72;
    const double height = width * kFigureAspect;
    // The figure is scaled to fit the widget and centred in the space left over.
    const double scale = std::min(this->width() / width, this->height() / height);
    painter.translate((this->width() - width * scale) / 2, (this->height() - height * scale) / 2);
    painter.scale(scale, scale);
    QFont font = painter.font();
    // The figure's coordinates are now points, and this size is meant to make text 8 of them tall:
    // at 96 dpi, 576 / 96 = 6 pt, which is 8 device units. The max guards against a zero dpi.
    font.setPointSizeF(8 * 72 / std::max(1, logicalDpiY()));
    painter.setFont(font);
    const QRectF figure(0, 0, width, height);
    painter.fillRect(figure, palette().color(QPalette::Base));
    // A margin of 7.2 pt, a tenth of an inch, on every side.
    paintInto(painter, figure.adjusted(7.2, 7.2, -7.2, -7.2), palette());
}
