// Values written as script literals, and the event and notice lines every host writes from
// them: strings quoted as host/QuotedString.h does, numbers in their shortest round-trip text,
// True and False, Empty, Nothing, dates as #yyyy-mm-dd#, and objects described in brackets
// ([Font "Tahoma" 8.25], [Picture 16x16 "imagelist:open"], [Form]). A line holds one event or
// notice whatever line breaks its texts carry.
#pragma once

#include <string>
#include <string_view>

#include "host/Object.h"
#include "host/Variant.h"

namespace corvane::host {

std::string valueLiteral(const Variant& value);

// `event Name "text" 3 True`, without a line break.
std::string eventLine(std::string_view name, const Args& args);
// `notice "Key"`, without a line break.
std::string noticeLine(std::string_view key);

}  // namespace corvane::host
