// SPDX-License-Identifier: GPL-3.0-or-later
// The test details window: the two windows agreeing, tiny typed values, degenerate input,
// following each result, copying and saving, and importing a dropped file.
#include "app/App.h"
#include "app/Menu.h"
#include "stats/Module1.h"
#include "stats/TestDetails.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <initializer_list>

// Drives the t-test and test details windows through the user interface, from typing or storing
// groups to checking the text, clipboard and saved files the details produce. Most tests push a
// result through the entry windows, press Calculate t and then Details, and compare the details
// text with the t-test window's result label and the store's shown test. The helper
// calculateSummary types six summary fields into the SEM/SD entry window, reusing that window when
// it is already open so an earlier mode choice stays in force. The platform fake supplies
// save-dialog answers through a queue and collects messages, which the save and design tests read
// back. The temporary directory holds every file the save test writes.
class TestDetails_ : public ProgramSuite {
    Q_OBJECT
public:
    TestDetails_()
        : ProgramSuite(true)
    {
    }

private slots:
    void windowsAgree_data();
    void windowsAgree();
    void typedTinyValues();
    void buttonAndFollowing();
    void storedGroupsKeepTheirValues();
    void followsNamesAndDeletions();
    void copyAndSave();
    void designChoices();
    void copySentence();

private:
    void calculateSummary(const QStringList& fields);

    QTemporaryDir m_dir;
};

// Types mean 1, SEM 1, n1, mean 2, SEM 2, n2 and presses "Calculate t" in SEM entry.
void TestDetails_::calculateSummary(const QStringList& fields)
{
    // The window is opened only when none exists, so a second call reuses it and keeps the SD or
    // SEM mode chosen beforehand; windowsAgree relies on this by choosing SD entry first.
    if (!openInstance<SEMSDEntryWindow>()) m_app->menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    // The list order fixes the meaning of each field: index 0 to 2 are mean, spread and n of group
    // 1, index 3 to 5 the same for group 2, so callers must pass at least six strings.
    const QList<NumbersOnlyEditField*> edits = {s->findChild<NumbersOnlyEditField*>("EditField1"),
                                                s->findChild<NumbersOnlyEditField*>("EditField2"),
                                                s->findChild<NumbersOnlyEditField*>("EditField3"),
                                                s->findChild<NumbersOnlyEditField*>("EditField4"),
                                                s->findChild<NumbersOnlyEditField*>("EditField5"),
                                                s->findChild<NumbersOnlyEditField*>("EditField6")};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(fields[i]);
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
}

// SD entry, Calculate t, Details...: the t-test result and the details tell the same story.
void TestDetails_::windowsAgree_data()
{
    // Each row gives the six summary fields, the exact t-test result label with newlines as
    // carriage returns, and one whole line that must appear in the details text.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("detailLine");
    // The shared prefix of the result label for rows whose variance ratio sends the test to the
    // approximate t-test; the third row uses the Student's form instead.
    const QString approx = "Variance ratio exceeded limit- approximate t-test:\r\r  t = ";
    // The exact P is 0.05006 at 2.0700 d.f. (0.04985 at the rounded 2.07).
    QTest::newRow("level from the unrounded d.f.")
        << QStringList{"0", "3", "3", "7.280508", "1", "20"}
        << approx + "4.169\r  Significance: Not significant\r  Degrees of freedom: 2.07"
        << "Welch's t = -4.169, d.f. 2.07, two-sided P = 0.05006 (used)";
    // With both SDs 0 the label still shows t as Inf and 8 d.f. (5 + 5 - 2), while the details
    // refuse to claim significance.
    QTest::newRow("both SDs 0")
        << QStringList{"1", "0", "5", "2", "0", "5"}
        << approx + "Inf\r  Significance: Not significant\r  Degrees of freedom: 8"
        << "Both SDs are 0: the variance ratio and the t-tests are undefined, so no significance "
           "is claimed.";
    // |t| of 2.2e5 crashed the details; its interval of g is finite.
    QTest::newRow("huge t")
        << QStringList{"0", "0.00001", "10", "1", "0.00001", "10"}
        << "Student's t-test:\r\r  t = 223606.798\r  Significance: P<= 0.001\r  Degrees of "
           "freedom: 18"
        << "Student's t = -2.236e+05, d.f. 18, two-sided P < 0.0001 (used)";
}

