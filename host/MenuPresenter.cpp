// Captions and one-line descriptions of menus as they are shown.
#include "host/MenuPresenter.h"

namespace corvane::host {
namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

void describeEntries(const std::vector<MenuEntryView>& entries, std::string& out) {
    bool first = true;
    for (const MenuEntryView& e : entries) {
        if (!first) out += ", ";
        first = false;
        if (e.kind == MenuEntryView::Kind::Separator) {
            out += '-';
        } else {
            out += quoted(e.caption());
        }
        if (e.isDefault) out += " [default]";
        if (e.checked) out += " [checked]";
        if (e.grayed) out += " [grayed]";
        if (e.disabled) out += " [disabled]";
        if (e.newColumn) out += " [new column]";
        if (e.kind == MenuEntryView::Kind::Submenu) {
            out += " {";
            describeEntries(e.children, out);
            out += '}';
        }
    }
}

}  // namespace

std::string menuCaption(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

std::string MenuEntryView::caption() const {
    return menuCaption(text);
}

std::string MenuView::describe() const {
    std::string out;
    describeEntries(entries, out);
    return out;
}

}  // namespace corvane::host
