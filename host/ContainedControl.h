// The lifecycle calls a container makes on a control it holds, so that one container can drive
// either control: creation, the defaults of a new control or the read of a saved one, showing,
// saving and destruction.
#pragma once

#include "host/PropertyBag.h"

namespace corvane::host {

class ContainedControl {
public:
    virtual ~ContainedControl() = default;

    // The container has created the control.
    virtual void Initialize() = 0;
    // A new control was placed on a form: the persisted properties take their defaults.
    virtual void InitProperties() = 0;
    // A saved control is loaded from the bag.
    virtual void ReadProperties(PropertyBag& bag) = 0;
    // The host saves the control into the bag.
    virtual void WriteProperties(PropertyBag& bag) = 0;
    // The control is shown.
    virtual void Show() = 0;
    // The control is about to be destroyed.
    virtual void Terminate() = 0;

    // Makes the update the control put off, if one waits (host/Surface.h), before a caller reads
    // or changes anything through the control's dispatch table. A control that puts nothing off
    // has nothing to do.
    virtual void settleScene() {}
};

}  // namespace corvane::host
