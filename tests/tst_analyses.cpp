// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics the details take from the groups' values (Shapiro-Wilk, Brown-Forsythe,
// Mann-Whitney with the Hodges-Lehmann shift), the JZS Bayes factor and the sample-size planning,
// against R (shapiro.test, car::leveneTest, wilcox.test, BayesFactor, power.t.test) on published
// data and stress cases, and 50-digit mpmath where R is not exact enough.
#include "stats/Assumptions.h"
#include "stats/BayesFactor.h"
#include "stats/GroupStatistics.h"
#include "stats/RankTest.h"
#include "stats/SampleSize.h"
#include "stats/TTest.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<double> numbers(const QString& text)
{
    std::vector<double> values;
    for (const QString& x : text.split(' ', Qt::SkipEmptyParts))
        values.push_back(x.toDouble());
    return values;
}

std::vector<double> scaled(std::vector<double> values, double factor)
{
    for (double& v : values)
        v *= factor;
    return values;
}

// Student's pooled t of two groups of values.
double pooledT(const std::vector<double>& x, const std::vector<double>& y)
{
    const GroupStatistics a = groupStatistics(x.data(), std::int64_t(x.size()));
    const GroupStatistics b = groupStatistics(y.data(), std::int64_t(y.size()));
    return twoSampleStatistics(a.mean, b.mean, a.sd, b.sd, std::int64_t(x.size()),
                               std::int64_t(y.size()))
        .pooled.t;
}

} // namespace

Q_DECLARE_METATYPE(ShapiroWilk::Status)
Q_DECLARE_METATYPE(SampleSizePlan::Kind)
Q_DECLARE_METATYPE(std::vector<double>)

class TestAnalyses : public QObject {
    Q_OBJECT
private slots:
    void values_data();
    void values();
    void scales_data();
    void scales();
    void normalityStatus_data();
    void normalityStatus();
    void undefined();
    void rankBiserial_data();
    void rankBiserial();
    void brownForsytheExact_data();
    void brownForsytheExact();
    void bayesFactor_data();
    void bayesFactor();
    void sampleSize_data();
    void sampleSize();
    void power_data();
    void power();
};

// Every analysis of the values of two groups at once, on R's data sets and stress cases: ties,
// n from 1 to 5000, exact and approximate rank tests on both sides of 50 values, 95% out of
// reach, a constant group, the interval at the ends of the differences.
void TestAnalyses::values_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> rows = csvRows("values-cases.csv", "label,group1,group2");
    QCOMPARE(rows.size(), 22);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestAnalyses::values()
{
    QFETCH(QStringList, f);
    QCOMPARE(f.size(), 17);
    auto v = [&f](int i) { return referenceValue(f[i]); };
    const std::vector<double> x = numbers(f[1]), y = numbers(f[2]);

    // shapiro.test refuses what has no W (too few values, all equal).
    for (const auto& [values, w, p] : {std::tuple(x, v(3), v(4)), std::tuple(y, v(5), v(6))}) {
        const ShapiroWilk s = shapiroWilk(values);
        QCOMPARE(s.status == ShapiroWilk::Status::Done, !std::isnan(w));
        QVERIFY(near("W", s.w, w, 1e-12));
        QVERIFY(near("Shapiro-Wilk P", s.p, p, 1e-9));
    }

    const BrownForsythe b = brownForsythe(x, y);
    // Two values in each group deviate equally from their median: with no spread within the
    // groups there is no F, where R divides rounding noise (9e30).
    const bool noSpreadWithin = v(7) > 1e15;
    QVERIFY(near("Brown-Forsythe F", b.f, noSpreadWithin ? kNaN : v(7), 1e-9));
    QVERIFY(near("Brown-Forsythe P", b.p, noSpreadWithin ? kNaN : v(8), 1e-9));
    if (!std::isnan(b.f)) QCOMPARE(b.df2, double(x.size() + y.size() - 2));

    const RankSumTest r = rankSumTest(x, y);
    QCOMPARE(r.u, v(9));
    QVERIFY(near("Mann-Whitney P", r.p, v(10), 1e-12));
    QCOMPARE(r.exact ? QString("exact") : QString("normal"), f[11]);
    QVERIFY(near("shift", r.shift, v(12), 1e-14));
    // R finds the bounds as roots to 1e-12; they are differences of the values.
    if (!std::isnan(v(13))) {
        const double scale = std::max(std::fabs(x.front() - y.back()), std::fabs(v(12))) + 1;
        QVERIFY2(std::fabs(r.shiftCI.low - v(13)) < 1e-9 * scale,
                 qPrintable(QString::number(r.shiftCI.low, 'g', 17)));
        QVERIFY2(std::fabs(r.shiftCI.high - v(14)) < 1e-9 * scale,
                 qPrintable(QString::number(r.shiftCI.high, 'g', 17)));
        QVERIFY(near("confidence", r.confidence, v(15), 1e-12));
    }

    // BayesFactor's own integration is good to about 1e-7 here.
    if (!std::isnan(v(16)))
        QVERIFY(near("BF10",
                     std::exp(jzsLogBayesFactor(pooledT(x, y), std::int64_t(x.size()),
                                                std::int64_t(y.size()))),
                     v(16), 1e-6));
}

