// SPDX-License-Identifier: GPL-3.0-or-later
// How the program fits the desktop: titles, places on small and large screens, assistive
// technology and the keyboard.
#include "app/App.h"
#include "app/HelpWindows.h"
#include "app/Menu.h"
#include "files/ImportPreview.h"
#include "platform/ImportPreviewDialog.h"
#include "platform/QtPlatform.h"
#include "stats/Module1.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SampleSizeWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {
// Clipboard contents that count how often they are read.
class CountedMimeData : public QMimeData {
public:
    // Puts text on the clipboard, so Paste has a reason to be enabled.
    CountedMimeData() { setText("42"); }
    // Mutable so that the const retrieveData can count. The test reads it back after the clipboard
    // has taken the object.
    mutable int reads = 0;

protected:
    // Counts each read of the contents, then answers as QMimeData would; a count of 0 shows
    // nothing read them.
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        ++reads;
        return QMimeData::retrieveData(type, metaType);
    }
};
} // namespace

// m_app, m_platform, openInstance, showWindow and storeData come from ProgramSuite. The tests set
// m_platform's screen and available area before calling m_app->start().
class TestDesktop : public ProgramSuite {
    Q_OBJECT
public:
    TestDesktop()
        : ProgramSuite(false)
    {
    }

private slots:
    void importPreviewDialog();
    void importPreviewLinesAbove();
    void fileDialogsStartWhereTheUserWasLast();
    void saveDialogTypes_data();
    void saveDialogTypes();
    void everyWindowFitsTheScreen_data();
    void everyWindowFitsTheScreen();
    void tooSmallAScreenScrolls();
    void sideBySideWindowsNeverOverlap_data();
    void sideBySideWindowsNeverOverlap();
    void studentWindowIsPlacedByTheWindowManager();
    void accessibleNames_data();
    void accessibleNames();
    void noHiddenMenuIsExposed();
    void altLetterOpensItsMenu();
    void typingLeavesTheMenusAlone();
    void settingsLiveInTheProgramsFolder();
    void saveDialogOffersTextFirst();
    void escapeClosesAndChoicesHaveMnemonics();
    void detailsOpenLargeEnoughForTheirControls();
    void fontsStayReadable();
    void arrowsSelectTheValueForDelete();

private:
    // Opens every window of the program: two groups stored, both t-test windows, the details
    // and the help windows.
    QList<DocumentWindow*> openEveryWindow();
};

