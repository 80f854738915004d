// SPDX-License-Identifier: GPL-3.0-or-later
// The sample size planner window.
#pragma once

#include "windows/DocumentWindow.h"

class NumbersOnlyEditField;
class QLabel;
class QRadioButton;

// Plans a study for the two-sided pooled t-test with equal groups: the group size that reaches a
// power, and the power that a group size gives, for an effect size typed as Hedges' g or as two
// means and an SD. Both answers follow the typing; an input that gives no answer is named, with
// the reason, where the answer would be.
class SampleSizeWindow : public DocumentWindow {
    Q_OBJECT
public:
    SampleSizeWindow();

    void Event_Open();

private:
    void effectSourceChanged();
    void updateAnswers();

    QRadioButton* GivenG;
    QRadioButton* GivenMeans;
    NumbersOnlyEditField* GEditField;
    NumbersOnlyEditField* Mean1EditField;
    NumbersOnlyEditField* Mean2EditField;
    NumbersOnlyEditField* SDEditField;
    QLabel* GFromMeans; // the g that the means and the SD give
    NumbersOnlyEditField* LevelEditField;
    NumbersOnlyEditField* PowerEditField;
    QLabel* SizeAnswer; // the group size for the power, or why there is none
    NumbersOnlyEditField* CountEditField;
    QLabel* PowerAnswer; // the power of the group size, or why there is none
};
