// The classic control object: construction, the Add operations with their fixed-capacity lists,
// the quick-access slots AddTopButton builds at once, ShowCustomMenu, ImageList, Icon and the
// late-bound entry points.
#include "classic/VERIrazarUravuduz.h"

#include "core/TextRules.h"

#include <string_view>
#include <utility>

#include "chrome/KeyTips.h"
#include "classic/ClassicElementCatalogue.h"
#include "classic/ClassicInterface.h"
#include "core/StepTrace.h"
#include "host/Dispatch.h"
#include "host/HostError.h"
#include "theme/ImageListPictures.h"

namespace corvane::classic {

namespace {

// Each top button owns a slot this wide in the quick-access bar.
constexpr int32_t TopButtonSlot = 330;

// Every CR LF pair becomes one blank; a lone CR or LF stays.
std::string replaceLineBreaks(std::string_view text) {
    return core::replaceAll(text, core::LineBreak, " ");
}

}  // namespace

VERIrazarUravuduz::VERIrazarUravuduz(host::ControlSite* site, const host::TextMetrics& metrics)
    : site_(site),
      metrics_(std::make_unique<host::CachedTextMetrics>(metrics)),
      surface_(buildClassicSurface(*metrics_)) {
    core::traceStepsFromEnvironment();
    wireMouseHandlers();
    keyTips_ = std::make_unique<chrome::KeyTips>(*surface_, keyActions());
    surface_->setKeyboard(keyTips_.get());
}

VERIrazarUravuduz::~VERIrazarUravuduz() {
    surface_->setKeyboard(nullptr);
}

std::string VERIrazarUravuduz::errorSource() {
    return "Corvane.VERIrazarUravuduz";
}

void VERIrazarUravuduz::requireRoom(int16_t count, int16_t capacity) {
    if (count < 0 || count >= capacity) {
        throw host::HostError(host::err::SubscriptOutOfRange, {}, errorSource());
    }
}

host::PictureRef VERIrazarUravuduz::imageListPicture(int16_t position) const {
    return theme::imageListPicture(host::Variant(state_.classicImageList), position);
}

void VERIrazarUravuduz::notice(std::string_view key) {
    if (site_) site_->propertyChanged(key);
}

// ---- The Add operations ---------------------------------------------------------------------

host::Flag VERIrazarUravuduz::AddTab(std::string& zID, std::string& zCaption) {
    // A full list takes no more.
    requireRoom(state_.classicTabCount, ClassicTabCapacity);
    // The caption on one line, also for the caller.
    zCaption = replaceLineBreaks(zCaption);
    state_.classicTabs[size_t(state_.classicTabCount)] = ClassicTabRecord{zID, zCaption};
    ++state_.classicTabCount;
    // The first tab with an identifier becomes the active one; only a tab click changes it.
    if (state_.classicActiveTabId.empty()) state_.classicActiveTabId = zID;
    // Nothing is laid out until Refresh.
    return host::False;
}

host::Flag VERIrazarUravuduz::AddCat(std::string& zID, std::string& zTab, std::string& zCaption,
                                     host::Flag& zDlgButton) {
    requireRoom(state_.classicCategoryCount, ClassicCategoryCapacity);
    zCaption = replaceLineBreaks(zCaption);
    state_.classicCategories[size_t(state_.classicCategoryCount)] =
        ClassicCategoryRecord{zID, zTab, zCaption, zDlgButton};
    ++state_.classicCategoryCount;
    return host::False;
}

host::Flag VERIrazarUravuduz::AddButton(std::string& zID, std::string& zSubCat,
                                        std::string& zCaption, int16_t& zPicture, host::Flag& zMore,
                                        std::string& zToolTip) {
    // A full list takes no more.
    requireRoom(state_.classicButtonCount, ClassicButtonCapacity);
    // A missing image list or entry fails here, before anything is recorded or written back.
    host::PictureRef picture = imageListPicture(zPicture);
    // The tooltip is one line. With none given it is the caption, and a caption with a line
    // break goes back to the caller on one line too; the record keeps the break.
    const std::string caption = zCaption;
    std::string toolTip;
    if (zToolTip.empty()) {
        toolTip = replaceLineBreaks(caption);
        if (caption.find(core::LineBreak) != std::string::npos) zCaption = toolTip;
    } else {
        toolTip = replaceLineBreaks(zToolTip);
        zToolTip = toolTip;
    }
    // The record; the button is placed by the next layout.
    state_.classicButtons[size_t(state_.classicButtonCount)] =
        ClassicButtonRecord{zID, zSubCat, caption, std::move(picture), toolTip, zMore};
    ++state_.classicButtonCount;
    return host::False;
}

host::Flag VERIrazarUravuduz::AddTopButton(std::string& zID, std::string& zCaption,
                                           int16_t& zPicture) {
    // A full list, a missing image list or entry fails before anything is recorded.
    requireRoom(state_.classicTopButtonCount, ClassicTopButtonCapacity);
    host::PictureRef picture = imageListPicture(zPicture);
    // The record, caption as given.
    state_.classicTopButtons[size_t(state_.classicTopButtonCount)] =
        ClassicTopButtonRecord{zID, zCaption};
    ++state_.classicTopButtonCount;
    const int16_t n = state_.classicTopButtonCount;
    const int16_t m = int16_t(n - 1);

    host::Surface& s = *surface_;
    host::ElementArray& image = s.array("RibbonTopImage");
    host::ElementArray& over = s.array("RibbonTop_over");
    host::ElementArray& mouse = s.array("TBMouse");
    const host::Element& ribbonTop = s.single("RibbonTop");
    // The first top button uses the design members; top-button members stay for the life of
    // the control.
    if (n > 1) {
        image.load(m);
        over.load(m);
        mouse.load(m);
    }
    // The slot of top button m starts m slots right of the bar's left end.
    mouse[m].setTop(0);
    over[m].setTop(0);
    const int16_t offset = host::Variant(int32_t(n) * TopButtonSlot - TopButtonSlot).toInteger();
    over[m].setLeft(float(offset) + ribbonTop.left());
    mouse[m].setLeft(over[m].left());
    // The picture, at its own size, centred in the slot.
    image[m].setPicture(std::move(picture));
    image[m].setTop((ribbonTop.height() - image[m].height()) / 2);
    image[m].setLeft(over[m].left() + (over[m].width() - image[m].width()) / 2);
    // The hover face hidden behind the picture, the picture in front of the bar.
    over[m].setVisible(false);
    over[m].bringToFront();
    image[m].setVisible(true);
    image[m].bringToFront();
    // The caption on one line is the caller's and the hit area's tooltip; the hit area lies
    // in front of the slot.
    zCaption = replaceLineBreaks(zCaption);
    mouse[m].setToolTip(zCaption);
    mouse[m].setVisible(true);
    mouse[m].bringToFront();
    return host::False;
}

// ---- Properties -----------------------------------------------------------------------------

void VERIrazarUravuduz::ShowCustomMenu(host::Flag value) {
    state_.ShowCustomMenu = value;
    notice("ShowCustomMenu");
}

// Pictures already taken keep what they show; only later calls read the new list.
void VERIrazarUravuduz::ImageList(const host::ObjectRef& value) {
    state_.classicImageList = value;
}

// The picture is fetched before Logo is touched, so a failed fetch leaves the logo as it was.
void VERIrazarUravuduz::Icon(int16_t value) {
    host::PictureRef picture = imageListPicture(value);
    surface_->single("Logo").setPicture(std::move(picture));
}

// ---- Late-bound access ----------------------------------------------------------------------

host::Variant VERIrazarUravuduz::get(std::string_view name, const host::Args& args) {
    const host::InterfaceInfo& table = classicInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::PropertyGet);
    if (!m) m = table.find(name, host::MemberKind::Method);
    if (!m) unsupported(name);
    host::Args copy = args;
    return host::invokeMember(*m, *this, copy);
}

void VERIrazarUravuduz::put(std::string_view name, const host::Variant& value) {
    const host::InterfaceInfo& table = classicInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::PropertyPut);
    if (!m) m = table.find(name, host::MemberKind::PropertyPutRef);
    if (!m) unsupported(name);
    host::Args args{value};
    host::invokeMember(*m, *this, args);
}

host::Variant VERIrazarUravuduz::call(std::string_view name, host::Args& args) {
    const host::InterfaceInfo& table = classicInterface();
    const host::MemberInfo* m = table.find(name, host::MemberKind::Method);
    if (!m) m = table.find(name, host::MemberKind::PropertyGet);
    if (!m) unsupported(name);
    return host::invokeMember(*m, *this, args);
}

}  // namespace corvane::classic
