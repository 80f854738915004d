// SPDX-License-Identifier: GPL-3.0-or-later
// The paired and one-sample designs of the test details and the alternative and confidence of
// every design, against R (t.test, wilcox.test, shapiro.test, BayesFactor, power.t.test and pt
// with ncp: designs-cases.csv) and mpmath at 50 digits at the edges (designs-edges.csv); their
// texts and tables.
#include "stats/DesignDetails.h"
#include "stats/GroupStatistics.h"
#include "stats/NoncentralT.h"
#include "stats/SampleSize.h"
#include "stats/SignedRankTest.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<double> numbers(const QString& text)
{
    std::vector<double> values;
    for (const QString& x : text.split(' ', Qt::SkipEmptyParts))
        values.push_back(x.toDouble());
    return values;
}

// Takes R's names for the alternative. "greater" and "less" pick the first group's direction.
// Anything else, R's "two.sided" or an empty field included, falls through to two-sided.
Alternative alternativeOf(const QString& r)
{
    return r == "greater" ? Alternative::FirstGreater
           : r == "less"  ? Alternative::FirstLess
                          : Alternative::TwoSided;
}

// Builds the two-group details from raw data: each group's mean and SD from groupStatistics, the
// two sizes, and the values themselves, so the results that need raw values are filled in too. The
// choices default to an empty DetailsChoices.
TestDetails detailsOf(const std::vector<double>& x, const std::vector<double>& y,
                      const DetailsChoices& choices = {})
{
    const GroupStatistics a = groupStatistics(x.data(), std::int64_t(x.size()));
    const GroupStatistics b = groupStatistics(y.data(), std::int64_t(y.size()));
    return testDetails(a.mean, b.mean, a.sd, b.sd, std::int64_t(x.size()), std::int64_t(y.size()),
                       GroupValues{x, y}, choices);
}

// R finds the rank test's bounds as roots to 1e-12; they are Walsh averages of the values.
bool nearRoot(const char* what, double actual, double expected, double scale)
{
    // An infinite or NaN bound cannot be judged by the size of a difference, so it goes to near
    // with a tolerance of 0.
    if (std::isinf(expected) || std::isnan(expected)) return near(what, actual, expected, 0);
    // The tolerance is absolute, 1e-9 times the caller's scale. A scale of 2 allows 2e-9 and one
    // of 1e6 allows 1e-3, so each caller passes something the size of its data.
    const bool ok = std::fabs(actual - expected) < 1e-9 * scale;
    if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
    return ok;
}

// The first group of the R sleep data, ten values paired by position with sleep2; they sum to 7.5,
// so their mean is the 0.75 the expected texts show.
std::vector<double> sleep1()
{
    return {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0, 2};
}
// The second group, summing to 23.3 with mean 2.33, so the differences first minus second average
// 0.75 - 2.33 = -1.58.
std::vector<double> sleep2()
{
    return {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
}

} // namespace

// Each slot ending in _data fills the rows of the slot with the same name, and QtTest runs that
// slot once per row; tables takes no rows and runs once.
class TestDesigns : public QObject {
    Q_OBJECT
private slots:
    void reference_data();
    void reference();
    void independent_data();
    void independent();
    void edges_data();
    void edges();
    void signedRankEdges_data();
    void signedRankEdges();
    void texts_data();
    void texts();
    void undefined_data();
    void undefined();
    void tables();
};

// Each design's analyses of R's data sets and stress cases at every alternative and level:
// ties, zeros among the differences, exact and approximate rank tests on both sides of 50,
// levels out of reach, values of 1e6 with a spread of 0.03.
void TestDesigns::reference_data()
{
    // The whole CSV row is a single column of strings, read by position in reference; its first
    // field names the row in QtTest's output.
    QTest::addColumn<QStringList>("f");
    for (const QStringList& f : csvRows("designs-cases.csv", "label,design"))
        QTest::newRow(qPrintable(f[0])) << f;
}

