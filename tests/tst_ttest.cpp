// SPDX-License-Identifier: GPL-3.0-or-later
// The t-test decision and its result text, against independent reference values.
#include "stats/TTest.h"
#include "tests/PureSupport.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

// Checks the t-test arithmetic, the critical-value helpers and the result text, all without
// widgets, so the suite runs under QTEST_APPLESS_MAIN.
class TestTTest : public QObject {
    Q_OBJECT
private slots:
    void reference_data();
    void reference();
    void resultText_data();
    void resultText();
    void criticalValues_data();
    void criticalValues();
    void hugeCountsSaturate();
};

// Each CSV row becomes one data row named after its label column. The header must match exactly,
// so a reordered file fails here rather than feeding columns to the wrong arguments.
void TestTTest::reference_data()
{
    QTest::addColumn<QList<QByteArray>>("f");
    QFile csv(testData("reference/ttest-cases.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(csv.readLine().trimmed(),
             QByteArray("label,mean1,mean2,sd1,sd2,n1,n2,test,F,limit,t,df,p,level"));
    while (!csv.atEnd()) {
        // trimmed() drops the line ending before splitting; fields are split on bare commas, so no
        // field may contain a quoted comma.
        const QList<QByteArray> f = csv.readLine().trimmed().split(',');
        // Lines without exactly 14 fields, such as a blank last line, are skipped rather than
        // failing the test.
        if (f.size() == 14) QTest::newRow(f[0].constData()) << f;
    }
}

void TestTTest::reference()
{
    QFETCH(QList<QByteArray>, f);
    // Columns 1 to 6 are mean1, mean2, sd1, sd2, n1 and n2, in tTest's argument order.
    const TTestOutcome r = tTest(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                                 f[5].toLongLong(), f[6].toLongLong());
    // The tolerance is relative to the reference b, so a reference of 0 demands an exact 0.
    // Infinities need the explicit equality test because inf minus inf is NaN, which fails any <=
    // comparison.
    auto close = [](double a, double b, double rel) {
        return (std::isinf(a) && a == b) || std::fabs(a - b) <= rel * std::fabs(b);
    };
    // Column 7 names the branch taken: "pooled" for Student's test, "approximate" when the
    // variance ratio exceeded its limit.
    QCOMPARE(r.pooled ? QByteArray("pooled") : QByteArray("approximate"), f[7]);
    const double F = f[8] == "inf" ? std::numeric_limits<double>::infinity() : f[8].toDouble();
    QVERIFY2(close(r.F, F, 1e-12), qPrintable(QString::number(r.F, 'g', 17)));
    QVERIFY2(close(r.limit, f[9].toDouble(), 1e-9), qPrintable(QString::number(r.limit, 'g', 17)));
    QVERIFY2(close(r.t, f[10].toDouble(), 1e-12), qPrintable(QString::number(r.t, 'g', 17)));
    // df and level go through QCOMPARE's fuzzy double comparison rather than the relative
    // tolerance used above.
    QCOMPARE(r.df, f[11].toDouble());
    QCOMPARE(r.level, f[13].toDouble());
}

// Result texts use '\r' between lines. For the first row, the pooled variance is 4 and the
// standard error is sqrt(4*(1/4+1/4)) = 1.414, giving t = 3/1.414 = 2.121 on 4+4-2 = 6 d.f. t is
// shown unsigned although mean2 exceeds mean1.
void TestTTest::resultText_data()
{
    QTest::addColumn<double>("mean1");
    QTest::addColumn<double>("mean2");
    QTest::addColumn<double>("sd1");
    QTest::addColumn<double>("sd2");
    QTest::addColumn<qint64>("n1");
    QTest::addColumn<qint64>("n2");
    QTest::addColumn<QString>("text");
    const QString pooled = "Student's t-test:\r\r  t = ";
    const QString approx = "Variance ratio exceeded limit- approximate t-test:\r\r  t = ";
    QTest::newRow("pooled, not significant")
        << 4.0 << 7.0 << 2.0 << 2.0 << qint64(4) << qint64(4)
        << pooled + "2.121\r  Significance: Not significant\r  Degrees of freedom: 6";
    // The pooled variance is (1.21+1)/2 = 1.105, so SE = sqrt(1.105*2/8) = 0.5256 and t =
    // 1.2/0.5256 = 2.283. That lies between the 14 d.f. 5 % point (2.145) and the 1 % point
    // (2.977).
    QTest::newRow("pooled 0.05") << 5.0 << 6.2 << 1.1 << 1.0 << qint64(8) << qint64(8)
                                 << pooled +
                                        "2.283\r  Significance: P<= 0.05\r  Degrees of freedom: 14";
    // The variance ratio 25 exceeds the limit, so the test is approximate. SE = sqrt(1/10+25/10) =
    // 1.6125 gives t = 1.24, and Welch d.f. = 2.6²/((0.1²+2.5²)/9) = 9.72.
    QTest::newRow("approximate, Welch d.f.")
        << 10.0 << 12.0 << 1.0 << 5.0 << qint64(10) << qint64(10)
        << approx + "1.24\r  Significance: Not significant\r  Degrees of freedom: 9.72";
    // Even t = 100/sqrt(1/2+1/1) = 81.65 is reported as not significant when one group has a
    // single value.
    QTest::newRow("a group of one value is never significant")
        << 0.0 << 100.0 << 1.0 << 1.0 << qint64(2) << qint64(1)
        << approx + "81.65\r  Significance: Not significant\r  Degrees of freedom: 1";
    QTest::newRow("n of 1 has no variance limit")
        << 5.0 << 6.0 << 1.0 << 1.0 << qint64(1) << qint64(10)
        << approx + "0.953\r  Significance: Not significant\r  Degrees of freedom: 9";
    // With no spread, a difference gives t = Inf and equal means give 0/0 = NaN; neither is ever
    // claimed significant, and d.f. falls back to n1+n2-2.
    QTest::newRow("both SD 0, different means: no P, no claim")
        << 1.0 << 2.0 << 0.0 << 0.0 << qint64(5) << qint64(5)
        << approx + "Inf\r  Significance: Not significant\r  Degrees of freedom: 8";
    QTest::newRow("both SD 0, equal means")
        << 2.0 << 2.0 << 0.0 << 0.0 << qint64(5) << qint64(5)
        << approx + "NaN\r  Significance: Not significant\r  Degrees of freedom: 8";
    // The d.f. text still shows n1+n2-2 for counts of zero (-2) and negative counts (-3-4-2 = -9).
    QTest::newRow("untouched summary fields")
        << 0.0 << 0.0 << 0.0 << 0.0 << qint64(0) << qint64(0)
        << approx + "NaN\r  Significance: Not significant\r  Degrees of freedom: -2";
    QTest::newRow("negative n")
        << 1.0 << 2.0 << 1.0 << 1.0 << qint64(-3) << qint64(-4)
        << approx + "NaN\r  Significance: Not significant\r  Degrees of freedom: -9";
    QTest::newRow("equal means, large d.f. not significant")
        << 3.0 << 3.0 << 1.0 << 1.0 << qint64(5001) << qint64(5001)
        << pooled + "0\r  Significance: Not significant\r  Degrees of freedom: 10000";
    // t = 0.23/sqrt(4*2/501) = 1.82 is below the 1000 d.f. 5 % point of about 1.962.
    QTest::newRow("1000 d.f., t 1.82 not significant")
        << 10.0 << 10.23 << 2.0 << 2.0 << qint64(501) << qint64(501)
        << pooled + "1.82\r  Significance: Not significant\r  Degrees of freedom: 1000";
}

void TestTTest::resultText()
{
    QFETCH(double, mean1);
    QFETCH(double, mean2);
    QFETCH(double, sd1);
    QFETCH(double, sd2);
    QFETCH(qint64, n1);
    QFETCH(qint64, n2);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(tTest(mean1, mean2, sd1, sd2, n1, n2).text), text);
}

