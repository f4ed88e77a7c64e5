// The mouse on the classic control: hover highlighting, the pressed faces, the clicks that
// select a tab or raise the six events, the window buttons acting on the host form itself, and
// dragging the form by its title bar.
//
// The hover rules are the main control's (chrome/HoverRules.h). Every hit-area member is made
// together with the pieces of its index, so the rules touch only members that exist and nothing
// is trapped, except in the title bar's mouse move, where moving the form may fail and the
// highlights are cleared all the same.
//
// Sections: element steps; hover; presses and clicks; the window buttons and the title bar;
// keyboard access; wiring.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/HoverRules.h"
#include "chrome/KeyTips.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/StepGuard.h"
#include "core/StepPolicy.h"
#include "core/TabStrip.h"
#include "host/Element.h"
#include "host/ElementArray.h"
#include "host/Surface.h"

namespace corvane::classic {

namespace {

using host::MouseEvent;
using host::MouseEventKind;
using host::Surface;

// The host form's WindowState values.
constexpr int16_t FormNormal = 0;
constexpr int16_t FormMinimized = 1;
constexpr int16_t FormMaximized = 2;

// ---- Element steps --------------------------------------------------------------------------

void show(Surface& s, const char* array, int i, bool visible) {
    s.array(array)[i].setVisible(visible);
}

void show(Surface& s, const char* single, bool visible) {
    s.single(single).setVisible(visible);
}

int upperBound(Surface& s, const char* array) {
    return s.array(array).ubound();
}

// ---- Hover ----------------------------------------------------------------------------------

// The shared hover rules (chrome/HoverRules.h) with every change made directly: a failure
// reaches the handler's caller, and the item walks visit every item.
class DirectScene {
public:
    explicit DirectScene(Surface& s) : surface_(s) {}

