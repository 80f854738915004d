// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare groups window: opened from the menu, its check boxes named, the analysis of the
// checked groups redone as a check changes, one window at a time, Escape closing it.
#include "app/App.h"
#include "app/Menu.h"
#include "chart/GroupsChart.h"
#include "tests/TestSupport.h"
#include "windows/CompareGroupsWindow.h"
#include "windows/SingleInstance.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

// Drives the Compare groups window the way a user would. It stores three groups of ten values,
// opens the window from the Options menu, and checks the window's named child controls, its text
// and the clipboard.
class TestCompareWindow : public ProgramSuite {
    Q_OBJECT
public:
    TestCompareWindow()
        : ProgramSuite(true)
    {
    }

private slots:
    void checksRedoTheAnalysis()
    {
        DataStore& store = programStore();
        // Three groups of ten values each. The window text expects 3 groups and 30 values, and F
        // has 2 and 27 degrees of freedom (3 − 1 and 30 − 3).
        storeGroup(store, {4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14});
        storeGroup(store, {4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69});
        storeGroup(store, {6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26});
        // The window is reached through the menu action, not built directly, so the menu's wiring
        // is tested too.
        m_app->menu().OptionsCompareGroups()->trigger();
        auto* w = openInstance<CompareGroupsWindow>();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Compare groups"));
        // Each list item's accessible text joins the group number and the group name with two
        // blanks.
        QCOMPARE(control<QListWidget>(w, "GroupList")->count(), 3);
        QCOMPARE(
            control<QListWidget>(w, "GroupList")->item(1)->data(Qt::AccessibleTextRole).toString(),
            QString("2  Group 2"));
        QVERIFY(w->text().startsWith("Groups: 3, values: 30\nOne-way ANOVA: F = 4.846, d.f. 2 "
                                     "and 27, P = 0.01591\n"));
        QCOMPARE(control<GroupsChart>(w, "Chart")->groups().size(), std::size_t(3));
        QCOMPARE(control<GroupsChart>(w, "Chart")->groups()[2].letters, QString("b"));
        // The sentence of the test the conclusion names, as R's oneway.test gives it.
        QCOMPARE(control<QPushButton>(w, "CopySentenceButton")->text(), QString("Co&py Sentence"));
        QTest::mouseClick(control<QPushButton>(w, "CopySentenceButton"), Qt::LeftButton);
        // The copied sentence reports Welch's F, with fractional denominator degrees of freedom
        // (17.13). It is not the classic one-way F of 4.846 shown in the window text.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Group 1 (M = 5.03, SD = 0.58, n = 10), Group 2 (M = 4.66, SD = 0.79, n = "
                         "10), and Group 3 (M = 5.53, SD = 0.44, n = 10) differed, Welch's F(2, "
                         "17.13) = 5.18, p = .017, \u03b7\u00b2 = 0.26, 95% CI [0.00990, 0.46]."));
        // The clipboard also carries an HTML version, in which the statistic symbols are in
        // italics.
        QVERIFY(QApplication::clipboard()->mimeData()->html().contains(
            "Welch's <i>F</i>(2, 17.13) = 5.18, <i>p</i> = .017, <i>\u03b7</i>\u00b2"));

        // Unchecking one group redoes the analysis on the two left. Unchecking a second leaves
        // one, which is too few: the text asks for more, the copy button is disabled and the chart
        // is emptied.
        control<QListWidget>(w, "GroupList")->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(w->text().startsWith("Groups: 2, values: 20\n"));
        control<QListWidget>(w, "GroupList")->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(w->text(), QString("Check two or more groups to compare them."));
        QVERIFY(!control<QPushButton>(w, "CopySentenceButton")->isEnabled());
        QVERIFY(control<GroupsChart>(w, "Chart")->groups().empty());

        // One window at a time; Escape closes it.
        m_app->menu().OptionsCompareGroups()->trigger();
        // Triggering the menu again gives back the same window, not a second one.
        QCOMPARE(openInstance<CompareGroupsWindow>(), w);
        // The window is activated and waited for before Escape is sent, so the key goes to an
        // active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(control<QListWidget>(w, "GroupList"), Qt::Key_Escape);
        // The close may take effect only after events are processed, so QTRY_VERIFY polls until no
        // instance is left.
        QTRY_VERIFY(!openInstance<CompareGroupsWindow>());
    }
};

QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
