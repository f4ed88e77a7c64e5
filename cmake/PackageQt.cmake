# Corvane::Qt, the widgets of include/corvane/qt/: the Qt view's objects (views/qt, the widgets
# with it) as one public library. Static, it is their archive and links Corvane::Corvane for the
# controls; shared, it carries the controls itself, hidden, and exports the widgets alone.
file(GLOB corvane_qt_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/corvane/qt/*.h)
if(NOT TARGET corvane_qt OR NOT corvane_qt_public_headers)
    return()
endif()
get_target_property(corvane_qt_type corvane_qt TYPE)
if(NOT corvane_qt_type STREQUAL STATIC_LIBRARY)
    return()
endif()

find_package(Fontconfig REQUIRED)
if(BUILD_SHARED_LIBS)
    add_library(corvane_qt_api SHARED $<TARGET_OBJECTS:corvane_qt>)
    target_link_libraries(corvane_qt_api PRIVATE corvane Fontconfig::Fontconfig)
else()
    add_library(corvane_qt_api STATIC $<TARGET_OBJECTS:corvane_qt>)
    target_link_libraries(corvane_qt_api PUBLIC corvane_api PRIVATE Fontconfig::Fontconfig)
endif()
target_link_libraries(corvane_qt_api PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
corvane_public_library(corvane_qt_api corvane-qt Qt)
target_compile_features(corvane_qt_api PUBLIC cxx_std_20)
add_library(Corvane::Qt ALIAS corvane_qt_api)

install(TARGETS corvane_qt_api EXPORT CorvaneQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${corvane_qt_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane/qt)
install(EXPORT CorvaneQtTargets NAMESPACE Corvane:: DESTINATION ${corvane_cmake_dir})
export(EXPORT CorvaneQtTargets NAMESPACE Corvane::
       FILE ${PROJECT_BINARY_DIR}/CorvaneQtTargets.cmake)

if(BUILD_SHARED_LIBS)
    set(CORVANE_QT_PC_PRIVATE "")
else()
    set(CORVANE_QT_PC_PRIVATE "Requires.private: corvane fontconfig")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane-qt.pc.in ${PROJECT_BINARY_DIR}/corvane-qt.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane-qt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(CORVANE_PACKAGE_QT ON)
