# Compiles every file under a resource folder into a static library as byte arrays, found at run
# time by (type, identifier): the folder name is the type, the file stem the identifier.
function(corvane_embed_resources target dir)
    file(GLOB_RECURSE res_files CONFIGURE_DEPENDS ${dir}/*.gif ${dir}/*.idl ${dir}/*.bmp)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.cpp)
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DDIR=${dir} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateResources.cmake
        DEPENDS ${res_files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateResources.cmake
        COMMENT "Embedding resources")
    add_library(${target} STATIC ${out} ${PROJECT_SOURCE_DIR}/host/Resources.cpp)
endfunction()
