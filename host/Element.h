// One element of a control's drawing surface: an image, a label, a field (text box, combo box,
// progress bar, date picker) or a hidden list used as a store. Every element has a position,
// a size, visibility, a tooltip and a tag; the rest depends on its kind. Setting a property the
// kind does not have raises error 438. Every read and change first makes the update its surface's
// owner put off, if one waits (host/SurfaceUpdates.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Font.h"
#include "host/Picture.h"
#include "host/SurfaceUpdates.h"
#include "host/Variant.h"

namespace corvane::host {

class Surface;

enum class ElementKind : uint8_t { Image, Label, TextBox, ComboBox, ProgressBar, DatePicker, List };
enum class Alignment : int16_t { Left = 0, Right = 1, Center = 2 };
// Elements a control lays over its design for keyboard access: key tips (labels the dump calls
// "keytip") and the pieces of the focus frame (plain labels). Neither takes the mouse, so the
// pointer reaches what lies under them; an array's members share member 0's.
enum class Overlay : uint8_t { None, KeyTip, FocusFrame };

const char* kindName(ElementKind kind);  // "image", "label", "textbox", ... as the dump writes

// OLE colours used as element defaults.
inline constexpr int32_t ColorWindowText = int32_t(0x80000008);
inline constexpr int32_t ColorButtonFace = int32_t(0x8000000F);
inline constexpr int32_t ColorWindow = int32_t(0x80000005);

// The properties of an element, all kinds together; what a kind does not use stays at its
// default. A loaded array member starts from a copy of member 0's properties.
struct ElementProps {
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    std::string toolTip;
    std::string tag;
    // Image.
    PictureRef picture;
    bool stretch = false;
    // Label.
    std::string caption;
    int32_t foreColor = ColorWindowText;
    int32_t backColor = ColorButtonFace;
    int16_t backStyle = 1;  // 0 transparent, 1 opaque
    bool autoSize = false;
    Alignment alignment = Alignment::Left;
    FontDesc font;  // labels and fields
    // Text box and combo box text.
    std::string text;
    // Combo box and list entries.
    std::vector<std::string> entries;
    // Progress bar.
    float min = 0, max = 100, value = 0;
    // Date picker.
    DateValue date;
    std::string customFormat;
    int16_t format = 1;  // 3 = custom format
    Overlay overlay = Overlay::None;
};

class ElementArray;

class alignas(64) Element {
public:
    // The name must outlive the element: it is the array's name or the surface's key.
    Element(Surface& surface, const std::string& name, int16_t index, ElementKind kind,
            const ElementProps& props);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element();

    const std::string& name() const { return *name_; }
    int16_t index() const { return index_; }  // -1 for a single element
    bool isArrayMember() const { return index_ >= 0; }
    ElementKind kind() const { return kind_; }
    Overlay overlay() const { return overlay_; }
    // Every property as one value, for comparing and saving.
    ElementProps props() const;
    Surface& surface() const;

    // Every kind.
    float left() const {
        surface_->settle();
        return left_;
    }
    float top() const {
        surface_->settle();
        return top_;
    }
    float width() const {
        surface_->settle();
        return width_;
    }
    float height() const {
        surface_->settle();
        return height_;
    }
    bool visible() const {
        surface_->settle();
        return visible_;
    }
    const std::string& toolTip() const;
    const std::string& tag() const {
        surface_->settle();
        return tag_;
    }
    // Error 6 for a value that is infinite or not a number, 380 for a negative size.
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    void setVisible(bool v);
    void setToolTip(std::string v);
    void setTag(std::string v);
    void bringToFront();

    // Image. A picture given to an image that does not stretch sets its size (15 twips a
    // pixel); nothing keeps the size.
    const PictureRef& picture() const;
    void setPicture(PictureRef p);
    bool stretch() const;
    void setStretch(bool v);