// The sleep data scaled towards the ends of the doubles, where ranges, deviations and their
// squares overflow or underflow unless the values are put on a scale of their own first.
void TestAnalyses::scales_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("1e-300") << 1e-300;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("3e307: ranges and deviations overflow") << 3e307;
}

void TestAnalyses::scales()
{
    QFETCH(double, factor);
    const QList<QStringList> rows = csvRows("values-cases.csv", "label,group1,group2");
    QVERIFY(!rows.isEmpty() && rows[0][0].startsWith("sleep"));
    const QStringList& f = rows[0];
    auto v = [&f](int i) { return referenceValue(f[i]); };
    const std::vector<double> x = scaled(numbers(f[1]), factor);
    const std::vector<double> y = scaled(numbers(f[2]), factor);

    QVERIFY(near("W", shapiroWilk(x).w, v(3), 1e-12));
    QVERIFY(near("Shapiro-Wilk P", shapiroWilk(x).p, v(4), 1e-9));
    QVERIFY(near("Brown-Forsythe F", brownForsythe(x, y).f, v(7), 1e-9));
    const RankSumTest r = rankSumTest(x, y);
    QCOMPARE(r.u, v(9));
    QVERIFY(near("Mann-Whitney P", r.p, v(10), 1e-12));
    QVERIFY(near("shift", r.shift, v(12) * factor, 1e-12));
    QVERIFY(near("shift low", r.shiftCI.low, v(13) * factor, 1e-9));
    QVERIFY(near("shift high", r.shiftCI.high, v(14) * factor, 1e-9));
}

void TestAnalyses::normalityStatus_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<ShapiroWilk::Status>("status");
    using S = ShapiroWilk::Status;
    QTest::newRow("2 values") << std::vector<double>{1, 2} << S::WrongCount;
    std::vector<double> many(5001);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = std::sin(double(i));
    QTest::newRow("5001 values") << many << S::WrongCount;
    many.pop_back();
    QTest::newRow("5000 values") << many << S::Done;
    QTest::newRow("all equal") << std::vector<double>{1e308, 1e308, 1e308, 1e308} << S::AllEqual;
    // The smallest spread there is still has a W: 3 values at 0, 0 and 1 ulp give W = 3/4.
    QTest::newRow("1 ulp apart") << std::vector<double>{1, 1, std::nextafter(1.0, 2.0)} << S::Done;
    QTest::newRow("infinite") << std::vector<double>{1, 2, kInf} << S::NotFinite;
    QTest::newRow("NaN") << std::vector<double>{kNaN, 2, 3} << S::NotFinite;
}

void TestAnalyses::normalityStatus()
{
    QFETCH(std::vector<double>, values);
    QFETCH(ShapiroWilk::Status, status);
    const ShapiroWilk s = shapiroWilk(values);
    QCOMPARE(s.status, status);
    QCOMPARE(std::isnan(s.w) || std::isnan(s.p), status != ShapiroWilk::Status::Done);
    if (status == ShapiroWilk::Status::Done) QVERIFY(s.p >= 0 && s.p <= 1 && s.w <= 1);
    if (values.size() == 3 && status == ShapiroWilk::Status::Done) QCOMPARE(s.w, 0.75);
}

