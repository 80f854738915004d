// SPDX-License-Identifier: GPL-3.0-or-later
// The group t-test window, the summary-statistics entry window, the entry modes and the menu bar.
#include "app/App.h"
#include "app/Menu.h"
#include "files/ReportText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "store/TestResultsModel.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestResultsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {
// Joins with '\n', the line break the result label is expected to show, whereas tTest's own text
// uses '\r'.
QString lines(const QStringList& l)
{
    return l.join('\n');
}
} // namespace

// Drives the real windows through a fake platform. m_platform queues answers to questions, records
// the questions asked and the messages shown, and sets the screen size; takeMessages() also
// empties the record, so each check sees only new messages.
class TestTTestWindow : public ProgramSuite {
    Q_OBJECT
public:
    TestTTestWindow()
        : ProgramSuite(false)
    {
    }

private slots:
    void returnTestsGroupsOneAndTwo();
    void refusals_data();
    void refusals();
    void groupNumberIsTruncated();
    void resultStoreIsFull();
    void moreDataReopensFresh();
    void placement();
    void semEntryTest_data();
    void semEntryTest();
    void summaryTestBesideFullResultStore();
    void summaryRefusals_data();
    void summaryRefusals();
    void wholeNumberN();
    void pasteIntoOneNumberFields_data();
    void pasteIntoOneNumberFields();
    void clickLeavesFocusForTyping_data();
    void clickLeavesFocusForTyping();
    void namesBesideGroupNumbers();
    void testResultsTable();
};

// Two stored groups give t = sqrt(4.5) = 2.121 on 6 d.f., not significant. Result columns start at
// 1: column 0 stays 0, and level 0 stands for not significant.
void TestTTestWindow::returnTestsGroupsOneAndTwo()
{
    DataEntryWindow* w = startWithGroups(2);
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t);
    QCOMPARE(t->windowTitle(), "t-test");
    QCOMPARE(t->findChild<QLabel*>("StaticText1")->text(), "Select the groups for t-test");
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->selectedText(), "1");
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(), "");
    // Return in the first group field runs the calculation just as the Calculate button does.
    QTest::keyClick(t->findChild<NumbersOnlyEditField*>("GroupOneEditField"), Qt::Key_Return);
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(),
             lines({"Student's t-test:", "", "  t = 2.121", "  Significance: Not significant",
                    "  Degrees of freedom: 6"}));
    QCOMPARE(storeData().gTestCount, 1);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][1], 1.0);
    QCOMPARE(storeData().gTTests[Module1::SecondGroupRow][1], 2.0);
    QCOMPARE(storeData().gTTests[Module1::TRow][1], std::sqrt(4.5));
    QCOMPARE(storeData().gTTests[Module1::LevelRow][1], 0.0);
    QCOMPARE(storeData().gTTests[Module1::DFRow][1], 6.0);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][0], 0.0);
    QVERIFY(m_platform->takeMessages().isEmpty());
    // The same pair again adds a further result.
    QTest::keyClick(t->findChild<NumbersOnlyEditField*>("GroupTwoEditField"), Qt::Key_Enter,
                    Qt::KeypadModifier);
    // Calculating the same pair again is not merged; it takes the next column.
    QCOMPARE(storeData().gTestCount, 2);
    QCOMPARE(storeData().gTTests[Module1::DFRow][2], 6.0);
}

