// SPDX-License-Identifier: GPL-3.0-or-later
// What other programs read: the adjusted P values against R's p.adjust, the results and groups
// tables byte for byte, and the details table a word processor or spreadsheet pastes.
#include "files/ExportText.h"
#include "stats/GroupStatistics.h"
#include "stats/Module1.h"
#include "stats/PAdjust.h"
#include "stats/TestDetails.h"
#include "tests/PureSupport.h"

#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double NA = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Doubles = std::vector<double>;

// The details a test row is written from, made by hand so that every byte is known.
TestDetails handMade(bool pooled, double t, double df, double p, double rankP)
{
    TestDetails d;
    d.group1 = {4, 2, 1, 4};
    d.group2 = {0.30000000000000004, 1e-7, 5e-8, 4};
    d.decision.pooled = pooled;
    d.decision.p = p;
    (pooled ? d.student : d.welch) = {t, df, p};
    d.difference = 3.6999999999999997;
    d.differenceCI = {-0.125, 7.5};
    d.hedgesG = 1.2345678901234567;
    d.hedgesCI = {-1e-300, 1.7976931348623157e308};
    if (!std::isnan(rankP)) {
        d.fromValues.emplace();
        d.fromValues->rankSum.p = rankP;
    }
    return d;
}

// The rows of the first table of an HTML text, each cell's text.
QList<QStringList> tableRows(const QString& html)
{
    QList<QStringList> rows;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"tr") rows.append(QStringList());
        if (xml.isStartElement() && (xml.name() == u"td" || xml.name() == u"th"))
            rows.last() << xml.readElementText();
    }
    if (xml.hasError()) rows = {{"not well formed: " + xml.errorString()}};
    return rows;
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT
private slots:
    void init();
    void adjustedP_data();
    void adjustedP();
    void numbers_data();
    void numbers();
    void resultsTable();
    void repeatedPairs();
    void groupsTable();
    void detailsTable_data();
    void detailsTable();
    void detailsTableTinyP();

private:
    std::unique_ptr<Module1> m_data;
};

void TestExports::init()
{
    m_data = std::make_unique<Module1>();
}

// R 4.2: sprintf("%.17g", p.adjust(p, "holm")) and p.adjust(p, "BH").
void TestExports::adjustedP_data()
{
    QTest::addColumn<Doubles>("p");
    QTest::addColumn<Doubles>("holm");
    QTest::addColumn<Doubles>("bh");
    QTest::newRow("four") << Doubles{0.01, 0.04, 0.03, 0.005}
                          << Doubles{0.029999999999999999, 0.059999999999999998,
                                     0.059999999999999998, 0.02}
                          << Doubles{0.02, 0.040000000000000001, 0.039999999999999994, 0.02};
    QTest::newRow("ties and NA, not counted")
        << Doubles{0.0001, 0.5, NA, 0.02, 0.02, 0.8}
        << Doubles{0.00050000000000000001, 1, NA, 0.080000000000000002, 0.080000000000000002, 1}
        << Doubles{0.00050000000000000001, 0.625, NA, 0.033333333333333333, 0.033333333333333333,
                   0.80000000000000004};
    QTest::newRow("capped at 1") << Doubles{0.9, 0.95, 0.6} << Doubles{1, 1, 1}
                                 << Doubles{0.94999999999999996, 0.94999999999999996,
                                            0.94999999999999996};
    QTest::newRow("one test") << Doubles{0.04} << Doubles{0.040000000000000001}
                              << Doubles{0.040000000000000001};
    QTest::newRow("tiny P") << Doubles{1e-300, 0.3, 0.049}
                            << Doubles{3.0000000000000002e-300, 0.29999999999999999,
                                       0.098000000000000004}
                            << Doubles{3.0000000000000002e-300, 0.29999999999999999,
                                       0.07350000000000001};
    QTest::newRow("none") << Doubles{} << Doubles{} << Doubles{};
}

