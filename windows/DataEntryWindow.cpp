// SPDX-License-Identifier: GPL-3.0-or-later
// The data entry window: values typed, echoed, summarised and stored.
#include "windows/DataEntryWindow.h"

#include "platform/Platform.h"
#include "stats/NumberText.h"
#include "stats/TextToNumber.h"
#include "store/DataStore.h"
#include "widgets/NoticeBar.h"
#include "widgets/NumbersOnlyEditField.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
const QChar kReturn(13);

// The values of the group being typed. A key that moves to a value selects it, at the ends of
// the list too, so that Delete then removes the value in sight.
class ValueList final : public QListWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QListWidget::keyPressEvent(event);
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!(event->modifiers() &
                  (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                currentItem() && !currentItem()->isSelected())
                setCurrentItem(currentItem(), QItemSelectionModel::ClearAndSelect);
            break;
        default:
            break;
        }
    }
};
const QChar kEnter(3);
const QString kWaiting = QStringLiteral("Enter your data and press return...");
} // namespace

DataEntryWindow::DataEntryWindow(DataStore& store)
    : DocumentWindow("Varimo", {600, 300}, true)
    // Across the window, its text ending above the Quit button: the longest line (scientific
    // statistics and n=100) shows whole even in the narrow window of a 1024 pixel screen.
    , SummaryBox(addControl(new QLabel(kWaiting), {13, 0, 567, 20}, Left | Right))
    // One line high whatever the window's height, so the list never covers the typed digits.
    , dataEntry(addControl(new NumbersOnlyEditField, {13, 32, 352, 22}, Left | Top | Right))
    , StoreButton(addControl(new QPushButton("Store"), {450, 32, 60, 22}, Right | Bottom))
    , QuitButton(addControl(new QPushButton("Quit"), {520, 243, 60, 20}, Right | Bottom))
    , TTestButton(addControl(new QPushButton("t-test"), {450, 79, 60, 20}, Right | Bottom))
    , dataEntrySummary(addControl(new ValueList, {13, 72, 366, 196}, AllSides))
    , RemoveValueAction(new QAction("Remove value", dataEntrySummary))
    , ProblemNotice(addNoticeBar(new NoticeBar(NoticeBar::Problem)))
    , UndoNotice(addNoticeBar(new NoticeBar(NoticeBar::Information)))
    , m_store(store)
{
    setContentMinimumSize({400, 300});
    for (const auto& [control, name] : std::initializer_list<std::pair<QObject*, const char*>>{
             {SummaryBox, "SummaryBox"},
             {dataEntry, "dataEntry"},
             {StoreButton, "StoreButton"},
             {QuitButton, "QuitButton"},
             {TTestButton, "TTestButton"},
             {dataEntrySummary, "dataEntrySummary"},
             {RemoveValueAction, "RemoveValueAction"},
             {ProblemNotice, "ProblemNotice"},
             {UndoNotice, "UndoNotice"}})
        control->setObjectName(name);
    SummaryBox->setFont(designFont(true));
    SummaryBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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

    connect(dataEntry, &NumbersOnlyEditField::keyDown, this, &DataEntryWindow::dataEntry_KeyDown);
    connect(dataEntry, &NumbersOnlyEditField::valuesPasted, this,
            &DataEntryWindow::dataEntry_Paste);
    connect(dataEntry, &NumbersOnlyEditField::blockPasted, this, &DataEntryWindow::blockPasted);
    connect(dataEntry, &NumbersOnlyEditField::textRefused, this, &DataEntryWindow::addNotEntered);
    connect(dataEntrySummary, &QListWidget::itemSelectionChanged, this, [this] {
        RemoveValueAction->setEnabled(!dataEntrySummary->selectedItems().isEmpty());
    });
    connect(RemoveValueAction, &QAction::triggered, this,
            &DataEntryWindow::RemoveValueAction_Action);
    connect(StoreButton, &QPushButton::clicked, this, &DataEntryWindow::StoreButton_Action);
    connect(QuitButton, &QPushButton::clicked, this, &DataEntryWindow::QuitButton_Action);
    connect(TTestButton, &QPushButton::clicked, this, &DataEntryWindow::TTestButton_Action);
    connect(&m_store, &DataStore::valuesAdded, this, &DataEntryWindow::valuesAdded);
    connect(&m_store, &DataStore::valueRemoved, this, &DataEntryWindow::valueRemoved);
    connect(&m_store, &DataStore::groupStored, this, &DataEntryWindow::groupStored);
    connect(&m_store, &DataStore::groupsStored, this, &DataEntryWindow::groupsStored);
    connect(&m_store, &DataStore::restored, this, &DataEntryWindow::restored);
    connect(&m_store, &DataStore::undoableRemovalChanged, this,
            &DataEntryWindow::undoableRemovalChanged);
    connect(UndoNotice, &NoticeBar::actionTriggered, this, [this] { m_store.undoRemoval(); });
    dataEntry->setFocus();
    // Files dropped anywhere on the window are imported, not pasted as text into the field.
    setAcceptDrops(true);
    dataEntry->setAcceptDrops(false);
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
    emit fileDropped(path);
}

