#pragma once

#include "windows/DocumentWindow.h"

#include <vector>

class NumbersOnlyEditField;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;

// The main window: values of one group are typed, echoed, summarised and stored.
class DataEntryWindow : public DocumentWindow {
    Q_OBJECT
public:
    DataEntryWindow();

    void Event_Open();
    // Shows the running statistics of the group being typed, from the store, from its third
    // value on.
    void Calculate();
    // Stores the group being typed and starts the next one.
    void Store();

    // Adds one value to the group being typed: stored, echoed in the list, summarised. Nothing
    // happens when it does not fit; the caller has told the user.
    void addValue(double v);
    // Takes the value in that row of the list out of the group being typed.
    void removeValue(int row);

    QLabel* SummaryBox;
    NumbersOnlyEditField* dataEntry;
    QPushButton* StoreButton;
    QPushButton* QuitButton;
    QPushButton* TTestButton;
    QListWidget* dataEntrySummary;
    // In the list's context menu; Delete and Backspace on a selected row do the same.
    QAction* RemoveValueAction;

    // This window's own handlers for the two summary modes, which the menu bar runs before the
    // application's while this window is active.
    void OptionsSEMEntry_Action();
    void OptionsSDEntry_Action();

protected:
    // A text file dropped on the window is imported as File > Import does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shows the refusal, if any; true when there was one.
    static bool refused(const char* refusal);
    void echoValue(double v);
    void dataEntry_KeyDown(const QString& key);
    void dataEntry_Paste(const std::vector<double>& values);
    void RemoveValueAction_Action();
    void StoreButton_Action();
    void QuitButton_Action();
    void TTestButton_Action();
};