// The returned order is fixed: entry, summary, t-test, details, SEM entry, Using Varimo, Student,
// About. everyWindowFitsTheScreen pairs the list with its titles and looks up entries 0, 2 and 5
// by position.
QList<DocumentWindow*> TestDesktop::openEveryWindow()
{
    // The program starts first, and every window below opens into it.
    m_app->start();
    DataEntryWindow* entry = openInstance<DataEntryWindow>();
    // Two stored groups give the t-test something to compute.
    typeWorkedGroups(entry->findChild<NumbersOnlyEditField*>("dataEntry"), 2);
    TTestWindow* test = showWindow<TTestWindow>();
    // Calculating gives the details window results to show and the t-test window its Details
    // button.
    QTest::mouseClick(test->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QList<DocumentWindow*> windows = {entry, openInstance<SummaryWindow>(), test,
                                      showWindow<TestDetailsWindow>()};
    // Switching to SEM entry is what lets the SEM entry window open next.
    m_app->menu().OptionsSEMEntry()->trigger();
    windows << openInstance<SEMSDEntryWindow>();
    windows[2] = showWindow<TTestWindow>(); // the mode switch closed it; it shows results now
    windows << showInstance<UsingVarimoWindow>() << showInstance<StudentWindow>()
            << showInstance<AboutWindow>();
    // A window placed by the window manager is moved onto the available area once it is framed.
    QTest::qWait(400);
    return windows;
}

void TestDesktop::everyWindowFitsTheScreen_data()
{
    // The whole screen, then the part left free of panels, which every window's frame must fit
    // inside.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("entry"); // position and content size of the data entry window
    QTest::addColumn<QRect>("test");  // and of the t-test window (showing a summary test)
    QTest::addColumn<QRect>("guide"); // and of the Using Varimo window, whose frame (2 pixels
                                      // wide on the test platform) fits on the screen
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(0, 0, 1024, 768)
                                << QRect(10, 50, 462, 300) << QRect(10, 384, 462, 300)
                                << QRect(0, 21, 1020, 724); // the guide's text needs more height
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QRect(0, 0, 1366, 768)
                                << QRect(10, 50, 633, 300) << QRect(10, 384, 633, 300)
                                << QRect(0, 50, 1362, 685);
    QTest::newRow("2560 x 1440") << QSize(2560, 1440) << QRect(0, 0, 2560, 1440)
                                 << QRect(10, 50, 1230, 300) << QRect(10, 720, 1230, 300)
                                 << QRect(150, 50, 1490, 685);
    // A panel along the top edge pushes the windows at the top down.
    QTest::newRow("1366 x 768, top panel")
        << QSize(1366, 768) << QRect(0, 60, 1366, 708) << QRect(10, 60, 633, 300)
        << QRect(10, 393, 633, 300) << QRect(0, 60, 1362, 685);
}

// The screen and available area are set before the program starts, because windows are placed as
// they open.
void TestDesktop::everyWindowFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, entry);
    QFETCH(QRect, test);
    QFETCH(QRect, guide);
    m_platform->screen = screen;
    m_platform->available = available;
    const QList<DocumentWindow*> windows = openEveryWindow();
    // In the order openEveryWindow returns the windows.
    const QStringList titles = {"Varimo",    "Data summary", "t-test",           "Test details",
                                "SEM Entry", "Using Varimo", "Student's t-test", "About VarimoX"};
    QCOMPARE(windows.size(), titles.size());
    for (int i = 0; i < windows.size(); ++i) {
        DocumentWindow* w = windows[i];
        QVERIFY2(w && w->isVisible(), qPrintable(titles[i]));
        QCOMPARE(w->windowTitle(), titles[i]);
        // frameGeometry includes the window's frame, so the frame, not just the content, must fit
        // the available area.
        const QRect frame = w->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5")
                                                           .arg(titles[i])
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        // Nothing needs scrolling at these sizes, and every control shows whole.
        QVERIFY2(w->visibleContentSize().width() >= w->contentSize().width() &&
                     w->visibleContentSize().height() >= w->contentSize().height(),
                 qPrintable(titles[i]));
        // Only visible direct children of the content are checked, and each must lie inside the
        // content's rectangle.
        for (QWidget* control : w->content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible())
                QVERIFY2(w->content()->rect().contains(control->geometry()),
                         qPrintable(titles[i] + ": " + control->metaObject()->className()));
    }
    // For a top-level widget, pos() is the top-left corner of its frame; it is paired here with
    // the content's size, not the frame's.
    QCOMPARE(QRect(windows[0]->pos(), windows[0]->contentSize()), entry);
    QCOMPARE(QRect(windows[2]->pos(), windows[2]->contentSize()), test);
    QCOMPARE(QRect(windows[5]->pos(), windows[5]->contentSize()), guide);
    // With a result shown, the t-test window must show Details at every one of these sizes.
    QVERIFY(static_cast<TTestWindow*>(windows[2])
                ->findChild<QPushButton*>("DetailsButton")
                ->isVisible());
}

void TestDesktop::sideBySideWindowsNeverOverlap_data()
{
    // Widths start at 1024, where the windows have the least room.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
}

