// Element properties by kind: the kind checks, the sizing rules of images and auto-size labels,
// the entry list of combo and list boxes, the range rules of progress bars and the text of date
// pickers. Every setter tells the surface only when a value really changed.
#include "host/Element.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "host/Dates.h"
#include "host/ElementArray.h"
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

// Error 6 for a size that is infinite or not a number, 380 for a negative one.
void requireSize(float v) {
    if (requireFinite(v) < 0) throw HostError(err::InvalidPropertyValue);
}

}  // namespace

namespace {

// The shared font descriptions of one thread: a set whose nodes never move, so the addresses
// handed out stay good as it grows, and those addresses, so that a shared copy passed back is
// known at once. Sizes compare by value, except that a size that is not a number finds the copy
// with the same bits; 0 and -0 are one size. Each thread has its own pool and needs no lock; the
// pools are never freed, so a copy stays good wherever it is used later.
struct FontPool {
    struct Hash {
        size_t operator()(const FontDesc& d) const {
            size_t h = std::hash<std::string>{}(d.name);
            const double size = d.size == 0 ? 0.0 : d.size;
            h = h * 31 + std::hash<uint64_t>{}(std::bit_cast<uint64_t>(size));
            h = h * 31 + size_t(uint16_t(d.charset)) * 4 + size_t(d.bold) * 2 + size_t(d.italic);
            return h;
        }
    };
    struct Same {
        bool operator()(const FontDesc& a, const FontDesc& b) const {
            const bool sameSize = a.size == b.size || std::bit_cast<uint64_t>(a.size) ==
                                                          std::bit_cast<uint64_t>(b.size);
            return sameSize && a.charset == b.charset && a.bold == b.bold && a.italic == b.italic &&
                   a.name == b.name;
        }
    };
    std::unordered_set<FontDesc, Hash, Same> descs;
    std::unordered_set<const FontDesc*> handedOut;
    const FontDesc* last = nullptr;
};

FontPool& threadFontPool() {
    thread_local FontPool* pool = [] {
        static std::mutex guard;
        static auto* every = new std::vector<FontPool*>;  // keeps each thread's pool reachable
        auto* made = new FontPool;
        std::lock_guard<std::mutex> lock(guard);
        every->push_back(made);
        return made;
    }();
    return *pool;
}

}  // namespace

const FontDesc& sharedFontDesc(const FontDesc& desc) {
    FontPool& pool = threadFontPool();
    if (&desc == pool.last || pool.handedOut.count(&desc)) return desc;
    const FontDesc& shared = *pool.descs.insert(desc).first;
    pool.handedOut.insert(&shared);
    pool.last = &shared;
    return shared;
}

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

const Element::Rare& Element::rare() const {
    static const Rare none;
    return rare_ ? *rare_ : none;
}

Element::Rare& Element::rareForWrite() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

Element::Element(Surface& surface, const std::string& name, int16_t index, ElementKind kind,
                 const ElementProps& props)
    : surface_(&surface),
      left_(props.left),
      top_(props.top),
      width_(props.width),
      height_(props.height),
      index_(index),
      kind_(kind),
      visible_(props.visible),
      stretch_(props.stretch),
      name_(&name),
      autoSize_(props.autoSize),
      overlay_(props.overlay),
      backStyle_(props.backStyle),
      alignment_(props.alignment),
      foreColor_(props.foreColor),
      backColor_(props.backColor),
      picture_(props.picture),
      font_(&sharedFontDesc(props.font)),
      caption_(props.caption),
      tag_(props.tag) {
    const Rare none;
    if (props.toolTip != none.toolTip || props.text != none.text || !props.entries.empty() ||
        props.min != none.min || props.max != none.max || props.value != none.value ||
        !(props.date == none.date) || props.customFormat != none.customFormat ||
        props.format != none.format) {
        rare_ = std::make_unique<Rare>(Rare{props.toolTip, props.text, props.entries, props.min,
                                            props.max, props.value, props.date, props.customFormat,
                                            props.format});
    }
}

Element::~Element() = default;

Surface& Element::surface() const {
    return owner();
}

// The surface is the only SurfaceUpdates an element is made with.
Surface& Element::owner() const {
    return static_cast<Surface&>(*surface_);
}

