// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TestDetailsWindow.h"

#include "chart/DetailsChart.h"
#include "platform/Platform.h"
#include "stats/ResultSentence.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

TestDetailsWindow::TestDetailsWindow()
    : DocumentWindow("Test details", {900, 460}, true, true)
    , DetailsText(new QLabel)
    , Chart(new DetailsChart)
    , ErrorBarChoice(new QComboBox)
    , AxisChoice(new QComboBox)
    , ComparisonChoice(new QComboBox)
    , TitleField(new QLineEdit)
    , AxisLabelField(new QLineEdit)
    , SizeChoice(new QComboBox)
    , ColourChoice(new QComboBox)
    , ShowChoice(new QComboBox)
    , CopyButton(new QPushButton("Copy"))
    , CopySentenceButton(new QPushButton("Copy &Sentence"))
    , CopyChartButton(new QPushButton("Copy Chart"))
    , SaveButton(new QPushButton("Save..."))
{
    setContentMinimumSize({560, 320});
    DetailsText->setWordWrap(true);
    DetailsText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DetailsText->setTextFormat(Qt::PlainText);
    DetailsText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DetailsText->setMinimumWidth(300);
    ErrorBarChoice->addItems({"SD", "SEM", "95% CI"});
    AxisChoice->addItems({"From zero", "Fitted"});
    ComparisonChoice->addItems({"P value", "Asterisks"});
    ErrorBarChoice->setAccessibleName("Error bars");
    AxisChoice->setAccessibleName("Y axis");
    ComparisonChoice->setAccessibleName("Comparison");
    TitleField->setAccessibleName("Chart title");
    TitleField->setPlaceholderText("none");
    AxisLabelField->setPlaceholderText("e.g. Weight (g)");
    SizeChoice->addItems(
        {"Screen", "Single column (85 mm)", "1.5 columns (114 mm)", "Double column (174 mm)"});
    ColourChoice->addItems({"Colour", "Greyscale"});
    ShowChoice->addItems({"Groups", "Groups and difference"});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyButton);
    buttons->addWidget(CopySentenceButton);
    buttons->addWidget(CopyChartButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(DetailsText, 1);
    left->addLayout(buttons);

    // Two short rows, the mark beside the error bars, so that the window stays as narrow as
    // before. The labels name their choices to assistive technology.
    auto* choices = new QGridLayout;
    auto addChoice = [choices](int row, int column, const char* text, QWidget* choice,
                               Qt::Alignment alignment = Qt::AlignLeft) {
        auto* label = new QLabel(text);
        label->setBuddy(choice);
        choices->addWidget(label, row, column);
        choices->addWidget(choice, row, column + 1, alignment);
    };
    addChoice(0, 0, "Error bars:", ErrorBarChoice);
    addChoice(0, 2, "Mark:", ComparisonChoice);
    addChoice(1, 0, "Y axis:", AxisChoice);
    addChoice(1, 2, "Title:", TitleField, {});
    choices->setColumnStretch(3, 1);

    // The figure a journal takes, in a box of its own below the chart's choices.
    auto* figure = new QGroupBox("Figure");
    auto* figureChoices = new QGridLayout(figure);
    auto addFigureChoice = [figureChoices](int row, int column, const char* text, QWidget* choice) {
        auto* label = new QLabel(text);
        label->setBuddy(choice);
        figureChoices->addWidget(label, row, column);
        figureChoices->addWidget(choice, row, column + 1);
    };
    addFigureChoice(0, 0, "Y axis &label:", AxisLabelField);
    addFigureChoice(0, 2, "Si&ze:", SizeChoice);
    addFigureChoice(1, 0, "Colo&ur:", ColourChoice);
    addFigureChoice(1, 2, "Sho&w:", ShowChoice);
    figureChoices->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(Chart, 1);
    right->addLayout(choices);
    right->addWidget(figure);

    auto* columns = new QHBoxLayout(content());
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    connect(ErrorBarChoice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateChart);
    connect(AxisChoice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateChart);
    connect(ComparisonChoice, &QComboBox::currentIndexChanged, this,
            &TestDetailsWindow::updateMarks);
    connect(TitleField, &QLineEdit::textChanged, this, &TestDetailsWindow::updateMarks);
    connect(AxisLabelField, &QLineEdit::textChanged, this, &TestDetailsWindow::updateStyle);
    for (QComboBox* choice : {SizeChoice, ColourChoice, ShowChoice})
        connect(choice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateStyle);
    connect(CopyButton, &QPushButton::clicked, this, &TestDetailsWindow::CopyButton_Action);
    connect(CopySentenceButton, &QPushButton::clicked, this,
            &TestDetailsWindow::CopySentenceButton_Action);
    connect(CopyChartButton, &QPushButton::clicked, this,
            &TestDetailsWindow::CopyChartButton_Action);
    connect(SaveButton, &QPushButton::clicked, this, &TestDetailsWindow::SaveButton_Action);
}

void TestDetailsWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 450)), 80, 900, 460);
}

