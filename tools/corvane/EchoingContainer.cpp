// Events and notices echoed as output lines.
#include "tools/corvane/EchoingContainer.h"

#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {

EchoingContainer::EchoingContainer(std::ostream& out, std::shared_ptr<host::InMemoryForm> form)
    : InMemoryContainer(std::move(form)), out_(out) {
    setEventHandler([this](std::string_view name, const host::Args& args) {
        out_ << eventLine(name, args) << '\n';
    });
}

void EchoingContainer::propertyChanged(std::string_view key) {
    InMemoryContainer::propertyChanged(key);
    out_ << noticeLine(key) << '\n';
}

}  // namespace corvane::cli