// Data entry beside the data summary, the t-test window beside the summary entry window: at
// 1024 pixels the t-test window once covered 78 pixels of the entry window, its menus included.
void TestDesktop::sideBySideWindowsNeverOverlap()
{
    QFETCH(QSize, screen);
    m_platform->screen = screen;
    m_app->start();
    // Two stored groups, so the t-test window has results to show.
    typeWorkedGroups(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"),
                     2);
    // SEM entry mode must be on before its window can be opened.
    m_app->menu().OptionsSEMEntry()->trigger();
    const QList<DocumentWindow*> windows = {
        openInstance<DataEntryWindow>(), openInstance<SummaryWindow>(), showWindow<TTestWindow>(),
        openInstance<SEMSDEntryWindow>()};
    for (DocumentWindow* w : windows) {
        QVERIFY(w);
        // Waiting until each window is exposed lets its geometry settle before the frames are
        // compared.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Each pair is checked once, with i below j, so four windows make six comparisons.
    for (int i = 0; i < windows.size(); ++i)
        for (int j = i + 1; j < windows.size(); ++j)
            QVERIFY2(!windows[i]->frameGeometry().intersects(windows[j]->frameGeometry()),
                     qPrintable(windows[i]->windowTitle() + " and " + windows[j]->windowTitle()));
    // Each shows every control it has in that mode, whole.
    auto* test = static_cast<TTestWindow*>(windows[2]);
    // Even beside another window, the Details button must show inside the content and to the right
    // of the first label, not wrapped below it.
    QVERIFY(test->findChild<QPushButton*>("DetailsButton")->isVisible());
    QVERIFY(test->content()->rect().contains(
        test->findChild<QPushButton*>("DetailsButton")->geometry()));
    QVERIFY(test->findChild<QPushButton*>("DetailsButton")->geometry().left() >
            test->findChild<QLabel*>("StaticText1")->geometry().right());
}

void TestDesktop::tooSmallAScreenScrolls()
{
    // Smaller than any screen in everyWindowFitsTheScreen.
    m_platform->screen = {640, 480};
    m_app->start();
    auto* guide = showInstance<UsingVarimoWindow>();
    QVERIFY(QRect(0, 0, 640, 480).contains(guide->frameGeometry()));
    // The text wraps to the narrower window and scrolls down rather than being cut.
    QCOMPARE(guide->contentSize().width(), guide->visibleContentSize().width());
    QVERIFY(guide->contentSize().height() > guide->visibleContentSize().height());
    // A label shorter than its height for its width would cut off lines of the guide.
    QVERIFY(guide->StaticText1->height() >=
            guide->StaticText1->heightForWidth(guide->StaticText1->width()));
    // The t-test window keeps all its controls and moves up to fit above the bottom edge.
    typeWorkedGroups(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"),
                     2);
    // The groups just typed give the t-test window results.
    auto* test = showWindow<TTestWindow>();
    QVERIFY(QRect(0, 0, 640, 480).contains(test->frameGeometry()));
    QCOMPARE(test->contentSize(), QSize(580, 300));
}

void TestDesktop::studentWindowIsPlacedByTheWindowManager()
{
    m_platform->screen = {1024, 768};
    m_app->start();
    auto* student = showInstance<StudentWindow>();
    // Qt sets WA_Moved once a program moves a widget itself. Unset, it shows that the window
    // manager chose the place.
    QVERIFY(!student->testAttribute(Qt::WA_Moved));
    // Too wide for the screen: it is made narrower, and the formula is scaled down whole.
    QVERIFY(student->frameGeometry().width() <= 1024);
    QVERIFY(student->ImageWell1->width() < 1183);
}

void TestDesktop::accessibleNames_data()
{
    // The columns are the window's key, the control's object name and the accessible name
    // expected.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("value") << "entry"
                           << "dataEntry"
                           << "Value";
    QTest::newRow("values") << "entry"
                            << "dataEntrySummary"
                            << "Values of this group";
    QTest::newRow("first group") << "test"
                                 << "GroupOneEditField"
                                 << "First group";
    QTest::newRow("second group") << "test"
                                  << "GroupTwoEditField"
                                  << "Second group";
    QTest::newRow("stored groups") << "summary"
                                   << "DataSummaryList"
                                   << "Stored groups";
    QTest::newRow("mean 1") << "sem"
                            << "EditField1"
                            << "Mean of first group";
    QTest::newRow("SEM 1") << "sem"
                           << "EditField2"
                           << "SEM of first group";
    QTest::newRow("n 1") << "sem"
                         << "EditField3"
                         << "n of first group";
    QTest::newRow("mean 2") << "sem"
                            << "EditField4"
                            << "Mean of second group";
    QTest::newRow("SEM 2") << "sem"
                           << "EditField5"
                           << "SEM of second group";
    QTest::newRow("n 2") << "sem"
                         << "EditField6"
                         << "n of second group";
    QTest::newRow("SD 1") << "sd"
                          << "EditField2"
                          << "SD of first group";
    // For a choice box the expected name is its label's text, colon included, because it is read
    // through the label relation.
    QTest::newRow("error bars") << "details"
                                << "ErrorBarChoice"
                                << "Error bars:";
    QTest::newRow("y axis") << "details"
                            << "AxisChoice"
                            << "Y axis:";
    QTest::newRow("formula") << "student"
                             << "ImageWell1"
                             << "Formula for t";
}

// Opens only the windows a row needs besides entry and summary, then finds the control under the
// key "window/control".
void TestDesktop::accessibleNames()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    m_app->start();
    auto* entry = openInstance<DataEntryWindow>();
    // A value and then an empty line, the same pair that typingLeavesTheMenusAlone says stores a
    // group, so the entry list and the summary have content.
    typeLine(entry->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(entry->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QHash<QString, QWidget*> controls;
    controls.insert("entry/dataEntry", entry->findChild<NumbersOnlyEditField*>("dataEntry"));
    controls.insert("entry/dataEntrySummary", entry->findChild<QListWidget*>("dataEntrySummary"));
    controls.insert("summary/DataSummaryList",
                    openInstance<SummaryWindow>()->findChild<QTableView*>("DataSummaryList"));
    if (window == "test") {
        auto* t = showWindow<TTestWindow>();
        controls.insert("test/GroupOneEditField",
                        t->findChild<NumbersOnlyEditField*>("GroupOneEditField"));
        controls.insert("test/GroupTwoEditField",
                        t->findChild<NumbersOnlyEditField*>("GroupTwoEditField"));
    } else if (window == "sem" || window == "sd") {
        (window == "sem" ? m_app->menu().OptionsSEMEntry() : m_app->menu().OptionsSDEntry())
            ->trigger();
        // SEM and SD modes share this window and its six fields, so the "sd" rows reuse the field
        // names under their own key.
        auto* s = openInstance<SEMSDEntryWindow>();
        const QList<NumbersOnlyEditField*> fields = {
            s->findChild<NumbersOnlyEditField*>("EditField1"),
            s->findChild<NumbersOnlyEditField*>("EditField2"),
            s->findChild<NumbersOnlyEditField*>("EditField3"),
            s->findChild<NumbersOnlyEditField*>("EditField4"),
            s->findChild<NumbersOnlyEditField*>("EditField5"),
            s->findChild<NumbersOnlyEditField*>("EditField6")};
        for (int i = 0; i < fields.size(); ++i)
            controls.insert(window + "/EditField" + QString::number(i + 1), fields[i]);
    } else if (window == "details") {
        auto* d = showWindow<TestDetailsWindow>();
        // The leading :: reaches the global control helper, because QFETCH declared a local
        // QString named control.
        controls.insert("details/ErrorBarChoice", ::control<QComboBox>(d, "ErrorBarChoice"));
        controls.insert("details/AxisChoice", ::control<QComboBox>(d, "AxisChoice"));
    } else if (window == "student") {
        controls.insert("student/ImageWell1", showInstance<StudentWindow>()->ImageWell1);
    }
    // A row whose key was not filled in above gets nullptr and fails here.
    QWidget* widget = controls.value(window + "/" + control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QString named = accessible->text(QAccessible::Name);
    // A choice box on Linux names its current choice; its label comes through a relation.
    if (qobject_cast<QComboBox*>(widget)) {
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        named = labels.constFirst().first->text(QAccessible::Name);
        // The widget's own accessible name is the label's text without the colon: "Error bars" for
        // "Error bars:".
        QCOMPARE(widget->accessibleName(), QString(named).remove(':'));
    }
    QCOMPARE(named, name);
}

void TestDesktop::noHiddenMenuIsExposed()
{
    m_app->start();
    QMenuBar* bar = openInstance<DataEntryWindow>()->menuBar();
    QAccessibleInterface* accessibleBar = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(accessibleBar);
    QStringList menus;
    for (int i = 0; i < accessibleBar->childCount(); ++i)
        menus << accessibleBar->child(i)->text(QAccessible::Name);
    // The bar's accessible children are its four top-level menus, named without the & that marks
    // each title's letter.
    QCOMPARE(menus, QStringList({"File", "Edit", "Options", "Help"}));
    // Within each menu every entry that is not a separator has a name.
    for (QMenu* menu : m_app->menu().menus()) {
        // Menus without a title are skipped.
        if (menu->title().isEmpty()) continue;
        QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(accessibleMenu);
        QVERIFY(accessibleMenu->childCount() > 0);
        for (int i = 0; i < accessibleMenu->childCount(); ++i) {
            QAccessibleInterface* item = accessibleMenu->child(i);
            // Separators have no name, so only the other entries must have one.
            if (item->role() != QAccessible::Separator)
                QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(menu->title()));
        }
    }
}

void TestDesktop::altLetterOpensItsMenu()
{
    m_app->start();
    auto* entry = openInstance<DataEntryWindow>();
    // Activating the window and waiting for it makes the keys go to this window.
    QApplication::setActiveWindow(entry);
    QVERIFY(QTest::qWaitForWindowActive(entry));
    entry->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    // The second of the program's menus is File, and its title carries the letter that Alt+F uses.
    QMenu* file = m_app->menu().menus()[1];
    QCOMPARE(file->title(), "&File");
    QTest::keyClick(entry->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_F,
                    Qt::AltModifier);
    // QTRY_VERIFY keeps polling, because the menu opens through the event loop.
    QTRY_VERIFY(file->isVisible());
    // Closed so the menu does not stay open into the next test.
    file->close();
}

void TestDesktop::typingLeavesTheMenusAlone()
{
    m_app->start();
    auto* entry = openInstance<DataEntryWindow>();
    QApplication::setActiveWindow(entry);
    entry->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    auto* clipboard = new CountedMimeData; // owned by the clipboard
    // The clipboard takes the object, and clipboard stays valid until the clipboard is cleared at
    // the end.
    QApplication::clipboard()->setMimeData(clipboard);
    // The menus are computed once here: with no group stored, Save as Text is off.
    m_app->menu().enableMenuItems();
    QAction* save = m_app->menu().FileSaveasText();
    QVERIFY(!save->isEnabled());
    // Storing a group would enable Save as Text, but typing does not recompute the menus.
    typeLine(entry->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(entry->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    // Typing, Return and Backspace in the field must not bring the menus up to date.
    QTest::keyClicks(entry->findChild<NumbersOnlyEditField*>("dataEntry"), "5678");
    QTest::keyClick(entry->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Return);
    QTest::keyClick(entry->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_Backspace);
    QVERIFY(!save->isEnabled());
    // The program's own shortcut recomputes them before it is matched.
    m_platform->saveAnswers.enqueue(QString());
    QTest::keyClick(entry->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_S,
                    Qt::ControlModifier);
    QVERIFY(save->isEnabled());
    QVERIFY(m_platform->saveAnswers.isEmpty());
    // Neither typing nor bringing the menus up to date asked the clipboard's owner anything.
    emit m_app->menu().menus()[2]->aboutToShow();
    // After aboutToShow, emitted as if the menu opened, Paste is on because the clipboard holds
    // text, yet the count below must show the text was never read.
    QVERIFY(m_app->menu().entry("EditPaste")->isEnabled());
    QCOMPARE(clipboard->reads, 0);
    // Clearing drops this data, so later tests start with an empty clipboard.
    QApplication::clipboard()->clear();
}

void TestDesktop::fileDialogsStartWhereTheUserWasLast()
{
    QTemporaryDir settings;
    // Settings go to a temporary folder, so the test neither reads nor changes the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QTemporaryDir elsewhere;
    // The current folder is moved somewhere else, so a start folder taken from it would fail; with
    // nothing remembered, the start folder must be home.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QCOMPARE(QtPlatform::startFolder(), QDir::homePath());
    QTemporaryDir data;
    // Remembering a file keeps the folder it is in.
    QtPlatform::rememberFolder(data.filePath("results.txt"));
    QCOMPARE(QtPlatform::startFolder(), data.path());
    // A remembered folder that does not exist falls back to home.
    QtPlatform::rememberFolder("/no/such/folder/file.csv");
    QCOMPARE(QtPlatform::startFolder(), QDir::homePath());
}

// The preview as a user meets it: Return imports, every choice shows its groups at once.
void TestDesktop::importPreviewDialog()
{
    // Comma-separated text with a header line, whose labels ctrl and trt1 make two groups when it
    // is read as a long table.
    ImportPreview preview("weight,group\n4.17,ctrl\n5.58,ctrl\n4.81,trt1\n",
                          {{',', false, true}, true}, true, 100, 100);
    ImportPreviewDialog dialog(preview);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.Format->text(), "Cells separated by comma; first line names the columns.");
    QCOMPARE(dialog.Groups->topLevelItemCount(), 2);
    QCOMPARE(dialog.Groups->topLevelItem(1)->text(1), "trt1");
    // Changing the layout updates the preview's options and its groups at once, giving one group
    // of all three weights.
    dialog.LayoutChoice->setCurrentIndex(
        dialog.LayoutChoice->findData(int(ImportOptions::Layout::Columns)));
    QCOMPARE(preview.options().layout, ImportOptions::Layout::Columns);
    QCOMPARE(dialog.Groups->topLevelItemCount(), 1);
    QCOMPARE(dialog.Groups->topLevelItem(0)->text(3), "4.17, 5.58, 4.81");
    // Return goes to the focused widget, or to the dialog if none has focus, and must accept it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                    Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // A single column under a header is described as one column.
    ImportPreview column("weight\n3.1\n3.3\n", {{',', false, true}, true}, true, 100, 100);
    ImportPreviewDialog one(column);
    QCOMPARE(one.Format->text(), "One column; first line names the column.");

    // The decimal mark shown is the one the cells are read with: points between semicolons.
    ImportPreview semicolons("\"weight\";\"group\"\n4.17;\"ctrl\"\n5.58;\"trt1\"\n",
                             {{';', true, true}, true}, true, 100, 100);
    // Quoted cells between semicolons, with numbers written with points; the choice must show the
    // point and stay open to change.
    ImportPreviewDialog marks(semicolons);
    QCOMPARE(marks.DecimalMarkChoice->currentText(), "Point (4.1)");
    QVERIFY(marks.DecimalMarkChoice->isEnabled());

    // No group read the way chosen: the notes say which layout would read some.
    ImportPreview labels("g,v\nA,1\nB,2\nA,3\n", {{',', false, true}, true}, true, 100, 100);
    // Labels sit in the first column. Read as a long table they give groups A and B, but read by
    // columns with every column unchecked they give nothing. The notes must say so, and Import
    // must be off.
    ImportPreviewDialog hint(labels);
    hint.LayoutChoice->setCurrentIndex(
        hint.LayoutChoice->findData(int(ImportOptions::Layout::Columns)));
    for (int i = 0; i < hint.ColumnChoice->count(); ++i)
        hint.ColumnChoice->item(i)->setCheckState(Qt::Unchecked);
    QCOMPARE(hint.Notes->text(),
             "No group can be read this way. Read as a long table, it gives 2 groups.");
    QVERIFY(!hint.ImportButton->isEnabled());
}

// Lines above a table are shown, greyed, and the user says how many to skip; the first rows
// scroll from the top to the last row, by the bar and by the wheel.
void TestDesktop::importPreviewLinesAbove()
{
    // A title line, then a header, then 40 rows like "1.5,1".
    QByteArray text = "Experiment 12: plant dry weight (g)\nctrl,trt1\n";
    for (int i = 1; i <= 40; ++i)
        text += QByteArray::number(i) + ".5," + QByteArray::number(i) + "\n";
    // The last value, 1, is the number of lines skipped above the table, as SkipLinesChoice then
    // shows.
    TableFormat format{{',', false, true}, true, 1};
    ImportPreview preview(text.toStdString(), format, true, 100, 100);
    ImportPreviewDialog dialog(preview);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.SkipLinesChoice->value(), 1);
    QTableWidget* rows = dialog.FirstRows;
    // Skipped lines stay in the preview as row 0; the header, row 1, is bold.
    QCOMPARE(rows->item(0, 0)->text(), "Experiment 12: plant dry weight (g)");
    QCOMPARE(rows->item(1, 0)->text(), "ctrl");
    QVERIFY(rows->item(1, 0)->font().bold());
    QCOMPARE(dialog.Groups->topLevelItem(0)->text(1), "ctrl");

    QScrollBar* bar = rows->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->maximum() > 0);
    const QPoint at = rows->viewport()->rect().center();
    // At most 200 wheel notches, each scrolling down, stopping once the bar reaches its end; the
    // cap keeps a bar that never moves from looping forever.
    for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
        QWheelEvent wheel(at, rows->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows->viewport(), &wheel);
    }
    QCOMPARE(bar->value(), bar->maximum());
    const int last = rows->rowCount() - 1;
    // At the end, the last row must show whole, not cut off by the bottom of the viewport.
    QVERIFY(rows->rowViewportPosition(last) + rows->rowHeight(last) <= rows->viewport()->height());

    // The header skipped too: the columns have no names.
    dialog.SkipLinesChoice->setValue(2);
    // Skipping 2 lines drops the header too, so the groups get default names and row 2 is no
    // longer bold.
    QCOMPARE(preview.skipLines(), std::size_t(2));
    QCOMPARE(dialog.Groups->topLevelItem(0)->text(1), "Group 1");
    QVERIFY(!rows->item(2, 0)->font().bold());
}

