// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare groups window: the checks, the analysis computed at once or on another thread, the
// chart in the figure's choices, and the copies.
#include "windows/CompareGroupsWindow.h"

#include "chart/GroupsChart.h"
#include "commands/ChartExport.h"
#include "platform/Platform.h"
#include "stats/GroupComparison.h"
#include "stats/ResultSentence.h"
#include "stats/TestDetails.h"
#include "store/DataStore.h"
#include "widgets/FigureControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Up to this many groups the analysis is quick enough to do at once; more go to another thread.
constexpr std::size_t kAtOnce = 12;

// Names and copied values of the checked groups; the task owns them, so it never reads the store
// and can run on another thread.
struct Input {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
};

// Returns the same pointer after naming it, so each control is created and named in one
// initialiser expression.
template <class T> T* named(T* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

CompareGroupsWindow::CompareGroupsWindow(DataStore& store)
    : DocumentWindow("Compare groups", {960, 560}, true, true)
    , GroupList(named(new QListWidget, "GroupList"))
    , AnalysisText(named(new QLabel, "AnalysisText"))
    , Chart(named(new GroupsChart, "Chart"))
    , Figure(named(new FigureControls(false, false), "Figure"))
    , CopyButton(named(new QPushButton("Copy"), "CopyButton"))
    , CopySentenceButton(named(new QPushButton("Co&py Sentence"), "CopySentenceButton"))
    , CopyChartButton(named(new QPushButton("Copy Chart"), "CopyChartButton"))
    , SaveButton(named(new QPushButton("Save..."), "SaveButton"))
    , m_store(store)
    , m_watcher(new QFutureWatcher<Outcome>(this))
{
    setContentMinimumSize({640, 360});
    GroupList->setAccessibleName("Groups to compare");
    GroupList->setMaximumWidth(200);
    AnalysisText->setWordWrap(true);
    AnalysisText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AnalysisText->setTextFormat(Qt::PlainText);
    AnalysisText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setWidget(AnalysisText);
    scroll->setWidgetResizable(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyButton);
    buttons->addWidget(CopySentenceButton);
    buttons->addWidget(CopyChartButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(scroll, 1);
    middle->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(Chart, 1);
    right->addWidget(Figure);
    auto* columns = new QHBoxLayout(content());
    columns->addWidget(GroupList);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);

    // fillList and checkGroups block this signal while they change checks, then call analyse once
    // themselves.
    connect(GroupList, &QListWidget::itemChanged, this, &CompareGroupsWindow::analyse);
    connect(Figure, &FigureControls::changed, this, &CompareGroupsWindow::updateChart);
    connect(CopyButton, &QPushButton::clicked, this, &CompareGroupsWindow::CopyButton_Action);
    connect(CopySentenceButton, &QPushButton::clicked, this,
            &CompareGroupsWindow::CopySentenceButton_Action);
    connect(CopyChartButton, &QPushButton::clicked, this,
            &CompareGroupsWindow::CopyChartButton_Action);
    connect(SaveButton, &QPushButton::clicked, this, &CompareGroupsWindow::SaveButton_Action);
    // A change of checks during a background run only sets m_again; once the result is shown, the
    // analysis is redone so the text matches the current checks.
    connect(m_watcher, &QFutureWatcher<Outcome>::finished, this, [this] {
        showOutcome(m_watcher->result());
        if (m_again) {
            m_again = false;
            analyse();
        }
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Both signals have the same type, so one loop connects them.
    for (auto signal : {&DataStore::groupStored, &DataStore::groupNameChanged})
        connect(&m_store, signal, this, [this] { fillList(); });
    connect(&m_store, &DataStore::groupsStored, this, [this] { fillList(); });
    connect(&m_store, &DataStore::groupsDeleted, this, [this] { fillList(); });
    connect(&m_store, &DataStore::restored, this, [this] { fillList(); });
    fillList();
}

// Cutting every watcher connection to this window keeps a later finished signal from reaching
// showOutcome.
CompareGroupsWindow::~CompareGroupsWindow()
{
    // The analysis under way finishes on its own copy of the values; its result is dropped.
    m_watcher->disconnect(this);
}

void CompareGroupsWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    // Centres the 960-wide window: on a 1280-wide screen the left edge is 640 - 480 = 160; on an
    // 800-wide screen it would be -80, so it is clamped to 0.
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 480)), 80, 960, 560);
}

