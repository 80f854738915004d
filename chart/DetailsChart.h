// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of independent groups: dots, means, error bars, the bracket of the comparison, compact
// letters, n under the names and the estimation plot, in the figure's style.
#pragma once

#include "chart/FigureStyle.h"

#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QFontMetricsF;
class QPainter;

// What the chart shows of one group: its values (none for groups typed as summary statistics),
// its mean and the half-width of its error bar.
struct ChartGroup {
    QString name;
    std::vector<double> values;
    double mean = 0;
    double bar = 0;
    std::int64_t n = 0; // shown as "n = 12" under the name; 0 shows nothing
    QString letters{};  // compact letters above the group: groups sharing one do not differ
};

// What the chart marks besides the groups: a title above it, and the comparison of the first two
// groups, a bracket between them under its text (the exact P or asterisks). An empty text marks
// nothing.
struct ChartMarks {
    QString title;
    QString comparison;
    // For the estimation plot: the second group's mean minus the first's with its 95 %
    // interval, so that on an axis whose zero is the first mean the point is level with the
    // second mean.
    double difference = std::numeric_limits<double>::quiet_NaN();
    double differenceLow = std::numeric_limits<double>::quiet_NaN();
    double differenceHigh = std::numeric_limits<double>::quiet_NaN();
};

// Where everything of the chart goes, worked out before anything is painted so that every
// coordinate is finite. Values, means and bar ends that are not finite numbers (or whose bar end
// overflows) are left out and named in the note.
struct ChartLayout {
    struct Tick {
        double y = 0;
        QString text;
    };
    struct Column {
        QString name;
        double left = 0, right = 0; // the group's slot along the x axis
        std::vector<QPointF> dots;
        bool hasMean = false;
        double meanY = 0;
        bool hasBar = false;
        double barTop = 0, barBottom = 0;
        double barX = 0;
        double halfCap = 0; // half the mean line's width
        QString letters;
    };
    QRectF plot; // empty when the area is too small to hold a plot
    std::vector<Tick> ticks;
    std::vector<Column> columns;
    double radius = 0; // of the dots
    double unit = 1;   // line widths and gaps follow the font's height
    QString note;      // what could not be drawn; empty when everything is drawn
    double noteTop = 0;
    QRectF titleArea; // empty without a title
    // The bracket over the first two groups: a line at bracketY from the centre of one slot to
    // the other's, each end bent down to legBottom, the comparison's text above it.
    bool hasBracket = false;
    double bracketLeft = 0, bracketRight = 0, bracketY = 0, legBottom = 0;
    QRectF comparisonArea;
    // The y axis's label, drawn upwards along the axis; empty without one.
    QRectF axisLabelArea;
    bool hasCounts = false; // "n = 12" under the names
    double lettersY = 0;    // the top of the letters' line above the plot
    // The estimation plot: the difference's column right of the groups, its point and interval,
    // its axis with the ticks of the same step, and its zero, at the first group's mean; its
    // name under it ("B - A", with a minus sign).
    bool hasDifference = false;
    double differenceLeft = 0, differenceRight = 0, differenceX = 0;
    double differenceY = 0, differenceTop = 0, differenceBottom = 0;
    double differenceAxisX = 0, differenceZeroY = 0;
    std::vector<Tick> differenceTicks;
    QString differenceName;
};

// The y axis reaches high enough for the bracket and its text to clear the data.
ChartLayout chartLayout(const QRectF& area, const QFontMetricsF& metrics,
                        const std::vector<ChartGroup>& groups, bool fromZero,
                        const ChartMarks& marks = {}, const FigureStyle& style = {});

// Dots for the values, the mean as a bar, the error bar around it; y from zero or fitted.
// Background and text take the palette's Base and Text colours.
void paintChart(QPainter& painter, const QRectF& area, const std::vector<ChartGroup>& groups,
                const QString& barLabel, bool fromZero, const QPalette& palette,
                const ChartMarks& marks = {}, const FigureStyle& style = {});

class DetailsChart : public QWidget {
    Q_OBJECT
public:
    explicit DetailsChart(QWidget* parent = nullptr);
    void setGroups(std::vector<ChartGroup> groups, const QString& barLabel, bool fromZero);
    void setMarks(const ChartMarks& marks);
    void setStyle(const FigureStyle& style);
    const FigureStyle& style() const { return m_style; }
    const std::vector<ChartGroup>& groups() const { return m_groups; }
    // The same chart into another painter, for a saved page or picture.
    void paintInto(QPainter& painter, const QRectF& area, const QPalette& palette) const;
    // Another design's chart in place of the groups' one; an empty function brings the groups'
    // chart back.
    using Painting = std::function<void(QPainter&, const QRectF&, const QPalette&)>;
    void setPainting(Painting painting);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ChartGroup> m_groups;
    QString m_barLabel;
    bool m_fromZero = true;
    ChartMarks m_marks;
    Painting m_painting;
    FigureStyle m_style;
};
