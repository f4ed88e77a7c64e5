// The combo-box entry store and the field lookups. Every layout pass creates the field elements
// anew, so their entries live in the hidden cboMaster list as "name|text" and are copied into
// the combo boxes by ComboBoxRefresh; the lookups find a field element again by its tag.
#include <string>
#include <string_view>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"

namespace corvane::core {

namespace {

// Separates the combo box name from the entry text in a stored entry. The name is the entry's
// first "|" token and the text its second, so a text holding "|" keeps only its part before it.
constexpr std::string_view EntrySeparator = "|";

// The lowest member index whose tag equals the name ignoring case, or -1. Members are walked
// from 0 to the number loaded minus one; a member that cannot be read keeps the tag read before
// it, which has already failed to match.
int16_t findTagged(host::ElementArray& members, std::string_view name) {
    int last = 0;
    step([&] { last = members.count() - 1; });
    const std::string probe = lowerCase(name);
    std::string tag;
    for (int k = 0; k <= last; ++k) {
        step([&] { tag = members[k].tag(); });
        // Equal texts are equal in any case mapping, which spares the mapping in the usual case.
        if (tag == name || lowerCase(tag) == probe) return int16_t(k);
    }
    return -1;
}

}  // namespace

int16_t DEREdededUriderav::FindComboBox(const std::string& name) {
    return findTagged(surface_->array("cboBox"), name);
}

int16_t DEREdededUriderav::FindTextBox(const std::string& name) {
    return findTagged(surface_->array("txtBox"), name);
}

int16_t DEREdededUriderav::FindDatePicker(const std::string& name) {
    return findTagged(surface_->array("datePick"), name);
}

int16_t DEREdededUriderav::FindProgressBar(const std::string& name) {
    return findTagged(surface_->array("progBar"), name);
}

int16_t DEREdededUriderav::FindLabelText(const std::string& name) {
    return findTagged(surface_->array("Button_Text"), name);
}

// The entry shows after the next ComboBoxRefresh, which every layout pass runs at its end.
void DEREdededUriderav::AddComboBoxItem(const std::string& ComboName,
                                        const std::string& ComboItem) {
    step([&] {
        surface_->single("cboMaster").addItem(ComboName + std::string(EntrySeparator) + ComboItem);
    });
}

void DEREdededUriderav::ComboBoxRefresh() {
    host::ElementArray& boxes = surface_->array("cboBox");
    host::Element& master = surface_->single("cboMaster");

    // Every combo box starts empty.
    int count = 0;
    step([&] { count = boxes.count(); });
    for (int m = 0; m < count; ++m) step([&] { boxes[m].clearItems(); });

    // Each stored entry, in the order added, goes to the first combo box of its name. A step
    // that fails leaves the value it would have set as it was, as the steps before it left it.
    int entries = 0;
    step([&] { entries = master.listCount(); });
    std::string name;
    std::string text;
    for (int e = 0; e < entries; ++e) {
        step([&] { name = Token(master.item(e), 1, EntrySeparator); });
        step([&] { text = Token(master.item(e), 2, EntrySeparator); });
        const int16_t k = FindComboBox(name);
        if (k >= 0) step([&] { boxes[k].addItem(text); });
    }
}

// Removes the entries of one combo box, ignoring case, and refills every combo box.
void DEREdededUriderav::ComboBoxClear(const std::string& ComboName) {
    host::Element& master = surface_->single("cboMaster");
    const std::string probe = lowerCase(ComboName);
    int entries = 0;
    step([&] { entries = master.listCount(); });
    // From the last entry down, so a removal does not move the entries still to be read.
    for (int e = entries - 1; e >= 0; --e) {
        step([&] {
            const std::string name = Token(master.item(e), 1, EntrySeparator);
            if (name == ComboName || lowerCase(name) == probe) master.removeItem(e);
        });
    }
    ComboBoxRefresh();
}

}  // namespace corvane::core