void TestDetails_::windowsAgree()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, result);
    QFETCH(QString, detailLine);
    // Switching to SD entry first makes the spread fields read as SDs rather than SEMs for both
    // calculateSummary calls below.
    m_app->menu().OptionsSDEntry()->trigger();
    calculateSummary(fields);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    // Calculating again while the details window is open checks that the details are rebuilt from
    // the new result and do not keep the earlier one.
    calculateSummary(fields); // a new result with the details open
    // The label uses newlines but the expected strings use carriage returns, so the label text is
    // converted before comparing.
    QCOMPARE(
        openInstance<TTestWindow>()->findChild<QLabel*>("TTestResult")->text().replace('\n', '\r'),
        result);
    const TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    // The text is split into lines so the expected line must match a whole line, not just a
    // fragment of one.
    QVERIFY2(d->text().split('\n').contains(detailLine), qPrintable(d->text()));
    // Degenerate inputs such as zero SDs or a huge t must not leak NaN into the effect size or its
    // interval.
    QVERIFY(!d->text().contains("Hedges' g = NaN") && !d->text().contains("CI NaN"));
}

// Student's sleep data scaled by 1e-100, typed: the true SDs are stored and the test is the
// unscaled one (t = 1.861, not significant). Then a group at the top of the double range.
void TestDetails_::typedTinyValues()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    for (const QString& group : {QString("0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0 2"),
                                 QString("1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4")}) {
        for (const QString& x : group.split(' ')) { // pasted: a typed 'e' is refused
            w->findChild<NumbersOnlyEditField*>("dataEntry")->setText(x + "e-100");
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
        }
        // An empty line ends the current group, so each pass of the outer loop stores one group of
        // ten values.
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    }
    // The SD of group 1 and the SEM of group 2 are read back from the stored table and must match
    // the unscaled sleep-data values times 1e-100; the SEM is the SD divided by the square root of
    // 10.
    QVERIFY(near("SD 1", storeData().gTheData[Module1::SDRow][1], 1.7890096577591625e-100, 1e-14));
    QVERIFY(
        near("SEM 2", storeData().gTheData[Module1::SEMRow][2], 6.3316664473106919e-101, 1e-14));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    QCOMPARE(
        openInstance<TTestWindow>()->findChild<QLabel*>("TTestResult")->text().replace('\n', '\r'),
        "Student's t-test:\r\r  t = 1.861\r  Significance: Not significant\r  Degrees "
        "of freedom: 18");
    // The stored t in the test table must agree with the displayed 1.861 well beyond its three
    // printed decimals.
    QVERIFY(near("stored t", storeData().gTTests[Module1::TRow][1], 1.86081346748685310, 1e-12));

    // Values whose sum and squares overflow keep their true mean and SD.
    for (const char* x : {"1.7e308", "-1.7e308", "0"}) {
        // These three values go into the third group; squaring 1.7e308 overflows a double, so the
        // check below shows the spread is computed without forming raw sums of squares.
        w->findChild<NumbersOnlyEditField*>("dataEntry")->setText(x);
        QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    }
    // Mean (1.7e308 - 1.7e308 + 0) / 3 is 0, and the SD is the square root of 2·(1.7e308)² / 2,
    // which is 1.7e308 exactly.
    QCOMPARE(storeData().gTheData[Module1::MeanRow][3], 0.0);
    QCOMPARE(storeData().gTheData[Module1::SDRow][3], 1.7e308);
}

