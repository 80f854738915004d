// The data entry and data summary windows, driven through key and mouse events.
#include "app/App.h"
#include "entry/DataEntryWindow.h"
#include "entry/NumbersOnlyEditField.h"
#include "stats/Module1.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Module1;

class TestDataEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingEchoesAndSummarises();
    void returnOnEmptyFieldStores();
    void secondStoreEnablesTTest();
    void summaryRows_data();
    void summaryRows();
    void keypadEnter();
    void characterCheck_data();
    void characterCheck();
    void placement_data();
    void placement();
    void resizeKeepsAnchors();
    void closedSummaryWindowStartsAfresh();
    void closedEntryWindowKeepsStore();
    void valueLimit();
    void groupLimit();

private:
    DataEntryWindow* start();
    QStringList values(const DataEntryWindow* w);
    QStringList summaryRow(int row);

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
};

void TestDataEntry::init()
{
    std::tie(m_platform, m_app) = startProgram(false);
}

void TestDataEntry::cleanup()
{
    stopProgram(m_platform, m_app);
}

DataEntryWindow* TestDataEntry::start()
{
    m_app->start();
    auto* w = openInstance<DataEntryWindow>();
    w->dataEntry->setFocus();
    return w;
}

QStringList TestDataEntry::values(const DataEntryWindow* w)
{
    QStringList rows;
    for (int i = 0; i < w->dataEntrySummary->count(); ++i)
        rows << w->dataEntrySummary->item(i)->text();
    return rows;
}

QStringList TestDataEntry::summaryRow(int row)
{
    SummaryWindow* s = openInstance<SummaryWindow>();
    if (!s || row >= s->DataSummaryList->topLevelItemCount()) return {};
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << s->DataSummaryList->topLevelItem(row)->text(c);
    return cells;
}

void TestDataEntry::typingEchoesAndSummarises()
{
    DataEntryWindow* w = start();
    QCOMPARE(w->SummaryBox->text(), "Enter your data and press return...");
    typeLine(w->dataEntry, "5");
    typeLine(w->dataEntry, "007");
    QCOMPARE(values(w), QStringList({"5", "7"}));
    QCOMPARE(w->SummaryBox->text(), "Enter your data and press return...");
    QCOMPARE(w->dataEntry->text(), "");
    typeLine(w->dataEntry, "9");
    QCOMPARE(values(w), QStringList({"5", "7", "9"}));
    QCOMPARE(w->SummaryBox->text(), "Mean=7 SD=2 SEM=1.15470 n=3");
    QCOMPARE(gCount, 3);
    QCOMPARE(gData[3], 9.0);
    QCOMPARE(gData[4], 0.0);
    QCOMPARE(gTheData[0][1], 7.0);
    QCOMPARE(gTheData[2][1], 2.0);
    QCOMPARE(gTheData[3][1], 3.0);
    QVERIFY(m_platform->messages.isEmpty());
}

void TestDataEntry::returnOnEmptyFieldStores()
{
    DataEntryWindow* w = start();
    QVERIFY(!openInstance<SummaryWindow>());
    for (const char* v : {"5", "7", "9"})
        typeLine(w->dataEntry, v);
    typeLine(w->dataEntry, "");
    QCOMPARE(summaryRow(0), QStringList({"1", "7", "1.1547005383792515", "2", "3"}));
    QCOMPARE(w->SummaryBox->text(), "New data set....");
    QVERIFY(values(w).isEmpty());
    QCOMPARE(gGroupNumber, 2);
    QCOMPARE(gCount, 0);
    QCOMPARE(gStoredData[1][0], 3.0);
    QCOMPARE(gStoredData[1][1], 5.0);
    QCOMPARE(gStoredData[1][3], 9.0);
    QCOMPARE(gData[1], 0.0);
    QCOMPARE(gData[3], 0.0);
    QVERIFY(!w->TTestButton->isEnabled());
    QCOMPARE(openInstance<SummaryWindow>()->DataSummaryList->headerItem()->text(4), "N");
}

