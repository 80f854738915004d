// SPDX-License-Identifier: GPL-3.0-or-later
// The results sentence as journals print it, built from the details of R's data sets and against
// the sentences R writes from its own numbers (t.test, var.test, Hedges' g from its formula with
// the interval of the noncentral t by uniroot on pt) with the same rounding rules; the rules on
// their own; the sentences of the paired and one-sample designs against those R writes from
// t.test(paired = TRUE) and t.test(mu = ) with Cohen's d and its noncentral interval; the sentence
// of other designs from their numbers.
#include "stats/DesignDetails.h"
#include "stats/GroupComparison.h"
#include "stats/GroupStatistics.h"
#include "stats/ResultSentence.h"
#include "stats/TestDetails.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <vector>

namespace {

std::vector<double> numbers(const QString& text)
{
    std::vector<double> values;
    for (const QString& x : text.split(' ', Qt::SkipEmptyParts))
        values.push_back(x.toDouble());
    return values;
}

// Builds the two-group sentence from raw values: the statistics of each group, then testDetails
// with means, SDs, counts and the values themselves, then resultSentence with the two names.
ResultSentence sentenceOf(const QString& text1, const QString& text2, const QString& name1,
                          const QString& name2)
{
    const std::vector<double> a = numbers(text1), b = numbers(text2);
    const auto na = std::int64_t(a.size()), nb = std::int64_t(b.size());
    const GroupStatistics sa = groupStatistics(a.data(), na), sb = groupStatistics(b.data(), nb);
    const TestDetails d = testDetails(sa.mean, sb.mean, sa.sd, sb.sd, na, nb, GroupValues{a, b});
    return resultSentence(d, 1, 2, name1.toStdString(), name2.toStdString());
}

// Like sentenceOf, but also passes the design, the test value, the alternative and the confidence
// through designDetails, and builds the sentence with designSentence.
ResultSentence designSentenceOf(const QString& text1, const QString& text2, const QString& name1,
                                const QString& name2, Design design, double testValue,
                                Alternative alternative, double confidence)
{
    const std::vector<double> a = numbers(text1), b = numbers(text2);
    const auto na = std::int64_t(a.size()), nb = std::int64_t(b.size());
    const GroupStatistics sa = groupStatistics(a.data(), na), sb = groupStatistics(b.data(), nb);
    const DetailsChoices choices{alternative, confidence};
    const TestDetails d = testDetails(sa.mean, sb.mean, sa.sd, sb.sd, na, nb, GroupValues{a, b});
    const DesignDetails dd = designDetails(design, d, GroupValues{a, b}, testValue, choices);
    return designSentence(dd, d, 1, 2, name1.toStdString(), name2.toStdString());
}

// Values shared by several tests below: the two sleep groups and the casein and horsebean groups.
const QString kSleep1 = "0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0 2";
const QString kSleep2 = "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4";
const QString kCasein = "368 390 379 260 404 318 352 359 216 222 283 332";
const QString kHorsebean = "179 160 136 227 217 168 108 124 143 140";

} // namespace

// Needs no application object, as QTEST_APPLESS_MAIN shows; every test calls the sentence
// functions directly.
class TestSentence : public QObject {
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void html();
    void undefinedTest();
    void numbers_data();
    void numbers();
    void pValues_data();
    void pValues();
    void otherDesigns();
    void designs_data();
    void designs();
    void designHtml();
    void designWithoutTest();
    void comparisons_data();
    void comparisons();
    void kruskalWallis();
};

