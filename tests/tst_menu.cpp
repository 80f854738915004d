// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: its entries, their enabling, the entry modes they switch, and the editing
// commands on the field that has (or last had) the keyboard focus.
#include "app/App.h"
#include "app/Menu.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "tests/TestSupport.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

class TestMenu : public ProgramSuite {
    Q_OBJECT
public:
    TestMenu()
        : ProgramSuite(false)
    {
    }

private slots:
    void modeSwitching();
    void entryModeFromDataEntry();
    void menuEntries_data();
    void menuEntries();
    void enabling();
    void shortcutsWaitForAStoredGroup();
    void everyWindowHasTheMenuBar();
    void editCommandsActOnFocusedField();
    void editCommandsAfterEscape();
};

void TestMenu::modeSwitching()
{
    // Two groups are stored before any mode switch, so the t-test and the data checks further down
    // have groups to work on.
    startWithGroups(2);
    // The check marks in the order Data Entry, SEM Entry, SD Entry; in every state this test
    // reaches, exactly one of them is set.
    auto checks = [this] {
        return QList<bool>{menu().OptionsDataEntry()->isChecked(),
                           menu().OptionsSEMEntry()->isChecked(),
                           menu().OptionsSDEntry()->isChecked()};
    };
    QCOMPARE(checks(), (QList<bool>{true, false, false}));

    // Switching to SEM entry sets gDataFlag to 1 and opens the SEM/SD entry window with its SEM
    // texts.
    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QCOMPARE(storeData().gDataFlag, 1);
    QCOMPARE(checks(), (QList<bool>{false, true, false}));
    QCOMPARE(s->windowTitle(), "SEM Entry");
    QCOMPARE(s->findChild<QLabel*>("ErrorLabel")->text(), "SEM");
    // The spread fields of the two sides, EditField2 and EditField5, start with the placeholders
    // SEM1 and SEM2.
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField2")->text(), "SEM1");
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField5")->text(), "SEM2");
    // All six fields are filled so that Calculate has what it needs to open a t-test window.
    for (auto [field, text] : {std::pair{s->findChild<NumbersOnlyEditField*>("EditField1"), "10"},
                               {s->findChild<NumbersOnlyEditField*>("EditField2"), "0.5"},
                               {s->findChild<NumbersOnlyEditField*>("EditField3"), "16"},
                               {s->findChild<NumbersOnlyEditField*>("EditField4"), "12"},
                               {s->findChild<NumbersOnlyEditField*>("EditField5"), "0.6"},
                               {s->findChild<NumbersOnlyEditField*>("EditField6"), "16"}})
        field->setText(text);
    QTest::mouseClick(s->findChild<QPushButton*>("CalculateTButton"), Qt::LeftButton);
    QVERIFY(openInstance<TTestWindow>());

    // Going from SEM to SD reuses the same SEM/SD entry window and closes the t-test window that
    // was computed from the SEM figures.
    menu().OptionsSDEntry()->trigger();
    QCOMPARE(openInstance<SEMSDEntryWindow>(), s);
    QVERIFY(!openInstance<TTestWindow>());
    QCOMPARE(storeData().gDataFlag, 2);
    QCOMPARE(checks(), (QList<bool>{false, false, true}));
    QCOMPARE(s->windowTitle(), "SD Entry");
    QCOMPARE(s->findChild<QLabel*>("ErrorLabel")->text(), "SD");
    // Fields 1, 3 and 6 keep their typed values across the switch, while spread fields 2 and 5 go
    // back to the SD1 and SD2 placeholders.
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField1")->text(), "10");
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField3")->text(), "16");
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField2")->text(), "SD1");
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField5")->text(), "SD2");
    QCOMPARE(s->findChild<NumbersOnlyEditField*>("EditField6")->text(), "16");

    menu().OptionsSDEntry()->trigger(); // the checked entry runs again all the same
    QCOMPARE(checks(), (QList<bool>{false, false, true}));

    // Returning to data entry sets gDataFlag to 0, closes both the SEM/SD entry window and the
    // t-test window, and opens the data entry window.
    menu().OptionsDataEntry()->trigger();
    QCOMPARE(storeData().gDataFlag, 0);
    QCOMPARE(checks(), (QList<bool>{true, false, false}));
    QVERIFY(!openInstance<SEMSDEntryWindow>());
    QVERIFY(!openInstance<TTestWindow>());
    QVERIFY(openInstance<DataEntryWindow>());
    // The stored groups outlive the mode switches: the next group number is still 3 and a stored
    // value of group 2 is unchanged.
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gStoredData[2][4], 8.0);

    // A closed data entry window comes back in its initial state.
    openInstance<DataEntryWindow>()->close();
    // Triggering Data Entry after its window was closed must open it again rather than do nothing,
    // and it opens with the initial summary prompt.
    menu().OptionsDataEntry()->trigger();
    QCOMPARE(openInstance<DataEntryWindow>()->findChild<QLabel*>("SummaryBox")->text(),
             "Enter your data and press return...");
}

