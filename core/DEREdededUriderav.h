// The main ribbon control: owns its drawing surface (the design elements) and its state, offers
// the typed members of its dispatch interface, and answers late-bound get, put and call through
// the dispatch table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ControlState.h"
#include "host/CachedTextMetrics.h"
#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Font.h"
#include "host/Object.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"
#include "host/Variant.h"
#include "host/WindowServices.h"

namespace corvane::chrome {
class KeyTips;
}

namespace corvane::core {

struct BodyArrays;

// Every public operation runs its steps through core::step, so a step whose host call fails is
// skipped and nothing reaches the host. Interface members without a body yet are declared only;
// their dispatch entries carry no invoker, so a late-bound use raises 438.
//
// The layout pass an adding or editing call asks for may wait until the scene is next read
// (host/Surface.h): a host that adds a thousand buttons in a row pays for one pass. Every call
// that changes what the pass reads without asking for a pass itself makes a waiting pass first.
class DEREdededUriderav : public host::Object, public host::ContainedControl {
public:
    // The site may be null (no container): property-changed notices then go nowhere.
    explicit DEREdededUriderav(host::ControlSite* site = nullptr,
                               const host::TextMetrics& metrics = host::fixedTextMetrics());
    // The control measures with the metrics for as long as it lives, so a temporary will not do.
    DEREdededUriderav(host::ControlSite* site, const host::TextMetrics&& metrics) = delete;
    DEREdededUriderav(const DEREdededUriderav&) = delete;
    DEREdededUriderav& operator=(const DEREdededUriderav&) = delete;
    ~DEREdededUriderav() override;

    host::Surface& surface() { return *surface_; }
    const host::Surface& surface() const { return *surface_; }
    // Changing the state from outside makes a waiting layout pass first, as the control's own
    // calls do.
    ControlState& state() {
        surface_->settle();
        return state_;
    }
    const ControlState& state() const { return state_; }
    host::ControlSite* site() const { return site_; }
    // Keyboard access (chrome/KeyTips.h): its mode, the key tips shown and the focused target.
    const chrome::KeyTips& keyTips() const { return *keyTips_; }

    // The members of the dispatch interface, in the order of its table.
    void FreezeWindow(host::Variant& ObjSource, host::Flag& boolAction);
    // The set takes the 32-bit enumeration value; one outside 16 bits leaves the field as it was.
    int16_t ImageSize() const { return state_.ImageSize; }
    void ImageSize(int32_t value);
    host::Flag UsePermissions() const { return state_.UsePermissions; }
    void UsePermissions(host::Flag value);
    const std::string& Caption() const { return state_.Caption; }
    void Caption(const std::string& value);
    const std::string& Permissions() const { return state_.Permissions; }
    void Permissions(const std::string& value);
    void Refresh();
    int32_t AddTab(std::string& zID, std::string& zCaption, host::Flag& zVisible);
    void EditTab(int16_t& tabPos, const std::string& zCaption);
    void RenameTab(const std::string& zTab, const std::string& zCaption);
    void AddCat(std::string& zID, std::string& zTab, std::string& zCaption, host::Flag& zDlgButton,
                const std::string& zToolTip);
    void AddTopButton(std::string& zID, std::string& zCaption, host::Variant& zPicture,
                      std::string& zToolTip);
    void ResizeLogo(int32_t& lngSize);
    host::Flag ShowCustomMenu() const { return state_.ShowCustomMenu; }
    void ShowCustomMenu(host::Flag value);
    void AddButton(std::string& zID, std::string& zSubCat, std::string& zCaption,
                   host::Variant& zPicture, host::Flag& zMore, std::string& zToolTip,
                   host::Flag& SplitCaption);
    void AddComboBox(std::string& zID, std::string& zSubCat, std::string& zCaption,
                     std::string& zToolTip, const std::string& cboName, int32_t cboWidth);
    void TabShow(const std::string& zID);
    void TabHide(const std::string& zID);
    void Theme(int32_t value);
    void LoadTheme(int32_t& iTema);
    host::PictureRef LoadResourcePicture(const host::Variant& Id, const host::Variant& Format);
    void Resize();
    void ImageList(const host::Variant& value);
    void Icon(const host::Variant& value);
    // Stores the host form; nothing checks what kind of object it is.
    void ParentForm(const host::Variant& value);
    // The control's own font, which is the surface's font.
    host::FontRef Font() const { return surface_->font(); }
    // Copies name, size and character set of the given font object into the control's own font
    // and repaints; the elements keep their own fonts.
    void Font(const host::ObjectRef& value);
    void TabSelect(int16_t& Index);
    void Clear();
    int16_t TabSearch(const std::string& zID);
    void EditButton(const std::string& zID, const std::string& zCaption, host::Variant& zPicture,
                    host::Flag& zMore, std::string& zToolTip, host::Flag& SplitCaption,
                    const std::string& zText, const std::string& zNewID);
    void AddButtonMenu(const std::string& zID, const std::string& zMenuID,
                       const std::string& zMenuCaption, host::Flag& bHasSubMenus);
    void EditLabel(const std::string& zID, const std::string& zCaption, const std::string& zText,
                   const std::string& zToolTip, host::Flag& SplitCaption);
    void EditTopButton(std::string& zID, std::string& zNewID, std::string& zCaption,
                       host::Variant& zPicture, std::string& zToolTip, host::Flag& SplitCaption);
    void AddTextBox(std::string& zID, std::string& zSubCat, std::string& zCaption,
                    std::string& zToolTip, const std::string& txtName, int32_t txtWidth);
    void AddProgressBar(std::string& zID, std::string& zSubCat, std::string& zCaption,
                        std::string& zToolTip, const std::string& progName, int32_t& progWidth,
                        int32_t minValue, int32_t maxValue);
    void AddComboBoxItem(const std::string& ComboName, const std::string& ComboItem);
    void TextBoxSetText(std::string& TextBoxName, std::string& TextBoxValue);
    void DatePickerSetDate(const std::string& DatePickerName, const std::string& newDate);
    std::string DatePickerGetDate(const std::string& DatePickerName);
    std::string ComboBoxGetText(std::string& ComboName);
    std::string TextBoxGetText(std::string& TextBoxName);
    void ProgressBarReset(std::string& ProgBarName, int32_t& maxValue, int32_t& minValue);
    void ProgressBarUpdate(std::string& ProgBarName, int32_t& curValue);
    void LabelUpdate(std::string& LabelName, std::string& curValue);
    void ComboBoxRefresh();
    void AddDatePicker(std::string& zID, std::string& zSubCat, std::string& zCaption,
                       std::string& zToolTip, const std::string& DatePickerName,
                       int32_t DatePickerWidth = 1355,
                       const std::string& DatePickerFormat = "yyyy-mm-dd");
    void ComboBoxClear(const std::string& ComboName);
    void AddLabel(std::string& zID, std::string& zSubCat, std::string& zCaption, host::Flag& zMore,
                  std::string& zToolTip, host::Flag& SplitCaption, const std::string& zLabel);