// R's data sets: a pooled test, Welch's test, not significant, P below .001, tiny and huge
// scales, names with commas, quotes and markup.
void TestSentence::sentences_data()
{
    QTest::addColumn<QString>("values1");
    QTest::addColumn<QString>("values2");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QString>("text");
    // Values as R holds them (sprintf %.17g); Welch's t of the ozone is -4.0749, so -4.07.
    QTest::newRow("chickwts casein and horsebean: pooled, P below .001")
        << QString("368 390 379 260 404 318 352 359 216 222 283 332")
        << QString("179 160 136 227 217 168 108 124 143 140") << QString("casein")
        << QString("horsebean")
        << QString("casein (M = 323.58, SD = 64.43, n = 12) and horsebean (M = 160.20, SD = 38.63, "
                   "n = 10) differed, t(20) = 7.02, p < .001, g = 2.89, 95% CI [1.67, 4.08].");
    QTest::newRow("airquality Ozone, May and August: Welch's test")
        << QString("41 36 12 18 28 23 19 8 7 16 11 14 18 14 34 6 30 11 1 11 4 32 23 45 115 37")
        << QString(
               "39 9 16 78 35 66 122 89 110 44 28 65 22 59 23 31 44 21 9 45 168 73 76 118 84 85")
        << QString("May") << QString("August")
        << QString("May (M = 23.62, SD = 22.22, n = 26) and August (M = 59.96, SD = 39.68, n = 26) "
                   "differed, Welch's t(39.28) = \u22124.07, p < .001, g = \u22121.11, 95% CI "
                   "[\u22121.69, \u22120.53].");
    QTest::newRow("sleep: not significant")
        << QString(
               "0.69999999999999996 -1.6000000000000001 -0.20000000000000001 -1.2 "
               "-0.10000000000000001 3.3999999999999999 3.7000000000000002 0.80000000000000004 0 2")
        << QString("1.8999999999999999 0.80000000000000004 1.1000000000000001 0.10000000000000001 "
                   "-0.10000000000000001 4.4000000000000004 5.5 1.6000000000000001 "
                   "4.5999999999999996 3.3999999999999999")
        << QString("Group 1") << QString("Group 2")
        << QString("Group 1 (M = 0.75, SD = 1.79, n = 10) and Group 2 (M = 2.33, SD = 2.00, n = "
                   "10) did not differ significantly, t(18) = \u22121.86, p = .079, g = "
                   "\u22120.80, 95% CI [\u22121.67, 0.09].");
    // The sleep values times 1e-6 must give the same t, P, g and interval as the plain sleep row;
    // only M and SD change, into powers of ten, since they are below 0.0001.
    QTest::newRow("sleep times 1e-6: powers of ten")
        << QString("6.9999999999999997e-07 -1.5999999999999999e-06 -1.9999999999999999e-07 "
                   "-1.1999999999999999e-06 -9.9999999999999995e-08 3.3999999999999996e-06 "
                   "3.7000000000000002e-06 7.9999999999999996e-07 0 1.9999999999999999e-06")
        << QString("1.8999999999999998e-06 7.9999999999999996e-07 1.1000000000000001e-06 "
                   "9.9999999999999995e-08 -9.9999999999999995e-08 4.4000000000000002e-06 "
                   "5.4999999999999999e-06 1.5999999999999999e-06 4.5999999999999992e-06 "
                   "3.3999999999999996e-06")
        << QString("Group 1") << QString("Group 2")
        << QString("Group 1 (M = 7.50 \u00d7 10\u207b\u2077, SD = 1.79 \u00d7 10\u207b\u2076, n = "
                   "10) and Group 2 (M = 2.33 \u00d7 10\u207b\u2076, SD = 2.00 \u00d7 "
                   "10\u207b\u2076, n = 10) did not differ significantly, t(18) = \u22121.86, p = "
                   ".079, g = \u22120.80, 95% CI [\u22121.67, 0.09].");
    // The same holds at times 1e8: t(20) = 7.02 and g = 2.89 as in the first row, with M and SD
    // above a million shown as powers of ten.
    QTest::newRow("chickwts times 1e8: powers of ten")
        << QString("36800000000 39000000000 37900000000 26000000000 40400000000 31800000000 "
                   "35200000000 35900000000 21600000000 22200000000 28300000000 33200000000")
        << QString("17900000000 16000000000 13600000000 22700000000 21700000000 16800000000 "
                   "10800000000 12400000000 14300000000 14000000000")
        << QString("casein") << QString("horsebean")
        << QString("casein (M = 3.24 \u00d7 10\u00b9\u2070, SD = 6.44 \u00d7 10\u2079, n = 12) and "
                   "horsebean (M = 1.60 \u00d7 10\u00b9\u2070, SD = 3.86 \u00d7 10\u2079, n = 10) "
                   "differed, t(20) = 7.02, p < .001, g = 2.89, 95% CI [1.67, 4.08].");
    // In the plain text the names appear as typed, commas, quotes and angle brackets included;
    // only the html form escapes them.
    QTest::newRow("chickwts linseed and soybean: names with commas, quotes, markup")
        << QString("309 229 181 141 260 203 148 169 213 257 244 271")
        << QString("243 230 248 327 329 250 193 271 316 267 199 171 158 248")
        << QString("linseed, \"raw\"") << QString("soybean <b>")
        << QString("linseed, \"raw\" (M = 218.75, SD = 52.24, n = 12) and soybean <b> (M = 246.43, "
                   "SD = 54.13, n = 14) did not differ significantly, t(24) = \u22121.32, p = "
                   ".199, g = \u22120.50, 95% CI [\u22121.26, 0.26].");
    QTest::newRow("ToothGrowth at dose 0.5: P with three decimals")
        << QString("15.199999999999999 21.5 17.600000000000001 9.6999999999999993 14.5 10 "
                   "8.1999999999999993 9.4000000000000004 16.5 9.6999999999999993")
        << QString(
               "4.2000000000000002 11.5 7.2999999999999998 5.7999999999999998 6.4000000000000004 "
               "10 11.199999999999999 11.199999999999999 5.2000000000000002 7")
        << QString("OJ") << QString("VC")
        << QString("OJ (M = 13.23, SD = 4.46, n = 10) and VC (M = 7.98, SD = 2.75, n = 10) "
                   "differed, t(18) = 3.17, p = .005, g = 1.36, 95% CI [0.39, 2.29].");
    // Every M and SD here is below 0.01, so each shows three significant digits, such as 0.00503
    // and 0.000583.
    QTest::newRow("PlantGrowth in kg: three significant digits below 0.01")
        << QString("0.0041700000000000001 0.0055799999999999999 0.0051799999999999997 0.00611 "
                   "0.0044999999999999997 0.0046100000000000004 0.0051700000000000001 "
                   "0.0045300000000000002 0.0053299999999999997 0.0051399999999999996")
        << QString("0.0063099999999999996 0.0051200000000000004 0.0055399999999999998 "
                   "0.0054999999999999997 0.0053699999999999998 0.0052900000000000004 "
                   "0.0049199999999999999 0.0061500000000000001 0.0057999999999999996 "
                   "0.0052599999999999999")
        << QString("ctrl (kg)") << QString("trt2 (kg)")
        << QString("ctrl (kg) (M = 0.00503, SD = 0.000583, n = 10) and trt2 (kg) (M = 0.00553, SD "
                   "= 0.000443, n = 10) differed, t(18) = \u22122.13, p = .047, g = \u22120.91, "
                   "95% CI [\u22121.79, \u22120.01].");
}

