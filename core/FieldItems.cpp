// Label items and field items (combo boxes, text boxes, progress bars, date pickers): the
// operations that add them, EditLabel, and the value operations that read and write what the
// user sees in the field elements, found again by name through the field lookups.
//
// Sections: text helpers; the steps every adding operation shares; the five adding operations;
// EditLabel; text and combo values; dates; progress bars; label values.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/Dates.h"
#include "host/HostError.h"

namespace corvane::core {

namespace {

// ---- Text helpers --------------------------------------------------------------------------

// Captions are normalised piece by piece between these.
constexpr std::string_view CaptionSeparator = "\\";

// The item this call appended; error 9 when the append did not happen (the list was full), so
// the later steps of the call skip instead of writing into a record another call made.
ItemRecord& appended(ControlState& state, int index) {
    if (index < 0 || index >= int(state.items.size())) {
        throw host::HostError(host::err::SubscriptOutOfRange);
    }
    return state.items[size_t(index)];
}

// Runs one step on the appended item.
template <class F>
void onItem(ControlState& state, int index, F&& change) {
    step([&] { change(appended(state, index)); });
}

// The first item whose identifier equals zID ignoring case, or -1.
int findItem(const ControlState& state, const std::string& zID) {
    int found = -1;
    step([&] {
        const std::string wanted = lowerCase(zID);
        for (int i = 0; i < state.itemCount && i < int(state.items.size()); ++i) {
            if (lowerCase(state.items[size_t(i)].ID) == wanted) {
                found = i;
                return;
            }
        }
    });
    return found;
}

// ---- The steps every adding operation shares -----------------------------------------------

// Asks the permission rule, prepares the caption and the tooltip, writing both back to the
// caller, and appends the record with its identifier, category, caption, tooltip, no picture
// and no arrow mark. Returns nothing for a refused entry, which changes nothing at all;
// otherwise the index of the new record, or -1 when the list is full (the later steps then
// skip). A label split at its spaces shows one word a line; its tooltip stays on one line.
std::optional<int> beginItem(ControlState& state, const std::string& zID,
                             const std::string& zSubCat, std::string& zCaption,
                             std::string& zToolTip, bool splitAtSpaces) {
    // The permission rule.
    host::Flag permitted = host::False;
    step([&] { permitted = IsPermitted(state.UsePermissions, state.Permissions, zID); });
    if (!permitted) return std::nullopt;
    // The caption, normalised; ampersands are kept as they are.
    step([&] { zCaption = NormalizeCaption(zCaption, CaptionSeparator); });
    if (splitAtSpaces) step([&] { zCaption = replaceAll(zCaption, " ", LineBreak); });
    // The record, with the caption as it will be shown.
    int index = -1;
    step([&] {
        if (state.appendItem(zID, zSubCat, zCaption)) index = state.itemCount - 1;
    });
    // The tooltip is one line: the caller's, or else the caption, which then also goes back
    // to the caller on one line while the record keeps its line breaks.
    if (zToolTip.empty()) {
        step([&] { zCaption = replaceAll(zCaption, LineBreak, " "); });
        onItem(state, index, [&](ItemRecord& r) { r.ToolTip = zCaption; });
    } else {
        step([&] { zToolTip = replaceAll(zToolTip, LineBreak, " "); });
        onItem(state, index, [&](ItemRecord& r) { r.ToolTip = zToolTip; });
    }
    // No picture; the arrow mark is the caller's to set (only labels have one).
    onItem(state, index, [](ItemRecord& r) { r.Picture = nullptr; });
    onItem(state, index, [](ItemRecord& r) { r.More = host::False; });
    return index;
}

// The fields that make an item a field item: its host name, width and kind.
void setField(ControlState& state, int index, const std::string& name, int32_t width,
              std::string_view kind) {
    onItem(state, index, [&](ItemRecord& r) { r.Name = name; });
    onItem(state, index, [&](ItemRecord& r) { r.Width = width; });
    onItem(state, index, [&](ItemRecord& r) { r.Kind = kind; });
}

}  // namespace

// ---- The five adding operations --------------------------------------------------------------
// A combo box is laid out at once, so it shows with its entries refilled; text boxes, progress
// bars, date pickers and labels wait for the next operation that lays out. These four add to the
// list the pass reads without asking for a pass, so a waiting pass is made first, without them.

void DEREdededUriderav::AddComboBox(std::string& zID, std::string& zSubCat, std::string& zCaption,
                                    std::string& zToolTip, const std::string& cboName,
                                    int32_t cboWidth) {
    const std::optional<int> index = beginItem(state_, zID, zSubCat, zCaption, zToolTip, false);
    if (!index) return;
    setField(state_, *index, cboName, cboWidth, "c");
    onItem(state_, *index, [](ItemRecord& r) { r.Format.clear(); });
    step([&] { LayoutCategories(); });
}

void DEREdededUriderav::AddTextBox(std::string& zID, std::string& zSubCat, std::string& zCaption,
                                   std::string& zToolTip, const std::string& txtName,
                                   int32_t txtWidth) {
    surface_->settle();
    const std::optional<int> index = beginItem(state_, zID, zSubCat, zCaption, zToolTip, false);
    if (!index) return;
    setField(state_, *index, txtName, txtWidth, "t");
}

void DEREdededUriderav::AddProgressBar(std::string& zID, std::string& zSubCat,
                                       std::string& zCaption, std::string& zToolTip,
                                       const std::string& progName, int32_t& progWidth,
                                       int32_t minValue, int32_t maxValue) {
    surface_->settle();
    const std::optional<int> index = beginItem(state_, zID, zSubCat, zCaption, zToolTip, false);
    if (!index) return;
    setField(state_, *index, progName, progWidth, "prog");
    onItem(state_, *index, [&](ItemRecord& r) { r.MinValue = minValue; });
    onItem(state_, *index, [&](ItemRecord& r) { r.MaxValue = maxValue; });
}

void DEREdededUriderav::AddDatePicker(std::string& zID, std::string& zSubCat, std::string& zCaption,
                                      std::string& zToolTip, const std::string& DatePickerName,
                                      int32_t DatePickerWidth,
                                      const std::string& DatePickerFormat) {
    surface_->settle();
    const std::optional<int> index = beginItem(state_, zID, zSubCat, zCaption, zToolTip, false);
    if (!index) return;
    setField(state_, *index, DatePickerName, DatePickerWidth, "dp");
    onItem(state_, *index, [&](ItemRecord& r) { r.Format = DatePickerFormat; });
}

// A label item is shaped like a button without a picture; its extra text shows at the top.
void DEREdededUriderav::AddLabel(std::string& zID, std::string& zSubCat, std::string& zCaption,
                                 host::Flag& zMore, std::string& zToolTip, host::Flag& SplitCaption,
                                 const std::string& zLabel) {
    surface_->settle();
    const std::optional<int> index =
        beginItem(state_, zID, zSubCat, zCaption, zToolTip, SplitCaption == host::True);
    if (!index) return;
    onItem(state_, *index, [&](ItemRecord& r) { r.More = zMore; });
    setField(state_, *index, "", 0, "");
    onItem(state_, *index, [](ItemRecord& r) { r.Format.clear(); });
    onItem(state_, *index, [&](ItemRecord& r) { r.Label = zLabel; });
}

// ---- EditLabel -------------------------------------------------------------------------------

// Changes caption, tooltip and label text of the first item with this identifier, of any kind,
// without asking the permission rule; identifier, picture, arrow mark and field settings stay.
// SplitCaption is accepted for the interface's sake but an edited caption keeps its spaces, as
// EditButton's does: a host that wants several lines passes the line breaks itself.
void DEREdededUriderav::EditLabel(const std::string& zID, const std::string& zCaption,
                                  const std::string& zText, const std::string& zToolTip,
                                  host::Flag& SplitCaption) {
    (void)SplitCaption;
    // The caption, normalised; ampersands are kept.
    std::string caption = zCaption;
    step([&] { caption = NormalizeCaption(zCaption, CaptionSeparator); });
    // The item; none changes nothing and lays nothing out.
    const int index = findItem(state_, zID);
    if (index < 0) return;
    // Caption, tooltip without its line breaks (the pieces join without a space), and
    // the label text.
    onItem(state_, index, [&](ItemRecord& r) { r.Caption = caption; });
    if (zToolTip.empty()) {
        onItem(state_, index,
               [&](ItemRecord& r) { r.ToolTip = replaceAll(caption, LineBreak, ""); });
    } else {
        onItem(state_, index,
               [&](ItemRecord& r) { r.ToolTip = replaceAll(zToolTip, LineBreak, ""); });
    }
    onItem(state_, index, [&](ItemRecord& r) { r.Label = zText; });
    // Rebuild the body.
    step([&] { LayoutCategories(); });
}

// ---- Text and combo values -----------------------------------------------------------------
// The values live only in the field elements, so the next layout pass, which creates the
// elements anew, forgets them.

std::string DEREdededUriderav::ComboBoxGetText(std::string& ComboName) {
    int16_t k = -1;
    step([&] { k = FindComboBox(ComboName); });
    std::string text;
    if (k >= 0) step([&] { text = surface_->array("cboBox")[k].text(); });
    return text;
}

void DEREdededUriderav::TextBoxSetText(std::string& TextBoxName, std::string& TextBoxValue) {
    int16_t k = -1;
    step([&] { k = FindTextBox(TextBoxName); });
    if (k >= 0) step([&] { surface_->array("txtBox")[k].setText(TextBoxValue); });
}

std::string DEREdededUriderav::TextBoxGetText(std::string& TextBoxName) {
    int16_t k = -1;
    step([&] { k = FindTextBox(TextBoxName); });
    std::string text;
    if (k >= 0) step([&] { text = surface_->array("txtBox")[k].text(); });
    return text;
}

// ---- Dates -----------------------------------------------------------------------------------
// The picker's custom format decides how its date is written, both on screen and by
// DatePickerGetDate, so the two always agree. None of the pattern codes depends on the week
// settings.

// Reads the text in the user's locale. A text that is no date leaves the picker as it was. The
// picker is given the date itself rather than the date written in its format and read back:
// that text would lose the century of a "yy" pattern, fail to read for a pattern without a year,
// and swap day and month where the pattern's order differs from the locale's.
void DEREdededUriderav::DatePickerSetDate(const std::string& DatePickerName,
                                          const std::string& newDate) {
    int16_t k = -1;
    step([&] { k = FindDatePicker(DatePickerName); });
    if (k < 0) return;
    host::DateValue date;
    bool isDate = false;
    step([&] { isDate = host::parseDate(newDate, date); });
    if (isDate) step([&] { surface_->array("datePick")[k].setDate(date); });
}

std::string DEREdededUriderav::DatePickerGetDate(const std::string& DatePickerName) {
    int16_t k = -1;
    step([&] { k = FindDatePicker(DatePickerName); });
    std::string text;
    if (k < 0) return text;
    step([&] {
        const host::Element& picker = surface_->array("datePick")[k];
        text = host::formatDate(picker.date(), picker.customFormat());
    });
    return text;
}

// ---- Progress bars ---------------------------------------------------------------------------
// A bar keeps its minimum below its maximum and its value between them; a setting that would
// break that is refused and its step skipped, the others still take effect.

void DEREdededUriderav::ProgressBarReset(std::string& ProgBarName, int32_t& maxValue,
                                         int32_t& minValue) {
    int16_t k = -1;
    step([&] { k = FindProgressBar(ProgBarName); });
    if (k < 0) return;
    host::ElementArray& bars = surface_->array("progBar");
    step([&] { bars[k].setValue(0); });
    step([&] { bars[k].setMax(float(maxValue)); });
    step([&] { bars[k].setMin(float(minValue)); });
}

// A value past the maximum starts the bar again at its minimum. One below the minimum is handed
// on as it is, which the bar refuses, so the bar keeps its value.
void DEREdededUriderav::ProgressBarUpdate(std::string& ProgBarName, int32_t& curValue) {
    int16_t k = -1;
    step([&] { k = FindProgressBar(ProgBarName); });
    if (k < 0) return;
    step([&] {
        host::Element& bar = surface_->array("progBar")[k];
        if (double(bar.max()) >= double(curValue)) {
            bar.setValue(float(curValue));
        } else {
            bar.setValue(bar.min());
        }
    });
}

// ---- Label values ----------------------------------------------------------------------------

// The label text is found by the item's identifier, its tag. The value shows on the second line;
// the item's label text in the state stays, and the next layout pass shows it again.
void DEREdededUriderav::LabelUpdate(std::string& LabelName, std::string& curValue) {
    int16_t k = -1;
    step([&] { k = FindLabelText(LabelName); });
    if (k >= 0) {
        step([&] {
            surface_->array("Button_Text")[k].setCaption(std::string(LineBreak) + curValue);
        });
    }
}

}  // namespace corvane::core
