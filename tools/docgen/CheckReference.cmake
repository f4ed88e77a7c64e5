# Fails while the committed reference differs from what docgen writes now:
#   cmake -DDOCGEN=... -DCOMMITTED=docs/reference.md -DOUT=... -P CheckReference.cmake
execute_process(COMMAND ${DOCGEN} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "docgen failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${OUT}
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} is stale: `cmake --build <build folder> --target corvane_docs` "
                        "writes it from the dispatch tables (the generator's output: ${OUT})")
endif()
