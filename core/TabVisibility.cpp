// Showing and hiding tabs at run time: TabShow and TabHide change whether a tab can be clicked,
// lay the ribbon out again and select a tab through the tab click; TabShow also remembers the
// shown tab in the library's per-user settings.
//
// Sections: the tab click; TabShow; TabHide.
#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "host/SettingsStore.h"

namespace corvane::core {

namespace {

// Where TabShow remembers the shown tab, under the library's own title (not the host's).
constexpr std::string_view SettingSection = "click";
constexpr std::string_view SettingKey = "tab";

}  // namespace

// ---- The tab click -------------------------------------------------------------------------

// Draws tab k active and records it (as TabSelect does), lays the body out for it, raises
// TabClick and brings the tab's right piece to the front. An index without a record still
// repaints the strip and runs the pass, but raises nothing. The host's handler may change the
// control; the last step then runs on what it left.
void DEREdededUriderav::ClickTab(int16_t k) {
    // Drawn and recorded as the active tab, the body laid out for it.
    int16_t index = k;
    TabSelect(index);
    LayoutCategories();
    // The arguments are copied first: the handler may clear the list they come from.
    step([&] {
        if (k < 0 || k >= state_.tabCount || size_t(k) >= state_.tabs.size()) {
            throw host::HostError(host::err::SubscriptOutOfRange);
        }
        const TabRecord tab = state_.tabs[size_t(k)];
        raise("TabClick", {host::Variant(tab.ID), host::Variant(tab.Caption)});
    });
    // The right piece in front, so it overlaps the next tab's left piece.
    step([&] { surface_->array("Tab_right")[k].bringToFront(); });
}

// ---- TabShow -------------------------------------------------------------------------------

// The setting keeps the identifier as the host gave it, in its letter case; the store escapes
// it, so no identifier can add a line or a section to the file. Nothing reads it back.
void DEREdededUriderav::TabShow(const std::string& zID) {
    // An identifier of no tab changes nothing.
    const int16_t i = TabSearch(zID);
    if (i == -1) return;
    step([&] {
        host::SettingsStore().SaveSetting(host::LibraryIdentity::title(), SettingSection,
                                          SettingKey, zID);
    });
    // The tab can be clicked again; the ribbon is laid out and the tab clicked.
    step([&] { state_.tabs[size_t(i)].Visible = host::True; });
    Refresh();
    ClickTab(i);
}

// ---- TabHide -------------------------------------------------------------------------------

// The first tab becomes active whatever was active before, even when it is hidden itself.
void DEREdededUriderav::TabHide(const std::string& zID) {
    // An identifier of no tab changes nothing.
    const int16_t i = TabSearch(zID);
    if (i == -1) return;
    // The tab can no longer be clicked; the ribbon is laid out and the first tab clicked.
    step([&] { state_.tabs[size_t(i)].Visible = host::False; });
    Refresh();
    ClickTab(0);
}

}  // namespace corvane::core
