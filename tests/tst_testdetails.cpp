// The test details' statistics: exact P values, intervals and effect size against independent
// reference values (SciPy, 50-digit mpmath values on published data, mpmath at the extremes), and
// the texts for undefined tests.
#include "stats/GroupStatistics.h"
#include "stats/NoncentralT.h"
#include "stats/TestDetails.h"
#include "tests/PureSupport.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A group as the program would hold it: its values, or typed summary statistics.
struct Group {
    double mean, sd;
    std::int64_t n;
};
Group group(const QString& input)
{
    const QStringList parts = input.split(' ', Qt::SkipEmptyParts);
    if (parts.value(0) == "summary")
        return {parts[1].toDouble(), parts[2].toDouble(), parts[3].toLongLong()};
    std::vector<double> values;
    for (const QString& p : parts)
        values.push_back(p.toDouble());
    const GroupStatistics s = groupStatistics(values.data(), std::int64_t(values.size()));
    return {s.mean, s.sd, std::int64_t(values.size())};
}

} // namespace

class TestTestDetails : public QObject {
    Q_OBJECT
private slots:
    void reference_data();
    void reference();
    void published_data();
    void published();
    void noncentral_data();
    void noncentral();
    void overflow_data();
    void overflow();
    void texts_data();
    void texts();
};

void TestTestDetails::reference_data()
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

void TestTestDetails::reference()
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

// Published data sets and stress cases built from them (offsets, scalings from 1e-300 to 1e150,
// constant groups, n up to 1e7, |t| up to 2e9) against 50-digit references.
void TestTestDetails::published_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> rows = csvRows("published-cases.csv", "label,kind,input1");
    QCOMPARE(rows.size(), 62);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestTestDetails::published()
{
    QFETCH(QStringList, f);
    QCOMPARE(f.size(), 26);
    const Group a = group(f[2]), b = group(f[3]);
    const TestDetails d = testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n);
    auto v = [&f](int i) { return referenceValue(f[i]); };
    // The means are held as doubles, so their difference carries the rounding of the means,
    // eps max|mean| / |difference| relative, which the P values multiply by about 1 + t^2 (the
    // NIST sets around 1e12 and the groups offset by 1e9 lose digits there, as they must).
    const double rounding = 4 * std::numeric_limits<double>::epsilon() *
                            std::max(std::fabs(a.mean), std::fabs(b.mean)) / std::fabs(v(16));
    const double forT = 1e-11 + rounding;
    const double forP = 1e-9 + rounding * (1 + v(10) * v(10));
    const bool constant = a.sd == 0 && b.sd == 0;
    if (!constant) {
        QVERIFY(near("F", d.decision.F, v(4), 1e-12));
        QCOMPARE(d.decision.numeratorDf, v(5));
        QCOMPARE(d.decision.denominatorDf, v(6));
        QVERIFY(near("limit", d.decision.limit, v(7), 1e-9));
        QVERIFY(near("F test P", d.fP, v(8), 1e-9));
        QCOMPARE(d.decision.pooled, f[9] == "True");
        QVERIFY(near("Student P", d.student.p, v(12), forP));
        QVERIFY(near("Welch t", d.welch.t, v(13), forT));
        QVERIFY(near("Welch d.f.", d.welch.df, v(14), 1e-11));
        QVERIFY(near("Welch P", d.welch.p, v(15), forP));
        QVERIFY(near("SE", d.differenceSE, v(17), 1e-11));
        QVERIFY(near("CI low", d.differenceCI.low, v(18), 1e-9 + rounding));
        QVERIFY(near("CI high", d.differenceCI.high, v(19), 1e-9 + rounding));
        QVERIFY(near("P used", d.decision.p, v(24), forP));
    }
    QVERIFY(near("Student t", d.student.t, v(10), forT));
    QCOMPARE(d.student.df, v(11));
    QVERIFY(near("difference", d.difference, v(16), 1e-12 + rounding));
    QVERIFY(near("J", d.hedgesJ, v(20), 1e-14));
    QVERIFY(near("g", d.hedgesG, v(21), forT));
    QVERIFY(near("g low", d.hedgesCI.low, v(22), 1e-9 + rounding));
    QVERIFY(near("g high", d.hedgesCI.high, v(23), 1e-9 + rounding));
    // The level from the exact P at the unrounded d.f.; no claim where the tests are undefined.
    QCOMPARE(d.decision.level, constant ? 0.0 : v(25));
}

// The interval of the noncentrality and Hedges' correction far beyond the published cases.
void TestTestDetails::noncentral_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("df");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("j");
    const QList<QStringList> rows = csvRows("noncentral-cases.csv", "label,t,df");
    QVERIFY(rows.size() >= 13);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0]))
            << referenceValue(f[1]) << referenceValue(f[2]) << referenceValue(f[3])
            << referenceValue(f[4]) << referenceValue(f[5]);
}

void TestTestDetails::noncentral()
{
    QFETCH(double, t);
    QFETCH(double, df);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, j);
    const NoncentralityBounds b = noncentralityInterval(t, 1, df);
    QVERIFY(near("low", b.low, low, 1e-9));
    QVERIFY(near("high", b.high, high, 1e-9));
    const NoncentralityBounds negative = noncentralityInterval(-t, 1, df);
    QVERIFY(near("-t low", negative.low, -high, 1e-9));
    QVERIFY(near("-t high", negative.high, -low, 1e-9));
    // On another unit the bounds scale with it.
    const NoncentralityBounds scaled = noncentralityInterval(t * 1e-100, 1e-100, df);
    QVERIFY(near("scaled low", scaled.low, low * 1e-100, 1e-9));
    QVERIFY(near("J", hedgesCorrection(df), j, 1e-14));
}