// Each row gives the number of stored groups, the two field texts and the single message expected.
// "2.9" against "2" is refused because the group number is truncated to 2. When both fields are
// invalid, only one message is shown.
void TestTTestWindow::refusals_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("same group") << 2 << "1"
                                << "1"
                                << "Groups must be different!";
    QTest::newRow("same after truncation") << 2 << "2.9"
                                           << "2"
                                           << "Groups must be different!";
    QTest::newRow("second not stored") << 1 << "1"
                                       << "2"
                                       << "Invalid Group Number";
    QTest::newRow("nothing stored") << 0 << "1"
                                    << "2"
                                    << "Invalid Group Number";
    QTest::newRow("both invalid, one message") << 2 << "0"
                                               << "7"
                                               << "Invalid Group Number";
    QTest::newRow("empty field") << 2 << ""
                                 << "2"
                                 << "Invalid Group Number";
    QTest::newRow("beyond 64 bits") << 2 << "1e30"
                                    << "1"
                                    << "Invalid Group Number";
    QTest::newRow("negative") << 2 << "-1"
                              << "1"
                              << "Invalid Group Number";
    QTest::newRow("two beyond 64 bits") << 2 << "1e19"
                                        << "2e19"
                                        << "Invalid Group Number";
    QTest::newRow("second beyond 64 bits") << 2 << "1"
                                           << "-1e19"
                                           << "Invalid Group Number";
    QTest::newRow("not one number") << 2 << "1.2.3"
                                    << "2"
                                    << "Invalid Group Number";
}

// A refusal stores nothing, leaves the result label empty, and keeps the typed text in the field
// so it can be corrected.
void TestTTestWindow::refusals()
{
    QFETCH(int, stored);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    startWithGroups(stored);
    TTestWindow* t = showWindow<TTestWindow>();
    t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->setText(first);
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText(second);
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(), QStringList{message});
    QCOMPARE(storeData().gTestCount, 0);
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(), "");
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(), first);
}

// The group number is truncated toward zero: "2.9" is stored as group 2.
void TestTTestWindow::groupNumberIsTruncated()
{
    startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->setText("2.9");
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("1");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][1], 2.0);
    QCOMPARE(storeData().gTTests[Module1::SecondGroupRow][1], 1.0);
}

// 99 results plus one marked with first group 2 and t 7 fill all 100 slots. The new result is
// still calculated and shown, with Details enabled, but slot 100 keeps its earlier values.
void TestTTestWindow::resultStoreIsFull()
{
    startWithGroups(2);
    for (int k = 1; k < 100; ++k)
        storeResult(programStore(), 1, 2, 2, 0, 6);
    storeResult(programStore(), 2, 1, 7, 0, 6);
    TTestWindow* t = showWindow<TTestWindow>();
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"At most 100 t-test results can be stored; this result is not stored."});
    QCOMPARE(storeData().gTestCount, 100);
    QCOMPARE(storeData().gTTests[Module1::TRow][100], 7.0);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][100], 2.0);
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(),
             lines({"Student's t-test:", "", "  t = 2.121", "  Significance: Not significant",
                    "  Degrees of freedom: 6"}));
    QVERIFY(t->findChild<QPushButton*>("DetailsButton")->isEnabled());
}

// More data closes the t-test window and keeps data entry open. On reopening, the fields are back
// to 1 and 2 and the label is empty, while the result already stored stays.
void TestTTestWindow::moreDataReopensFresh()
{
    DataEntryWindow* w = startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->setText("2");
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("1");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QTest::mouseClick(t->findChild<QPushButton*>("MoreDataButton"), Qt::LeftButton);
    QVERIFY(!openInstance<TTestWindow>());
    QVERIFY(openInstance<DataEntryWindow>());
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    t = openInstance<TTestWindow>();
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(), "1");
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->text(), "2");
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(), "");
    QCOMPARE(storeData().gTestCount, 1);
}

// On a 1280x1024 screen both windows sit at half the screen height (512). The SEM/SD entry window
// starts at half the width (640), the t-test window at x 10.
void TestTTestWindow::placement()
{
    m_platform->screen = {1280, 1024};
    m_app->start();
    TTestWindow* t = showWindow<TTestWindow>();
    QCOMPARE(QRect(t->pos(), t->contentSize()), QRect(10, 512, 590, 300));
    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QCOMPARE(QRect(s->pos(), s->contentSize()), QRect(640, 512, 590, 300));
}

