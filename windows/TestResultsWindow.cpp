// SPDX-License-Identifier: GPL-3.0-or-later
// The table of stored t-test results, with the deletion of results.
#include "windows/TestResultsWindow.h"

#include "platform/Platform.h"
#include "stats/Module1.h"
#include "stats/TextToNumber.h"
#include "store/DataStore.h"
#include "store/TestResultsModel.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <vector>

// The list fills the 600 by 300 window with a margin and follows all four sides when the window is
// resized. The action's parent is the list, and the model's parent is the window, which owns it.
TestResultsWindow::TestResultsWindow(DataStore& store)
    : DocumentWindow("Test results", {600, 300}, true)
    , TestResultsList(addControl(new QTableView, {14, 13, 572, 275}, AllSides))
    , DeleteTestsAction(new QAction("Delete Results...", TestResultsList))
    , m_store(store)
    , m_model(new TestResultsModel(store, this))
{
    setContentMinimumSize({400, 200});
    TestResultsList->setObjectName("TestResultsList");
    DeleteTestsAction->setObjectName("DeleteTestsAction");
    TestResultsList->setAccessibleName("Stored t-test results");
    TestResultsList->setModel(m_model);
    TestResultsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole-row, extended selection lets several results be picked and deleted together.
    TestResultsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TestResultsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TestResultsList->setShowGrid(false);
    TestResultsList->setWordWrap(false);
    TestResultsList->verticalHeader()->hide();
    QHeaderView* header = TestResultsList->horizontalHeader();
    // Numbers take the room they need, fitted again whenever the rows change; the groups' names
    // share the rest.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(TestResultsModel::FirstGroupColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(TestResultsModel::SecondGroupColumn, QHeaderView::Stretch);
    auto fit = [this] {
        for (int c = 0; c < TestResultsModel::ColumnCount; ++c)
            if (c != TestResultsModel::FirstGroupColumn && c != TestResultsModel::SecondGroupColumn)
                TestResultsList->resizeColumnToContents(c);
    };
    fit();
    // The list is the connections' context, so fit runs only while the list exists, after any
    // insert, removal or reset of rows.
    connect(m_model, &QAbstractItemModel::rowsInserted, TestResultsList, fit);
    connect(m_model, &QAbstractItemModel::rowsRemoved, TestResultsList, fit);
    connect(m_model, &QAbstractItemModel::modelReset, TestResultsList, fit);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    DeleteTestsAction->setShortcut(QKeySequence::Delete);
    // The Delete key triggers the action only while the list has the keyboard focus.
    DeleteTestsAction->setShortcutContext(Qt::WidgetShortcut);
    // The action stays off until a row is selected; the selection handler below keeps it in step.
    DeleteTestsAction->setEnabled(false);
    TestResultsList->addAction(DeleteTestsAction);
    TestResultsList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(TestResultsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] {
                DeleteTestsAction->setEnabled(TestResultsList->selectionModel()->hasSelection());
            });
    connect(DeleteTestsAction, &QAction::triggered, this,
            &TestResultsWindow::DeleteTestsAction_Action);
    // A result just stored is added at the end: it is brought into sight once laid out.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        // A zero-delay timer scrolls only after the view has handled the new rows, so the last row
        // can be reached.
        QTimer::singleShot(0, TestResultsList, [this] { TestResultsList->scrollToBottom(); });
    });
}

void TestResultsWindow::DeleteTestsAction_Action()
{
    std::vector<std::int64_t> tests;
    // Each selected row is turned into its stored test number through the model. The numbers are
    // sorted, and after an empty check, the lowest is the one named when only one is selected.
    for (const QModelIndex& row : TestResultsList->selectionModel()->selectedRows())
        tests.push_back(m_model->testAt(row.row()));
    std::sort(tests.begin(), tests.end());
    if (tests.empty()) return;
    const Module1& m = m_store.data();
    auto group = [&m](std::int64_t g) { return QString::fromStdString(m.groupName(g)); };
    const std::int64_t k = tests.front();
    const QString question =
        tests.size() == 1
            ? QStringLiteral("Delete t-test result %1 (%2 against %3)? Its number is not given "
                             "to another result.")
                  .arg(k)
                  .arg(group(m.storedTest(k).group1), group(m.storedTest(k).group2))
            : QStringLiteral("Delete the %1 selected t-test results? Their numbers are not given "
                             "to other results.")
                  .arg(tests.size());
    // Only answer 0, the Delete button, goes on to delete; any other answer leaves the store as it
    // is.
    if (platform().ask(question, {QStringLiteral("Delete"), QStringLiteral("Cancel")}, 1, 1) != 0)
        return;
    // The numbers go to the store in ascending order, all in one call.
    m_store.deleteTests(tests);
}

void TestResultsWindow::Event_Open()
{
    // Below the data summary, beside the t-test window (which on a narrow screen is wider than
    // half of it, so that its Details... button stays in sight), as wide as the summary.
    const double w = platform().screenSize().width(), h = platform().screenSize().height();
    // The left edge is half the screen but at least 600, and the width runs to 50 short of the
    // right edge, at least 400. For example, a 1024-wide screen gives left = 600 and width =
    // max(400, 974 − 600) = 400.
    const int left = std::max(static_cast<int>(w / 2), 600);
    place(left, static_cast<int>(h / 2), std::max(400, static_cast<int>(w - 50) - left), 300);
}
