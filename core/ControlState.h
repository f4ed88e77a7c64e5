// The state of the main control: its four record lists with their 16-bit counters and every
// other field, in the order the control declares them, plus the one helper that appends a record.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/RecordList.h"
#include "host/Font.h"
#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::core {

struct TabRecord {
    std::string ID;
    std::string Caption;  // normalised, no line breaks
    host::Flag Visible = host::False;
};

struct CategoryRecord {
    std::string ID;
    std::string Caption;    // normalised, no line breaks
    std::string Tab;        // identifier of the owning tab, compared exactly
    std::string DlgButton;  // the dialog-launcher flag in its text form ("True" / "False")
    std::string ToolTip;
};

struct ItemRecord {
    // Provided, so that a record made in its place gets its members' initial values without
    // being cleared as a whole first, as a defaulted constructor would have it.
    ItemRecord() {}

    std::string ID;
    std::string SubCat;   // identifier of the owning category, compared exactly
    std::string Caption;  // normalised; may hold line breaks
    host::PictureRef Picture;
    std::string ToolTip;
    host::Flag More = host::False;
    std::string Label;
    std::string Name;   // host name of a field item
    int32_t Width = 0;  // field items only
    std::string Kind;   // "" button or label, "c", "t", "prog", "dp"
    std::string Format;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    std::string MenuID;
};

struct TopButtonRecord {
    std::string ID;
    std::string Caption;
};

// A list holds records 0 to its counter minus one; the counter is 16-bit, so the 32,768th
// record cannot be counted. Returns false and leaves list and counter as they were then.
// The record is taken as it is given, moved in or copied, with no copy between.
template <class List, class Given>
bool appendRecord(List& list, int16_t& count, Given&& record) {
    if (count < 0 || count == std::numeric_limits<int16_t>::max()) return false;
    // The counter is what the rest of the control reads, so the list follows it.
    list.resize(size_t(count));
    list.push_back(std::forward<Given>(record));
    ++count;
    return true;
}

// As appendRecord, with the record made in its place: a default record is appended and filled
// there, which saves building one aside and moving it in. When the fill fails the record is
// taken out again and the list and counter are as they were.
template <class List, class Fill>
bool appendFilled(List& list, int16_t& count, Fill&& fill) {
    if (count < 0 || count == std::numeric_limits<int16_t>::max()) return false;
    list.resize(size_t(count));
    auto& record = list.emplace_back();
    try {
        fill(record);
    } catch (...) {
        list.pop_back();
        throw;
    }
    ++count;
    return true;
}

// Every field starts zero, empty or nothing; initialisation sets the rest.
struct ControlState {
    int16_t topButtonCount = 0;
    int16_t itemCount = 0;
    int16_t tabCount = 0;
    int16_t categoryCount = 0;
    std::vector<TabRecord> tabs;
    std::vector<CategoryRecord> categories;
    std::vector<TopButtonRecord> topButtons;
    std::string activeTabId;
    host::FontRef defaultFont;
    std::string Permissions;
    // The items are many and large, so they are kept where they were made.
    RecordList<ItemRecord> items;
    host::Flag dragging = host::False;
    int16_t dragStartX = 0;
    int16_t dragStartY = 0;
    std::string Caption;
    host::Flag ShowCustomMenu = host::False;
    host::Flag UsePermissions = host::False;
    host::Variant imageList;
    int32_t tabCaptionColor = 0;
    int32_t activeTabCaptionColor = 0;
    int32_t Theme = 0;
    int16_t ImageSize = 0;
    host::Variant parentForm;

    bool appendTab(TabRecord&& r) { return appendRecord(tabs, tabCount, std::move(r)); }
    bool appendTab(const TabRecord& r) { return appendRecord(tabs, tabCount, r); }
    bool appendCategory(CategoryRecord&& r) {
        return appendRecord(categories, categoryCount, std::move(r));
    }
    bool appendCategory(const CategoryRecord& r) {
        return appendRecord(categories, categoryCount, r);
    }
    bool appendItem(ItemRecord&& r) { return appendRecord(items, itemCount, std::move(r)); }
    bool appendItem(const ItemRecord& r) { return appendRecord(items, itemCount, r); }
    // An item record with its identifier, category and caption, made in its place.
    bool appendItem(const std::string& id, const std::string& subCat, const std::string& caption) {
        return appendFilled(items, itemCount, [&](ItemRecord& r) {
            r.ID = id;
            r.SubCat = subCat;
            r.Caption = caption;
        });
    }
    bool appendTopButton(TopButtonRecord&& r) {
        return appendRecord(topButtons, topButtonCount, std::move(r));
    }
    bool appendTopButton(const TopButtonRecord& r) {
        return appendRecord(topButtons, topButtonCount, r);
    }
};

}  // namespace corvane::core
