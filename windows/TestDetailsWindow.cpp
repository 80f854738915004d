// SPDX-License-Identifier: GPL-3.0-or-later
// The details window: the test's details in the choices made, its chart, and its copies.
#include "windows/TestDetailsWindow.h"

#include "chart/DesignChart.h"
#include "chart/DetailsChart.h"
#include "commands/ChartExport.h"
#include "platform/Platform.h"
#include "stats/ResultSentence.h"
#include "stats/TextToNumber.h"
#include "widgets/FigureControls.h"
#include "widgets/NumbersOnlyEditField.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Gives a new control an object name and hands the same pointer back, so each control can be made,
// named and stored in one member initializer.
template <class T> T* named(T* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

// The controls are made in the member initializers. The body lays them out and connects them, then
// calls updateFigure so the chart is set up before any test is shown. At that point m_run and
// m_design still hold their defaults.
TestDetailsWindow::TestDetailsWindow()
    : DocumentWindow("Test details", {900, 460}, true, true)
    , DetailsText(named(new QLabel, "DetailsText"))
    , Chart(named(new DetailsChart, "Chart"))
    , Figure(named(new FigureControls(true, true), "Figure"))
    // Mnemonics clear of the menu bar's letters (F, E, O, H).
    , CopyButton(named(new QPushButton("&Copy"), "CopyButton"))
    , CopySentenceButton(named(new QPushButton("Co&py Sentence"), "CopySentenceButton"))
    , CopyChartButton(named(new QPushButton("Copy Ch&art"), "CopyChartButton"))
    , SaveButton(named(new QPushButton("&Save..."), "SaveButton"))
    , DesignChoice(named(new QComboBox, "DesignChoice"))
    , AlternativeChoice(named(new QComboBox, "AlternativeChoice"))
    , ConfidenceChoice(named(new QComboBox, "ConfidenceChoice"))
    , TestValueField(named(new NumbersOnlyEditField("0"), "TestValueField"))
{
    DetailsText->setWordWrap(true);
    DetailsText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text format means a group name that looks like markup is shown exactly as it was
    // typed.
    DetailsText->setTextFormat(Qt::PlainText);
    DetailsText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DetailsText->setMinimumWidth(300);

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
    // With no horizontal scroll bar and a resizable widget, the word-wrapped label is held to the
    // area's width and grows only downward.
    textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea->setWidget(DetailsText);
    auto* left = new QVBoxLayout;
    left->addWidget(textArea, 1);
    left->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(Chart, 1);
    right->addWidget(Figure);

    // The design, the alternative and the confidence in a row of their own above the details;
    // each label names its choice to assistive technology and gives it a mnemonic.
    DesignChoice->addItems({"Independent groups", "Paired", "One sample"});
    AlternativeChoice->addItems({"Two-sided", "First greater", "First less"});
    ConfidenceChoice->addItems({"90%", "95%", "99%"});
    // Index 1 is 95%. Together with Two-sided at index 0, it is the pair updateDesign takes as the
    // run's own test, so a new window starts without computing anything again.
    ConfidenceChoice->setCurrentIndex(1);
    TestValueField->setMaximumWidth(110);
    auto* test = new QGroupBox("Test");
    auto* testRow = new QHBoxLayout(test);
    testRow->setContentsMargins(6, 2, 6, 2);
    // Each label is its choice's buddy, so the label's &-letter moves the keyboard to that choice.
    // The spacing of 8 sets one pair apart from the next.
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
    // The test value counts only for one sample. It starts disabled because the design starts at
    // index 0, and updateDesign turns it on whenever One sample is chosen.
    TestValueField->setEnabled(false);
    // Never so small that a button or a choice is cut, in whatever font the desktop uses.
    setContentMinimumSize(rows->minimumSize().expandedTo({560, 320}));
    closeOnKeys();

    connect(Figure, &FigureControls::changed, this, &TestDetailsWindow::updateFigure);
    connect(CopyButton, &QPushButton::clicked, this, &TestDetailsWindow::CopyButton_Action);
    connect(CopySentenceButton, &QPushButton::clicked, this,
            &TestDetailsWindow::CopySentenceButton_Action);
    connect(CopyChartButton, &QPushButton::clicked, this,
            &TestDetailsWindow::CopyChartButton_Action);
    connect(SaveButton, &QPushButton::clicked, this, &TestDetailsWindow::SaveButton_Action);
    // Any change of the three choices, or any keystroke in the test value, recomputes all the
    // details through updateDesign.
    for (QComboBox* choice : {DesignChoice, AlternativeChoice, ConfidenceChoice})
        connect(choice, &QComboBox::currentIndexChanged, this, &TestDetailsWindow::updateDesign);
    connect(TestValueField, &QLineEdit::textChanged, this, &TestDetailsWindow::updateDesign);
    updateFigure();
}

// The layout's size hint is raised to at least 900 by 460, then the window is centred across the
// screen, 80 from the top. For example, a screen 1920 wide and a size 900 wide give a left edge of
// 960 − 450 = 510. A window wider than the screen starts at 0.
void TestDetailsWindow::Event_Open()
{
    // Larger than designed where the desktop's font needs it, as far as the screen has room.
    const QSize size = content()->layout()->sizeHint().expandedTo({900, 460});
    const QSize screen = platform().screenSize();
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - size.width() / 2.0)), 80,
          size.width(), size.height());
}

