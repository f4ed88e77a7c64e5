// Label captions as they show, with their access-key marker resolved.
#include "host/ShownText.h"

namespace corvane::host {

ShownText shownText(std::string_view caption) {
    ShownText shown;
    shown.text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&') shown.accessKey = shown.text.size();
            shown.text += caption[i];
        } else {
            shown.text += c;
        }
    }
    return shown;
}

}  // namespace corvane::host
