// Clicks and events of the ribbon body: tab selection, the category highlight, the launcher's
// CatClick, the pressed face and ButtonClick of items (or their menus), the application button's
// faces and MainMenuClick, and the ComboClick and DatePickClick of field items.
//
// Events are raised synchronously and the host's handler may call back into the control (Clear,
// AddButton, ...). So every handler reads what it raises before the raise, takes its arguments
// by value, and looks elements up by name again in each step after it.
//
// Sections: helpers; raising events; items; wiring.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::chrome {

namespace {

using core::lowerCase;
using core::step;

using host::Surface;

// ---- Helpers -------------------------------------------------------------------------------

void show(Surface& s, const char* name, int i, bool visible) {
    step([&] { s.array(name)[i].setVisible(visible); });
}

void show(Surface& s, const char* name, bool visible) {
    step([&] { s.single(name).setVisible(visible); });
}

bool sameText(std::string_view a, std::string_view b) {
    return a == b || lowerCase(a) == lowerCase(b);
}

// The item's pressed face: the frame pieces drawn from the pressed slots.
void showPressedFace(Surface& s, int16_t k, bool visible) {
    show(s, "Button_left_over", k, visible);
    show(s, "Button_center_over", k, visible);
    show(s, "Button_right_over", k, visible);
}

// A click on a category's body only lights it; a category is reported through its launcher.
void clickCategory(Surface& s, int16_t k) {
    int top = -1;
    step([&] { top = s.array("CatMouse").ubound(); });
    for (int i = 0; i <= top; ++i) {
        show(s, "Cat_Center_on", i, false);
        show(s, "Cat_Left_on", i, false);
        show(s, "Cat_Right_on", i, false);
    }
    show(s, "Cat_Center_on", k, true);
    show(s, "Cat_Left_on", k, true);
    show(s, "Cat_Right_on", k, true);
}

}  // namespace

}  // namespace corvane::chrome

namespace corvane::core {

// The control's own members: they read its item list and raise its events.

// ---- Raising events ------------------------------------------------------------------------

void DEREdededUriderav::raise(std::string_view name, const host::Args& args) {
    if (!site_) throw host::HostError(host::err::ObjectNotSet);
    host::raiseEvent(*site_, *surface_, name, args);
}

// ---- Items ---------------------------------------------------------------------------------

// The item is the first record whose identifier equals the hit area's tag ignoring case, so of
// two identifiers that differ only in case the earlier one decides. An item without a record or
// without a menu reports itself with the caption it shows.
void DEREdededUriderav::clickItem(int16_t k, bool menuBelowItem) {
    std::string id;
    step([&] { id = surface_->array("ButMouse")[k].tag(); });
    bool hasMenu = false;
    step([&] {
        for (int i = 0; i < state_.itemCount && size_t(i) < state_.items.size(); ++i) {
            const ItemRecord& item = state_.items[size_t(i)];
            if (chrome::sameText(item.ID, id)) {
                hasMenu = !item.MenuID.empty();
                return;
            }
        }
    });
    if (hasMenu) {
        std::optional<host::ScreenPoint> below;
        if (menuBelowItem) {
            step([&] {
                const host::Element& hit = surface_->array("ButMouse")[k];
                below = surface_->toScreen(hit.left(), hit.top() + hit.height());
            });
        }
        OpenItemMenu(k, below);
        return;
    }
    step([&] {
        const host::Args args{host::Variant(surface_->array("ButMouse")[k].tag()),
                              host::Variant(surface_->array("Button_Caption")[k].caption())};
        raise("ButtonClick", args);
    });
}

// The launcher reports its category by the identifier and caption its caption label shows.
void DEREdededUriderav::clickLauncher(int16_t k) {
    step([&] {
        host::Element& caption = surface_->array("Cat_Caption")[k];
        const host::Args args{host::Variant(caption.tag()), host::Variant(caption.caption())};
        raise("CatClick", args);
    });
}

void DEREdededUriderav::clickAppButton() {
    step([&] { raise("MainMenuClick", {}); });
}

// ---- Wiring --------------------------------------------------------------------------------

void DEREdededUriderav::wireClicks() {
    using host::MouseEvent;
    using host::MouseEventKind;
    host::Surface* s = surface_.get();

    // Tabs: the tab click selects, lays the body out for the tab and raises TabClick.
    s->addMouseHandler("TabMouse", [this](int16_t k, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Click) ClickTab(k);
    });

    // Categories and their launchers. The launcher's hover picture takes the click, so the
    // launcher reacts only while the pointer is on it.
    s->addMouseHandler("CatMouse", [s](int16_t k, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Click) chrome::clickCategory(*s, k);
    });
    s->addMouseHandler("Cat_Dlg_over", [this](int16_t k, const MouseEvent& e) {
        if (e.kind == MouseEventKind::Click) clickLauncher(k);
    });

    // Items: the pressed face from press to release, then the click.
    s->addMouseHandler("ButMouse", [this, s](int16_t k, const MouseEvent& e) {
        switch (e.kind) {
            case MouseEventKind::Down:
                chrome::showPressedFace(*s, k, true);
                break;
            case MouseEventKind::Up:
                chrome::showPressedFace(*s, k, false);
                break;
            case MouseEventKind::Click:
                clickItem(k);
                break;
            default:
                break;
        }
    });

    // The application button: pressed while held, hovered again on release.
    s->addMouseHandler("ButtonRibbon", [this, s](int16_t, const MouseEvent& e) {
        switch (e.kind) {
            case MouseEventKind::Down:
                chrome::show(*s, "ButtonRibbonover", false);
                chrome::show(*s, "ButtonRibbonon", true);
                break;
            case MouseEventKind::Up:
                chrome::show(*s, "ButtonRibbonover", true);
                chrome::show(*s, "ButtonRibbonon", false);
                break;
            case MouseEventKind::Click:
                clickAppButton();
                break;
            default:
                break;
        }
    });

    // Field items carry their host name as their tag.
    s->addFieldHandler("cboBox", [this, s](int16_t k, host::FieldEventKind kind) {
        if (kind != host::FieldEventKind::Click) return;
        step([&] {
            host::Element& box = s->array("cboBox")[k];
            const host::Args args{host::Variant(box.tag()), host::Variant(box.text())};
            raise("ComboClick", args);
        });
    });
    // The date goes out in the picker's own pattern, the one its item was added with.
    s->addFieldHandler("datePick", [this, s](int16_t k, host::FieldEventKind kind) {
        if (kind != host::FieldEventKind::CloseUp) return;
        step([&] {
            host::Element& picker = s->array("datePick")[k];
            const host::Args args{
                host::Variant(picker.tag()),
                host::Variant(host::formatDate(picker.date(), picker.customFormat()))};
            raise("DatePickClick", args);
        });
    });
}

}  // namespace corvane::core
