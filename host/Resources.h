// The library's built-in resources (theme pictures, the type library description), compiled in
// at build time and found by type and identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::host {

struct EmbeddedResource {
    const char* type;  // "BLUE", "idl", ...
    const char* name;  // "101", "Corvane", ...
    const unsigned char* data;
    size_t size;
};

// The table generated at build time, ended by an entry with a null type.
const EmbeddedResource* embeddedResources();

// The bytes of resource (type, id): types match ignoring case; the identifier is a number or a
// name ("101" and "0101" name the same numbered resource). Null span when there is none.
std::span<const unsigned char> findResource(std::string_view type, std::string_view id);

// As findResource, but error 326 naming the type and identifier when there is none.
std::vector<uint8_t> loadResourceData(std::string_view type, std::string_view id);

}  // namespace corvane::host
