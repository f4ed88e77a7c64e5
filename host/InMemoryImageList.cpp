// The in-memory image list with its ListImages collection and ListImage entries.
#include "host/InMemoryImageList.h"

#include <typeinfo>

#include "host/HostError.h"

namespace corvane::host {
namespace {

// Keeps pictures in the order they are added, in one State that the list and its ListImages
// collection both hold. C++ callers use the typed members, while scripts go through ListImages and
// then Item or Count to a ListImage. Because the State is shared, an image added later also shows
// up in a collection already handed out, and that collection stays usable after the list is gone.
// Positions are 1-based throughout and become vector subscripts only at the lookup.
constexpr int kElementNotFound = 35601;
constexpr int kKeyNotUnique = 35602;

// One image of the list; it keeps its position since images are never removed.
class ListImage : public Object {
public:
    ListImage(std::string key, int index, std::shared_ptr<Picture> picture)
        : key_(std::move(key)), index_(index), picture_(std::move(picture)) {}

    const std::string& key() const { return key_; }
    const std::shared_ptr<Picture>& picture() const { return picture_; }

    Variant get(std::string_view name, const Args& args = {}) override {
        if (sameName(name, "Key")) return Variant(key_);
        if (sameName(name, "Index")) return Variant(int16_t(index_));
        if (sameName(name, "Picture")) return Variant(picture_);
        return Object::get(name, args);
    }
    std::string typeName() const override { return "ListImage"; }

private:
    std::string key_;
    int index_;
    std::shared_ptr<Picture> picture_;
};

}  // namespace

// Defined here because ListImage is local to this file; a shared_ptr member needs no more than the
// header's declaration.
struct InMemoryImageList::State {
    std::vector<std::shared_ptr<ListImage>> images;
};

namespace {

[[noreturn]] void elementNotFound() {
    throw HostError(kElementNotFound, "Element not found", "ListImages");
}

// The image at a 1-based position, as Item(position) finds it.
const std::shared_ptr<ListImage>& imageAt(const InMemoryImageList::State& state, int32_t index) {
    // The test below 1 matters for 0, which would pass the size test and then wrap to a huge
    // subscript. With three images, 1 to 3 pass and 0 or 4 raise 35601.
    if (index < 1 || size_t(index) > state.images.size()) elementNotFound();
    return state.images[size_t(index) - 1];
}

class ListImages : public Object {
public:
    explicit ListImages(std::shared_ptr<InMemoryImageList::State> state)
        : state_(std::move(state)) {}

    Variant get(std::string_view name, const Args& args = {}) override {
        if (sameName(name, "Count")) return Variant(int16_t(state_->images.size()));
        if (sameName(name, "Item")) return item(args);
        return Object::get(name, args);
    }
    Variant call(std::string_view name, Args& args) override {
        if (sameName(name, "Item") || sameName(name, "Count")) return get(name, args);
        return Object::call(name, args);
    }
    std::string typeName() const override { return "ListImages"; }

private:
    // Item(position) with a 1-based position, or Item(key) with a key compared exactly.
    Variant item(const Args& args) const {
        if (args.size() != 1) throw HostError(449, "Argument not optional", "ListImages");
        const Variant& which = args[0];
        // A string is a key even when it looks like a number: "2" finds the image keyed "2", not
        // the second one.
        if (which.isString()) {
            const std::string& key = which.toString();
            for (const auto& image : state_->images) {
                // Images without a key store an empty one, so an empty search key matches nothing
                // instead of the first of them.
                if (!key.empty() && image->key() == key) return Variant(image);
            }
        } else {
            return Variant(imageAt(*state_, which.toLong()));
        }
        elementNotFound();
    }

