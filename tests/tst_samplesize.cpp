// SPDX-License-Identifier: GPL-3.0-or-later
// The sample size planner: opened from the Options menu, its answers follow the typing in both
// directions, and every input that gives no answer is refused in words in the window.
// Reference values: R's power.t.test(..., strict = TRUE), the two-sided power of the pooled test.
#include "app/App.h"
#include "app/Menu.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/SampleSizeWindow.h"
#include "windows/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

// Drives the sample size window only through the menu and keystrokes, and reads its results from
// the SizeAnswer and PowerAnswer labels.
class TestSampleSize : public ProgramSuite {
    Q_OBJECT
public:
    TestSampleSize()
        : ProgramSuite(true)
    {
    }

private slots:
    void opensFromTheOptionsMenu();
    void fitsASmallScreen();
    void answersFollowTyping_data();
    void answersFollowTyping();
    void twoMeansAndAnSD();
    void refusalsInWords_data();
    void refusalsInWords();
    void lettersAreRefusedAsEverywhere();

private:
    // Enables the menu, triggers the sample size command and returns the window that openInstance
    // then finds.
    SampleSizeWindow* open();
};

namespace {
// Replaces the field's text key by key, as a user selecting it and typing over it.
void retype(QLineEdit* field, const QString& text)
{
    // Selecting everything first makes the typed keys replace the old text; an empty text is typed
    // as Delete on the full selection, because keyClicks with no characters would leave the old
    // text in place.
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}
} // namespace

SampleSizeWindow* TestSampleSize::open()
{
    // Enabling the items first is needed because a disabled QAction ignores trigger().
    menu().enableMenuItems();
    menu().OptionsSampleSize()->trigger();
    return openInstance<SampleSizeWindow>();
}

void TestSampleSize::opensFromTheOptionsMenu()
{
    // The SEM entry mode is checked before the planner opens, so that the test can later see it
    // still checked.
    menu().OptionsSEMEntry()->trigger();
    menu().enableMenuItems();
    QVERIFY(menu().OptionsSampleSize()->isEnabled());
    SampleSizeWindow* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Sample Size");
    // The first state: level 0.05, power 0.8, the g radio button checked and the keyboard in the g
    // field.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("LevelEditField")->text(), "0.05");
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("PowerEditField")->text(), "0.8");
    QVERIFY(w->findChild<QRadioButton*>("GivenG")->isChecked());
    QCOMPARE(w->focusWidget(), w->findChild<NumbersOnlyEditField*>("GEditField"));
    // One window: the command brings the same one forward, with what was typed.
    retype(w->findChild<NumbersOnlyEditField*>("GEditField"), "0.5");
    // A second open returns the same pointer, and the 0.5 typed into it is still there.
    QCOMPARE(open(), w);
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("GEditField")->text(), "0.5");
    // The planner is no entry mode: the checked mode stays checked.
    QVERIFY(!menu().OptionsSampleSize()->isCheckable());
    QVERIFY(menu().OptionsSEMEntry()->isChecked());
    // Closed, it comes back in its first state.
    w->close();
    // After close, open yields a window with an empty g field, and the size label asks for g
    // again.
    w = open();
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("GEditField")->text(), "");
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "Type Hedges' g.");
}

void TestSampleSize::fitsASmallScreen()
{
    // The fake screen is set before opening, so the window is laid out for 1024 by 768.
    m_platform->screen = {1024, 768};
    SampleSizeWindow* w = open();
    QVERIFY(QRect(0, 0, 1024, 768).contains(w->geometry()));
    // Nothing of it is scrolled out of sight.
    QCOMPARE(w->visibleContentSize(), w->contentSize());
    for (const QLabel* answer :
         {w->findChild<QLabel*>("SizeAnswer"), w->findChild<QLabel*>("PowerAnswer")})
        QVERIFY(w->content()->rect().contains(answer->geometry()));
}

