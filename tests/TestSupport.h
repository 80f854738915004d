#pragma once

#include <QString>

class QWidget;

// Closes and destroys every window and gives the store its launch state, so that each test
// case starts like a fresh program.
void resetProgram();

// Path of a file under tests/.
QString testData(const QString& relative);

// Types text into the focused widget of w and presses Return.
void typeLine(QWidget* w, const QString& text);
