// Fuzz target: the classic control driven by a stream of calls (see ControlDriver.h).
#include <memory>

#include "ControlDriver.h"
#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"

namespace {

corvane::fuzz::DrivenControl makeClassic(corvane::host::ControlSite& site,
                                         const corvane::host::TextMetrics& metrics) {
    auto control = std::make_shared<corvane::classic::VERIrazarUravuduz>(&site, metrics);
    return {control, control.get(), &control->surface(), &corvane::classic::classicInterface()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return corvane::fuzz::driveControl(data, size, makeClassic);
}
