// The classic control's lifecycle and redraws: what the container calls (initialisation, the
// defaults of a new control, reading and writing the four persisted properties), Refresh,
// Resize and the Caption write. No theme is loaded here: the pictures appear only when the host
// sets Theme or calls LoadTheme.
#include <memory>
#include <string_view>

#include "classic/VERIrazarUravuduz.h"
#include "host/Element.h"
#include "host/HostError.h"
#include "host/PropertyBag.h"
#include "host/Variant.h"

namespace corvane::classic {

namespace {

using host::Variant;

// The persisted keys with their defaults; the stored types are those of the defaults.
constexpr std::string_view KeyCaption = "Caption";
constexpr std::string_view KeyPicture = "Picture";
constexpr std::string_view KeyShowCustomMenu = "ShowCustomMenu";
constexpr std::string_view KeyTheme = "Theme";

Variant defaultCaption() {
    return Variant("");
}
Variant defaultShowCustomMenu() {
    return Variant::boolean(false);
}
Variant defaultTheme() {
    return Variant(int16_t(0));
}

host::PictureRef toPicture(const Variant& v) {
    if (v.isNothing()) return nullptr;
    host::PictureRef picture = v.as<host::Picture>();
    if (!picture) throw host::HostError(host::err::TypeMismatch);
    return picture;
}

Variant pictureValue(const host::PictureRef& picture) {
    if (!picture) return Variant::nothing();
    // Pictures are immutable; the value only carries the reference.
    return Variant(std::const_pointer_cast<host::Picture>(picture));
}

}  // namespace

// ---- The container's calls ------------------------------------------------------------------

// With empty lists the layouts only hide the design members; the chrome is placed across the
// form the container holds.
void VERIrazarUravuduz::Initialize() {
    // Every list empty, no tab active.
    state_.classicTabCount = 0;
    state_.classicCategoryCount = 0;
    state_.classicTopButtonCount = 0;
    state_.classicButtonCount = 0;
    state_.classicActiveTabId.clear();
    // The hit areas draw nothing over the pictures; members made later copy member 0.
    surface_->single("Barra").setBackStyle(0);
    surface_->single("ButtonRibbon").setBackStyle(0);
    for (const char* name : {"TabMouse", "CatMouse", "TBMouse", "ButMouse"}) {
        surface_->array(name)[0].setBackStyle(0);
    }
    // The chrome, the tab strip and the body from the empty lists.
    ClassicPlaceChrome();
    ClassicLayoutTabs();
    ClassicLayoutCategories();
}

// The fields are set directly: nothing is shown, loaded or told to the container.
void VERIrazarUravuduz::InitProperties() {
    state_.Caption.clear();
    state_.ShowCustomMenu = host::False;
    state_.classicTheme = defaultTheme();
}

// The values are stored only: the title follows at the next chrome placement and the theme
// when the host sets it. A value that does not convert fails the read at its key.
void VERIrazarUravuduz::ReadProperties(host::PropertyBag& bag) {
    state_.Caption = bag.read(KeyCaption, defaultCaption()).toString();
    surface_->setBackgroundPicture(toPicture(bag.read(KeyPicture, Variant::nothing())));
    state_.ShowCustomMenu = bag.read(KeyShowCustomMenu, defaultShowCustomMenu()).toFlag();
    state_.classicTheme = Variant(bag.read(KeyTheme, defaultTheme()).toInteger());
}

// A value equal to its default is not stored. The theme goes in as a 16-bit integer whatever
// kind of value the host gave; one that does not convert fails the write at that key.
void VERIrazarUravuduz::WriteProperties(host::PropertyBag& bag) {
    bag.write(KeyCaption, Variant(state_.Caption), defaultCaption());
    bag.write(KeyPicture, pictureValue(surface_->backgroundPicture()), Variant::nothing());
    bag.write(KeyShowCustomMenu, Variant::flag(state_.ShowCustomMenu), defaultShowCustomMenu());
    bag.write(KeyTheme, Variant(state_.classicTheme.toInteger()), defaultTheme());
}

// Showing and destruction are no work of the control's own: the chrome was placed at
// initialisation and follows the container's size through Resize.
void VERIrazarUravuduz::Show() {}

void VERIrazarUravuduz::Terminate() {}

// ---- Refresh, Resize and Caption ------------------------------------------------------------

// The chrome and the tab strip skip their failing steps; a failure in the body ends it and
// reaches the host.
void VERIrazarUravuduz::Refresh() {
    ClassicPlaceChrome();
    ClassicLayoutTabs();
    ClassicLayoutCategories();
}

void VERIrazarUravuduz::Resize() {
    ClassicPlaceChrome();
}

// The chrome is placed at once, so the title shows split in its two colours straight away.
void VERIrazarUravuduz::Caption(const std::string& value) {
    state_.Caption = value;
    notice("Caption");
    ClassicPlaceChrome();
}

}  // namespace corvane::classic
