// SPDX-License-Identifier: GPL-3.0-or-later
// Group statistics against certified references, and the session's data (Module1): its launch
// state and its writers at the edges of its room.
#include "stats/GroupStatistics.h"
#include "stats/Module1.h"
#include "tests/PureSupport.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The values of a NIST StRD file: the numbers after the line of dashes.
std::vector<double> nistValues(const QString& name)
{
    // A missing file gives an empty vector, which then fails the size check in nist.
    QFile file(testData("reference/nist/" + name + ".dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    std::vector<double> values;
    bool inData = false;
    while (!file.atEnd()) {
        // Every line up to and including the first line that starts with dashes is header and is
        // skipped.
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

class TestModule1 : public QObject {
    Q_OBJECT
private slots:
    void nist_data();
    void nist();
    void groups_data();
    void groups();
    void launchState();
    void writersKeepToTheRoom();
    void storeGroupsWhole_data();
    void storeGroupsWhole();
    void deletingGroups();
};

void TestModule1::nist_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QFile csv(testData("reference/nist/first100.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line is the CSV header.
    csv.readLine();
    while (!csv.atEnd()) {
        const QList<QByteArray> f = csv.readLine().trimmed().split(',');
        // Only lines with exactly four fields become rows: dataset name, n, certified mean and
        // certified SD.
        if (f.size() == 4)
            QTest::newRow(f[0].constData())
                << QString(f[0]) << f[1].toInt() << f[2].toDouble() << f[3].toDouble();
    }
}

void TestModule1::nist()
{
    QFETCH(QString, dataset);
    QFETCH(int, n);
    QFETCH(double, mean);
    QFETCH(double, sd);
    std::vector<double> values = nistValues(dataset);
    // The file must hold at least n values; only the first n are used.
    QVERIFY(values.size() >= size_t(n));
    const GroupStatistics s = groupStatistics(values.data(), n);
    // Mean and SD must match the certified values to a relative 1e-13. The failure message prints
    // 17 significant digits, enough to tell any two doubles apart.
    QVERIFY2(std::fabs(s.sd - sd) <= 1e-13 * sd, qPrintable(QString::number(s.sd, 'g', 17)));
    QVERIFY2(std::fabs(s.mean - mean) <= 1e-13 * std::fabs(mean),
             qPrintable(QString::number(s.mean, 'g', 17)));
    // The SEM is checked as sqrt(sd²/n), within QCOMPARE's fuzzy comparison for doubles.
    QCOMPARE(s.sem, std::sqrt(s.sd * s.sd / n));
    QCOMPARE(s.n, double(n));
}

void TestModule1::groups_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QTest::addColumn<double>("sem");
    QTest::addColumn<double>("tolerance");
    const double nan = std::nan("");
    // Traced: the mean is 7, the squared deviations 4 + 0 + 4 sum to 8, 8/(3-1) = 4, so SD 2 and
    // SEM 2/√3.
    QTest::newRow("5 7 9") << QVector<double>{5, 7, 9} << 7.0 << 2.0 << 2 / std::sqrt(3.0) << 1e-15;
    // Traced: the mean is 3, the squared deviations sum to 2, 2/(2-1) gives SD √2, and SEM √2/√2 =
    // 1.
    QTest::newRow("2 4") << QVector<double>{2, 4} << 3.0 << std::sqrt(2.0) << 1.0 << 1e-15;
    // With a single value the n-1 divisor is zero, and SD and SEM are expected to be NaN.
    QTest::newRow("one value") << QVector<double>{4} << 4.0 << nan << nan << 1e-15;
    QTest::newRow("identical tenths")
        << QVector<double>{0.1, 0.1, 0.1} << 0.1 << 0.0 << 0.0 << 1e-15;
    // The expected SD of 0 makes the tolerance zero, so a hundred identical values must give
    // exactly 0, not rounding noise.
    QTest::newRow("identical large")
        << QVector<double>(100, 1e15 + 0.5) << 1e15 + 0.5 << 0.0 << 0.0 << 1e-15;
    // The true SD and SEM at any size: a clamp to 0 would change the t-test.
    QTest::newRow("tiny spread kept")
        << QVector<double>{1e-90, 3e-90} << 2e-90 << std::sqrt(2.0) * 1e-90 << 1e-90 << 1e-15;
    // Traced: the squared deviations are 1e200 each, still inside double range, giving SD √2·1e100
    // and SEM 1e100.
    QTest::newRow("huge spread kept")
        << QVector<double>{1e100, 3e100} << 2e100 << std::sqrt(2.0) * 1e100 << 1e100 << 1e-15;
    // The doubles nearest 1e8 + 0.1, 0.2, 0.3 lie within 1.5e-8 of those values.
    QTest::newRow("large values, small spread") << QVector<double>{1e8 + 0.1, 1e8 + 0.2, 1e8 + 0.3}
                                                << 1e8 + 0.2 << 0.1 << 0.1 / std::sqrt(3.0) << 3e-7;
}

void TestModule1::groups()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, mean);
    QFETCH(double, sd);
    QFETCH(double, sem);
    QFETCH(double, tolerance);
    const GroupStatistics s = groupStatistics(values.constData(), values.size());
    // NaN matches only NaN. Otherwise the tolerance is relative to the expected value, so an
    // expected 0 demands an exact 0.
    auto same = [tolerance](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= tolerance * std::fabs(b);
    };
    QVERIFY2(same(s.mean, mean), qPrintable(QString::number(s.mean, 'g', 17)));
    QVERIFY2(same(s.sd, sd), qPrintable(QString::number(s.sd, 'g', 17)));
    QVERIFY2(same(s.sem, sem), qPrintable(QString::number(s.sem, 'g', 17)));
    QCOMPARE(s.n, double(values.size()));
}

void TestModule1::launchState()
{
    // A fresh Module1 is the launch state: the group being typed is number 1, nothing is counted,
    // and the mode is 0, data entry.
    const auto m = std::make_unique<Module1>();
    QCOMPARE(m->gGroupNumber, 1);
    QCOMPARE(m->gCount, 0);
    QCOMPARE(m->gTestCount, 0);
    QCOMPARE(m->gDataFlag, 0);
    // The two-dimensional tables are checked as flat runs of doubles, their byte size divided by
    // sizeof(double).
    auto allZero = [](const double* first, std::size_t count) {
        return std::all_of(first, first + count, [](double x) { return x == 0; });
    };
    QVERIFY(allZero(m->gData, std::size(m->gData)));
    QVERIFY(allZero(&m->gStoredData[0][0], sizeof m->gStoredData / sizeof(double)));
    QVERIFY(allZero(&m->gTheData[0][0], sizeof m->gTheData / sizeof(double)));
    QVERIFY(allZero(&m->gTTests[0][0], sizeof m->gTTests / sizeof(double)));
    QCOMPARE(m->groupName(1), "Group 1");
}

// Each writer refuses what does not fit and then leaves every element as it was.
void TestModule1::writersKeepToTheRoom()
{
    const auto data = std::make_unique<Module1>();
    Module1& m = *data;
    // The values run from 1 to kMaxValues, so every position is easy to trace.
    std::vector<double> values(Module1::kMaxValues);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i + 1);
    // With 99 values typed there is room for only one more, so a batch of two is refused and the
    // count stays 99.
    QVERIFY(m.addValues(values.data(), 99));
    QCOMPARE(m.noRoomForValues(2), Module1::kTooManyValues);
    QVERIFY(!m.addValues(values.data(), 2)); // all or nothing
    QCOMPARE(m.gCount, 99);
    QVERIFY(m.addValue(100));
    QVERIFY(!m.addValue(101));
    QCOMPARE(m.gCount, 100);
    // Column 1 holds the statistics of group 1. The mean of 1..100 is 50.5 and n is 100.
    QCOMPARE(m.gTheData[Module1::MeanRow][1], 50.5);
    QCOMPARE(m.gTheData[Module1::NRow][1], 100.0);

    // The first value out: the rest close up and the statistics follow.
    QVERIFY(!m.removeValue(0) && !m.removeValue(101));
    QVERIFY(m.removeValue(1));
    QCOMPARE(m.gCount, 99);
    // The values close up: position 1 now holds 2, the last of the 99 sits at 99, and position 100
    // is cleared. The mean of 2..100 is 51.
    QCOMPARE(m.gData[1], 2.0);
    QCOMPARE(m.gData[99], 100.0);
    QCOMPARE(m.gData[100], 0.0);
    QCOMPARE(m.gTheData[Module1::MeanRow][1], 51.0);
    QVERIFY(m.storeGroup());
    // Stored row 1 keeps the count in element 0 and the values from element 1 on; storing also
    // clears the typed values and moves to group 2.
    QCOMPARE(m.gStoredData[1][0], 99.0);
    QCOMPARE(m.gStoredData[1][99], 100.0);
    QCOMPARE(m.gData[99], 0.0);
    QCOMPARE(m.gGroupNumber, 2);

    // A group whose only value is taken out is a group never typed.
    QVERIFY(m.addValue(7) && m.removeValue(1));
    QCOMPARE(m.gTheData[Module1::MeanRow][2], 0.0);
    QCOMPARE(m.gTheData[Module1::NRow][2], 0.0);

    // Once the group number is past kMaxGroups, both room checks report too many groups, and
    // neither a value nor a store is accepted.
    m.gGroupNumber = Module1::kMaxGroups + 1;
    QCOMPARE(m.noRoomForGroup(), Module1::kTooManyGroups);
    QCOMPARE(m.noRoomForValues(), Module1::kTooManyGroups);
    QVERIFY(!m.addValue(1) && !m.storeGroup());
    QCOMPARE(m.gGroupNumber, Module1::kMaxGroups + 1);
    QCOMPARE(m.gCount, 0);

    // Result k is stored in column k, so the last result fills column kMaxTests with groups
    // kMaxTests and kMaxTests+1.
    for (std::int64_t k = 1; k <= Module1::kMaxTests; ++k)
        QVERIFY(m.storeTestResult(k, k + 1, 2.5, 0.05, 6));
    QCOMPARE(m.gTTests[Module1::FirstGroupRow][Module1::kMaxTests], double(Module1::kMaxTests));
    QCOMPARE(m.gTTests[Module1::SecondGroupRow][Module1::kMaxTests],
             double(Module1::kMaxTests + 1));
    QCOMPARE(m.noRoomForTest(), Module1::kTooManyTests);
    QVERIFY(!m.storeTestResult(1, 2, 9, 0, 9));
    QCOMPARE(m.gTestCount, Module1::kMaxTests);
    QCOMPARE(m.gTTests[Module1::TRow][Module1::kMaxTests], 2.5);
    // Column 0 of the results table is never written.
    QCOMPARE(m.gTTests[Module1::TRow][0], 0.0);
}

void TestModule1::storeGroupsWhole_data()
{
    QTest::addColumn<int>("before"); // groups stored before
    QTest::addColumn<int>("typed");  // values being typed
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("refusal"); // empty: stored
    QTest::newRow("two groups") << 0 << 0 << QList<int>{3, 1} << "";
    // Two groups stored, two values being typed, and a batch of 4, 0 and 100 values: the empty
    // group and the group at the value limit are both accepted.
    QTest::newRow("beside values being typed, one group empty")
        << 2 << 2 << QList<int>{4, 0, 100} << "";
    QTest::newRow("none") << 5 << 1 << QList<int>{} << "";
    // 98 stored plus 2 reaches group 100; with one value being typed the same batch is refused,
    // because those values need a column of their own.
    QTest::newRow("up to the last group") << 98 << 0 << QList<int>{2, 2} << "";
    QTest::newRow("the last column kept for the values being typed")
        << 98 << 1 << QList<int>{2, 2} << Module1::kTooManyGroups;
    QTest::newRow("one group too many") << 99 << 0 << QList<int>{1, 1} << Module1::kTooManyGroups;
    QTest::newRow("store full") << 100 << 0 << QList<int>{1} << Module1::kTooManyGroups;
    QTest::newRow("a group over 100 values")
        << 0 << 0 << QList<int>{3, 101} << Module1::kTooManyValues;
}

// Groups stored whole are those typed and stored one after another, bit for bit, and the values
// being typed move on after them with their statistics; or nothing changes at all.
void TestModule1::storeGroupsWhole()
{
    QFETCH(int, before);
    QFETCH(int, typed);
    QFETCH(QList<int>, sizes);
    QFETCH(QString, refusal);
    // m takes the batch through storeGroups; typedWay gets the same groups typed and stored one by
    // one, and both start with the same `before` one-value groups.
    auto m = std::make_unique<Module1>();
    auto typedWay = std::make_unique<Module1>();
    for (int g = 0; g < before; ++g) {
        storeGroup(*m, {double(g)});
        storeGroup(*typedWay, {double(g)});
    }
    std::vector<std::vector<double>> values;
    std::vector<std::string> names;
    std::vector<Module1::NamedGroup> groups;
    for (int k = 0; k < int(sizes.size()); ++k) {
        std::vector<double> v;
        // Group k's values are (k+1)·1.5 + i/3; for the first group that is 1.5, 1.8333… and
        // 2.1666….
        for (int i = 0; i < sizes[k]; ++i)
            v.push_back((k + 1) * 1.5 + i / 3.0);
        values.push_back(v);
        // The first name carries outer spaces and an inner tab, and the others are empty, which
        // covers both trimming and the default names.
        names.push_back(k == 0 ? "  first \t group " : "");
    }
    for (std::size_t k = 0; k < values.size(); ++k)
        groups.push_back({names[k], values[k].data(), std::int64_t(values[k].size())});
    const std::vector<double> typedValues{9, 8, 7.25};
    if (typed > 0) QVERIFY(m->addValues(typedValues.data(), typed));
    // The copy is the snapshot that a refused batch must leave byte for byte.
    const auto copy = std::make_unique<Module1>(*m);

    // noRoomForGroups returns null when the batch fits, otherwise the refusal text, and
    // storeGroups must agree with it.
    const char* found = m->noRoomForGroups(groups.data(), std::int64_t(groups.size()));
    QCOMPARE(QString(found ? found : ""), refusal);
    QCOMPARE(m->storeGroups(groups.data(), std::int64_t(groups.size())), refusal.isEmpty());
    if (!refusal.isEmpty()) { // unchanged
        QCOMPARE(m->gGroupNumber, copy->gGroupNumber);
        QCOMPARE(m->gCount, copy->gCount);
        QCOMPARE(std::memcmp(m->gData, copy->gData, sizeof m->gData), 0);
        QCOMPARE(std::memcmp(m->gStoredData, copy->gStoredData, sizeof m->gStoredData), 0);
        QCOMPARE(std::memcmp(m->gTheData, copy->gTheData, sizeof m->gTheData), 0);
        return;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        QVERIFY(typedWay->addValues(values[k].data(), std::int64_t(values[k].size())));
        QVERIFY(typedWay->storeGroup(names[k]));
    }
    // The typed values are typed again only after the groups, since storeGroups must move them
    // past the new groups with their statistics.
    if (typed > 0) QVERIFY(typedWay->addValues(typedValues.data(), typed));
    // Traced for "two groups": 0 before, plus 1, plus 2 groups gives group number 3.
    QCOMPARE(m->gGroupNumber, before + 1 + sizes.size());
    QCOMPARE(m->gGroupNumber, typedWay->gGroupNumber);
    QCOMPARE(m->gCount, typed);
    QCOMPARE(std::memcmp(m->gData, typedWay->gData, sizeof m->gData), 0);
    QCOMPARE(std::memcmp(m->gStoredData, typedWay->gStoredData, sizeof m->gStoredData), 0);
    QCOMPARE(std::memcmp(m->gTheData, typedWay->gTheData, sizeof m->gTheData), 0);
    for (std::int64_t g = 1; g < m->gGroupNumber; ++g)
        QCOMPARE(m->groupName(g), typedWay->groupName(g));
    // The stored name is trimmed and its inner whitespace collapsed, so "  first \t group "
    // becomes "first group".
    if (!sizes.isEmpty()) QCOMPARE(m->groupName(before + 1), std::string("first group"));
}

// A deleted group takes its results with it; its number is never given again.
void TestModule1::deletingGroups()
{
    const auto data = std::make_unique<Module1>();
    Module1& m = *data;
    // Three groups named "g": {1, 2}, {2, 3} and {3, 4}.
    for (const double v : {1.0, 2.0, 3.0}) {
        QVERIFY(m.addValue(v) && m.addValue(v + 1));
        QVERIFY(m.storeGroup("g"));
    }
    // Result 1 compares groups 1 and 2, result 2 groups 1 and 3, and result 3 groups 3 and 2.
    QVERIFY(m.storeTestResult(1, 2, 1, 0, 2) && m.storeTestResult(1, 3, 2, 0.05, 2) &&
            m.storeTestResult(3, 2, 3, 0, 2));
    const std::int64_t two = 2;
    // Deleting group 2 reports 2 and takes results 1 and 3 with it, since both name group 2.
    QCOMPARE(m.deleteGroups(&two, 1), 2);
    QVERIFY(!m.isStoredGroup(2) && m.isStoredGroup(1) && m.isStoredGroup(3));
    QCOMPARE(m.storedGroupCount(), 2);
    // The result left keeps its number 2; the numbers of the others are not given again.
    QCOMPARE(m.gTestCount, 3);
    QCOMPARE(m.storedTestCount(), 1);
    QVERIFY(!m.isStoredTest(1) && m.isStoredTest(2) && !m.isStoredTest(3));
    QCOMPARE(m.gTTests[Module1::SecondGroupRow][2], 3.0);
    QCOMPARE(m.gTTests[Module1::TRow][2], 2.0);
    QCOMPARE(m.gTTests[Module1::TRow][1], 0.0);
    // The deleted group's stored values and statistics are cleared.
    QCOMPARE(m.gStoredData[2][1], 0.0);
    QCOMPARE(m.gTheData[Module1::NRow][2], 0.0);
    QCOMPARE(m.deleteGroups(&two, 1), 0); // already gone: nothing changes
    // The next group is stored as 4 and the group number moves to 5, so number 2 is not given out
    // again.
    QVERIFY(m.addValue(9) && m.storeGroup());
    QCOMPARE(m.gGroupNumber, 5);
    QVERIFY(m.isStoredGroup(4));
    // The deleted group loses its name "g" and reads as the default "Group 2".
    QCOMPARE(m.groupName(2), std::string("Group 2"));

    // Results deleted by themselves: the rest keep their numbers, the room is not given back.
    QVERIFY(m.storeTestResult(1, 3, 4, 0, 2) && m.storeTestResult(3, 4, 5, 0, 2));
    // The list holds 4 and 2, a duplicate 4, and a 9 that was never stored; only the two that
    // exist are deleted, so the call returns 2.
    const std::int64_t results[] = {4, 2, 4, 9};
    QCOMPARE(m.deleteTests(results, 4), 2);
    // gTestCount stays 5, so the deleted columns are not reused.
    QCOMPARE(m.gTestCount, 5);
    QCOMPARE(m.storedTestCount(), 1);
    QVERIFY(m.isStoredTest(5));
    QCOMPARE(m.gTTests[Module1::TRow][5], 5.0);
    QCOMPARE(m.deleteTests(results, 1), 0);
}

// No QApplication is built, since these tests use no widgets.
QTEST_APPLESS_MAIN(TestModule1)
#include "tst_module1.moc"
