// The container's lifecycle calls on the main control: initialisation, the defaults of a new
// control, reading and writing the persisted properties, showing and termination.
#include <memory>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"

namespace corvane::core {

namespace {

// The persisted keys; their stored types and defaults are in ReadProperties and
// WriteProperties.
constexpr std::string_view KeyImageSize = "ImageSize";
constexpr std::string_view KeyFont = "Font";
constexpr std::string_view KeyCaption = "Caption";
constexpr std::string_view KeyPicture = "Picture";
constexpr std::string_view KeyShowCustomMenu = "ShowCustomMenu";
constexpr std::string_view KeyTheme = "Theme";
constexpr std::string_view KeyUsePermissions = "UsePermissions";

constexpr int32_t DefaultTheme = 1;  // Blue

host::FontRef makeDefaultFont() {
    return host::makeFont("Tahoma", 8);
}

// The stored value of a key converted for its property, or the converted default when the bag
// holds a value of a type the property cannot take, so one bad key does not cost the others.
template <class Convert>
auto readOr(const host::PropertyBag& bag, std::string_view key, const host::Variant& def,
            Convert convert) {
    try {
        return convert(bag.read(key, def));
    } catch (const host::HostError&) {
        return convert(def);
    }
}

host::FontRef toFont(const host::Variant& v) {
    host::FontRef font = v.as<host::Font>();
    if (!font) throw host::HostError(host::err::TypeMismatch);
    return font;
}

host::PictureRef toPicture(const host::Variant& v) {
    if (v.isNothing()) return nullptr;
    host::PictureRef picture = v.as<host::Picture>();
    if (!picture) throw host::HostError(host::err::TypeMismatch);
    return picture;
}

host::Variant pictureValue(const host::PictureRef& picture) {
    if (!picture) return host::Variant::nothing();
    // Pictures are immutable; the value only carries the reference.
    return host::Variant(std::const_pointer_cast<host::Picture>(picture));
}

}  // namespace

void DEREdededUriderav::Initialize() {
    step([&] { Theme(DefaultTheme); });
    step([&] { ImageList(host::Variant::nothing()); });
    step([&] {
        state_.topButtonCount = 0;
        state_.itemCount = 0;
        state_.tabCount = 0;
        state_.categoryCount = 0;
    });
    step([&] { Caption("Ribbon Control"); });
    step([&] { state_.activeTabId.clear(); });
    step([&] { state_.ImageSize = 0; });
    // The hit areas are see-through labels over the pictures.
    step([&] { surface_->single("Barra").setBackStyle(0); });
    step([&] { surface_->single("ButtonRibbon").setBackStyle(0); });
    for (const char* name : {"TabMouse", "CatMouse", "TBMouse", "ButMouse"}) {
        step([&] { surface_->array(name)[0].setBackStyle(0); });
    }
}

// The fields are set directly, so the title keeps showing the caption of initialisation and
// the container hears only of the theme.
void DEREdededUriderav::InitProperties() {
    step([&] { state_.Caption.clear(); });
    step([&] { state_.ShowCustomMenu = host::False; });
    step([&] { Theme(DefaultTheme); });
}

// Each value goes through its property's set operation, in this order.
void DEREdededUriderav::ReadProperties(host::PropertyBag& bag) {
    step([&] { state_.defaultFont = makeDefaultFont(); });
    step([&] {
        ImageSize(readOr(bag, KeyImageSize, host::Variant(state_.ImageSize),
                         [](const host::Variant& v) { return v.toLong(); }));
    });
    step([&] { Font(readOr(bag, KeyFont, host::Variant(state_.defaultFont), toFont)); });
    step([&] {
        Caption(readOr(bag, KeyCaption, host::Variant(""),
                       [](const host::Variant& v) { return v.toString(); }));
    });
    step([&] {
        surface_->setBackgroundPicture(
            readOr(bag, KeyPicture, host::Variant::nothing(), toPicture));
    });
    step([&] {
        ShowCustomMenu(readOr(bag, KeyShowCustomMenu, host::Variant::boolean(false),
                              [](const host::Variant& v) { return v.toFlag(); }));
    });
    step([&] {
        Theme(readOr(bag, KeyTheme, host::Variant(DefaultTheme),
                     [](const host::Variant& v) { return v.toLong(); }));
    });
    step([&] {
        UsePermissions(readOr(bag, KeyUsePermissions, host::Variant::boolean(true),
                              [](const host::Variant& v) { return v.toFlag(); }));
    });
}

// A value equal to its default is not stored; ImageSize always is.
void DEREdededUriderav::WriteProperties(host::PropertyBag& bag) {
    step([&] { state_.defaultFont = makeDefaultFont(); });
    step([&] { bag.write(KeyImageSize, host::Variant(state_.ImageSize)); });
    step([&] {
        bag.write(KeyFont, host::Variant(surface_->font()), host::Variant(state_.defaultFont));
    });
    step([&] { bag.write(KeyCaption, host::Variant(state_.Caption), host::Variant("")); });
    step([&] {
        bag.write(KeyPicture, pictureValue(surface_->backgroundPicture()),
                  host::Variant::nothing());
    });
    step([&] {
        bag.write(KeyShowCustomMenu, host::Variant::flag(state_.ShowCustomMenu),
                  host::Variant::boolean(false));
    });
    step([&] { bag.write(KeyTheme, host::Variant(state_.Theme), host::Variant(DefaultTheme)); });
    step([&] {
        bag.write(KeyUsePermissions, host::Variant::flag(state_.UsePermissions),
                  host::Variant::boolean(true));
    });
}

void DEREdededUriderav::Show() {
    Resize();
}

void DEREdededUriderav::Terminate() {
    Clear();
}

}  // namespace corvane::core
