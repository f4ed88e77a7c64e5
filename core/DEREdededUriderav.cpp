// The main control object: construction, the simple properties, Font, ParentForm, Clear and the
// late-bound entry points.
#include "core/DEREdededUriderav.h"

#include "chrome/KeyTips.h"

#include "core/BodyArrays.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/ControlInterface.h"
#include "core/ElementCatalogue.h"
#include "core/StepGuard.h"
#include "core/StepTrace.h"
#include "host/Dispatch.h"
#include "host/HostError.h"

namespace corvane::core {

namespace {

// The arrays of the quick-access and tab-strip groups, in the order Clear unloads them at one
// index; the category and item groups are the body's (core/BodyArrays.h).
constexpr std::array<std::string_view, 3> QuickAccessGroup{"RibbonTopImage", "RibbonTop_over",
                                                           "TBMouse"};
constexpr std::array<std::string_view, 8> TabStripGroup{
    "Tab_caption",   "Tab_left",        "Tab_center",     "Tab_right",
    "Tab_left_over", "Tab_center_over", "Tab_right_over", "TabMouse"};

}  // namespace

DEREdededUriderav::DEREdededUriderav(host::ControlSite* site, const host::TextMetrics& metrics)
    : site_(site),
      metrics_(std::make_unique<host::CachedTextMetrics>(metrics)),
      surface_(buildDesignSurface(*metrics_)),
      body_(std::make_unique<BodyArrays>(*surface_)) {
    traceStepsFromEnvironment();
    wireMouseHandlers();
    surface_->setDeferredUpdate([this] { runWaitingPasses(); });
    keyTips_ = std::make_unique<chrome::KeyTips>(*this);
    surface_->setKeyboard(keyTips_.get());
}

// A pass still waiting is of no consequence now: nothing can read the scene any more.
DEREdededUriderav::~DEREdededUriderav() {
    surface_->setKeyboard(nullptr);
    surface_->dropDeferredUpdate();
}

host::Variant DEREdededUriderav::ownObject() {
    host::ObjectRef self = weak_from_this().lock();
    if (!self) self = host::ObjectRef(host::ObjectRef(), static_cast<host::Object*>(this));
    return host::Variant(self);
}

// The container may look at the control when it hears of the change.
void DEREdededUriderav::notice(std::string_view key) {
    surface_->settle();
    step([&] {
        if (site_) site_->propertyChanged(key);
    });
}

// The notice follows the store as its own step, so it goes out even when the value did not fit.
// The pass reads the size, so a waiting pass is made with the size it was asked for with.
void DEREdededUriderav::ImageSize(int32_t value) {
    surface_->settle();
    step([&] { state_.ImageSize = host::Variant(value).toInteger(); });
    notice("ImageSize");
}

void DEREdededUriderav::UsePermissions(host::Flag value) {
    step([&] { state_.UsePermissions = value; });
    notice("UsePermissions");
}

void DEREdededUriderav::Permissions(const std::string& value) {
    step([&] { state_.Permissions = value; });
    notice("Permissions");
}

void DEREdededUriderav::ShowCustomMenu(host::Flag value) {
    step([&] { state_.ShowCustomMenu = value; });
    notice("ShowCustomMenu");
}

void DEREdededUriderav::ParentForm(const host::Variant& value) {
    step([&] { state_.parentForm = value; });
}

// The source is read late-bound, so any object with Name, Size and Charset serves; a member it
// lacks skips that one copy.
void DEREdededUriderav::Font(const host::ObjectRef& value) {
    auto source = [&]() -> host::Object& {
        if (!value) throw host::HostError(host::err::ObjectNotSet);
        return *value;
    };
    auto own = [&]() -> host::Font& {
        if (!surface_->font()) throw host::HostError(host::err::ObjectNotSet);
        return *surface_->font();
    };
    step([&] { own().setName(source().get("Name").toString()); });
    step([&] { own().setSize(source().get("Size").toDouble()); });
    step([&] { own().setCharset(source().get("Charset").toInteger()); });
    step([&] { surface_->repaint(); });
}

void DEREdededUriderav::Clear() {
    // A waiting pass is made over the lists it was asked for with.
    surface_->settle();
    // The lists and their counters.
    step([&] {
        state_.items.clear();
        state_.categories.clear();
        state_.tabs.clear();
        state_.topButtons.clear();
        state_.itemCount = 0;
        state_.categoryCount = 0;
        state_.tabCount = 0;
        state_.topButtonCount = 0;
    });
    // The image list.
    step([&] { state_.imageList = host::Variant::nothing(); });
    // The design members of the field items.
    step([&] { surface_->array("txtBox")[0].setText(""); });
    step([&] { surface_->array("cboBox")[0].clearItems(); });
    step([&] { surface_->array("progBar")[0].setMax(100); });
    step([&] { surface_->array("progBar")[0].setMin(0); });
    step([&] { surface_->array("progBar")[0].setValue(0); });
    // The combo-box entry store and the button menu store.
    step([&] { surface_->single("cboMaster").clearItems(); });
    step([&] { surface_->single("cboMenus").clearItems(); });
    // The quick-access members, one array after the other.
    for (std::string_view name : QuickAccessGroup) {
        host::ElementArray& a = surface_->array(std::string(name));
        const int16_t top = a.ubound();
        for (int i = 1; i <= top; ++i) step([&] { a.unload(i); });
    }
    // The tab strip, category and item groups, index by index. The group's members are
    // loaded together, so their upper bounds agree; taking the highest one also removes a member
    // that a failed step left behind in one array. The category and item groups unload in the
    // order the layout pass unloads them.
    auto unloadGroup = [&](std::span<host::ElementArray* const> group) {
        int16_t top = 0;
        for (const host::ElementArray* a : group) top = std::max(top, a->ubound());
        for (int i = 1; i <= top; ++i) {
            for (host::ElementArray* a : group) step([&] { a->unload(i); });
        }
    };
    std::array<host::ElementArray*, TabStripGroup.size()> tabStrip{};
    for (size_t a = 0; a < TabStripGroup.size(); ++a) {
        tabStrip[a] = &surface_->array(TabStripGroup[a]);
    }
    unloadGroup(tabStrip);
    unloadGroup(body_->cat.all);
    unloadGroup(body_->item.all);
}

host::Variant DEREdededUriderav::get(std::string_view name, const host::Args& args) {
    const host::InterfaceInfo& table = controlInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::PropertyGet);
    if (!m) m = table.find(name, host::MemberKind::Method);
    if (!m) unsupported(name);
    host::Args copy = args;
    return host::invokeMember(*m, *this, copy);
}

void DEREdededUriderav::put(std::string_view name, const host::Variant& value) {
    const host::InterfaceInfo& table = controlInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::PropertyPut);
    if (!m) m = table.find(name, host::MemberKind::PropertyPutRef);
    if (!m) unsupported(name);
    host::Args args{value};
    host::invokeMember(*m, *this, args);
}

host::Variant DEREdededUriderav::call(std::string_view name, host::Args& args) {
    const host::InterfaceInfo& table = controlInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::Method);
    if (!m) m = table.find(name, host::MemberKind::PropertyGet);
    if (!m) unsupported(name);
    return host::invokeMember(*m, *this, args);
}

}  // namespace corvane::core
