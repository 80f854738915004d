#include "windows/TestDetailsWindow.h"

#include "chart/DetailsChart.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cmath>

TestDetailsWindow::TestDetailsWindow()
    : DocumentWindow("Test details", {900, 460}, true, true)
    , DetailsText(new QLabel)
    , Chart(new DetailsChart)
    , ErrorBarChoice(new QComboBox)
    , AxisChoice(new QComboBox)
    , CopyButton(new QPushButton("Copy"))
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
    ErrorBarChoice->setAccessibleName("Error bars");
    AxisChoice->setAccessibleName("Y axis");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(DetailsText, 1);
    left->addLayout(buttons);

    auto* choices = new QHBoxLayout;
    // The labels name their choices to assistive technology.
    auto* errorBarsLabel = new QLabel("Error bars:");
    errorBarsLabel->setBuddy(ErrorBarChoice);
    choices->addWidget(errorBarsLabel);
    choices->addWidget(ErrorBarChoice);
    choices->addSpacing(12);
    auto* axisLabel = new QLabel("Y axis:");
    axisLabel->setBuddy(AxisChoice);
    choices->addWidget(axisLabel);
    choices->addWidget(AxisChoice);
    choices->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Chart, 1);
    right->addLayout(choices);

    auto* columns = new QHBoxLayout(content());
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    connect(ErrorBarChoice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateChart);
    connect(AxisChoice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateChart);
    connect(CopyButton, &QPushButton::clicked, this, &TestDetailsWindow::CopyButton_Action);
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
        return g;
    };
    Chart->setGroups({group(m_run.details.group1, m_run.name1, m_run.values1),
                      group(m_run.details.group2, m_run.name2, m_run.values2)},
                     ErrorBarChoice->currentText(), AxisChoice->currentIndex() == 0);
}

void TestDetailsWindow::CopyButton_Action()
{
    QApplication::clipboard()->setText(m_text);
}

void TestDetailsWindow::SaveButton_Action()
{
    QString type;
    QString path = platform().saveFile({"application/pdf", "image/png"}, "Test details", &type);
    if (path.isEmpty()) return;
    // A name's own extension decides; without one, the type picked in the dialog does.
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool png = suffix == "png";
    if (suffix != "pdf" && suffix != "png") {
        png = type == "image/png";
        path += png ? ".png" : ".pdf";
    }
    // Written aside and renamed over the target only when complete.
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && (png ? writePng(file) : writePdf(file)) && file.commit();
    if (!saved)
        platform().message(QStringLiteral("The details could not be saved to \"%1\".")
                               .arg(QFileInfo(path).fileName()));
}

namespace {

// Both saved forms paint one A4 page in the same units, 150 to the inch, so that text, dots,
// bars and caps come out at the same physical size in the PDF and the PNG.
constexpr double kPageDpi = 150;
const QSizeF kPage(210 / 25.4 * kPageDpi, 297 / 25.4 * kPageDpi); // A4
constexpr double kPageMargin = 0.4 * kPageDpi;

// The details text above the chart, as on the one page or picture that is saved.
void paintPage(QPainter& painter, const QString& text, const DetailsChart& chart)
{
    const QRectF page(kPageMargin, kPageMargin, kPage.width() - 2 * kPageMargin,
                      kPage.height() - 2 * kPageMargin);
    QFont font = painter.font();
    font.setPixelSize(int(page.width() / 60));
    painter.setFont(font);
    const QRectF textArea(page.left(), page.top(), page.width(), page.height() * 0.4);
    painter.setPen(Qt::black);
    painter.drawText(textArea, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    chart.paintInto(
        painter,
        QRectF(page.left(), page.top() + page.height() * 0.42, page.width(), page.height() * 0.55),
        paperPalette());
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