// Both rows describe the same data: with n = 16, an SEM of 0.5 is an SD of 0.5*sqrt(16) = 2, and
// 0.6 becomes 2.4.
void TestTTestWindow::semEntryTest_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("spread1");
    QTest::addColumn<QString>("spread2");
    QTest::newRow("SEM entry") << "OptionsSEMEntry"
                               << "0.5"
                               << "0.6";
    QTest::newRow("SD entry") << "OptionsSDEntry"
                              << "2"
                              << "2.4";
}

// SDs of 2 and 2.4 pool to a variance of 4.88, so SE = sqrt(4.88*2/16) = 0.781 and t = 2/0.781 =
// 2.561 on 30 d.f. That is above the 5 % point (2.042) and below the 1 % point (2.750), hence P<=
// 0.05.
void TestTTestWindow::semEntryTest()
{
    QFETCH(QString, entry);
    QFETCH(QString, spread1);
    QFETCH(QString, spread2);
    startWithGroups(2);
    menu().entry(entry)->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QVERIFY(s);
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField1")->selectedText(), "Mean 1");
    // Typing replaces the selected default; Tab goes down the first column, then the second.
    QWidget* field = s->findChild<NumbersOnlyEditField*>("EditField1");
    for (const QString& v :
         {QString("10"), spread1, QString("16"), QString("12"), spread2, QString("16")}) {
        // Each step makes the window active and focuses the field so the simulated keys reach it.
        // Following nextInFocusChain tests the Tab order: mean, spread and n of group 1, then of
        // group 2, confirmed by EditField5 holding spread2.
        QApplication::setActiveWindow(s);
        field->setFocus();
        auto* edit = static_cast<NumbersOnlyEditField*>(field);
        edit->selectAll();
        QTest::keyClicks(edit, v);
        field = field->nextInFocusChain();
    }
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField5")->text(), spread2);
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t);
    QCOMPARE(t->findChild<QLabel*>("StaticText1")->text(),
             "t-test calculation for SEM or SD entry...");
    // Opened from summary entry, the t-test window hides its group fields and buttons and only
    // shows the result.
    QVERIFY(!t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->isVisible());
    QVERIFY(!t->findChild<QPushButton*>("CalculateTButton")->isVisible());
    QVERIFY(!t->findChild<QPushButton*>("MoreDataButton")->isVisible());
    QVERIFY(!t->findChild<QLabel*>("StaticText2")->isVisible());
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(),
             lines({"Student's t-test:", "", "  t = 2.561", "  Significance: P<= 0.05",
                    "  Degrees of freedom: 30"}));
    // Summary results are never stored: the count stays 0 and slot 1 is untouched.
    QCOMPARE(storeData().gTestCount, 0);
    QCOMPARE(storeData().gTTests[Module1::TRow][1], 0.0);
}

// Summaries are never stored, so a full result store refuses nothing: the result shows with no
// message, and the stored results stay as they were.
void TestTTestWindow::summaryTestBesideFullResultStore()
{
    startWithGroups(2);
    // Fills all 100 slots with t = 2, so slot 100 can show that the summary result did not
    // overwrite it.
    for (int k = 1; k <= 100; ++k)
        storeResult(programStore(), 1, 2, 2, 0, 6);
    menu().OptionsSDEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    const QStringList typed{"10", "2", "16", "12", "2.4", "16"};
    for (int i = 0; i < 6; ++i)
        s->findChild<NumbersOnlyEditField*>(QString("EditField%1").arg(i + 1))->setText(typed[i]);
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(), QStringList{});
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t);
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(),
             lines({"Student's t-test:", "", "  t = 2.561", "  Significance: P<= 0.05",
                    "  Degrees of freedom: 30"}));
    QCOMPARE(storeData().gTestCount, 100);
    QCOMPARE(storeData().gTTests[Module1::TRow][100], 2.0);
}