// Textbook table values: two-sided points of Student's t and upper 2.5 % points of F.
void TestTTest::criticalValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // tCritical takes degrees of freedom and a two-sided probability; fLimit takes the two degrees
    // of freedom of the upper 2.5 % F point.
    QTest::newRow("t 10 df 5%") << tCritical(10, 0.05) << 2.228138851986274;
    QTest::newRow("t 10 df 1%") << tCritical(10, 0.01) << 3.169272672616958;
    QTest::newRow("t 10 df 0.1%") << tCritical(10, 0.001) << 4.586893858658;
    QTest::newRow("t 1 df 5%") << tCritical(1, 0.05) << 12.706204736174707;
    QTest::newRow("t 0 df") << tCritical(0, 0.05) << std::nan("");
    QTest::newRow("F 2,2") << fLimit(2, 2) << 39.0;
    QTest::newRow("F 1,1") << fLimit(1, 1) << 647.7890114778451;
    QTest::newRow("F 0,5") << fLimit(0, 5) << std::nan("");
}

void TestTTest::criticalValues()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // NaN never equals itself, so an expected NaN is checked with isnan instead; all other values
    // must agree to a relative 1e-11.
    if (std::isnan(expected))
        QVERIFY(std::isnan(value));
    else
        QVERIFY2(std::fabs(value - expected) <= 1e-11 * expected,
                 qPrintable(QString::number(value, 'g', 17)));
}

// n1+n2-2 with both counts at the largest qint64 would overflow; the expected d.f. and text show
// it held at the maximum instead. At the low end, the text shows a rounded double rather than the
// exact integer.
void TestTTest::hugeCountsSaturate()
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const TTestOutcome r = tTest(1, 2, 1, 1, max, max);
    QVERIFY(r.pooled);
    QCOMPARE(r.df, double(max));
    QVERIFY(QString::fromStdString(r.text).endsWith("Degrees of freedom: 9223372036854775807"));
    QCOMPARE(r.level, 0.001);
    const TTestOutcome low = tTest(1, 2, 1, 1, std::numeric_limits<qint64>::min(), 0);
    QVERIFY(QString::fromStdString(low.text).endsWith("Degrees of freedom: -9223372036854776000"));
}

// No QApplication is created, since nothing here uses widgets or the clipboard.
QTEST_APPLESS_MAIN(TestTTest)
#include "tst_ttest.moc"