void TestDetails_::buttonAndFollowing()
{
    // SD is SEM times the square root of n: 0.5 × 4 gives SD 2 and 0.6 × 4 gives SD 2.4, the
    // values the details text must show.
    calculateSummary({"10", "0.5", "16", "12", "0.6", "16"});
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t->findChild<QPushButton*>("DetailsButton")->isVisible());
    QVERIFY(t->findChild<QPushButton*>("DetailsButton")->isEnabled());
    // At the right edge of the window, 590 wide on a screen 1280 wide.
    QCOMPARE(t->findChild<QPushButton*>("DetailsButton")->geometry(), QRect(460, 20, 100, 22));
    QTest::mouseClick(t->findChild<QPushButton*>("DetailsButton"), Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QVERIFY(d);
    QVERIFY2(control<QLabel>(d, "DetailsText")
                 ->text()
                 .startsWith("Group 1: mean 10, SD 2, SEM 0.5, n 16\n"
                             "Group 2: mean 12, SD 2.4, SEM 0.6, n 16\n"),
             qPrintable(control<QLabel>(d, "DetailsText")->text()));
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .contains("Student's t = -2.561, d.f. 30, two-sided P = 0.01572 (used)"));
    QVERIFY(
        control<QLabel>(d, "DetailsText")->text().contains("so Student's pooled t-test was used"));

    // With n 10, the SEMs 0.3162 and 1.581 give SDs of about 1 and 5; the ratio of variances then
    // selects Welch's test.
    calculateSummary({"10", "0.3162", "10", "12", "1.581", "10"}); // SDs 1 and 5: Welch
    // The same details window object is reused for the new result rather than a second one being
    // opened.
    QCOMPARE(openInstance<TestDetailsWindow>(), d);
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .contains("so Welch's approximate t-test was used"));
    // The regular expression requires the Welch line to be marked as used and to end there,
    // whatever its numbers are.
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .contains(QRegularExpression("Welch's t = [^\n]* \\(used\\)\n")));

    // A fresh t-test window has nothing to detail yet.
    openInstance<TTestWindow>()->close();
    // Processing pending events lets the closed t-test window go away, so the next openInstance
    // gets a freshly made one.
    QTest::qWait(0);
    m_app->menu().OptionsDataEntry()->trigger();
    // Each value is typed and stored on its own, giving two stored groups before the t-test window
    // is opened without any calculation.
    for (const char* value : {"1", "2"}) {
        typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"),
                 value);
        QTest::mouseClick(openInstance<DataEntryWindow>()->findChild<QPushButton*>("StoreButton"),
                          Qt::LeftButton);
    }
    QTest::mouseClick(openInstance<DataEntryWindow>()->findChild<QPushButton*>("TTestButton"),
                      Qt::LeftButton);
    // Before any calculation the Details button stays visible but disabled, so there is nothing to
    // open yet.
    QVERIFY(!openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton")->isEnabled());
    QVERIFY(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton")->isVisible());
}

void TestDetails_::storedGroupsKeepTheirValues()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    // The worked groups are 1, 5, 5, 5 and 4, 8, 8, 8, the values the shown test is checked to
    // keep.
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    const std::optional<TestRun>& shown = m_app->store().shownTest();
    QVERIFY(shown);
    // The shown test keeps the group numbers and the raw values themselves, so the details can be
    // rebuilt from them later.
    QCOMPARE(shown->group1, 1);
    QCOMPARE(shown->values1, (std::vector<double>{1, 5, 5, 5}));
    QCOMPARE(shown->values2, (std::vector<double>{4, 8, 8, 8}));
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    // Group 1 has mean 4, deviations -3, 1, 1, 1 whose squares sum to 12; 12 / 3 gives variance 4,
    // SD 2 and SEM 2 / 2 = 1.
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .startsWith("Group 1: mean 4, SD 2, SEM 1, n 4\nGroup 2:"));
    // The difference is 4 - 7 = -3 and its SE is the square root of 1² + 1², which is 1.414.
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .contains("Difference of means = -3, SE 1.414, 95% CI -6.46 to 0.4605"));
    QVERIFY(control<QLabel>(d, "DetailsText")
                ->text()
                .contains("Hedges' g = -1.303, 95% CI -2.668 to 0.1382"));
    // Opening the details must not add a row to the stored tests, so the count stays at the one
    // test calculated above.
    QCOMPARE(storeData().gTestCount, 1); // the details store nothing
}

