// SPDX-License-Identifier: GPL-3.0-or-later
// The data entry and data summary windows, driven through key and mouse events.
#include "app/App.h"
#include "app/Menu.h"
#include "files/JournalText.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NoticeBar.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWindow>

// Tests the data entry and data summary windows. Each test starts the program through start(),
// types or pastes into the value field named dataEntry, and then checks several things: the field,
// the value list dataEntrySummary, the running line SummaryBox, the data summary table, the store
// read through storeData(), and the messages the fake platform has collected.
class TestDataEntry : public ProgramSuite {
    Q_OBJECT
public:
    TestDataEntry()
        : ProgramSuite(false)
    {
    }

private slots:
    void typingEchoesAndSummarises();
    void returnOnEmptyFieldStores();
    void secondStoreEnablesTTest();
    void summaryRows_data();
    void summaryRows();
    void computedNumbersAreReadable();
    void keypadEnter();
    void characterCheck_data();
    void characterCheck();
    void placement_data();
    void placement();
    void longestRunningLineShowsWhole();
    void resizeKeepsAnchors();
    void reopenedSummaryListsEveryGroup();
    void reopenedWindowShowsItsGroup_data();
    void reopenedWindowShowsItsGroup();
    void valueLimit();
    void groupLimit();
    void returnReadsTheWholeText_data();
    void returnReadsTheWholeText();
    void pasteValues_data();
    void pasteValues();
    void pasteRoutes_data();
    void pasteRoutes();
    void pasteNeedsRoom();
    void chordsNeverType_data();
    void chordsNeverType();
    void removeValue_data();
    void removeValue();
    void listFollowsTyping();
    void summaryFollowsStoring();
    void keySequences_data();
    void keySequences();
    void pasteWhereTheDecimalMarkIsAComma();
    void deleteGroupsAfterAQuestion();
    void newSessionAfterAQuestion();
    // Focus and keys.
    void keysTypedAtOnceStayInTheirField_data();
    void keysTypedAtOnceStayInTheirField();
    // Undo.
    void removalsAreUndone_data();
    void removalsAreUndone();

private:
    DataEntryWindow* start();
    QStringList values(const DataEntryWindow* w);
    QStringList rows(const DataEntryWindow* w);
    QList<double> group();
    QStringList summaryRow(int row);
    int summaryRowCount();
};

DataEntryWindow* TestDataEntry::start()
{
    // Starts the program, takes its data entry window and gives the value field the keyboard, so
    // later focus checks begin from that field.
    m_app->start();
    auto* w = openInstance<DataEntryWindow>();
    w->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    return w;
}

// The values of the list; refused texts shown as not entered aside.
QStringList TestDataEntry::values(const DataEntryWindow* w)
{
    QStringList rows;
    // Items whose Qt::UserRole data is true are left out. keySequences shows that such rows read
    // "(not entered)", so only entered values are returned.
    for (int i = 0; i < w->findChild<QListWidget*>("dataEntrySummary")->count(); ++i)
        if (!w->findChild<QListWidget*>("dataEntrySummary")->item(i)->data(Qt::UserRole).toBool())
            rows << w->findChild<QListWidget*>("dataEntrySummary")->item(i)->text();
    return rows;
}

// Every row of the list, as shown.
QStringList TestDataEntry::rows(const DataEntryWindow* w)
{
    QStringList rows;
    for (int i = 0; i < w->findChild<QListWidget*>("dataEntrySummary")->count(); ++i)
        rows << w->findChild<QListWidget*>("dataEntrySummary")->item(i)->text();
    return rows;
}

// The values of the group being typed, as stored.
QList<double> TestDataEntry::group()
{
    QList<double> v;
    // gData is read from index 1 to gCount; index 0 is never read here.
    for (std::int64_t i = 1; i <= storeData().gCount; ++i)
        v << storeData().gData[i];
    return v;
}

namespace {
// Types keys into w; "<Home>" in the text presses Home.
void typeKeys(QWidget* w, const QString& keys)
{
    // "<Home>" marks where Home is pressed between pieces. For example, "25<Home>q" types 25, goes
    // to the start, then types q, leaving q25 in the field.
    const QStringList parts = keys.split("<Home>");
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) QTest::keyClick(w, Qt::Key_Home);
        if (!parts[i].isEmpty()) QTest::keyClicks(w, parts[i]);
    }
}

void pasteWithKeys(QWidget* w, const QString& text)
{
    // The text goes through the system clipboard and the Ctrl+V shortcut, the way a user pastes,
    // and is not inserted into the field directly.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

// The cells of a row of the data summary: number, mean, SEM, SD and n (the name aside).
QStringList TestDataEntry::summaryRow(int row)
{
    SummaryWindow* s = openInstance<SummaryWindow>();
    // With no summary window open, or a row past the end, an empty list is returned, so a QCOMPARE
    // fails instead of the test dereferencing null.
    if (!s || row >= s->model()->rowCount()) return {};
    QStringList cells;
    // The name column is skipped: cells come in the order group number, mean, SEM, SD, n.
    for (const int c :
         {GroupTableModel::GroupColumn, GroupTableModel::MeanColumn, GroupTableModel::SEMColumn,
          GroupTableModel::SDColumn, GroupTableModel::NColumn})
        cells << s->model()->index(row, c).data().toString();
    return cells;
}

int TestDataEntry::summaryRowCount()
{
    SummaryWindow* s = openInstance<SummaryWindow>();
    // Zero when no data summary window is open.
    return s ? s->model()->rowCount() : 0;
}

void TestDataEntry::typingEchoesAndSummarises()
{
    DataEntryWindow* w = start();
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "Enter your data and press return...");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "5");
    // 007 is shown as 7: the list shows the number read, not the text typed.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "007");
    QCOMPARE(values(w), QStringList({"5", "7"}));
    // Two values are not enough for the running line; it first changes at the third value.
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "Enter your data and press return...");
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "9");
    QCOMPARE(values(w), QStringList({"5", "7", "9"}));
    // For 5, 7, 9: the mean is 7, SD = √((4 + 0 + 4)/2) = 2, and SEM = 2/√3 = 1.15470.
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "Mean=7 SD=2 SEM=1.15470 n=3");
    // The values sit at gData[1..gCount] with the slot after them at zero. Column 1 of gTheData
    // holds the running mean, SD and n.
    QCOMPARE(storeData().gCount, 3);
    QCOMPARE(storeData().gData[3], 9.0);
    QCOMPARE(storeData().gData[4], 0.0);
    QCOMPARE(storeData().gTheData[Module1::MeanRow][1], 7.0);
    QCOMPARE(storeData().gTheData[Module1::SDRow][1], 2.0);
    QCOMPARE(storeData().gTheData[Module1::NRow][1], 3.0);
    // Undo cannot bring back a value already entered, for a Return to enter it twice.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Z,
                    Qt::ControlModifier);
    // After Return has entered a value, Ctrl+Z leaves the field empty and raises no message.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestDataEntry::returnOnEmptyFieldStores()
{
    DataEntryWindow* w = start();
    // No data summary window exists before the first group is stored.
    QVERIFY(!openInstance<SummaryWindow>());
    for (const char* v : {"5", "7", "9"})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    // A Return on an empty field stores the group typed so far as group 1 and opens the data
    // summary.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // The same SEM, 1.15470 in the running line, shows here as 1.1547.
    QCOMPARE(summaryRow(0), QStringList({"1", "7", "1.1547", "2", "3"}));
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "New data set....");
    QVERIFY(values(w).isEmpty());
    // The next group number becomes 2 and the typing buffer is emptied. gStoredData[1][0] holds
    // the count and [1][1..3] the values, while the gData slots go back to zero.
    QCOMPARE(storeData().gGroupNumber, 2);
    QCOMPARE(storeData().gCount, 0);
    QCOMPARE(storeData().gStoredData[1][0], 3.0);
    QCOMPARE(storeData().gStoredData[1][1], 5.0);
    QCOMPARE(storeData().gStoredData[1][3], 9.0);
    QCOMPARE(storeData().gData[1], 0.0);
    QCOMPARE(storeData().gData[3], 0.0);
    // One stored group is too few for a t-test, so the button stays disabled.
    QVERIFY(!w->findChild<QPushButton*>("TTestButton")->isEnabled());
    QCOMPARE(openInstance<SummaryWindow>()->model()->headerData(5, Qt::Horizontal), "N");
}

