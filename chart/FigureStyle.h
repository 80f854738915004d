// SPDX-License-Identifier: GPL-3.0-or-later
// How a figure looks on paper, shared by every chart: its width, its colours or greys, the y
// axis's label, the difference beside the groups, and the texts every chart writes alike.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstddef>
#include <cstdint>

// How a figure is to look on paper: its width (0 for the size it has on screen and on the
// saved page), colours for colour-blind readers or greys alone, the y axis's label, and the
// difference of means beside the groups (an estimation plot; for paired values, the mean
// difference with its interval on an axis of its own).
struct FigureStyle {
    double widthMm = 0;
    bool greyscale = false;
    QString axisLabel;
    bool showDifference = false;
};

// The figure widths offered, in millimetres: a journal's single column, 1.5 columns, two.
inline constexpr double kSingleColumnMm = 85;
inline constexpr double kOneAndHalfColumnMm = 114;
inline constexpr double kDoubleColumnMm = 174;
// A journal figure is four fifths as high as it is wide.
inline constexpr double kFigureAspect = 0.8;

// A number or a mark's text with the minus sign U+2212 for every hyphen.
QString withMinusSigns(QString text);

// "n = 12" under a group's name.
QString countText(std::int64_t n);

// The colours of the groups: blue, yellow and red of a palette safe for colour-blind readers
// (blue and yellow far apart in lightness, so that two groups stay distinct in greyscale),
// lighter on a dark background, repeated beyond three groups; or greys.
QColor groupColour(std::size_t index, bool greyscale, bool darkBackground);

// Black on white, for paper and saved pictures.
QPalette paperPalette();

// The colour share of the way from a to b.
QColor blend(const QColor& a, const QColor& b, double share);
bool isDark(const QColor& c);
