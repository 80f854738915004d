// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

#include "app/HelpWindows.h"
#include "app/Menu.h"
#include "app/Version.h"
#include "commands/FileCommands.h"
#include "commands/ImportCommand.h"
#include "platform/Platform.h"
#include "stats/Module1.h"
#include "stats/NumberText.h"
#include "store/DataStore.h"
#include "store/GroupTableModel.h"
#include "store/SessionJournal.h"
#include "widgets/NumbersOnlyEditField.h"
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
#include <QApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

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
    connect(m_store.get(), &DataStore::restored, this, &App::sessionRestored);
    connect(m_store.get(), &DataStore::groupNameChanged, this, &App::groupRenamed);
    connect(m_store.get(), &DataStore::groupsDeleted, this, &App::groupsDeleted);
    connect(m_store.get(), &DataStore::testsDeleted, this, &App::testsDeleted);
}

void App::connectMenu()
{
    Menu& m = *m_menu;
    connect(&m, &Menu::enabling, this, &App::Event_EnableMenuItems);
    connect(m.FileNewSession(), &QAction::triggered, this, &App::FileNewSession_Action);
    connect(m.FileImport(), &QAction::triggered, this, &App::FileImport_Action);
    connect(m.FilePrint(), &QAction::triggered, this, &App::FilePrint_Action);
    connect(m.FilePageSetup(), &QAction::triggered, this, &App::FilePageSetup_Action);
    connect(m.FileSaveasText(), &QAction::triggered, this, &App::FileSaveasText_Action);
    connect(m.FileExportResults(), &QAction::triggered, this, &App::FileExportResults_Action);
    connect(m.FileExportGroups(), &QAction::triggered, this, &App::FileExportGroups_Action);
    connect(m.OptionsDataEntry(), &QAction::triggered, this, &App::OptionsDataEntry_Action);
    // The data entry window has its own handlers for the two summary modes; while it is the
    // active window they run before the application's.
    connect(m.OptionsSEMEntry(), &QAction::triggered, this, [this] {
        if (auto* w = qobject_cast<DataEntryWindow*>(QApplication::activeWindow()))
            w->OptionsSEMEntry_Action();
        OptionsSEMEntry_Action();
    });
    connect(m.OptionsSDEntry(), &QAction::triggered, this, [this] {
        if (auto* w = qobject_cast<DataEntryWindow*>(QApplication::activeWindow()))
            w->OptionsSDEntry_Action();
        OptionsSDEntry_Action();
    });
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

namespace {

QString counted(std::int64_t n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// The first few of texts, with "..." when there are more.
QString firstFew(const QStringList& texts)
{
    constexpr int kShown = 3;
    return texts.mid(0, kShown).join(QStringLiteral(", ")) +
           (texts.size() > kShown ? QStringLiteral(", ...") : QString());
}

// What a journal holds and when it last changed, so that sessions can be told apart: the names
// of its first groups, the first values being typed, the counts, the time to the second.
QString sessionSummary(const SessionJournal::Left& left)
{
    const Module1& m = *left.data;
    QStringList parts;
    if (m.storedGroupCount() > 0) {
        QStringList names;
        for (std::int64_t g = 1; g < m.gGroupNumber && names.size() <= 3; ++g)
            if (m.isStoredGroup(g)) names << QString::fromStdString(m.groupName(g));
        parts << counted(m.storedGroupCount(), "group", "groups") + QStringLiteral(" (") +
                     firstFew(names) + QLatin1Char(')');
    }
    if (m.gCount > 0) {
        QStringList values;
        for (const double x :
             m.typedValues().first(std::min<std::size_t>(m.typedValues().size(), 4)))
            values << QString::fromStdString(NumberText::plain(x));
        parts << counted(m.gCount, "value being typed", "values being typed") +
                     QStringLiteral(" (") + firstFew(values) + QLatin1Char(')');
    }
    if (m.storedTestCount() > 0)
        parts << counted(m.storedTestCount(), "t-test result", "t-test results");
    QString text = parts.size() > 1 ? parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) +
                                          QStringLiteral(" and ") + parts.constLast()
                                    : parts.value(0);
    if (left.changed.isValid())
        text += QStringLiteral(", last changed ") +
                left.changed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return text + QLatin1Char('.');
}

} // namespace

void App::keepSessionJournal(const QString& folder)
{
    m_journal = std::make_unique<SessionJournal>(*m_store, folder);
    // A notice in the data entry window, never a box: the write that fails follows a key, and
    // the keys typed next must go on into the field.
    connect(m_journal.get(), &SessionJournal::problemChanged, this, &App::showJournalProblem);
    if (const QString reason = m_journal->open(); !reason.isEmpty()) {
        m_journal.reset();
        m_noJournal = QStringLiteral("This session cannot be kept in a journal: %1. Save your "
                                     "results before you quit.")
                          .arg(reason);
        showJournalProblem();
        return;
    }
    offerLeftSessions();
}

void App::showJournalProblem()
{
    QString problem = m_noJournal;
    if (m_journal && !m_journal->problem().isEmpty())
        problem = QStringLiteral("The session journal cannot be written to \"%1\": %2. It is "
                                 "tried again every few seconds; save your results to keep them.")
                      .arg(m_journal->path(), m_journal->problem());
    if (DataEntryWindow* w = openInstance<DataEntryWindow>()) w->showProblem(problem);
}

void App::offerLeftSessions()
{
    std::vector<SessionJournal::Left> left = m_journal->leftBehind();
    for (SessionJournal::Left& damaged : left) {
        if (damaged.data) continue;
        const QString kept = m_journal->discard(damaged);
        platform().message(QStringLiteral("The data of your last session could not be restored: "
                                          "%1. The journal is kept as \"%2\".")
                               .arg(damaged.refusal, kept));
    }
    // Newest first, each one until the user restores or discards it: one restored, the others
    // are added to it, or kept for a later start.
    bool first = true;
    for (SessionJournal::Left& session : left) {
        if (!session.data) continue;
        const Module1& here = m_store->data();
        const bool empty = here.gGroupNumber == 1 && here.gCount == 0 && here.gTestCount == 0;
        const QString summary = QStringLiteral("\n\n") + sessionSummary(session);
        const QString later = QStringLiteral("Keep for Later");
        const QString discard = QStringLiteral("Discard");
        QString question;
        QStringList buttons;
        if (empty) {
            question = first ? QStringLiteral("Restore the data of your last session?")
                             : QStringLiteral("Restore the data of an earlier session?");
            buttons = {QStringLiteral("Restore"), later, discard};
        } else if (DataStore::sessionFits(here, *session.data)) {
            question = QStringLiteral("Add the data of an earlier session to this one? Its "
                                      "groups and results come after those restored, with their "
                                      "names.");
            buttons = {QStringLiteral("Add"), later, discard};
        } else {
            question = QStringLiteral("The data of an earlier session does not fit beside the "
                                      "data restored (at most 100 groups and 100 t-test "
                                      "results). Keep it for a later start?");
            buttons = {later, discard};
        }
        first = false;
        // Escape keeps the data: restored into an empty session, kept for later beside one.
        const int keep = buttons[0] == QLatin1String("Add") ? 1 : 0;
        const int answer = platform().ask(question + summary, buttons, 0, keep);
        // Unanswered because the program is ending: the rest wait.
        if (answer < 0) return;
        if (buttons[answer] == discard)
            m_journal->discard(session);
        else if (buttons[answer] != later)
            m_journal->restore(session);
    }
}

void App::sessionRestored()
{
    // Restored at start-up, undone or emptied: the windows show it, the keyboard stays.
    if (m_store->data().storedGroupCount() > 0) summaryWindow();
    dataEntryWindow();
}

void App::Event_Open()
{
    m_store->setStartValues();
    checkEntryMode(Module1::kDataEntry);
}

void App::Event_EnableMenuItems()
{
    for (QAction* always :
         {m_menu->OptionsDataEntry(), m_menu->OptionsSDEntry(), m_menu->OptionsSEMEntry(),
          m_menu->OptionsSampleSize(), m_menu->OptionsTestResults(), m_menu->FileImport(),
          m_menu->HelpUsingVarimo(), m_menu->HelpStudentsttest(), m_menu->HelpTestDetails(),
          m_menu->AppleAbout(), m_menu->HelpComparingGroups()})
        always->setEnabled(true);
    const Module1& data = m_store->data();
    const bool groups = data.storedGroupCount() > 0;
    const bool tests = data.storedTestCount() > 0;
    m_menu->FileNewSession()->setEnabled(groups || data.gCount > 0 || tests);
    // A stored group to save, print or export (the first store enables them; deleting every
    // group leaves nothing to save); a stored result to export.
    for (QAction* stored : {m_menu->FileSaveasText(), m_menu->FilePrint(), m_menu->FilePageSetup(),
                            m_menu->FileExportGroups()})
        stored->setEnabled(groups);
    m_menu->FileExportResults()->setEnabled(tests);
    m_menu->OptionsCompareGroups()->setEnabled(data.storedGroupCount() >= 2);
}

DataEntryWindow* App::dataEntryWindow()
{
    if (auto* w = openInstance<DataEntryWindow>()) return w;
    auto* w = openOrCreateInstance<DataEntryWindow>(*m_store);
    showJournalProblem();
    connect(w, &DataEntryWindow::tTestRequested, this, &App::showTTestWindow);
    connect(w, &DataEntryWindow::summaryEntryRequested, this,
            [this] { bringToFront(summaryEntryWindow()); });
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
    connect(w, &TTestWindow::tested, this, &App::tested);
    connect(w, &TTestWindow::moreDataRequested, this, &App::showDataEntryWindow);
    connect(w, &TTestWindow::detailsRequested, this, &App::showDetailsWindow);
    return w;
}

SEMSDEntryWindow* App::summaryEntryWindow()
{
    if (auto* w = openInstance<SEMSDEntryWindow>()) return w;
    auto* w = openOrCreateInstance<SEMSDEntryWindow>(*m_store);
    connect(w, &SEMSDEntryWindow::tested, this,
            [this](const TestRun& run) { showTest(run, true); });
    return w;
}

TestDetailsWindow* App::detailsWindow()
{
    if (auto* w = openInstance<TestDetailsWindow>()) return w;
    auto* w = openOrCreateInstance<TestDetailsWindow>();
    if (m_lastTest) w->showTest(*m_lastTest);
    return w;
}

void App::groupStored()
{
    // Both in sight, neither taking the keyboard: the store may follow a Return typed in the data
    // entry window, or an import chosen in another window, and the keys typed next go on there.
    summaryWindow();
    dataEntryWindow();
}

void App::tested(const TestRun& run)
{
    m_lastTest = run;
    if (TestDetailsWindow* details = openInstance<TestDetailsWindow>()) details->showTest(run);
}

void App::showTest(const TestRun& run, bool raise)
{
    TTestWindow* w = tTestWindow();
    w->showResult(run);
    // In sight, but the keys typed next go on into the fields of the test just calculated.
    if (raise) showInFront(w);
    tested(run);
    if (run.refusal) platform().message(run.refusal);
}

void App::showImportOutcome(ImportCommand::ImportOutcome outcome)
{
    if (!outcome.lastTest) return;
    showTest(*outcome.lastTest, false);
    // The fields name the groups of the result shown, not the defaults.
    tTestWindow()->showGroups(outcome.lastTest->group1, outcome.lastTest->group2);
}

void App::groupRenamed(std::int64_t group)
{
    if (!m_lastTest || (m_lastTest->group1 != group && m_lastTest->group2 != group)) return;
    (m_lastTest->group1 == group ? m_lastTest->name1 : m_lastTest->name2) =
        m_store->data().groupName(group);
    if (TestDetailsWindow* details = openInstance<TestDetailsWindow>())
        details->showTest(*m_lastTest);
}

void App::groupsDeleted(const std::vector<std::int64_t>& groups)
{
    if (!m_lastTest) return;
    const auto deleted = [&groups](std::int64_t g) {
        return std::find(groups.begin(), groups.end(), g) != groups.end();
    };
    if (!deleted(m_lastTest->group1) && !deleted(m_lastTest->group2)) return;
    // Its result was deleted with the group.
    forgetLastTest();
}

void App::testsDeleted(const std::vector<std::int64_t>& tests)
{
    if (!m_lastTest || m_lastTest->stored == 0 ||
        std::find(tests.begin(), tests.end(), m_lastTest->stored) == tests.end())
        return;
    forgetLastTest();
}

void App::forgetLastTest()
{
    m_lastTest.reset();
    closeInstance<TestDetailsWindow>();
    if (TTestWindow* t = openInstance<TTestWindow>()) t->clearResult();
}

void App::showTTestWindow()
{
    NumbersOnlyEditField* first = bringToFront(tTestWindow())->GroupOneEditField;
    first->selectAll();
    first->setFocus();
}

void App::showDetailsWindow()
{
    // Beside the t-test window, whose fields keep the keyboard for the next test it follows.
    showInFront(detailsWindow());
}

void App::showDataEntryWindow()
{
    bringToFront(dataEntryWindow())->dataEntry->setFocus();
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
    m_store->setDataFlag(Module1::kDataEntry);
    checkEntryMode(Module1::kDataEntry);
    closeInstance<SEMSDEntryWindow>();
    closeInstance<TTestWindow>();
    bringToFront(dataEntryWindow());
}

void App::FileNewSession_Action()
{
    const int answer = platform().ask(
        QStringLiteral("Start a new session? Every group, the values being typed and every t-test "
                       "result are emptied, and numbering starts again at group 1. What you saved "
                       "as a results file stays."),
        {QStringLiteral("New Session"), QStringLiteral("Cancel")}, 1, 1);
    if (answer != 0) return;
    // Their results and details are of groups that are gone.
    closeInstance<TestDetailsWindow>();
    closeInstance<TTestWindow>();
    m_lastTest.reset();
    m_store->newSession();
    bringToFront(dataEntryWindow())->dataEntry->setFocus();
}

void App::OptionsCompareGroups_Action()
{
    if (auto* w = openInstance<CompareGroupsWindow>()) {
        bringToFront(w);
        return;
    }
    // The groups selected in the data summary, when two or more are, else every group.
    std::vector<std::int64_t> selected;
    if (auto* summary = openInstance<SummaryWindow>())
        for (const QModelIndex& row : summary->DataSummaryList->selectionModel()->selectedRows())
            selected.push_back(summary->model()->groupAt(row.row()));
    auto* w = openOrCreateInstance<CompareGroupsWindow>(*m_store);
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
    showImportOutcome(ImportCommand::importFromDialog(*m_store));
}

void App::importFile(const QString& path)
{
    showImportOutcome(ImportCommand::importFile(*m_store, path));
}

void App::FilePrint_Action()
{
    FileCommands::print(*m_store, PageSetUp);
}

void App::FilePageSetup_Action()
{
    FileCommands::pageSetup(PageSetUp);
}

void App::FileSaveasText_Action()
{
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