// The details follow a group's new name; deleting a group ends its result in both windows.
void TestDetails_::followsNamesAndDeletions()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QTest::mouseClick(t->findChild<QPushButton*>("DetailsButton"), Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QVERIFY(control<QLabel>(d, "DetailsText")->text().startsWith("Group 1: mean 4"));
    // Renaming group 2 must reach the open details at once, which then show the name followed by
    // the group number.
    QVERIFY(m_app->store().setGroupName(2, "treated"));
    QVERIFY2(control<QLabel>(d, "DetailsText")->text().contains("\ntreated (group 2): mean 7"),
             qPrintable(control<QLabel>(d, "DetailsText")->text()));
    // The rename is also written into the shown test, not only into the displayed text.
    QCOMPARE(m_app->store().shownTest()->name2, std::string("treated"));
    QVERIFY(m_app->store().setGroupName(1, "control"));
    QVERIFY(control<QLabel>(d, "DetailsText")->text().startsWith("control (group 1): mean 4"));

    // Deleting group 1 must end the result everywhere: the details window closes, the shown test
    // is cleared, the result label empties and Details is disabled.
    QVERIFY(m_app->store().deleteGroups({1}));
    // Processing events lets the details window finish closing before openInstance is asked for
    // it.
    QTest::qWait(0);
    QVERIFY(!openInstance<TestDetailsWindow>());
    QVERIFY(!m_app->store().shownTest());
    QCOMPARE(t->findChild<QLabel*>("TTestResult")->text(), "");
    QVERIFY(!t->findChild<QPushButton*>("DetailsButton")->isEnabled());
}

void TestDetails_::copyAndSave()
{
    calculateSummary({"10", "0.5", "16", "12", "0.6", "16"});
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QTest::mouseClick(control<QPushButton>(d, "CopyButton"), Qt::LeftButton);
    // The plain-text part of the copy must be the details text unchanged.
    QCOMPARE(QApplication::clipboard()->text(), d->text());
    // Beside the text, a table of the same numbers for word processors and spreadsheets.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasHtml());
    QVERIFY2(copied->html().contains(
                 "<tr><td>Group 1</td><td>10</td><td>2</td><td>0.5</td><td>16</td></tr>"),
             qPrintable(copied->html()));

    // Index 2 of the error bar choice and index 1 of the axis choice change the chart before
    // saving, so the saved file is drawn with non-default options.
    control<QComboBox>(d, "ErrorBarChoice")->setCurrentIndex(2);
    control<QComboBox>(d, "AxisChoice")->setCurrentIndex(1);
    const QString pdf = m_dir.filePath("details"); // no suffix: saved as PDF
    // The fake platform answers the next save dialog with this path taken from the queue instead
    // of asking a user.
    m_platform->saveAnswers.enqueue(pdf);
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    // These are the formats offered to the save dialog, in this order, with the PNG resolution
    // variants listed after the plain PNG.
    QCOMPARE(m_platform->lastMimeTypes,
             QStringList({"application/pdf", "image/png", "image/svg+xml", "image/png;dpi=300",
                          "image/png;dpi=600"}));
    QFile file(pdf + ".pdf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file must start with the PDF signature, confirming the missing suffix led to a PDF
    // being written.
    QVERIFY(file.read(5) == "%PDF-");

    const QString png = m_dir.filePath("details.png");
    m_platform->saveAnswers.enqueue(png);
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    const QImage image(png);
    // A path ending in .png produces a PNG image of exactly this pixel size.
    QCOMPARE(image.size(), QSize(1240, 1754));
    // Both successful saves must pass without any message being raised.
    QVERIFY(m_platform->takeMessages().isEmpty());

    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/details.png"));
    QTest::mouseClick(control<QPushButton>(d, "SaveButton"), Qt::LeftButton);
    // A save into a folder that does not exist reports one message naming only the file, not the
    // full path, together with the system error text.
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"The details could not be saved to \"details.png\": No such file or "
                         "directory."});
}

