// SPDX-License-Identifier: GPL-3.0-or-later
// The details chart at the edges of the doubles (painting ends, what cannot be drawn is named,
// tick labels whole, dots in their column, palette colours) and the saved PDF and PNG.
#include "app/App.h"
#include "chart/DetailsChart.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Collects every warning Qt prints (QPainter complains there about coordinates that are not
// finite) while it lives.
class WarningCatcher {
public:
    WarningCatcher()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(handler);
        s_previous = m_previous;
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg &&
            !text.startsWith("This plugin does not support"))
            s_warnings << text;
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
};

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

// The texts of an SVG picture, in order, and its width and height as written.
struct SvgTexts {
    QStringList texts;
    QString width, height;
    QString error;
};

SvgTexts svgTexts(const QByteArray& svg)
{
    SvgTexts read;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"svg") {
            read.width = xml.attributes().value("width").toString();
            read.height = xml.attributes().value("height").toString();
        } else if (xml.name() == u"text") {
            read.texts << xml.readElementText().trimmed();
        }
    }
    if (xml.hasError()) read.error = xml.errorString();
    return read;
}

QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Pixels clearly of a colour rather than grey: the dots, means and bars.
qsizetype colouredPixels(const QImage& image)
{
    qsizetype n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)).hsvSaturation() > 80;
    return n;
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
    void windowDarkPaperWhite();
    void savedPages();
    void savedPdfMatchesPng();
    void bracketClearsTheData_data();
    void bracketClearsTheData();
    void savedChartAlone();
    void copyChart();
    void journalSizes_data();
    void journalSizes();
    void greyscale();
    void estimationPlot();

private:
    TestDetailsWindow* openDetails();

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
    QTemporaryDir m_dir;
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

// The on-screen chart takes the window's colours: light text on a dark background.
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

// Under a dark theme the window's chart is dark, and a saved picture is still black on white.
void TestChart::windowDarkPaperWhite()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    QPalette dark = d->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    d->setPalette(dark);
    QWidget* chart = d->findChild<DetailsChart*>();
    QVERIFY(chart);
    const QImage shown = chart->grab().toImage();
    QCOMPARE(shown.pixelColor(2, 2), QColor(30, 30, 30));

    m_platform->saveAnswers.enqueue(m_dir.filePath("paper.png"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    const QImage saved(m_dir.filePath("paper.png"));
    QCOMPARE(saved.pixelColor(65, 750), QColor(Qt::white)); // the chart area's top left
    stopProgram(m_platform, m_app);
}

TestDetailsWindow* TestChart::openDetails()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    return openInstance<TestDetailsWindow>();
}

