// SPDX-License-Identifier: GPL-3.0-or-later
// The data entry window, the program's main window.
#pragma once

#include "windows/DocumentWindow.h"

#include <cstdint>
#include <vector>

class DataStore;
class NoticeBar;
class NumbersOnlyEditField;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;

// The main window: values of one group are typed, echoed, summarised and stored. It writes the
// store and shows what the store holds: values added by any command are echoed, a stored group
// empties the list.
class DataEntryWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit DataEntryWindow(DataStore& store);

    void Event_Open();
    // Shows the running statistics of the group being typed, from the store, from its third
    // value on.
    void Calculate();
    // Stores the group being typed and starts the next one.
    void Store();

    // Takes the value in that row of the list out of the group being typed.
    void removeValue(int row);

    // Shows the problem, or none with an empty text.
    void showProblem(const QString& problem);
    // The keyboard in the value field, where typing goes on.
    void focusValueField();

signals:
    void tTestRequested();
    // A file dropped on the window, to import.
    void fileDropped(const QString& path);
    // A block of two or more columns pasted into the value field, to import.
    void blockPasted(const QString& text);

protected:
    // A text file dropped on the window is imported as File > Import does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shows the refusal, if any; true when there was one.
    static bool refused(const char* refusal);
    void valuesAdded(std::int64_t first, std::int64_t count);
    void valueRemoved(std::int64_t position);
    void groupStored(std::int64_t group);
    void groupsStored();
    // Shows a refused text in the list, marked as not entered and not counted.
    void addNotEntered(const QString& text);
    // The row that shows the value at position (from 1) of the group being typed.
    int rowOfValue(std::int64_t position) const;
    void restored();
    void undoableRemovalChanged(const QString& removal);
    void dataEntry_KeyDown(const QString& key);
    void dataEntry_Paste(const std::vector<double>& values);
    void RemoveValueAction_Action();
    void StoreButton_Action();
    void QuitButton_Action();
    void TTestButton_Action();

    QLabel* SummaryBox;
    NumbersOnlyEditField* dataEntry;
    QPushButton* StoreButton;
    QPushButton* QuitButton;
    QPushButton* TTestButton;
    QListWidget* dataEntrySummary;
    // In the list's context menu; Delete and Backspace on a selected row do the same.
    QAction* RemoveValueAction;
    // A problem keeping the session (the journal), shown until it is gone.
    NoticeBar* ProblemNotice;
    // What the last removal (groups deleted, a new session) took away, with Undo, until the
    // next change to the store.
    NoticeBar* UndoNotice;

    DataStore& m_store;
    // The running line before "No values to store.", back once a value is typed.
    QString m_lineBeforeRefusal;
};
