#include "windows/TestDetailsWindow.h"

#include "platform/Platform.h"
#include "windows/DetailsChart.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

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
    if (const ShownTest* test = lastShownTest()) showTest(*test);
}

void TestDetailsWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 450)), 80, 900, 460);
}

void TestDetailsWindow::showTest(const ShownTest& test)
{
    m_test = test;
    m_details = testDetails(test.mean1, test.mean2, test.sd1, test.sd2, test.n1, test.n2);
    m_text = QString::fromStdString(detailsText(m_details, test.group1, test.group2));
    DetailsText->setText(m_text);
    updateChart();
}

QString TestDetailsWindow::text() const
{
    return m_text;
}

void TestDetailsWindow::updateChart()
{
    auto group = [this](const GroupSummary& s, std::int64_t number, int which,
                        const std::vector<double>& values) {
        ChartGroup g;
        g.name = number > 0 ? QStringLiteral("Group %1").arg(number)
                            : QStringLiteral("Group %1").arg(which);
        g.values = values;
        g.mean = s.mean;
        const int bar = ErrorBarChoice->currentIndex();
        g.bar = bar == 0 ? s.sd : bar == 1 ? s.sem : meanCIHalfWidth(s);
        return g;
    };
    Chart->setGroups({group(m_details.group1, m_test.group1, 1, m_test.values1),
                      group(m_details.group2, m_test.group2, 2, m_test.values2)},
                     ErrorBarChoice->currentText(), AxisChoice->currentIndex() == 0);
}

void TestDetailsWindow::CopyButton_Action()
{
    QApplication::clipboard()->setText(m_text);
}

void TestDetailsWindow::SaveButton_Action()
{
    QString path = platform().saveFile({"application/pdf", "image/png"}, "Test details");
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "pdf" && suffix != "png") path += ".pdf";
    const bool saved =
        path.endsWith(".png", Qt::CaseInsensitive) ? saveAsPng(path) : saveAsPdf(path);
    if (!saved)
        platform().message(QStringLiteral("The details could not be saved to \"%1\".")
                               .arg(QFileInfo(path).fileName()));
}

namespace {

// The details text above the chart, as on the one page or picture that is saved.
void paintPage(QPainter& painter, const QRectF& page, const QString& text,
               const DetailsChart& chart)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(10, int(page.width() / 60)));
    painter.setFont(font);
    const QRectF textArea(page.left(), page.top(), page.width(), page.height() * 0.4);
    painter.setPen(Qt::black);
    painter.drawText(textArea, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    chart.paintInto(painter, QRectF(page.left(), page.top() + page.height() * 0.42, page.width(),
                                    page.height() * 0.55));
}

} // namespace

bool TestDetailsWindow::saveAsPdf(const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    paintPage(painter, QRectF(0, 0, page.width(), page.height()), m_text, *Chart);
    return painter.end() && QFileInfo(path).size() > 0;
}

bool TestDetailsWindow::saveAsPng(const QString& path)
{
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, QRectF(60, 60, image.width() - 120, image.height() - 120), m_text,
                  *Chart);
    }
    return image.save(path, "PNG");
}
