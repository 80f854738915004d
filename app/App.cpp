#include "app/App.h"

#include "entry/DataEntryWindow.h"
#include "stats/Module1.h"
#include "windows/SingleInstance.h"

#include <QApplication>
#include <QIcon>

namespace {
App* theApp = nullptr;
}

// Resources compiled into a static library must be registered by hand, from the global namespace.
static void loadResources() { Q_INIT_RESOURCE(resources); }

App::App()
{
    theApp = this;
    loadResources();
    QApplication::setApplicationName(kShortVersion);
    QApplication::setApplicationDisplayName(kShortVersion);
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(kMajorVersion).arg(kMinorVersion));
    QApplication::setWindowIcon(QIcon(":/varimox.png"));
}

App::~App()
{
    if (theApp == this)
        theApp = nullptr;
}

App* App::instance() { return theApp; }

void App::start()
{
    showInstance<DataEntryWindow>();
    Event_Open();
}

void App::Event_Open() { Module1::setStartValues(); }
