// SPDX-License-Identifier: GPL-3.0-or-later
// The t-test window: two group numbers typed, a test asked for, the result on show shown.
#include "windows/TTestWindow.h"

#include "platform/Platform.h"
#include "stats/TextToNumber.h"
#include "store/DataStore.h"
#include "widgets/NumbersOnlyEditField.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {
// Room for the group fields, the buttons, the group names and Details...
const QSize kDataEntryMinimum(580, 300);
} // namespace

TTestWindow::TTestWindow(DataStore& store)
    : DocumentWindow("t-test", {600, 300}, false)
    , StaticText1(addControl(new QLabel("Select the groups for t-test..."), {10, 20, 267, 20}))
    , StaticText2(addControl(new QLabel("First group"), {10, 68, 100, 20}))
    , StaticText3(addControl(new QLabel("Second group"), {10, 100, 100, 20}))
    , GroupOneEditField(addControl(new NumbersOnlyEditField("1"), {190, 66, 80, 22}))
    , GroupTwoEditField(addControl(new NumbersOnlyEditField("2"), {190, 100, 80, 22}))
    , CalculateTButton(addControl(new QPushButton("Calculate"), {293, 67, 80, 20}))
    , MoreDataButton(addControl(new QPushButton("More data"), {293, 99, 80, 20}))
    , TTestResult(addControl(new QLabel, {5, 163, 563, 117}, Left | Top | Right))
    // At the right edge, so that it shows in the narrower window of the summary entry modes.
    , DetailsButton(addControl(new QPushButton("Details..."), {470, 20, 100, 22}, Right | Top))
    , GroupOneName(addControl(new QLabel, {385, 68, 190, 20}))
    , GroupTwoName(addControl(new QLabel, {385, 100, 190, 20}))
    , m_store(store)
{
    // Wide enough for every control, the group names and Details... included, on a narrow
    // screen.
    setContentMinimumSize(kDataEntryMinimum);
    for (const auto& [control, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {StaticText1, "StaticText1"},
             {StaticText2, "StaticText2"},
             {StaticText3, "StaticText3"},
             {GroupOneEditField, "GroupOneEditField"},
             {GroupTwoEditField, "GroupTwoEditField"},
             {CalculateTButton, "CalculateTButton"},
             {MoreDataButton, "MoreDataButton"},
             {TTestResult, "TTestResult"},
             {DetailsButton, "DetailsButton"},
             {GroupOneName, "GroupOneName"},
             {GroupTwoName, "GroupTwoName"}})
        control->setObjectName(name);
    GroupOneEditField->setAccessibleName("First group");
    GroupTwoEditField->setAccessibleName("Second group");
    DetailsButton->setEnabled(false);
    DetailsButton->setAutoDefault(false);
    for (QLabel* bold : {StaticText1, StaticText2, StaticText3})
        bold->setFont(designFont(true));
    TTestResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TTestResult->setTextInteractionFlags(Qt::NoTextInteraction);
    TTestResult->setTextFormat(Qt::PlainText);
    CalculateTButton->setDefault(true);
    // A click on a button leaves the keyboard with the group field; Tab still reaches them.
    for (QPushButton* button : {CalculateTButton, MoreDataButton, DetailsButton})
        button->setFocusPolicy(Qt::TabFocus);
    setTabOrder(GroupOneEditField, GroupTwoEditField);
    setTabOrder(GroupTwoEditField, CalculateTButton);
    setTabOrder(CalculateTButton, MoreDataButton);
    connect(CalculateTButton, &QPushButton::clicked, this, &TTestWindow::CalculateTButton_Action);
    connect(MoreDataButton, &QPushButton::clicked, this, &TTestWindow::MoreDataButton_Action);
    connect(DetailsButton, &QPushButton::clicked, this, &TTestWindow::DetailsButton_Action);
    for (QLabel* name : {GroupOneName, GroupTwoName}) {
        name->setTextFormat(Qt::PlainText);
        name->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    GroupOneName->setAccessibleName("Name of first group");
    GroupTwoName->setAccessibleName("Name of second group");
    connect(GroupOneEditField, &QLineEdit::textChanged, this, &TTestWindow::showNames);
    connect(GroupTwoEditField, &QLineEdit::textChanged, this, &TTestWindow::showNames);
    connect(&m_store, &DataStore::groupStored, this, &TTestWindow::showNames);
    connect(&m_store, &DataStore::groupsStored, this, &TTestWindow::showNames);
    connect(&m_store, &DataStore::groupNameChanged, this, &TTestWindow::showNames);
    connect(&m_store, &DataStore::restored, this, &TTestWindow::showNames);
    connect(&m_store, &DataStore::groupsDeleted, this, &TTestWindow::showNames);
    // A window opened later starts with an empty result, as a fresh sheet: it shows a result
    // once one is put on show while it is open.
    connect(&m_store, &DataStore::shownTestChanged, this, &TTestWindow::shownTestChanged);
    showNames();
    GroupOneEditField_Open();
}

void TTestWindow::GroupOneEditField_Open()
{
    GroupOneEditField->setSelection(0, static_cast<int>(GroupOneEditField->text().size()));
    GroupOneEditField->setFocus();
}

void TTestWindow::Event_Open()
{
    const std::int64_t mode = m_store.data().gDataFlag;
    const bool summaryMode = mode == Module1::kSEMEntry || mode == Module1::kSDEntry;
    // In the summary entry modes the window shows only the result and Details..., beside the
    // entry window in the other half of the screen: it keeps to its own half.
    setContentMinimumSize(summaryMode ? QSize(420, 300) : kDataEntryMinimum);
    const QSize screen = platform().screenSize();
    place(10, lowerHalfTop(screen.height()), static_cast<int>(screen.width() / 2.0 - 50), 300);
    StaticText1->setText(summaryMode ? "t-test calculation for SEM or SD entry..."
                                     : "Select the groups for t-test");
    for (QWidget* w : std::initializer_list<QWidget*>{StaticText2, StaticText3, GroupOneEditField,
                                                      GroupTwoEditField, CalculateTButton,
                                                      MoreDataButton, GroupOneName, GroupTwoName})
        w->setVisible(!summaryMode);
}

void TTestWindow::shownTestChanged()
{
    if (const std::optional<TestRun> run = m_store.shownTest()) {
        setLinesText(TTestResult, QString::fromStdString(run->outcome().text));
        DetailsButton->setEnabled(true);
        return;
    }
    TTestResult->clear();
    DetailsButton->setEnabled(false);
}

void TTestWindow::focusFirstGroup()
{
    GroupOneEditField->selectAll();
    GroupOneEditField->setFocus();
}

void TTestWindow::showGroups(std::int64_t first, std::int64_t second)
{
    GroupOneEditField->setText(QString::number(first));
    GroupTwoEditField->setText(QString::number(second));
}

namespace {
// The field's number truncated toward zero, kept as a double so that two numbers beyond the
// 64-bit range stay different; a text that is not one number reads as 0, no group.
double groupNumberIn(const NumbersOnlyEditField* field)
{
    return std::trunc(parseWholeNumber(field->text().toStdString()).value_or(0));
}
} // namespace

void TTestWindow::showNames()
{
    const Module1& m = m_store.data();
    for (const auto& [field, name] :
         {std::pair{GroupOneEditField, GroupOneName}, std::pair{GroupTwoEditField, GroupTwoName}}) {
        const std::int64_t g = truncateToInt64(groupNumberIn(field));
        const QString whole =
            m.isStoredGroup(g) ? QString::fromStdString(m.groupName(g)) : QString();
        // A long name is cut with an ellipsis where its label ends; the tip shows all of it.
        name->setText(name->fontMetrics().elidedText(whole, Qt::ElideRight, name->width()));
        name->setToolTip(whole);
    }
}

void TTestWindow::CalculateTButton_Action()
{
    emit testRequested(groupNumberIn(GroupOneEditField), groupNumberIn(GroupTwoEditField));
}

void TTestWindow::MoreDataButton_Action()
{
    close();
    emit moreDataRequested();
}

void TTestWindow::DetailsButton_Action()
{
    emit detailsRequested();
}

void TTestWindow::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the default button, as in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        CalculateTButton->isVisible()) {
        CalculateTButton->click();
        return;
    }
    DocumentWindow::keyPressEvent(event);
}
