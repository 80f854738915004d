// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: owner of the store, start-up, menu commands and window routing.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace TestCommand {
struct TypedSummaries;
}
class DataEntryWindow;
class DataStore;
class Menu;
class SEMSDEntryWindow;
class SessionJournal;
class SummaryWindow;
class TTestWindow;
class TestDetailsWindow;
namespace ImportCommand {
struct ImportOutcome;
}

// The application object: it owns the session's data store, starts the program, carries out the
// menu commands and routes between the windows. Windows never open one another: they ask, and
// the application opens, places and connects them; they observe the store for what they show.
// Its work is split by job: routing the windows (App.cpp), the menu commands (AppCommands.cpp),
// the session journal at start-up (AppSession.cpp).
class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    Menu& menu() const { return *m_menu; }
    DataStore& store() const { return *m_store; }

    // Opens the main window and sets the start values, in the order of a launch.
    void start();
    // From now on keeps the session in a journal in folder, and first offers back the sessions
    // of programs that ended with data that was not saved. The program calls it once started;
    // without it nothing is written but what the user saves.
    void keepSessionJournal(const QString& folder);
    SessionJournal* journal() const { return m_journal.get(); }
    void Event_Open();
    void Event_EnableMenuItems();

    void FileNewSession_Action();
    void FileImport_Action();
    void FilePrint_Action();
    void FilePageSetup_Action();
    void FileSaveasText_Action();
    void FileExportResults_Action();
    void FileExportGroups_Action();
    void HelpUsingVarimo_Action();
    void HelpStudentsttest_Action();
    void HelpTestDetails_Action();
    void AppleAbout_Action();
    void OptionsDataEntry_Action();
    void OptionsSEMEntry_Action();
    void OptionsSDEntry_Action();
    void OptionsSampleSize_Action();
    void OptionsTestResults_Action();
    void OptionsCompareGroups_Action();

    // Imports a file as File > Import does, without the dialog.
    void importFile(const QString& path);

    // The open window of each kind, or a new one, connected to the application (not raised).
    DataEntryWindow* dataEntryWindow();
    SummaryWindow* summaryWindow();
    TTestWindow* tTestWindow();
    SEMSDEntryWindow* summaryEntryWindow();
    TestDetailsWindow* detailsWindow();

    // Page settings chosen in Page Setup, kept for the run only.
    QString PageSetUp;

private:
    void connectMenu();
    void checkEntryMode(std::int64_t mode);
    void switchToSummaryEntry(std::int64_t mode);
    void groupStored();
    // The summaries typed in the SEM or SD entry window, tested and shown in the t-test window.
    void testSummaries(const TestCommand::TypedSummaries& typed);
    // The open details window follows the result on show, and closes when it is gone.
    void shownTestChanged();
    void showImportOutcome(ImportCommand::ImportOutcome outcome);
    void showTTestWindow();
    void showDetailsWindow();
    void showDataEntryWindow();
    void offerLeftSessions();
    void sessionRestored();
    // Shows in the data entry window why the session is not kept in its journal, or nothing.
    void showJournalProblem();

    std::unique_ptr<DataStore> m_store;
    std::unique_ptr<Menu> m_menu;
    // Why the session cannot be kept in a journal at all, when it cannot.
    QString m_noJournal;
    // Destroyed before the store, so that its last write sees the whole session.
    std::unique_ptr<SessionJournal> m_journal;
};
