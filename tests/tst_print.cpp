// SPDX-License-Identifier: GPL-3.0-or-later
// Print: the pages printed, read back from the PDF, and a print that cannot start.
#include "app/App.h"
#include "app/Menu.h"
#include "files/ReportText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/FileSuite.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class TestPrint : public FileSuite {
    Q_OBJECT

private slots:
    void printToPdf();
    void printManyPages();
    void printKeepsEachGroupOnOnePage();
    void printThatCannotStart();
};

void TestPrint::printToPdf()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // Each group's values 1, 5, 5, 5 have mean 4, squared deviations 9+1+1+1 = 12, SD sqrt(12/3) =
    // 2 and SEM 2/sqrt(4) = 1, which is the expected 4 2 1 4; the second group is shifted by 3 and
    // gives 7 2 1 4.
    storeGroup(programStore(), {1, 5, 5, 5});
    storeGroup(programStore(), {4, 8, 8, 8});
    storeResult(programStore(), 1, 2, 2.1213203435596424, 0, 6);
    const QString pdf = m_dir.filePath("report.pdf");
    m_platform->printAnswers.enqueue([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    m_app->menu().enableMenuItems();
    m_app->menu().FilePrint()->trigger();
    QProcess text;
    text.start(pdftotext, {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished());
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so one form feed means one page.
    QCOMPARE(page.count(QChar('\f')), 1); // one page
    // The column widths are the report text's; the PDF's own spacing is the font's.
    QStringList lines;
    // simplified collapses runs of spaces, so the comparison checks words and line order but not
    // column spacing.
    for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    QCOMPARE(lines, QStringList({"Group number 1", "Data values", "1, 5, 5, 5", "Mean SD SEM n",
                                 "4 2 1 4", "Group number 2", "Data values", "4, 8, 8, 8",
                                 "Mean SD SEM n", "7 2 1 4", "Results of t-tests",
                                 "Group 1 Group 2 t d.f. P-value", "1 2 2.121 6 Not significant"}));
    // The file is removed first so that its absence proves a cancelled print writes nothing.
    m_platform->printAnswers.enqueue([](QPrinter&) { return false; }); // cancelled
    QFile::remove(pdf);
    m_app->menu().FilePrint()->trigger();
    QVERIFY(!QFile::exists(pdf));
}

void TestPrint::printManyPages()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // The fullest store: 100 groups of 100 values, 100 results.
    for (int g = 1; g <= Module1::kMaxGroups; ++g) {
        QList<double> values;
        // Every value is distinct, g*1000 + i + 0.25, so a lost, repeated or reordered value
        // changes the word list.
        for (int i = 1; i <= Module1::kMaxValues; ++i)
            values << g * 1000 + i + 0.25;
        storeGroup(programStore(), values);
    }
    // Each result pairs group k with group k % kMaxGroups + 1, and the fifth argument alternates
    // between 0 and 0.01 with k's parity.
    for (int k = 1; k <= Module1::kMaxTests; ++k)
        storeResult(programStore(), k, k % Module1::kMaxGroups + 1, 2.1213203435596424,
                    k % 2 ? 0 : 0.01, 198);
    const QString pdf = m_dir.filePath("full.pdf");
    m_platform->printAnswers.enqueue([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    m_app->menu().enableMenuItems();
    m_app->menu().FilePrint()->trigger();
    // An empty message list means the print finished without an error being shown.
    QVERIFY(m_platform->takeMessages().isEmpty());

    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    const QRegularExpressionMatch pagesLine =
        QRegularExpression("Pages:\\s+(\\d+)")
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pagesLine.hasMatch());
    const int pages = pagesLine.captured(1).toInt();
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));

    // Page by page, every word of the report comes back in order: nothing is cut at the right
    // edge or lost at the foot of a page. Every page but the last is full, but for less than a
    // group's block, which starts the next page when it does not fit.
    QStringList printed;
    int fullLines = 0;
    int blockLines = 0;
    for (int p = 1; p <= pages; ++p) {
        QProcess text;
        text.start(pdftotext,
                   {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        QStringList lines = page.split('\n');
        // Trailing blank lines and the form feed are dropped, so the line count is the count of
        // printed lines.
        while (!lines.isEmpty() && lines.back().trimmed().remove('\f').isEmpty())
            lines.removeLast();
        // Page 1 fixes the line count of a full page and the height of one group's block, measured
        // between the first two group headings.
        if (p == 1) {
            fullLines = int(lines.size());
            const QStringList headings = lines.filter(QRegularExpression("^Group number"));
            QVERIFY(headings.size() >= 2);
            blockLines = int(lines.indexOf(headings[1]) - lines.indexOf(headings[0]));
        }
        // Every page but the last must hold more lines than a full page less one block; a page
        // that ends earlier has lost lines.
        if (p < pages)
            QVERIFY2(lines.size() > fullLines - blockLines, qPrintable(QString("page %1").arg(p)));
        printed += page.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    }
    // Both sides are split on any whitespace, so the printed words must equal the report text's
    // words one for one, whatever the layout.
    const QStringList report = QString::fromStdString(::reportText(storeData()))
                                   .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), report.size());
    QCOMPARE(printed, report);
    // The last result, k = 100, is even, so the report ends with its 0.01.
    QCOMPARE(printed.constLast(), "0.01");
}

