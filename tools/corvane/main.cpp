// The corvane command line: runs scripts against a control, and the demo.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/corvane/DemoCommand.h"
#include "tools/corvane/RunCommand.h"

namespace {

constexpr const char* Usage =
    "usage: corvane run SCRIPT [--metrics fixed|font] [--dump FILE] [--png FILE] [--window]\n"
    "                          [--trace-steps]\n"
    "       corvane demo [--window]\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane::cli;
    // The program name is skipped, so the command comes first; once it is erased below, the
    // parsers see only what follows it.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage;
        return ExitStopped;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    try {
        if (command == "run") {
            RunOptions options;
            // An empty string means the options were accepted and filled in; other text is the
            // complaint, printed ahead of the usage.
            if (std::string problem = parseRunOptions(args, options); !problem.empty()) {
                std::cerr << "corvane: " << problem << '\n' << Usage;
                return ExitStopped;
            }
            return runScript(options, std::cout, std::cerr);
        }
        if (command == "demo") return runDemo(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // A fault of the program itself, not of the script: say so and fail.
        std::cout.flush();
        std::cerr << "corvane: internal error: " << e.what() << '\n';
        // Differs from the code for a bad command line, so a calling script can tell the two
        // apart.
        return ExitOutputFailed;
    }
    // Reached only when neither name matched, as both branches return. The comparison is exact:
    // "Run" ends up here.
    std::cerr << "corvane: unknown command '" << command << "'\n" << Usage;
    return ExitStopped;
}
