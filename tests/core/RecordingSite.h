// A control site for tests: records property-changed notices and raised events in order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ControlSite.h"
#include "host/HostError.h"

namespace corvane::test {

class RecordingSite : public host::ControlSite {
public:
    struct Event {
        std::string name;
        host::Args args;
    };

    void propertyChanged(std::string_view key) override { notices.emplace_back(key); }
    void raiseEvent(std::string_view name, const host::Args& args) override {
        events.push_back({std::string(name), args});
    }
    host::ObjectRef hostForm() override { return form; }
    void yieldEvents() override { ++yields; }

    std::vector<std::string> notices;
    std::vector<Event> events;
    host::ObjectRef form;
    int yields = 0;
};

// The number of the host error f raises, or 0 when it raises none.
template <class F>
int hostErrorOf(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const host::HostError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace corvane::test
