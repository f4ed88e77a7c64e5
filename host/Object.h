// Late-bound objects: members reached by name at run time, as the host's forms, image lists,
// pictures, fonts and the controls themselves are. An unknown member raises error 438.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Variant.h"

namespace corvane::host {

using Args = std::vector<Variant>;

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // Reads a property (with optional index arguments).
    virtual Variant get(std::string_view name, const Args& args = {});
    // Writes a property.
    virtual void put(std::string_view name, const Variant& value);
    // Calls a method; arguments are passed by reference, so a method may write them back.
    virtual Variant call(std::string_view name, Args& args);
    Variant call(std::string_view name) {
        Args none;
        return call(name, none);
    }

    // The type name a host would show for the object ("Form", "Picture", "ImageList").
    virtual std::string typeName() const { return "Object"; }

protected:
    [[noreturn]] void unsupported(std::string_view name) const;
};

// Member names of late-bound objects compare ignoring ASCII case.
bool sameName(std::string_view a, std::string_view b);

}  // namespace corvane::host
