// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/PureSupport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

#include <utility>

class App;
class DataEntryWindow;
class DataStore;
class FakePlatform;
class Menu;
class QWidget;
struct Module1;

// Closes and destroys every window, so that each test case starts like a fresh program.
void resetProgram();

// A fresh program for one test case: launch state, the scripted platform and the application
// object, with the main window open when start is true. stopProgram undoes it.
std::pair<FakePlatform*, App*> startProgram(bool start);
void stopProgram(FakePlatform*& platform, App*& app);

// The store of the program that startProgram made, and its data.
DataStore& programStore();
const Module1& storeData();
// Puts a group or a t-test result into the program's store as storing it would.
void storeGroup(DataStore& store, const QList<double>& values);
void storeResult(DataStore& store, double g1, double g2, double t, double level, double df);
// Stores empty groups until the group being typed is number g.
void fillGroupsUpTo(DataStore& store, std::int64_t g);

// The program's window of that kind (a window that shows the store's data), opened through the
// application as its commands open it, and brought to the front.
template <class W> W* showWindow();

// The control of a window by its object name, which is its member's name; a missing one ends the
// suite with its name.
template <class T = QWidget> T* control(const QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("No control named %s", name);
    return found;
}

// Types text into the focused widget of w and presses Return.
void typeLine(QWidget* w, const QString& text);

// Types the worked example's groups into the field, each stored by Return on the empty field:
// 1, 5, 5, 5 then 4, 8, 8, 8, alternating for as many groups as asked.
void typeWorkedGroups(QWidget* field, int groups = 2);

// The fixture of every suite that drives windows: a fresh program for each test case (its store,
// the scripted platform and the application object), started when the suite asks for it.
class ProgramSuite : public QObject {
    Q_OBJECT
public:
    explicit ProgramSuite(bool started)
        : m_started(started)
    {
    }

protected:
    Menu& menu() const;
    // Starts the program (unless started) and types the worked example's groups.
    DataEntryWindow* startWithGroups(int groups);

    FakePlatform* m_platform = nullptr;
    App* m_app = nullptr;

private slots:
    void init();
    void cleanup();

private:
    bool m_started;
};