    // Label. An auto-size label takes the size of its text each time its caption is set.
    const std::string& caption() const;
    void setCaption(std::string v);
    int32_t foreColor() const;
    void setForeColor(int32_t v);
    int32_t backColor() const;
    void setBackColor(int32_t v);
    int16_t backStyle() const;
    void setBackStyle(int16_t v);
    bool autoSize() const;
    void setAutoSize(bool v);
    Alignment alignment() const;
    void setAlignment(Alignment v);
    const FontDesc& font() const;
    void setFont(const FontDesc& f);

    // Text box and combo box.
    const std::string& text() const;
    void setText(std::string v);

    // Combo box and list: entries 0 to count - 1; a missing index raises error 5.
    void addItem(std::string entry);
    void removeItem(int index);
    void clearItems();
    const std::string& item(int index) const;
    int listCount() const;
    const std::vector<std::string>& entries() const;

    // Progress bar: a value outside min..max, or a max not above min, raises error 380.
    float min() const;
    float max() const;
    float value() const;
    void setMin(float v);
    void setMax(float v);
    void setValue(float v);

    // Date picker. The text is the value written in the custom format when the format is 3,
    // else in ISO form.
    DateValue date() const;
    void setDate(DateValue v);
    const std::string& customFormat() const;
    void setCustomFormat(std::string v);
    int16_t format() const;
    void setFormat(int16_t v);
    std::string dateText() const;

private:
    friend class ElementArray;
    friend class Surface;

    // What only tooltips, fields and lists use, kept apart so that the elements a rebuild walks
    // over stay small. Absent until one of them is set to something other than its default.
    struct Rare {
        std::string toolTip;
        std::string text;
        std::vector<std::string> entries;
        float min = 0, max = 100, value = 0;
        DateValue date;
        std::string customFormat;
        int16_t format = 1;  // 3 = custom format
    };

    void require(bool ok, const char* member) const;
    // The surface as the element's notices and measurements need it.
    Surface& owner() const;
    void changed();
    void coldChanged();
    void hitAreaChanged();
    const Rare& rare() const;
    Rare& rareForWrite();
    // Takes over what a newly loaded member copies from member 0 (see ElementArray::load).
    void loadFrom(const Element& design);
    [[gnu::noinline]] void copyColdFrom(const Element& design);

    // What every rebuild touches lies together in the first cache line: the neighbours in the
    // surface's front-to-back order (kept by the surface), the surface, the geometry, the flags,
    // and the versions that let a load skip the rest when nothing there changed. coldVersion_
    // counts the changes of everything else a load copies; a member remembers its own count and
    // member 0's at its last load.
    Element* zFront_ = nullptr;
    Element* zBack_ = nullptr;
    SurfaceUpdates* surface_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int16_t index_;
    ElementKind kind_;
    bool inOrder_ = false;
    bool visible_ = true;
    bool stretch_ = false;
    bool coldCopied_ = false;  // a load has copied everything at least once
    bool inSlot_ = false;      // a loaded member in its array's slot
    uint32_t coldVersion_ = 0;
    uint32_t coldSeen_ = 0;
    uint32_t designSeen_ = 0;

    const std::string* name_;
    bool autoSize_ = false;
    Overlay overlay_ = Overlay::None;
    int16_t backStyle_ = 1;  // 0 transparent, 1 opaque
    Alignment alignment_ = Alignment::Left;
    int32_t foreColor_ = ColorWindowText;
    int32_t backColor_ = ColorButtonFace;
    PictureRef picture_;
    // Fonts are few and shared: each element points at one copy per distinct description.
    const FontDesc* font_;
    std::string caption_;
    std::string tag_;
    std::unique_ptr<Rare> rare_;
    ElementArray* array_ = nullptr;  // a member's array, told when the member shows or hides
};

// The shared copy of a font description (one per thread that asks); it lives as long as the
// program. Passing a shared copy back returns it as it is.
const FontDesc& sharedFontDesc(const FontDesc& desc);

}  // namespace corvane::host
