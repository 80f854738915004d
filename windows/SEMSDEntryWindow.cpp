#include "windows/SEMSDEntryWindow.h"

#include "entry/NumbersOnlyEditField.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "stats/TextToNumber.h"
#include "windows/CalculateT.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace Module1;

namespace {
QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}
double number(const NumbersOnlyEditField* field)
{
    return textToNumber(field->text().toStdString());
}
} // namespace

SEMSDEntryWindow::SEMSDEntryWindow()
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
{
    // Wide enough for both columns on a narrow screen.
    setContentMinimumSize({370, 300});
    CalculateTButton->setAutoDefault(false);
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

void SEMSDEntryWindow::Event_Open()
{
    const QSize screen = platform().screenSize();
    place(static_cast<int>(screen.width() / 2.0), static_cast<int>(screen.height() / 2.0),
          static_cast<int>(screen.width() / 2.0 - 50), 300);
    EditField1->setSelection(0, static_cast<int>(EditField1->text().size()));
    EditField1->setFocus();
    setModeTexts();
}

void SEMSDEntryWindow::setModeTexts()
{
    if (gDataFlag == kSEMEntry) {
        setWindowTitle("SEM Entry");
        ErrorLabel->setText("SEM");
        EditField2->setAccessibleName("SEM of first group");
        EditField5->setAccessibleName("SEM of second group");
        EditField2->setText("SEM1");
        EditField5->setText("SEM2");
    } else if (gDataFlag == kSDEntry) {
        setWindowTitle("SD Entry");
        ErrorLabel->setText("SD");
        EditField2->setAccessibleName("SD of first group");
        EditField5->setAccessibleName("SD of second group");
        EditField2->setText("SD1");
        EditField5->setText("SD2");
    }
}

void SEMSDEntryWindow::CalculateTButton_Action()
{
    const double mean1 = number(EditField1);
    const double mean2 = number(EditField4);
    const std::int64_t n1 = truncateToInt64(number(EditField3));
    const std::int64_t n2 = truncateToInt64(number(EditField6));
    double sd1 = number(EditField2);
    double sd2 = number(EditField5);
    if (gDataFlag == kSEMEntry) {
        sd1 = std::sqrt(static_cast<double>(n1)) * sd1;
        sd2 = std::sqrt(static_cast<double>(n2)) * sd2;
    }
    CalculateT(mean1, mean2, sd1, sd2, n1, n2, false, 0, 0);
    showInstance<TTestWindow>();
}
