// SPDX-License-Identifier: GPL-3.0-or-later
// The details chart as painted and laid out, linked with the chart alone: the edges of the doubles
// (painting ends, what cannot be drawn is named), tick labels whole, dots in their column, long
// names, palette colours, the bracket above the data, greyscale and the estimation plot.
#include "chart/DetailsChart.h"
#include "tests/WarningCatcher.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ChartGroup group(const char* name, std::vector<double> values, double mean, double bar)
{
    return ChartGroup{name, std::move(values), mean, bar};
}

struct Painted {
    ChartLayout layout;
    QImage image;
};

Painted paint(const std::vector<ChartGroup>& groups, bool fromZero, QSize size = {420, 300},
              const QPalette& palette = paperPalette(), const ChartMarks& marks = {})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    paintChart(painter, area, groups, "SD", fromZero, palette, marks);
    const ChartLayout layout =
        chartLayout(area, QFontMetricsF(painter.font(), &image), groups, fromZero, marks);
    return {layout, image};
}

} // namespace

using Groups = std::vector<ChartGroup>;
Q_DECLARE_METATYPE(Groups)

class TestChart : public QObject {
    Q_OBJECT
private slots:
    void paintingEnds_data();
    void paintingEnds();
    void tickLabels_data();
    void tickLabels();
    void dotsStayInTheirColumn_data();
    void dotsStayInTheirColumn();
    void longNamesKeepApart();
    void darkPalette();
    void bracketClearsTheData_data();
    void bracketClearsTheData();
    void greyscale();
    void estimationPlot();
};

void TestChart::paintingEnds_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<bool>("fromZero");
    QTest::addColumn<QString>("note");
    const QString lost = "Not drawn (not a finite number): ";

    QTest::newRow("value at 1.7e308, from zero")
        << Groups{group("A", {1.7e308, 1e308}, 1.35e308, 0), group("B", {}, 1, 0)} << true << "";
    QTest::newRow("mean and bar at 1.5e308, from zero")
        << Groups{group("A", {}, 1e308, 0.5e308), group("B", {}, 0, 1)} << true << "";
    QTest::newRow("largest doubles, fitted")
        << Groups{group("A", {DBL_MAX, DBL_MAX}, DBL_MAX, 0), group("B", {}, DBL_MAX, 0)} << false
        << "";
    QTest::newRow("opposite extremes, fitted")
        << Groups{group("A", {-DBL_MAX, DBL_MAX}, 0, 0), group("B", {}, -DBL_MAX, 0)} << false
        << "";
    QTest::newRow("means 16 apart at 1e17, fitted")
        << Groups{group("A", {}, 1e17, 0), group("B", {}, 100000000000000016.0, 0)} << false << "";
    QTest::newRow("one double step apart, fitted")
        << Groups{group("A", {1.0, std::nextafter(1.0, 2.0)}, 1.0, 0), group("B", {}, 1, 0)}
        << false << "";
    QTest::newRow("subnormal values, fitted")
        << Groups{group("A", {5e-324, 1e-323}, 5e-324, 5e-324), group("B", {}, 0, 0)} << false
        << "";
    QTest::newRow("all zero") << Groups{group("A", {0, 0}, 0, 0), group("B", {}, 0, 0)} << true
                              << "";
    QTest::newRow("mean plus bar overflows")
        << Groups{group("A", {}, 1e308, 1e308), group("B", {}, 1, 1)} << true
        << lost + "1 error bar";
    QTest::newRow("NaN and infinite values")
        << Groups{group("A", {kNaN, 1, kInf, -kInf}, kNaN, kNaN), group("B", {2, 3}, 2.5, kInf)}
        << false << lost + "3 values, 1 mean, 2 error bars";
    QTest::newRow("nothing finite") << Groups{group("A", {kNaN}, kInf, 0), group("B", {}, -kInf, 0)}
                                    << true << lost + "1 value, 2 means";
    QTest::newRow("no groups") << Groups{} << true << "Nothing to draw";
}

