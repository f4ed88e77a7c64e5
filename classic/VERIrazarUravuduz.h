// The classic ribbon control: owns its drawing surface (its own 54 design elements) and its
// fixed-capacity lists, offers the typed members of its dispatch interface, and answers
// late-bound get, put and call through the dispatch table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "classic/ClassicState.h"
#include "host/CachedTextMetrics.h"
#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Object.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"
#include "host/Variant.h"

namespace corvane::chrome {
class KeyTips;
struct KeyActions;
}  // namespace corvane::chrome

namespace corvane::classic {

// Unlike the main control, the classic control lets a failure reach its caller as a HostError of
// the call; only the chrome placement, the tab-strip layout, the title-bar move and the picture
// loader run their steps through core::step. Members declared here without a body yet carry no
// invoker in the dispatch table, so a late-bound use of them raises 438.
class VERIrazarUravuduz : public host::Object, public host::ContainedControl {
public:
    // The site may be null (no container): notices then go nowhere and the category layout has
    // nothing to yield to.
    explicit VERIrazarUravuduz(host::ControlSite* site = nullptr,
                               const host::TextMetrics& metrics = host::fixedTextMetrics());
    // The control measures with the metrics for as long as it lives, so a temporary will not do.
    VERIrazarUravuduz(host::ControlSite* site, const host::TextMetrics&& metrics) = delete;
    VERIrazarUravuduz(const VERIrazarUravuduz&) = delete;
    VERIrazarUravuduz& operator=(const VERIrazarUravuduz&) = delete;
    ~VERIrazarUravuduz() override;

    host::Surface& surface() { return *surface_; }
    const host::Surface& surface() const { return *surface_; }
    ClassicState& state() { return state_; }
    const ClassicState& state() const { return state_; }
    host::ControlSite* site() const { return site_; }
    // Keyboard access (chrome/KeyTips.h): its mode, the key tips shown and the focused target.
    const chrome::KeyTips& keyTips() const { return *keyTips_; }

    // The members of the dispatch interface, in the order of its table. Every Add operation
    // returns false; a full list fails with error 9 and records nothing.
    const std::string& Caption() const { return state_.Caption; }
    // Stores the title, tells the container and places the chrome.
    void Caption(const std::string& value);
    // Places the chrome, then lays out the tab strip and the categories.
    void Refresh();
    host::Flag AddTab(std::string& zID, std::string& zCaption);
    host::Flag AddCat(std::string& zID, std::string& zTab, std::string& zCaption,
                      host::Flag& zDlgButton);
    // Records the top button and builds its slot of the quick-access bar at once.
    host::Flag AddTopButton(std::string& zID, std::string& zCaption, int16_t& zPicture);
    host::Flag ShowCustomMenu() const { return state_.ShowCustomMenu; }
    // Stores the flag and tells the container; the button follows at the next chrome placement.
    void ShowCustomMenu(host::Flag value);
    host::Flag AddButton(std::string& zID, std::string& zSubCat, std::string& zCaption,
                         int16_t& zPicture, host::Flag& zMore, std::string& zToolTip);
    const host::Variant& Theme() const;
    void Theme(const host::Variant& value);
    host::Variant LoadTheme(const host::Variant& iTema);
    host::PictureRef LoadResPicture(const host::Variant& Id, const host::Variant& Format);
    // Places the chrome.
    void Resize();
    // The image list that button, top-button and logo pictures come from; there is no read.
    void ImageList(const host::ObjectRef& value);
    // Puts picture Icon of the image list into Logo; the index is not stored.
    void Icon(int16_t value);

    // The container's lifecycle calls (classic/ClassicLifecycle.cpp), not members of the
    // dispatch interface.
    void Initialize() override;
    void InitProperties() override;
    void ReadProperties(host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) override;
    void Show() override;
    void Terminate() override;
    // The classic control puts no layout off: each of its layouts calls the host (the form it
    // places the chrome across, the yield of the category layout), which would count the runs.
    void settleScene() override { surface_->settle(); }

    // The temporary-file helpers of LoadResPicture (classic/ClassicThemes.cpp). The folder comes
    // with its trailing separator. The file name is that of a new, empty file created
    // exclusively in folder (the temporary folder when empty) whose name begins with prefix. A
    // failure of the system is error (its code OR 10000) with the system's message text and the
    // source "<library file name without extension>.cAniCursor". The message is empty for a code
    // the system has no text for; a file that cannot be deleted is left without complaint.
    static std::string ClassicTempFolder();
    static std::string ClassicTempFileName(const std::string& prefix, const std::string& folder);
    static std::string ClassicSystemMessage(int32_t code);
    static void ClassicDeleteFile(const std::string& path);

