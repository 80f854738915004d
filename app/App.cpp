#include "app/App.h"

#include "app/HelpWindows.h"
#include "app/Menu.h"
#include "app/Version.h"
#include "stats/Module1.h"
#include "windows/DataEntryWindow.h"
#include "windows/FileCommands.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/TTestWindow.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

using namespace Module1;

// Resources compiled into a static library must be registered by hand, from the global namespace.
static void loadResources()
{
    Q_INIT_RESOURCE(resources);
}

App::App()
{
    loadResources();
    // No display name: on Linux it would be appended to every window's title.
    QApplication::setApplicationName("VarimoX");
    QApplication::setApplicationVersion(VARIMOX_VERSION);
    QApplication::setWindowIcon(QIcon(":/varimox.png"));
    m_menu = std::make_unique<Menu>(this);
    DocumentWindow::menuBarInstaller = [this](QMainWindow* w) { m_menu->installOn(w); };
}

App::~App()
{
    DocumentWindow::menuBarInstaller = nullptr;
}

void App::start()
{
    showInstance<DataEntryWindow>();
    // The opening handler comes after the main window, as on a desktop that delivers the
    // application's opening event once its first window is up; the counters start there.
    Event_Open();
}

void App::Event_Open()
{
    setStartValues();
    checkEntryMode(kDataEntry);
}

void App::Event_EnableMenuItems()
{
    for (QAction* always :
         {m_menu->OptionsDataEntry(), m_menu->OptionsSDEntry(), m_menu->OptionsSEMEntry(),
          m_menu->FileImport(), m_menu->HelpUsingVarimo(), m_menu->HelpStudentsttest(),
          m_menu->AppleAbout()})
        always->setEnabled(true);
    if (gGroupNumber > 1)
        for (QAction* stored :
             {m_menu->FileSaveasText(), m_menu->FilePrint(), m_menu->FilePageSetup()})
            stored->setEnabled(true);
}

void App::checkEntryMode(std::int64_t mode)
{
    // The three entries are an exclusive group: checking one clears the other two.
    QAction* checked = mode == kSEMEntry  ? m_menu->OptionsSEMEntry()
                       : mode == kSDEntry ? m_menu->OptionsSDEntry()
                                          : m_menu->OptionsDataEntry();
    checked->setChecked(true);
}

void App::switchToSummaryEntry(std::int64_t mode)
{
    gDataFlag = mode;
    showInstance<SEMSDEntryWindow>()->setModeTexts();
    closeInstance<TTestWindow>();
    checkEntryMode(mode);
}

void App::OptionsSEMEntry_Action()
{
    switchToSummaryEntry(kSEMEntry);
}

void App::OptionsSDEntry_Action()
{
    switchToSummaryEntry(kSDEntry);
}

void App::OptionsDataEntry_Action()
{
    gDataFlag = kDataEntry;
    checkEntryMode(kDataEntry);
    closeInstance<SEMSDEntryWindow>();
    closeInstance<TTestWindow>();
    showInstance<DataEntryWindow>();
}

void App::FileImport_Action()
{
    FileCommands::importFromDialog();
}

void App::FilePrint_Action()
{
    FileCommands::print(PageSetUp);
}

void App::FilePageSetup_Action()
{
    FileCommands::pageSetup(PageSetUp);
}

void App::FileSaveasText_Action()
{
    FileCommands::saveResults();
}

void App::HelpUsingVarimo_Action()
{
    showInstance<UsingVarimoWindow>();
}

void App::HelpStudentsttest_Action()
{
    showInstance<StudentWindow>();
}

void App::AppleAbout_Action()
{
    showInstance<AboutWindow>();
}