void TestChart::paintingEnds()
{
    QFETCH(Groups, groups);
    QFETCH(bool, fromZero);
    QFETCH(QString, note);
    const WarningCatcher catcher;
    const Painted p = paint(groups, fromZero);
    QCOMPARE(p.layout.note, note);
    QCOMPARE(catcher.warnings(), QStringList());
    if (groups.empty() || note.endsWith("means")) return;
    // Something is drawn: at least two ticks, each at its own height and with its own text.
    QVERIFY(p.layout.ticks.size() >= 2);
    for (std::size_t i = 1; i < p.layout.ticks.size(); ++i) {
        QVERIFY(p.layout.ticks[i].y < p.layout.ticks[i - 1].y);
        QVERIFY(p.layout.ticks[i].text != p.layout.ticks[i - 1].text);
    }
    for (const ChartLayout::Column& c : p.layout.columns) {
        for (const QPointF& d : c.dots)
            QVERIFY(d.y() >= p.layout.plot.top() && d.y() <= p.layout.plot.bottom());
        if (c.hasMean) QVERIFY(c.meanY >= p.layout.plot.top() && c.meanY <= p.layout.plot.bottom());
    }
}

void TestChart::tickLabels_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("fromZero");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("1.5e17") << 1.5e17 << true << QStringList{"0", "5e+16", "1e+17", "1.5e+17"};
    QTest::newRow("tenths") << 0.3 << true << QStringList{"0", "0.1", "0.2", "0.3"};
    QTest::newRow("hundreds") << 1000.0 << true
                              << QStringList{"0", "200", "400", "600", "800", "1000"};
    QTest::newRow("millionths") << 2e-5 << true
                                << QStringList{"0", "5e\u22126", "1e\u22125", "1.5e\u22125",
                                               "2e\u22125"};
    QTest::newRow("near the largest double")
        << DBL_MAX << true << QStringList{"0", "5e+307", "1e+308", "1.5e+308"};
    QTest::newRow("16 apart at 1e17")
        << 100000000000000016.0 << false << QStringList{"1e+17", "1.000000000000005e+17"};
}

// Each label is the tick's value, and the margin holds the widest label whole.
void TestChart::tickLabels()
{
    QFETCH(double, top);
    QFETCH(bool, fromZero);
    QFETCH(QStringList, texts);
    const Groups groups{group("A", {}, fromZero ? 0 : 1e17, 0), group("B", {}, top, 0)};
    const Painted p = paint(groups, fromZero);
    QStringList shown;
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    const QFontMetricsF metrics(painter.font(), &probe);
    for (const ChartLayout::Tick& t : p.layout.ticks) {
        shown << t.text;
        QVERIFY2(metrics.horizontalAdvance(t.text) <= p.layout.plot.left() - 6 * p.layout.unit,
                 qPrintable(t.text));
    }
    QCOMPARE(shown, texts);
}

void TestChart::dotsStayInTheirColumn_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QSize>("size");
    QTest::newRow("100 equal values") << std::vector<double>(100, 5.0) << QSize(420, 300);
    QTest::newRow("100 equal values, narrow") << std::vector<double>(100, 5.0) << QSize(240, 200);
    std::vector<double> spread;
    for (int i = 0; i < 100; ++i)
        spread.push_back(i % 10);
    QTest::newRow("100 values on ten levels") << spread << QSize(300, 200);
    QTest::newRow("100 equal values, wide") << std::vector<double>(100, 1.0) << QSize(1120, 900);
}

void TestChart::dotsStayInTheirColumn()
{
    QFETCH(std::vector<double>, values);
    QFETCH(QSize, size);
    const Painted p = paint({group("A", values, 5, 1), group("B", values, 5, 1)}, true, size);
    QCOMPARE(p.layout.columns.size(), std::size_t(2));
    const double r = p.layout.radius;
    QVERIFY(r >= 2);
    for (const ChartLayout::Column& c : p.layout.columns) {
        QCOMPARE(c.dots.size(), values.size());
        for (const QPointF& d : c.dots) {
            QVERIFY2(
                d.x() - r > c.left && d.x() + r < c.right,
                qPrintable(
                    QString("dot at %1 outside %2 to %3").arg(d.x()).arg(c.left).arg(c.right)));
            QVERIFY(d.x() + r < c.barX - c.halfCap * 0.6); // clear of the error bar's caps
        }
    }
    QVERIFY(p.layout.columns[0].left >= p.layout.plot.left());
}

