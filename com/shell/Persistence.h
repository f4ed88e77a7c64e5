// The controls' persisted properties between the host's property bag and a container's storage:
// a container's property bag (IPropertyBag) or a stream (IStream).
#pragma once

#include <objidl.h>
#include <ocidl.h>

#include <span>
#include <string>
#include <string_view>

#include "host/PropertyBag.h"

namespace corvane::com {

// Which control's properties: the keys a control reads and writes in its bag.
enum class ControlClass { Main, Classic };
std::span<const std::string_view> persistedKeys(ControlClass which);

// The values the container's bag holds for the control's keys; a key the bag lacks is left out,
// so the control takes its default. A value the bag cannot give is reported to errorLog, if
// given, and left out.
host::PropertyBag readPropertyBag(IPropertyBag* bag, IErrorLog* errorLog, ControlClass which);
// Writes every value of from into the container's bag.
HRESULT writePropertyBag(const host::PropertyBag& from, IPropertyBag* bag);

// The bag as stored in a stream, and read back. HostError 321 for a stream that does not hold one.
host::PropertyBag readStream(IStream* stream);
HRESULT writeStream(const host::PropertyBag& from, IStream* stream);
// The most bytes writeStream writes for from.
ULARGE_INTEGER streamSize(const host::PropertyBag& from);

}  // namespace corvane::com
