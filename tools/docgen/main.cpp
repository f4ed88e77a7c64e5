// docgen: writes the member and event reference of both controls from their dispatch tables.
//
//   docgen FILE.md     (docs/reference.md is this output)
#include <cstdio>
#include <fstream>
#include <string>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "tools/docgen/ReferenceWriter.h"

int main(int argc, char** argv) {
    using namespace corvane;
    if (argc != 2) {
        std::fprintf(stderr, "usage: docgen FILE.md\n");
        return 2;
    }
    const std::string text = docgen::writeReference(
        core::typeLibrary(), {&core::controlInterface(), &classic::classicInterface()});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "docgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
