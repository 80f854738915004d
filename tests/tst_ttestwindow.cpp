// The group t-test window, the summary-statistics entry window, the entry modes and the menu bar.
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

namespace {
QString lines(const QStringList& l)
{
    return l.join('\n');
}
} // namespace

class TestTTestWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void returnTestsGroupsOneAndTwo();
    void refusals_data();
    void refusals();
    void groupNumberIsTruncated();
    void resultStoreIsFull();
    void moreDataReopensFresh();
    void placement();
    void semEntryTest_data();
    void semEntryTest();
    void summaryRefusals_data();
    void summaryRefusals();
    void wholeNumberN();
    void pasteIntoOneNumberFields_data();
    void pasteIntoOneNumberFields();
    void clickLeavesFocusForTyping_data();
    void clickLeavesFocusForTyping();
    void modeSwitching();
    void entryWindowModeHandlers();
    void menuEntries_data();
    void menuEntries();
    void enabling();
    void shortcutsWaitForAStoredGroup();
    void everyWindowHasTheMenuBar();
    void editCommandsActOnFocusedField();

private:
    DataEntryWindow* startWithGroups(int groups);
    Menu& menu() { return m_app->menu(); }

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;
};

void TestTTestWindow::init()
{
    std::tie(m_platform, m_app) = startProgram(false);
}

void TestTTestWindow::cleanup()
{
    stopProgram(m_platform, m_app);
}

// Stores the groups 1, 5, 5, 5 and 4, 8, 8, 8 (as many as asked) through the keyboard.
DataEntryWindow* TestTTestWindow::startWithGroups(int groups)
{
    m_app->start();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->dataEntry, groups);
    return w;
}

void TestTTestWindow::returnTestsGroupsOneAndTwo()
{
    DataEntryWindow* w = startWithGroups(2);
    QTest::mouseClick(w->TTestButton, Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t);
    QCOMPARE(t->windowTitle(), "t-test");
    QCOMPARE(t->StaticText1->text(), "Select the groups for t-test");
    QCOMPARE(t->GroupOneEditField->selectedText(), "1");
    QCOMPARE(t->TTestResult->text(), "");
    QTest::keyClick(t->GroupOneEditField, Qt::Key_Return);
    QCOMPARE(t->TTestResult->text(),
             lines({"Student's t-test:", "", "  t = 2.121", "  Significance: Not significant",
                    "  Degrees of freedom: 6"}));
    QCOMPARE(storeData().gTestCount, 1);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][1], 1.0);
    QCOMPARE(storeData().gTTests[Module1::SecondGroupRow][1], 2.0);
    QCOMPARE(storeData().gTTests[Module1::TRow][1], std::sqrt(4.5));
    QCOMPARE(storeData().gTTests[Module1::LevelRow][1], 0.0);
    QCOMPARE(storeData().gTTests[Module1::DFRow][1], 6.0);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][0], 0.0);
    QVERIFY(m_platform->takeMessages().isEmpty());
    // The same pair again adds a further result.
    QTest::keyClick(t->GroupTwoEditField, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(storeData().gTestCount, 2);
    QCOMPARE(storeData().gTTests[Module1::DFRow][2], 6.0);
}

void TestTTestWindow::refusals_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("same group") << 2 << "1"
                                << "1"
                                << "Groups must be different!";
    QTest::newRow("same after truncation") << 2 << "2.9"
                                           << "2"
                                           << "Groups must be different!";
    QTest::newRow("second not stored") << 1 << "1"
                                       << "2"
                                       << "Invalid Group Number";
    QTest::newRow("nothing stored") << 0 << "1"
                                    << "2"
                                    << "Invalid Group Number";
    QTest::newRow("both invalid, one message") << 2 << "0"
                                               << "7"
                                               << "Invalid Group Number";
    QTest::newRow("empty field") << 2 << ""
                                 << "2"
                                 << "Invalid Group Number";
    QTest::newRow("beyond 64 bits") << 2 << "1e30"
                                    << "1"
                                    << "Invalid Group Number";
    QTest::newRow("negative") << 2 << "-1"
                              << "1"
                              << "Invalid Group Number";
    QTest::newRow("two beyond 64 bits") << 2 << "1e19"
                                        << "2e19"
                                        << "Invalid Group Number";
    QTest::newRow("second beyond 64 bits") << 2 << "1"
                                           << "-1e19"
                                           << "Invalid Group Number";
    QTest::newRow("not one number") << 2 << "1.2.3"
                                    << "2"
                                    << "Invalid Group Number";
}

