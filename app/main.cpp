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
    App app;
    app.start();
    return application.exec();
}
