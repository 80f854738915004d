// SPDX-License-Identifier: GPL-3.0-or-later
// The SEM or SD entry window: two groups' summaries typed and checked, a test asked for.
#include "windows/SEMSDEntryWindow.h"

#include "platform/Platform.h"
#include "stats/TextToNumber.h"
#include "store/DataStore.h"
#include "widgets/NumbersOnlyEditField.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace {
// Returns the label it was given, so it can be used inside an addControl call.
QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}
// n above this is refused: every whole number up to it is exact in a double.
constexpr double kLargestN = 1e15;
} // namespace

// The window is not resizable; its title is a placeholder until setModeTexts names it for the mode
// in Event_Open.
SEMSDEntryWindow::SEMSDEntryWindow(DataStore& store)
    : DocumentWindow("Untitled", {600, 300}, false)
    , StaticText2(addControl(new QLabel("Second group"), {258, 30, 100, 20}))
    , StaticText3(addControl(centred(new QLabel("Mean")), {184, 77, 50, 20}))
    , ErrorLabel(addControl(centred(new QLabel), {184, 127, 50, 20}))
    , StaticText5(addControl(centred(new QLabel("N")), {184, 177, 50, 20}))
    , CalculateTButton(addControl(new QPushButton("Calculate t"), {166, 253, 86, 20}))
    , EditField1(addControl(new NumbersOnlyEditField("Mean 1"), {87, 76, 80, 22}))
    , EditField2(addControl(new NumbersOnlyEditField, {87, 126, 80, 22}))
    , EditField3(addControl(new NumbersOnlyEditField("n1"), {87, 176, 80, 22}))
    , EditField4(addControl(new NumbersOnlyEditField("Mean 2"), {258, 76, 80, 22}))
    , EditField5(addControl(new NumbersOnlyEditField, {258, 126, 80, 22}))
    , EditField6(addControl(new NumbersOnlyEditField("n2"), {258, 176, 80, 22}))
    , StaticText1(addControl(new QLabel("First group"), {92, 30, 100, 20}))
    , m_store(store)
{
    // Wide enough for both columns on a narrow screen.
    setContentMinimumSize({370, 300});
    for (const auto& [control, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {StaticText1, "StaticText1"},
             {StaticText2, "StaticText2"},
             {StaticText3, "StaticText3"},
             {ErrorLabel, "ErrorLabel"},
             {StaticText5, "StaticText5"},
             {CalculateTButton, "CalculateTButton"},
             {EditField1, "EditField1"},
             {EditField2, "EditField2"},
             {EditField3, "EditField3"},
             {EditField4, "EditField4"},
             {EditField5, "EditField5"},
             {EditField6, "EditField6"}})
        control->setObjectName(name);
    // A click leaves the keyboard in the field being corrected, and Tab still reaches the button.
    CalculateTButton->setAutoDefault(false);
    // A click leaves the keyboard in the field being corrected; Tab still reaches the button.
    CalculateTButton->setFocusPolicy(Qt::TabFocus);
    // The spread fields get their accessible names in setModeTexts, because they depend on whether
    // SEM or SD is typed.
    EditField1->setAccessibleName("Mean of first group");
    EditField3->setAccessibleName("n of first group");
    EditField4->setAccessibleName("Mean of second group");
    EditField6->setAccessibleName("n of second group");
    // Tab moves down the first group's column, then down the second's.
    setTabOrder(CalculateTButton, EditField1);
    setTabOrder(EditField1, EditField2);
    setTabOrder(EditField2, EditField3);
    setTabOrder(EditField3, EditField4);
    setTabOrder(EditField4, EditField5);
    setTabOrder(EditField5, EditField6);
    connect(CalculateTButton, &QPushButton::clicked, this,
            &SEMSDEntryWindow::CalculateTButton_Action);
}

