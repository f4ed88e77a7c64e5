// The host's pictures as the platform's picture objects, and the platform's pictures as the
// host's: a host picture leaves as a real OLE picture (a bitmap when it is opaque, an icon with
// its alpha and mask when any pixel is transparent, so that it renders with its transparency)
// and comes back as the same host picture; an outside picture is rendered into 32-bit pixels.
#pragma once

#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>

#include "host/Picture.h"

namespace corvane::com {

// A picture object (IPictureDisp) with one reference for the caller. The same host picture gives
// the same object while either lives. HostError 481 when the platform cannot make it.
IDispatch* pictureToOle(const host::PictureRef& picture);

// The host picture for a picture object: the one it was made from, or for an outside one its
// rendering, labelled "ole:picture". Null when unknown is no picture object; HostError 481 for a
// picture that cannot be rendered or is larger than the host takes.
host::ObjectRef pictureFromOle(IUnknown* unknown);

}  // namespace corvane::com
