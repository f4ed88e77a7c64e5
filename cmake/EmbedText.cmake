# Writes OUT, a C++ source defining NAMESPACE::FUNCTION() as a std::string_view of the bytes of
# the file IN, so that a program carries a text file it needs wherever it is installed or built.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
set(body "// Generated at build time from ${IN}; do not edit.\n#include <string_view>\n\n")
string(APPEND body "namespace {\nconst char bytes[] = {${bytes} 0};\n}  // namespace\n\n")
string(APPEND body "namespace ${NAMESPACE} {\nstd::string_view ${FUNCTION}() { return {bytes, ${size}}; }\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
