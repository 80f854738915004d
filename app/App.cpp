#include "app/App.h"

#include "app/HelpWindows.h"
#include "app/Menu.h"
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

namespace {
App* theApp = nullptr;
}

// Resources compiled into a static library must be registered by hand, from the global namespace.
static void loadResources()
{
    Q_INIT_RESOURCE(resources);
}

App::App()
    : m_menu(nullptr)
{
    theApp = this;
    loadResources();
    // No display name: on Linux it would be appended to every window's title.
    QApplication::setApplicationName(kShortVersion);
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(kMajorVersion).arg(kMinorVersion));
    QApplication::setWindowIcon(QIcon(":/varimox.png"));
    m_menu = std::make_unique<Menu>(this);
    DocumentWindow::menuBarInstaller = [this](QMainWindow* w) { m_menu->installOn(w); };
    _ApplicationAddMenuHandlers();
}

App::~App()
{
    DocumentWindow::menuBarInstaller = nullptr;
    if (theApp == this) theApp = nullptr;
}

App* App::instance()
{
    return theApp;
}

void App::start()
{
    showInstance<DataEntryWindow>();
    Event_Open();
}

void App::Event_Open()
{
    setStartValues();
    checkEntryMode(kDataEntry);
}

void App::_ApplicationAddMenuHandlers()
{
    m_menuHandlers.insert("FileImport", [this] { return _FileImport_Action(); });
    m_menuHandlers.insert("FilePrint", [this] { return _FilePrint_Action(); });
    m_menuHandlers.insert("FilePageSetup", [this] { return _FilePageSetup_Action(); });
    m_menuHandlers.insert("FileSaveasText", [this] { return _FileSaveasText_Action(); });
    m_menuHandlers.insert("HelpUsingVarimo", [this] { return _HelpUsingVarimo_Action(); });
    m_menuHandlers.insert("HelpStudentsttest", [this] { return _HelpStudentsttest_Action(); });
    m_menuHandlers.insert("AppleAbout", [this] { return _AppleAbout_Action(); });
    m_menuHandlers.insert("OptionsDataEntry", [this] { return _OptionsDataEntry_Action(); });
    m_menuHandlers.insert("OptionsSEMEntry", [this] { return _OptionsSEMEntry_Action(); });
    m_menuHandlers.insert("OptionsSDEntry", [this] { return _OptionsSDEntry_Action(); });
}

bool App::runMenuHandler(const QString& entryName)
{
    const auto handler = m_menuHandlers.constFind(entryName);
    return handler != m_menuHandlers.constEnd() && (*handler)();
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
    m_menu->OptionsDataEntry()->setChecked(mode == kDataEntry);
    m_menu->OptionsSEMEntry()->setChecked(mode == kSEMEntry);
    m_menu->OptionsSDEntry()->setChecked(mode == kSDEntry);
}

bool App::switchToSummaryEntry(std::int64_t mode)
{
    gDataFlag = mode;
    showInstance<SEMSDEntryWindow>()->setModeTexts();
    closeInstance<TTestWindow>();
    checkEntryMode(mode);
    return false;
}

bool App::_OptionsSEMEntry_Action()
{
    return switchToSummaryEntry(kSEMEntry);
}

bool App::_OptionsSDEntry_Action()
{
    return switchToSummaryEntry(kSDEntry);
}

bool App::_OptionsDataEntry_Action()
{
    gDataFlag = kDataEntry;
    checkEntryMode(kDataEntry);
    closeInstance<SEMSDEntryWindow>();
    closeInstance<TTestWindow>();
    showInstance<DataEntryWindow>();
    return false;
}

bool App::_FileImport_Action()
{
    FileCommands::importFromDialog();
    return false;
}

bool App::_FilePrint_Action()
{
    FileCommands::print(PageSetUp);
    return false;
}

bool App::_FilePageSetup_Action()
{
    FileCommands::pageSetup(PageSetUp);
    return false;
}

bool App::_FileSaveasText_Action()
{
    FileCommands::saveResults();
    return false;
}

bool App::_HelpUsingVarimo_Action()
{
    showInstance<UsingVarimoWindow>();
    return false;
}

bool App::_HelpStudentsttest_Action()
{
    showInstance<StudentWindow>();
    return false;
}

bool App::_AppleAbout_Action()
{
    showInstance<AboutWindow>();
    return false;
}
