// A menu presenter that answers from a script: it records every menu shown and returns the
// queued choice (an entry named by its caption) or a dismissal.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/MenuPresenter.h"

namespace corvane::host {

class ScriptedMenuPresenter : public MenuPresenter {
public:
    // The next menu shown returns the first enabled text entry with this caption (as the user
    // sees it), searching submenus that can be opened too; it is dismissed when none matches.
    void choose(std::string caption);
    // The next menu shown is dismissed.
    void dismiss();

    int32_t present(const MenuView& menu) override;

    // Every menu shown, in order.
    const std::vector<MenuView>& shown() const { return shown_; }
    // Answers queued and not yet used.
    size_t pending() const { return script_.size(); }
    void clear();

private:
    // A caption to choose, or nothing for a dismissal.
    std::deque<std::optional<std::string>> script_;
    std::vector<MenuView> shown_;
};

}  // namespace corvane::host