ElementProps Element::props() const {
    surface_->settle();
    ElementProps p;
    p.left = left_;
    p.top = top_;
    p.width = width_;
    p.height = height_;
    p.visible = visible_;
    p.toolTip = rare().toolTip;
    p.tag = tag_;
    p.picture = picture_;
    p.stretch = stretch_;
    p.caption = caption_;
    p.foreColor = foreColor_;
    p.backColor = backColor_;
    p.backStyle = backStyle_;
    p.autoSize = autoSize_;
    p.alignment = alignment_;
    p.font = *font_;
    p.text = rare().text;
    p.entries = rare().entries;
    p.min = rare().min;
    p.max = rare().max;
    p.value = rare().value;
    p.date = rare().date;
    p.customFormat = rare().customFormat;
    p.format = rare().format;
    p.overlay = overlay_;
    return p;
}

// What a newly loaded member takes over from member 0. Tag, tooltip and entries start empty,
// the member starts hidden, and the progress value starts at 0 held inside the copied range.
// Assigning into a reused member lets it keep the capacity of its strings, so reloading after an
// unload allocates nothing; values that usually match already are compared before they are
// copied, which costs less than copying them over themselves.
void Element::loadFrom(const Element& design) {
    left_ = design.left_;
    top_ = design.top_;
    width_ = design.width_;
    height_ = design.height_;
    visible_ = false;
    stretch_ = design.stretch_;
    // Neither this member nor member 0 changed anything else since the last load: what the load
    // would copy is there already, and the rest of the element is not touched at all.
    if (coldCopied_ && coldSeen_ == coldVersion_ && designSeen_ == design.coldVersion_) return;
    copyColdFrom(design);
}

void Element::copyColdFrom(const Element& design) {
    tag_.clear();
    if (picture_ != design.picture_) picture_ = design.picture_;
    if (caption_ != design.caption_) caption_ = design.caption_;
    foreColor_ = design.foreColor_;
    backColor_ = design.backColor_;
    backStyle_ = design.backStyle_;
    autoSize_ = design.autoSize_;
    alignment_ = design.alignment_;
    font_ = design.font_;
    if (rare_ || design.rare_) {
        const Rare& from = design.rare();
        Rare& to = rareForWrite();
        to.toolTip.clear();
        if (to.text != from.text) to.text = from.text;
        to.entries.clear();
        to.min = from.min;
        to.max = from.max;
        to.value = std::clamp(0.0f, from.min, from.max);
        to.date = from.date;
        if (to.customFormat != from.customFormat) to.customFormat = from.customFormat;
        to.format = from.format;
    }
    coldCopied_ = true;
    coldSeen_ = coldVersion_;
    designSeen_ = design.coldVersion_;
}

void Element::require(bool ok, [[maybe_unused]] const char* member) const {
    if (!ok) throw HostError(err::MemberNotSupported);
}

// Observers may unload this element while they are told, so this is always a setter's last step.
void Element::changed() {
    owner().notifyChanged(*this);
}

// Anything a load copies besides the geometry, the visibility and the stretch flag changed.
void Element::coldChanged() {
    ++coldVersion_;
    changed();
}

// The surface finds elements under the pointer by their left edge and width.
void Element::hitAreaChanged() {
    owner().notifyHitAreaMoved();
}

// ---- Every kind ----

void Element::setLeft(float v) {
    surface_->settle();
    requireFinite(v);
    if (left_ == v) return;
    hitAreaChanged();
    left_ = v;
    changed();
}

void Element::setTop(float v) {
    surface_->settle();
    requireFinite(v);
    if (top_ == v) return;
    top_ = v;
    changed();
}

void Element::setWidth(float v) {
    surface_->settle();
    requireSize(v);
    if (width_ == v) return;
    hitAreaChanged();
    width_ = v;
    changed();
}

void Element::setHeight(float v) {
    surface_->settle();
    requireSize(v);
    if (height_ == v) return;
    height_ = v;
    changed();
}

void Element::setVisible(bool v) {
    surface_->settle();
    if (visible_ == v) return;
    visible_ = v;
    if (array_ && inSlot_) array_->noteShown(index_, v);
    changed();
}

const std::string& Element::toolTip() const {
    surface_->settle();
    return rare().toolTip;
}

void Element::setToolTip(std::string v) {
    surface_->settle();
    if (rare().toolTip == v) return;
    rareForWrite().toolTip = std::move(v);
    coldChanged();
}

void Element::setTag(std::string v) {
    surface_->settle();
    if (tag_ == v) return;
    tag_ = std::move(v);
    coldChanged();
}

void Element::bringToFront() {
    surface_->settle();
    owner().bringToFront(*this);
}

// ---- Image ----

const PictureRef& Element::picture() const {
    surface_->settle();
    require(kind_ == ElementKind::Image, "Picture");
    return picture_;
}

