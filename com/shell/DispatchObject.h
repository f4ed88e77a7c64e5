// A host object over an outside IDispatch (a container's form, its image list and their parts):
// get, put and call go late-bound through GetIDsOfNames and Invoke, arguments are passed by
// reference so that a method can write them back, and an outside error becomes a HostError.
#pragma once

#include <oaidl.h>

#include <string>

#include "host/Object.h"

namespace corvane::com {

class DispatchObject : public host::Object {
public:
    // Keeps a reference to dispatch for its lifetime.
    explicit DispatchObject(IDispatch* dispatch);
    ~DispatchObject() override;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    IDispatch* dispatch() const { return dispatch_; }

    host::Variant get(std::string_view name, const host::Args& args = {}) override;
    // An object value is assigned by reference (DISPATCH_PROPERTYPUTREF) when the member takes
    // one, else by value.
    void put(std::string_view name, const host::Variant& value) override;
    host::Variant call(std::string_view name, host::Args& args) override;
    // The name of the object's type information, or "Object" when it offers none.
    std::string typeName() const override;

private:
    DISPID idOf(std::string_view name) const;
    host::Variant invoke(std::string_view name, WORD flags, host::Args& args, bool writeBack);

    IDispatch* dispatch_;
};

}  // namespace corvane::com