void TestSentence::sentences()
{
    QFETCH(QString, values1);
    QFETCH(QString, values2);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(sentenceOf(values1, values2, name1, name2).text), text);
}

// For word processors: the statistics' letters in italics, names escaped, "<" as an entity.
void TestSentence::html()
{
    // The &, < and > of the name are escaped, and the "<" before .001 is written as an entity too.
    const ResultSentence s = sentenceOf(kCasein, kHorsebean, "casein & <co>", "horsebean");
    QCOMPARE(QString::fromStdString(s.html),
             "casein &amp; &lt;co&gt; (<i>M</i> = 323.58, <i>SD</i> = 64.43, <i>n</i> = 12) and "
             "horsebean (<i>M</i> = 160.20, <i>SD</i> = 38.63, <i>n</i> = 10) differed, "
             "<i>t</i>(20) = 7.02, <i>p</i> &lt; .001, <i>g</i> = 2.89, 95% CI [1.67, 4.08].");
}

// Without a test the sentence says why, and claims nothing.
void TestSentence::undefinedTest()
{
    // testDetails is called here without the values: two SDs of 0 give no t-test, and the sentence
    // names that reason.
    const TestDetails d = testDetails(2, 3, 0, 0, 3, 4);
    QCOMPARE(QString::fromStdString(resultSentence(d, 0, 0).text),
             "Group 1 (M = 2.00, SD = 0.00, n = 3) and Group 2 (M = 3.00, SD = 0.00, n = 4) "
             "cannot be compared: both SDs are 0, so there is no t-test.");
    // A group with a single value gives the reason about fewer than 2 values instead.
    const TestDetails one = testDetails(2, 3, 0, 1, 1, 4);
    QVERIFY(resultSentence(one, 5, 6).text.ends_with(
        "cannot be compared: a group has fewer than 2 values, so there is no t-test."));
}

