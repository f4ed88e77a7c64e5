// Captions and one-line descriptions of menus as they are shown.
#include "host/MenuPresenter.h"

namespace corvane::host {
namespace {

// A caption as a script literal: "" for a quote, and line breaks joined in as the script
// constants, so that a description stays on one line whatever the captions hold.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\" & vbCrLf & \"";
            ++i;
        } else if (c == '\r') {
            out += "\" & vbCr & \"";
        } else if (c == '\n') {
            out += "\" & vbLf & \"";
        } else {
            out += c;
        }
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