void Element::setPicture(PictureRef p) {
    surface_->settle();
    require(kind_ == ElementKind::Image, "Picture");
    float w = width_, h = height_;
    if (p && !stretch_) {
        w = float(p->width()) * TwipsPerPixel;
        h = float(p->height()) * TwipsPerPixel;
    }
    if (picture_ == p && width_ == w && height_ == h) return;
    picture_ = std::move(p);
    if (width_ != w) hitAreaChanged();
    width_ = w;
    height_ = h;
    coldChanged();
}

bool Element::stretch() const {
    surface_->settle();
    require(kind_ == ElementKind::Image, "Stretch");
    return stretch_;
}

// An image that stops stretching goes back to its picture's own size.
void Element::setStretch(bool v) {
    surface_->settle();
    require(kind_ == ElementKind::Image, "Stretch");
    float w = width_, h = height_;
    if (!v && picture_) {
        w = float(picture_->width()) * TwipsPerPixel;
        h = float(picture_->height()) * TwipsPerPixel;
    }
    if (stretch_ == v && width_ == w && height_ == h) return;
    stretch_ = v;
    if (width_ != w) hitAreaChanged();
    width_ = w;
    height_ = h;
    changed();
}

// ---- Label ----

const std::string& Element::caption() const {
    surface_->settle();
    require(kind_ == ElementKind::Label, "Caption");
    return caption_;
}

// Setting the caption of an auto-size label measures it even when the text is the same, so a
// width set by hand since then gives way again.
void Element::setCaption(std::string v) {
    surface_->settle();
    require(kind_ == ElementKind::Label, "Caption");
    TextSize size{width_, height_};
    if (autoSize_) size = owner().metrics().measure(v, *font_);
    if (caption_ == v && width_ == size.width && height_ == size.height) {
        return;
    }
    caption_ = std::move(v);
    if (width_ != size.width) hitAreaChanged();
    width_ = size.width;
    height_ = size.height;
    coldChanged();
}

int32_t Element::foreColor() const {
    surface_->settle();
    require(hasColours(kind_), "ForeColor");
    return foreColor_;
}

void Element::setForeColor(int32_t v) {
    surface_->settle();
    require(hasColours(kind_), "ForeColor");
    if (foreColor_ == v) return;
    foreColor_ = v;
    coldChanged();
}

int32_t Element::backColor() const {
    surface_->settle();
    require(hasColours(kind_), "BackColor");
    return backColor_;
}

void Element::setBackColor(int32_t v) {
    surface_->settle();
    require(hasColours(kind_), "BackColor");
    if (backColor_ == v) return;
    backColor_ = v;
    coldChanged();
}

int16_t Element::backStyle() const {
    surface_->settle();
    require(kind_ == ElementKind::Label, "BackStyle");
    return backStyle_;
}

void Element::setBackStyle(int16_t v) {
    surface_->settle();
    require(kind_ == ElementKind::Label, "BackStyle");
    if (v != 0 && v != 1) throw HostError(err::InvalidPropertyValue);
    if (backStyle_ == v) return;
    backStyle_ = v;
    coldChanged();
}

bool Element::autoSize() const {
    surface_->settle();
    require(kind_ == ElementKind::Label, "AutoSize");
    return autoSize_;
}

// Turning auto-size on fits the label to its caption at once.
void Element::setAutoSize(bool v) {
    surface_->settle();
    require(kind_ == ElementKind::Label, "AutoSize");
    TextSize size{width_, height_};
    if (v) size = owner().metrics().measure(caption_, *font_);
    if (autoSize_ == v && width_ == size.width && height_ == size.height) {
        return;
    }
    autoSize_ = v;
    if (width_ != size.width) hitAreaChanged();
    width_ = size.width;
    height_ = size.height;
    coldChanged();
}

Alignment Element::alignment() const {
    surface_->settle();
    require(kind_ == ElementKind::Label, "Alignment");
    return alignment_;
}

void Element::setAlignment(Alignment v) {
    surface_->settle();
    require(kind_ == ElementKind::Label, "Alignment");
    if (v != Alignment::Left && v != Alignment::Right && v != Alignment::Center) {
        throw HostError(err::InvalidPropertyValue);
    }
    if (alignment_ == v) return;
    alignment_ = v;
    coldChanged();
}

const FontDesc& Element::font() const {
    surface_->settle();
    require(hasFont(kind_), "Font");
    return *font_;
}

