// SPDX-License-Identifier: GPL-3.0-or-later
// The test details' statistics: exact P values, intervals and effect size against independent
// reference values (SciPy, 50-digit mpmath values on published data, mpmath at the extremes), and
// the texts for undefined tests.
#include "stats/GroupStatistics.h"
#include "stats/NoncentralT.h"
#include "stats/TestDetails.h"
#include "tests/PureSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A group as the program would hold it: its values, or typed summary statistics.
struct Group {
    // When a group has values, mean and sd are computed from them; otherwise they are taken as
    // typed.
    double mean, sd;
    std::int64_t n;
    std::vector<double> values; // none when typed
};
// "summary mean sd n" gives typed statistics with no values. Any other input is read as
// blank-separated values, and groupStatistics supplies their mean and SD. SkipEmptyParts lets
// several blanks stand between numbers.
Group group(const QString& input)
{
    const QStringList parts = input.split(' ', Qt::SkipEmptyParts);
    if (parts.value(0) == "summary")
        return {parts[1].toDouble(), parts[2].toDouble(), parts[3].toLongLong(), {}};
    std::vector<double> values;
    for (const QString& p : parts)
        values.push_back(p.toDouble());
    const GroupStatistics s = groupStatistics(values.data(), std::int64_t(values.size()));
    return {s.mean, s.sd, std::int64_t(values.size()), values};
}

// The details of two groups, with their values when they have some.
TestDetails details(const Group& a, const Group& b)
{
    std::optional<GroupValues> values;
    // Values are passed only when the first group has them. Every row in this document that calls
    // this gives either both groups values or neither.
    if (!a.values.empty()) values = GroupValues{a.values, b.values};
    return testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n, values);
}

} // namespace

// QTEST_APPLESS_MAIN runs these slots with no application object, each _data slot feeding the slot
// of the same name.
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
    void edges_data();
    void edges();
    void texts_data();
    void texts();
    void degenerateInput_data();
    void degenerateInput();
    void namedGroups();
    void wholeTexts_data();
    void wholeTexts();
    void valueLines_data();
    void valueLines();
    void marks_data();
    void marks();
};

