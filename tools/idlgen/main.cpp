// idlgen: writes the type library description of both controls from their dispatch tables.
//
//   idlgen FILE.idl            the library (resources/Corvane.idl is this output)
//   idlgen --stdole FILE.idl   a stand-in for stdole2, to check the library with widl where no
//                              stdole2.tlb is installed
#include <cstdio>
#include <fstream>
#include <string>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "tools/idlgen/IdlWriter.h"

int main(int argc, char** argv) {
    using namespace corvane;
    const bool stdole = argc == 3 && std::string(argv[1]) == "--stdole";
    if (argc != 2 && !stdole) {
        std::fprintf(stderr, "usage: idlgen [--stdole] FILE.idl\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string text =
        stdole ? idlgen::writeStdoleStandIn()
               : idlgen::writeIdl(core::typeLibrary(),
                                  {&core::controlInterface(), &classic::classicInterface()});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "idlgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