// Two decimals; three significant digits below 0.01; powers of ten from a million and below
// 0.0001; the minus sign U+2212.
void TestSentence::numbers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 323.58333 << "323.58";
    // 0.9951 rounds to 1.00 at two decimals, and the trailing zeros are kept.
    QTest::newRow("rounds up") << 0.9951 << "1.00";
    QTest::newRow("one digit shows") << 0.0876 << "0.09";
    QTest::newRow("zero") << 0.0 << "0.00";
    // Below 0.01 two decimals would show only zeros, so three significant digits are used:
    // 0.00412.
    QTest::newRow("only zeros in two decimals") << 0.00412345 << "0.00412";
    QTest::newRow("two decimals would round up") << 0.005032 << "0.00503";
    // -0.0099996 rounds to three significant digits as 0.0100, keeping its zeros.
    QTest::newRow("rounded to a new digit") << -0.0099996 << "\u22120.0100";
    QTest::newRow("negative") << -1.0868 << "\u22121.09";
    // 999999.994 stays plain, since it is below a million; 1e6 itself switches to a power of ten.
    QTest::newRow("just below a million") << 999999.994 << "999999.99";
    QTest::newRow("a million") << 1e6 << "1.00 \u00d7 10\u2076";
    QTest::newRow("huge") << -3.2358e20 << "\u22123.24 \u00d7 10\u00b2\u2070";
    QTest::newRow("tiny") << 7.5e-5 << "7.50 \u00d7 10\u207b\u2075";
    // Exponents with several digits are written out in full, here 300 below zero.
    QTest::newRow("tinier") << 1.2345e-300 << "1.23 \u00d7 10\u207b\u00b3\u2070\u2070";
}

void TestSentence::numbers()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(sentenceNumber(x)), text);
}

void TestSentence::pValues_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("text");
    QTest::newRow("three decimals") << 0.07919 << "p = .079";
    QTest::newRow("below .001") << 0.000999 << "p < .001";
    // Exactly .001 is written with "=", not "<".
    QTest::newRow(".001 itself") << 0.001 << "p = .001";
    // At three decimals 0.0496 would read as .050, so one more digit is shown; 0.01004 likewise
    // becomes .0100 and not .010.
    QTest::newRow("would read as .050") << 0.0496 << "p = .0496";
    QTest::newRow(".05 itself") << 0.05 << "p = .050";
    QTest::newRow("would read as .010") << 0.01004 << "p = .0100";
    QTest::newRow("near 1") << 0.99961 << "p > .999";
    // NaN gives a P that is named as undefined, not a number.
    QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << "p undefined";
}

void TestSentence::pValues()
{
    QFETCH(double, p);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(sentenceP(p)), text);
}

// A design's numbers passed in: several groups joined by commas, two d.f., another effect.
void TestSentence::otherDesigns()
{
    // The test's numbers are filled in by hand: two degrees of freedom give "F(2, 27)", and the
    // effect's name and value come from the fields.
    SentenceTest f;
    f.statistic = "F";
    f.statisticHtml = "<i>F</i>";
    f.df = {2, 27};
    f.value = 4.846088;
    f.p = 0.01590996;
    f.significant = true;
    f.effect = "η²";
    f.effectHtml = "η²";
    f.effectValue = 0.2641;
    // 0.0175 is above 0.01 and so is shown at two decimals, 0.02; 0.2641 shows as 0.26.
    f.effectCI = {0.0175, 0.4688};
    // Three groups are joined with commas and a final ", and".
    const ResultSentence s = resultSentence({{"ctrl", 5.032, 0.5830914, 10},
                                             {"trt1", 4.661, 0.7936757, 10},
                                             {"trt2", 5.526, 0.4425733, 10}},
                                            f);
    QCOMPARE(QString::fromStdString(s.text),
             "ctrl (M = 5.03, SD = 0.58, n = 10), trt1 (M = 4.66, SD = 0.79, n = 10), and trt2 "
             "(M = 5.53, SD = 0.44, n = 10) differed, F(2, 27) = 4.85, p = .016, η² = 0.26, 95% "
             "CI [0.02, 0.47].");
}