// Groups whose sums or squares overflow, and SDs whose fourth powers do, against exact values.
void TestTestDetails::overflow_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> groups = csvRows("overflow-cases.csv", "label,values");
    const QList<QStringList> tests = csvRows("overflow-cases.csv", "label,mean1");
    QVERIFY(groups.size() >= 6 && tests.size() >= 4);
    for (const QStringList& f : groups + tests)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestTestDetails::overflow()
{
    QFETCH(QStringList, f);
    if (f.size() == 4) {
        std::vector<double> values;
        for (const QString& x : f[1].split(' '))
            values.push_back(x.toDouble());
        const GroupStatistics s = groupStatistics(values.data(), std::int64_t(values.size()));
        // Subnormal results are good to their last place.
        const double ulp = std::numeric_limits<double>::denorm_min();
        QVERIFY(near("mean", s.mean, referenceValue(f[2]), 1e-15) ||
                std::fabs(s.mean - referenceValue(f[2])) <= ulp);
        QVERIFY(near("SD", s.sd, referenceValue(f[3]), 1e-15) ||
                std::fabs(s.sd - referenceValue(f[3])) <= ulp);
        return;
    }
    const TwoSampleStatistics s =
        twoSampleStatistics(referenceValue(f[1]), referenceValue(f[2]), referenceValue(f[3]),
                            referenceValue(f[4]), f[5].toLongLong(), f[6].toLongLong());
    QVERIFY(near("Student t", s.pooled.t, referenceValue(f[7]), 1e-14));
    QVERIFY(near("Welch t", s.welch.t, referenceValue(f[8]), 1e-14));
    QVERIFY(near("Welch d.f.", s.welch.df, referenceValue(f[9]), 1e-14));
    const TTestOutcome r = tTest(referenceValue(f[1]), referenceValue(f[2]), referenceValue(f[3]),
                                 referenceValue(f[4]), f[5].toLongLong(), f[6].toLongLong());
    QCOMPARE(r.df, r.pooled ? s.pooled.df : roundTo2Decimals(s.welch.df));
}

// Lines of the details text for mean 1, mean 2, SD 1, SD 2, n1, n2.
void TestTestDetails::texts_data()
{
    QTest::addColumn<QList<double>>("in");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("means that differ in the tenth digit")
        << QList<double>{1000000001, 1000000011, 3, 4, 10, 10}
        << QStringList{"Group 1: mean 1000000001, SD 3, SEM 0.94868, n 10",
                       "Group 2: mean 1000000011, SD 4, SEM 1.2649, n 10"};
    QTest::newRow("interval narrow against its place")
        << QList<double>{0, 1, 1e-5, 1e-5, 10, 10}
        << QStringList{"Difference of means = -1, SE 4.472e-06, 95% CI -1.000009 to -0.9999906"};
    // t = 2.1009 on 18 d.f. (the 5 % point is 2.100922): P = 0.0500022 (mpmath) is not
    // significant and must not read as 0.05.
    QTest::newRow("P just above 0.05")
        << QList<double>{2.1009 * std::sqrt(0.2), 0, 1, 1, 10, 10}
        << QStringList{"Student's t = 2.101, d.f. 18, two-sided P = 0.050002 (used)"};
    QTest::newRow("both SDs 0")
        << QList<double>{1, 2, 0, 0, 5, 5}
        << QStringList{"Both SDs are 0: the variance ratio and the t-tests are undefined, so no "
                       "significance is claimed.",
                       "Difference of means = -1"};
    QTest::newRow("a group without a variance")
        << QList<double>{1, 2, 1, 1, -3, 2}
        << QStringList{"Group 1 has fewer than 2 values: the variance ratio and the t-tests are "
                       "undefined, so no significance is claimed."};
    // Exact P of F = 1.116 on 99 and 1 d.f.: twice the lower tail, 0.6922917 (mpmath).
    QTest::newRow("F test P from the smaller tail")
        << QList<double>{1, 2, std::sqrt(1.116), 1, 100, 2}
        << QStringList{"Variance ratio F = 1.116 with 99 and 1 d.f. (limit 1013, two-sided P = "
                       "0.6923): within the limit, so Student's pooled t-test was used."};
    QTest::newRow("Welch d.f. to 2 decimals")
        << QList<double>{0.75, 2.33, 1.78901, 2.00225, 1e6, 1e6}
        << QStringList{"Welch's t = 588.4, d.f. 1975161.56, two-sided P < 0.0001 (used)"};
}

void TestTestDetails::texts()
{
    QFETCH(QList<double>, in);
    QFETCH(QStringList, lines);
    const TestDetails d =
        testDetails(in[0], in[1], in[2], in[3], std::int64_t(in[4]), std::int64_t(in[5]));
    const QStringList text = QString::fromStdString(detailsText(d, 0, 0)).split('\n');
    for (const QString& line : lines)
        QVERIFY2(text.contains(line), qPrintable(text.join('\n')));
    // Where the details call the tests undefined, the t-test result claims nothing either.
    if (lines.join(' ').contains("undefined")) {
        QCOMPARE(d.decision.level, 0.0);
        QVERIFY(QString::fromStdString(d.decision.text).contains("Not significant"));
    }
}

QTEST_APPLESS_MAIN(TestTestDetails)
#include "tst_testdetails.moc"