void TestDataEntry::secondStoreEnablesTTest()
{
    DataEntryWindow* w = start();
    QTest::mouseClick(w->StoreButton, Qt::LeftButton);
    QVERIFY(!w->TTestButton->isEnabled());
    typeLine(w->dataEntry, "1");
    QTest::mouseClick(w->StoreButton, Qt::LeftButton);
    QVERIFY(w->TTestButton->isEnabled());
    QCOMPARE(summaryRow(1), QStringList({"2", "1", "NaN", "NaN", "1"}));
    QCOMPARE(gGroupNumber, 3);
}

void TestDataEntry::summaryRows_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("no values") << QStringList{} << QStringList{"1", "0e+0", "0e+0", "0e+0", "0"};
    QTest::newRow("one value") << QStringList{"4"} << QStringList{"1", "4", "NaN", "NaN", "1"};
    QTest::newRow("negative mean")
        << QStringList{"-2", "-4"} << QStringList{"1", "-3e+0", "1", "1.4142135623730951", "2"};
    QTest::newRow("identical values")
        << QStringList{"0.1", "0.1", "0.1"} << QStringList{"1", "0.1", "0e+0", "0e+0", "3"};
    QTest::newRow("small mean") << QStringList{"0.004", "0.006"}
                                << QStringList{"1", "5e-3", "1e-3", "1.414e-3", "2"};
}

void TestDataEntry::summaryRows()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, row);
    DataEntryWindow* w = start();
    for (const QString& v : typed)
        typeLine(w->dataEntry, v);
    typeLine(w->dataEntry, "");
    QCOMPARE(summaryRow(0), row);
    QCOMPARE(gStoredData[1][0], double(typed.size()));
}

void TestDataEntry::keypadEnter()
{
    DataEntryWindow* w = start();
    QTest::keyClicks(w->dataEntry, "12");
    QTest::keyClick(w->dataEntry, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w->dataEntry->text(), "12");
    QCOMPARE(gCount, 0);
    QVERIFY(values(w).isEmpty());
    QTest::keyClick(w->dataEntry, Qt::Key_Return);
    QCOMPARE(values(w), QStringList{"12"});
    QTest::keyClick(w->dataEntry, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(gGroupNumber, 2);
    QCOMPARE(gStoredData[1][1], 12.0);
}

void TestDataEntry::characterCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("messages");
    QTest::newRow("letter empties the field") << "12a" << false << "" << 1;
    QTest::newRow("negative decimal") << "-1.5" << false << "-1.5" << 0;
    QTest::newRow("plus sign") << "+" << false << "" << 1;
    QTest::newRow("blank at the end") << "5 " << false << "" << 1;
    QTest::newRow("e at the end") << "1e" << false << "" << 1;
    QTest::newRow("pasted 12a5") << "12a5" << true << "12a5" << 0;
    QTest::newRow("pasted 1e5") << "1e5" << true << "1e5" << 0;
    QTest::newRow("pasted 1.2.3") << "1.2.3" << true << "1.2.3" << 0;
    QTest::newRow("minus after digit") << "5-" << false << "5-" << 0;
    QTest::newRow("other script digit") << QString::fromUtf8("\u0663") << true << "" << 1;
}

void TestDataEntry::characterCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, field);
    QFETCH(int, messages);
    DataEntryWindow* w = start();
    if (pasted)
        w->dataEntry->insert(typed);
    else
        QTest::keyClicks(w->dataEntry, typed);
    QCOMPARE(w->dataEntry->text(), field);
    QCOMPARE(m_platform->messages, QStringList(messages, "Numbers only please!"));
}

void TestDataEntry::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("entry");
    QTest::addColumn<QRect>("summary");
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QRect(10, 50, 590, 300)
                                 << QRect(640, 50, 590, 300);
    QTest::newRow("1441 wide") << QSize(1441, 900) << QRect(10, 50, 670, 300)
                               << QRect(720, 50, 670, 300);
    // The summary window keeps the minimum and moves left to keep its frame (2 pixels on the
    // test platform) on the screen.
    QTest::newRow("narrow screen keeps the minimum")
        << QSize(800, 600) << QRect(10, 50, 400, 300) << QRect(396, 50, 400, 300);
}

