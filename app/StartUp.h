// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does before its application object exists: the command line and the signals.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What happens before the application object exists.
namespace StartUp {

// Answers --version and --help (and -v, -h) on out without needing a display; returns the exit
// status then, and nothing when the program should start normally.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out);

// Once Qt has taken the options it knows (-style, -platform, ...), what is left names files to
// import (after "--", anything does). An option left is a mistake: says so on err and returns
// the exit status 2; else gives the files, in order.
std::optional<int> takeFileArguments(int argc, const char* const* argv, std::ostream& err,
                                     std::vector<std::string>& files);

// Makes writing past a file-size limit fail with an error (EFBIG) that the save command reports,
// instead of the signal that would end the program and lose every unsaved group.
void prepareProcess();

// Once the application object exists: SIGTERM, SIGINT and SIGHUP end the program as Quit does,
// through the event loop, so that the session's journal is complete when it ends. The handler
// only writes a byte to a socket that the event loop watches.
void quitOnSignals();
// Whether such a signal came; one that came while a start-up question was open ends the program
// before its event loop starts.
bool quitRequested();

} // namespace StartUp
