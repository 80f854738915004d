// SPDX-License-Identifier: GPL-3.0-or-later
// Export Results and Export Groups through the menu: the CSV tables read back by R (or Python),
// imported again, and a file that cannot be written.
#include "app/App.h"
#include "app/Menu.h"
#include "commands/TestCommand.h"
#include "files/ImportPreview.h"
#include "stats/Module1.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/FileSuite.h"

#include <QAction>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A CSV table as R's read.csv reads it (Python's csv module where R is missing): each column's
// class and its values' texts, by the column's name; empty when neither could read it.
QMap<QString, QStringList> readBack(const QString& path, QString& reader)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    const QString r = QStandardPaths::findExecutable("Rscript");
    reader = r.isEmpty() ? "python3" : "R";
    if (!r.isEmpty())
        process.start(r, {testData("export/readback.R"), path});
    else
        process.start("python3", {testData("export/readback.py"), path});
    QMap<QString, QStringList> columns;
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return columns;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (!line.isEmpty()) columns.insert(line.section('\t', 0, 0), line.split('\t').mid(1));
    return columns;
}

} // namespace

class TestExportMenu : public FileSuite {
    Q_OBJECT

private slots:
    void exportResultsReadBack();
    void exportGroupsRoundTrip_data();
    void exportGroupsRoundTrip();
    void exportFailures_data();
    void exportFailures();
};

// Groups with names that need quoting, tests Student's and undefined, exported through the menu
// and read back by R: each column has its type, each name and number reads back as written, and
// the numbers are R's own. Reference (R 4.2, tests/export and the comments below): t.test with
// var.equal = TRUE (var.test's limit keeps every pair pooled), wilcox.test, p.adjust over the
// three P values, Hedges' g from the pooled SD with J(d.f.), its interval by uniroot on pt with
// ncp (good to about 1e-7 there).
void TestExportMenu::exportResultsReadBack()
{
    storeGroup(programStore(), {1, 5, 5, 5});
    storeGroup(programStore(), {4, 8, 8, 8});
    storeGroup(programStore(), {0.1, 1e-7, -3.25, 12.5, 0.30000000000000004});
    storeGroup(programStore(), {2});
    programStore().setGroupName(1, "Control, day 1");
    programStore().setGroupName(2, "say \"hi\"");
    programStore().setGroupName(4, "Gewässer µg");
    for (const auto& [first, second] : {std::pair{1, 2}, {3, 1}, {2, 3}, {1, 4}})
        TestCommand::rerunStored(programStore(), first, second);
    const QString path = m_dir.filePath("results.csv");
    m_platform->saveAnswers.enqueue(path);
    m_app->menu().enableMenuItems();
    m_app->menu().FileExportResults()->trigger();
    QCOMPARE(m_platform->lastMimeTypes, QStringList{"text/csv"});
    QCOMPARE(m_platform->lastSuggestedName, "Results.csv");

    QString reader;
    const QMap<QString, QStringList> columns = readBack(path, reader);
    QVERIFY2(!columns.isEmpty(), qPrintable(reader + " could not read " + path));
    // Student's d.f. are whole numbers, which R reads as integers too.
    const QStringList integers{"test", "group_1", "n_1", "group_2", "n_2", "df"};
    const QStringList texts{"name_1", "name_2", "test_used"};
    QCOMPARE(columns.size(), 24);
    for (auto column = columns.begin(); column != columns.end(); ++column) {
        const QString kind = integers.contains(column.key()) ? "integer"
                             : texts.contains(column.key())  ? "character"
                                                             : "numeric";
        QVERIFY2(column->value(0) == kind, qPrintable(column.key() + ": " + column->value(0)));
        QCOMPARE(column->size(), 5);
    }
    QCOMPARE(columns["name_1"].mid(1),
             (QStringList{"Control, day 1", "Group 3", "say \"hi\"", "Control, day 1"}));
    QCOMPARE(columns["name_2"].mid(1),
             (QStringList{"say \"hi\"", "Control, day 1", "Group 3", "Gewässer µg"}));
    QCOMPARE(columns["test_used"].mid(1), (QStringList{"Student", "Student", "Student", "NA"}));
    QCOMPARE(columns["n_2"].mid(1), (QStringList{"4", "4", "5", "1"}));

    // Each number as R holds it: the program's own double, and R's answer.
    const double NA = std::numeric_limits<double>::quiet_NaN();
    const QMap<QString, QList<double>> reference{
        {"t", {-2.1213203435596424, -0.64485578448533742, 1.5794293942184219, NA}},
        {"df", {6, 7, 7, NA}},
        {"p", {0.078140749411215821, 0.53957135701668169, 0.1582477645328659, NA}},
        {"p_holm", {0.23442224823364746, 0.53957135701668169, 0.31649552906573181, NA}},
        {"p_bh", {0.23442224823364746, 0.53957135701668169, 0.23737164679929884, NA}},
        {"ci_low", {-6.4604559258206713, -9.660491173951403, -2.5204912139514044, NA}},
        {"ci_high", {0.46045592582067107, 5.5204912139514049, 12.660491173951405, NA}},
        {"hedges_g", {-1.3029400317411199, -0.38422095520317673, 0.94106292464586738, NA}},
        {"g_ci_low", {-2.6675802135453979, -1.5555327616064223, -0.3507837510402631, NA}},
        {"g_ci_high", {0.13819327417631819, 0.81319226317066873, 2.1770597774617859, NA}},
        {"mann_whitney_p",
         {0.17203370892182296, 0.17060874485083152, 0.17060874485083152, 0.69263278404196027}},
        {"mean_1", {4, 1.93000002, 7, 4}},
        {"sd_1", {2, 6.0886780095107671, 2, 2}}};
    for (int k = 1; k <= 4; ++k) {
        const std::optional<TestDetails> d = storedTestDetails(storeData(), k);
        QVERIFY(d);
        const TestStatistic& used = d->decision.pooled ? d->student : d->welch;
        const QMap<QString, double> held{{"t", used.t},
                                         {"df", used.df},
                                         {"p", d->decision.p},
                                         {"ci_low", d->differenceCI.low},
                                         {"ci_high", d->differenceCI.high},
                                         {"hedges_g", d->hedgesG},
                                         {"g_ci_low", d->hedgesCI.low},
                                         {"g_ci_high", d->hedgesCI.high},
                                         {"mann_whitney_p", d->fromValues->rankSum.p},
                                         {"mean_1", d->group1.mean},
                                         {"sd_1", d->group1.sd}};
        for (auto r = reference.begin(); r != reference.end(); ++r) {
            const QString text = columns[r.key()].value(k);
            const QString where = QString("%1, test %2: %3").arg(r.key()).arg(k).arg(text);
            const double expected = r.value()[k - 1];
            if (std::isnan(expected)) {
                QVERIFY2(text == "NA", qPrintable(where));
                continue;
            }
            const double read = text.toDouble();
            if (held.contains(r.key())) QVERIFY2(read == held[r.key()], qPrintable(where));
            const double tolerance = r.key().startsWith("g_ci") ? 1e-6 : 1e-10;
            QVERIFY2(near(qPrintable(where), read, expected, tolerance), qPrintable(where));
        }
    }
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestExportMenu::exportGroupsRoundTrip_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QStringList>("names"); // empty for the default
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("columns of unequal length")
        << Groups{{0.1, 1e-7, -3.25, 123456789.123, 0.30000000000000004},
                  {5e-324, -0.0, 1.7976931348623157e308},
                  {42},
                  {1, 2, 3, 4, 5, 6, 7}}
        << QStringList{"Control, day 1", "say \"hi\"", "2.5", ""}
        << QByteArray("\"Control, day 1\",\"say \"\"hi\"\"\",\"2.5\",\"Group 4\"\r\n");
    QTest::newRow("one group") << Groups{{3.5, -1, 0.25}} << QStringList{"Dose 5 mg"}
                               << QByteArray("\"Dose 5 mg\"\r\n");
    QTest::newRow("one group of one value")
        << Groups{{7}} << QStringList{""} << QByteArray("\"Group 1\"\r\n");
}

