#include "app/App.h"
#include "app/StartUp.h"
#include "store/SessionJournal.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[])
{
    // Before QApplication, so that these need no display.
    if (const auto status = StartUp::answerCommandLine(argc, argv, std::cout)) return *status;
    StartUp::prepareProcess();
    QApplication application(argc, argv);
    if (const auto status = StartUp::refuseUnknownArguments(argc, argv, std::cerr)) return *status;
    StartUp::quitOnSignals();
    App app;
    app.start();
    app.keepSessionJournal(SessionJournal::defaultFolder());
    if (StartUp::quitRequested()) return 0;
    return application.exec();
}