    // The container's lifecycle calls. They are not members of the dispatch interface.
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) override;
    void Show() override;
    void Terminate() override;
    void settleScene() override { surface_->settle(); }

    // Late-bound access through the dispatch table. A get finds a property get, else a method;
    // a put finds a property put, else a put by reference; a call finds a method, else a
    // property get. A name with none of these raises 438.
    host::Variant get(std::string_view name, const host::Args& args = {}) override;
    void put(std::string_view name, const host::Variant& value) override;
    host::Variant call(std::string_view name, host::Args& args) override;
    using host::Object::call;
    std::string typeName() const override { return "DEREdededUriderav"; }

private:
    // Registers the mouse and field handlers of every part of the control on its elements
    // (chrome/MouseWiring.cpp); each part adds its own handlers with Surface::addMouseHandler.
    void wireMouseHandlers();
    // Tells the container, if there is one, that a property changed.
    void notice(std::string_view key);
    // The control as a late-bound reference, the source it gives FreezeWindow. A control that
    // no shared pointer owns gets a reference that does not own it, which is all a call needs.
    host::Variant ownObject();

    // Item placement (layout/PlaceItems.cpp): lays out the items of one category in a row from
    // startLeft, loading one member of each of the sixteen item arrays per item after the highest
    // loaded ButMouse member, and returns the row width: -30 for a category without items, 0 when
    // the width does not fit 16 bits. PlaceItemsAccess lets the placement tests call it alone.
    int16_t PlaceItems(const std::string& categoryId, int16_t startLeft);
    friend struct PlaceItemsAccess;

    // The layout pass (layout/LayoutCategories.cpp): unloads every run-time member of the
    // category and item groups and builds the body again from the state, the categories of the
    // active tab side by side, each sized to the wider of its caption and its row of items.
    // LayoutCategories runs it now, or puts it off until the scene is next read when the body is
    // as passes leave it; runLayoutCategories runs it now.
    void LayoutCategories();
    void runLayoutCategories();

    // The tab strip (core/Tabs.cpp): unloads the run-time members of the tab strip group and
    // places one member per tab, side by side from the application button rightwards, with
    // tab 0 drawn as the active one. Run by AddTab, EditTab and Refresh. LayoutTabStrip runs it
    // now; requestTabStrip, which AddTab asks with, may leave it to the next read of the scene.
    void LayoutTabStrip();
    void requestTabStrip();

