// SPDX-License-Identifier: GPL-3.0-or-later
// The application's start and its routing between windows: each window opened, placed and
// connected to the commands it asks for; the outcome of a command shown where it belongs.
#include "app/App.h"

#include "app/Menu.h"
#include "app/Version.h"
#include "commands/ImportCommand.h"
#include "commands/TestCommand.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "store/SessionJournal.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

// Resources compiled into a static library must be registered by hand, from the global namespace.
static void loadResources()
{
    Q_INIT_RESOURCE(resources);
}

App::App()
    : m_store(std::make_unique<DataStore>())
{
    loadResources();
    // No display name: on Linux it would be appended to every window's title.
    QApplication::setApplicationName("VarimoX");
    // The settings live in ~/.config/VarimoX/, not under "Unknown Organization".
    QApplication::setOrganizationName("VarimoX");
    QApplication::setApplicationVersion(VARIMOX_VERSION);
    QApplication::setWindowIcon(QIcon(":/varimox.png"));
    m_menu = std::make_unique<Menu>();
    connectMenu();
    DocumentWindow::menuBarInstaller = [this](QMainWindow* w) { m_menu->installOn(w); };
    // Connected before any window, so that the summary opens before the windows redraw.
    connect(m_store.get(), &DataStore::groupStored, this, &App::groupStored);
    connect(m_store.get(), &DataStore::groupsStored, this, &App::groupStored);
    connect(m_store.get(), &DataStore::restored, this, &App::sessionRestored);
    connect(m_store.get(), &DataStore::shownTestChanged, this, &App::shownTestChanged);
}

App::~App()
{
    DocumentWindow::menuBarInstaller = nullptr;
}

void App::start()
{
    bringToFront(dataEntryWindow());
    // The opening handler comes after the main window, as on a desktop that delivers the
    // application's opening event once its first window is up; the counters start there.
    Event_Open();
}

void App::Event_Open()
{
    m_store->setStartValues();
    checkEntryMode(Module1::kDataEntry);
}

DataEntryWindow* App::dataEntryWindow()
{
    if (auto* w = openInstance<DataEntryWindow>()) return w;
    auto* w = openOrCreateInstance<DataEntryWindow>(*m_store);
    showJournalProblem();
    connect(w, &DataEntryWindow::tTestRequested, this, &App::showTTestWindow);
    connect(w, &DataEntryWindow::fileDropped, this, &App::importFile);
    connect(w, &DataEntryWindow::blockPasted, this,
            [this](const QString& text) { ImportCommand::importPastedBlock(*m_store, text); });
    return w;
}

SummaryWindow* App::summaryWindow()
{
    return openOrCreateInstance<SummaryWindow>(*m_store);
}

TTestWindow* App::tTestWindow()
{
    if (auto* w = openInstance<TTestWindow>()) return w;
    auto* w = openOrCreateInstance<TTestWindow>(*m_store);
    connect(w, &TTestWindow::testRequested, this, [this](double first, double second) {
        TestCommand::testGroups(*m_store, first, second);
    });
    connect(w, &TTestWindow::moreDataRequested, this, &App::showDataEntryWindow);
    connect(w, &TTestWindow::detailsRequested, this, &App::showDetailsWindow);
    return w;
}

SEMSDEntryWindow* App::summaryEntryWindow()
{
    if (auto* w = openInstance<SEMSDEntryWindow>()) return w;
    auto* w = openOrCreateInstance<SEMSDEntryWindow>(*m_store);
    connect(w, &SEMSDEntryWindow::testRequested, this, &App::testSummaries);
    return w;
}

TestDetailsWindow* App::detailsWindow()
{
    if (auto* w = openInstance<TestDetailsWindow>()) return w;
    auto* w = openOrCreateInstance<TestDetailsWindow>();
    if (const std::optional<TestRun> shown = m_store->shownTest()) w->showTest(*shown);
    return w;
}

void App::groupStored()
{
    // Both in sight, neither taking the keyboard: the store may follow a Return typed in the data
    // entry window, or an import chosen in another window, and the keys typed next go on there.
    summaryWindow();
    dataEntryWindow();
}

void App::testSummaries(const TestCommand::TypedSummaries& typed)
{
    // Open before the test, so that it shows the result; in sight, but the keys typed next go on
    // into the fields of the test just calculated.
    showInFront(tTestWindow());
    TestCommand::testSummaries(*m_store, typed);
}

void App::shownTestChanged()
{
    TestDetailsWindow* details = openInstance<TestDetailsWindow>();
    if (!details) return;
    if (const std::optional<TestRun> shown = m_store->shownTest())
        details->showTest(*shown);
    else
        closeInstance<TestDetailsWindow>();
}

void App::showImportOutcome(ImportCommand::ImportOutcome outcome)
{
    if (!outcome.lastTest) return;
    // Open before the result is put on show, which it then shows; not raised.
    TTestWindow* w = tTestWindow();
    m_store->showTest(*outcome.lastTest);
    // The fields name the groups of the result shown, not the defaults.
    w->showGroups(outcome.lastTest->group1, outcome.lastTest->group2);
}

void App::importFile(const QString& path)
{
    showImportOutcome(ImportCommand::importFile(*m_store, path));
}

void App::showTTestWindow()
{
    bringToFront(tTestWindow())->focusFirstGroup();
}

void App::showDetailsWindow()
{
    // Beside the t-test window, whose fields keep the keyboard for the next test it follows.
    showInFront(detailsWindow());
}

void App::showDataEntryWindow()
{
    bringToFront(dataEntryWindow())->focusValueField();
}

void App::checkEntryMode(std::int64_t mode)
{
    // The three entries are an exclusive group: checking one clears the other two.
    QAction* checked = mode == Module1::kSEMEntry  ? m_menu->OptionsSEMEntry()
                       : mode == Module1::kSDEntry ? m_menu->OptionsSDEntry()
                                                   : m_menu->OptionsDataEntry();
    checked->setChecked(true);
}

void App::switchToSummaryEntry(std::int64_t mode)
{
    m_store->setDataFlag(mode);
    bringToFront(summaryEntryWindow())->setModeTexts();
    closeInstance<TTestWindow>();
    checkEntryMode(mode);
}