void TestTTestWindow::refusals()
{
    QFETCH(int, stored);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    startWithGroups(stored);
    TTestWindow* t = showWindow<TTestWindow>();
    t->GroupOneEditField->setText(first);
    t->GroupTwoEditField->setText(second);
    QTest::mouseClick(t->CalculateTButton, Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(), QStringList{message});
    QCOMPARE(storeData().gTestCount, 0);
    QCOMPARE(t->TTestResult->text(), "");
    QCOMPARE(t->GroupOneEditField->text(), first);
}

void TestTTestWindow::groupNumberIsTruncated()
{
    startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    t->GroupOneEditField->setText("2.9");
    t->GroupTwoEditField->setText("1");
    QTest::mouseClick(t->CalculateTButton, Qt::LeftButton);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][1], 2.0);
    QCOMPARE(storeData().gTTests[Module1::SecondGroupRow][1], 1.0);
}

void TestTTestWindow::resultStoreIsFull()
{
    startWithGroups(2);
    for (int k = 1; k < 100; ++k)
        storeResult(programStore(), 1, 2, 2, 0, 6);
    storeResult(programStore(), 2, 1, 7, 0, 6);
    TTestWindow* t = showWindow<TTestWindow>();
    QTest::mouseClick(t->CalculateTButton, Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(),
             QStringList{"At most 100 t-test results can be stored; this result is not stored."});
    QCOMPARE(storeData().gTestCount, 100);
    QCOMPARE(storeData().gTTests[Module1::TRow][100], 7.0);
    QCOMPARE(storeData().gTTests[Module1::FirstGroupRow][100], 2.0);
    QCOMPARE(t->TTestResult->text(),
             lines({"Student's t-test:", "", "  t = 2.121", "  Significance: Not significant",
                    "  Degrees of freedom: 6"}));
    QVERIFY(t->DetailsButton->isEnabled());
}

void TestTTestWindow::moreDataReopensFresh()
{
    DataEntryWindow* w = startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    t->GroupOneEditField->setText("2");
    t->GroupTwoEditField->setText("1");
    QTest::mouseClick(t->CalculateTButton, Qt::LeftButton);
    QTest::mouseClick(t->MoreDataButton, Qt::LeftButton);
    QVERIFY(!openInstance<TTestWindow>());
    QVERIFY(openInstance<DataEntryWindow>());
    QTest::mouseClick(w->TTestButton, Qt::LeftButton);
    t = openInstance<TTestWindow>();
    QCOMPARE(t->GroupOneEditField->text(), "1");
    QCOMPARE(t->GroupTwoEditField->text(), "2");
    QCOMPARE(t->TTestResult->text(), "");
    QCOMPARE(storeData().gTestCount, 1);
}

void TestTTestWindow::placement()
{
    m_platform->screen = {1280, 1024};
    m_app->start();
    TTestWindow* t = showWindow<TTestWindow>();
    QCOMPARE(QRect(t->pos(), t->contentSize()), QRect(10, 512, 590, 300));
    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QCOMPARE(QRect(s->pos(), s->contentSize()), QRect(640, 512, 590, 300));
}

void TestTTestWindow::semEntryTest_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("spread1");
    QTest::addColumn<QString>("spread2");
    QTest::newRow("SEM entry") << "OptionsSEMEntry"
                               << "0.5"
                               << "0.6";
    QTest::newRow("SD entry") << "OptionsSDEntry"
                              << "2"
                              << "2.4";
}

