// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of several groups on screen: the groups' chart, or what to do until there is one.
#include "chart/GroupsChart.h"

#include <QPainter>

GroupsChart::GroupsChart(QWidget* parent)
    : DetailsChart(parent)
{
    setMinimumSize(260, 200);
    setAccessibleName("Chart of the groups");
}

void GroupsChart::paintEvent(QPaintEvent* event)
{
    if (!groups().empty()) {
        DetailsChart::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, "Check two or more groups");
}