// Bit for bit: the same operations in the same order as R.
void TestExports::adjustedP()
{
    QFETCH(Doubles, p);
    QFETCH(Doubles, holm);
    QFETCH(Doubles, bh);
    auto same = [](const Doubles& got, const Doubles& expected) {
        if (got.size() != expected.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!(got[i] == expected[i] || (std::isnan(got[i]) && std::isnan(expected[i]))))
                return false;
        return true;
    };
    QVERIFY(same(holmAdjusted(p), holm));
    QVERIFY(same(benjaminiHochbergAdjusted(p), bh));
}

void TestExports::numbers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("binary noise kept") << 0.30000000000000004 << "0.30000000000000004";
    QTest::newRow("17 digits") << 1.2345678901234567 << "1.2345678901234567";
    QTest::newRow("small") << 1e-7 << "1e-07";
    QTest::newRow("subnormal") << 5e-324 << "5e-324";
    QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    QTest::newRow("whole") << 123456789.0 << "123456789";
    QTest::newRow("negative zero") << -0.0 << "-0";
    QTest::newRow("undefined") << NA << "NA";
    QTest::newRow("infinite") << kInf << "Inf";
    QTest::newRow("minus infinite") << -kInf << "-Inf";
}

// The text is the shortest that reads back as the same double.
void TestExports::numbers()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(csvNumber(x)), text);
    if (std::isfinite(x)) QCOMPARE(text.toDouble(), x);
}

// Names quoted where RFC 4180 needs it (and where a name reads as a number), Student and Welch,
// a test whose group is gone, a test without a result; p_holm and p_bh over the two with a P
// (R: p.adjust(c(0.04, 0.01, NA, NA)) is 0.04, 0.02, NA, NA both ways).
void TestExports::resultsTable()
{
    storeGroup(*m_data, {1, 5, 5, 5});
    QVERIFY(m_data->addValue(0.5));
    QVERIFY(m_data->storeGroup("Dose, 5 \"mg\""));
    QVERIFY(m_data->addValue(2));
    QVERIFY(m_data->storeGroup("5"));
    QVERIFY(m_data->addValue(3));
    QVERIFY(m_data->storeGroup("Gewässer µg"));
    storeResult(*m_data, 1, 2, 2.5, 0.05, 6);
    storeResult(*m_data, 3, 4, 3, 0.01, 4.5);
    storeResult(*m_data, 1, 7, 0, 0, 0); // group 7 was never stored
    storeResult(*m_data, 2, 2, 0, 0, 0);
    TestDetails undefined = handMade(false, NA, NA, NA, NA);
    undefined.decision.undefined = true;
    const std::vector<std::optional<TestDetails>> details{
        handMade(true, -2.5, 6, 0.04, 0.028571428571428571),
        handMade(false, 3, 4.4999999999999991, 0.01, NA), std::nullopt, undefined};
    const QByteArray group1 = "4,4,2,";
    const QByteArray group2 = "4,0.30000000000000004,1e-07,";
    const QByteArray estimates = "3.6999999999999997,-0.125,7.5,1.2345678901234567,-1e-300,"
                                 "1.7976931348623157e+308,";
    const QByteArray name2 = "\"Dose, 5 \"\"mg\"\"\"";
    const QByteArray expected =
        "test,group_1,name_1,n_1,mean_1,sd_1,group_2,name_2,n_2,mean_2,sd_2,test_used,t,df,p,"
        "p_holm,p_bh,difference,ci_low,ci_high,hedges_g,g_ci_low,g_ci_high,mann_whitney_p\r\n" +
        ("1,1,\"Group 1\"," + group1 + "2," + name2 + "," + group2 +
         "Student,-2.5,6,0.04,0.04,0.04," + estimates + "0.02857142857142857\r\n") +
        ("2,3,\"5\"," + group1 + "4,\"Gewässer µg\"," + group2 +
         "Welch,3,4.499999999999999,0.01,0.02,0.02," + estimates + "NA\r\n") +
        "3,1,\"Group 1\",NA,NA,NA,7,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA\r\n" +
        ("4,2," + name2 + "," + group1 + "2," + name2 + "," + group2 + "NA,NA,NA,NA,NA,NA," +
         estimates + "NA\r\n");
    // Line by line, so that a failure shows the line.
    QCOMPARE(QByteArray::fromStdString(resultsCsv(*m_data, details)).split('\n'),
             expected.split('\n'));
}

