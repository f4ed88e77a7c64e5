// Scripted answers to popup menus.
#include "host/ScriptedMenuPresenter.h"

namespace corvane::host {
namespace {

// Depth first in menu order, as a user reading the menu top to bottom would find it.
int32_t findEnabled(const std::vector<MenuEntryView>& entries, const std::string& caption) {
    for (const MenuEntryView& e : entries) {
        if (!e.enabled()) continue;
        if (e.kind == MenuEntryView::Kind::Text && e.caption() == caption) return e.id;
        if (e.kind == MenuEntryView::Kind::Submenu) {
            if (int32_t id = findEnabled(e.children, caption)) return id;
        }
    }
    return 0;
}

}  // namespace

void ScriptedMenuPresenter::choose(std::string caption) {
    script_.emplace_back(std::move(caption));
}

void ScriptedMenuPresenter::dismiss() {
    script_.emplace_back(std::nullopt);
}

int32_t ScriptedMenuPresenter::present(const MenuView& menu) {
    shown_.push_back(menu);
    if (script_.empty()) return 0;
    std::optional<std::string> answer = std::move(script_.front());
    script_.pop_front();
    return answer ? findEnabled(menu.entries, *answer) : 0;
}

void ScriptedMenuPresenter::clear() {
    script_.clear();
    shown_.clear();
}

}  // namespace corvane::host