void TestDataEntry::secondStoreEnablesTTest()
{
    DataEntryWindow* w = start();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "2");
    // The Store button stores the group the way a Return on an empty field does.
    QTest::mouseClick(w->findChild<QPushButton*>("StoreButton"), Qt::LeftButton);
    QVERIFY(!w->findChild<QPushButton*>("TTestButton")->isEnabled());
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    QTest::mouseClick(w->findChild<QPushButton*>("StoreButton"), Qt::LeftButton);
    QVERIFY(w->findChild<QPushButton*>("TTestButton")->isEnabled());
    // A group of one value has no spread, so SEM and SD show NaN.
    QCOMPARE(summaryRow(1), QStringList({"2", "1", "NaN", "NaN", "1"}));
    QCOMPARE(storeData().gGroupNumber, 3);
}

void TestDataEntry::summaryRows_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("row");
    // Each row lists the values typed and the expected summary cells: group number, mean, SEM, SD
    // and n.
    QTest::newRow("one value") << QStringList{"4"} << QStringList{"1", "4", "NaN", "NaN", "1"};
    // For -2 and -4: the mean is -3, SD = √2 = 1.41421, and SEM = √2/√2 = 1.
    QTest::newRow("negative mean")
        << QStringList{"-2", "-4"} << QStringList{"1", "-3e+0", "1", "1.41421", "2"};
    // Identical values have zero spread, shown as 0e+0 for both SEM and SD.
    QTest::newRow("identical values")
        << QStringList{"0.1", "0.1", "0.1"} << QStringList{"1", "0.1", "0e+0", "0e+0", "3"};
    // For 0.004 and 0.006: the mean is 5e-3, SD = √2 × 0.001 = 1.414e-3, and SEM = 1e-3.
    QTest::newRow("small mean") << QStringList{"0.004", "0.006"}
                                << QStringList{"1", "5e-3", "1e-3", "1.414e-3", "2"};
    // Rounded to 6 significant digits, never cut in the middle.
    QTest::newRow("many digits") << QStringList{"0.7", "-1.6", "-0.2", "-1.2", "-0.1",
                                                "3.4", "3.7",  "0.8",  "0",    "2"}
                                 << QStringList{"1", "0.75", "0.565735", "1.78901", "10"};
    // For 989999.5 and 990000.5: the mean is 990000, SD = √0.5 = 0.707107, and SEM = 0.5, all
    // written without an exponent.
    QTest::newRow("largest plain mean") << QStringList{"989999.5", "990000.5"}
                                        << QStringList{"1", "990000", "0.5", "0.707107", "2"};
}

void TestDataEntry::summaryRows()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, row);
    DataEntryWindow* w = start();
    for (const QString& v : typed)
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(summaryRow(0), row);
    // gStoredData[1][0] must equal the number of values typed.
    QCOMPARE(storeData().gStoredData[1][0], double(typed.size()));
}

void TestDataEntry::computedNumbersAreReadable()
{
    // The SD of 1.1, 2.2, 3.3 is 1.0999999999999999 in binary; typed values stay as typed.
    DataEntryWindow* w = start();
    // For 1.1, 2.2, 3.3: the mean is 2.2, SD is 1.1, and SEM = 1.1/√3 = 0.635085…
    for (const char* v : {"1.1", "2.2", "3.3"})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    QCOMPARE(values(w), QStringList({"1.1", "2.2", "3.3"}));
    // The running line shows the SEM as 0.63508, while the summary table below shows 0.635085.
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), "Mean=2.2 SD=1.1 SEM=0.63508 n=3");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(summaryRow(0), QStringList({"1", "2.2", "0.635085", "1.1", "3"}));

    // Columns are as wide as their texts: each number whole, the group's number narrow.
    SummaryWindow* s = openInstance<SummaryWindow>();
    QTableView* list = s->findChild<QTableView*>("DataSummaryList");
    QHeaderView* header = list->horizontalHeader();
    for (const int c : {GroupTableModel::MeanColumn, GroupTableModel::SEMColumn,
                        GroupTableModel::SDColumn, GroupTableModel::NColumn})
        QVERIFY(header->sectionSize(c) >=
                list->fontMetrics().horizontalAdvance(s->model()->index(0, c).data().toString()));
    // The group number column must stay narrower than an eighth of the table's viewport.
    QVERIFY(header->sectionSize(GroupTableModel::GroupColumn) < list->viewport()->width() / 8);

    // A cell too narrow for its text shows the whole text when hovered, a short one nothing; a
    // rounded number shows its whole value.
    s->resize(400, s->height());
    // Fixing every column at 60 pixels in a narrower window cuts the SEM text, while n (3) still
    // fits.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < GroupTableModel::ColumnCount; ++c)
        list->horizontalHeader()->resizeSection(c, 60);
    // Sends a tool-tip help event 5 pixels inside the left edge of a row-0 cell and returns the
    // tip text. It returns an empty string when no tip is visible.
    auto tipAt = [list, s](int column) {
        const QRect cell = list->visualRect(s->model()->index(0, column));
        const QPoint at(cell.left() + 5, cell.center().y());
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(GroupTableModel::NColumn), "");
    // The tip holds more digits than the cell's rounded 0.635085.
    QCOMPARE(tipAt(GroupTableModel::SEMColumn), "0.635085296108588");
    // The tip is hidden so it cannot carry over into the next test.
    QToolTip::hideText();
}

void TestDataEntry::keypadEnter()
{
    DataEntryWindow* w = start();
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), "12");
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Enter,
                    Qt::KeypadModifier);
    // Keypad Enter with text in the field neither enters nor stores: the text stays and the group
    // stays empty.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "12");
    QCOMPARE(storeData().gCount, 0);
    QVERIFY(values(w).isEmpty());
    // Return enters the value, leaving the field empty for the next keypad Enter.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    QCOMPARE(values(w), QStringList{"12"});
    // With the field empty, keypad Enter stores the group, like Return on an empty field.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Enter,
                    Qt::KeypadModifier);
    QCOMPARE(storeData().gGroupNumber, 2);
    QCOMPARE(storeData().gStoredData[1][1], 12.0);
}