// The SEM and SD entries, chosen while the data entry window is active: the mode changes once,
// its entry window opens with its texts, the t-test window of the groups closes, and the check
// mark moves.
void TestMenu::entryModeFromDataEntry()
{
    DataEntryWindow* w = startWithGroups(2);
    for (const auto& [entry, mode, spread] :
         {std::tuple{menu().OptionsSEMEntry(), Module1::kSEMEntry, QString("SEM")},
          std::tuple{menu().OptionsSDEntry(), Module1::kSDEntry, QString("SD")}}) {
        // Each pass starts again from data entry, so the SEM and SD rows are each tested as a
        // switch away from data entry.
        menu().OptionsDataEntry()->trigger();
        w = openInstance<DataEntryWindow>();
        QTest::mouseClick(w->findChild<QPushButton*>("TTestButton"), Qt::LeftButton);
        QVERIFY(openInstance<TTestWindow>());
        // The switch must happen while the data entry window is the active one.
        QApplication::setActiveWindow(w);
        QCOMPARE(QApplication::activeWindow(), w);
        // The spy counts entryModeChanged signals from the store; a single trigger must emit it
        // exactly once.
        QSignalSpy modeChanged(&programStore(), &DataStore::entryModeChanged);
        entry->trigger();
        QCOMPARE(modeChanged.size(), 1);
        QCOMPARE(storeData().gDataFlag, mode);
        QVERIFY(entry->isChecked());
        QVERIFY(!menu().OptionsDataEntry()->isChecked());
        QVERIFY(!openInstance<TTestWindow>());
        QCOMPARE(openInstance<SEMSDEntryWindow>()->findChild<QLabel*>("ErrorLabel")->text(),
                 spread);
        QCOMPARE(openInstance<SEMSDEntryWindow>()->windowTitle(), spread + " Entry");
    }
}

// Each row lists the visible entries of one menu in the order they are drawn.
void TestMenu::menuEntries_data()
{
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<QStringList>("entries"); // "text|shortcut" of the drawn entries
    QTest::newRow("File") << "File"
                          << QStringList{"New Session|Ctrl+N",
                                         "Import data from text file...|Ctrl+I",
                                         "Print...|Ctrl+P",
                                         "Page Setup...|",
                                         "Save as Text...|Ctrl+S",
                                         "Export Results as CSV...|",
                                         "Export Groups as CSV...|",
                                         "-|",
                                         "Quit|Ctrl+Q"};
    // A "-" entry stands for a separator, and an empty part after the bar means the entry has no
    // shortcut.
    QTest::newRow("Edit") << "Edit" << QStringList{"Undo|Ctrl+Z", "-|",           "Cut|Ctrl+X",
                                                   "Copy|Ctrl+C", "Paste|Ctrl+V", "Clear|"};
    QTest::newRow("Options") << "Options" << QStringList{"Data Entry|",       "SEM Entry|",
                                                         "SD Entry|",         "-|",
                                                         "Sample Size...|",   "Test Results|",
                                                         "Compare Groups...|"};
    QTest::newRow("Help") << "Help"
                          << QStringList{"Using Varimo|", "Student's t-test|",
                                         "Test Details Explained|", "Comparing Groups Explained|",
                                         "About VarimoX|"};
}

