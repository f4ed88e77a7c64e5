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

private:
    std::ostream& out_;
};

}  // namespace corvane::cli