// named is the 1-based field expected to receive focus after the refusal. Only the first failing
// field in tab order is reported, as the last row shows. A lone "-" is not a number, and n above
// 10^15 is refused.
void TestTTestWindow::summaryRefusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields"); // the six texts in tab order; empty keeps the default
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("named"); // the field that gets the focus, 1 to 6
    const QString sd = "OptionsSDEntry";
    const QString sem = "OptionsSEMEntry";
    QTest::newRow("untouched defaults")
        << sd << QStringList(6, "") << "Mean 1 is not a number." << 1;
    QTest::newRow("untouched SD2")
        << sd << QStringList{"10", "2", "16", "12", "", "16"} << "SD2 is not a number." << 5;
    QTest::newRow("untouched SEM1")
        << sem << QStringList{"10", "", "16", "12", "0.6", "16"} << "SEM1 is not a number." << 2;
    QTest::newRow("mean not one number")
        << sd << QStringList{"10", "2", "16", "1.2.3", "2", "16"} << "Mean 2 is not a number." << 4;
    QTest::newRow("negative SD") << sd << QStringList{"10", "-2", "16", "12", "2.4", "16"}
                                 << "SD1 must not be negative." << 2;
    QTest::newRow("negative SEM") << sem << QStringList{"10", "0.5", "16", "12", "-0.6", "16"}
                                  << "SEM2 must not be negative." << 5;
    QTest::newRow("n not whole") << sd << QStringList{"10", "2", "16", "12", "2.4", "12.9"}
                                 << "n2 must be a whole number of at least 2." << 6;
    QTest::newRow("n of 1") << sd << QStringList{"10", "2", "1", "12", "2.4", "16"}
                            << "n1 must be a whole number of at least 2." << 3;
    QTest::newRow("n negative") << sem << QStringList{"10", "0.5", "-16", "12", "0.6", "16"}
                                << "n1 must be a whole number of at least 2." << 3;
    QTest::newRow("n empty") << sd << QStringList{"10", "2", "16", "12", "2.4", "-"}
                             << "n2 is not a number." << 6;
    QTest::newRow("n beyond the exact range")
        << sd << QStringList{"10", "2", "16", "12", "2.4", "1e19"}
        << "n2 must be at most 1000000000000000." << 6;
    QTest::newRow("first refusal only")
        << sd << QStringList{"x", "-2", "0", "", "", ""} << "Mean 1 is not a number." << 1;
}

// A refusal opens no t-test window, focuses the offending field and selects its whole text, so
// typing replaces the bad value.
void TestTTestWindow::summaryRefusals()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(int, named);
    m_app->start();
    menu().entry(entry)->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    const QList<NumbersOnlyEditField*> edits = {s->findChild<NumbersOnlyEditField*>("EditField1"),
                                                s->findChild<NumbersOnlyEditField*>("EditField2"),
                                                s->findChild<NumbersOnlyEditField*>("EditField3"),
                                                s->findChild<NumbersOnlyEditField*>("EditField4"),
                                                s->findChild<NumbersOnlyEditField*>("EditField5"),
                                                s->findChild<NumbersOnlyEditField*>("EditField6")};
    // Empty entries keep the field's default caption text, which is itself refused as not a
    // number.
    for (int i = 0; i < 6; ++i)
        if (!fields[i].isEmpty()) edits[i]->setText(fields[i]);
    // A letter set into a field is refused there, as a typed one would be.
    QCOMPARE(m_platform->takeMessages(),
             fields.contains("x") ? QStringList{"Numbers only please!"} : QStringList{});
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(), QStringList{message});
    QVERIFY(!openInstance<TTestWindow>());
    QCOMPARE(s->focusWidget(), edits[named - 1]);
    QCOMPARE(edits[named - 1]->selectedText(), edits[named - 1]->text());
    QCOMPARE(storeData().gTestCount, 0);
}

