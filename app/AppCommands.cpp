// SPDX-License-Identifier: GPL-3.0-or-later
// The application's menu commands: the menu's entries connected, enabled, and carried out.
#include "app/App.h"

#include "app/HelpWindows.h"
#include "app/Menu.h"
#include "commands/FileCommands.h"
#include "commands/ImportCommand.h"
#include "platform/Platform.h"
#include "store/DataStore.h"
#include "store/SessionJournal.h"
#include "windows/CompareGroupsWindow.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SampleSizeWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"
#include "windows/TestResultsWindow.h"

#include <QAction>

// Each menu entry's triggered signal is tied to its handler here, once, from the constructor.
// Comparing Groups help is the one entry without an _Action member: a lambda that captures nothing
// opens or reuses its help window and raises it.
void App::connectMenu()
{
    Menu& m = *m_menu;
    // Each time the menu emits enabling, the enabled state of every entry is worked out again from
    // the store's counts, so no handler below has to enable or disable entries itself.
    connect(&m, &Menu::enabling, this, &App::Event_EnableMenuItems);
    connect(m.FileNewSession(), &QAction::triggered, this, &App::FileNewSession_Action);
    connect(m.FileImport(), &QAction::triggered, this, &App::FileImport_Action);
    connect(m.FilePrint(), &QAction::triggered, this, &App::FilePrint_Action);
    connect(m.FilePageSetup(), &QAction::triggered, this, &App::FilePageSetup_Action);
    connect(m.FileSaveasText(), &QAction::triggered, this, &App::FileSaveasText_Action);
    connect(m.FileExportResults(), &QAction::triggered, this, &App::FileExportResults_Action);
    connect(m.FileExportGroups(), &QAction::triggered, this, &App::FileExportGroups_Action);
    connect(m.OptionsDataEntry(), &QAction::triggered, this, &App::OptionsDataEntry_Action);
    connect(m.OptionsSEMEntry(), &QAction::triggered, this, &App::OptionsSEMEntry_Action);
    connect(m.OptionsSDEntry(), &QAction::triggered, this, &App::OptionsSDEntry_Action);
    connect(m.OptionsSampleSize(), &QAction::triggered, this, &App::OptionsSampleSize_Action);
    connect(m.OptionsTestResults(), &QAction::triggered, this, &App::OptionsTestResults_Action);
    connect(m.OptionsCompareGroups(), &QAction::triggered, this, &App::OptionsCompareGroups_Action);
    connect(m.HelpComparingGroups(), &QAction::triggered, this,
            [] { bringToFront(openOrCreateInstance<ComparingGroupsHelpWindow>()); });
    connect(m.HelpUsingVarimo(), &QAction::triggered, this, &App::HelpUsingVarimo_Action);
    connect(m.HelpStudentsttest(), &QAction::triggered, this, &App::HelpStudentsttest_Action);
    connect(m.HelpTestDetails(), &QAction::triggered, this, &App::HelpTestDetails_Action);
    connect(m.AppleAbout(), &QAction::triggered, this, &App::AppleAbout_Action);
}

void App::Event_EnableMenuItems()
{
    // These entries are enabled unconditionally; the ones after this loop depend on what the store
    // holds.
    for (QAction* always :
         {m_menu->OptionsDataEntry(), m_menu->OptionsSDEntry(), m_menu->OptionsSEMEntry(),
          m_menu->OptionsSampleSize(), m_menu->OptionsTestResults(), m_menu->FileImport(),
          m_menu->HelpUsingVarimo(), m_menu->HelpStudentsttest(), m_menu->HelpTestDetails(),
          m_menu->AppleAbout(), m_menu->HelpComparingGroups()})
        always->setEnabled(true);
    const Module1& data = m_store->data();
    const bool groups = data.storedGroupCount() > 0;
    const bool tests = data.storedTestCount() > 0;
    // Enabled when there is anything to empty: a stored group, values being typed, or a stored
    // result. Values typed into a group not yet stored are enough.
    m_menu->FileNewSession()->setEnabled(groups || data.gCount > 0 || tests);
    // A stored group to save, print or export (the first store enables them; deleting every
    // group leaves nothing to save); a stored result to export.
    for (QAction* stored : {m_menu->FileSaveasText(), m_menu->FilePrint(), m_menu->FilePageSetup(),
                            m_menu->FileExportGroups()})
        stored->setEnabled(groups);
    m_menu->FileExportResults()->setEnabled(tests);
    // Comparing needs at least two stored groups, not just one.
    m_menu->OptionsCompareGroups()->setEnabled(data.storedGroupCount() >= 2);
}

