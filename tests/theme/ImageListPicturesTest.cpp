// Picture arguments against the host's image list: which forms select an image, what a list
// without the expected members does, and the Icon and ImageList properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "core/PictureArguments.h"
#include "host/HostError.h"
#include "host/InMemoryImageList.h"
#include "theme/ImageListPictures.h"

namespace corvane::core {
namespace {

using host::Variant;

// Three images: "Open" 2 x 3, "save" 4 x 5, "Close" 6 x 7 pixels.
std::shared_ptr<host::InMemoryImageList> threeImages(const std::string& prefix = "") {
    // The order of adding fixes the positions the tests rely on, counted from 1: Open is 1, save
    // is 2, Close is 3. The prefix goes into each key and so into the picture's source, which
    // tells two lists apart: "first-" makes position 2 show as "imagelist:first-save".
    auto list = std::make_shared<host::InMemoryImageList>();
    list->add(prefix + "Open", 2, 3);
    list->add(prefix + "save", 4, 5);
    list->add(prefix + "Close", 6, 7);
    return list;
}

// An image list of another make: only the late-bound members, and a first image whose key
// cannot be read.
class OtherList : public host::Object {
public:
    // With brokenKey_ set, a request for Key falls through to the base class just as an unknown
    // member name does, while Picture still answers.
    class Image : public host::Object {
    public:
        Image(std::string key, host::PictureRef picture, bool brokenKey)
            : key_(std::move(key)), picture_(std::move(picture)), brokenKey_(brokenKey) {}
        Variant get(std::string_view name, const host::Args& args) override {
            if (host::sameName(name, "Key") && !brokenKey_) return Variant(key_);
            if (host::sameName(name, "Picture")) {
                // The cast only drops const from the shared pointer, so the Variant refers to the
                // same picture object and no pixels are copied.
                return Variant(std::const_pointer_cast<host::Picture>(picture_));
            }
            return Object::get(name, args);
        }

    private:
        std::string key_;
        host::PictureRef picture_;
        bool brokenKey_;
    };
    class Images : public host::Object {
    public:
        std::vector<host::ObjectRef> items;
        // Positions count from 1, so items[0] answers Item(1). The test for i >= 1 has to stay:
        // with i = 0 the subtraction would wrap round to a huge index. Positions outside 1 to
        // Count throw 35600, and Item with no argument or with several goes to the base class.
        Variant get(std::string_view name, const host::Args& args) override {
            if (host::sameName(name, "Count")) return Variant(int16_t(items.size()));
            if (host::sameName(name, "Item") && args.size() == 1) {
                const int i = args[0].toInteger();
                if (i >= 1 && size_t(i) <= items.size()) return Variant(items[size_t(i) - 1]);
                throw host::HostError(35600, "Index out of bounds");
            }
            return Object::get(name, args);
        }
    };

