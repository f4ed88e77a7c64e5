// The host's fonts as the platform's font objects and back: name, size, character set, bold and
// italic cross both ways.
#pragma once

#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>

#include "host/Font.h"

namespace corvane::com {

// A font object (IFontDisp) with one reference for the caller, holding the font's fields. The
// same host font gives the same object while either lives, brought up to the font's fields.
IDispatch* fontToOle(const host::FontRef& font);

// The host font for a font object: the one it was made from, brought up to the object's fields,
// or a new one for an outside object. Null when unknown is no font object.
host::ObjectRef fontFromOle(IUnknown* unknown);

}  // namespace corvane::com
