# CMake generated Testfile for 
# Source directory: /work/main/tests
# Build directory: /work/main/b/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/b/tests/tests_host[1]_include.cmake")
include("/work/main/b/tests/tests_core[1]_include.cmake")
include("/work/main/b/tests/tests_theme[1]_include.cmake")
include("/work/main/b/tests/tests_layout[1]_include.cmake")
include("/work/main/b/tests/tests_chrome[1]_include.cmake")
include("/work/main/b/tests/tests_classic[1]_include.cmake")
include("/work/main/b/tests/tests_tools[1]_include.cmake")
