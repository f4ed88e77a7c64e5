// Fuzz target: the main control driven by a stream of calls (see ControlDriver.h).
#include <memory>

#include "ControlDriver.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"

namespace {

corvane::fuzz::DrivenControl makeMain(corvane::host::ControlSite& site,
                                      const corvane::host::TextMetrics& metrics) {
    auto control = std::make_shared<corvane::core::DEREdededUriderav>(&site, metrics);
    return {control, control.get(), &control->surface(), &corvane::core::controlInterface()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return corvane::fuzz::driveControl(data, size, makeMain);
}
