// SPDX-License-Identifier: GPL-3.0-or-later
// The details window's chart as the user takes it away: on screen under a dark theme, saved as
// PDF and PNG pages, the chart alone as SVG and PNG at 300 and 600 dots per inch, at the
// journals' sizes, and copied.
#include "app/App.h"
#include "chart/DetailsChart.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/SvgFigure.h"
#include "tests/TestSupport.h"
#include "tests/WarningCatcher.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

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

class TestChartFiles : public QObject {
    Q_OBJECT
private slots:
    void windowDarkPaperWhite();
    void savedPages();
    void savedPdfMatchesPng();
    void savedChartAlone();
    void copyChart();
    void journalSizes_data();
    void journalSizes();

private:
    TestDetailsWindow* openDetails();

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
    QTemporaryDir m_dir;
};

// Under a dark theme the window's chart is dark, and a saved picture is still black on white.
void TestChartFiles::windowDarkPaperWhite()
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
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    const QImage saved(m_dir.filePath("paper.png"));
    QCOMPARE(saved.pixelColor(65, 750), QColor(Qt::white)); // the chart area's top left
    stopProgram(m_platform, m_app);
}

TestDetailsWindow* TestChartFiles::openDetails()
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

void TestChartFiles::savedPages()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    QVERIFY(d);
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

    // The PNG type picked for a name without extension: a PNG, named so.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("picture"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    QCOMPARE(head(m_dir.filePath("picture.png"), 8), pngSignature);
    QVERIFY(!QFile::exists(m_dir.filePath("picture")));
    QVERIFY(!QFile::exists(m_dir.filePath("picture.pdf")));

    // The name's own extension wins over the type picked.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("page.pdf"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    QCOMPARE(head(m_dir.filePath("page.pdf"), 5), QByteArray("%PDF-"));

    // PDF picked; an existing file is replaced by a complete one.
    QFile old(m_dir.filePath("page2.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    m_platform->saveType = "application/pdf";
    m_platform->saveAnswers.enqueue(m_dir.filePath("page2"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    QFile pdf(m_dir.filePath("page2.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QCOMPARE(m_platform->takeMessages(), QStringList());

    // A file that cannot be written is reported, and nothing is left behind.
    m_platform->saveType = "image/png";
    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/details"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"The details could not be saved to \"details.png\": No such file or "
                         "directory."});
    QVERIFY(!QFile::exists(m_dir.filePath("no such folder")));
    stopProgram(m_platform, m_app);
}

// The PDF read back at the PNG's 150 dots per inch shows as much colour (dots, means, bars,
// caps) as the PNG: the same physical sizes, not specks.
void TestChartFiles::savedPdfMatchesPng()
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    m_platform->saveAnswers.enqueue(m_dir.filePath("same.png"));
    m_platform->saveAnswers.enqueue(m_dir.filePath("same.pdf"));
    {
        const WarningCatcher catcher; // gone before the program stops and chains its own
        QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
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

// The chart alone: SVG whose texts are the names, the P or asterisks and the title, at the
// page's physical size; PNG at 300 and 600 dots per inch, with dots and bars of the same
// physical size as on the page.
void TestChartFiles::savedChartAlone()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    programStore().setGroupName(1, "Control");
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    control<QLineEdit>(d, "TitleField")->setText("  Serum  calcium ");

    m_platform->saveType = "image/svg+xml";
    m_platform->saveAnswers.enqueue(m_dir.filePath("chart"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    SvgFigure svg = svgFigure(head(m_dir.filePath("chart.svg"), 1 << 24));
    QCOMPARE(svg.error, QString());
    // R: t.test(c(1, 5, 5, 5), c(4, 8, 8, 8), var.equal = TRUE)$p.value is 0.07814075.
    for (const char* text : {"Serum calcium", "Control", "Group 2", "P = 0.07814", "Mean with SD"})
        QVERIFY2(svg.texts.contains(text), qPrintable(text + (": " + svg.texts.join('|'))));
    // The chart's place on the A4 page: 1120 x 899 of its 150 dots per inch, 189.7 x 152.2 mm.
    QVERIFY2(svg.width.endsWith("mm") && std::abs(svg.width.chopped(2).toDouble() - 189.7) < 0.2,
             qPrintable(svg.width));
    QVERIFY2(svg.height.endsWith("mm") && std::abs(svg.height.chopped(2).toDouble() - 152.2) < 0.2,
             qPrintable(svg.height));

    control<QComboBox>(d, "ComparisonChoice")->setCurrentIndex(1);
    m_platform->saveAnswers.enqueue(m_dir.filePath("stars.svg")); // its extension decides
    m_platform->saveType = "application/pdf";
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    svg = svgFigure(head(m_dir.filePath("stars.svg"), 1 << 24));
    QVERIFY2(svg.texts.contains("ns") && !svg.texts.contains("P = 0.07814"),
             qPrintable(svg.texts.join('|')));

    for (const auto& [type, name] : {std::pair{"image/png", "page.png"},
                                     {"image/png;dpi=300", "chart300"}, // the type adds .png
                                     {"image/png;dpi=600", "chart600.png"}}) {
        m_platform->saveType = type;
        m_platform->saveAnswers.enqueue(m_dir.filePath(name));
        QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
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
void TestChartFiles::copyChart()
{
    std::tie(m_platform, m_app) = startProgram(true);
    TestDetailsWindow* d = openDetails();
    QTest::mouseClick(control<QPushButton>(d, "CopyChartButton"), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasImage());
    const QImage image = qvariant_cast<QImage>(copied->imageData());
    QCOMPARE(image.size(), QSize(2240, 1797));
    QCOMPARE(image.dotsPerMeterX(), 11811);
    const SvgFigure svg = svgFigure(copied->data("image/svg+xml"));
    QCOMPARE(svg.error, QString());
    QVERIFY2(svg.texts.contains("Group 1") && svg.texts.contains("P = 0.07814"),
             qPrintable(svg.texts.join('|')));
    stopProgram(m_platform, m_app);
}

// Each journal size: the SVG that wide in mm, its text 7 to 9 pt and its lines at least 0.5 pt
// at that width, minus signs U+2212 on both axes, the axis label and n under each group; the
// PNG that many pixels at 300 and 600 dots per inch; the PDF that wide.
void TestChartFiles::journalSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("mm");
    QTest::newRow("single column") << 1 << 85.0;
    QTest::newRow("1.5 columns") << 2 << 114.0;
    QTest::newRow("double column") << 3 << 174.0;
}

void TestChartFiles::journalSizes()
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
    control<QComboBox>(d, "SizeChoice")->setCurrentIndex(size);
    control<QComboBox>(d, "AxisChoice")->setCurrentIndex(1); // fitted: every tick negative or 0
    control<QComboBox>(d, "ShowChoice")->setCurrentIndex(1);
    control<QLineEdit>(d, "AxisLabelField")->setText("Change (mm)");
    QCOMPARE(control<QComboBox>(d, "SizeChoice")->currentText().contains(QString::number(mm)),
             true);
    // On screen, the figure as it will be saved: four fifths as high as wide, centred, the
    // window's colour beside it.
    const QImage shown = control<DetailsChart>(d, "Chart")->grab().toImage();
    const double shownWidth = std::min(double(shown.width()), shown.height() / 0.8);
    const int beside = int((shown.width() - shownWidth) / 2) - 2;
    QVERIFY(beside > 0);
    QCOMPARE(shown.pixelColor(beside, shown.height() / 2), d->palette().color(QPalette::Window));
    QCOMPARE(shown.pixelColor(beside + 4, 2), d->palette().color(QPalette::Base));

    m_platform->saveAnswers.enqueue(m_dir.filePath("figure.svg"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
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
        QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
        const QImage image(m_dir.filePath("figure.png"));
        QCOMPARE(image.width(), int(std::lround(inches * dpi)));
        QCOMPARE(image.height(), int(std::lround(inches * 0.8 * dpi)));
        QCOMPARE(image.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
    }
    // The PDF of the figure alone, its page that wide: pdfinfo gives points.
    m_platform->saveType = "application/pdf";
    m_platform->saveAnswers.enqueue(m_dir.filePath("figure.pdf"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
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

QTEST_MAIN(TestChartFiles)
#include "tst_chartfiles.moc"