void DataEntryWindow::focusValueField()
{
    dataEntry->setFocus();
}

void DataEntryWindow::Event_Open()
{
    const double w = platform().screenSize().width();
    place(10, 50, static_cast<int>(w / 2 - 50), 300);
    // Opened again, the window shows the group being typed: its values are still in the store
    // and go into the next stored group.
    const Module1& m = m_store.data();
    for (const double x : m.typedValues())
        dataEntrySummary->addItem(QString::fromStdString(NumberText::plain(x)));
    dataEntrySummary->scrollToBottom();
    if (m.gCount >= 3) Calculate();
    TTestButton->setEnabled(m.gGroupNumber > 2);
    undoableRemovalChanged(m_store.removal());
}

void DataEntryWindow::showProblem(const QString& problem)
{
    ProblemNotice->setNotice(problem);
}

void DataEntryWindow::undoableRemovalChanged(const QString& removal)
{
    UndoNotice->setNotice(removal, QStringLiteral("&Undo"));
}

bool DataEntryWindow::refused(const char* refusal)
{
    if (refusal) platform().message(refusal);
    return refusal != nullptr;
}

void DataEntryWindow::valuesAdded(std::int64_t first, std::int64_t count)
{
    const Module1& m = m_store.data();
    const std::span<const double> typed = m.typedValues();
    for (std::int64_t i = first; i < first + count && i <= std::int64_t(typed.size()); ++i)
        dataEntrySummary->addItem(QString::fromStdString(NumberText::plain(typed[i - 1])));
    dataEntrySummary->scrollToBottom();
    if (!m_lineBeforeRefusal.isEmpty()) SummaryBox->setText(std::exchange(m_lineBeforeRefusal, {}));
    Calculate();
}

namespace {
// A row of the list that shows a text that was refused, not a value.
bool notEntered(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toBool();
}
} // namespace

void DataEntryWindow::addNotEntered(const QString& text)
{
    // Left in the list among the values until the group is stored, so that a value refused
    // while typing ahead (its message closed by the next Return) is never lost unseen.
    auto* item = new QListWidgetItem(QStringLiteral("%1 (not entered)").arg(text));
    item->setData(Qt::UserRole, true);
    item->setToolTip(QStringLiteral("Not entered: \"%1\" is not a number.").arg(text));
    QFont italic = item->font();
    italic.setItalic(true);
    item->setFont(italic);
    item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    dataEntrySummary->addItem(item);
    dataEntrySummary->scrollToBottom();
}

int DataEntryWindow::rowOfValue(std::int64_t position) const
{
    std::int64_t seen = 0;
    for (int row = 0; row < dataEntrySummary->count(); ++row)
        if (!notEntered(dataEntrySummary->item(row)) && ++seen == position) return row;
    return -1;
}

void DataEntryWindow::valueRemoved(std::int64_t position)
{
    delete dataEntrySummary->takeItem(rowOfValue(position));
    Calculate();
    if (m_store.data().gCount == 2) SummaryBox->setText(kWaiting);
}

