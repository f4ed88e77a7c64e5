// The cost of a click on an item with a large drop-down menu: gathering the item's entries,
// building the popup menu and its submenus, and showing it through a presenter that dismisses
// it at once, as a user who clicks and closes the menu sees it.
//
// Sections: the ribbon with one menu button; the click.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/ScriptedMenuPresenter.h"
#include "host/TextMetrics.h"
#include "host/WindowServices.h"

namespace corvane {
namespace {

// ---- The ribbon with one menu button -------------------------------------------------------

// Every tenth entry opens a submenu that holds the nine entries after it, so the menu has as
// many entries as asked for, a tenth of them at the top level.
constexpr int EntriesPerSubmenu = 10;

// One tab, one category and the button "tools", laid out in a form, with `entries` menu
// entries; the menu is shown through the presenter, owned by a window of its own.
class MenuRibbon {
public:
    explicit MenuRibbon(int entries)
        : form_(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container_(form_),
          control_(&container_, host::fixedTextMetrics()),
          previousPresenter_(ws_.menuPresenter()) {
        ws_.setMenuPresenter(&presenter_);
        window_ = ws_.createWindow();
        control_.Initialize();
        control_.Show();
        control_.ParentForm(host::Variant(form_));

        std::string tab = "home", tabCaption = "Home";
        host::Flag yes = host::True, no = host::False;
        control_.AddTab(tab, tabCaption, yes);
        std::string cat = "grp", catTab = "home", catCaption = "Tools";
        control_.AddCat(cat, catTab, catCaption, no, "");
        std::string id = "tools", subCat = "grp", caption = "Tools", toolTip;
        host::Variant picture;
        control_.AddButton(id, subCat, caption, picture, yes, toolTip, no);

        std::string parent;
        for (int i = 0; i < entries; ++i) {
            const std::string n = std::to_string(i);
            host::Flag opens = host::toFlag(i % EntriesPerSubmenu == 0);
            if (opens) parent = "Menu" + n;
            const std::string path = opens ? parent : parent + "\\entry" + n;
            control_.AddButtonMenu("tools", path, "Entry " + n, opens);
        }
        container_.clearLog();
    }
    ~MenuRibbon() {
        ws_.destroyWindow(window_);
        ws_.setMenuPresenter(previousPresenter_);
    }
    MenuRibbon(const MenuRibbon&) = delete;
    MenuRibbon& operator=(const MenuRibbon&) = delete;

    // Presses and releases the mouse in the middle of the button; the presses are a second
    // apart so that no two make a double click. Returns whether exactly the menu was shown and
    // dismissed, reported as one ButtonClick without a key.
    bool click() {
        presenter_.dismiss();
        host::Surface& s = control_.surface();
        host::ElementArray& hits = s.array("ButMouse");
        const host::Element* button = nullptr;
        for (int16_t k = 0; k <= hits.ubound() && !button; ++k) {
            if (hits.exists(k) && hits[k].tag() == "tools") button = &hits[k];
        }
        if (!button) return false;
        const float x = button->left() + button->width() / 2;
        const float y = button->top() + button->height() / 2;
        clockMs_ += 1000;
        s.mouseDown(x, y, 1, 0, clockMs_);
        s.mouseUp(x, y, 1);

        const bool shown = presenter_.shown().size() == 1 && container_.events().size() == 1 &&
                           container_.events()[0].name == "ButtonClick";
        presenter_.clear();
        container_.clearLog();
        return shown;
    }

private:
    host::WindowServices& ws_ = host::WindowServices::shared();
    host::ScriptedMenuPresenter presenter_;
    std::shared_ptr<host::InMemoryForm> form_;
    host::InMemoryContainer container_;
    core::DEREdededUriderav control_;
    host::MenuPresenter* previousPresenter_;
    host::WindowHandle window_ = 0;
    int64_t clockMs_ = 0;
};

// ---- The click -----------------------------------------------------------------------------

// Argument: the number of menu entries of the button.
void BM_OpenItemMenu(benchmark::State& state) {
    MenuRibbon ribbon(int(state.range(0)));
    for (auto _ : state) {
        if (!ribbon.click()) {
            state.SkipWithError("the click did not show and dismiss the menu");
            return;
        }
    }
    state.counters["entries"] = double(state.range(0));
}

BENCHMARK(BM_OpenItemMenu)->Arg(300)->Arg(3000)->ArgName("entries")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
