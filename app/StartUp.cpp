#include "app/StartUp.h"

#include "app/Version.h"

#include <csignal>
#include <string_view>

namespace StartUp {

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
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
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

} // namespace StartUp