// The window takes the right half of the screen's lower half. On a 1600 by 900 screen it opens at
// left 800, at a top of at least 450 from lowerHalfTop, with content 750 wide and 300 high. The
// first field's text is selected so that typing replaces it.
void SEMSDEntryWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    place(static_cast<int>(screen.width() / 2.0), lowerHalfTop(screen.height()),
          static_cast<int>(screen.width() / 2.0 - 50), 300);
    EditField1->setSelection(0, static_cast<int>(EditField1->text().size()));
    EditField1->setFocus();
    setModeTexts();
}

// The mode comes from the store. Both spread fields are reset to the name of what they hold, so a
// switch between SEM and SD entry shows no stale number; any other mode leaves title and texts as
// they are.
void SEMSDEntryWindow::setModeTexts()
{
    const std::int64_t mode = m_store.data().gDataFlag;
    if (mode == Module1::kSEMEntry) {
        setWindowTitle("SEM Entry");
        ErrorLabel->setText("SEM");
        EditField2->setAccessibleName("SEM of first group");
        EditField5->setAccessibleName("SEM of second group");
        EditField2->setText("SEM1");
        EditField5->setText("SEM2");
    } else if (mode == Module1::kSDEntry) {
        setWindowTitle("SD Entry");
        ErrorLabel->setText("SD");
        EditField2->setAccessibleName("SD of first group");
        EditField5->setAccessibleName("SD of second group");
        EditField2->setText("SD1");
        EditField5->setText("SD2");
    }
}

// A mean may be any number parseWholeNumber accepts; a spread must also be at least 0; a count
// must be whole, at least 2 and at most kLargestN. For n1, "2.5" and "1" both give the
// whole-number refusal and "2e15" gives the upper-limit one. A refusal is shown, its field is
// selected and focused, and nullopt is returned.
std::optional<double> SEMSDEntryWindow::checkedNumber(NumbersOnlyEditField* field,
                                                      const QString& name, Kind kind)
{
    const std::optional<double> v = parseWholeNumber(field->text().toStdString());
    QString refusal;
    if (!v)
        refusal = name + " is not a number.";
    else if (kind == Kind::Spread && *v < 0)
        refusal = name + " must not be negative.";
    else if (kind == Kind::Count && (*v < 2 || *v != std::trunc(*v)))
        refusal = name + " must be a whole number of at least 2.";
    else if (kind == Kind::Count && *v > kLargestN)
        refusal = name + " must be at most 1000000000000000.";
    if (refusal.isEmpty()) return v;
    platform().message(refusal);
    field->selectAll();
    field->setFocus();
    return std::nullopt;
}

void SEMSDEntryWindow::CalculateTButton_Action()
{
    // Every field must hold its summary; the first one that does not is named, in tab order.
    const bool semEntry = m_store.data().gDataFlag == Module1::kSEMEntry;
    const QString spread = semEntry ? "SEM" : "SD";
    const std::optional<double> mean1 = checkedNumber(EditField1, "Mean 1", Kind::Mean);
    if (!mean1) return;
    const std::optional<double> spread1 = checkedNumber(EditField2, spread + "1", Kind::Spread);
    if (!spread1) return;
    const std::optional<double> count1 = checkedNumber(EditField3, "n1", Kind::Count);
    if (!count1) return;
    const std::optional<double> mean2 = checkedNumber(EditField4, "Mean 2", Kind::Mean);
    if (!mean2) return;
    const std::optional<double> spread2 = checkedNumber(EditField5, spread + "2", Kind::Spread);
    if (!spread2) return;
    const std::optional<double> count2 = checkedNumber(EditField6, "n2", Kind::Count);
    if (!count2) return;

    // Counts are known here to be whole and at most 1e15, so their conversion to 64-bit integers
    // is exact. The six values go out per group as mean, spread and n, the spread being SEM or SD
    // by the store's mode.
    emit testRequested(
        {*mean1, *spread1, truncateToInt64(*count1), *mean2, *spread2, truncateToInt64(*count2)});
}