void TestTestDetails::reference_data()
{
    // Each row holds a whole CSV line split on commas, kept as strings.
    QTest::addColumn<QStringList>("f");
    QFile csv(testData("reference/details-cases.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    // The first line is a header and is skipped.
    csv.readLine();
    while (!csv.atEnd()) {
        const QStringList f = QString(csv.readLine().trimmed()).split(',');
        // Only lines that split into exactly 26 fields become rows; blank or short lines are
        // passed over without failing. Field 0 names the row.
        if (f.size() == 26) QTest::newRow(qPrintable(f[0])) << f;
    }
}

void TestTestDetails::reference()
{
    QFETCH(QStringList, f);
    auto v = [&f](int i) { return f[i].toDouble(); };
    // Fields 1 to 6 are mean 1, mean 2, SD 1, SD 2, n1 and n2, in the order testDetails takes
    // them. Fields 7 to 25 are the expected results checked below.
    const TestDetails d = testDetails(v(1), v(2), v(3), v(4), f[5].toLongLong(), f[6].toLongLong());
    // The tolerance is relative to |expected|, with that scale floored at 1e-12, and an expected 0
    // also accepts any |actual| below 1e-12. For example, expected 2 with rel 1e-12 allows a
    // difference of 2e-12. A failure prints both values to 17 digits.
    auto check = [](const char* what, double actual, double expected, double rel) {
        const bool ok =
            std::fabs(actual - expected) <= rel * std::max(std::fabs(expected), 1e-12) ||
            (expected == 0 && std::fabs(actual) < 1e-12);
        if (!ok) qWarning("%s: %.17g, expected %.17g", what, actual, expected);
        return ok;
    };
    QVERIFY(check("F", d.decision.F, v(7), 1e-12));
    // The degrees of freedom of the variance ratio must match exactly.
    QCOMPARE(d.decision.numeratorDf, v(8));
    QCOMPARE(d.decision.denominatorDf, v(9));
    QVERIFY(check("limit", d.decision.limit, v(10), 1e-9));
    QVERIFY(check("F test P", d.fP, v(11), 1e-8));
    // Field 12 names the test that the F decision chose.
    QCOMPARE(d.decision.pooled ? QString("pooled") : QString("approximate"), f[12]);
    // The references give |t|; t takes the sign of the difference.
    QVERIFY(check("Student t", d.student.t, std::copysign(v(13), v(19)), 1e-12));
    QCOMPARE(d.student.df, v(14));
    QVERIFY(check("Student P", d.student.p, v(15), 1e-9));
    QVERIFY(check("Welch t", d.welch.t, std::copysign(v(16), v(19)), 1e-12));
    QVERIFY(check("Welch d.f.", d.welch.df, v(17), 1e-12));
    QVERIFY(check("Welch P", d.welch.p, v(18), 1e-9));
    QVERIFY(check("difference", d.difference, v(19), 1e-12));
    QVERIFY(check("SE", d.differenceSE, v(20), 1e-12));
    QVERIFY(check("CI low", d.differenceCI.low, v(21), 1e-9));
    QVERIFY(check("CI high", d.differenceCI.high, v(22), 1e-9));
    QVERIFY(check("g", d.hedgesG, v(23), 1e-10));
    // The bounds of g's interval are held to 1e-7 relative, the loosest tolerance in this slot.
    QVERIFY(check("g low", d.hedgesCI.low, v(24), 1e-7));
    QVERIFY(check("g high", d.hedgesCI.high, v(25), 1e-7));
}

// Published data sets and stress cases built from them (offsets, scalings from 1e-300 to 1e150,
// constant groups, n up to 1e7, |t| up to 2e9) against 50-digit references.
void TestTestDetails::published_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> rows = csvRows("published-cases.csv", "label,kind,input1");
    // The exact count makes a lost or mis-split row fail instead of silently shrinking the set.
    QCOMPARE(rows.size(), 62);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestTestDetails::published()
{
    QFETCH(QStringList, f);
    QCOMPARE(f.size(), 26);
    // Each input is either values or a summary line, as parsed by group().
    const Group a = group(f[2]), b = group(f[3]);
    const TestDetails d = testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n);
    auto v = [&f](int i) { return referenceValue(f[i]); };
    // The means are held as doubles, so their difference carries the rounding of the means,
    // eps max|mean| / |difference| relative, which the P values multiply by about 1 + t^2 (the
    // NIST sets around 1e12 and the groups offset by 1e9 lose digits there, as they must).
    const double rounding = 4 * std::numeric_limits<double>::epsilon() *
                            std::max(std::fabs(a.mean), std::fabs(b.mean)) / std::fabs(v(16));
    // Worked example: means near 1e9 with a difference of 1 give rounding = 4 x 2.22e-16 x 1e9 =
    // 8.9e-7, which swamps the 1e-11 base. Means near 1 with a difference of 1 add only about
    // 8.9e-16.
    const double forT = 1e-11 + rounding;
    // The P tolerance grows with t: at |t| = 10, the rounding term is multiplied by 101.
    const double forP = 1e-9 + rounding * (1 + v(10) * v(10));
    const bool constant = a.sd == 0 && b.sd == 0;
    // When both SDs are 0, F and the t-tests are undefined, so F, the P values, Welch's values, SE
    // and the CI are compared only otherwise. Student's t, the difference and the g values are
    // compared in both cases.
    if (!constant) {
        QVERIFY(near("F", d.decision.F, v(4), 1e-12));
        QCOMPARE(d.decision.numeratorDf, v(5));
        QCOMPARE(d.decision.denominatorDf, v(6));
        QVERIFY(near("limit", d.decision.limit, v(7), 1e-9));
        QVERIFY(near("F test P", d.fP, v(8), 1e-9));
        // Field 9 holds the text True when the pooled test is expected.
        QCOMPARE(d.decision.pooled, f[9] == "True");
        QVERIFY(near("Student P", d.student.p, v(12), forP));
        QVERIFY(near("Welch t", d.welch.t, std::copysign(v(13), v(16)), forT));
        QVERIFY(near("Welch d.f.", d.welch.df, v(14), 1e-11));
        QVERIFY(near("Welch P", d.welch.p, v(15), forP));
        QVERIFY(near("SE", d.differenceSE, v(17), 1e-11));
        QVERIFY(near("CI low", d.differenceCI.low, v(18), 1e-9 + rounding));
        QVERIFY(near("CI high", d.differenceCI.high, v(19), 1e-9 + rounding));
        QVERIFY(near("P used", d.decision.p, v(24), forP));
    }
    QVERIFY(near("Student t", d.student.t, std::copysign(v(10), v(16)), forT));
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
    // At least 19 rows are required, so rows can be added to the file without changing the test.
    QVERIFY(rows.size() >= 19);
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
    // To 13 digits from 2 to 1e17 d.f.
    const NoncentralityBounds b = noncentralityInterval(t, 1, df);
    QVERIFY(near("low", b.low, low, 1e-13));
    QVERIFY(near("high", b.high, high, 1e-13));
    // Negating t mirrors the interval: the new low bound is minus the old high bound, and the new
    // high bound is minus the old low bound.
    const NoncentralityBounds negative = noncentralityInterval(-t, 1, df);
    QVERIFY(near("-t low", negative.low, -high, 1e-13));
    QVERIFY(near("-t high", negative.high, -low, 1e-13));
    // On another unit the bounds scale with it.
    const NoncentralityBounds scaled = noncentralityInterval(t * 1e-100, 1e-100, df);
    QVERIFY(near("scaled low", scaled.low, low * 1e-100, 1e-13));
    // J depends only on the d.f. and is held to 1e-14.
    QVERIFY(near("J", hedgesCorrection(df), j, 1e-14));
}

// Groups whose sums or squares overflow, and SDs whose fourth powers do, against exact values.
void TestTestDetails::overflow_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> groups = csvRows("overflow-cases.csv", "label,values");
    // The file holds two kinds of rows, picked out by the header given to csvRows: group rows and
    // two-sample rows.
    const QList<QStringList> tests = csvRows("overflow-cases.csv", "label,mean1");
    QVERIFY(groups.size() >= 6 && tests.size() >= 4);
    // Both kinds share one column, and overflow() tells them apart by their field count.
    for (const QStringList& f : groups + tests)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestTestDetails::overflow()
{
    QFETCH(QStringList, f);
    // Group rows have 4 fields: label, blank-separated values, mean and SD.
    if (f.size() == 4) {
        std::vector<double> values;
        for (const QString& x : f[1].split(' '))
            values.push_back(x.toDouble());
        const GroupStatistics s = groupStatistics(values.data(), std::int64_t(values.size()));
        // Subnormal results are good to their last place.
        const double ulp = std::numeric_limits<double>::denorm_min();
        // Either check may pass: the relative one for normal sizes, or the absolute one, one
        // smallest subnormal, for subnormal results.
        QVERIFY(near("mean", s.mean, referenceValue(f[2]), 1e-15) ||
                std::fabs(s.mean - referenceValue(f[2])) <= ulp);
        QVERIFY(near("SD", s.sd, referenceValue(f[3]), 1e-15) ||
                std::fabs(s.sd - referenceValue(f[3])) <= ulp);
        return;
    }
    // Two-sample rows give mean 1, mean 2, SD 1 and SD 2 in fields 1 to 4 and n1, n2 in fields 5
    // and 6. Fields 7 to 9 hold Student's t, Welch's t and Welch's d.f.
    const TwoSampleStatistics s =
        twoSampleStatistics(referenceValue(f[1]), referenceValue(f[2]), referenceValue(f[3]),
                            referenceValue(f[4]), f[5].toLongLong(), f[6].toLongLong());
    QVERIFY(near("Student t", s.pooled.t, referenceValue(f[7]), 1e-14));
    QVERIFY(near("Welch t", s.welch.t, referenceValue(f[8]), 1e-14));
    QVERIFY(near("Welch d.f.", s.welch.df, referenceValue(f[9]), 1e-14));
    const TTestOutcome r = tTest(referenceValue(f[1]), referenceValue(f[2]), referenceValue(f[3]),
                                 referenceValue(f[4]), f[5].toLongLong(), f[6].toLongLong());
    // tTest reports the pooled d.f. unchanged when it pools, and otherwise Welch's d.f. rounded to
    // 2 decimals, as in the 1975161.56 of the texts below.
    QCOMPARE(r.df, r.pooled ? s.pooled.df : roundTo2Decimals(s.welch.df));
}

// The far edges against mpmath: Hedges' g interval at up to 7e14 d.f., variance ratios at 1e300
// and beyond the range of a double, the F limit and its P beyond 1e9 d.f.; all to 13 digits.
void TestTestDetails::edges_data()
{
    QTest::addColumn<QStringList>("f");
    const QList<QStringList> rows = csvRows("edge-cases.csv", "label,input1");
    QVERIFY(rows.size() >= 12);
    for (const QStringList& f : rows)
        QTest::newRow(qPrintable(f[0])) << f;
}

void TestTestDetails::edges()
{
    QFETCH(QStringList, f);
    // Rows have 12 fields: label, two inputs for group(), then F, log F, the two d.f., the F
    // limit, its P, g, and the two bounds of g's interval.
    QCOMPARE(f.size(), 12);
    const Group a = group(f[1]), b = group(f[2]);
    const TestDetails d = testDetails(a.mean, b.mean, a.sd, b.sd, a.n, b.n);
    auto v = [&f](int i) { return referenceValue(f[i]); };
    if (std::isinf(v(3))) {
        // Beyond the range of a double F is infinite, and its logarithm tells its size.
        QCOMPARE(d.decision.F, std::numeric_limits<double>::infinity());
        QVERIFY(near("log F", d.decision.logF, v(4), 1e-14));
    } else {
        // A finite F is held to 1e-15, which is tighter than the 1e-13 used for the other fields.
        QVERIFY(near("F", d.decision.F, v(3), 1e-15));
    }
    QCOMPARE(d.decision.numeratorDf, v(5));
    QCOMPARE(d.decision.denominatorDf, v(6));
    QVERIFY(near("limit", d.decision.limit, v(7), 1e-14));
    QVERIFY(near("F test P", d.fP, v(8), 1e-13));
    QVERIFY(near("g", d.hedgesG, v(9), 1e-13));
    QVERIFY(near("g low", d.hedgesCI.low, v(10), 1e-13));
    QVERIFY(near("g high", d.hedgesCI.high, v(11), 1e-13));
}

// Lines of the details text for mean 1, mean 2, SD 1, SD 2, n1, n2.
void TestTestDetails::texts_data()
{
    QTest::addColumn<QList<double>>("in");
    QTest::addColumn<QStringList>("lines");
    // Means ten apart at 1e9 keep all ten digits in the group lines. SEM = SD / sqrt(10), so 3 /
    // 3.1623 = 0.94868.
    QTest::newRow("means that differ in the tenth digit")
        << QList<double>{1000000001, 1000000011, 3, 4, 10, 10}
        << QStringList{"Group 1: mean 1000000001, SD 3, SEM 0.94868, n 10",
                       "Group 2: mean 1000000011, SD 4, SEM 1.2649, n 10"};
    // SE = sqrt(2 x 1e-10 / 10) = 4.472e-6. The CI keeps enough digits, -1.000009 to -0.9999906,
    // for its ends to differ instead of both reading -1.
    QTest::newRow("interval narrow against its place")
        << QList<double>{0, 1, 1e-5, 1e-5, 10, 10}
        << QStringList{"Difference of means = -1, SE 4.472e-06, 95% CI -1.000009 to -0.9999906"};
    // t = 2.1009 on 18 d.f. (the 5 % point is 2.100922): P = 0.0500022 (mpmath) is not
    // significant and must not read as 0.05.
    QTest::newRow("P just above 0.05")
        << QList<double>{2.1009 * std::sqrt(0.2), 0, 1, 1, 10, 10}
        << QStringList{"Student's t = 2.101, d.f. 18, two-sided P = 0.050002 (used)"};
    // With both SDs 0, no F, t or interval text is written; only the difference line follows the
    // notice.
    QTest::newRow("both SDs 0")
        << QList<double>{1, 2, 0, 0, 5, 5}
        << QStringList{"Both SDs are 0: the variance ratio and the t-tests are undefined, so no "
                       "significance is claimed.",
                       "Difference of means = -1"};
    // n1 = -3 is treated as fewer than 2 values.
    QTest::newRow("a group without a variance")
        << QList<double>{1, 2, 1, 1, -3, 2}
        << QStringList{"Group 1 has fewer than 2 values: the variance ratio and the t-tests are "
                       "undefined, so no significance is claimed."};
    // Exact P of F = 1.116 on 99 and 1 d.f.: twice the lower tail, 0.6922917 (mpmath).
    QTest::newRow("F test P from the smaller tail")
        << QList<double>{1, 2, std::sqrt(1.116), 1, 100, 2}
        << QStringList{"Variance ratio F = 1.116 with 99 and 1 d.f. (limit 1013, two-sided P = "
                       "0.6923): within the limit, so Student's pooled t-test was used."};
    // F = 1e500 overflows; its size is shown from its logarithm, 499.99999999999994 times log 10,
    // whose mantissa rounds up to 10.
    QTest::newRow("F beyond the range of a double")
        << QList<double>{0, 1, 1, 1e250, 2, 2}
        << QStringList{"Variance ratio F = 1e+500 with 1 and 1 d.f. (limit 647.8, two-sided P < "
                       "0.0001): not within the limit, so Welch's approximate t-test was used."};
    // Welch's d.f. near two million is written to 2 decimals, not rounded to a whole number. The n
    // of 1e6 arrives as a double and is cast to int64 in texts().
    QTest::newRow("Welch d.f. to 2 decimals")
        << QList<double>{0.75, 2.33, 1.78901, 2.00225, 1e6, 1e6}
        << QStringList{"Welch's t = -588.4, d.f. 1975161.56, two-sided P < 0.0001 (used)"};
    // The conclusion names the test used; numbers as in details-cases.csv.
    QTest::newRow("conclusion: significant")
        << QList<double>{5, 6.2, 1.1, 1.0, 8, 8}
        << QStringList{"Student's t = -2.283, d.f. 14, two-sided P = 0.03856 (used)",
                       "Conclusion: Student's pooled t-test finds a significant difference at the "
                       "5% level (t(14) = -2.283, P = 0.03856); group 1's mean is 1.2 lower than "
                       "group 2's (95% CI of the difference -2.327 to -0.07271)."};
    // F = 5^2 / 1^2 = 25 exceeds the limit of 4.026 on 9 and 9 d.f., so Welch's test is used: t =
    // 2 / sqrt(25/10 + 1/10) = 1.240, and d.f. = 2.6^2 / ((2.5^2 + 0.1^2) / 9) = 9.72.
    QTest::newRow("conclusion: Welch's test")
        << QList<double>{12, 10, 5, 1, 10, 10}
        << QStringList{"Conclusion: Welch's approximate t-test finds no significant difference at "
                       "the 5% level (t(9.72) = 1.24, P = 0.244); group 1's mean is 2 higher than "
                       "group 2's (95% CI of the difference -1.607 to 5.607)."};
    // t = 1e300 on 18 d.f.: log BF10 = 11716.01495 (mpmath, bayes-cases.csv), 1.587e+5088.
    const double tiny = std::sqrt(5.0) * 1e-300;
    // SE = sqrt(2 x tiny^2 / 10) = 1e-300, so the difference of 1 gives |t| = 1e300.
    QTest::newRow("Bayes factor beyond the doubles")
        << QList<double>{0, 1, tiny, tiny, 10, 10}
        << QStringList{"Bayes factor BF10 = 1.587e+5088 (JZS prior, r = 0.7071)"};
    // g = -1e-9 J(38), J(38) = 0.98011040 (mpmath).
    QTest::newRow("sample size beyond 1e9 per group")
        << QList<double>{0, 1e-9, 1, 1, 20, 20}
        << QStringList{"Sample size for 80% power at g = -9.801e-10: more than 1e9 per group "
                       "(90%: more than 1e9)"};
}

void TestTestDetails::texts()
{
    QFETCH(QList<double>, in);
    QFETCH(QStringList, lines);
    const TestDetails d =
        testDetails(in[0], in[1], in[2], in[3], std::int64_t(in[4]), std::int64_t(in[5]));
    // Group numbers 0 and 0 make the text call the groups Group 1 and Group 2. The text is split
    // into lines, and each expected line must equal one of them whole.
    const QStringList text = QString::fromStdString(detailsText(d, 0, 0)).split('\n');
    for (const QString& line : lines)
        QVERIFY2(text.contains(line), qPrintable(text.join('\n')));
    // Where the details call the tests undefined, the t-test result claims nothing either.
    if (lines.join(' ').contains("undefined")) {
        QCOMPARE(d.decision.level, 0.0);
        QVERIFY(QString::fromStdString(d.decision.text).contains("Not significant"));
    }
}

// Mean 1, mean 2, SD 1, SD 2, n1, n2 where no test is possible: the whole text, line by line.
void TestTestDetails::degenerateInput_data()
{
    QTest::addColumn<QList<double>>("in");
    QTest::addColumn<QStringList>("lines");
    // This is the shared tail of every notice sentence in these rows.
    const QString undefined =
        " the variance ratio and the t-tests are undefined, so no significance is claimed.";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("both SDs 0") << QList<double>{1, 2, 0, 0, 5, 5}
                                << QStringList{"Group 1: mean 1, SD 0, SEM 0, n 5",
                                               "Group 2: mean 2, SD 0, SEM 0, n 5",
                                               "Both SDs are 0:" + undefined,
                                               "Difference of means = -1"};
    // One value, as a stored group holds it: no SD.
    QTest::newRow("n of 1, as stored")
        << QList<double>{4, 2.5, nan, 0.5, 1, 3}
        << QStringList{"Group 1: mean 4, SD NaN, SEM NaN, n 1",
                       "Group 2: mean 2.5, SD 0.5, SEM 0.28868, n 3",
                       "Group 1 has fewer than 2 values:" + undefined, "Difference of means = 1.5"};
    // A typed SD with n 1 is shown as given, and the SEM is 1 / sqrt(1) = 1, yet no test runs.
    QTest::newRow("n of 1, typed")
        << QList<double>{4, 4, 1, 1, 1, 1}
        << QStringList{"Group 1: mean 4, SD 1, SEM 1, n 1", "Group 2: mean 4, SD 1, SEM 1, n 1",
                       "Group 1 has fewer than 2 values:" + undefined, "Difference of means = 0"};
    // The notice names whichever group is short, here group 2.
    QTest::newRow("second n of 1")
        << QList<double>{3, 4, 1, 1, 5, 1}
        << QStringList{"Group 1: mean 3, SD 1, SEM 0.44721, n 5",
                       "Group 2: mean 4, SD 1, SEM 1, n 1",
                       "Group 2 has fewer than 2 values:" + undefined, "Difference of means = -1"};
    // n 0 gives an SEM of 0 / sqrt(0), which is NaN, while the typed SD of 0 is shown.
    QTest::newRow("n of 0") << QList<double>{0, 0, 0, 0, 0, 0}
                            << QStringList{"Group 1: mean 0, SD 0, SEM NaN, n 0",
                                           "Group 2: mean 0, SD 0, SEM NaN, n 0",
                                           "Group 1 has fewer than 2 values:" + undefined,
                                           "Difference of means = 0"};
    // A negative n also gives an SEM of NaN, since sqrt(-3) has no real value.
    QTest::newRow("negative n") << QList<double>{1, 2, 1, 1, -3, 2}
                                << QStringList{"Group 1: mean 1, SD 1, SEM NaN, n -3",
                                               "Group 2: mean 2, SD 1, SEM 0.70711, n 2",
                                               "Group 1 has fewer than 2 values:" + undefined,
                                               "Difference of means = -1"};
}

void TestTestDetails::degenerateInput()
{
    QFETCH(QList<double>, in);
    QFETCH(QStringList, lines);
    const TestDetails d =
        testDetails(in[0], in[1], in[2], in[3], std::int64_t(in[4]), std::int64_t(in[5]));
    // Typed groups have no values for the other tests, and without a t there is no Bayes factor.
    const QStringList after = {
        "Direction: difference = group 1 - group 2; t and g are signed the same way.",
        "Normality (Shapiro-Wilk): needs raw values",
        "Equal variances (Brown-Forsythe): needs raw values",
        "Mann-Whitney U: needs raw values",
        "Hodges-Lehmann shift: needs raw values",
        "Rank-biserial r: needs raw values",
        "Bayes factor BF10: not defined"};
    // The whole text must match: the expected lines followed by the fixed tail, each line ending
    // in a newline.
    QCOMPARE(QString::fromStdString(detailsText(d, 0, 0)), (lines + after).join('\n') + '\n');
    QCOMPARE(d.decision.level, 0.0);
    // With both SDs 0, g's interval has no bounds.
    if (in[2] == 0 && in[3] == 0) QVERIFY(std::isnan(d.hedgesCI.low));
    // The difference is exact, the plain subtraction of the two means.
    QCOMPARE(d.difference, in[0] - in[1]);
}

// A group given a name is called by it: at the head of its line with its number, and in the
// sentences that compare the two.
void TestTestDetails::namedGroups()
{
    const std::vector<double> a{4.2, 11.5, 7.3, 5.8, 6.4}, b{15.2, 21.5, 17.6, 9.7, 14.5};
    // The means are 35.2 / 5 = 7.04 and 78.5 / 5 = 15.7, so the difference is -8.66.
    const GroupStatistics sa = groupStatistics(a.data(), 5), sb = groupStatistics(b.data(), 5);
    const TestDetails d = testDetails(sa.mean, sb.mean, sa.sd, sb.sd, 5, 5, GroupValues{a, b});
    // A name that differs from the default heads its line, followed by the number in parentheses.
    // "Group 7" equals group 7's default, so it is shown alone.
    const QStringList text =
        QString::fromStdString(detailsText(d, 3, 7, "VC 0.5", "Group 7")).split('\n');
    QCOMPARE(text[0], "VC 0.5 (group 3): mean 7.04, SD 2.7373, SEM 1.2242, n 5");
    QCOMPARE(text[1], "Group 7: mean 15.7, SD 4.3284, SEM 1.9357, n 5");
    QVERIFY(text.contains(
        "Direction: difference = VC 0.5 - group 7; t and g are signed the same way."));
    // The names replace the numbers in the sentences as well, and filter finds exactly one line
    // containing each phrase.
    QVERIFY(text.filter("Normality (Shapiro-Wilk): VC 0.5 W = ").size() == 1);
    QVERIFY(text.filter(QRegularExpression("^Conclusion: .*; VC 0.5's mean is 8.66 lower than "
                                           "group 7's"))
                .size() == 1);
}

// Whole texts, from the values of groups or from typed summary statistics, numbers as in the
// reference files (published-cases.csv, values-cases.csv, power-cases.csv).
void TestTestDetails::wholeTexts_data()
{
    QTest::addColumn<QString>("input1");
    QTest::addColumn<QString>("input2");
    QTest::addColumn<qint64>("number1");
    QTest::addColumn<qint64>("number2");
    QTest::addColumn<QStringList>("lines");
    // Two groups of ten values, with means 7.5 / 10 = 0.75 and 23.3 / 10 = 2.33 and a difference
    // of -1.58.
    const QString sleep1 = "0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0 2";
    const QString sleep2 = "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4";
    const QStringList sleepTests = {
        "Variance ratio F = 1.253 with 9 and 9 d.f. (limit 4.026, two-sided P = 0.7427): within "
        "the limit, so Student's pooled t-test was used.",
        "Student's t = -1.861, d.f. 18, two-sided P = 0.07919 (used)",
        "Welch's t = -1.861, d.f. 17.78, two-sided P = 0.07939",
        "Difference of means = -1.58, SE 0.8491, 95% CI -3.364 to 0.2039",
        "Hedges' g = -0.7969, 95% CI -1.665 to 0.09141"};
    // %1 and %2 take the group numbers. %3 takes the Mann-Whitney sentence and the pairing hint,
    // or nothing.
    const QString sleepEnd = "Bayes factor BF10 = 1.266 (JZS prior, r = 0.7071)\n"
                             "Sample size for 80% power at g = -0.7969: 26 per group (90%: 35)\n"
                             "Conclusion: Student's pooled t-test finds no significant difference "
                             "at the 5% level (t(18) = -1.861, P = 0.07919); group %1's mean is "
                             "1.58 lower than group %2's (95% CI of the difference -3.364 to "
                             "0.2039)%3.";
    // R: wilcox.test(sleep1, sleep2, exact = FALSE)$p.value is 0.06932758, also not significant.
    const QString agrees = "; the Mann-Whitney test agrees (P = 0.06933)";
    const QString direction =
        "Direction: difference = group %1 - group %2; t and g are signed the same way.";
    // The stored numbers 3 and 7 replace 1 and 2 throughout. Each QString::arg call fills the
    // lowest placeholder still left.
    QTest::newRow("sleep, stored as groups 3 and 7")
        << sleep1 << sleep2 << qint64(3) << qint64(7)
        << (QStringList{"Group 3: mean 0.75, SD 1.789, SEM 0.56573, n 10",
                        "Group 7: mean 2.33, SD 2.0022, SEM 0.63317, n 10"} +
            sleepTests +
            QStringList{direction.arg(3).arg(7),
                        "Normality (Shapiro-Wilk): group 3 W = 0.9258, P = 0.4079; group 7 W = "
                        "0.9193, P = 0.3511",
                        "Equal variances (Brown-Forsythe): F = 0.2482, d.f. 1 and 18, P = 0.6244",
                        "Mann-Whitney U = 25.5, two-sided P = 0.06933 (normal approximation, ties "
                        "corrected)",
                        "Hodges-Lehmann shift = -1.35, 95% CI -3.6 to 0.1",
                        "Rank-biserial r = -0.49, 95% CI -0.7834 to -0.01809"} +
            // Groups of values of the same size may be pairs.
            sleepEnd.arg(3)
                .arg(7)
                .arg(agrees + ". If the values are paired, choose Design: Paired")
                .split('\n'));
    // Typed: only what needs no values has numbers.
    QTest::newRow("sleep, typed")
        << "summary 0.75 1.7890096577591625 10"
        << "summary 2.33 2.002248735796829 10" << qint64(0) << qint64(0)
        << (QStringList{"Group 1: mean 0.75, SD 1.789, SEM 0.56573, n 10",
                        "Group 2: mean 2.33, SD 2.0022, SEM 0.63317, n 10"} +
            sleepTests +
            QStringList{direction.arg(1).arg(2), "Normality (Shapiro-Wilk): needs raw values",
                        "Equal variances (Brown-Forsythe): needs raw values",
                        "Mann-Whitney U: needs raw values",
                        "Hodges-Lehmann shift: needs raw values",
                        "Rank-biserial r: needs raw values"} +
            sleepEnd.arg(1).arg(2).arg("").split('\n'));
    // No t-test: the rank test still runs; nothing built on t is said.
    QTest::newRow("one value against 59")
        << "1"
        << "2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 "
           "33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60"
        << qint64(0) << qint64(0)
        << QStringList{"Group 1: mean 1, SD NaN, SEM NaN, n 1",
                       "Group 2: mean 31, SD 17.176, SEM 2.2361, n 59",
                       "Group 1 has fewer than 2 values: the variance ratio and the t-tests are "
                       "undefined, so no significance is claimed.",
                       "Difference of means = -30",
                       direction.arg(1).arg(2),
                       "Normality (Shapiro-Wilk): group 1: needs 3 to 5000 values; group 2 W = "
                       "0.9553, P = 0.02972",
                       "Equal variances (Brown-Forsythe): F = 2.897, d.f. 1 and 58, P = 0.09412",
                       "Mann-Whitney U = 0, two-sided P = 0.09402 (normal approximation, ties "
                       "corrected)",
                       "Hodges-Lehmann shift = -30, 95% CI -59 to -1",
                       "Rank-biserial r = -1, no confidence interval, as the groups do not "
                       "overlap",
                       "Bayes factor BF10: not defined"};
    // Constant groups make the t-tests undefined, yet the rank test still runs on the ranks. Every
    // pairwise difference is 2 - 3 = -1, so the shift is -1 with a CI of -1 to -1.
    QTest::newRow("each group constant")
        << "2 2 2"
        << "3 3 3 3" << qint64(0) << qint64(0)
        << QStringList{"Group 1: mean 2, SD 0, SEM 0, n 3",
                       "Group 2: mean 3, SD 0, SEM 0, n 4",
                       "Both SDs are 0: the variance ratio and the t-tests are undefined, so no "
                       "significance is claimed.",
                       "Difference of means = -1",
                       direction.arg(1).arg(2),
                       "Normality (Shapiro-Wilk): group 1: all values equal; group 2: all values "
                       "equal",
                       "Equal variances (Brown-Forsythe): not defined, as the deviations from the "
                       "medians do not vary within the groups",
                       "Mann-Whitney U = 0, two-sided P = 0.02474 (normal approximation, ties "
                       "corrected)",
                       "Hodges-Lehmann shift = -1, 95% CI -1 to -1",
                       "Rank-biserial r = -1, no confidence interval, as the groups do not "
                       "overlap",
                       "Bayes factor BF10: not defined"};
}

void TestTestDetails::wholeTexts()
{
    QFETCH(QString, input1);
    QFETCH(QString, input2);
    QFETCH(qint64, number1);
    QFETCH(qint64, number2);
    QFETCH(QStringList, lines);
    // Both inputs pass through group() and details(), so summary rows get no values and value rows
    // get theirs.
    const TestDetails d = details(group(input1), group(input2));
    // The whole text must match, including its one trailing newline.
    QCOMPARE(QString::fromStdString(detailsText(d, number1, number2)), lines.join('\n') + '\n');
}

// Pieces of the texts of groups of values that the whole texts leave out (values-cases.csv).
void TestTestDetails::valueLines_data()
{
    QTest::addColumn<QString>("input1");
    QTest::addColumn<QString>("input2");
    QTest::addColumn<QStringList>("pieces");
    // absent is text that must not appear anywhere; when it is empty, nothing is checked.
    QTest::addColumn<QString>("absent");

    // With 5 and 6 values, the rank test reports an exact P. Each piece ends in its newline, so it
    // must close a line.
    QTest::newRow("neither group normal, exact rank test")
        << "0.1 0.2 0.4 0.9 6.5"
        << "1.2 1.3 1.9 2.2 3.8 12"
        << QStringList{"Normality (Shapiro-Wilk): group 1 W = 0.6488, P = 0.002576; group 2 W = "
                       "0.6814, P = 0.003909\n",
                       "Mann-Whitney U = 5, two-sided P = 0.08225 (exact)\n",
                       "Hodges-Lehmann shift = -1.4, 95% CI -11.1 to 4.3\n",
                       "Rank-biserial r = -0.6667, 95% CI -0.9088 to -0.08881\n",
                       "Bayes factor BF10 = 0.6408 (JZS prior, r = 0.7071)\n",
                       // R: Student's P 0.3574522; the rank test's, 0.08225, agrees.
                       "; the Mann-Whitney test agrees (P = 0.08225).\n"}
        << "Shapiro-Wilk's P is below";
    // Thirty values per group, with ties, so the rank test uses the normal approximation with tie
    // correction.
    QTest::newRow("ToothGrowth: OJ not normal")
        << "15.2 21.5 17.6 9.7 14.5 10 8.2 9.4 16.5 9.7 19.7 23.3 23.6 26.4 20 25.2 25.8 21.2 14.5 "
           "27.3 25.5 26.4 22.4 24.5 24.8 30.9 26.4 27.3 29.4 23"
        << "4.2 11.5 7.3 5.8 6.4 10 11.2 11.2 5.2 7 16.5 16.5 15.2 17.3 22.5 17.3 13.6 14.5 18.8 "
           "15.5 23.6 18.5 33.9 25.5 26.4 32.5 26.7 21.5 23.3 29.5"
        << QStringList{"Mann-Whitney U = 575.5, two-sided P = 0.06449 (normal approximation, ties "
                       "corrected)\n",
                       "Rank-biserial r = 0.2789, 95% CI -0.008007 to 0.5234\n",
                       "Bayes factor BF10 = 1.199 (JZS prior, r = 0.7071)\n",
                       // R: Student's P 0.06039337, not significant, as the rank test's.
                       "; the Mann-Whitney test agrees (P = 0.06449). If the values are paired, "
                       "choose "
                       "Design: Paired.\n"}
        << "Shapiro-Wilk's P is below";
    // An outlier: Welch's test does not find what the rank test does. R: t.test P 0.1376814,
    // wilcox.test P 0.0001554 (exact).
    QTest::newRow("the rank test does not agree")
        << "1 2 3 4 5 6 7 8"
        << "9 10 11 12 13 14 15 100"
        << QStringList{"Conclusion: Welch's approximate t-test finds no significant difference",
                       "; the Mann-Whitney test does not agree, as it finds a significant "
                       "difference (P = 0.0001554). If the values are paired, choose "
                       "Design: Paired.\n"}
        << QString();
    // Two values against two can be split 6 ways, so the smallest two-sided exact P is 2 / 6 =
    // 0.3333. The interval given is at 1 minus that, 66.67%.
    QTest::newRow("95% out of reach")
        << "1.5 2.5"
        << "3.25 4.75"
        << QStringList{"Normality (Shapiro-Wilk): group 1: needs 3 to 5000 values; group 2: needs "
                       "3 "
                       "to 5000 values\n",
                       "Equal variances (Brown-Forsythe): not defined, as the deviations from the "
                       "medians do not vary within the groups\n",
                       "Mann-Whitney U = 0, two-sided P = 0.3333 (exact)\n",
                       "Hodges-Lehmann shift = -2, 66.67% CI -3.25 to -0.75 (too few values for "
                       "95%)\n",
                       "Bayes factor BF10 = 1.234 (JZS prior, r = 0.7071)\n"}
        << QString();
    // Every pair ties, so U = 2 x 3 / 2 = 3, but no P or interval can be formed.
    QTest::newRow("all values equal")
        << "5 5"
        << "5 5 5"
        << QStringList{"Mann-Whitney U = 3, two-sided P not defined, as all values are equal\n",
                       "Hodges-Lehmann shift = 0, no confidence interval, as all values are "
                       "equal\n"}
        << QString();
    // One value each gives U = 0 with an exact P of 1. Without a t-test, no Conclusion line
    // appears.
    QTest::newRow("one value each")
        << "1"
        << "2"
        << QStringList{"Mann-Whitney U = 0, two-sided P = 1 (exact)\n",
                       "Hodges-Lehmann shift = -1, no confidence interval from one value in each "
                       "group\n"}
        << "Conclusion";
    // Equal means: g is 0, so no sample size; equally spaced values have W = 1 and P = 1.
    QTest::newRow("equal means")
        << "1 2 3"
        << "0 2 4"
        << QStringList{"Normality (Shapiro-Wilk): group 1 W = 1, P = 1; group 2 W = 1, P = 1\n",
                       "Mann-Whitney U = 4.5, two-sided P = 1 (normal approximation, ties "
                       "corrected)\n",
                       "; group 1's mean is the same as group 2's (95% CI of the difference "}
        << "Sample size";
}

void TestTestDetails::valueLines()
{
    QFETCH(QString, input1);
    QFETCH(QString, input2);
    QFETCH(QStringList, pieces);
    QFETCH(QString, absent);
    const QString text =
        QString::fromStdString(detailsText(details(group(input1), group(input2)), 0, 0));
    // Each piece may sit anywhere in the text, unlike texts(), where each expected line must match
    // a whole line.
    for (const QString& piece : pieces)
        QVERIFY2(text.contains(piece), qPrintable(text));
    if (!absent.isEmpty()) QVERIFY2(!text.contains(absent), qPrintable(text));
}

void TestTestDetails::marks_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stars");
    // p is handed to pValueText and significanceStars; text and stars are their expected results.
    QTest::newRow("not significant") << 0.5 << "P = 0.5"
                                     << "ns";
    QTest::newRow("just above 0.05") << 0.0500001 << "P = 0.0500001"
                                     << "ns";
    // Each bound counts as inside its band: 0.05 gets one star, while 0.0500001 gets none.
    QTest::newRow("0.05 itself") << 0.05 << "P = 0.05"
                                 << "*";
    QTest::newRow("0.01 itself") << 0.01 << "P = 0.01"
                                 << "**";
    QTest::newRow("just below 0.01") << 0.0099999 << "P = 0.0099999"
                                     << "**";
    QTest::newRow("0.001 itself") << 0.001 << "P = 0.001"
                                  << "***";
    // 0.0012 lies between 0.001 and 0.01, so it gets two stars.
    QTest::newRow("0.0012") << 0.0012 << "P = 0.0012"
                            << "**";
    QTest::newRow("0.0001 itself") << 0.0001 << "P = 0.0001"
                                   << "****";
    // Below 0.0001 the text gives a bound instead of the value, while the stars stay at four.
    QTest::newRow("tiny") << 1e-300 << "P < 0.0001"
                          << "****";
    // NaN, where no test ran, gives "P undefined" and no stars.
    QTest::newRow("no test") << std::numeric_limits<double>::quiet_NaN() << "P undefined"
                             << "";
}

// The comparison's marks on the chart: the exact P as the details write it, and the asterisks
// with their bounds included.
void TestTestDetails::marks()
{
    QFETCH(double, p);
    QFETCH(QString, text);
    QFETCH(QString, stars);
    QCOMPARE(QString::fromStdString(pValueText(p)), text);
    QCOMPARE(QString::fromStdString(significanceStars(p)), stars);
}

// Expands to a main with no application object that runs the TestTestDetails slots.
QTEST_APPLESS_MAIN(TestTestDetails)
#include "tst_testdetails.moc"
