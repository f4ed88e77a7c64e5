// The targets of keyboard access, read from the scene, and the keys of their key tips.
//
// Sections: reading the scene; the top level; the body; keys.
#include "chrome/KeyTargets.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "host/Element.h"
#include "host/ElementArray.h"

namespace corvane::chrome {
namespace {

using host::Element;
using host::ElementArray;
using host::Surface;

// ---- Reading the scene ---------------------------------------------------------------------

// The member when it is loaded and shown, else null: keyboard access reaches only what a user
// can see and click.
const Element* shown(const ElementArray& a, int i) {
    if (!a.exists(i)) return nullptr;
    const Element& e = a[i];
    return e.visible() ? &e : nullptr;
}

const Element* shownMember(Surface& s, std::string_view name, int i) {
    return s.hasArray(name) ? shown(s.array(name), i) : nullptr;
}

std::string captionOf(Surface& s, std::string_view name, int i) {
    if (!s.hasArray(name)) return {};
    const ElementArray& a = s.array(name);
    return a.exists(i) ? a[i].caption() : std::string();
}

KeyTarget target(KeyTarget::Kind kind, int16_t index, const Element& box, std::string caption) {
    KeyTarget t;
    t.kind = kind;
    t.index = index;
    t.caption = std::move(caption);
    t.left = box.left();
    t.top = box.top();
    t.width = box.width();
    t.height = box.height();
    return t;
}

// The field element an item shows, if any, with its member index the item's.
const Element* shownField(Surface& s, int i, bool& takesInput) {
    for (const char* name : {"txtBox", "cboBox", "datePick"}) {
        if (const Element* f = shownMember(s, name, i)) {
            takesInput = true;
            return f;
        }
    }
    takesInput = false;
    return shownMember(s, "progBar", i);
}

}  // namespace

// ---- The top level -------------------------------------------------------------------------

std::vector<KeyTarget> topTargets(Surface& s, int16_t topButtonCount) {
    std::vector<KeyTarget> out;
    if (s.hasSingle("ButtonRibbon")) {
        const Element& app = s.single("ButtonRibbon");
        if (app.visible()) out.push_back(target(KeyTarget::Kind::AppButton, -1, app, {}));
    }
    for (int k = 0; k < topButtonCount; ++k) {
        if (const Element* e = shownMember(s, "TBMouse", k))
            out.push_back(target(KeyTarget::Kind::TopButton, int16_t(k), *e, e->toolTip()));
    }
    if (s.hasArray("TabMouse")) {
        const int top = s.array("TabMouse").ubound();
        std::vector<KeyTarget> tabs;
        for (int k = 0; k <= top; ++k) {
            if (const Element* e = shownMember(s, "TabMouse", k))
                tabs.push_back(
                    target(KeyTarget::Kind::Tab, int16_t(k), *e, captionOf(s, "Tab_caption", k)));
        }
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const KeyTarget& a, const KeyTarget& b) { return a.left < b.left; });
        out.insert(out.end(), tabs.begin(), tabs.end());
    }
    return out;
}

// ---- The body ------------------------------------------------------------------------------

std::vector<KeyTarget> bodyTargets(Surface& s) {
    // The shown categories from the left; each body target belongs to the one across its
    // left edge, or to none.
    struct Category {
        int index;
        float left, right;
    };
    std::vector<Category> categories;
    if (s.hasArray("CatMouse")) {
        const int top = s.array("CatMouse").ubound();
        for (int i = 0; i <= top; ++i) {
            if (const Element* c = shownMember(s, "CatMouse", i))
                categories.push_back({i, c->left(), c->left() + c->width()});
        }
    }
    std::stable_sort(categories.begin(), categories.end(),
                     [](const Category& a, const Category& b) { return a.left < b.left; });
    const auto categoryAt = [&](float x) {
        for (size_t c = 0; c < categories.size(); ++c) {
            if (x >= categories[c].left && x < categories[c].right) return int(c);
        }
        return -1;
    };

    std::vector<KeyTarget> out;
    if (s.hasArray("ButMouse")) {
        const int top = s.array("ButMouse").ubound();
        for (int k = 0; k <= top; ++k) {
            const Element* hit = shownMember(s, "ButMouse", k);
            bool takesInput = false;
            const Element* field = shownField(s, k, takesInput);
            if (!hit && !field) continue;
            if (field && !takesInput) continue;
            KeyTarget t = field ? target(KeyTarget::Kind::Field, int16_t(k), *field, {})
                                : target(KeyTarget::Kind::Item, int16_t(k), *hit, {});
            t.caption = captionOf(s, "Button_Caption", k);
            t.category = categoryAt(hit ? hit->left() : field->left());
            out.push_back(std::move(t));
        }
    }
    for (size_t c = 0; c < categories.size(); ++c) {
        const int i = categories[c].index;
        if (const Element* launcher = shownMember(s, "Cat_Dlg", i)) {
            KeyTarget t = target(KeyTarget::Kind::Launcher, int16_t(i), *launcher,
                                 captionOf(s, "Cat_Caption", i));
            t.category = int(c);
            out.push_back(std::move(t));
        }
    }
    // Reading order: by category, each category's items by column and then from the top, the
    // launcher last; what lies in no category comes after the rest.
    const auto rank = [](int category) { return category < 0 ? 1 << 30 : category; };
    std::stable_sort(out.begin(), out.end(), [&](const KeyTarget& a, const KeyTarget& b) {
        if (a.category != b.category) return rank(a.category) < rank(b.category);
        const bool al = a.kind == KeyTarget::Kind::Launcher;
        const bool bl = b.kind == KeyTarget::Kind::Launcher;
        if (al != bl) return bl;
        if (a.left != b.left) return a.left < b.left;
        return a.top < b.top;
    });
    return out;
}

