#include "tests/TestSupport.h"

#include "app/App.h"
#include "stats/Module1.h"
#include "tests/FakePlatform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot raise windows or pass size hints on; that is no test failure.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith("This plugin does not support")) return;
    if (previousHandler) previousHandler(type, context, text);
}
} // namespace

void resetProgram()
{
    // Chained in front of Qt Test's own handler, which is installed when the tests start.
    const QtMessageHandler current = qInstallMessageHandler(quietOffscreenWarnings);
    if (current != quietOffscreenWarnings) previousHandler = current;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::resetStore();
}

std::pair<FakePlatform*, App*> startProgram(bool start)
{
    resetProgram();
    auto* platform = new FakePlatform;
    auto* app = new App;
    if (start) app->start();
    return {platform, app};
}

void stopProgram(FakePlatform*& platform, App*& app)
{
    resetProgram();
    delete app;
    delete platform;
    app = nullptr;
    platform = nullptr;
}

void typeLine(QWidget* w, const QString& text)
{
    if (!text.isEmpty()) QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

void typeWorkedGroups(QWidget* field, int groups)
{
    const QList<QStringList> data = {{"1", "5", "5", "5"}, {"4", "8", "8", "8"}};
    for (int g = 0; g < groups; ++g) {
        for (const QString& v : data[g % 2])
            typeLine(field, v);
        typeLine(field, "");
    }
}
