// SPDX-License-Identifier: GPL-3.0-or-later
// The data summary window: the stored groups listed, named and deleted.
#include "windows/SummaryWindow.h"

#include "platform/Platform.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "widgets/NoticeBar.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// A cell too narrow for its text shows it elided; hovering it shows the whole text, as does
// hovering a rounded number.
class WholeTextTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Tooltip events that have a view and a valid index are handled here in full and return true,
    // so the base class never adds a tip of its own. Other help events go to it unchanged.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !view || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // A rounded number shows its whole value.
        const QVariant whole = index.data(Qt::ToolTipRole);
        if (whole.isValid()) {
            QToolTip::showText(event->globalPos(), whole.toString(), view->viewport(),
                               view->visualRect(index));
            return true;
        }
        QStyleOptionViewItem item = option;
        // Fills item with this cell's own text and font metrics, so the rectangle below is
        // measured for what the cell holds.
        initStyleOption(&item, index);
        QStyle* style = view->style();
        // The margin the style keeps on either side of an item's text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        // The text is compared with the rectangle less a margin on each side. With a margin of 3
        // and a rectangle 100 pixels wide, text over 94 pixels shows the tip. A fitting text hides
        // any tip still up from another cell.
        if (item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin) {
            QToolTip::showText(event->globalPos(), item.text, view->viewport(),
                               view->visualRect(index));
        } else {
            QToolTip::hideText();
        }
        return true;
    }

    // A name is at most so long; the store cleans what is typed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Only a QLineEdit editor is limited; any other editor the base class makes is returned as
        // it came.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            field->setMaxLength(static_cast<int>(Module1::kMaxNameLength));
            field->setAccessibleName("Group name");
        }
        return editor;
    }
};

} // namespace

// The list sits at a fixed rectangle anchored on all sides, so it grows with the window. The
// action is owned by the list and the model by the window.
SummaryWindow::SummaryWindow(DataStore& store)
    : DocumentWindow("Data summary", {600, 300}, false)
    , DataSummaryList(addControl(new QTableView, {14, 13, 566, 285}, AllSides))
    , DeleteGroupsAction(new QAction("Delete Groups...", DataSummaryList))
    , UndoNotice(addNoticeBar(new NoticeBar(NoticeBar::Information)))
    , m_store(store)
    , m_model(new GroupTableModel(store, this))
{
    setContentMinimumSize({400, 300});
    DataSummaryList->setObjectName("DataSummaryList");
    DeleteGroupsAction->setObjectName("DeleteGroupsAction");
    UndoNotice->setObjectName("UndoNotice");
    DataSummaryList->setAccessibleName("Stored groups");
    // Whole rows are selected, and Shift or Ctrl extend the selection, so several groups can be
    // deleted at once.
    DataSummaryList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataSummaryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only on a double-click or the platform's edit key, never on typing or a
    // single click.
    DataSummaryList->setEditTriggers(QAbstractItemView::DoubleClicked |
                                     QAbstractItemView::EditKeyPressed);
    DataSummaryList->setDragDropMode(QAbstractItemView::NoDragDrop);
    DataSummaryList->setShowGrid(false);
    DataSummaryList->setWordWrap(false);
    DataSummaryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataSummaryList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DataSummaryList->verticalHeader()->hide();
    DataSummaryList->setItemDelegate(new WholeTextTipDelegate(DataSummaryList));
    // The list is read while typing in another window: its tips show when it is inactive too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // setModel() replaces the view's selection model, so the model must be set before
    // selectionModel() is connected below. A connection made earlier would stay on the discarded
    // selection model.
    DataSummaryList_Open();
    DeleteGroupsAction->setShortcut(QKeySequence::Delete);
    // With WidgetShortcut, Delete acts only while the list has the focus. The action also stays
    // disabled until a row is selected.
    DeleteGroupsAction->setShortcutContext(Qt::WidgetShortcut);
    DeleteGroupsAction->setEnabled(false);
    DataSummaryList->addAction(DeleteGroupsAction);
    // The list's context menu consists of its actions, which here is only Delete Groups...
    DataSummaryList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(DataSummaryList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] {
                DeleteGroupsAction->setEnabled(DataSummaryList->selectionModel()->hasSelection());
            });
    connect(DeleteGroupsAction, &QAction::triggered, this,
            &SummaryWindow::DeleteGroupsAction_Action);
    // A group just stored or imported is added at the end: it is brought into sight once the
    // view has laid it out.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        // The list is the context object, so a pending scroll is dropped if the list is destroyed
        // first.
        QTimer::singleShot(0, DataSummaryList, [this] { DataSummaryList->scrollToBottom(); });
    });
}

