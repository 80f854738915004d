// Group statistics against certified references, the store's launch state and its writers at
// the edges of its room.
#include "stats/GroupStatistics.h"
#include "stats/Module1.h"
#include "tests/PureSupport.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// The values of a NIST StRD file: the numbers after the line of dashes.
std::vector<double> nistValues(const QString& name)
{
    QFile file(testData("reference/nist/" + name + ".dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    std::vector<double> values;
    bool inData = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!inData) {
            inData = line.startsWith("----");
            continue;
        }
        for (const QByteArray& field : line.simplified().split(' '))
            if (!field.isEmpty()) values.push_back(field.toDouble());
    }
    return values;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void nist_data();
    void nist();
    void groups_data();
    void groups();
    void launchState();
    void writersKeepToTheRoom();
};

void TestStore::nist_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QFile csv(testData("reference/nist/first100.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    csv.readLine();
    while (!csv.atEnd()) {
        const QList<QByteArray> f = csv.readLine().trimmed().split(',');
        if (f.size() == 4)
            QTest::newRow(f[0].constData())
                << QString(f[0]) << f[1].toInt() << f[2].toDouble() << f[3].toDouble();
    }
}

void TestStore::nist()
{
    QFETCH(QString, dataset);
    QFETCH(int, n);
    QFETCH(double, mean);
    QFETCH(double, sd);
    std::vector<double> values = nistValues(dataset);
    QVERIFY(values.size() >= size_t(n));
    const GroupStatistics s = groupStatistics(values.data(), n);
    QVERIFY2(std::fabs(s.sd - sd) <= 1e-13 * sd, qPrintable(QString::number(s.sd, 'g', 17)));
    QVERIFY2(std::fabs(s.mean - mean) <= 1e-13 * std::fabs(mean),
             qPrintable(QString::number(s.mean, 'g', 17)));
    QCOMPARE(s.sem, std::sqrt(s.sd * s.sd / n));
    QCOMPARE(s.n, double(n));
}

void TestStore::groups_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QTest::addColumn<double>("sem");
    QTest::addColumn<double>("tolerance");
    const double nan = std::nan("");
    QTest::newRow("5 7 9") << QVector<double>{5, 7, 9} << 7.0 << 2.0 << 2 / std::sqrt(3.0) << 1e-15;
    QTest::newRow("2 4") << QVector<double>{2, 4} << 3.0 << std::sqrt(2.0) << 1.0 << 1e-15;
    QTest::newRow("one value") << QVector<double>{4} << 4.0 << nan << nan << 1e-15;
    QTest::newRow("identical tenths")
        << QVector<double>{0.1, 0.1, 0.1} << 0.1 << 0.0 << 0.0 << 1e-15;
    QTest::newRow("identical large")
        << QVector<double>(100, 1e15 + 0.5) << 1e15 + 0.5 << 0.0 << 0.0 << 1e-15;
    // The true SD and SEM at any size: a clamp to 0 would change the t-test.
    QTest::newRow("tiny spread kept")
        << QVector<double>{1e-90, 3e-90} << 2e-90 << std::sqrt(2.0) * 1e-90 << 1e-90 << 1e-15;
    QTest::newRow("huge spread kept")
        << QVector<double>{1e100, 3e100} << 2e100 << std::sqrt(2.0) * 1e100 << 1e100 << 1e-15;
    // The doubles nearest 1e8 + 0.1, 0.2, 0.3 lie within 1.5e-8 of those values.
    QTest::newRow("large values, small spread") << QVector<double>{1e8 + 0.1, 1e8 + 0.2, 1e8 + 0.3}
                                                << 1e8 + 0.2 << 0.1 << 0.1 / std::sqrt(3.0) << 3e-7;
}