void TestMenu::menuEntries()
{
    QFETCH(QString, menuTitle);
    QFETCH(QStringList, entries);
    // Each drawn title and entry has one mnemonic, a different one within its menu or bar.
    auto mnemonicsDiffer = [](const QStringList& texts) {
        QSet<QChar> letters;
        for (const QString& t : texts) {
            if (t == "-") continue;
            const qsizetype at = t.indexOf('&');
            if (t.count('&') != 1 || at + 1 >= t.size()) return false;
            const QChar letter = t.at(at + 1).toLower();
            if (letters.contains(letter)) return false;
            letters << letter;
        }
        return true;
    };
    QStringList titles;
    QMenu* found = nullptr;
    // This collects the visible titles in bar order and finds the menu under test by its title
    // with '&' removed.
    for (QMenu* m : menu().menus()) {
        if (m->menuAction()->isVisible()) titles << m->title();
        if (QString(m->title()).remove('&') == menuTitle) found = m;
    }
    QVERIFY(mnemonicsDiffer(titles));
    titles.replaceInStrings("&", "");
    QCOMPARE(titles, QStringList({"File", "Edit", "Options", "Help"}));
    // Six QMenu objects exist but only four titles are drawn, so two menus stay off the visible
    // bar.
    QCOMPARE(menu().menus().size(), 6);
    QVERIFY(found);
    QStringList drawn;
    QStringList texts;
    // Only visible actions are compared; shortcuts use PortableText, so Ctrl+N reads "Ctrl+N" on
    // every platform.
    for (QAction* a : found->actions())
        if (a->isVisible()) {
            texts << (a->isSeparator() ? "-" : a->text());
            drawn << QString(texts.last()).remove('&') + "|" +
                         a->shortcut().toString(QKeySequence::PortableText);
        }
    QCOMPARE(drawn, entries);
    QVERIFY(mnemonicsDiffer(texts));
    // Nothing hidden is in the menu: a screen reader lists every entry of it.
    QCOMPARE(found->actions().size(), entries.size());
}

void TestMenu::enabling()
{
    // The app starts with nothing stored, so every entry that writes or prints results is off.
    m_app->start();
    auto enabled = [this](const char* name) { return menu().entry(name)->isEnabled(); };
    // enableMenuItems recomputes every entry's enabled state from the current session.
    menu().enableMenuItems();
    for (const char* on : {"FileImport", "OptionsDataEntry", "OptionsSEMEntry", "OptionsSDEntry",
                           "OptionsSampleSize", "OptionsTestResults", "HelpUsingVarimo",
                           "HelpStudentsttest", "HelpTestDetails", "AppleAbout", "FileQuit"})
        QVERIFY2(enabled(on), on);
    for (const char* off : {"FileSaveasText", "FilePrint", "FilePageSetup", "FileExportResults",
                            "FileExportGroups", "UntitledMenu12"})
        QVERIFY2(!enabled(off), off);
    QVERIFY(menu().OptionsDataEntry()->isChecked());

    menu().OptionsSEMEntry()->trigger(); // the entry mode plays no part
    menu().enableMenuItems();
    QVERIFY(!enabled("FileSaveasText"));
    QVERIFY(enabled("FileImport"));
    // Back to data entry, so the window used below is open.
    menu().OptionsDataEntry()->trigger();

    // A value followed by an empty line stores the first group.
    typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QVERIFY(!enabled("FileSaveasText")); // recomputed only when a menu shows
    // Emitting aboutToShow on a menu runs the same recompute that opening that menu would run.
    emit menu().menus()[1]->aboutToShow();
    for (const char* on : {"FileSaveasText", "FilePrint", "FilePageSetup", "FileExportGroups"})
        QVERIFY2(enabled(on), on);
    QVERIFY(!enabled("FileExportResults")); // a group, but no result yet

    // A second group, then a computed t-test, gives the session a result to export.
    typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"), "2");
    typeLine(openInstance<DataEntryWindow>()->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    QTest::mouseClick(openInstance<DataEntryWindow>()->findChild<QPushButton*>("TTestButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openInstance<TTestWindow>()->findChild<QPushButton*>("CalculateTButton"),
                      Qt::LeftButton);
    menu().enableMenuItems();
    QVERIFY(enabled("FileExportResults"));
}

void TestMenu::shortcutsWaitForAStoredGroup()
{
    // The test starts with no stored group, and the window must be active for the Ctrl shortcuts
    // to reach the menu actions.
    DataEntryWindow* w = startWithGroups(0);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy save(menu().FileSaveasText(), &QAction::triggered);
    QSignalSpy print(menu().FilePrint(), &QAction::triggered);
    menu().FileSaveasText()->setEnabled(true); // stale state must not let the shortcut through
    // Neither Ctrl+S nor Ctrl+P fires while no group is stored, even though Save was just enabled
    // by hand.
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_S,
                    Qt::ControlModifier);
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_P,
                    Qt::ControlModifier);
    QCOMPARE(save.count(), 0);
    QCOMPARE(print.count(), 0);
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "1");
    typeLine(w->findChild<NumbersOnlyEditField*>("dataEntry"), "");
    m_platform->saveAnswers.enqueue(QString()); // the user cancels both dialogs
    // The queued print answer returns false, which cancels the print dialog.
    m_platform->printAnswers.enqueue([](QPrinter&) { return false; });
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_S,
                    Qt::ControlModifier);
    QTest::keyClick(w->findChild<NumbersOnlyEditField*>("dataEntry"), Qt::Key_P,
                    Qt::ControlModifier);
    // Each shortcut fired once, and each used up its queued answer, so each dialog was shown
    // exactly once.
    QCOMPARE(save.count(), 1);
    QCOMPARE(print.count(), 1);
    QVERIFY(m_platform->saveAnswers.isEmpty());
    QVERIFY(m_platform->printAnswers.isEmpty());
}

