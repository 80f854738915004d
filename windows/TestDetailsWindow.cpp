// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TestDetailsWindow.h"

#include "chart/DesignChart.h"
#include "chart/DetailsChart.h"
#include "commands/FileWrite.h"
#include "platform/Platform.h"
#include "stats/ResultSentence.h"
#include "stats/TextToNumber.h"
#include "widgets/NumbersOnlyEditField.h"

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
#include <QScrollArea>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <QRegularExpression>
#include <array>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
    // Mnemonics clear of the menu bar's letters (F, E, O, H).
    , CopyButton(new QPushButton("&Copy"))
    , CopySentenceButton(new QPushButton("Co&py Sentence"))
    , CopyChartButton(new QPushButton("Copy Ch&art"))
    , SaveButton(new QPushButton("&Save..."))
    , DesignChoice(new QComboBox)
    , AlternativeChoice(new QComboBox)
    , ConfidenceChoice(new QComboBox)
    , TestValueField(new NumbersOnlyEditField("0"))
{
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
    // A long text scrolls on its own: the buttons below it stay in sight.
    auto* textArea = new QScrollArea;
    textArea->setFrameShape(QFrame::NoFrame);
    textArea->setWidgetResizable(true);
    textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea->setWidget(DetailsText);
    auto* left = new QVBoxLayout;
    left->addWidget(textArea, 1);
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
    addChoice(0, 0, "Error &bars:", ErrorBarChoice);
    addChoice(0, 2, "&Mark:", ComparisonChoice);
    addChoice(1, 0, "&Y axis:", AxisChoice);
    addChoice(1, 2, "&Title:", TitleField, {});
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

    // The design, the alternative and the confidence in a row of their own above the details;
    // each label names its choice to assistive technology and gives it a mnemonic.
    DesignChoice->addItems({"Independent groups", "Paired", "One sample"});
    AlternativeChoice->addItems({"Two-sided", "First greater", "First less"});
    ConfidenceChoice->addItems({"90%", "95%", "99%"});
    ConfidenceChoice->setCurrentIndex(1);
    TestValueField->setMaximumWidth(110);
    auto* test = new QGroupBox("Test");
    auto* testRow = new QHBoxLayout(test);
    testRow->setContentsMargins(6, 2, 6, 2);
    auto addTestChoice = [testRow](const char* text, QWidget* choice) {
        auto* label = new QLabel(text);
        label->setBuddy(choice);
        testRow->addWidget(label);
        testRow->addWidget(choice);
        testRow->addSpacing(8);
    };
    addTestChoice("&Design:", DesignChoice);
    addTestChoice("Alte&rnative:", AlternativeChoice);
    addTestChoice("Co&nfidence:", ConfidenceChoice);
    addTestChoice("Test &value:", TestValueField);
    testRow->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* rows = new QVBoxLayout(content());
    rows->addWidget(test);
    rows->addLayout(columns, 1);
    TestValueField->setEnabled(false);
    // Never so small that a button or a choice is cut, in whatever font the desktop uses.
    setContentMinimumSize(rows->minimumSize().expandedTo({560, 320}));
    closeOnKeys();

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
    connect(DesignChoice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateDesign);
    connect(AlternativeChoice, &QComboBox::currentIndexChanged, this,
            &TestDetailsWindow::updateDesign);
    connect(ConfidenceChoice, &QComboBox::currentIndexChanged, this,
            &TestDetailsWindow::updateDesign);
    connect(TestValueField, &QLineEdit::textChanged, this, &TestDetailsWindow::updateDesign);
}

void TestDetailsWindow::Event_Open()
{
    // Larger than designed where the desktop's font needs it, as far as the screen has room.
    const QSize size = content()->layout()->sizeHint().expandedTo({900, 460});
    const QSize screen = platform().screenSize();
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - size.width() / 2.0)), 80,
          size.width(), size.height());
}

void TestDetailsWindow::showTest(const TestRun& run)
{
    m_run = run;
    updateDesign();
}

