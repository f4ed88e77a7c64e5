// The property bag a container keeps a control's persisted properties in: typed values by key,
// nothing stored for a value equal to its default, saved as a JSON document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Variant.h"

namespace corvane::host {

class PropertyBag {
public:
    // The stored value, or defaultValue when the key holds none. Keys compare ignoring ASCII
    // case. A stored font comes back as a new font object each time, so that changing it
    // leaves the bag as it was.
    Variant read(std::string_view key, const Variant& defaultValue = {}) const;
    // Stores value under key, whatever it is.
    void write(std::string_view key, const Variant& value);
    // Stores value unless it equals defaultValue; an equal value removes what the key held.
    // Numbers compare by value whatever their type, fonts by their fields, pictures by their
    // pixels, other objects by identity. Storable values: Empty, Boolean, Integer, Long, Single,
    // Double, String, Date, a font, a picture, nothing; another object is error 13.
    void write(std::string_view key, const Variant& value, const Variant& defaultValue);
    bool contains(std::string_view key) const;
    void remove(std::string_view key);
    // The stored keys in the order they were first written.
    std::vector<std::string> keys() const;
    bool empty() const { return entries_.empty(); }

    // The JSON document of the bag. Every value is an object whose only member names its type:
    // {"integer": 0}, {"long": 1}, {"single": 1.5}, {"double": 2.5}, {"boolean": true},
    // {"string": "..."}, {"date": 45000.5}, {"empty": null}, {"nothing": null},
    // {"font": {"name", "size", "charset", "bold", "italic"}},
    // {"picture": {"width", "height", "source", "png": base64 PNG bytes}}.
    std::string toJson() const;
    // Reads a document; origin names it in errors. Error 321 naming origin and the byte
    // position for malformed text (values nested deeper than 64 levels and numbers beyond a
    // double's range included), naming the key for a value of an unknown type or a value that
    // does not fit its type.
    static PropertyBag fromJson(std::string_view text, std::string_view origin);

    // Writes the document atomically (a new file in the same folder renamed over path). A bag
    // saved over another keeps that file's permissions; a new one gets 0666 less the umask.
    void saveToFile(const std::string& path) const;
    // Error 53 when the file does not exist, 75 when it cannot be read, is no regular file or is
    // larger than 64 MB, 321 as fromJson; nothing is loaded on error.
    static PropertyBag loadFromFile(const std::string& path);

private:
    struct Entry {
        std::string key;
        Variant value;
    };
    const Entry* find(std::string_view key) const;

    std::vector<Entry> entries_;
};

}  // namespace corvane::host
