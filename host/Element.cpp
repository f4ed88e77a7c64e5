// Element properties by kind: the kind checks, the sizing rules of images and auto-size labels,
// the entry list of combo and list boxes, the range rules of progress bars and the text of date
// pickers. Every setter tells the surface only when a value really changed.
#include "host/Element.h"

#include <cmath>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

constexpr float TwipsPerPixel = 15;

bool isField(ElementKind k) {
    return k == ElementKind::TextBox || k == ElementKind::ComboBox ||
           k == ElementKind::ProgressBar || k == ElementKind::DatePicker;
}
bool hasEntries(ElementKind k) {
    return k == ElementKind::ComboBox || k == ElementKind::List;
}
bool hasText(ElementKind k) {
    return k == ElementKind::TextBox || k == ElementKind::ComboBox;
}
// Labels, text boxes, combo and list boxes carry colours; pictures, progress bars and date
// pickers draw in the system's colours.
bool hasColours(ElementKind k) {
    return k == ElementKind::Label || hasText(k) || hasEntries(k);
}
bool hasFont(ElementKind k) {
    return k == ElementKind::Label || (isField(k) && k != ElementKind::ProgressBar) ||
           k == ElementKind::List;
}

void requireSize(float v) {
    if (std::isnan(v) || v < 0) throw HostError(err::InvalidPropertyValue);
}

}  // namespace

const char* kindName(ElementKind kind) {
    switch (kind) {
        case ElementKind::Image:
            return "image";
        case ElementKind::Label:
            return "label";
        case ElementKind::TextBox:
            return "textbox";
        case ElementKind::ComboBox:
            return "combobox";
        case ElementKind::ProgressBar:
            return "progressbar";
        case ElementKind::DatePicker:
            return "datepicker";
        case ElementKind::List:
            return "list";
    }
    return "element";
}

Element::Element(Surface& surface, std::string name, int16_t index, ElementKind kind,
                 ElementProps props)
    : surface_(surface),
      index_(index),
      kind_(kind),
      name_(std::move(name)),
      props_(std::move(props)) {}

void Element::require(bool ok, [[maybe_unused]] const char* member) const {
    if (!ok) throw HostError(err::MemberNotSupported);
}

// Observers may unload this element while they are told, so this is always a setter's last step.
void Element::changed() {
    surface_.notifyChanged(*this);
}

// ---- Every kind ----

void Element::setLeft(float v) {
    if (props_.left == v) return;
    props_.left = v;
    changed();
}

void Element::setTop(float v) {
    if (props_.top == v) return;
    props_.top = v;
    changed();
}

void Element::setWidth(float v) {
    requireSize(v);
    if (props_.width == v) return;
    props_.width = v;
    changed();
}

void Element::setHeight(float v) {
    requireSize(v);
    if (props_.height == v) return;
    props_.height = v;
    changed();
}

void Element::setVisible(bool v) {
    if (props_.visible == v) return;
    props_.visible = v;
    changed();
}

void Element::setToolTip(std::string v) {
    if (props_.toolTip == v) return;
    props_.toolTip = std::move(v);
    changed();
}

void Element::setTag(std::string v) {
    if (props_.tag == v) return;
    props_.tag = std::move(v);
    changed();
}

void Element::bringToFront() {
    surface_.bringToFront(*this);
}

// ---- Image ----

const PictureRef& Element::picture() const {
    require(kind_ == ElementKind::Image, "Picture");
    return props_.picture;
}

void Element::setPicture(PictureRef p) {
    require(kind_ == ElementKind::Image, "Picture");
    float w = props_.width, h = props_.height;
    if (p && !props_.stretch) {
        w = float(p->width()) * TwipsPerPixel;
        h = float(p->height()) * TwipsPerPixel;
    }
    if (props_.picture == p && props_.width == w && props_.height == h) return;
    props_.picture = std::move(p);
    props_.width = w;
    props_.height = h;
    changed();
}

bool Element::stretch() const {
    require(kind_ == ElementKind::Image, "Stretch");
    return props_.stretch;
}