void App::OptionsSEMEntry_Action()
{
    switchToSummaryEntry(Module1::kSEMEntry);
}

void App::OptionsSDEntry_Action()
{
    switchToSummaryEntry(Module1::kSDEntry);
}

void App::OptionsDataEntry_Action()
{
    // The mode is set in the store before the menu mark and the windows change, the same order as
    // switchToSummaryEntry. Both the SEM/SD entry window and the t-test window are closed before
    // the data entry window is raised.
    m_store->setDataFlag(Module1::kDataEntry);
    checkEntryMode(Module1::kDataEntry);
    closeInstance<SEMSDEntryWindow>();
    closeInstance<TTestWindow>();
    bringToFront(dataEntryWindow());
}

void App::FileNewSession_Action()
{
    // Both index arguments are 1, Cancel. As the journal offer's use of ask shows, the fourth
    // picks the button Escape answers.
    const int answer = platform().ask(
        QStringLiteral("Start a new session? Every group, the values being typed and every t-test "
                       "result are emptied, and numbering starts again at group 1. What you saved "
                       "as a results file stays."),
        {QStringLiteral("New Session"), QStringLiteral("Cancel")}, 1, 1);
    // Only 0, New Session, goes on. Cancel, or a negative answer like the one the journal offer
    // treats as unanswered, leaves everything as it was.
    if (answer != 0) return;
    // Their results and details are of groups that are gone.
    closeInstance<TestDetailsWindow>();
    closeInstance<TTestWindow>();
    m_store->newSession();
    // After the store is emptied, the data entry window is opened or reused, raised, and given the
    // keyboard in its value field.
    bringToFront(dataEntryWindow())->focusValueField();
}

void App::OptionsCompareGroups_Action()
{
    // An open comparison window is only raised, so the groups already checked in it stay as they
    // are.
    if (auto* w = openInstance<CompareGroupsWindow>()) {
        bringToFront(w);
        return;
    }
    // The groups selected in the data summary, when two or more are, else every group.
    std::vector<std::int64_t> selected;
    // Without an open summary window, selected stays empty.
    if (auto* summary = openInstance<SummaryWindow>()) selected = summary->selectedGroups();
    auto* w = openOrCreateInstance<CompareGroupsWindow>(*m_store);
    // With fewer than two selected, for example one, checkGroups is not called and the window
    // keeps its own choice.
    if (selected.size() >= 2) w->checkGroups(selected);
    bringToFront(w);
}

void App::OptionsSampleSize_Action()
{
    bringToFront(openOrCreateInstance<SampleSizeWindow>());
}

void App::OptionsTestResults_Action()
{
    bringToFront(openOrCreateInstance<TestResultsWindow>(*m_store));
}

void App::FileImport_Action()
{
    // The dialog import ends the same way as a dropped file: its last t-test, if any, is shown in
    // the t-test window.
    showImportOutcome(ImportCommand::importFromDialog(*m_store));
}

void App::FilePrint_Action()
{
    // Print reads the settings the last Page Setup of this run left in PageSetUp.
    FileCommands::print(*m_store, PageSetUp);
}

void App::FilePageSetup_Action()
{
    FileCommands::pageSetup(PageSetUp);
}

void App::FileSaveasText_Action()
{
    // The journal is marked saved only when the save succeeds and a journal exists. It may not
    // exist because keepSessionJournal was never called, or because its open failed and reset it.
    if (FileCommands::saveResults(*m_store) && m_journal) m_journal->markSaved();
}

void App::FileExportResults_Action()
{
    FileCommands::exportResults(*m_store);
}

void App::FileExportGroups_Action()
{
    FileCommands::exportGroups(*m_store);
}

void App::HelpUsingVarimo_Action()
{
    // Each help window has a single instance: an open one is reused and raised rather than opened
    // a second time.
    bringToFront(openOrCreateInstance<UsingVarimoWindow>());
}

void App::HelpStudentsttest_Action()
{
    bringToFront(openOrCreateInstance<StudentWindow>());
}

void App::HelpTestDetails_Action()
{
    bringToFront(openOrCreateInstance<DetailsHelpWindow>());
}

void App::AppleAbout_Action()
{
    bringToFront(openOrCreateInstance<AboutWindow>());
}
