// The runner's menu presenter: answers each menu from the script (Host.MenuChoose,
// Host.MenuDismiss; a menu with no answer queued is dismissed) and writes a "menu" line that
// describes the entries and the answer.
#pragma once

#include <ostream>
#include <string>

#include "host/ScriptedMenuPresenter.h"

namespace corvane::cli {

class EchoingMenuPresenter : public host::MenuPresenter {
public:
    explicit EchoingMenuPresenter(std::ostream& out) : out_(out) {}

    void choose(std::string caption) { script_.choose(std::move(caption)); }
    void dismiss() { script_.dismiss(); }

    int32_t present(const host::MenuView& menu) override;

    // The line for a menu and the command id it returned: menu "New", "Open" -> "Open".
    static std::string menuLine(const host::MenuView& menu, int32_t chosen);

private:
    std::ostream& out_;
    host::ScriptedMenuPresenter script_;
};

}  // namespace corvane::cli
