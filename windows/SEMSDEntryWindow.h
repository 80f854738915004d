// SPDX-License-Identifier: GPL-3.0-or-later
// The SEM or SD entry window.
#pragma once

#include "commands/TestCommand.h"
#include "windows/DocumentWindow.h"

#include <optional>

class DataStore;
class NumbersOnlyEditField;
class QLabel;
class QPushButton;

// Mean, SEM or SD, and n of two groups typed directly, checked and handed on for a t-test that
// is shown, never stored.
class SEMSDEntryWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit SEMSDEntryWindow(DataStore& store);

    void Event_Open();
    // Title, middle row label and the two middle fields for the mode in gDataFlag.
    void setModeTexts();

signals:
    // Calculate t was pressed and every field holds its summary.
    void testRequested(const TestCommand::TypedSummaries& typed);

private:
    void CalculateTButton_Action();
    // The field's number, or nothing after a message naming the field that tells what is wrong.
    enum class Kind { Mean, Spread, Count };
    std::optional<double> checkedNumber(NumbersOnlyEditField* field, const QString& name,
                                        Kind kind);

    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* ErrorLabel; // the middle row's label: "SEM" or "SD", by the entry mode
    QLabel* StaticText5;
    QPushButton* CalculateTButton;
    NumbersOnlyEditField* EditField1;
    NumbersOnlyEditField* EditField2;
    NumbersOnlyEditField* EditField3;
    NumbersOnlyEditField* EditField4;
    NumbersOnlyEditField* EditField5;
    NumbersOnlyEditField* EditField6;
    QLabel* StaticText1;

    DataStore& m_store;
};
