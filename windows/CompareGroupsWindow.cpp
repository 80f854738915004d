// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/CompareGroupsWindow.h"

#include "chart/DetailsChart.h"
#include "chart/GroupsChart.h"
#include "commands/FileWrite.h"
#include "platform/Platform.h"
#include "stats/GroupComparison.h"
#include "stats/ResultSentence.h"
#include "store/DataStore.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Up to this many groups the analysis is quick enough to do at once; more go to another thread.
constexpr std::size_t kAtOnce = 12;

struct Input {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
};

} // namespace

CompareGroupsWindow::CompareGroupsWindow(DataStore& store)
    : DocumentWindow("Compare groups", {960, 560}, true, true)
    , GroupList(new QListWidget)
    , AnalysisText(new QLabel)
    , Chart(new GroupsChart)
    , CopyButton(new QPushButton("Copy"))
    , CopySentenceButton(new QPushButton("Co&py Sentence"))
    , CopyChartButton(new QPushButton("Copy Chart"))
    , SaveButton(new QPushButton("Save..."))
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
    auto* columns = new QHBoxLayout(content());
    columns->addWidget(GroupList);
    columns->addLayout(middle, 3);
    columns->addWidget(Chart, 2);

    connect(GroupList, &QListWidget::itemChanged, this, &CompareGroupsWindow::analyse);
    connect(CopyButton, &QPushButton::clicked, this, &CompareGroupsWindow::CopyButton_Action);
    connect(CopySentenceButton, &QPushButton::clicked, this,
            &CompareGroupsWindow::CopySentenceButton_Action);
    connect(CopyChartButton, &QPushButton::clicked, this,
            &CompareGroupsWindow::CopyChartButton_Action);
    connect(SaveButton, &QPushButton::clicked, this, &CompareGroupsWindow::SaveButton_Action);
    connect(m_watcher, &QFutureWatcher<Outcome>::finished, this, [this] {
        showOutcome(m_watcher->result());
        if (m_again) {
            m_again = false;
            analyse();
        }
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    for (auto signal : {&DataStore::groupStored, &DataStore::groupNameChanged})
        connect(&m_store, signal, this, [this] { fillList(); });
    connect(&m_store, &DataStore::groupsStored, this, [this] { fillList(); });
    connect(&m_store, &DataStore::groupsDeleted, this, [this] { fillList(); });
    connect(&m_store, &DataStore::restored, this, [this] { fillList(); });
    fillList();
}

CompareGroupsWindow::~CompareGroupsWindow()
{
    // The analysis under way finishes on its own copy of the values; its result is dropped.
    m_watcher->disconnect(this);
}

void CompareGroupsWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    place(std::max(0, static_cast<int>(screen.width() / 2.0 - 480)), 80, 960, 560);
}

void CompareGroupsWindow::fillList()
{
    // Keeps the checks of groups already listed; new groups come checked.
    std::vector<std::int64_t> unchecked;
    for (int i = 0; i < GroupList->count(); ++i)
        if (GroupList->item(i)->checkState() != Qt::Checked)
            unchecked.push_back(GroupList->item(i)->data(Qt::UserRole).toLongLong());
    const QSignalBlocker block(GroupList);
    GroupList->clear();
    const Module1& data = m_store.data();
    for (std::int64_t g = 1; g <= Module1::kMaxGroups; ++g) {
        if (!data.isStoredGroup(g)) continue;
        const QString label = QString::number(g) + "  " + QString::fromStdString(data.groupName(g));
        auto* item = new QListWidgetItem(label, GroupList);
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
            const bool on =
                groups.empty() || std::find(groups.begin(), groups.end(), g) != groups.end();
            GroupList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    analyse();
}

bool CompareGroupsWindow::busy() const
{
    return m_watcher->isRunning();
}

void CompareGroupsWindow::analyse()
{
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
        if (!data.isStoredGroup(g)) continue;
        const std::span<const double> v = data.storedValues(g);
        m_shown.push_back(g);
        input.names.push_back(data.groupName(g));
        input.values.emplace_back(v.begin(), v.end());
    }
    auto compute = [](const Input& in) {
        Outcome o;
        std::vector<std::span<const double>> spans(in.values.begin(), in.values.end());
        std::vector<ComparedGroup> groups;
        for (std::size_t i = 0; i < in.names.size(); ++i)
            groups.push_back({in.names[i], in.values[i]});
        const GroupComparison c = compareGroups(spans);
        o.text = comparisonText(c, groups);
        o.html = in.names.size() >= 2 ? comparisonHtml(c, groups) : std::string();
        o.letters = compactLetters(in.names.size(), chosenPairP(c));
        const ResultSentence sentence = comparisonSentence(c, groups);
        o.sentence = sentence.text;
        o.sentenceHtml = sentence.html;
        return o;
    };
    if (input.names.size() <= kAtOnce) {
        showOutcome(compute(input));
        return;
    }
    AnalysisText->setText("Computing the comparison of " + QString::number(input.names.size()) +
                          " groups...");
    m_watcher->setFuture(QtConcurrent::run(compute, std::move(input)));
}

