// What the classic control's tests share: text sizes chosen per text, the theme pictures put on
// the design members as a theme load leaves them, and a control in an in-memory container with
// an image list.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryImageList.h"
#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "host/TextMetrics.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::classic {

// The layouts are private to the control; the tests run them on their own.
struct ClassicLayoutAccess {
    static void tabs(VERIrazarUravuduz& c) { c.ClassicLayoutTabs(); }
    static void categories(VERIrazarUravuduz& c) { c.ClassicLayoutCategories(); }
    static int16_t buttons(VERIrazarUravuduz& c, const std::string& category, int16_t left) {
        return c.ClassicLayoutButtons(category, left);
    }
};

namespace test {

// Sizes the test picks for particular texts; every other text measures as the fixed metrics do
// (60 twips a character, 195 a line).
class ChosenSizes : public host::TextMetrics {
public:
    explicit ChosenSizes(std::map<std::string, host::TextSize> sizes = {})
        : sizes_(std::move(sizes)) {}
    host::TextSize measure(std::string_view text, const host::FontDesc& font) const override {
        if (auto it = sizes_.find(std::string(text)); it != sizes_.end()) return it->second;
        return host::fixedTextMetrics().measure(text, font);
    }

private:
    std::map<std::string, host::TextSize> sizes_;
};

// Each theme slot's picture on its element (member 0 of an array), as a theme load leaves the
// design: the layouts then read the edge and icon sizes of the real pictures.
inline void dressInTheme(host::Surface& s, theme::ThemeEnum which = theme::ThemeEnum::Blue) {
    const std::string type(theme::themeInfo(which).resourceType);
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        const std::string id = std::to_string(slot.slot);
        auto picture = host::decodePicture(host::findResource(type, id), type + ":" + id);
        const std::string name(slot.element);
        host::Element& e = slot.array ? s.array(name)[0] : s.single(name);
        e.setPicture(std::move(picture));
    }
}

// A classic control in a container, dressed in the Blue pictures, with an image list whose
// entry 1 is a 32 x 32 picture (480 twips square) and entry 2 a 16 x 16 one.
class ClassicRibbon {
public:
    explicit ClassicRibbon(std::map<std::string, host::TextSize> sizes = {})
        : metrics_(std::move(sizes)),
          images_(std::make_shared<host::InMemoryImageList>()),
          control_(&container_, metrics_) {
        dressInTheme(control_.surface());
        images_->add("large", 32, 32);
        images_->add("small", 16, 16);
        control_.ImageList(images_);
    }

    VERIrazarUravuduz& control() { return control_; }
    ClassicState& state() { return control_.state(); }
    host::InMemoryContainer& container() { return container_; }
    host::InMemoryImageList& images() { return *images_; }
    host::Element& at(const char* array, int index) {
        return control_.surface().array(array)[index];
    }
    host::Element& single(const char* name) { return control_.surface().single(name); }
    int z(const char* array, int index) { return control_.surface().zOrder(at(array, index)); }

    void tab(std::string id, std::string caption = "") {
        if (caption.empty()) caption = id;
        control_.AddTab(id, caption);
    }
    void category(std::string id, std::string tab, std::string caption, bool launcher = false) {
        host::Flag dlg = host::toFlag(launcher);
        control_.AddCat(id, tab, caption, dlg);
    }
    void button(std::string id, std::string category, std::string caption, bool more = false,
                int16_t picture = 1) {
        host::Flag m = host::toFlag(more);
        std::string toolTip;
        control_.AddButton(id, category, caption, picture, m, toolTip);
    }

    void layoutTabs() { ClassicLayoutAccess::tabs(control_); }
    void layoutCategories() { ClassicLayoutAccess::categories(control_); }
    int16_t layoutButtons(const std::string& category, int16_t left) {
        return ClassicLayoutAccess::buttons(control_, category, left);
    }

    // The loaded member indexes of an array.
    std::vector<int> members(const char* array) {
        std::vector<int> out;
        control_.surface().array(array).forEach(
            [&](const host::Element& e) { out.push_back(e.index()); });
        return out;
    }

private:
    ChosenSizes metrics_;
    host::InMemoryContainer container_;
    std::shared_ptr<host::InMemoryImageList> images_;
    VERIrazarUravuduz control_;
};

// Members 0 to count - 1.
inline std::vector<int> upTo(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i);
    return out;
}

// The host error f raises; fails the test when it raises none.
template <class F>
host::HostError hostErrorOf(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const host::HostError& e) {
        return e;
    }
    ADD_FAILURE() << "no host error";
    return host::HostError(0);
}

}  // namespace test
}  // namespace corvane::classic
