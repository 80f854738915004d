// The test details window: exact P values, intervals and effect size against SciPy reference
// values, the window following new results, copying and saving, and importing a dropped file.
#include "app/App.h"
#include "app/Menu.h"
#include "entry/DataEntryWindow.h"
#include "entry/NumbersOnlyEditField.h"
#include "stats/Module1.h"
#include "stats/TestDetails.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "windows/CalculateT.h"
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
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>

using namespace Module1;

class TestDetails_ : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reference_data();
    void reference();
    void degenerateInput();
    void buttonAndFollowing();
    void storedGroupsKeepTheirValues();
    void copyAndSave();
    void dropImports();

private:
    void calculateSummary(const QStringList& fields);

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
    QTemporaryDir m_dir;
};

void TestDetails_::init()
{
    std::tie(m_platform, m_app) = startProgram(true);
}

void TestDetails_::cleanup()
{
    stopProgram(m_platform, m_app);
}

// Types mean 1, SEM 1, n1, mean 2, SEM 2, n2 and presses "Calculate t" in SEM entry.
void TestDetails_::calculateSummary(const QStringList& fields)
{
    if (!openInstance<SEMSDEntryWindow>()) m_app->menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    const QList<NumbersOnlyEditField*> edits = {s->EditField1, s->EditField2, s->EditField3,
                                                s->EditField4, s->EditField5, s->EditField6};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(fields[i]);
    QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
}

