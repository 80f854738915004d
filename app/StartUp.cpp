// SPDX-License-Identifier: GPL-3.0-or-later
// The command line answered and taken apart, and the ending signals turned into a quit.
#include "app/StartUp.h"

#include "app/Version.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace StartUp {

// Every argument is scanned, not only the first, and "--" does not stop the scan, so "varimox
// data.txt --version" and "varimox -- -h" both answer; the first such flag met decides, e.g. "-h
// -v" prints the help.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version" || argument == "-v") {
            out << "VarimoX " VARIMOX_VERSION "\n";
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            out << "Usage: varimox [--help | --version] [FILE...]\n"
                   "VarimoX " VARIMOX_VERSION " runs Student's t-test on two independent samples.\n"
                   "It opens its data entry window and imports each FILE named, in order.\n"
                   "  -h, --help     show this help and exit\n"
                   "  -v, --version  show the version and exit\n";
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> takeFileArguments(int argc, const char* const* argv, std::ostream& err,
                                     std::vector<std::string>& files)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" ends the options; a later "--" is kept as a file name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" has length 1 and is taken as a file name; an option rejects the whole line
        // even when files came before it.
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            err << "varimox: unknown option '" << argument << "'; see varimox --help\n";
            return 2;
        }
        files.emplace_back(argument);
    }
    return std::nullopt;
}

void prepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// The handler writes into index 1 and the notifier reads index 0; both stay -1 when socketpair
// fails, and no handler is installed then.
int signalSocket[2] = {-1, -1};
bool quitting = false;

// Async-signal-safe: one write, errno kept. A full socket drops the byte, and one is enough.
extern "C" void signalArrived(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void quitOnSignals()
{
    // Without the pair the three signals keep their default action and end the program at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        // The socket is non-blocking, so this drains every byte and then stops; several signals in
        // a row make one quit.
        while (::read(signalSocket[0], bytes, sizeof bytes) > 0) {
        }
        quitting = true;
        // Every event loop ends, a modal dialog's too; the journal is written as the program ends.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = signalArrived;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool quitRequested()
{
    return quitting;
}

} // namespace StartUp