// The design, the alternative and the confidence: the text, the table and the chart follow the
// choices, each labelled for assistive technology; the defaults give the details as run.
void TestDetails_::designChoices()
{
    // Groups are put straight into the store rather than typed, so menu items are enabled by hand
    // afterwards; the third group of three values is used later for unequal sizes.
    storeGroup(m_app->store(), {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0, 2});
    storeGroup(m_app->store(), {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4});
    storeGroup(m_app->store(), {1, 2, 3});
    m_app->menu().enableMenuItems();
    QTest::mouseClick(openInstance<DataEntryWindow>()->findChild<QPushButton*>("TTestButton"),
                      Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    // With three groups stored the pair to test is chosen explicitly as groups 1 and 2.
    t->findChild<NumbersOnlyEditField*>("GroupOneEditField")->setText("1");
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("2");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QTest::mouseClick(t->findChild<QPushButton*>("DetailsButton"), Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QVERIFY(d);
    const QString asRun = d->text();
    // With default choices the window text must equal detailsText applied to the shown test's
    // details for groups 1 and 2.
    QCOMPARE(asRun, QString::fromStdString(detailsText(m_app->store().shownTest()->details, 1, 2)));
    QVERIFY(asRun.endsWith("If the values are paired, choose Design: Paired.\n"));

    // Each choice is named by its label, which gives it a mnemonic.
    QStringList names;
    // Each control is matched to the label whose buddy it is; the ampersand in each label's text
    // gives the control its keyboard mnemonic.
    for (QWidget* choice : std::initializer_list<QWidget*>{
             control<QComboBox>(d, "DesignChoice"), control<QComboBox>(d, "AlternativeChoice"),
             control<QComboBox>(d, "ConfidenceChoice"), control<QLineEdit>(d, "TestValueField")})
        for (const QLabel* label : d->findChildren<QLabel*>())
            if (label->buddy() == choice) names << label->text();
    QCOMPARE(names, (QStringList{"&Design:", "Alte&rnative:", "Co&nfidence:", "Test &value:"}));
    QCOMPARE(control<QComboBox>(d, "ConfidenceChoice")->currentText(), "95%");
    // The test value field is only for the one-sample design and stays disabled until that design
    // is chosen.
    QVERIFY(!control<QLineEdit>(d, "TestValueField")->isEnabled());

    // Design index 1 is paired; the paired chart has no error bar choice, so that control is
    // disabled.
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(1);
    QVERIFY2(d->text().contains("\nPaired t = -4.062, d.f. 9, two-sided P = 0.002833\n"),
             qPrintable(d->text()));
    QVERIFY(!control<QComboBox>(d, "ErrorBarChoice")->isEnabled());
    // Alternative index 2 gives the one-sided test with the first mean less, and confidence index
    // 2 gives 99%; the one-sided P is half the two-sided 0.002833 and the interval is open at
    // -Inf.
    control<QComboBox>(d, "AlternativeChoice")->setCurrentIndex(2);
    control<QComboBox>(d, "ConfidenceChoice")->setCurrentIndex(2);
    QVERIFY(d->text().contains("\nPaired t = -4.062, d.f. 9, one-sided P (first less) = 0.001416\n"
                               "Mean of the differences (first - second) = -1.58, SE 0.389, 99% "
                               "CI -Inf to -0.4826\n"));
    // The label on screen and the text returned by d->text() must stay identical after every
    // change.
    QCOMPARE(control<QLabel>(d, "DetailsText")->text(), d->text());
    QTest::mouseClick(control<QPushButton>(d, "CopyButton"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), d->text());
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(
        "<td>Paired t</td><td>-4.062</td><td>9</td><td>0.001416</td>"));
    // The chart of pairs differs from the groups' chart.
    const QImage paired = d->chartImage(300);
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(0);
    QVERIFY(d->chartImage(300) != paired);
    QVERIFY(d->text().contains("Student's t = -1.861, d.f. 18, one-sided P (first less) = "
                               "0.03959 (used)"));

    // Design index 2 is one sample, which enables the test value field and reports against the
    // typed value 1.
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(2);
    QVERIFY(control<QLineEdit>(d, "TestValueField")->isEnabled());
    control<QLineEdit>(d, "TestValueField")->setText("1");
    QVERIFY(d->text().contains("\nOne-sample t (Group 1) = -0.4419, d.f. 9, one-sided P (first "
                               "less) = 0.3345\nMean - 1 = -0.25, SE 0.5657, 99% CI -Inf to "));
    // A value that does not parse replaces the one-sample result with a closing line quoting what
    // was typed.
    control<QLineEdit>(d, "TestValueField")->setText("-");
    QVERIFY(d->text().endsWith("\nOne sample needs a test value: \"-\" is not one number.\n"));

    // Back to the defaults: the details as run, byte for byte.
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(0);
    control<QComboBox>(d, "AlternativeChoice")->setCurrentIndex(0);
    control<QComboBox>(d, "ConfidenceChoice")->setCurrentIndex(1);
    QCOMPARE(d->text(), asRun);

    // A new result keeps the choices; groups of different sizes cannot be paired.
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(1);
    // Testing group 1 against the three-value group 3 keeps the paired design chosen before, which
    // then reports the sizes 10 and 3 instead of a t.
    t->findChild<NumbersOnlyEditField*>("GroupTwoEditField")->setText("3");
    QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QVERIFY(d->text().endsWith("\nPaired needs two groups of the same size (10 and 3).\n"));
    // The size mismatch is reported only in the details text, without raising any message.
    QVERIFY(m_platform->takeMessages().isEmpty());
}

// Copy Sentence: the result as a journal prints it, plain and with italics, for the groups as
// named. R: t.test(c(1, 5, 5, 5), c(4, 8, 8, 8), var.equal = TRUE): t = -2.12132, 6 d.f., P =
// 0.07814075; Hedges' g -1.30294, 95% CI -2.66758 to 0.138193 (noncentral t, uniroot on pt).
void TestDetails_::copySentence()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"));
    // The name holds a comma and quotes, checking they appear as typed in the plain text and
    // escaped as &quot; in the HTML.
    programStore().setGroupName(1, "Control, \"day 1\"");
    QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("DetailsButton"),
                      Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QCOMPARE(control<QPushButton>(d, "CopySentenceButton")->text(), "Co&py Sentence");
    QTest::mouseClick(control<QPushButton>(d, "CopySentenceButton"), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    // The sentence rounds to two decimals, drops the leading zero of p and writes negatives with
    // the Unicode minus sign U+2212.
    QCOMPARE(
        copied->text(),
        "Control, \"day 1\" (M = 4.00, SD = 2.00, n = 4) and Group 2 (M = 7.00, SD = 2.00, "
        "n = 4) did not differ significantly, t(6) = \u22122.12, p = .078, g = \u22121.30, 95% "
        "CI [\u22122.67, 0.14].");
    QVERIFY2(copied->html().contains(
                 "Control, &quot;day 1&quot; (<i>M</i> = 4.00, <i>SD</i> = 2.00, <i>n</i> = 4)"),
             qPrintable(copied->html()));
    QVERIFY2(copied->html().contains("<i>t</i>(6) = \u22122.12, <i>p</i> = .078, <i>g</i> ="),
             qPrintable(copied->html()));

    // The sentence follows the design. Paired, the differences are all -3: no t-test. One
    // sample against 5, R: t.test(x, mu = 5): t = -1, P = 0.3910022, d = -0.5, 95% CI -1.518048
    // to 0.584919; t = 2, P = 0.139326, d = 1, 95% CI -0.2853588 to 2.196544.
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>(d, "CopySentenceButton"), Qt::LeftButton);
    QVERIFY(QApplication::clipboard()->text().endsWith(
        "cannot be compared: the differences' SD is 0, so there is no t-test."));
    control<QComboBox>(d, "DesignChoice")->setCurrentIndex(2);
    // Against 5, group 1 gives t = (4 - 5) / 1 = -1 and d = -1 / 2 = -0.5; group 2 gives t = (7 -
    // 5) / 1 = 2 and d = 1, one sentence per group.
    control<QLineEdit>(d, "TestValueField")->setText("5");
    QTest::mouseClick(control<QPushButton>(d, "CopySentenceButton"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(),
             "Control, \"day 1\" (M = 4.00, SD = 2.00, n = 4) did not differ significantly from "
             "5, t(3) = \u22121.00, p = .391, d = \u22120.50, 95% CI [\u22121.52, 0.58]. Group 2 "
             "(M = 7.00, SD = 2.00, n = 4) did not differ significantly from 5, t(3) = 2.00, p = "
             ".139, d = 1.00, 95% CI [\u22120.29, 2.20].");
}

// Builds the test executable's main function, which creates the application and runs every private
// slot of the suite.
QTEST_MAIN(TestDetails_)
#include "tst_details.moc"