// An auto-size label refits to its caption in the new font.
void Element::setFont(const FontDesc& f) {
    surface_->settle();
    require(hasFont(kind_), "Font");
    TextSize size{width_, height_};
    if (kind_ == ElementKind::Label && autoSize_) {
        size = owner().metrics().measure(caption_, f);
    }
    if (*font_ == f && width_ == size.width && height_ == size.height) return;
    font_ = &sharedFontDesc(f);
    if (width_ != size.width) hitAreaChanged();
    width_ = size.width;
    height_ = size.height;
    coldChanged();
}

// ---- Text box and combo box ----

const std::string& Element::text() const {
    surface_->settle();
    require(hasText(kind_), "Text");
    return rare().text;
}

void Element::setText(std::string v) {
    surface_->settle();
    require(hasText(kind_), "Text");
    if (rare().text == v) return;
    rareForWrite().text = std::move(v);
    coldChanged();
}

// ---- Combo box and list ----

void Element::addItem(std::string entry) {
    surface_->settle();
    require(hasEntries(kind_), "AddItem");
    rareForWrite().entries.push_back(std::move(entry));
    coldChanged();
}

void Element::removeItem(int index) {
    surface_->settle();
    require(hasEntries(kind_), "RemoveItem");
    if (index < 0 || index >= int(rare().entries.size())) {
        throw HostError(err::InvalidProcedureCall);
    }
    std::vector<std::string>& entries = rareForWrite().entries;
    entries.erase(entries.begin() + index);
    coldChanged();
}

void Element::clearItems() {
    surface_->settle();
    require(hasEntries(kind_), "Clear");
    if (rare().entries.empty()) return;
    rareForWrite().entries.clear();
    coldChanged();
}

const std::string& Element::item(int index) const {
    surface_->settle();
    require(hasEntries(kind_), "List");
    if (index < 0 || index >= int(rare().entries.size())) {
        throw HostError(err::InvalidProcedureCall);
    }
    return rare().entries[size_t(index)];
}

int Element::listCount() const {
    surface_->settle();
    require(hasEntries(kind_), "ListCount");
    return int(rare().entries.size());
}

const std::vector<std::string>& Element::entries() const {
    surface_->settle();
    require(hasEntries(kind_), "List");
    return rare().entries;
}

// ---- Progress bar ----
// The range always holds min < max and min <= value <= max. Moving a bound past the value
// drags the value with it, so a reset that sets max, then min, then value works whenever the new
// max lies above the old min.

float Element::min() const {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Min");
    return rare().min;
}

float Element::max() const {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Max");
    return rare().max;
}

float Element::value() const {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Value");
    return rare().value;
}

void Element::setMin(float v) {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Min");
    if (std::isnan(v) || v >= rare().max) throw HostError(err::InvalidPropertyValue);
    if (rare().min == v) return;
    rareForWrite().min = v;
    if (rare().value < v) rareForWrite().value = v;
    coldChanged();
}

void Element::setMax(float v) {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Max");
    if (std::isnan(v) || v <= rare().min) throw HostError(err::InvalidPropertyValue);
    if (rare().max == v) return;
    rareForWrite().max = v;
    if (rare().value > v) rareForWrite().value = v;
    coldChanged();
}

void Element::setValue(float v) {
    surface_->settle();
    require(kind_ == ElementKind::ProgressBar, "Value");
    if (std::isnan(v) || v < rare().min || v > rare().max) {
        throw HostError(err::InvalidPropertyValue);
    }
    if (rare().value == v) return;
    rareForWrite().value = v;
    coldChanged();
}

// ---- Date picker ----

DateValue Element::date() const {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "Value");
    return rare().date;
}

void Element::setDate(DateValue v) {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "Value");
    if (rare().date == v) return;
    rareForWrite().date = v;
    coldChanged();
}

const std::string& Element::customFormat() const {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "CustomFormat");
    return rare().customFormat;
}

void Element::setCustomFormat(std::string v) {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "CustomFormat");
    if (rare().customFormat == v) return;
    rareForWrite().customFormat = std::move(v);
    coldChanged();
}

int16_t Element::format() const {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "Format");
    return rare().format;
}

// Formats 0 to 3: long date, short date, time, custom.
void Element::setFormat(int16_t v) {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "Format");
    if (v < 0 || v > 3) throw HostError(err::InvalidPropertyValue);
    if (rare().format == v) return;
    rareForWrite().format = v;
    coldChanged();
}

std::string Element::dateText() const {
    surface_->settle();
    require(kind_ == ElementKind::DatePicker, "Text");
    if (rare().format == 3) return formatDate(rare().date, rare().customFormat);
    return isoDate(rare().date);
}

}  // namespace corvane::host