void TestDetails_::reference_data()
{
    QTest::addColumn<QStringList>("f");
    QFile csv(testData("reference/details-cases.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    csv.readLine();
    while (!csv.atEnd()) {
        const QStringList f = QString(csv.readLine().trimmed()).split(',');
        if (f.size() == 26) QTest::newRow(qPrintable(f[0])) << f;
    }
}

void TestDetails_::reference()
{
    QFETCH(QStringList, f);
    auto v = [&f](int i) { return f[i].toDouble(); };
    const TestDetails d = testDetails(v(1), v(2), v(3), v(4), f[5].toLongLong(), f[6].toLongLong());
    auto check = [](const char* what, double actual, double expected, double rel) {
        const bool ok =
            std::fabs(actual - expected) <= rel * std::max(std::fabs(expected), 1e-12) ||
            (expected == 0 && std::fabs(actual) < 1e-12);
        if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
        return ok;
    };
    QVERIFY(check("F", d.decision.F, v(7), 1e-12));
    QCOMPARE(d.decision.numeratorDf, v(8));
    QCOMPARE(d.decision.denominatorDf, v(9));
    QVERIFY(check("limit", d.decision.limit, v(10), 1e-9));
    QVERIFY(check("F test P", d.fP, v(11), 1e-8));
    QCOMPARE(d.decision.pooled ? QString("pooled") : QString("approximate"), f[12]);
    QVERIFY(check("Student t", d.student.t, v(13), 1e-12));
    QCOMPARE(d.student.df, v(14));
    QVERIFY(check("Student P", d.student.p, v(15), 1e-9));
    QVERIFY(check("Welch t", d.welch.t, v(16), 1e-12));
    QVERIFY(check("Welch d.f.", d.welch.df, v(17), 1e-12));
    QVERIFY(check("Welch P", d.welch.p, v(18), 1e-9));
    QVERIFY(check("difference", d.difference, v(19), 1e-12));
    QVERIFY(check("SE", d.differenceSE, v(20), 1e-12));
    QVERIFY(check("CI low", d.differenceCI.low, v(21), 1e-9));
    QVERIFY(check("CI high", d.differenceCI.high, v(22), 1e-9));
    QVERIFY(check("g", d.hedgesG, v(23), 1e-10));
    QVERIFY(check("g low", d.hedgesCI.low, v(24), 1e-7));
    QVERIFY(check("g high", d.hedgesCI.high, v(25), 1e-7));
}

void TestDetails_::degenerateInput()
{
    for (const auto& c :
         {std::array<double, 6>{1, 2, 0, 0, 5, 5}, std::array<double, 6>{4, 4, 1, 1, 1, 1},
          std::array<double, 6>{0, 0, 0, 0, 0, 0}, std::array<double, 6>{1, 2, 1, 1, -3, 2}}) {
        const TestDetails d =
            testDetails(c[0], c[1], c[2], c[3], std::int64_t(c[4]), std::int64_t(c[5]));
        QVERIFY(!detailsText(d, 0, 0).empty());
    }
    const TestDetails zeroSpread = testDetails(1, 2, 0, 0, 5, 5);
    QVERIFY(std::isnan(zeroSpread.hedgesCI.low));
    QCOMPARE(zeroSpread.difference, -1.0);
}

void TestDetails_::buttonAndFollowing()
{
    calculateSummary({"10", "0.5", "16", "12", "0.6", "16"});
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t->DetailsButton->isVisible());
    QVERIFY(t->DetailsButton->isEnabled());
    QCOMPARE(t->DetailsButton->geometry(), QRect(470, 20, 100, 22));
    QTest::mouseClick(t->DetailsButton, Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QVERIFY(d);
    QVERIFY2(d->DetailsText->text().startsWith("Group 1: mean 10, SD 2, SEM 0.5, n 16\n"
                                               "Group 2: mean 12, SD 2.4, SEM 0.6, n 16\n"),
             qPrintable(d->DetailsText->text()));
    QVERIFY(d->DetailsText->text().contains(
        "Student's t = 2.561, d.f. 30, two-sided P = 0.0157 (used)"));
    QVERIFY(d->DetailsText->text().contains("so Student's pooled t-test was used"));

    calculateSummary({"10", "0.3162", "10", "12", "1.581", "10"}); // SDs 1 and 5: Welch
    QCOMPARE(openInstance<TestDetailsWindow>(), d);
    QVERIFY(d->DetailsText->text().contains("so Welch's approximate t-test was used"));
    QVERIFY(d->DetailsText->text().contains(QRegularExpression("Welch's t = [^\n]* \\(used\\)\n")));

    // A fresh t-test window has nothing to detail yet.
    openInstance<TTestWindow>()->close();
    QTest::qWait(0);
    m_app->menu().OptionsDataEntry()->trigger();
    QTest::mouseClick(openInstance<DataEntryWindow>()->StoreButton, Qt::LeftButton);
    QTest::mouseClick(openInstance<DataEntryWindow>()->StoreButton, Qt::LeftButton);
    QTest::mouseClick(openInstance<DataEntryWindow>()->TTestButton, Qt::LeftButton);
    QVERIFY(!openInstance<TTestWindow>()->DetailsButton->isEnabled());
    QVERIFY(openInstance<TTestWindow>()->DetailsButton->isVisible());
}

void TestDetails_::storedGroupsKeepTheirValues()
{
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->dataEntry);
    QTest::mouseClick(w->TTestButton, Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->CalculateTButton, Qt::LeftButton);
    const ShownTest* shown = lastShownTest();
    QVERIFY(shown);
    QCOMPARE(shown->group1, 1);
    QCOMPARE(shown->values1, (std::vector<double>{1, 5, 5, 5}));
    QCOMPARE(shown->values2, (std::vector<double>{4, 8, 8, 8}));
    QTest::mouseClick(openInstance<TTestWindow>()->DetailsButton, Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QVERIFY(d->DetailsText->text().startsWith("Group 1: mean 4, SD 2, SEM 1, n 4\nGroup 2:"));
    QVERIFY(d->DetailsText->text().contains(
        "Difference of means = -3, SE 1.414, 95% CI -6.46 to 0.4605"));
    QVERIFY(d->DetailsText->text().contains("Hedges' g = -1.3, 95% CI"));
    QCOMPARE(gTestCount, 1); // the details store nothing
}

void TestDetails_::copyAndSave()
{
    calculateSummary({"10", "0.5", "16", "12", "0.6", "16"});
    QTest::mouseClick(openInstance<TTestWindow>()->DetailsButton, Qt::LeftButton);
    TestDetailsWindow* d = openInstance<TestDetailsWindow>();
    QTest::mouseClick(d->CopyButton, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), d->text());

    d->ErrorBarChoice->setCurrentIndex(2);
    d->AxisChoice->setCurrentIndex(1);
    const QString pdf = m_dir.filePath("details"); // no suffix: saved as PDF
    m_platform->saveAnswers.enqueue(pdf);
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QCOMPARE(m_platform->lastMimeTypes, QStringList({"application/pdf", "image/png"}));
    QFile file(pdf + ".pdf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");

    const QString png = m_dir.filePath("details.png");
    m_platform->saveAnswers.enqueue(png);
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(1240, 1754));
    QVERIFY(m_platform->messages.isEmpty());

    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/details.png"));
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    QCOMPARE(m_platform->messages,
             QStringList{"The details could not be saved to \"details.png\"."});
}

void TestDetails_::dropImports()
{
    const QString path = m_dir.filePath("dropped.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data one\n3,4,5\ndata two\n4,5,6\n");
    file.close();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    QCOMPARE(gGroupNumber, 3);
    QCOMPARE(gStoredData[1][3], 5.0);
    QCOMPARE(gStoredData[2][1], 4.0);
    QCOMPARE(w->dataEntry->text(), "");

    QMimeData words;
    words.setText("not a file");
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &words, Qt::LeftButton,
                            Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(w, &refused);
    QVERIFY(!refused.isAccepted());
}

QTEST_MAIN(TestDetails_)
#include "tst_details.moc"