void TestDataEntry::characterCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("messages");
    // Typed rows use key clicks and are checked key by key; pasted rows insert the whole text at
    // once. The last column counts the "Numbers only please!" messages.
    QTest::newRow("letter empties the field") << "12a" << false << "" << 1;
    QTest::newRow("negative decimal") << "-1.5" << false << "-1.5" << 0;
    QTest::newRow("plus sign") << "+" << false << "" << 1;
    QTest::newRow("blank at the end") << "5 " << false << "" << 1;
    QTest::newRow("e at the end") << "1e" << false << "" << 1;
    // Text inserted all at once is not checked here: 12a5, 1e5 and 1.2.3 stay in the field without
    // a message. returnReadsTheWholeText covers what Return then does with such text.
    QTest::newRow("pasted 12a5") << "12a5" << true << "12a5" << 0;
    QTest::newRow("pasted 1e5") << "1e5" << true << "1e5" << 0;
    QTest::newRow("pasted 1.2.3") << "1.2.3" << true << "1.2.3" << 0;
    // A typed 5- passes the key-by-key check; Return refuses it later.
    QTest::newRow("minus after digit") << "5-" << false << "5-" << 0;
    // A digit from another script is refused even when inserted whole, and the field is emptied.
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
        w->findChild<NumbersOnlyEditField*>("dataEntry")->insert(typed);
    else
        QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), typed);
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), field);
    // QStringList(n, text) repeats the message n times, so 0 means no message at all.
    QCOMPARE(m_platform->takeMessages(), QStringList(messages, "Numbers only please!"));
}

void TestDataEntry::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("entry");
    QTest::addColumn<QRect>("summary");
    // In the first two rows the summary window starts at half the screen width (640, 720), and
    // both windows are 50 pixels narrower than that half.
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
    // The screen size is set before start(), so the windows are placed for it.
    m_platform->screen = screen;
    DataEntryWindow* w = start();
    QCOMPARE(QRect(w->pos(), w->contentSize()), entry);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    // Entering 1 and then storing it opens the data summary, whose placement is checked next.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    SummaryWindow* s = openInstance<SummaryWindow>();
    QCOMPARE(QRect(s->pos(), s->contentSize()), summary);
    QCOMPARE(w->windowTitle(), "Varimo");
    QCOMPARE(s->windowTitle(), "Data summary");
}

// The longest running line, with scientific statistics and n=100, shows whole: n is never cut.
void TestDataEntry::longestRunningLineShowsWhole()
{
    m_platform->screen = {1024, 768}; // the narrowest window
    DataEntryWindow* w = start();
    QString column;
    // The 50 pairs make 100 values, the most a group holds. Each pair averages (-1.2345e-100 −
    // 2.469e-100)/2 = -1.85175e-100, shown as -1.852e-100.
    for (int i = 0; i < 50; ++i)
        column += "-1.2345e-100\n-2.469e-100\n";
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), column);
    QCOMPARE(storeData().gCount, 100);
    const QString line = w->findChild<QLabel*>("SummaryBox")->text();
    QVERIFY2(line.startsWith("Mean=-1.852e-100 SD=") && line.endsWith(" n=100"), qPrintable(line));
    const int advance =
        QFontMetrics(w->findChild<QLabel*>("SummaryBox")->font()).horizontalAdvance(line);
    // The line's width in the label's font must fit the label, and the label must lie inside the
    // window's content.
    QVERIFY2(advance <= w->findChild<QLabel*>("SummaryBox")->width(),
             qPrintable(QString::number(advance)));
    QVERIFY(w->content()->rect().contains(w->findChild<QLabel*>("SummaryBox")->geometry()));
}

void TestDataEntry::resizeKeepsAnchors()
{
    DataEntryWindow* w = start(); // 590 wide: right-anchored controls 10 pixels left of design
    // The label and the field start 13 pixels from the left at the design size.
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->geometry(), QRect(13, 0, 557, 20));
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->geometry(), QRect(13, 32, 342, 22));
    QCOMPARE(w->findChild<QPushButton*>("QuitButton")->geometry(), QRect(510, 243, 60, 20));
    // Widening by 100 widens the label and the field by 100 (557 to 657, 342 to 442) while their
    // left edges stay at 13.
    w->resize(w->width() + 100, w->height() + 50);
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->geometry(), QRect(13, 0, 657, 20));
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->geometry(),
             QRect(13, 32, 442, 22)); // one line high
    QCOMPARE(w->findChild<QPushButton*>("StoreButton")->geometry(), QRect(540, 82, 60, 22));
    // The list keeps its left edge at 13 and grows with the window.
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->geometry(), QRect(13, 72, 456, 246));
}

// The groups are still in the store: a data summary opened again lists every one.
void TestDataEntry::reopenedSummaryListsEveryGroup()
{
    DataEntryWindow* w = start();
    // Two groups are stored, holding 1 and 2; a lone Return after each value stores it.
    for (const char* v : {"1", "", "2", ""})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    // The summary window is closed, but the groups stay in the store.
    openInstance<SummaryWindow>()->close();
    QVERIFY(!openInstance<SummaryWindow>());
    // Storing a third group opens the data summary again, and it must list all three groups, not
    // only the new one.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(summaryRowCount(), 3);
    QCOMPARE(summaryRow(0).value(0), "1");
    // Group 3 holds the single value 3, so its SEM and SD are NaN.
    QCOMPARE(summaryRow(2), QStringList({"3", "3", "NaN", "NaN", "1"}));
}

void TestDataEntry::reopenedWindowShowsItsGroup_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QString>("line");
    // Each row gives the number of groups stored, the values typed but not stored, and the running
    // line the reopened window must show.
    QTest::newRow("nothing typed") << 0 << QStringList{} << "Enter your data and press return...";
    QTest::newRow("one value, one group stored")
        << 1 << QStringList{"8"} << "Enter your data and press return...";
    QTest::newRow("three values, two groups stored")
        << 2 << QStringList{"5", "7", "9"} << "Mean=7 SD=2 SEM=1.15470 n=3";
}

void TestDataEntry::reopenedWindowShowsItsGroup()
{
    QFETCH(int, stored);
    QFETCH(QStringList, pending);
    QFETCH(QString, line);
    DataEntryWindow* w = start();
    // typeWorkedGroups is given the number of groups to have stored before the pending values are
    // typed.
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), stored);
    for (const QString& v : pending)
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    // Closing the window leaves the typed values in the store: gCount still counts them, and a new
    // window lists them again.
    w->close();
    QVERIFY(!openInstance<DataEntryWindow>());
    QCOMPARE(storeData().gCount, pending.size());
    w = showWindow<DataEntryWindow>();
    QCOMPARE(values(w), pending);
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), line);
    // The t-test button follows the number of groups stored and is enabled from two onwards.
    QCOMPARE(w->findChild<QPushButton*>("TTestButton")->isEnabled(), stored >= 2);
    // The next value joins them and the next store takes them all.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    QCOMPARE(values(w), pending + QStringList{"1"});
    // The running line is checked only once the group reaches three values, the point where it
    // first shows n.
    if (pending.size() + 1 >= 3)
        QVERIFY(w->findChild<QLabel*>("SummaryBox")
                    ->text()
                    .endsWith(QString(" n=%1").arg(pending.size() + 1)));
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // The group is stored at index stored + 1, with its count in [0] and the added 1 as its last
    // value.
    QCOMPARE(storeData().gStoredData[stored + 1][0], double(pending.size() + 1));
    QCOMPARE(storeData().gStoredData[stored + 1][pending.size() + 1], 1.0);
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestDataEntry::valueLimit()
{
    DataEntryWindow* w = start();
    // Values 1 to 100 fill a group exactly, and no message is raised.
    for (int i = 1; i <= 100; ++i)
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), QString::number(i));
    QCOMPARE(storeData().gCount, 100);
    QVERIFY(m_platform->takeMessages().isEmpty());
    // The 101st value is refused: the text stays in the field, and the count and the list stay at
    // 100.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "101");
    QCOMPARE(m_platform->takeMessages(), QStringList{"A group can hold at most 100 values"});
    QCOMPARE(storeData().gCount, 100);
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 100);
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "101");
    // The mean of 1 to 100 is 5050/100 = 50.5.
    QCOMPARE(storeData().gTheData[Module1::MeanRow][1], 50.5);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"),
             ""); // refused value stays in the field; clear it first
    QCOMPARE(m_platform->takeMessages(), QStringList{"A group can hold at most 100 values"});
    // Only after the field is cleared does an empty Return store the full group.
    w->findChild<NumbersOnlyEditField*>("dataEntry")->clear();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(storeData().gStoredData[1][0], 100.0);
    QCOMPARE(storeData().gStoredData[1][100], 100.0);
}

