// SPDX-License-Identifier: GPL-3.0-or-later
// Questions: Escape and the title bar's close button give the answer that keeps data, and
// Return never gives the one that removes data.
#include "app/App.h"
#include "app/Menu.h"
#include "platform/QtPlatform.h"
#include "stats/Module1.h"
#include "store/GroupTableModel.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <tuple>

class TestQuestions : public ProgramSuite {
    Q_OBJECT
public:
    // true is passed to ProgramSuite for every test here; the fixture's m_platform and m_app, used
    // below, come from that base.
    TestQuestions()
        : ProgramSuite(true)
    {
    }

private slots:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void newSessionKeepsTheData_data();
    void newSessionKeepsTheData();
    void deleteKeepsTheGroups_data();
    void deleteKeepsTheGroups();
    void restoreOfferRestores_data();
    void restoreOfferRestores();

private:
    // Shared data table for the three program tests below: one "key" column with rows Escape and
    // Return, so each test runs once per key and both keys must leave the data as it was.
    void keysThatKeep();
};

void TestQuestions::keysThatKeep()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Escape") << FakePlatform::kEscape;
    QTest::newRow("Return") << FakePlatform::kReturn;
}

// Each row gives the button labels, the index of the default button, the index of the button that
// keeps data (expected as the escape button), what the user does, and the index that ask must
// return. For example, with {"New Session", "Cancel"}, default 1 and keep 1, a click on "New
// Session" must return 0.
void TestQuestions::messageBoxAnswers_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("keepButton");
    QTest::addColumn<QString>("user"); // a key, the title bar's close button, or a button
    QTest::addColumn<int>("answer");
    const QStringList newSession = {"New Session", "Cancel"};
    const QStringList restore = {"Restore", "Discard"};
    QTest::newRow("Escape") << newSession << 1 << 1 << "Escape" << 1;
    // Return goes to the default button, and the default here is index 1, Cancel, so Return
    // returns the same as Escape.
    QTest::newRow("Return") << newSession << 1 << 1 << "Return" << 1;
    QTest::newRow("close button") << newSession << 1 << 1 << "close" << 1;
    QTest::newRow("New Session clicked") << newSession << 1 << 1 << "New Session" << 0;
    // For the restore offer the keeping button is index 0, Restore, so Escape, the close button
    // and Return must all return 0; only a click on Discard returns 1.
    QTest::newRow("restore, Escape") << restore << 0 << 0 << "Escape" << 0;
    QTest::newRow("restore, close button") << restore << 0 << 0 << "close" << 0;
    QTest::newRow("restore, Return") << restore << 0 << 0 << "Return" << 0;
    QTest::newRow("Discard clicked") << restore << 0 << 0 << "Discard" << 1;
}

// The Qt message box itself, answered as a user answers it: the keys go to the button that has
// the keyboard.
void TestQuestions::messageBoxAnswers()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, keepButton);
    QFETCH(QString, user);
    QFETCH(int, answer);
    QString shownDefault;
    QString shownEscape;
    // ask below blocks in the modal box's event loop, so the answer has to come from a timer that
    // fires inside that loop; it polls every 10 ms until a visible QMessageBox is the active modal
    // widget.
    QTimer answering;
    answering.setInterval(10);
    connect(&answering, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Stopped at the first visible box, so each row answers exactly once.
        answering.stop();
        // The default and escape buttons are read while the box is showing and compared after ask
        // returns; if no box ever appears they stay empty, and the comparisons fail.
        shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        shownEscape = box->escapeButton() ? box->escapeButton()->text() : QString();
        // A real keystroke goes to the focused widget, so the key is sent there, or to the box
        // when nothing in it has focus.
        QWidget* keys = box->focusWidget() ? box->focusWidget() : box;
        if (user == "Escape")
            QTest::keyClick(keys, Qt::Key_Escape);
        else if (user == "Return")
            QTest::keyClick(keys, Qt::Key_Return);
        else if (user == "close")
            box->close();
        else
            for (QAbstractButton* button : box->buttons())
                if (button->text() == user) button->click();
    });
    answering.start();
    // Never left waiting: a box still open after 5 s is closed, and the test fails.
    QTimer::singleShot(5000, this, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->hide();
    });
    QtPlatform qt;
    // ask gets the text, the labels, the default index and the keeping index, and returns the
    // index of the chosen button, compared with the row's answer.
    QCOMPARE(qt.ask("A question?", buttons, defaultButton, keepButton), answer);
    QCOMPARE(shownDefault, buttons[defaultButton]);
    QCOMPARE(shownEscape, buttons[keepButton]);
}

