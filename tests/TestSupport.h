#pragma once

#include "tests/PureSupport.h"

#include <QString>

#include <utility>

class App;
class FakePlatform;
class QWidget;

// Closes and destroys every window and gives the store its launch state, so that each test
// case starts like a fresh program.
void resetProgram();

// A fresh program for one test case: launch state, the scripted platform and the application
// object, with the main window open when start is true. stopProgram undoes it.
std::pair<FakePlatform*, App*> startProgram(bool start);
void stopProgram(FakePlatform*& platform, App*& app);

// Types text into the focused widget of w and presses Return.
void typeLine(QWidget* w, const QString& text);

// Types the worked example's groups into the field, each stored by Return on the empty field:
// 1, 5, 5, 5 then 4, 8, 8, 8, alternating for as many groups as asked.
void typeWorkedGroups(QWidget* field, int groups = 2);
