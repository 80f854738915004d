// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/TestSupport.h"

#include "app/App.h"
#include "app/Menu.h"
#include "stats/Module1.h"
#include "store/DataStore.h"
#include "tests/FakePlatform.h"
#include "widgets/NumbersOnlyEditField.h"
#include "windows/DataEntryWindow.h"
#include "windows/SEMSDEntryWindow.h"
#include "windows/SingleInstance.h"
#include "windows/SummaryWindow.h"
#include "windows/TTestWindow.h"
#include "windows/TestDetailsWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {
QtMessageHandler previousHandler = nullptr;
App* currentApp = nullptr;

// The offscreen platform cannot raise windows or pass size hints on; that is no test failure.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Other messages go on to the handler that was installed before.
    if (type == QtWarningMsg && text.startsWith("This plugin does not support")) return;
    if (previousHandler) previousHandler(type, context, text);
}
} // namespace

void resetProgram()
{
    // Chained in front of Qt Test's own handler, which is installed when the tests start.
    const QtMessageHandler current = qInstallMessageHandler(quietOffscreenWarnings);
    // On a second call the handler returned is this one; keeping it as previousHandler would make
    // it call itself endlessly.
    if (current != quietOffscreenWarnings) previousHandler = current;
    // Posted DeferredDelete events are delivered now, so objects scheduled with deleteLater, such
    // as closing windows, are gone before the next case.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::pair<FakePlatform*, App*> startProgram(bool start)
{
    resetProgram();
    // The platform comes first: its constructor installs it, so the App is built with the fake
    // already in place.
    auto* platform = new FakePlatform;
    auto* app = new App;
    // programStore, storeData and showWindow all go through this pointer, so they need a program
    // started here.
    currentApp = app;
    if (start) app->start();
    return {platform, app};
}

void stopProgram(FakePlatform*& platform, App*& app)
{
    // Windows close while the App still exists; the platform goes last, restoring the one before
    // it and failing the test on untaken messages.
    resetProgram();
    delete app;
    delete platform;
    currentApp = nullptr;
    app = nullptr;
    platform = nullptr;
}

void typeLine(QWidget* w, const QString& text)
{
    // Empty text types nothing, so the call presses Return alone, which stores the group typed.
    if (!text.isEmpty()) QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

void typeWorkedGroups(QWidget* field, int groups)
{
    const QList<QStringList> data = {{"1", "5", "5", "5"}, {"4", "8", "8", "8"}};
    for (int g = 0; g < groups; ++g) {
        // The groups alternate: with 3 groups, 1, 5, 5, 5 then 4, 8, 8, 8 then 1, 5, 5, 5 again.
        for (const QString& v : data[g % 2])
            typeLine(field, v);
        typeLine(field, "");
    }
}

DataStore& programStore()
{
    return currentApp->store();
}

const Module1& storeData()
{
    return currentApp->store().data();
}

void storeGroup(DataStore& store, const QList<double>& values)
{
    // QVERIFY returns from this function on failure, so storeGroup is not tried after addValues
    // fails.
    QVERIFY(store.addValues(values.constData(), values.size()));
    QVERIFY(store.storeGroup());
}

void storeResult(DataStore& store, double g1, double g2, double t, double level, double df)
{
    QVERIFY(store.storeTestResult(std::int64_t(g1), std::int64_t(g2), t, level, df));
}

void fillGroupsUpTo(DataStore& store, std::int64_t g)
{
    // A refused store makes QVERIFY return, which ends the loop.
    while (store.data().gGroupNumber < g)
        QVERIFY(store.storeGroup());
}

template <> DataEntryWindow* showWindow<DataEntryWindow>()
{
    // Each kind is opened through the App's own accessor for it, as its command would open it.
    return bringToFront(currentApp->dataEntryWindow());
}

template <> SummaryWindow* showWindow<SummaryWindow>()
{
    return bringToFront(currentApp->summaryWindow());
}

template <> TTestWindow* showWindow<TTestWindow>()
{
    return bringToFront(currentApp->tTestWindow());
}

template <> SEMSDEntryWindow* showWindow<SEMSDEntryWindow>()
{
    return bringToFront(currentApp->summaryEntryWindow());
}

template <> TestDetailsWindow* showWindow<TestDetailsWindow>()
{
    return bringToFront(currentApp->detailsWindow());
}

Menu& ProgramSuite::menu() const
{
    return m_app->menu();
}

DataEntryWindow* ProgramSuite::startWithGroups(int groups)
{
    // A suite made with started true had its program started by startProgram in init.
    if (!m_started) m_app->start();
    DataEntryWindow* w = openInstance<DataEntryWindow>();
    typeWorkedGroups(w->findChild<NumbersOnlyEditField*>("dataEntry"), groups);
    return w;
}

void ProgramSuite::init()
{
    // Qt Test calls init and cleanup around each test function, so each one gets a fresh platform
    // and App.
    std::tie(m_platform, m_app) = startProgram(m_started);
}

void ProgramSuite::cleanup()
{
    // Both pointers are set to null, so nothing uses the destroyed program.
    stopProgram(m_platform, m_app);
}