void TestMenu::everyWindowHasTheMenuBar()
{
    startWithGroups(2);
    // The data entry window, a t-test window, and (after the switch) the SEM/SD entry window are
    // each checked.
    QList<QMainWindow*> windows = {openInstance<DataEntryWindow>(), showWindow<TTestWindow>()};
    menu().OptionsSEMEntry()->trigger();
    windows << openInstance<SEMSDEntryWindow>();
    for (QMainWindow* w : windows) {
        QList<QAction*> expected; // the four menus with a title
        for (QMenu* m : menu().menus())
            if (!m->title().isEmpty()) expected << m->menuAction();
        // The pointers are compared, so every window's bar holds the very same menu actions, in
        // the same order, and none of the untitled menus.
        QCOMPARE(w->menuBar()->actions(), expected);
    }
}

void TestMenu::editCommandsActOnFocusedField()
{
    DataEntryWindow* w = startWithGroups(0);
    // The Edit commands act on the focused field of the active window, so both the window and the
    // field are set first.
    QApplication::setActiveWindow(w);
    w->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), "12");
    w->findChild<NumbersOnlyEditField*>("dataEntry")->selectAll();
    // Enabling is recomputed before each command, so Cut sees the selection and Paste sees the
    // clipboard.
    menu().enableMenuItems();
    QVERIFY(menu().entry("EditCut")->isEnabled());
    menu().entry("EditCut")->trigger();
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
    QCOMPARE(QApplication::clipboard()->text(), "12");
    menu().enableMenuItems();
    menu().entry("EditPaste")->trigger();
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "12");
    menu().enableMenuItems();
    // Undo reverses only the last edit, the paste, which leaves the field empty as it was after
    // the cut.
    menu().entry("EditUndo")->trigger();
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "");
}

// Escape leaves the menu bar with the keyboard; the Edit entries still follow the field that
// had it last in the active window.
void TestMenu::editCommandsAfterEscape()
{
    DataEntryWindow* w = startWithGroups(0);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->findChild<NumbersOnlyEditField*>("dataEntry")->setFocus();
    QTest::keyClicks(w->findChild<NumbersOnlyEditField*>("dataEntry"), "34");
    // Where Escape out of an open menu leaves the keyboard; the field loses its selection.
    w->menuBar()->setFocus(Qt::MenuBarFocusReason);
    // Keyboard focus is now on the menu bar, not on the field.
    QVERIFY(QApplication::focusWidget() != w->findChild<NumbersOnlyEditField*>("dataEntry"));
    menu().enableMenuItems();
    // Undo and Paste still target the field that last had focus; Copy is off because that field
    // lost its selection.
    QVERIFY(menu().entry("EditUndo")->isEnabled());
    QVERIFY(menu().entry("EditPaste")->isEnabled());
    QVERIFY(!menu().entry("EditCopy")->isEnabled());
    // The paste goes in at the field's cursor, at the end of "34", giving "345".
    QApplication::clipboard()->setText("5");
    menu().entry("EditPaste")->trigger();
    QCOMPARE(w->findChild<NumbersOnlyEditField*>("dataEntry")->text(), "345");
}

// QTEST_MAIN builds a QApplication, which the windows and the clipboard need.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