void TestDataEntry::groupLimit()
{
    DataEntryWindow* w = start();
    // After fillGroupsUpTo(…, 100) one group still fits: storing it makes gGroupNumber 101, with
    // the value at gStoredData[100].
    fillGroupsUpTo(programStore(), 100);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(storeData().gGroupNumber, 101);
    QCOMPARE(storeData().gStoredData[100][1], 3.0);
    QVERIFY(m_platform->takeMessages().isEmpty());
    // Entering 4 and the empty Return that follows are each refused with the group limit, so there
    // are two messages. Nothing is entered, and the summary still has 100 rows.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "4");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(m_platform->takeMessages(), QStringList(2, "At most 100 groups can be stored"));
    QCOMPARE(storeData().gGroupNumber, 101);
    QCOMPARE(storeData().gCount, 0);
    QCOMPARE(summaryRowCount(), 100);
}

void TestDataEntry::returnReadsTheWholeText_data()
{
    QTest::addColumn<QString>("keys");   // typed, "<Home>" presses Home
    QTest::addColumn<QString>("pasted"); // then pasted with Ctrl+V
    QTest::addColumn<QList<double>>("added");
    QTest::addColumn<QString>("message");
    const QString refused = "Numbers only please!";
    // Each key passes alone, but Home then q leaves q25. Return reads the whole field and refuses
    // it.
    QTest::newRow("typed 25, Home, q") << "25<Home>q"
                                       << "" << QList<double>{} << refused;
    QTest::newRow("pasted 3x8") << ""
                                << "3x8" << QList<double>{} << refused;
    QTest::newRow("pasted 1.2.3") << ""
                                  << "1.2.3" << QList<double>{} << refused;
    QTest::newRow("lone minus") << "-"
                                << "" << QList<double>{} << refused;
    QTest::newRow("lone point") << "."
                                << "" << QList<double>{} << refused;
    QTest::newRow("minus after digits") << "5-"
                                        << "" << QList<double>{} << refused;
    QTest::newRow("two minus signs") << "--5"
                                     << "" << QList<double>{} << refused;
    // 1e999 is beyond the range of a double and 1e-400 below its smallest magnitude, so both are
    // refused on Return.
    QTest::newRow("pasted 1e999") << ""
                                  << "1e999" << QList<double>{} << refused;
    QTest::newRow("pasted 1e-400 reads as no number") << ""
                                                      << "1e-400" << QList<double>{} << refused;
    QTest::newRow("pasted 12a5") << ""
                                 << "12a5" << QList<double>{} << refused;
    // The rows below are accepted: the expected double is compared exactly against the value
    // entered.
    QTest::newRow("typed integer") << "42"
                                   << "" << QList<double>{42} << "";
    QTest::newRow("typed 0.1 kept exactly") << "0.1"
                                            << "" << QList<double>{0.1} << "";
    QTest::newRow("typed -.5") << "-.5"
                               << "" << QList<double>{-0.5} << "";
    QTest::newRow("typed 5.") << "5."
                              << "" << QList<double>{5} << "";
    QTest::newRow("pasted 1e5") << ""
                                << "1e5" << QList<double>{100000} << "";
    QTest::newRow("pasted 2.5E-3") << ""
                                   << "2.5E-3" << QList<double>{0.0025} << "";
    // The Unicode minus sign U+2212 is read as a minus.
    QTest::newRow("pasted Unicode minus")
        << "" << QString::fromUtf8("\u22122.5") << QList<double>{-2.5} << "";
    QTest::newRow("pasted with blanks around") << ""
                                               << " 7 " << QList<double>{7} << "";
    // A single pasted number joins the typed text, so typing 1 and pasting 2 gives one value, 12.
    QTest::newRow("typed 1, pasted 2") << "1"
                                       << "2" << QList<double>{12} << "";
    // A 17-digit text is read back as the very same double.
    QTest::newRow("many digits") << "0.30000000000000004"
                                 << "" << QList<double>{0.30000000000000004} << "";
}

void TestDataEntry::returnReadsTheWholeText()
{
    QFETCH(QString, keys);
    QFETCH(QString, pasted);
    QFETCH(QList<double>, added);
    QFETCH(QString, message);
    DataEntryWindow* w = start();
    // 3 is entered first, so each row starts from a one-value group, and after Return the mean is
    // (3 + added)/2.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
    typeKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), keys);
    if (!pasted.isEmpty()) pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), pasted);
    QVERIFY(m_platform->takeMessages().isEmpty()); // the last character alone passes
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    QCOMPARE(group(), QList<double>{3} + added);
    // Refused text is kept out of values(), so the number of shown values equals the stored count.
    QCOMPARE(values(w).size(), storeData().gCount);
    QCOMPARE(m_platform->takeMessages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    // After a value is entered or refused, the slot after the last value stays zero.
    QCOMPARE(storeData().gData[storeData().gCount + 1], 0.0);
    if (!added.isEmpty()) QCOMPARE(storeData().gTheData[Module1::MeanRow][1], (3 + added[0]) / 2);
}