void TestDesktop::saveDialogTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("filter");
    // Each row pairs a MIME type, optionally with parameters, with the filter the dialog should
    // list; spaces around ";" and "=" must be accepted.
    QTest::newRow("a type") << "application/pdf"
                            << "PDF document (*.pdf)";
    QTest::newRow("a variant") << "image/png;dpi=300"
                               << "PNG image, 300 dpi (*.png)";
    QTest::newRow("blanks around") << "image/png ; dpi = 600"
                                   << "PNG image, 600 dpi (*.png)";
    QTest::newRow("text") << "text/plain"
                          << "Text files (*.txt)";
}

// What the save dialog offers for each type the program asks with.
void TestDesktop::saveDialogTypes()
{
    QFETCH(QString, type);
    QFETCH(QString, filter);
    QCOMPARE(QtPlatform::saveFilter(type), filter);
}

// Kept in ~/.config/VarimoX/, and the folder last used read from where settings were kept while
// the program named no organisation.
void TestDesktop::settingsLiveInTheProgramsFolder()
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // In the native format here, the file sits in a folder named after the organisation and is
    // named after the program, both VarimoX.
    QCOMPARE(QSettings().fileName(), settings.filePath("VarimoX/VarimoX.conf"));
    QTemporaryDir data;
    // "Unknown Organization" is the organisation Qt uses when a program sets none, and a folder
    // kept under it must still be found.
    QSettings("Unknown Organization", "VarimoX").setValue("dialogs/lastFolder", data.path());
    QCOMPARE(QtPlatform::startFolder(), data.path());
    QTemporaryDir later;
    // A folder remembered now is written to the program's own settings.
    QtPlatform::rememberFolder(later.filePath("results.txt"));
    QCOMPARE(QtPlatform::startFolder(), later.path());
    QCOMPARE(QSettings().value("dialogs/lastFolder").toString(), later.path());
}