void TestDetailsWindow::updateDesign()
{
    const auto design = static_cast<Design>(std::max(0, DesignChoice->currentIndex()));
    const DetailsChoices choices{
        static_cast<Alternative>(std::max(0, AlternativeChoice->currentIndex())),
        std::array{0.9, 0.95, 0.99}[std::clamp(ConfidenceChoice->currentIndex(), 0, 2)]};
    TestValueField->setEnabled(design == Design::OneSample);
    const TestDetails& run = m_run.details;
    // The values go with the details wherever the groups came as values.
    std::optional<GroupValues> values;
    if (run.fromValues) values = GroupValues{m_run.values1, m_run.values2};
    if (choices.alternative == Alternative::TwoSided && choices.confidence == 0.95)
        m_groups = run;
    else
        m_groups = testDetails(run.group1.mean, run.group2.mean, run.group1.sd, run.group2.sd,
                               run.group1.n, run.group2.n, values, choices);
    const std::optional<double> testValue = parseWholeNumber(TestValueField->text().toStdString());
    m_design = designDetails(design, m_groups, values, testValue.value_or(0), choices);
    if (design == Design::OneSample && !testValue) {
        m_design.parts.clear();
        m_design.testValue = std::numeric_limits<double>::quiet_NaN();
        m_design.refusal = TestValueField->text().trimmed().isEmpty()
                               ? "One sample needs a test value."
                               : "One sample needs a test value: \"" +
                                     TestValueField->text().toStdString() + "\" is not one number.";
    }
    m_text = QString::fromStdString(
        designText(m_design, m_groups, m_run.group1, m_run.group2, m_run.name1, m_run.name2));
    m_html = QString::fromStdString(
        designHtml(m_design, m_groups, m_run.group1, m_run.group2, m_run.name1, m_run.name2));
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
    // The error bars, the axis and the mark belong to the groups' chart.
    const bool groupsChart = m_design.design == Design::Independent ||
                             (m_design.design == Design::Paired && m_design.parts.empty());
    ErrorBarChoice->setEnabled(groupsChart);
    AxisChoice->setEnabled(groupsChart);
    ComparisonChoice->setEnabled(groupsChart);
    const QString title = TitleField->text().simplified();
    if (m_design.design == Design::Paired && !m_design.parts.empty()) {
        const OneSampleDetails& d = m_design.parts.front();
        PairedChart chart{title,
                          QString::fromStdString(m_run.name1),
                          QString::fromStdString(m_run.name2),
                          m_run.values1,
                          m_run.values2,
                          d.difference,
                          d.differenceCI.low,
                          d.differenceCI.high,
                          QString::fromStdString(confidenceName(m_design.choices.confidence))};
        // Without a test the mean difference stands alone.
        if (!d.tested()) chart.low = chart.high = std::numeric_limits<double>::quiet_NaN();
        Chart->setPainting([chart](QPainter& painter, const QRectF& area, const QPalette& palette) {
            paintPairedChart(painter, area, chart, palette);
        });
        return;
    }
    if (m_design.design == Design::OneSample) {
        const OneSampleChart chart{title,
                                   QString::fromStdString(m_run.name1),
                                   QString::fromStdString(m_run.name2),
                                   m_run.values1,
                                   m_run.values2,
                                   m_run.details.group1.mean,
                                   m_run.details.group2.mean,
                                   m_design.testValue};
        Chart->setPainting([chart](QPainter& painter, const QRectF& area, const QPalette& palette) {
            paintOneSampleChart(painter, area, chart, palette);
        });
        return;
    }
    Chart->setPainting({});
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
    // The other designs' charts carry only the title, taken when they are painted anew.
    if (!ErrorBarChoice->isEnabled()) {
        updateChart();
        return;
    }
    // The P of the test used, as the significance level shown with the t-test is; no mark where
    // there is no test.
    const bool asRun = m_groups.choices.alternative == Alternative::TwoSided;
    const double p = asRun                      ? m_run.outcome().p
                     : m_groups.decision.pooled ? m_groups.student.p
                                                : m_groups.welch.p;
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

namespace {

// The independent design's sentence keeps the run's own test; the others follow the choices.
ResultSentence sentenceOf(const DesignDetails& design, const TestRun& run,
                          const TestDetails& groups)
{
    return designSentence(design, design.design == Design::Independent ? run.details : groups,
                          run.group1, run.group2, run.name1, run.name2);
}

} // namespace

QString TestDetailsWindow::sentence() const
{
    return QString::fromStdString(sentenceOf(m_design, m_run, m_groups).text);
}

void TestDetailsWindow::CopySentenceButton_Action()
{
    const ResultSentence s = sentenceOf(m_design, m_run, m_groups);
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
    data->setHtml(m_html);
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
    // Made in memory, then written as every file is: whole, or the old file left as it was.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool made = true;
    if (type == kPdf)
        made = Chart->style().widthMm > 0 ? writeFigurePdf(bytes) : writePdf(bytes);
    else if (type == kPagePng)
        made = writePng(bytes);
    else if (type == kSvg)
        bytes.write(chartSvg());
    else
        made = chartImage(type == kPng600 ? 600 : 300).save(&bytes, "PNG");
    const QString what = type == kPdf || type == kPagePng ? QStringLiteral("The details")
                                                          : QStringLiteral("The chart");
    if (!made) {
        platform().message(FileWrite::failureMessage(
            what, path, QStringLiteral("it could not be drawn in memory")));
        return;
    }
    FileWrite::saveWhole(path, bytes.data(), what);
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