void TestDetailsWindow::showTest(const TestRun& run)
{
    m_run = run;
    m_text = QString::fromStdString(
        detailsText(run.details, run.group1, run.group2, run.name1, run.name2));
    DetailsText->setText(m_text);
    updateChart();
    updateMarks();
}

QString TestDetailsWindow::text() const
{
    return m_text;
}

void TestDetailsWindow::updateChart()
{
    auto group = [this](const GroupSummary& s, const std::string& name,
                        const std::vector<double>& values) {
        ChartGroup g;
        g.name = QString::fromStdString(name);
        g.values = values;
        g.mean = s.mean;
        const int bar = ErrorBarChoice->currentIndex();
        g.bar = bar == 0 ? s.sd : bar == 1 ? s.sem : meanCIHalfWidth(s);
        g.n = s.n;
        return g;
    };
    Chart->setGroups({group(m_run.details.group1, m_run.name1, m_run.values1),
                      group(m_run.details.group2, m_run.name2, m_run.values2)},
                     ErrorBarChoice->currentText(), AxisChoice->currentIndex() == 0);
}

void TestDetailsWindow::updateMarks()
{
    // The P of the test used, as the significance level shown with the t-test is; no mark where
    // there is no test.
    const double p = m_run.outcome().p;
    ChartMarks marks{TitleField->text().simplified(),
                     QString::fromStdString(ComparisonChoice->currentIndex() == 0
                                                ? (std::isnan(p) ? "" : pValueText(p))
                                                : significanceStars(p))};
    // The estimation plot's difference exists only where the test does; it is drawn from the
    // first group, the second's mean minus the first's.
    if (!m_run.outcome().undefined) {
        marks.difference = -m_run.details.difference;
        marks.differenceLow = -m_run.details.differenceCI.high;
        marks.differenceHigh = -m_run.details.differenceCI.low;
    }
    Chart->setMarks(marks);
}

void TestDetailsWindow::updateStyle()
{
    const double widths[] = {0, kSingleColumnMm, kOneAndHalfColumnMm, kDoubleColumnMm};
    FigureStyle style;
    style.widthMm = widths[std::clamp(SizeChoice->currentIndex(), 0, 3)];
    style.greyscale = ColourChoice->currentIndex() == 1;
    style.axisLabel = AxisLabelField->text().simplified();
    style.showDifference = ShowChoice->currentIndex() == 1;
    Chart->setStyle(style);
}

QString TestDetailsWindow::sentence() const
{
    return QString::fromStdString(
        resultSentence(m_run.details, m_run.group1, m_run.group2, m_run.name1, m_run.name2).text);
}

void TestDetailsWindow::CopySentenceButton_Action()
{
    const ResultSentence s =
        resultSentence(m_run.details, m_run.group1, m_run.group2, m_run.name1, m_run.name2);
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(s.text));
    data->setHtml(QString::fromStdString("<html><head><meta charset=\"utf-8\"/></head><body>" +
                                         s.html + "</body></html>"));
    QApplication::clipboard()->setMimeData(data);
}

void TestDetailsWindow::CopyButton_Action()
{
    // Text for plain editors, a table for word processors and spreadsheets.
    auto* data = new QMimeData;
    data->setText(m_text);
    data->setHtml(QString::fromStdString(
        detailsHtml(m_run.details, m_run.group1, m_run.group2, m_run.name1, m_run.name2)));
    QApplication::clipboard()->setMimeData(data);
}

void TestDetailsWindow::CopyChartButton_Action()
{
    auto* data = new QMimeData;
    data->setImageData(chartImage(300));
    data->setData("image/svg+xml", chartSvg());
    QApplication::clipboard()->setMimeData(data);
}

namespace {

// The forms Save... writes: the page (details and chart) as PDF or PNG, the chart alone as SVG
// or as PNG at 300 or 600 dots per inch.
const QString kPdf = "application/pdf";
const QString kPagePng = "image/png";
const QString kSvg = "image/svg+xml";
const QString kPng300 = "image/png;dpi=300";
const QString kPng600 = "image/png;dpi=600";

} // namespace

void TestDetailsWindow::SaveButton_Action()
{
    QString type;
    QString path =
        platform().saveFile({kPdf, kPagePng, kSvg, kPng300, kPng600}, "Test details", &type);
    if (path.isEmpty()) return;
    // A name's own extension decides the form; without one, the type picked in the dialog does.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString typeSuffix = type == kPdf ? "pdf" : type == kSvg ? "svg" : "png";
    if (suffix != "pdf" && suffix != "png" && suffix != "svg") {
        path += "." + typeSuffix;
    } else if (suffix != typeSuffix) {
        type = suffix == "pdf" ? kPdf : suffix == "svg" ? kSvg : kPagePng;
    }
    // Written aside and renamed over the target only when complete.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        if (type == kPdf)
            written = Chart->style().widthMm > 0 ? writeFigurePdf(file) : writePdf(file);
        else if (type == kPagePng)
            written = writePng(file);
        else if (type == kSvg)
            written = file.write(chartSvg()) > 0;
        else
            written = chartImage(type == kPng600 ? 600 : 300).save(&file, "PNG");
    }
    if (!(written && file.commit()))
        platform().message(QStringLiteral("The details could not be saved to \"%1\".")
                               .arg(QFileInfo(path).fileName()));
}