    // The order matters: the unreadable key sits at position 1, so a search for "b" has to get
    // past it to reach position 2.
    OtherList() : images_(std::make_shared<Images>()) {
        images_->items.push_back(std::make_shared<Image>("a", picture("other:a"), true));
        images_->items.push_back(std::make_shared<Image>("b", picture("other:b"), false));
    }
    Variant get(std::string_view name, const host::Args& args) override {
        // The list answers to ListImages alone, which makes the code under test go through Count,
        // Item, Key and Picture.
        if (host::sameName(name, "ListImages")) return Variant(images_);
        return Object::get(name, args);
    }

private:
    static host::PictureRef picture(std::string source) {
        return host::makeSolidPicture(1, 1, 0xFF00FF00u, std::move(source));
    }
    std::shared_ptr<Images> images_;
};

// A 16-bit integer comes back as it is, without a look at the list, so 9 stays 9 with three images
// and 2 stays 2 with no list. Text is searched among the keys ignoring case and gives a position
// from 1, so "SAVE" gives 2. The other types in the table give -1, even a 32-bit 2.
TEST(ImageListPictures, ResolveImageIndexTakesPositionsAndKeysOnly) {
    const Variant list(threeImages());
    const Variant noList = Variant::nothing();
    const Variant notAList(std::make_shared<host::Object>());
    struct Case {
        const char* what;
        // Points at one of the three local variants above the table, which have to outlive it.
        const Variant* imageList;
        Variant picture;
        int16_t expected;
    };
    const Case cases[] = {
        {"16-bit position", &list, Variant(int16_t(2)), 2},
        {"position beyond the list, unchecked", &list, Variant(int16_t(9)), 9},
        {"zero", &list, Variant(int16_t(0)), 0},
        {"32-bit position", &list, Variant(int32_t(2)), -1},
        {"floating point", &list, Variant(2.0), -1},
        {"boolean", &list, Variant::boolean(true), -1},
        {"empty", &list, Variant(), -1},
        {"picture object", &list, Variant(host::makeSolidPicture(1, 1, 0, "x")), -1},
        {"key in another case", &list, Variant("SAVE"), 2},
        {"key as given", &list, Variant("Close"), 3},
        {"unknown key", &list, Variant("print"), -1},
        {"position without a list", &noList, Variant(int16_t(2)), 2},
        {"key without a list", &noList, Variant("save"), -1},
        {"key on an object without the members", &notAList, Variant("save"), -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ResolveImageIndex(*k.imageList, k.picture), k.expected) << k.what;
    }
}

TEST(ImageListPictures, IconShowsWhatTheArgumentSelects) {
    const host::PictureRef before = host::makeSolidPicture(8, 8, 0xFF000000u, "before");
    struct Case {
        const char* what;
        Variant picture;
        const char* source;  // of the logo's picture afterwards
    };
    // Zero and 4 get through ResolveImageIndex unchecked, so it is Icon that has to cope with a
    // position the list does not hold. It then leaves the logo as it was, without an error.
    const Case cases[] = {
        {"16-bit 2", Variant(int16_t(2)), "imagelist:save"},
        {"32-bit 2", Variant(int32_t(2)), "before"},
        {"key in another case", Variant("cLOSE"), "imagelist:Close"},
        {"zero", Variant(int16_t(0)), "before"},
        {"count + 1", Variant(int16_t(4)), "before"},
        {"unknown key", Variant("print"), "before"},
        {"empty", Variant(), "before"},
    };
    for (const Case& k : cases) {
        // A new control for each case keeps one case's icon from passing for the result of the
        // next.
        DEREdededUriderav c;
        c.ImageList(Variant(threeImages()));
        // The marker goes in after the list is set and right before Icon, so finding "before"
        // afterwards means that Icon left the logo alone.
        c.surface().single("Logo").setPicture(before);
        c.Icon(k.picture);
        EXPECT_EQ(c.surface().single("Logo").picture()->source(), k.source) << k.what;
    }
}

TEST(ImageListPictures, IconTakesThePicturesSize) {
    DEREdededUriderav c;
    c.ImageList(Variant(threeImages()));
    // Position 2 is the image of 4 x 5 pixels. At 15 twips a pixel the logo becomes 4 * 15 = 60
    // wide and 5 * 15 = 75 high. The put takes the late-bound way to the property.
    c.put("Icon", Variant(int16_t(2)));
    EXPECT_EQ(c.surface().single("Logo").width(), 60);
    EXPECT_EQ(c.surface().single("Logo").height(), 75);
}

TEST(ImageListPictures, AnyObjectWithTheMembersServes) {
    DEREdededUriderav c;
    c.ImageList(Variant(std::make_shared<OtherList>()));
    // The first key cannot be read; the search goes on to the second.
    c.Icon(Variant("B"));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "other:b");
    // An image whose key cannot be read is never matched by key, but its position serves.
    c.Icon(Variant("A"));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "other:b");
    c.Icon(Variant(int16_t(1)));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "other:a");

    // An object without the members selects nothing.
    c.ImageList(Variant(std::make_shared<host::Object>()));
    // Position 2 of the former list was "other:b". Since the logo still shows "other:a" after both
    // calls, neither the position nor the key was looked up in the list that was replaced.
    c.Icon(Variant(int16_t(2)));
    c.Icon(Variant("b"));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "other:a");
}

TEST(ImageListPictures, ReplacingTheListLeavesTheIconShown) {
    DEREdededUriderav c;
    c.put("ImageList", Variant(threeImages("first-")));
    c.Icon(Variant(int16_t(2)));
    c.put("ImageList", Variant(threeImages("second-")));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "imagelist:first-save");
    // Setting a list does not touch the logo, so a second call with the same position is needed to
    // show the new list's picture.
    c.Icon(Variant(int16_t(2)));
    EXPECT_EQ(c.surface().single("Logo").picture()->source(), "imagelist:second-save");
}

}  // namespace
}  // namespace corvane::core
