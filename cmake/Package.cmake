# The installable package: the public libraries Corvane::Corvane (the controls without a toolkit)
# and Corvane::Qt (the widgets), their headers under include/corvane/, a CMake package
# configuration with a version file, and pkg-config files. The project's own tests and tools keep
# linking the internal static libraries; these targets are what an application links.
#
# A static build's public library is one archive of the internal libraries' objects, so an
# application names one library and its system dependencies. A shared build (BUILD_SHARED_LIBS)
# links the internal libraries into one shared object with a SONAME that exports the public API
# alone: everything is compiled with hidden visibility and the archives' symbols stay local.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CORVANE_VERSION_PATCH 0)
if(PROJECT_VERSION_PATCH)
    set(CORVANE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()
set(CORVANE_VERSION_STRING ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${CORVANE_VERSION_PATCH})
set(CORVANE_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in
               ${CORVANE_GENERATED_INCLUDE}/corvane/Version.h @ONLY)
# The pkg-config files name their prefix relative to their own folder, so an installed tree can
# move.
file(RELATIVE_PATH CORVANE_PC_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" CORVANE_PC_PREFIX "${CORVANE_PC_PREFIX}")

# Applies to each public library: its name, its headers, its place in the build folder (apart
# from the internal archives of the same name) and, when shared, its SONAME and exports.
function(corvane_public_library target output export_name)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${output}
        EXPORT_NAME ${export_name}
        ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
        VERSION ${CORVANE_VERSION_STRING}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${CORVANE_GENERATED_INCLUDE}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    # The implementation reads the internal headers, which stay out of the interface.
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    if(BUILD_SHARED_LIBS)
        target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
    endif()
endfunction()

# ---- Corvane::Corvane
file(GLOB corvane_api_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/api/*.cpp)
set(corvane_internal_libraries corvane corvane_host corvane_resources)
if(BUILD_SHARED_LIBS)
    add_library(corvane_api SHARED ${corvane_api_sources})
    target_link_libraries(corvane_api PRIVATE corvane)
else()
    set(objects)
    foreach(lib ${corvane_internal_libraries})
        list(APPEND objects $<TARGET_OBJECTS:${lib}>)
    endforeach()
    add_library(corvane_api STATIC ${corvane_api_sources} ${objects})
    # The archive carries the internal objects; an application links their system libraries.
    target_include_directories(corvane_api PRIVATE
        $<BUILD_INTERFACE:$<TARGET_PROPERTY:nlohmann_json::nlohmann_json,INTERFACE_INCLUDE_DIRECTORIES>>)
    target_link_libraries(corvane_api PUBLIC PNG::PNG GIF::GIF ICU::uc ICU::i18n)
endif()
corvane_public_library(corvane_api corvane Corvane)
target_compile_features(corvane_api PUBLIC cxx_std_20)
add_library(Corvane::Corvane ALIAS corvane_api)

install(TARGETS corvane_api EXPORT CorvaneTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB corvane_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/corvane/*.h)
install(FILES ${corvane_public_headers} ${CORVANE_GENERATED_INCLUDE}/corvane/Version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane)

set(corvane_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)
install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${corvane_cmake_dir})
export(EXPORT CorvaneTargets NAMESPACE Corvane:: FILE ${PROJECT_BINARY_DIR}/CorvaneTargets.cmake)

# ---- Corvane::Qt, when the view and its widgets are built.
set(CORVANE_PACKAGE_QT OFF)
if(CORVANE_WITH_QT AND EXISTS ${PROJECT_SOURCE_DIR}/cmake/PackageQt.cmake)
    include(${PROJECT_SOURCE_DIR}/cmake/PackageQt.cmake)
endif()

# ---- Package configuration and pkg-config files.
set(CORVANE_PACKAGE_SHARED OFF)
if(BUILD_SHARED_LIBS)
    set(CORVANE_PACKAGE_SHARED ON)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake INSTALL_DESTINATION ${corvane_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
    VERSION ${CORVANE_VERSION_STRING} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
              ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
        DESTINATION ${corvane_cmake_dir})

# A static library's users link its system libraries too (pkg-config --static).
if(BUILD_SHARED_LIBS)
    set(CORVANE_PC_PRIVATE "")
else()
    set(CORVANE_PC_PRIVATE "Requires.private: libpng icu-uc icu-i18n libgif")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane.pc.in ${PROJECT_BINARY_DIR}/corvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