void SummaryWindow::DeleteGroupsAction_Action()
{
    std::vector<std::int64_t> groups;
    for (const QModelIndex& row : DataSummaryList->selectionModel()->selectedRows())
        groups.push_back(m_model->groupAt(row.row()));
    // Sorted, so the store receives the group numbers in ascending order.
    std::sort(groups.begin(), groups.end());
    // With no rows selected, nothing is asked.
    if (groups.empty()) return;
    const Module1& m = m_store.data();
    std::int64_t tests = 0;
    // Each stored test counts once if it compares any selected group. The break stops a test
    // comparing two selected groups, say 2 and 3 when both are chosen, from counting twice. Test
    // numbers run from 1 and never past kMaxTests.
    for (std::int64_t k = 1; k <= std::min(m.gTestCount, Module1::kMaxTests); ++k)
        if (m.isStoredTest(k))
            for (const std::int64_t g : {m.storedTest(k).group1, m.storedTest(k).group2})
                if (std::find(groups.begin(), groups.end(), g) != groups.end()) {
                    ++tests;
                    break;
                }
    // One group is named by its number and name; several are named only by their count, as in
    // "Delete the 3 selected groups?".
    QString question = groups.size() == 1
                           ? QStringLiteral("Delete group %1 (%2)?")
                                 .arg(groups.front())
                                 .arg(QString::fromStdString(m.groupName(groups.front())))
                           : QStringLiteral("Delete the %1 selected groups?").arg(groups.size());
    if (tests > 0)
        question += tests == 1
                        ? QStringLiteral(" The t-test result that compares %1 is deleted too.")
                              .arg(groups.size() == 1 ? "it" : "them")
                        : QStringLiteral(" The %1 t-test results that compare %2 are deleted "
                                         "too.")
                              .arg(tests)
                              .arg(groups.size() == 1 ? "it" : "them");
    question += groups.size() == 1
                    ? QStringLiteral(" Its number is not given to another group.")
                    : QStringLiteral(" Their numbers are not given to other groups.");
    // Delete is at index 0 of the buttons, so only that answer goes on; any other result leaves
    // the store as it was.
    if (platform().ask(question, {QStringLiteral("Delete"), QStringLiteral("Cancel")}, 1, 1) != 0)
        return;
    m_store.deleteGroups(groups);
}

void SummaryWindow::DataSummaryList_Open()
{
    DataSummaryList->setModel(m_model);
    QHeaderView* header = DataSummaryList->horizontalHeader();
    // Numbers take the room they need, fitted again whenever the rows change; the name takes the
    // rest.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(GroupTableModel::NameColumn, QHeaderView::Stretch);
    // fit is connected with the list as context, so it stops with the list. It runs after each
    // insertion, removal and reset, since new numbers can widen or narrow a column.
    auto fit = [this] {
        for (int c = 0; c < GroupTableModel::ColumnCount; ++c)
            if (c != GroupTableModel::NameColumn) DataSummaryList->resizeColumnToContents(c);
    };
    fit();
    connect(m_model, &QAbstractItemModel::rowsInserted, DataSummaryList, fit);
    connect(m_model, &QAbstractItemModel::rowsRemoved, DataSummaryList, fit);
    connect(m_model, &QAbstractItemModel::modelReset, DataSummaryList, fit);
    // Header sections neither move nor take clicks, so the columns stay in the model's order.
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
}

void SummaryWindow::Event_Open()
{
    const double w = platform().screenSize().width();
    // The window takes the right half of the screen from y 50. On a 1920-pixel screen, x is 960
    // and the width is 910.
    place(static_cast<int>(w / 2), 50, static_cast<int>(w / 2 - 50), 300);
    const auto showRemoval = [this](const QString& removal) {
        UndoNotice->setNotice(removal, QStringLiteral("&Undo"));
    };
    // The notice is filled at once with the store's current removal, then kept in step by the
    // signal. Undo on the bar asks the store to undo that removal. Each call adds both connections
    // again, so this must run once per window.
    showRemoval(m_store.removal());
    connect(&m_store, &DataStore::undoableRemovalChanged, this, showRemoval);
    connect(UndoNotice, &NoticeBar::actionTriggered, this, [this] { m_store.undoRemoval(); });
}

std::vector<std::int64_t> SummaryWindow::selectedGroups() const
{
    // selectedRows() lists rows in the order they were selected. Sorting the indexes, which
    // compare by row first, gives the order of the list; the deletion, by contrast, sorts the
    // group numbers.
    QModelIndexList rows = DataSummaryList->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    std::vector<std::int64_t> groups;
    for (const QModelIndex& row : rows)
        groups.push_back(m_model->groupAt(row.row()));
    return groups;
}
