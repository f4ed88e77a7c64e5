// Random scripts for the runner, made from a seed: calls of every member of a control's dispatch
// table with hostile arguments, mixed with what a user and the form application do in between
// (mouse, menus, fields, form size, image list, scene dumps). The same seed and options always
// give the same script, so a script that fails can be made again from its seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::test {

// A control a script can drive: the name Host.Control takes and its dispatch table.
struct GeneratedControl {
    std::string name;
    const host::InterfaceInfo* table = nullptr;
};

struct ScriptGeneratorOptions {
    // One of these is drawn for each script; the first is the runner's default control.
    std::vector<GeneratedControl> controls = standardControls();
    // The number of statements besides the prologue and the final dump, drawn in this range.
    int minStatements = 20;
    int maxStatements = 80;
    // Some scripts are this long instead, building ribbons of hundreds of entries that overflow
    // rows and widths; the percentage of such scripts.
    int longScriptStatements = 400;
    int longScriptPercent = 2;
    // The folder Host.Dump and Host.Save write into; without one the script dumps nothing to
    // files and saves nothing.
    std::string scratchFolder;
    // Scene dumps to files at random places; one more ends every script that has a folder.
    int middleDumps = 1;
    // Between control calls: mouse, menu, field, form and image list statements.
    bool hostStatements = true;
    // The length of the long string argument, and how often (in 1000ths) a string argument is
    // that string.
    size_t longStringLength = 100000;
    int longStringPerMille = 8;
    // How often (in percent) a control statement is instead a run of two to twelve adding and
    // editing calls with nothing in between: the stretches over which a control may put its
    // layout passes off. 0 makes the scripts made before this option existed.
    int addingRunPercent = 0;
    // How often (in percent) a host statement is instead a run of one to six Host.Key
    // statements: key tips, their keys and the focus frame. 0 makes the scripts made before this
    // option existed.
    int keyPercent = 0;

    // Both controls of the project, the main one first.
    static std::vector<GeneratedControl> standardControls();
};

struct GeneratedScript {
    uint64_t seed = 0;
    std::string control;                  // the name of the control the script drives
    std::vector<std::string> statements;  // one script line each, in order
    std::vector<std::string> dumpFiles;   // the files its Host.Dump statements write, in order
    std::vector<std::string> bagFiles;    // the files its Host.Save statements write
    // The whole script: the statements one a line.
    std::string text() const;
};

class ScriptGenerator {
public:
    explicit ScriptGenerator(uint64_t seed, ScriptGeneratorOptions options = {});

    // The script of the seed; calling it again gives the same script.
    GeneratedScript generate() const;

private:
    uint64_t seed_;
    ScriptGeneratorOptions options_;
};

}  // namespace corvane::test