// "16." and "1.6e1" both count as the whole number 16, so the result matches the SEM entry test: t
// 2.561 on 30 d.f.
void TestTTestWindow::wholeNumberN()
{
    m_app->start();
    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    for (auto [field, text] : {std::pair{s->findChild<NumbersOnlyEditField*>("EditField1"), "10"},
                               {s->findChild<NumbersOnlyEditField*>("EditField2"), "0.5"},
                               {s->findChild<NumbersOnlyEditField*>("EditField3"), "16."},
                               {s->findChild<NumbersOnlyEditField*>("EditField4"), "12"},
                               {s->findChild<NumbersOnlyEditField*>("EditField5"), "0.6"},
                               {s->findChild<NumbersOnlyEditField*>("EditField6"), "1.6e1"}})
        field->setText(text);
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QVERIFY(m_platform->takeMessages().isEmpty());
    QCOMPARE(openInstance<TTestWindow>()->findChild<QLabel*>("TTestResult")->text(),
             lines({"Student's t-test:", "", "  t = 2.561", "  Significance: P<= 0.05",
                    "  Degrees of freedom: 30"}));
}

// Surrounding blanks and a spreadsheet cell's line ending are stripped. Text holding more than one
// number, or none, is refused with the same message as a typed letter.
void TestTTestWindow::pasteIntoOneNumberFields_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("field"); // the first group field, "1" selected before the paste
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("number") << "2"
                            << "2" << QStringList{};
    QTest::newRow("spreadsheet cell") << "2\r\n"
                                      << "2" << QStringList{};
    QTest::newRow("blanks around") << " 12 "
                                   << "12" << QStringList{};
    QTest::newRow("two numbers") << "1\t2"
                                 << "1" << QStringList{"Numbers only please!"};
    QTest::newRow("a word") << "two"
                            << "" << QStringList{"Numbers only please!"};
}

// A field that takes one number: the paste goes in as typed text, one undo step, or is refused.
void TestTTestWindow::pasteIntoOneNumberFields()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    QFETCH(QStringList, messages);
    startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->selectedText(), "1");
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(t->findChild<NumbersOnlyEditField*>("GroupOneEditField"), Qt::Key_V,
                    Qt::ControlModifier);
    QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(), field);
    QCOMPARE(m_platform->takeMessages(), messages);
    // After a paste, typing "0" and undoing once restores the pasted text, and undoing again
    // restores the original "1". This shows the paste was a single undo step.
    if (messages.isEmpty()) {
        QTest::keyClicks(t->findChild<NumbersOnlyEditField*>("GroupOneEditField"), "0");
        QTest::keyClick(t->findChild<NumbersOnlyEditField*>("GroupOneEditField"), Qt::Key_Z,
                        Qt::ControlModifier);
        QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(), field);
        QTest::keyClick(t->findChild<NumbersOnlyEditField*>("GroupOneEditField"), Qt::Key_Z,
                        Qt::ControlModifier);
        QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->text(), "1");
    }
}

void TestTTestWindow::clickLeavesFocusForTyping_data()
{
    QTest::addColumn<QString>("button");
    // Each row is named after the caption of the button it clicks.
    for (const char* b : {"Store", "t-test", "Calculate", "More data", "Calculate t"})
        QTest::newRow(b) << b;
}

