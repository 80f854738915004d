// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the command line, the application object and the files to import.
#include "app/App.h"
#include "app/StartUp.h"
#include "store/SessionJournal.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <iostream>

int main(int argc, char* argv[])
{
    // Before QApplication, so that these need no display.
    if (const auto status = StartUp::answerCommandLine(argc, argv, std::cout)) return *status;
    StartUp::prepareProcess();
    QApplication application(argc, argv);
    std::vector<std::string> files;
    if (const auto status = StartUp::takeFileArguments(argc, argv, std::cerr, files))
        return *status;
    StartUp::quitOnSignals();
    App app;
    app.start();
    app.keepSessionJournal(SessionJournal::defaultFolder());
    if (StartUp::quitRequested()) return 0;
    // Once the window shows, as if each file were chosen in File > Import.
    QTimer::singleShot(0, &app, [&app, files] {
        for (const std::string& file : files)
            app.importFile(QFile::decodeName(file.c_str()));
    });
    return application.exec();
}
