// The operations that fill the tabs: AddCat records a category, AddButton a button in a
// category, EditButton changes an item already added. Each prepares captions and tooltips,
// writes them back to the caller's by-reference arguments, records the entry and rebuilds the
// body with the layout pass.
//
// Sections: text helpers; pictures; AddCat; AddButton; EditButton.
#include <string>
#include <string_view>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "core/PictureArguments.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/HostError.h"
#include "theme/ImageListPictures.h"

namespace corvane::core {

namespace {

// ---- Text helpers --------------------------------------------------------------------------

// Captions are normalised piece by piece between these.
constexpr std::string_view CaptionSeparator = "\\";

bool hasLineBreak(std::string_view text) {
    return text.find(LineBreak) != std::string_view::npos;
}

// A record the control appended during this call; error 9 when the append did not happen (the
// list was full), so the later steps of the call skip instead of writing into another record.
template <class List>
auto& appended(List& list, int index) {
    if (index < 0 || index >= int(list.size())) {
        throw host::HostError(host::err::SubscriptOutOfRange);
    }
    return list[size_t(index)];
}

// ---- Pictures ------------------------------------------------------------------------------

// Whether a picture argument is worth looking up: one with a text of at least one character, or
// an object, which has no text at all. Empty and the empty string select nothing.
bool namesAPicture(const host::Variant& picture) {
    // A number's text is never empty, so it is not made.
    const host::VarType type = picture.type();
    if (picture.isObject() || type == host::VarType::Integer || type == host::VarType::Long) {
        return true;
    }
    return !picture.toString().empty();
}

// Stores nothing first, so an argument that selects nothing, or a list that cannot give the
// picture, leaves the item without one. The picture is the image list's own, shared.
void storeItemPicture(ItemRecord& record, const host::Variant& imageList,
                      const host::Variant& zPicture) {
    record.Picture = nullptr;
    step([&] {
        if (!namesAPicture(zPicture)) return;
        const int16_t position = ResolveImageIndex(imageList, zPicture);
        record.Picture = theme::imageListPicture(imageList, position);
    });
}

}  // namespace

// ---- AddCat --------------------------------------------------------------------------------

void DEREdededUriderav::AddCat(std::string& zID, std::string& zTab, std::string& zCaption,
                               host::Flag& zDlgButton, const std::string& zToolTip) {
    // The permission rule; a refused category changes nothing.
    host::Flag permitted = host::False;
    step([&] { permitted = IsPermitted(state_.UsePermissions, state_.Permissions, zID); });
    if (!permitted) return;
    // Ampersands are doubled so that the caption label shows them rather than taking them
    // for access keys.
    step([&] { zCaption = NormalizeCaption(replaceAll(zCaption, "&", "&&"), CaptionSeparator); });
    // The record.
    int index = -1;
    step([&] {
        CategoryRecord record;
        record.ID = zID;
        record.Tab = zTab;
        if (state_.appendCategory(std::move(record))) index = state_.categoryCount - 1;
    });
    // A category caption is one line.
    step([&] { zCaption = replaceAll(zCaption, LineBreak, " "); });
    step([&] { appended(state_.categories, index).Caption = zCaption; });
    // The launcher flag in its text form, and the launcher's tooltip.
    step([&] {
        appended(state_.categories, index).DlgButton = host::Variant::flag(zDlgButton).toString();
    });
    step([&] { appended(state_.categories, index).ToolTip = zToolTip; });
    // Rebuild the body.
    step([&] { LayoutCategories(); });
}

// ---- AddButton -----------------------------------------------------------------------------

void DEREdededUriderav::AddButton(std::string& zID, std::string& zSubCat, std::string& zCaption,
                                  host::Variant& zPicture, host::Flag& zMore, std::string& zToolTip,
                                  host::Flag& SplitCaption) {
    // The permission rule.
    host::Flag permitted = host::False;
    step([&] { permitted = IsPermitted(state_.UsePermissions, state_.Permissions, zID); });
    if (!permitted) return;
    // The caption, normalised (ampersands kept as they are), one word a line when split.
    step([&] { zCaption = NormalizeCaption(zCaption, CaptionSeparator); });
    if (SplitCaption == host::True) step([&] { zCaption = replaceAll(zCaption, " ", LineBreak); });
    // The record, with the caption as it will be shown.
    int index = -1;
    step([&] {
        if (state_.appendItem(zID, zSubCat, zCaption)) index = state_.itemCount - 1;
    });
    // The tooltip is one line: the caller's, or else the caption; the caller's caption comes
    // back on one line too, while the record keeps the split caption.
    if (zToolTip.empty()) {
        if (hasLineBreak(zCaption)) step([&] { zCaption = replaceAll(zCaption, LineBreak, " "); });
        step([&] { appended(state_.items, index).ToolTip = zCaption; });
    } else {
        step([&] { zToolTip = replaceAll(zToolTip, LineBreak, " "); });
        step([&] { appended(state_.items, index).ToolTip = zToolTip; });
    }
    // The picture from the image list.
    step([&] { storeItemPicture(appended(state_.items, index), state_.imageList, zPicture); });
    // A button: no field, no label text.
    step([&] { appended(state_.items, index).More = zMore; });
    step([&] { appended(state_.items, index).Name.clear(); });
    step([&] { appended(state_.items, index).Width = 0; });
    step([&] { appended(state_.items, index).Kind.clear(); });
    step([&] { appended(state_.items, index).Format.clear(); });
    step([&] { appended(state_.items, index).Label.clear(); });
    // Rebuild the body.
    step([&] { LayoutCategories(); });
}

// ---- EditButton ----------------------------------------------------------------------------

// Finds any kind of item by identifier, ignoring case, and changes its caption, identifier,
// tooltip, picture, arrow mark and label text; its category, kind and field settings stay. The
// permission rule is not asked. SplitCaption is accepted for the interface's sake but an edited
// caption keeps its spaces: a host that wants the caption on several lines passes the line
// breaks itself.
void DEREdededUriderav::EditButton(const std::string& zID, const std::string& zCaption,
                                   host::Variant& zPicture, host::Flag& zMore,
                                   std::string& zToolTip, host::Flag& SplitCaption,
                                   const std::string& zText, const std::string& zNewID) {
    (void)SplitCaption;
    // The caption, normalised; ampersands are kept.
    std::string caption = zCaption;
    step([&] { caption = NormalizeCaption(zCaption, CaptionSeparator); });
    // The first item with this identifier; none changes nothing and lays nothing out.
    int index = -1;
    step([&] {
        const std::string wanted = lowerCase(zID);
        for (int i = 0; i < state_.itemCount && i < int(state_.items.size()); ++i) {
            if (lowerCase(state_.items[size_t(i)].ID) == wanted) {
                index = i;
                return;
            }
        }
    });
    if (index < 0) return;
    // Caption and, when a new one is given, identifier.
    step([&] { appended(state_.items, index).Caption = caption; });
    if (!zNewID.empty()) step([&] { appended(state_.items, index).ID = zNewID; });
    // The tooltip without its line breaks: here the pieces join without a space.
    if (zToolTip.empty()) {
        step([&] { appended(state_.items, index).ToolTip = replaceAll(caption, LineBreak, ""); });
    } else {
        step([&] { zToolTip = replaceAll(zToolTip, LineBreak, ""); });
        step([&] { appended(state_.items, index).ToolTip = zToolTip; });
    }
    // The picture, as AddButton takes it: an argument that selects nothing removes it.
    step([&] { storeItemPicture(appended(state_.items, index), state_.imageList, zPicture); });
    // Arrow mark and label text.
    step([&] { appended(state_.items, index).More = zMore; });
    step([&] { appended(state_.items, index).Label = zText; });
    // Rebuild the body.
    step([&] { LayoutCategories(); });
}

}  // namespace corvane::core
