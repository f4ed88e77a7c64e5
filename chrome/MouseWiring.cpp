// Registers the control's mouse and field handlers on its elements. Each part of the control
// (hover highlighting, clicks and events, the quick-access bar, the window buttons) keeps its
// handlers in its own source and adds them here, so one element may carry several handlers that
// run in registration order.
#include "core/DEREdededUriderav.h"

namespace corvane::core {

// A member of the control: each part's wiring is a private member that registers on its surface.
void DEREdededUriderav::wireMouseHandlers() {
    wireQuickAccessHandlers();
    wireHover();
    wireClicks();
    wireWindowButtons();
}

}  // namespace corvane::core