void TestTTestWindow::semEntryTest()
{
    QFETCH(QString, entry);
    QFETCH(QString, spread1);
    QFETCH(QString, spread2);
    startWithGroups(2);
    menu().entry(entry)->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QVERIFY(s);
    QCOMPARE(s->EditField1->selectedText(), "Mean 1");
    // Typing replaces the selected default; Tab goes down the first column, then the second.
    QWidget* field = s->EditField1;
    for (const QString& v :
         {QString("10"), spread1, QString("16"), QString("12"), spread2, QString("16")}) {
        QApplication::setActiveWindow(s);
        field->setFocus();
        auto* edit = static_cast<NumbersOnlyEditField*>(field);
        edit->selectAll();
        QTest::keyClicks(edit, v);
        field = field->nextInFocusChain();
    }
    QCOMPARE(s->EditField5->text(), spread2);
    QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
    TTestWindow* t = openInstance<TTestWindow>();
    QVERIFY(t);
    QCOMPARE(t->StaticText1->text(), "t-test calculation for SEM or SD entry...");
    QVERIFY(!t->GroupOneEditField->isVisible());
    QVERIFY(!t->CalculateTButton->isVisible());
    QVERIFY(!t->MoreDataButton->isVisible());
    QVERIFY(!t->StaticText2->isVisible());
    QCOMPARE(t->TTestResult->text(),
             lines({"Student's t-test:", "", "  t = 2.561", "  Significance: P<= 0.05",
                    "  Degrees of freedom: 30"}));
    QCOMPARE(storeData().gTestCount, 0);
    QCOMPARE(storeData().gTTests[Module1::TRow][1], 0.0);
}

void TestTTestWindow::summaryRefusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields"); // the six texts in tab order; empty keeps the default
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("named"); // the field that gets the focus, 1 to 6
    const QString sd = "OptionsSDEntry";
    const QString sem = "OptionsSEMEntry";
    QTest::newRow("untouched defaults")
        << sd << QStringList(6, "") << "Mean 1 is not a number." << 1;
    QTest::newRow("untouched SD2")
        << sd << QStringList{"10", "2", "16", "12", "", "16"} << "SD2 is not a number." << 5;
    QTest::newRow("untouched SEM1")
        << sem << QStringList{"10", "", "16", "12", "0.6", "16"} << "SEM1 is not a number." << 2;
    QTest::newRow("mean not one number")
        << sd << QStringList{"10", "2", "16", "1.2.3", "2", "16"} << "Mean 2 is not a number." << 4;
    QTest::newRow("negative SD") << sd << QStringList{"10", "-2", "16", "12", "2.4", "16"}
                                 << "SD1 must not be negative." << 2;
    QTest::newRow("negative SEM") << sem << QStringList{"10", "0.5", "16", "12", "-0.6", "16"}
                                  << "SEM2 must not be negative." << 5;
    QTest::newRow("n not whole") << sd << QStringList{"10", "2", "16", "12", "2.4", "12.9"}
                                 << "n2 must be a whole number of at least 2." << 6;
    QTest::newRow("n of 1") << sd << QStringList{"10", "2", "1", "12", "2.4", "16"}
                            << "n1 must be a whole number of at least 2." << 3;
    QTest::newRow("n negative") << sem << QStringList{"10", "0.5", "-16", "12", "0.6", "16"}
                                << "n1 must be a whole number of at least 2." << 3;
    QTest::newRow("n empty") << sd << QStringList{"10", "2", "16", "12", "2.4", "-"}
                             << "n2 is not a number." << 6;
    QTest::newRow("n beyond the exact range")
        << sd << QStringList{"10", "2", "16", "12", "2.4", "1e19"}
        << "n2 must be at most 1000000000000000." << 6;
    QTest::newRow("first refusal only")
        << sd << QStringList{"x", "-2", "0", "", "", ""} << "Mean 1 is not a number." << 1;
}

