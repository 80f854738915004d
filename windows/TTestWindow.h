#pragma once

#include "windows/DocumentWindow.h"

#include <cstdint>
#include <string>

class NumbersOnlyEditField;
class QLabel;
class QPushButton;

// Picks two stored groups and runs the t-test on them; shows every t-test result.
class TTestWindow : public DocumentWindow {
    Q_OBJECT
public:
    TTestWindow();

    void Event_Open();
    bool checkGroupNumber(std::int64_t number);
    // The result text, whose lines are separated by carriage returns.
    void showResult(const std::string& text);

    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    NumbersOnlyEditField* GroupOneEditField;
    NumbersOnlyEditField* GroupTwoEditField;
    QPushButton* CalculateTButton;
    QPushButton* MoreDataButton;
    QLabel* TTestResult;
    QPushButton* DetailsButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GroupOneEditField_Open();
    void CalculateTButton_Action();
    void MoreDataButton_Action();
    void DetailsButton_Action();
};
