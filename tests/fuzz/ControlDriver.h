// Drives a control with a stream of calls read from a fuzz input: members of its dispatch table
// with arguments of every type, mouse and field actions on its surface, answers to its menus,
// form moves and the lifecycle around them, in a container whose event handler calls back into
// the control. Only host errors may come out of a call; the scene must stay dumpable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/Object.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane::fuzz {

// The control under test, reached through its late-bound object and its dispatch table.
struct DrivenControl {
    std::shared_ptr<host::Object> object;
    host::ContainedControl* lifecycle = nullptr;
    host::Surface* surface = nullptr;
    const host::InterfaceInfo* table = nullptr;
};

using MakeControl = DrivenControl (*)(host::ControlSite& site, const host::TextMetrics& metrics);

// Runs one input against a new control made by make; returns 0 as libFuzzer's entry point does.
int driveControl(const uint8_t* data, size_t size, MakeControl make);

}  // namespace corvane::fuzz