void TestChart::savedPages()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    QVERIFY(d);
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

    // The PNG type picked for a name without extension: a PNG, named so.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("picture"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QCOMPARE(head(m_dir.filePath("picture.png"), 8), pngSignature);
    QVERIFY(!QFile::exists(m_dir.filePath("picture")));
    QVERIFY(!QFile::exists(m_dir.filePath("picture.pdf")));

    // The name's own extension wins over the type picked.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("page.pdf"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QCOMPARE(head(m_dir.filePath("page.pdf"), 5), QByteArray("%PDF-"));

    // PDF picked; an existing file is replaced by a complete one.
    QFile old(m_dir.filePath("page2.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    m_platform->saveType = "application/pdf";
    m_platform->saveAnswers.enqueue(m_dir.filePath("page2"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QFile pdf(m_dir.filePath("page2.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QCOMPARE(m_platform->takeMessages(), QStringList());

    // A file that cannot be written is reported, and nothing is left behind.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/details"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"The details could not be saved to \"details.png\": No such file or "
                         "directory."});
    QVERIFY(!QFile::exists(m_dir.filePath("no such folder")));
    stopProgram(m_platform, m_app);
}

// The PDF read back at the PNG's 150 dots per inch shows as much colour (dots, means, bars,
// caps) as the PNG: the same physical sizes, not specks.
void TestChart::savedPdfMatchesPng()
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    m_platform->saveAnswers.enqueue(m_dir.filePath("same.png"));
    m_platform->saveAnswers.enqueue(m_dir.filePath("same.pdf"));
    {
        const WarningCatcher catcher; // gone before the program stops and chains its own
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        QCOMPARE(catcher.warnings(), QStringList());
    }
    stopProgram(m_platform, m_app);

    QProcess render;
    render.start(pdftoppm, {"-png", "-r", "150", "-singlefile", m_dir.filePath("same.pdf"),
                            m_dir.filePath("rendered")});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    const QImage png(m_dir.filePath("same.png"));
    const QImage rendered(m_dir.filePath("rendered.png"));
    QCOMPARE(png.size(), QSize(1240, 1754));
    QCOMPARE(rendered.width(), png.width());
    QVERIFY(std::abs(rendered.height() - png.height()) <= 1); // A4 is 1753.9 dots high
    const double pngColour = double(colouredPixels(png));
    const double pdfColour = double(colouredPixels(rendered));
    QVERIFY(pngColour > 2000);
    QVERIFY2(pdfColour > 0.8 * pngColour && pdfColour < 1.25 * pngColour,
             qPrintable(QString("PNG %1, PDF %2 coloured pixels").arg(pngColour).arg(pdfColour)));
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
    // Without marks the chart is as it was: no bracket, no title.
    const Painted plain = paint(groups, fromZero);
    QVERIFY(!plain.layout.hasBracket);
    QVERIFY(plain.layout.titleArea.isEmpty());
    QVERIFY(plain.layout.plot.top() < l.plot.top());
}

// The chart alone: SVG whose texts are the names, the P or asterisks and the title, at the
// page's physical size; PNG at 300 and 600 dots per inch, with dots and bars of the same
// physical size as on the page.
void TestChart::savedChartAlone()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    programStore().setGroupName(1, "Control");
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    d->TitleField->setText("  Serum  calcium ");

    m_platform->saveType = "image/svg+xml";
    m_platform->saveAnswers.enqueue(m_dir.filePath("chart"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    SvgTexts svg = svgTexts(head(m_dir.filePath("chart.svg"), 1 << 24));
    QCOMPARE(svg.error, QString());
    // R: t.test(c(1, 5, 5, 5), c(4, 8, 8, 8), var.equal = TRUE)$p.value is 0.07814075.
    for (const char* text : {"Serum calcium", "Control", "Group 2", "P = 0.07814", "Mean with SD"})
        QVERIFY2(svg.texts.contains(text), qPrintable(text + (": " + svg.texts.join('|'))));
    // The chart's place on the A4 page: 1120 x 899 of its 150 dots per inch, 189.7 x 152.2 mm.
    QVERIFY2(svg.width.endsWith("mm") && std::abs(svg.width.chopped(2).toDouble() - 189.7) < 0.2,
             qPrintable(svg.width));
    QVERIFY2(svg.height.endsWith("mm") && std::abs(svg.height.chopped(2).toDouble() - 152.2) < 0.2,
             qPrintable(svg.height));

    d->ComparisonChoice->setCurrentIndex(1);
    m_platform->saveAnswers.enqueue(m_dir.filePath("stars.svg")); // its extension decides
    m_platform->saveType = "application/pdf";
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    svg = svgTexts(head(m_dir.filePath("stars.svg"), 1 << 24));
    QVERIFY2(svg.texts.contains("ns") && !svg.texts.contains("P = 0.07814"),
             qPrintable(svg.texts.join('|')));

    for (const auto& [type, name] : {std::pair{"image/png", "page.png"},
                                     {"image/png;dpi=300", "chart300"}, // the type adds .png
                                     {"image/png;dpi=600", "chart600.png"}}) {
        m_platform->saveType = type;
        m_platform->saveAnswers.enqueue(m_dir.filePath(name));
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    }
    QCOMPARE(m_platform->takeMessages(), QStringList());
    const QImage page(m_dir.filePath("page.png"));
    const QImage at300(m_dir.filePath("chart300.png"));
    const QImage at600(m_dir.filePath("chart600.png"));
    QCOMPARE(page.size(), QSize(1240, 1754));
    QCOMPARE(at300.size(), QSize(2240, 1797));
    QCOMPARE(at600.size(), QSize(4481, 3595));
    QCOMPARE(at300.dotsPerMeterX(), 11811);
    QCOMPARE(at600.dotsPerMeterY(), 23622);
    // Colour (dots, means, bars) grows with the square of the resolution: the same sizes.
    const double onPage = double(colouredPixels(page));
    for (const auto& [image, factor] : {std::pair{&at300, 4.0}, {&at600, 16.0}}) {
        const double ratio = double(colouredPixels(*image)) / onPage / factor;
        QVERIFY2(ratio > 0.85 && ratio < 1.15, qPrintable(QString::number(ratio)));
    }
    stopProgram(m_platform, m_app);
}

// Copy Chart: a picture at 300 dots per inch and the SVG, for programs that take either.
void TestChart::copyChart()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    QTest::mouseClick(d->CopyChartButton, Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasImage());
    const QImage image = qvariant_cast<QImage>(copied->imageData());
    QCOMPARE(image.size(), QSize(2240, 1797));
    QCOMPARE(image.dotsPerMeterX(), 11811);
    const SvgTexts svg = svgTexts(copied->data("image/svg+xml"));
    QCOMPARE(svg.error, QString());
    QVERIFY2(svg.texts.contains("Group 1") && svg.texts.contains("P = 0.07814"),
             qPrintable(svg.texts.join('|')));
    stopProgram(m_platform, m_app);
}

namespace {

// What a figure's SVG says of its size and its marks: the width in mm, the viewBox's width, the
// font sizes and the stroke widths of the lines drawn (in the viewBox's units), the texts.
struct SvgFigure {
    QString width;
    double viewBoxWidth = 0;
    QList<double> fontSizes;
    QList<double> strokeWidths;
    QStringList fontFamilies;
    QStringList texts;
};

SvgFigure svgFigure(const QByteArray& svg)
{
    SvgFigure read;
    QXmlStreamReader xml(svg);
    // Stroke and its width as inherited from the enclosing groups.
    QList<std::pair<QString, double>> inherited{{"none", 1}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            inherited.removeLast();
            continue;
        }
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto stroke = inherited.last();
        if (a.hasAttribute("stroke")) stroke.first = a.value("stroke").toString();
        if (a.hasAttribute("stroke-width")) stroke.second = a.value("stroke-width").toDouble();
        inherited << stroke;
        if (a.hasAttribute("font-size")) read.fontSizes << a.value("font-size").toDouble();
        if (a.hasAttribute("font-family")) read.fontFamilies << a.value("font-family").toString();
        const auto name = xml.name();
        if (name == u"svg") {
            read.width = a.value("width").toString();
            read.viewBoxWidth = a.value("viewBox").toString().split(' ').value(2).toDouble();
        } else if (name == u"text") {
            read.texts << xml.readElementText().trimmed();
            inherited.removeLast();
        } else if ((name == u"path" || name == u"polyline" || name == u"line" ||
                    name == u"polygon") &&
                   stroke.first != "none") {
            read.strokeWidths << stroke.second;
        }
    }
    return read;
}

} // namespace

// Each journal size: the SVG that wide in mm, its text 7 to 9 pt and its lines at least 0.5 pt
// at that width, minus signs U+2212 on both axes, the axis label and n under each group; the
// PNG that many pixels at 300 and 600 dots per inch; the PDF that wide.
void TestChart::journalSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("mm");
    QTest::newRow("single column") << 1 << 85.0;
    QTest::newRow("1.5 columns") << 2 << 114.0;
    QTest::newRow("double column") << 3 << 174.0;
}