// ---- Keys ----------------------------------------------------------------------------------

namespace {

// The letters of a caption in order, upper-cased; other characters are passed over.
std::string letters(std::string_view caption) {
    std::string out;
    for (char c : caption) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') out.push_back(c);
    }
    return out;
}

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Keys taken so far: a one-letter key rules out every two-letter key that starts with it and
// the other way round, so the first letter typed never leaves a doubt.
class KeySet {
public:
    bool freeSingle(char c) const { return !singles_.count(c) && !firsts_.count(c); }
    bool freeDouble(char a, char b) const {
        return !singles_.count(a) && !doubles_.count(std::string{a, b});
    }
    std::string takeSingle(char c) {
        singles_.insert(c);
        return std::string(1, c);
    }
    std::string takeDouble(char a, char b) {
        firsts_.insert(a);
        doubles_.insert(std::string{a, b});
        return std::string{a, b};
    }

private:
    std::set<char> singles_, firsts_;
    std::set<std::string> doubles_;
};

// More targets than letters all take two letters: one-letter keys would leave too few first
// letters for the rest.
std::string bodyKey(KeySet& keys, const std::string& own, bool singles) {
    for (char c : own) {
        if (singles && keys.freeSingle(c)) return keys.takeSingle(c);
    }
    for (size_t i = 0; i < own.size(); ++i) {
        for (size_t j = i + 1; j < own.size(); ++j) {
            if (keys.freeDouble(own[i], own[j])) return keys.takeDouble(own[i], own[j]);
        }
    }
    for (char c : Alphabet) {
        if (singles && keys.freeSingle(c)) return keys.takeSingle(c);
    }
    for (char a : own) {
        for (char b : Alphabet) {
            if (keys.freeDouble(a, b)) return keys.takeDouble(a, b);
        }
    }
    for (char a : Alphabet) {
        for (char b : Alphabet) {
            if (keys.freeDouble(a, b)) return keys.takeDouble(a, b);
        }
    }
    return {};
}

// Top button k (0 first): "1" to "9", then "01" to "09", then "0A" to "0Z".
std::string topButtonKey(int k) {
    if (k < 9) return std::string(1, char('1' + k));
    const int n = k - 9;
    if (n < 9) return std::string{'0', char('1' + n)};
    if (n - 9 < int(Alphabet.size())) return std::string{'0', Alphabet[size_t(n - 9)]};
    return {};
}

}  // namespace

std::vector<std::string> topKeys(const std::vector<KeyTarget>& targets) {
    std::vector<std::string> out;
    std::set<char> taken{'F'};
    int topButton = 0;
    for (const KeyTarget& t : targets) {
        switch (t.kind) {
            case KeyTarget::Kind::AppButton:
                out.emplace_back("F");
                break;
            case KeyTarget::Kind::TopButton:
                out.push_back(topButtonKey(topButton++));
                break;
            default: {
                std::string key;
                for (char c : letters(t.caption) + std::string(Alphabet)) {
                    if (taken.insert(c).second) {
                        key.assign(1, c);
                        break;
                    }
                }
                out.push_back(key);
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> bodyKeys(const std::vector<KeyTarget>& targets) {
    std::vector<std::string> out;
    KeySet keys;
    const bool singles = targets.size() <= Alphabet.size();
    for (const KeyTarget& t : targets) out.push_back(bodyKey(keys, letters(t.caption), singles));
    return out;
}

}  // namespace corvane::chrome
