// corvane_tlbgen: writes the controls' type library from their dispatch tables.
//
//   corvane_tlbgen FILE.tlb     the library for this program's width (SYS_WIN32 or SYS_WIN64)
//
// The build runs it under Wine; a Unix path is taken through Wine's Z: drive.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "classic/ClassicInterface.h"
#include "com/typelib/TypeLibSupport.h"
#include "com/typelib/TypeLibWriter.h"
#include "core/ControlInterface.h"

int main(int argc, char** argv) {
    using namespace corvane;
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_tlbgen FILE.tlb\n");
        return 2;
    }
    const std::wstring path = com::typelib::windowsPath(argv[1]);
    try {
        com::typelib::writeTypeLibrary(core::typeLibrary(),
                                       {&core::controlInterface(), &classic::classicInterface()},
                                       com::typelib::buildSyskind(), path);
    } catch (const std::exception& e) {
        ::DeleteFileW(path.c_str());
        std::fprintf(stderr, "corvane_tlbgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
