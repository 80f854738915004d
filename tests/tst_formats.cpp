// SPDX-License-Identifier: GPL-3.0-or-later
// The file formats without a window: the results text and the printed report built from the
// store, and the message an import ends with.
#include "files/ImportEngine.h"
#include "files/ReportText.h"
#include "stats/Module1.h"
#include "tests/PureSupport.h"

#include <QTest>

#include <memory>

namespace {
using Groups = QList<QList<double>>;
} // namespace

// Runs without a window under QTEST_APPLESS_MAIN, with no application object, against a Module1
// store alone.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void init();
    void resultsText_data();
    void resultsText();
    void importMessageText_data();
    void importMessageText();
    void reportText();
    void deletedGroupsAreLeftOut();

private:
    std::unique_ptr<Module1> m_data;
};

// init runs before every test function and every data row, so each starts with an empty Module1.
void TestFormats::init()
{
    m_data = std::make_unique<Module1>();
}

void TestFormats::resultsText_data()
{
    QTest::addColumn<Groups>("groups");
    // Each result row holds group, group, t, the value behind the P-value column, and d.f., in
    // that order.
    QTest::addColumn<QList<QList<double>>>("results");
    QTest::addColumn<QByteArray>("text");
    // The heading is repeated after each group's values.
    const QByteArray heading = "Mean\t\tSD\t\tSEM\t\tn\n";
    // A statistic too wide for its column loses mantissa digits, never its exponent.
    QTest::newRow("exponents kept whole")
        << Groups{{1.7e308, -1.7e308, 0}} << QList<QList<double>>{}
        << "Group number 1\nData values\n1.7e+308, -1.7e+308, 0\n" + heading +
               "0e+0      \t1.7e+308  \t9.81e+307\t\t3\n\n";
    // One value gives a mean of 4, an SD and SEM of NaN, and n = 1.
    QTest::newRow("one value, no results") << Groups{{4}} << QList<QList<double>>{}
                                           << "Group number 1\nData values\n4\n" + heading +
                                                  "4         \tNaN       \tNaN      \t\t1\n\n";
    QTest::newRow("no values") << Groups{{}} << QList<QList<double>>{}
                               << "Group number 1\nData values\n0\n" + heading +
                                      "0e+0      \t0e+0      \t0e+0     \t\t0\n\n";
    // Group 1 {1, 2, 4}: mean 7/3 = 2.33333333, SD 1.52752523, SEM SD/√3 = 0.8819171; the mean of
    // group 2 is −3, written "-3e+0".
    QTest::newRow("long texts are cut, small and negative ones scientific")
        << Groups{{1, 2, 4}, {-2, -4}} << QList<QList<double>>{}
        << "Group number 1\nData values\n1, 2, 4\n" + heading +
               "2.33333333\t1.52752523\t0.8819171\t\t3\n\nGroup number 2\nData values\n-2, -4\n" +
               heading + "-3e+0     \t1.41421356\t1        \t\t2\n\n";
    // An SD of 1.0999999999999999 and an SEM of 0.10000000000000002 show as 1.1 and 0.1; the
    // values keep their exact text, so the file restores them.
    QTest::newRow("statistics to 15 digits, values exact")
        << Groups{{1.1, 2.2, 3.3}, {0.30000000000000004, 0.1}} << QList<QList<double>>{}
        << "Group number 1\nData values\n1.1, 2.2, 3.3\n" + heading +
               "2.2       \t1.1       \t0.6350852\t\t3\n\nGroup number 2\nData values\n"
               "0.30000000000000004, 0.1\n" +
               heading + "0.2       \t0.14142135\t0.1      \t\t2\n\n";
    // Results appear in stored order, the repeated row included; t 2.1213203 is cut to 2.121, a
    // fourth value of 0 shows "Not significant" and 0.01 shows as 0.01.
    QTest::newRow("results in order, levels and rounding")
        << Groups{{1}, {2}}
        << QList<QList<double>>{{1, 2, 2.1213203, 0, 6},
                                {2, 1, 3.5, 0.01, 9.72},
                                {1, 2, 2.1213203, 0, 6}}
        << "Group number 1\nData values\n1\n" + heading +
               "1         \tNaN       \tNaN      \t\t1\n\nGroup number 2\nData values\n2\n" +
               heading +
               "2         \tNaN       \tNaN      \t\t1\n\nResults of t-tests\n"
               "Group 1\tGroup 2\tt\td.f.\tP-value\n"
               "1\t2\t2.121\t6\tNot significant\n2\t1\t3.5\t9.72\t0.01\n1\t2\t2.121\t6\tNot "
               "significant\n";
}

void TestFormats::resultsText()
{
    QFETCH(Groups, groups);
    QFETCH(QList<QList<double>>, results);
    QFETCH(QByteArray, text);
    for (const QList<double>& g : groups)
        storeGroup(*m_data, g);
    for (const QList<double>& r : results)
        storeResult(*m_data, r[0], r[1], r[2], r[3], r[4]);
    // ::resultsText calls the free function, not this slot.
    QCOMPARE(QByteArray::fromStdString(::resultsText(*m_data)), text);
}