// A pair of groups tested again, either way round, is one hypothesis: p.adjust over the three
// pairs (R: p.adjust(c(0.04, 0.01, 0.03), "holm") is 0.06, 0.03, 0.06; "BH" 0.04, 0.03, 0.04),
// each row of a pair with its pair's value. A deleted result has no row and is not counted;
// the others keep their numbers.
void TestExports::repeatedPairs()
{
    for (int g = 0; g < 3; ++g)
        storeGroup(*m_data, {1, 2, 3});
    storeResult(*m_data, 1, 2, 2.5, 0.05, 6);
    storeResult(*m_data, 1, 3, 3, 0.05, 6);
    storeResult(*m_data, 2, 1, 2.5, 0.05, 6);
    storeResult(*m_data, 1, 3, 1, 0, 6);
    storeResult(*m_data, 2, 3, 2.8, 0.05, 6);
    const std::int64_t deleted = 4;
    QCOMPARE(m_data->deleteTests(&deleted, 1), 1);
    const std::vector<std::optional<TestDetails>> details{
        handMade(true, 2.5, 6, 0.04, NA), handMade(true, 3, 6, 0.01, NA),
        handMade(true, -2.5, 6, 0.04, NA), handMade(true, 1, 6, 0.5, NA),
        handMade(true, 2.8, 6, 0.03, NA)};
    QStringList got;
    for (const QByteArray& line :
         QByteArray::fromStdString(resultsCsv(*m_data, details)).split('\n').mid(1)) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() > 16) got << QString(f[0] + " " + f[14] + " " + f[15] + " " + f[16]);
    }
    QCOMPARE(got, QStringList({"1 0.04 0.06 0.04", "2 0.01 0.03 0.03", "3 0.04 0.06 0.04",
                               "5 0.03 0.06 0.04"}));
}

// One column a group, shorter ones ending in empty cells; every value reads back exactly.
void TestExports::groupsTable()
{
    storeGroup(*m_data, {0.1, 1e-7, -3.25, 123456789.123});
    QVERIFY(m_data->addValue(5e-324));
    QVERIFY(m_data->storeGroup("1e5"));
    storeGroup(*m_data, {0.30000000000000004, -0.0, 1.7976931348623157e308});
    QVERIFY(m_data->setGroupName(3, "say \"hi\", twice"));
    QCOMPARE(QByteArray::fromStdString(groupsCsv(*m_data)),
             QByteArray("\"Group 1\",\"1e5\",\"say \"\"hi\"\", twice\"\r\n"
                        "0.1,5e-324,0.30000000000000004\r\n"
                        "1e-07,,-0\r\n"
                        "-3.25,,1.7976931348623157e+308\r\n"
                        "123456789.123,,\r\n"));
}

void TestExports::detailsTable_data()
{
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("head1");
    QTest::addColumn<bool>("values");
    QTest::newRow("default names, values") << ""
                                           << "Group 1" << true;
    QTest::newRow("a name with markup, no values") << "A & <B>"
                                                   << "A & <B> (group 1)" << false;
}