// The real dialog, looked at and cancelled.
void TestDesktop::saveDialogOffersTextFirst()
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QStringList offered;
    // saveFile shows the real dialog modally and blocks, so a timer checks every 10 ms for the
    // modal QFileDialog. Once it is visible, the timer stops, takes the dialog's filters and
    // rejects it.
    QTimer looking;
    looking.setInterval(10);
    connect(&looking, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        looking.stop();
        offered = dialog->nameFilters();
        dialog->reject();
    });
    looking.start();
    QtPlatform qt;
    // A rejected dialog gives an empty name.
    QCOMPARE(qt.saveFile({"text/plain"}, "Untitled"), QString());
    // Text files must be the first filter offered.
    QCOMPARE(offered.value(0), "Text files (*.txt)");
}

void TestDesktop::escapeClosesAndChoicesHaveMnemonics()
{
    m_app->start();
    typeWorkedGroups(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"),
                     2);
    QTest::mouseClick(showWindow<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    // The sample size window is opened through its menu choice.
    m_app->menu().OptionsSampleSize()->trigger();
    const QList<DocumentWindow*> windows = {showWindow<TestDetailsWindow>(),
                                            openInstance<SampleSizeWindow>()};
    // The menu bar's letters are F, E, O and H; no choice takes one, nor one another's.
    QSet<QChar> menuLetters = {'f', 'e', 'o', 'h'};
    for (DocumentWindow* w : windows) {
        // Each window starts from the menu bar's four letters, so its letters may repeat another
        // window's but not a menu's or each other's.
        QSet<QChar> letters = menuLetters;
        QStringList texts;
        for (auto* button : w->findChildren<QPushButton*>())
            texts << button->text();
        for (auto* choice : w->findChildren<QRadioButton*>())
            texts << choice->text();
        // A label counts only if it has a buddy, the control its letter moves focus to.
        for (auto* label : w->findChildren<QLabel*>())
            if (label->buddy()) texts << label->text();
        // At least six texts, so the checks cannot pass on a window whose controls were not found.
        QVERIFY(texts.size() >= 6);
        for (const QString& text : std::as_const(texts)) {
            // The letter after the first & is the control's letter, so the text must have an &
            // with a character after it.
            const qsizetype amp = text.indexOf('&');
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(w->windowTitle() + ": " + text));
            const QChar letter = text[amp + 1].toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(w->windowTitle() + ": " + text));
            letters.insert(letter);
        }
    }
    for (DocumentWindow* w : windows) {
        const QString title = w->windowTitle();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Escape goes to the focused control, or to the window if nothing has focus, and must
        // close the window; QTRY waits for that.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Escape);
        QTRY_VERIFY2(!w->isVisible(), qPrintable(title));
    }
    // A closed window is gone, not just hidden: no instance remains to open.
    QVERIFY(!openInstance<TestDetailsWindow>());
    QVERIFY(!openInstance<SampleSizeWindow>());
}