// With 13 groups, group 11's heading and values were on page 1 and its statistics on page 2.
void TestPrint::printKeepsEachGroupOnOnePage()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    for (int g = 1; g <= 13; ++g)
        storeGroup(programStore(), {1, 5, 5, 5});
    storeResult(programStore(), 1, 2, 2.1213203435596424, 0, 6);
    const QString pdf = m_dir.filePath("groups.pdf");
    m_platform->printAnswers.enqueue([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    m_app->menu().enableMenuItems();
    m_app->menu().FilePrint()->trigger();
    QVERIFY(m_platform->takeMessages().isEmpty());

    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    const QRegularExpressionMatch pagesLine =
        QRegularExpression("Pages:\\s+(\\d+)")
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pagesLine.hasMatch());
    const int pages = pagesLine.captured(1).toInt();
    // Without a second page no group could be split, so the test would check nothing.
    QVERIFY2(pages >= 2, "13 groups fit on one page: the test shows nothing");
    // Every line that shows, with the page it is on.
    QList<std::pair<int, QString>> lines;
    for (int p = 1; p <= pages; ++p) {
        QProcess text;
        text.start(pdftotext,
                   {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
        QVERIFY(text.waitForFinished());
        for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split('\n'))
            if (!line.simplified().remove('\f').isEmpty()) lines.append({p, line.simplified()});
    }
    QVERIFY(!lines.isEmpty());
    int groups = 0;
    // A group's statistics line is four lines below its heading, after Data values, the values and
    // the column titles, and it must be on the same page as the heading.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].second.startsWith("Group number")) continue;
        ++groups;
        QVERIFY(i + 4 < lines.size());
        QCOMPARE(lines[i + 4].second, "4 2 1 4");
        QVERIFY2(lines[i + 4].first == lines[i].first, qPrintable(lines[i].second + " is split"));
    }
    QCOMPARE(groups, 13);
    // The report ends with the only t-test result, after all 13 groups.
    QCOMPARE(lines.constLast().second, "1 2 2.121 6 Not significant");
}

void TestPrint::printThatCannotStart()
{
    storeGroup(programStore(), {1, 5, 5, 5});
    m_platform->printAnswers.enqueue([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A folder that does not exist makes the PDF impossible to open, so the print cannot
        // start.
        printer.setOutputFileName(m_dir.filePath("no such folder/report.pdf"));
        return true;
    });
    m_app->menu().enableMenuItems();
    m_app->menu().FilePrint()->trigger();
    // The message names only the file, not its folder, and adds the system's error text.
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"The report could not be saved to \"report.pdf\": No such file or "
                         "directory."});
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
