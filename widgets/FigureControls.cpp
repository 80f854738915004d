// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's and the figure's choices, laid out and read as a FigureStyle.
#include "widgets/FigureControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// named gives a control its object name and hands back the same pointer, so it can be used inside
// the member-initializer list.
template <class T> T* named(T* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

// The controls are created without a parent and become children of this widget through the layouts
// installed on it. ComparisonChoice and ShowChoice stay null unless withMark and withShow are set.
FigureControls::FigureControls(bool withMark, bool withShow, QWidget* parent)
    : QWidget(parent)
    , ErrorBarChoice(named(new QComboBox, "ErrorBarChoice"))
    , AxisChoice(named(new QComboBox, "AxisChoice"))
    , TitleField(named(new QLineEdit, "TitleField"))
    , AxisLabelField(named(new QLineEdit, "AxisLabelField"))
    , SizeChoice(named(new QComboBox, "SizeChoice"))
    , ColourChoice(named(new QComboBox, "ColourChoice"))
{
    ErrorBarChoice->addItems({"SD", "SEM", "95% CI"});
    AxisChoice->addItems({"From zero", "Fitted"});
    ErrorBarChoice->setAccessibleName("Error bars");
    AxisChoice->setAccessibleName("Y axis");
    TitleField->setAccessibleName("Chart title");
    TitleField->setPlaceholderText("none");
    AxisLabelField->setPlaceholderText("e.g. Weight (g)");
    SizeChoice->addItems(
        {"Screen", "Single column (85 mm)", "1.5 columns (114 mm)", "Double column (174 mm)"});
    ColourChoice->addItems({"Colour", "Greyscale"});

    // Two short rows, the mark beside the error bars, so that the window stays narrow. The
    // labels name their choices to assistive technology and give them mnemonics.
    auto* choices = new QGridLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    // Each label goes in the given column and its control in the next one. setBuddy makes the
    // label's & mnemonic move focus to the control.
    auto addChoice = [](QGridLayout* grid, int row, int column, const char* text, QWidget* choice,
                        Qt::Alignment alignment = {}) {
        auto* label = new QLabel(text);
        label->setBuddy(choice);
        grid->addWidget(label, row, column);
        grid->addWidget(choice, row, column + 1, alignment);
    };
    addChoice(choices, 0, 0, "Error &bars:", ErrorBarChoice, Qt::AlignLeft);
    if (withMark) {
        ComparisonChoice = named(new QComboBox, "ComparisonChoice");
        ComparisonChoice->addItems({"P value", "Asterisks"});
        ComparisonChoice->setAccessibleName("Comparison");
        addChoice(choices, 0, 2, "&Mark:", ComparisonChoice, Qt::AlignLeft);
    }
    addChoice(choices, 1, 0, "&Y axis:", AxisChoice, Qt::AlignLeft);
    addChoice(choices, 1, 2, "&Title:", TitleField);
    // Column 3 holds the second control of each row. Stretching it gives the title field the spare
    // width.
    choices->setColumnStretch(3, 1);

    // The figure a journal takes, in a box of its own below the chart's choices.
    auto* figure = new QGroupBox("Figure");
    auto* figureChoices = new QGridLayout(figure);
    addChoice(figureChoices, 0, 0, "Y axis &label:", AxisLabelField);
    addChoice(figureChoices, 0, 2, "Si&ze:", SizeChoice);
    addChoice(figureChoices, 1, 0, "Colo&ur:", ColourChoice);
    if (withShow) {
        ShowChoice = named(new QComboBox, "ShowChoice");
        ShowChoice->addItems({"Groups", "Groups and difference"});
        addChoice(figureChoices, 1, 2, "Sho&w:", ShowChoice);
    }
    // In the figure box, the first control column takes the spare width.
    figureChoices->setColumnStretch(1, 1);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(choices);
    rows->addWidget(figure);

    // Null optional controls are skipped. Any change of index or text emits changed.
    for (QComboBox* choice :
         {ErrorBarChoice, AxisChoice, ComparisonChoice, SizeChoice, ColourChoice, ShowChoice})
        if (choice)
            connect(choice, &QComboBox::currentIndexChanged, this, &FigureControls::changed);
    for (QLineEdit* field : {TitleField, AxisLabelField})
        connect(field, &QLineEdit::textChanged, this, &FigureControls::changed);
}

int FigureControls::errorBar() const
{
    // A combo box with no current item reports -1, which the clamp turns into 0 (SD).
    return std::clamp(ErrorBarChoice->currentIndex(), 0, 2);
}

QString FigureControls::errorBarName() const
{
    return ErrorBarChoice->currentText();
}

bool FigureControls::fromZero() const
{
    return AxisChoice->currentIndex() == 0;
}

bool FigureControls::asterisks() const
{
    // This is false when the control was built without a mark choice.
    return ComparisonChoice && ComparisonChoice->currentIndex() == 1;
}

QString FigureControls::title() const
{
    return TitleField->text().simplified();
}

FigureStyle FigureControls::style() const
{
    // Index 0 (Screen) maps to width 0. The index is clamped to 0..3 before it is used in the
    // table.
    const double widths[] = {0, kSingleColumnMm, kOneAndHalfColumnMm, kDoubleColumnMm};
    FigureStyle style;
    style.widthMm = widths[std::clamp(SizeChoice->currentIndex(), 0, 3)];
    style.greyscale = ColourChoice->currentIndex() == 1;
    style.axisLabel = AxisLabelField->text().simplified();
    style.showDifference =
        ShowChoice && ShowChoice->isEnabledTo(this) && ShowChoice->currentIndex() == 1;
    return style;
}

QWidget* FigureControls::widget(Choice choice) const
{
    switch (choice) {
    case Choice::ErrorBars:
        return ErrorBarChoice;
    case Choice::YAxis:
        return AxisChoice;
    case Choice::Mark:
        return ComparisonChoice;
    case Choice::Show:
        return ShowChoice;
    }
    // This is reached only for a value outside the four named choices.
    return nullptr;
}

void FigureControls::setUnavailable(Choice choice, const QString& why)
{
    QWidget* w = widget(choice);
    if (!w) return;
    // An empty reason enables the control again and clears its tooltip.
    w->setEnabled(why.isEmpty());
    w->setToolTip(why);
}
