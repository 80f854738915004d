// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

// One group of the comparison chart: its values as dots, its mean, the half-width of its error
// bar, and its compact letters (groups sharing a letter do not differ).
struct GroupsChartGroup {
    QString name;
    std::vector<double> values;
    double mean = 0;
    double bar = 0;
    QString letters;
};

// The chart of several groups side by side, their letters above them and their names under the
// axis, painted with QPainter on screen and into SVG and PNG. Values that are not finite numbers
// are left out.
class GroupsChart : public QWidget {
    Q_OBJECT
public:
    GroupsChart();

    void setGroups(std::vector<GroupsChartGroup> groups);
    const std::vector<GroupsChartGroup>& groups() const { return m_groups; }
    void paintInto(QPainter& painter, const QRectF& area, const QPalette& palette) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<GroupsChartGroup> m_groups;
};