void TestFormats::importMessageText_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // An empty limit and a clean file give an empty message.
    QTest::newRow("nothing to say") << "" << QByteArray("a\n1\n") << "";
    QTest::newRow("limit alone") << Module1::kTooManyGroups << QByteArray("a\n1\n")
                                 << Module1::kTooManyGroups;
    QTest::newRow("limit and lines")
        << Module1::kTooManyValues << QByteArray("1\na\n2\n3\n")
        << QString(Module1::kTooManyValues) +
               "\n\nInput file incorrectly formatted\nLines not read: 1, 4.";
    // 999999 unread lines collapse into the single range "1-999999".
    QTest::newRow("a million lines")
        << "" << QByteArray("1\n").repeated(999999)
        << "Input file incorrectly formatted\nLines not read: 1-999999.";
    QTest::newRow("missing value in the first rows")
        << "" << QByteArray("before,after\n1.2,3.0\n2.3,NA\n2.5,3.3\n")
        << "1 cell that is not a number was skipped, in line 3.";
    // 101 tab-separated values in one line exceed the per-group limit of 100 passed to readImport.
    QTest::newRow("group over the limit")
        << ""
        << "big\n" + QByteArray("1\t").repeated(101) + "\nsmall\n1,2,3\n"
        << QString(Module1::kTooManyValues) +
               "\n\nInput file incorrectly formatted\nLines not read: 1-2.";
    // Columns 1 and 3 each get 102 values, over the limit; column 2 gets only its last row's 2.
    QTest::newRow("columns over the limit")
        << ""
        << "a,b,c\n" + QByteArray("1,,3\n").repeated(101) + "1,2,3\n"
        << QString(Module1::kTooManyValues) + "\nColumns not read: 1, 3.";
    // The same limit, given and also found by the read, is said only once.
    QTest::newRow("group limit said once")
        << Module1::kTooManyValues << "a,b\n" + QByteArray("1,2\n").repeated(101)
        << QString(Module1::kTooManyValues) + "\nColumns not read: 1-2.";
    QTest::newRow("cells") << "" << QByteArray("a\tb\n1\t2\n3\t4\nx\t5\n6\ty\n")
                           << "2 cells that are not numbers were skipped, in lines 4-5.";
}

void TestFormats::importMessageText()
{
    QFETCH(QString, limit);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // Fed in pieces, as a stream delivers them, and at once.
    for (const std::size_t step : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
        const ImportRead read = readImport(
            std::string_view(file.constData(), std::size_t(file.size())), 100, 100, step);
        QCOMPARE(QString::fromStdString(importMessage(limit.toStdString(), read.report)), message);
    }
}

void TestFormats::reportText()
{
    // Group 1: mean 4, squared deviations 9 + 1 + 1 + 1 = 12, SD √(12/3) = 2, SEM 2/√4 = 1; group
    // 2 is group 1 plus 3, so its mean is 7 with the same SD and SEM.
    storeGroup(*m_data, {1, 5, 5, 5});
    storeGroup(*m_data, {4, 8, 8, 8});
    storeResult(*m_data, 1, 2, 2.1213203435596424, 0, 6);
    // Each field is padded to 10 characters, and pad adds 10 more spaces between fields.
    const QString pad(10, ' ');
    const QStringList lines = {"Group number 1",
                               "Data values",
                               "1, 5, 5, 5",
                               "Mean      " + pad + "SD        " + pad + "SEM       " + pad + "n",
                               "4         " + pad + "2         " + pad + "1         " + pad + "4",
                               "",
                               "Group number 2",
                               "Data values",
                               "4, 8, 8, 8",
                               "Mean      " + pad + "SD        " + pad + "SEM       " + pad + "n",
                               "7         " + pad + "2         " + pad + "1         " + pad + "4",
                               "",
                               "Results of t-tests",
                               "Group 1    Group 2    t              d.f.       P-value",
                               "1" + pad + "2" + pad + "2.121" + pad + "6" + pad +
                                   "Not significant"};
    // Report lines end in carriage returns, the last one included.
    QCOMPARE(QString::fromStdString(::reportText(*m_data)), lines.join('\r') + '\r');
    // With gTestCount at 0 the results section is left out: only the first 12 lines remain, up to
    // the blank after group 2.
    m_data->gTestCount = 0;
    QCOMPARE(QString::fromStdString(::reportText(*m_data)), lines.mid(0, 12).join('\r') + '\r');
}

// A deleted group is no more in the results file; the others keep their numbers.
void TestFormats::deletedGroupsAreLeftOut()
{
    storeGroup(*m_data, {1, 5, 5, 5});
    storeGroup(*m_data, {9});
    storeGroup(*m_data, {4, 8, 8, 8});
    storeResult(*m_data, 1, 3, 2.1213203435596424, 0, 6);
    // The second result involves group 2, which is deleted below.
    storeResult(*m_data, 2, 3, 1, 0, 3);
    const std::int64_t two = 2;
    // deleteGroups takes an array of group numbers and its length: here group 2 alone.
    m_data->deleteGroups(&two, 1);
    const std::string text = ::resultsText(*m_data);
    QVERIFY(text.find("Group number 1\n") != std::string::npos);
    QVERIFY(text.find("Group number 2") == std::string::npos);
    QVERIFY(text.find("Group number 3\nData values\n4, 8, 8, 8\n") != std::string::npos);
    // Only the 1-vs-3 result remains; the 2-vs-3 result is gone together with group 2.
    QVERIFY(text.ends_with("Results of t-tests\nGroup 1\tGroup 2\tt\td.f.\tP-value\n"
                           "1\t3\t2.121\t6\tNot significant\n"));
}

QTEST_APPLESS_MAIN(TestFormats)
#include "tst_formats.moc"
