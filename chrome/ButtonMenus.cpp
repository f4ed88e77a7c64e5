// Drop-down menus of items: AddButtonMenu stores one entry per menu line in the hidden cboMenus
// list as "item|path\|caption|flag", and a click on the item builds a clsMenu from the item's
// entries, shows it at the pointer and reports the chosen key.
//
// Sections: the stored entry; AddButtonMenu; ShowItemMenu and OpenItemMenu.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chrome/clsMenu.h"
#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/TextRules.h"
#include "host/HostError.h"

namespace corvane::chrome {

namespace {

using core::CaseKeys;
using core::step;
using core::trimSpaces;

// ---- The stored entry ------------------------------------------------------------------------

constexpr std::string_view FieldSeparator = "|";
// Separates the keys of a menu path: "parent\child".
constexpr std::string_view PathSeparator = "\\";
// The flag field of a top-level entry that opens a submenu.
constexpr std::string_view HasSubMenus = "1";

// Whether a text equals the one whose key is given, ignoring case; equal texts are equal in any
// case mapping, which spares the mapping in the usual case.
bool sameText(const CaseKeys& keys, std::string_view text, std::string_view other,
              const std::string& otherKey) {
    return text == other || keys.key(text) == otherKey;
}

bool cutsEntries(char c) {
    return c == '|' || c == ';';
}

// Neither "|" nor ";" is escaped in an entry, so a caption keeps only its part before the first
// of them. Cutting before the text is stored keeps every stored entry at exactly its four
// fields: the rest of a caption can never be read as a field or as an entry of another item.
std::string cutText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (cutsEntries(c)) break;
        out += c;
    }
    return out;
}

// Each key of a path is cut on its own, so "file;x\open" keeps both levels as "file\open".
std::string cutKeys(std::string_view path) {
    std::string out;
    bool cutting = false;
    for (char c : path) {
        if (c == PathSeparator[0]) {
            cutting = false;
            out += c;
        } else if (cutsEntries(c)) {
            cutting = true;
        } else if (!cutting) {
            out += c;
        }
    }
    return out;
}

// "&" doubled shows itself instead of marking the access key.
std::string doubleAmpersands(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string entryText(std::string_view itemId, std::string_view menuId, std::string_view caption,
                      host::Flag hasSubMenus) {
    std::string path = cutKeys(menuId);
    if (path.empty() || path.back() != PathSeparator[0]) path += PathSeparator;
    std::string entry(itemId);
    entry += FieldSeparator;
    entry += path;
    entry += FieldSeparator;
    entry += doubleAmpersands(cutText(caption));
    entry += FieldSeparator;
    entry += hasSubMenus == host::True ? HasSubMenus : "0";
    return entry;
}

// A stored entry read back, each field trimmed, the path without its one trailing "\".
struct MenuEntry {
    std::string itemId;
    std::string path;
    std::string caption;
    std::string flag;
};

// Path, caption and flag never hold "|" (they are cut when stored), so they are the last three
// fields and whatever comes before them is the item identifier, even one holding "|". An entry
// with fewer fields is read field by field, the missing ones empty.
MenuEntry readEntry(std::string_view stored) {
    std::vector<std::string_view> fields;
    if (!stored.empty()) {
        for (;;) {
            const size_t at = stored.find(FieldSeparator);
            fields.push_back(stored.substr(0, at));
            if (at == std::string_view::npos) break;
            stored.remove_prefix(at + FieldSeparator.size());
        }
    }
    auto field = [&](size_t i) {
        return i < fields.size() ? trimSpaces(fields[i]) : std::string();
    };
    MenuEntry e;
    if (fields.size() > 4) {
        const size_t idFields = fields.size() - 3;
        std::string id;
        for (size_t i = 0; i < idFields; ++i) {
            if (i > 0) id += FieldSeparator;
            id += fields[i];
        }
        e.itemId = trimSpaces(id);
        e.path = field(idFields);
        e.caption = field(idFields + 1);
        e.flag = field(idFields + 2);
    } else {
        e.itemId = field(0);
        e.path = field(1);
        e.caption = field(2);
        e.flag = field(3);
    }
    if (!e.path.empty() && e.path.back() == PathSeparator[0]) e.path.pop_back();
    return e;
}

}  // namespace

}  // namespace corvane::chrome

