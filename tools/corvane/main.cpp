// The corvane command line: runs the demo and, later, scripts against a control.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "demo") != 0) {
        std::fprintf(stderr, "usage: corvane demo\n");
        return 2;
    }
    std::printf("Corvane demo\n");
    return 0;
}