// Fields by position: 0 label, 1 design, 2 alternative, 3 confidence, 4 test value, 5 and 6 the
// values, 7 to 11 t, d.f., P, difference and SE, 12 and 13 the difference's interval, 14 to 16 d
// and its interval, 17 and 18 Shapiro-Wilk, 19 to 25 the signed-rank V, P, method, median, median
// interval and confidence, 26 BF10, and 27 and 28 the sample sizes for 80% and 90% power.
void TestDesigns::reference()
{
    QFETCH(QStringList, f);
    // Field i as a number, read through referenceValue, for every numeric column below.
    auto v = [&](int i) { return referenceValue(f[i]); };
    const std::vector<double> x = numbers(f[5]), y = numbers(f[6]);
    const DetailsChoices choices{alternativeOf(f[2]), v(3)};
    // Any design field other than "paired" is tested as one sample, x against the test value in
    // field 4; y is then not used.
    const bool paired = f[1] == "paired";
    OneSampleDetails d;
    // What the signed-rank test ranked: x itself, or the differences in the paired design. It is
    // used only to size the tolerance of the median's bounds.
    std::vector<double> values = x;
    if (paired) {
        // The paired design runs with test value 0. It must give no refusal and exactly one part,
        // the one-sample analysis of the differences.
        const DesignDetails design =
            designDetails(Design::Paired, detailsOf(x, y), GroupValues{x, y}, 0, choices);
        QVERIFY(design.refusal.empty());
        QCOMPARE(design.parts.size(), std::size_t(1));
        d = design.parts.front();
        // Differences are first minus second, the sign that the texts' "first - second" uses.
        for (std::size_t i = 0; i < x.size(); ++i)
            values[i] = x[i] - y[i];
    } else {
        // The one-sample path builds the details straight from mean, SD and n, and passes the
        // values as a span for the rank and normality results.
        const GroupStatistics s = groupStatistics(x.data(), std::int64_t(x.size()));
        d = oneSampleDetails(s.mean, s.sd, std::int64_t(x.size()), v(4), std::span(x), choices);
    }
    QVERIFY(near("t", d.t, v(7), 1e-12));
    // Degrees of freedom are n - 1, a whole number, so they are compared exactly.
    QCOMPARE(d.df, v(8));
    QVERIFY(near("P", d.p, v(9), 1e-11));
    QVERIFY(near("difference", d.difference, v(10), 1e-12));
    QVERIFY(near("SE", d.se, v(11), 1e-12));
    // The difference's bounds get an absolute tolerance of 1e-12 times the size of the difference
    // plus its SE, that is 1e-3 here times nearRoot's 1e-9. For the sleep data, |-1.58| + 0.389 =
    // 1.969 allows about 1.97e-12.
    const double scale = std::fabs(v(10)) + d.se;
    QVERIFY(nearRoot("CI low", d.differenceCI.low, v(12), 1e-3 * scale));
    QVERIFY(nearRoot("CI high", d.differenceCI.high, v(13), 1e-3 * scale));
    QVERIFY(near("d", d.effect, v(14), 1e-12));
    // The bounds of d come from the noncentral t, so they get the looser 1e-9 times 10 + |d|,
    // about 1.13e-8 at d = -1.285.
    QVERIFY(nearRoot("d low", d.effectCI.low, v(15), 10 + std::fabs(v(14))));
    QVERIFY(nearRoot("d high", d.effectCI.high, v(16), 10 + std::fabs(v(14))));
    // Raw values were given, so the results computed from them must be present.
    QVERIFY(d.fromValues);
    const ShapiroWilk& s = d.fromValues->normality;
    QVERIFY(near("W", s.w, v(17), 1e-12));
    QVERIFY(near("Shapiro-Wilk P", s.p, v(18), 1e-9));
    const SignedRankTest& r = d.fromValues->signedRank;
    // V is a sum of ranks, a whole number or, with ties, one ending in .5, so it is compared
    // exactly.
    QCOMPARE(r.v, v(19));
    QVERIFY(near("signed-rank P", r.p, v(20), 1e-12));
    // Field 21 says whether R found P exactly or by the normal approximation, and the program must
    // have chosen the same way.
    QCOMPARE(r.exact ? QString("exact") : QString("normal"), f[21]);
    QVERIFY(near("Hodges-Lehmann median", r.median, v(22), 1e-15));
    // The median's bounds are Walsh averages of the values. They are held to 1e-9 of the largest
    // magnitude among the values, never less than 1, so values near 1e6 allow 1e-3.
    double spread = 1;
    for (const double a : values)
        spread = std::max(spread, std::fabs(a));
    QVERIFY(nearRoot("median low", r.medianCI.low, v(23), spread));
    QVERIFY(nearRoot("median high", r.medianCI.high, v(24), spread));
    QVERIFY(near("confidence", r.confidence, v(25), 1e-12));
    // BayesFactor's own integration is good to about 1e-7 here.
    QVERIFY(near("BF10", std::exp(d.logBayesFactor), v(26), 1e-6));
    // Only the 80% plan's kind is checked, but both plans' per-group sizes must equal R's exactly.
    QCOMPARE(d.for80.kind, SampleSizePlan::Kind::Found);
    // perGroup is converted to double to compare with the number read from the CSV.
    QCOMPARE(double(d.for80.perGroup), v(27));
    QCOMPARE(double(d.for90.perGroup), v(28));
}