// The run is stored in m_run and everything is recomputed in the choices now shown. A run sent
// from elsewhere is therefore shown in the design, alternative and confidence the user already
// picked.
void TestDetailsWindow::showTest(const TestRun& run)
{
    m_run = run;
    updateDesign();
}

void TestDetailsWindow::updateDesign()
{
    // An empty combo's index of −1 is raised to 0. The index is cast straight to Design, so the
    // items' order is the enum's order.
    const auto design = static_cast<Design>(std::max(0, DesignChoice->currentIndex()));
    // The confidence index is clamped to 0..2 and picks from the array. For example, index 2 gives
    // 0.99, and a stray −1 gives 0.9.
    const DetailsChoices choices{
        static_cast<Alternative>(std::max(0, AlternativeChoice->currentIndex())),
        std::array{0.9, 0.95, 0.99}[std::clamp(ConfidenceChoice->currentIndex(), 0, 2)]};
    TestValueField->setEnabled(design == Design::OneSample);
    const TestDetails& run = m_run.details;
    // The values go with the details wherever the groups came as values.
    std::optional<GroupValues> values;
    // Raw values go along only when the run was made from values. From summaries, only the means,
    // SDs and ns are used.
    if (run.fromValues) values = GroupValues{m_run.values1, m_run.values2};
    // The exact comparison with 0.95 holds because the value comes from the same literal in the
    // array above. Only two-sided at 95% reuses the run's details as computed; any other choice
    // recomputes them from the summaries, plus the values where there are any.
    if (choices.alternative == Alternative::TwoSided && choices.confidence == 0.95)
        m_groups = run;
    else
        m_groups = testDetails(run.group1.mean, run.group2.mean, run.group1.sd, run.group2.sd,
                               run.group1.n, run.group2.n, values, choices);
    // A text that does not parse gives no value. designDetails then gets 0, and for one sample the
    // block below replaces what it made.
    const std::optional<double> testValue = parseWholeNumber(TestValueField->text().toStdString());
    m_design = designDetails(design, m_groups, values, testValue.value_or(0), choices);
    // One sample without a usable test value keeps no parts and a NaN test value. The refusal
    // tells an empty field apart from a text that is not one number, and quotes that text as
    // typed.
    if (design == Design::OneSample && !testValue) {
        m_design.parts.clear();
        m_design.testValue = std::numeric_limits<double>::quiet_NaN();
        m_design.refusal = TestValueField->text().trimmed().isEmpty()
                               ? "One sample needs a test value."
                               : "One sample needs a test value: \"" +
                                     TestValueField->text().toStdString() + "\" is not one number.";
    }
    // The plain and HTML texts are kept, so text() and the Copy button use them without computing
    // again.
    m_text = QString::fromStdString(
        designText(m_design, m_groups, m_run.group1, m_run.group2, m_run.name1, m_run.name2));
    m_html = QString::fromStdString(
        designHtml(m_design, m_groups, m_run.group1, m_run.group2, m_run.name1, m_run.name2));
    DetailsText->setText(m_text);
    // updateFigure reads m_design, so it must come after m_design is set.
    updateFigure();
}

