// Fuzz target: the settings store on any settings file. The input is the file's content,
// optionally followed after NUL bytes by a section, a key, a value and a second key. Reading
// never fails; saving the key stores exactly that value, leaves the second key as it read
// before, and saving the same value again leaves the file as it was, so that escaping and
// unescaping lose nothing of any entry the file holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "ScratchFolder.h"
#include "host/Object.h"
#include "host/SettingsStore.h"
#include "host/TempFiles.h"

namespace {

std::string orDefault(const std::vector<std::string_view>& parts, size_t at, const char* def) {
    return at < parts.size() && !parts[at].empty() ? std::string(parts[at]) : def;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace corvane;
    constexpr const char* App = "fuzz";
    static host::SettingsStore store(fuzz::scratchFolder());
    static const std::string file = store.filePath(App);

    const std::vector<std::string_view> parts =
        fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 5);
    host::writeFile(file, parts[0]);
    const std::string section = orDefault(parts, 1, "Section");
    const std::string key = orDefault(parts, 2, "Key");
    const std::string value = orDefault(parts, 3, "value");
    const std::string other = orDefault(parts, 4, "Other");

    const std::string otherBefore = store.GetSetting(App, section, other, "\x01unset");
    store.GetSetting(App, section, key);

    store.SaveSetting(App, section, key, value);
    if (store.GetSetting(App, section, key) != value) __builtin_trap();
    if (!host::sameName(key, other) &&
        store.GetSetting(App, section, other, "\x01unset") != otherBefore) {
        __builtin_trap();
    }
    const std::string saved = host::readTextFile(file);
    store.SaveSetting(App, section, key, value);
    if (host::readTextFile(file) != saved) __builtin_trap();
    return 0;
}
