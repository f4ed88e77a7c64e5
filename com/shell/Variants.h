// Values crossing COM: automation VARIANTs to and from the host's values, by-reference write-back,
// and the objects that cross both ways (outside objects called late-bound through host::Object,
// the host's pictures and fonts leaving as the platform's picture and font objects).
#pragma once

#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>

#include "host/Variant.h"

namespace corvane::com {

// Whether an argument is a left-out optional one (VT_ERROR holding DISP_E_PARAMNOTFOUND).
bool isMissing(const VARIANT& v);

// The host value of a VARIANT, given by value or as VT_BYREF of any kind (VT_BYREF|VT_VARIANT
// included). Objects go through fromDispatch. HostError 13 for a type the host cannot hold.
host::Variant fromVariant(const VARIANT& v);

// out (not initialised by the caller) receives a new VARIANT for value; the caller clears it.
// Objects go through toDispatch; nothing becomes VT_DISPATCH null.
void toVariant(const host::Variant& value, VARIANT* out);

// Stores value into the caller's variable behind a by-reference argument: VT_BYREF|t gets value
// converted to t (HostError 13 or 6 when it does not convert), VT_BYREF|VT_VARIANT gets the value
// as toVariant makes it. An argument that is not by reference is left alone.
void writeBack(const VARIANT& byRefArgument, const host::Variant& value);

// The host object for an interface from outside: an object that left through toDispatch comes
// back as the host object it was; a picture object (IPictureDisp) becomes a host::Picture, a font
// object (IFontDisp) a host::Font; any other IDispatch a host::Object whose get, put and call go
// late-bound through the interface. Null stays nothing.
host::ObjectRef fromDispatch(IDispatch* dispatch);

// The interface a host object leaves as, with a reference for the caller: a host::Picture as a
// picture object (IPictureDisp), a host::Font as a font object (IFontDisp), an outside object
// that came in through fromDispatch as its own interface, any other host object as an IDispatch
// over its late-bound members. Null for nothing.
IDispatch* toDispatch(const host::ObjectRef& object);

}  // namespace corvane::com