namespace {

// Both saved forms paint one A4 page in the same units, 150 to the inch, so that text, dots,
// bars and caps come out at the same physical size in the PDF and the PNG.
constexpr double kPageDpi = 150;
const QSizeF kPage(210 / 25.4 * kPageDpi, 297 / 25.4 * kPageDpi); // A4
constexpr double kPageMargin = 0.4 * kPageDpi;

const QRectF kPrintable(kPageMargin, kPageMargin, kPage.width() - 2 * kPageMargin,
                        kPage.height() - 2 * kPageMargin);
// The chart's place on the page; the chart alone is saved at this size.
const QRectF kChartArea(kPrintable.left(), kPrintable.top() + kPrintable.height() * 0.42,
                        kPrintable.width(), kPrintable.height() * 0.55);

void setPageFont(QPainter& painter)
{
    QFont font = painter.font();
    font.setPixelSize(int(kPrintable.width() / 60));
    painter.setFont(font);
}

// The details text above the chart, as on the one page or picture that is saved.
void paintPage(QPainter& painter, const QString& text, const DetailsChart& chart)
{
    setPageFont(painter);
    const QRectF textArea(kPrintable.left(), kPrintable.top(), kPrintable.width(),
                          kPrintable.height() * 0.4);
    painter.setPen(Qt::black);
    painter.drawText(textArea, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    chart.paintInto(painter, kChartArea, paperPalette());
}

// The chart alone in the page's units: at the size it has on the page, in the page's font, or at
// a journal's width in mm (as high as four fifths of that) with 8 pt text, whatever the width.
struct Figure {
    QSizeF size;
    int fontPixels = 0;
};

Figure figureOf(const FigureStyle& style)
{
    if (!(style.widthMm > 0)) return {kChartArea.size(), int(kPrintable.width() / 60)};
    const double width = style.widthMm / 25.4 * kPageDpi;
    return {QSizeF(width, width * kFigureAspect), int(std::lround(8.0 / 72 * kPageDpi))};
}

void paintChartAlone(QPainter& painter, const DetailsChart& chart)
{
    const Figure figure = figureOf(chart.style());
    QFont font = painter.font();
    font.setPixelSize(figure.fontPixels);
    painter.setFont(font);
    // A tenth of an inch of white around it, so that no renderer's text reaches the edge.
    const QRectF canvas(QPointF(0, 0), figure.size);
    const double margin = 0.1 * kPageDpi;
    painter.fillRect(canvas, Qt::white);
    chart.paintInto(painter, canvas.adjusted(margin, margin, -margin, -margin), paperPalette());
}

} // namespace

bool TestDetailsWindow::writePdf(QIODevice& device) const
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setTitle("Test details");
    writer.setCreator("VarimoX");
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.scale(writer.resolution() / kPageDpi, writer.resolution() / kPageDpi);
    paintPage(painter, m_text, *Chart);
    return painter.end();
}

bool TestDetailsWindow::writeFigurePdf(QIODevice& device) const
{
    const QSizeF size = figureOf(Chart->style()).size;
    QPdfWriter writer(&device);
    writer.setPageSize(
        QPageSize(size / kPageDpi * 25.4, QPageSize::Millimeter, "Figure", QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setTitle("Test details");
    writer.setCreator("VarimoX");
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.scale(writer.resolution() / kPageDpi, writer.resolution() / kPageDpi);
    paintChartAlone(painter, *Chart);
    return painter.end();
}

bool TestDetailsWindow::writePng(QIODevice& device) const
{
    QImage image(kPage.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(kPageDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, m_text, *Chart);
    }
    return image.save(&device, "PNG");
}

QByteArray TestDetailsWindow::chartSvg() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size in hundredths of the page's units, so that the width in mm comes out exact to
    // 0.001 mm; the drawing stays in the page's units.
    const QSizeF size = figureOf(Chart->style()).size;
    svg.setResolution(int(100 * kPageDpi));
    svg.setSize((100 * size).toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(TitleField->text().simplified().isEmpty() ? "Test details"
                                                           : TitleField->text().simplified());
    svg.setDescription("Made by VarimoX");
    QPainter painter(&svg);
    paintChartAlone(painter, *Chart);
    painter.end();
    // The font's family, then the generic family, so that an editor without it never falls back
    // to a serif face.
    QString text = QString::fromUtf8(buffer.data());
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    text.replace(family, QStringLiteral("font-family=\"'\\1', sans-serif\""));
    return text.toUtf8();
}

QImage TestDetailsWindow::chartImage(double dotsPerInch) const
{
    const double scale = dotsPerInch / kPageDpi;
    const QSizeF size = figureOf(Chart->style()).size * scale;
    QImage image(int(std::lround(size.width())), int(std::lround(size.height())),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintChartAlone(painter, *Chart);
    return image;
}