// The size answer is the calculated n rounded up to a whole group (63.77 gives 64, 85.03 gives 86,
// 38.19 gives 39, 5.09 gives 6); perGroup is the group size whose power the second label shows.
void TestSampleSize::answersFollowTyping_data()
{
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("perGroup");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("powerOfSize");
    // power.t.test(delta = 0.5, power = 0.8): n = 63.77; (n = 64, delta = 0.5): 0.8015
    QTest::newRow("medium effect") << "0.5"
                                   << "0.05"
                                   << "0.8"
                                   << "64"
                                   << "needs 64 per group"
                                   << "gives power 0.8015";
    // (delta = 0.5, power = 0.9): n = 85.03; (n = 20, delta = 0.5): 0.3379
    QTest::newRow("90% power") << "0.5"
                               << "0.05"
                               << "0.9"
                               << "20"
                               << "needs 86 per group"
                               << "gives power 0.3379";
    // A two-sided power depends only on the size of g, so -0.5 gives the same answers as 0.5 in
    // the first row.
    QTest::newRow("either sign") << "-0.5"
                                 << "0.05"
                                 << "0.8"
                                 << "64"
                                 << "needs 64 per group"
                                 << "gives power 0.8015";
    // (delta = 0.8, sig.level = 0.01, power = 0.8): n = 38.19; (n = 30, ...): 0.6678
    QTest::newRow("1% level") << "0.8"
                              << "0.01"
                              << "0.8"
                              << "30"
                              << "needs 39 per group"
                              << "gives power 0.6678";
    // (delta = 2, power = 0.8): n = 5.09; (n = 3, delta = 2): 0.4626
    QTest::newRow("large effect") << "2"
                                  << "0.05"
                                  << "0.8"
                                  << "3"
                                  << "needs 6 per group"
                                  << "gives power 0.4626";
    // (n = 2, delta = 10): 0.9927, so the smallest groups suffice.
    QTest::newRow("smallest groups") << "10"
                                     << "0.05"
                                     << "0.8"
                                     << "2"
                                     << "needs 2 per group"
                                     << "gives power 0.9927";
    // (delta = 1e-4, power = 0.8): n = 1.57e9; (n = 1e6, delta = 1e-4): 0.05057
    QTest::newRow("beyond the most") << "0.0001"
                                     << "0.05"
                                     << "0.8"
                                     << "1000000"
                                     << "needs more than 1000000000 per group"
                                     << "gives power 0.05057";
    // (delta = 0.01, power = 0.8): n = 156978.2; (n = 1e6, delta = 0.01): 0.99999984, which
    // must not read as 1.
    QTest::newRow("power next to 1") << "0.01"
                                     << "0.05"
                                     << "0.8"
                                     << "1000000"
                                     << "needs 156979 per group"
                                     << "gives power more than 0.9999";
    // No difference: the power is the level; no group size can detect it.
    QTest::newRow("g of 0") << "0"
                            << "0.05"
                            << "0.8"
                            << "10"
                            << "With g = 0 there is no difference to detect."
                            << "gives power 0.05";
}

// The four fields are retyped in order and the labels are read right after the last keystroke, so
// the answers must follow the typing with no button pressed.
void TestSampleSize::answersFollowTyping()
{
    QFETCH(QString, g);
    QFETCH(QString, level);
    QFETCH(QString, power);
    QFETCH(QString, perGroup);
    QFETCH(QString, size);
    QFETCH(QString, powerOfSize);
    SampleSizeWindow* w = open();
    retype(w->findChild<NumbersOnlyEditField*>("GEditField"), g);
    retype(w->findChild<NumbersOnlyEditField*>("LevelEditField"), level);
    retype(w->findChild<NumbersOnlyEditField*>("PowerEditField"), power);
    retype(w->findChild<NumbersOnlyEditField*>("CountEditField"), perGroup);
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), size);
    QCOMPARE(w->findChild<QLabel*>("PowerAnswer")->text(), powerOfSize);
}