// The independent design's P values and intervals follow the alternative and the confidence:
// Student's and Welch's t, the difference of means, the Mann-Whitney test and its shift.
void TestDesigns::independent_data()
{
    // The same file, rows under another header: 0 label, 1 alternative, 2 confidence, 3 and 4 the
    // values, 5 to 8 Student's t, P and interval, 9 to 12 Welch's, and 13 to 16 the Mann-Whitney
    // U, P and shift interval.
    QTest::addColumn<QStringList>("f");
    for (const QStringList& f : csvRows("designs-cases.csv", "label,alternative"))
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestDesigns::independent()
{
    QFETCH(QStringList, f);
    auto v = [&](int i) { return referenceValue(f[i]); };
    const std::vector<double> x = numbers(f[3]), y = numbers(f[4]);
    const DetailsChoices choices{alternativeOf(f[1]), v(2)};
    // Here the choices go into the two-group details themselves, with no design built on top.
    const TestDetails d = detailsOf(x, y, choices);
    QVERIFY(near("Student's t", d.student.t, v(5), 1e-12));
    QVERIFY(near("Student's P", d.student.p, v(6), 1e-11));
    QVERIFY(near("Welch's t", d.welch.t, v(9), 1e-12));
    QVERIFY(near("Welch's P", d.welch.p, v(10), 1e-11));
    // The interval of the test used.
    const int at = d.decision.pooled ? 7 : 11;
    QVERIFY(near("CI low", d.differenceCI.low, v(at), 1e-12));
    QVERIFY(near("CI high", d.differenceCI.high, v(at + 1), 1e-12));
    QVERIFY(d.fromValues);
    const RankSumTest& r = d.fromValues->rankSum;
    // U counts pairs, in halves when values tie, so it is compared exactly.
    QCOMPARE(r.u, v(13));
    QVERIFY(near("Mann-Whitney P", r.p, v(14), 1e-12));
    // The shift's bounds are differences between the two groups' values, so the tolerance follows
    // their size: the first value of each group plus 1, times 1e-9.
    const double scale = std::fabs(x.front()) + std::fabs(y.front()) + 1;
    QVERIFY(nearRoot("shift low", r.shiftCI.low, v(15), scale));
    QVERIFY(nearRoot("shift high", r.shiftCI.high, v(16), scale));
}

// Far out, against mpmath at 50 digits: the interval of d_z from the noncentral t at huge n and
// t, at 90%, 99% and one-sided; the exact signed-rank P at 49 values and the normal one at 50.
void TestDesigns::edges_data()
{
    // Rows under "label,t" in the edges file; their columns are named inside edges.
    QTest::addColumn<QStringList>("f");
    for (const QStringList& f : csvRows("designs-edges.csv", "label,t"))
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestDesigns::edges()
{
    QFETCH(QStringList, f);
    auto v = [&](int i) { return referenceValue(f[i]); };
    // label, t, n, low tail, high tail, low, high (of the noncentrality over sqrt(n))
    const double t = v(1), n = v(2);
    // The call works in units of d_z. t over sqrt(n) is the observed d_z, and the bounds are
    // compared with the file's noncentrality over sqrt(n), with n - 1 degrees of freedom and the
    // tail probabilities from fields 3 and 4. For example, t = 4 and n = 16 give d_z = 1 and 15
    // degrees of freedom.
    const NoncentralityBounds b =
        noncentralityInterval(t / std::sqrt(n), 1 / std::sqrt(n), n - 1, v(3), v(4));
    // 1e-12 must hold against the 50-digit values even at huge n and t.
    QVERIFY(near("low", b.low, v(5), 1e-12));
    QVERIFY(near("high", b.high, v(6), 1e-12));
}

void TestDesigns::signedRankEdges_data()
{
    QTest::addColumn<QStringList>("f");
    // Rows under "label,n": field 1 is the count, 2 the values, 3 V and 4 P.
    for (const QStringList& f : csvRows("designs-edges.csv", "label,n"))
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestDesigns::signedRankEdges()
{
    QFETCH(QStringList, f);
    const std::vector<double> values = numbers(f[2]);
    // Checks the row's stated count against its values, so a row cut short fails here rather than
    // as a wrong P.
    QCOMPARE(values.size(), std::size_t(f[1].toInt()));
    // Tested against 0.
    const SignedRankTest r = signedRankTest(values, 0);
    // P must be exact below 50 values and normal from 50 on, so the rows of 49 and 50 values fall
    // on either side.
    QCOMPARE(r.exact, values.size() < 50);
    QCOMPARE(r.v, referenceValue(f[3]));
    // The tightest tolerance in this file, 1e-13.
    QVERIFY(near("P", r.p, referenceValue(f[4]), 1e-13));
}

// Whole texts of the paired and one-sample designs: the R sleep data, one-sided and at 90% and
// 99%, named groups, a test value, values typed as summary statistics.
void TestDesigns::texts_data()
{
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("alternative");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<QStringList>("lines");
    // The first two lines of every text, one per group, which do not depend on the design.
    const QString groups = "Group 1: mean 0.75, SD 1.789, SEM 0.56573, n 10\n"
                           "Group 2: mean 2.33, SD 2.0022, SEM 0.63317, n 10";
    // Two-sided at 95%: Shapiro-Wilk's P of the differences, 0.03334, is below 0.05, so the
    // conclusion points to the signed-rank test.
    QTest::newRow("paired, two-sided 95%")
        << int(Design::Paired) << int(Alternative::TwoSided) << 0.95 << 0.0
        << (groups + "\n"
                     "Paired t = -4.062, d.f. 9, two-sided P = 0.002833\n"
                     "Mean of the differences (first - second) = -1.58, SE 0.389, 95% CI -2.46 "
                     "to -0.7001\n"
                     "Cohen's d_z = -1.285, 95% CI -2.118 to -0.4146\n"
                     "Normality of the differences (Shapiro-Wilk): W = 0.8299, P = 0.03334\n"
                     "Wilcoxon signed-rank V = 0, two-sided P = 0.009091 (normal approximation, "
                     "ties corrected)\n"
                     "Hodges-Lehmann median of the differences = -1.3, 95% CI -2.95 to -1.05\n"
                     "Bayes factor BF10 = 17.26 (JZS prior, r = 0.7071)\n"
                     "Sample size for 80% power at d_z = -1.285: 7 pairs (90%: 9)\n"
                     "Conclusion: the paired t-test finds a significant difference at the 5% "
                     "level (t(9) = -4.062, P = 0.002833); group 1's values are on average 1.58 "
                     "lower than group 2's (95% CI of the mean difference -2.46 to -0.7001); "
                     "Shapiro-Wilk's P of the differences is below 0.05, so the signed-rank test "
                     "may suit these data better.")
               .split('\n');
    // One-sided at 99%: every interval opens to -Inf below, and each P is half the two-sided one,
    // 0.002833 / 2 = 0.001416 and 0.009091 / 2 = 0.004545.
    QTest::newRow("paired, first less, 99%")
        << int(Design::Paired) << int(Alternative::FirstLess) << 0.99 << 0.0
        << (groups + "\n"
                     "Paired t = -4.062, d.f. 9, one-sided P (first less) = 0.001416\n"
                     "Mean of the differences (first - second) = -1.58, SE 0.389, 99% CI -Inf to "
                     "-0.4826\n"
                     "Cohen's d_z = -1.285, 99% CI -Inf to -0.265\n"
                     "Normality of the differences (Shapiro-Wilk): W = 0.8299, P = 0.03334\n"
                     "Wilcoxon signed-rank V = 0, one-sided P (first less) = 0.004545 (normal "
                     "approximation, ties corrected)\n"
                     "Hodges-Lehmann median of the differences = -1.3, 99% CI -Inf to -1\n"
                     "Bayes factor BF10 = 17.26 (JZS prior, r = 0.7071)\n"
                     "Sample size for 80% power at d_z = -1.285: 7 pairs (90%: 9)\n"
                     "Conclusion: the paired t-test finds a significant difference, one-sided "
                     "(first less), at the 5% level (t(9) = -4.062, P = 0.001416); group 1's "
                     "values are on average 1.58 lower than group 2's (99% CI of the mean "
                     "difference -Inf to -0.4826); Shapiro-Wilk's P of the differences is below "
                     "0.05, so the signed-rank test may suit these data better.")
               .split('\n');
    // One sample against 1: each group gets its own block, and one conclusion covers both. Group
    // 1's t is (0.75 - 1) / 0.5657 = -0.4419, and group 2's is (2.33 - 1) / 0.6332 = 2.101.
    QTest::newRow("one sample against 1, first greater, 90%")
        << int(Design::OneSample) << int(Alternative::FirstGreater) << 0.9 << 1.0
        << (groups + "\n"
                     "One-sample t (Group 1) = -0.4419, d.f. 9, one-sided P (first greater) = "
                     "0.6655\n"
                     "Mean - 1 = -0.25, SE 0.5657, 90% CI -1.032 to Inf\n"
                     "Cohen's d = -0.1397, 90% CI -0.5433 to Inf\n"
                     "Normality (Shapiro-Wilk): W = 0.9258, P = 0.4079\n"
                     "Wilcoxon signed-rank V = 21.5, one-sided P (first greater) = 0.7463 (normal "
                     "approximation, ties corrected)\n"
                     "Hodges-Lehmann median = 0.7, 90% CI -0.15 to Inf\n"
                     "Bayes factor BF10 = 0.3357 (JZS prior, r = 0.7071)\n"
                     "Sample size for 80% power at d = -0.1397: 404 values (90%: 540)\n"
                     "One-sample t (Group 2) = 2.101, d.f. 9, one-sided P (first greater) = "
                     "0.03253\n"
                     "Mean - 1 = 1.33, SE 0.6332, 90% CI 0.4543 to Inf\n"
                     "Cohen's d = 0.6643, 90% CI 0.196 to Inf\n"
                     "Normality (Shapiro-Wilk): W = 0.9193, P = 0.3511\n"
                     "Wilcoxon signed-rank V = 42, one-sided P (first greater) = 0.08008 (exact)\n"
                     "Hodges-Lehmann median = 2.25, 90% CI 1.2 to Inf\n"
                     "Bayes factor BF10 = 1.447 (JZS prior, r = 0.7071)\n"
                     "Sample size for 80% power at d = 0.6643: 20 values (90%: 26)\n"
                     "Conclusion: at the 5% level, one-sided (first greater), group 1's mean is "
                     "not significantly above 1 (t(9) = -0.4419, P = 0.6655); group 2's mean is "
                     "significantly above 1 (t(9) = 2.101, P = 0.03253).")
               .split('\n');
}

// Runs the sleep data through both stages: the two-group details with the row's choices, then the
// design built from those details with the test value.
void TestDesigns::texts()
{
    QFETCH(int, design);
    QFETCH(int, alternative);
    QFETCH(double, confidence);
    QFETCH(double, testValue);
    QFETCH(QStringList, lines);
    const std::vector<double> x = sleep1(), y = sleep2();
    const DetailsChoices choices{Alternative(alternative), confidence};
    const TestDetails groups = detailsOf(x, y, choices);
    const DesignDetails d =
        designDetails(Design(design), groups, GroupValues{x, y}, testValue, choices);
    // Blank lines are dropped, so only the lines themselves and their order count.
    QCOMPARE(QString::fromStdString(designText(d, groups, 1, 2)).split('\n', Qt::SkipEmptyParts),
             lines);
}

// What cannot be computed is said in words: groups of different sizes or typed as summary
// statistics for pairs, one pair, differences that do not vary or are all zero, one value.
void TestDesigns::undefined_data()
{
    // x and y are QLists because a QtTest column needs a registered type; undefined turns them
    // into vectors.
    QTest::addColumn<int>("design");
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<QList<double>>("y");
    QTest::addColumn<QStringList>("lines");
    // A paired design with unequal sizes is refused outright, so the text after the groups' lines
    // is this one sentence.
    QTest::newRow("different sizes")
        << int(Design::Paired) << QList<double>{1, 2, 3} << QList<double>{1, 2}
        << QStringList{"Paired needs two groups of the same size (3 and 2)."};
    // One pair: the mean difference exists, but nothing that needs a spread does.
    QTest::newRow("one pair") << int(Design::Paired) << QList<double>{1} << QList<double>{2}
                              << QStringList{"Paired t: not defined for fewer than 2 pairs",
                                             "Mean of the differences (first - second) = -1",
                                             "Cohen's d_z: not defined",
                                             "Normality of the differences (Shapiro-Wilk): needs "
                                             "3 to 5000 differences",
                                             "Wilcoxon signed-rank V = 0, two-sided P = 1 (exact)",
                                             "Hodges-Lehmann median of the differences = -1, no "
                                             "confidence interval from one pair",
                                             "Bayes factor BF10: not defined"};
    // Every difference is 1, so the SD is 0. The four tied ranks are 2.5 each, which gives V = 10.
    QTest::newRow("differences all the same")
        << int(Design::Paired) << QList<double>{2, 3, 4, 5} << QList<double>{1, 2, 3, 4}
        << QStringList{"Paired t: not defined, as the differences do not vary",
                       "Mean of the differences (first - second) = 1",
                       "Cohen's d_z: not defined",
                       "Normality of the differences (Shapiro-Wilk): all differences equal",
                       "Wilcoxon signed-rank V = 10, two-sided P = 0.07186 (normal approximation, "
                       "ties corrected)",
                       "Hodges-Lehmann median of the differences = 1, no confidence interval, as "
                       "the differences are too few or too tied",
                       "Bayes factor BF10: not defined"};
    // Every difference is 0: V is 0, and no P, t, d or median interval can be given.
    QTest::newRow("differences all zero")
        << int(Design::Paired) << QList<double>{2, 3, 4} << QList<double>{2, 3, 4}
        << QStringList{"Paired t: not defined, as the differences do not vary",
                       "Mean of the differences (first - second) = 0",
                       "Cohen's d_z: not defined",
                       "Normality of the differences (Shapiro-Wilk): all differences equal",
                       "Wilcoxon signed-rank V = 0, two-sided P not defined, as all differences "
                       "are zero",
                       "Hodges-Lehmann median of the differences = 0, no confidence interval, as "
                       "all differences are zero",
                       "Bayes factor BF10: not defined"};
    // One sample needs no equal sizes. Group 1 has one value with rank 1, so V = 1. Group 2 has
    // two equal values ranked 1.5 each, so V = 3, and their spread is zero.
    QTest::newRow("one value against 0")
        << int(Design::OneSample) << QList<double>{3} << QList<double>{3, 3}
        << QStringList{
               "One-sample t (Group 1): not defined for fewer than 2 values",
               "Mean - 0 = 3",
               "Cohen's d: not defined",
               "Normality (Shapiro-Wilk): needs 3 to 5000 values",
               "Wilcoxon signed-rank V = 1, two-sided P = 1 (exact)",
               "Hodges-Lehmann median = 3, no confidence interval from one value",
               "Bayes factor BF10: not defined",
               "One-sample t (Group 2): not defined, as the values do not vary",
               "Mean - 0 = 3",
               "Cohen's d: not defined",
               "Normality (Shapiro-Wilk): needs 3 to 5000 values",
               "Wilcoxon signed-rank V = 3, two-sided P = 0.3458 (normal approximation, ties "
               "corrected)",
               "Hodges-Lehmann median = 3, no confidence interval, as the values are too "
               "few or too tied",
               "Bayes factor BF10: not defined"};
}

void TestDesigns::undefined()
{
    QFETCH(int, design);
    QFETCH(QList<double>, x);
    QFETCH(QList<double>, y);
    QFETCH(QStringList, lines);
    // The stats functions take std::vector, so the QLists are copied into vectors.
    const std::vector<double> a(x.begin(), x.end()), b(y.begin(), y.end());
    const TestDetails groups = detailsOf(a, b);
    // Test value 0 and default choices for every row.
    const DesignDetails d = designDetails(Design(design), groups, GroupValues{a, b}, 0, {});
    QStringList text =
        QString::fromStdString(designText(d, groups, 1, 2)).split('\n', Qt::SkipEmptyParts);
    text.remove(0, 2); // the groups' lines
    // For "different sizes" the refusal is the only line left after the groups' lines are removed.
    QCOMPARE(text, lines);
}

// The HTML table holds what the text shows, and names the design's rows; groups typed as
// summary statistics cannot be paired but can each be tested against a value.
void TestDesigns::tables()
{
    const std::vector<double> x = sleep1(), y = sleep2();
    // One-sided first greater at 90%, so the table's P header and interval columns must say so.
    const DetailsChoices greater{Alternative::FirstGreater, 0.9};
    const TestDetails groups = detailsOf(x, y, greater);
    // "drug A" is passed as group 1's name, and the table shows it followed by "(group 1)".
    const std::string paired =
        designHtml(designDetails(Design::Paired, groups, GroupValues{x, y}, 0, greater), groups, 1,
                   2, "drug A");
    // Each cell is looked for as a substring of the HTML, so the order of rows and the cells
    // around each do not matter.
    for (const char* cell : {"<td>drug A (group 1)</td>", "<td>Differences (first - second)</td>",
                             "<th>one-sided P (first greater)</th>",
                             "<td>Paired t</td><td>-4.062</td><td>9</td>", "<th>90% CI low</th>",
                             "<td>Mean of the differences</td><td>-1.58</td><td>0.389</td>"
                             "<td>-2.118</td><td>Inf</td>",
                             "<td>Cohen's d_z</td>", "<td>Wilcoxon signed-rank V</td><td>0</td>",
                             "<td>Hodges-Lehmann median of the differences</td><td>-1.3</td>",
                             "<td>Bayes factor BF10</td><td>17.26</td>"})
        QVERIFY2(paired.find(cell) != std::string::npos, cell);

    // Summary statistics: no pairs, but a t-test of each group against the value.
    const TestDetails typed = testDetails(5, 6, 1, 2, 8, 9);
    // With no raw values, as with groups typed as summary statistics, the paired design is
    // refused; the refusal is the third line, after the two groups' lines.
    const DesignDetails refused = designDetails(Design::Paired, typed, std::nullopt, 0, {});
    QCOMPARE(QString::fromStdString(designText(refused, typed, 0, 0)).split('\n').at(2),
             QString("Paired needs the values of both groups, not summary statistics."));
    // Against 4, group 1 gives (5 - 4) / (1 / sqrt 8) = 2.828 with 7 d.f., and group 2 gives (6 -
    // 4) / (2 / 3) = 3 with 8.
    const DesignDetails one = designDetails(Design::OneSample, typed, std::nullopt, 4, {});
    const QStringList lines = QString::fromStdString(designText(one, typed, 0, 0)).split('\n');
    for (const char* line :
         {"One-sample t (Group 1) = 2.828, d.f. 7, two-sided P = 0.02546",
          "Normality (Shapiro-Wilk): needs raw values", "Wilcoxon signed-rank V: needs raw values",
          "Hodges-Lehmann median: needs raw values"})
        QVERIFY2(lines.contains(line), line);
    // The HTML lists each group's t-test but leaves out the rank test entirely, since no values
    // were given.
    const std::string html = designHtml(one, typed, 0, 0);
    QVERIFY(html.find("<td>One-sample t against 4, Group 2</td><td>3</td><td>8</td>") !=
            std::string::npos);
    QVERIFY(html.find("Wilcoxon") == std::string::npos);
}

// No windows are opened here, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestDesigns)
#include "tst_designs.moc"
