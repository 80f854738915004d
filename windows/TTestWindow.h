// SPDX-License-Identifier: GPL-3.0-or-later
// The t-test window.
#pragma once

#include "windows/DocumentWindow.h"

#include <cstdint>

class DataStore;
class NumbersOnlyEditField;
class QLabel;
class QPushButton;

// The t-test window: two stored groups are picked by number and a test asked for; it shows the
// result the store has on show (from here or from the SEM or SD entry). Beside each group number
// it shows the name of that group.
class TTestWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit TTestWindow(DataStore& store);

    void Event_Open();
    // Sets the two group fields, for a result of stored groups run elsewhere.
    void showGroups(std::int64_t first, std::int64_t second);
    // The keyboard in the first group field, its number selected to be typed over.
    void focusFirstGroup();

signals:
    // Calculate was pressed: the two group numbers typed, truncated toward zero (kept as doubles
    // so that two numbers beyond the 64-bit range stay different; a text that is not one number
    // reads as 0).
    void testRequested(double first, double second);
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
    // Shows the store's result on show, or an empty result area with nothing to detail.
    void shownTestChanged();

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

    DataStore& m_store;
};