void DataEntryWindow::groupStored(std::int64_t group)
{
    SummaryBox->setText("New data set....");
    m_lineBeforeRefusal.clear();
    dataEntrySummary->clear();
    if (group > 1) TTestButton->setEnabled(true);
}

void DataEntryWindow::groupsStored()
{
    // Stored whole, as an import stores them: the values being typed stay, with their line,
    // unless the first group continued them.
    if (m_store.data().gCount == 0) {
        dataEntrySummary->clear();
        SummaryBox->setText("New data set....");
    }
    TTestButton->setEnabled(m_store.data().gGroupNumber > 2);
}

void DataEntryWindow::restored()
{
    // The group being typed is another one now: its values and running line replace the list.
    const Module1& m = m_store.data();
    dataEntrySummary->clear();
    for (const double x : m.typedValues())
        dataEntrySummary->addItem(QString::fromStdString(NumberText::plain(x)));
    dataEntrySummary->scrollToBottom();
    SummaryBox->setText(kWaiting);
    m_lineBeforeRefusal.clear();
    Calculate();
    TTestButton->setEnabled(m.gGroupNumber > 2);
}

void DataEntryWindow::removeValue(int row)
{
    const QListWidgetItem* item = dataEntrySummary->item(row);
    if (!item) return;
    if (notEntered(item)) {
        delete dataEntrySummary->takeItem(row);
        return;
    }
    std::int64_t position = 0;
    for (int r = 0; r <= row; ++r)
        if (!notEntered(dataEntrySummary->item(r))) ++position;
    m_store.removeValue(position);
}

void DataEntryWindow::RemoveValueAction_Action()
{
    const QList<QListWidgetItem*> selected = dataEntrySummary->selectedItems();
    if (selected.isEmpty()) return;
    removeValue(dataEntrySummary->row(selected.constFirst()));
    dataEntrySummary->clearSelection();
    dataEntry->setFocus();
}

void DataEntryWindow::dataEntry_KeyDown(const QString& key)
{
    const bool isReturn = key == kReturn;
    if ((isReturn || key == kEnter) && dataEntry->text().isEmpty()) Store();
    if (isReturn && !dataEntry->text().isEmpty()) {
        // The whole text must be one number: a slip such as 1.2.3 or 5- never enters a value.
        const std::optional<double> v = parseWholeNumber(dataEntry->text().toStdString());
        if (!v) {
            addNotEntered(dataEntry->text());
            platform().message("Numbers only please!");
            dataEntry->clear();
            return;
        }
        if (refused(m_store.data().noRoomForValues())) return;
        // Emptied without an undo step: Undo must not bring back a value already entered, which
        // a Return would then enter twice.
        dataEntry->setText(QString());
        m_store.addValue(*v);
    }
}

void DataEntryWindow::dataEntry_Paste(const std::vector<double>& values)
{
    // All of a paste or nothing.
    const auto count = static_cast<std::int64_t>(values.size());
    if (!refused(m_store.data().noRoomForValues(count))) m_store.addValues(values.data(), count);
}

void DataEntryWindow::Calculate()
{
    const Module1& m = m_store.data();
    if (m.gCount < 3 || m.noRoomForGroup()) return;
    const StoredStatistics s = m.statistics(m.gGroupNumber);
    const std::string line =
        "Mean=" + NumberText::runningMean(s.mean) + " SD=" + NumberText::runningSpread(s.sd) +
        " SEM=" + NumberText::runningSpread(s.sem) + " n=" + NumberText::integer(s.n);
    SummaryBox->setText(QString::fromStdString(line));
}

void DataEntryWindow::Store()
{
    // A group without values is no data: nothing is stored, and the running line says why.
    if (m_store.data().gCount == 0) {
        if (m_lineBeforeRefusal.isEmpty()) m_lineBeforeRefusal = SummaryBox->text();
        SummaryBox->setText("No values to store.");
        return;
    }
    if (!refused(m_store.data().noRoomForGroup())) m_store.storeGroup();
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
    emit tTestRequested();
}
