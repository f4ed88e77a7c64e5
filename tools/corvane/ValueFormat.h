// Values written as script literals, the form of every output line of the runner: strings
// quoted with "" for a quote and line breaks as " & vbCrLf & ", numbers in their shortest
// round-trip text, True and False, Empty, Nothing, dates as #yyyy-mm-dd#, and objects described
// in brackets ([Font "Tahoma" 8.25], [Picture 16x16 "imagelist:open"], [Form]).
#pragma once

#include <string>
#include <string_view>

#include "host/Object.h"
#include "host/QuotedString.h"
#include "host/Variant.h"

namespace corvane::cli {

using host::quoteString;
std::string formatValue(const host::Variant& value);

// The output lines, without their line break.
std::string eventLine(std::string_view name, const host::Args& args);
std::string noticeLine(std::string_view key);
std::string valueLine(const host::Variant& value);
std::string errorLine(int number, std::string_view description, std::string_view source);

}  // namespace corvane::cli