QString TestDetailsWindow::text() const
{
    return m_text;
}

void TestDetailsWindow::updateFigure()
{
    using Choice = FigureControls::Choice;
    // A paired design with no parts is not drawn as paired: it falls through to the groups' chart.
    // One sample is drawn even when it was refused.
    const bool paired = m_design.design == Design::Paired && !m_design.parts.empty();
    const bool oneSample = m_design.design == Design::OneSample;
    // The error bars and the mark belong to the groups' chart; the difference of two groups
    // means nothing to one sample.
    Figure->setUnavailable(Choice::ErrorBars,
                           paired      ? "The paired chart joins each pair's values: it has no "
                                         "error bars."
                           : oneSample ? "The one-sample chart shows each group's values and "
                                         "mean against the test value: it has no error bars."
                                       : QString());
    Figure->setUnavailable(Choice::Mark,
                           paired      ? "The paired chart shows the mean difference with its "
                                         "interval in place of a mark."
                           : oneSample ? "One sample tests each group against the test value: "
                                         "there is no comparison of the two to mark."
                                       : QString());
    Figure->setUnavailable(Choice::Show, oneSample ? "One sample tests each group against the test "
                                                     "value: there is no difference of two groups "
                                                     "to show."
                                                   : QString());
    const FigureStyle style = Figure->style();
    Chart->setStyle(style);
    const QString title = Figure->title();
    if (paired) {
        // The first part supplies the mean difference and its interval for the paired chart.
        const OneSampleDetails& d = m_design.parts.front();
        PairedChart chart{title,
                          QString::fromStdString(m_run.name1),
                          QString::fromStdString(m_run.name2),
                          m_run.values1,
                          m_run.values2,
                          d.difference,
                          d.differenceCI.low,
                          d.differenceCI.high,
                          QString::fromStdString(confidenceName(m_design.choices.confidence)),
                          m_run.details.group1.n,
                          m_run.details.group2.n,
                          Figure->fromZero()};
        // Without a test the mean difference stands alone.
        if (!d.tested()) chart.low = chart.high = std::numeric_limits<double>::quiet_NaN();
        // The lambda captures the chart description and style by value. A later change to m_run or
        // the controls does not reach this painting until updateFigure runs again.
        Chart->setPainting(
            [chart, style](QPainter& painter, const QRectF& area, const QPalette& palette) {
                paintPairedChart(painter, area, chart, palette, style);
            });
        return;
    }
    if (oneSample) {
        const OneSampleChart chart{title,
                                   QString::fromStdString(m_run.name1),
                                   QString::fromStdString(m_run.name2),
                                   m_run.values1,
                                   m_run.values2,
                                   m_run.details.group1.mean,
                                   m_run.details.group2.mean,
                                   m_design.testValue,
                                   m_run.details.group1.n,
                                   m_run.details.group2.n,
                                   Figure->fromZero()};
        Chart->setPainting(
            [chart, style](QPainter& painter, const QRectF& area, const QPalette& palette) {
                paintOneSampleChart(painter, area, chart, palette, style);
            });
        return;
    }
    // An empty painting is set before the groups and marks are given to the chart.
    Chart->setPainting({});
    updateGroupsChart();
}