void TestDataEntry::pasteValues_data()
{
    QTest::addColumn<QString>("typed"); // in the field, not entered, before the paste
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QList<double>>("added");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("messages");
    const QStringList refused{"Numbers only please!"};
    // A cell copied from a spreadsheet ends in a line break and is read as a column of one value.
    QTest::newRow("spreadsheet cell") << ""
                                      << "7\n"
                                      << QList<double>{7} << "" << QStringList{};
    QTest::newRow("column") << ""
                            << "1\n2.5\n3\n"
                            << QList<double>{1, 2.5, 3} << "" << QStringList{};
    QTest::newRow("column with CR LF") << ""
                                       << "1\r\n2\r\n"
                                       << QList<double>{1, 2} << "" << QStringList{};
    // Tabs separate the values of a row; commas, semicolons and runs of blanks do the same in the
    // next row.
    QTest::newRow("row") << ""
                         << "1\t2\t3" << QList<double>{1, 2, 3} << "" << QStringList{};
    QTest::newRow("commas, semicolons, blanks")
        << ""
        << "1, 2;3  4" << QList<double>{1, 2, 3, 4} << "" << QStringList{};
    // Empty lines and empty cells add no value.
    QTest::newRow("empty cells add nothing") << ""
                                             << "1\n\n\t2\n"
                                             << QList<double>{1, 2} << "" << QStringList{};
    QTest::newRow("exponents and Unicode minus")
        << "" << QString::fromUtf8("1e5\n\u22120.5\n+2") << QList<double>{100000, -0.5, 2} << ""
        << QStringList{};
    // Text typed beforehand stays in the field while the pasted column is entered.
    QTest::newRow("typed text stays") << "9"
                                      << "1\n2" << QList<double>{1, 2} << "9" << QStringList{};
    // The refusal names the first cell that is not a number, with its line.
    QTest::newRow("one piece is no number")
        << "9"
        << "1\nx\n3" << QList<double>{} << "9"
        << QStringList{"Numbers only please!\nLine 2: \"x\" is not a number."};
    QTest::newRow("one piece is infinite")
        << ""
        << "1\r\n2\r\n1e999\r\n"
        << QList<double>{} << ""
        << QStringList{"Numbers only please!\nLine 3: \"1e999\" is not a number."};
    QTest::newRow("a mark in a column, after an empty cell")
        << ""
        << "1\r\n\r\n2\r\nn/a\r\n"
        << QList<double>{} << ""
        << QStringList{"Numbers only please!\nLine 4: \"n/a\" is not a number."};
    // A number copied where the comma is the decimal mark must not become two values.
    auto decimalCommas = [](int line, const char* cell) {
        // Builds the decimal-comma refusal, naming the line and the text of the first such cell.
        return QStringList{QString("Decimal commas are not read: use a point as the decimal mark "
                                   "(4.1), or separate the values with blanks, tabs or line "
                                   "breaks.\nLine %1: \"%2\".")
                               .arg(line)
                               .arg(cell)};
    };
    // A lone 1,5 is refused as a decimal comma, while 1,5,7 is read as three values, 1, 5 and 7.
    QTest::newRow("single decimal comma")
        << ""
        << "1,5" << QList<double>{} << "" << decimalCommas(1, "1,5");
    QTest::newRow("row of values with commas")
        << ""
        << "1,5,7" << QList<double>{1, 5, 7} << "" << QStringList{};
    QTest::newRow("column with decimal commas") << ""
                                                << "4,1\n3,9\n4,4\n"
                                                << QList<double>{} << "" << decimalCommas(1, "4,1");
    QTest::newRow("cell with a decimal comma")
        << ""
        << "-12,58\r\n"
        << QList<double>{} << "" << decimalCommas(1, "-12,58");
    QTest::newRow("decimal comma among other lines")
        << ""
        << "1\n4,1\n2\n"
        << QList<double>{} << "" << decimalCommas(2, "4,1");
    // A single pasted number goes into the field as text: 1 then 25 gives 125, and nothing is
    // entered.
    QTest::newRow("single number is typed text")
        << "1"
        << "25" << QList<double>{} << "125" << QStringList{};
    // A single pasted word goes into the field like typing and is refused at once, which empties
    // the field.
    QTest::newRow("single word is typed text, refused at once")
        << "1"
        << "abc" << QList<double>{} << "" << refused;
    // Blanks and line breaks alone add nothing and leave the typed 4 in the field.
    QTest::newRow("only blanks and line breaks")
        << "4"
        << " \n\t" << QList<double>{} << "4" << QStringList{};
}

void TestDataEntry::pasteValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, clipboard);
    QFETCH(QList<double>, added);
    QFETCH(QString, field);
    QFETCH(QStringList, messages);
    DataEntryWindow* w = start();
    // 10 and 20 are entered first, so a paste that brings the group to three or more values makes
    // the running line show n.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "10");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "20");
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), typed);
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), clipboard);
    QCOMPARE(group(), QList<double>({10, 20}) + added);
    QCOMPARE(values(w).size(), storeData().gCount);
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), field);
    QCOMPARE(m_platform->takeMessages(), messages);
    if (storeData().gCount >= 3)
        QVERIFY2(w->findChild<QLabel*>("SummaryBox")
                     ->text()
                     .endsWith(QString(" n=%1").arg(storeData().gCount)),
                 qPrintable(w->findChild<QLabel*>("SummaryBox")->text()));
    else
        QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(),
                 "Enter your data and press return...");
}

void TestDataEntry::pasteRoutes_data()
{
    QTest::addColumn<QString>("route");
    // Each route is one data row, named by the route string itself.
    for (const char* route :
         {"Ctrl+V", "Shift+Insert", "context menu", "Edit menu", "middle click"})
        QTest::newRow(route) << route;
}

void TestDataEntry::pasteRoutes()
{
    QFETCH(QString, route);
    DataEntryWindow* w = start();
    QApplication::setActiveWindow(w);
    w->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    const QString column = "4\n5\n";
    if (route == "middle click") {
        // The test is skipped where the clipboard has no selection mode.
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no mouse selection");
        // The selection holds 4 and 5 while the clipboard holds 6, so getting 4 and 5 proves that
        // a middle click reads the selection.
        QApplication::clipboard()->setText(column, QClipboard::Selection);
        QApplication::clipboard()->setText("6\n");
        QTest::mouseClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::MiddleButton);
    } else {
        QApplication::clipboard()->setText(column);
        if (route == "Ctrl+V") {
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_V,
                            Qt::ControlModifier);
        } else if (route == "Shift+Insert") {
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Insert,
                            Qt::ShiftModifier);
        } else if (route == "Edit menu") {
            // The menu's items are brought up to date before the EditPaste entry is triggered.
            m_app->menu().enableMenuItems();
            m_app->menu().entry("EditPaste")->trigger();
        } else {
            // A context menu event at (5, 5) opens the field's popup menu. Its paste action is
            // found by the object name edit-paste, triggered, and the menu is then closed.
            QContextMenuEvent event(
                QContextMenuEvent::Mouse, QPoint(5, 5),
                w->findChild<NumbersOnlyEditField*>("dataEntry")->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w->findChild<NumbersOnlyEditField*>("dataEntry"), &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* paste = nullptr;
            for (QAction* a : menu->actions())
                if (a->objectName() == "edit-paste") paste = a;
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        }
    }
    // Every route must enter both values, empty the field and raise no message.
    QCOMPARE(values(w), QStringList({"4", "5"}));
    QCOMPARE(group(), QList<double>({4, 5}));
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestDataEntry::pasteNeedsRoom()
{
    DataEntryWindow* w = start();
    // 97 values leave room for exactly three more.
    for (int i = 1; i <= 97; ++i)
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), QString::number(i));
    // Four values would make 101, so the whole paste is refused and none of it entered, leaving
    // gData[98] at zero.
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "98\n99\n100\n101\n");
    QCOMPARE(m_platform->takeMessages(), QStringList{"A group can hold at most 100 values"});
    QCOMPARE(storeData().gCount, 97);
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 97);
    QCOMPARE(storeData().gData[98], 0.0);
    // Three values fill the group to exactly 100 without a message.
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "98\n99\n100\n");
    QCOMPARE(storeData().gCount, 100);
    QCOMPARE(storeData().gData[100], 100.0);
    QCOMPARE(w->findChild<QListWidget*>("dataEntrySummary")->count(), 100);
    QVERIFY(m_platform->takeMessages().isEmpty());
    // Full at last: a single cell is refused like a typed value.
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7\n");
    QCOMPARE(m_platform->takeMessages(), QStringList{"A group can hold at most 100 values"});
    QCOMPARE(storeData().gCount, 100);
    // With 100 groups stored there is no group to paste into.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // fillGroupsUpTo(…, 101) fills the store so that no further group fits. The paste is then
    // refused with the group limit, and nothing reaches gData.
    fillGroupsUpTo(programStore(), 101);
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1\n2\n");
    QCOMPARE(m_platform->takeMessages(), QStringList{"At most 100 groups can be stored"});
    QCOMPARE(storeData().gCount, 0);
    QCOMPARE(storeData().gData[1], 0.0);
}

void TestDataEntry::chordsNeverType_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each row is a letter or digit key held with Alt, Ctrl, Meta or Alt+Shift.
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier);
    QTest::newRow("Alt+5") << int(Qt::Key_5) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier);
    QTest::newRow("Meta+G") << int(Qt::Key_G) << int(Qt::MetaModifier);
    QTest::newRow("Alt+Shift+D") << int(Qt::Key_D) << int(Qt::AltModifier | Qt::ShiftModifier);
}

