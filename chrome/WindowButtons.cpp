// The window buttons and the title bar: minimise, maximise and close requests go to the host as
// MinForm, MaxForm and CloseForm (the close button then unloads the host form), and pressing on
// the title bar Barra drags the host form.
//
// The form is the object the host gave through ParentForm, used late-bound ("Left", "Top",
// "Move", "Unload"), so any object with those members serves and one without them simply does
// not move or close.
//
// Sections: the window buttons; dragging; wiring.
#include <cstdint>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::chrome {

namespace {

using core::step;

void hide(host::Surface& s, const char* name) {
    step([&] { s.single(name).setVisible(false); });
}

}  // namespace

}  // namespace corvane::chrome

namespace corvane::core {

// The control's own members: they read and write its drag state and raise its events.

// ---- Dragging ------------------------------------------------------------------------------

// The form follows the pointer by the distance it travelled since the press. Reading the form's
// place and moving it are one step: without either the form stays where it is.
void DEREdededUriderav::dragParentForm(float x, float y) {
    if (state_.dragging == host::False) return;
    step([&] {
        const float dx = float(state_.dragStartX) - x;
        const float dy = float(state_.dragStartY) - y;
        const host::ObjectRef form = state_.parentForm.requireObject();
        host::Args to{host::Variant(form->get("Left").toSingle() - dx),
                      host::Variant(form->get("Top").toSingle() - dy)};
        form->call("Move", to);
    });
}

// ---- Wiring --------------------------------------------------------------------------------

// Each highlight picture lies over its normal picture while the pointer is on the button and
// takes the click; it is hidden first, so the button looks normal while the host handles the
// request.
void DEREdededUriderav::wireWindowButtons() {
    using host::MouseEvent;
    using host::MouseEventKind;
    host::Surface* s = surface_.get();

    s->addMouseHandler("Minon", [this, s](int16_t, const MouseEvent& e) {
        if (e.kind != MouseEventKind::Click) return;
        chrome::hide(*s, "Minon");
        step([&] { raise("MinForm", {}); });
    });
    s->addMouseHandler("Maxon", [this, s](int16_t, const MouseEvent& e) {
        if (e.kind != MouseEventKind::Click) return;
        chrome::hide(*s, "Maxon");
        step([&] { raise("MaxForm", {}); });
    });
    // The host's handler runs first, so it can save its state; then the form goes, and with it
    // the control, so nothing of the control may run after the unload.
    s->addMouseHandler("Endon", [this, s](int16_t, const MouseEvent& e) {
        if (e.kind != MouseEventKind::Click) return;
        chrome::hide(*s, "Endon");
        step([&] { raise("CloseForm", {}); });
        step([&] {
            const host::ObjectRef form = state_.parentForm.requireObject();
            form->call("Unload");
        });
    });

    // The title bar: any button starts a drag and its release ends it; the moves are the hover
    // handler's (chrome/Hover.cpp), which drags before it clears. A double click stands for the
    // maximise button.
    s->addMouseHandler("Barra", [this, s](int16_t, const MouseEvent& e) {
        switch (e.kind) {
            case MouseEventKind::Down: {
                // The start is kept in 16 bits. A press beyond them keeps the old start and
                // starts no drag: measured from the old start, the form would leap at the first
                // move by the distance between the two presses.
                const bool x = step([&] { state_.dragStartX = host::Variant(e.x).toInteger(); });
                const bool y = step([&] { state_.dragStartY = host::Variant(e.y).toInteger(); });
                step([&] { state_.dragging = host::toFlag(x && y); });
                break;
            }
            case MouseEventKind::Up:
                step([&] { state_.dragging = host::False; });
                break;
            case MouseEventKind::DblClick:
                chrome::hide(*s, "Maxon");
                step([&] { raise("MaxForm", {}); });
                break;
            default:
                break;
        }
    });
}

}  // namespace corvane::core