// Paired: the groups, the paired t-test of the differences and d_z; one sample: a sentence for
// each group against the test value with d. The interval at the confidence chosen, open at one
// end for a one-sided alternative, whose P is named one-sided.
void TestSentence::designs_data()
{
    QTest::addColumn<QString>("values1");
    QTest::addColumn<QString>("values2");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<int>("design");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<int>("alternative");
    QTest::addColumn<double>("confidence");
    QTest::addColumn<QString>("text");
    // Design and Alternative go into the table as ints and are cast back in designs().
    const int paired = int(Design::Paired), one = int(Design::OneSample);
    const int two = int(Alternative::TwoSided), greater = int(Alternative::FirstGreater),
              less = int(Alternative::FirstLess);
    // Ten pairs give t(9); the paired rows leave the names empty, and the sentence then says Group
    // 1 and Group 2.
    QTest::newRow("sleep paired")
        << kSleep1 << kSleep2 << ""
        << "" << paired << 0.0 << two << 0.95
        << "Group 1 (M = 0.75, SD = 1.79, n = 10) and Group 2 (M = 2.33, SD = 2.00, n = 10) "
           "differed, t(9) = \u22124.06, p = .003, d_z = \u22121.28, 95% CI [\u22122.12, "
           "\u22120.41].";
    // With FirstLess at 90%, the interval is open at its lower end and the P is called one-sided.
    QTest::newRow("sleep paired, first less, 90%")
        << kSleep1 << kSleep2 << ""
        << "" << paired << 0.0 << less << 0.90
        << "Group 1 (M = 0.75, SD = 1.79, n = 10) and Group 2 (M = 2.33, SD = 2.00, n = 10) "
           "differed, t(9) = \u22124.06, one-sided p = .001, d_z = \u22121.28, 90% CI "
           "[\u2212\u221e, \u22120.70].";
    // With FirstGreater the open end is the upper one.
    QTest::newRow("ToothGrowth OJ and VC paired, first greater, 99%")
        << "15.2 21.5 17.6 9.7 14.5 10 8.2 9.4 16.5 9.7 19.7 23.3 23.6 26.4 20 25.2 25.8 21.2 "
           "14.5 27.3 25.5 26.4 22.4 24.5 24.8 30.9 26.4 27.3 29.4 23"
        << "4.2 11.5 7.3 5.8 6.4 10 11.2 11.2 5.2 7 16.5 16.5 15.2 17.3 22.5 17.3 13.6 14.5 18.8 "
           "15.5 23.6 18.5 33.9 25.5 26.4 32.5 26.7 21.5 23.3 29.5"
        << "OJ"
        << "VC" << paired << 0.0 << greater << 0.99
        << "OJ (M = 20.66, SD = 6.61, n = 30) and VC (M = 16.96, SD = 8.27, n = 30) differed, "
           "t(29) = 3.30, one-sided p = .001, d_z = 0.60, 99% CI [0.14, \u221e].";
    // One sample gives two sentences, each group tested against the test value 0 with its own t(9)
    // and d.
    QTest::newRow("sleep against 0")
        << kSleep1 << kSleep2 << ""
        << "" << one << 0.0 << two << 0.95
        << "Group 1 (M = 0.75, SD = 1.79, n = 10) did not differ significantly from 0, t(9) = "
           "1.33, p = .218, d = 0.42, 95% CI [\u22120.24, 1.06]. Group 2 (M = 2.33, SD = 2.00, n "
           "= 10) differed from 0, t(9) = 3.68, p = .005, d = 1.16, 95% CI [0.33, 1.96].";
    QTest::newRow("PlantGrowth ctrl and trt2 against 5, first greater, 90%")
        << "4.17 5.58 5.18 6.11 4.5 4.61 5.17 4.53 5.33 5.14"
        << "6.31 5.12 5.54 5.5 5.37 5.29 4.92 6.15 5.8 5.26"
        << "ctrl"
        << "trt2" << one << 5.0 << greater << 0.90
        << "ctrl (M = 5.03, SD = 0.58, n = 10) did not differ significantly from 5, t(9) = 0.17, "
           "one-sided p = .433, d = 0.05, 90% CI [\u22120.35, \u221e]. trt2 (M = 5.53, SD = "
           "0.44, n = 10) differed from 5, t(9) = 3.76, one-sided p = .002, d = 1.19, 90% CI "
           "[0.62, \u221e].";
    QTest::newRow("sleep against -0.5, first less")
        << kSleep1 << kSleep2 << ""
        << "" << one << -0.5 << less << 0.95
        << "Group 1 (M = 0.75, SD = 1.79, n = 10) did not differ significantly from \u22120.5, "
           "t(9) = 2.21, one-sided p = .973, d = 0.70, 95% CI [\u2212\u221e, 1.27]. Group 2 (M = "
           "2.33, SD = 2.00, n = 10) did not differ significantly from \u22120.5, t(9) = 4.47, "
           "one-sided p = .999, d = 1.41, 95% CI [\u2212\u221e, 2.14].";
}

