// An IDispatch over a host object that has no COM face of its own (a host form, an image list, a
// host object handed to a client), and the interface by which an object of this library gives
// back the host object it stands for, so that a host object that left comes back as itself.
#pragma once

#include <oaidl.h>

#include "host/HostError.h"
#include "host/Object.h"

namespace corvane::com {

// Implemented by every COM object of this library that stands for a host object. It is an
// in-process interface only: it never crosses an apartment, and no type library describes it.
extern const IID IID_IHostObject;
struct IHostObject : public IUnknown {
    virtual host::ObjectRef STDMETHODCALLTYPE hostObject() = 0;
};

// The host object behind an interface of this library, or null for another interface.
host::ObjectRef hostObjectOf(IUnknown* unknown);

// A new IDispatch with one reference over object. Names get dispatch ids as a client asks for
// them (ignoring case); a member the object lacks fails when it is invoked, with error 438.
IDispatch* makeHostDispatch(host::ObjectRef object);

// Fills excepInfo (when given) with a host error: the number as FACILITY_CONTROL's code (a number
// that is an HRESULT already stays one), its description (the standard one when it has none) and
// its source. Returns DISP_E_EXCEPTION.
HRESULT reportHostError(const host::HostError& error, EXCEPINFO* excepInfo);

}  // namespace corvane::com