void TestSampleSize::twoMeansAndAnSD()
{
    SampleSizeWindow* w = open();
    retype(w->findChild<NumbersOnlyEditField*>("GEditField"), "0.5");
    // Under the g choice the mean fields are disabled.
    QVERIFY(!w->findChild<NumbersOnlyEditField*>("Mean1EditField")->isEnabled());
    // Space on the radio button selects it, as a keyboard user would.
    QTest::keyClick(w->findChild<QRadioButton*>("GivenMeans"), Qt::Key_Space);
    QVERIFY(w->findChild<QRadioButton*>("GivenMeans")->isChecked());
    QVERIFY(!w->findChild<NumbersOnlyEditField*>("GEditField")->isEnabled());
    QVERIFY(w->findChild<NumbersOnlyEditField*>("Mean1EditField")->isEnabled());
    // The g field, disabled, does not count.
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "Type mean 1.");
    QCOMPARE(w->findChild<QLabel*>("GFromMeans")->text(), "");
    retype(w->findChild<NumbersOnlyEditField*>("Mean1EditField"), "100");
    retype(w->findChild<NumbersOnlyEditField*>("Mean2EditField"), "92");
    retype(w->findChild<NumbersOnlyEditField*>("SDEditField"), "10");
    // power.t.test(delta = 8, sd = 10, power = 0.8): n = 25.52; (power = 0.9): n = 33.83
    QCOMPARE(w->findChild<QLabel*>("GFromMeans")->text(), "g = |mean 1 - mean 2| / SD = 0.8");
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "needs 26 per group");
    retype(w->findChild<NumbersOnlyEditField*>("PowerEditField"), "0.9");
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "needs 34 per group");
    // The order of the means does not matter.
    retype(w->findChild<NumbersOnlyEditField*>("Mean1EditField"), "84");
    // Mean 1 of 84 gives |84 - 92| / 10 = 0.8 again, so the answer stays 34.
    QCOMPARE(w->findChild<QLabel*>("GFromMeans")->text(), "g = |mean 1 - mean 2| / SD = 0.8");
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "needs 34 per group");

    // Back to g: its typed value counts again.
    QTest::keyClick(w->findChild<QRadioButton*>("GivenG"), Qt::Key_Space);
    QCOMPARE(w->findChild<QLabel*>("GFromMeans")->text(), "");
    // Power is still 0.9 and g is 0.5 again, which matches the "90% power" row: 86 per group.
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "needs 86 per group");
}

// Effect holds one entry for g, or mean 1, mean 2 and SD when fromMeans is true. A refusal shows
// in the labels that need the refused input. The power only feeds the size answer and n only feeds
// the power answer, so those rows keep the other label's number: 64 per group, or power 0.8015 at
// n = 64.
void TestSampleSize::refusalsInWords_data()
{
    QTest::addColumn<bool>("fromMeans");
    QTest::addColumn<QStringList>("effect"); // g, or mean 1, mean 2 and SD
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("perGroup");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("powerOfSize");
    const QStringList g = {"0.5"};
    const QString n64 = "gives power 0.8015";
    const QString size64 = "needs 64 per group";
    QTest::newRow("g untyped") << false << QStringList{""} << "0.05"
                               << "0.8"
                               << "64"
                               << "Type Hedges' g."
                               << "Type Hedges' g.";
    // "1.2.3" and a lone minus get through the field key by key, since no "Numbers only please!"
    // message is allowed in refusalsInWords, but as a whole they are refused in the window as not
    // a number.
    QTest::newRow("g not one number") << false << QStringList{"1.2.3"} << "0.05"
                                      << "0.8"
                                      << "64"
                                      << "Hedges' g is not a number."
                                      << "Hedges' g is not a number.";
    QTest::newRow("g a lone minus") << false << QStringList{"-"} << "0.05"
                                    << "0.8"
                                    << "64"
                                    << "Hedges' g is not a number."
                                    << "Hedges' g is not a number.";
    // Both ends, 0 and 1, are refused: the level must lie strictly between them.
    QTest::newRow("level 0") << false << g << "0"
                             << "0.8"
                             << "64"
                             << "The significance level must be more than 0 and less than 1."
                             << "The significance level must be more than 0 and less than 1.";
    QTest::newRow("level 1") << false << g << "1"
                             << "0.8"
                             << "64"
                             << "The significance level must be more than 0 and less than 1."
                             << "The significance level must be more than 0 and less than 1.";
    QTest::newRow("level untyped") << false << g << ""
                                   << "0.8"
                                   << "64"
                                   << "Type the significance level."
                                   << "Type the significance level.";
    // The power is not needed for the power of a group size.
    QTest::newRow("power 1") << false << g << "0.05"
                             << "1"
                             << "64"
                             << "The power must be more than 0 and less than 1." << n64;
    QTest::newRow("power negative") << false << g << "0.05"
                                    << "-0.8"
                                    << "64"
                                    << "The power must be more than 0 and less than 1." << n64;
    QTest::newRow("power a point") << false << g << "0.05"
                                   << "."
                                   << "64"
                                   << "The power is not a number." << n64;
    QTest::newRow("n untyped") << false << g << "0.05"
                               << "0.8"
                               << "" << size64 << "Type n per group.";
    QTest::newRow("n 1") << false << g << "0.05"
                         << "0.8"
                         << "1" << size64 << "n per group must be a whole number of at least 2.";
    QTest::newRow("n not whole") << false << g << "0.05"
                                 << "0.8"
                                 << "2.5" << size64
                                 << "n per group must be a whole number of at least 2.";
    // 2000000000000000 is twice the largest n accepted, 1000000000000000.
    QTest::newRow("n too large") << false << g << "0.05"
                                 << "0.8"
                                 << "2000000000000000" << size64
                                 << "n per group must be at most 1000000000000000.";
    QTest::newRow("SD 0") << true << QStringList{"1", "2", "0"} << "0.05"
                          << "0.8"
                          << "64"
                          << "The SD must be more than 0."
                          << "The SD must be more than 0.";
    QTest::newRow("SD negative") << true << QStringList{"1", "2", "-3"} << "0.05"
                                 << "0.8"
                                 << "64"
                                 << "The SD must be more than 0."
                                 << "The SD must be more than 0.";
    QTest::newRow("mean 2 untyped") << true << QStringList{"1", "", "3"} << "0.05"
                                    << "0.8"
                                    << "64"
                                    << "Type mean 2."
                                    << "Type mean 2.";
    // Equal means give g = 0; the power answer is then the level, 0.05, as in the "g of 0" row.
    QTest::newRow("equal means") << true << QStringList{"5", "5", "2"} << "0.05"
                                 << "0.8"
                                 << "10"
                                 << "With g = 0 there is no difference to detect."
                                 << "gives power 0.05";
    // 1e308 - (-1e308) overflows, and so does g at an SD of 0.5; at an SD of 1e308 it is 2.
    const QString big = "1" + QString(308, '0');
    QTest::newRow("g overflows") << true << QStringList{big, "-" + big, "0.5"} << "0.05"
                                 << "0.8"
                                 << "64"
                                 << "The means are too far apart for the SD: g is not a finite "
                                    "number."
                                 << "The means are too far apart for the SD: g is not a finite "
                                    "number.";
    // (delta = 2, power = 0.8): n = 5.09; (n = 3, delta = 2): 0.4626
    QTest::newRow("difference overflows, g does not")
        << true << QStringList{big, "-" + big, big} << "0.05"
        << "0.8"
        << "3"
        << "needs 6 per group"
        << "gives power 0.4626";
}