// Empty groups and values that are not numbers give NaN, never a made-up number.
// The rank-biserial r and its interval, against R from the definition: 1 - 2 W / (n1 n2) with W
// of wilcox.test(group 2, group 1), tanh(atanh(r) -+ qnorm(0.975) SE), SE = 2 sd(U) / (n1 n2),
// sd(U) with the ties' correction; without ties, with ties, exact and approximate P.
void TestAnalyses::rankBiserial_data()
{
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group2");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // R 4.2 (rank-biserial by its definition, see above).
    QTest::newRow("worked example, ties")
        << "1 5 5 5"
        << "4 8 8 8" << -0.625 << -0.91219311403406955 << 0.073960709295945615;
    QTest::newRow("sleep, ties") << "0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0 2"
                                 << "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4" << -0.49
                                 << -0.78336932537104231 << -0.018085805828283789;
    QTest::newRow("no ties, exact P") << "0.1 0.2 0.4 0.9 6.5"
                                      << "1.2 1.3 1.9 2.2 3.8 12" << -0.66666666666666674
                                      << -0.90876675082771874 << -0.08880672566758932;
    QTest::newRow("ToothGrowth OJ and VC, 30 each")
        << "15.2 21.5 17.6 9.7 14.5 10 8.2 9.4 16.5 9.7 19.7 23.3 23.6 26.4 20 25.2 25.8 21.2 14.5 "
           "27.3 25.5 26.4 22.4 24.5 24.8 30.9 26.4 27.3 29.4 23"
        << "4.2 11.5 7.3 5.8 6.4 10 11.2 11.2 5.2 7 16.5 16.5 15.2 17.3 22.5 17.3 13.6 14.5 18.8 "
           "15.5 23.6 18.5 33.9 25.5 26.4 32.5 26.7 21.5 23.3 29.5"
        << 0.27888888888888885 << -0.0080072662423840823 << 0.52336364760699761;
    QTest::newRow("PlantGrowth ctrl and trt2")
        << "4.17 5.58 5.18 6.11 4.5 4.61 5.17 4.53 5.33 5.14"
        << "6.31 5.12 5.54 5.5 5.37 5.29 4.92 6.15 5.8 5.26" << -0.5 << -0.7886550745766584
        << -0.030738729305766089;
}

void TestAnalyses::rankBiserial()
{
    QFETCH(QString, group1);
    QFETCH(QString, group2);
    QFETCH(double, r);
    QFETCH(double, low);
    QFETCH(double, high);
    const RankSumTest t = rankSumTest(numbers(group1), numbers(group2));
    QVERIFY(near("r", t.rankBiserial, r, 1e-13));
    QVERIFY(near("low", t.rankBiserialCI.low, low, 1e-12));
    QVERIFY(near("high", t.rankBiserialCI.high, high, 1e-12));
}

void TestAnalyses::undefined()
{
    const std::vector<double> none, some{1, 2, 3}, notANumber{1, kNaN, 3};
    for (const auto& [a, b] : {std::pair(none, some), std::pair(some, none),
                               std::pair(some, notANumber), std::pair(notANumber, some)}) {
        const BrownForsythe f = brownForsythe(a, b);
        QVERIFY(std::isnan(f.f) && std::isnan(f.p));
        const RankSumTest r = rankSumTest(a, b);
        QVERIFY(std::isnan(r.u) && std::isnan(r.p) && std::isnan(r.shift));
        QVERIFY(std::isnan(r.shiftCI.low) && std::isnan(r.shiftCI.high));
    }
    // Deviations within the groups of 1e-161 against 1 between them: F overflows, P is 0.
    const BrownForsythe overflow =
        brownForsythe(std::vector{-1e118, 0.0, 0.0}, std::vector{0.0, -1e279});
    QVERIFY(std::isinf(overflow.f));
    QCOMPARE(overflow.p, 0.0);
    // One value each: 2 values in all leave the Brown-Forsythe test no d.f.; the rank test runs.
    QVERIFY(std::isnan(brownForsythe(std::vector{1.0}, std::vector{2.0}).f));
    const RankSumTest one = rankSumTest(std::vector{1.0}, std::vector{2.0});
    QCOMPARE(one.u, 0.0);
    QCOMPARE(one.p, 1.0);
    QCOMPARE(one.shift, -1.0);
    // Groups apart: r is -1 (or 1), where Fisher's z gives no interval.
    QCOMPARE(one.rankBiserial, -1.0);
    QVERIFY(std::isnan(one.rankBiserialCI.low) && std::isnan(one.rankBiserialCI.high));
    // The one difference as both bounds would be an interval of confidence 0: none.
    QCOMPARE(one.confidence, 0.0);
    QVERIFY(std::isnan(one.shiftCI.low) && std::isnan(one.shiftCI.high));
    // Every value the same: no spread of U, so no P and no interval; the shift is 0.
    const RankSumTest same = rankSumTest(std::vector{4.0, 4.0}, std::vector{4.0, 4.0, 4.0});
    QVERIFY(std::isnan(same.p));
    QCOMPARE(same.shift, 0.0);
    QVERIFY(std::isnan(same.shiftCI.low) && std::isnan(same.shiftCI.high));
}

