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
    // Recomputes the statistics of the group being typed from the store and shows them.
    void Calculate();
    // Stores the group being typed and starts the next one.
    void Store();

    // Checks that one more value may be added to the group being typed; tells the user why
    // not. Typing and the import both ask before they add a value.
    static bool roomForValue();
    // Adds one value to the group being typed: echoed in the list, stored, summarised. The
    // caller has checked the room.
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

protected:
    // A text file dropped on the window is imported as File > Import does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddMenuHandlers();
    bool _OptionsSEMEntry_Action();
    bool _OptionsSDEntry_Action();
    bool dataEntry_KeyDown(const QString& key);
    void dataEntry_MouseEnter();
    void dataEntry_Paste(const std::vector<double>& values);
    void RemoveValueAction_Action();
    void StoreButton_Action();
    void QuitButton_Action();
    void TTestButton_Action();
};