// An image that stops stretching goes back to its picture's own size.
void Element::setStretch(bool v) {
    require(kind_ == ElementKind::Image, "Stretch");
    float w = props_.width, h = props_.height;
    if (!v && props_.picture) {
        w = float(props_.picture->width()) * TwipsPerPixel;
        h = float(props_.picture->height()) * TwipsPerPixel;
    }
    if (props_.stretch == v && props_.width == w && props_.height == h) return;
    props_.stretch = v;
    props_.width = w;
    props_.height = h;
    changed();
}

// ---- Label ----

const std::string& Element::caption() const {
    require(kind_ == ElementKind::Label, "Caption");
    return props_.caption;
}

// Setting the caption of an auto-size label measures it even when the text is the same, so a
// width set by hand since then gives way again.
void Element::setCaption(std::string v) {
    require(kind_ == ElementKind::Label, "Caption");
    TextSize size{props_.width, props_.height};
    if (props_.autoSize) size = surface_.metrics().measure(v, props_.font);
    if (props_.caption == v && props_.width == size.width && props_.height == size.height) {
        return;
    }
    props_.caption = std::move(v);
    props_.width = size.width;
    props_.height = size.height;
    changed();
}

int32_t Element::foreColor() const {
    require(hasColours(kind_), "ForeColor");
    return props_.foreColor;
}

void Element::setForeColor(int32_t v) {
    require(hasColours(kind_), "ForeColor");
    if (props_.foreColor == v) return;
    props_.foreColor = v;
    changed();
}

int32_t Element::backColor() const {
    require(hasColours(kind_), "BackColor");
    return props_.backColor;
}

void Element::setBackColor(int32_t v) {
    require(hasColours(kind_), "BackColor");
    if (props_.backColor == v) return;
    props_.backColor = v;
    changed();
}

int16_t Element::backStyle() const {
    require(kind_ == ElementKind::Label, "BackStyle");
    return props_.backStyle;
}

void Element::setBackStyle(int16_t v) {
    require(kind_ == ElementKind::Label, "BackStyle");
    if (v != 0 && v != 1) throw HostError(err::InvalidPropertyValue);
    if (props_.backStyle == v) return;
    props_.backStyle = v;
    changed();
}

bool Element::autoSize() const {
    require(kind_ == ElementKind::Label, "AutoSize");
    return props_.autoSize;
}

// Turning auto-size on fits the label to its caption at once.
void Element::setAutoSize(bool v) {
    require(kind_ == ElementKind::Label, "AutoSize");
    TextSize size{props_.width, props_.height};
    if (v) size = surface_.metrics().measure(props_.caption, props_.font);
    if (props_.autoSize == v && props_.width == size.width && props_.height == size.height) {
        return;
    }
    props_.autoSize = v;
    props_.width = size.width;
    props_.height = size.height;
    changed();
}

Alignment Element::alignment() const {
    require(kind_ == ElementKind::Label, "Alignment");
    return props_.alignment;
}

void Element::setAlignment(Alignment v) {
    require(kind_ == ElementKind::Label, "Alignment");
    if (v != Alignment::Left && v != Alignment::Right && v != Alignment::Center) {
        throw HostError(err::InvalidPropertyValue);
    }
    if (props_.alignment == v) return;
    props_.alignment = v;
    changed();
}

const FontDesc& Element::font() const {
    require(hasFont(kind_), "Font");
    return props_.font;
}

// An auto-size label refits to its caption in the new font.
void Element::setFont(const FontDesc& f) {
    require(hasFont(kind_), "Font");
    TextSize size{props_.width, props_.height};
    if (kind_ == ElementKind::Label && props_.autoSize) {
        size = surface_.metrics().measure(props_.caption, f);
    }
    if (props_.font == f && props_.width == size.width && props_.height == size.height) return;
    props_.font = f;
    props_.width = size.width;
    props_.height = size.height;
    changed();
}

// ---- Text box and combo box ----

const std::string& Element::text() const {
    require(hasText(kind_), "Text");
    return props_.text;
}

