// The container tests and the script runner put a control in: it records the control's
// property-changed notices and raised events in order, hands them to an optional handler (which
// may call back into the control), owns the host form, counts yields and keeps the property bag
// the lifecycle reads and writes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ControlSite.h"
#include "host/InMemoryForm.h"
#include "host/PropertyBag.h"

namespace corvane::host {

// One thing the control told its container.
struct SiteRecord {
    enum class Kind { Event, Notice };
    Kind kind;
    std::string name;  // the event's name or the changed property's key
    Args args;         // the event's arguments as raised
};

class InMemoryContainer : public ControlSite {
public:
    using EventHandler = std::function<void(std::string_view name, const Args& args)>;

    // A container around a new 12000 x 9000 twip form.
    InMemoryContainer();
    explicit InMemoryContainer(std::shared_ptr<InMemoryForm> form);

    void propertyChanged(std::string_view key) override;
    // Records the event, then runs the handler; returns when the handler returns.
    void raiseEvent(std::string_view name, const Args& args) override;
    ObjectRef hostForm() override { return hostForm_; }
    void yieldEvents() override;

    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
    // What a yield runs: the host's pending events.
    void setYieldHandler(std::function<void()> handler) { yieldHandler_ = std::move(handler); }

    // Events and notices in the order they came.
    const std::vector<SiteRecord>& log() const { return log_; }
    std::vector<SiteRecord> events() const;
    std::vector<std::string> eventNames() const;
    std::vector<std::string> notices() const;
    void clearLog() { log_.clear(); }
    int yieldCount() const { return yields_; }

    // The form the container owns (it stays the container's even when hostForm() is replaced).
    InMemoryForm& form() { return *form_; }
    const std::shared_ptr<InMemoryForm>& formRef() const { return form_; }
    // Lets the control see another host form object, or nothing.
    void setHostForm(ObjectRef form) { hostForm_ = std::move(form); }

    PropertyBag& propertyBag() { return bag_; }
    void setPropertyBag(PropertyBag bag) { bag_ = std::move(bag); }

private:
    std::vector<SiteRecord> filtered(SiteRecord::Kind kind) const;

    std::shared_ptr<InMemoryForm> form_;
    ObjectRef hostForm_;
    PropertyBag bag_;
    std::vector<SiteRecord> log_;
    EventHandler eventHandler_;
    std::function<void()> yieldHandler_;
    int yields_ = 0;
};

}  // namespace corvane::host