void TestTTestWindow::summaryRefusals()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(int, named);
    m_app->start();
    menu().entry(entry)->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    const QList<NumbersOnlyEditField*> edits = {s->EditField1, s->EditField2, s->EditField3,
                                                s->EditField4, s->EditField5, s->EditField6};
    for (int i = 0; i < 6; ++i)
        if (!fields[i].isEmpty()) edits[i]->setText(fields[i]);
    // A letter set into a field is refused there, as a typed one would be.
    QCOMPARE(m_platform->takeMessages(),
             fields.contains("x") ? QStringList{"Numbers only please!"} : QStringList{});
    QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
    QCOMPARE(m_platform->takeMessages(), QStringList{message});
    QVERIFY(!openInstance<TTestWindow>());
    QCOMPARE(s->focusWidget(), edits[named - 1]);
    QCOMPARE(edits[named - 1]->selectedText(), edits[named - 1]->text());
    QCOMPARE(storeData().gTestCount, 0);
}

void TestTTestWindow::wholeNumberN()
{
    m_app->start();
    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    for (auto [field, text] : {std::pair{s->EditField1, "10"},
                               {s->EditField2, "0.5"},
                               {s->EditField3, "16."},
                               {s->EditField4, "12"},
                               {s->EditField5, "0.6"},
                               {s->EditField6, "1.6e1"}})
        field->setText(text);
    QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
    QVERIFY(m_platform->takeMessages().isEmpty());
    QCOMPARE(openInstance<TTestWindow>()->TTestResult->text(),
             lines({"Student's t-test:", "", "  t = 2.561", "  Significance: P<= 0.05",
                    "  Degrees of freedom: 30"}));
}

void TestTTestWindow::modeSwitching()
{
    startWithGroups(2);
    auto checks = [this] {
        return QList<bool>{menu().OptionsDataEntry()->isChecked(),
                           menu().OptionsSEMEntry()->isChecked(),
                           menu().OptionsSDEntry()->isChecked()};
    };
    QCOMPARE(checks(), (QList<bool>{true, false, false}));

    menu().OptionsSEMEntry()->trigger();
    SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
    QCOMPARE(storeData().gDataFlag, 1);
    QCOMPARE(checks(), (QList<bool>{false, true, false}));
    QCOMPARE(s->windowTitle(), "SEM Entry");
    QCOMPARE(s->ErrorLabel->text(), "SEM");
    QCOMPARE(s->EditField2->text(), "SEM1");
    QCOMPARE(s->EditField5->text(), "SEM2");
    for (auto [field, text] : {std::pair{s->EditField1, "10"},
                               {s->EditField2, "0.5"},
                               {s->EditField3, "16"},
                               {s->EditField4, "12"},
                               {s->EditField5, "0.6"},
                               {s->EditField6, "16"}})
        field->setText(text);
    QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
    QVERIFY(openInstance<TTestWindow>());

    menu().OptionsSDEntry()->trigger();
    QCOMPARE(openInstance<SEMSDEntryWindow>(), s);
    QVERIFY(!openInstance<TTestWindow>());
    QCOMPARE(storeData().gDataFlag, 2);
    QCOMPARE(checks(), (QList<bool>{false, false, true}));
    QCOMPARE(s->windowTitle(), "SD Entry");
    QCOMPARE(s->ErrorLabel->text(), "SD");
    QCOMPARE(s->EditField1->text(), "10");
    QCOMPARE(s->EditField3->text(), "16");
    QCOMPARE(s->EditField2->text(), "SD1");
    QCOMPARE(s->EditField5->text(), "SD2");
    QCOMPARE(s->EditField6->text(), "16");

    menu().OptionsSDEntry()->trigger(); // the checked entry runs again all the same
    QCOMPARE(checks(), (QList<bool>{false, false, true}));

    menu().OptionsDataEntry()->trigger();
    QCOMPARE(storeData().gDataFlag, 0);
    QCOMPARE(checks(), (QList<bool>{true, false, false}));
    QVERIFY(!openInstance<SEMSDEntryWindow>());
    QVERIFY(!openInstance<TTestWindow>());
    QVERIFY(openInstance<DataEntryWindow>());
    QCOMPARE(storeData().gGroupNumber, 3);
    QCOMPARE(storeData().gStoredData[2][4], 8.0);

    // A closed data entry window comes back in its initial state.
    openInstance<DataEntryWindow>()->close();
    menu().OptionsDataEntry()->trigger();
    QCOMPARE(openInstance<DataEntryWindow>()->SummaryBox->text(),
             "Enter your data and press return...");
}

