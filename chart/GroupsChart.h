// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of several groups: the details' chart of groups, with each group's compact letters
// above it, and a word in place of a chart until two groups are checked.
#pragma once

#include "chart/DetailsChart.h"

// Several groups side by side, their letters above them and their names and n under the axis,
// painted as the details' chart is (on screen, into SVG, PNG and PDF) in the figure's style.
// Values that are not finite numbers are left out and named.
class GroupsChart : public DetailsChart {
    Q_OBJECT
public:
    explicit GroupsChart(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