// The worked example 1, 5, 5, 5 against 4, 8, 8, 8. Reference (R 4.2): t.test(x, y,
// var.equal = TRUE): t = -2.12132, d.f. 6, P = 0.07814075, CI -6.460456 to 0.4604559; the same
// for Welch's; var.test: F = 1, P = 1; shapiro.test: W = 0.62978, P = 0.001241 for both; the
// ANOVA of the deviations from the medians: F = 0, P = 1; wilcox.test(x, y, conf.int = TRUE,
// exact = FALSE): W = 3, P = 0.172, shift -3, CI -7 to 1; Hedges' g -1.30294 with the interval
// of the noncentral t (uniroot on pt with ncp) -2.66758 to 0.138193; the JZS Bayes factor by
// integrate(), r = sqrt(2) / 2: 1.485008.
void TestExports::detailsTable()
{
    QFETCH(QString, name1);
    QFETCH(QString, head1);
    QFETCH(bool, values);
    const Doubles x{1, 5, 5, 5};
    const Doubles y{4, 8, 8, 8};
    const TestDetails d =
        testDetails(4, 7, 2, 2, 4, 4, values ? std::optional(GroupValues{x, y}) : std::nullopt);
    const QString html =
        QString::fromStdString(detailsHtml(d, 1, 2, name1.toStdString(), "Group 2"));
    QVERIFY(html.startsWith("<html><head><meta charset=\"utf-8\"/></head>"));
    QList<QStringList> expected{{"Group", "Mean", "SD", "SEM", "n"},
                                {head1, "4", "2", "1", "4"},
                                {"Group 2", "7", "2", "1", "4"},
                                {"Test", "Statistic", "d.f. 1", "d.f. 2", "P"},
                                {"Variance ratio F", "1", "3", "3", "1"},
                                {"Student's t (used)", "-2.121", "6", "", "0.07814"},
                                {"Welch's t", "-2.121", "6", "", "0.07814"}};
    if (values)
        expected << QStringList{"Shapiro-Wilk W, " + head1, "0.6298", "", "", "0.001241"}
                 << QStringList{"Shapiro-Wilk W, Group 2", "0.6298", "", "", "0.001241"}
                 << QStringList{"Brown-Forsythe F", "0", "1", "6", "1"}
                 << QStringList{"Mann-Whitney U", "3", "", "", "0.172"};
    expected << QStringList{"Estimate", "Value", "SE", "95% CI low", "95% CI high"}
             << QStringList{"Difference of means", "-3", "1.414", "-6.46", "0.4605"}
             << QStringList{"Hedges' g", "-1.303", "", "-2.668", "0.1382"};
    // Rank-biserial r = 1 - 2 x 13 / 16 with its interval by Fisher's z (R, by the definition).
    if (values)
        expected << QStringList{"Hodges-Lehmann shift", "-3", "", "-7", "1"}
                 << QStringList{"Rank-biserial r", "-0.625", "", "-0.9122", "0.07396"};
    expected << QStringList{"Bayes factor BF10", "1.485", "", "", ""};
    QCOMPARE(tableRows(html), expected);
}

// A P below 0.0001 reaches a spreadsheet as its value, not as text with "<". R: t.test of
// chickwts casein and horsebean, var.equal = TRUE: P = 8.2545410169531635e-07.
void TestExports::detailsTableTinyP()
{
    const Doubles x{368, 390, 379, 260, 404, 318, 352, 359, 216, 222, 283, 332};
    const Doubles y{179, 160, 136, 227, 217, 168, 108, 124, 143, 140};
    const GroupStatistics a = groupStatistics(x.data(), 12), b = groupStatistics(y.data(), 10);
    const TestDetails d = testDetails(a.mean, b.mean, a.sd, b.sd, 12, 10, GroupValues{x, y});
    const QList<QStringList> rows = tableRows(QString::fromStdString(detailsHtml(d, 1, 2)));
    const auto student = std::find_if(rows.begin(), rows.end(), [](const QStringList& r) {
        return r.value(0) == "Student's t (used)";
    });
    QVERIFY(student != rows.end());
    QCOMPARE(student->value(2), "20");
    QCOMPARE(student->value(4), "8.255e-07");
    QVERIFY(QString::fromStdString(detailsText(d, 1, 2)).contains("P < 0.0001 (used)"));
}

QTEST_APPLESS_MAIN(TestExports)
#include "tst_exports.moc"
