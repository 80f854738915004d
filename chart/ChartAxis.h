// SPDX-License-Identifier: GPL-3.0-or-later
// The y axis every chart draws: its ends and ticks worked out to the edges of the doubles, the
// ticks' texts with minus signs, and the axis's label painted upwards along it.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

class QFontMetricsF;
class QPainter;

// An axis over finite values: its ends, and the ticks as whole multiples of a step of 1, 2 or 5
// times a power of ten. Ticks are counted, not accumulated, so that a step too fine for the
// values' magnitude cannot stall a loop; the step is kept a few units in the last place above
// the largest value, so that ticks stay distinct.
struct ChartAxis {
    double low = 0, high = 1, step = 1;
    std::vector<double> ticks;
    bool fixed = true; // fixed decimals in the texts, else scientific

    // Where v lies along the axis, 0 at low and 1 at high, computed in halves: the axis may run
    // from -DBL_MAX to DBL_MAX.
    double share(double v) const;
    // A tick's text, as few digits as tell it from its neighbours, with minus signs U+2212.
    QString text(double v) const;
};

// The axis over low .. high (finite, low <= high). fromZero makes it hold 0; margin leaves half
// a step beyond the outer ticks.
ChartAxis makeAxis(double low, double high, bool fromZero, bool margin);

// The widest of the axis's tick texts.
double tickTextWidth(const QFontMetricsF& metrics, const ChartAxis& axis);

// The label read upwards along the axis, centred in area (as wide as a line of text).
void paintAxisLabel(QPainter& painter, const QRectF& area, const QString& label);