// Exported, imported into a fresh program: the same groups, values and names.
void TestExportMenu::exportGroupsRoundTrip()
{
    QFETCH(Groups, groups);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, header);
    for (int g = 0; g < groups.size(); ++g) {
        storeGroup(programStore(), groups[g]);
        programStore().setGroupName(g + 1, names[g].toStdString());
    }
    const QStringList named = namedGroups();
    const QString path = m_dir.filePath("groups.csv");
    m_platform->saveAnswers.enqueue(path);
    m_app->menu().enableMenuItems();
    m_app->menu().FileExportGroups()->trigger();
    QCOMPARE(m_platform->lastMimeTypes, QStringList{"text/csv"});
    QCOMPARE(m_platform->lastSuggestedName, "Groups.csv");
    QVERIFY(readAll(path).startsWith(header));

    stopProgram(m_platform, m_app);
    std::tie(m_platform, m_app) = startProgram(true);
    m_platform->everyPreview = [](ImportPreview&) { return true; };
    m_platform->openAnswers.enqueue(path);
    m_app->menu().enableMenuItems();
    m_app->menu().FileImport()->trigger();
    QCOMPARE(m_platform->takeMessages(), QStringList());
    QCOMPARE(namedGroups(), named);
    QCOMPARE(storedGroups(), groups); // every double, bit for bit (-0 aside, which equals 0)
    for (int g = 0; g < groups.size(); ++g)
        for (int i = 0; i < groups[g].size(); ++i)
            QCOMPARE(std::signbit(storeData().gStoredData[g + 1][i + 1]),
                     std::signbit(groups[g][i]));
}

void TestExportMenu::exportFailures_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("what");
    QTest::newRow("results") << "FileExportResults"
                             << "The results";
    QTest::newRow("groups") << "FileExportGroups"
                            << "The groups";
}

// A file that cannot be written is reported, and an existing one stays as it was.
void TestExportMenu::exportFailures()
{
    QFETCH(QString, entry);
    QFETCH(QString, what);
    storeGroup(programStore(), {1, 5, 5, 5});
    storeGroup(programStore(), {4, 8, 8, 8});
    TestCommand::rerunStored(programStore(), 1, 2);
    m_platform->saveAnswers.enqueue(m_dir.filePath("no such folder/table.csv"));
    m_app->menu().enableMenuItems();
    m_app->menu().entry(entry)->trigger();
    QStringList shown = m_platform->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(what + " could not be saved to \"table.csv\": "),
             qPrintable(shown[0]));

    const QByteArray version = readAll("/proc/version");
    m_platform->saveAnswers.enqueue("/proc/version");
    m_app->menu().entry(entry)->trigger();
    shown = m_platform->takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(what + " could not be saved to \"version\": "),
             qPrintable(shown[0]));
    QCOMPARE(readAll("/proc/version"), version);

    m_platform->saveAnswers.enqueue(QString()); // cancelled: nothing written, nothing said
    m_app->menu().entry(entry)->trigger();
    QVERIFY(m_platform->takeMessages().isEmpty());
}

QTEST_MAIN(TestExportMenu)
#include "tst_exportmenu.moc"