    // The passes put off until the scene is next read, made in the order they were asked for:
    // a strip is only put off while no body pass waits, so a waiting strip comes first.
    void runWaitingPasses();

    // The field lookups (core/ComboStore.cpp): the lowest member index of cboBox, txtBox,
    // datePick, progBar or Button_Text whose tag equals the name ignoring case (names are not
    // trimmed), or -1. Field elements carry the item's host name as their tag, Button_Text the
    // item's identifier. ComboStoreAccess lets the store tests call them alone.
    int16_t FindComboBox(const std::string& name);
    int16_t FindTextBox(const std::string& name);
    int16_t FindDatePicker(const std::string& name);
    int16_t FindProgressBar(const std::string& name);
    int16_t FindLabelText(const std::string& name);
    friend struct ComboStoreAccess;

    // The tab click (core/TabVisibility.cpp): draws tab k as the active one and records it as
    // TabSelect does, runs the layout pass, raises TabClick with the tab's identifier and caption
    // and brings Tab_right(k) to the front. Run by the TabMouse click and by TabShow and TabHide.
    void ClickTab(int16_t k);

    // The quick-access bar's clicks (chrome/QuickAccess.cpp): TopButtonClick raises MenuClick
    // with the identifier and caption of top button k; CustomMenuClick raises CustomClick.
    // wireQuickAccessHandlers registers them on TBMouse and RibbonTopCustom_over.
    void TopButtonClick(int16_t k);
    void CustomMenuClick();
    void wireQuickAccessHandlers();

    // Button menus (chrome/ButtonMenus.cpp): builds the menu of item k, the item named by the
    // tag of ButMouse(k), from the entries AddButtonMenu stored in cboMenus (cboMenus1 is its
    // scratch list) and shows it at the mouse pointer. Returns nothing when the item has no
    // entries and no menu opened, else the chosen entry's key, "" when the menu was dismissed.
    // From the keyboard the menu opens just below the item instead, at the given screen point.
    std::optional<std::string> ShowItemMenu(int16_t k,
                                            std::optional<host::ScreenPoint> below = std::nullopt);
    // The click on an item that has a menu: ShowItemMenu and, when a menu was shown,
    // ButtonClick with the chosen key and an empty caption. ButtonMenusAccess lets the menu
    // tests call both.
    void OpenItemMenu(int16_t k, std::optional<host::ScreenPoint> below = std::nullopt);
    friend struct ButtonMenusAccess;

    // Hover highlighting (chrome/Hover.cpp): registers the mouse-move handlers of every hit area,
    // each showing its own highlight and hiding those of the other groups, and of the reset
    // areas (background, edges, quick-access end cap, title bar), which hide every highlight.
    void wireHover();

    // Clicks and events (chrome/Clicks.cpp): registers the press, release and click handlers of
    // tabs, categories, launchers, items and the application button, and the field handlers of
    // combo boxes and date pickers. clickItem raises ButtonClick for item k, or opens its menu
    // (below the item when the keyboard asked); clickLauncher raises CatClick for category k;
    // clickAppButton raises MainMenuClick. Keyboard access acts through the same members.
    void wireClicks();
    void clickItem(int16_t k, bool menuBelowItem = false);
    void clickLauncher(int16_t k);
    void clickAppButton();
    friend class chrome::KeyTips;
    // Raises an event through the site; fails with 91 when the control has no site. The
    // arguments are values, so the host's handler may change anything they came from.
    void raise(std::string_view name, const host::Args& args);

    // Window buttons and dragging (chrome/WindowButtons.cpp): registers the clicks of Minon,
    // Maxon and Endon and the press, release and double click of the title bar Barra.
    // dragParentForm, run by the Barra mouse move before it clears the highlights, moves the
    // host form by the pointer's travel since the press while a drag is on.
    void wireWindowButtons();
    void dragParentForm(float x, float y);

    host::ControlSite* site_;
    // The metrics the control was given, behind a cache: every rebuild sets the same captions
    // again. Declared before the surface, which measures with it.
    std::unique_ptr<host::CachedTextMetrics> metrics_;
    std::unique_ptr<host::Surface> surface_;
    std::unique_ptr<BodyArrays> body_;
    ControlState state_;
    // Registered with the surface as its keyboard; made after the handlers are wired.
    std::unique_ptr<chrome::KeyTips> keyTips_;
    // Which passes wait for the next read of the scene.
    bool stripWaiting_ = false;
    bool bodyWaiting_ = false;
};

}  // namespace corvane::core
