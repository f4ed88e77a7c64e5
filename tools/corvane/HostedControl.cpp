// The controls a script can host.
#include "tools/corvane/HostedControl.h"

#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"

namespace corvane::cli {

namespace {

// The classic control, which a script asks for by this name.
constexpr std::string_view ClassicName = "VERIrazarUravuduz";

}  // namespace

// Keep these names in step with those create() tests, or a name could pass here and still get null
// there.
bool HostedControl::available(std::string_view name) {
    return host::sameName(name, DefaultName) || host::sameName(name, ClassicName);
}

std::unique_ptr<HostedControl> HostedControl::create(std::string_view name, host::ControlSite& site,
                                                     const host::TextMetrics& metrics) {
    if (host::sameName(name, ClassicName)) {
        // The constructor is private, which rules out std::make_unique here.
        std::unique_ptr<HostedControl> hosted(new HostedControl());
        auto control = std::make_shared<classic::VERIrazarUravuduz>(&site, metrics);
        hosted->name_ = std::string(ClassicName);
        // The three raw pointers are taken while the local pointer still holds the control,
        // because the move into object_ below empties it. They own nothing; object_ keeps the
        // control alive for as long as this HostedControl exists.
        hosted->lifecycle_ = control.get();
        hosted->surface_ = &control->surface();
        hosted->table_ = &classic::classicInterface();
        hosted->object_ = std::move(control);
        return hosted;
    }
    // A name that matches neither control ends here, before anything is built.
    if (!host::sameName(name, DefaultName)) return nullptr;
    std::unique_ptr<HostedControl> hosted(new HostedControl());
    auto control = std::make_shared<core::DEREdededUriderav>(&site, metrics);
    hosted->name_ = std::string(DefaultName);
    hosted->lifecycle_ = control.get();
    hosted->surface_ = &control->surface();
    hosted->table_ = &core::controlInterface();
    hosted->object_ = std::move(control);
    return hosted;
}

}  // namespace corvane::cli