namespace corvane::core {

// The control's own members: they read and write its menu store and raise its events.

// ---- AddButtonMenu ---------------------------------------------------------------------------

// The layout is not run again: the entry only matters when the item is clicked.
void DEREdededUriderav::AddButtonMenu(const std::string& zID, const std::string& zMenuID,
                                      const std::string& zMenuCaption, host::Flag& bHasSubMenus) {
    // The first item with this identifier, ignoring case; without one nothing is stored.
    int item = -1;
    step([&] {
        const CaseKeys keys;
        const std::string wanted = keys.key(zID);
        const int count = std::min<int>(state_.itemCount, int(state_.items.size()));
        for (int i = 0; i < count; ++i) {
            if (chrome::sameText(keys, state_.items[size_t(i)].ID, zID, wanted)) {
                item = i;
                return;
            }
        }
    });
    if (item < 0) return;

    // The item now opens a menu when clicked.
    step([&] { state_.items.at(size_t(item)).MenuID = zMenuID; });

    // The entry, after the entries already stored.
    step([&] {
        surface_->single("cboMenus")
            .addItem(chrome::entryText(zID, zMenuID, zMenuCaption, bHasSubMenus));
    });
}

// ---- ShowItemMenu and OpenItemMenu -----------------------------------------------------------

std::optional<std::string> DEREdededUriderav::ShowItemMenu(int16_t k,
                                                           std::optional<host::ScreenPoint> under) {
    host::Element& stored = surface_->single("cboMenus");
    host::Element& scratch = surface_->single("cboMenus1");
    std::string itemId;
    step([&] { itemId = surface_->array("ButMouse")[k].tag(); });
    // Every comparison of this menu follows the locale the environment names now.
    const CaseKeys caseKeys;
    const std::string itemKey = caseKeys.key(itemId);

    // The scratch list starts empty.
    step([&] { scratch.clearItems(); });

    // Collect: for each top-level entry of the item, every entry (of any item) below the same
    // key, and the entry itself, in the order they were added. A child entry gathers nothing,
    // since no path's first key holds a "\". Keys and captions were cut at ";" when stored, so
    // each gathered entry is whole and goes to the scratch list as it is.
    // The entries are filed once under the case key of their first key, in the order they were
    // added, so that each of the item's entries finds what it gathers in one lookup instead of
    // comparing itself with every stored entry. An entry that cannot be read is filed as an
    // empty one, under the empty key.
    int storedCount = 0;
    step([&] { storedCount = stored.listCount(); });
    std::vector<std::string> texts(size_t(std::max(storedCount, 0)));
    std::vector<chrome::MenuEntry> entries(texts.size());
    std::unordered_map<std::string, std::vector<size_t>> byFirstKey;
    for (size_t e = 0; e < texts.size(); ++e) {
        step([&] {
            texts[e] = stored.item(int(e));
            entries[e] = chrome::readEntry(texts[e]);
        });
        byFirstKey[caseKeys.key(Token(entries[e].path, 1, chrome::PathSeparator))].push_back(e);
    }
    for (const chrome::MenuEntry& owner : entries) {
        if (!chrome::sameText(caseKeys, owner.itemId, itemId, itemKey)) continue;
        const auto below = byFirstKey.find(caseKeys.key(owner.path));
        if (below == byFirstKey.end()) continue;
        for (size_t f : below->second) step([&] { scratch.addItem(texts[f]); });
    }

    // The top menu, with the key table emptied for this menu.
    std::shared_ptr<chrome::clsMenu> top;
    step([&] {
        top = std::make_shared<chrome::clsMenu>();
        top->Reset();
    });
    if (!top) return std::nullopt;

    // Build from the gathered entries of this item. A top-level entry with the submenu flag
    // opens a submenu that the children after it fill; a child before any submenu is dropped.
    int gathered = 0;
    step([&] { gathered = scratch.listCount(); });
    std::shared_ptr<chrome::clsMenu> submenu;
    for (int f = 0; f < gathered; ++f) {
        step([&] {
            const chrome::MenuEntry entry = chrome::readEntry(scratch.item(f));
            if (!chrome::sameText(caseKeys, entry.itemId, itemId, itemKey)) return;
            TextList keys;
            const int levels = SplitOneBased(entry.path, chrome::PathSeparator, -1, keys);
            if (levels >= 2) {
                // A deeper path adds each further key as a sibling with the same caption.
                for (int i = 2; i <= levels && submenu; ++i) {
                    submenu->AddMenu(Token(entry.path, i, chrome::PathSeparator),
                                     host::Variant(entry.caption));
                }
            } else if (entry.flag != chrome::HasSubMenus) {
                top->AddMenu(entry.path, host::Variant(entry.caption));
            } else {
                auto created = std::make_shared<chrome::clsMenu>();
                created->Caption(entry.caption);
                top->AddMenu(entry.path, host::Variant(created));
                submenu = std::move(created);
            }
        });
    }

    // An item without entries opens nothing.
    int32_t count = 0;
    step([&] { count = top->MenuCount(); });
    if (count < 1) return std::nullopt;

    // Shown at the pointer (or below the item) until the user chooses or dismisses it; the
    // submenus live in the top menu until it goes at the end of this call.
    std::string key;
    step([&] {
        key = under ? top->TrackMenu(-1, under->x, under->y, -1) : top->TrackMenu(-1, -1, -1, -1);
    });
    return key;
}

void DEREdededUriderav::OpenItemMenu(int16_t k, std::optional<host::ScreenPoint> below) {
    std::optional<std::string> chosen;
    step([&] { chosen = ShowItemMenu(k, below); });
    if (!chosen) return;
    step([&] {
        if (site_) raise("ButtonClick", {host::Variant(*chosen), host::Variant("")});
    });
}

}  // namespace corvane::core