void Element::setText(std::string v) {
    require(hasText(kind_), "Text");
    if (props_.text == v) return;
    props_.text = std::move(v);
    changed();
}

// ---- Combo box and list ----

void Element::addItem(std::string entry) {
    require(hasEntries(kind_), "AddItem");
    props_.entries.push_back(std::move(entry));
    changed();
}

void Element::removeItem(int index) {
    require(hasEntries(kind_), "RemoveItem");
    if (index < 0 || index >= int(props_.entries.size())) {
        throw HostError(err::InvalidProcedureCall);
    }
    props_.entries.erase(props_.entries.begin() + index);
    changed();
}

void Element::clearItems() {
    require(hasEntries(kind_), "Clear");
    if (props_.entries.empty()) return;
    props_.entries.clear();
    changed();
}

const std::string& Element::item(int index) const {
    require(hasEntries(kind_), "List");
    if (index < 0 || index >= int(props_.entries.size())) {
        throw HostError(err::InvalidProcedureCall);
    }
    return props_.entries[size_t(index)];
}

int Element::listCount() const {
    require(hasEntries(kind_), "ListCount");
    return int(props_.entries.size());
}

const std::vector<std::string>& Element::entries() const {
    require(hasEntries(kind_), "List");
    return props_.entries;
}

// ---- Progress bar ----
// The range always holds min < max and min <= value <= max. Moving a bound past the value
// drags the value with it, so a reset that sets max, then min, then value works whenever the new
// max lies above the old min.

float Element::min() const {
    require(kind_ == ElementKind::ProgressBar, "Min");
    return props_.min;
}

float Element::max() const {
    require(kind_ == ElementKind::ProgressBar, "Max");
    return props_.max;
}

float Element::value() const {
    require(kind_ == ElementKind::ProgressBar, "Value");
    return props_.value;
}

void Element::setMin(float v) {
    require(kind_ == ElementKind::ProgressBar, "Min");
    if (std::isnan(v) || v >= props_.max) throw HostError(err::InvalidPropertyValue);
    if (props_.min == v) return;
    props_.min = v;
    if (props_.value < v) props_.value = v;
    changed();
}

void Element::setMax(float v) {
    require(kind_ == ElementKind::ProgressBar, "Max");
    if (std::isnan(v) || v <= props_.min) throw HostError(err::InvalidPropertyValue);
    if (props_.max == v) return;
    props_.max = v;
    if (props_.value > v) props_.value = v;
    changed();
}

void Element::setValue(float v) {
    require(kind_ == ElementKind::ProgressBar, "Value");
    if (std::isnan(v) || v < props_.min || v > props_.max) {
        throw HostError(err::InvalidPropertyValue);
    }
    if (props_.value == v) return;
    props_.value = v;
    changed();
}

// ---- Date picker ----

DateValue Element::date() const {
    require(kind_ == ElementKind::DatePicker, "Value");
    return props_.date;
}

void Element::setDate(DateValue v) {
    require(kind_ == ElementKind::DatePicker, "Value");
    if (props_.date == v) return;
    props_.date = v;
    changed();
}

const std::string& Element::customFormat() const {
    require(kind_ == ElementKind::DatePicker, "CustomFormat");
    return props_.customFormat;
}

void Element::setCustomFormat(std::string v) {
    require(kind_ == ElementKind::DatePicker, "CustomFormat");
    if (props_.customFormat == v) return;
    props_.customFormat = std::move(v);
    changed();
}

int16_t Element::format() const {
    require(kind_ == ElementKind::DatePicker, "Format");
    return props_.format;
}

// Formats 0 to 3: long date, short date, time, custom.
void Element::setFormat(int16_t v) {
    require(kind_ == ElementKind::DatePicker, "Format");
    if (v < 0 || v > 3) throw HostError(err::InvalidPropertyValue);
    if (props_.format == v) return;
    props_.format = v;
    changed();
}

std::string Element::dateText() const {
    require(kind_ == ElementKind::DatePicker, "Text");
    if (props_.format == 3) return formatDate(props_.date, props_.customFormat);
    return isoDate(props_.date);
}

}  // namespace corvane::host