// Two names too long for their columns are cut short of the border between them: no ink there.
void TestChart::longNamesKeepApart()
{
    const std::string name(60, 'i');
    const Painted p =
        paint({group(name.c_str(), {1, 2}, 1.5, 0.5), group(name.c_str(), {2, 3}, 2.5, 0.5)}, true);
    QCOMPARE(p.layout.columns.size(), std::size_t(2));
    const double border = p.layout.columns[0].right;
    const double u = p.layout.unit;
    const QColor paper = p.image.pixelColor(0, p.image.height() - 1);
    qsizetype ink = 0, inkElsewhere = 0;
    QImage device = p.image;
    const double nameTop = p.layout.plot.bottom() + 4 * u; // the names' line, not the legend's
    const double nameBottom = nameTop + QFontMetricsF(QFont(), &device).height();
    for (int y = int(nameTop); y < int(nameBottom); ++y) {
        for (int x = int(border - 3 * u); x <= int(border + 3 * u); ++x)
            ink += p.image.pixelColor(x, y) != paper;
        for (int x = int(p.layout.columns[0].left); x < int(border - 3 * u); ++x)
            inkElsewhere += p.image.pixelColor(x, y) != paper;
    }
    QCOMPARE(ink, 0);
    QVERIFY(inkElsewhere > 0); // the names are drawn
}

// The on-screen chart takes the window's colours: light text on a dark background.
void TestChart::darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    const Painted p =
        paint({group("A", {1, 2}, 1.5, 0.5), group("B", {}, 3, 1)}, true, {420, 300}, dark);
    QCOMPARE(p.image.pixelColor(2, 2), QColor(30, 30, 30));
    int light = 0;
    for (int y = 0; y < p.image.height(); ++y)
        for (int x = 0; x < int(p.layout.plot.left()); ++x)
            light += p.image.pixelColor(x, y).lightness() > 180;
    QVERIFY(light > 20); // the tick labels
}

void TestChart::bracketClearsTheData_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<bool>("fromZero");
    QTest::newRow("worked example, fitted")
        << Groups{group("A", {1, 5, 5, 5}, 4, 2), group("B", {4, 8, 8, 8}, 7, 2)} << false;
    QTest::newRow("values at the axis top, from zero")
        << Groups{group("A", {10, 10, 10}, 10, 0), group("B", {}, 5, 5)} << true;
    QTest::newRow("all negative, from zero")
        << Groups{group("A", {-1, -2}, -1.5, 0.5), group("B", {}, -3, 1)} << true;
    QTest::newRow("near the largest double, fitted")
        << Groups{group("A", {DBL_MAX, 1e308}, 1.5e308, 0), group("B", {}, DBL_MAX, 0)} << false;
}

// The bracket and its text lie above every dot, bar and mean of both groups, within the chart
// and under the title; nothing painted at a coordinate that is not finite.
void TestChart::bracketClearsTheData()
{
    QFETCH(Groups, groups);
    QFETCH(bool, fromZero);
    const ChartMarks marks{"A long title for a small chart", "P < 0.0001"};
    const WarningCatcher catcher;
    const Painted p = paint(groups, fromZero, {420, 300}, paperPalette(), marks);
    QCOMPARE(catcher.warnings(), QStringList());
    const ChartLayout& l = p.layout;
    QVERIFY(l.hasBracket);
    QVERIFY(l.titleArea.bottom() <= l.plot.top());
    QVERIFY(l.comparisonArea.top() >= l.titleArea.bottom());
    QVERIFY(l.comparisonArea.bottom() <= l.bracketY);
    QVERIFY(l.bracketY < l.legBottom);
    QCOMPARE(l.bracketLeft, (l.columns[0].left + l.columns[0].right) / 2);
    QCOMPARE(l.bracketRight, (l.columns[1].left + l.columns[1].right) / 2);
    for (const ChartLayout::Column& c : l.columns) {
        for (const QPointF& d : c.dots)
            QVERIFY2(d.y() - l.radius > l.legBottom, qPrintable(QString::number(d.y())));
        if (c.hasBar) QVERIFY(c.barTop > l.legBottom);
        if (c.hasMean) QVERIFY(c.meanY > l.legBottom);
    }
    // Without marks: no bracket and no title, and the plot takes their room.
    const Painted plain = paint(groups, fromZero);
    QVERIFY(!plain.layout.hasBracket);
    QVERIFY(plain.layout.titleArea.isEmpty());
    QVERIFY(plain.layout.plot.top() < l.plot.top());
}

