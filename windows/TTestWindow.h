// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/CalculateT.h"
#include "windows/DocumentWindow.h"

#include <cstdint>

class DataStore;
class NumbersOnlyEditField;
class QLabel;
class QPushButton;

// Picks two stored groups and runs the t-test on them; shows every t-test result. Beside each
// group number it shows the name of that group.
class TTestWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit TTestWindow(DataStore& store);

    void Event_Open();
    bool checkGroupNumber(std::int64_t number);
    // Shows the outcome of a t-test run here or elsewhere.
    void showResult(const TestRun& run);
    // An empty result area, with nothing to detail.
    void clearResult();
    // Sets the two group fields, for a result of stored groups run elsewhere.
    void showGroups(std::int64_t first, std::int64_t second);

    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    NumbersOnlyEditField* GroupOneEditField;
    NumbersOnlyEditField* GroupTwoEditField;
    QPushButton* CalculateTButton;
    QPushButton* MoreDataButton;
    QLabel* TTestResult;
    QPushButton* DetailsButton;
    // The names of the groups whose numbers are in the fields.
    QLabel* GroupOneName;
    QLabel* GroupTwoName;

signals:
    // A t-test was run here and its outcome shown.
    void tested(const TestRun& run);
    void moreDataRequested();
    void detailsRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GroupOneEditField_Open();
    void CalculateTButton_Action();
    void MoreDataButton_Action();
    void DetailsButton_Action();
    void showNames();

    DataStore& m_store;
};
