#pragma once

#include <QWidget>

#include <vector>

class QPainter;

// What the chart shows of one group: its values (none for groups typed as summary statistics),
// its mean and the half-width of its error bar.
struct ChartGroup {
    QString name;
    std::vector<double> values;
    double mean = 0;
    double bar = 0;
};

// Dots for the values, the mean as a bar, the error bar around it; y from zero or fitted.
void paintChart(QPainter& painter, const QRectF& area, const std::vector<ChartGroup>& groups,
                const QString& barLabel, bool fromZero);

class DetailsChart : public QWidget {
    Q_OBJECT
public:
    explicit DetailsChart(QWidget* parent = nullptr);
    void setGroups(std::vector<ChartGroup> groups, const QString& barLabel, bool fromZero);
    // The same chart into another painter, for a saved page or picture.
    void paintInto(QPainter& painter, const QRectF& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ChartGroup> m_groups;
    QString m_barLabel;
    bool m_fromZero = true;
};