// Only unchecked groups are remembered, so a group not listed before comes checked. If group 3 was
// unchecked and group 5 is new, 3 stays unchecked and 5 is checked.
void CompareGroupsWindow::fillList()
{
    // Keeps the checks of groups already listed; new groups come checked.
    std::vector<std::int64_t> unchecked;
    for (int i = 0; i < GroupList->count(); ++i)
        if (GroupList->item(i)->checkState() != Qt::Checked)
            unchecked.push_back(GroupList->item(i)->data(Qt::UserRole).toLongLong());
    // Rebuilding fires no itemChanged; analyse runs once at the end.
    const QSignalBlocker block(GroupList);
    GroupList->clear();
    const Module1& data = m_store.data();
    // Groups are listed in order of their number, and analyse takes them in list order.
    for (std::int64_t g = 1; g <= Module1::kMaxGroups; ++g) {
        if (!data.isStoredGroup(g)) continue;
        const QString label = QString::number(g) + "  " + QString::fromStdString(data.groupName(g));
        auto* item = new QListWidgetItem(label, GroupList);
        // The group number kept here is what checkGroups and analyse read back.
        item->setData(Qt::UserRole, static_cast<qlonglong>(g));
        item->setData(Qt::AccessibleTextRole, label);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        const bool off = std::find(unchecked.begin(), unchecked.end(), g) != unchecked.end();
        item->setCheckState(off ? Qt::Unchecked : Qt::Checked);
    }
    analyse();
}