// After a mouse click on a button the keyboard is where typing goes on, never on the button.
void TestTTestWindow::clickLeavesFocusForTyping()
{
    QFETCH(QString, button);
    DataEntryWindow* w = startWithGroups(2);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget* expected = w->findChild<NumbersOnlyEditField*>("dataEntry");
    if (button == "Store") {
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
        QTest::mouseClick(w->findChild<QPushButton*>("StoreButton"), Qt::LeftButton);
        // Storing the group being typed advances the group number from 3 to 4.
        QCOMPARE(storeData().gGroupNumber, 4);
    } else if (button == "t-test") {
        QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
        TTestWindow* t = openInstance<TTestWindow>();
        // Clicking t-test while the window is already open selects its first field again, here
        // holding the "2" just set.
        t->findChild<NumbersOnlyEditField*>("GroupOneEditField")
            ->setText("2"); // opened again: the first field is selected afresh
        w->activateWindow();
        QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
        QCOMPARE(t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->selectedText(), "2");
        expected = t->findChild<NumbersOnlyEditField*>("GroupOneEditField");
    } else if (button == "Calculate" || button == "More data") {
        TTestWindow* t = showWindow<TTestWindow>();
        QVERIFY(QTest::qWaitForWindowActive(t));
        t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setFocus();
        // The field focused before the click must keep focus afterwards. More data closes the
        // window, so expected stays on the data entry field.
        QTest::mouseClick(button == "Calculate" ? t->findChild<QPushButton*>("CalculateTButton")
                                                : t->findChild<QPushButton*>("MoreDataButton"),
                          Qt::LeftButton);
        if (button == "Calculate") {
            QCOMPARE(storeData().gTestCount, 1);
            expected = t->findChild<NumbersOnlyEditField*>("GroupTwoEditField");
        } else {
            QVERIFY(!openInstance<TTestWindow>());
        }
    } else {
        // All six summary fields set to "3" are accepted, so the calculation opens the t-test
        // window while EditField5 keeps focus.
        menu().OptionsSDEntry()->trigger();
        SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
        for (NumbersOnlyEditField* f : {s->findChild<NumbersOnlyEditField*>("EditField1"),
                                        s->findChild<NumbersOnlyEditField*>("EditField2"),
                                        s->findChild<NumbersOnlyEditField*>("EditField3"),
                                        s->findChild<NumbersOnlyEditField*>("EditField4"),
                                        s->findChild<NumbersOnlyEditField*>("EditField5"),
                                        s->findChild<NumbersOnlyEditField*>("EditField6")})
            f->setText("3");
        s->findChild<NumbersOnlyEditField*>("EditField5")->setFocus();
        QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
        QVERIFY(openInstance<TTestWindow>());
        expected = s->findChild<NumbersOnlyEditField*>("EditField5");
    }
    QCOMPARE(expected->window()->focusWidget(), expected);
    // Focus alone is not enough: a value typed and entered must actually reach the store, raising
    // gCount by one.
    if (expected == w->findChild<NumbersOnlyEditField*>("dataEntry")) {
        // Typing goes on into the field: the next value joins the group being typed.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->findChild<NumbersOnlyEditField*>("dataEntry"));
        const std::int64_t before = storeData().gCount;
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(storeData().gCount, before + 1);
    }
    QVERIFY(m_platform->takeMessages().isEmpty());
}

// Each group number shows its group's name; a name edited in the data summary (F2) follows.
void TestTTestWindow::namesBesideGroupNumbers()
{
    DataEntryWindow* w = startWithGroups(2);
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QCOMPARE(t->findChild<QLabel*>("GroupOneName")->text(), "Group 1");
    QCOMPARE(t->findChild<QLabel*>("GroupTwoName")->text(), "Group 2");
    SummaryWindow* s = showWindow<SummaryWindow>();
    QTableView* list = s->findChild<QTableView*>("DataSummaryList");
    // Model rows start at 0, so row 1 is group 2.
    list->setCurrentIndex(s->model()->index(1, GroupTableModel::NameColumn));
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "treated");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit is committed only after the key event is handled, so events must run before the
    // store is checked.
    QCoreApplication::processEvents(); // the view commits an edit once the key is handled
    QCOMPARE(QString::fromStdString(storeData().groupName(2)), "treated");
    QCOMPARE(t->findChild<QLabel*>("GroupTwoName")->text(), "treated");
    // A group number that is not stored shows no name. Changing the number back to 2 and
    // calculating carries the edited name into the shown result.
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("7");
    QCOMPARE(t->findChild<QLabel*>("GroupTwoName")->text(), "");
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("2");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(m_app->store().shownTest()->name2, std::string("treated"));

    const QString longName = QString("Knockout mice treated with vehicle only, day 14 cohort 2");
    programStore().setGroupName(1, longName.toStdString());
    // A name too long for the label is cut short and ends in an ellipsis (U+2026). The text before
    // the ellipsis is a prefix of the full name, and the tooltip gives the full name.
    QVERIFY2(t->findChild<QLabel*>("GroupOneName")->text().endsWith(QChar(0x2026)),
             qPrintable(t->findChild<QLabel*>("GroupOneName")->text()));
    QVERIFY(longName.startsWith(t->findChild<QLabel*>("GroupOneName")->text().chopped(1)));
    QCOMPARE(t->findChild<QLabel*>("GroupOneName")->toolTip(), longName);
}

