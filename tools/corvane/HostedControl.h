// The control a script drives, whichever it is: its late-bound object, its lifecycle, its
// drawing surface and its dispatch table, made by the name Host.Control gives.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/Object.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::cli {

class HostedControl {
public:
    // The control scripts get unless they name another.
    static constexpr std::string_view DefaultName = "DEREdededUriderav";

    // Makes the named control (ignoring case) in the site; null when this build has no control
    // of that name.
    static std::unique_ptr<HostedControl> create(std::string_view name, host::ControlSite& site,
                                                 const host::TextMetrics& metrics);
    // Whether create would make a control of that name.
    static bool available(std::string_view name);

    const std::string& name() const { return name_; }
    host::Object& object() { return *object_; }
    host::ContainedControl& lifecycle() { return *lifecycle_; }
    host::Surface& surface() { return *surface_; }
    const host::InterfaceInfo& table() const { return *table_; }

private:
    HostedControl() = default;

    std::string name_;
    std::shared_ptr<host::Object> object_;
    host::ContainedControl* lifecycle_ = nullptr;
    host::Surface* surface_ = nullptr;
    const host::InterfaceInfo* table_ = nullptr;
};

}  // namespace corvane::cli