// The data entry window has its own handlers for the SEM and SD entries: alone they set the
// mode and open the entry window, leaving the rest (check marks, closing the t-test window) to
// the application's handler, which runs after them when the command comes from that window.
void TestTTestWindow::entryWindowModeHandlers()
{
    DataEntryWindow* w = startWithGroups(2);
    QTest::mouseClick(w->TTestButton, Qt::LeftButton);
    QVERIFY(openInstance<TTestWindow>());
    for (const auto& [handler, mode] :
         {std::pair{&DataEntryWindow::OptionsSEMEntry_Action, Module1::kSEMEntry},
          {&DataEntryWindow::OptionsSDEntry_Action, Module1::kSDEntry}}) {
        programStore().setDataFlag(Module1::kDataEntry);
        (w->*handler)();
        QCOMPARE(storeData().gDataFlag, mode);
        QVERIFY(openInstance<SEMSDEntryWindow>());
        QVERIFY(openInstance<TTestWindow>());
        QVERIFY(menu().OptionsDataEntry()->isChecked());
    }

    // The whole command, from the data entry window.
    QApplication::setActiveWindow(w);
    QCOMPARE(QApplication::activeWindow(), w);
    menu().OptionsSDEntry()->trigger();
    QCOMPARE(storeData().gDataFlag, Module1::kSDEntry);
    QVERIFY(menu().OptionsSDEntry()->isChecked());
    QVERIFY(!menu().OptionsDataEntry()->isChecked());
    QVERIFY(!openInstance<TTestWindow>());
    QCOMPARE(openInstance<SEMSDEntryWindow>()->ErrorLabel->text(), "SD");
    QCOMPARE(openInstance<SEMSDEntryWindow>()->windowTitle(), "SD Entry");
}

void TestTTestWindow::menuEntries_data()
{
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<QStringList>("entries"); // "text|shortcut" of the drawn entries
    QTest::newRow("File") << "File"
                          << QStringList{"Import data from text file...|Ctrl+I",
                                         "Print...|Ctrl+P",
                                         "Page Setup...|",
                                         "Save as Text...|Ctrl+S",
                                         "-|",
                                         "Quit|Ctrl+Q"};
    QTest::newRow("Edit") << "Edit" << QStringList{"Undo|Ctrl+Z", "-|",           "Cut|Ctrl+X",
                                                   "Copy|Ctrl+C", "Paste|Ctrl+V", "Clear|"};
    QTest::newRow("Options") << "Options" << QStringList{"Data Entry|", "SEM Entry|", "SD Entry|"};
    QTest::newRow("Help") << "Help"
                          << QStringList{"Using Varimo|", "Student's t-test|", "About VarimoX|"};
}

void TestTTestWindow::menuEntries()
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
    for (QMenu* m : menu().menus()) {
        if (m->menuAction()->isVisible()) titles << m->title();
        if (QString(m->title()).remove('&') == menuTitle) found = m;
    }
    QVERIFY(mnemonicsDiffer(titles));
    titles.replaceInStrings("&", "");
    QCOMPARE(titles, QStringList({"File", "Edit", "Options", "Help"}));
    QCOMPARE(menu().menus().size(), 6);
    QVERIFY(found);
    QStringList drawn;
    QStringList texts;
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

