// What a control needs of the container that holds it: property-changed notices, raising
// events, the host form, one yield to pending events. The in-memory container and the views'
// real containers implement it.
#pragma once

#include <string_view>

#include "host/Object.h"
#include "host/SurfaceUpdates.h"

namespace corvane::host {

class ControlSite {
public:
    virtual ~ControlSite() = default;
    // Tells the container that a persisted property changed.
    virtual void propertyChanged(std::string_view key) = 0;
    // Raises an event of the control's event interface; returns when the host's handler ends.
    virtual void raiseEvent(std::string_view name, const Args& args) = 0;
    // The form that holds the control, or nothing.
    virtual ObjectRef hostForm() = 0;
    // Lets the host run its pending events once.
    virtual void yieldEvents() = 0;
};

// What the controls call to hand control to the host: the host's handler, or the events it runs,
// may look at the control, so an update the control put off is made first (host/Surface.h).
inline void raiseEvent(ControlSite& site, const SurfaceUpdates& scene, std::string_view name,
                       const Args& args) {
    scene.settle();
    site.raiseEvent(name, args);
}
inline void yieldEvents(ControlSite& site, const SurfaceUpdates& scene) {
    scene.settle();
    site.yieldEvents();
}

}  // namespace corvane::host