    // Late-bound access through the dispatch table. A get finds a property get, else a method;
    // a put finds a property put, else a put by reference; a call finds a method, else a
    // property get. A name with none of these raises 438.
    host::Variant get(std::string_view name, const host::Args& args = {}) override;
    void put(std::string_view name, const host::Variant& value) override;
    host::Variant call(std::string_view name, host::Args& args) override;
    using host::Object::call;
    std::string typeName() const override { return "VERIrazarUravuduz"; }

private:
    // The source of the errors the control raises itself: its programmatic identifier.
    static std::string errorSource();
    // Error 9 when a list already holds capacity entries.
    static void requireRoom(int16_t count, int16_t capacity);
    // The Picture of entry position of the image list's ListImages; the access error (91 with
    // no image list, the list's own error for a missing entry) reaches the caller.
    host::PictureRef imageListPicture(int16_t position) const;
    // Tells the container, if there is one, that a persisted property changed.
    void notice(std::string_view key);

    // The item layout (classic/ClassicLayoutButtons.cpp): places the buttons of one category in
    // a row from startLeft, one member of each of the eleven button arrays per button after the
    // highest loaded ButMouse member, and returns the row width, -30 for none.
    int16_t ClassicLayoutButtons(const std::string& categoryId, int16_t startLeft);
    // The tab strip (classic/ClassicLayoutTabs.cpp): one tab per record from the application
    // button rightwards, the first drawn active. Each step is trapped on its own.
    void ClassicLayoutTabs();
    // The body (classic/ClassicLayoutCategories.cpp): the categories of the active tab side by
    // side with their buttons, rebuilt from scratch, with one yield to the host's pending events
    // before the button pieces are brought to the front. Traps nothing.
    void ClassicLayoutCategories();
    // Lets the layout tests run the layouts on their own.
    friend struct ClassicLayoutAccess;

    // Chrome and interaction, still to come. ClassicPlaceChrome lays out the background, title
    // bar, title, window buttons, application button, logo and quick-access bar across the host
    // form, each step trapped on its own; ClassicClearAllHighlights hides every hover and pressed
    // picture. wireMouseHandlers registers the handlers below on the hit areas and pictures
    // (Surface::addMouseHandler) and is to be called from the constructor; each handler receives
    // the member index (-1 for a single element) and the mouse event.
    void ClassicPlaceChrome();
    void ClassicClearAllHighlights();
    void wireMouseHandlers();
    void onTabMouse(int16_t k, const host::MouseEvent& e);
    void onCatMouse(int16_t k, const host::MouseEvent& e);
    void onCatDlg(int16_t k, const host::MouseEvent& e);
    void onButMouse(int16_t k, const host::MouseEvent& e);
    void onTopButtonMouse(int16_t k, const host::MouseEvent& e);
    void onApplicationButton(const host::MouseEvent& e);
    void onCustomMenu(const host::MouseEvent& e);
    void onWindowButton(const std::string& element, const host::MouseEvent& e);
    void onTitleBar(const host::MouseEvent& e);
    // What keyboard access runs for each kind of target: the click handlers above, given a
    // click, so a key raises what a click raises and lays out what a click lays out.
    chrome::KeyActions keyActions();
    // The tab click: draws tab k active, makes it the active tab, lays out the categories and
    // raises TabClick.
    void ClassicClickTab(int16_t k);
    // The form that holds the control (classic/ClassicChrome.cpp); error 91 when there is no
    // container or it has no form.
    host::ObjectRef classicHostForm() const;
    // Raises an event of __VERIrazarUravuduz to the container, if there is one.
    void raiseEvent(std::string_view name, host::Args args = {});

    host::ControlSite* site_;
    // The metrics the control was given, behind a cache: every layout sets the same captions
    // again. Declared before the surface, which measures with it.
    std::unique_ptr<host::CachedTextMetrics> metrics_;
    std::unique_ptr<host::Surface> surface_;
    ClassicState state_;
    // Whether wireMouseHandlers has run: the handlers are registered once, whoever asks first.
    bool mouseHandlersWired_ = false;
    // The surface's keyboard sink; declared after the surface, so it goes first.
    std::unique_ptr<chrome::KeyTips> keyTips_;
};

}  // namespace corvane::classic
