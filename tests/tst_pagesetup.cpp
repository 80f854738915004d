// SPDX-License-Identifier: GPL-3.0-or-later
// Page Setup: the settings kept between prints, and our own page setup where Qt shows none.
#include "app/App.h"
#include "app/Menu.h"
#include "commands/FileCommands.h"
#include "platform/PageSetupDialog.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/FileSuite.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// Each test drives the app through its menu actions; every dialog is answered by a function queued
// on the fake platform, which receives the QPrinter and returns whether the dialog was accepted.
class TestPageSetup : public FileSuite {
    Q_OBJECT

private slots:
    void pageSetupIsKept();
    void ownPageSetupAppliesToTheNextPrint();
};

void TestPageSetup::pageSetupIsKept()
{
    // A stored group gives the report something to print; enableMenuItems is called before the
    // first trigger.
    storeGroup(programStore(), {1});
    // The first answer sets A5 landscape and accepts, and the app keeps the result as the
    // PageSetUp text.
    auto landscapeA5 = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    m_platform->pageSetupAnswers.enqueue(landscapeA5);
    m_app->menu().enableMenuItems();
    m_app->menu().FilePageSetup()->trigger();
    const QString kept = m_app->PageSetUp;
    QVERIFY(!kept.isEmpty());

    QPageLayout seen;
    // The second answer records the layout it was handed, then changes the orientation and
    // cancels. The recorded layout proves the kept settings were applied before the dialog, and
    // the unchanged PageSetUp proves a cancelled change is discarded.
    auto cancelAndLook = [&seen](QPrinter& printer) {
        seen = printer.pageLayout();
        printer.setPageOrientation(QPageLayout::Portrait);
        return false;
    };
    m_platform->pageSetupAnswers.enqueue(cancelAndLook);
    m_app->menu().FilePageSetup()->trigger();
    QCOMPARE(seen.orientation(), QPageLayout::Landscape);
    QCOMPARE(seen.pageSize().id(), QPageSize::A5);
    QCOMPARE(m_app->PageSetUp, kept);

    // The print dialog gets the same kept layout, so Page Setup's choice reaches the next print.
    m_platform->printAnswers.enqueue(cancelAndLook);
    m_app->menu().FilePrint()->trigger();
    QCOMPARE(seen.orientation(), QPageLayout::Landscape);
    QCOMPARE(seen.pageSize().id(), QPageSize::A5);
}

// Without a printer installed Qt's printer is its PDF printer, on which Qt's page setup shows
// nothing: ours is shown with the kept settings, and what is chosen there is what is printed.
void TestPageSetup::ownPageSetupAppliesToTheNextPrint()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QPrinter pdfPrinter;
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    // A PDF-format printer is the case in which the app shows its own PageSetupDialog; the test
    // relies on that in the answers below.
    QVERIFY(needsOwnPageSetup(pdfPrinter));
    storeGroup(programStore(), {1, 5, 5, 5});
    QStringList shown;
    // choose builds an answer that records the values the dialog opens with and, after paper and
    // orientation are set, the margin maxima. It then enters the requested margins and accepts.
    auto choose = [&shown](const QString& size, bool landscape, QMarginsF mm) {
        return [&shown, size, landscape, mm](QPrinter& printer) {
            PageSetupDialog dialog(printer);
            shown << QStringLiteral("%1 %2 %3,%4,%5,%6")
                         .arg(dialog.paperSize->currentText(),
                              dialog.landscape->isChecked() ? "landscape" : "portrait")
                         .arg(dialog.leftMargin->value())
                         .arg(dialog.topMargin->value())
                         .arg(dialog.rightMargin->value())
                         .arg(dialog.bottomMargin->value());
            // Paper and orientation are set before the maxima are read, because the maxima depend
            // on the page: A5 landscape is 210 × 148 mm, and 210/2 − 5 = 100 across and 148/2 − 5
            // = 69 down.
            dialog.paperSize->setCurrentText(size);
            (landscape ? dialog.landscape : dialog.portrait)->setChecked(true);
            // No margin takes more than half the page less 5 mm.
            shown << QStringLiteral("at most %1 across, %2 down")
                         .arg(dialog.leftMargin->maximum())
                         .arg(dialog.topMargin->maximum());
            dialog.leftMargin->setValue(mm.left());
            dialog.topMargin->setValue(mm.top());
            dialog.rightMargin->setValue(mm.right());
            dialog.bottomMargin->setValue(mm.bottom());
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        };
    };
    // The second dialog opens with the first one's kept choice. The 200 and 90 mm asked for there
    // appear clamped to the A5 maxima of 100 and 69, and Letter landscape allows 279.4/2 − 5 =
    // 134.7 across.
    m_platform->pageSetupAnswers.enqueue(choose("A5", true, {200, 90, 10, 25}));
    m_platform->pageSetupAnswers.enqueue(choose("Letter / ANSI A", true, {20, 15, 10, 25}));
    m_app->menu().enableMenuItems();
    m_app->menu().FilePageSetup()->trigger();
    m_app->menu().FilePageSetup()->trigger();
    QCOMPARE(shown, QStringList({"A4 portrait 3.5,3.5,3.5,3.5", "at most 100 across, 69 down",
                                 "A5 landscape 100,69,10,25", "at most 134.7 across, 103 down"}));

    const QString pdf = m_dir.filePath("letter.pdf");
    // This answer only names the output file; the paper, orientation and margins come from the
    // second page setup.
    m_platform->printAnswers.enqueue([&](QPrinter& printer) {
        printer.setOutputFileName(pdf);
        return true;
    });
    m_app->menu().FilePrint()->trigger();
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // 792 × 612 points is Letter, 11 × 8.5 inches at 72 points per inch, in landscape.
    QVERIFY2(infoText.contains(QRegularExpression("Page size: +792 x 612 pts")),
             qPrintable(infoText));
    // The report starts 50 points inside the margins: 20 mm left, 15 mm from the top.
    QProcess words;
    words.start(pdftotext, {"-bbox", pdf, "-"});
    QVERIFY(words.waitForFinished());
    const QRegularExpressionMatch first =
        QRegularExpression("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Group</word>")
            .match(QString::fromUtf8(words.readAllStandardOutput()));
    QVERIFY(first.hasMatch());
    // 20 mm is 20/25.4 × 72 ≈ 56.7 points, so the word Group should start near 106.7 points. The
    // vertical check allows 3 points rather than 1.
    QVERIFY2(qAbs(first.captured(1).toDouble() - (20 / 25.4 * 72 + 50)) < 1,
             qPrintable(first.captured(1)));
    QVERIFY2(qAbs(first.captured(2).toDouble() - (15 / 25.4 * 72 + 50)) < 3,
             qPrintable(first.captured(2)));
}

// QTEST_MAIN creates an application object, which the dialog widgets need.
QTEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