    void show(chrome::HoverArray a, int i, bool visible) {
        classic::show(surface_, chrome::HoverArrayNames[a], i, visible);
    }
    void show(const char* single, bool visible) { classic::show(surface_, single, visible); }
    bool shown(chrome::HoverArray a, int i) {
        return surface_.array(chrome::HoverArrayNames[a])[i].visible();
    }
    int upperBound(chrome::HoverArray a) {
        return classic::upperBound(surface_, chrome::HoverArrayNames[a]);
    }
    template <class Visit>
    void forEachOtherItem(int except, bool /*withArrow*/, Visit visit) {
        const int top = upperBound(chrome::ButMouse);
        for (int i = 0; i <= top; ++i) {
            if (i != except) visit(i);
        }
    }

private:
    Surface& surface_;
};

// The highlight each normal window-button picture shows.
const char* highlightOf(std::string_view normal) {
    if (normal == "Minoff") return "Minon";
    if (normal == "Maxoff") return "Maxon";
    return "Endon";
}

}  // namespace

void VERIrazarUravuduz::ClassicClearAllHighlights() {
    chrome::clearEveryHighlight(DirectScene(*surface_));
}

void VERIrazarUravuduz::raiseEvent(std::string_view name, host::Args args) {
    if (site_) host::raiseEvent(*site_, *surface_, name, args);
}

// ---- Presses and clicks ---------------------------------------------------------------------

// The strip draws tab k as the active one, the body is rebuilt for it, and the host hears of it
// last, when the new categories are on screen. A click on the active tab does all of it again.
void VERIrazarUravuduz::ClassicClickTab(int16_t k) {
    core::drawActiveTab(*surface_, k, state_.classicTabCaptionColor,
                        state_.classicActiveTabCaptionColor, core::Unguarded{});
    // The record is copied: the host may add entries while the layout yields.
    const ClassicTabRecord tab = state_.classicTabs.at(size_t(k));
    state_.classicActiveTabId = tab.ID;
    ClassicLayoutCategories();
    raiseEvent("TabClick", {host::Variant(tab.ID), host::Variant(tab.Caption)});
}

void VERIrazarUravuduz::onTabMouse(int16_t k, const MouseEvent& e) {
    if (e.kind == MouseEventKind::Move) chrome::hoverTab(DirectScene(*surface_), k);
    if (e.kind == MouseEventKind::Click) ClassicClickTab(k);
}

// A click on a category body lights that category only; it raises nothing.
void VERIrazarUravuduz::onCatMouse(int16_t k, const MouseEvent& e) {
    host::Surface& s = *surface_;
    if (e.kind == MouseEventKind::Move) chrome::hoverCategory(DirectScene(s), k);
    if (e.kind != MouseEventKind::Click) return;
    const int top = upperBound(s, "CatMouse");
    for (int i = 0; i <= top; ++i) {
        for (const char* piece : {"Cat_Center_on", "Cat_Left_on", "Cat_Right_on"}) {
            show(s, piece, i, false);
        }
    }
    for (const char* piece : {"Cat_Center_on", "Cat_Left_on", "Cat_Right_on"}) {
        show(s, piece, k, true);
    }
}

// Moves come from the launcher's highlighted face Cat_Dlg_on, clicks from its hover face
// Cat_Dlg_over, which lies over it; the event names the category by its caption's tag.
void VERIrazarUravuduz::onCatDlg(int16_t k, const MouseEvent& e) {
    if (e.kind == MouseEventKind::Move) chrome::hoverLauncher(DirectScene(*surface_), k);
    if (e.kind != MouseEventKind::Click) return;
    const host::Element& caption = surface_->array("Cat_Caption")[k];
    raiseEvent("CatClick", {host::Variant(caption.tag()), host::Variant(caption.caption())});
}

// Any mouse button shows the pressed face, which lies in front of the hover face, until its
// release; the click names the button by its hit area's tag and the caption as shown.
void VERIrazarUravuduz::onButMouse(int16_t k, const MouseEvent& e) {
    host::Surface& s = *surface_;
    switch (e.kind) {
        case MouseEventKind::Move:
            chrome::hoverItem(DirectScene(s), k);
            break;
        case MouseEventKind::Down:
        case MouseEventKind::Up: {
            const bool pressed = e.kind == MouseEventKind::Down;
            for (const char* piece :
                 {"Button_left_over", "Button_center_over", "Button_right_over"}) {
                show(s, piece, k, pressed);
            }
            break;
        }
        case MouseEventKind::Click: {
            const std::string id = s.array("ButMouse")[k].tag();
            const std::string caption = s.array("Button_Caption")[k].caption();
            raiseEvent("ButtonClick", {host::Variant(id), host::Variant(caption)});
            break;
        }
        case MouseEventKind::DblClick:
            break;
    }
}

// The event carries the top button's caption as it was given, line breaks included.
void VERIrazarUravuduz::onTopButtonMouse(int16_t k, const MouseEvent& e) {
    if (e.kind == MouseEventKind::Move) chrome::hoverTopButton(DirectScene(*surface_), k);
    if (e.kind != MouseEventKind::Click) return;
    const ClassicTopButtonRecord& button = state_.classicTopButtons.at(size_t(k));
    raiseEvent("MenuClick", {host::Variant(button.ID), host::Variant(button.Caption)});
}

void VERIrazarUravuduz::onApplicationButton(const MouseEvent& e) {
    host::Surface& s = *surface_;
    switch (e.kind) {
        case MouseEventKind::Move:
            chrome::hoverApplicationButton(DirectScene(s));
            break;
        case MouseEventKind::Down:
            show(s, "ButtonRibbonover", false);
            show(s, "ButtonRibbonon", true);
            break;
        case MouseEventKind::Up:
            show(s, "ButtonRibbonover", true);
            show(s, "ButtonRibbonon", false);
            break;
        case MouseEventKind::Click:
            raiseEvent("MainMenuClick");
            break;
        case MouseEventKind::DblClick:
            break;
    }
}

// Moves come from the normal picture RibbonTopCustom, clicks from the highlight over it.
void VERIrazarUravuduz::onCustomMenu(const MouseEvent& e) {
    if (e.kind == MouseEventKind::Move) chrome::hoverCustomMenu(DirectScene(*surface_));
    if (e.kind == MouseEventKind::Click) raiseEvent("CustomClick");
}

// ---- The window buttons and the title bar ---------------------------------------------------

// Moves come from the normal pictures, clicks from the highlights that the move put over them.
// The control acts on its form itself and raises nothing; each highlight is hidden once the
// form has done what was asked, so a form that refuses keeps the button lit.
void VERIrazarUravuduz::onWindowButton(const std::string& element, const MouseEvent& e) {
    host::Surface& s = *surface_;
    if (e.kind == MouseEventKind::Move) {
        chrome::hoverWindowButton(DirectScene(s), highlightOf(element));
        return;
    }
    if (e.kind != MouseEventKind::Click) return;
    if (element == "Minon") {
        classicHostForm()->put("WindowState", host::Variant(FormMinimized));
        show(s, "Minon", false);
    } else if (element == "Maxon") {
        const host::ObjectRef form = classicHostForm();
        const bool maximized = form->get("WindowState").toInteger() == FormMaximized;
        form->put("WindowState", host::Variant(maximized ? FormNormal : FormMaximized));
        show(s, "Maxon", false);
        // The form's new width is the chrome's.
        ClassicPlaceChrome();
    } else if (element == "Endon") {
        // The form goes and the control with it, so nothing of the control runs after.
        show(s, "Endon", false);
        classicHostForm()->call("Unload");
    }
}

// Any button starts a drag and its release ends it; moves reported by the title bar drag the
// form, which carries the title bar along so the pressed point stays under the pointer. A
// double click stands for the maximise button.
void VERIrazarUravuduz::onTitleBar(const MouseEvent& e) {
    using core::step;
    switch (e.kind) {
        case MouseEventKind::Down:
            state_.classicDragStartX = host::Variant(e.x);
            state_.classicDragStartY = host::Variant(e.y).toInteger();
            state_.classicDragging = host::True;
            break;
        case MouseEventKind::Up:
            state_.classicDragging = host::False;
            break;
        case MouseEventKind::Move:
            // Moving the form is one step: without a form, or one that cannot move, it stays.
            if (state_.classicDragging == host::True) {
                step([&] {
                    const host::ObjectRef form = classicHostForm();
                    const float dx = state_.classicDragStartX.toSingle() - e.x;
                    const float dy = float(state_.classicDragStartY) - e.y;
                    host::Args to{host::Variant(form->get("Left").toSingle() - dx),
                                  host::Variant(form->get("Top").toSingle() - dy)};
                    form->call("Move", to);
                });
            }
            step([&] { ClassicClearAllHighlights(); });
            break;
        case MouseEventKind::DblClick:
            onWindowButton("Maxon", MouseEvent{MouseEventKind::Click, e.button, e.shift, 0, 0});
            break;
        case MouseEventKind::Click:
            break;
    }
}

// ---- Keyboard access ------------------------------------------------------------------------

// A key acts on a target with the click its hit area would get, so the events and the scene
// are a click's. A key shows no pressed face: the one a click's press shows, its release hides.
chrome::KeyActions VERIrazarUravuduz::keyActions() {
    const MouseEvent click{MouseEventKind::Click, 1, 0, 0, 0};
    chrome::KeyActions a;
    a.topButtonCount = [this] { return state_.classicTopButtonCount; };
    a.appButton = [this, click] { onApplicationButton(click); };
    a.topButton = [this, click](int16_t k) { onTopButtonMouse(k, click); };
    a.tab = [this, click](int16_t k) { onTabMouse(k, click); };
    a.item = [this, click](int16_t k) { onButMouse(k, click); };
    // The launcher's click comes from its hover face, which shares its index.
    a.launcher = [this, click](int16_t k) { onCatDlg(k, click); };
    return a;
}

// ---- Wiring ---------------------------------------------------------------------------------

// Each element gets the events its row of the mouse table names and no others. The handlers
// find every element by name when they run, so a host handler that rebuilt the ribbon in
// between leaves nothing stale behind. They are registered once: a second registration would
// raise every event twice.
void VERIrazarUravuduz::wireMouseHandlers() {
    if (mouseHandlersWired_) return;
    mouseHandlersWired_ = true;
    host::Surface& s = *surface_;
    using Kinds = std::initializer_list<MouseEventKind>;
    auto wire = [&](const char* element, Kinds kinds, auto handler) {
        s.addMouseHandler(element, [kinds = std::vector<MouseEventKind>(kinds), handler](
                                       int16_t k, const MouseEvent& e) {
            for (MouseEventKind kind : kinds) {
                if (kind == e.kind) return handler(k, e);
            }
        });
    };
    constexpr auto Move = MouseEventKind::Move;
    constexpr auto Down = MouseEventKind::Down;
    constexpr auto Up = MouseEventKind::Up;
    constexpr auto Click = MouseEventKind::Click;
    constexpr auto DblClick = MouseEventKind::DblClick;

    wire("TabMouse", {Move, Click}, [this](int16_t k, const MouseEvent& e) { onTabMouse(k, e); });
    wire("CatMouse", {Move, Click}, [this](int16_t k, const MouseEvent& e) { onCatMouse(k, e); });
    wire("Cat_Dlg_on", {Move}, [this](int16_t k, const MouseEvent& e) { onCatDlg(k, e); });
    wire("Cat_Dlg_over", {Click}, [this](int16_t k, const MouseEvent& e) { onCatDlg(k, e); });
    wire("ButMouse", {Move, Down, Up, Click},
         [this](int16_t k, const MouseEvent& e) { onButMouse(k, e); });
    wire("TBMouse", {Move, Click},
         [this](int16_t k, const MouseEvent& e) { onTopButtonMouse(k, e); });
    wire("ButtonRibbon", {Move, Down, Up, Click},
         [this](int16_t, const MouseEvent& e) { onApplicationButton(e); });
    wire("RibbonTopCustom", {Move}, [this](int16_t, const MouseEvent& e) { onCustomMenu(e); });
    wire("RibbonTopCustom_over", {Click},
         [this](int16_t, const MouseEvent& e) { onCustomMenu(e); });
    for (const char* name : {"Minoff", "Maxoff", "Endoff"}) {
        wire(name, {Move}, [this, name](int16_t, const MouseEvent& e) { onWindowButton(name, e); });
    }
    for (const char* name : {"Minon", "Maxon", "Endon"}) {
        wire(name, {Click},
             [this, name](int16_t, const MouseEvent& e) { onWindowButton(name, e); });
    }
    wire("Barra", {Move, Down, Up, DblClick},
         [this](int16_t, const MouseEvent& e) { onTitleBar(e); });
    for (const char* name : {"RibbonTopRight", "Barra2", "BarraLeft", "BarraRight"}) {
        wire(name, {Move}, [this](int16_t, const MouseEvent&) { ClassicClearAllHighlights(); });
    }
}

}  // namespace corvane::classic