// Groups far from 0 and groups whose deviations from their medians are equal but for the
// rounding of the median, against exact rational arithmetic: F to 13 digits where it exists,
// none where the deviations cannot vary within the groups.
void TestAnalyses::brownForsytheExact_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> rows = csvRows("overflow-cases.csv", "label,bf1,bf2");
    QVERIFY(rows.size() >= 5);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestAnalyses::brownForsytheExact()
{
    QFETCH(QStringList, f);
    const BrownForsythe b = brownForsythe(numbers(f[1]), numbers(f[2]));
    QVERIFY(near("Brown-Forsythe F", b.f, referenceValue(f[3]), 1e-13));
    QVERIFY(near("Brown-Forsythe P", b.p, referenceValue(f[4]), 1e-13));
    // The groups swapped give the same test.
    const BrownForsythe swapped = brownForsythe(numbers(f[2]), numbers(f[1]));
    QVERIFY(near("swapped F", swapped.f, referenceValue(f[3]), 1e-13));
}

// 50-digit integrals of the JZS Bayes factor from BF10 of about 1e-6 to beyond 1e5000, and the
// inputs without one.
void TestAnalyses::bayesFactor_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<qint64>("n1");
    QTest::addColumn<qint64>("n2");
    QTest::addColumn<double>("logBF");
    const QList<QStringList> rows = csvRows("bayes-cases.csv", "label,t,n1,n2");
    QVERIFY(rows.size() >= 15);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << referenceValue(f[1]) << f[2].toLongLong()
                                        << f[3].toLongLong() << referenceValue(f[4]);
    QTest::newRow("n 1 and 1: no d.f.") << 2.0 << qint64(1) << qint64(1) << kNaN;
    QTest::newRow("an empty group") << 2.0 << qint64(0) << qint64(5) << kNaN;
    QTest::newRow("negative n") << 2.0 << qint64(-4) << qint64(5) << kNaN;
    QTest::newRow("t NaN") << kNaN << qint64(5) << qint64(5) << kNaN;
    QTest::newRow("t infinite") << kInf << qint64(5) << qint64(5) << kInf;
}

void TestAnalyses::bayesFactor()
{
    QFETCH(double, t);
    QFETCH(qint64, n1);
    QFETCH(qint64, n2);
    QFETCH(double, logBF);
    const double logs[2] = {jzsLogBayesFactor(t, n1, n2), jzsLogBayesFactor(-t, n1, n2)};
    for (const double actual : logs) {
        if (!std::isfinite(logBF)) {
            QVERIFY(near("log BF10", actual, logBF, 0));
            continue;
        }
        // 1e-9 in the logarithm: BF10 to 1e-9 relative.
        QVERIFY2(std::fabs(actual - logBF) <= 1e-9 * std::max(1.0, std::fabs(logBF)),
                 qPrintable(QString::number(actual, 'g', 17)));
    }
}

