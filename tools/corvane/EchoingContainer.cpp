// Events and notices echoed as output lines.
#include "tools/corvane/EchoingContainer.h"

#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {

EchoingContainer::EchoingContainer(std::ostream& out, std::shared_ptr<host::InMemoryForm> form)
    : InMemoryContainer(std::move(form)), out_(out) {
    setEventHandler([this](std::string_view name, const host::Args& args) {
        out_ << eventLine(name, args) << '\n';
        if (forward_) {
            // Someone is watching the window: the line shows as the event happens.
            out_.flush();
            forward_->raiseEvent(name, args);
        }
    });
}

void EchoingContainer::propertyChanged(std::string_view key) {
    InMemoryContainer::propertyChanged(key);
    out_ << noticeLine(key) << '\n';
    if (forward_) {
        out_.flush();
        forward_->propertyChanged(key);
    }
}

void EchoingContainer::yieldEvents() {
    InMemoryContainer::yieldEvents();
    if (forward_) forward_->yieldEvents();
}

}  // namespace corvane::cli
