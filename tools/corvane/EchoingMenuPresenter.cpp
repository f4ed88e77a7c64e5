// Scripted menu answers, echoed as output lines.
#include "tools/corvane/EchoingMenuPresenter.h"

#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {
namespace {

// Searches depth first, so the first match in menu order wins. Only Text entries can match: a
// Submenu is entered but never returned, even if its own id equals the one sought. The pointer
// leads into the caller's entries and lasts no longer than they do.
const host::MenuEntryView* findEntry(const std::vector<host::MenuEntryView>& entries, int32_t id) {
    for (const host::MenuEntryView& e : entries) {
        if (e.kind == host::MenuEntryView::Kind::Text && e.id == id) return &e;
        if (e.kind == host::MenuEntryView::Kind::Submenu) {
            if (const host::MenuEntryView* found = findEntry(e.children, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

int32_t EchoingMenuPresenter::present(const host::MenuView& menu) {
    const int32_t chosen = script_.present(menu);
    out_ << menuLine(menu, chosen) << '\n';
    return chosen;
}

std::string EchoingMenuPresenter::menuLine(const host::MenuView& menu, int32_t chosen) {
    std::string line = "menu";
    if (!menu.entries.empty()) line.append(" ").append(menu.describe());
    // Id 0 means no choice and skips the search. A nonzero id that matches no Text entry also
    // reads as dismissed.
    const host::MenuEntryView* entry = chosen ? findEntry(menu.entries, chosen) : nullptr;
    line += entry ? " -> " + quoteString(entry->caption()) : " -> dismissed";
    return line;
}

}  // namespace corvane::cli