void TestTTestWindow::enabling()
{
    m_app->start();
    auto enabled = [this](const char* name) { return menu().entry(name)->isEnabled(); };
    menu().enableMenuItems();
    for (const char* on : {"FileImport", "OptionsDataEntry", "OptionsSEMEntry", "OptionsSDEntry",
                           "HelpUsingVarimo", "HelpStudentsttest", "AppleAbout", "FileQuit"})
        QVERIFY2(enabled(on), on);
    for (const char* off : {"FileSaveasText", "FilePrint", "FilePageSetup", "UntitledMenu12"})
        QVERIFY2(!enabled(off), off);
    QVERIFY(menu().OptionsDataEntry()->isChecked());

    menu().OptionsSEMEntry()->trigger(); // the entry mode plays no part
    menu().enableMenuItems();
    QVERIFY(!enabled("FileSaveasText"));
    QVERIFY(enabled("FileImport"));
    menu().OptionsDataEntry()->trigger();

    typeLine(openInstance<DataEntryWindow>()->dataEntry, "1");
    typeLine(openInstance<DataEntryWindow>()->dataEntry, "");
    QVERIFY(!enabled("FileSaveasText")); // recomputed only when a menu shows
    emit menu().menus()[1]->aboutToShow();
    for (const char* on : {"FileSaveasText", "FilePrint", "FilePageSetup"})
        QVERIFY2(enabled(on), on);
}

void TestTTestWindow::shortcutsWaitForAStoredGroup()
{
    DataEntryWindow* w = startWithGroups(0);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy save(menu().FileSaveasText(), &QAction::triggered);
    QSignalSpy print(menu().FilePrint(), &QAction::triggered);
    menu().FileSaveasText()->setEnabled(true); // stale state must not let the shortcut through
    QTest::keyClick(w->dataEntry, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w->dataEntry, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(save.count(), 0);
    QCOMPARE(print.count(), 0);
    typeLine(w->dataEntry, "1");
    typeLine(w->dataEntry, "");
    m_platform->saveAnswers.enqueue(QString()); // the user cancels both dialogs
    m_platform->printAnswers.enqueue([](QPrinter&) { return false; });
    QTest::keyClick(w->dataEntry, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w->dataEntry, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(save.count(), 1);
    QCOMPARE(print.count(), 1);
    QVERIFY(m_platform->saveAnswers.isEmpty());
    QVERIFY(m_platform->printAnswers.isEmpty());
}

void TestTTestWindow::everyWindowHasTheMenuBar()
{
    startWithGroups(2);
    QList<QMainWindow*> windows = {openInstance<DataEntryWindow>(), showWindow<TTestWindow>()};
    menu().OptionsSEMEntry()->trigger();
    windows << openInstance<SEMSDEntryWindow>();
    for (QMainWindow* w : windows) {
        QList<QAction*> expected; // the four menus with a title
        for (QMenu* m : menu().menus())
            if (!m->title().isEmpty()) expected << m->menuAction();
        QCOMPARE(w->menuBar()->actions(), expected);
    }
}

void TestTTestWindow::editCommandsActOnFocusedField()
{
    DataEntryWindow* w = startWithGroups(0);
    QApplication::setActiveWindow(w);
    w->dataEntry->setFocus();
    QTest::keyClicks(w->dataEntry, "12");
    w->dataEntry->selectAll();
    menu().enableMenuItems();
    QVERIFY(menu().entry("EditCut")->isEnabled());
    menu().entry("EditCut")->trigger();
    QCOMPARE(w->dataEntry->text(), "");
    QCOMPARE(QApplication::clipboard()->text(), "12");
    menu().enableMenuItems();
    menu().entry("EditPaste")->trigger();
    QCOMPARE(w->dataEntry->text(), "12");
    menu().enableMenuItems();
    menu().entry("EditUndo")->trigger();
    QCOMPARE(w->dataEntry->text(), "");
}

void TestTTestWindow::pasteIntoOneNumberFields_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("field"); // the first group field, "1" selected before the paste
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("number") << "2"
                            << "2" << QStringList{};
    QTest::newRow("spreadsheet cell") << "2\r\n"
                                      << "2" << QStringList{};
    QTest::newRow("blanks around") << " 12 "
                                   << "12" << QStringList{};
    QTest::newRow("two numbers") << "1\t2"
                                 << "1" << QStringList{"Numbers only please!"};
    QTest::newRow("a word") << "two"
                            << "" << QStringList{"Numbers only please!"};
}

// A field that takes one number: the paste goes in as typed text, one undo step, or is refused.
void TestTTestWindow::pasteIntoOneNumberFields()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, field);
    QFETCH(QStringList, messages);
    startWithGroups(2);
    TTestWindow* t = showWindow<TTestWindow>();
    QCOMPARE(t->GroupOneEditField->selectedText(), "1");
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(t->GroupOneEditField, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t->GroupOneEditField->text(), field);
    QCOMPARE(m_platform->takeMessages(), messages);
    if (messages.isEmpty()) {
        QTest::keyClicks(t->GroupOneEditField, "0");
        QTest::keyClick(t->GroupOneEditField, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t->GroupOneEditField->text(), field);
        QTest::keyClick(t->GroupOneEditField, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t->GroupOneEditField->text(), "1");
    }
}

