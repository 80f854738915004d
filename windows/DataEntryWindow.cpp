#include "windows/DataEntryWindow.h"

#include "platform/Platform.h"
#include "stats/GroupStatistics.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/FileCommands.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>
#include <optional>

using namespace Module1;

namespace {
const QChar kReturn(13);
const QChar kEnter(3);
const QString kWaiting = QStringLiteral("Enter your data and press return...");
} // namespace

DataEntryWindow::DataEntryWindow()
    : DocumentWindow("Varimo", {600, 300}, true)
    , SummaryBox(addControl(new QLabel(kWaiting), {205, 0, 320, 20}, Right))
    // One line high whatever the window's height, so the list never covers the typed digits.
    , dataEntry(addControl(new NumbersOnlyEditField, {13, 32, 352, 22}, Left | Top | Right))
    , StoreButton(addControl(new QPushButton("Store"), {450, 32, 60, 22}, Right | Bottom))
    , QuitButton(addControl(new QPushButton("Quit"), {520, 243, 60, 20}, Right | Bottom))
    , TTestButton(addControl(new QPushButton("t-test"), {450, 79, 60, 20}, Right | Bottom))
    , dataEntrySummary(addControl(new QListWidget, {13, 72, 366, 196}, AllSides))
    , RemoveValueAction(new QAction("Remove value", dataEntrySummary))
{
    setContentMinimumSize({400, 300});
    SummaryBox->setFont(designFont(true));
    SummaryBox->setTextInteractionFlags(Qt::NoTextInteraction);
    TTestButton->setEnabled(false);
    dataEntry->setAccessibleName("Value");
    dataEntrySummary->setAccessibleName("Values of this group");
    StoreButton->setAutoDefault(false);
    dataEntrySummary->setSelectionMode(QAbstractItemView::SingleSelection);
    dataEntrySummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dataEntrySummary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // A click on a button leaves the keyboard with the field, where typing goes on; Tab still
    // reaches the buttons.
    for (QPushButton* button : {StoreButton, QuitButton, TTestButton})
        button->setFocusPolicy(Qt::TabFocus);
    RemoveValueAction->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    RemoveValueAction->setShortcutContext(Qt::WidgetShortcut);
    RemoveValueAction->setEnabled(false);
    dataEntrySummary->addAction(RemoveValueAction);
    dataEntrySummary->setContextMenuPolicy(Qt::ActionsContextMenu);

    setTabOrder(dataEntry, StoreButton);
    setTabOrder(StoreButton, QuitButton);
    setTabOrder(QuitButton, TTestButton);
    setTabOrder(TTestButton, dataEntrySummary);

    dataEntry->keyDown = [this](const QString& key) { return dataEntry_KeyDown(key); };
    dataEntry->valuesPasted = [this](const std::vector<double>& values) {
        dataEntry_Paste(values);
    };
    connect(dataEntrySummary, &QListWidget::itemSelectionChanged, this, [this] {
        RemoveValueAction->setEnabled(!dataEntrySummary->selectedItems().isEmpty());
    });
    connect(RemoveValueAction, &QAction::triggered, this,
            &DataEntryWindow::RemoveValueAction_Action);
    connect(dataEntry, &NumbersOnlyEditField::mouseEntered, this,
            &DataEntryWindow::dataEntry_MouseEnter);
    connect(StoreButton, &QPushButton::clicked, this, &DataEntryWindow::StoreButton_Action);
    connect(QuitButton, &QPushButton::clicked, this, &DataEntryWindow::QuitButton_Action);
    connect(TTestButton, &QPushButton::clicked, this, &DataEntryWindow::TTestButton_Action);
    dataEntry->setFocus();
    // Files dropped anywhere on the window are imported, not pasted as text into the field.
    setAcceptDrops(true);
    dataEntry->setAcceptDrops(false);
    AddMenuHandlers();
}

namespace {
QString droppedFile(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}
} // namespace

void DataEntryWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DataEntryWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    FileCommands::importFile(path);
}

void DataEntryWindow::AddMenuHandlers()
{
    // These five only pass the command on to the application.
    for (const char* name :
         {"FileImport", "FilePrint", "FilePageSetup", "FileSaveasText", "OptionsDataEntry"})
        addMenuHandler(name, [] { return false; });
    addMenuHandler("OptionsSEMEntry", [this] { return _OptionsSEMEntry_Action(); });
    addMenuHandler("OptionsSDEntry", [this] { return _OptionsSDEntry_Action(); });
}

bool DataEntryWindow::_OptionsSEMEntry_Action()
{
    gDataFlag = kSEMEntry;
    showInstance<SEMSDEntryWindow>();
    return false;
}

bool DataEntryWindow::_OptionsSDEntry_Action()
{
    gDataFlag = kSDEntry;
    showInstance<SEMSDEntryWindow>();
    return false;
}

void DataEntryWindow::Event_Open()
{
    const double w = platform().screenSize().width();
    place(10, 50, static_cast<int>(w / 2 - 50), 300);
    // Opened again, the window shows the group being typed: its values are still in the store
    // and go into the next stored group.
    for (std::int64_t i = 1; i <= std::min(gCount, kMaxValues); ++i)
        dataEntrySummary->addItem(QString::fromStdString(NumberText::plain(gData[i])));
    dataEntrySummary->scrollToBottom();
    if (gCount >= 3) Calculate();
    TTestButton->setEnabled(gGroupNumber > 2);
}