void TestChart::journalSizes()
{
    QFETCH(int, size);
    QFETCH(double, mm);
    std::tie(m_platform, m_app) = startProgram(true);
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    for (const char* v : {"-12", "-15", "-9", "", "-2", "3", "1", "-4", ""})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    d->SizeChoice->setCurrentIndex(size);
    d->AxisChoice->setCurrentIndex(1); // fitted: every tick negative or 0
    d->ShowChoice->setCurrentIndex(1);
    d->AxisLabelField->setText("Change (mm)");
    QCOMPARE(d->SizeChoice->currentText().contains(QString::number(mm)), true);
    // On screen, the figure as it will be saved: four fifths as high as wide, centred, the
    // window's colour beside it.
    const QImage shown = d->Chart->grab().toImage();
    const double shownWidth = std::min(double(shown.width()), shown.height() / 0.8);
    const int beside = int((shown.width() - shownWidth) / 2) - 2;
    QVERIFY(beside > 0);
    QCOMPARE(shown.pixelColor(beside, shown.height() / 2), d->palette().color(QPalette::Window));
    QCOMPARE(shown.pixelColor(beside + 4, 2), d->palette().color(QPalette::Base));

    m_platform->saveAnswers.enqueue(m_dir.filePath("figure.svg"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    const SvgFigure svg = svgFigure(head(m_dir.filePath("figure.svg"), 1 << 24));
    QVERIFY2(svg.width.endsWith("mm") && std::abs(svg.width.chopped(2).toDouble() - mm) < 0.001,
             qPrintable(svg.width));
    const double ptPerUnit = mm / svg.viewBoxWidth / 25.4 * 72;
    QVERIFY(!svg.fontSizes.isEmpty() && !svg.strokeWidths.isEmpty());
    for (const double f : svg.fontSizes)
        QVERIFY2(f * ptPerUnit >= 7 && f * ptPerUnit <= 9,
                 qPrintable(QString::number(f * ptPerUnit)));
    for (const double s : svg.strokeWidths)
        QVERIFY2(s * ptPerUnit >= 0.5, qPrintable(QString::number(s * ptPerUnit)));
    for (const QString& family : svg.fontFamilies)
        QVERIFY2(family.endsWith(", sans-serif"), qPrintable(family));
    // Group 1: mean -12, group 2: mean -0.5, every tick of the first axis but 0 negative.
    for (const char* text : {"Change (mm)", "n = 3", "n = 4", "Difference", "0"})
        QVERIFY2(svg.texts.contains(text), qPrintable(text + (": " + svg.texts.join('|'))));
    QVERIFY2(svg.texts.filter(QRegularExpression("^Group 2 \u2212 G")).size() == 1,
             qPrintable(svg.texts.join('|')));
    QVERIFY2(svg.texts.filter(QRegularExpression("^\u2212[0-9]+$")).size() >= 2,
             qPrintable(svg.texts.join('|')));
    QVERIFY2(svg.texts.filter("-").isEmpty(), qPrintable(svg.texts.join('|')));

    const double inches = mm / 25.4;
    for (const auto& [type, dpi] :
         {std::pair{"image/png;dpi=300", 300}, {"image/png;dpi=600", 600}}) {
        m_platform->saveType = type;
        m_platform->saveAnswers.enqueue(m_dir.filePath("figure"));
        QTest::mouseClick(d->SaveButton, Qt::LeftButton);
        const QImage image(m_dir.filePath("figure.png"));
        QCOMPARE(image.width(), int(std::lround(inches * dpi)));
        QCOMPARE(image.height(), int(std::lround(inches * 0.8 * dpi)));
        QCOMPARE(image.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
    }
    // The PDF of the figure alone, its page that wide: pdfinfo gives points.
    m_platform->saveType = "application/pdf";
    m_platform->saveAnswers.enqueue(m_dir.filePath("figure.pdf"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QProcess info;
    info.start("pdfinfo", {m_dir.filePath("figure.pdf")});
    QVERIFY(info.waitForFinished());
    const QRegularExpression pageSize("Page size:\\s+([0-9.]+) x ([0-9.]+) pts");
    const QRegularExpressionMatch m =
        pageSize.match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(m.hasMatch());
    QVERIFY2(std::abs(m.captured(1).toDouble() - mm / 25.4 * 72) < 0.5, qPrintable(m.captured(1)));
    QCOMPARE(m_platform->takeMessages(), QStringList());
    stopProgram(m_platform, m_app);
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
