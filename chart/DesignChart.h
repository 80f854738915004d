// SPDX-License-Identifier: GPL-3.0-or-later
// The charts of the paired and one-sample designs, in the figure's style.
#pragma once

#include "chart/FigureStyle.h"

#include <QPalette>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

// The charts of the designs other than two independent groups, painted with QPainter like the
// groups' chart: on screen, into the saved page and pictures, and by the statistics fuzzer.
// Values, means and bounds that are not finite numbers are left out and counted in a note at the
// top; an infinite bound of a one-sided interval is drawn as an arrow to the axis's end.

// Paired: each pair's two values joined by a line, the first group's on the left, the second's
// on the right; beside them, where the style shows the difference, on an axis of its own that holds
// 0, the mean of the differences (first - second) with its interval.
struct PairedChart {
    QString title; // above the chart; none when empty
    QString name1, name2;
    std::vector<double> first, second; // paired by position; the longer's extra values unpaired
    double meanDifference = 0;
    double low = 0, high = 0;    // the interval of the mean difference
    QString intervalName;        // "95% CI"
    std::int64_t n1 = 0, n2 = 0; // "n = 10" under the names; 0 shows nothing
    bool fromZero = false;       // the values' axis holds 0
};

// One sample: each group's values as dots with their mean, the test value as a dashed line
// across.
struct OneSampleChart {
    QString title;
    QString name1, name2;
    std::vector<double> values1, values2;
    double mean1 = 0, mean2 = 0;
    double testValue = 0;
    std::int64_t n1 = 0, n2 = 0;
    bool fromZero = false;
};

// The style's width is the caller's (the area is already that size); its greys, its axis label
// and (paired) its difference are drawn here.
void paintPairedChart(QPainter& painter, const QRectF& area, const PairedChart& chart,
                      const QPalette& palette, const FigureStyle& style = {});
void paintOneSampleChart(QPainter& painter, const QRectF& area, const OneSampleChart& chart,
                         const QPalette& palette, const FigureStyle& style = {});