// With a larger desktop font the details window opens large enough to show its buttons and
// choices without scrolling, where the screen has room; a long text scrolls on its own.
void TestDesktop::detailsOpenLargeEnoughForTheirControls()
{
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(18);
    QApplication::setFont(large);
    // The scope guard puts the old font back when the test ends, even if a failed check returns
    // early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    // A screen with room, so the window can open as large as its controls need.
    m_platform->screen = {1920, 1200};
    m_app->start();
    typeWorkedGroups(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"),
                     2);
    QTest::mouseClick(showWindow<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    TestDetailsWindow* d = showWindow<TestDetailsWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QVERIFY(QRect(0, 0, 1920, 1200).contains(d->frameGeometry()));
    // Visible content equal to the whole content means nothing scrolls.
    QCOMPARE(d->visibleContentSize(), d->contentSize());
    const QRect shown(QPoint(0, 0), d->visibleContentSize());
    // Each control's rectangle, mapped into the content's coordinates, must lie inside the part
    // that is shown.
    for (QWidget* control : std::initializer_list<QWidget*>{
             control<QPushButton>(d, "CopyButton"), control<QPushButton>(d, "CopyChartButton"),
             control<QPushButton>(d, "SaveButton"), control<QComboBox>(d, "ErrorBarChoice"),
             control<QComboBox>(d, "AxisChoice"), control<QComboBox>(d, "ComparisonChoice"),
             control<QLineEdit>(d, "TitleField")})
        QVERIFY2(shown.contains(QRect(control->mapTo(d->content(), QPoint(0, 0)), control->size())),
                 control->metaObject()->className());
}

// The About window's small print is scaled from a size in pixels; no size comes out below a
// readable one, and Qt has nothing to warn about.
void TestDesktop::fontsStayReadable()
{
    // Any Qt warning from setPointSizeF fails the test.
    QTest::failOnWarning(QRegularExpression("QFont::setPointSizeF"));
    m_app->start();
    auto* about = showInstance<AboutWindow>();
    const QFont small = about->Licence->font();
    // Readable means at least 9 pixels or 7 points.
    QVERIFY(small.pixelSize() >= 9 || small.pointSizeF() >= 7);
    QCOMPARE(small.pixelSize(), 10); // 0.85 of 12
    QFont pointSized;
    pointSized.setPointSizeF(4);
    // Half of 4 points would be 2, so the result is kept at 7.
    QCOMPARE(DocumentWindow::scaledFont(pointSized, 0.5).pointSizeF(), 7.0);
}

// Tabbed into, the list marks its first value without selecting it; Up there, Down, End: each
// selects the value it reaches, and Delete removes that one.
void TestDesktop::arrowsSelectTheValueForDelete()
{
    m_app->start();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    for (const char* value : {"1", "2", "3", "4"})
        typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), value);
    QListWidget* list = w->findChild<QListWidget*>("dataEntrySummary");
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus by Tab marks the current item without selecting it, so it is Up at the first item that
    // selects it.
    list->setFocus(Qt::TabFocusReason);
    // Gives the text of the single selected item, or else the count, so a failure shows what was
    // selected.
    auto selected = [list] {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.size() == 1 ? items[0]->text() : QString("%1 selected").arg(items.size());
    };
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(selected(), "1");
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selected(), "2");
    // Deleting "2" leaves three values.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(storeData().gCount, 3);
    QCOMPARE(storeData().gData[2], 3.0);
    // Focus returns to the list, so End acts there.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(selected(), "4");
    QTest::keyClick(list, Qt::Key_Delete);
    // Deleting "4" leaves two values.
    QCOMPARE(storeData().gCount, 2);
}

// QTEST_MAIN creates a QApplication, which these tests need because they open widgets.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