bool DataEntryWindow::roomForValue()
{
    if (!groupNumberValid()) {
        platform().message(kTooManyGroups);
        return false;
    }
    if (!groupHasRoom()) {
        platform().message(kTooManyValues);
        return false;
    }
    return true;
}

void DataEntryWindow::addValue(double v)
{
    if (!groupNumberValid() || !groupHasRoom()) return;
    dataEntrySummary->addItem(QString::fromStdString(NumberText::plain(v)));
    dataEntrySummary->scrollToBottom();
    gCount = gCount + 1;
    gData[gCount] = v;
    Calculate();
}

void DataEntryWindow::removeValue(int row)
{
    const std::int64_t n = gCount;
    if (row < 0 || row >= n || n > kMaxValues || !groupNumberValid()) return;
    for (std::int64_t i = row + 1; i < n; ++i)
        gData[i] = gData[i + 1];
    gData[n] = 0;
    gCount = n - 1;
    delete dataEntrySummary->takeItem(row);
    if (gCount >= 1) {
        Calculate();
    } else {
        // A group without values, as before its first value.
        for (int field = 0; field <= 3; ++field)
            gTheData[field][gGroupNumber] = 0;
    }
    if (n >= 3 && gCount < 3) SummaryBox->setText(kWaiting);
}

void DataEntryWindow::RemoveValueAction_Action()
{
    const QList<QListWidgetItem*> selected = dataEntrySummary->selectedItems();
    if (selected.isEmpty()) return;
    removeValue(dataEntrySummary->row(selected.constFirst()));
    dataEntrySummary->clearSelection();
    dataEntry->setFocus();
}

bool DataEntryWindow::dataEntry_KeyDown(const QString& key)
{
    const bool isReturn = key == kReturn;
    if ((isReturn || key == kEnter) && dataEntry->text().isEmpty()) Store();
    if (isReturn && !dataEntry->text().isEmpty()) {
        // The whole text must be one number: a slip such as 1.2.3 or 5- never enters a value.
        const std::optional<double> v = parseWholeNumber(dataEntry->text().toStdString());
        if (!v) {
            platform().message("Numbers only please!");
            dataEntry->clear();
            return false;
        }
        if (!roomForValue()) return false;
        dataEntry->clear();
        addValue(*v);
    }
    return false;
}

void DataEntryWindow::dataEntry_Paste(const std::vector<double>& values)
{
    // All of a paste or nothing.
    if (!groupNumberValid()) {
        platform().message(kTooManyGroups);
        return;
    }
    if (values.size() > static_cast<std::size_t>(kMaxValues - gCount)) {
        platform().message(kTooManyValues);
        return;
    }
    for (const double v : values)
        addValue(v);
}

void DataEntryWindow::dataEntry_MouseEnter()
{
    dataEntry->setCursor(Qt::IBeamCursor);
}

void DataEntryWindow::Calculate()
{
    const std::int64_t g = gGroupNumber;
    const std::int64_t n = gCount;
    if (!groupNumberValid() || n < 1 || n > kMaxValues) return;
    const GroupStatistics s = groupStatistics(&gData[1], n);
    gTheData[0][g] = s.mean;
    gTheData[1][g] = s.sem;
    gTheData[2][g] = s.sd;
    gTheData[3][g] = s.n;
    if (n >= 3) {
        const std::string line =
            "Mean=" + NumberText::runningMean(s.mean) + " SD=" + NumberText::runningSpread(s.sd) +
            " SEM=" + NumberText::runningSpread(s.sem) + " n=" + NumberText::integer(n);
        SummaryBox->setText(QString::fromStdString(line));
    }
}

void DataEntryWindow::Store()
{
    const std::int64_t g = gGroupNumber;
    const std::int64_t n = gCount;
    if (!groupNumberValid()) {
        platform().message(kTooManyGroups);
        return;
    }
    instance<SummaryWindow>()->addGroupRow(
        NumberText::integer(g), NumberText::statistic(gTheData[0][g]),
        NumberText::statistic(gTheData[1][g]), NumberText::statistic(gTheData[2][g]),
        NumberText::plain(gTheData[3][g]));
    SummaryBox->setText("New data set....");
    dataEntrySummary->clear();
    gStoredData[g][0] = static_cast<double>(n);
    for (std::int64_t i = 1; i <= n; ++i) {
        gStoredData[g][i] = gData[i];
        gData[i] = 0;
    }
    if (g > 1) TTestButton->setEnabled(true);
    gGroupNumber = g + 1;
    gCount = 0;
    show();
    raise();
    activateWindow();
}

void DataEntryWindow::StoreButton_Action()
{
    Store();
}

void DataEntryWindow::QuitButton_Action()
{
    QApplication::quit();
}

void DataEntryWindow::TTestButton_Action()
{
    NumbersOnlyEditField* first = showInstance<TTestWindow>()->GroupOneEditField;
    first->selectAll();
    first->setFocus();
}