void TestDataEntry::chordsNeverType()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    DataEntryWindow* w = start();
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), "12");
    // A chord adds nothing to the field and raises no message.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "12");
    QVERIFY(m_platform->takeMessages().isEmpty());
    // The field's own commands still work.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_A,
                    Qt::ControlModifier);
    // Ctrl+A selects the field's whole text.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->selectedText(), "12");
}

void TestDataEntry::removeValue_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<double>>("left");
    QTest::addColumn<QString>("line");
    const QStringList four{"5", "7", "9", "11"};
    // For 5, 9, 11: the mean is 25/3 = 8.33333, SD = √(18.667/2) = 3.05505, and SEM = 3.05505/√3 =
    // 1.76383.
    QTest::newRow("middle value, Delete") << four << 1 << "Delete" << QList<double>{5, 9, 11}
                                          << "Mean=8.33333 SD=3.05505 SEM=1.76383 n=3";
    QTest::newRow("first value, Backspace")
        << four << 0 << "Backspace" << QList<double>{7, 9, 11} << "Mean=9 SD=2 SEM=1.15470 n=3";
    QTest::newRow("last value, context menu")
        << four << 3 << "menu" << QList<double>{5, 7, 9} << "Mean=7 SD=2 SEM=1.15470 n=3";
    // With two values left the running line goes back to the waiting text.
    QTest::newRow("below three values the line waits")
        << QStringList{"5", "7", "9"} << 2 << "Delete" << QList<double>{5, 7}
        << "Enter your data and press return...";
    // Removing the only value leaves an empty group with the waiting text.
    QTest::newRow("the only value") << QStringList{"5"} << 0 << "Delete" << QList<double>{}
                                    << "Enter your data and press return...";
}

void TestDataEntry::removeValue()
{
    QFETCH(QStringList, typed);
    QFETCH(int, row);
    QFETCH(QString, how);
    QFETCH(QList<double>, left);
    QFETCH(QString, line);
    DataEntryWindow* w = start();
    QApplication::setActiveWindow(w);
    for (const QString& v : typed)
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), v);
    QListWidget* list = w->findChild<QListWidget*>("dataEntrySummary");
    // The remove action is disabled until a row of the list is selected.
    QVERIFY(!w->findChild<QAction*>("RemoveValueAction")->isEnabled());
    // Clicking the centre of the row's rectangle selects that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
    QVERIFY(w->findChild<QAction*>("RemoveValueAction")->isEnabled());
    if (how == "Delete")
        QTest::keyClick(list, Qt::Key_Delete);
    else if (how == "Backspace")
        QTest::keyClick(list, Qt::Key_Backspace);
    else {
        // The list's context menu is built from its actions, and the remove action is its only
        // one.
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(list->actions(), QList<QAction*>{w->findChild<QAction*>("RemoveValueAction")});
        QCOMPARE(w->findChild<QAction*>("RemoveValueAction")->text(), "Remove value");
        w->findChild<QAction*>("RemoveValueAction")->trigger();
    }
    QCOMPARE(group(), left);
    // After removal, the slot of the old last value, gData[typed.size()], is zero again.
    QCOMPARE(storeData().gData[typed.size()], 0.0);
    QStringList rows;
    for (const double v : left)
        rows << QString::number(v);
    QCOMPARE(values(w), rows);
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), line);
    // The running n and mean follow the removal, and an empty group has a mean of 0.
    QCOMPARE(storeData().gTheData[Module1::NRow][1], double(left.size()));
    double sum = 0;
    for (const double v : left)
        sum += v;
    QCOMPARE(storeData().gTheData[Module1::MeanRow][1], left.isEmpty() ? 0.0 : sum / left.size());
    // After the removal no row is selected, so the action is disabled again, and the keyboard is
    // back in the value field.
    QVERIFY(!w->findChild<QAction*>("RemoveValueAction")->isEnabled());
    QCOMPARE(w->focusWidget(), w->findChild<NumbersOnlyEditField*>("dataEntry"));
    // The corrected group is what gets stored.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // An empty Return stores the corrected group, with left.size() values.
    QCOMPARE(storeData().gStoredData[1][0], double(left.size()));
    QVERIFY(m_platform->takeMessages().isEmpty());
}

void TestDataEntry::listFollowsTyping()
{
    DataEntryWindow* w = start();
    QListWidget* list = w->findChild<QListWidget*>("dataEntrySummary");
    // After each of 40 values, the newest item must lie inside the list's viewport.
    for (int i = 1; i <= 40; ++i) {
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), QString::number(i));
        QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->item(i - 1))),
                 qPrintable(QString("value %1 is out of sight").arg(i)));
    }
    // A pasted column of 15 values must scroll the list to its last item, index 54 (value 55).
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"),
                  "41\n42\n43\n44\n45\n46\n47\n48\n49\n50\n51\n52\n53\n54\n55\n");
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(54))));
}

// The data summary brings each group stored into sight, beyond the rows it shows at once.
void TestDataEntry::summaryFollowsStoring()
{
    DataEntryWindow* w = start();
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    SummaryWindow* s = openInstance<SummaryWindow>();
    QTableView* list = s->findChild<QTableView*>("DataSummaryList");
    // Groups are stored directly into the store, not through the window. QTRY waits for the table
    // to follow.
    for (int g = 2; g <= 14; ++g) {
        storeGroup(programStore(), {double(g)});
        QTRY_VERIFY2(
            list->viewport()->rect().contains(list->visualRect(s->model()->index(g - 1, 0))),
            qPrintable(QString("group %1 is out of sight").arg(g)));
    }
}

// Key sequences as the value field receives them (a Return that closes a message box never
// reaches it): what the list shows, the group being typed, the running line, the groups stored.
void TestDataEntry::keySequences_data()
{
    QTest::addColumn<QString>("keys"); // words typed; <Return>, <Enter>, <Ctrl+M>, <Ctrl+C>, <KP,>
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<double>>("typing");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("messages"); // of "Numbers only please!"
    const QString waiting = "Enter your data and press return...";
    // The o after 12 is refused. The list keeps "12o (not entered)" in place between 11 and 13,
    // while the group holds 11, 13 and 14.
    QTest::newRow("a letter typed ahead stays in sight")
        << "11 <Return> 12o 13 <Return> 14 <Return>"
        << QStringList{"11", "12o (not entered)", "13", "14"} << QList<double>{11, 13, 14}
        << "Mean=12.6666 SD=1.52752 SEM=0.88191 n=3" << 0 << 1;
    // The refused 1.2.3 stays listed as not entered, above the 5 that was entered after it.
    QTest::newRow("a value refused on Return stays in sight")
        << "1.2.3 <Return> 5 <Return>" << QStringList{"1.2.3 (not entered)", "5"}
        << QList<double>{5} << waiting << 0 << 1;
    // 5 Return enters 5, the second Return stores it as group 1, and the third finds the group
    // empty and says No values to store.
    QTest::newRow("Return twice stores once") << "5 <Return> <Return> <Return>" << QStringList{}
                                              << QList<double>{} << "No values to store." << 1 << 0;
    QTest::newRow("Enter on an empty group stores nothing")
        << "<Enter>" << QStringList{} << QList<double>{} << "No values to store." << 0 << 0;
    // A value entered after that notice replaces it with New data set...., and the list shows only
    // the new value.
    QTest::newRow("a value typed after the refusal clears it")
        << "5 <Return> <Return> <Return> 6 <Return>" << QStringList{"6"} << QList<double>{6}
        << "New data set...." << 1 << 0;
    // Ctrl+M neither enters nor stores: 12 is not entered.
    QTest::newRow("Ctrl+M is no Return")
        << "12 <Ctrl+M>" << QStringList{} << QList<double>{} << waiting << 0 << 0;
    QTest::newRow("Ctrl+C is no Enter")
        << "7 <Return> <Ctrl+C>" << QStringList{"7"} << QList<double>{7} << waiting << 0 << 0;
    // A keypad key that sends a comma types a point, so 1, the keypad comma key and 5 give 1.5.
    QTest::newRow("the keypad's decimal key types a point")
        << "1 <KP,> 5 <Return>" << QStringList{"1.5"} << QList<double>{1.5} << waiting << 0 << 0;
}