void CompareGroupsWindow::showOutcome(const Outcome& outcome)
{
    m_text = QString::fromStdString(outcome.text);
    m_html = QString::fromStdString(outcome.html);
    m_sentence = QString::fromStdString(outcome.sentence);
    m_sentenceHtml = QString::fromStdString(outcome.sentenceHtml);
    CopySentenceButton->setEnabled(!m_sentence.isEmpty());
    AnalysisText->setText(m_text);
    std::vector<GroupsChartGroup> groups;
    const Module1& data = m_store.data();
    if (m_shown.size() >= 2) {
        for (std::size_t i = 0; i < m_shown.size(); ++i) {
            const std::span<const double> v = data.storedValues(m_shown[i]);
            GroupsChartGroup g;
            g.name = QString::fromStdString(data.groupName(m_shown[i]));
            g.values.assign(v.begin(), v.end());
            g.mean = data.statistics(m_shown[i]).mean;
            g.bar = data.statistics(m_shown[i]).sd;
            if (i < outcome.letters.size()) g.letters = QString::fromStdString(outcome.letters[i]);
            groups.push_back(std::move(g));
        }
    }
    Chart->setGroups(std::move(groups));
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
    if (m_sentence.isEmpty()) return;
    auto* data = new QMimeData;
    data->setText(m_sentence);
    data->setHtml("<html><head><meta charset=\"utf-8\"/></head><body>" + m_sentenceHtml +
                  "</body></html>");
    QApplication::clipboard()->setMimeData(data);
}

void CompareGroupsWindow::CopyButton_Action()
{
    auto* data = new QMimeData;
    data->setText(m_text);
    if (!m_html.isEmpty()) data->setHtml(m_html);
    QApplication::clipboard()->setMimeData(data);
}

void CompareGroupsWindow::CopyChartButton_Action()
{
    auto* data = new QMimeData;
    data->setImageData(chartImage(300));
    data->setData("image/svg+xml", chartSvg());
    QApplication::clipboard()->setMimeData(data);
}

namespace {

const QString kSvg = "image/svg+xml";
const QString kPng300 = "image/png;dpi=300";
const QString kPng600 = "image/png;dpi=600";
// The chart alone is saved 190 x 150 mm, in units of 150 to the inch.
constexpr double kDpi = 150;
const QSizeF kChartSize(190 / 25.4 * kDpi, 150 / 25.4 * kDpi);

void paintAlone(QPainter& painter, const GroupsChart& chart)
{
    QFont font = painter.font();
    font.setPixelSize(int(kChartSize.width() / 55));
    painter.setFont(font);
    const QRectF canvas(QPointF(0, 0), kChartSize);
    painter.fillRect(canvas, Qt::white);
    const double margin = 0.1 * kDpi;
    chart.paintInto(painter, canvas.adjusted(margin, margin, -margin, -margin), paperPalette());
}

} // namespace

QByteArray CompareGroupsWindow::chartSvg() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(int(kDpi));
    svg.setSize(kChartSize.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), kChartSize));
    svg.setTitle("Compare groups");
    svg.setDescription("Made by VarimoX");
    QPainter painter(&svg);
    paintAlone(painter, *Chart);
    painter.end();
    return buffer.data();
}

QImage CompareGroupsWindow::chartImage(double dotsPerInch) const
{
    const double scale = dotsPerInch / kDpi;
    QImage image((kChartSize * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    paintAlone(painter, *Chart);
    return image;
}

void CompareGroupsWindow::SaveButton_Action()
{
    QString type;
    QString path = platform().saveFile({kSvg, kPng300, kPng600}, "Compare groups", &type);
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "svg")
        path += type == kSvg ? ".svg" : ".png";
    else if (suffix == "svg")
        type = kSvg;
    else if (type == kSvg)
        type = kPng300;
    // Made in memory, then written as every file is: whole, or the old file left as it was.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    const bool made = type == kSvg ? bytes.write(chartSvg()) > 0
                                   : chartImage(type == kPng600 ? 600 : 300).save(&bytes, "PNG");
    const QString what = QStringLiteral("The chart");
    if (!made) {
        platform().message(FileWrite::failureMessage(
            what, path, QStringLiteral("it could not be drawn in memory")));
        return;
    }
    FileWrite::saveWhole(path, bytes.data(), what);
}
