// The runner's output lines, from the host's value literals.
#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {

std::string formatValue(const host::Variant& value) {
    return host::valueLiteral(value);
}

std::string valueLine(const host::Variant& value) {
    return "= " + formatValue(value);
}

std::string errorLine(int number, std::string_view description, std::string_view source) {
    return "error " + std::to_string(number) + " " + quoteString(description) + " " +
           quoteString(source);
}

}  // namespace corvane::cli
