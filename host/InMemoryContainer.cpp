// Recording of notices and events, and the yield count, of the in-memory container.
#include "host/InMemoryContainer.h"

namespace corvane::host {

// Keeps one ordered log of what a control reports, notices and events alike, and passes events on
// to a replaceable handler. The filtered views are rebuilt from that log on each call. form_ takes
// over the pointer before hostForm_ copies it, so both start on the same form.
InMemoryContainer::InMemoryContainer() : InMemoryContainer(std::make_shared<InMemoryForm>()) {}

InMemoryContainer::InMemoryContainer(std::shared_ptr<InMemoryForm> form)
    : form_(std::move(form)), hostForm_(form_) {}

void InMemoryContainer::propertyChanged(std::string_view key) {
    log_.push_back({SiteRecord::Kind::Notice, std::string(key), {}});
}

void InMemoryContainer::raiseEvent(std::string_view name, const Args& args) {
    // Logged before the handler runs, so an event raised from inside the handler lands after this
    // one.
    log_.push_back({SiteRecord::Kind::Event, std::string(name), args});
    // A copy keeps the handler alive should it replace itself while it runs.
    if (EventHandler handler = eventHandler_) handler(name, args);
}

void InMemoryContainer::yieldEvents() {
    ++yields_;
    // The handler runs from a copy, as in raiseEvent, so it may replace itself; an empty one
    // leaves just the count.
    if (std::function<void()> handler = yieldHandler_) handler();
}

std::vector<SiteRecord> InMemoryContainer::filtered(SiteRecord::Kind kind) const {
    std::vector<SiteRecord> out;
    for (const SiteRecord& r : log_) {
        if (r.kind == kind) out.push_back(r);
    }
    return out;
}

std::vector<SiteRecord> InMemoryContainer::events() const {
    return filtered(SiteRecord::Kind::Event);
}

std::vector<std::string> InMemoryContainer::eventNames() const {
    std::vector<std::string> out;
    for (const SiteRecord& r : filtered(SiteRecord::Kind::Event)) out.push_back(r.name);
    return out;
}

std::vector<std::string> InMemoryContainer::notices() const {
    std::vector<std::string> out;
    for (const SiteRecord& r : filtered(SiteRecord::Kind::Notice)) out.push_back(r.name);
    return out;
}

}  // namespace corvane::host
