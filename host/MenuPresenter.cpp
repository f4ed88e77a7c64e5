// Captions and one-line descriptions of menus as they are shown.
#include "host/MenuPresenter.h"

#include "host/QuotedString.h"

namespace corvane::host {
namespace {

// Appends the entries to out as one line and calls itself for each submenu, so MenuView::describe
// gets the whole tree in one string. Captions pass through menuCaption first, which removes the
// access key marks. A checked entry "&Open" comes out as "Open" in quotes followed by [checked].
void describeEntries(const std::vector<MenuEntryView>& entries, std::string& out) {
    bool first = true;
    for (const MenuEntryView& e : entries) {
        if (!first) out += ", ";
        first = false;
        if (e.kind == MenuEntryView::Kind::Separator) {
            out += '-';
        } else {
            // Quoted as script literals, so a description stays on one line whatever the captions
            // hold.
            out += quoteString(e.caption());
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
            // Stepping over the second '&' keeps it from counting as a mark itself: "R&&D &Now"
            // gives "R&D Now". A '&' at the very end is dropped.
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
