// The runner's container: the in-memory container around the host form, writing each event and
// property-changed notice to the output as it happens, so the lines keep the order of the calls
// that caused them.
#pragma once

#include <ostream>

#include "host/InMemoryContainer.h"

namespace corvane::cli {

class EchoingContainer : public host::InMemoryContainer {
public:
    EchoingContainer(std::ostream& out, std::shared_ptr<host::InMemoryForm> form);

    void propertyChanged(std::string_view key) override;
    void yieldEvents() override;

    // Another site that also gets every event, notice and yield after they are written, such as
    // the desktop window's container while the control runs in the window; null for none.
    void setForward(host::ControlSite* site) { forward_ = site; }

private:
    std::ostream& out_;
    host::ControlSite* forward_ = nullptr;
};

}  // namespace corvane::cli