// Greyscale: every pixel grey, the difference and both groups included; Colour: two colours
// whose greys differ by a third of the range at least.
void TestChart::greyscale()
{
    FigureStyle style;
    style.greyscale = true;
    style.showDifference = true;
    ChartMarks marks;
    marks.difference = 1.5;
    marks.differenceLow = 0;
    marks.differenceHigh = 3;
    QImage image(420, 300, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintChart(painter, QRectF(0, 0, 420, 300),
                   {group("A", {1, 2, 3}, 2, 1), group("B", {3, 4, 5}, 3.5, 1)}, "SD", true,
                   paperPalette(), marks, style);
    }
    qsizetype dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            QVERIFY2(c.red() == c.green() && c.green() == c.blue(),
                     qPrintable(QString("%1, %2: %3").arg(x).arg(y).arg(c.name())));
            dark += c.red() < 200;
        }
    QVERIFY(dark > 500);
    const QColor first = groupColour(0, false, false), second = groupColour(1, false, false);
    QVERIFY(std::abs(qGray(first.rgb()) - qGray(second.rgb())) > 255 / 3);
    QVERIFY(first.hsvSaturation() > 80 && second.hsvSaturation() > 80);
}

// The difference's axis: its zero at the first group's mean, as painted, its ticks as far apart
// as the first axis's, the difference's point level with the second mean.
void TestChart::estimationPlot()
{
    FigureStyle style;
    style.showDifference = true;
    ChartMarks marks;
    marks.difference = 1.5;
    marks.differenceLow = -0.25;
    marks.differenceHigh = 3.25;
    const Groups groups{group("A", {1, 2, 3}, 2, 1), group("B", {3, 4, 5}, 3.5, 1)};
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF area(0, 0, 480, 320);
    paintChart(painter, area, groups, "SD", true, paperPalette(), marks, style);
    const ChartLayout layout =
        chartLayout(area, QFontMetricsF(painter.font(), &image), groups, true, marks, style);
    painter.end();
    QVERIFY(layout.hasDifference);
    const double meanY = layout.columns[0].meanY;
    QCOMPARE(layout.differenceZeroY, meanY);
    const auto zero = std::find_if(layout.differenceTicks.begin(), layout.differenceTicks.end(),
                                   [](const ChartLayout::Tick& t) { return t.text == "0"; });
    QVERIFY(zero != layout.differenceTicks.end());
    QCOMPARE(zero->y, meanY);
    // Painted: the zero tick's mark right of the difference's axis, ink on the mean's row.
    const double u = layout.unit;
    const int row = int(std::floor(meanY));
    const int x = int(layout.differenceAxisX + 2 * u);
    QVERIFY(qGray(image.pixel(x, row)) < 128 || qGray(image.pixel(x, row - 1)) < 128 ||
            qGray(image.pixel(x, row + 1)) < 128);
    // A step of the difference's ticks spans what one of the first axis's does.
    const double step = layout.ticks[0].y - layout.ticks[1].y;
    QVERIFY(layout.differenceTicks.size() >= 3);
    QVERIFY(std::abs((layout.differenceTicks[0].y - layout.differenceTicks[1].y) - step) < 1e-6);
    // Pixels a unit of the values spans, from the two means 1.5 apart.
    const double perUnit = (layout.columns[0].meanY - layout.columns[1].meanY) / 1.5;
    // The tick texts read the difference from the first mean, with minus signs below it.
    int negative = 0;
    for (const ChartLayout::Tick& t : layout.differenceTicks) {
        const double value = QString(t.text).replace(QChar(0x2212), '-').toDouble();
        QVERIFY2(std::abs(t.y - (meanY - value * perUnit)) < 1e-6, qPrintable(t.text));
        negative += t.text.startsWith(QChar(0x2212));
    }
    QVERIFY(negative > 0);
    // The point at the first mean plus the difference, in the first axis's units.
    QVERIFY(std::abs(layout.differenceY - layout.columns[1].meanY) < 1e-6);
    QCOMPARE(layout.differenceName, "B \u2212 A");
    QVERIFY(layout.differenceTop < layout.differenceY &&
            layout.differenceY < layout.differenceBottom);
    QVERIFY(qGray(image.pixel(int(layout.differenceX), int(layout.differenceY))) < 128);
}

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