void TestSentence::designs()
{
    QFETCH(QString, values1);
    QFETCH(QString, values2);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(int, design);
    QFETCH(double, testValue);
    QFETCH(int, alternative);
    QFETCH(double, confidence);
    QFETCH(QString, text);
    const ResultSentence s = designSentenceOf(values1, values2, name1, name2, Design(design),
                                              testValue, Alternative(alternative), confidence);
    // Only the plain text is compared here; designHtml checks the html form.
    QCOMPARE(QString::fromStdString(s.text), text);
}

// d_z with its z as a subscript, the one-sided P's letter in italics, names escaped.
void TestSentence::designHtml()
{
    // A name with markup is escaped, and an empty second name is shown as Group 2.
    const ResultSentence paired = designSentenceOf(kSleep1, kSleep2, "drug <A>", "", Design::Paired,
                                                   0, Alternative::FirstLess, 0.90);
    QCOMPARE(QString::fromStdString(paired.html),
             "drug &lt;A&gt; (<i>M</i> = 0.75, <i>SD</i> = 1.79, <i>n</i> = 10) and Group 2 "
             "(<i>M</i> = 2.33, <i>SD</i> = 2.00, <i>n</i> = 10) differed, <i>t</i>(9) = "
             "\u22124.06, one-sided <i>p</i> = .001, <i>d</i><sub>z</sub> = \u22121.28, 90% CI "
             "[\u2212\u221e, \u22120.70].");
    const ResultSentence one = designSentenceOf(kSleep1, kSleep2, "", "", Design::OneSample, 0,
                                                Alternative::TwoSided, 0.95);
    // Only the start is compared: the first group's sentence up to its CI.
    QVERIFY(one.html.starts_with("Group 1 (<i>M</i> = 0.75, <i>SD</i> = 1.79, <i>n</i> = 10) did "
                                 "not differ significantly from 0, <i>t</i>(9) = 1.33, <i>p</i> "
                                 "= .218, <i>d</i> = 0.42, 95% CI"));
}

// Where a design has no test the sentence says why and claims nothing.
void TestSentence::designWithoutTest()
{
    // Paired needs equal sizes; 10 and 3 values give only the reason, with both counts.
    const ResultSentence unequal =
        designSentenceOf(kSleep1, "1 2 3", "", "", Design::Paired, 0, Alternative::TwoSided, 0.95);
    QCOMPARE(QString::fromStdString(unequal.text),
             "Paired needs two groups of the same size (10 and 3).");
    // "1 2 3" minus "0 1 2" gives the differences 1, 1, 1, whose SD is 0.
    const ResultSentence same = designSentenceOf("1 2 3", "0 1 2", "a", "b", Design::Paired, 0,
                                                 Alternative::TwoSided, 0.95);
    QCOMPARE(QString::fromStdString(same.text),
             "a (M = 2.00, SD = 1.00, n = 3) and b (M = 1.00, SD = 1.00, n = 3) cannot be "
             "compared: the differences' SD is 0, so there is no t-test.");
    // A single value gives SD undefined; section keeps only the first sentence, group 1's, since
    // group 2 gets one of its own after it.
    const ResultSentence one =
        designSentenceOf("4", kSleep2, "", "", Design::OneSample, 3, Alternative::TwoSided, 0.95);
    QCOMPARE(QString::fromStdString(one.text).section(". ", 0, 0),
             "Group 1 (M = 4.00, SD = undefined, n = 1) cannot be compared with 3: there are fewer "
             "than 2 values, so there is no t-test");
}