void TestQuestions::newSessionKeepsTheData_data()
{
    keysThatKeep();
}

// Ctrl+N, Escape, Escape, Return once emptied the session.
void TestQuestions::newSessionKeepsTheData()
{
    QFETCH(QString, key);
    // Two groups are stored first, then a 7 is typed into the entry field; the checks at the end
    // require group number 3 with one value, so both the stored groups and the typed value
    // survive.
    DataEntryWindow* w = startWithGroups(2);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7");
    // The fake platform answers the next question with this key; exactly one question is expected.
    m_platform->askAnswers.enqueue(key);
    // Menu items are enabled first, because a disabled QAction ignores trigger().
    menu().enableMenuItems();
    menu().FileNewSession()->trigger();
    QCOMPARE(m_platform->asked.size(), 1);
    // asked records, for each question, the label each key would choose; both must be Cancel,
    // whichever key the row sends.
    QCOMPARE(m_platform->asked[0].onEscape, "Cancel");
    QCOMPARE(m_platform->asked[0].onReturn, "Cancel");
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gCount, 1);
}

void TestQuestions::deleteKeepsTheGroups_data()
{
    keysThatKeep();
}

void TestQuestions::deleteKeepsTheGroups()
{
    QFETCH(QString, key);
    startWithGroups(2);
    // The summary window is made active so the Delete keystroke reaches its list.
    SummaryWindow* s = showWindow<SummaryWindow>();
    QApplication::setActiveWindow(s);
    QTableView* list = s->findChild<QTableView*>("DataSummaryList");
    // Clicking the centre of row 1 selects the second group, which the question then names as
    // group 2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(s->model()->index(1, 0)).center());
    m_platform->askAnswers.enqueue(key);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_platform->questions,
             QStringList{"Delete group 2 (Group 2)? Its number is not given to another group."});
    QCOMPARE(m_platform->asked[0].onEscape, "Cancel");
    QCOMPARE(m_platform->asked[0].onReturn, "Cancel");
    // Both the table and the store must still hold two groups after the keeping answer.
    QCOMPARE(s->model()->rowCount(), 2);
    QCOMPARE(storeData().storedGroupCount(), 2);
}

void TestQuestions::restoreOfferRestores_data()
{
    keysThatKeep();
}

// Escape on the offer to restore the last session restores it: it is the answer that keeps.
void TestQuestions::restoreOfferRestores()
{
    QFETCH(QString, key);
    // The temporary folder is removed when dir goes out of scope at the end of the test.
    QTemporaryDir dir;
    const QString folder = dir.filePath("state/varimox");
    // The first program keeps its journal in the folder and gets one value typed, 4.5, before it
    // is stopped.
    m_app->keepSessionJournal(folder);
    typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"), "4.5");
    stopProgram(m_platform, m_app);

    // startProgram returns the new platform and app, and tie puts them in the members, so the rest
    // of the test talks to the second program.
    std::tie(m_platform, m_app) = startProgram(true);
    // The answer is queued before keepSessionJournal, because the restore offer is asked during
    // that call; the check right after it expects exactly one question.
    m_platform->askAnswers.enqueue(key);
    m_app->keepSessionJournal(folder);
    QCOMPARE(m_platform->asked.size(), 1);
    QCOMPARE(m_platform->asked[0].onEscape, "Restore");
    QCOMPARE(m_platform->asked[0].onReturn, "Restore");
    QCOMPARE(storeData().gCount, 1);
    // The restored value is read at index 1 of gData, with gCount 1.
    QCOMPARE(storeData().gData[1], 4.5);
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
