// Lookup of resources: in the DLL the library is built as, else in the built-in table.
#include "host/Resources.h"

#include <cctype>

#include "host/HostError.h"
#include "host/Object.h"
#ifdef _WIN32
#include "host/win/ModuleResources.h"
#endif

namespace corvane::host {
namespace {

// A numeric identifier in canonical form, or the text itself for a name.
std::string canonicalId(std::string_view id) {
    bool digits = !id.empty();
    for (char c : id) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) return std::string(id);
    size_t first = id.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(id.substr(first));
}

}  // namespace

std::span<const unsigned char> findResource(std::string_view type, std::string_view id) {
    const std::string want = canonicalId(id);
#ifdef _WIN32
    // The library's own module holds the resources when it is a DLL; a program linked with the
    // library statically has only the table.
    if (auto bytes = win::findModuleResource(type, want); bytes.data()) return bytes;
#endif
    for (const EmbeddedResource* r = embeddedResources(); r->type; ++r) {
        if (sameName(r->type, type) && sameName(canonicalId(r->name), want)) {
            return {r->data, r->size};
        }
    }
    return {};
}

std::vector<uint8_t> loadResourceData(std::string_view type, std::string_view id) {
    auto data = findResource(type, id);
    if (data.data() == nullptr) {
        throw HostError(err::ResourceNotFound, "Resource with identifier '" + std::string(id) +
                                                   "' of type '" + std::string(type) +
                                                   "' not found");
    }
    return {data.begin(), data.end()};
}

}  // namespace corvane::host
