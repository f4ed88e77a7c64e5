# Cross-compiles for 32-bit Windows with Debian's mingw-w64 (the posix thread model, which has std::mutex).
# Programs link their runtime statically, so they run under Wine without any DLL folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CORVANE_WINDOWS_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${CORVANE_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVANE_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVANE_WINDOWS_TRIPLET}-windres)
# SSE2 arithmetic as on x86_64: the x87 unit's excess precision would make float geometry depend
# on where the compiler keeps an intermediate value.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${CORVANE_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run through Wine: the 64-bit loader lives outside the PATH on Debian.
find_program(CORVANE_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(CORVANE_WINE NAMES wine)