    std::shared_ptr<InMemoryImageList::State> state_;
};

uint32_t keyColour(const std::string& key) {
    // FNV-1a spreads similar keys over different colours; the top bits keep it opaque.
    uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    // The last OR lifts red, green and blue to at least 64, which keeps the colour lighter than
    // the frame: hash bits 102030 give FF506070. Different keys can still meet in one colour.
    return 0xFF000000u | (h & 0x00FFFFFFu) | 0x00404040u;
}

}  // namespace

// The header declares state_ before listImages_, so the State exists when the collection takes its
// share; swapping the two would hand it an unset pointer.
InMemoryImageList::InMemoryImageList()
    : state_(std::make_shared<State>()), listImages_(std::make_shared<ListImages>(state_)) {}

// The key check comes before the append, so a refused add leaves the list as it was. Keys compare
// exactly, so "Open" and "open" can both be present, and any number of images may have no key.
int InMemoryImageList::add(const std::string& key, std::shared_ptr<Picture> picture) {
    if (!key.empty()) {
        for (const auto& image : state_->images) {
            if (image->key() == key) {
                throw HostError(kKeyNotUnique, "Key is not unique in collection", "ListImages");
            }
        }
    }
    const int index = int(state_->images.size()) + 1;
    state_->images.push_back(std::make_shared<ListImage>(key, index, std::move(picture)));
    return index;
}

// The size is what the caller asked for, so a size the host will not make is an invalid value,
// as one below a pixel is, and is refused before any pixel memory is asked for.
int InMemoryImageList::add(const std::string& key, int width, int height) {
    if (width < 1 || height < 1) throw HostError(err::InvalidPropertyValue);
    // Both bounds count: 8192 x 8192 is exactly 67108864 pixels and passes, while 10000 x 10000
    // fails on the total although each side is short enough.
    if (!pictureSizeAllowed(width, height)) {
        throw HostError(err::InvalidPropertyValue,
                        "Invalid property value: a " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixel picture is larger than the " +
                            std::to_string(MaxPicturePixels) + " pixels and " +
                            std::to_string(MaxPictureSide) + " pixels a side a picture may have");
    }
    return add(key, generatedPicture(key, width, height));
}

std::shared_ptr<Picture> InMemoryImageList::generatedPicture(const std::string& key, int width,
                                                             int height) {
    const uint32_t colour = keyColour(key);
    const uint32_t light = 0xFFFFFFFFu;
    const uint32_t frame = 0xFF202020u;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Halving the coordinates makes squares of 2 x 2 pixels: (1,1) sums to 0 and takes the
            // key's colour, (2,1) sums to 1 and is white. The edge wins over both, so a picture
            // with a side of 1 or 2 is all frame.
            const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
            pixels[size_t(y) * size_t(width) + size_t(x)] = edge ? frame : dark ? colour : light;
        }
    }
    return std::make_shared<Picture>(width, height, std::move(pixels), "imagelist:" + key);
}

int InMemoryImageList::count() const {
    return int(state_->images.size());
}

std::shared_ptr<Picture> InMemoryImageList::picture(int index) const {
    if (index < 1 || size_t(index) > state_->images.size()) return nullptr;
    return state_->images[size_t(index) - 1]->picture();
}

const InMemoryImageList* InMemoryImageList::held(const Variant& value) {
    if (!value.isObject()) return nullptr;
    const ObjectRef& object = value.toObject();
    // The type must match exactly, since a subclass could override get and answer differently from
    // the typed members. The pointer owns nothing and is good only while the object lives.
    return object && typeid(*object) == typeid(InMemoryImageList)
               ? static_cast<const InMemoryImageList*>(object.get())
               : nullptr;
}

const std::string& InMemoryImageList::itemKey(int32_t position) const {
    return imageAt(*state_, position)->key();
}

const std::shared_ptr<Picture>& InMemoryImageList::itemPicture(int32_t position) const {
    return imageAt(*state_, position)->picture();
}

Variant InMemoryImageList::get(std::string_view name, const Args& args) {
    if (sameName(name, "ListImages")) return Variant(listImages_);
    return Object::get(name, args);
}

}  // namespace corvane::host
