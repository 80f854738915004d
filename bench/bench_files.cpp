// Times the import of the largest file the store allows (100 groups of 100 values) and the save
// of its results, in the running program with its windows, median of 15 runs each.
#include "app/App.h"
#include "files/FileCommands.h"
#include "platform/Platform.h"
#include "stats/Module1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers every dialog with the file being measured.
class BenchPlatform final : public Platform {
public:
    QString path;
    int messages = 0;
    void message(const QString&) override { ++messages; }
    QString openFile(const QStringList&) override { return path; }
    QString saveFile(const QStringList&, const QString&, QString*) override { return path; }
    bool pageSetup(QPrinter&) override { return false; }
    bool print(QPrinter&) override { return false; }
    QSize screenSize() override { return {1280, 1024}; }
    QRect availableGeometry() override { return {0, 0, 1280, 1024}; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    BenchPlatform bench;
    setPlatform(&bench);
    App app;
    QTemporaryDir dir;
    const QString input = dir.filePath("largest.txt");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (int g = 1; g <= 100; ++g) {
            file.write("group " + QByteArray::number(g) + "\n");
            for (int v = 1; v <= 100; ++v)
                file.write(QByteArray::number(g * 1000 + v * 0.37, 'g', 10) +
                           (v < 100 ? "," : "\n"));
        }
    }
    std::vector<double> imports, saves;
    for (int run = 0; run < 15; ++run) {
        closeAll();
        Module1::resetStore();
        app.start();
        QCoreApplication::processEvents();
        bench.path = input;
        QElapsedTimer timer;
        timer.start();
        FileCommands::importFile(input);
        QCoreApplication::processEvents(); // the windows show what was imported
        imports.push_back(timer.nsecsElapsed() / 1e6);
        if (Module1::gGroupNumber != 101 || bench.messages != 0) return 1;
        bench.path = dir.filePath("results.txt");
        timer.restart();
        FileCommands::saveResults();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%.1f %.1f\n", median(imports), median(saves));
    return 0;
}