void TestDataEntry::keySequences()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QFETCH(QList<double>, typing);
    QFETCH(QString, line);
    QFETCH(int, stored);
    QFETCH(int, messages);
    DataEntryWindow* w = start();
    // Words are split on blanks: bracketed words press the keys named, and any other word is typed
    // as text.
    for (const QString& word : keys.split(' ')) {
        if (word == "<Return>")
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
        else if (word == "<Enter>")
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Enter,
                            Qt::KeypadModifier);
        else if (word == "<Ctrl+M>")
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_M,
                            Qt::ControlModifier);
        else if (word == "<Ctrl+C>")
            QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_C,
                            Qt::ControlModifier);
        else if (word == "<KP,>") // as a comma keyboard layout sends the keypad's decimal key
            QTest::sendKeyEvent(QTest::Click, w->findChild<NumbersOnlyEditField*>("dataEntry"),
                                Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
        else
            QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), word);
    }
    QCOMPARE(rows(w), shown);
    QCOMPARE(group(), typing);
    QCOMPARE(w->findChild<QLabel*>("SummaryBox")->text(), line);
    // gGroupNumber is the next group's number and starts at 1, so gGroupNumber − 1 is the number
    // of groups stored.
    QCOMPARE(storeData().gGroupNumber - 1, stored);
    QCOMPARE(m_platform->takeMessages(), QStringList(messages, "Numbers only please!"));
}

// Where the comma is the decimal mark, a pasted 4,1 is one value: typed text, or in a column.
void TestDataEntry::pasteWhereTheDecimalMarkIsAComma()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The guard restores the default locale even when a failed QCOMPARE returns early, so later
    // tests keep the locale they started with.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    DataEntryWindow* w = start();
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "4,1");
    // A single pasted number joins the field with its decimal comma turned into a point.
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "4.1");
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    // A column of comma-decimal numbers gives one value per cell: 3.9 and -12.58.
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3,9\n-12,58\n");
    pasteWithKeys(w->findChild<NumbersOnlyEditField*>("dataEntry"),
                  "1,5,7"); // a row of values: its commas separate
    QCOMPARE(group(), (QList<double>{4.1, 3.9, -12.58, 1, 5, 7}));
    QVERIFY(m_platform->takeMessages().isEmpty());
}

// Delete in the data summary asks first, then takes the groups and their results away; the
// numbers of the others stay, and are never given again.
void TestDataEntry::deleteGroupsAfterAQuestion()
{
    DataEntryWindow* w = start();
    // Three groups are typed, then t-test results are stored for groups 1 and 2 and for groups 3
    // and 1. Deleting group 2 touches one result; deleting groups 2 and 3 touches both.
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 3);
    storeResult(programStore(), 1, 2, 2.121, 0, 6);
    storeResult(programStore(), 3, 1, 2.121, 0, 6);
    SummaryWindow* s = showWindow<SummaryWindow>();
    QApplication::setActiveWindow(s);
    QTableView* list = s->findChild<QTableView*>("DataSummaryList");
    auto rowCentre = [&](int row) { return list->visualRect(s->model()->index(row, 0)).center(); };
    // Clicking row 1 selects group 2 and enables the delete action.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QVERIFY(s->findChild<QAction*>("DeleteGroupsAction")->isEnabled());
    // The fake platform answers each question from this queue and records the question asked.
    // Cancel keeps all three groups.
    m_platform->askAnswers.enqueue("Cancel");
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_platform->questions.value(0),
             "Delete group 2 (Group 2)? The t-test result that compares it is deleted too. "
             "Its number is not given to another group.");
    QCOMPARE(summaryRowCount(), 3);
    // A Ctrl-click adds row 2, so groups 2 and 3 are both selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    m_platform->askAnswers.enqueue("Delete");
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_platform->questions.value(1),
             "Delete the 2 selected groups? The 2 t-test results that compare them are deleted "
             "too. Their numbers are not given to other groups.");
    // Only group 1 is left, and both t-test results are gone.
    QCOMPARE(summaryRowCount(), 1);
    QCOMPARE(summaryRow(0).value(0), "1");
    QCOMPARE(storeData().storedTestCount(), 0);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "5");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // The next stored group gets number 4, not 2, because the numbers of deleted groups are not
    // given again.
    QCOMPARE(summaryRow(1).value(0), "4");
}

// New Session asks first, then empties every window's data; numbering starts again.
void TestDataEntry::newSessionAfterAQuestion()
{
    DataEntryWindow* w = start();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 2);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7");
    // Cancel leaves the two stored groups, so gGroupNumber stays at 3.
    m_platform->askAnswers.enqueue("Cancel");
    menu().enableMenuItems();
    menu().FileNewSession()->trigger();
    QCOMPARE(storeData().gGroupNumber, 3);
    m_platform->askAnswers.enqueue("New Session");
    menu().FileNewSession()->trigger();
    QCOMPARE(m_platform->questions.size(), 2);
    // After the confirmed New Session, numbering restarts at 1, the typed 7 is gone, and the list
    // and the summary are empty.
    QCOMPARE(storeData().gGroupNumber, 1);
    QCOMPARE(storeData().gCount, 0);
    QVERIFY(rows(w).isEmpty());
    QCOMPARE(summaryRowCount(), 0);
    menu().enableMenuItems();
    // With no data left, New Session and Save as text are disabled.
    QVERIFY(!menu().FileNewSession()->isEnabled());
    QVERIFY(!menu().FileSaveasText()->isEnabled());
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "3");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QCOMPARE(summaryRow(0).value(0), "1");
}

namespace {

// Keys as the window system delivers them, typed at speed: each goes to the window that has the
// keyboard when it arrives, after everything the keys before it caused (windows opened, raised
// or activated) was handled. "\r" is Return.
void typeAtSpeed(const QString& keys)
{
    for (const QChar c : keys) {
        // Events are processed before each key, so that windows opened or raised by the previous
        // key are in place. The key then goes to whichever window has the keyboard.
        QCoreApplication::processEvents();
        QWindow* window = QGuiApplication::focusWindow();
        QVERIFY2(window, "no window has the keyboard");
        // Only '\r', '.' and the digits 0 to 9 are mapped to keys, so keys must hold no other
        // character.
        const Qt::Key key = c == QLatin1Char('\r')  ? Qt::Key_Return
                            : c == QLatin1Char('.') ? Qt::Key_Period
                                                    : Qt::Key(Qt::Key_0 + (c.unicode() - '0'));
        QTest::keyClick(window, key);
    }
    QCoreApplication::processEvents();
}

} // namespace

// A window that opens or comes forward because of what the user did in another one never takes
// the keyboard: the keys typed right after go on into the field they were typed in.
void TestDataEntry::keysTypedAtOnceStayInTheirField_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("the first store opens the data summary") << "store";
    QTest::newRow("an import chosen in the t-test window") << "import";
    QTest::newRow("a test calculated in the SD entry window") << "sd";
    QTest::newRow("the details of a test") << "details";
}

