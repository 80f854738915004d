#include "app/App.h"
#include "app/StartUp.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[])
{
    // Before QApplication, so that these need no display.
    if (const auto status = StartUp::answerCommandLine(argc, argv, std::cout)) return *status;
    StartUp::prepareProcess();
    QApplication application(argc, argv);
    if (const auto status = StartUp::refuseUnknownArguments(argc, argv, std::cerr)) return *status;
    App app;
    app.start();
    return application.exec();
}
