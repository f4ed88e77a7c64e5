# The Windows build (cross-compiled with a toolchain from cmake/toolchains): the platform's own
# libraries stand in for ICU, giflib and libpng, the header-only JSON library is taken from the
# build machine, GoogleTest is built from Debian's sources, and test programs run under Wine.

# The Qt view, the benchmarks and the fuzz targets are Linux builds.
foreach(option CORVANE_WITH_QT CORVANE_BENCH CORVANE_FUZZ)
    if(${option})
        message(STATUS "${option} is a Linux option: off for Windows")
        set(${option} OFF CACHE BOOL "" FORCE)
    endif()
endforeach()

# Windows 7 and later: the locale functions by name and the imaging component.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
set(CORVANE_WINDOWS_LIBS ole32 oleaut32 uuid windowscodecs shlwapi advapi32 gdi32 user32)

# nlohmann-json is a header-only library that builds anywhere. Only its own folder is made
# visible: the build machine's /usr/include must not reach the cross compiler.
find_path(CORVANE_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(corvane_json_dir ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${corvane_json_dir})
file(CREATE_LINK ${CORVANE_NLOHMANN_INCLUDE}/nlohmann ${corvane_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${corvane_json_dir}
    INTERFACE_INCLUDE_DIRECTORIES ${corvane_json_dir})

# Test programs run under Wine in a prefix of the build folder's own, which the wine_prefix test
# makes fresh (tests/win/WinePrefix.sh) before any other test runs.
set(CORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CORVANE_WINE_ARCH win32)
else()
    set(CORVANE_WINE_ARCH win64)
endif()
if(CORVANE_WINE)
    # LC_ALL=C gives the programs US English as the user's locale, whatever the machine's.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${CORVANE_WINE_PREFIX}
        WINEARCH=${CORVANE_WINE_ARCH} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C
        ${CORVANE_WINE})
endif()

if(BUILD_TESTING)
    # GoogleTest from the sources Debian's googletest package installs, built by this compiler.
    set(CORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
    if(NOT EXISTS ${CORVANE_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${CORVANE_GTEST_SOURCE}: install googletest")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${CORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                     SYSTEM)
    # GoogleTest's own build names its targets GTest::gtest_main and GTest::gmock as well.
endif()
