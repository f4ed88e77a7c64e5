// corvane demo [--window]: runs examples/demo.script and renders the ribbon it builds in each
// of the three themes to out/demo-blue.png, out/demo-black.png and out/demo-silver.png; with
// --window it then shows the Blue one in the desktop window until the window is closed.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// args are those after "demo"; returns the exit status.
int runDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The demo script's text compiled into the runner.
std::string_view builtInDemoScript();

struct DemoScript {
    std::string path;  // what messages name the script by
    std::string text;
};

// The demo script: examples/demo.script under the current folder when there is one, so an
// edited copy can be tried, else the copy built into the runner.
DemoScript findDemoScript();

}  // namespace corvane::cli