void TestDetailsWindow::updateGroupsChart()
{
    auto group = [this](const GroupSummary& s, const std::string& name,
                        const std::vector<double>& values) {
        ChartGroup g;
        g.name = QString::fromStdString(name);
        g.values = values;
        g.mean = s.mean;
        const int bar = Figure->errorBar();
        // Error bar choice 0 gives the SD, 1 the SEM, and any other value the half-width of the
        // mean's confidence interval.
        g.bar = bar == 0 ? s.sd : bar == 1 ? s.sem : meanCIHalfWidth(s);
        g.n = s.n;
        return g;
    };
    Chart->setGroups({group(m_run.details.group1, m_run.name1, m_run.values1),
                      group(m_run.details.group2, m_run.name2, m_run.values2)},
                     Figure->errorBarName(), Figure->fromZero());
    // The P of the test used, as the significance level shown with the t-test is; no mark where
    // there is no test.
    const bool asRun = m_groups.choices.alternative == Alternative::TwoSided;
    const double p = asRun                      ? m_run.outcome().p
                     : m_groups.decision.pooled ? m_groups.student.p
                                                : m_groups.welch.p;
    ChartMarks marks{Figure->title(),
                     QString::fromStdString(!Figure->asterisks()
                                                ? (std::isnan(p) ? "" : pValueText(p))
                                                : significanceStars(p))};
    // The estimation plot's difference exists only where the test does; it is drawn from the
    // first group, the second's mean minus the first's.
    if (!m_run.outcome().undefined) {
        // The sign is flipped and the interval's bounds are swapped. For example, a difference of
        // 2 with interval [0.5, 3.5] is marked as −2 with [−3.5, −0.5].
        marks.difference = -m_run.details.difference;
        marks.differenceLow = -m_run.details.differenceCI.high;
        marks.differenceHigh = -m_run.details.differenceCI.low;
    }
    Chart->setMarks(marks);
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
    // The Copy Sentence button builds its sentence through sentenceOf as well, so the copied
    // sentence and this one agree.
    return QString::fromStdString(sentenceOf(m_design, m_run, m_groups).text);
}

ChartFigure TestDetailsWindow::figure() const
{
    // The lambda holds the chart pointer, not a copy of the chart. The figure paints what the
    // chart shows at the time it is called, and it must not be used once this window's chart is
    // gone.
    const DetailsChart* chart = Chart;
    return {[chart](QPainter& painter, const QRectF& area, const QPalette& palette) {
                chart->paintInto(painter, area, palette);
            },
            Chart->style(), Figure->title().isEmpty() ? QString("Test details") : Figure->title()};
}

QByteArray TestDetailsWindow::chartSvg() const
{
    // The SVG, the picture and the chart copy all come from figure(), so all three draw the same
    // chart.
    return ChartExport::svg(figure());
}

QImage TestDetailsWindow::chartImage(double dotsPerInch) const
{
    return ChartExport::image(figure(), dotsPerInch);
}

void TestDetailsWindow::CopySentenceButton_Action()
{
    const ResultSentence s = sentenceOf(m_design, m_run, m_groups);
    ChartExport::copySentence(QString::fromStdString(s.text), QString::fromStdString(s.html));
}

void TestDetailsWindow::CopyButton_Action()
{
    // Both the plain text and the HTML go to the clipboard, so a rich-text target can keep the
    // table.
    ChartExport::copyText(m_text, m_html);
}

void TestDetailsWindow::CopyChartButton_Action()
{
    ChartExport::copyChart(figure());
}

void TestDetailsWindow::SaveButton_Action()
{
    // The page (details and chart) as PDF or PNG; at a journal's size the PDF is the figure
    // alone; then the chart alone as SVG or PNG at 300 or 600 dots per inch.
    const ChartFigure f = figure();
    // The figure and text are captured by value. A save uses the page as it stood when Save was
    // pressed, even if the choices change while the dialog is open.
    const QString text = m_text;
    std::vector<SaveForm> forms{
        {ChartExport::kPdf, "pdf", "The details",
         [f, text](QIODevice& d) {
             // A figure width above 0 (a journal's size) saves the figure alone as PDF; otherwise
             // the PDF is the whole page of details and chart.
             return f.style.widthMm > 0 ? ChartExport::pdf(f, d) : ChartExport::pagePdf(text, f, d);
         }},
        {ChartExport::kPagePng, "png", "The details",
         [f, text](QIODevice& d) { return ChartExport::pagePng(text, f, d); }}};
    // The chart-only forms are moved in after the two page forms, so the page forms come first in
    // the list offered.
    for (SaveForm& form : ChartExport::pictureForms(f))
        forms.push_back(std::move(form));
    ChartExport::save(forms, "Test details");
}