// Options > Test Results lists the stored results with their groups' names and exact P; Delete
// asks first, then takes the selected results away, the others keeping their numbers. The result
// on show goes from the t-test window with its result.
void TestTTestWindow::testResultsTable()
{
    // Two calculations of group 1 against 2, then one against 3, give results 1 to 3. The named
    // group shows as "2: treated" in the table.
    DataEntryWindow* w = startWithGroups(3);
    programStore().setGroupName(2, "treated");
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("3");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    // Menu item states are refreshed explicitly before the check, since they reflect the stored
    // results only after this call.
    menu().enableMenuItems();
    QVERIFY(menu().OptionsTestResults()->isEnabled());
    menu().OptionsTestResults()->trigger();
    TestResultsWindow* r = openInstance<TestResultsWindow>();
    QVERIFY(r);
    QCOMPARE(r->windowTitle(), "Test results");
    auto row = [r](int i) {
        QStringList cells;
        for (int c = 0; c < TestResultsModel::ColumnCount; ++c)
            cells << r->model()->index(i, c).data().toString();
        return cells;
    };
    QCOMPARE(r->model()->rowCount(), 3);
    QCOMPARE(row(0),
             QStringList({"1", "1", "2: treated", "2.121", "6", "0.07814", "Not significant"}));
    // Columns are result number, both groups, t, d.f., exact P and significance. A t of 0 gives P
    // = 1.
    QCOMPARE(row(2), QStringList({"3", "1", "3", "0", "6", "1", "Not significant"}));

    QApplication::setActiveWindow(r);
    QTableView* list = r->findChild<QTableView*>("TestResultsList");
    list->selectRow(1);
    QVERIFY(r->findChild<QAction*>("DeleteTestsAction")->isEnabled());
    // Answers are taken from the queue in order. Cancel leaves all three rows, and the question
    // names the result and both groups.
    m_platform->askAnswers.enqueue("Cancel");
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_platform->questions.value(0), "Delete t-test result 2 (Group 1 against treated)? "
                                             "Its number is not given to another result.");
    QCOMPARE(r->model()->rowCount(), 3);
    m_platform->askAnswers.enqueue("Delete");
    QTest::keyClick(list, Qt::Key_Delete);
    // After deleting result 2, the remaining results keep their numbers, so the second row is now
    // result 3. The results text holds the two that are left.
    QCOMPARE(r->model()->rowCount(), 2);
    QCOMPARE(row(1).value(0), "3");
    QVERIFY(!storeData().isStoredTest(2) && storeData().isStoredTest(3));
    QCOMPARE(QString::fromStdString(resultsText(storeData())).count("Not significant"), 2);
    // The t-test window still shows result 3, which was not the one deleted.
    QVERIFY(!t->findChild<QLabel*>("TTestResult")->text().isEmpty());

    // The result on show deleted: the t-test window shows none; the next result is number 4.
    list->selectRow(1);
    // Deleting the shown result clears the t-test label and shownTest. The next calculation gets
    // number 4, not the freed 2 or 3.
    m_platform->askAnswers.enqueue("Delete");
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(), "");
    QVERIFY(!m_app->store().shownTest());
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QCOMPARE(r->model()->rowCount(), 2);
    QCOMPARE(row(1).value(0), "4");
}

// Unlike the pure suite, this one creates a QApplication, which the windows, focus and clipboard
// need.
QTEST_MAIN(TestTTestWindow)
#include "tst_ttestwindow.moc"
