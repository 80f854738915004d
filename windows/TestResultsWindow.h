// SPDX-License-Identifier: GPL-3.0-or-later
// The table of stored t-test results.
#pragma once

#include "windows/DocumentWindow.h"

class DataStore;
class QAction;
class QTableView;
class TestResultsModel;

// Lists every stored t-test result: number, the two groups with their names, t, d.f., P and the
// significance level. A view of the store: a result stored while it is open adds its row.
// Selected results can be deleted (Delete, or the list's context menu) after a question; the
// others keep their numbers.
class TestResultsWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit TestResultsWindow(DataStore& store);

    void Event_Open();
    TestResultsModel* model() const { return m_model; }

private:
    void DeleteTestsAction_Action();

    QTableView* TestResultsList;
    QAction* DeleteTestsAction;

    DataStore& m_store;
    TestResultsModel* m_model;
};