void TestTTestWindow::clickLeavesFocusForTyping_data()
{
    QTest::addColumn<QString>("button");
    for (const char* b : {"Store", "t-test", "Calculate", "More data", "Calculate t"})
        QTest::newRow(b) << b;
}

// After a mouse click on a button the keyboard is where typing goes on, never on the button.
void TestTTestWindow::clickLeavesFocusForTyping()
{
    QFETCH(QString, button);
    DataEntryWindow* w = startWithGroups(2);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget* expected = w->dataEntry;
    if (button == "Store") {
        typeLine(w->dataEntry, "3");
        QTest::mouseClick(w->StoreButton, Qt::LeftButton);
        QCOMPARE(storeData().gGroupNumber, 4);
    } else if (button == "t-test") {
        QTest::mouseClick(w->TTestButton, Qt::LeftButton);
        TTestWindow* t = openInstance<TTestWindow>();
        t->GroupOneEditField->setText("2"); // opened again: the first field is selected afresh
        w->activateWindow();
        QTest::mouseClick(w->TTestButton, Qt::LeftButton);
        QCOMPARE(t->GroupOneEditField->selectedText(), "2");
        expected = t->GroupOneEditField;
    } else if (button == "Calculate" || button == "More data") {
        TTestWindow* t = showWindow<TTestWindow>();
        QVERIFY(QTest::qWaitForWindowActive(t));
        t->GroupTwoEditField->setFocus();
        QTest::mouseClick(button == "Calculate" ? t->CalculateTButton : t->MoreDataButton,
                          Qt::LeftButton);
        if (button == "Calculate") {
            QCOMPARE(storeData().gTestCount, 1);
            expected = t->GroupTwoEditField;
        } else {
            QVERIFY(!openInstance<TTestWindow>());
        }
    } else {
        menu().OptionsSDEntry()->trigger();
        SEMSDEntryWindow* s = openInstance<SEMSDEntryWindow>();
        for (NumbersOnlyEditField* f : {s->EditField1, s->EditField2, s->EditField3, s->EditField4,
                                        s->EditField5, s->EditField6})
            f->setText("3");
        s->EditField5->setFocus();
        QTest::mouseClick(s->CalculateTButton, Qt::LeftButton);
        QVERIFY(openInstance<TTestWindow>());
        expected = s->EditField5;
    }
    QCOMPARE(expected->window()->focusWidget(), expected);
    if (expected == w->dataEntry) {
        // Typing goes on into the field: the next value joins the group being typed.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->dataEntry);
        const std::int64_t before = storeData().gCount;
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(storeData().gCount, before + 1);
    }
    QVERIFY(m_platform->takeMessages().isEmpty());
}

QTEST_MAIN(TestTTestWindow)
#include "tst_ttestwindow.moc"