void CompareGroupsWindow::checkGroups(const std::vector<std::int64_t>& groups)
{
    {
        const QSignalBlocker block(GroupList);
        for (int i = 0; i < GroupList->count(); ++i) {
            const std::int64_t g = GroupList->item(i)->data(Qt::UserRole).toLongLong();
            // An empty list checks every group; listed numbers with no row are ignored.
            const bool on =
                groups.empty() || std::find(groups.begin(), groups.end(), g) != groups.end();
            GroupList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    analyse();
}

bool CompareGroupsWindow::busy() const
{
    // In-line analyses finish before returning, so this is true only during a background run.
    return m_watcher->isRunning();
}

void CompareGroupsWindow::analyse()
{
    // At most one computation runs; a running one is not cancelled, and the request is redone when
    // it finishes.
    if (m_watcher->isRunning()) {
        m_again = true;
        return;
    }
    Input input;
    m_shown.clear();
    const Module1& data = m_store.data();
    for (int i = 0; i < GroupList->count(); ++i) {
        if (GroupList->item(i)->checkState() != Qt::Checked) continue;
        const std::int64_t g = GroupList->item(i)->data(Qt::UserRole).toLongLong();
        // Skips a checked row whose group is no longer stored.
        if (!data.isStoredGroup(g)) continue;
        const std::span<const double> v = data.storedValues(g);
        // m_shown is replaced here, before the outcome arrives, and updateChart draws from it.
        m_shown.push_back(g);
        input.names.push_back(data.groupName(g));
        input.values.emplace_back(v.begin(), v.end());
    }
    // Captures nothing and reads only its argument, so it touches no window state on the other
    // thread.
    auto compute = [](const Input& in) {
        Outcome o;
        // The spans view in.values, which outlives them within this call.
        std::vector<std::span<const double>> spans(in.values.begin(), in.values.end());
        std::vector<ComparedGroup> groups;
        for (std::size_t i = 0; i < in.names.size(); ++i)
            groups.push_back({in.names[i], in.values[i]});
        const GroupComparison c = compareGroups(spans);
        o.text = comparisonText(c, groups);
        // The HTML table needs at least 2 groups; with fewer it stays empty, while text and
        // sentence are still produced.
        o.html = in.names.size() >= 2 ? comparisonHtml(c, groups) : std::string();
        o.letters = compactLetters(in.names.size(), chosenPairP(c));
        const ResultSentence sentence = comparisonSentence(c, groups);
        o.sentence = sentence.text;
        o.sentenceHtml = sentence.html;
        return o;
    };
    // Up to 12 groups are computed and shown at once; 13 or more go to another thread.
    if (input.names.size() <= kAtOnce) {
        showOutcome(compute(input));
        return;
    }
    // This placeholder replaces the label text, but text() keeps returning the previous outcome
    // until the new one is shown.
    AnalysisText->setText("Computing the comparison of " + QString::number(input.names.size()) +
                          " groups...");
    // The input is moved into the task, which owns it from then on.
    m_watcher->setFuture(QtConcurrent::run(compute, std::move(input)));
}

void CompareGroupsWindow::showOutcome(const Outcome& outcome)
{
    m_text = QString::fromStdString(outcome.text);
    m_html = QString::fromStdString(outcome.html);
    m_sentence = QString::fromStdString(outcome.sentence);
    m_sentenceHtml = QString::fromStdString(outcome.sentenceHtml);
    // Copy Sentence is usable only when there is a sentence to copy.
    CopySentenceButton->setEnabled(!m_sentence.isEmpty());
    AnalysisText->setText(m_text);
    // m_letters must be set before updateChart, which reads it.
    m_letters = outcome.letters;
    updateChart();
}

// Values and statistics are read from the store when the chart is drawn, not taken from the copied
// input.
void CompareGroupsWindow::updateChart()
{
    Chart->setStyle(Figure->style());
    Chart->setMarks({Figure->title(), {}});
    std::vector<ChartGroup> groups;
    const Module1& data = m_store.data();
    // With fewer than 2 groups shown, the chart receives no groups.
    if (m_shown.size() >= 2) {
        for (std::size_t i = 0; i < m_shown.size(); ++i) {
            const std::int64_t g = m_shown[i];
            const std::span<const double> v = data.storedValues(g);
            const StoredStatistics st = data.statistics(g);
            ChartGroup group;
            group.name = QString::fromStdString(data.groupName(g));
            group.values.assign(v.begin(), v.end());
            const GroupSummary s{st.mean, st.sd, st.sem, st.n};
            group.mean = s.mean;
            const int bar = Figure->errorBar();
            // Error bar choice 0 is the SD, 1 the SEM, and any other value the half-width of the
            // mean's confidence interval.
            group.bar = bar == 0 ? s.sd : bar == 1 ? s.sem : meanCIHalfWidth(s);
            group.n = s.n;
            // Letters are matched to groups by position; a group beyond the letters received gets
            // none.
            if (i < m_letters.size()) group.letters = QString::fromStdString(m_letters[i]);
            groups.push_back(std::move(group));
        }
    }
    Chart->setGroups(std::move(groups), Figure->errorBarName(), Figure->fromZero());
}

QString CompareGroupsWindow::text() const
{
    return m_text;
}

QString CompareGroupsWindow::html() const
{
    return m_html;
}

QString CompareGroupsWindow::sentence() const
{
    return m_sentence;
}

void CompareGroupsWindow::CopySentenceButton_Action()
{
    if (!m_sentence.isEmpty()) ChartExport::copySentence(m_sentence, m_sentenceHtml);
}

void CompareGroupsWindow::CopyButton_Action()
{
    ChartExport::copyText(m_text, m_html);
}

// Copying, saving, SVG and image all draw through this one figure, so they match the chart's style
// and title.
ChartFigure CompareGroupsWindow::figure() const
{
    const GroupsChart* chart = Chart;
    // The painter calls back into the chart, drawing its current state when the figure is drawn.
    return {[chart](QPainter& painter, const QRectF& area, const QPalette& palette) {
                chart->paintInto(painter, area, palette);
            },
            Chart->style(),
            Figure->title().isEmpty() ? QString("Compare groups") : Figure->title()};
}

void CompareGroupsWindow::CopyChartButton_Action()
{
    ChartExport::copyChart(figure());
}

QByteArray CompareGroupsWindow::chartSvg() const
{
    return ChartExport::svg(figure());
}

QImage CompareGroupsWindow::chartImage(double dotsPerInch) const
{
    return ChartExport::image(figure(), dotsPerInch);
}

void CompareGroupsWindow::SaveButton_Action()
{
    // The chart alone: PDF, SVG, PNG at 300 or 600 dots per inch.
    const ChartFigure f = figure();
    // The PDF comes first, followed by the picture forms in the order ChartExport gives them.
    std::vector<SaveForm> forms{ChartExport::figurePdfForm(f)};
    for (SaveForm& form : ChartExport::pictureForms(f))
        forms.push_back(std::move(form));
    ChartExport::save(forms, "Compare groups");
}
