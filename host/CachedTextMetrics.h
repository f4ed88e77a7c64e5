// Text metrics that remember what they measured: each distinct text in each font is measured once
// by the metrics it wraps, which matters because the layout pass sets every caption again on
// every rebuild and real font metrics are slow.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/Font.h"
#include "host/TextMetrics.h"

namespace corvane::host {

// Wraps another TextMetrics, which must outlive it. The memory is bounded: entries are kept in
// two generations of at most `capacity` each; when the newer one fills up the older one is
// dropped and the newer one takes its place, so texts still in use survive (a hit in the older
// generation moves the entry forward) and at most 2 x capacity entries are ever held. A font
// whose size is not a number is never cached (it equals no font, itself included). Like every
// scene object it is used from one thread only.
//
// A caller that knows how many texts it measures over and over (a layout pass that sets every
// caption of a ribbon again) reserves room for them, so that they all stay measured however many
// there are: two generations that each held only part of them would measure every one of them
// again on every pass.
class CachedTextMetrics : public TextMetrics {
public:
    static constexpr size_t DefaultCapacity = 4096;

    explicit CachedTextMetrics(const TextMetrics& inner, size_t capacity = DefaultCapacity);
    explicit CachedTextMetrics(const TextMetrics&& inner, size_t capacity = DefaultCapacity) = delete;

    TextSize measure(std::string_view text, const FontDesc& font) const override;

    const TextMetrics& inner() const { return *inner_; }
    // Entries held in both generations.
    size_t size() const { return young_.size() + old_.size(); }
    // What a generation holds at most.
    size_t capacity() const { return capacity_; }
    // Lets a generation hold at least `texts` entries (the capacity never shrinks).
    void reserve(size_t texts) { capacity_ = std::max(capacity_, texts); }
    // Forgets everything, for instance after the fonts installed on the system changed.
    void clear();

private:
    // Fonts are keyed by their shared copy (sharedFontDesc), so a lookup hashes and compares the
    // text only.
    struct Key {
        std::string text;
        const FontDesc* font;
    };
    // What a lookup builds without copying the text.
    struct KeyView {
        std::string_view text;
        const FontDesc* font;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.font}); }
        size_t operator()(const KeyView& k) const;
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k) { return {k.text, k.font}; }
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = view(a), y = view(b);
            return x.font == y.font && x.text == y.text;
        }
    };
    using Map = std::unordered_map<Key, TextSize, Hash, Equal>;

    const TextMetrics* inner_;
    size_t capacity_;
    mutable Map young_;
    mutable Map old_;
};

}  // namespace corvane::host