// Several groups: the test the comparison's conclusion names, with its own F and d.f. (R's
// oneway.test and anova(lm())), η² and its interval from the noncentral F.
void TestSentence::comparisons_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    const QString ctrl = "4.17 5.58 5.18 6.11 4.5 4.61 5.17 4.53 5.33 5.14";
    const QString trt1 = "4.81 4.17 4.41 3.59 5.87 3.83 6.03 4.89 4.32 4.69";
    const QString trt2 = "6.31 5.12 5.54 5.5 5.37 5.29 4.92 6.15 5.8 5.26";
    // With all three groups spread, the conclusion names Welch's ANOVA, with a fractional
    // denominator d.f. of 17.13; the interval's lower end, 0.00990, is below 0.01 and so shows
    // three significant digits.
    QTest::newRow("PlantGrowth: Welch's ANOVA")
        << QStringList{ctrl, trt1, trt2}
        << "ctrl (M = 5.03, SD = 0.58, n = 10), trt1 (M = 4.66, SD = 0.79, n = 10), and trt2 (M = "
           "5.53, SD = 0.44, n = 10) differed, Welch's F(2, 17.13) = 5.18, p = .017, η² = 0.26, "
           "95% CI [0.00990, 0.46].";
    // A group of five equal values changes the named test to the one-way ANOVA: 10 + 10 + 5 values
    // less 3 groups gives F(2, 22).
    QTest::newRow("a group without spread: the one-way ANOVA")
        << QStringList{ctrl, trt1, "5 5 5 5 5"}
        << "ctrl (M = 5.03, SD = 0.58, n = 10), trt1 (M = 4.66, SD = 0.79, n = 10), and trt2 (M = "
           "5.00, SD = 0.00, n = 5) did not differ significantly, F(2, 22) = 0.99, p = .389, η² = "
           "0.08, 95% CI [0.00, 0.28].";
}

// Builds one vector of values per row entry, passes spans over them to compareGroups, and names
// the groups for the sentence.
void TestSentence::comparisons()
{
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    std::vector<std::vector<double>> groups;
    for (const QString& v : values)
        groups.push_back(::numbers(v));
    // The spans point into groups, which must stay alive and unchanged until compareGroups is
    // done.
    const std::vector<std::span<const double>> spans(groups.begin(), groups.end());
    // Only three names exist, so a row must not hold more than three groups.
    const std::vector<std::string> names = {"ctrl", "trt1", "trt2"};
    std::vector<ComparedGroup> named;
    for (std::size_t i = 0; i < groups.size(); ++i)
        named.push_back({names[i], groups[i]});
    const ResultSentence s = comparisonSentence(compareGroups(spans), named);
    QCOMPARE(QString::fromStdString(s.text), text);
}

// Where the conclusion names Kruskal-Wallis: H with its d.f., and no effect size. R:
// kruskal.test(weight ~ group, PlantGrowth): 7.98822874944, 2 d.f., P = 0.01842375573.
void TestSentence::kruskalWallis()
{
    // The comparison is filled by hand with only the means, SDs, counts and Kruskal-Wallis numbers
    // the sentence needs.
    GroupComparison c;
    c.means = {5.032, 4.661, 5.526};
    c.sds = {0.5830914, 0.7936757, 0.4425733};
    c.counts = {10, 10, 10};
    c.kruskalH = 7.98822874944;
    c.kruskalDf = 2;
    c.kruskalP = 0.01842375573;
    // Choosing Dunn as the pairwise method is what makes the sentence name H.
    c.chosen = GroupComparison::Pairwise::Dunn;
    // The named groups carry no values; the sentence takes its M, SD and n from c.
    const std::vector<ComparedGroup> named = {{"ctrl", {}}, {"trt1", {}}, {"trt2", {}}};
    const ResultSentence s = comparisonSentence(c, named);
    QCOMPARE(
        QString::fromStdString(s.text),
        "ctrl (M = 5.03, SD = 0.58, n = 10), trt1 (M = 4.66, SD = 0.79, n = 10), and trt2 (M = "
        "5.53, SD = 0.44, n = 10) differed, H(2) = 7.99, p = .018.");
    // 7.98822874944 shows as 7.99 and P 0.0184 as .018; the html form puts H and p in italics.
    QVERIFY(s.html.ends_with("differed, <i>H</i>(2) = 7.99, <i>p</i> = .018."));
}

QTEST_APPLESS_MAIN(TestSentence)
#include "tst_sentence.moc"
