// Values written as script literals (host/ValueLiteral.h), the form of every output line of the
// runner.
#pragma once

#include <string>
#include <string_view>

#include "host/QuotedString.h"
#include "host/ValueLiteral.h"
#include "host/Variant.h"

namespace corvane::cli {

using host::quoteString;
std::string formatValue(const host::Variant& value);

// The output lines, without their line break.
using host::eventLine;
using host::noticeLine;
std::string valueLine(const host::Variant& value);
std::string errorLine(int number, std::string_view description, std::string_view source);

}  // namespace corvane::cli