void TestStore::groups()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, mean);
    QFETCH(double, sd);
    QFETCH(double, sem);
    QFETCH(double, tolerance);
    const GroupStatistics s = groupStatistics(values.constData(), values.size());
    auto same = [tolerance](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= tolerance * std::fabs(b);
    };
    QVERIFY2(same(s.mean, mean), qPrintable(QString::number(s.mean, 'g', 17)));
    QVERIFY2(same(s.sd, sd), qPrintable(QString::number(s.sd, 'g', 17)));
    QVERIFY2(same(s.sem, sem), qPrintable(QString::number(s.sem, 'g', 17)));
    QCOMPARE(s.n, double(values.size()));
}

void TestStore::launchState()
{
    using namespace Module1;
    gGroupNumber = 7;
    gData[3] = 1;
    gStoredData[100][100] = 1;
    gTheData[4][100] = 1;
    gTTests[5][100] = 1;
    resetStore();
    QCOMPARE(gGroupNumber, 1);
    QCOMPARE(gCount, 0);
    QCOMPARE(gTestCount, 0);
    QCOMPARE(gDataFlag, 0);
    QCOMPARE(gData[3], 0.0);
    QCOMPARE(gStoredData[100][100], 0.0);
    QCOMPARE(gTheData[4][100], 0.0);
    QCOMPARE(gTTests[5][100], 0.0);
}

// Each writer refuses what does not fit and then leaves every element as it was.
void TestStore::writersKeepToTheRoom()
{
    using namespace Module1;
    resetStore();
    std::vector<double> values(kMaxValues);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i + 1);
    QVERIFY(addValues(values.data(), 99));
    QCOMPARE(noRoomForValues(2), kTooManyValues);
    QVERIFY(!addValues(values.data(), 2)); // all or nothing
    QCOMPARE(gCount, 99);
    QVERIFY(addValue(100));
    QVERIFY(!addValue(101));
    QCOMPARE(gCount, 100);
    QCOMPARE(gTheData[MeanRow][1], 50.5);
    QCOMPARE(gTheData[NRow][1], 100.0);

    // The first value out: the rest close up and the statistics follow.
    QVERIFY(!removeValue(0) && !removeValue(101));
    QVERIFY(removeValue(1));
    QCOMPARE(gCount, 99);
    QCOMPARE(gData[1], 2.0);
    QCOMPARE(gData[99], 100.0);
    QCOMPARE(gData[100], 0.0);
    QCOMPARE(gTheData[MeanRow][1], 51.0);
    QVERIFY(storeGroup());
    QCOMPARE(gStoredData[1][0], 99.0);
    QCOMPARE(gStoredData[1][99], 100.0);
    QCOMPARE(gData[99], 0.0);
    QCOMPARE(gGroupNumber, 2);

    // A group whose only value is taken out is a group never typed.
    QVERIFY(addValue(7) && removeValue(1));
    QCOMPARE(gTheData[MeanRow][2], 0.0);
    QCOMPARE(gTheData[NRow][2], 0.0);

    gGroupNumber = kMaxGroups + 1;
    QCOMPARE(noRoomForGroup(), kTooManyGroups);
    QCOMPARE(noRoomForValues(), kTooManyGroups);
    QVERIFY(!addValue(1) && !storeGroup());
    QCOMPARE(gGroupNumber, kMaxGroups + 1);
    QCOMPARE(gCount, 0);

    for (std::int64_t k = 1; k <= kMaxTests; ++k)
        QVERIFY(storeTestResult(k, k + 1, 2.5, 0.05, 6));
    QCOMPARE(gTTests[FirstGroupRow][kMaxTests], double(kMaxTests));
    QCOMPARE(gTTests[SecondGroupRow][kMaxTests], double(kMaxTests + 1));
    QCOMPARE(noRoomForTest(), kTooManyTests);
    QVERIFY(!storeTestResult(1, 2, 9, 0, 9));
    QCOMPARE(gTestCount, kMaxTests);
    QCOMPARE(gTTests[TRow][kMaxTests], 2.5);
    QCOMPARE(gTTests[TRow][0], 0.0);
}

QTEST_APPLESS_MAIN(TestStore)
#include "tst_store.moc"
