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
            out << "Usage: varimox [--help | --version]\n"
                   "VarimoX " VARIMOX_VERSION " runs Student's t-test on two independent samples.\n"
                   "Started without options it opens its data entry window.\n"
                   "  -h, --help     show this help and exit\n"
                   "  -v, --version  show the version and exit\n";
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> refuseUnknownArguments(int argc, const char* const* argv, std::ostream& err)
{
    if (argc < 2) return std::nullopt;
    err << "varimox: unknown option '" << argv[1] << "'; see varimox --help\n";
    return 2;
}

void prepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace StartUp