void TestDataEntry::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, entry);
    QFETCH(QRect, summary);
    m_platform->screen = screen;
    DataEntryWindow* w = start();
    QCOMPARE(QRect(w->pos(), w->contentSize()), entry);
    typeLine(w->dataEntry, "");
    SummaryWindow* s = openInstance<SummaryWindow>();
    QCOMPARE(QRect(s->pos(), s->contentSize()), summary);
    QCOMPARE(w->windowTitle(), "Varimo");
    QCOMPARE(s->windowTitle(), "Data summary");
}

void TestDataEntry::resizeKeepsAnchors()
{
    DataEntryWindow* w = start(); // 590 wide: right-anchored controls 10 pixels left of design
    QCOMPARE(w->SummaryBox->geometry(), QRect(195, 0, 320, 20));
    QCOMPARE(w->dataEntry->geometry(), QRect(13, 32, 342, 22));
    QCOMPARE(w->QuitButton->geometry(), QRect(510, 243, 60, 20));
    w->resize(w->width() + 100, w->height() + 50);
    QCOMPARE(w->SummaryBox->geometry(), QRect(295, 0, 320, 20));
    QCOMPARE(w->dataEntry->geometry(), QRect(13, 32, 442, 22)); // one line high
    QCOMPARE(w->StoreButton->geometry(), QRect(540, 82, 60, 22));
    QCOMPARE(w->dataEntrySummary->geometry(), QRect(13, 72, 456, 246));
}

void TestDataEntry::closedSummaryWindowStartsAfresh()
{
    DataEntryWindow* w = start();
    typeLine(w->dataEntry, "");
    typeLine(w->dataEntry, "");
    openInstance<SummaryWindow>()->close();
    QVERIFY(!openInstance<SummaryWindow>());
    typeLine(w->dataEntry, "");
    QCOMPARE(openInstance<SummaryWindow>()->DataSummaryList->topLevelItemCount(), 1);
    QCOMPARE(summaryRow(0).value(0), "3");
}

void TestDataEntry::closedEntryWindowKeepsStore()
{
    DataEntryWindow* w = start();
    typeLine(w->dataEntry, "");
    typeLine(w->dataEntry, "");
    typeLine(w->dataEntry, "8");
    w->close();
    QVERIFY(!openInstance<DataEntryWindow>());
    QCOMPARE(gCount, 1);
    w = showInstance<DataEntryWindow>();
    QCOMPARE(w->SummaryBox->text(), "Enter your data and press return...");
    QVERIFY(values(w).isEmpty());
    QVERIFY(!w->TTestButton->isEnabled());
    typeLine(w->dataEntry, "");
    QCOMPARE(gStoredData[3][0], 1.0);
    QCOMPARE(gStoredData[3][1], 8.0);
}

void TestDataEntry::valueLimit()
{
    DataEntryWindow* w = start();
    for (int i = 1; i <= 100; ++i)
        typeLine(w->dataEntry, QString::number(i));
    QCOMPARE(gCount, 100);
    QVERIFY(m_platform->messages.isEmpty());
    typeLine(w->dataEntry, "101");
    QCOMPARE(m_platform->messages, QStringList{"A group can hold at most 100 values"});
    QCOMPARE(gCount, 100);
    QCOMPARE(w->dataEntrySummary->count(), 100);
    QCOMPARE(w->dataEntry->text(), "101");
    QCOMPARE(gTheData[0][1], 50.5);
    typeLine(w->dataEntry, ""); // refused value stays in the field; clear it first
    w->dataEntry->clear();
    typeLine(w->dataEntry, "");
    QCOMPARE(gStoredData[1][0], 100.0);
    QCOMPARE(gStoredData[1][100], 100.0);
}

void TestDataEntry::groupLimit()
{
    DataEntryWindow* w = start();
    gGroupNumber = 100;
    typeLine(w->dataEntry, "3");
    typeLine(w->dataEntry, "");
    QCOMPARE(gGroupNumber, 101);
    QCOMPARE(gStoredData[100][1], 3.0);
    QVERIFY(m_platform->messages.isEmpty());
    typeLine(w->dataEntry, "4");
    typeLine(w->dataEntry, "");
    QCOMPARE(m_platform->messages, QStringList(2, "At most 100 groups can be stored"));
    QCOMPARE(gGroupNumber, 101);
    QCOMPARE(gCount, 0);
    QCOMPARE(openInstance<SummaryWindow>()->DataSummaryList->topLevelItemCount(), 1);
}

QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
