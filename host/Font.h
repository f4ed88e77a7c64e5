// A font object: name, size in points, character set, bold and italic. Fonts are shared
// references; an element or a control that copies a font copies its fields into its own.
#pragma once

#include <memory>
#include <string>

#include "host/Object.h"

namespace corvane::host {

struct FontDesc {
    std::string name = "Tahoma";
    double size = 8.25;
    int16_t charset = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontDesc&) const = default;
};

class Font : public Object {
public:
    Font() = default;
    explicit Font(FontDesc desc) : desc_(std::move(desc)) {}

    const FontDesc& desc() const { return desc_; }
    void setName(std::string n) { desc_.name = std::move(n); }
    void setSize(double s) { desc_.size = s; }
    void setCharset(int16_t c) { desc_.charset = c; }
    void setBold(bool b) { desc_.bold = b; }

    // Late-bound "Name", "Size", "Charset", "Bold", "Italic".
    Variant get(std::string_view name, const Args& args = {}) override;
    void put(std::string_view name, const Variant& value) override;
    std::string typeName() const override { return "Font"; }

private:
    FontDesc desc_;
};

using FontRef = std::shared_ptr<Font>;

inline FontRef makeFont(std::string name, double size, bool bold = false) {
    FontDesc d;
    d.name = std::move(name);
    d.size = size;
    d.bold = bold;
    return std::make_shared<Font>(d);
}

}  // namespace corvane::host