void TestDataEntry::keysTypedAtOnceStayInTheirField()
{
    QFETCH(QString, action);
    DataEntryWindow* w = start();
    if (action == "store") {
        QVERIFY(QTest::qWaitForWindowActive(w));
        // 8.256 and 1 are entered, the empty Return stores them as group 1 and opens the data
        // summary, and 23931 still reaches the value field and is entered into the new group.
        typeAtSpeed("8.256\r1\r\r23931\r");
        QCOMPARE(storeData().gStoredData[1][0], 2.0);
        QCOMPARE(storeData().gStoredData[1][1], 8.256);
        QCOMPARE(group(), QList<double>{23931});
        QVERIFY(openInstance<SummaryWindow>());
        // The data summary that opened must not have taken the keyboard from the value field.
        QCOMPARE(QApplication::focusWidget(), w->findChild<NumbersOnlyEditField*>("dataEntry"));
        return;
    }
    NumbersOnlyEditField* field = nullptr;
    QString before;
    if (action == "import" || action == "details") {
        // Two groups are stored first, so the t-test window has groups to work with.
        typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 2);
        TTestWindow* t = showWindow<TTestWindow>();
        QVERIFY(QTest::qWaitForWindowActive(t));
        field = t->findChild<NumbersOnlyEditField*>("GroupTwoEditField");
        field->setFocus();
        if (action == "import") {
            QTemporaryDir dir;
            const QString path = dir.filePath("pairs.txt");
            QFile file(path);
            // Importing this file raises gGroupNumber from 3 to 5, so two groups are added while
            // the keyboard is in the t-test window.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a\n1,2\nb\n3,4\n") > 0);
            file.close();
            m_app->importFile(path);
            QCOMPARE(storeData().gGroupNumber, 5);
        } else {
            // Calculate then Details opens the test details window while the keyboard is in the
            // second group field.
            QTest::mouseClick(t->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
            QTest::mouseClick(t->findChild<QPushButton*>("DetailsButton"), Qt::LeftButton);
            QVERIFY(openInstance<TestDetailsWindow>());
        }
    } else {
        menu().OptionsSDEntry()->trigger();
        SEMSDEntryWindow* sd = openInstance<SEMSDEntryWindow>();
        QVERIFY(QTest::qWaitForWindowActive(sd));
        // All six SD entry fields get 3, the keyboard goes to the sixth, and Calculate opens the
        // t-test window.
        for (NumbersOnlyEditField* f : {sd->findChild<NumbersOnlyEditField*>("EditField1"),
                                        sd->findChild<NumbersOnlyEditField*>("EditField2"),
                                        sd->findChild<NumbersOnlyEditField*>("EditField3"),
                                        sd->findChild<NumbersOnlyEditField*>("EditField4"),
                                        sd->findChild<NumbersOnlyEditField*>("EditField5"),
                                        sd->findChild<NumbersOnlyEditField*>("EditField6")})
            f->setText("3");
        field = sd->findChild<NumbersOnlyEditField*>("EditField6");
        field->setFocus();
        QTest::mouseClick(sd->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
        QVERIFY(openInstance<TTestWindow>());
    }
    before = field->text();
    // The key typed right after must land in the field that had the keyboard, with its window
    // still active.
    typeAtSpeed("7");
    QCOMPARE(field->text(), before + "7");
    QCOMPARE(QApplication::activeWindow(), field->window());
    // The data entry field must be left untouched.
    QVERIFY(w->findChild<NumbersOnlyEditField*>("dataEntry")->text().isEmpty());
    QVERIFY(m_platform->takeMessages().isEmpty());
}

// Delete in the data summary and New Session say in the data entry window what they removed,
// with Undo, until the next change: Undo gives every group back with its number, name, values and
// results, and the value being typed; the keyboard stays in the field.
void TestDataEntry::removalsAreUndone_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<QString>("said");
    QTest::newRow("Delete in the data summary")
        << "delete"
        << "Group 1 (control) deleted, with 1 t-test result.";
    QTest::newRow("New Session")
        << "new"
        << "New session: 3 groups, 1 value being typed and 1 t-test result removed.";
}

void TestDataEntry::removalsAreUndone()
{
    QFETCH(QString, removal);
    QFETCH(QString, said);
    DataEntryWindow* w = start();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), 3);
    QVERIFY(programStore().setGroupName(1, "control"));
    storeResult(programStore(), 1, 2, 2.121, 0, 6);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "7");
    // The journal text of the whole store is kept, so the state after Undo can be compared with
    // it.
    const std::string before = Journal::text(storeData(), false);
    // The height before the notice appears; the notice must add to it and then give it back.
    const int height = w->height();
    QVERIFY(w->findChild<NoticeBar*>("UndoNotice")->isHidden());

    // Performs the chosen removal, answering its question with the confirming button, and checks
    // the undo notice it leaves.
    auto remove = [&] {
        if (removal == "delete") {
            SummaryWindow* s = showWindow<SummaryWindow>();
            s->findChild<QTableView*>("DataSummaryList")->selectRow(0);
            m_platform->askAnswers.enqueue("Delete");
            s->findChild<QAction*>("DeleteGroupsAction")->trigger();
            // Deleting group 1 leaves two rows in the summary.
            QCOMPARE(summaryRowCount(), 2);
        } else {
            m_platform->askAnswers.enqueue("New Session");
            menu().enableMenuItems();
            menu().FileNewSession()->trigger();
            QCOMPARE(summaryRowCount(), 0);
        }
        QCOMPARE(w->findChild<NoticeBar*>("UndoNotice")->text(), said);
        QVERIFY(w->findChild<NoticeBar*>("UndoNotice")->isVisible());
        if (removal == "delete")
            QCOMPARE(openInstance<SummaryWindow>()->findChild<NoticeBar*>("UndoNotice")->text(),
                     said);
        QCOMPARE(w->findChild<NoticeBar*>("UndoNotice")->button()->text(), "&Undo");
        QVERIFY(w->findChild<NoticeBar*>("UndoNotice")->button()->isVisible());
        // The Undo button takes no focus, so clicking it leaves the keyboard in the value field.
        QCOMPARE(w->findChild<NoticeBar*>("UndoNotice")->button()->focusPolicy(), Qt::NoFocus);
        // The window grows by the notice: the list keeps its size.
        QVERIFY(w->height() > height);
    };
    remove();
    // The data entry window is brought forward and its field given the keyboard before Undo is
    // clicked.
    bringToFront(w)->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    QTest::mouseClick(w->findChild<NoticeBar*>("UndoNotice")->button(), Qt::LeftButton);
    // An identical journal text means every group, value and result is back.
    QCOMPARE(Journal::text(storeData(), false), before);
    QCOMPARE(summaryRowCount(), 3);
    QCOMPARE(openInstance<SummaryWindow>()
                 ->model()
                 ->index(0, GroupTableModel::NameColumn)
                 .data()
                 .toString(),
             "control");
    // The value that was being typed, 7, is back in the list.
    QCOMPARE(values(w), QStringList{"7"});
    QVERIFY(w->findChild<NoticeBar*>("UndoNotice")->isHidden());
    QCOMPARE(w->height(), height);
    QCOMPARE(w->focusWidget(), w->findChild<NumbersOnlyEditField*>("dataEntry"));

    // The next change ends the undo: the notice goes, and the removal stays.
    remove();
    // Typing after a second removal ends the undo: the notice hides, the store can no longer undo,
    // and the height returns to where it was.
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "8");
    QVERIFY(w->findChild<NoticeBar*>("UndoNotice")->isHidden());
    QVERIFY(!programStore().canUndoRemoval());
    QCOMPARE(w->height(), height);
    QVERIFY(m_platform->takeMessages().isEmpty());
}

QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