// The smallest n per group, from R's unrounded n and mpmath where R's pt is too coarse, and the
// inputs with no answer.
void TestAnalyses::sampleSize_data()
{
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("power");
    QTest::addColumn<SampleSizePlan::Kind>("kind");
    QTest::addColumn<qint64>("n");
    using K = SampleSizePlan::Kind;
    const QList<QStringList> r = csvRows("power-cases.csv", "label,g,alpha,power,n");
    const QList<QStringList> mpmath = csvRows("power-extreme-cases.csv", "label,g,alpha,power");
    QVERIFY(r.size() >= 10 && mpmath.size() >= 2);
    for (const QStringList& f : r)
        QTest::newRow(qPrintable(f[0]))
            << referenceValue(f[1]) << referenceValue(f[2]) << referenceValue(f[3]) << K::Found
            << qint64(std::ceil(referenceValue(f[4])));
    for (const QStringList& f : mpmath)
        QTest::newRow(qPrintable(f[0])) << referenceValue(f[1]) << referenceValue(f[2])
                                        << referenceValue(f[3]) << K::Found << f[4].toLongLong();
    // At 1e9 per group g = 3e-5 has 10 % power (mpmath); 1e-8 less still.
    QTest::newRow("g 3e-5: more than 1e9") << 3e-5 << 0.05 << 0.8 << K::MoreThanMost << qint64(0);
    QTest::newRow("g 1e-8: more than 1e9") << 1e-8 << 0.05 << 0.8 << K::MoreThanMost << qint64(0);
    QTest::newRow("g 1e-300") << 1e-300 << 0.05 << 0.8 << K::MoreThanMost << qint64(0);
    QTest::newRow("g 1e300") << 1e300 << 0.05 << 0.99 << K::Found << qint64(2);
    QTest::newRow("g -1e308") << -1e308 << 1e-300 << 0.99 << K::Found << qint64(2);
    for (const auto& [label, g, alpha, power] :
         {std::tuple("g 0", 0.0, 0.05, 0.8), std::tuple("g infinite", kInf, 0.05, 0.8),
          std::tuple("g NaN", kNaN, 0.05, 0.8), std::tuple("level 0", 0.5, 0.0, 0.8),
          std::tuple("level 1", 0.5, 1.0, 0.8), std::tuple("level NaN", 0.5, kNaN, 0.8),
          std::tuple("power 0", 0.5, 0.05, 0.0), std::tuple("power 1", 0.5, 0.05, 1.0),
          std::tuple("power above 1", 0.5, 0.05, 1.5)})
        QTest::newRow(label) << g << alpha << power << K::NoAnswer << qint64(0);
}

void TestAnalyses::sampleSize()
{
    QFETCH(double, g);
    QFETCH(double, alpha);
    QFETCH(double, power);
    QFETCH(SampleSizePlan::Kind, kind);
    QFETCH(qint64, n);
    const SampleSizePlan plan = sampleSizePerGroup(g, alpha, power);
    QCOMPARE(plan.kind, kind);
    QCOMPARE(plan.perGroup, n);
}

void TestAnalyses::power_data()
{
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("power");
    const QList<QStringList> rows = csvRows("power-cases.csv", "label,g,alpha,perGroup") +
                                    csvRows("power-extreme-cases.csv", "label,g,alpha,perGroup");
    QVERIFY(rows.size() >= 12);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << referenceValue(f[1]) << referenceValue(f[2])
                                        << qint64(referenceValue(f[3])) << referenceValue(f[4]);
    QTest::newRow("n 1") << 1.0 << 0.05 << qint64(1) << kNaN;
    QTest::newRow("level 0") << 1.0 << 0.0 << qint64(10) << kNaN;
    QTest::newRow("level 1") << 1.0 << 1.0 << qint64(10) << kNaN;
    QTest::newRow("g NaN") << kNaN << 0.05 << qint64(10) << kNaN;
    QTest::newRow("g infinite") << kInf << 0.05 << qint64(10) << 1.0;
    QTest::newRow("n 9.2e18, g 0") << 0.0 << 0.05 << std::numeric_limits<qint64>::max() << 0.05;
}

void TestAnalyses::power()
{
    QFETCH(double, g);
    QFETCH(double, alpha);
    QFETCH(qint64, n);
    QFETCH(double, power);
    QVERIFY(near("power", powerPerGroup(g, alpha, n), power, 1e-9));
    QVERIFY(near("power at -g", powerPerGroup(-g, alpha, n), power, 1e-9));
}

QTEST_APPLESS_MAIN(TestAnalyses)
#include "tst_analyses.moc"
