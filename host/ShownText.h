// The text a label shows for its caption. Labels take "&" as an access-key marker: "&&" shows
// one "&", a single "&" is not shown and underlines the character after it, and a "&" that ends
// the caption shows as itself. Captions that must show an "&" literally therefore store it
// doubled. Measuring keeps to the caption as stored; only drawing and naming use this text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::host {

struct ShownText {
    static constexpr size_t NoKey = std::string::npos;

    std::string text;
    // Byte offset in text of the character drawn underlined: the one after the last single "&",
    // or NoKey.
    size_t accessKey = NoKey;
};

ShownText shownText(std::string_view caption);

}  // namespace corvane::host