void TestSampleSize::refusalsInWords()
{
    QFETCH(bool, fromMeans);
    QFETCH(QStringList, effect);
    QFETCH(QString, level);
    QFETCH(QString, power);
    QFETCH(QString, perGroup);
    QFETCH(QString, size);
    QFETCH(QString, powerOfSize);
    SampleSizeWindow* w = open();
    // The mean radio button is chosen before typing, because the mean fields are disabled under
    // the g choice and would take no keys.
    if (fromMeans) {
        QTest::keyClick(w->findChild<QRadioButton*>("GivenMeans"), Qt::Key_Space);
        retype(w->findChild<NumbersOnlyEditField*>("Mean1EditField"), effect[0]);
        retype(w->findChild<NumbersOnlyEditField*>("Mean2EditField"), effect[1]);
        retype(w->findChild<NumbersOnlyEditField*>("SDEditField"), effect[2]);
    } else {
        retype(w->findChild<NumbersOnlyEditField*>("GEditField"), effect[0]);
    }
    retype(w->findChild<NumbersOnlyEditField*>("LevelEditField"), level);
    retype(w->findChild<NumbersOnlyEditField*>("PowerEditField"), power);
    retype(w->findChild<NumbersOnlyEditField*>("CountEditField"), perGroup);
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), size);
    QCOMPARE(w->findChild<QLabel*>("PowerAnswer")->text(), powerOfSize);
    // Said in the window only: an unexpected message would fail the test case.
    QVERIFY(m_platform->takeMessages().isEmpty());
}

// A key that cannot belong to a number is refused at once, as in every field of the program.
void TestSampleSize::lettersAreRefusedAsEverywhere()
{
    SampleSizeWindow* w = open();
    // The last key, x, cannot belong to a number.
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("GEditField"), "0.5x");
    QCOMPARE(m_platform->takeMessages(), QStringList{"Numbers only please!"});
    // The field ends empty, not at "0.5", so the refusal clears what had been typed, and the size
    // label asks for g again.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("GEditField")->text(), "");
    QCOMPARE(w->findChild<QLabel*>("SizeAnswer")->text(), "Type Hedges' g.");
}

QTEST_MAIN(TestSampleSize)
#include "tst_samplesize.moc"
